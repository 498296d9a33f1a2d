#include "KUi2dPartTestHelpers.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Scene/Ui2d/IKBillboard2d.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/TextureCook/oTextureCook.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{
class IKBillboard2dTest : public KUi2dPartTest
{
};

// Reads a picture part from bytes (no loading manager: texture names are
// skipped).
int LoadPart(IKBillboard2d& a_rPicture, const std::vector<std::uint8_t>& a_vBytes)
{
    KMemBytes oBytes(a_vBytes);
    return a_rPicture.LoadBillboard(&oBytes.m_oFile, 0);
}
} // namespace

TEST_F(IKBillboard2dTest, BuildMakesTheUnitSquareAndTheColourPaintsEveryCorner)
{
    IKBillboard2d oPicture;
    EXPECT_FALSE(oPicture.SetTexture(nullptr));
    ASSERT_TRUE(oPicture.ResetBrush());
    ASSERT_NE(nullptr, oPicture.GetPath());
    float afBox[4] = {};
    ASSERT_NE(nullptr, Gfx2dPathGetBounds(oPicture.GetPath(), afBox));
    EXPECT_FLOAT_EQ(-0.5f, afBox[0]);
    EXPECT_FLOAT_EQ(-0.5f, afBox[1]);
    EXPECT_FLOAT_EQ(1.0f, afBox[2]);
    EXPECT_FLOAT_EQ(1.0f, afBox[3]);
    const GfxRGBA oRed{200, 10, 20, 128};
    oPicture.SetColour(oRed);
    EXPECT_TRUE(KUi2dSameColour(oRed, oPicture.GetColour()));
    for (float s : {0.0f, 1.0f})
        for (float t : {0.0f, 1.0f})
            EXPECT_EQ(0x80140AC8u, Gfx2dBrushAreaColour(oPicture.GetBrush(), s, t)) << s << " " << t;
    // Corner coordinates that differ mark the brush textured-varying.
    const float afUVs[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    oPicture.SetUVs(afUVs);
    EXPECT_TRUE(oPicture.GetBrush()->m_uFlags & Gfx2dBrushTexCoordRamps);
    const GfxTexCoords oCorner2 = Gfx2dBrushAreaTexCoords(oPicture.GetBrush(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, oCorner2.m_fU);
    EXPECT_FLOAT_EQ(0.0f, oCorner2.m_fV);
    oPicture.ReleaseBillboard();
    EXPECT_EQ(nullptr, oPicture.GetBrush());
    EXPECT_EQ(nullptr, oPicture.GetPath());
}

TEST_F(IKBillboard2dTest, RectanglesFollowTheAlignmentAndTheAspect)
{
    struct SCase
    {
        bool m_bFollows;
        std::uint8_t m_uH, m_uV;
        KRect2d m_oRect;
    };
    // Width 0.2 and height 0.1 at (0.5, 0.5) on a screen of aspect 1.6: in
    // screen heights the width is 0.125 of the screen width.
    const SCase aCases[] = {
        {false, 1, 1, {0.4375f, 0.45f, 0.5625f, 0.55f}},
        {true, 1, 1, {0.4f, 0.45f, 0.6f, 0.55f}},
        {false, 0, 0, {0.5f, 0.4f, 0.625f, 0.5f}},
        {true, 2, 2, {0.3f, 0.5f, 0.5f, 0.6f}},
        {true, 7, 9, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const SCase& c : aCases)
    {
        IKBillboard2d oPicture;
        oPicture.SetSize(0.2f, 0.1f);
        oPicture.SetWidthFollowsScreen(c.m_bFollows);
        const float afPosition[2] = {0.5f, 0.5f};
        KRect2d oRect{-1, -1, -1, -1};
        oPicture.GetBillboardRect(&oRect, afPosition, c.m_uH, c.m_uV, 1.6f);
        EXPECT_FLOAT_EQ(c.m_oRect.m_fLeft, oRect.m_fLeft) << int(c.m_uH) << int(c.m_uV) << c.m_bFollows;
        EXPECT_FLOAT_EQ(c.m_oRect.m_fBottom, oRect.m_fBottom) << int(c.m_uH) << int(c.m_uV) << c.m_bFollows;
        EXPECT_FLOAT_EQ(c.m_oRect.m_fRight, oRect.m_fRight) << int(c.m_uH) << int(c.m_uV) << c.m_bFollows;
        EXPECT_FLOAT_EQ(c.m_oRect.m_fTop, oRect.m_fTop) << int(c.m_uH) << int(c.m_uV) << c.m_bFollows;
    }
    IKBillboard2d oPicture;
    oPicture.SetSize(0.2f, 0.1f);
    const float afFactors[2] = {2.0f, 3.0f};
    oPicture.ScaleBillboard(afFactors);
    EXPECT_FLOAT_EQ(0.4f, oPicture.GetWidth());
    EXPECT_FLOAT_EQ(0.3f, oPicture.GetHeight());
}

TEST_F(IKBillboard2dTest, ThePartIsReadInItsOrderAndSavedBackTheSame)
{
    // A white brush already holding the part's corner coordinates (ramp 0
    // from uv3 by uv2 - uv3, ramp 1 from uv0 by uv1 - uv0), which building
    // gives it again.
    oSGfx2dBrushRecord oBrush;
    oBrush.m_afRamps[10] = 1.0f;
    oBrush.m_afRamps[17] = 1.0f;
    oBrush.m_afRamps[22] = 1.0f;
    oBrush.m_uFlags = Gfx2dBrushTexCoordRamps;
    // The fields after the brush chunk, typed from the layout: no texture,
    // colour (1, 2, 3, 4), value 7, 0.25 x 0.5, follows screen, stored byte
    // 9, uv0 (0, 1), uv1 (1, 1), uv2 (1, 0), uv3 (0, 0).
    std::vector<std::uint8_t> vExpected = oGfxBrushChunk(oBrush);
    const std::uint8_t aFields[] = {0, 0, 1, 2, 3, 4, 7, 0, 0, 0, 0, 0, 0x80, 0x3E, 0, 0, 0, 0x3F, 1, 9,
                                    0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F,
                                    0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    vExpected.insert(vExpected.end(), std::begin(aFields), std::end(aFields));
    oSLegacyBillboardPart oPart;
    oPart.m_oBrush = oBrush;
    oPart.m_uColour = 0x04030201u;
    oPart.m_uValue = 7;
    oPart.m_fWidth = 0.25f;
    oPart.m_fHeight = 0.5f;
    oPart.m_uWidthFollowsScreen = 1;
    oPart.m_uStoredByte = 9;
    ASSERT_EQ(vExpected, oLegacyBillboardPart(oPart));

    IKBillboard2d oPicture;
    ASSERT_EQ(1, LoadPart(oPicture, vExpected));
    ASSERT_NE(nullptr, oPicture.GetBrush());
    ASSERT_NE(nullptr, oPicture.GetPath());
    EXPECT_TRUE(KUi2dSameColour(GfxRGBA{1, 2, 3, 4}, oPicture.GetColour()));
    EXPECT_EQ(7u, oPicture.GetValue());
    EXPECT_TRUE(oPicture.WidthFollowsScreen());
    EXPECT_FLOAT_EQ(1.0f, oPicture.GetUVs()[1].m_fU);
    KUi2dMemFile oOut;
    ASSERT_EQ(1, oPicture.SaveBillboard(&oOut.m_oFile, 0));
    const std::vector<std::uint8_t> vSaved = oOut.Bytes();
    ASSERT_EQ(vExpected.size(), vSaved.size());
    for (std::size_t i = 0; i < vSaved.size(); ++i)
        EXPECT_EQ(int(vExpected[i]), int(vSaved[i])) << i;
}

TEST_F(IKBillboard2dTest, DamagedPartsAreRefusedOrLeaveThePictureWithoutABrush)
{
    oSLegacyBillboardPart oPart;
    std::vector<std::uint8_t> vSound = oLegacyBillboardPart(oPart);
    IKBillboard2d oPicture;
    ASSERT_EQ(1, LoadPart(oPicture, vSound));

    oSLegacyBillboardPart oNoBrush;
    oNoBrush.m_bBrush = false;
    IKBillboard2d oMissing;
    EXPECT_EQ(0, LoadPart(oMissing, oLegacyBillboardPart(oNoBrush)));

    vSound.pop_back();
    IKBillboard2d oShort;
    EXPECT_EQ(0, LoadPart(oShort, vSound));

    // A brush of another version is refused by the toolkit: the rest reads.
    oSLegacyBillboardPart oOtherVersion;
    oOtherVersion.m_oBrush.m_uVersion = 2;
    oOtherVersion.m_fWidth = 0.75f;
    IKBillboard2d oUnreadable;
    EXPECT_EQ(1, LoadPart(oUnreadable, oLegacyBillboardPart(oOtherVersion)));
    EXPECT_EQ(nullptr, oUnreadable.GetBrush());
    EXPECT_FLOAT_EQ(0.75f, oUnreadable.GetWidth());
    EXPECT_FALSE(oUnreadable.LoadPicture("Any"));
}

namespace
{
GfxImage* BillboardReadPng(const char* a_pPath)
{
    std::ifstream oIn(a_pPath, std::ios::binary);
    const std::vector<std::uint8_t> vBytes((std::istreambuf_iterator<char>(oIn)), {});
    oSCookImage oDecoded;
    std::string sError;
    if (vBytes.empty() || !oDecodePng(vBytes.data(), vBytes.size(), oDecoded, sError))
        return nullptr;
    GfxImage* pImage = GfxImageCreate(std::int32_t(oDecoded.m_uWidth), std::int32_t(oDecoded.m_uHeight), 32);
    if (!pImage || !GfxImageAllocatePixels(pImage))
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    for (std::uint32_t y = 0; y < oDecoded.m_uHeight; ++y)
        std::memcpy(pImage->m_pPixels + y * std::uint32_t(pImage->m_iStride), &oDecoded.m_vPixels[y * oDecoded.m_uWidth * 4],
                    oDecoded.m_uWidth * 4);
    return pImage;
}

// Pixel memory on, the library's files through the host file system, PNG
// pictures read through the texture cooker's decoder.
class IKBillboard2dPictureTest : public KUi2dPartTest
{
protected:
    void SetUp() override
    {
        GfxDeviceSetPixelMemory(true);
        KUi2dPartTest::SetUp();
        // The file systems stay as they are (starting them again would drop
        // the file-I/O manager's device, which every later module start
        // needs); the host one is added for this test and goes with it.
        m_pPreviousDefault = GfxFsGetDefault();
        m_pSystem = GfxWin32FsCreate();
        ASSERT_TRUE(m_pSystem && GfxFsRegister(m_pSystem));
        GfxFsUseWin32AsDefault();
        ASSERT_EQ(1, GfxImageRegisterFileFormat("png", &BillboardReadPng, nullptr));
        m_sSavedData = oGetLegacyFileIOManager()->GetDataFolder();
        std::filesystem::create_directories(m_oFolder.m_oPath / "data");
        oGetLegacyFileIOManager()->SetDataFolder((m_oFolder.m_oPath / "data").string().append("/").c_str());
    }
    void TearDown() override
    {
        oGetLegacyFileIOManager()->SetDataFolder(m_sSavedData.c_str());
        if (m_pSystem)
            GfxFsUnregister(m_pSystem);
        GfxFsSetDefault(m_pPreviousDefault);
        KUi2dPartTest::TearDown();
        GfxDeviceSetPixelMemory(false);
    }
    KScratchFolder m_oFolder;
    std::string m_sSavedData;
    GfxFileSystem* m_pSystem = nullptr;
    GfxFileSystem* m_pPreviousDefault = nullptr;
};
} // namespace

TEST_F(IKBillboard2dPictureTest, PicturesComeFromPngFilesOfTheDataFolder)
{
    // A 2 x 2 picture: red, green / blue, white.
    oSCookImage oImage{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    std::vector<std::uint8_t> vPng;
    ASSERT_TRUE(oEncodePng(oImage, vPng));
    // The picture in the data folder, and one beside it that a name leaving
    // the folder would reach.
    m_oFolder.Write("data/PANEL.PNG", std::string(vPng.begin(), vPng.end()));
    m_oFolder.Write("OUTSIDE.PNG", std::string(vPng.begin(), vPng.end()));

    IKBillboard2d oPicture;
    ASSERT_TRUE(oPicture.ResetBrush());
    EXPECT_FALSE(oPicture.LoadPicture("PANEL"));
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    ASSERT_NE(nullptr, pTexture);
    ASSERT_TRUE(oPicture.SetTexture(pTexture));
    GfxTextureRelease(pTexture);
    EXPECT_EQ(pTexture, oPicture.GetTexture());
    EXPECT_TRUE(oPicture.LoadPicture("PANEL"));
    ASSERT_NE(nullptr, pTexture->m_pRaster);
    EXPECT_EQ(2, pTexture->m_pRaster->m_iWidth);
    EXPECT_EQ(2, pTexture->m_pRaster->m_iHeight);
    const std::uint8_t* p = GfxRasterLock(GfxRasterLockRead, pTexture->m_pRaster, 0);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(255, p[0]);
    EXPECT_EQ(0, p[1]);
    GfxRasterUnlock(pTexture->m_pRaster);
    // Missing files and names that leave the data folder read nothing.
    for (const char* pName : {"NONE", "../OUTSIDE", "..\\OUTSIDE", "C:\\PANEL"})
        EXPECT_FALSE(oPicture.LoadPicture(pName)) << pName;
}
