/*
 * Builds particle node records, loads each with a geometry whose emitter owns the point list, and
 * drives the nodes by switching, emitting and traversing them. Results show in three places: the
 * emitter's flags and points, the node's own flags, and the log of engine calls. A traversal
 * writes or clears points and marks the change in the node's flags, which the tests reset first to
 * see whether that frame set it. Taking the log also empties it, so each comparison covers only
 * the calls since the last one.
 */
#include "KFxNodeTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"

namespace
{
using KParticlesLog = std::vector<std::string>;

// A particle node "Smoke" number 3 on a plain geometry whose emitter has a
// point list with room for eight points (two in use) and a tank of 16.
class CParticlesNodeFxTest : public KFxNodeTest
{
protected:
    void SetUp() override
    {
        KFxNodeTest::SetUp();
        // The key is made of the record's effect name and number, here "Smoke" and 3. A node whose
        // key has no settings fails its first start.
        m_oEngine.AddSettings("Smoke - (3)");
    }
    // The node's name differs from the effect's on purpose: settings are registered under "Smoke",
    // so a lookup by node name would find nothing. The default of two points matches the two that
    // the emitter's list holds.
    static oSLegacyParticlesRecord Record(std::uint16_t a_uFlags, std::uint8_t a_uPoints = 2)
    {
        oSLegacyParticlesRecord o;
        o.m_oLeaf.m_uFlags = a_uFlags;
        o.m_uGeometry = oLegacyRef(10, 2);
        o.m_sNodeName = "Emitter";
        o.m_uPointCount = a_uPoints;
        o.m_sFxName = "Smoke";
        o.m_uFxNumber = 3;
        return o;
    }
    // The record is taken by value because its parent is filled in here. A failed load gives a
    // null pointer, which the tests of damaged records rely on.
    CParticlesNodeFx* Load(oSLegacyParticlesRecord a_oRecord, bool a_bUnderBones = false, std::int32_t a_iRoom = 8)
    {
        a_oRecord.m_oLeaf.m_uParent = EffectParent(a_bUnderBones);
        oSLegacyGeometryRecord oGeometry;
        // The room is how many points the list can hold, apart from the two it starts with, so a
        // test can make a count fit or overflow.
        oGeometry.m_vAtomics = {oLegacyFxEmitterAtomic(a_iRoom, {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}})};
        if (LoadEffect(19, oLegacyParticlesData(a_oRecord), a_bUnderBones,
                       {{10, 2, 1, 2, 0, {oLegacyGeometryData(oGeometry)}}})
            != 1)
            return nullptr;
        return Object<CParticlesNodeFx>(11, 19);
    }
    // The scene's frame counter is raised first, so that each call counts as a new frame for the
    // node.
    static void Frame(CParticlesNodeFx* a_pNode)
    {
        ++KSceneFrameCounter();
        a_pNode->Traverse(nullptr, nullptr);
    }
};
} // namespace

