#include <gtest/gtest.h>

#include "content/levels/CourseLoader.h"

TEST(CourseLoader, LoadsTheEmbeddedFirstStuntCourse) {
    std::string error;
    auto c = content::CourseLoader::Load(content::CourseMode::Stunt, 1, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_GE(c->line.size(), 2u);
}
