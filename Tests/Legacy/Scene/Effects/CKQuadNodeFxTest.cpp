/*
 * Loads a quad drawn as a single particle, steps it in frames of 0.05 s and reads the result from
 * the particle tank, the node's hidden flag and the engine's log. The quad keeps pointers to its
 * parameters and to the position inside them and reads both at each update, so the tests steer it
 * by changing local variables between frames. The tank's channels are therefore checked after a
 * frame, not right after a change.
 */
#include "KFxSpriteTestHelpers.h"

#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <algorithm>
#include <limits>

namespace
{
// The root, a node "Glint" (11, 3) with a particle geometry of one particle
// (positions, sizes, rotations, colours) and a quad on it (12, 94); legacy
// frames of 0.05 s.
class CKQuadNodeFxTest : public KFxSpriteTest
{
protected:
    void SetUp() override
    {
        KFxSpriteTest::SetUp();
        // The flags choose the channels the tank gets; the tests read those four back, so dropping
        // one here leaves a later check without data.
        m_pQuad = LoadSprites<CKQuadNodeFx>(94, "Glint", GfxTankPosition | GfxTankSize | GfxTankRotation | GfxTankColour, 1);
        ASSERT_NE(nullptr, m_pQuad);
    }
    void Frame()
    {
        m_oTime.Update();
        m_pQuad->Update(&m_oTime);
    }

    CKQuadNodeFx* m_pQuad = nullptr;
};
} // namespace

TEST_F(CKQuadNodeFxTest, PreparedAsANeverCulledAdditiveWhiteSprite)
{
    EXPECT_EQ(m_pGeometry, m_pQuad->GetNode()->m_pGeometries);
    const GfxAtomic* pAtomic = m_pGeometry->GetAtomic();
    // A sphere of the largest float radius around the origin takes in the particle wherever its
    // position goes, so the bounds need no update as the quad moves.
    EXPECT_EQ(std::numeric_limits<float>::max(), pAtomic->m_oBoundingSphere.m_fRadius);
    EXPECT_EQ(0.0f, pAtomic->m_oBoundingSphere.m_vCentre.x);
    EXPECT_EQ(0x20u, m_pGeometry->m_uFlags & 0x30u);
    EXPECT_EQ(255, Tank()->m_oColour.m_uRed);
    EXPECT_EQ(255, Tank()->m_oColour.m_uAlpha);
    EXPECT_TRUE(m_pGeometry->m_uFlags & CGeometry::FlagWorldSpace);
}

