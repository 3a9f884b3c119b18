// Scratch buffers on the stack, on the heap when larger.
#include <gtest/gtest.h>

#include "support/WorkBuffer.h"

namespace tavo::test {
namespace {

TEST(SupportWorkBuffer, StaysOnTheStackUpToItsSize) {
    WorkBuffer<256> small(256);
    EXPECT_TRUE(small.OnStack());
    EXPECT_EQ(small.Data()[255], 0);
    WorkBuffer<256> large(257);
    EXPECT_FALSE(large.OnStack());
    ASSERT_NE(large.Data(), nullptr);
    EXPECT_EQ(large.Data()[256], 0);
}

}  // namespace
}  // namespace tavo::test
