#pragma once

// Where tests find the repository and their scratch folder. The paths live in one source
// generated at configure time (TestPaths.cpp.in), so no test file holds an absolute path: the
// same test sources compile to the same objects in any clone and hit the compiler cache.
// Every test suite includes this header first (-include).
namespace test_support {

const char* sourceDir();
const char* testBinaryDir();

} // namespace test_support

#define CLIMB_SOURCE_DIR ::test_support::sourceDir()
#define CLIMB_TEST_BINARY_DIR ::test_support::testBinaryDir()
