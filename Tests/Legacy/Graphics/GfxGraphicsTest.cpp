/*
 * Checks three parts of the legacy graphics code through their public calls: the square root
 * lookup tables, the stream layer over a replaceable file device, and the texture dictionary with
 * its single pending error. The stream test installs a recording device and compares the calls it
 * received, in order, with the expected list. The device pointer, the error and the current
 * dictionary are global, so the tests clear or restore what they touch.
 */
#include "Legacy/Graphics/GfxSqrtTables.h"
#include "Legacy/Graphics/GfxStream.h"
#include "Legacy/Graphics/GfxTexture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A device over one in-memory file that records its calls.
struct SGfxTestDevice
{
    // Static because the device table holds plain function pointers; the calls therefore outlive a
    // test and must be cleared before recording.
    static inline std::vector<std::string> s_vCalls;
    static inline std::string s_sContent = "abcdef";

    static bool Open(GfxStream* a_pStream, const char* a_pName, int a_iAccess)
    {
        // Recorded before the name is judged, so a refused open still shows up in the list.
        s_vCalls.push_back(std::string("open ") + a_pName + " " + std::to_string(a_iAccess));
        if (std::strcmp(a_pName, "QZV:missing") == 0)
            return false;
        a_pStream->m_pDeviceData = &s_sContent;
        a_pStream->m_uLength = std::uint32_t(s_sContent.size());
        return true;
    }
    static void Close(GfxStream* a_pStream)
    {
        s_vCalls.push_back("close");
        a_pStream->m_pDeviceData = nullptr;
    }
    // Copies at most what is left and does not move m_uPosition; GfxStreamReadBytes does that.
    // With six bytes, reads of 4 and 4 return 4 and then 2. The position must not pass the content
    // size, as the subtraction is unsigned.
    static std::uint32_t Read(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uCount)
    {
        const std::string& rContent = *static_cast<std::string*>(a_pStream->m_pDeviceData);
        const std::uint32_t uLeft = std::uint32_t(rContent.size()) - a_pStream->m_uPosition;
        const std::uint32_t uCount = a_uCount < uLeft ? a_uCount : uLeft;
        std::memcpy(a_pBuffer, rContent.data() + a_pStream->m_uPosition, uCount);
        return uCount;
    }
};

const GfxStreamDevice s_oGfxTestDevice = {&SGfxTestDevice::Open, &SGfxTestDevice::Close, &SGfxTestDevice::Read,
                                          nullptr, nullptr, nullptr};

// Splits the float's bits into a table index (lowest exponent bit and top 11 mantissa bits) and a
// halved exponent added to the entry. For 4.0f, b is 0x40800800, the index 0x800 and the exponent
// part 0x20400000; an entry of 0x1FC00000 makes 0x40000000, which is 2.0f. The inverse complements
// b first, which negates the exponent.
float GfxTableRoot(float a_fValue, bool a_bInverse)
{
    const SqrtTables& rTables = GfxGetSqrtTables();
    // Adding half of the 12 dropped bits rounds to the nearest entry. It comes before the split so
    // that a carry reaches the exponent too: 1.9999f is looked up as 2.0f.
    const std::uint32_t b = std::bit_cast<std::uint32_t>(a_fValue) + 0x800;
    const std::uint32_t uIndex = (b >> 12) & 0xFFF;
    const std::uint32_t uBits = a_bInverse ? rTables.m_aInvSqrt[uIndex] + ((~b >> 1) & 0x3FC00000)
                                           : rTables.m_aSqrt[uIndex] + ((b >> 1) & 0x3FC00000);
    return std::bit_cast<float>(uBits);
}
} // namespace

TEST(GfxSqrtTables, RootsWithinTwelveBits)
{
    for (float fValue : {1.0f, 2.0f, 4.0f, 0.25f, 3.0f, 25.0f, 0.001f, 1e-10f, 12345.678f, 1.9999f, 7.9999f, 1e20f})
    {
        const float fRoot = std::sqrt(fValue);
        // Rounding to 11 mantissa bits shifts the input by at most 1/4096 of its value, and a root
        // halves that, so the tolerance leaves room for the entry's own rounding.
        EXPECT_NEAR(fRoot, GfxTableRoot(fValue, false), fRoot / 4096.0f) << fValue;
        EXPECT_NEAR(1.0f / fRoot, GfxTableRoot(fValue, true), 1.0f / fRoot / 4096.0f) << fValue;
    }
    // Sweep one octave pair densely.
    for (float fValue = 1.0f; fValue < 4.0f; fValue += 0.0007f)
    {
        const float fRoot = std::sqrt(fValue);
        ASSERT_NEAR(fRoot, GfxTableRoot(fValue, false), fRoot / 4096.0f) << fValue;
        ASSERT_NEAR(1.0f / fRoot, GfxTableRoot(fValue, true), 1.0f / fRoot / 4096.0f) << fValue;
    }
    EXPECT_EQ(2.0f, GfxTableRoot(4.0f, false));
    EXPECT_EQ(0.5f, GfxTableRoot(4.0f, true));
}

