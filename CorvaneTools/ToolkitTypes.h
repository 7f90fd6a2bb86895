#pragma once

namespace CorvaneTools {

// Registers every reflected class of the toolkit (components, data assets, records) with the
// type registry, so that scene and asset files can name them. Call once at start-up, before
// the first scene loads; calling it again does nothing more.
void registerToolkitTypes();

} // namespace CorvaneTools
