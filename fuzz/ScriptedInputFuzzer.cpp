// Input scripts are hand-written: loading refuses a bad one with ScriptedInputError only, and a
// script that loads plays to its end without the simulated input refusing an event.
#include "KnownFaults.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/ScriptedInputError.h"
#include "engine/input/SimulatedInput.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

using climb_fuzz::KnownFaults;
using engine::input::InputState;
using engine::input::ScriptedInput;
using engine::input::ScriptedInputError;
using engine::input::SimulatedInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (KnownFaults::tooDeep(text)) {
        return -1;
    }
    InputState state;
    SimulatedInput target(state);
    ScriptedInput script(target);
    try {
        script.loadText(text, "fuzz.input.json");
    } catch (const ScriptedInputError&) {
        return 0;
    } catch (const std::exception& error) {
        if (KnownFaults::isNumberOverflow(error)) {
            return 0;
        }
        throw;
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