TEST_F(CParticlesNodeFxTest, RecordsOfEveryKindLoadAndDamagedOnesFail)
{
    // Kind 1 with all three optional blocks: every stored value as written.
    oSLegacyParticlesRecord oOne = Record(0, 2);
    oOne.m_iKind = 1;
    oOne.m_auKindValues = {7, 8, 9};
    // The unused places of the exclusion list are filled with 255; bones 2 and 3 are the ones
    // excluded.
    oOne.m_auExcludedBones = {2, 3, 255, 255};
    // Writing to both ends of the 120 parameter bytes shows a block read at the wrong offset or
    // cut short.
    oOne.m_auParameters[0] = 0x11;
    oOne.m_auParameters[119] = 0x22;
    oOne.m_sSecondText = "Second";
    oOne.m_uSecondByte = 5;
    oOne.m_bBlock12 = oOne.m_bBlock13 = oOne.m_bBlock14 = true;
    CParticlesNodeFx* pNode = Load(oOne);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(1, pNode->GetKind());
    EXPECT_EQ((std::array<std::uint32_t, 3>{7, 8, 9}), pNode->m_auKindValues);
    EXPECT_EQ(0x11, pNode->m_auParameters[0]);
    EXPECT_EQ(0x22, pNode->m_auParameters[119]);
    EXPECT_STREQ("Smoke", pNode->GetFxName());
    EXPECT_EQ(3u, pNode->GetFxNumber());
    EXPECT_STREQ("Second", pNode->GetSecondText());
    EXPECT_EQ(5, pNode->m_uSecondByte);
    EXPECT_TRUE(pNode->m_bBlock12 && pNode->m_bBlock13 && pNode->m_bBlock14);
    // Nothing above sets the contents of the optional blocks; these values are the ones the record
    // helpers write when a block is present.
    EXPECT_EQ(15, pNode->m_auBlock12[15]);
    EXPECT_EQ((std::array<std::uint32_t, 2>{13, 14}), pNode->m_auBlock13);
    EXPECT_EQ(0x47, pNode->m_auBlock14[7]);
    EXPECT_TRUE(pNode->IsBoneExcluded(3));
    EXPECT_FALSE(pNode->IsBoneExcluded(4));
    // The emitter and its point list were taken; the list holds the count.
    ASSERT_NE(nullptr, pNode->GetEmitter());
    ASSERT_NE(nullptr, pNode->GetPointList());
    EXPECT_EQ(2, pNode->GetPointList()->m_iCount);
    EXPECT_NE(nullptr, pNode->GetEmitterBlock());

    // Kind 3: its point count replaces the first, the local points are read.
    oSLegacyParticlesRecord oSet = Record(0, 1);
    // The first count is 1 and the one for kind 3 is 5, so the check on the node tells which of
    // them was used.
    oSet.m_iKind = 3;
    oSet.m_uPointSetCount = 5;
    oSet.m_uDirectionsPresent = 1;
    oSet.m_vLocalPoints = {{1, 2, 3}};
    pNode = Load(oSet);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(5, pNode->GetPointCount());
    EXPECT_EQ(1u, pNode->m_uDirectionsPresent);
    // The local points come back as 64 entries although the count is 5: the size is fixed at the
    // highest count a record may have.
    ASSERT_EQ(64u, pNode->GetLocalPoints().size());
    EXPECT_EQ(3.0f, pNode->GetLocalPoints()[0].z);

    // Each row takes a record that loads and spoils one thing, so the refusal can only come from
    // that.
    struct SCase
    {
        const char* m_pWhat;
        oSLegacyParticlesRecord m_oRecord;
        std::int32_t m_iRoom = 8;
    };
    std::vector<SCase> vCases;
    vCases.push_back({"kind-3 count of 65", oSet});
    vCases.back().m_oRecord.m_uPointSetCount = 65;
    // A list with room for 80 keeps the 65 points from being refused for lack of room, so this row
    // tests the limit of 64 itself.
    vCases.back().m_iRoom = 80;
    vCases.push_back({"effect name of 150", Record(0)});
    vCases.back().m_oRecord.m_sFxName = std::string(150, 'n');
    vCases.push_back({"second text of 150", Record(0)});
    vCases.back().m_oRecord.m_sSecondText = std::string(150, 't');
    vCases.push_back({"more points than the list holds", Record(0, 9)});
    for (const SCase& c : vCases)
        EXPECT_EQ(nullptr, Load(c.m_oRecord, false, c.m_iRoom)) << c.m_pWhat;
    // 64 points and a name of 149 characters are still fine.
    oSet.m_uPointSetCount = 64;
    oSet.m_sFxName = std::string(149, 'n');
    // 64 points in a list with room for 64: a list filled exactly is accepted.
    EXPECT_NE(nullptr, Load(oSet, false, 64));
    // A record cut inside its kind-3 points.
    std::vector<std::uint8_t> vCut = oLegacyParticlesData(oSet);
    vCut.resize(vCut.size() - 900);
    // The cut bytes go straight to LoadEffect, because Load would build complete ones from a
    // record.
    EXPECT_NE(1, LoadEffect(19, vCut, false));
}

