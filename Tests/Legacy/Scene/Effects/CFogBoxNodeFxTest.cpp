#include "KFxNodeTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"

#include <cmath>

namespace
{
using KFogLog = std::vector<std::string>;

// A fog box "Mist" under the root at the origin: boxes at x = 0 and x = 20
// (the view planes keep x <= 10), two sprites a box, half extents (2, 1, 3),
// drawing into a particle geometry of eight sprites; the legacy time runs in
// steps of 0.1 s.
class CFogBoxNodeFxTest : public KFxNodeTest
{
protected:
    void SetUp() override
    {
        KFxNodeTest::SetUp();
        m_oEngine.AddSettings("Mist - (0)");
        m_oTime.Init(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.1f; };
        oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
        rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
        rPlanes.m_aPlanes[0].m_fDistance = 10.0f;
        rPlanes.m_uCount = 1;
    }
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        KFxNodeTest::TearDown();
    }
    static oSLegacyFogBoxRecord Record(std::uint8_t a_uDistribution, std::uint16_t a_uFlags = 0)
    {
        oSLegacyFogBoxRecord o;
        o.m_oLeaf.m_uFlags = std::uint16_t(a_uFlags | 0x18);
        o.m_uGeometry = oLegacyRef(10, 1);
        o.m_sNodeName = "Fog";
        o.m_vBoxPositions = {{0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}};
        o.m_uDistribution = a_uDistribution;
        o.m_uPerBox = 2;
        o.m_afExtent = {2.0f, 1.0f, 3.0f};
        o.m_afSpriteSize[0] = 3.0f;
        o.m_afSpriteSize[1] = 4.0f;
        o.m_sFxName = "Mist";
        if (a_uDistribution == CFogBoxNodeFx::Circle)
            o.m_vAngles = o.m_vAngularSpeeds = std::vector<float>(4, 0.0f);
        else
            o.m_vSprites.resize(4);
        return o;
    }
    CFogBoxNodeFx* Load(const oSLegacyFogBoxRecord& a_rRecord)
    {
        oSLegacyFogBoxRecord o = a_rRecord;
        o.m_oLeaf.m_uParent = EffectParent(false);
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_uFlags = 0x80;
        oGeometry.m_vBlock = oLegacyParticleBlock(GfxTankPosition | GfxTankColour, 8, 8, afSphere, {});
        if (LoadEffect(26, oLegacyFogBoxData(o), false, {{10, 1, 1, 2, 0, {oLegacyGeometryData(oGeometry)}}}) != 1)
            return nullptr;
        return Object<CFogBoxNodeFx>(11, 26);
    }
    GfxParticleTank* Tank() const { return GfxParticleTankGet(Object<CParticleGeometry>(10, 1)->GetAtomic()); }
    template<class T>
    T& Sprite(std::uint32_t a_uChannel, int a_i) const
    {
        GfxTankChannel o{nullptr, 0};
        GfxGetTypedArray(Object<CParticleGeometry>(10, 1)->GetAtomic(), &o, a_uChannel, 0);
        return *reinterpret_cast<T*>(static_cast<unsigned char*>(o.m_pData) + std::size_t(a_i) * o.m_iStride);
    }
    void Frame(CFogBoxNodeFx* a_pFog)
    {
        ++KSceneFrameCounter();
        m_oTime.Update();
        a_pFog->Traverse(nullptr, &m_oTime);
    }

    CKTime m_oTime;
};
} // namespace

