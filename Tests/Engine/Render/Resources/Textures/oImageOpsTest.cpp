/*
 * Checks pixel operations on 32-bit images and the readers that find a gamma of 2.2 in BMP, PNG
 * and TGA files. The pixel tests work on small arrays with results worked out by hand, apart from
 * resampling, which is compared with a plain per-pixel computation. The probe tests build file
 * bytes in memory, write them to a temporary folder and pass the path to a reader. A reader
 * reports two things, whether the file could be read and a gamma flag, and it may succeed without
 * touching the flag, so many cases run with both starting values.
 */
#include "Engine/Render/Resources/Textures/oImageOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Red is the lowest byte: ImgPixel(1, 2, 3, 4) is 0x04030201. Alpha is widened to unsigned before
// the shift because a promoted int would overflow for values from 128 on.
std::uint32_t ImgPixel(std::uint8_t a_uR, std::uint8_t a_uG, std::uint8_t a_uB, std::uint8_t a_uA)
{
    return a_uR | a_uG << 8 | a_uB << 16 | std::uint32_t(a_uA) << 24;
}

class oCImageProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name make the folder unique, so tests running side by side
        // do not remove each other's files.
        m_sFolder = (std::filesystem::temp_directory_path() /
                     ("korvel_probe_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                        .string();
        std::filesystem::create_directories(m_sFolder);
    }
    void TearDown() override { std::filesystem::remove_all(m_sFolder); }
    std::string Write(const std::string& a_sName, const std::vector<std::uint8_t>& a_rvBytes)
    {
        const std::string sPath = m_sFolder + "/" + a_sName;
        // Binary mode matters, as the PNG signature contains line-end bytes that text mode may
        // change on some platforms.
        FILE* pFile = std::fopen(sPath.c_str(), "wb");
        std::fwrite(a_rvBytes.data(), 1, a_rvBytes.size(), pFile);
        std::fclose(pFile);
        return sPath;
    }
    std::string m_sFolder;
};

// Writes the lowest byte first; 0x00023333 becomes 33 33 02 00. The vector must already reach four
// bytes past a_uAt, since nothing is appended.
void PutLe32(std::vector<std::uint8_t>& a_rv, std::size_t a_uAt, std::uint32_t a_u)
{
    for (std::size_t i = 0; i < 4; ++i)
        a_rv[a_uAt + i] = static_cast<std::uint8_t>(a_u >> (8 * i));
}

// A BMP file header and an info header of the given size with three gamma values (16.16).
std::vector<std::uint8_t> Bmp(std::uint32_t a_uHeaderSize, std::uint32_t a_uR, std::uint32_t a_uG, std::uint32_t a_uB)
{
    // The buffer has the full 138 bytes whatever header size is declared, so a case with size 40
    // still has gamma bytes that the reader must ignore.
    std::vector<std::uint8_t> v(14 + 124, 0);
    v[0] = 'B';
    v[1] = 'M';
    PutLe32(v, 14, a_uHeaderSize);
    // The gamma fields start 96 bytes into the info header, and 14 + 96 = 110. They end at 122,
    // which is also where a 108-byte header ends.
    PutLe32(v, 110, a_uR);
    PutLe32(v, 114, a_uG);
    PutLe32(v, 118, a_uB);
    return v;
}
} // namespace

