#include "ChiSquare.h"

#include <gtest/gtest.h>

namespace velmoran::steg {
namespace {

TEST(ChiSquare, UpperTailMatchesTabulatedQuantiles)
{
    EXPECT_NEAR(chiSquareUpperTail(3.841, 1), 0.05, 1e-3);
}

} // namespace
} // namespace velmoran::steg
