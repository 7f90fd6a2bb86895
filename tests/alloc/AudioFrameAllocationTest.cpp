/*
 * Checks that frames with playing sounds make no global operator new calls once the engine is
 * warm. Twenty speakers share two silent clips, and a component on each keeps moving it,
 * restarting it, pausing it and firing one-shots. The allocation count is read before and after
 * 240 frames that follow a 60-frame warm-up.
 */
#include "CountingAllocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::core::Component;
using engine::core::SceneObject;

// The sample count is seconds times frequency, so 0.05 seconds at 8000 Hz gives 400 samples.
engine::audio::PcmData silence(double seconds) {
    engine::audio::PcmData pcm;
    pcm.frequency = 8000;
    pcm.channels = 1;
    pcm.int16.resize(static_cast<std::size_t>(seconds * pcm.frequency));
    return pcm;
}

// Moves its object and keeps restarting sounds: plays, one-shots, pauses.
class Jukebox : public Component {
public:
    // Both pointers are non-owning and must be set before the first frame, since onUpdate uses
    // them unchecked.
    AudioSource* source = nullptr;
    AudioClip* shot = nullptr;
    int frames = 0;

protected:
    void onUpdate() override {
        ++frames;
        transform().setLocalPosition({static_cast<float>(frames % 7), 0, 3});
        // The periods 5, 11 and 13 share no factor, so the actions drift against each other and
        // meet in varying combinations; a one-shot and a restart fall together on frame 55, for
        // example.
        if (frames % 5 == 0) {
            source->playOneShot(shot, 0.5f);
        }
        if (frames % 11 == 0) {
            source->play();
        }
        if (frames % 13 == 0) {
            source->isPaused() ? source->unPause() : source->pause();
        }
    }
};

TEST(SteadyFrameAllocation, AFrameOfPlayingSoundsAllocatesNothing) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Alloc");
    engine::audio::AudioSystem::attach(engine.world(),
                                       std::make_unique<engine::audio::NullDevice>());
    SceneObject::create("ear").addComponent<engine::audio::AudioListener>();
    AudioClip& music = AudioClip::create("music", silence(0.7));
    AudioClip& shot = AudioClip::create("shot", silence(0.05));
    for (int i = 0; i < 20; ++i) {
        SceneObject& object = SceneObject::create("speaker");
        auto& source = object.addComponent<AudioSource>();
        source.setClip(&music);
        // Looping alternates by two and spatial blend by three, so all four pairings occur among
        // the speakers.
        source.loop = i % 2 == 0;
        source.spatialBlend = i % 3 == 0 ? 1.0f : 0.0f;
        source.play();
        auto& box = object.addComponent<Jukebox>();
        box.source = &source;
        box.shot = &shot;
    }
    engine.runFrames(60); // warm-up: voice pool, buffers, list growth
    std::size_t before = allocationCount();
    engine.runFrames(240);
    EXPECT_EQ(allocationCount() - before, 0u);
}

} // namespace
