/*
 * Drives a CKHkBoss through its states with messages and fixed time steps, then compares its
 * state, flags, hit counts, launches and sent messages with exact values. Record builds the
 * description, Make loads and starts a machine from it, and Touch and Frames deliver hits and
 * time. The fakes stand in for the path, the heroes, the attacker and the projectile kinds, and
 * record what reaches them. Machine, life and game manager hold plain pointers to objects the
 * fixture owns, so the life must be stopped before its machine goes, and the machine must go
 * before its parts.
 */
#include "KMecaTestHelpers.h"
#include "KTestProjectileKind.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Gameplay/Enemies/CKHkBoss.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"

#include <memory>
#include <vector>

namespace
{
// Twelve such steps make 1.2 seconds, enough to pass the one second that Record sets between
// defeat and explosion.
constexpr float BossStep = 0.1f;

// A straight path along +x of length 10.
class KBossLine : public IKPath
{
public:
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 243; }
    int Load(IKFile*, int) override { return 1; }
    // The distance is not clamped to the length, so 12 gives the point (12, 0, 0). The tangent is
    // optional and is written only when the caller passes a place for it.
    void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) override
    {
        a_rPoint = {a_fDistance, 0.0f, 0.0f};
        if (a_pTangent)
            *a_pTangent = {1.0f, 0.0f, 0.0f};
    }
    float GetLength() const override { return 10.0f; }
};

// The heroes' group: a leader hook at a point, the messages it hears
// counted.
class KBossHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 243; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    IKHook* GetLeader() override { return &m_oLeader; }
    const KV3d& GetLeaderPosition() override { return m_v3Leader; }
    // The messages are kept in order of arrival, because the camera path test compares the whole
    // sequence and not just its contents.
    int OnMessage(int a_iMessage, void*) override
    {
        m_vMessages.push_back(a_iMessage);
        return 0;
    }
    KTestMeca m_oLeader;
    // Twenty along x is at least ten beyond any point of the path, so the leader starts outside
    // the machine's square, whose half size is 2, and aimed shots are possible.
    KV3d m_v3Leader{20.0f, 0.0f, 0.0f};
    std::vector<int> m_vMessages;
};

// Names in records are skipped (no graphics object).
class KBossReader : public KTestReader
{
public:
    // Returns the bytes consumed, or 0 when the length cannot be read or the skip fails. A name of
    // length 4 gives 2 + 4 = 6; an empty one gives 2 without a seek. The resource is cleared
    // first, so it is null on the failing paths too.
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        std::uint16_t uLength = 0;
        if (a_pFile->Read(&uLength, 2) != 2)
            return 0;
        return uLength == 0 || a_pFile->Seek(uLength, 1) == 0 ? 2 + uLength : 0;
    }
};

// A hook that counts the 0x4603 it is sent (an attacker's owner).
class KBossAttacker : public KTestMeca
{
public:
    int OnMessage(int a_iMessage, void*) override
    {
        m_iScored += a_iMessage == CKHkBoss::MessageHitScored ? 1 : 0;
        return 0;
    }
    int m_iScored = 0;
};

// A machine on a 10-long path whose present sides are given, each weak
// point taking two hits, with recording projectile kinds for the aimed
// shot and the three debris kinds.
class KBossTest : public KMecaTest
{
protected:
    // The objects that a record's references resolve to, plus the heroes and the attacker. Kind 0
    // takes the aimed shots and kinds 1 to 3 the debris. The struct is made anew for each test, so
    // flags and launch counts start fresh.
    struct SParts
    {
        CSGBranch m_oNode;
        std::array<CSGBranch, 4> m_aoSides;
        std::array<CSGBranch, 8> m_aoPoints;
        std::array<CSGBranch, 8> m_aoSeconds;
        std::array<CKBoundingSphere, 8> m_aoHitVolumes;
        std::array<KTestProjectileKind, 4> m_aoKinds;
        KBossLine m_oLine;
        CKFlaggedPath m_oPath;
        KBossHeroes m_oHeroes;
        KBossAttacker m_oAttacker;
        CKBoundingSphere m_oAttack;
    };