TEST_F(CFogBoxNodeFxTest, LevelRecordsLoadSaveAndDamagedOnesFail)
{
    oSLegacyFogBoxRecord oRecord = Record(CFogBoxNodeFx::Wander);
    oRecord.m_vTexRects = {{0.0f, 0.5f}, {0.25f, 1.0f}};
    oRecord.m_uPaletteUsed = 2;
    oRecord.m_vPalette = {{2.0f, 0.5f, 0xFF0000FFu, 0xFF00FF00u}};
    oRecord.m_vSprites[3] = {{1, 2, 3}, {4, 5, 6}, 7.0f};
    oRecord.m_fIntensitySpeed = 0.25f;
    CFogBoxNodeFx* pFog = Load(oRecord);
    ASSERT_NE(nullptr, pFog);
    EXPECT_EQ(2u, pFog->GetBoxCount());
    EXPECT_EQ(20.0f, pFog->GetBoxMatrix(1).m_vPos.x);
    EXPECT_EQ(4u, pFog->GetSpriteCount());
    EXPECT_EQ(2.0f, pFog->m_aPalette[0].m_fDuration);
    EXPECT_EQ(0xFF, pFog->m_aPalette[0].m_oB.m_uGreen);
    EXPECT_EQ(0.25f, pFog->m_aTexRects[1][0]);
    // Bounding radius: |(2, 1, 3)| + |(3, 4)| / 2.
    EXPECT_FLOAT_EQ(std::sqrt(14.0f) + 2.5f, pFog->GetRadius());
    // Saved in the stored form (72 rectangles and 8 entries written): the
    // record's fields after the node record, but the sprites placed at
    // Prepare.
    KMemBytes oOut({});
    ASSERT_EQ(1, pFog->Save(&oOut.m_oFile, 0));
    std::vector<std::uint8_t> vWhole =
        oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 1), oLegacyNoRef, 0x18), oLegacyNoRef, oLegacyRef(10, 1), "Fog");
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    vWhole.insert(vWhole.end(), vSaved.begin(), vSaved.end());
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    oSLegacyGeometryRecord oGeometry;
    oGeometry.m_uFlags = 0x80;
    oGeometry.m_vBlock = oLegacyParticleBlock(GfxTankPosition | GfxTankColour, 8, 8, afSphere, {});
    ASSERT_EQ(1, LoadEffect(26, vWhole, false, {{10, 1, 1, 2, 0, {oLegacyGeometryData(oGeometry)}}}));
    const CFogBoxNodeFx& oCopy = *Object<CFogBoxNodeFx>(11, 26);
    EXPECT_EQ(2u, oCopy.GetPaletteUsed());
    EXPECT_EQ(0.25f, oCopy.m_aTexRects[1][0]);
    EXPECT_EQ(0.25f, oCopy.m_fIntensitySpeed);
    EXPECT_STREQ("Mist", oCopy.GetFxName());
    // The sprites as they were saved (placed again at this Prepare).
    KMemBytes oAgain({});
    ASSERT_EQ(1, const_cast<CFogBoxNodeFx&>(oCopy).Save(&oAgain.m_oFile, 0));
    EXPECT_EQ(vSaved.size(), oAgain.Used().size());
    // Other kinds read the node record alone.
    oSLegacyFogBoxRecord oBare = Record(CFogBoxNodeFx::Wander);
    oBare.m_bLevelData = false;
    KMemBytes oBareBytes(oLegacyFogBoxData(oBare));
    CFogBoxNodeFx oLoose;
    EXPECT_EQ(1, oLoose.Load(&oBareBytes.m_oFile, 3));
    EXPECT_EQ(0u, oLoose.GetBoxCount());

    struct SCase
    {
        const char* m_pWhat;
        oSLegacyFogBoxRecord m_oRecord;
    };
    std::vector<SCase> vCases(8, SCase{"", Record(CFogBoxNodeFx::Wander)});
    vCases[0].m_pWhat = "73 texture rectangles";
    vCases[0].m_oRecord.m_iTexRectCount = 73;
    vCases[1].m_pWhat = "9 palette entries";
    vCases[1].m_oRecord.m_iPaletteCount = 9;
    vCases[2].m_pWhat = "no palette entry in use";
    vCases[2].m_oRecord.m_uPaletteUsed = 0;
    vCases[3].m_pWhat = "9 palette entries in use";
    vCases[3].m_oRecord.m_uPaletteUsed = 9;
    vCases[4].m_pWhat = "a sprite count that is not boxes times sprites";
    vCases[4].m_oRecord.m_iSpriteCount = 5;
    vCases[5].m_pWhat = "more boxes than matrices";
    vCases[5].m_oRecord.m_iBoxCount = 3;
    vCases[6].m_pWhat = "a name of 150";
    vCases[6].m_oRecord.m_sFxName = std::string(150, 'n');
    vCases[7].m_pWhat = "sprite records the record does not hold";
    vCases[7].m_oRecord.m_uPerBox = 0x40000000;
    vCases[7].m_oRecord.m_iBoxCount = 2;
    for (const SCase& c : vCases)
        EXPECT_EQ(nullptr, Load(c.m_oRecord)) << c.m_pWhat;
}

