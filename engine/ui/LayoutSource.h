#pragma once

namespace engine::ui {

// Something on a UI object that has a say in its size under a layout group or size fitter:
// minimum, preferred and flexible sizes per axis. A negative value means "no opinion". When an
// object has several sources, the one with the highest priority that has an opinion wins (the
// largest value among equals).
//
// Layout runs horizontally first, then vertically: calculateLayoutInputHorizontal is called on
// children before parents, then widths are set, then the vertical pass does the same (so a
// text's preferred height can depend on its width).
class LayoutSource {
public:
    virtual ~LayoutSource() = default;

    virtual void calculateLayoutInputHorizontal() {}
    virtual void calculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
    // Whether the source takes part now (an enabled component on an active object).
    virtual bool isLayoutActive() const = 0;
};

} // namespace engine::ui