    void SetUp() override
    {
        KMecaTest::SetUp();
        m_p = std::make_unique<SParts>();
        m_p->m_oPath.m_pPath = &m_p->m_oLine;
        m_pScene->m_oManager.SetLevelObject(1, &m_p->m_oHeroes);
        m_p->m_oAttack.m_pOwner = &m_p->m_oAttacker;
    }
    // Undoes the set-up from the user to the used: the life lets go of the machine, the manager
    // forgets the heroes, then the machine is destroyed while the nodes, volumes and path it
    // points to still exist. The base comes last because m_pScene is needed until then.
    void TearDown() override
    {
        m_oLife.Stop();
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_oBoss.reset();
        m_p.reset();
        KMecaTest::TearDown();
    }
    // References: 0x100 node, 0x101-0x104 sides, 0x105-0x10C weak point
    // nodes, 0x10D-0x114 second nodes, 0x115-0x11C hit volumes, 0x11D-0x120
    // the kinds, 0x121 the path.
    oSLegacyBossRecord Record(std::uint32_t a_uSides) const
    {
        oSLegacyBossRecord o;
        o.m_oHook.m_uNode = 0x100;
        // The side bits share the hook's flag word, so a test that wants a further flag must add
        // it with |= or it loses the sides.
        o.m_oHook.m_uFlags = a_uSides;
        o.m_uWeakPointHits = 2;
        o.m_afTuning[12] = 2.0f;   // footprint half size
        o.m_afTuning[26] = 1.0f;   // defeat to explosion
        // Far longer than any test here runs, so the shield phase does not end by itself between
        // two touches.
        o.m_afTuning[32] = 100.0f; // the shield phase's length
        for (auto& r : o.m_aoPhases)
        {
            r.m_afFields[5] = 5.0f; // shield time
            r.m_afFields[6] = 1.0f; // slide target
            r.m_afFields[7] = 1.0f; // slide top speed
        }
        for (std::uint32_t k = 0; k < 4; ++k)
            o.m_aauSides[k] = {0x101 + k, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
        // The fourth reference is the hit volume and must be present on a side that is present.
        // The third and fifth are left empty, and the record still loads.
        for (std::uint32_t i = 0; i < 8; ++i)
            o.m_aauWeakPoints[i] = {0x105 + i, 0x10D + i, oLegacyNoRef, 0x115 + i, oLegacyNoRef};
        for (std::uint32_t i = 0; i < 4; ++i)
            o.m_aoShots[i].m_uKind = 0x11D + i;
        o.m_uPath = 0x121;
        o.m_oFxAName = "boss";
        return o;
    }
    // The reader finds objects by position, so the order of the pushes must match the numbers used
    // in Record. The first kind, for example, comes after 1 + 4 + 8 + 8 + 8 = 29 objects, which is
    // 0x11D, and the path is last at 0x121. A new group of objects shifts every number behind it.
    int Load(CKHkBoss& a_rBoss, const std::vector<std::uint8_t>& a_rBytes)
    {
        KBossReader oReader;
        SParts& r = *m_p;
        oReader.m_vObjects = {&r.m_oNode};
        for (auto& o : r.m_aoSides)
            oReader.m_vObjects.push_back(&o);
        for (auto& o : r.m_aoPoints)
            oReader.m_vObjects.push_back(&o);
        for (auto& o : r.m_aoSeconds)
            oReader.m_vObjects.push_back(&o);
        for (auto& o : r.m_aoHitVolumes)
            oReader.m_vObjects.push_back(&o);
        for (auto& o : r.m_aoKinds)
            oReader.m_vObjects.push_back(&o);
        oReader.m_vObjects.push_back(&r.m_oPath);
        KMemBytes oBytes(a_rBytes);
        oBytes.m_oFile.SetReader(&oReader);
        return a_rBoss.Load(&oBytes.m_oFile, KSaveLevel);
    }
    // Loads, prepares and starts a machine (dormant).
    void Make(const oSLegacyBossRecord& a_rRecord)
    {
        // This destroys the machine of an earlier Make, so a test that calls Make in a loop has to
        // stop m_oLife at the end of each pass.
        m_oBoss = std::make_unique<CKHkBoss>();
        ASSERT_EQ(1, Load(*m_oBoss, oLegacyBossData(a_rRecord)));
        ASSERT_EQ(1, m_oBoss->Prepare(KSaveLevel));
        for (std::size_t i = 0; i < 8; ++i)
        {
            // The volumes outlive a machine when Make is called again, so their owner has to be
            // set to the new one each time.
            m_p->m_aoHitVolumes[i].m_pOwner = m_oBoss.get();
            m_p->m_aoHitVolumes[i].m_uKindCode = 3;
        }
        m_oLife.m_pHook = m_oBoss.get();
        m_oLife.Start();
    }
    // The attacker's volume touches weak point i's hit volume.
    void Touch(int i)
    {
        // Pair and link live on the stack and are valid only during the message. The hit volume
        // goes first and the attacking volume second; the attacker's owner is reached through the
        // second one and hears of the hit.
        CSCollisionPair oPair;
        oPair.m_pFirst = &m_p->m_aoHitVolumes[std::size_t(i)];
        oPair.m_pSecond = &m_p->m_oAttack;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        m_oBoss->OnMessage(CKHkBoss::MessageContacts, &oLink);
    }
    void Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oBoss->FrameWith(BossStep);
    }
    // Every launch of the three debris kinds.
    std::uint32_t Debris(int a_iKind) const { return m_p->m_aoKinds[std::size_t(a_iKind)].m_uLaunches; }

