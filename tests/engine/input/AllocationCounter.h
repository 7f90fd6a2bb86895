#pragma once

#include <cstddef>

namespace engine::input::testing {

// Counts global operator new calls while armed. The replacement operators live in
// AllocationCounter.cpp and forward to malloc/free.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;
};

} // namespace engine::input::testing
