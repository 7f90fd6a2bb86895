#pragma once

namespace engine::prefs {

// The type a preference was stored with; the number is what the database's type column holds.
enum class PreferenceType : int { Int = 1, Float = 2, String = 3 };

} // namespace engine::prefs
