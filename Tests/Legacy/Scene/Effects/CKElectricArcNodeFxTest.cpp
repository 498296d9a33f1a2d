#include "KFxSpriteTestHelpers.h"

#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CKElectricArcNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <cmath>

namespace
{
// The root, a node "Spark" (11, 3) with a particle geometry of 32 sprites
// (matrices, colours, texture rectangles) and an arc on it (12, 89);
// legacy frames of 0.05 s; the camera looks down +z (no camera service).
class CKElectricArcNodeFxTest : public KFxSpriteTest
{
protected:
    void SetUp() override
    {
        KFxSpriteTest::SetUp();
        m_pArc = LoadSprites<CKElectricArcNodeFx>(89, "Spark", GfxTankMatrix | GfxTankColour | GfxTankTexRect, 32);
        ASSERT_NE(nullptr, m_pArc);
        m_oParams.m_fDuration = 100.0f;
        m_oParams.m_uArcCount = 1;
        m_pArc->SetParams(&m_oParams);
    }
    void Frame()
    {
        m_oTime.Update();
        m_pArc->Update(&m_oTime);
    }
    static float Length(const GfxVector3& a_r) { return std::sqrt(a_r.x * a_r.x + a_r.y * a_r.y + a_r.z * a_r.z); }

    CKElectricArcNodeFx* m_pArc = nullptr;
    CSElectricArcFxParams m_oParams;
};
} // namespace

TEST_F(CKElectricArcNodeFxTest, AnArcFadesByItsDecrementAndComesBackAtFullAlphaBetweenNewEnds)
{
    // A disc of radius 2 about (1, 2, 3) across the y axis.
    m_oParams.m_uFlags = 3;
    m_oParams.m_afCentre[0] = 1.0f;
    m_oParams.m_afCentre[1] = 2.0f;
    m_oParams.m_afCentre[2] = 3.0f;
    m_oParams.m_fRadius = 2.0f;
    m_oParams.m_uAlphaReset = 200;
    m_oParams.m_uAlphaThreshold = 50;
    m_oParams.m_uAlphaDecrement = 30;
    m_oParams.m_uRed = 10;
    KFxSRand(3);
    m_pArc->Start();
    // Run until the first reset.
    for (int i = 0; i < 10 && m_pArc->GetArc(0).m_uAlpha != 200; ++i)
        Frame();
    ASSERT_EQ(200, m_pArc->GetArc(0).m_uAlpha);
    std::vector<int> vAlphas{200};
    const GfxVector3 vFirstB = m_pArc->GetArc(0).m_vB;
    for (int i = 0; i < 6; ++i)
    {
        Frame();
        vAlphas.push_back(Channel<GfxRGBA>(GfxTankColour)[0].m_uAlpha);
        if (i < 5)
        {
            // Between resets the arc keeps its ends.
            EXPECT_EQ(vFirstB.x, m_pArc->GetArc(0).m_vB.x);
            EXPECT_EQ(vFirstB.z, m_pArc->GetArc(0).m_vB.z);
        }
    }
    EXPECT_EQ((std::vector<int>{200, 170, 140, 110, 80, 50, 200}), vAlphas);
    EXPECT_EQ(10, Channel<GfxRGBA>(GfxTankColour)[0].m_uRed);
    // New ends: on the disc, radius 2 from the centre in the plane y = 2.
    const CKElectricArcNodeFx::SArc& rArc = m_pArc->GetArc(0);
    EXPECT_NE(vFirstB.x, rArc.m_vB.x);
    EXPECT_EQ(1.0f, rArc.m_vA.x);
    EXPECT_NEAR(2.0f, rArc.m_vB.y, 1e-5f);
    EXPECT_NEAR(2.0f, std::hypot(rArc.m_vB.x - 1.0f, rArc.m_vB.z - 3.0f), 1e-4f);
    EXPECT_EQ(1, Tank()->m_iCount);
}

TEST_F(CKElectricArcNodeFxTest, TimedFramesCycleThroughEveryIndexUpToTheCount)
{
    m_oParams.m_uFrameCount = 4;
    m_oParams.m_uFlags = CSElectricArcFxParams::FlagTimedFrames;
    m_oParams.m_fFramePeriod = 0.0f;
    m_oParams.m_uAlphaReset = 200;
    m_pArc->Start();
    std::vector<int> vFrames;
    for (int i = 0; i < 40 && vFrames.size() < 7; ++i)
    {
        Frame();
        const int iFrame = m_pArc->GetArc(0).m_uFrame;
        if (vFrames.empty() || vFrames.back() != iFrame)
            vFrames.push_back(iFrame);
        // The texture rectangle of the frame, in quarters.
        const float* pRect = Channel<float>(GfxTankTexRect);
        EXPECT_EQ(float(iFrame) / 4.0f, pRect[0]);
        EXPECT_EQ(float(iFrame) / 4.0f, pRect[1]);
        EXPECT_EQ(0.0f, pRect[2]);
        EXPECT_EQ(float(iFrame + 1) / 4.0f, pRect[3]);
    }
    // From the drawn start, up by one to 4, then back to 0.
    ASSERT_EQ(7u, vFrames.size());
    for (std::size_t i = 1; i < vFrames.size(); ++i)
        EXPECT_EQ((vFrames[i - 1] + 1) % 5, vFrames[i]) << i;
}

