/*
 * Checks RGBA8 images held in memory: sizing, moving, resampling, flipping, bordering, blitting,
 * channel tests and gamma, and then how screenshot files are named. Many tests start from a
 * picture whose pixels hold their own coordinates, so a result tells which source pixel it came
 * from. A counting memory manager is handed to some images to show who frees an array and with
 * what size. The table-driven tests run one body over rows of inputs and expected results. The
 * naming test also draws names from several threads and then counts the distinct numbers.
 */
#include "Engine/Render/Resources/Textures/oSImage.h"
#include "Engine/Render/Resources/Textures/oScreenshotName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Red sits in the lowest byte and alpha in the highest, so (1, 2, 7, 255) gives 0xFF070201. Alpha
// is widened to unsigned before the shift, because 255 << 24 does not fit a signed int.
std::uint32_t ImgRgba(std::uint8_t a_uR, std::uint8_t a_uG, std::uint8_t a_uB, std::uint8_t a_uA)
{
    return a_uR | a_uG << 8 | a_uB << 16 | std::uint32_t(a_uA) << 24;
}

// Counts what passes through it, and checks every block comes back with its size.
class oCCountingManager : public oIMemoryManager
{
public:
    void* Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign) override
    {
        void* p = oAlignedMalloc(a_uSize, a_uAlign);
        m_mSizes[p] = a_uSize;
        ++m_uAllocs;
        return p;
    }
    // Hands back null and records nothing, so an image served by this manager has to get its
    // arrays through Alloc.
    void* Realloc(void*, std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    void Free(void* a_pBlock, std::uint32_t a_uSize) override
    {
        // The lookup by count comes first because operator[] on the next line would insert an
        // unknown block with size 0.
        EXPECT_EQ(1u, m_mSizes.count(a_pBlock));
        EXPECT_EQ(m_mSizes[a_pBlock], a_uSize);
        m_mSizes.erase(a_pBlock);
        ++m_uFrees;
        oAlignedFree(a_pBlock);
    }
    // Takes the size from the record, so the map and the free counter are kept in the sized
    // overload alone.
    void Free(void* a_pBlock) override { Free(a_pBlock, m_mSizes[a_pBlock]); }
    std::map<void*, std::uint32_t> m_mSizes;
    std::uint32_t m_uAllocs = 0;
    std::uint32_t m_uFrees = 0;
};

// An image whose pixel (x, y) is (x, y, 7, 255).
void FillCoordinates(oSImage& a_rImage, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    // A failed assertion leaves only this helper, and the calling test runs on. Coordinates are
    // cut to a byte, so they stay distinct up to a side of 256.
    ASSERT_TRUE(a_rImage.SetSize(a_uWidth, a_uHeight));
    for (std::uint32_t y = 0; y < a_uHeight; ++y)
        for (std::uint32_t x = 0; x < a_uWidth; ++x)
            a_rImage.m_pPixels[y * a_uWidth + x] = ImgRgba(std::uint8_t(x), std::uint8_t(y), 7, 255);
}
} // namespace

