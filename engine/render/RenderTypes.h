#pragma once

namespace engine::render {

// Registers every reflected type of the render module with the type registry (so scene and
// asset files can name them). Safe to call more than once.
void registerRenderTypes();

} // namespace engine::render