TEST_F(CFogBoxNodeFxTest, SpritesArePlacedByDistribution)
{
    // Grid: 2 x 1 x 2 a box, the axis of count 1 at 0.
    oSLegacyFogBoxRecord oGrid = Record(CFogBoxNodeFx::Grid);
    oGrid.m_uPerBox = 4;
    oGrid.m_vSprites.resize(8);
    oGrid.m_auGrid = {2, 1, 2};
    CFogBoxNodeFx* pFog = Load(oGrid);
    ASSERT_NE(nullptr, pFog);
    const std::vector<std::array<float, 3>> vExpected = {{-2, 0, -3}, {2, 0, -3}, {-2, 0, 3}, {2, 0, 3}};
    for (std::size_t i = 0; i < 8; ++i)
    {
        const GfxVector3& v = pFog->GetSprites()[i].m_vPosition;
        EXPECT_EQ(vExpected[i % 4][0], v.x) << i;
        EXPECT_EQ(0.0f, v.y) << i;
        EXPECT_EQ(vExpected[i % 4][2], v.z) << i;
        EXPECT_EQ(0.0f, pFog->GetSprites()[i].m_fSpeed);
    }
    EXPECT_EQ(3.0f, Tank()->m_afSize[0]);
    EXPECT_EQ(1.0f, Tank()->m_afTexValues[2]);

    // Wander: inside the extents, at rest on their targets, speeds from the
    // base and jitter but never below 0.
    oSLegacyFogBoxRecord oWander = Record(CFogBoxNodeFx::Wander);
    oWander.m_fSpeedBase = 0.1f;
    oWander.m_fSpeedJitter = 0.5f;
    KFxSRand(3);
    pFog = Load(oWander);
    ASSERT_NE(nullptr, pFog);
    for (const CFogBoxNodeFx::SSprite& r : pFog->GetSprites())
    {
        EXPECT_LE(std::fabs(r.m_vPosition.x), 2.0f);
        EXPECT_LE(std::fabs(r.m_vPosition.z), 3.0f);
        EXPECT_EQ(r.m_vTarget.z, r.m_vPosition.z);
        EXPECT_TRUE(r.m_fSpeed >= 0.0f && r.m_fSpeed <= 0.6f) << r.m_fSpeed;
    }
}

TEST_F(CFogBoxNodeFxTest, ABoxOutOfViewCollapsesAndPackingDrawsOnlyTheVisibleOnes)
{
    struct SCase
    {
        std::uint16_t m_uFlags;
        std::int32_t m_iDrawn;
    };
    for (const SCase& c : {SCase{0, 4}, SCase{CFogBoxNodeFx::FlagPack, 2}})
    {
        CFogBoxNodeFx* pFog = Load(Record(CFogBoxNodeFx::Wander, c.m_uFlags));
        ASSERT_NE(nullptr, pFog);
        m_oEngine.TakeLog();
        Frame(pFog);
        EXPECT_EQ(1u, pFog->GetVisibleBoxes());
        EXPECT_EQ(2u, pFog->GetSpritesDrawn());
        EXPECT_EQ(c.m_iDrawn, Tank()->m_iCount) << c.m_uFlags;
        EXPECT_EQ(KSceneFrameCounter(), pFog->m_uStamp);
        if (!c.m_uFlags)
        {
            // The far box's sprites at its centre.
            EXPECT_EQ(20.0f, Sprite<GfxVector3>(GfxTankPosition, 2).x);
            EXPECT_EQ(20.0f, Sprite<GfxVector3>(GfxTankPosition, 3).x);
        }
        // One entity a box, each activated; entity i placed by box i.
        ASSERT_EQ(2u, pFog->GetFxEntities().size());
        const std::string s1 = std::to_string(KFxFakeEngine::Id(pFog->GetFxEntities()[0]));
        const std::string s2 = std::to_string(KFxFakeEngine::Id(pFog->GetFxEntities()[1]));
        EXPECT_EQ((KFogLog{"Find Mist - (0)", "Create", "Spawn " + s1, "Activate " + s1, "Create", "Spawn " + s2,
                           "Activate " + s2}),
                  m_oEngine.TakeLog());
        EXPECT_EQ(20.0f, pFog->GetFxTransform(pFog->GetFxEntities()[1]).m_vPos.x);
    }

    // No box in view: nothing drawn, the effects restart with mode 1.
    CFogBoxNodeFx* pFog = Load(Record(CFogBoxNodeFx::Wander));
    ASSERT_NE(nullptr, pFog);
    Frame(pFog);
    m_oEngine.TakeLog();
    KGetSceneGameLayer().m_oViewPlanes.m_aPlanes[0].m_fDistance = -30.0f;
    Frame(pFog);
    EXPECT_EQ(0u, pFog->GetVisibleBoxes());
    EXPECT_EQ(0, Tank()->m_iCount);
    const std::string s1 = std::to_string(KFxFakeEngine::Id(pFog->GetFxEntities()[0]));
    const std::string s2 = std::to_string(KFxFakeEngine::Id(pFog->GetFxEntities()[1]));
    EXPECT_EQ((KFogLog{"Restart " + s1 + " 1", "Restart " + s2 + " 1"}), m_oEngine.TakeLog());
    // Released: the particles go at once, then the entities.
    pFog->Clear();
    EXPECT_EQ((KFogLog{"ClearParticles " + s1, "ClearParticles " + s2, "Restart " + s1 + " 1", "Restart " + s2 + " 1",
                       "Despawn " + s1, "Despawn " + s2}),
              m_oEngine.TakeLog());
    EXPECT_TRUE(pFog->GetFxEntities().empty());
}

