#pragma once

namespace engine::ui {

// Something that sets sizes and positions of rectangles during layout: layout groups (their
// children) and size fitters (their own rectangle; self controllers run before the others on
// the same object).
class LayoutController {
public:
    virtual ~LayoutController() = default;

    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;
    virtual bool isSelfController() const { return false; }
    virtual bool isLayoutActive() const = 0;
};

} // namespace engine::ui
