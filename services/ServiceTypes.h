#pragma once

namespace services {

// Registers every reflected type of the service layer with the type registry. Call once at
// start-up, before scenes that use them are loaded.
void registerServiceTypes();

} // namespace services
