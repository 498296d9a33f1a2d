/*
 * Loads a glow node with its particle geometry from records built in memory, then traverses the
 * node frame by frame and checks what it leaves behind. Results show up in the particle tank's
 * shared size and colour, in its per-sprite channels, and in the log of a fake engine that stands
 * in for the real effects. The fixture's loader sets the geometry pointer that the tank and sprite
 * readers depend on, so a successful load comes first in every test. The cases cover fading by
 * viewing angle, flicker and its random numbers, entity transforms and records that must fail to
 * load.
 */
#include "../KSceneTestHelpers.h"
#include "KFxTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CGlowNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <algorithm>
#include <set>

namespace
{
using KGlowLog = std::vector<std::string>;

// The root and a glow "Halo" (11, 11) at a position, with a particle
// geometry of four sprites (positions, sizes, rotations, colours); the
// viewer is at the origin (no screen).
class CGlowNodeFxTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the settings carry the name the glow looks up in its
        // first frame: node name "Halo" plus " - (0)".
        KSceneTest::SetUp();
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oEngine.AddSettings("Halo - (0)");
    }
    void TearDown() override
    {
        // The registry outlives the fixture, so the pointer to m_oManager is cleared before that
        // member is destroyed.
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KSceneTest::TearDown();
    }
    // The record comes in by value, so a caller can load changed copies of one record in turn.
    // Gives null when the level does not load, and m_pGeometry then keeps its earlier value.
    CGlowNodeFx* Load(oSLegacyGlowRecord a_oGlow, float a_fX = 0.0f)
    {
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 2.0f};
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_uFlags = 0x80;
        oGeometry.m_vBlock = oLegacyParticleBlock(GfxTankPosition | GfxTankSize | GfxTankRotation | GfxTankColour, 4,
                                                  4, afSphere, {});
        // The leaf is rebuilt from its flags and a_fX alone; anything else a test puts into
        // m_oLeaf is lost here.
        a_oGlow.m_oLeaf = KSceneLeaf(oLegacyRef(11, 1), oLegacyNoRef, a_oGlow.m_oLeaf.m_uFlags, a_fX);
        a_oGlow.m_uGeometry = oLegacyRef(10, 1);
        a_oGlow.m_sName = "Halo";
        if (LoadLevel({{11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 11))}},
                       {11, 11, 1, 2, 0, {oLegacyGlowData(a_oGlow)}},
                       {10, 1, 1, 2, 0, {oLegacyGeometryData(oGeometry)}}})
            != 1)
            return nullptr;
        m_pGeometry = Object<CParticleGeometry>(10, 1);
        return Object<CGlowNodeFx>(11, 11);
    }
    GfxParticleTank* Tank() const { return GfxParticleTankGet(m_pGeometry->GetAtomic()); }
    // T must be the element type of the channel, and the channel one of the four that Load asks
    // for, since the cast checks neither.
    template<class T>
    T& Sprite(std::uint32_t a_uChannel, int a_i) const
    {
        GfxTankChannel o{nullptr, 0};
        GfxGetTypedArray(m_pGeometry->GetAtomic(), &o, a_uChannel, 0);
        // The stride counts bytes, so the step is taken on a byte pointer before the cast: sprite
        // 2 starts two strides after the first.
        return *reinterpret_cast<T*>(static_cast<unsigned char*>(o.m_pData) + std::size_t(a_i) * o.m_iStride);
    }
    void Frame(CGlowNodeFx* a_pGlow)
    {
        // The counter moves before the traverse, so that every call counts as a new frame.
        ++KSceneFrameCounter();
        a_pGlow->Traverse(nullptr, nullptr);
    }

    CDefaultGameManager m_oManager;
    // Null until the first successful Load; Tank and Sprite follow it without a check.
    CParticleGeometry* m_pGeometry = nullptr;
    KFxFakeEngine m_oEngine;
};
} // namespace

