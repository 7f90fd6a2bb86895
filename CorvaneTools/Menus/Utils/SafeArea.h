#pragma once

#include "CorvaneTools/core/MulticastDelegate.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace CorvaneTools::Menus::Utils {

// Keeps its UI rectangle inside the platform's safe area of the screen and, with
// usingAdsHeight, above the advertisement banner strip at the bottom. Re-fits at the end of a
// frame in which it was enabled, its own rectangle (resized by other code), its parent, the
// screen or the safe area changed size, or the banner height changed; several causes in one
// frame make one re-fit. A move that keeps the size is left alone (transitions slide content).
class SafeArea : public engine::core::Component {
public:
    CLIMB_REFLECTED(SafeArea);

    // Every enabled safe area.
    static inline std::vector<SafeArea*> safeAreas;
    // Current banner height, in screen pixels.
    static inline float adsHeight = 0;
    // Raised after each re-fit of any safe area.
    static inline Core::MulticastDelegate<> OnSafeAreaChanged;

    // Stores the banner height and marks every safe area for a re-fit at the end of the frame.
    static void AdsHeightChanged(float _adsHeight);

    bool usingAdsHeight = true;

    bool destroyed = false;
    bool updateRectThisFrame = false;
    engine::object::Ref<engine::ui::RectTransform> rectTransform;
    engine::object::Ref<engine::ui::RectTransform> rectTransformParent;

    // Re-fits now.
    void UpdateRect();

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void endOfFrame();
    bool dimensionsChanged();

    engine::core::World::EndOfFrameId endOfFrameWork_ = 0;
    engine::math::Vector2 lastParentSize_{-1, -1};
    engine::math::Vector2 lastOwnSize_{-1, -1};
    engine::math::Rect lastSafeArea_{-1, -1, -1, -1};
    int lastScreenWidth_ = -1;
    int lastScreenHeight_ = -1;
};

} // namespace CorvaneTools::Menus::Utils
