/*
 * Runs the background hook with its life, and the sky life with its sky, against a started
 * graphics module. Objects come from the legacy factory, take their fields from byte records built
 * in memory or by hand, and are joined through m_pHook and m_pNode before a life starts or
 * updates. The results are read from the node's matrix, the geometries' flags, the sky node and
 * the renderer. The fixture owns what Make creates and must destroy it before the module stops.
 */
#include "KCharacterTestHelpers.h"

#include "Legacy/Gameplay/Characters/CKHkScenery.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Legacy/Scene/KSceneModule.h"

namespace
{
// The graphics module with its renderer and screen; the hooks and their
// nodes are made by the factory (nodes then have frames).
class CKHkSceneryTest : public ::testing::Test, protected KSceneModule
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        ASSERT_NO_FATAL_FAILURE(StartModule());
        m_pRenderer = m_pModule->GetRenderer();
        ASSERT_TRUE(m_pRenderer && m_pRenderer->GetScreen());
        m_pfnOldFrameTime = KGetLegacyGameLayer().m_pfnFrameTime;
        // A fixed frame time makes the steps countable: a rate of 1 a second moves 0.02 a frame.
        // The old function is kept and put back in TearDown, since the game layer outlives the
        // test.
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        // The newest object goes first, and all go before StopModule, while the module that their
        // frames need is still running.
        for (auto it = m_vMade.rbegin(); it != m_vMade.rend(); ++it)
            oGetLegacyFactory()->Destroy(*it);
        KGetLegacyGameLayer().m_pfnFrameTime = m_pfnOldFrameTime;
        StopModule();
    }
    template<class T>
    T* Make(int a_iCategory, int a_iClassId)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(a_iCategory, a_iClassId);
        // Recorded before the cast, so an object of an unexpected type, for which Make returns
        // null, is still destroyed in TearDown.
        m_vMade.push_back(p);
        return dynamic_cast<T*>(p);
    }
    template<class T>
    int LoadFrom(T* a_pObject, const std::vector<std::uint8_t>& a_rRecord, int a_iKind = KSaveLevel)
    {
        KMemBytes oBytes(a_rRecord);
        // The record ends at the last byte given, so a vector shortened by one byte reads as a cut
        // record.
        oBytes.m_oFile.SetRecordEnd(std::int64_t(a_rRecord.size()));
        return a_pObject->Load(&oBytes.m_oFile, a_iKind);
    }

    CRenderer* m_pRenderer = nullptr;
    CKTime m_oTime;
    float (*m_pfnOldFrameTime)() = nullptr;
    std::vector<IKBaseClass*> m_vMade;
};
} // namespace

TEST_F(CKHkSceneryTest, TheBackgroundScalesByTheFarDistanceAndFollowsTheCameraByItsFactor)
{
    auto* pBackGround = Make<CKHkBackGround>(2, 209);
    ASSERT_NE(nullptr, pBackGround);
    // Without the follow factor in the record it is 1; with it, as read.
    EXPECT_EQ(1, LoadFrom(pBackGround, oLegacyBackGroundData({})));
    EXPECT_EQ(1.0f, pBackGround->m_fFollow);
    EXPECT_EQ(1, LoadFrom(pBackGround, oLegacyBackGroundData({}, 0.001f)));
    EXPECT_EQ(0.001f, pBackGround->m_fFollow);
    // One byte of the optional factor is missing. A factor that is wholly absent defaults to 1,
    // but one that is partly there fails the load.
    std::vector<std::uint8_t> vCut = oLegacyBackGroundData({}, 0.5f);
    vCut.pop_back();
    EXPECT_EQ(0, LoadFrom(pBackGround, vCut));

    // Set by hand, so the rest doesn't depend on what the failed load left behind.
    pBackGround->m_fFollow = 0.001f;
    pBackGround->m_pNode = Make<CNode>(11, 3);
    CScreen* pScreen = m_pRenderer->GetScreen();
    pScreen->SetFarClipPlane(500.0f, 500.0f);
    CSGMovable* pView = pScreen->GetViewNode();
    ASSERT_NE(nullptr, pView);
    SetNodeMatrixPosition(pView, {10.0f, 20.0f, -40.0f});
    // The new camera position is carried through the frame hierarchy from its root before the life
    // reads it; the assert below shows that it arrived.
    GfxFrameUpdateHierarchyMatrices(GfxFrameGetRoot(pView->GetFrame()));
    ASSERT_EQ(10.0f, pView->GetPosition().x);
    CKHkBackGroundLife oLife;
    oLife.m_pHook = pBackGround;
    oLife.Update(&m_oTime);
    // Fraction 0.001 x 500 = 0.5: the backdrop sits at half the camera's
    // position, scaled by 500.
    EXPECT_FLOAT_EQ(500.0f, pBackGround->m_fFar);
    EXPECT_FLOAT_EQ(0.5f, pBackGround->m_fFraction);
    const GfxMatrix& rModel = pBackGround->m_pNode->GetFrame()->m_oModel;
    EXPECT_FLOAT_EQ(5.0f, rModel.m_vPos.x);
    EXPECT_FLOAT_EQ(10.0f, rModel.m_vPos.y);
    EXPECT_FLOAT_EQ(-20.0f, rModel.m_vPos.z);
    EXPECT_FLOAT_EQ(500.0f, rModel.m_vRight.x);
    EXPECT_FLOAT_EQ(500.0f, rModel.m_vUp.y);
    EXPECT_FLOAT_EQ(500.0f, rModel.m_vAt.z);
    EXPECT_EQ(0.0f, rModel.m_vRight.y);
    // Scaled and moved, the matrix is no longer the identity, so the flag that says so must be
    // clear.
    EXPECT_EQ(0u, rModel.m_uFlags & GfxMatrixIdentity);
}