    std::unique_ptr<SParts> m_p;
    std::unique_ptr<CKHkBoss> m_oBoss;
    CKHkBossLife m_oLife;
};

// Bits 6 to 9, one for each side from 0 to 3. Sides 0 and 2 alone are 0x40 + 0x100 = 0x140.
constexpr std::uint32_t AllSides = 0x3C0;

TEST_F(KBossTest, TheRecordLoadsWhenCompleteAndFailsCutShortOrWithoutItsRequiredParts)
{
    Make(Record(AllSides));
    const CKHkBoss& b = *m_oBoss;
    EXPECT_EQ(CKHkBoss::StateDormant, b.GetState());
    EXPECT_EQ(&m_p->m_oPath, b.m_pPath);
    EXPECT_EQ(&m_p->m_aoKinds[0], b.m_oShots[0].m_pKind);
    EXPECT_EQ(&m_p->m_aoHitVolumes[7], b.m_oWeakPoints[7].m_pHitVolume);
    EXPECT_EQ(2, b.m_oWeakPoints[3].m_u8Hits);
    EXPECT_EQ(4, b.PresentSides());
    EXPECT_EQ(39, m_oLife.GetGroupClassId());
    EXPECT_TRUE(b.m_u32Flags & CKHkBoss::FlagForward);

    const std::vector<std::uint8_t> vFull = oLegacyBossData(Record(AllSides));
    // Each cut is tried on a new machine and must be refused. Steps of 7 from 16 give 16, 23, 30,
    // 37 and so on, which run through all four offsets within a 4-byte word, so cuts fall inside
    // fields as well as between them.
    for (std::size_t n = 16; n < vFull.size(); n += 7)
    {
        CKHkBoss oCut;
        EXPECT_EQ(0, Load(oCut, std::vector<std::uint8_t>(vFull.begin(), vFull.begin() + std::ptrdiff_t(n))))
            << n;
    }
    struct SCase
    {
        const char* m_pName;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*m_pfnBreak)(oSLegacyBossRecord&);
        std::uint32_t m_uSides;
        int m_iLoads;
    };
    const SCase aCases[] = {
        {"no path", [](oSLegacyBossRecord& r) { r.m_uPath = oLegacyNoRef; }, AllSides, 0},
        {"present side without node", [](oSLegacyBossRecord& r) { r.m_aauSides[1][0] = oLegacyNoRef; },
         AllSides, 0},
        {"weak point without hit volume",
         [](oSLegacyBossRecord& r) { r.m_aauWeakPoints[5][3] = oLegacyNoRef; }, AllSides, 0},
        {"absent side without parts",
         [](oSLegacyBossRecord& r)
         {
             // With 0x140 the bit of side 1 is clear, so its node and its weak point 2 may be
             // missing. The same missing node with all sides present is the second case, which
             // fails.
             r.m_aauSides[1][0] = oLegacyNoRef;
             r.m_aauWeakPoints[2] = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
         },
         0x140, 1},
        {"path of another kind", [](oSLegacyBossRecord& r) { r.m_uPath = 0x101; }, AllSides, 0},
    };
    for (const SCase& c : aCases)
    {
        oSLegacyBossRecord o = Record(c.m_uSides);
        c.m_pfnBreak(o);
        CKHkBoss oBoss;
        EXPECT_EQ(c.m_iLoads, Load(oBoss, oLegacyBossData(o))) << c.m_pName;
    }
}

