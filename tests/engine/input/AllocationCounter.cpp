/*
 * Replaces the global operator new and delete for the whole program and counts the allocations
 * made while a counter object exists. The operators go through one helper that bumps a shared
 * total when armed, then calls malloc. Constructing a counter zeroes the total and arms it, and
 * destroying it disarms it.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

bool armed = false;
// Shared by all counter objects, so keep one alive at a time: a second would zero the first one's
// total.
std::size_t allocations = 0;

void* allocate(std::size_t size) {
    if (armed) {
        ++allocations;
    }
    // malloc(0) may return null, which operator new would report as bad_alloc, so an empty request
    // asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

namespace engine::input::testing {

AllocationCounter::AllocationCounter() {
    allocations = 0;
    armed = true;
}

AllocationCounter::~AllocationCounter() {
    armed = false;
}

std::size_t AllocationCounter::count() const {
    return allocations;
}

} // namespace engine::input::testing

// Every non-aligned form is replaced so that allocations and releases always pair up.
void* operator new(std::size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, so an array counts once and fails with the same
    // exception.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Hands a null from malloc to the caller, because this form must not throw.
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
