#pragma once

#include <stdexcept>

namespace engine::reflect {

// Misuse of reflected data at run time: a value of the wrong kind, an unknown field or
// operation name, a missing argument. The message names the type and member involved.
class ReflectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine::reflect