// Ordered bones are taken downwards from the point count minus one, and excluded ones are skipped
// without a replacement. Six points try bones 5 to 0 and write 5, 4, 1 and 0; four points try 3 to
// 0 and write only 1 and 0. Both lists are short and get marked, while two points find both their
// bones and do not.
TEST_F(CParticlesNodeFxTest, OrderedAndRandomBonesSkipTheExcludedOnesAndMarkShortLists)
{
    struct SCase
    {
        std::uint16_t m_uFlags;
        std::uint8_t m_uPoints;
        std::vector<float> m_vExpected; // the x of the points written, in order
        bool m_bShort;
    };
    const std::array<std::uint8_t, 4> auExcluded = {2, 3, 255, 255};
    for (const SCase& c : {SCase{0, 4, {1.0f, 0.0f}, true}, SCase{0, 6, {5.0f, 4.0f, 1.0f, 0.0f}, true},
                           SCase{0, 2, {1.0f, 0.0f}, false}})
    {
        oSLegacyParticlesRecord o = Record(CParticlesNodeFx::FlagActive | CParticlesNodeFx::FlagNoVisibilityTest
                                               | CParticlesNodeFx::FlagPointsFromBones | c.m_uFlags,
                                           c.m_uPoints);
        o.m_auExcludedBones = auExcluded;
        CParticlesNodeFx* pNode = Load(o, true);
        ASSERT_NE(nullptr, pNode);
        // Each bone's x is its own index, so the x of a written point tells which bone it came
        // from.
        for (int i = 0; i < m_iBones; ++i)
            SetBone(i, GfxVector3{float(i), 0.0f, 0.0f});
        // Cleared after the load, so that the mark checked below can only come from this one
        // frame.
        pNode->m_uFlags &= std::uint16_t(~CParticlesNodeFx::FlagPointsChanged);
        Frame(pNode);
        const GfxVector3* pPoints = pNode->GetPointList()->m_pPoints;
        for (std::size_t i = 0; i < c.m_vExpected.size(); ++i)
            EXPECT_EQ(c.m_vExpected[i], pPoints[i].x) << int(c.m_uPoints) << " point " << i;
        EXPECT_EQ(c.m_bShort, (pNode->m_uFlags & CParticlesNodeFx::FlagPointsChanged) != 0) << int(c.m_uPoints);
    }

    // At random: only bones the skeleton has and never an excluded one; six
    // draws over six bones skip some, so the list is short.
    oSLegacyParticlesRecord o = Record(CParticlesNodeFx::FlagActive | CParticlesNodeFx::FlagNoVisibilityTest
                                           | CParticlesNodeFx::FlagPointsFromBones | CParticlesNodeFx::FlagRandomBones,
                                       8);
    o.m_auExcludedBones = auExcluded;
    m_iBones = 6;
    CParticlesNodeFx* pNode = Load(o, true);
    ASSERT_NE(nullptr, pNode);
    for (int i = 0; i < m_iBones; ++i)
        SetBone(i, GfxVector3{float(i), 0.0f, 0.0f});
    // No bone has a negative x, so -1 marks the points the traversal did not write.
    for (int i = 0; i < 8; ++i)
        pNode->GetPointList()->m_pPoints[i].x = -1.0f;
    KFxSRand(7);
    Frame(pNode);
    int iWritten = 0;
    for (int i = 0; i < 8; ++i)
    {
        const float fX = pNode->GetPointList()->m_pPoints[i].x;
        if (fX < 0.0f)
            continue;
        ++iWritten;
        // Six bones without the excluded 2 and 3 leave 0, 1, 4 and 5.
        EXPECT_TRUE(fX == 0.0f || fX == 1.0f || fX == 4.0f || fX == 5.0f) << fX;
    }
    // Eight points are asked for, but the skeleton's six bones limit how many can be written.
    EXPECT_LE(iWritten, 6);
    EXPECT_TRUE(pNode->m_uFlags & CParticlesNodeFx::FlagPointsChanged);
}

