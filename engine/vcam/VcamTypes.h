#pragma once

namespace engine::vcam {

// Registers every reflected type of the virtual-camera module with the type registry (so scene
// and asset files can name them). Safe to call more than once.
void registerTypes();

} // namespace engine::vcam