TEST(GfxStream, DeviceNamesGoToTheLegacyDevice)
{
    const GfxStreamDevice* pSaved = GfxGetLegacyFileDevice();
    GfxSetLegacyFileDevice(&s_oGfxTestDevice);
    SGfxTestDevice::s_vCalls.clear();
    // Access 0 and 4, a name without the QZV: prefix and a null name are refused before the device
    // is asked: none of them is in the list of calls below.
    EXPECT_EQ(nullptr, GfxStreamOpen(0, "QZV:a"));
    EXPECT_EQ(nullptr, GfxStreamOpen(4, "QZV:a"));
    EXPECT_EQ(nullptr, GfxStreamOpen(1, "a.txd"));
    EXPECT_EQ(nullptr, GfxStreamOpen(1, nullptr));
    EXPECT_EQ(nullptr, GfxStreamOpen(1, "QZV:missing"));
    GfxStream* pStream = GfxStreamOpen(1, "QZV:d\\LVL01.KWN");
    ASSERT_NE(nullptr, pStream);
    EXPECT_EQ(6u, pStream->m_uLength);
    // Zeroed and larger than the six bytes read, so the text is terminated for the comparison.
    char aBuffer[8] = {};
    EXPECT_EQ(4u, GfxStreamReadBytes(pStream, aBuffer, 4));
    EXPECT_EQ(2u, GfxStreamReadBytes(pStream, aBuffer + 4, 4));
    EXPECT_STREQ("abcdef", aBuffer);
    EXPECT_EQ(0u, GfxStreamWriteBytes(pStream, aBuffer, 1)); // the device cannot write
    GfxStreamClose(pStream);
    GfxStreamClose(nullptr);
    EXPECT_EQ((std::vector<std::string>{"open QZV:missing 1", "open QZV:d\\LVL01.KWN 1", "close"}),
              SGfxTestDevice::s_vCalls);
    GfxSetLegacyFileDevice(nullptr);
    EXPECT_EQ(nullptr, GfxStreamOpen(1, "QZV:a"));
    GfxSetLegacyFileDevice(pSaved);
}

TEST(GfxTexture, DictionaryCountsReferencesAndReportsMissingTextures)
{
    // A pending error is not replaced, so one left from earlier would hide the code expected
    // below.
    GfxErrorClear();
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxTexDictionarySetCurrent(pDictionary);
    GfxTexture* pStone = GfxTextureCreate("Stone");
    GfxTexDictionaryAddTexture(pDictionary, pStone);
    // The lookup ignores case and adds a reference for the caller, which takes the count to 2.
    EXPECT_EQ(pStone, FindOrReadTexture("stone"));
    EXPECT_EQ(2, pStone->m_iRefCount);
    EXPECT_EQ(0, GfxErrorGet());

    EXPECT_EQ(nullptr, FindOrReadTexture("Grass"));
    EXPECT_EQ(GfxErrorTextureNotFound, GfxErrorGet());
    GfxErrorSet(5);
    EXPECT_EQ(nullptr, FindOrReadTexture("Grass"));
    EXPECT_EQ(5, GfxErrorGet()); // a pending error is kept
    GfxErrorClear();

    // Destroying takes the texture out of its dictionary even though the count stood at 2.
    GfxTextureDestroy(pStone);
    EXPECT_TRUE(pDictionary->m_vTextures.empty());
    GfxTexDictionaryAddTexture(pDictionary, GfxTextureCreate("Wood"));
    GfxTexDictionaryCreate();
    ReleaseLevelGraphicsData();
    EXPECT_EQ(nullptr, GfxTexDictionaryGetCurrent());
    // With no current dictionary the lookup returns null.
    EXPECT_EQ(nullptr, FindOrReadTexture("Wood"));
    GfxErrorClear();
}