TEST_F(KBossTest, AMachineWithTwoSidesIsDefeatedWhenBothFallAndThrowsItsDebris)
{
    Make(Record(0x140)); // sides 0 and 2
    CKHkBoss& b = *m_oBoss;
    b.OnMessage(CKHkBoss::MessageShield, nullptr);
    ASSERT_EQ(CKHkBoss::StateShield, b.GetState());
    EXPECT_TRUE(b.m_u32Flags & CKHkBoss::FlagShieldOpen);
    // Side s owns weak points 2s and 2s + 1, so these four are the points of sides 0 and 2.
    for (int i : {0, 1, 4, 5})
        for (int n = 0; n < 2; ++n)
        {
            Touch(i);
            // Two updates have to pass before the same volume can score again; with fewer, the
            // second touch would be lost and the side would not fall.
            Frames(2);
        }
    // The phase counts fallen sides, here two. The attacker hears of every hit that counts: 4
    // points times 2 hits is 8.
    EXPECT_EQ(2, b.m_i8Phase);
    EXPECT_EQ(CKHkBoss::StateDefeated, b.GetState());
    EXPECT_EQ(8, m_p->m_oAttacker.m_iScored);
    EXPECT_TRUE(m_p->m_aoSides[0].m_uFlags & CSGLeaf::FlagHidden);
    // Side 1 is absent from the record's flags, so its node is left as it was.
    EXPECT_FALSE(m_p->m_aoSides[1].m_uFlags & CSGLeaf::FlagHidden);
    // Debris A twice per weak point, B ten and C six per side.
    EXPECT_EQ(8u, Debris(1));
    EXPECT_EQ(20u, Debris(2));
    EXPECT_EQ(12u, Debris(3));
    Frames(12);
    EXPECT_EQ(CKHkBoss::StateDone, b.GetState());
    EXPECT_TRUE(m_p->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
}

TEST_F(KBossTest, AVolumeThatKeepsTouchingScoresAgainTwoUpdatesLaterAtTheEarliest)
{
    Make(Record(AllSides));
    CKHkBoss& b = *m_oBoss;
    b.OnMessage(CKHkBoss::MessageShield, nullptr);
    Touch(0);
    Touch(0);
    // The second touch comes in the same update and is not counted, so the count drops from 2 to 1
    // and not to 0.
    EXPECT_EQ(1, b.m_oWeakPoints[0].m_u8Hits);
    Frames(1);
    Touch(0);
    EXPECT_EQ(1, b.m_oWeakPoints[0].m_u8Hits) << "one update later";
    Frames(1);
    Touch(0);
    EXPECT_EQ(0, b.m_oWeakPoints[0].m_u8Hits) << "two updates later";
    EXPECT_EQ(2, m_p->m_oAttacker.m_iScored);
    // Outside the shield phase weak points take nothing.
    b.OnMessage(CKHkBoss::MessageHalt, nullptr);
    // The two updates rule out the repeat delay as the reason for the refusal. Weak point 2 has
    // not been hit before and must keep both its hits.
    Frames(2);
    Touch(2);
    EXPECT_EQ(2, b.m_oWeakPoints[2].m_u8Hits);
}

TEST_F(KBossTest, MessageDestroyAllDefeatsOnceAndNothingAfterTheEnd)
{
    Make(Record(AllSides));
    CKHkBoss& b = *m_oBoss;
    b.OnMessage(CKHkBoss::MessageShield, nullptr);
    b.OnMessage(CKHkBoss::MessageDestroyAll, nullptr);
    EXPECT_EQ(CKHkBoss::StateDefeated, b.GetState());
    // All four sides count as fallen at once, as if each had been shot down.
    EXPECT_EQ(4, b.m_i8Phase);
    Frames(12);
    ASSERT_EQ(CKHkBoss::StateDone, b.GetState());
    // The sum is taken after the explosion, so a later launch by any of the messages below would
    // show as a difference.
    const std::uint32_t uDebris = Debris(1) + Debris(2) + Debris(3);
    for (int iMessage : {CKHkBoss::MessageDestroyAll, CKHkBoss::MessageStart, CKHkBoss::MessageShield,
                         CKHkBoss::MessageHalt})
        b.OnMessage(iMessage, nullptr);
    EXPECT_EQ(CKHkBoss::StateDone, b.GetState());
    EXPECT_EQ(uDebris, Debris(1) + Debris(2) + Debris(3));
    // Words outside the boss's families are ignored; the queries answer.
    std::uint32_t auOut[2] = {};
    b.OnMessage(CKHkBoss::MessageKind, auOut);
    EXPECT_EQ(3u, auOut[0]);
    b.OnMessage(CKHkBoss::MessageKindB, auOut);
    EXPECT_EQ(15u, auOut[0]);
    // An ignored message writes nothing, so the 15 read here is still the answer to the query
    // before it.
    b.OnMessage(0x4D1A, auOut);
    EXPECT_EQ(15u, auOut[0]);
}

TEST_F(KBossTest, VolleysOfThreeAreHalfASecondApartAfterAFourSecondPause)
{
    oSLegacyBossRecord o = Record(AllSides);
    // Patrol is entered by the start message with this flag set; the volley values belong to phase
    // 0, which holds while no side has fallen.
    o.m_oHook.m_uFlags |= CKHkBoss::FlagPathMode;
    o.m_aoPhases[0].m_afFields[11] = 0.5f; // interval
    o.m_aoPhases[0].m_afFields[14] = 4.0f; // pause after a volley
    o.m_aoPhases[0].m_uShotsPerVolley = 3;
    Make(o);
    CKHkBoss& b = *m_oBoss;
    b.OnMessage(CKHkBoss::MessageStart, nullptr);
    ASSERT_EQ(CKHkBoss::StatePatrol, b.GetState());
    // Frames of 1/8 s, exact in floats: the pause runs out in frame 32 and
    // the shot follows in the next update; the interval takes four frames.
    std::vector<int> vShotFrames;
    // The first shot comes in frame 32 + 1 = 33 and the next ones 4 + 1 = 5 frames apart, at 38
    // and 43. The next volley starts at 43 + 33 = 76. A third would start at 86 + 33 = 119, so 90
    // frames hold exactly two.
    for (int iFrame = 1; iFrame <= 90; ++iFrame)
    {
        const std::uint32_t uBefore = m_p->m_aoKinds[0].m_uAimedLaunches;
        b.FrameWith(0.125f);
        if (m_p->m_aoKinds[0].m_uAimedLaunches != uBefore)
            vShotFrames.push_back(iFrame);
    }
    const std::vector<int> vExpected = {33, 38, 43, 76, 81, 86};
    EXPECT_EQ(vExpected, vShotFrames);
    EXPECT_EQ(m_oBoss.get(), m_p->m_aoKinds[0].m_pLastExtra);
    // A hero within the machine's square draws no shot.
    m_p->m_oHeroes.m_v3Leader = {1.0f, 0.0f, 1.0f};
    const std::uint32_t uShots = m_p->m_aoKinds[0].m_uAimedLaunches;
    // Ten seconds are longer than the pause of four and the intervals together, so a shot would
    // have come if the hero's place did not prevent it.
    Frames(100);
    EXPECT_EQ(uShots, m_p->m_aoKinds[0].m_uAimedLaunches);
}
} // namespace