TEST(oImageOpsTest, GammaTables)
{
    // The expected entries follow a power of 2.2 cut to whole numbers: 255 x (1 / 255)^(1 / 2.2)
    // is about 20.5 and gives 20. The way back loses low values, since 20 gives about 0.94 and
    // becomes 0, while 21 gives 1.
    const std::uint8_t* pToGamma = oGetLinearToGammaTable();
    const std::uint8_t* pToLinear = oGetGammaToLinearTable();
    EXPECT_EQ(0, pToGamma[0]);
    EXPECT_EQ(20, pToGamma[1]);
    EXPECT_EQ(28, pToGamma[2]);
    EXPECT_EQ(255, pToGamma[255]);
    EXPECT_EQ(0, pToLinear[20]);
    EXPECT_EQ(1, pToLinear[21]);
    EXPECT_EQ(255, pToLinear[255]);

    // Alpha is 7 here and 0 below and must come through unchanged, because the conversion applies
    // to the colour channels alone.
    std::uint32_t uPixel = ImgPixel(1, 2, 255, 7);
    oImageLinearToGamma(oSImageView{&uPixel, 1, 1});
    EXPECT_EQ(ImgPixel(20, 28, 255, 7), uPixel);
    uPixel = ImgPixel(20, 21, 128, 0);
    oImageGammaToLinear(oSImageView{&uPixel, 1, 1});
    EXPECT_EQ(ImgPixel(0, 1, 55, 0), uPixel);
}

TEST(oImageOpsTest, FillsAndCopies)
{
    // Equal starting pixels make any byte changed outside the requested range visible.
    std::uint32_t au[6] = {0x11223344, 0x11223344, 0x11223344, 0x11223344, 0x11223344, 0x11223344};
    oImageFillChannel(au, 2, oEImageChannel::Alpha, 0x99);
    EXPECT_EQ(0x99223344u, au[0]);
    EXPECT_EQ(0x11223344u, au[2]);
    const std::uint8_t aRgb[3] = {1, 2, 3};
    oImageFillRgb(au + 2, 1, aRgb);
    EXPECT_EQ(0x11030201u, au[2]);
    // A 3 x 2 image: a 2 x 1 rectangle at (1, 1).
    oImageFillRect(au, 3, oSImagePos{1, 1}, oSImageSize{2, 1}, 7);
    EXPECT_EQ(0x11223344u, au[3]);
    EXPECT_EQ(7u, au[4]);
    EXPECT_EQ(7u, au[5]);
    // Column 2 over two rows is index 2 and index 5. Only the second byte changes, so 0x11030201
    // becomes 0x1103AB01.
    oImageFillRectChannel(au, 3, oSImagePos{2, 0}, oSImageSize{1, 2}, oEImageChannel::Green, 0xAB);
    EXPECT_EQ(0x1103AB01u, au[2]);
    EXPECT_EQ(0x0000AB07u, au[5]);

    std::uint32_t auDest[9] = {};
    const std::uint32_t auSource[4] = {1, 2, 3, 4};
    // Takes the right column of the 2 x 2 source, values 2 and 4, to column 0 from row 1 on, which
    // is index 3 and 6 in a destination three wide.
    oImageCopyRect(auDest, 3, auSource, 2, oSImagePos{1, 0}, oSImageSize{1, 2}, oSImagePos{0, 1});
    EXPECT_EQ(2u, auDest[3]);
    EXPECT_EQ(4u, auDest[6]);
    // No source width is passed: the source rows are packed to the size's width, so 1, 2 go to
    // index 4, 5 and 3, 4 to index 7, 8.
    oImageBlitRows(auSource, auDest, 3, oSImageSize{2, 2}, oSImagePos{1, 1});
    EXPECT_EQ(1u, auDest[4]);
    EXPECT_EQ(2u, auDest[5]);
    EXPECT_EQ(3u, auDest[7]);
    EXPECT_EQ(4u, auDest[8]);
}

TEST(oImageOpsTest, BilinearSampleClampsAtTheEdges)
{
    std::uint32_t au[4] = {ImgPixel(0, 0, 0, 0), ImgPixel(255, 0, 0, 0), ImgPixel(0, 255, 0, 0), ImgPixel(0, 0, 255, 0)};
    const oSImageView oImage{au, 2, 2};
    // Coordinates outside the image are pulled to the nearest edge: (-5, -1) reads pixel (0, 0)
    // and (1, 7) reads pixel (1, 1).
    EXPECT_EQ(au[0], oSampleImageBilinear(oImage, -5.0f, -1.0f));
    EXPECT_EQ(au[3], oSampleImageBilinear(oImage, 1.0f, 7.0f));
    // Half way between red 0 and 255 is 127.5, which is cut to 127 rather than rounded.
    EXPECT_EQ(ImgPixel(127, 0, 0, 0), oSampleImageBilinear(oImage, 0.5f, 0.0f));
}

