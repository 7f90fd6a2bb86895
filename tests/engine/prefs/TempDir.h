#pragma once

#include "tests/support/TempDir.h"

namespace engine::prefs::test {

using climb::test::readFile;
using climb::test::writeFile;

// Preference-store tests keep their folders recognisable under the temp dir.
class TempDir : public climb::test::TempDir {
public:
    TempDir() : climb::test::TempDir("climb-prefs") {}
};

} // namespace engine::prefs::test
