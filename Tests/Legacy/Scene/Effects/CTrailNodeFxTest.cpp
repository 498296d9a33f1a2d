#include "KFxNodeTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
using KTrailLog = std::vector<std::string>;

// A trail "Slash" of two strips (bones 0 and 2, then bones 1 and 3) with a
// history of four pairs and four vertices a strip, under the six-bone
// animated node at x = 10 (bone i at (0, i, 0)), drawing into a geometry of
// eight pre-lit vertices.
class CTrailNodeFxTest : public KFxNodeTest
{
protected:
    void SetUp() override
    {
        KFxNodeTest::SetUp();
        m_oEngine.AddSettings("Slash - (0)");
    }
    static oSLegacyTrailRecord Record(std::uint16_t a_uFlags = 0)
    {
        oSLegacyTrailRecord o;
        o.m_oLeaf.m_uFlags = std::uint16_t(a_uFlags | 0x18);
        o.m_uGeometry = oLegacyRef(10, 2);
        o.m_sNodeName = "Trail";
        o.m_uStoredWord = 0x11223344u;
        o.m_uVertices = 4;
        o.m_vStrips = {{0, 2, 0x80402010u}, {1, 3, 0xFFFFFFFFu}};
        o.m_sFxName = "Slash";
        o.m_uStoredByte = 9;
        return o;
    }
    CTrailNodeFx* Load(const oSLegacyTrailRecord& a_rRecord)
    {
        oSLegacyTrailRecord o = a_rRecord;
        o.m_oLeaf.m_uParent = EffectParent(true);
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_vAtomics = {oLegacyFxVertexAtomic(8)};
        if (LoadEffect(27, oLegacyTrailData(o), true, {{10, 2, 1, 2, 0, {oLegacyGeometryData(oGeometry)}}}) != 1)
            return nullptr;
        SetNodeMatrixPosition(Bones(), GfxVector3{10.0f, 0.0f, 0.0f});
        Bones()->UpdateWorldMatrix();
        for (int i = 0; i < m_iBones; ++i)
            SetBone(i, GfxVector3{0.0f, float(i), 0.0f});
        return Object<CTrailNodeFx>(11, 27);
    }
    GfxVector3 Vertex(int a_i) const
    {
        return Object<CGeometry>(10, 2)->GetAtomic()->m_pGeometry->m_pMorphTargets[0].m_pVertices[a_i];
    }
    GfxRGBA Colour(int a_i) const { return Object<CGeometry>(10, 2)->GetAtomic()->m_pGeometry->m_pPreLit[a_i]; }
    static GfxVector3 History(CTrailNodeFx* a_pTrail, std::uint32_t a_uStrip, std::uint32_t a_uIndex)
    {
        return a_pTrail->GetStrip(a_uStrip)->m_pHistory[a_uIndex];
    }
};

bool TrailAt(const GfxVector3& a_rV, float a_fX, float a_fY, float a_fZ = 0.0f)
{
    return a_rV.x == a_fX && a_rV.y == a_fY && a_rV.z == a_fZ;
}
} // namespace

