/*
 * Starts the graphics module through the legacy factory, with a main window whose size the tests
 * choose, and checks start-up, frame counting, the screen, record loading and the statistics line.
 * A module goes through creation, Init and CreateRenderer in that order, and through Shutdown
 * before the factory destroys it. Init depends on a static fail step, and the scene layer, frame
 * counter and yellow pages are global too, so the fixture resets the state it changes around each
 * test.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Clones/CCloneManager.h"
#include "Legacy/Scene/Textures/CTextureManager.h"

#include <gtest/gtest.h>

#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Graphics/World/GfxLight.h"

#include <cmath>
#include <cstring>

namespace
{
// Size reported by the window hook. It is read at each call, so a test can resize the window while
// the module runs.
int s_iGraphicsTestWidth = 0, s_iGraphicsTestHeight = 0;
void GraphicsTestWindow(int* a_piWidth, int* a_piHeight)
{
    *a_piWidth = s_iGraphicsTestWidth;
    *a_piHeight = s_iGraphicsTestHeight;
}

class DODezedidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        // The layer is reset before the hook is installed; the other way round, the reset would
        // wipe the hook.
        KGetSceneGameLayer() = KSceneGameLayer{};
        KGetSceneGameLayer().m_pfnMainWindowSize = &GraphicsTestWindow;
        s_iGraphicsTestWidth = 320;
        s_iGraphicsTestHeight = 240;
        m_oParams.m_uScreenWidth = 320;
        m_oParams.m_uScreenHeight = 240;
        m_oParams.m_uColorDepth = 32;
    }
    void TearDown() override
    {
        // The module goes first, so that it shuts down with the window hook still in place. The
        // fail step is static and would otherwise make Init fail in the next test.
        DestroyModule();
        DODezedid::s_iFailStep = 0;
        KGetSceneGameLayer() = KSceneGameLayer{};
    }
    // Overwrites the held pointer, so a module still alive has to go through DestroyModule first.
    // The cast gives null if the factory returns nothing or another type.
    DODezedid* CreateModule()
    {
        m_pModule = dynamic_cast<DODezedid*>(oGetLegacyFactory()->Create(0, 2));
        return m_pModule;
    }
    // Also runs after a failed Init and after a test's own Shutdown, so Shutdown has to bear both.
    // Clearing the pointer makes a second call do nothing.
    void DestroyModule()
    {
        if (m_pModule)
        {
            m_pModule->Shutdown();
            oGetLegacyFactory()->Destroy(m_pModule);
        }
        m_pModule = nullptr;
    }
    // Returns null at the first step that fails but keeps the module in m_pModule, so TearDown
    // still cleans it up.
    DODezedid* StartModule()
    {
        if (!CreateModule() || m_pModule->Init(&m_oParams) != 1 || !m_pModule->CreateRenderer(&m_oParams))
            return nullptr;
        return m_pModule;
    }

    KStartParams m_oParams;
    DODezedid* m_pModule = nullptr;
};
} // namespace

TEST_F(DODezedidTest, InitStartsTheLibraryAndFailsAtEachStep)
{
    ASSERT_NE(nullptr, StartModule()) << GfxEngineGetState();
    EXPECT_EQ(GfxEngineStateStarted, GfxEngineGetState());
    EXPECT_TRUE(m_pModule->IsLibraryStarted());
    DestroyModule();
    EXPECT_EQ(GfxEngineStateNone, GfxEngineGetState());
    for (int iStep : {2, 3, 4, 5, 6, 8, 9})
    {
        DODezedid::s_iFailStep = iStep;
        ASSERT_NE(nullptr, CreateModule());
        EXPECT_EQ(DODezedid::InitFailed, m_pModule->Init(&m_oParams)) << iStep;
        // Checked before DestroyModule, so it is Init itself that has to undo the steps already
        // taken, not the later Shutdown.
        EXPECT_EQ(GfxEngineStateNone, GfxEngineGetState()) << iStep;
        DestroyModule();
    }
    DODezedid::s_iFailStep = 0;
    // A normal start after all those failures shows that none of them left anything behind that
    // blocks the library.
    ASSERT_NE(nullptr, StartModule());
}

TEST_F(DODezedidTest, TheFrameCounterWrapsFrom65534ToOne)
{
    ASSERT_NE(nullptr, StartModule());
    struct SCase
    {
        std::uint16_t m_uBefore;
        std::uint16_t m_uAfter;
    };
    // The counter stays within 1 to 65534. From 65535 a plain 16-bit increment would give 0, but
    // the expected value is 1.
    for (const SCase& rCase : {SCase{0, 1}, SCase{1, 2}, SCase{65533, 65534}, SCase{65534, 1}, SCase{65535, 1}})
    {
        KSceneFrameCounter() = rCase.m_uBefore;
        m_pModule->Update(nullptr);
        EXPECT_EQ(rCase.m_uAfter, m_pModule->GetFrameNumber()) << rCase.m_uBefore;
    }
}

TEST_F(DODezedidTest, EmptyingTheDirtyListClearsEveryRootOnIt)
{
    ASSERT_NE(nullptr, StartModule());
    // Starting the module may already have marked frames; emptying the list first makes the count
    // below that of the test's own frames.
    KSceneFlushDirtyFrames();
    std::vector<GfxFrame*> vFrames;
    for (int i = 0; i < 1001; ++i)
    {
        vFrames.push_back(GfxFrameCreate());
        ASSERT_NE(nullptr, vFrames.back());
        GfxFrameMarkDirty(vFrames.back());
    }
    EXPECT_EQ(1001, KSceneFlushDirtyFrames());
    for (GfxFrame* pFrame : vFrames)
        EXPECT_EQ(0, pFrame->m_oObject.m_uPrivateFlags & 3);
    // Marked again, each goes back on the list (a root left with its bits
    // would not).
    GfxFrameMarkDirty(vFrames.back());
    EXPECT_EQ(1, KSceneFlushDirtyFrames());
    for (GfxFrame* pFrame : vFrames)
        GfxFrameDestroy(pFrame);
}

TEST_F(DODezedidTest, TheRendererOpensTheScreenWorldAndLights)
{
    ASSERT_NE(nullptr, StartModule());
    CRenderer* pRenderer = m_pModule->GetRenderer();
    ASSERT_NE(nullptr, pRenderer);
    CScreen* pScreen = pRenderer->GetScreen();
    ASSERT_NE(nullptr, pScreen);
    EXPECT_NE(nullptr, pRenderer->GetWorld());
    ASSERT_NE(nullptr, pRenderer->GetAmbientLight());
    ASSERT_NE(nullptr, pRenderer->GetDirectionalLight());
    EXPECT_EQ(2, pRenderer->GetAmbientLight()->m_oHead.m_oObject.m_uSubType);
    EXPECT_EQ(1, pRenderer->GetDirectionalLight()->m_oHead.m_oObject.m_uSubType);
    EXPECT_EQ(pRenderer->GetManager2d(), oGetLegacyYellowPages()->GetManager2d());
    // The rasters take the main window's size; the view window follows the
    // field of view (90 degrees) and the aspect.
    ASSERT_NE(nullptr, pScreen->GetColourRaster());
    EXPECT_EQ(320, pScreen->GetColourRaster()->m_iWidth);
    EXPECT_EQ(240, pScreen->GetDepthRaster()->m_iHeight);
    // The aspect is height over width, 240 / 320 = 0.75. The half width of the view is tan(90 / 2
    // degrees) = 1, and the half height is that times the aspect.
    EXPECT_FLOAT_EQ(0.75f, pScreen->GetAspect());
    EXPECT_NEAR(1.0f, pScreen->GetViewWindow().x, 1e-5f);
    EXPECT_NEAR(0.75f, pScreen->GetViewWindow().y, 1e-5f);
    GfxCamera* pMain = pScreen->GetMainCamera();
    ASSERT_NE(nullptr, pMain);
    // Camera and view node share one frame, so moving the node moves the camera.
    EXPECT_EQ(pScreen->GetViewNode()->GetFrame(), GfxCameraGetFrame(pMain));
    EXPECT_EQ(pScreen->GetViewNode(), KSceneViewNode());
    EXPECT_EQ(pMain, KSceneMainCamera());
    EXPECT_FLOAT_EQ(100.0f, pMain->m_fFarPlane);
    EXPECT_EQ(GfxProjectionParallel, pScreen->GetOverlayCamera()->m_iProjection);
    EXPECT_FLOAT_EQ(1.9f, pScreen->GetOverlayCamera()->m_fFarPlane);
    ASSERT_NE(nullptr, pScreen->GetBackBufferTexture());
    EXPECT_STREQ("BackBufferCopy", pScreen->GetBackBufferTexture()->m_acName);

    pScreen->SetFieldOfView(60.0f, false);
    // The factor turns degrees into radians: half of 60 degrees has a tangent of about 0.577,
    // which gives a view window of about 0.577 by 0.433.
    const float fT = std::tan(60.0f * 0.01745329f * 0.5f);
    EXPECT_NEAR(fT, pScreen->GetViewWindow().x, 1e-5f);
    EXPECT_NEAR(fT * 0.75f, pScreen->GetViewWindow().y, 1e-5f);
    // The first value goes to the camera's far plane, the second is kept apart as the view
    // distance.
    pScreen->SetFarClipPlane(200.0f, 150.0f);
    EXPECT_FLOAT_EQ(200.0f, pMain->m_fFarPlane);
    EXPECT_FLOAT_EQ(0.4f, pMain->m_fNearPlane);
    EXPECT_FLOAT_EQ(150.0f, pScreen->GetViewDistance());
    pScreen->SetNearClipPlane(5.0f);
    // The requested 5.0 is not taken as it is; the camera gets 0.99.
    EXPECT_FLOAT_EQ(0.99f, pMain->m_fNearPlane);
    // On the 320 x 240 screen, 80 / 320 = 0.25. The next two flip the vertical axis: 1 - 60 / 240
    // = 0.75, and back (1 - 0.25) x 240 = 180.
    EXPECT_FLOAT_EQ(0.25f, pScreen->PixelToUnit(GfxVector2{80.0f, 60.0f}).x);
    EXPECT_FLOAT_EQ(0.75f, pScreen->PixelToUnitUp(GfxVector2{80.0f, 60.0f}).y);
    EXPECT_FLOAT_EQ(180.0f, pScreen->UnitToPixelDown(GfxVector2{0.5f, 0.25f}).y);
}

TEST_F(DODezedidTest, AWindowWithoutSizeLeavesTheScreenWithoutRasters)
{
    // The height stays 240: one side of 0 is enough to leave out the rasters, while the start
    // itself still succeeds.
    s_iGraphicsTestWidth = 0;
    ASSERT_NE(nullptr, StartModule());
    CScreen* pScreen = m_pModule->GetRenderer()->GetScreen();
    EXPECT_EQ(nullptr, pScreen->GetColourRaster());
    EXPECT_EQ(nullptr, pScreen->GetDepthRaster());
    pScreen->SetFieldOfView(60.0f, true);
    // Without rasters the new angle is dropped and the 90 degrees from the start remain.
    EXPECT_FLOAT_EQ(90.0f, pScreen->GetFieldOfView());
    GfxVector2 vOut{7.0f, 7.0f};
    EXPECT_FALSE(pScreen->WorldToScreen(GfxVector3{0.0f, 0.0f, 5.0f}, vOut));
    // A failed projection leaves the output as the caller set it, so the result must be tested
    // before the point is used.
    EXPECT_EQ(7.0f, vOut.x);
    pScreen->PresentAndWait();
    // The window appears: the rasters are made on the next refresh.
    s_iGraphicsTestWidth = 320;
    EXPECT_EQ(1, pScreen->RefreshAfterDisplayChange());
    EXPECT_NE(nullptr, pScreen->GetColourRaster());
}

TEST_F(DODezedidTest, TheLevelRecordReachesTheRendererForLevelFilesOnly)
{
    ASSERT_NE(nullptr, StartModule());
    CSGRootNode* pRoot = dynamic_cast<CSGRootNode*>(oGetLegacyFactory()->Create(11, 1));
    ASSERT_NE(nullptr, pRoot);
    // Without a reader the reference names no object; the rest is read.
    std::uint8_t aRecord[49] = {};
    aRecord[0] = aRecord[1] = aRecord[2] = aRecord[3] = 0xFF;
    const float fFogStart = 75.0f;
    std::memcpy(aRecord + 40, &fFogStart, 4);
    aRecord[44] = 0xFF; // render flags 0xFF: bits 1-5 cleared
    aRecord[48] = 9;
    KMemBytes oFile(std::vector<std::uint8_t>(aRecord, aRecord + 49));
    // Kind 1 must consume nothing: the same file object is loaded again as kind 0 without a rewind
    // and has to find the record from its first byte.
    EXPECT_EQ(1, m_pModule->Load(&oFile.m_oFile, 1));
    EXPECT_EQ(0u, m_pModule->GetRenderer()->GetFlags());
    EXPECT_EQ(1, m_pModule->Load(&oFile.m_oFile, 0));
    // 0xFF without bits 1-5 (0x3E) is 0xC1.
    EXPECT_EQ(0xC1u, m_pModule->GetRenderer()->GetFlags());
    EXPECT_EQ(75.0f, m_pModule->GetRenderer()->GetFogStart());
    EXPECT_EQ(9, m_pModule->GetRenderer()->GetLastByte());
    // A root node exists, but the reference 0xFFFFFFFF names no object, so none is registered as
    // the scene root.
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetSceneRoot());
    // The module hands out the 2D manager, the renderer's clone manager and
    // its animation manager.
    IKBaseClass* pFound = nullptr;
    EXPECT_TRUE(m_pModule->QueryObject(13, 16, 1, &pFound));
    EXPECT_EQ(m_pModule->GetRenderer()->GetManager2d(), pFound);
    EXPECT_TRUE(m_pModule->QueryObject(13, 3, 1, &pFound));
    EXPECT_EQ(m_pModule->GetRenderer()->GetCloneManager(), pFound);
    EXPECT_NE(nullptr, pFound);
    EXPECT_TRUE(m_pModule->QueryObject(13, 8, 1, &pFound));
    EXPECT_EQ(oGetLegacyYellowPages()->GetAnimationManager(), pFound);
    EXPECT_NE(nullptr, pFound);
    for (int iId : {17, 1})
        EXPECT_FALSE(m_pModule->QueryObject(13, iId, 1, &pFound)) << iId;
    // Id 16 was answered under 13 above; under 11 it is refused, so both numbers have to match.
    EXPECT_FALSE(m_pModule->QueryObject(11, 16, 1, &pFound));
    oGetLegacyFactory()->Destroy(pRoot);
}

TEST_F(DODezedidTest, TheTextureManagerComesWithTheModuleAndReadsLocalisationFiles)
{
    ASSERT_NE(nullptr, StartModule());
    ASSERT_NE(nullptr, m_pModule->GetTextureManager());
    EXPECT_EQ(m_pModule->GetTextureManager(), KGetTextureManager());
    // A level localisation record reaches the texture manager (a count of
    // 0 here, read whole); a damaged one fails the load.
    KMemBytes oEmpty(std::vector<std::uint8_t>{0, 0, 0, 0});
    EXPECT_EQ(1, m_pModule->Load(&oEmpty.m_oFile, 2));
    EXPECT_EQ(0, oEmpty.m_oFile.BytesLeft());
    // The count promises one entry, but only two bytes follow it.
    KMemBytes oDamaged(std::vector<std::uint8_t>{1, 0, 0, 0, 3, 0});
    EXPECT_EQ(0, m_pModule->Load(&oDamaged.m_oFile, 2));
    // Shutdown clears both the module's pointer and the global one, and the getter stays callable
    // afterwards. TearDown will call Shutdown a second time.
    m_pModule->Shutdown();
    EXPECT_EQ(nullptr, m_pModule->GetTextureManager());
    EXPECT_EQ(nullptr, KGetTextureManager());
}

TEST_F(DODezedidTest, TheStatisticsLine)
{
    ASSERT_NE(nullptr, StartModule());
    CRenderer* pRenderer = m_pModule->GetRenderer();
    std::string sLine;
    for (float fMs : {30.0f, 34.0f, 32.0f, 36.0f})
        sLine = pRenderer->BuildStatisticsLine(30, fMs, -1);
    // The time is the mean of the last four calls: (30 + 34 + 32 + 36) / 4 = 33. The -1 leaves out
    // the percentage.
    EXPECT_EQ("30 fps 33.00 ms      PC", sLine);
    // The fifth time pushes out the first: (34 + 32 + 36 + 36) / 4 = 34.5. The frame rate is not
    // averaged, only padded to two places.
    EXPECT_EQ(" 5 fps 34.50 ms  42 %      PC", pRenderer->BuildStatisticsLine(5, 36.0f, 42));
}