TEST(oSImageTest, SizingOwnsTheArrayThroughItsManager)
{
    // Declared outside the inner block because the image frees its array through the manager when
    // it is destroyed.
    oCCountingManager oManager;
    {
        oSImage oImage(&oManager);
        EXPECT_FALSE(oImage.HasPixels());
        // 4 x 3 pixels of 4 bytes are 48 bytes, the same as the 3 x 4 size asked for next.
        ASSERT_TRUE(oImage.SetSize(4, 3));
        EXPECT_EQ(1u, oManager.m_uAllocs);
        std::uint32_t* pArray = oImage.m_pPixels;
        // The same byte size keeps the array.
        ASSERT_TRUE(oImage.SetSize(3, 4));
        EXPECT_EQ(pArray, oImage.m_pPixels);
        EXPECT_EQ(1u, oManager.m_uAllocs);
        // A byte count beyond 32 bits is refused and the image kept.
        EXPECT_FALSE(oImage.SetSize(65536, 16384));
        // 65536 * 16384 * 4 is exactly 2^32, which would be cut to 0 in 32 bits. The second size
        // overflows already when the sides are multiplied.
        EXPECT_FALSE(oImage.SetSize(0xFFFFFFFFu, 2));
        EXPECT_EQ(pArray, oImage.m_pPixels);
        EXPECT_EQ(3u, oImage.m_uWidth);
        EXPECT_EQ(4u, oImage.m_uHeight);
        // A zero side is the empty image.
        ASSERT_TRUE(oImage.SetSize(5, 0));
        EXPECT_EQ(nullptr, oImage.m_pPixels);
        EXPECT_FALSE(oImage.HasPixels());
        // Leaves the image with an array again, so that the destructor has something to free and
        // the counts below cover that path.
        ASSERT_TRUE(oImage.SetSize(2, 2));
    }
    EXPECT_EQ(oManager.m_uAllocs, oManager.m_uFrees);
    EXPECT_TRUE(oManager.m_mSizes.empty());

    // Adopting takes the array over; destruction frees it through that manager.
    {
        // The 16 bytes must equal what the image works out from 2 x 2 pixels, since the manager
        // compares the size given to Free with the one recorded here.
        std::uint32_t* pArray = static_cast<std::uint32_t*>(oManager.Alloc(2 * 2 * 4, 4));
        oSImage oImage(pArray, 2, 2, &oManager);
        EXPECT_EQ(pArray, oImage.View().m_pPixels);
    }
    EXPECT_TRUE(oManager.m_mSizes.empty());
}

TEST(oSImageTest, MoveFreesTheDestinationArrayAndCopyCopies)
{
    // Two managers tell the arrays apart: a block freed through the wrong one would miss that
    // manager's record.
    oCCountingManager oSourceManager, oDestManager;
    {
        oSImage oSource(&oSourceManager), oDest(&oDestManager);
        FillCoordinates(oSource, 3, 2);
        ASSERT_TRUE(oDest.SetSize(8, 8));
        // Remembered before the move, to show that the destination gets the very same array and
        // not a copy of it.
        std::uint32_t* pArray = oSource.m_pPixels;
        oSource.MoveTo(oDest);
        EXPECT_EQ(1u, oDestManager.m_uFrees); // the old 8 x 8 array
        EXPECT_EQ(pArray, oDest.m_pPixels);
        EXPECT_EQ(3u, oDest.m_uWidth);
        EXPECT_EQ(2u, oDest.m_uHeight);
        EXPECT_FALSE(oSource.HasPixels());
        EXPECT_EQ(nullptr, oSource.m_pPixels);

        // The copy has its own array and is not tied to either counting manager, so their counts
        // speak only for the two moved images.
        oSImage oCopy;
        ASSERT_TRUE(oCopy.CopyFrom(oDest));
        EXPECT_NE(oDest.m_pPixels, oCopy.m_pPixels);
        EXPECT_EQ(0, std::memcmp(oDest.m_pPixels, oCopy.m_pPixels, 3 * 2 * 4));
    }
    // The moved array went back to the manager that allocated it.
    EXPECT_TRUE(oSourceManager.m_mSizes.empty());
    EXPECT_TRUE(oDestManager.m_mSizes.empty());
}