// Resampling against its definition, pixel by pixel and in the test's own
// code: an exact half averages each 2 x 2 block (3 wide or tall at an odd
// side's last pixel), per channel, truncated; any other size blends the
// four pixels around (x x Ws / Wd, y x Hs / Hd) with channels as byte / 255.
// Random bytes over the whole range, and sides long enough for the rows to
// be taken several pixels at a time, with odd ends; the halves once with
// the widest steps the processor has and once with 16-byte steps.
TEST(oImageOpsTest, ResampleMatchesThePerPixelDefinition)
{
    struct oSCase
    {
        std::uint32_t m_uW, m_uH, m_uToW, m_uToH;
    };
    // Eight of these are exact halves by integer division, with even and odd sides, and six take
    // the blending path. Sources one pixel wide or tall have no neighbour to blend with on that
    // axis.
    const oSCase aCases[] = {{18, 10, 9, 5},  {19, 11, 9, 5}, {17, 8, 8, 4},  {16, 9, 8, 4},  {3, 3, 1, 1},
                             {13, 7, 5, 9},   {9, 9, 20, 3},  {1, 6, 4, 3},   {7, 1, 3, 2},   {37, 23, 16, 16},
                             {64, 48, 31, 47}, {27, 6, 13, 3}, {40, 4, 20, 2}, {2, 2, 1, 1}};
    const auto fnBlock = [](const std::vector<std::uint32_t>& a_rv, std::uint32_t a_uW, std::uint32_t x0,
                            std::uint32_t y0, std::uint32_t a_uCols, std::uint32_t a_uRows) {
        std::uint32_t uPixel = 0;
        for (std::uint32_t c = 0; c < 4; ++c)
        {
            std::uint32_t uSum = 0;
            for (std::uint32_t j = 0; j < a_uRows; ++j)
                for (std::uint32_t i = 0; i < a_uCols; ++i)
                    uSum += (a_rv[(y0 + j) * a_uW + x0 + i] >> (8 * c)) & 0xFF;
            // The channels are summed apart, so no carry reaches the next one, and the division
            // cuts the remainder: 1 + 2 + 2 + 2 = 7 over 4 pixels gives 1.
            uPixel |= (uSum / (a_uCols * a_uRows)) << (8 * c);
        }
        return uPixel;
    };
    // Splits a coordinate into a cell and the fraction towards the next pixel. At or past the last
    // pixel the cell steps back by one with fraction 1, so cell + 1 stays inside: in a row of 9,
    // coordinate 8 gives cell 7 and fraction 1. A side of one pixel gives 0 and 0.
    const auto fnAxis = [](float a_f, std::uint32_t a_uSize, std::uint32_t& a_ruCell, float& a_rfFraction) {
        a_ruCell = 0;
        a_rfFraction = 0.0f;
        if (a_uSize >= 2 && a_f >= float(a_uSize - 1))
        {
            a_ruCell = a_uSize - 2;
            a_rfFraction = 1.0f;
        }
        else if (a_uSize >= 2 && a_f >= 0.0f)
        {
            a_ruCell = std::uint32_t(a_f);
            a_rfFraction = a_f - float(a_ruCell);
        }
    };
    // The steps go back to the widest whatever this test ends with.
    struct oSWidestAgain
    {
        // A failing ASSERT_EQ returns from the test at once and would skip a plain call at the
        // end, but not this destructor.
        ~oSWidestAgain() { oImageForceSixteenByteSteps(false); }
    } oWidestAgain;
    // The fixed seed makes a failure repeatable. The state runs on from case to case, so the
    // 16-byte pass sees other pixels than the first pass.
    std::uint32_t uState = 12345;
    for (const bool bSixteen : {false, true})
    {
        oImageForceSixteenByteSteps(bSixteen);
        for (const oSCase& r : aCases)
        {
            // The destination starts with a marker value, so a pixel the resampler never writes is
            // very likely to fail the comparison.
            std::vector<std::uint32_t> vSource(r.m_uW * r.m_uH), vDest(r.m_uToW * r.m_uToH, 0xDEADBEEFu);
            for (std::uint32_t& u : vSource)
            {
                uState = uState * 1664525u + 1013904223u;
                // The low bits of such a generator repeat after short periods, so higher bits are
                // mixed into them.
                u = uState ^ (uState >> 13);
            }
            oResampleImage(oSImageView{vSource.data(), r.m_uW, r.m_uH}, oSImageView{vDest.data(), r.m_uToW, r.m_uToH});
            // Both sides must be halved, with integer division: 19 x 11 to 9 x 5 counts, while 7 x
            // 1 to 3 x 2 does not, as 1 / 2 is 0.
            const bool bHalf = r.m_uToW == r.m_uW / 2 && r.m_uToH == r.m_uH / 2;
            for (std::uint32_t y = 0; y < r.m_uToH; ++y)
                for (std::uint32_t x = 0; x < r.m_uToW; ++x)
                {
                    std::uint32_t uWant = 0;
                    if (bHalf)
                    {
                        // The last column of an odd width takes in the leftover pixel: at width
                        // 19, x = 8 starts at 16 and covers 16, 17 and 18.
                        const std::uint32_t uCols = x == r.m_uToW - 1 && (r.m_uW & 1) ? 3 : 2;
                        const std::uint32_t uRows = y == r.m_uToH - 1 && (r.m_uH & 1) ? 3 : 2;
                        uWant = fnBlock(vSource, r.m_uW, 2 * x, 2 * y, uCols, uRows);
                    }
                    else
                    {
                        std::uint32_t uCu = 0, uCv = 0;
                        float fU = 0.0f, fV = 0.0f;
                        // The ratio is formed first and then multiplied. For 13 to 5 pixels, x = 4
                        // gives 4 x 2.6 = 10.4, so cell 10 and fraction 0.4.
                        fnAxis(float(x) * (float(r.m_uW) / float(r.m_uToW)), r.m_uW, uCu, fU);
                        fnAxis(float(y) * (float(r.m_uH) / float(r.m_uToH)), r.m_uH, uCv, fV);
                        // On a side of one pixel the step is 0, so the neighbour is the pixel
                        // itself and the index stays inside the source.
                        const std::uint32_t uRight = r.m_uW > 1 ? 1 : 0, uDown = r.m_uH > 1 ? r.m_uW : 0;
                        const std::uint32_t uAt = uCv * r.m_uW + uCu;
                        for (std::uint32_t c = 0; c < 32; c += 8)
                        {
                            const auto fnUnit = [&](std::uint32_t a_uIndex) {
                                return float((vSource[a_uIndex] >> c) & 0xFF) / 255.0f;
                            };
                            const float f00 = fnUnit(uAt), f10 = fnUnit(uAt + uRight), f01 = fnUnit(uAt + uDown),
                                        f11 = fnUnit(uAt + uDown + uRight);
                            // The order of these float operations is part of the definition.
                            // Another grouping can round differently and move a truncated byte by
                            // one, and the comparison below is exact.
                            const float fBlend =
                                (f11 * fU + f01 * (1.0f - fU)) * fV + (f00 * (1.0f - fU) + f10 * fU) * (1.0f - fV);
                            const float fByte = std::min(255.0f, std::max(0.0f, fBlend * 255.0f));
                            uWant |= std::uint32_t(fByte) << c;
                        }
                    }
                    ASSERT_EQ(uWant, vDest[y * r.m_uToW + x])
                        << r.m_uW << " x " << r.m_uH << " to " << r.m_uToW << " x " << r.m_uToH << " at " << x << ", "
                        << y << (bSixteen ? " in 16-byte steps" : "");
                }
        }
    }
}

