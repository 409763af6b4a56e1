// Proves that the stream cipher and the password check value produce the published
// keystreams and check values, and keep the facts the frame format relies on.
#include "Cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmoran;

namespace {

// Keys a fresh state, then passes n zero bytes through cryptByte and writes each result as two
// lowercase hex digits, so 32 bytes give the 64-character strings compared below; a fresh state
// per call keeps the calls independent of one another.
std::string keystreamHex(std::string_view password, bool doEncrypt, std::size_t n)
{
    CipherState s;
    setKey(s, password, doEncrypt);
    std::string hex;
    for (std::size_t k = 0; k < n; ++k) {
        char buf[3];
        // Three chars hold two hex digits plus the terminating zero that snprintf writes.
        std::snprintf(buf, sizeof buf, "%02x", cryptByte(s, 0));
        hex += buf;
    }
    return hex;
}

// The RC4 output byte alone, for checking the counter mixing independently.
std::vector<std::uint8_t> rc4Bytes(std::string_view key, std::size_t n)
{
    // Plain RC4 key schedule, repeating the key bytes cyclically through k modulo the key length.
    std::uint8_t S[256];
    for (int k = 0; k < 256; ++k)
        S[k] = static_cast<std::uint8_t>(k);
    std::uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = static_cast<std::uint8_t>(j + static_cast<std::uint8_t>(key[k % key.size()]) + S[k]);
        std::swap(S[k], S[j]);
    }
    std::vector<std::uint8_t> out;
    std::uint8_t i = 0;
    j = 0;
    // RC4 output loop; i and j wrap at 256 through the 8-bit casts.
    for (std::size_t k = 0; k < n; ++k) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + S[i]);
        std::swap(S[i], S[j]);
        out.push_back(S[static_cast<std::uint8_t>(S[i] + S[j])]);
    }
    return out;
}

} // namespace

TEST(Cipher, PublishedKeystreams)
{
    EXPECT_EQ(keystreamHex("Secret5", true, 32), "21ea5db9304df59f5d20cfd5518a9cab5404afd499c7ddc848f53514341ab38a");
    EXPECT_EQ(keystreamHex("", false, 32), "b5f2dc02a82608b6f6cfd6b0f6f51dbdfd0a12c49b57d0320b7f83a3d5e59c76");
}

TEST(Cipher, WithoutPasswordAnyTextGivesTheDefaultKeystream)
{
    // With doEncrypt false the password text is ignored, and the stream equals the one keyed with
    // the single byte in the second call.
    EXPECT_EQ(keystreamHex("whatever", false, 64), keystreamHex("\x9e", true, 64));
    EXPECT_EQ(keystreamHex("", false, 64), keystreamHex("other", false, 64));
}

TEST(Cipher, CounterMixesFiftyThreeFirstAndFortyFourAtTheTwentiethByte)
{
    const auto rc4 = rc4Bytes("Secret5", 20);
    CipherState s;
    setKey(s, "Secret5", true);
    std::vector<std::uint8_t> out;
    for (int k = 0; k < 20; ++k)
        out.push_back(cryptByte(s, 0));
    EXPECT_EQ(out[0], rc4[0] ^ 53);
    EXPECT_EQ(out[19], rc4[19] ^ 44);
    // Byte n, counted from 1, is the RC4 byte XOR (40 + 13n) kept to 8 bits: n = 1 gives 53, and n
    // = 20 gives 300, which wraps to 44.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(out[n - 1], rc4[n - 1] ^ static_cast<std::uint8_t>(40 + 13 * n)) << "byte " << n;
}

TEST(Cipher, DecipheringAfterAFreshKeyRestoresTheInput)
{
    std::vector<std::uint8_t> plain(30000);
    for (std::size_t k = 0; k < plain.size(); ++k)
        plain[k] = static_cast<std::uint8_t>(k * 31 + 7);
    auto data = plain;
    CipherState s;
    setKey(s, "P\xC3\xA4sswort", true);
    cryptBytes(s, data.data(), data.size());
    EXPECT_NE(data, plain);
    // Re-keying restarts the stream; without it the second pass would go on with later keystream
    // bytes and would not undo the first over these 30000 bytes.
    setKey(s, "P\xC3\xA4sswort", true);
    cryptBytes(s, data.data(), data.size());
    EXPECT_EQ(data, plain);
}

struct CheckCase {
    const char* password;
    bool doEncrypt;
    int expected;
};

class CheckByte : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckByte, MatchesPublishedValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(checkByte(c.password, c.doEncrypt), c.expected) << c.password;
}

// With false the check value is 42 for any password, and unhide reads 42 as no encryption, so a
// password whose bytes XOR to 42 must map elsewhere; the two cases giving 74 show that the check
// value alone cannot tell passwords apart.
INSTANTIATE_TEST_SUITE_P(Published, CheckByte,
                         ::testing::Values(CheckCase{"Secret5", true, 74}, CheckCase{"J", true, 74},
                                           CheckCase{"password", true, 208},
                                           CheckCase{"P\xC3\xA4sswort", true, 142}, // bytes above 127
                                           CheckCase{"*", true, 1},     // XOR sum 42 is reserved
                                           CheckCase{"abfxy", true, 1}, // XOR sum 42 as well
                                           CheckCase{"Secret5", false, 42}, CheckCase{"", false, 42}));
