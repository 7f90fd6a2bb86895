/*
 * Checks that the engine reports a version string that is not empty.
 */
#include "engine/core/EngineInfo.h"

#include <gtest/gtest.h>

TEST(EngineInfo, HasVersion) { EXPECT_FALSE(engine::core::EngineInfo::version().empty()); }
