// A gtest fixture for tests that talk to the local test forum: fails when the
// forum is not there (run the exe through tests/forum/with_forum.py) and
// resets it before each test.
#pragma once
#include <gtest/gtest.h>

#include "forum/forum_client.h"

// The check and the reset, for a fixture that cannot derive from ForumTest.
inline void require_forum() {
  ASSERT_TRUE(forum::available())
      << "FORUM_PORT is not set: run this exe through tests/forum/with_forum.py";
  ASSERT_TRUE(forum::reset());
}

class ForumTest : public ::testing::Test {
 protected:
  void SetUp() override { require_forum(); }
};