TEST_F(CGlowNodeFxTest, PerPointGlowsFadeWithTheViewingAngleAndBindOneEntityEach)
{
    oSLegacyGlowRecord oGlow;
    oGlow.m_oLeaf.m_uFlags = CGlowNodeFx::FlagViewDependent | CGlowNodeFx::FlagPerPointNormals
                             | CGlowNodeFx::FlagScaleSize | CGlowNodeFx::FlagScaleAlpha | CGlowNodeFx::FlagRotate;
    oGlow.m_fSize = 2.0f;
    oGlow.m_uColour = 0xC8030201u; // alpha 200
    // Head-on, side-on, at 0.8 and facing away.
    oGlow.m_vPoints = {{0.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 5.0f}};
    // The fade is the square of the cosine t between the view direction and the normal, and 0
    // unless the normal faces the viewer. The points give t = -1, 0, -0.8 and 1, so the factors
    // are 1, 0, 0.64 and 0. Point 2 then has size 2 * 0.64 = 1.28 and alpha 200 * 0.64 = 128.
    oGlow.m_vNormals = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -0.6f, -0.8f}, {0.0f, 0.0f, 1.0f}};
    CGlowNodeFx* pGlow = Load(oGlow);
    ASSERT_NE(nullptr, pGlow);
    EXPECT_EQ(4u, pGlow->GetPointCount());
    // Prepared: the shared size and colour, the points in the sprites, the
    // per-sprite colours.
    EXPECT_EQ(2.0f, Tank()->m_afSize[1]);
    EXPECT_EQ(200, Tank()->m_oColour.m_uAlpha);
    EXPECT_EQ(5.0f, Sprite<GfxVector3>(GfxTankPosition, 1).x);
    EXPECT_EQ(200, Sprite<GfxRGBA>(GfxTankColour, 3).m_uAlpha);
    // Loading alone makes no engine call; the entities are created by the first drawn frame.
    EXPECT_TRUE(m_oEngine.TakeLog().empty());

    Frame(pGlow);
    EXPECT_FLOAT_EQ(2.0f, Sprite<float>(GfxTankSize, 0));
    EXPECT_EQ(200, Sprite<GfxRGBA>(GfxTankColour, 0).m_uAlpha);
    EXPECT_FLOAT_EQ(3.1415927f, Sprite<float>(GfxTankRotation, 0));
    EXPECT_EQ(0.0f, Sprite<float>(GfxTankSize, 1));
    EXPECT_EQ(0, Sprite<GfxRGBA>(GfxTankColour, 1).m_uAlpha);
    EXPECT_EQ(0.0f, Sprite<float>(GfxTankRotation, 1));
    EXPECT_NEAR(2.0f * 0.64f, Sprite<float>(GfxTankSize, 2), 1e-5f);
    EXPECT_EQ(128, Sprite<GfxRGBA>(GfxTankColour, 2).m_uAlpha);
    EXPECT_EQ(0, Sprite<GfxRGBA>(GfxTankColour, 3).m_uAlpha);
    EXPECT_TRUE(pGlow->IsRunning());
    // One lookup serves all four points, while creating, spawning and activating happen per point.
    // Points 1 and 3 get their entity too, although their alpha is 0.
    EXPECT_EQ((KGlowLog{"Find Halo - (0)", "Create", "Spawn 1", "Activate 1", "Create", "Spawn 2", "Activate 2",
                        "Create", "Spawn 3", "Activate 3", "Create", "Spawn 4", "Activate 4"}),
              m_oEngine.TakeLog());
    Frame(pGlow);
    EXPECT_EQ((KGlowLog{"Activate 1", "Activate 2", "Activate 3", "Activate 4"}), m_oEngine.TakeLog());

    // Not drawn: the engine effects restart with mode 0 once; drawn again,
    // they are activated again.
    pGlow->m_uFlags |= CSGLeaf::FlagHidden;
    Frame(pGlow);
    Frame(pGlow);
    EXPECT_EQ((KGlowLog{"Restart 1 0", "Restart 2 0", "Restart 3 0", "Restart 4 0"}), m_oEngine.TakeLog());
    EXPECT_FALSE(pGlow->IsRunning());
    // The hidden flag is still set here, so the four new entries show that m_bForced overrides it.
    pGlow->m_bForced = true;
    Frame(pGlow);
    EXPECT_EQ(4u, m_oEngine.TakeLog().size());
    // Disabling wins over m_bForced, which is still true. The four entries are one per entity, and
    // the next frame adds none because the effects are already off.
    pGlow->m_bEnabled = false;
    Frame(pGlow);
    EXPECT_EQ(4u, m_oEngine.TakeLog().size());
    Frame(pGlow);
    EXPECT_TRUE(m_oEngine.TakeLog().empty());
}

