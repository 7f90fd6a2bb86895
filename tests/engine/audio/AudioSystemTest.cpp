/*
 * Checks how the audio system picks its output device, hands out voices and takes them back, and
 * loads clips and sources through the type registry. The device tests call openDevice alone, with
 * the environment variable under control and the log captured. The others use a fixture whose
 * engine has no audio system yet, so a test that plays sound attaches one or builds its own on the
 * world. frames() then moves playback on, and the outcome is read from the source, the system or
 * the null device's counters.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullDevice.h"
#include "engine/log/LogCapture.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::DeviceChoice;
using engine::audio::NullDevice;
using engine::audio::testing::tone;
using engine::core::SceneObject;
using engine::log::Severity;

// Sets (or clears, with null) an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name pointer, not a copy, so the name must outlive the guard; the tests pass
    // string literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the setenv or unsetenv below may invalidate the pointer getenv
            // returned.
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was unset before, so it is removed again; a variable
    // that was set gets its old text back, even if that text was empty.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct SelectionCase {
    const char* name;
    const char* env; // CLIMB_AUDIO, or null for unset
    DeviceChoice choice;
    std::size_t warnings;
};

class DeviceSelection : public ::testing::TestWithParam<SelectionCase> {};

// Cases whose outcome is the null device on every machine.
TEST_P(DeviceSelection, EndsOnTheNullDevice) {
    const SelectionCase& c = GetParam();
    ScopedEnv env("CLIMB_AUDIO", c.env);
    engine::log::ScopedLogCapture log;
    auto device = AudioSystem::openDevice(c.choice);
    EXPECT_EQ(device->backendName(), "null");
    EXPECT_EQ(log.count(Severity::Warning), c.warnings);
    EXPECT_EQ(log.count(Severity::Info), 0u);
}

// The lambda turns each case's name into the suffix of its test name, so names must be unique and
// use only characters GoogleTest accepts. UnknownEnvWarns pairs the odd value with the Null
// choice: the device is then null on a machine with a sound card too, and the one warning comes
// from the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSelection,
    ::testing::Values(SelectionCase{"EnvNullOverridesAuto", "null", DeviceChoice::Auto, 0},
                      SelectionCase{"EnvNullOverridesOpenAl", "null", DeviceChoice::OpenAl, 0},
                      SelectionCase{"EnvIsCaseBlind", "NULL", DeviceChoice::Auto, 0},
                      SelectionCase{"NullChoice", nullptr, DeviceChoice::Null, 0},
                      SelectionCase{"EnvOpenAlDoesNotOverrideNull", "openal", DeviceChoice::Null,
                                    0},
                      SelectionCase{"UnknownEnvWarns", "loud", DeviceChoice::Null, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// Without a sound card Auto falls back with one info line and OpenAl with one warning; with
// one, both open OpenAL quietly.
TEST(DeviceSelectionFallback, AutoInformsAndOpenAlWarns) {
    ScopedEnv env("CLIMB_AUDIO", nullptr);
    for (DeviceChoice choice : {DeviceChoice::Auto, DeviceChoice::OpenAl}) {
        // A fresh capture per choice, so the second pass does not count the first one's entry.
        engine::log::ScopedLogCapture log;
        auto device = AudioSystem::openDevice(choice);
        if (device->backendName() == "OpenAL") {
            EXPECT_TRUE(log.entries().empty());
            continue;
        }
        ASSERT_EQ(device->backendName(), "null");
        ASSERT_EQ(log.entries().size(), 1u);
        Severity expected = choice == DeviceChoice::Auto ? Severity::Info : Severity::Warning;
        EXPECT_EQ(log.entries()[0].severity, expected);
        EXPECT_NE(log.entries()[0].message.find("null device"), std::string::npos);
    }
}

class AudioSystemTest : public engine::testing::EngineFixture {};

TEST_F(AudioSystemTest, AttachMakesTheEnginesCurrentSystemOnce) {
    EXPECT_EQ(AudioSystem::currentOrNull(), nullptr);
    EXPECT_THROW(AudioSystem::current(), std::logic_error);
    AudioSystem& audio = AudioSystem::attach(engine_.world(), {DeviceChoice::Null});
    EXPECT_EQ(&AudioSystem::current(), &audio);
    EXPECT_EQ(audio.device().backendName(), "null");
    EXPECT_THROW(AudioSystem::attach(engine_.world(), {DeviceChoice::Null}), std::logic_error);
}

TEST_F(AudioSystemTest, ACallerOwnedSystemLeavesItsSourcesStoppedWhenItGoes) {
    AudioClip& clip = AudioClip::create("clip", tone(1.0));
    auto& s = SceneObject::create("player").addComponent<AudioSource>();
    s.setClip(&clip);
    {
        // Local to this block, so its destructor runs at the closing brace, while the source is
        // still alive and has both its main clip and a one-shot playing.
        AudioSystem audio(engine_.world(), std::make_unique<NullDevice>());
        s.play();
        s.playOneShot(&clip);
        frames(1);
        EXPECT_TRUE(s.isPlaying());
    }
    EXPECT_EQ(AudioSystem::currentOrNull(), nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.voice(), 0u);
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    engine::log::ScopedLogCapture log;
    // With the system gone, play must not fail; it ends in a warning instead.
    s.play();
    frames(1);
    EXPECT_TRUE(log.contains(Severity::Warning, "no audio system"));
}

TEST_F(AudioSystemTest, APlayBeyondTheVoiceLimitIsDroppedWithAWarning) {
    // The last argument caps the voices at 2. The main clip of a and its one-shot take both, so
    // the first b.play() finds none.
    AudioSystem& audio = AudioSystem::attach(engine_.world(), std::make_unique<NullDevice>(), 2);
    AudioClip& longClip = AudioClip::create("long", tone(1.0));
    AudioClip& shortClip = AudioClip::create("short", tone(0.15));
    auto& a = SceneObject::create("a").addComponent<AudioSource>();
    auto& b = SceneObject::create("b").addComponent<AudioSource>();
    a.setClip(&longClip);
    b.setClip(&longClip);
    a.play();
    a.playOneShot(&shortClip);

    engine::log::ScopedLogCapture log;
    b.play();
    EXPECT_FALSE(b.isPlaying());
    EXPECT_TRUE(log.contains(Severity::Warning, "all 2 voices are busy; 'long'"));

    // Two frames of 0.1 s outlast the 0.15 s one-shot but not the 1 s clip, so exactly one voice
    // comes free and b takes it, which brings the count back to 2.
    frames(2); // the one-shot ends and gives its voice back
    b.play();
    EXPECT_TRUE(b.isPlaying());
    EXPECT_EQ(audio.voicesInUse(), 2);
    EXPECT_EQ(static_cast<NullDevice&>(audio.device()).liveVoices(), 2u);
}

TEST_F(AudioSystemTest, EngineTeardownReleasesEveryVoiceAndBuffer) {
    // A second engine, so the device can be watched after the first one is gone.
    auto device = std::make_unique<NullDevice>();
    // Not owned: ownership moves into the system on the next line, so this pointer is good for as
    // long as audio lives.
    NullDevice* watched = device.get();
    AudioSystem audio(engine_.world(), std::move(device));
    AudioClip& clip = AudioClip::create("clip", tone(1.0));
    auto& s = SceneObject::create("player").addComponent<AudioSource>();
    s.setClip(&clip);
    s.loop = true;
    s.play();
    s.playOneShot(&clip);
    frames(1);
    // Two voices but one buffer, since the looping source and the one-shot play the same clip.
    EXPECT_EQ(watched->liveVoices(), 2u);
    EXPECT_EQ(watched->liveBuffers(), 1u);
    // Both objects go at the end of the next frame, while the audio system stays alive. The counts
    // below therefore show what the source and the clip give back themselves, not what the
    // system's destructor releases.
    world().destroy(s.sceneObject());
    world().destroy(clip);
    frames(1);
    EXPECT_EQ(audio.voicesInUse(), 0);
    EXPECT_EQ(watched->liveBuffers(), 0u);
}

// --- type registry ---------------------------------------------------------------------------

std::filesystem::path writeWav(const char* name) {
    engine::audio::testing::WavLayout layout;
    layout.samples = engine::audio::testing::int16Bytes({1, 2, 3, 4, 5, 6});
    auto bytes = engine::audio::testing::wavBytes(layout);
    std::filesystem::path path = std::filesystem::path(CLIMB_TEST_BINARY_DIR) / name;
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before the caller opens or renames it. Binary mode keeps bytes that look like a newline from
    // being translated.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST_F(AudioSystemTest, ClipAssetsAndSourcesLoadTheirFieldsThroughTheRegistry) {
    using engine::reflect::TypeRegistry;
    AudioSystem::attach(engine_.world(), {DeviceChoice::Null});
    AudioSystem::registerTypes();
    const auto* clipType = TypeRegistry::find("AudioClip");
    const auto* sourceType = TypeRegistry::find("AudioSource");
    ASSERT_NE(clipType, nullptr);
    ASSERT_NE(sourceType, nullptr);
    ASSERT_NE(TypeRegistry::find("AudioListener"), nullptr);
    EXPECT_TRUE(sourceType->isA(TypeRegistry::get<engine::core::Component>()));
    EXPECT_TRUE(clipType->isA(TypeRegistry::get<engine::core::DataAsset>()));

    // A clip asset file names its sound, relative to the asset root.
    std::filesystem::path root = std::filesystem::path(CLIMB_TEST_BINARY_DIR) / "audio-assets";
    std::filesystem::create_directories(root / "Sounds");
    std::filesystem::rename(writeWav("beep.wav"), root / "Sounds/beep.wav");
    std::ofstream(root / "Sounds/Beep.asset.json")
        << R"({"type": "engine.audio.AudioClip", "fields": {"file": "Sounds/beep.wav"}})";
    engine::assets::AssetDatabase database(root);
    engine::assets::AssetDatabase* previous = engine::assets::AssetDatabase::install(&database);
    auto* loaded = dynamic_cast<AudioClip*>(database.loadDataAsset("Sounds/Beep"));
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the installed
    // pointer would then outlive the local database.
    engine::assets::AssetDatabase::install(previous);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Beep");
    EXPECT_EQ(loaded->sampleCount(), 6);

    auto& s = SceneObject::create("player").addComponent<AudioSource>();
    // The clip is given as a reference to a live object by its packed id, not as an asset path.
    // Several float fields get whole numbers, such as pitch 2, which must be read as 2.0.
    nlohmann::json fields = {{"clip", {{"live", loaded->id().packed()}}},
                             {"volume", 0.25},
                             {"pitch", 2},
                             {"loop", true},
                             {"mute", true},
                             {"spatialBlend", 1},
                             {"minDistance", 2},
                             {"maxDistance", 40},
                             {"playOnEnable", true},
                             {"ignoreListenerPause", true}};
    engine::reflect::DeserializationContext ctx;
    sourceType->fieldsFromJson(sourceType->cast(s), fields, ctx);
    EXPECT_EQ(s.clip().get(), loaded);
    EXPECT_FLOAT_EQ(s.volume, 0.25f);
    EXPECT_FLOAT_EQ(s.pitch, 2.0f);
    EXPECT_TRUE(s.loop && s.mute && s.playOnEnable && s.ignoreListenerPause);
    EXPECT_FLOAT_EQ(s.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(s.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(s.maxDistance, 40.0f);
}

TEST_F(AudioSystemTest, AClipWhoseFileFailsToDecodeLogsAndStaysEmpty) {
    auto& clip = world().createDataAsset<AudioClip>();
    // Set by hand to what a loaded asset would carry; notifyLoaded then does the decoding. The
    // failure ends in an error entry and an empty clip, not in an exception.
    clip.file = "no/such/sound.ogg";
    engine::log::ScopedLogCapture log;
    clip.notifyLoaded();
    EXPECT_TRUE(clip.empty());
    EXPECT_TRUE(log.contains(Severity::Error, "'no/such/sound.ogg': cannot open the file"));
}

TEST_F(AudioSystemTest, LoadFileNamesTheClipAfterTheFile) {
    AudioClip& clip = AudioClip::loadFile(writeWav("laser-shot.wav"));
    EXPECT_EQ(clip.name(), "laser-shot");
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.samples16().size(), 6u);
    // Unlike notifyLoaded, a direct load reports bad data by throwing.
    EXPECT_THROW(AudioClip::loadMemory("junk", std::vector<std::uint8_t>{1, 2, 3}),
                 engine::audio::AudioClipError);
}

} // namespace
