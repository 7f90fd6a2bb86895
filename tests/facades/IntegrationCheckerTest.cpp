/*
 * Opens the integration checker's panel in a running engine and reads the rows it builds back from
 * the scene. The fixture loads the real assets, registers the component types, resets the kit's
 * configuration, stops the services and creates the checker from its template. Tests then change a
 * service, the game state or the screen size, open the panel, run a frame and compare the rows as
 * text. Because rows are filled in when the panel opens, a state has to be set before opening to
 * show up. The configuration, the services and the list of value rows are static, so they are
 * cleaned up on both sides of a test.
 */
#include "facades/IntegrationChecker.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "facades/AdsAnalyticsTypes.h"
#include "facades/IntegrationCheckers/Info.h"
#include "facades/IntegrationCheckers/Panel.h"
#include "facades/IntegrationCheckers/Title.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "publisher-kit/PublisherKitTypes.h"
#include "services/analytics/AnalyticsService.h"
#include "services/attribution/AttributionService.h"
#include "services/social/SocialService.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace corvane_checker_tests {
namespace {

using Corvane::Internal::CorvaneInternal;
using CorvaneTools::PomelManager::IntegrationChecker;
using CorvaneTools::PomelManager::IntegrationCheckers::Info;
using CorvaneTools::PomelManager::IntegrationCheckers::Panel;
using CorvaneTools::PomelManager::IntegrationCheckers::Title;

// The services are static and outlive a single test, so this runs both before the checker is
// created and after the test ends.
void stopServices() {
    services::analytics::AnalyticsService::shutdown();
    services::attribution::AttributionService::shutdown();
    services::social::SocialService::shutdown();
}

// The packaged checker in a running engine, the kit's configuration from the repository's
// assets, and every service stopped.
class IntegrationCheckerTest : public ::testing::Test {
protected:
    // Order matters here: the component types are registered before the checker is built from its
    // template, and the configuration and services are reset before anything reads them. The last
    // frame lets the new components start.
    IntegrationCheckerTest() : engine_(std::make_unique<engine::time::FixedStepClock>(0.1)) {
        engine_.useAssets(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets");
        engine_.world().scenes().createScene("Test");
        engine::ui::registerUiTypes();
        CorvaneTools::registerToolkitTypes();
        Corvane::registerPublisherKitTypes();
        CorvaneTools::registerAdsAnalyticsTypes();
        CorvaneInternal::Reset();
        stopServices();
        checker_ = IntegrationChecker::CreateFromTemplate();
        engine_.runFrames(1);
    }
    ~IntegrationCheckerTest() override {
        CorvaneInternal::Reset();
        stopServices();
        // This list is static and would otherwise carry rows of a destroyed engine into the next
        // test.
        Info::infos.clear();
    }

    Panel& panel() { return *checker_->checkerPanel; }
    const auto& configuration() {
        return CorvaneInternal::ConfigurationObject()->GetConfigurationForCurrentPlatform();
    }
    // The shown rows of the list, in order: "-- TITLE --" or "Title: | value".
    std::vector<std::string> rows() {
        std::vector<std::string> shown;
        engine::core::Transform& list = *panel().defaultTitle->transform().parent();
        for (int i = 0; i < list.childCount(); ++i) {
            engine::core::SceneObject& row = list.child(i).sceneObject();
            if (!row.activeInHierarchy()) {
                continue;
            }
            if (auto* title = row.getComponent<Title>()) {
                shown.push_back(title->titleText->text());
            } else if (auto* info = row.getComponent<Info>()) {
                shown.push_back(info->titleText->text() + " | " + info->valueText->text());
            }
        }
        return shown;
    }
    // Counts inactive children too, unlike rows(), so it shows whether new objects were created or
    // old ones reused.
    int listSize() { return panel().defaultTitle->transform().parent()->childCount(); }

    // Declared before the engine so that the folder exists before the engine starts and is removed
    // only after it is gone.
    climb::test::TempDataFolder data_;
    engine::runtime::Engine engine_;
    engine::object::Ref<IntegrationChecker> checker_;
};

TEST_F(IntegrationCheckerTest, ThePanelIsClosedUntilOpened) {
    ASSERT_TRUE(checker_);
    EXPECT_EQ(IntegrationChecker::Instance().get(), checker_.get());
    EXPECT_FALSE(panel().IsActivated());
    EXPECT_FALSE(panel().sceneObject().activeSelf());
}

TEST_F(IntegrationCheckerTest, OpeningListsTheLiveStateWithTheSecretMasked) {
    // Expected texts are taken from the loaded configuration rather than written out, so the test
    // holds when the assets change. The secret key is the exception: its row must read
    // "Configured".
    const auto& c = configuration();
    const auto* infos = CorvaneInternal::ConfigurationObject();
    panel().SetActive(true);
    engine_.runFrames(1);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "-- POMEL --",
                          "Studio Name: | " + infos->StudioName,
                          "Game Name: | " + infos->GameName,
                          "State: | 0",
                          "-- FACEBOOK --",
                          "Initialized: | No",
                          "App ID: | Not configured",
                          "-- GAME ANALYTICS --",
                          "Initialized: | No",
                          "Game Key: | " + c.AnalyticsGameKey,
                          "Secret Key: | Configured",
                          "-- APP FLYER --",
                          "Initialized: | No",
                          "App Key: | " + c.AttributionApiKey,
                          "App ID: | " + c.AttributionAppId,
                      }));
    // Looks for the key inside every row, so it would also be found as part of a longer text or
    // under another title.
    for (const std::string& row : rows()) {
        EXPECT_EQ(row.find(c.AnalyticsSecretKey), std::string::npos) << row;
    }
}