TEST_F(CKHkSceneryTest, TheBackgroundsGeometriesKeepRenderModeZero)
{
    auto* pBackGround = Make<CKHkBackGround>(2, 209);
    auto* pNode = Make<CNode>(11, 3);
    auto* pFirst = Make<CGeometry>(10, 2);
    auto* pSecond = Make<CGeometry>(10, 2);
    ASSERT_TRUE(pBackGround && pNode && pFirst && pSecond);
    // Both geometries start with a nonzero draw list and different low bits, so the zero found
    // after Start must have been written by it.
    pFirst->m_uFlags = 0x1 | (1u << 4);
    pSecond->m_uFlags = 0x8 | (2u << 4);
    // The second geometry is reached through m_pNext alone, which shows that Start walks the whole
    // chain.
    pFirst->m_pNext = pSecond;
    pNode->m_pGeometries = pFirst;
    pBackGround->m_pNode = pNode;
    CKHkBackGroundLife oLife;
    oLife.m_pHook = pBackGround;
    oLife.Start();
    for (const CGeometry* p : {pFirst, pSecond})
    {
        EXPECT_EQ(0u, p->m_uFlags & CGeometry::FlagDrawListMask);
        EXPECT_TRUE(p->IsDrawListFixed());
    }
    // TearDown destroys the geometries before the node, as they were made later. Without this the
    // node would go while still pointing at them.
    pNode->m_pGeometries = nullptr;
}

