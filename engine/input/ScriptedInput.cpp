/*
 * Turns a JSON input script into a list of events in frame order and replays that list into a
 * SimulatedInput. ScriptParser reads the events one by one, throws DataFileError at the first
 * problem, then sorts the list and walks it to see that finger events follow from one another.
 * loadFile and loadText store the list only once parsing has succeeded and put the cursor next_
 * back to the start. From then on feed moves the cursor forward and hands each due event to play,
 * which makes the matching call on the target.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/datafile/UnknownKey.h"
#include "engine/input/InputState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <utility>

namespace engine::input {

namespace {

using nlohmann::json;
using Event = ScriptedInput::Event;
using Type = Event::Type;

// Doubles as a marker: integer() compares its maximum with this value to word the error as "a
// non-negative integer" instead of printing the bound.
constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int64_t>::max();

// Ties a type name in the script to its enum value and the fields it may carry. Rows with fewer
// than three fields leave the remaining slots empty, and checkFields skips those when it lists the
// known names.
struct TypeInfo {
    std::string_view name;
    Type type;
    // Fields besides frame, type and comment.
    std::array<std::string_view, 3> fields;
};

// Serves the type lookup, the field check and the error text alike. A new event type needs a row
// here with the array size raised, an enum value, and a case in both parseEvent and play.
constexpr std::array<TypeInfo, 9> kTypes = {{
    {"press", Type::Press, {"finger", "x", "y"}},
    {"move", Type::Move, {"finger", "x", "y"}},
    {"release", Type::Release, {"finger", "x", "y"}},
    {"cancel", Type::Cancel, {"finger"}},
    {"mouseDown", Type::MouseDown, {"button", "x", "y"}},
    {"mouseUp", Type::MouseUp, {"button", "x", "y"}},
    {"mouseMove", Type::MouseMove, {"x", "y"}},
    {"key", Type::Key, {"key", "down"}},
    {"text", Type::Text, {"text"}},
}};

std::string typeList() {
    std::string names;
    for (const TypeInfo& info : kTypes) {
        names += names.empty() ? "" : ", ";
        names += info.name;
    }
    return names;
}

// Reads one script; every problem throws with the JSON path of the offending value.
class ScriptParser {
public:
    explicit ScriptParser(std::string_view source) : source_(source) {}

    std::vector<Event> parse(const json& root) {
        if (!root.is_object()) {
            fail("$", "expected an object with an \"events\" array");
        }
        static constexpr std::array<std::string_view, 2> kKeys{"events", "comment"};
        datafile::UnknownKey::refuse(root, kKeys, "top-level key", source_, "$");
        const auto events = root.find("events");
        if (events == root.end()) {
            fail("$.events", "missing required field");
        }
        if (!events->is_array()) {
            fail("$.events", "expected an array of events");
        }
        std::vector<Event> parsed;
        parsed.reserve(events->size());
        for (std::size_t i = 0; i < events->size(); ++i) {
            parsed.push_back(parseEvent((*events)[i], eventPath(i)));
        }
        // Finger checks have to wait until every event is parsed, because they depend on frame
        // order, which may differ from file order.
        return inPlayOrder(std::move(parsed));
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& reason) const {
        throw datafile::DataFileError(source_, path, reason);
    }

    static std::string eventPath(std::size_t index) {
        return "$.events[" + std::to_string(index) + "]";
    }

    // A value as quoted in a message: short, and never a walk of a whole nested document.
    static std::string brief(const json& value) {
        // Containers are named, not dumped, since dump() would serialise the whole tree before the
        // cut below could shorten it.
        if (value.is_array() || value.is_object()) {
            return value.is_array() ? "an array" : "an object";
        }
        // The replace handler matters: by default dump() throws on invalid UTF-8, which would hide
        // the error being reported.
        std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
        constexpr std::size_t kMaxQuoted = 40;
        if (text.size() > kMaxQuoted) {
            text.resize(kMaxQuoted);
            text += "...";
        }
        return text;
    }

    Event parseEvent(const json& item, const std::string& path) const {
        if (!item.is_object()) {
            fail(path, "expected an event object");
        }
        Event event;
        // value() cannot fail here: integer() returns nullopt only for optional fields, and a
        // missing frame has already thrown.
        event.frame = integer(item, path, "frame", kMaxFrame).value();
        const TypeInfo& info = typeOf(item, path);
        event.type = info.type;
        // Runs before the remaining fields are read, so a press with "finer" instead of "finger"
        // is reported as an unknown field, not as a missing finger.
        checkFields(item, path, info);

        switch (event.type) {
        case Type::Press:
        case Type::Move:
            event.finger = finger(item, path);
            event.hasPosition = position(item, path, true, event.position);
            break;
        case Type::Release:
            event.finger = finger(item, path);
            // A release without coordinates leaves hasPosition false, which makes play pick the
            // overload that lifts the finger where it last was.
            event.hasPosition = position(item, path, false, event.position);
            break;
        case Type::Cancel:
            event.finger = finger(item, path);
            break;
        case Type::MouseDown:
        case Type::MouseUp:
            event.button = static_cast<int>(
                integer(item, path, "button", InputState::kMouseButtonCount - 1, true).value_or(0));
            event.hasPosition = position(item, path, false, event.position);
            break;
        case Type::MouseMove:
            event.hasPosition = position(item, path, true, event.position);
            break;
        case Type::Key:
            event.key = key(item, path);
            event.down = boolean(item, path, "down");
            break;
        case Type::Text:
            event.text = string(item, path, "text");
            break;
        }
        return event;
    }

    // The result refers into `item`, so it is valid only while the document lives. fail() never
    // returns, so the iterator is dereferenced only when the field was found.
    const json& required(const json& item, const std::string& path, std::string_view name) const {
        const auto it = item.find(name);
        if (it == item.end()) {
            fail(path + "." + std::string(name), "missing required field");
        }
        return *it;
    }

    // A non-negative integer up to `maximum`; nullopt when optional and absent.
    std::optional<std::int64_t> integer(const json& item, const std::string& path,
                                        std::string_view name, std::int64_t maximum,
                                        bool optional = false) const {
        // Only absence yields nullopt. An optional field that is present but null or of the wrong
        // type still goes through the checks below and is refused.
        if (optional && !item.contains(name)) {
            return std::nullopt;
        }
        const json& value = required(item, path, name);
        // The JSON parser stores integers without a minus sign as unsigned, so -1 and 1.0 both
        // fail the first test. Comparing as 64-bit unsigned keeps a value above the int64 range
        // from turning negative and slipping under the maximum.
        if (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(maximum)) {
            const std::string expected = maximum == kMaxFrame
                                             ? std::string("a non-negative integer")
                                             : "an integer from 0 to " + std::to_string(maximum);
            fail(path + "." + std::string(name), "expected " + expected + ", got " + brief(value));
        }
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }

    // Capping the value at the largest int makes the narrowing cast lossless.
    int finger(const json& item, const std::string& path) const {
        return static_cast<int>(
            integer(item, path, "finger", std::numeric_limits<int>::max()).value());
    }

    // Reads x and y into `out`; they come as a pair. Returns whether they were there.
    bool position(const json& item, const std::string& path, bool isRequired,
                  math::Vector2& out) const {
        const bool hasX = item.contains("x");
        const bool hasY = item.contains("y");
        // Only a missing pair counts as "no position". With x alone the code carries on, and
        // reading y fails as a missing required field, even where the position is optional.
        if (!isRequired && !hasX && !hasY) {
            return false;
        }
        out.x = number(item, path, "x");
        out.y = number(item, path, "y");
        return true;
    }

    float number(const json& item, const std::string& path, std::string_view name) const {
        const json& value = required(item, path, name);
        if (!value.is_number()) {
            fail(path + "." + std::string(name), "expected a number, got " + brief(value));
        }
        const double number = value.get<double>();
        // Compared as a double before the cast, because converting a value beyond float's range is
        // undefined behaviour. For example, 1e39 is refused, as the largest float is about 3.4e38.
        if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            fail(path + "." + std::string(name), brief(value) + " is out of range for a float");
        }
        return static_cast<float>(number);
    }

    bool boolean(const json& item, const std::string& path, std::string_view name) const {
        const json& value = required(item, path, name);
        if (!value.is_boolean()) {
            fail(path + "." + std::string(name), "expected true or false, got " + brief(value));
        }
        return value.get<bool>();
    }

    std::string string(const json& item, const std::string& path, std::string_view name) const {
        const json& value = required(item, path, name);
        if (!value.is_string()) {
            fail(path + "." + std::string(name), "expected a string, got " + brief(value));
        }
        return value.get<std::string>();
    }

    Key key(const json& item, const std::string& path) const {
        const std::string name = string(item, path, "key");
        const std::optional<Key> key = keyFromName(name);
        // Key::None is refused even if the lookup yields it, because it is the event's default and
        // stands for no key.
        if (!key || *key == Key::None) {
            fail(path + ".key", "unknown key '" + name + "'");
        }
        return *key;
    }

    // Matches the name exactly, including case. The returned reference points into kTypes, so it
    // stays valid for the whole run.
    const TypeInfo& typeOf(const json& item, const std::string& path) const {
        const std::string name = string(item, path, "type");
        for (const TypeInfo& info : kTypes) {
            if (info.name == name) {
                return info;
            }
        }
        fail(path + ".type",
             "unknown event type '" + name + "' (expected one of " + typeList() + ")");
    }

    // Refuses misspelt or misplaced fields rather than ignoring them.
    void checkFields(const json& item, const std::string& path, const TypeInfo& info) const {
        for (const auto& [name, value] : item.items()) {
            if (name == "frame" || name == "type" || name == "comment") {
                continue;
            }
            if (std::find(info.fields.begin(), info.fields.end(), name) == info.fields.end()) {
                // Built only on the failing path, to give the message the names that would have
                // been accepted for this event type.
                std::vector<std::string_view> known{"frame", "type", "comment"};
                for (std::string_view field : info.fields) {
                    if (!field.empty()) {
                        known.push_back(field);
                    }
                }
                fail(path + "." + name,
                     datafile::UnknownKey::reason(
                         "field for a '" + std::string(info.name) + "' event", name, known));
            }
        }
    }

    // Sorts by frame (stable) and checks that finger events make sense in that order.
    std::vector<Event> inPlayOrder(std::vector<Event> events) const {
        // Sorts positions instead of the events themselves, so that errors can still name an event
        // by its place in the file. With frames 20, 5, 5 the order becomes 1, 2, 0, and the event
        // played last is still reported as $.events[0].
        std::vector<std::size_t> order(events.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Stability is needed for more than tidiness: a press and release in the same frame must
        // keep their file order, or the release could come first and be refused.
        std::stable_sort(order.begin(), order.end(), [&events](std::size_t a, std::size_t b) {
            return events[a].frame < events[b].frame;
        });

        std::vector<int> pressed;
        std::vector<Event> sorted;
        sorted.reserve(events.size());
        for (std::size_t index : order) {
            // The check must precede the move, which leaves the event's text unspecified.
            checkFinger(events[index], eventPath(index), pressed);
            sorted.push_back(std::move(events[index]));
        }
        return sorted;
    }

    // Replays the finger events against `pressed`, the ids down so far, much as SimulatedInput
    // does at play time. The list starts empty for each script, so fingers the target already
    // holds down are not considered. Fingers still down after the last event are accepted.
    void checkFinger(const Event& event, const std::string& path, std::vector<int>& pressed) const {
        const bool isFingerEvent = event.type == Type::Press || event.type == Type::Move ||
                                   event.type == Type::Release || event.type == Type::Cancel;
        if (!isFingerEvent) {
            return;
        }
        const auto it = std::find(pressed.begin(), pressed.end(), event.finger);
        const std::string finger = "finger " + std::to_string(event.finger);
        if (event.type == Type::Press) {
            if (it != pressed.end()) {
                fail(path, finger + " is pressed again at frame " + std::to_string(event.frame) +
                               " without being released");
            }
            pressed.push_back(event.finger);
            return;
        }
        if (it == pressed.end()) {
            fail(path, finger + " is not pressed at frame " + std::to_string(event.frame));
        }
        // Release and cancel both free the id for a later press; a move keeps it down.
        if (event.type != Type::Move) {
            pressed.erase(it);
        }
    }

    std::string source_;
};

} // namespace

void ScriptedInput::loadFile(const std::filesystem::path& file) {
    // Reading and parsing finish before the assignment, so an exception leaves both events_ and
    // next_ as they were.
    events_ = ScriptParser(file.string()).parse(datafile::JsonFile::read(file));
    next_ = 0;
}

void ScriptedInput::loadText(std::string_view text, std::string_view sourceName) {
    // Parse completely before replacing anything, so a bad script leaves the old one intact.
    events_ = ScriptParser(sourceName).parse(datafile::JsonFile::parse(text, sourceName));
    // The old cursor indexed the replaced list. The target is not told about the change, so
    // fingers that an earlier script left pressed stay pressed there.
    next_ = 0;
}

// Catches up when frames are skipped: with events at 3, 5 and 9, feed(5) plays the first two and
// feed(9) the third. Stopping at the first later event is correct only because the list is sorted.
// If play throws, the due events after it remain for the next call.
void ScriptedInput::feed(std::int64_t frameNumber) {
    while (next_ < events_.size() && events_[next_].frame <= frameNumber) {
        // Advance first: if the target refuses the event, it is not played twice.
        play(events_[next_++]);
    }
}

void ScriptedInput::play(const Event& event) {
    SimulatedInput& target = *target_;
    switch (event.type) {
    case Type::Press:
        target.press(event.finger, event.position);
        break;
    case Type::Move:
        target.move(event.finger, event.position);
        break;
    case Type::Release:
        if (event.hasPosition) {
            target.release(event.finger, event.position);
        } else {
            target.release(event.finger);
        }
        break;
    case Type::Cancel:
        target.cancel(event.finger);
        break;
    case Type::MouseDown:
    case Type::MouseUp:
        // The pointer moves before the button changes, so the click happens at the scripted place
        // and not at the previous one.
        if (event.hasPosition) {
            target.mouseMove(event.position);
        }
        if (event.type == Type::MouseDown) {
            target.mouseDown(event.button);
        } else {
            target.mouseUp(event.button);
        }
        break;
    case Type::MouseMove:
        target.mouseMove(event.position);
        break;
    case Type::Key:
        if (event.down) {
            target.keyDown(event.key);
        } else {
            target.keyUp(event.key);
        }
        break;
    case Type::Text:
        target.typeText(event.text);
        break;
    }
}

} // namespace engine::input