// Without per-point normals the node's own x axis serves as the normal, and the result goes to the
// tank's shared size and colour instead of the sprite channels.
TEST_F(CGlowNodeFxTest, ASingleGlowTurningAwayKeepsWhatItHadWhenLastFacingTheViewer)
{
    oSLegacyGlowRecord oGlow;
    oGlow.m_oLeaf.m_uFlags = CGlowNodeFx::FlagViewDependent | CGlowNodeFx::FlagScaleSize | CGlowNodeFx::FlagScaleAlpha;
    oGlow.m_fSize = 4.0f;
    oGlow.m_uColour = 0x64FFFFFFu; // alpha 100
    oGlow.m_vPoints = {{0.0f, 0.0f, 0.0f}};
    // At x = -5 the node's x axis points at the viewer: t = -1.
    CGlowNodeFx* pGlow = Load(oGlow, -5.0f);
    ASSERT_NE(nullptr, pGlow);
    Frame(pGlow);
    EXPECT_FLOAT_EQ(4.0f, Tank()->m_afSize[0]);
    EXPECT_EQ(100, Tank()->m_oColour.m_uAlpha);
    // At 45 degrees: a = 0.5.
    SetNodeMatrixPosition(pGlow, {-5.0f, 0.0f, 5.0f});
    // The new position has to reach the world matrix before the frame, as the viewing angle is
    // taken in world space. From the origin the direction is (-1, 0, 1) / 1.414, so t = -0.707 and
    // its square 0.5 halves both size 4 and alpha 100.
    pGlow->UpdateWorldMatrix();
    Frame(pGlow);
    EXPECT_NEAR(2.0f, Tank()->m_afSize[0], 1e-3f);
    EXPECT_NEAR(50, int(Tank()->m_oColour.m_uAlpha), 1);
    // The exact byte is kept because the check above allows a difference of 1, while the last one
    // must show no change at all.
    const std::uint8_t uAlpha = Tank()->m_oColour.m_uAlpha;
    // Facing away: left as it was.
    SetNodeMatrixPosition(pGlow, {5.0f, 0.0f, 0.0f});
    // Now t = 1, whose square is also 1. The sign has to be tested before squaring, or the glow
    // would jump back to size 4 and alpha 100.
    pGlow->UpdateWorldMatrix();
    Frame(pGlow);
    EXPECT_NEAR(2.0f, Tank()->m_afSize[0], 1e-3f);
    EXPECT_EQ(uAlpha, Tank()->m_oColour.m_uAlpha);
}