TEST_F(CKHkSceneryTest, TheSkyRampsItsColoursAndIntensityOnlyWhileItRuns)
{
    auto* pSky = Make<CKHkSky>(2, 163);
    auto* pNode = Make<CSkyNodeFx>(11, 25);
    auto* pLife = Make<CKHkSkyLife>(3, 112);
    ASSERT_TRUE(pSky && pNode && pLife);
    pSky->m_pNode = pNode;
    ASSERT_EQ(1, LoadFrom(pLife, oLegacySkyLifeData(oLegacyNoRef, oLegacyNoRef, 0, 0xFF203040u, 0x80102030u)));
    pLife->m_pHook = pSky;
    EXPECT_EQ(0xFF203040u, pLife->m_oRampA.m_uCurrent);
    EXPECT_EQ(0x80102030u, pLife->m_oRampB.m_uTarget);
    EXPECT_EQ(1.0f, pLife->m_fValue);
    pLife->Start();

    // Bit 2 clear: the renderer and the sky are left alone.
    m_pRenderer->ClearBackgroundChanged();
    pLife->Update(&m_oTime);
    EXPECT_FALSE(m_pRenderer->IsBackgroundChanged());
    EXPECT_EQ(0u, m_pRenderer->GetSecondColour());

    // Running with equal ramps: the colours go over once, then nothing
    // changes.
    pLife->m_u32Flags |= CKHkSkyLife::FlagRuns;
    pLife->Update(&m_oTime);
    // The background colour drops the alpha byte of colour A, while the second colour keeps all 32
    // bits.
    EXPECT_EQ(0x203040u, m_pRenderer->GetBackgroundColour());
    EXPECT_EQ(0xFF203040u, m_pRenderer->GetSecondColour());
    // Colour B, 0x80102030, reaches the sky node with red in its lowest byte (0x30) and alpha in
    // its highest (0x80).
    EXPECT_EQ(0x30u, pNode->m_oVertexColour.m_uRed);
    EXPECT_EQ(0x80u, pNode->m_oVertexColour.m_uAlpha);
    EXPECT_TRUE(pNode->m_uFlags & CSkyNodeFx::FlagWriteColours);
    m_pRenderer->ClearBackgroundChanged();
    // The renderer's mark and the node's flag are both cleared by hand, so either one set after
    // the next frame would mean a needless rewrite.
    pNode->m_uFlags = std::uint16_t(pNode->m_uFlags & ~CSkyNodeFx::FlagWriteColours);
    pLife->Update(&m_oTime);
    EXPECT_FALSE(m_pRenderer->IsBackgroundChanged());
    EXPECT_FALSE(pNode->m_uFlags & CSkyNodeFx::FlagWriteColours);

    // New targets: colour A moves as the colour mover does (at most 1 x
    // 0.02 x 255 a frame, the fraction carried), the intensity by 0.02 a
    // frame, landing on 0.5.
    pLife->SetTargets(0xFF203040u + 100u, 0x80102030u, 0.5f);
    // A copy of the ramp taken after SetTargets is stepped by the mover itself, which gives the
    // expected colour without touching the life's own ramp.
    CKColourFader oExpected = pLife->m_oRampA;
    const std::uint32_t uFirst = MoveColorTowards(oExpected, 0.02f);
    ASSERT_NE(0xFF203040u, uFirst);
    pLife->Update(&m_oTime);
    EXPECT_EQ(uFirst & 0xFFFFFFu, m_pRenderer->GetBackgroundColour());
    EXPECT_EQ(uFirst, m_pRenderer->GetSecondColour());
    EXPECT_TRUE(m_pRenderer->IsBackgroundChanged());
    EXPECT_FLOAT_EQ(0.98f, pLife->m_fValue);
    EXPECT_FLOAT_EQ(0.98f, pNode->m_fIntensity);
    // Enough frames for both: 100 colour steps at 5.1 a frame take 20, and 0.5 of intensity at
    // 0.02 takes 25. The low byte ends at 0x40 + 100 = 0xA4, and the frames left over must not
    // carry either value past its target.
    for (int i = 0; i < 30; ++i)
        pLife->Update(&m_oTime);
    EXPECT_EQ(0x2030A4u, m_pRenderer->GetBackgroundColour());
    EXPECT_EQ(0.5f, pLife->m_fValue);
    // Restart takes the loaded colours back.
    pLife->Restart();
    EXPECT_EQ(0xFF203040u, pLife->m_oRampA.m_uTarget);
    EXPECT_EQ(1.0f, pLife->m_fValueTarget);
}

TEST_F(CKHkSceneryTest, ASkyLifeReadsItsColoursFromLevelRecordsOnly)
{
    auto* pLife = Make<CKHkSkyLife>(3, 112);
    ASSERT_NE(nullptr, pLife);
    ASSERT_EQ(1, LoadFrom(pLife, oLegacySkyLifeData(oLegacyNoRef, oLegacyNoRef, 0, 0x11223344u, 0x55667788u)));
    // A save holds nothing for a sky life: another kind reads nothing and
    // keeps the colours.
    for (int iKind : {1, 4, 6})
    {
        // The record is empty, so a result of 1 means that no byte was asked for.
        EXPECT_EQ(1, LoadFrom(pLife, {}, iKind)) << iKind;
        EXPECT_EQ(0x11223344u, pLife->m_u32ColourA) << iKind;
    }
    std::vector<std::uint8_t> vCut = oLegacySkyLifeData(oLegacyNoRef, oLegacyNoRef, 0, 1, 2);
    vCut.pop_back();
    EXPECT_EQ(0, LoadFrom(pLife, vCut));
}
