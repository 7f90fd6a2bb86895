/*
 * Translates SDL events into the engine's input calls. poll() drains the event queue into
 * handle(), which sorts events by type, converts positions to pixels from the bottom-left and
 * scancodes to Key values, and passes the result on through the emit functions; window events go
 * to Application and Screen instead. Fingers are mapped to small slot numbers that stay fixed from
 * touch down to touch up. SDL can report one touch or click as both finger and mouse, so handle()
 * drops the imitation of either kind.
 */
#include "engine/backend/sdl/SdlInputSource.h"

#include "engine/device/Application.h"
#include "engine/device/Screen.h"

#include <SDL.h>

namespace engine::backend::sdl {

using input::Key;

// Letters, digits 1 to 9, function keys and keypad digits are mapped by offset from the start of
// their range, which needs Key to list them in SDL's order without gaps: D is SDL_SCANCODE_A + 3
// and becomes Key::A + 3. Scancodes name key positions, not the characters of the current layout.
// Unlisted codes give Key::None.
Key SdlInputSource::keyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
    }
    // SDL places 0 after 9, both in the top row and on the keypad, so the zeros lie outside the
    // ranges above and have their own cases.
    switch (scancode) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_KP_0:
        return Key::Keypad0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_LGUI:
        return Key::LeftMeta;
    case SDL_SCANCODE_RGUI:
        return Key::RightMeta;
    case SDL_SCANCODE_CAPSLOCK:
        return Key::CapsLock;
    case SDL_SCANCODE_MENU:
        return Key::Menu;
    case SDL_SCANCODE_PAUSE:
        return Key::Pause;
    case SDL_SCANCODE_PRINTSCREEN:
        return Key::PrintScreen;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS:
        return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS:
        return Key::KeypadMinus;
    case SDL_SCANCODE_KP_MULTIPLY:
        return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
        return Key::KeypadDivide;
    case SDL_SCANCODE_KP_PERIOD:
        return Key::KeypadPeriod;
    case SDL_SCANCODE_AC_BACK:
        return Key::Back;
    default:
        return Key::None;
    }
}

// On a screen of 800 by 600, a finger at (0.25, 0.1) becomes (200, 540).
math::Vector2 SdlInputSource::pixel(float x, float y) const {
    // Finger coordinates are 0..1 from the top-left; touches are pixels from the bottom-left.
    auto w = static_cast<float>(device::Screen::width());
    auto h = static_cast<float>(device::Screen::height());
    return {x * w, (1.0f - y) * h};
}

math::Vector2 SdlInputSource::mousePixel(std::uint32_t windowId, int x, int y) const {
    // Mouse positions are in window units; on high-dpi screens the drawable has more pixels.
    float scale = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0;
        int h = 0;
        int drawableW = 0;
        int drawableH = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        // A window 800 units wide with 1600 drawable pixels gives scale 2. If the window is not
        // found or a width is zero, the scale stays 1.
        if (w > 0 && drawableW > 0) {
            scale = static_cast<float>(drawableW) / static_cast<float>(w);
        }
    }
    // y is scaled before the flip because the screen height is already in pixels: with scale 2 and
    // height 1200, y 100 becomes 1200 - 200 = 1000.
    return {static_cast<float>(x) * scale,
            static_cast<float>(device::Screen::height()) - static_cast<float>(y) * scale};
}

// Returns the slot of a known finger, or takes the lowest free one if allocate is set; -1 means
// the finger is unknown or no slot is left. A slot stays in use until handle() clears it on finger
// up.
int SdlInputSource::fingerSlot(std::int64_t fingerId, bool allocate) {
    for (int i = 0; i < kSlots; ++i) {
        // A freed slot keeps its old finger id, so the id counts only while used_ is set.
        if (used_[static_cast<std::size_t>(i)] &&
            fingers_[static_cast<std::size_t>(i)] == fingerId) {
            return i;
        }
    }
    if (!allocate) {
        return -1;
    }
    // Id 0 stays with the mouse while its button is held.
    for (int i = mouseHeld_ ? 1 : 0; i < kSlots; ++i) {
        if (!used_[static_cast<std::size_t>(i)]) {
            used_[static_cast<std::size_t>(i)] = true;
            fingers_[static_cast<std::size_t>(i)] = fingerId;
            return i;
        }
    }
    return -1;
}

// Returns true when the event was dealt with and false when it was ignored.
bool SdlInputSource::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        device::Application::quit();
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0;
            int h = 0;
            // Touch and mouse conversion rely on Screen holding drawable pixels, so the size is
            // asked from SDL instead of read from the event, which carries window units. A zero
            // size is skipped, and Screen keeps the last usable one.
            SDL_GL_GetDrawableSize(SDL_GetWindowFromID(event.window.windowID), &w, &h);
            if (w > 0 && h > 0) {
                device::Screen::setSize(w, h);
            }
            return true;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            device::Application::notifyFocus(true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            device::Application::notifyFocus(false);
            return true;
        // Minimising counts as a pause; losing focus is reported separately, since a window can
        // lose it while still visible.
        case SDL_WINDOWEVENT_MINIMIZED:
            device::Application::notifyPause(true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            device::Application::notifyPause(false);
            return true;
        default:
            return false;
        }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return false; // the mouse pretending to be a finger
        }
        // Only a touch down may claim a slot. Moves and releases of a finger that got none,
        // because all were taken, end at the check below.
        int slot = fingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) {
            return false;
        }
        math::Vector2 p = pixel(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) {
            emitFingerDown(slot, p);
        } else if (event.type == SDL_FINGERMOTION) {
            emitFingerMove(slot, p);
        } else {
            emitFingerUp(slot, p);
            // Freed only after the up event has gone out; from here on the next finger down can
            // take the same number.
            used_[static_cast<std::size_t>(slot)] = false;
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        // This motion was made by SDL from a touch, which the finger events already report.
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        emitMouseMove(mousePixel(event.motion.windowID, event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        // SDL numbers left, middle, right, back, forward from 1; ours are left, right, middle...
        int button = -1;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            button = 0;
            break;
        case SDL_BUTTON_RIGHT:
            button = 1;
            break;
        case SDL_BUTTON_MIDDLE:
            button = 2;
            break;
        case SDL_BUTTON_X1:
            button = 3;
            break;
        case SDL_BUTTON_X2:
            button = 4;
            break;
        default:
            return false;
        }
        // The position goes out first so that the press or release happens where the pointer is
        // now, even if no motion event came before it.
        emitMouseMove(mousePixel(event.button.windowID, event.button.x, event.button.y));
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Only the left button reserves slot 0: while it is held, fingerSlot() gives new fingers
        // slots from 1 up.
        if (button == 0) {
            mouseHeld_ = down;
        }
        down ? emitMouseButtonDown(button) : emitMouseButtonUp(button);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat != 0) {
            return true; // repeats are no new press
        }
        Key key = keyFromScancode(event.key.keysym.scancode);
        if (key == Key::None) {
            return false;
        }
        event.type == SDL_KEYDOWN ? emitKeyDown(key) : emitKeyUp(key);
        return true;
    }
    // Typed characters arrive as UTF-8 text apart from the key events, so the keyboard layout is
    // already applied here.
    case SDL_TEXTINPUT:
        emitText(event.text.text);
        return true;
    default:
        return false;
    }
}

// Empties the queue without waiting for new events. The result of handle() is not needed, as
// ignored events are simply dropped.
void SdlInputSource::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
}

} // namespace engine::backend::sdl