TEST_F(oCImageProbeTest, BmpGamma)
{
    // 13107 / 65536 is about 0.199997, the nearest fraction to 0.2, so a reader has to accept a
    // value slightly below 2.2.
    const std::uint32_t u22 = (2u << 16) | 13107u; // 2.2 in 16.16
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        bool m_bResult;
        int m_iFlag; // -1: unchanged
    };
    std::vector<std::uint8_t> vBa = Bmp(124, u22, u22, u22);
    vBa[1] = 'A';
    std::vector<std::uint8_t> vShort = Bmp(124, 0, 0, 0);
    // 60 bytes keep the signature and the header size but end well before the gamma values at 110.
    vShort.resize(60);
    // The flag is set or cleared only when the three gammas agree: "mixed.bmp" reads successfully
    // and leaves it alone, as does the 40-byte header. A wrong signature or a file that is too
    // short fails.
    const oSCase aCases[] = {
        {"v5_22.bmp", Bmp(124, u22, u22, u22), true, 1},
        {"v4_22.bmp", Bmp(108, u22, u22, u22), true, 1},
        {"v5_10.bmp", Bmp(124, 1u << 16, 1u << 16, 1u << 16), true, 0},
        {"mixed.bmp", Bmp(124, u22, u22, 1u << 16), true, -1},
        {"info40.bmp", Bmp(40, u22, u22, u22), true, -1},
        {"ba.bmp", vBa, false, -1},
        {"short.bmp", vShort, false, -1},
        {"tiny.bmp", {'B', 'M'}, false, -1},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sPath = Write(rCase.m_pName, rCase.m_vBytes);
        bool bFlag = false;
        // Starting from both values separates a flag that was left alone from one that was written
        // with the same value.
        for (bool bStart : {false, true})
        {
            bFlag = bStart;
            EXPECT_EQ(rCase.m_bResult, oReadBmpGamma(sPath.c_str(), &bFlag)) << rCase.m_pName;
            if (rCase.m_iFlag < 0)
                EXPECT_EQ(bStart, bFlag) << rCase.m_pName;
            else
                EXPECT_EQ(rCase.m_iFlag == 1, bFlag) << rCase.m_pName;
        }
    }
    EXPECT_FALSE(oReadBmpGamma((m_sFolder + "/missing.bmp").c_str(), nullptr));
}