TEST(oSImageTest, ResizeKeepsThePicture)
{
    oSImage oImage;
    FillCoordinates(oImage, 4, 4);
    std::uint32_t* pArray = oImage.m_pPixels;
    // Taken by value, since comparing the array with itself after the resize would prove nothing.
    // The unchanged pointer shows that an equal size does not reallocate.
    const std::vector<std::uint32_t> vBefore(pArray, pArray + 16);
    ASSERT_TRUE(oImage.Resize(4, 4));
    EXPECT_EQ(pArray, oImage.m_pPixels);
    EXPECT_EQ(vBefore, std::vector<std::uint32_t>(pArray, pArray + 16));

    // Exact halving averages 2 x 2 blocks: (0+1)/2 = 0, (2+3)/2 = 2.
    ASSERT_TRUE(oImage.Resize(2, 2));
    EXPECT_EQ(ImgRgba(0, 0, 7, 255), oImage.GetPixel(0, 0));
    EXPECT_EQ(ImgRgba(2, 2, 7, 255), oImage.GetPixel(1, 1));

    // A picture one pixel tall or wide resamples along its other side.
    struct oSCase
    {
        std::uint32_t m_uWidth, m_uHeight, m_uToWidth, m_uToHeight;
    };
    // The rows shrink a row and a column, spread a single pixel over 4 x 4, and enlarge a row
    // while also doubling its height of 1.
    for (const oSCase& rCase : {oSCase{8, 1, 3, 1}, oSCase{1, 8, 1, 3}, oSCase{1, 1, 4, 4}, oSCase{5, 1, 12, 2}})
    {
        oSImage oThin;
        FillCoordinates(oThin, rCase.m_uWidth, rCase.m_uHeight);
        ASSERT_TRUE(oThin.Resize(rCase.m_uToWidth, rCase.m_uToHeight));
        EXPECT_EQ(ImgRgba(0, 0, 7, 255), oThin.GetPixel(0, 0));
        // The last pixel lies at the far corner, where the sampling position is closest to running
        // past the source.
        const std::uint32_t uLast = oThin.GetPixel(rCase.m_uToWidth - 1, rCase.m_uToHeight - 1);
        EXPECT_NEAR(7.0, double((uLast >> 16) & 0xFF), 1.0); // the blend truncates
        // Red is the source x and green the source y, so a blend of real pixels stays below the
        // source sides: for a width of 8 it is at most 7.
        EXPECT_LT(uLast & 0xFF, rCase.m_uWidth);
        EXPECT_LT((uLast >> 8) & 0xFF, rCase.m_uHeight);
    }

    // An empty image has nothing to resample and stays empty.
    oSImage oEmpty;
    EXPECT_FALSE(oEmpty.Resize(4, 4));
    EXPECT_FALSE(oEmpty.HasPixels());
    oSImage oResampled;
    FillCoordinates(oResampled, 1, 1);
    // A refused resample must leave the target as it was, hence the width of 1 checked next.
    EXPECT_FALSE(oResampled.ResampleFrom(oEmpty, 2, 2));
    EXPECT_EQ(1u, oResampled.m_uWidth);
    // The source is now the halved 2 x 2 picture with coordinates 0 and 2, so its one-pixel
    // average is (0 + 2 + 0 + 2) / 4 = 1 in red and in green.
    ASSERT_TRUE(oResampled.ResampleFrom(oImage, 1, 1));
    EXPECT_EQ(ImgRgba(1, 1, 7, 255), oResampled.GetPixel(0, 0));
}

TEST(oSImageTest, SampleAndBlend)
{
    oSImage oImage;
    ASSERT_TRUE(oImage.SetSize(2, 2));
    // Three corners carry a colour channel of their own and the first is all zero, so a blended
    // value shows which corners took part and with what weight.
    oImage.m_pPixels[0] = ImgRgba(0, 0, 0, 0);
    oImage.m_pPixels[1] = ImgRgba(200, 0, 0, 0);
    oImage.m_pPixels[2] = ImgRgba(0, 100, 0, 0);
    oImage.m_pPixels[3] = ImgRgba(0, 0, 255, 255);
    // Positions are in pixels: 0.5 lies halfway between the red values 0 and 200, giving 100.
    // Positions beyond the picture, such as 9, are held at the last pixel.
    EXPECT_EQ(ImgRgba(100, 0, 0, 0), oImage.Sample(0.5f, 0.0f));
    EXPECT_EQ(oImage.m_pPixels[3], oImage.Sample(9.0f, 9.0f));
    // The four indices are upper left, upper right, lower left and lower right, followed by the x
    // and y fractions. With x 0 and y 0.5 only the left corners count, so green is (0 + 100) / 2 =
    // 50.
    EXPECT_EQ(oImage.Sample(0.5f, 0.5f), oImage.BlendPixels(0, 1, 2, 3, 0.5f, 0.5f));
    EXPECT_EQ(ImgRgba(0, 50, 0, 0), oImage.BlendPixels(0, 1, 2, 3, 0.0f, 0.5f));
    // An image without pixels yields 0 instead of reading an array.
    EXPECT_EQ(0u, oSImage().Sample(0.0f, 0.0f));
}

