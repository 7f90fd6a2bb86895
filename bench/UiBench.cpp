// Cost of the UI's per-frame work: the layout pass, building the draw list, hit testing, and
// laying out a changed text.
#include "engine/device/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using engine::ui::RectTransform;

// A canvas with a vertical list of `rows` rows, each a sliced background and a rich label of
// about thirty characters: roughly the debug console's pages.
class UiScene {
public:
    // Builds Canvas > List > Row > Label in a fresh scene, leaving label_ on the label made last.
    // With `rows` at 0 the loop never runs and label_ stays null.
    explicit UiScene(int rows) {
        engine_.world().scenes().createScene("Bench");
        // The size is set through a static call and so outlives this object unless undone; the
        // destructor resets it, so that one benchmark's screen does not carry over into the next.
        engine::device::Screen::setSize(1080, 1920);
        RectTransform& root = engine::ui::createUiObject("Canvas");
        root.sceneObject().addComponent<engine::ui::Canvas>();
        root.sceneObject().addComponent<engine::ui::CanvasScaler>().uiScaleMode =
            engine::ui::ScaleMode::ScaleWithScreenSize;
        root.sceneObject().addComponent<engine::ui::GraphicRaycaster>();
        RectTransform& list = engine::ui::createUiObject("List", &root);
        list.setAnchors({0, 0}, {1, 1});
        list.setSizeDelta({0, 0});
        auto& column = list.sceneObject().addComponent<engine::ui::VerticalLayoutGroup>();
        column.childControlHeight = true;
        column.childControlWidth = true;
        for (int i = 0; i < rows; ++i) {
            RectTransform& row = engine::ui::createUiObject("Row", &list);
            row.sceneObject().addComponent<engine::ui::Image>();
            RectTransform& labelRect = engine::ui::createUiObject("Label", &row);
            labelRect.setAnchors({0, 0}, {1, 1});
            // With anchors spanning the row, the label follows the row's size, and the -20 leaves
            // it 20 units narrower.
            labelRect.setSizeDelta({-20, 0});
            label_ = &labelRect.sceneObject().addComponent<engine::ui::Text>();
            // The row number keeps the strings different from row to row, and the two kinds of tag
            // give each label styled runs to lay out.
            label_->setText("<b>Field</b> " + std::to_string(i) + " <color=#FFCC00>value</color>");
        }
        // Two frames run here so that the first work on the new objects stays out of the timed
        // loops.
        engine_.runFrames(2);
    }
    ~UiScene() { engine::device::Screen::reset(); }

    engine::runtime::Engine& engine() { return engine_; }
    // Needs a scene built with at least one row, since it dereferences label_ without a check. The
    // reference is good only while the scene lives.
    engine::ui::Text& lastLabel() { return *label_; }

private:
    engine::runtime::Engine engine_;
    // Not owned: points to a component in the world of engine_.
    engine::ui::Text* label_ = nullptr;
};

// Nothing in the scene changes between iterations, so this is the cost of repeating the pass over
// an unchanged list.
void BM_LayoutPass(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    auto& ui = engine::ui::UiSystem::instance();
    for (auto _ : state) {
        ui.updateLayout();
    }
    // Counts rows as items: 1000 iterations over 400 rows give 400,000, so the rates of the 50 and
    // 400 row cases can be compared per row.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutPass)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    auto& ui = engine::ui::UiSystem::instance();
    for (auto _ : state) {
        // Asks for a rebuild in each iteration. Passing on the glyph count keeps the compiler from
        // dropping the result as unused.
        benchmark::DoNotOptimize(ui.buildDrawList().glyphs().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RaycastOneFinger(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    auto& ui = engine::ui::UiSystem::instance();
    // Collected once, before the loop, so that only the ray test itself is timed and not the
    // gathering of its targets.
    ui.collectRaycastTargets();
    for (auto _ : state) {
        // 540 is the middle of the 1080 wide screen, so the point lies on the lists' centre line,
        // 10 units from the y = 0 edge.
        benchmark::DoNotOptimize(ui.raycast({540, 10}));
    }
}
BENCHMARK(BM_RaycastOneFinger)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.engine().runFrame();
    }
}
BENCHMARK(BM_WholeFrame)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// A frame with a renderer: the engine frame, then the draw list the renderer takes.
void BM_DrawnFrameStatic(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    auto& ui = engine::ui::UiSystem::instance();
    for (auto _ : state) {
        scene.engine().runFrame();
        // Reads the list through drawList() after the frame, where BM_BuildDrawList forces a build
        // with buildDrawList().
        benchmark::DoNotOptimize(ui.drawList().glyphs().size());
    }
}
BENCHMARK(BM_DrawnFrameStatic)->Arg(400)->Unit(benchmark::kMicrosecond);

// The same with one row's label changing every frame (a counter).
void BM_DrawnFrameOneRowChanging(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    auto& ui = engine::ui::UiSystem::instance();
    engine::ui::Text& label = scene.lastLabel();
    int n = 0;
    for (auto _ : state) {
        // The number runs from 0 to 999 and starts again, so it stays within three digits and two
        // successive texts always differ. The text is set before runFrame() so that the same frame
        // has to deal with the change.
        label.setText("<b>Field</b> " + std::to_string(n++ % 1000) + " value");
        scene.engine().runFrame();
        benchmark::DoNotOptimize(ui.drawList().glyphs().size());
    }
}
BENCHMARK(BM_DrawnFrameOneRowChanging)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RelayoutChangedText(benchmark::State& state) {
    // One row is enough, as the loop works on a single label and runs no frames.
    UiScene scene(1);
    engine::ui::Text& label = scene.lastLabel();
    int n = 0;
    for (auto _ : state) {
        // Alternates a short plain text (n = 0, 2, ...) with a longer one holding a tag (n = 1, 3,
        // ...). The text thus differs from the one before in each iteration, and a layout kept
        // from the last one cannot serve.
        label.setText(n++ % 2 ? "<b>Distance</b> -12m to the next gate" : "-13m");
        benchmark::DoNotOptimize(label.layout().glyphs().size());
    }
}
BENCHMARK(BM_RelayoutChangedText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
