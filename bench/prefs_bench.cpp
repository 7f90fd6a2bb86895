// Cost of one preference write (durable on return) and one cached read.
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using engine::prefs::PreferenceStore;

// A store in a fresh temp folder, deleted afterwards.
class TempStore {
public:
    // The store is built in the constructor body, once dir_ exists to supply the path of its file.
    TempStore() { store_.emplace(dir_.path() / "prefs.db"); }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    PreferenceStore& store() { return *store_; }

private:
    climb::test::TempDir dir_{"climb-prefs-bench"};
    // Declared after dir_ because members are destroyed in reverse order: the store goes first,
    // and only then the folder that holds its file. Swapping the two would delete the folder under
    // a live store.
    std::optional<PreferenceStore> store_;
};

// Gives the store 50 integer keys, "setting0" to "setting49", so the timed calls work on a
// populated store instead of an empty one.
void fillWithTypicalPrefs(PreferenceStore& store) {
    for (int i = 0; i < 50; ++i) {
        store.setInt("setting" + std::to_string(i), i);
    }
}

void BM_PrefsSetInt(benchmark::State& state) {
    TempStore temp;
    fillWithTypicalPrefs(temp.store());
    int value = 0;
    for (auto _ : state) {
        temp.store().setInt("best-height", ++value); // a new value every time: a real write
    }
    // Runs after the loop has ended, so this save is not part of the measured time.
    temp.store().save();
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
    TempStore temp;
    fillWithTypicalPrefs(temp.store());
    std::string value = "player-0000000";
    int n = 0;
    for (auto _ : state) {
        // Only the last digit changes, running 1, 2, ... 9, 0, 1. Each value therefore differs
        // from the one before, starting with the first write over the initial '0', while the
        // length stays at 14 characters.
        value.back() = static_cast<char>('0' + (++n % 10));
        temp.store().setString("player-name", value);
    }
}
BENCHMARK(BM_PrefsSetString);

void BM_PrefsSetIntUnchanged(benchmark::State& state) {
    TempStore temp;
    temp.store().setInt("volume", 7);
    for (auto _ : state) {
        // Repeats the value stored before the loop, so no iteration changes anything.
        temp.store().setInt("volume", 7);
    }
}
BENCHMARK(BM_PrefsSetIntUnchanged);

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore temp;
    fillWithTypicalPrefs(temp.store());
    temp.store().setInt("best-height", 1234);
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.store().getInt("best-height"));
    }
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSave(benchmark::State& state) {
    TempStore temp;
    fillWithTypicalPrefs(temp.store());
    int value = 0;
    for (auto _ : state) {
        // Changes a value before each save so that there is something new to save; the reported
        // time covers both calls.
        temp.store().setInt("best-height", ++value);
        temp.store().save();
    }
}
BENCHMARK(BM_PrefsSave);

} // namespace

BENCHMARK_MAIN();
