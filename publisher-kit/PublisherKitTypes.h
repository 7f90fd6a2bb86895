#pragma once

namespace Corvane {

// Registers every reflected class of the publisher kit with the type registry.
void registerPublisherKitTypes();

} // namespace Corvane
