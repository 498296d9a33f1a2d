/*
 * Runs the image processors on small generated pictures and compares sizes, pixels and flags, then
 * checks how the parameter image holders are copied and destroyed, and finally lets the cooker
 * choose processors from settings. A typical test makes a processor with ProcMake, fills an image,
 * and passes it to Process with the context that Settings returns. That context is one object per
 * test, rewritten by every Settings call, so the latest settings apply wherever it is used.
 * Companion images go through ProcessCompanion, which also takes the main image.
 */
#include "Tools/TextureCook/oImageProcessors.h"
#include "Tools/TextureCook/oParamImageHolders.h"

#include "Engine/Resources/oSIniFileList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Red is the lowest byte: (1, 1, 50, 3) gives 0x03320101. Alpha is widened first, because as a
// promoted int a value of 128 or more shifted by 24 would not fit.
std::uint32_t ProcRgba(std::uint8_t a_uR, std::uint8_t a_uG, std::uint8_t a_uB, std::uint8_t a_uA)
{
    return a_uR | a_uG << 8 | a_uB << 16 | std::uint32_t(a_uA) << 24;
}

// Pixel (x, y) is (x, y, 50, a_uAlpha).
void ProcFill(oSImage& a_rImage, std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint8_t a_uAlpha = 255)
{
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(a_rImage.SetSize(a_uWidth, a_uHeight));
    // Coordinates are cut to 8 bits, so x = 300 gives red 44. Tests that compare pixels with this
    // pattern stay below 256.
    for (std::uint32_t y = 0; y < a_uHeight; ++y)
        for (std::uint32_t x = 0; x < a_uWidth; ++x)
            a_rImage.m_pPixels[y * a_uWidth + x] = ProcRgba(std::uint8_t(x), std::uint8_t(y), 50, a_uAlpha);
}

// Lets a unique_ptr hand processors back to oDestroyImageProcessor, the counterpart of
// oCreateImageProcessor, instead of using plain delete. A null pointer never reaches it.
struct oSProcessorDeleter
{
    void operator()(oIImageProcessor* a_p) const { oDestroyImageProcessor(a_p); }
};
using oTProcessorPtr = std::unique_ptr<oIImageProcessor, oSProcessorDeleter>;

// Gives a null pointer when the class id is unknown, abstract or not a processor, so the registry
// test can compare the result directly.
oTProcessorPtr ProcMake(std::uint32_t a_uClassId)
{
    return oTProcessorPtr(oCreateImageProcessor(a_uClassId));
}