namespace
{
TEST_F(KBossTest, AProximityShakeWhoseReachIsNotBeyondItsMinimumShakesFully)
{
    std::unique_ptr<IKBaseClass> pCamera(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId));
    auto* pShakes = dynamic_cast<CKSrvCamera*>(pCamera.get());
    ASSERT_NE(nullptr, pShakes);
    // The service pointer does not own the camera, so it is cleared at the end of the test, before
    // pCamera destroys it.
    oGetLegacyYellowPages()->SetCameraService(pShakes);
    const struct
    {
        // Between minimum and reach the amplitude falls in a straight line: with reach 10, minimum
        // 2 and distance 6 it is 2 * (10 - 6) / (10 - 2) = 1. Equal values would divide by zero,
        // and a reach of 4 with minimum 6 would give a negative factor, so both must yield the
        // full 2.
        float m_fReach, m_fMinimum, m_fDistance, m_fAmplitude;
    } aCases[] = {
        {5.0f, 5.0f, 3.0f, 2.0f},  // no span: full
        {4.0f, 6.0f, 3.0f, 2.0f},  // a reach below the minimum: full
        {10.0f, 2.0f, 6.0f, 1.0f}, // halfway through the span
        {10.0f, 2.0f, 1.0f, 2.0f}, // inside the minimum
    };
    for (const auto& c : aCases)
    {
        oSLegacyBossRecord o = Record(AllSides);
        o.m_fShakeDistance = c.m_fReach;
        o.m_fShakeMinDistance = c.m_fMinimum;
        o.m_aoShakes[1].m_fAmplitude = 2.0f;
        Make(o);
        m_p->m_oHeroes.m_v3Leader = {c.m_fDistance, 0.0f, 0.0f};
        // Flag and shake are reset so that the result of the previous case cannot satisfy the
        // checks of this one.
        pShakes->SetFlag(CKSrvCamera::FlagShake, false);
        pShakes->m_oShake = {};
        m_oBoss->ProximityShake(1.0f);
        EXPECT_TRUE(pShakes->HasFlag(CKSrvCamera::FlagShake)) << c.m_fReach;
        EXPECT_FLOAT_EQ(c.m_fAmplitude, pShakes->m_oShake.m_fAmplitude) << c.m_fReach << " " << c.m_fMinimum;
        m_oLife.Stop();
    }
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}
} // namespace

