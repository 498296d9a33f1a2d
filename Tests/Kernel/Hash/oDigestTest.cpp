/*
 * Compares the MD5 and SHA-256 functions with known digests, and checks that MD5 can be fed in
 * pieces. Both algorithms work on 64-byte blocks and append a marker byte and an 8-byte length, so
 * the interesting input lengths lie around 55, 56 and 64. The MD5 tests use both the one-shot call
 * and the init, update and final sequence, which must agree.
 */
#include "Kernel/Hash/oMd5.h"
#include "Kernel/Hash/oSha256.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Writes the high half of each byte first and keeps leading zeros, so 0x0C gives "0c" and 16 bytes
// always give 32 characters.
std::string Hex(const uint8_t* a_pBytes, size_t a_uCount)
{
    static const char s_ac[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < a_uCount; ++i)
    {
        s += s_ac[a_pBytes[i] >> 4];
        s += s_ac[a_pBytes[i] & 15];
    }
    return s;
}

struct oSDigestCase
{
    // Holds the input as a string because its size is passed to the digest; the table also needs a
    // million-character input that is built at run time.
    std::string m_sInput;
    const char* m_pDigest;
};
} // namespace

TEST(oMd5, GivesPublishedDigests)
{
    const oSDigestCase aCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : aCases)
    {
        // 32 hex digits and the terminator.
        char acHex[33];
        EXPECT_STREQ(oMd5Hex(c.m_sInput.data(), c.m_sInput.size(), acHex), c.m_pDigest) << c.m_sInput;
    }
}

TEST(oMd5, SplitUpdatesGiveTheOneShotDigest)
{
    const std::string s(200, 'z');
    char acWhole[33];
    oMd5Hex(s.data(), s.size(), acWhole);
    // The splits leave the first update just short of a block, exactly on it or just past it. With
    // 130, two whole blocks are consumed and 2 bytes wait in the context for the second update.
    for (size_t uSplit : {1u, 55u, 56u, 63u, 64u, 65u, 130u})
    {
        oSMd5Context oContext;
        oMd5Init(oContext);
        oMd5Update(oContext, s.data(), uSplit);
        oMd5Update(oContext, s.data() + uSplit, s.size() - uSplit);
        char acHex[33];
        EXPECT_STREQ(oMd5HexDigest(oContext, acHex), acWhole) << uSplit;
    }
}

TEST(oMd5, HexDigestLeavesContextUsableAndRefusesNoBuffer)
{
    oSMd5Context oContext;
    oMd5Init(oContext);
    oMd5Update(oContext, "ab", 2);
    char acHex[33];
    // The refused call must not disturb the context either, as the digest at the end shows.
    EXPECT_EQ(oMd5HexDigest(oContext, nullptr), nullptr);
    oMd5HexDigest(oContext, acHex);
    // Asking for the hex text didn't finish the context: adding "c" after "ab" still gives the
    // digest of "abc".
    oMd5Update(oContext, "c", 1);
    uint8_t au8Digest[16];
    oMd5Final(oContext, au8Digest);
    EXPECT_EQ(Hex(au8Digest, 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(oSha256, GivesPublishedDigests)
{
    const oSDigestCase aCases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : aCases)
    {
        uint8_t au8Digest[32];
        oSha256(c.m_sInput.data(), c.m_sInput.size(), au8Digest);
        // Prints the length on failure, since one input is a million characters long.
        EXPECT_EQ(Hex(au8Digest, 32), c.m_pDigest) << c.m_sInput.size();
    }
}

TEST(oSha256, PaddingBoundaryLengthsMatchKnownDigests)
{
    // 55 bytes fit one padded block, 56 need a second.
    uint8_t au8Digest[32];
    // 55 + 1 + 8 is exactly 64. At 56 the length no longer fits, and at 64 the padding takes a
    // block of its own.
    const std::string s55(55, 'a'), s56(56, 'a'), s64(64, 'a');
    oSha256(s55.data(), s55.size(), au8Digest);
    EXPECT_EQ(Hex(au8Digest, 32), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    oSha256(s56.data(), s56.size(), au8Digest);
    EXPECT_EQ(Hex(au8Digest, 32), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    oSha256(s64.data(), s64.size(), au8Digest);
    EXPECT_EQ(Hex(au8Digest, 32), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}
