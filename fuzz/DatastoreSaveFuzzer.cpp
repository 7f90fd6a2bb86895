// A store's save file is read back at every start: a damaged one must be refused (the store
// starts from defaults) without failing, and whatever loads must save and load again to the
// same file.
#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/StoreSaveable.h"
#include "FuzzFolder.h"
#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_datastore {

using namespace CorvaneTools::Core::DesignPatterns::Datastores;

// A record with one field of each kind a save record typically holds.
struct ProgressSave : ElementSaveable<>::ElementSave {
    CLIMB_REFLECTED(ProgressSave);
    int level = 0;
    std::int64_t coins = 0;
    std::uint8_t lives = 3;
    float speed = 1.0f;
    double best = 0.0;
    bool unlocked = false;
    std::string label;
    std::vector<std::string> items;
    std::map<std::string, int> counts;
    std::optional<int> pending;
    engine::math::Vector3 spot;
    engine::math::Color tint;
};

class Progress : public ElementSaveable<ProgressSave> {
public:
    CLIMB_REFLECTED(Progress);
    void FromElementSave(const ProgressSave* save) override {
        state = save ? *save : ProgressSave{};
    }
    ProgressSave ToElementSave() override { return state; }
    ProgressSave state;
};

class ProgressStore : public StoreSaveable<Progress> {
public:
    CLIMB_REFLECTED(ProgressStore);
};

CLIMB_REFLECT(ProgressSave) {
    type.field("level", &ProgressSave::level)
        .field("coins", &ProgressSave::coins)
        .field("lives", &ProgressSave::lives)
        .field("speed", &ProgressSave::speed)
        .field("best", &ProgressSave::best)
        .field("unlocked", &ProgressSave::unlocked)
        .field("label", &ProgressSave::label)
        .field("items", &ProgressSave::items)
        .field("counts", &ProgressSave::counts)
        .field("pending", &ProgressSave::pending)
        .field("spot", &ProgressSave::spot)
        .field("tint", &ProgressSave::tint);
}
CLIMB_REFLECT(Progress) {
    type.base<ElementSaveable<ProgressSave>>();
}
CLIMB_REFLECT(ProgressStore) {
    type.base<StoreSaveable<Progress>>();
}

} // namespace fuzz_datastore

namespace {

using climb_fuzz::FuzzFolder;
using fuzz_datastore::Progress;
using fuzz_datastore::ProgressStore;

constexpr const char* kSaveName = "fuzz";

struct Harness {
    Harness()
        : folder("climb-fuzz-datastore"),
          engine(
              *new engine::runtime::Engine(std::make_unique<engine::time::FixedStepClock>(0.1))) {
        engine::registerEngineTypes();
        CorvaneTools::registerToolkitTypes();
        engine::reflect::registerTypes<fuzz_datastore::ProgressSave, Progress, ProgressStore>();
        engine::device::Application::setPersistentDataPath(folder.path());
    }

    FuzzFolder folder;
    // Never destroyed: its teardown unsubscribes from device services that are statics
    // themselves, gone by the time this harness would go at exit.
    engine::runtime::Engine& engine;
};

// Two elements (guids "a" and "b", as in the seeds) in a store that loads the save file,
// then writes it again; returns the file as written.
std::string loadAndSave(Harness& harness) {
    engine::core::World& world = harness.engine.world();
    ProgressStore& store = world.createDataAsset<ProgressStore>();
    store.saveName = kSaveName;
    std::vector<Progress*> elements;
    for (const char* guid : {"a", "b"}) {
        Progress& element = world.createDataAsset<Progress>();
        engine::reflect::setFieldAs<std::string>(element, "guid", guid);
        store.Elements().push_back(&element);
        elements.push_back(&element);
    }
    store.Initialize();
    if (!store.Save()) {
        std::fprintf(stderr, "a loaded store could not be saved\n");
        std::abort();
    }
    for (Progress* element : elements) {
        world.destroyImmediately(*element);
    }
    world.destroyImmediately(store);
    std::ifstream in(harness.folder.path() / (std::string(kSaveName) + ".save"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::log::ScopedLogCapture quiet;
    harness.folder.write(std::string(kSaveName) + ".save", text);
    const std::string first = loadAndSave(harness);
    // What was saved is read back as it was: saving it again changes nothing.
    const std::string second = loadAndSave(harness);
    if (first != second) {
        std::fprintf(stderr, "the save file changed on a second round:\n%s\n%s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
