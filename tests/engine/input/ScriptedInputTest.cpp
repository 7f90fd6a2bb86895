/*
 * Checks that recorded input events from a JSON script are played back at their frames, and that
 * faulty scripts are refused with an exact place and reason. The script feeds due events into the
 * simulated input, which passes them to the input state, and the tests read touches, keys, mouse
 * and text there. The order within a frame is fixed: feed first, then begin the frame. The later
 * tests turn to loading errors and to what remains after a failed load.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/datafile/DataFileError.h"
#include "engine/input/InputState.h"
#include "engine/input/SimulatedInput.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::datafile::DataFileError;
using engine::input::InputState;
using engine::input::Key;
using engine::input::ScriptedInput;
using engine::input::SimulatedInput;
using engine::input::TouchPhase;
using engine::math::Vector2;

namespace fs = std::filesystem;

class ScriptedInputTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& content) {
        return temp.write(name, content);
    }

    // Feeds the script for one frame and samples it, as the frame loop does.
    void frame(std::int64_t number) {
        // Feeding comes first so that an event for this frame is seen by this frame's sample and
        // not by the next one.
        script.feed(number);
        state.beginFrame(1.0f / 60.0f);
    }

    climb::test::TempDir temp{"scripted-input"};
    const fs::path folder = temp.path();
    // The order of these three matters: input is built on state and script on input, and they are
    // destroyed in reverse.
    InputState state;
    SimulatedInput input{state};
    ScriptedInput script{input};
};

TEST_F(ScriptedInputTest, PlaysEventsAtTheirFrames) {
    // The script also shows what the loader tolerates: a "comment" field on an event, and key
    // names in either case, "Space" and "space".
    script.loadFile(write("play.json", R"({"events": [
        {"frame": 10, "type": "press", "finger": 0, "x": 360, "y": 640},
        {"frame": 12, "type": "move", "finger": 0, "x": 370, "y": 600, "comment": "swipe"},
        {"frame": 40, "type": "release", "finger": 0},
        {"frame": 50, "type": "key", "key": "Space", "down": true},
        {"frame": 51, "type": "key", "key": "space", "down": false},
        {"frame": 52, "type": "mouseDown", "button": 1, "x": 5, "y": 6},
        {"frame": 53, "type": "text", "text": "ok"}
    ]})"));
    EXPECT_EQ(script.events().size(), 7u);
    EXPECT_EQ(script.lastFrame(), 53);

    // Starts before the first event and runs past the last one, so quiet frames are checked as
    // well.
    for (std::int64_t f = 0; f <= 60; ++f) {
        frame(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        // The touch exists from frame 10 to frame 40 inclusive; the release frame still reports
        // it, with phase Ended.
        if (f < 10 || f > 40) {
            EXPECT_EQ(state.touchCount(), 0);
        } else if (f == 10) {
            ASSERT_EQ(state.touchCount(), 1);
            EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
            EXPECT_EQ(state.touch(0).position, Vector2(360.0f, 640.0f));
        } else if (f == 12) {
            EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
            // The difference from the press position: 370 - 360 = 10 and 600 - 640 = -40.
            EXPECT_EQ(state.touch(0).deltaPosition, Vector2(10.0f, -40.0f));
        } else if (f == 40) {
            EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
            // The release event carries no position, so the touch keeps the one from the last
            // move.
            EXPECT_EQ(state.touch(0).position, Vector2(370.0f, 600.0f));
        } else {
            EXPECT_EQ(state.touch(0).phase, TouchPhase::Stationary);
        }
        // True only in the frame of the press, although the key is held until frame 51. The mouse
        // button check below works the same way.
        EXPECT_EQ(state.keyDown(Key::Space), f == 50);
        EXPECT_EQ(state.keyUp(Key::Space), f == 51);
        EXPECT_EQ(state.mouseButtonDown(1), f == 52);
        // Typed text lasts for one frame and is empty again in the next.
        EXPECT_EQ(state.text().utf8(), f == 53 ? "ok" : "");
    }
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(state.mousePosition(), Vector2(5.0f, 6.0f));
}

TEST_F(ScriptedInputTest, SkippedFramesCatchUpAndSameFrameKeepsFileOrder) {
    // Events are played by frame, and those of one frame in file order: press at 3, release at 5,
    // press at 5. Swapping the last two would press a finger that is already down.
    script.loadText(R"({"events": [
        {"frame": 5, "type": "release", "finger": 0},
        {"frame": 3, "type": "press", "finger": 0, "x": 1, "y": 1},
        {"frame": 5, "type": "press", "finger": 0, "x": 9, "y": 9}
    ]})",
                    "inline");
    // The first event is due at frame 3, so nothing happens yet.
    script.feed(2);
    EXPECT_FALSE(input.isPressed(0));
    script.feed(7); // frames 3 to 7 at once
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(input.isPressed(0)) << "release then press again in frame 5";
}

TEST_F(ScriptedInputTest, RewindPlaysAgain) {
    script.loadText(R"({"events": [{"frame": 1, "type": "key", "key": "A", "down": true},
                                   {"frame": 2, "type": "key", "key": "A", "down": false}]})",
                    "inline");
    frame(1);
    frame(2);
    // Puts the script back to its start. Key A was released in frame 2, so the replayed press
    // counts as a new one.
    script.rewind();
    EXPECT_FALSE(script.finished());
    frame(1);
    EXPECT_TRUE(state.keyDown(Key::A));
}

TEST_F(ScriptedInputTest, RefusesMalformedScriptsSayingWhereAndWhy) {
    // The path names the offending value. For a missing field it names the place where the field
    // should be, and for text that cannot be parsed it is the root, "$".
    struct Case {
        const char* name;
        const char* content;
        const char* path;   // JSON path in the error
        const char* reason; // part of the reason
    };
    // Numbers can fail at two stages. 1e999 does not fit a double, so parsing fails and the path
    // is "$"; -1e300 is a valid double but too large for a float, so the error points at the field
    // itself.
    const Case cases[] = {
        {"not JSON", "{\"events\": [", "$", "not valid JSON"},
        {"root not an object", "[1, 2]", "$", "expected an object"},
        {"no events", "{}", "$.events", "missing"},
        {"events not an array", R"({"events": {}})", "$.events", "array"},
        {"event not an object", R"({"events": [3]})", "$.events[0]", "event object"},
        {"missing frame", R"({"events": [{"type": "press", "finger": 0, "x": 1, "y": 1}]})",
         "$.events[0].frame", "missing"},
        {"negative frame", R"({"events": [{"frame": -1, "type": "cancel", "finger": 0}]})",
         "$.events[0].frame", "non-negative integer"},
        {"fractional frame", R"({"events": [{"frame": 1.5, "type": "cancel", "finger": 0}]})",
         "$.events[0].frame", "non-negative integer"},
        {"unknown type", R"({"events": [{"frame": 1, "type": "jump"}]})", "$.events[0].type",
         "unknown event type 'jump'"},
        {"bad finger", R"({"events": [{"frame": 1, "type": "press", "finger": "one", "x": 1,
           "y": 1}]})",
         "$.events[0].finger", "integer"},
        {"negative finger", R"({"events": [{"frame": 1, "type": "press", "finger": -2, "x": 1,
           "y": 1}]})",
         "$.events[0].finger", "integer"},
        {"missing position", R"({"events": [{"frame": 1, "type": "press", "finger": 0}]})",
         "$.events[0].x", "missing"},
        {"half a position", R"({"events": [{"frame": 1, "type": "press", "finger": 0, "x": 1}]})",
         "$.events[0].y", "missing"},
        {"position not a number",
         R"({"events": [{"frame": 1, "type": "mouseMove", "x": "1", "y": 2}]})", "$.events[0].x",
         "number"},
        {"unknown key",
         R"({"events": [{"frame": 1, "type": "key", "key": "Spcae", "down": true}]})",
         "$.events[0].key", "unknown key 'Spcae'"},
        {"key without down", R"({"events": [{"frame": 1, "type": "key", "key": "A"}]})",
         "$.events[0].down", "missing"},
        {"bad button", R"({"events": [{"frame": 1, "type": "mouseDown", "button": 9}]})",
         "$.events[0].button", "integer from 0 to 4"},
        {"misspelt field",
         R"({"events": [{"frame": 1, "type": "cancel", "finger": 0, "fingr": 1}]})",
         "$.events[0].fingr", "unknown field"},
        {"misspelt field, the nearest named",
         R"({"events": [{"frame": 1, "type": "press", "finger": 0, "x": 1, "y": 1, "frmae": 2}]})",
         "$.events[0].frmae", "did you mean frame?"},
        {"misspelt top-level key", R"({"event": []})", "$.event", "did you mean events?"},
        {"nested value quoted briefly",
         R"({"events": [{"frame": 1, "type": "text", "text": [[[[1]]]]}]})", "$.events[0].text",
         "expected a string, got an array"},
        {"deeply nested value",
         [] {
             // Static because the table keeps only a pointer to the characters; an ordinary local
             // string would be destroyed when the lambda returns.
             static const std::string text =
                 R"({"events": [{"frame": 1, "type": "text", "text": )" + std::string(30000, '[') +
                 std::string(30000, ']') + "}]}";
             return text.c_str();
         }(),
         "$", "deeper than 128 levels"},
        {"number beyond a double",
         R"({"events": [{"frame": 1, "type": "mouseMove", "x": 1e999, "y": 2}]})", "$",
         "number overflow"},
        {"position beyond a float",
         R"({"events": [{"frame": 1, "type": "mouseMove", "x": 1, "y": -1e300}]})", "$.events[0].y",
         "out of range for a float"},
        {"release before press",
         R"({"events": [{"frame": 1, "type": "press", "finger": 0, "x": 1, "y": 1},
                        {"frame": 2, "type": "release", "finger": 0},
                        {"frame": 3, "type": "release", "finger": 0}]})",
         "$.events[2]", "finger 0 is not pressed"},
        {"press twice (order by frame, path by file position)",
         R"({"events": [{"frame": 9, "type": "press", "finger": 1, "x": 1, "y": 1},
                        {"frame": 2, "type": "press", "finger": 1, "x": 1, "y": 1}]})",
         "$.events[0]", "finger 1 is pressed again at frame 9"},
    };
    // In the last case the event at frame 2 is played first although it stands second in the file.
    // The press at frame 9 is therefore the repeated one, and the path gives its place in the
    // file, $.events[0].
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const fs::path file = write("bad.json", tc.content);
        try {
            script.loadFile(file);
            // Reached only when a faulty script loads without an exception.
            ADD_FAILURE() << "loaded";
        } catch (const DataFileError& error) {
            EXPECT_EQ(error.file(), file.string());
            EXPECT_EQ(error.jsonPath(), tc.path);
            EXPECT_NE(error.reason().find(tc.reason), std::string::npos) << error.reason();
            // The full message must hold both the file and the path, for callers that print
            // nothing but what().
            const std::string what = error.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(tc.path), std::string::npos) << what;
        }
    }
}

TEST_F(ScriptedInputTest, AFailedLoadKeepsThePreviousScript) {
    script.loadText(R"({"events": [{"frame": 4, "type": "key", "key": "A", "down": true}]})", "a");
    // The first event here is valid and only the second is broken, so a loader that replaced
    // events while still reading would leave key B behind.
    EXPECT_THROW(script.loadText(R"({"events": [{"frame": 1, "type": "key", "key": "B",
                                                 "down": true}, {"frame": 2}]})",
                                 "b"),
                 DataFileError);
    ASSERT_EQ(script.events().size(), 1u);
    // Key A shows that the remaining event is the one from the first script, which the count alone
    // would not prove.
    EXPECT_EQ(script.events()[0].key, Key::A);
}

TEST_F(ScriptedInputTest, MissingFileIsRefused) {
    // The name is never written to the folder, so opening it fails; this is reported as a
    // DataFileError like any fault in the content.
    const fs::path file = folder / "absent.json";
    try {
        script.loadFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.file(), file.string());
        EXPECT_NE(error.reason().find("cannot open"), std::string::npos);
    }
}

} // namespace
