/*
 * Checks the Base64 encoder and decoder against known texts, round trips and malformed input, then
 * the character helpers at the edges of their ranges. The Encode and Decode wrappers size the
 * output with the matching length function first, so each conversion also checks that the
 * predicted and reported lengths agree.
 */
#include "Common/Files/oBase64.h"
#include "Common/Files/oCharHelpers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::string Encode(const std::string& a_sBytes)
{
    std::string sOut(oBase64EncodedLength(uint32_t(a_sBytes.size())), '?');
    // The odd start value shows up in the comparison below if the encoder does not set the length.
    uint32_t uLength = 12345;
    oBase64Encode(a_sBytes.data(), uint32_t(a_sBytes.size()), sOut.data(), &uLength);
    EXPECT_EQ(uLength, sOut.size());
    return sOut;
}

std::string Decode(const std::string& a_sText)
{
    uint32_t uCount = oBase64DecodedLength(a_sText.data(), uint32_t(a_sText.size()));
    // Guard bytes after the decoded count catch writes beyond it.
    std::vector<uint8_t> vOut(uCount + 4, 0xEE);
    uint32_t uLength = 12345;
    oBase64Decode(a_sText.data(), uint32_t(a_sText.size()), vOut.data(), &uLength);
    EXPECT_EQ(uLength, uCount);
    for (size_t i = uCount; i < vOut.size(); ++i)
        EXPECT_EQ(vOut[i], 0xEE) << "byte written beyond the decoded count";
    return std::string(vOut.begin(), vOut.begin() + uCount);
}
} // namespace

TEST(oBase64, EncodesAndDecodesTheStandardVectors)
{
    using namespace std::string_literals;
    // The s suffix keeps the final zero byte. Without it the string would end after two bytes and
    // encode as "//4=".
    const std::pair<std::string, std::string> aCases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00"s, "//4A"},
    };
    for (const auto& [sPlain, sText] : aCases)
    {
        EXPECT_EQ(Encode(sPlain), sText);
        EXPECT_EQ(Decode(sText), sPlain);
    }
}

TEST(oBase64, EveryByteValueRoundTrips)
{
    std::string sAll;
    for (int i = 0; i < 256; ++i)
        sAll += char(i);
    // 37 leaves 1 when divided by 3, so the lengths 0, 37 and 74 already cover endings with no,
    // two and one padding characters.
    for (size_t uLength = 0; uLength <= sAll.size(); uLength += 37)
        EXPECT_EQ(Decode(Encode(sAll.substr(0, uLength))), sAll.substr(0, uLength));
}

TEST(oBase64, ShortOrMalformedTextsNeverUnderflowOrOverrun)
{
    // These texts hold no full group of four, so taking the padding off a count of 0 would wrap
    // around in unsigned arithmetic.
    EXPECT_EQ(oBase64DecodedLength("=", 1), 0u);
    EXPECT_EQ(oBase64DecodedLength("==", 2), 0u);
    EXPECT_EQ(oBase64DecodedLength("A=", 2), 0u);
    EXPECT_EQ(Decode("==="), "");
    // An incomplete last group adds nothing; foreign characters count as 0.
    EXPECT_EQ(Decode("Zm9vYg").size(), 3u);
    EXPECT_EQ(Decode("!!!!"), std::string(3, '\0'));
}

TEST(oCharHelpers, QuotesPrintablesAndBooleans)
{
    // 0x2018 and 0x201F are the ends of a range, and 0x2017 and 0x2020 below lie just outside it.
    for (uint32_t u : {0x22u, 0x27u, 0x60u, 0xABu, 0xBBu, 0x2018u, 0x201Fu, 0x2039u, 0x203Au})
        EXPECT_TRUE(oIsQuoteCharacter(u)) << u;
    for (uint32_t u : {0x21u, 0x2017u, 0x2020u, 0x203Bu})
        EXPECT_FALSE(oIsQuoteCharacter(u)) << u;
    EXPECT_EQ(oPrintableOr(0xE9, '?'), 0xE9u);
    EXPECT_EQ(oPrintableOr(0x80, '?'), uint32_t('?'));
    EXPECT_EQ(oPrintableOr(383, '?'), 383u);
    EXPECT_EQ(oPrintableOr(384, '?'), uint32_t('?'));
    EXPECT_STREQ(oBoolToText(true), "true");
    EXPECT_STREQ(oBoolToText(false), "false");
}