TEST_F(CKElectricArcNodeFxTest, PathKindsPlaceTheSpriteBetweenTheEnds)
{
    struct SCase
    {
        const char* m_pName;
        std::uint8_t m_uFlags;
        float m_fWidth;
        GfxVector3 m_vA;
        GfxVector3 m_vB;
        float m_fWidthOut;
    };
    // Point 1 (0, 50, 0), point 2 (0, 0, 0), radius 4, width 10.
    const SCase aCases[] = {
        {"fixed", 0, 10.0f, {0, 50, 0}, {0, 0, 0}, 10.0f},
        {"relative width", CSElectricArcFxParams::FlagRelativeWidth, 10.0f, {0, 50, 0}, {0, 0, 0}, 5.0f},
        {"drop", 1, 10.0f, {0, 50, 0}, {0, -4, 0}, 10.0f},
        // Rails of height 0 along the axis: the two points.
        {"rails", 3 | (4 << 2), 10.0f, {0, 50, 0}, {0, 0, 0}, 10.0f},
    };
    m_oParams.m_afPoint1[1] = 50.0f;
    m_oParams.m_fRadius = 4.0f;
    m_oParams.m_uAlphaReset = 200;
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oParams.m_uFlags = r.m_uFlags;
        m_oParams.m_fWidth = r.m_fWidth;
        m_pArc->Start();
        Frame();
        const GfxMatrix& rM = Channel<GfxMatrix>(GfxTankMatrix)[0];
        const float fLength = r.m_vA.y - r.m_vB.y;
        EXPECT_NEAR((r.m_vA.y + r.m_vB.y) / 2.0f, rM.m_vPos.y, 1e-4f);
        EXPECT_NEAR(fLength, m_pArc->GetArc(0).m_fLength, 1e-4f);
        // Up along A - B by the length, right across it and the view by the
        // width, at unscaled.
        EXPECT_NEAR(fLength, rM.m_vUp.y, 1e-4f);
        EXPECT_NEAR(r.m_fWidthOut, Length(rM.m_vRight), 1e-4f);
        EXPECT_NEAR(0.0f, rM.m_vRight.y, 1e-5f);
        EXPECT_NEAR(1.0f, Length(rM.m_vAt), 1e-5f);
        EXPECT_EQ(0u, rM.m_uFlags);
        m_pArc->Stop();
    }
    // Kind 2 leaves the sprite as it is.
    GfxMatrix& rM = Channel<GfxMatrix>(GfxTankMatrix)[0];
    rM.m_vPos.x = 77.0f;
    m_oParams.m_uFlags = 2;
    m_pArc->Start();
    Frame();
    EXPECT_EQ(77.0f, Channel<GfxMatrix>(GfxTankMatrix)[0].m_vPos.x);
}

TEST_F(CKElectricArcNodeFxTest, PlaysItsDurationWithAtMostThirtyArcs)
{
    m_oEngine.AddSettings("Spark - ()");
    struct SCase
    {
        std::uint8_t m_uCount;
        int m_iPlayed;
    };
    for (const SCase& r : {SCase{0, 0}, SCase{40, 30}, SCase{30, 30}})
    {
        m_oParams.m_uArcCount = r.m_uCount;
        m_oParams.m_fDuration = 0.09f;
        m_pArc->Start();
        EXPECT_EQ(r.m_iPlayed, m_pArc->GetArcCount());
        Frame();
        EXPECT_EQ(r.m_iPlayed, Tank()->m_iCount);
        Frame();
        EXPECT_TRUE(m_pArc->IsPlaying());
        Frame();
        EXPECT_TRUE(m_pArc->IsIdle()) << int(r.m_uCount);
        EXPECT_TRUE(m_pArc->GetNode()->m_uFlags & CSGLeaf::FlagHidden);
    }
    EXPECT_EQ((std::vector<std::string>{"Find Spark - ()", "Create", "Spawn 1", "Activate 1", "Restart 1 1",
                                        "Activate 1", "Restart 1 1", "Activate 1", "Restart 1 1"}),
              m_oEngine.TakeLog());
    // Without a record an update stops it.
    m_pArc->Start();
    m_pArc->SetParams(nullptr);
    Frame();
    EXPECT_TRUE(m_pArc->IsIdle());
}
