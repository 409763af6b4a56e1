// Proves that clearing the shared state overwrites every secret it held, not only
// forgets it, and leaves the carrier fields at their end values.
#include "JobState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmoran;

TEST(JobState, ClearSecretsOverwritesPathsPasswordAndKeyTables)
{
    JobState state;
    state.password = "a rather long password, longer than any small-string buffer";
    state.dataPath = "/home/someone/secret plans.odt";
    state.dataFileName = "secret plans.odt";
    state.carrierPath = "/home/someone/holiday.bmp";
    state.carrierFileName = "holiday.bmp";
    state.cipher.S.fill(0x5A);
    state.cipher.K.fill(0xA5);
    state.carrierKind = CarrierKind::Bitmap;
    state.carrierBits = 24;
    state.carrierSize = 1000;
    state.originalSize = 10;
    state.dataOffset = 64;

    // The heap buffer stays with the string after clearing: look at what it holds.
    const char* passwordBuffer = state.password.data();
    const std::size_t passwordCapacity = state.password.capacity();

    clearSecrets(state);

    for (const auto* s : {&state.password, &state.dataPath, &state.dataFileName, &state.carrierPath,
                          &state.carrierFileName})
        EXPECT_TRUE(s->empty());
    ASSERT_EQ(state.password.data(), passwordBuffer);
    EXPECT_TRUE(std::all_of(passwordBuffer, passwordBuffer + passwordCapacity, [](char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(state.cipher.S.begin(), state.cipher.S.end(), [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(state.cipher.K.begin(), state.cipher.K.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(state.carrierKind, CarrierKind::NoCarrier);
    EXPECT_EQ(state.carrierBits, 255);
    EXPECT_EQ(state.carrierSize, -1);
    EXPECT_EQ(state.originalSize, -1);
    EXPECT_EQ(state.dataOffset, -1);
}