TEST_F(oCImageProbeTest, PngAndTgaGamma)
{
    std::vector<std::uint8_t> vPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A chunk is a big-endian length, four type letters, the data and a checksum. The checksum is
    // left at zero, so these files need a reader that does not verify it.
    auto fnChunk = [](std::vector<std::uint8_t>& a_rv, const char* a_pType, std::vector<std::uint8_t> a_vData) {
        const std::uint32_t u = static_cast<std::uint32_t>(a_vData.size());
        a_rv.insert(a_rv.end(), {std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8), std::uint8_t(u)});
        a_rv.insert(a_rv.end(), a_pType, a_pType + 4);
        a_rv.insert(a_rv.end(), a_vData.begin(), a_vData.end());
        a_rv.insert(a_rv.end(), 4, 0);
    };
    std::vector<std::uint8_t> vGama = vPng;
    // The header chunk comes first so that the reader has to step over it by its length to reach
    // the gamma.
    fnChunk(vGama, "IHDR", std::vector<std::uint8_t>(13, 0));
    fnChunk(vGama, "gAMA", {0, 0, 0xB1, 0x8F}); // 45455
    std::vector<std::uint8_t> vSrgb = vPng;
    fnChunk(vSrgb, "sRGB", {0});
    std::vector<std::uint8_t> vOther = vPng;
    fnChunk(vOther, "gAMA", {0, 1, 0x86, 0xA0}); // 100000
    std::vector<std::uint8_t> vNone = vPng;
    fnChunk(vNone, "IEND", {});
    bool bFlag = false;
    EXPECT_TRUE(oReadPngGamma(Write("g.png", vGama).c_str(), &bFlag));
    EXPECT_TRUE(bFlag);
    EXPECT_TRUE(oReadPngGamma(Write("o.png", vOther).c_str(), &bFlag));
    EXPECT_FALSE(bFlag);
    EXPECT_TRUE(oReadPngGamma(Write("s.png", vSrgb).c_str(), &bFlag));
    EXPECT_TRUE(bFlag);
    // The flag was left true by the file before, so it is reset to show that a file without a
    // gamma chunk does not set it.
    bFlag = false;
    EXPECT_TRUE(oReadPngGamma(Write("n.png", vNone).c_str(), &bFlag));
    EXPECT_FALSE(bFlag);
    vNone[1] = 'Q';
    EXPECT_FALSE(oReadPngGamma(Write("bad.png", vNone).c_str(), &bFlag));

    // TGA 2.0: extension area at offset 18, gamma 22 / 10, footer.
    std::vector<std::uint8_t> vTga(18 + 495, 0);
    // The ratio is two 16-bit little-endian numbers, 478 and 480 bytes into the extension area.
    // Both are below 256, so the low bytes are enough.
    vTga[18 + 478] = 22;
    vTga[18 + 480] = 10;
    std::vector<std::uint8_t> vFooter(26, 0);
    vFooter[0] = 18;
    const char* pSignature = "TRUEVISION-XFILE.";
    // Copies 18 bytes, the 17 characters and the closing zero, which fill the 26-byte footer after
    // its two 4-byte offsets.
    std::copy(pSignature, pSignature + 18, vFooter.begin() + 8);
    vTga.insert(vTga.end(), vFooter.begin(), vFooter.end());
    bFlag = false;
    EXPECT_TRUE(oReadTgaGamma(Write("a.tga", vTga).c_str(), &bFlag));
    EXPECT_TRUE(bFlag);
    // Through the probe, by extension in any case; the probe answers false.
    oSImageGammaRecord oRecord;
    EXPECT_FALSE(oProbeImageFileGamma(Write("b.TGA", vTga).c_str(), &oRecord));
    EXPECT_TRUE(oRecord.m_bGamma22);
    // Ten bytes before the end lies inside the signature, so the file no longer counts as having a
    // footer.
    vTga[vTga.size() - 10] = 'x';
    EXPECT_FALSE(oReadTgaGamma(Write("c.tga", vTga).c_str(), &bFlag));
    // 43 bytes is one less than the 18-byte header and the 26-byte footer need together.
    EXPECT_FALSE(oReadTgaGamma(Write("d.tga", std::vector<std::uint8_t>(43, 0)).c_str(), &bFlag));
}