namespace
{
TEST(KBossKinds, TheFactoryMakesTheMachineAndItsLifeOfTheirKinds)
{
    const struct
    {
        int m_iCategory, m_iClassId;
        // The first word of each row is the class id times 64 plus the category: 177 * 64 + 2 =
        // 11330 and 118 * 64 + 3 = 7555. The object must answer to every word in its row.
        std::vector<std::uint32_t> m_vWords;
    } aCases[] = {{2, 177, {11330u, 2u, 12u}}, {3, 118, {7555u, 766u, 1022u, 3u, 12u}}};
    for (const auto& c : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(c.m_iCategory, c.m_iClassId);
        ASSERT_NE(nullptr, p) << c.m_iClassId;
        for (std::uint32_t u : c.m_vWords)
            EXPECT_TRUE(p->IsKindOf(u)) << c.m_iClassId << " " << u;
        oGetLegacyFactory()->Destroy(p);
    }
}
} // namespace

namespace
{
TEST_F(KBossTest, ACameraPathThatIsMissingOrRunsBackwardsEndsAtOnce)
{
    // Both speeds run without a camera path, so the positive one shows that a missing path alone
    // is enough to end it.
    for (float fSpeed : {-1.0f, 1.0f})
    {
        oSLegacyBossRecord o = Record(AllSides);
        o.m_afTuning[33] = fSpeed; // camera path speed; no camera path
        Make(o);
        CKHkBoss& b = *m_oBoss;
        b.OnMessage(CKHkBoss::MessageShield, nullptr);
        b.OnMessage(CKHkBoss::MessageDestroyAll, nullptr);
        ASSERT_EQ(CKHkBoss::StateDefeated, b.GetState());
        EXPECT_TRUE(b.m_u32Flags & CKHkBoss::FlagCameraPath);
        // Messages sent up to the defeat are dropped, so the comparison sees just those of the
        // single update that ends the camera path.
        m_p->m_oHeroes.m_vMessages.clear();
        Frames(1);
        EXPECT_FALSE(b.m_u32Flags & CKHkBoss::FlagCameraPath) << fSpeed;
        // One step at speed -1 would take the progress from 0 to -0.1; it has to be held at
        // exactly zero.
        if (fSpeed < 0.0f)
            EXPECT_EQ(0.0f, b.m_fCameraProgress);
        const std::vector<int> vEnd = {0x487C, 0x4800};
        EXPECT_EQ(vEnd, m_p->m_oHeroes.m_vMessages) << fSpeed;
        m_oLife.Stop();
    }
}
} // namespace