TEST_F(CFogBoxNodeFxTest, RisingSpritesFadeInOnTheMessageAndRespawnAtTheBottom)
{
    oSLegacyFogBoxRecord oRise = Record(CFogBoxNodeFx::Rise);
    oRise.m_fMaxIntensity = 0.8f;
    oRise.m_fSpeedBase = 100.0f; // a frame reaches the top
    CFogBoxNodeFx* pFog = Load(oRise);
    ASSERT_NE(nullptr, pFog);
    Frame(pFog);
    EXPECT_EQ(0, Sprite<GfxRGBA>(GfxTankColour, 0).m_uAlpha); // intensity 0: transparent
    const GfxVector3 vFirst = pFog->GetSprites()[0].m_vPosition;
    EXPECT_EQ(3.0f, pFog->GetSprites()[0].m_vTarget.z); // straight above it
    EXPECT_EQ(vFirst.x, pFog->GetSprites()[0].m_vTarget.x);

    struct SMessage
    {
        int m_iMessage;
        int m_iAnswer;
        float m_fTarget;
    };
    for (const SMessage& m : {SMessage{0x1A00, 0, 0.8f}, SMessage{0x1A01, 0, 0.0f}, SMessage{0x1A02, 1, 0.0f},
                              SMessage{0x1B00, 1, 0.0f}, SMessage{0x1A00, 0, 0.8f}})
    {
        EXPECT_EQ(m.m_iAnswer, pFog->OnMessage(m.m_iMessage, nullptr)) << std::hex << m.m_iMessage;
        EXPECT_EQ(m.m_fTarget, pFog->GetTargetIntensity()) << std::hex << m.m_iMessage;
    }
    // At 1.0 a second and 0.1 s a frame, eight frames reach 0.8 and stop there.
    for (int i = 0; i < 10; ++i)
        Frame(pFog);
    EXPECT_FLOAT_EQ(0.8f, pFog->GetIntensity());
    // Reached the top: respawned at the bottom, heading up again (the
    // sprites of the box in view).
    for (int i = 0; i < 2; ++i)
        if (const CFogBoxNodeFx::SSprite& r = pFog->GetSprites()[std::size_t(i)]; true)
            EXPECT_TRUE(r.m_vTarget.z == 3.0f && (r.m_vPosition.z == -3.0f || r.m_vPosition.z == 3.0f)) << r.m_vPosition.z;
    // At the bottom a sprite shows no alpha, at the top none either; its
    // alpha follows 0.8 x 255 x (1 - |z / 3|) in between.
    CFogBoxNodeFx::SSprite& rSprite = const_cast<CFogBoxNodeFx::SSprite&>(pFog->GetSprites()[0]);
    rSprite.m_vPosition = {0.0f, 0.0f, 1.5f};
    rSprite.m_vTarget = {0.0f, 0.0f, 3.0f};
    rSprite.m_fSpeed = 0.0f;
    Frame(pFog);
    EXPECT_EQ(std::uint8_t(0.8f * 255.0f * 0.5f), Sprite<GfxRGBA>(GfxTankColour, 0).m_uAlpha);
}