TEST_F(CParticlesNodeFxTest, SwitchedOffTheEmitterRunsOutItsParticlesAndTheEngineRestarts)
{
    CParticlesNodeFx* pNode = Load(Record(CParticlesNodeFx::FlagNoVisibilityTest));
    ASSERT_NE(nullptr, pNode);
    GfxEmitter* pEmitter = pNode->GetEmitter();
    // The mask 0xA covers two emitter bits, the active bit and the emit bit. The node was loaded
    // without its active flag, so both are clear.
    EXPECT_EQ(0u, pEmitter->m_uFlags & 0xA);
    // Drops whatever the load logged, so the next comparison sees the calls of the switch alone.
    m_oEngine.TakeLog();

    pNode->SetActive(true);
    EXPECT_EQ(0xAu, pEmitter->m_uFlags & 0xA);
    EXPECT_TRUE(pNode->IsActive());
    EXPECT_EQ((KParticlesLog{"Find Smoke - (3)", "Create", "Spawn 1", "Activate 1"}), m_oEngine.TakeLog());

    // Off: only the emit bit goes while particles live; the first traversal
    // after the last one died clears the active bit.
    pEmitter->m_iLive = 3;
    pNode->SetActive(false);
    // Switching off restarts the effect with mode 0, unlike the mode 1 used for an inactive
    // emitter or a hidden node.
    EXPECT_EQ((KParticlesLog{"Restart 1 0"}), m_oEngine.TakeLog());
    EXPECT_EQ(GfxEmitterActive, pEmitter->m_uFlags & 0xA);
    Frame(pNode);
    EXPECT_EQ(GfxEmitterActive, pEmitter->m_uFlags & 0xA);
    pEmitter->m_iLive = 0;
    Frame(pNode);
    // The live count reaching 0 is not enough by itself; it is this traversal that notices it and
    // clears the active bit.
    EXPECT_EQ(0u, pEmitter->m_uFlags & 0xA);
    // An inactive emitter or a hidden node restarts its effects with mode 1.
    m_oEngine.TakeLog();
    Frame(pNode);
    EXPECT_EQ((KParticlesLog{"Restart 1 1"}), m_oEngine.TakeLog());

    // The local start restarts the effect at once.
    pNode->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
    // The entity already exists from the first start, so nothing is found, created or spawned
    // again and one call is all the log holds.
    pNode->SetActive(true);
    EXPECT_EQ((KParticlesLog{"RestartNow 1"}), m_oEngine.TakeLog());
}

TEST_F(CParticlesNodeFxTest, ANodeWithoutEngineEffectsStillSwitchesItsEmitter)
{
    // No settings under its key: the first start marks it failed.
    oSLegacyParticlesRecord o = Record(CParticlesNodeFx::FlagNoVisibilityTest);
    o.m_sFxName = "Unknown";
    CParticlesNodeFx* pNode = Load(o);
    ASSERT_NE(nullptr, pNode);
    pNode->SetActive(true);
    // The rest of the test is only meaningful for a failed node, so it ends here if the start
    // succeeded.
    ASSERT_TRUE(pNode->HasFailed());
    pNode->SetActive(false);
    // No traversal has run since the switch, so the active bit is still set and only the emit bit
    // is gone.
    EXPECT_EQ(GfxEmitterActive, pNode->GetEmitter()->m_uFlags & 0xA);
    pNode->SetActive(true);
    EXPECT_EQ(0xAu, pNode->GetEmitter()->m_uFlags & 0xA);
    EXPECT_TRUE(pNode->IsActive());
}

TEST_F(CParticlesNodeFxTest, APointSetBindsOneEntityPerPointPlacedAtItsPoint)
{
    oSLegacyParticlesRecord o = Record(CParticlesNodeFx::FlagActive);
    o.m_iKind = 3;
    o.m_uPointSetCount = 5;
    // Moves the node 2 along x, so that an entity placed at the bare point, without the node's
    // matrix, is found out.
    o.m_oLeaf.m_oMatrix.m_afPosition[0] = 2.0f;
    CParticlesNodeFx* pNode = Load(o);
    ASSERT_NE(nullptr, pNode);
    // The points differ only in y: point 3 is (0, 3, 0) and with the node's offset its entity has
    // to stand at x 2 and y 3.
    for (int i = 0; i < 5; ++i)
        pNode->GetPointList()->m_pPoints[i] = GfxVector3{0.0f, float(i), 0.0f};
    // Visible (never culled below 100000 of the atomic's sphere): started from the world matrix.
    Frame(pNode);
    ASSERT_EQ(5u, pNode->GetFxEntities().size());
    KParticlesLog vLog = m_oEngine.TakeLog();
    EXPECT_EQ(16u, vLog.size()); // find, five creates and spawns, five activates
    // All activations come after the creating and spawning, so the last entry belongs to the fifth
    // entity.
    EXPECT_EQ("Activate 5", vLog.back());
    for (int i = 0; i < 5; ++i)
    {
        const GfxMatrix o = pNode->GetFxTransform(pNode->GetFxEntities()[std::size_t(i)]);
        EXPECT_EQ(2.0f, o.m_vPos.x);
        EXPECT_EQ(float(i), o.m_vPos.y);
    }
    // Hidden: a restart with mode 1.
    pNode->m_uFlags |= CSGLeaf::FlagHidden;
    Frame(pNode);
    // One restart for each of the five entities, with nothing else in the log.
    EXPECT_EQ(5u, m_oEngine.TakeLog().size());
}