namespace
{
std::vector<std::uint8_t> PngWith(const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& a_rvChunks)
{
    // An empty list gives a file with just the signature, which the readers are expected to accept
    // without changing the flag.
    std::vector<std::uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [pType, vData] : a_rvChunks)
    {
        const std::uint32_t u = static_cast<std::uint32_t>(vData.size());
        v.insert(v.end(), {std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8), std::uint8_t(u)});
        v.insert(v.end(), pType, pType + 4);
        v.insert(v.end(), vData.begin(), vData.end());
        v.insert(v.end(), 4, 0);
    }
    return v;
}

std::vector<std::uint8_t> Be32(std::uint32_t a_u)
{
    return {std::uint8_t(a_u >> 24), std::uint8_t(a_u >> 16), std::uint8_t(a_u >> 8), std::uint8_t(a_u)};
}

// A TGA 2.0 file: an 18-byte header, an extension area of a_uAreaSize bytes
// at offset 18 with the gamma ratio, and the footer naming it (or offset 0).
// a_uOffset replaces the offset the footer gives.
std::vector<std::uint8_t> Tga(std::uint16_t a_uNumerator, std::uint16_t a_uDenominator, bool a_bArea = true,
                              std::uint8_t a_uOffset = 18)
{
    std::vector<std::uint8_t> v(18 + 495, 0);
    v[18 + 478] = std::uint8_t(a_uNumerator);
    v[18 + 479] = std::uint8_t(a_uNumerator >> 8);
    v[18 + 480] = std::uint8_t(a_uDenominator);
    v[18 + 481] = std::uint8_t(a_uDenominator >> 8);
    std::vector<std::uint8_t> vFooter(26, 0);
    // The footer's first byte is the low byte of the area's offset. An offset of 0 means that
    // there is no area.
    vFooter[0] = a_bArea ? a_uOffset : 0;
    const char* pSignature = "TRUEVISION-XFILE.";
    std::copy(pSignature, pSignature + 18, vFooter.begin() + 8);
    v.insert(v.end(), vFooter.begin(), vFooter.end());
    return v;
}
} // namespace

