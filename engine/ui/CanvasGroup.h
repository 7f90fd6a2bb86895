#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

namespace engine::ui {

// Fades and disables a subtree of the user interface. Alpha multiplies down the hierarchy
// (graphics are drawn with the product of the groups above them); interactable false disables
// every control below; blocksRaycasts false makes the subtree transparent to touches. A group
// that ignores its parents starts the products afresh.
class CanvasGroup : public core::Component {
public:
    CLIMB_REFLECTED(CanvasGroup);

    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool value);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool value);

protected:
    bool receivesFrameSteps() const override { return false; }
    // Which groups are on, and whether they block, decide what is hit-tested.
    void onEnable() override;
    void onDisable() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine::ui