TEST_F(CParticlesNodeFxTest, ClearingPointsEveryFrameAndTheBlocksGameplayWrites)
{
    CParticlesNodeFx* pNode =
        Load(Record(CParticlesNodeFx::FlagActive | CParticlesNodeFx::FlagNoVisibilityTest | CParticlesNodeFx::FlagClearPoints));
    ASSERT_NE(nullptr, pNode);
    // The record asks for two points, yet the list is empty before the first frame: the flag
    // already applies at the load.
    EXPECT_EQ(0, pNode->GetPointList()->m_iCount);
    // The second round shows that the clearing repeats and does not happen only on the first
    // frame.
    for (int i = 0; i < 2; ++i)
    {
        pNode->GetPointList()->m_iCount = 2;
        pNode->m_uFlags &= std::uint16_t(~CParticlesNodeFx::FlagPointsChanged);
        Frame(pNode);
        EXPECT_EQ(0, pNode->GetPointList()->m_iCount);
        EXPECT_TRUE(pNode->m_uFlags & CParticlesNodeFx::FlagPointsChanged);
    }

    // One component is read from the emitter's block and another through the getter, so both must
    // refer to the same stored size.
    pNode->SetEmitterSize(GfxVector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(2.0f, pNode->GetEmitterBlock()->m_vPositionSpread.y);
    EXPECT_EQ(3.0f, pNode->GetEmitterSize().z);
    // The tank comes with the emitter's first update.
    float fStep = 0.02f;
    // This must come before the colour is set, since the colour is checked in a tank that does not
    // exist until then.
    ASSERT_NE(nullptr, GfxAtomicUpdateEmitters(Object<CGeometry>(10, 2)->GetAtomic(), &fStep));
    const GfxRGBA oRed{255, 0, 0, 128};
    pNode->SetParticleColour(oRed);
    EXPECT_EQ(128, pNode->GetParticleColour().m_uAlpha);
    // The block holds a link to the tank and not the tank itself, so the pointer inside it is
    // checked too before it is followed.
    const auto* pLink = static_cast<const GfxEmitterTankLink*>(pNode->GetEmitterData(CParticlesNodeFx::BlockTank));
    ASSERT_TRUE(pLink && pLink->m_pTank);
    const GfxParticleTank* pTank = GfxParticleTankGet(pLink->m_pTank);
    EXPECT_EQ(255, pTank->m_oColour.m_uRed);
    EXPECT_EQ(128, pTank->m_oColour.m_uAlpha);
    // The colour has to be marked as changed as well as stored, so that users of the tank can tell
    // it is new.
    EXPECT_TRUE(pTank->m_uChanged & GfxTankWholeColour);
    EXPECT_EQ(nullptr, pNode->GetEmitterData(CParticlesNodeFx::BlockSize));
}

TEST_F(CParticlesNodeFxTest, EmissionPointsWaitUpToTheListsRoom)
{
    // Room for 3 points (the emitter atomic's list): the fourth is dropped.
    CParticlesNodeFx* pNode = Load(Record(CParticlesNodeFx::FlagNoVisibilityTest, 0), false, 3);
    ASSERT_NE(nullptr, pNode);
    ASSERT_NE(nullptr, pNode->GetPointList());
    // The emitter's list is built with two points in it; emptying it makes all three places free
    // for the loop.
    pNode->ClearPoints();
    for (int i = 0; i < 4; ++i)
    {
        pNode->m_uFlags &= std::uint16_t(~CParticlesNodeFx::FlagPointsChanged);
        pNode->EmitAt(GfxVector3{float(i), 1.0f, 2.0f}, nullptr);
        // Points 0 to 2 fit and mark the list as changed. Point 3 finds it full and leaves the
        // mark clear, so a dropped point does not look like a new one.
        EXPECT_EQ(i < 3, (pNode->m_uFlags & CParticlesNodeFx::FlagPointsChanged) != 0) << i;
    }
    ASSERT_EQ(3, pNode->GetPointList()->m_iCount);
    // The last place still holds point 2, so the dropped point, whose x is 3, did not overwrite
    // it.
    EXPECT_EQ(2.0f, pNode->GetPointList()->m_pPoints[2].x);
    EXPECT_EQ(2.0f, pNode->GetPointList()->m_pPoints[2].z);
}
