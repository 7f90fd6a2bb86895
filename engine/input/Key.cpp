/*
 * Maps keys to printable names and back through one table, where a key's enumerator value is the
 * index of its name. keyName indexes the table directly, while keyFromName scans it and turns the
 * matching index back into a Key. Both directions share the table, so the enumerators have to keep
 * running from zero without gaps and in the table's order.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine::input {

namespace {

// In enumerator order.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Digit0",
    "Digit1",
    "Digit2",
    "Digit3",
    "Digit4",
    "Digit5",
    "Digit6",
    "Digit7",
    "Digit8",
    "Digit9",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Tab",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "LeftMeta",
    "RightMeta",
    "CapsLock",
    "Menu",
    "Pause",
    "PrintScreen",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Backquote",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "Semicolon",
    "Quote",
    "Comma",
    "Period",
    "Slash",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadMultiply",
    "KeypadDivide",
    "KeypadPeriod",
    "Back",
};

// Catches a name left out: the array's size is fixed by kKeyCount, so one string too few leaves an
// empty last element. Two names swapped in the middle still compile.
static_assert(kKeyNames.back() == "Back", "the name table is out of step with Key");

constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string_view keyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value past the end of the table yields "Unknown", which keyFromName does not accept back.
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("Unknown");
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (equalsIgnoringCase(kKeyNames[i], name)) {
            return static_cast<Key>(i);
        }
    }
    // Alias tried after the table: "enter" gives Key::Return, whereas "KeypadEnter" has already
    // matched its own entry.
    if (equalsIgnoringCase(name, "Enter")) {
        return Key::Return;
    }
    return std::nullopt;
}

} // namespace engine::input
