#pragma once

#include "engine/input/InputSource.h"

#include <array>
#include <cstdint>

union SDL_Event;

namespace engine::backend::sdl {

// Turns SDL's events into the engine's input: finger events into touches (SDL's finger ids
// become small ids, lowest free first), the left mouse button and mouse motion into mouse
// input (with InputState::mouseDrivesTouch the left button plays finger 0), keys and typed
// text. SDL's mouse copies of touches and touch copies of the mouse are ignored. Window
// events reach the device services: quit requests Application::quit(), size changes
// Screen::setSize(), focus Application::notifyFocus(), minimising notifyPause().
class SdlInputSource final : public input::InputSource {
public:
    SdlInputSource() = default;

    // Drains SDL's event queue (the frame loop calls it before sampling input).
    void poll() override;
    // One event; returns whether it was used.
    bool handle(const SDL_Event& event);

    static input::Key keyFromScancode(int scancode);

private:
    int fingerSlot(std::int64_t fingerId, bool allocate);
    math::Vector2 pixel(float x, float y) const;
    math::Vector2 mousePixel(std::uint32_t windowId, int x, int y) const;

    static constexpr int kSlots = 10;
    std::array<std::int64_t, kSlots> fingers_{};
    std::array<bool, kSlots> used_{};
    bool mouseHeld_ = false;
};

} // namespace engine::backend::sdl