// A context whose settings are one ini file with the given text.
class oCImageProcessorTest : public ::testing::Test
{
protected:
    // The folder name holds the process id and the test's name, so tests running side by side do
    // not write into each other's files.
    void SetUp() override
    {
        m_sFolder = (std::filesystem::temp_directory_path() /
                     ("korvel_imgproc_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                        .string();
        std::filesystem::create_directories(m_sFolder);
        // The name picks the ini section the width limit and the processor list are read from:
        // values under [Texture] count, the same ones under [Other] do not.
        m_oContext.m_sName = oCString("Texture");
    }
    void TearDown() override { std::filesystem::remove_all(m_sFolder); }

    // Writes the text to a new numbered ini file, makes it the only file in m_oList and points the
    // context there. The returned reference is to m_oContext itself, so a reference kept from an
    // earlier call sees the later settings too.
    const oSImageProcessContext& Settings(const std::string& a_sIni)
    {
        const std::string sPath = m_sFolder + "/cook" + std::to_string(m_uFiles++) + ".ini";
        FILE* pFile = std::fopen(sPath.c_str(), "wb");
        std::fwrite(a_sIni.data(), 1, a_sIni.size(), pFile);
        std::fclose(pFile);
        // Without this, files from earlier calls would stay in the list and their values could
        // still apply.
        m_oList.Files.Clear();
        m_oList.Files.Add(oCString(sPath.c_str()));
        m_oContext.m_pSettings = &m_oList;
        return m_oContext;
    }

    std::string m_sFolder;
    std::uint32_t m_uFiles = 0;
    // m_oContext points at this list once Settings has run, so both live in the fixture and last
    // as long as the test body.
    oSIniFileList m_oList;
    oSImageProcessContext m_oContext;
};
} // namespace

TEST(oImageProcessorRegistryTest, ProcessorsAreCreatedByClassId)
{
    const std::uint32_t auIds[] = {oCLogImageProcessor::ClassId,
                                   oCMaxSizeImageProcessor::ClassId,
                                   oCOpacifyImageProcessor::ClassId,
                                   oCStretchSqPow2ImageProcessor::ClassId,
                                   oCBlitSqPow2ImageProcessor::ClassId,
                                   oCSplitAlphaChannelYImageProcessor::ClassId,
                                   oCFillTransparentAlphaImageProcessor::ClassId};
    for (std::uint32_t uId : auIds)
    {
        oTProcessorPtr pProcessor = ProcMake(uId);
        ASSERT_NE(nullptr, pProcessor) << uId;
        EXPECT_EQ(uId, pProcessor->GetClassId());
        oIMetaClass* pClass = pProcessor->GetMetaClass();
        EXPECT_EQ(uId, pClass->GetId());
        // The processor interface must be the direct base, not just some ancestor.
        EXPECT_EQ(oIImageProcessor::GetStaticMetaClass(), pClass->GetBase());
        // The copy is a processor of the same class.
        void* pCopy = pClass->Allocate();
        // Allocate gives bare storage and the copy is built in it. No smart pointer owns the copy,
        // so it is destroyed by hand below.
        pClass->CopyConstruct(pCopy, pProcessor.get());
        EXPECT_EQ(uId, static_cast<oIImageProcessor*>(pCopy)->GetClassId());
        oDestroyImageProcessor(static_cast<oIImageProcessor*>(pCopy));
    }
    // The two interfaces are abstract; other classes are not processors.
    EXPECT_EQ(nullptr, ProcMake(oIImageProcessor::ClassId));
    EXPECT_EQ(nullptr, ProcMake(oIAnimationProcessor::ClassId));
    EXPECT_TRUE(oIAnimationProcessor::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Abstract));
    // This id belongs to a real class, but not to a processor; the next one stands for no class.
    EXPECT_EQ(nullptr, ProcMake(BaseParamImageHolder::ClassId));
    EXPECT_EQ(nullptr, ProcMake(0x7FFFFFF1));
}

TEST_F(oCImageProcessorTest, MaxWidthKeepsTheAspectRatio)
{
    // One processor serves every case, so a limit kept from an earlier call would show up as a
    // wrong size.
    oTProcessorPtr pProcessor = ProcMake(oCMaxSizeImageProcessor::ClassId);
    struct oSCase
    {
        const char* m_pIni;
        std::uint32_t m_uWidth, m_uHeight, m_uToWidth, m_uToHeight;
    };
    // 1024 to 256 is a factor of 4, so 512 becomes 128. Only the width is limited: 200 by 4000
    // stays. For 1000 by 1 the height works out at 0.256 and is raised to 1.
    const oSCase aCases[] = {
        {"[Texture]\nMaxWidth=256\n", 1024, 512, 256, 128},
        {"[Texture]\nMaxWidth=256\n", 200, 4000, 200, 4000},
        {"[Texture]\nMaxWidth=256\n", 256, 10, 256, 10},
        // A side that would shrink to nothing keeps one pixel.
        {"[Texture]\nMaxWidth=256\n", 1000, 1, 256, 1},
        // No limit: missing, zero, unparsable, another section.
        {"[Texture]\n", 1024, 512, 1024, 512},
        {"[Texture]\nMaxWidth=0\n", 1024, 512, 1024, 512},
        {"[Texture]\nMaxWidth=wide\n", 1024, 512, 1024, 512},
        {"[Other]\nMaxWidth=256\n", 1024, 512, 1024, 512},
    };
    for (const oSCase& rCase : aCases)
    {
        oSImage oImage;
        ProcFill(oImage, rCase.m_uWidth, rCase.m_uHeight);
        std::uint32_t uFlags = 0;
        pProcessor->Process(oImage, Settings(rCase.m_pIni), &uFlags);
        EXPECT_EQ(rCase.m_uToWidth, oImage.m_uWidth) << rCase.m_pIni << rCase.m_uWidth;
        EXPECT_EQ(rCase.m_uToHeight, oImage.m_uHeight) << rCase.m_pIni << rCase.m_uWidth;
        EXPECT_EQ(0u, uFlags);
    }

    // The companion shrinks by the main image's factor, whatever its own size.
    oSImage oMain, oCompanion;
    ProcFill(oMain, 1024, 512);
    // The main image shrinks by 4, so 512 becomes 128 here. Measured by its own width the
    // companion would have stopped at 256.
    ProcFill(oCompanion, 512, 512);
    const oSImageProcessContext& rContext = Settings("[Texture]\nMaxWidth=256\n");
    pProcessor->ProcessCompanion(oMain, oCompanion, nullptr, rContext);
    EXPECT_EQ(128u, oCompanion.m_uWidth);
    EXPECT_EQ(128u, oCompanion.m_uHeight);
    // The main image only supplies the factor and is not resized itself.
    EXPECT_EQ(1024u, oMain.m_uWidth);
    // No settings list, or an empty context name: no limit.
    oSImageProcessContext oBare;
    // This context has a name but no settings; the next has settings but no name. Neither may
    // shrink the image.
    oBare.m_sName = oCString("Texture");
    pProcessor->Process(oMain, oBare, nullptr);
    oSImageProcessContext oUnnamed;
    oUnnamed.m_pSettings = rContext.m_pSettings;
    pProcessor->Process(oMain, oUnnamed, nullptr);
    EXPECT_EQ(1024u, oMain.m_uWidth);
}