TEST_F(IntegrationCheckerTest, ReopeningRebuildsWithoutDuplicates) {
    panel().SetActive(true);
    panel().SetActive(true); // already open: nothing more
    engine_.runFrames(1);
    const std::vector<std::string> first = rows();
    // Four titles and eleven value rows: 4 for the first section, 3 for the second and 4 for each
    // of the last two.
    ASSERT_EQ(first.size(), 15u);
    const int objects = listSize();
    EXPECT_EQ(objects, 2 + 15) << "the two templates and one clone per row";

    panel().SetActive(false);
    EXPECT_FALSE(panel().sceneObject().activeSelf());
    // Closing empties both tracking lists, but the row objects themselves stay under the list for
    // the next opening.
    EXPECT_TRUE(panel().defaultTitle->titles.empty());
    EXPECT_TRUE(Info::infos.empty());

    // The services came up meanwhile: the new opening shows it, reusing the rows.
    services::social::SocialService::configure({{configuration().SocialAppId}});
    services::social::SocialService::initialize(nullptr);
    engine_.runFrames(1);
    services::analytics::AnalyticsService::initialize();
    panel().SetActive(true);
    engine_.runFrames(1);
    const std::vector<std::string> second = rows();
    ASSERT_EQ(second.size(), 15u);
    // Rows count from 0 with titles included: 0 to 3 are the first section, 4 is the FACEBOOK
    // title, and 5 and 6 are its values. Row 7 is the next title, so 8 is the analytics state.
    EXPECT_EQ(second[5], "Initialized: | Yes");
    EXPECT_EQ(second[6], "App ID: | " + configuration().SocialAppId);
    EXPECT_EQ(second[8], "Initialized: | Yes") << "asked to initialise, even if refused";
    EXPECT_EQ(listSize(), objects) << "given-back rows are reused";
}

TEST_F(IntegrationCheckerTest, TheControlsOpenAndCloseIt) {
    std::vector<engine::ui::Button*> buttons;
    checker_->sceneObject().getComponentsInChildren(buttons, true);
    engine::ui::Button* open = nullptr;
    engine::ui::Button* close = nullptr;
    // Any button not named "OpenButton" is taken as the closing one, so a third button in the
    // template could be picked up here by mistake.
    for (auto* button : buttons) {
        (button->sceneObject().name() == "OpenButton" ? open : close) = button;
    }
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    // Invoking the click event directly tests the wiring of the buttons without simulating pointer
    // input or layout.
    open->onClick.invoke();
    EXPECT_TRUE(panel().IsActivated());
    close->onClick.invoke();
    EXPECT_FALSE(panel().IsActivated());
}

// The kit's game state reads as its name; a number without a name reads as the number.
struct StateCase {
    int state;
    const char* shown;
};

class IntegrationCheckerStateTest : public IntegrationCheckerTest,
                                    public ::testing::WithParamInterface<StateCase> {};

TEST_P(IntegrationCheckerStateTest, StateRowShowsTheStateName) {
    // Set before the panel opens, because the row takes its text from the state at that moment.
    // Row 3 is the last of the first section.
    CorvaneInternal::ConfigurationObject()->GameState = GetParam().state;
    panel().SetActive(true);
    engine_.runFrames(1);
    EXPECT_EQ(rows().at(3), std::string("State: | ") + GetParam().shown);
}

// 1 to 3 have names, while 0 and 7 stand for numbers on either side that have none and so appear
// as digits.
INSTANTIATE_TEST_SUITE_P(Cases, IntegrationCheckerStateTest,
                         ::testing::Values(StateCase{1, "SL"}, StateCase{2, "Live"},
                                           StateCase{3, "Killed"}, StateCase{0, "0"},
                                           StateCase{7, "7"}),
                         [](const auto& param) {
                             // Names each case after its number, such as State7, so a failing one
                             // can be run alone.
                             return "State" + std::to_string(param.param.state);
                         });

