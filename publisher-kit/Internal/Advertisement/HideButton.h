#pragma once

#include "CorvaneTools/core/MulticastDelegate.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Corvane::Internal::Advertisement {

// The close button of the debug advertisement panel: clickable only once HideTimer seconds
// have passed, with its image filling from 0 to 1 meanwhile.
class HideButton : public engine::core::Component {
public:
    CLIMB_REFLECTED(HideButton);

    float HideTimer() const { return hideTimer_; }
    void SetHideTimer(float seconds) { hideTimer_ = seconds; }
    engine::ui::Image* HideImage() const { return hideImage_.get(); }

    // Raised when the button is clicked.
    CorvaneTools::Core::MulticastDelegate<> OnHideButtonClicked;

    void HideButtonClicked();

    // Elapsed seconds since the panel opened.
    float _initialTimer = 0;
    engine::object::Ref<engine::ui::Button> _hideButton;

protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    float hideTimer_ = 0;
    engine::object::Ref<engine::ui::Image> hideImage_;
    engine::reflect::EditorEvent<>::ListenerId clickListener_ = 0;
};

} // namespace Corvane::Internal::Advertisement
