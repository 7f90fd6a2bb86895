#pragma once

namespace CorvaneTools {

// Registers every reflected type of the toolkit with the type registry. Call once at
// start-up, before scenes that use them are loaded.
void registerToolkitTypes();

} // namespace CorvaneTools
