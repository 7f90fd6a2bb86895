#pragma once

#include "engine/input/Key.h"
#include "engine/input/SimulatedInput.h"
#include "engine/math/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

// Plays a recorded or hand-written input script into a SimulatedInput, frame by frame.
//
// The script is JSON: {"events": [ {"frame": 10, "type": "press", "finger": 0, "x": 360,
// "y": 640}, ... ]}. Event types and their fields besides "frame" and "type":
//   press, move       finger, x, y
//   release           finger, optional x and y (where it lifts; default: where it was)
//   cancel            finger
//   mouseDown/Up      optional button (0 left, 1 right, 2 middle, ...), optional x and y
//   mouseMove         x, y
//   key               key (a Key name such as "Space"), down (true or false)
//   text              text (UTF-8)
// Any event may carry a "comment". Events play in frame order; events of one frame in file
// order. Loading checks everything, including that fingers are pressed before they move or
// lift, and refuses a bad script with datafile::DataFileError, keeping what was loaded before.
class ScriptedInput {
public:
    struct Event {
        enum class Type { Press, Move, Release, Cancel, MouseDown, MouseUp, MouseMove, Key, Text };

        std::int64_t frame = 0;
        Type type = Type::Press;
        int finger = 0;
        int button = 0;
        bool hasPosition = false;
        math::Vector2 position;
        input::Key key = input::Key::None;
        bool down = false;
        std::string text;
    };

    explicit ScriptedInput(SimulatedInput& target) : target_(&target) {}

    void loadFile(const std::filesystem::path& file);
    // `sourceName` stands in for the file name in errors.
    void loadText(std::string_view text, std::string_view sourceName);

    // Plays every event stamped at or before `frameNumber` that has not been played yet; the
    // engine calls it once per frame before sampling input.
    void feed(std::int64_t frameNumber);
    // Starts again from the first event.
    void rewind() { next_ = 0; }

    const std::vector<Event>& events() const { return events_; }
    bool finished() const { return next_ == events_.size(); }
    // Frame of the last event; -1 without events.
    std::int64_t lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

private:
    void play(const Event& event);

    SimulatedInput* target_;
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

} // namespace engine::input
