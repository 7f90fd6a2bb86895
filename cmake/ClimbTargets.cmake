# Shared compile settings for every target of ours.

add_library(climb_warnings INTERFACE)
target_compile_options(climb_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O2 and above.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(climb_warnings INTERFACE -Wno-restrict)
endif()
if(CLIMB_WERROR)
    target_compile_options(climb_warnings INTERFACE -Werror)
endif()

add_library(climb_sanitizers INTERFACE)
if(CLIMB_SANITIZE)
    target_compile_options(climb_sanitizers INTERFACE -fsanitize=address,undefined
                           -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(climb_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
# Fuzzing: coverage for libFuzzer in every library; the fuzz targets link libFuzzer itself.
if(CLIMB_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "CLIMB_BUILD_FUZZ needs clang (libFuzzer); use the fuzz preset")
    endif()
    # Clang 14 can't emit the function-type check's prologue data next to the coverage tables
    # ("cannot represent a difference across sections"), so that one check is left out.
    target_compile_options(climb_sanitizers INTERFACE -fsanitize=fuzzer-no-link
                           -fno-sanitize=function)
    target_link_options(climb_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()

# climb_layer(<target> <folder> [EXCLUDE <regex>...]): one static library built from every
# source under <folder>, less the paths matching an EXCLUDE pattern.
function(climb_layer target folder)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/backend/sdl/")
    foreach(pattern ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE climb_warnings PUBLIC climb_sanitizers)
endfunction()

# climb_test_paths: CLIMB_SOURCE_DIR and CLIMB_TEST_BINARY_DIR for tests (tests/support/TestPaths.h),
# defined in one generated source so that no other compile line or source holds an absolute path.
function(climb_test_paths)
    if(TARGET climb_test_paths)
        return()
    endif()
    set(CLIMB_TEST_BINARY_DIR ${CMAKE_BINARY_DIR}/tests)
    configure_file(${CMAKE_SOURCE_DIR}/tests/support/TestPaths.cpp.in
                   ${CMAKE_BINARY_DIR}/tests/TestPaths.cpp @ONLY)
    add_library(climb_test_paths STATIC ${CMAKE_BINARY_DIR}/tests/TestPaths.cpp)
    target_include_directories(climb_test_paths PUBLIC ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(climb_test_paths INTERFACE
                           -include ${CMAKE_SOURCE_DIR}/tests/support/TestPaths.h)
endfunction()

# climb_test_suite(<target> <folder> LIBS ...): one GoogleTest binary from every test source
# under tests/<folder>, registered with CTest test by test (nothing while the folder is empty).
function(climb_test_suite target folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    climb_test_paths()
    add_executable(${target} ${sources})
    # Shared test helpers: #include "engine/support/EngineFixture.h".
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock
                          GTest::gtest_main climb_warnings climb_test_paths)
    # Test sources take over half the build's compile time, mostly optimising GoogleTest's
    # expansions: -O1 compiles them about a third faster. The code under test keeps its flags.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
    # GCC 12 at -O1 sees std::vector copies in the audio tests as 0-byte memmove overflows.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-stringop-overflow>)
    endif()
    include(GoogleTest)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "CLIMB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
