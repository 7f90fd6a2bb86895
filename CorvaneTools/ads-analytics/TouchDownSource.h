#pragma once

#include <cstdint>
#include <functional>

namespace CorvaneTools::PomelManager {

// Where the advertisement facade hears of touch-downs. The toolkit's touch manager plugs its
// OnTouchDown in with Use(); until then (or without it) the facade watches the engine's touch
// list and mouse for presses itself (PressedThisFrame).
class TouchDownSource {
public:
    using Handler = std::function<void()>;
    using SubscribeFn = std::function<std::uint64_t(Handler)>;
    using UnsubscribeFn = std::function<void(std::uint64_t)>;

    TouchDownSource() = delete;

    static void Use(SubscribeFn subscribe, UnsubscribeFn unsubscribe);
    static void Reset();
    static bool HasProvider();

    // 0 when there is no provider.
    static std::uint64_t Subscribe(Handler handler);
    static void Unsubscribe(std::uint64_t id);

    // A finger went down or the main mouse button was pressed in this frame.
    static bool PressedThisFrame();
};

} // namespace CorvaneTools::PomelManager