// The probes' own cases: success value and flag for each file, with the flag
// starting at both values and without a flag pointer.
TEST_F(oCImageProbeTest, ProbeCases)
{
    const std::uint32_t u22 = (2u << 16) | 13107u;
    std::vector<std::uint8_t> vNoSignature = Tga(22, 10);
    // Replaces the last letter of the signature, the E, to show that the signature is compared to
    // its end.
    vNoSignature[vNoSignature.size() - 3] = '?';
    std::vector<std::uint8_t> vBmpCut = Bmp(124, u22, u22, u22);
    vBmpCut.resize(14 + 4 + 104); // the gamma values are there, the header's end is not
    std::vector<std::uint8_t> vPngCut = PngWith({{"gAMA", Be32(45455)}});
    // Signature, length and type take 16 bytes, so two of the four value bytes remain.
    vPngCut.resize(18); // the chunk header without its value
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        bool (*m_pfnProbe)(const char*, bool*);
        bool m_bResult;
        int m_iFlag; // -1: unchanged
    };
    // For PNG the first gamma or sRGB chunk decides, and 45455 must match exactly. For TGA the
    // ratio counts, so 11 / 5 passes like 22 / 10, and a zero denominator clears the flag. In
    // "cutarea.tga" the area starts at 49 and needs 495 bytes, up to 544 in a file of 539, though
    // its gamma at 527 could still be read.
    const oSCase aCases[] = {
        {"sig.png", PngWith({}), &oReadPngGamma, true, -1},
        {"srgb_then_gama.png", PngWith({{"sRGB", {0}}, {"gAMA", Be32(100000)}}), &oReadPngGamma, true, 1},
        {"gama_then_srgb.png", PngWith({{"gAMA", Be32(100000)}, {"sRGB", {0}}}), &oReadPngGamma, true, 0},
        {"45455.png", PngWith({{"IHDR", std::vector<std::uint8_t>(13, 0)}, {"gAMA", Be32(45455)}}), &oReadPngGamma, true, 1},
        {"45454.png", PngWith({{"gAMA", Be32(45454)}}), &oReadPngGamma, true, 0},
        {"45456.png", PngWith({{"gAMA", Be32(45456)}}), &oReadPngGamma, true, 0},
        {"cut_gama.png", vPngCut, &oReadPngGamma, false, -1},
        {"43.tga", std::vector<std::uint8_t>(43, 0), &oReadTgaGamma, false, -1},
        {"nosig.tga", vNoSignature, &oReadTgaGamma, false, -1},
        {"noarea.tga", Tga(22, 10, false), &oReadTgaGamma, true, -1},
        {"22_10.tga", Tga(22, 10), &oReadTgaGamma, true, 1},
        {"11_5.tga", Tga(11, 5), &oReadTgaGamma, true, 1},
        {"23_10.tga", Tga(23, 10), &oReadTgaGamma, true, 0},
        {"x_0.tga", Tga(22, 0), &oReadTgaGamma, true, 0},
        // An area whose gamma lies inside the file (in the footer) but which
        // does not fit whole before the end.
        {"cutarea.tga", Tga(22, 10, true, 18 + 495 + 26 - 490), &oReadTgaGamma, false, -1},
        {"cut_v5.bmp", vBmpCut, &oReadBmpGamma, false, -1},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sPath = Write(rCase.m_pName, rCase.m_vBytes);
        for (bool bStart : {false, true})
        {
            bool bFlag = bStart;
            EXPECT_EQ(rCase.m_bResult, rCase.m_pfnProbe(sPath.c_str(), &bFlag)) << rCase.m_pName;
            EXPECT_EQ(rCase.m_iFlag < 0 ? bStart : rCase.m_iFlag == 1, bFlag) << rCase.m_pName << " from " << bStart;
        }
        // The flag pointer is optional, and leaving it out must not change the success value.
        EXPECT_EQ(rCase.m_bResult, rCase.m_pfnProbe(sPath.c_str(), nullptr)) << rCase.m_pName;
    }
    std::uint8_t au8Area[496] = {};
    // An area of zeros has the ratio 0 / 0, for which 1.0 is expected instead of a division.
    EXPECT_EQ(1.0f, oTgaExtensionGamma(au8Area));
    au8Area[478] = 11;
    au8Area[480] = 5;
    EXPECT_EQ(2.2f, oTgaExtensionGamma(au8Area));
    EXPECT_FALSE(oReadTgaGamma((m_sFolder + "/missing.tga").c_str(), nullptr));
}

