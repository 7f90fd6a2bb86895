#include "facades/LoadingAdsBackground.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::PomelManager {

CLIMB_REFLECT(LoadingAdsBackground) {
    type.base<engine::core::Component>()
        .method("Activate", [](LoadingAdsBackground& self) { self.Activate(nullptr); })
        .method("Deactivate", &LoadingAdsBackground::Deactivate)
        .method("ButtonClose", &LoadingAdsBackground::ButtonClose);
}

void LoadingAdsBackground::Activate(std::function<void()> _callback) {
    sceneObject().setActive(true);
    callback = std::move(_callback);
}

void LoadingAdsBackground::Deactivate() {
    sceneObject().setActive(false);
    callback = nullptr;
}

void LoadingAdsBackground::ButtonClose() {
    // The callback may open the next advertisement, which activates the panel again with a
    // callback of its own; that one stays.
    std::function<void()> pending = std::move(callback);
    callback = nullptr;
    if (pending) {
        pending();
    }
    if (!callback) {
        Deactivate();
    }
}

} // namespace CorvaneTools::PomelManager