TEST_F(CGlowNodeFxTest, FlickerSpreadsTheAlphaAndJittersTheSizeByOneFactor)
{
    oSLegacyGlowRecord oGlow;
    oGlow.m_oLeaf.m_uFlags = CGlowNodeFx::FlagFlicker | CGlowNodeFx::FlagOneJitterFactor;
    oGlow.m_fSize = 2.0f;
    oGlow.m_uColour = 0x10203040u;
    oGlow.m_vPoints = {{0.0f, 0.0f, 0.0f}};
    // The settings give alphas of 100 - 20 to 100 + 20 and sizes of 2 * (1 - 0.5) to 2 * (1 +
    // 0.5), that is 80 to 120 and 1 to 3.
    oGlow.m_fFlickerChance = 0.0f; // a flicker on every draw
    oGlow.m_uFlickerBase = 100;
    oGlow.m_uFlickerRange = 20;
    oGlow.m_fSizeJitterChance = 0.0f;
    oGlow.m_fSizeJitter = 0.5f;
    CGlowNodeFx* pGlow = Load(oGlow);
    ASSERT_NE(nullptr, pGlow);
    // A fixed seed makes the 300 draws the same on every run, so the checks near the ends of the
    // ranges cannot fail by chance.
    KFxSRand(3);
    int iLowest = 255, iHighest = 0;
    float fLowest = 10.0f, fHighest = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        Frame(pGlow);
        iLowest = std::min<int>(iLowest, Tank()->m_oColour.m_uAlpha);
        iHighest = std::max<int>(iHighest, Tank()->m_oColour.m_uAlpha);
        // With FlagOneJitterFactor both size values are scaled by the same factor, so the sprite
        // keeps its shape.
        EXPECT_EQ(Tank()->m_afSize[0], Tank()->m_afSize[1]);
        fLowest = std::min(fLowest, Tank()->m_afSize[0]);
        fHighest = std::max(fHighest, Tank()->m_afSize[0]);
        // Flicker replaces the alpha alone; red, the lowest byte of the colour, stays 0x40.
        EXPECT_EQ(0x40, Tank()->m_oColour.m_uRed);
    }
    EXPECT_GE(iLowest, 80);
    EXPECT_LE(iHighest, 120);
    // The inner bounds show that the draws spread over nearly the whole range, on both sides of
    // the base.
    EXPECT_LT(iLowest, 85);
    EXPECT_GT(iHighest, 115);
    EXPECT_GE(fLowest, 1.0f);
    EXPECT_LE(fHighest, 3.0f);
    EXPECT_LT(fLowest, 1.2f);
    EXPECT_GT(fHighest, 2.8f);
    // Chance 1.0: only the draw 32767 flickers, so the colour's own alpha
    // stays (almost always).
    pGlow->m_fFlickerChance = 1.0f;
    pGlow->m_fSizeJitterChance = 1.0f;
    Frame(pGlow);
    // Alpha and size return to the values of the record, so a jitter starts from the glow's own
    // size and does not build on the last frame's.
    EXPECT_EQ(0x10, Tank()->m_oColour.m_uAlpha);
    EXPECT_EQ(2.0f, Tank()->m_afSize[0]);
}

// A flickering glow draws its alpha and size from the effects' own sequence:
// the game's sequence (oRand) reads on as if no frame had been drawn, so a
// pick of the game does not depend on how many frames came before it.
TEST_F(CGlowNodeFxTest, FlickerTakesNoNumberOfTheGamesSequence)
{
    oSLegacyGlowRecord oGlow;
    oGlow.m_oLeaf.m_uFlags = CGlowNodeFx::FlagFlicker;
    oGlow.m_fSize = 2.0f;
    oGlow.m_uColour = 0x10203040u;
    oGlow.m_vPoints = {{0.0f, 0.0f, 0.0f}};
    oGlow.m_fFlickerChance = 0.0f;
    oGlow.m_uFlickerBase = 100;
    oGlow.m_uFlickerRange = 20;
    oGlow.m_fSizeJitterChance = 0.0f;
    oGlow.m_fSizeJitter = 0.5f;
    CGlowNodeFx* pGlow = Load(oGlow);
    ASSERT_NE(nullptr, pGlow);
    oSRand(5);
    // Holds the same seed as oSRand, so oRandomDraw steps through a private copy of the game's
    // sequence for comparison.
    std::uint32_t uGame = 5;
    // More than one alpha proves that numbers were drawn; without that, the comparison below would
    // pass even for a glow that never flickers.
    std::set<int> oAlphas;
    for (int i = 0; i < 20; ++i)
    {
        Frame(pGlow);
        oAlphas.insert(Tank()->m_oColour.m_uAlpha);
    }
    EXPECT_GT(oAlphas.size(), 1u); // it did flicker
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(oRandomDraw(uGame), oRand()) << i;
}

