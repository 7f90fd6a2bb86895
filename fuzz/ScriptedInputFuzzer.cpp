// Input scripts are hand-written: loading refuses a bad one with DataFileError only, and a
// script that loads plays to its end without the simulated input refusing an event.
#include "engine/datafile/DataFileError.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SimulatedInput.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using engine::datafile::DataFileError;
using engine::input::InputState;
using engine::input::ScriptedInput;
using engine::input::SimulatedInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InputState state;
    SimulatedInput target(state);
    ScriptedInput script(target);
    try {
        script.loadText(text, "fuzz.input.json");
    } catch (const DataFileError&) {
        return 0;
    }
    // Each frame that has events, as the engine feeds them, with the state sampled after it.
    std::int64_t played = -1;
    for (const ScriptedInput::Event& event : script.events()) {
        if (event.frame > played) {
            played = event.frame;
            script.feed(played);
            state.beginFrame(1.0f / 60.0f);
        }
    }
    return 0;
}