TEST_F(CTrailNodeFxTest, LevelRecordsLoadSaveAndDamagedOnesFail)
{
    CTrailNodeFx* pTrail = Load(Record());
    ASSERT_NE(nullptr, pTrail);
    EXPECT_EQ(2u, pTrail->GetStripCount());
    EXPECT_EQ(4u, pTrail->GetHistoryLength());
    EXPECT_EQ(2, pTrail->GetStrip(0)->m_uBoneB);
    EXPECT_EQ(0x80, pTrail->GetStrip(0)->m_oColour.m_uAlpha);
    EXPECT_STREQ("Slash", pTrail->GetFxName());
    // Saved: the fields after the node record, as read.
    KMemBytes oOut({});
    ASSERT_EQ(1, pTrail->Save(&oOut.m_oFile, 0));
    const std::vector<std::uint8_t> vRecord = oLegacyTrailData(Record());
    const std::vector<std::uint8_t> vNode = oLegacyNodeData(Record().m_oLeaf, oLegacyNoRef, oLegacyRef(10, 2), "Trail");
    EXPECT_EQ(std::vector<std::uint8_t>(vRecord.begin() + std::ptrdiff_t(vNode.size()), vRecord.end()), oOut.Used());
    KMemBytes oOther({});
    ASSERT_EQ(1, pTrail->Save(&oOther.m_oFile, 1));
    EXPECT_TRUE(oOther.Used().empty());

    struct SCase
    {
        const char* m_pWhat;
        oSLegacyTrailRecord m_oRecord;
    };
    std::vector<SCase> vCases = {{"256 strips", Record()}, {"history of 256", Record()}, {"name of 150", Record()},
                                 {"bone past the skeleton", Record()}};
    vCases[0].m_oRecord.m_iStripCount = 256;
    vCases[1].m_oRecord.m_uHistory = 256;
    vCases[2].m_oRecord.m_sFxName = std::string(150, 'n');
    vCases[3].m_oRecord.m_vStrips[1].m_uBoneB = 6;
    for (const SCase& c : vCases)
        EXPECT_EQ(nullptr, Load(c.m_oRecord)) << c.m_pWhat;
    std::vector<std::uint8_t> vCut = oLegacyTrailData(Record());
    vCut.resize(vCut.size() - 3);
    EXPECT_NE(1, LoadEffect(27, vCut, true));
    // The owner's points need no bone of the skeleton; 255 pairs are fine.
    oSLegacyTrailRecord oOwner = vCases[3].m_oRecord;
    oOwner.m_oLeaf.m_uFlags |= CTrailNodeFx::FlagOwnerPoints;
    oOwner.m_uHistory = 255;
    EXPECT_NE(nullptr, Load(oOwner));
    // Other kinds read the node record alone.
    oSLegacyTrailRecord oBare = Record();
    oBare.m_bLevelData = false;
    oBare.m_oLeaf.m_uParent = oLegacyRef(11, 1);
    KMemBytes oBytes(oLegacyTrailData(oBare));
    CTrailNodeFx oLoose;
    EXPECT_EQ(1, oLoose.Load(&oBytes.m_oFile, 1));
    EXPECT_EQ(0u, oLoose.GetStripCount());
}