TEST_F(CGlowNodeFxTest, EntitiesFaceTheirWorldNormalsAndAShortRecordFails)
{
    oSLegacyGlowRecord oGlow;
    // The world normals are computed by the view-dependent update.
    oGlow.m_oLeaf.m_uFlags =
        CGlowNodeFx::FlagViewDependent | CGlowNodeFx::FlagPerPointNormals | CGlowNodeFx::FlagNodeSpace;
    oGlow.m_vPoints = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
    // The second normal has length 2 on purpose, to reach the fallback to identity axes.
    oGlow.m_vNormals = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};
    CGlowNodeFx* pGlow = Load(oGlow, 10.0f);
    ASSERT_NE(nullptr, pGlow);
    Frame(pGlow);
    // Node-space points are moved to the world in the sprites.
    EXPECT_EQ(11.0f, Sprite<GfxVector3>(GfxTankPosition, 0).x);
    ASSERT_EQ(2u, pGlow->GetFxEntities().size());
    const GfxMatrix oFirst = pGlow->GetFxTransform(pGlow->GetFxEntities()[0]);
    // The entity's transform keeps the point in node space (x = 1), while the sprite above holds
    // the world position 10 + 1 = 11.
    EXPECT_EQ(1.0f, oFirst.m_vPos.x);
    EXPECT_EQ(1.0f, oFirst.m_vAt.x);
    EXPECT_NEAR(-1.0f, oFirst.m_vRight.z, 1e-3f);
    // A normal without unit length: identity axes.
    const GfxMatrix oSecond = pGlow->GetFxTransform(pGlow->GetFxEntities()[1]);
    EXPECT_EQ(6.0f, oSecond.m_vPos.z);
    // The value 1, not 2, shows that the axis comes from the identity and not from the long
    // normal.
    EXPECT_EQ(1.0f, oSecond.m_vAt.z);
    EXPECT_EQ(1.0f, oSecond.m_vRight.x);

    // A point count larger than the record, and a cut record, fail.
    oSLegacyGlowRecord oHuge = oGlow;
    // The record claims 268435456 points but holds two, so the load must fail instead of reading
    // on.
    oHuge.m_iStoredCount = 0x10000000;
    EXPECT_EQ(nullptr, Load(oHuge));
    oSLegacyGlowRecord oNoNormals = oGlow;
    // The flags still promise a normal per point, so the data ends where the normals should begin.
    oNoNormals.m_vNormals.clear();
    EXPECT_EQ(nullptr, Load(oNoNormals));
}

// The normal is used at its stored length: t = -2 gives a factor of 4 and an alpha of 200 * 4 =
// 800. It has to be limited before it becomes a byte, as 800 would wrap to 32 and leave the glow
// almost invisible.
TEST_F(CGlowNodeFxTest, ANormalLongerThanOneHoldsTheScaledAlphaAtFull)
{
    oSLegacyGlowRecord oGlow;
    oGlow.m_oLeaf.m_uFlags =
        CGlowNodeFx::FlagViewDependent | CGlowNodeFx::FlagPerPointNormals | CGlowNodeFx::FlagScaleAlpha;
    oGlow.m_uColour = 0xC8000000u; // alpha 200
    oGlow.m_vPoints = {{0.0f, 0.0f, 5.0f}};
    oGlow.m_vNormals = {{0.0f, 0.0f, -2.0f}}; // attenuation 4
    CGlowNodeFx* pGlow = Load(oGlow);
    ASSERT_NE(nullptr, pGlow);
    Frame(pGlow);
    EXPECT_EQ(255, Sprite<GfxRGBA>(GfxTankColour, 0).m_uAlpha);
}