TEST_F(oCImageProcessorTest, StretchToASquarePowerOfTwo)
{
    oTProcessorPtr pProcessor = ProcMake(oCStretchSqPow2ImageProcessor::ClassId);
    struct oSCase
    {
        const char* m_pIni;
        // A side of 0 means that the picture must be left as it is.
        std::uint32_t m_uWidth, m_uHeight, m_uSide;
    };
    // These limits sit in a section named after the class, not after the context as MaxWidth does.
    const char* pLimits = "[oCStretchSqPow2ImageProcessor]\nSizeMin=64\nSizeMax=300\n";
    // The longer side is held between the limits and then rounded up to a power of two: 1000 is
    // cut to 300 and becomes 512. The rounding comes last, so the result may exceed SizeMax, as
    // 100 becoming 128 shows.
    const oSCase aCases[] = {
        {"", 300, 200, 512},
        {"", 256, 256, 256},
        {"", 1, 3, 4},
        {pLimits, 1000, 10, 512},
        {pLimits, 10, 10, 64},
        // SizeMin above SizeMax becomes SizeMax.
        {"[oCStretchSqPow2ImageProcessor]\nSizeMin=900\nSizeMax=100\n", 10, 10, 128},
        // Sides above the largest accepted one, or wrapped to 0, leave the image.
        {"[oCStretchSqPow2ImageProcessor]\nSizeMin=20000\n", 10, 10, 0},
        {"[oCStretchSqPow2ImageProcessor]\nSizeMin=-2147483647\n", 10, 10, 0},
        {"[oCStretchSqPow2ImageProcessor]\nSizeMin=-1\n", 10, 10, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oSImage oImage;
        ProcFill(oImage, rCase.m_uWidth, rCase.m_uHeight);
        // Remembered to tell an untouched picture from one rebuilt at the same size.
        std::uint32_t* pArray = oImage.m_pPixels;
        pProcessor->Process(oImage, Settings(rCase.m_pIni), nullptr);
        const std::uint32_t uSide = rCase.m_uSide;
        EXPECT_EQ(uSide ? uSide : rCase.m_uWidth, oImage.m_uWidth) << rCase.m_pIni << rCase.m_uWidth;
        EXPECT_EQ(uSide ? uSide : rCase.m_uHeight, oImage.m_uHeight) << rCase.m_pIni << rCase.m_uWidth;
        // When nothing has to change, the pixel array itself must be the old one. This covers
        // refused sides as well as a picture that already fits, such as 256 by 256.
        if (uSide == 0 || (uSide == rCase.m_uWidth && uSide == rCase.m_uHeight))
            EXPECT_EQ(pArray, oImage.m_pPixels);
    }
    // 16385 would round up to 32768, above the accepted 16384, while 9000 rounds to exactly 16384.
    // From 0x80000001 the next power is 2 to the 32nd, which 32 bits cannot hold; negative
    // settings end there too when read as unsigned.
    EXPECT_EQ(0u, oSquarePow2Side(16385, 1, 0xFFFFFFFFu));
    EXPECT_EQ(16384u, oSquarePow2Side(9000, 1, 0xFFFFFFFFu));
    EXPECT_EQ(0u, oSquarePow2Side(0x80000001u, 1, 0xFFFFFFFFu));
}

TEST_F(oCImageProcessorTest, BlitToASquarePowerOfTwo)
{
    oTProcessorPtr pProcessor = ProcMake(oCBlitSqPow2ImageProcessor::ClassId);
    // The padding depends on whether the picture is opaque, so both kinds are run.
    for (bool bOpaque : {true, false})
    {
        oSImage oImage;
        ProcFill(oImage, 100, 50);
        // Index 7 is pixel (7, 0). This single translucent pixel is enough to make the whole
        // picture count as not opaque.
        if (!bOpaque)
            oImage.m_pPixels[7] = ProcRgba(7, 0, 50, 128);
        pProcessor->Process(oImage, Settings(""), nullptr);
        ASSERT_EQ(128u, oImage.m_uWidth);
        ASSERT_EQ(128u, oImage.m_uHeight);
        // Opaque black keeps an opaque picture opaque; otherwise the padding is fully transparent.
        const std::uint32_t uFill = bOpaque ? ProcRgba(0, 0, 0, 255) : 0u;
        for (std::uint32_t y = 0; y < 128; ++y)
            for (std::uint32_t x = 0; x < 128; ++x)
            {
                // The picture lies unscaled in the top left corner, 100 by 50 of the 128 by 128,
                // and the rest is padding.
                const std::uint32_t uExpected = x < 100 && y < 50
                                                    ? (!bOpaque && x == 7 && y == 0 ? ProcRgba(7, 0, 50, 128)
                                                                                     : ProcRgba(std::uint8_t(x), std::uint8_t(y), 50, 255))
                                                    : uFill;
                // ASSERT rather than EXPECT, so a wrong result stops at the first pixel instead of
                // reporting up to 16384 of them.
                ASSERT_EQ(uExpected, oImage.GetPixel(x, y)) << x << "," << y << " opaque " << bOpaque;
            }
    }
    // A SizeMax below the picture crops it.
    oSImage oImage;
    ProcFill(oImage, 100, 50);
    // The blit takes its limits from the stretch processor's section, so renaming that section
    // affects both. Here 100 is cut to 32.
    pProcessor->Process(oImage, Settings("[oCStretchSqPow2ImageProcessor]\nSizeMax=32\n"), nullptr);
    ASSERT_EQ(32u, oImage.m_uWidth);
    // Still the source's own pixel (31, 31), which scaling down from 100 by 50 would not give.
    EXPECT_EQ(ProcRgba(31, 31, 50, 255), oImage.GetPixel(31, 31));
}

TEST_F(oCImageProcessorTest, SplitAlphaBelowTheColour)
{
    oTProcessorPtr pProcessor = ProcMake(oCSplitAlphaChannelYImageProcessor::ClassId);
    oSImage oOpaque;
    ProcFill(oOpaque, 4, 4);
    std::uint32_t* pArray = oOpaque.m_pPixels;
    // A bit that is already set shows whether the flags are added to or overwritten: the later
    // split must give 0x11, not 1.
    std::uint32_t uFlags = 0x10;
    pProcessor->Process(oOpaque, Settings(""), &uFlags);
    // An opaque picture has no alpha worth splitting off, so array, height and flags stay as they
    // were.
    EXPECT_EQ(pArray, oOpaque.m_pPixels);
    EXPECT_EQ(4u, oOpaque.m_uHeight);
    EXPECT_EQ(0x10u, uFlags);

    oSImage oImage;
    ProcFill(oImage, 4, 4);
    // Alpha runs from 0 to 240 in steps of 16, a different value for each of the 16 pixels and
    // never 255.
    for (std::uint32_t i = 0; i < 16; ++i)
        oImage.m_pPixels[i] = (oImage.m_pPixels[i] & 0xFFFFFF) | std::uint32_t(i * 16) << 24;
    pProcessor->Process(oImage, Settings(""), &uFlags);
    ASSERT_EQ(4u, oImage.m_uWidth);
    // The height doubles: colour made opaque in rows 0 to 3, alpha as opaque grey in rows 4 to 7.
    ASSERT_EQ(8u, oImage.m_uHeight);
    EXPECT_EQ(0x11u, uFlags);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
        {
            // The same numbering as in the fill: pixel (3, 3) had alpha 15 * 16 = 240, so (3, 7)
            // must be grey 240.
            const std::uint8_t a = std::uint8_t((y * 4 + x) * 16);
            EXPECT_EQ(ProcRgba(std::uint8_t(x), std::uint8_t(y), 50, 255), oImage.GetPixel(x, y));
            EXPECT_EQ(ProcRgba(a, a, a, 255), oImage.GetPixel(x, 4 + y));
        }
    // The companion is made opaque and keeps its size.
    oSImage oCompanion;
    ProcFill(oCompanion, 3, 2, 9);
    // The companion starts with alpha 9 but gets no second half, unlike a main image that is not
    // opaque.
    pProcessor->ProcessCompanion(oImage, oCompanion, nullptr, m_oContext);
    EXPECT_EQ(3u, oCompanion.m_uWidth);
    EXPECT_TRUE(oCompanion.IsOpaque());
}

TEST_F(oCImageProcessorTest, OpacifyFillAndLog)
{
    // Both ends and their neighbours 1 and 254, so a test for 0 or 255 that is off by one would
    // show.
    const std::uint8_t auAlpha[] = {0, 128, 255, 1, 254};
    auto fnImage = [&](oSImage& a_rImage) {
        ASSERT_TRUE(a_rImage.SetSize(5, 1));
        for (std::uint32_t i = 0; i < 5; ++i)
            a_rImage.m_pPixels[i] = ProcRgba(10, 20, 30, auAlpha[i]);
    };
    // Its size and alpha differ from the 5 by 1 pictures below, so a companion call that took its
    // pixels or size from the main image would fail.
    oSImage oMain;
    ProcFill(oMain, 2, 2, 3);
    // Each processor runs once on a main image and once on a companion, with the same pixels
    // expected both times.
    for (bool bCompanion : {false, true})
    {
        oSImage oFill;
        fnImage(oFill);
        oTProcessorPtr pFill = ProcMake(oCFillTransparentAlphaImageProcessor::ClassId);
        if (bCompanion)
            pFill->ProcessCompanion(oMain, oFill, nullptr, m_oContext);
        else
            pFill->Process(oFill, m_oContext, nullptr);
        // Alpha 0 and 255 pass unchanged. Whatever lies between loses its colour and becomes
        // opaque black, even 1 and 254.
        const std::uint32_t auExpected[] = {ProcRgba(10, 20, 30, 0), ProcRgba(0, 0, 0, 255), ProcRgba(10, 20, 30, 255),
                                            ProcRgba(0, 0, 0, 255), ProcRgba(0, 0, 0, 255)};
        for (std::uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(auExpected[i], oFill.m_pPixels[i]) << i;

        oSImage oOpaque;
        fnImage(oOpaque);
        oTProcessorPtr pOpacify = ProcMake(oCOpacifyImageProcessor::ClassId);
        if (bCompanion)
            pOpacify->ProcessCompanion(oMain, oOpaque, nullptr, m_oContext);
        else
            pOpacify->Process(oOpaque, m_oContext, nullptr);
        // Only alpha changes; the colour survives even where the pixel was fully transparent.
        for (std::uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(ProcRgba(10, 20, 30, 255), oOpaque.m_pPixels[i]) << i;

        oSImage oLogged;
        fnImage(oLogged);
        oTProcessorPtr pLog = ProcMake(oCLogImageProcessor::ClassId);
        std::uint32_t uFlags = 0;
        if (bCompanion)
            pLog->ProcessCompanion(oMain, oLogged, nullptr, m_oContext);
        else
            pLog->Process(oLogged, m_oContext, &uFlags);
        // Logging must leave both pixels and flags alone.
        for (std::uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(ProcRgba(10, 20, 30, auAlpha[i]), oLogged.m_pPixels[i]) << i;
        EXPECT_EQ(0u, uFlags);
    }
    // The main image is never changed by a companion call.
    EXPECT_EQ(ProcRgba(1, 1, 50, 3), oMain.GetPixel(1, 1));
}

// No processor makes pixels out of an empty image.
TEST_F(oCImageProcessorTest, EmptyImagesStayEmpty)
{
    // Both settings would act on a real picture: SizeMin=8 in particular could turn a size of 0
    // into an 8 by 8 image.
    const oSImageProcessContext& rContext =
        Settings("[Texture]\nMaxWidth=4\n[oCStretchSqPow2ImageProcessor]\nSizeMin=8\n");
    for (std::uint32_t uId : {oCLogImageProcessor::ClassId, oCMaxSizeImageProcessor::ClassId,
                              oCOpacifyImageProcessor::ClassId, oCStretchSqPow2ImageProcessor::ClassId,
                              oCBlitSqPow2ImageProcessor::ClassId, oCSplitAlphaChannelYImageProcessor::ClassId,
                              oCFillTransparentAlphaImageProcessor::ClassId})
    {
        oTProcessorPtr pProcessor = ProcMake(uId);
        oSImage oEmpty, oCompanion, oMain;
        std::uint32_t uFlags = 0;
        pProcessor->Process(oEmpty, rContext, &uFlags);
        EXPECT_FALSE(oEmpty.HasPixels()) << uId;
        EXPECT_EQ(0u, uFlags);
        // The main image does have pixels and would shrink from 16 to 4, so a valid factor exists
        // and the companion stays empty only because it has no pixels itself.
        ProcFill(oMain, 16, 16);
        pProcessor->ProcessCompanion(oMain, oCompanion, nullptr, rContext);
        EXPECT_FALSE(oCompanion.HasPixels()) << uId;
    }
}

namespace
{
// Counts blocks handed out and returned, and passes the work to the aligned allocation functions,
// so a test can see whether an image was freed through its own manager.
class oCHolderCountingManager : public oIMemoryManager
{
public:
    void* Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign) override
    {
        ++m_uAllocs;
        return oAlignedMalloc(a_uSize, a_uAlign);
    }
    // Neither counted nor carried out: null is returned and the old block is left alone.
    void* Realloc(void*, std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    void Free(void* a_pBlock) override
    {
        ++m_uFrees;
        oAlignedFree(a_pBlock);
    }
    std::uint32_t m_uAllocs = 0;
    std::uint32_t m_uFrees = 0;
};
} // namespace

TEST(oParamImageHolderTest, CopiesTakeNameValueAndEntriesButNoImage)
{
    struct oSCase
    {
        std::uint32_t m_uClassId;
        bool m_bEntries;
    };
    for (const oSCase& rCase : {oSCase{BaseParamImageHolder::ClassId, false},
                                oSCase{TextureParamImageHolder::ClassId, true},
                                oSCase{ColorParamImageHolder::ClassId, true}})
    {
        // The holder is made through its meta class, found by id, so the registration is tested
        // along with the class.
        oIMetaClass* pClass = oFindMetaClassById(rCase.m_uClassId);
        ASSERT_NE(nullptr, pClass);
        BaseParamImageHolder* pHolder = static_cast<BaseParamImageHolder*>(pClass->CreateInstance());
        ASSERT_NE(nullptr, pHolder);
        EXPECT_EQ(rCase.m_uClassId, pHolder->GetClassId());
        EXPECT_EQ(0u, pHolder->m_uValue);
        EXPECT_EQ(0u, pHolder->m_sName.Length());
        EXPECT_FALSE(pHolder->m_oImage.HasPixels());
        // A new holder already has a memory manager, which SetSize needs further down.
        EXPECT_EQ(oGetBasicMemoryManager(), pHolder->m_oImage.m_pMemoryManager);
        // Name, value and image are all changed from their defaults, so the copy shows which of
        // them it took.
        pHolder->m_uValue = 0xABCD;
        pHolder->m_sName = oCString("DiffuseMap");
        ASSERT_TRUE(pHolder->m_oImage.SetSize(64, 64));
        // Stays null for the base class, which has no entry list; the checks on entries are then
        // skipped.
        oCTVector<std::uint32_t>* pEntries = nullptr;
        if (rCase.m_uClassId == TextureParamImageHolder::ClassId)
            pEntries = &static_cast<TextureParamImageHolder*>(pHolder)->m_vuEntries;
        else if (rCase.m_uClassId == ColorParamImageHolder::ClassId)
            pEntries = &static_cast<ColorParamImageHolder*>(pHolder)->m_vuEntries;
        if (pEntries)
            for (std::uint32_t u : {5u, 6u, 7u})
                pEntries->Add(u);

        void* pStorage = pClass->Allocate();
        // The copy is built in raw storage by the meta class, the way code that knows only the
        // class id would do it.
        pClass->CopyConstruct(pStorage, pHolder);
        BaseParamImageHolder* pCopy = static_cast<BaseParamImageHolder*>(pStorage);
        EXPECT_EQ(rCase.m_uClassId, pCopy->GetClassId());
        EXPECT_EQ(0xABCDu, pCopy->m_uValue);
        EXPECT_STREQ("DiffuseMap", pCopy->m_sName.GetText());
        // The image is left out on purpose, size included, but the copy still has a manager and
        // can be given pixels of its own.
        EXPECT_FALSE(pCopy->m_oImage.HasPixels());
        EXPECT_EQ(0u, pCopy->m_oImage.m_uWidth);
        EXPECT_EQ(oGetBasicMemoryManager(), pCopy->m_oImage.m_pMemoryManager);
        if (pEntries)
        {
            const oCTVector<std::uint32_t>& rCopied = rCase.m_uClassId == TextureParamImageHolder::ClassId
                                                          ? static_cast<TextureParamImageHolder*>(pCopy)->m_vuEntries
                                                          : static_cast<ColorParamImageHolder*>(pCopy)->m_vuEntries;
            ASSERT_EQ(3u, rCopied.Count());
            // Equal contents in separate arrays. With a shared array, destroying both objects
            // below would free it twice.
            EXPECT_NE(pEntries->Data(), rCopied.Data());
            for (std::uint32_t i = 0; i < 3; ++i)
                EXPECT_EQ((*pEntries)[i], rCopied[i]);
        }
        // Destruct ends the object and Free returns its storage, so the order cannot be swapped.
        // Copy and original are released separately.
        pClass->Destruct(pCopy);
        pClass->Free(pCopy);
        pClass->Destruct(pHolder);
        pClass->Free(pHolder);
    }

    // Destroying frees the image only when it holds pixels, through its manager.
    oCHolderCountingManager oManager;
    for (bool bPixels : {false, true})
    {
        ColorParamImageHolder* pHolder = new ColorParamImageHolder;
        // Set before SetSize, so that the block is both allocated and freed by the counting
        // manager.
        pHolder->m_oImage.m_pMemoryManager = &oManager;
        if (bPixels)
            ASSERT_TRUE(pHolder->m_oImage.SetSize(2, 2));
        delete pHolder;
    }
    // One of each over two rounds: the empty holder called neither, since even a Free with a null
    // block would have been counted.
    EXPECT_EQ(1u, oManager.m_uAllocs);
    EXPECT_EQ(1u, oManager.m_uFrees);
}

#include "Tools/TextureCook/oTextureCook.h"

// The cooker runs the processors its settings name, in order, and refuses
// unknown names before any runs.
TEST_F(oCImageProcessorTest, CookerRunsTheNamedProcessors)
{
    auto fnImage = [](oSCookImage& a_rImage) {
        a_rImage.m_uWidth = 300;
        a_rImage.m_uHeight = 100;
        // Every byte is 77, colour and alpha alike, so the picture is not opaque and the split has
        // something to do.
        a_rImage.m_vPixels.assign(300 * 100 * 4, 77); // alpha 77 everywhere
    };
    struct oSCase
    {
        const char* m_pIni;
        bool m_bCooks;
        // For settings that are refused these are the original values: the picture must come back
        // untouched although the first name in the list is valid.
        std::uint32_t m_uWidth, m_uHeight, m_uFlags;
        std::uint8_t m_uFirstAlpha;
    };
    // Order matters. Split first turns 100 rows into 200 and sets flag 1; opacify first leaves no
    // alpha to split. In the first case 300 by 100 shrinks to 150 by 50 before it is stretched to
    // 256. Names may be separated by commas, spaces or both.
    const oSCase aCases[] = {
        {"[Texture]\nImageProcessors=oCMaxSizeImageProcessor, oCStretchSqPow2ImageProcessor\nMaxWidth=150\n", true,
         256, 256, 0, 77},
        {"[Texture]\nImageProcessors=oCSplitAlphaChannelYImageProcessor oCOpacifyImageProcessor\n", true, 300, 200, 1,
         255},
        {"[Texture]\nImageProcessors=oCOpacifyImageProcessor,oCSplitAlphaChannelYImageProcessor\n", true, 300, 100, 0,
         255},
        {"[Texture]\nImageProcessors=\n", true, 300, 100, 0, 77},
        {"[Texture]\nMaxWidth=10\n", true, 300, 100, 0, 77},
        {"[Other]\nImageProcessors=oCOpacifyImageProcessor\n", true, 300, 100, 0, 77},
        {"[Texture]\nImageProcessors=oCOpacifyImageProcessor oCNoSuchProcessor\n", false, 300, 100, 0, 77},
        {"[Texture]\nImageProcessors=oCOpacifyImageProcessor oIImageProcessor\n", false, 300, 100, 0, 77},
        {"[Texture]\nImageProcessors=oCOpacifyImageProcessor BaseParamImageHolder\n", false, 300, 100, 0, 77},
    };
    for (const oSCase& rCase : aCases)
    {
        oSCookImage oImage;
        fnImage(oImage);
        oSCookOptions oOptions;
        // Called for the file and the list only: the cooker gets its settings files through the
        // options, not through the context.
        Settings(rCase.m_pIni);
        oOptions.m_vsSettingsFiles = m_oList.Files;
        std::uint32_t uFlags = 0;
        std::string sError;
        EXPECT_EQ(rCase.m_bCooks, oProcessCookImage(oImage, oOptions, &uFlags, sError)) << rCase.m_pIni;
        // The error text is filled exactly when the call fails.
        EXPECT_EQ(rCase.m_bCooks, sError.empty()) << sError;
        EXPECT_EQ(rCase.m_uWidth, oImage.m_uWidth) << rCase.m_pIni;
        EXPECT_EQ(rCase.m_uHeight, oImage.m_uHeight) << rCase.m_pIni;
        EXPECT_EQ(std::size_t(oImage.m_uWidth) * oImage.m_uHeight * 4, oImage.m_vPixels.size());
        EXPECT_EQ(rCase.m_uFlags, uFlags) << rCase.m_pIni;
        // Byte 3 is the alpha of the first pixel.
        EXPECT_EQ(rCase.m_uFirstAlpha, oImage.m_vPixels[3]) << rCase.m_pIni;
    }
    oSCookImage oImage;
    oSCookOptions oOptions;
    std::string sError;

    // Through the whole cook: the cooked texture has the processed size.
    std::vector<std::uint8_t> vPng;
    fnImage(oImage);
    // The file cook starts from an encoded picture, so the same 300 by 100 image is written out as
    // a PNG first.
    ASSERT_TRUE(oEncodePng(oImage, vPng));
    const std::string sSource = m_sFolder + "/a.png", sCooked = m_sFolder + "/a.png.Texture.gen";
    FILE* pFile = std::fopen(sSource.c_str(), "wb");
    std::fwrite(vPng.data(), 1, vPng.size(), pFile);
    std::fclose(pFile);
    Settings("[Texture]\nImageProcessors=oCStretchSqPow2ImageProcessor\n");
    oOptions.m_vsSettingsFiles = m_oList.Files;
    std::uint32_t uFlags = 0;
    ASSERT_TRUE(oCookImageFile(sSource, sCooked, oOptions, sError, &uFlags)) << sError;
    EXPECT_TRUE(std::filesystem::exists(sCooked));
    Settings("[Texture]\nImageProcessors=Nothing\n");
    // Settings has replaced the list, so the options must be given it again; otherwise the cook
    // would still use the stretch settings and succeed.
    oOptions.m_vsSettingsFiles = m_oList.Files;
    EXPECT_FALSE(oCookImageFile(sSource, m_sFolder + "/b.gen", oOptions, sError));
    // A refused cook must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(m_sFolder + "/b.gen"));
}