TEST_F(CKQuadNodeFxTest, APlayingQuadFollowsItsPositionTurnsAndTakesItsColour)
{
    m_oEngine.AddSettings("Glint - ()");
    // The quad is given the address of this array, not its values, so the array has to live as
    // long as the quad is updated.
    float afPosition[3] = {1.0f, 2.0f, 3.0f};
    CSQuadFxParams oParams;
    oParams.m_fSizeX = 2.0f;
    oParams.m_fSizeY = 4.0f;
    oParams.m_pPosition = afPosition;
    oParams.m_fRotationSpeed = 2.0f;
    oParams.m_iRotationDirection = -1;
    oParams.m_oColour = {10, 20, 30, 40};
    m_pQuad->SetParams(&oParams);
    // Hidden beforehand, so that the check after Start proves that the start itself shows the
    // node.
    m_pQuad->GetNode()->m_uFlags |= CSGLeaf::FlagHidden;
    m_pQuad->Start();
    EXPECT_TRUE(m_pQuad->IsPlaying());
    EXPECT_EQ(1, Tank()->m_iCount);
    EXPECT_EQ(1.0f, Tank()->m_afTexValues[2]);
    EXPECT_FALSE(m_pQuad->GetNode()->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ((std::vector<std::string>{"Find Glint - ()", "Create", "Spawn 1", "Activate 1"}), m_oEngine.TakeLog());

    Frame();
    Frame();
    // Backwards at 2 radians a second for two frames of 0.05 s.
    EXPECT_NEAR(-0.2f, m_pQuad->GetAngle(), 1e-6f);
    // The quad's own angle and the tank's rotation must agree, since the tank holds the value that
    // is drawn.
    EXPECT_NEAR(-0.2f, Channel<float>(GfxTankRotation)[0], 1e-6f);
    afPosition[0] = 7.0f;
    // This third frame picks up the new x and also turns the quad by another -0.1, to -0.3.
    Frame();
    EXPECT_EQ(7.0f, Channel<GfxVector3>(GfxTankPosition)->x);
    EXPECT_EQ(3.0f, Channel<GfxVector3>(GfxTankPosition)->z);
    EXPECT_EQ(2.0f, Channel<float>(GfxTankSize)[0]);
    EXPECT_EQ(4.0f, Channel<float>(GfxTankSize)[1]);
    EXPECT_EQ(40, Channel<GfxRGBA>(GfxTankColour)->m_uAlpha);

    // Paused: hidden, engine restarted with mode 1; resumed without losing
    // the angle.
    m_pQuad->Pause();
    EXPECT_TRUE(m_pQuad->GetNode()->m_uFlags & CSGLeaf::FlagHidden);
    m_pQuad->Resume();
    EXPECT_FALSE(m_pQuad->GetNode()->m_uFlags & CSGLeaf::FlagHidden);
    // No update ran between the pause and the resume, so the angle is still that of three frames:
    // 3 * 0.05 * 2 * -1 = -0.3.
    EXPECT_NEAR(-0.3f, m_pQuad->GetAngle(), 1e-6f);
    EXPECT_EQ((std::vector<std::string>{"Restart 1 1", "Activate 1"}), m_oEngine.TakeLog());

    // A quad that does not turn.
    oParams.m_iRotationDirection = 0;
    // The direction works as a factor on the speed: at 0 the step is 0 and the angle reached so
    // far stays.
    Frame();
    EXPECT_NEAR(-0.3f, m_pQuad->GetAngle(), 1e-6f);

    m_pQuad->Stop();
    EXPECT_TRUE(m_pQuad->IsIdle());
    EXPECT_TRUE(m_pQuad->GetNode()->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ((std::vector<std::string>{"Restart 1 1"}), m_oEngine.TakeLog());
    // A new start turns from 0 again.
    m_pQuad->Start();
    // Read before any update, so the reset has to come from the start itself.
    EXPECT_EQ(0.0f, m_pQuad->GetAngle());
}

TEST_F(CKQuadNodeFxTest, RandomSizesScaleBothAxesByOneFactorWithinTheJitter)
{
    CSQuadFxParams oParams;
    oParams.m_fSizeX = 2.0f;
    oParams.m_fSizeY = 6.0f;
    oParams.m_uRandomSize = 1;
    oParams.m_fSizeJitter = 0.5f;
    m_pQuad->SetParams(&oParams);
    m_pQuad->Start();
    // A fixed seed makes the 200 sizes the same on each run, which the bounds on the extremes
    // below depend on.
    KFxSRand(7);
    // Both begin outside the possible range of 0.5 to 1.5, so the first sample replaces them.
    float fLowest = 10.0f, fHighest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Frame();
        const float* pSize = Channel<float>(GfxTankSize);
        const float fFactor = pSize[0] / 2.0f;
        // Dividing each axis by its own base size recovers its factor. A factor of 1.5 gives sizes
        // 3 and 9; separate draws for the axes would differ here.
        EXPECT_NEAR(fFactor, pSize[1] / 6.0f, 1e-5f);
        fLowest = std::min(fLowest, fFactor);
        fHighest = std::max(fHighest, fFactor);
    }
    EXPECT_GE(fLowest, 0.5f);
    EXPECT_LE(fHighest, 1.5f);
    // The samples must also come within 0.1 of both limits, otherwise a constant or too narrow
    // factor would pass.
    EXPECT_LT(fLowest, 0.6f);
    EXPECT_GT(fHighest, 1.4f);
    // Without parameters the particle is left as it is.
    m_pQuad->SetParams(nullptr);
    const float fBefore = Channel<float>(GfxTankSize)[0];
    Frame();
    EXPECT_EQ(fBefore, Channel<float>(GfxTankSize)[0]);
}