// The dispatcher chooses by the last four characters in any case; any other
// ending, or a name shorter than four characters, probes nothing.
TEST_F(oCImageProbeTest, DispatcherChoosesByExtension)
{
    const std::vector<std::uint8_t> vSrgb = PngWith({{"sRGB", {0}}});
    const std::vector<std::uint8_t> vOther = PngWith({{"gAMA", Be32(100000)}});
    struct oSCase
    {
        const char* m_pName;
        const std::vector<std::uint8_t>* m_pBytes;
        bool m_bStart, m_bAfter;
    };
    const std::vector<std::uint8_t> vTga = Tga(11, 5);
    // The name decides, not the content: PNG bytes under "d.jpg" are not probed, and under "h.bmp"
    // they go to the BMP reader, which refuses them and leaves the flag true.
    const oSCase aCases[] = {
        {"a.PNG", &vSrgb, false, true},  {"b.png", &vOther, true, false}, {"c.PnG", &vSrgb, false, true},
        {"d.jpg", &vSrgb, false, false}, {"e.jpeg", &vSrgb, false, false}, {"f.png.bak", &vSrgb, false, false},
        {"g.tGa", &vTga, false, true},   {"h.bmp", &vSrgb, true, true},   {"png", &vSrgb, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sPath = Write(rCase.m_pName, *rCase.m_pBytes);
        oSImageGammaRecord oRecord;
        oRecord.m_bGamma22 = rCase.m_bStart;
        oProbeImageFileGamma(sPath.c_str(), &oRecord);
        EXPECT_EQ(rCase.m_bAfter, oRecord.m_bGamma22) << rCase.m_pName;
    }
    // In the loop the name "png" has a folder in front, so its last four characters are "/png".
    // Here the whole path is three characters long, which tests the length check itself.
    oSImageGammaRecord oRecord;
    oRecord.m_bGamma22 = true;
    EXPECT_FALSE(oProbeImageFileGamma("png", &oRecord));
    EXPECT_TRUE(oRecord.m_bGamma22);
}
