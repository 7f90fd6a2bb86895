#pragma once

#include "engine/math/Random.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaneTools::Core::Extensions {

namespace detail {
// A range of entries for a list of T (and not itself a T, which is an entry).
template <class Items, class T>
concept RangeOf = std::ranges::input_range<Items> && !std::same_as<std::remove_cvref_t<Items>, T> &&
                  std::convertible_to<std::ranges::range_reference_t<const Items&>, const T&>;
} // namespace detail

// List conveniences and the seeded random picks and shuffles. The seeded forms replay: the
// same seed gives the same pick or order on every run and platform.
class ListX {
public:
    static constexpr const char* kEmptyListMessage = "Can't get a random item from an empty list !";

    // std::out_of_range on an empty list.
    template <class T>
    static T& FirstItem(std::vector<T>& list) {
        return list.at(0);
    }
    template <class T>
    static const T& FirstItem(const std::vector<T>& list) {
        return list.at(0);
    }
    template <class T>
    static T& LastItem(std::vector<T>& list) {
        return list.at(list.size() - 1);
    }
    template <class T>
    static const T& LastItem(const std::vector<T>& list) {
        return list.at(list.size() - 1);
    }

    template <class T, class U>
    requires std::equality_comparable_with<const T&, const U&> && std::constructible_from<T, U>
    static void AddIfNotContains(std::vector<T>& list, U&& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.emplace_back(std::forward<U>(item));
        }
    }
    template <class T, class Items>
    requires detail::RangeOf<Items, T>
    static void AddIfNotContains(std::vector<T>& list, const Items& items) {
        for (const auto& item : items) {
            AddIfNotContains(list, item);
        }
    }

    // Removes the first equal entry.
    template <class T, class U>
    requires std::equality_comparable_with<const T&, const U&>
    static void RemoveIfContains(std::vector<T>& list, const U& item) {
        const auto found = std::find(list.begin(), list.end(), item);
        if (found != list.end()) {
            list.erase(found);
        }
    }
    template <class T, class Items>
    requires detail::RangeOf<Items, T>
    static void RemoveIfContains(std::vector<T>& list, const Items& items) {
        for (const auto& item : items) {
            RemoveIfContains(list, item);
        }
    }

    // A uniform position from the engine's shared random source.
    template <class T>
    static int RandomIndex(const std::vector<T>& list) {
        return engine::math::Random::shared().range(0, checkedCount(list));
    }
    // The first draw below the count of a generator seeded with `_seed`.
    template <class T>
    static int RandomIndex(const std::vector<T>& list, int _seed) {
        const int count = checkedCount(list);
        return seeded(_seed).range(0, count);
    }

    template <class T>
    static T& RandomItem(std::vector<T>& list) {
        return list[static_cast<std::size_t>(RandomIndex(list))];
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(RandomIndex(list))];
    }
    template <class T>
    static T& RandomItem(std::vector<T>& list, int _seed) {
        return list[static_cast<std::size_t>(RandomIndex(list, _seed))];
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list, int _seed) {
        return list[static_cast<std::size_t>(RandomIndex(list, _seed))];
    }

    // In-place Fisher-Yates shuffle from the end with a generator seeded from the machine's
    // entropy source (a different order on every call).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::math::Random random(entropySeed());
        shuffleWith(list, random);
    }
    // The same with a generator seeded with `_seed`: the same seed gives the same order.
    template <class T>
    static void Shuffle(std::vector<T>& list, int _seed) {
        engine::math::Random random = seeded(_seed);
        shuffleWith(list, random);
    }

    // Entry `_seed mod count` of the list shuffled with the seed `_seed div count` (the list
    // itself is left as it is). Consecutive seeds walk through one shuffled order before the
    // next begins, so `count` consecutive seeds from a multiple of `count` give every entry
    // once. A negative seed whose remainder is negative is out of range.
    template <class T>
    static T ShuffleRandomItem(const std::vector<T>& list, int _seed) {
        const int count = checkedCount(list);
        std::vector<T> copy = list;
        Shuffle(copy, _seed / count);
        return copy.at(static_cast<std::size_t>(_seed % count));
    }

private:
    template <class T>
    static int checkedCount(const std::vector<T>& list) {
        if (list.empty()) {
            throw std::out_of_range(kEmptyListMessage);
        }
        return static_cast<int>(list.size());
    }

    static engine::math::Random seeded(int seed) {
        return engine::math::Random(static_cast<std::uint32_t>(seed));
    }
    static std::uint32_t entropySeed();

    // For i from count down to 2: swap the entry at i - 1 with one drawn in 0 .. i - 1.
    template <class T>
    static void shuffleWith(std::vector<T>& list, engine::math::Random& random) {
        for (int i = static_cast<int>(list.size()); i >= 2; --i) {
            const int k = random.range(0, i);
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(i - 1)]);
        }
    }
};

} // namespace CorvaneTools::Core::Extensions