TEST(oSImageTest, FlipVertical)
{
    struct oSCase
    {
        std::uint32_t m_uHeight;
        std::vector<std::uint32_t> m_vRowsAfter; // the former row of each row
    };
    // Odd and even heights are both covered: with 3 rows the middle one stays in place, with 4
    // each row has a partner.
    const oSCase aCases[] = {{1, {0}}, {2, {1, 0}}, {3, {2, 1, 0}}, {4, {3, 2, 1, 0}}};
    for (const oSCase& rCase : aCases)
    {
        oSImage oImage;
        FillCoordinates(oImage, 3, rCase.m_uHeight);
        oImage.FlipVertical();
        for (std::uint32_t y = 0; y < rCase.m_uHeight; ++y)
            for (std::uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(ImgRgba(std::uint8_t(x), std::uint8_t(rCase.m_vRowsAfter[y]), 7, 255), oImage.GetPixel(x, y))
                    << "height " << rCase.m_uHeight << " row " << y;
    }
    oSImage oEmpty;
    oEmpty.FlipVertical();
    EXPECT_FALSE(oEmpty.HasPixels());
}

TEST(oSImageTest, AddBorderWrapsOrRepeatsTheEdges)
{
    struct oSCase
    {
        std::uint32_t m_uWidth, m_uHeight, m_uBorder;
        bool m_bWrap;
        bool m_bTiles; // the border repeats the opposite side, else the edges
    };
    // Wrapping happens only while the border is no larger than either side. A border of 5 on 4 x
    // 4, or of 3 on 2 x 6, asks for wrapping but gets repeated edges, while a border of 4 on 4 x 4
    // still wraps. A border of 0 leaves the picture as it is.
    const oSCase aCases[] = {
        {4, 4, 2, true, true},   {4, 4, 2, false, false}, {4, 4, 4, true, true},  {3, 5, 1, true, true},
        {4, 4, 5, true, false},  {2, 6, 3, true, false},  {1, 1, 2, false, false}, {4, 4, 0, true, true},
    };
    for (const oSCase& rCase : aCases)
    {
        oSImage oImage;
        FillCoordinates(oImage, rCase.m_uWidth, rCase.m_uHeight);
        // AddBorder replaces the picture in place, so the former pixels are kept here to compare
        // with.
        oSImage oBefore;
        ASSERT_TRUE(oBefore.CopyFrom(oImage));
        ASSERT_TRUE(oImage.AddBorder(rCase.m_uBorder, rCase.m_bWrap));
        const std::uint32_t n = rCase.m_uBorder, W = rCase.m_uWidth, H = rCase.m_uHeight;
        ASSERT_EQ(W + 2 * n, oImage.m_uWidth);
        ASSERT_EQ(H + 2 * n, oImage.m_uHeight);
        for (std::uint32_t y = 0; y < oImage.m_uHeight; ++y)
            for (std::uint32_t x = 0; x < oImage.m_uWidth; ++x)
            {
                // Position in the former picture, signed because the left and upper border lie
                // before its origin: x = 0 with a border of 2 gives -2.
                const std::int64_t iX = std::int64_t(x) - n, iY = std::int64_t(y) - n;
                std::uint32_t uFromX, uFromY;
                if (rCase.m_bTiles)
                {
                    // The remainder keeps the sign in C++, so the side is added before a second
                    // one: for W = 4, -2 becomes 2, and 5 becomes 1.
                    uFromX = static_cast<std::uint32_t>(((iX % W) + W) % W);
                    uFromY = static_cast<std::uint32_t>(((iY % H) + H) % H);
                }
                else
                {
                    // Outside positions are held at the nearest edge: for W = 4, -2 becomes 0 and
                    // 5 becomes 3.
                    uFromX = static_cast<std::uint32_t>(iX < 0 ? 0 : (iX >= W ? W - 1 : iX));
                    uFromY = static_cast<std::uint32_t>(iY < 0 ? 0 : (iY >= H ? H - 1 : iY));
                }
                ASSERT_EQ(oBefore.GetPixel(uFromX, uFromY), oImage.GetPixel(x, y))
                    << W << "x" << H << " border " << n << " wrap " << rCase.m_bWrap << " at " << x << "," << y;
            }
    }
    // The worked values: wrap 2 on 4 x 4 puts former (2, 2) at (0, 0) and (1, 1) at (7, 7).
    oSImage oImage;
    FillCoordinates(oImage, 4, 4);
    ASSERT_TRUE(oImage.AddBorder(2, true));
    EXPECT_EQ(ImgRgba(2, 2, 7, 255), oImage.GetPixel(0, 0));
    EXPECT_EQ(ImgRgba(1, 1, 7, 255), oImage.GetPixel(7, 7));

    oSImage oEmpty;
    EXPECT_FALSE(oEmpty.AddBorder(2, true));
    EXPECT_FALSE(oEmpty.HasPixels());
    // A size beyond 32 bits is refused and the picture kept.
    oSImage oWide;
    FillCoordinates(oWide, 2, 2);
    std::uint32_t* pArray = oWide.m_pPixels;
    // 2 + 2 * 0x80000000 is 2^32 + 2, which cut to 32 bits would be 2 and look like the old width.
    EXPECT_FALSE(oWide.AddBorder(0x80000000u, false));
    EXPECT_EQ(pArray, oWide.m_pPixels);
    EXPECT_EQ(2u, oWide.m_uWidth);
}

TEST(oSImageTest, BlitAndChannelTests)
{
    oSImage oImage, oSource;
    ASSERT_TRUE(oImage.SetSize(4, 3));
    oImageFillPixels(oImage.m_pPixels, 12, ImgRgba(9, 9, 9, 255));
    FillCoordinates(oSource, 2, 2);
    // The 2 x 2 source covers columns 2 and 3 and rows 1 and 2, ending exactly at the lower right
    // corner. Pixel (1, 1) lies just left of it and keeps the fill colour.
    oImage.Blit(oSource, 2, 1);
    EXPECT_EQ(ImgRgba(9, 9, 9, 255), oImage.GetPixel(1, 1));
    EXPECT_EQ(ImgRgba(0, 0, 7, 255), oImage.GetPixel(2, 1));
    EXPECT_EQ(ImgRgba(1, 1, 7, 255), oImage.GetPixel(3, 2));

    struct oSCase
    {
        std::vector<std::uint32_t> m_vPixels;
        bool m_bGreyscale, m_bOpaque;
    };
    // An image without pixels passes both tests. One step of difference in a single channel is
    // enough to count as coloured, an alpha of 1 is enough for the colour to matter, and 254 is
    // already not opaque.
    const oSCase aCases[] = {
        {{}, true, true},
        {{ImgRgba(5, 5, 5, 255), ImgRgba(200, 200, 200, 255)}, true, true},
        {{ImgRgba(5, 5, 5, 255), ImgRgba(255, 0, 0, 0)}, true, false}, // coloured only where alpha is 0
        {{ImgRgba(5, 5, 6, 255)}, false, true},
        {{ImgRgba(5, 6, 5, 1)}, false, false},
        {{ImgRgba(6, 5, 5, 254)}, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSImage oTest;
        // The empty row sizes the image to 0 x 1, which leaves a null array, so the copy is
        // skipped for it.
        ASSERT_TRUE(oTest.SetSize(static_cast<std::uint32_t>(rCase.m_vPixels.size()), 1));
        if (!rCase.m_vPixels.empty())
            std::memcpy(oTest.m_pPixels, rCase.m_vPixels.data(), rCase.m_vPixels.size() * 4);
        EXPECT_EQ(rCase.m_bGreyscale, oTest.IsGreyscale());
        EXPECT_EQ(rCase.m_bOpaque, oTest.IsOpaque());
    }
}

TEST(oSImageTest, GammaTables)
{
    // Expected results for the levels 0 to 4. Each pixel has a different alpha, from 100 to 104,
    // to show that encoding leaves alpha alone.
    const std::uint8_t auEncoded[] = {0, 20, 28, 33, 38};
    oSImage oImage;
    ASSERT_TRUE(oImage.SetSize(5, 1));
    for (std::uint32_t i = 0; i < 5; ++i)
        oImage.m_pPixels[i] = ImgRgba(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), std::uint8_t(100 + i));
    oImage.GammaEncode();
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(ImgRgba(auEncoded[i], auEncoded[i], auEncoded[i], std::uint8_t(100 + i)), oImage.GetPixel(i, 0));
    for (std::uint32_t v = 0; v <= 20; ++v)
        EXPECT_EQ(0, oGetGammaToLinearTable()[v]) << v;
    // Level 21 is the first to decode to 1. Level 1 encodes to 20, which decodes to 0, so encoding
    // and decoding do not restore the darkest levels.
    EXPECT_EQ(1, oGetGammaToLinearTable()[21]);
    oImage.m_pPixels[0] = ImgRgba(20, 21, 255, 3);
    oImage.GammaDecode();
    EXPECT_EQ(ImgRgba(0, 1, 255, 3), oImage.GetPixel(0, 0));
}

TEST(oScreenshotNameTest, RequestedOrCountedNames)
{
    EXPECT_EQ(std::string("shot.png"), oMakeScreenshotFileName(oCString("shot.png")).GetText());
    // The first group is the time in seconds, the second the counter.
    const std::regex oForm("([0-9]+)-ScreenShot_([0-9]+)\\.png");
    const std::time_t iBefore = std::time(nullptr);
    const std::string sFirst = oMakeScreenshotFileName(oCString()).GetText();
    const std::string sSecond = oMakeScreenshotFileName(oCString()).GetText();
    // The matches point into sFirst and sSecond, so both strings have to outlive them.
    std::smatch oFirst, oSecond;
    ASSERT_TRUE(std::regex_match(sFirst, oFirst, oForm)) << sFirst;
    ASSERT_TRUE(std::regex_match(sSecond, oSecond, oForm)) << sSecond;
    EXPECT_GE(std::stoll(oFirst[1].str()), static_cast<long long>(iBefore));
    EXPECT_LE(std::stoll(oSecond[1].str()), static_cast<long long>(std::time(nullptr)));
    // Two names in the same second differ by their counter, which counts on.
    EXPECT_EQ(std::stoul(oFirst[2].str()) + 1, std::stoul(oSecond[2].str()));
    EXPECT_NE(sFirst, sSecond);
    EXPECT_TRUE(oWaitForScreenshotFileName());

    // From several threads at once no counter value comes twice.
    std::mutex oMutex;
    std::set<unsigned long> sCounters;
    std::vector<std::thread> vThreads;
    for (int t = 0; t < 6; ++t)
        vThreads.emplace_back([&] {
            for (int i = 0; i < 40; ++i)
            {
                const std::string sName = oMakeScreenshotFileName(oCString()).GetText();
                std::smatch oMatch;
                // A name of the wrong form adds nothing to the set, so it still fails the test
                // through the final count.
                if (!std::regex_match(sName, oMatch, oForm))
                    continue;
                // The lock guards only the set. The names are made outside it, so the threads
                // really compete for the counter.
                std::lock_guard<std::mutex> oLock(oMutex);
                sCounters.insert(std::stoul(oMatch[2].str()));
            }
        });
    for (std::thread& rThread : vThreads)
        rThread.join();
    // 6 threads times 40 names; a repeated counter would leave the set smaller. Joining first
    // makes it fine to read the set without the lock.
    EXPECT_EQ(240u, sCounters.size());
}
