#pragma once

namespace CorvaneTools {

// Registers every reflected class of the toolkit with the type registry, so that scene and
// asset files can name them and start-up discovery finds them. Call once at start-up, before
// the first scene loads; calling again is harmless.
void registerToolkitTypes();

} // namespace CorvaneTools
