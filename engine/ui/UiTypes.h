#pragma once

namespace engine::ui {

// Registers every UI class, record and enum with the type registry (so that scene files and
// tools find them by name). Call once at start-up; calling again does nothing new.
void registerUiTypes();

} // namespace engine::ui