TEST_F(CTrailNodeFxTest, AStripSwitchedOnGrowsFromItsCurrentPairAndFadesWhenOff)
{
    CTrailNodeFx* pTrail = Load(Record());
    ASSERT_NE(nullptr, pTrail);
    pTrail->SetStripEmitting(0, true, false);
    EXPECT_EQ((KTrailLog{"Find Slash - (0)", "Create", "Spawn 1", "FollowStrip 1 on", "Activate 1"}), m_oEngine.TakeLog());
    // The whole history at the current pair in world space.
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(TrailAt(History(pTrail, 0, i), 10.0f, 0.0f) && TrailAt(History(pTrail, 0, 4 + i), 10.0f, 2.0f)) << i;
    pTrail->Traverse(nullptr, nullptr);
    // A ribbon of no length: every edge-A vertex at bone 0, edge B at bone 2.
    EXPECT_TRUE(TrailAt(Vertex(0), 10.0f, 0.0f) && TrailAt(Vertex(1), 10.0f, 0.0f));
    EXPECT_TRUE(TrailAt(Vertex(2), 10.0f, 2.0f) && TrailAt(Vertex(3), 10.0f, 2.0f));
    // The still strip 1 draws no area at the moving strip's newest pair, and
    // the node's frame stays the identity.
    EXPECT_TRUE(TrailAt(Vertex(4), 10.0f, 0.0f) && TrailAt(Vertex(6), 10.0f, 2.0f));
    EXPECT_EQ(0.0f, pTrail->GetFrame()->m_oWorld.m_vPos.x);

    // The bones move along z: the newest pair follows, the older ones stay.
    for (int f = 1; f <= 3; ++f)
    {
        SetBone(0, GfxVector3{0.0f, 0.0f, float(f)});
        pTrail->Traverse(nullptr, nullptr);
    }
    EXPECT_TRUE(TrailAt(History(pTrail, 0, 0), 10.0f, 0.0f, 3.0f));
    EXPECT_TRUE(TrailAt(History(pTrail, 0, 3), 10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(TrailAt(Vertex(0), 10.0f, 0.0f, 3.0f)); // sample 0 is the newest point
    const KFxEntity* pEntity = pTrail->GetFxEntities()[0];
    EXPECT_TRUE(TrailAt(pTrail->GetStripPointA(pEntity), 10.0f, 0.0f, 3.0f));
    EXPECT_TRUE(TrailAt(pTrail->GetStripPointB(pEntity), 10.0f, 2.0f, 0.0f));
    // Strip 1 was never moved: its history is still the origin (not carried
    // to world space frame after frame).
    EXPECT_TRUE(TrailAt(History(pTrail, 1, 0), 0.0f, 0.0f));

    // Off without immediate: the ribbon follows for four frames, its tail
    // collapsing one entry a frame, then it stops.
    m_oEngine.TakeLog();
    pTrail->SetStripEmitting(0, false, false);
    EXPECT_EQ((KTrailLog{"Restart 1 0"}), m_oEngine.TakeLog());
    SetBone(0, GfxVector3{0.0f, 0.0f, 4.0f});
    pTrail->Traverse(nullptr, nullptr); // c = 4: nothing collapses yet
    EXPECT_TRUE(TrailAt(History(pTrail, 0, 3), 10.0f, 0.0f, 1.0f));
    pTrail->Traverse(nullptr, nullptr); // c = 3: entry 3 takes entry 2
    EXPECT_TRUE(TrailAt(History(pTrail, 0, 3), 10.0f, 0.0f, 3.0f));
    pTrail->Traverse(nullptr, nullptr);
    pTrail->Traverse(nullptr, nullptr);
    EXPECT_EQ(0, pTrail->GetStrip(0)->m_uFade);
    EXPECT_FALSE(pTrail->UpdateRibbon());
    // Off again asks the entity to restart again.
    pTrail->SetStripEmitting(0, false, false);
    EXPECT_EQ((KTrailLog{"Restart 1 0"}), m_oEngine.TakeLog());
}

TEST_F(CTrailNodeFxTest, SwitchedOffAtOnceTheHistoryStartsAgainAtTheCurrentPair)
{
    CTrailNodeFx* pTrail = Load(Record());
    ASSERT_NE(nullptr, pTrail);
    pTrail->SetStripEmitting(1, true, false);
    EXPECT_EQ(2u, pTrail->GetFxEntities().size()); // entities up to strip 1
    for (int f = 1; f <= 3; ++f)
    {
        SetBone(1, GfxVector3{float(f), 1.0f, 0.0f});
        pTrail->Traverse(nullptr, nullptr);
    }
    m_oEngine.TakeLog();
    pTrail->SetStripEmitting(1, false, true);
    EXPECT_EQ((KTrailLog{"Restart 2 0"}), m_oEngine.TakeLog());
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(TrailAt(History(pTrail, 1, i), 13.0f, 1.0f)) << i;
    EXPECT_EQ(4, pTrail->GetStrip(1)->m_uFade);
    // Switching on a strip that is on starts its engine effect again and
    // leaves the history.
    pTrail->SetStripEmitting(0, true, false);
    pTrail->Traverse(nullptr, nullptr);
    m_oEngine.TakeLog();
    const GfxVector3 vNewest = History(pTrail, 0, 0);
    SetBone(0, GfxVector3{5.0f, 5.0f, 5.0f});
    pTrail->SetStripEmitting(0, true, false);
    EXPECT_EQ((KTrailLog{"FollowStrip 1 on", "Activate 1"}), m_oEngine.TakeLog());
    EXPECT_TRUE(TrailAt(History(pTrail, 0, 0), vNewest.x, vNewest.y, vNewest.z));
}

TEST_F(CTrailNodeFxTest, OwnerPointsColoursAndTheEngineQueries)
{
    CTrailNodeFx* pTrail = Load(Record(CTrailNodeFx::FlagOwnerPoints));
    ASSERT_NE(nullptr, pTrail);
    pTrail->SetStripPoints(0, GfxVector3{1.0f, 2.0f, 3.0f}, GfxVector3{4.0f, 5.0f, 6.0f});
    pTrail->SetStripEmitting(0, true, false);
    CTrailNodeFx::SStrip* pStrip = pTrail->GetStrip(0);
    pStrip->m_uFlags |= CTrailNodeFx::StripColourChanged;
    ASSERT_TRUE(pTrail->UpdateRibbon());
    // Owner points are world points as given.
    EXPECT_TRUE(TrailAt(Vertex(0), 1.0f, 2.0f, 3.0f) && TrailAt(Vertex(2), 4.0f, 5.0f, 6.0f));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0x80, Colour(i).m_uAlpha) << i;
    EXPECT_EQ(255, Colour(4).m_uAlpha);
    EXPECT_FALSE(pStrip->m_uFlags & CTrailNodeFx::StripColourChanged);
    const KFxEntity* pEntity = pTrail->GetFxEntities()[0];
    EXPECT_EQ(0x10, pTrail->GetStripColour(pEntity).m_uRed);
    EXPECT_TRUE(TrailAt(pTrail->GetStripPointB(pEntity), 4.0f, 5.0f, 6.0f));
    // An entity that is not bound: the origin and white.
    EXPECT_TRUE(TrailAt(pTrail->GetStripPointA(KFxFakeEngine::Entity(99)), 0.0f, 0.0f));
    EXPECT_EQ(255, pTrail->GetStripColour(nullptr).m_uRed);
    // Hidden, or a paused legacy time: nothing moves.
    CKTime oTime;
    oTime.Init(nullptr);
    oTime.Pause();
    pTrail->SetStripPoints(0, GfxVector3{9.0f, 9.0f, 9.0f}, GfxVector3{9.0f, 9.0f, 9.0f});
    pTrail->Traverse(nullptr, &oTime);
    EXPECT_TRUE(TrailAt(Vertex(0), 1.0f, 2.0f, 3.0f));
}

TEST(CTrailNodeFxCurve, BezierSamplesStartAtTheNewestPointAndNeverReachTheOldest)
{
    const GfxVector3 aLine[2] = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    const GfxVector3 aBend[3] = {{0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    struct SCase
    {
        const GfxVector3* m_pPoints;
        std::uint32_t m_uCount;
        std::uint32_t m_uSamples;
        std::vector<std::array<float, 2>> m_vExpected; // x, y
    };
    for (const SCase& c : {SCase{aLine, 2, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, SCase{aBend, 3, 2, {{0, 0}, {2, 2}}},
                           SCase{aBend, 1, 3, {{0, 0}, {0, 0}, {0, 0}}}, SCase{aLine, 2, 0, {}}})
    {
        std::vector<GfxVector3> vOut(4, GfxVector3{-1.0f, -1.0f, -1.0f});
        CTrailNodeFx::SampleBezier(c.m_pPoints, c.m_uCount, c.m_uSamples, vOut.data());
        for (std::size_t k = 0; k < 4; ++k)
        {
            const std::array<float, 2> a = k < c.m_vExpected.size() ? c.m_vExpected[k] : std::array<float, 2>{-1, -1};
            EXPECT_FLOAT_EQ(a[0], vOut[k].x) << c.m_uCount << "/" << c.m_uSamples << " sample " << k;
            EXPECT_FLOAT_EQ(a[1], vOut[k].y) << c.m_uCount << "/" << c.m_uSamples << " sample " << k;
        }
    }
}