TEST_F(CFogBoxNodeFxTest, ColoursWalkThePaletteWithACarriedFraction)
{
    // One entry in use: the colours never change after the first pick.
    oSLegacyFogBoxRecord oOne = Record(CFogBoxNodeFx::Wander);
    oOne.m_vPalette = {{1.0f, 0.0f, 0x80402010u, 0x80402010u}};
    CFogBoxNodeFx* pFog = Load(oOne);
    ASSERT_NE(nullptr, pFog);
    for (int i = 0; i < 3; ++i)
        Frame(pFog);
    EXPECT_EQ(0x10, Sprite<GfxRGBA>(GfxTankColour, 0).m_uRed);
    EXPECT_EQ(0x80, Sprite<GfxRGBA>(GfxTankColour, 1).m_uAlpha);

    // A step below one channel unit is carried until it makes a whole one.
    CFogBoxNodeFx::SSpriteColour oSprite;
    oSprite.m_oCurrent = {0, 0, 0, 255};
    oSprite.m_oTarget = {100, 0, 0, 255};
    oSprite.m_fSpeed = 0.6f / (255.0f * 0.1f); // 0.6 units a frame of 0.1 s
    CFogBoxNodeFx::StepColour(oSprite, 0.1f);
    EXPECT_EQ(0, oSprite.m_oCurrent.m_uRed);
    EXPECT_FLOAT_EQ(0.6f, oSprite.m_fFraction);
    CFogBoxNodeFx::StepColour(oSprite, 0.1f);
    EXPECT_EQ(1, oSprite.m_oCurrent.m_uRed);
    EXPECT_NEAR(0.2f, oSprite.m_fFraction, 1e-5f);
    // A step past the target, or one that is not a number, ends on it.
    for (float fSpeed : {1000.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        oSprite.m_oCurrent = {0, 0, 0, 255};
        oSprite.m_fSpeed = fSpeed;
        CFogBoxNodeFx::StepColour(oSprite, 0.1f);
        EXPECT_EQ(100, oSprite.m_oCurrent.m_uRed) << fSpeed;
    }
}

// A fog box places its sprites and walks its palette with the effects' own
// sequence: the game's sequence (oRand) reads on as if the box had neither
// loaded nor been drawn.
TEST_F(CFogBoxNodeFxTest, PlacingAndColouringTakeNoNumberOfTheGamesSequence)
{
    oSRand(5);
    std::uint32_t uGame = 5;
    oSLegacyFogBoxRecord oWander = Record(CFogBoxNodeFx::Wander);
    oWander.m_fSpeedBase = 0.1f;
    oWander.m_fSpeedJitter = 0.5f;
    oWander.m_uPaletteUsed = 2;
    oWander.m_vPalette = {{0.2f, 0.5f, 0x80402010u, 0x80402010u}, {0.2f, 0.5f, 0xFF000000u, 0xFF0000FFu}};
    CFogBoxNodeFx* pFog = Load(oWander);
    ASSERT_NE(nullptr, pFog);
    for (int i = 0; i < 30; ++i)
        Frame(pFog);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(oRandomDraw(uGame), oRand()) << i;
}

TEST_F(CFogBoxNodeFxTest, TextureFramesStayInsideTheirSequence)
{
    // 16 x 16 frames asked for, but the sequence has 36 entries.
    oSLegacyFogBoxRecord oRecord = Record(CFogBoxNodeFx::Wander, CFogBoxNodeFx::FlagAnimateTexture);
    oRecord.m_uColumns = 16;
    oRecord.m_uRows = 16;
    oRecord.m_vTexRects = {{0.5f, 0.25f}, {0.75f, 1.0f}};
    CFogBoxNodeFx* pFog = Load(oRecord);
    ASSERT_NE(nullptr, pFog);
    for (int i = 0; i < 40; ++i)
    {
        pFog->NextTextureFrame();
        EXPECT_LT(pFog->m_uFrame, CFogBoxNodeFx::SequenceLength);
    }
    EXPECT_EQ(0.5f, Tank()->m_afTexValues[0]);
    EXPECT_EQ(1.0f, Tank()->m_afTexValues[3]);
}
