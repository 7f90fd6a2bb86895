/*
 * Sends haptic pulses through the static Haptics front end to a recording backend and checks which
 * ones arrive. The fixture installs the recorder before a test and takes it out afterwards.
 */
#include "engine/device/Haptics.h"

#include "engine/device/RecordingHaptics.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::device::HapticPulse;
using engine::device::Haptics;
using engine::device::RecordingHaptics;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::setBackend(&recording); }
    void TearDown() override {
        // The recorder dies with the fixture, so the static pointer must be dropped first.
        // Enabling again undoes what a test may have switched off.
        Haptics::setBackend(nullptr);
        Haptics::setEnabled(true);
    }

    RecordingHaptics recording;
};

TEST_F(HapticsTest, RecordsPulsesInOrder) {
    Haptics::light();
    Haptics::success();
    Haptics::heavy();
    Haptics::light();
    EXPECT_EQ(recording.pulses(),
              (std::vector<HapticPulse>{HapticPulse::Light, HapticPulse::Success,
                                        HapticPulse::Heavy, HapticPulse::Light}));
    recording.clear();
    EXPECT_TRUE(recording.pulses().empty());
}

TEST_F(HapticsTest, DisabledHapticsSendNothing) {
    Haptics::setEnabled(false);
    Haptics::heavy();
    Haptics::setEnabled(true);
    Haptics::light();
    // The heavy pulse is dropped, not held back until haptics are enabled again.
    EXPECT_EQ(recording.pulses(), (std::vector<HapticPulse>{HapticPulse::Light}));
}

TEST_F(HapticsTest, RemovedBackendFallsBackToSilence) {
    Haptics::setBackend(nullptr);
    Haptics::success(); // must not reach the recorder, nor crash
    EXPECT_TRUE(recording.pulses().empty());
    EXPECT_NE(&Haptics::backend(), &recording);
}

} // namespace