TEST_F(IntegrationCheckerTest, AValueRowWithAnEmptyTitleShowsNoColon) {
    panel().SetActive(true);
    // Added after the panel has built its own rows, so it is the last one. The " | " comes from
    // rows(), so the title text itself must be empty, without the colon other titles get.
    panel().defaultInfo->AddInfo("", "lonely");
    engine_.runFrames(1);
    EXPECT_EQ(rows().back(), " | lonely");
}

// On a phone-sized screen every row sits inside the list, below the previous one, and every
// text fits its line at its (best-fit) size: nothing wraps, nothing is cut.
TEST_F(IntegrationCheckerTest, RowsFitTheListOnAPhoneScreen) {
    // The size is set before opening, and the layout is brought up to date before any corner is
    // read; otherwise the positions could belong to another screen size.
    engine::device::Screen::setSize(1080, 2340);
    panel().SetActive(true);
    engine_.runFrames(1);
    engine::ui::UiSystem::instance().updateLayout();
    auto& list =
        static_cast<engine::ui::RectTransform&>(*panel().defaultTitle->transform().parent());
    const auto listCorners = list.worldCorners(); // bottom-left, top-left, top-right, bottom-right
    // Starts at the list's top edge, so the first row is held to the list and each later one to
    // the row above it. The y axis points up, so a lower row has smaller values.
    float previousBottom = listCorners[1].y;
    int shown = 0;
    for (int i = 0; i < list.childCount(); ++i) {
        auto& row = static_cast<engine::ui::RectTransform&>(list.child(i));
        if (!row.sceneObject().activeInHierarchy()) {
            continue;
        }
        ++shown;
        const auto corners = row.worldCorners();
        // rows() skips inactive children in the same way, so shown - 1 is the index of this very
        // row and a failure names its text.
        SCOPED_TRACE(rows()[static_cast<std::size_t>(shown - 1)]);
        // Half a unit of tolerance here and below absorbs rounding in the layout.
        EXPECT_GE(corners[0].x, listCorners[0].x - 0.5f);
        EXPECT_LE(corners[2].x, listCorners[2].x + 0.5f);
        EXPECT_LE(corners[1].y, previousBottom + 0.5f) << "below the row before";
        EXPECT_GE(corners[0].y, listCorners[0].y - 0.5f) << "inside the list";
        EXPECT_GT(corners[1].y - corners[0].y, 40.0f);
        previousBottom = corners[0].y;
        std::vector<engine::ui::Text*> texts;
        row.sceneObject().getComponentsInChildren(texts);
        for (engine::ui::Text* text : texts) {
            // An empty text has no line to measure.
            if (text->text().empty()) {
                continue;
            }
            EXPECT_EQ(text->layout().lines().size(), 1u) << text->text();
            EXPECT_FALSE(text->layout().truncated()) << text->text();
            const auto* rect = engine::ui::RectTransform::of(text->transform());
            EXPECT_LE(text->layout().width(), rect->rect().width + 0.5f) << text->text();
            // Best fit may shrink a text to make it fit, so this sets the smallest size that still
            // passes.
            EXPECT_GE(text->resolvedFontSize(), 18.0f) << text->text();
        }
    }
    // Without this count the loop would also pass if rows were missing.
    EXPECT_EQ(shown, 15);
}

// Builds its own engine instead of using the fixture, because the assets have to change between
// creating the checker and opening it.
TEST(IntegrationCheckerWithoutConfigurationTest, EveryIdentifierReadsNotConfigured) {
    climb::test::TempDataFolder data;
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    engine.useAssets(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets");
    engine.world().scenes().createScene("Test");
    engine::ui::registerUiTypes();
    CorvaneTools::registerAdsAnalyticsTypes();
    CorvaneInternal::Reset();
    stopServices();
    auto checker = IntegrationChecker::CreateFromTemplate();
    // The checker has to exist before the assets are swapped, since its template comes from them.
    ASSERT_TRUE(checker);
    // The configuration asset goes away before the registry reads it.
    engine.useAssets(data.path());
    // Forgets any configuration read so far, so that opening the panel looks it up in the empty
    // folder.
    CorvaneInternal::Reset();
    checker->checkerPanel->SetActive(true);
    std::vector<std::string> values;
    // Reads the static list of value rows, which holds no titles: eleven entries, not fifteen. The
    // third is the state, which reads "Not configured" here and not "0" as it does when a
    // configuration exists.
    for (const auto& info : Info::infos) {
        values.push_back(info->valueText->text());
    }
    EXPECT_EQ(values,
              (std::vector<std::string>{"Not configured", "Not configured", "Not configured", "No",
                                        "Not configured", "No", "Not configured", "Not configured",
                                        "No", "Not configured", "Not configured"}));
    // Closing empties the static row list while the engine that owns the rows is still alive.
    checker->checkerPanel->SetActive(false);
    CorvaneInternal::Reset();
}

} // namespace
} // namespace corvane_checker_tests
