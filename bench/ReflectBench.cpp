// Costs of the reflection paths the loader, console and event bindings use.
#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflect.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Counts heap allocations so each benchmark reports how many one iteration makes. GCC pairs
// the replaced new/delete with malloc/free after inlining and would warn about the mix.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because the replaced operator new serves all threads of the program. Relaxed order is
// enough for a plain tally that guards no other data.
std::atomic<long> allocations{0};
}
// Replaces the global operator for the whole program, so allocations inside the libraries it links
// that go through it are counted too. A request for 0 bytes asks malloc for 1, because malloc(0)
// may return null, which would be taken here for running out of memory.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form is replaced together with the plain one, so that memory from malloc goes back
// through free whichever form the compiler picks.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;
using namespace engine::reflect;

namespace {

enum class Kind { Plain, Danger, Bonus };
CLIMB_REFLECT_EXTERNAL(Kind) {
    type.name("Bench.Kind")
        .enumerator("Plain", Kind::Plain)
        .enumerator("Danger", Kind::Danger)
        .enumerator("Bonus", Kind::Bonus);
}

struct StepData {
    CLIMB_REFLECTED(StepData) {
        type.name("Bench.StepData")
            .field("height", &StepData::height)
            .field("kind", &StepData::kind)
            .field("offset", &StepData::offset);
    }
    float height = 1;
    Kind kind = Kind::Plain;
    math::Vector3 offset;
};

struct Rung : object::Object {
    CLIMB_REFLECTED(Rung) { type.name("Bench.Rung").method("Hold", &Rung::hold, {"power"}); }
    // Adds up instead of overwriting, so a repeated call has a visible effect that cannot be
    // folded into one.
    void hold(float power) { held += power; }
    float held = 0;
};

// A component of typical size: a dozen fields of mixed kinds.
struct LadderLike : object::Object {
    CLIMB_REFLECTED(LadderLike) {
        type.name("Bench.LadderLike")
            .field("visibleSteps", &LadderLike::visibleSteps)
            .field("maxTimeToPlace", &LadderLike::maxTimeToPlace)
            .attr("range", Range{0.2f, 1})
            .field("speed", &LadderLike::speed)
            .field("enabled", &LadderLike::enabled)
            .field("title", &LadderLike::title)
            .field("position", &LadderLike::position)
            .field("rotation", &LadderLike::rotation)
            .field("tint", &LadderLike::tint)
            .field("kind", &LadderLike::kind)
            .field("rung", &LadderLike::rung)
            .field("steps", &LadderLike::steps)
            .field("onPlaced", &LadderLike::onPlaced)
            .method("SetSpeed", &LadderLike::setSpeed, {"speed"});
    }
    void setSpeed(float value) { speed = value; }

    int visibleSteps = 8;
    float maxTimeToPlace = 0.6f;
    float speed = 2;
    bool enabled = true;
    std::string title = "main ladder";
    math::Vector3 position{0, 1, 2};
    math::Quaternion rotation;
    math::Color tint{1, 1, 1, 1};
    Kind kind = Kind::Bonus;
    object::Ref<Rung> rung;
    // Four default steps, not one step made from 4: a StepData cannot be converted from a number,
    // so the braces choose the vector's size constructor.
    std::vector<StepData> steps{4};
    EditorEvent<float> onPlaced;
};

// Averages over the whole loop: 3000 allocations in 1000 iterations give 3. The caller reads the
// counter just before its loop, which keeps the fixture out of the figure. The right side is
// evaluated before the counter entry is created, so that entry is not counted either.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// Two connected objects for the benchmarks to work on. A fixture must stay where it was built: the
// current object table is its member, and the listener captures its address.
struct Fixture {
    Fixture() {
        registerTypes<LadderLike, Rung>();
        object::ObjectTable::setCurrent(&table);
        ladder = table.adopt(std::make_unique<LadderLike>());
        rung = table.adopt(std::make_unique<Rung>());
        ladder->rung = rung;
        // One invocation with 0.5 makes three calls: the dynamic one passes 0.5 on to Hold, the
        // persistent one passes its stored 1.0, and the listener adds 0.5 to sink. The rung's held
        // value thus grows by 1.5.
        ladder->onPlaced.addDynamicCall(rung->id(), "Hold");
        ladder->onPlaced.addPersistentCall(rung->id(), "Hold", Value(1.0f));
        ladder->onPlaced.addListener([this](float v) { sink += v; });
        // Written last, so that the JSON holds the ladder with its rung and event calls already
        // set.
        fields = toJson(*ladder);
    }
    object::ObjectTable table;
    LadderLike* ladder;
    Rung* rung;
    nlohmann::json fields;
    float sink = 0;
};

void BM_ReadComponentFromJson(benchmark::State& state) {
    Fixture f;
    // Reads into a second ladder, leaving the one that the JSON was made from untouched.
    LadderLike* target = f.table.adopt(std::make_unique<LadderLike>());
    const TypeInfo& type = TypeRegistry::get<LadderLike>();
    DeserializationContext ctx;
    // The type lookup and the context are finished before the count starts, so the loop measures
    // the reading of fields alone.
    const long before = allocations.load();
    for (auto _ : state) {
        type.fieldsFromJson(target, f.fields, ctx);
        benchmark::DoNotOptimize(target->speed);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_ReadComponentFromJson);

void BM_WriteComponentToJson(benchmark::State& state) {
    Fixture f;
    const TypeInfo& type = TypeRegistry::get<LadderLike>();
    SerializationContext ctx;
    const long before = allocations.load();
    for (auto _ : state) {
        // A new document for each pass: building it and freeing it belong to the measured cost.
        nlohmann::json out;
        type.fieldsToJson(f.ladder, out, ctx);
        benchmark::DoNotOptimize(out);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_WriteComponentToJson);

// Source and target are separate ladders. The source carries the rung and the event calls; the
// target starts with the class defaults and is written over on each pass.
void BM_CopyComponentFields(benchmark::State& state) {
    Fixture f;
    LadderLike* target = f.table.adopt(std::make_unique<LadderLike>());
    const long before = allocations.load();
    for (auto _ : state) {
        copyFields(*f.ladder, *target);
        benchmark::DoNotOptimize(target->steps.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CopyComponentFields);

void BM_SetFieldByName(benchmark::State& state) {
    Fixture f;
    const Value value(0.8f);
    const long before = allocations.load();
    for (auto _ : state) {
        // The field is passed by name on each pass, so finding it is part of the cost, while the
        // value is wrapped once outside the loop.
        setField(*f.ladder, "maxTimeToPlace", value);
        benchmark::DoNotOptimize(f.ladder->maxTimeToPlace);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_SetFieldByName);

void BM_InvokeByName(benchmark::State& state) {
    Fixture f;
    const Value argument(3.0f);
    const long before = allocations.load();
    for (auto _ : state) {
        // The span views the single argument in place, so passing it needs no array of its own.
        invokeMethod(*f.ladder, "SetSpeed", std::span<const Value>(&argument, 1));
        benchmark::DoNotOptimize(f.ladder->speed);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_InvokeByName);

void BM_InvokeEditorEvent(benchmark::State& state) {
    Fixture f;
    const long before = allocations.load();
    for (auto _ : state) {
        f.ladder->onPlaced.invoke(0.5f);
        // Watching the rung's total keeps the compiler from dropping the calls, whose results
        // nothing else here reads.
        benchmark::DoNotOptimize(f.rung->held);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_InvokeEditorEvent);

} // namespace

// Supplies main, which runs the functions registered by the BENCHMARK lines and accepts the
// library's own options, such as --benchmark_filter to choose among them.
BENCHMARK_MAIN();
