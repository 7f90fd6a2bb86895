#pragma once

#include <atomic>
#include <cstddef>

// Number of global operator new calls so far in this process.
std::size_t allocationCount();
