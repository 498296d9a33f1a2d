/*
 * Builds a small level of legacy records in memory, loads it through the framework's loader and
 * checks the lift, rolling stone and bumper that come out. KMoverLevel holds editable records, and
 * its Classes() turns them into the class rows that Load takes, so a test changes a field or a cut
 * length first and loads afterwards. After a good load the tests resolve refs back to objects,
 * compare them with the mechanism's pointers, and compare the saved bytes with the bytes that went
 * in. The failure tests break one thing at a time, a length or a ref, and expect the load to be
 * refused.
 */
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBumper.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLifter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyMoverRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// The numbers in these refs must match the rows of Classes(): MoverLeafRef(2) is (11, 8, 2), the
// third record of the row that starts {11, 8, 4}.
constexpr std::uint32_t MoverLeafRef(std::uint32_t i) { return oLegacyRef(11, 8, i); }
constexpr std::uint32_t MoverSquadRef = oLegacyRef(4, 24);
constexpr std::uint32_t MoverLifterRef = oLegacyRef(2, 47);
constexpr std::uint32_t MoverStoneRef = oLegacyRef(2, 126);
constexpr std::uint32_t MoverSphereRef = oLegacyRef(11, 14);
constexpr std::uint32_t MoverSoundsRef = oLegacyRef(9, 4);

// A level of the moving mechanisms over four leaves, a sphere and a sound
// list: a lift (node leaf 0, column leaf 1, platform leaf 2, leaf 3 kept)
// held down by a squad; a rolling stone (node leaf 1, companion leaf 2, the
// sphere as its body, the sounds, no path and no debris).
struct KMoverLevel
{
    KMoverLevel()
    {
        // The last member is the hook's node ref, the m_uNode that the stone test overwrites.
        m_oLifter.m_oHook = {oLegacyNoRef, 0x11, oLegacyNoRef, MoverLeafRef(0)};
        m_oLifter.m_uSquad = MoverSquadRef;
        m_oLifter.m_uKept = MoverLeafRef(3);
        m_oLifter.m_uColumn = MoverLeafRef(1);
        m_oLifter.m_uPlatform = MoverLeafRef(2);
        // The heights, zone values and events all differ from each other, so a field read from a
        // neighbour's place shows up in the checks.
        m_oLifter.m_fLowHeight = -1.0f;
        m_oLifter.m_fHighHeight = 3.5f;
        m_oLifter.m_afZone = {1, 2, 3, -1, -2, -3};
        m_oLifter.m_auEvents = {1, 2, 3, 4, 5, 0xFFFF};
        // State bits are stored on purpose: the word is 0xD3 here, and the stone test expects it
        // to load as 0xD0.
        m_oStone.m_oHook = {oLegacyNoRef, 0x00C0 | 0x13, oLegacyNoRef, MoverLeafRef(1)};
        m_oStone.m_uBody = MoverSphereRef;
        m_oStone.m_uSounds = MoverSoundsRef;
        m_oStone.m_uCompanion = MoverLeafRef(2);
        m_oStone.m_fSlopeFactor = 9.81f;
        m_oStone.m_fRadius = 1.25f;
        m_oStone.m_fStartDistance = 2.5f;
        // The value needs more than 16 bits; a field narrowed to 16 would come back as 0x2345 and
        // fail the stone test.
        m_oStone.m_uContactKind = 0x12345;
        m_oStone.m_uBreakEvent = 77;
    }
    // Shortens a record to its first a_iCut bytes. A negative count, the default of both cut
    // members, keeps it whole, while 0 would leave it empty.
    static std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> a_v, int a_iCut)
    {
        if (a_iCut >= 0)
            a_v.resize(std::size_t(a_iCut));
        return a_v;
    }
    std::vector<std::uint8_t> Lifter() const { return Cut(oLegacyLifterData(m_oLifter), m_iLifterCut); }
    std::vector<std::uint8_t> Stone() const { return Cut(oLegacyRollingStoneData(m_oStone), m_iStoneCut); }
    // Serializes the records anew at each call, so changes made to the members before the call are
    // in the result. The third number of a row equals the number of records it carries, 4 for the
    // leaves and 1 elsewhere.
    std::vector<oSLegacyClassRecords> Classes() const
    {
        std::vector<std::vector<std::uint8_t>> vLeaves;
        for (int i = 0; i < 4; ++i)
            vLeaves.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        return {{2, 47, 1, 1, 0, {Lifter()}},
                {2, 126, 1, 1, 0, {Stone()}},
                {4, 24, 1, 1, 0, {oLegacySquadData({})}},
                {9, 4, 1, 1, 0, {oLegacySoundTableData({{}, {}, {}, {}})}},
                {11, 8, 4, 2, 0, vLeaves},
                {11, 14, 1, 1, 0, {oLegacySphereData({})}}};
    }
    oSLegacyLifterRecord m_oLifter;
    oSLegacyRollingStoneRecord m_oStone;
    int m_iLifterCut = -1;
    int m_iStoneCut = -1;
};

class KMoverRecordTest : public KFrameworkTest
{
protected:
    // Gives null when the object behind the ref is not a T, because of the dynamic_cast.
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
    // The record a mechanism saves follows its hook record.
    static std::vector<std::uint8_t> Fields(std::vector<std::uint8_t> a_v)
    {
        // Saved() is compared with a record that lacks its hook part, so that part is taken off
        // the front. The input must hold at least IKHook::RecordSize bytes.
        a_v.erase(a_v.begin(), a_v.begin() + IKHook::RecordSize);
        return a_v;
    }
};
} // namespace

TEST_F(KMoverRecordTest, TheLiftRecordLoadsLinksAndSavesBack)
{
    KMoverLevel oLevel;
    ASSERT_EQ(1, Load(oLevel.Classes()));
    auto* pLift = At<CKHkLifter>(MoverLifterRef);
    ASSERT_NE(nullptr, pLift);
    EXPECT_EQ(At<CKGrpSquad>(MoverSquadRef), pLift->m_pSquad);
    EXPECT_EQ(At<CSGLeaf>(MoverLeafRef(1)), pLift->m_pColumn);
    EXPECT_EQ(At<CSGLeaf>(MoverLeafRef(2)), pLift->m_pPlatform);
    EXPECT_EQ(At<CSGLeaf>(MoverLeafRef(3)), pLift->m_pKept);
    // The level names no ground for the lift, and the load accepts that: the pointer stays null.
    EXPECT_EQ(nullptr, pLift->m_pGround);
    EXPECT_EQ(-1.0f, pLift->m_fLowHeight);
    EXPECT_EQ(3.5f, pLift->m_fHighHeight);
    // The sixth and last zone value; together with the events after it, it shows that the arrays
    // were read to their ends.
    EXPECT_EQ(-3.0f, pLift->m_afZone[5]);
    EXPECT_EQ(5, pLift->m_u16WaitEvent);
    EXPECT_EQ(0xFFFF, pLift->m_u16RestartEvent);
    EXPECT_TRUE(pLift->m_u32Flags & CKHkLifter::FlagLeaveZone);
    // The byte comparison also covers the fields that have no check of their own above.
    EXPECT_EQ(Fields(oLevel.Lifter()), Saved(pLift));
    // The squad of the least form: a group record, no members.
    EXPECT_EQ(3.5f, pLift->SquadTarget());
}

TEST_F(KMoverRecordTest, ACutLiftRecordOrAFieldOfAnotherKindFailsTheLoad)
{
    // The cuts leave the hook record alone, the hook and four bytes more, and everything but the
    // last byte.
    const int iFull = int(oLegacyLifterData({}).size());
    for (int iCut : {IKHook::RecordSize, IKHook::RecordSize + 4, iFull - 1})
    {
        KMoverLevel oLevel;
        oLevel.m_iLifterCut = iCut;
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oLevel.Classes())) << iCut;
    }
    // Here the record is whole and the ref resolves, but to an object of the wrong class: a leaf
    // as the squad, then a squad as the column.
    KMoverLevel oSquadLeaf;
    oSquadLeaf.m_oLifter.m_uSquad = MoverLeafRef(3);
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oSquadLeaf.Classes()));
    KMoverLevel oColumnSquad;
    oColumnSquad.m_oLifter.m_uColumn = MoverSquadRef;
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oColumnSquad.Classes()));
}

TEST_F(KMoverRecordTest, TheStoneRecordLoadsWaitingAndSavesBackWithItsStateInTheSaveImage)
{
    KMoverLevel oLevel;
    ASSERT_EQ(1, Load(oLevel.Classes()));
    auto* pStone = At<CKHkRollingStone>(MoverStoneRef);
    ASSERT_NE(nullptr, pStone);
    EXPECT_EQ(At<IKBoundingVolume>(MoverSphereRef), pStone->m_pBody);
    EXPECT_EQ(At<CKSoundDictionaryID>(MoverSoundsRef), pStone->m_pSounds);
    EXPECT_EQ(At<CSGLeaf>(MoverLeafRef(2)), pStone->m_pCompanion);
    EXPECT_EQ(nullptr, pStone->m_pPath);
    EXPECT_EQ(nullptr, pStone->m_pDebris);
    EXPECT_EQ(9.81f, pStone->m_fSlopeFactor);
    EXPECT_EQ(1.25f, pStone->m_fRadius);
    EXPECT_EQ(2.5f, pStone->m_fStartDistance);
    EXPECT_EQ(0x12345u, pStone->m_u32ContactKind);
    EXPECT_EQ(77, pStone->m_u16BreakEvent);
    // The stored state bits are dropped; the options stay.
    EXPECT_EQ(CKHkRollingStone::StateWaiting, pStone->GetState());
    // 0xD3 was stored; the two low bits are gone and 0xD0 remains.
    EXPECT_EQ(0x00C0u | 0x10u, pStone->m_u32Flags);
    EXPECT_EQ(Fields(oLevel.Stone()), Saved(pStone));
}

// Unlike the path and the debris, which may be absent, these refs are required. Each row spoils
// one thing and keeps the rest valid, so a failure points at that one rule.
TEST_F(KMoverRecordTest, AStoneWithoutItsBodySoundsOrCompanionOrACutRecordFailsTheLoad)
{
    struct SCase
    {
        const char* m_pName;
        int m_iCut;
        std::uint32_t m_uBody, m_uSounds, m_uCompanion, m_uNode;
    };
    const int iFull = int(oLegacyRollingStoneData({}).size());
    const SCase aCases[] = {
        {"no body", -1, oLegacyNoRef, MoverSoundsRef, MoverLeafRef(2), MoverLeafRef(1)},
        {"no sounds", -1, MoverSphereRef, oLegacyNoRef, MoverLeafRef(2), MoverLeafRef(1)},
        {"no companion", -1, MoverSphereRef, MoverSoundsRef, oLegacyNoRef, MoverLeafRef(1)},
        {"no node", -1, MoverSphereRef, MoverSoundsRef, MoverLeafRef(2), oLegacyNoRef},
        {"a leaf as body", -1, MoverLeafRef(3), MoverSoundsRef, MoverLeafRef(2), MoverLeafRef(1)},
        {"sounds as companion", -1, MoverSphereRef, MoverSoundsRef, MoverSoundsRef, MoverLeafRef(1)},
        {"cut", iFull - 1, MoverSphereRef, MoverSoundsRef, MoverLeafRef(2), MoverLeafRef(1)},
    };
    for (const SCase& r : aCases)
    {
        KMoverLevel oLevel;
        oLevel.m_oStone.m_uBody = r.m_uBody;
        oLevel.m_oStone.m_uSounds = r.m_uSounds;
        oLevel.m_oStone.m_uCompanion = r.m_uCompanion;
        oLevel.m_oStone.m_oHook.m_uNode = r.m_uNode;
        oLevel.m_iStoneCut = r.m_iCut;
        // Only success is ruled out here; the exact error code is left open.
        EXPECT_NE(1, Load(oLevel.Classes())) << r.m_pName;
    }
}

TEST_F(KMoverRecordTest, TheBumperRecordLoadsAndSavesBackAndACutOneFailsTheLoad)
{
    oSLegacyBumperRecord oBumper;
    oBumper.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, MoverLeafRef(0)};
    oBumper.m_uBounceData = MoverLeafRef(3);
    oBumper.m_uMover = MoverLeafRef(1);
    oBumper.m_uSounds = MoverSoundsRef;
    oBumper.m_uBody = MoverSphereRef;
    oBumper.m_uSpare = MoverSquadRef;
    oBumper.m_uBounceEvent = 12;
    oBumper.m_fMinSpeed = 0.5f;
    oBumper.m_fBounceSpeed = 5.5f;
    oBumper.m_fBounceFactor = 2.0f;
    oBumper.m_uFlags = 0x88;
    const std::vector<std::uint8_t> vFull = oLegacyBumperData(oBumper);
    // The whole record comes first and must load; the two cut ones, one byte short and only four
    // bytes past the hook, must not.
    for (std::size_t uCut : {vFull.size(), vFull.size() - 1, std::size_t(IKHook::RecordSize + 4)})
    {
        KMoverLevel oLevel;
        std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
        // The common level has no bumper, so its row is added to the others; (2, 160) is the ref
        // resolved below.
        vClasses.push_back({2, 160, 1, 1, 0, {std::vector<std::uint8_t>(vFull.begin(), vFull.begin() + std::ptrdiff_t(uCut))}});
        const int iResult = Load(vClasses);
        // A refused load leaves no bumper to look at, so the cut rounds end here.
        if (uCut != vFull.size())
        {
            EXPECT_NE(1, iResult) << uCut;
            continue;
        }
        ASSERT_EQ(1, iResult);
        auto* pBumper = At<CKHkBumper>(oLegacyRef(2, 160));
        ASSERT_NE(nullptr, pBumper);
        EXPECT_EQ(At<CSGLeaf>(MoverLeafRef(3)), pBumper->m_pBounceData);
        EXPECT_EQ(At<CSGLeaf>(MoverLeafRef(1)), pBumper->m_pMover);
        EXPECT_EQ(At<IKBoundingVolume>(MoverSphereRef), pBumper->m_pBody);
        EXPECT_EQ(At<CKGrpSquad>(MoverSquadRef), pBumper->m_pSpare);
        EXPECT_EQ(12, pBumper->m_u16BounceEvent);
        EXPECT_EQ(5.5f, pBumper->m_fBounceSpeed);
        EXPECT_EQ(0x88, pBumper->m_u8BumperFlags);
        // m_fMinSpeed and m_fBounceFactor are checked only through this comparison of the saved
        // bytes.
        EXPECT_EQ(Fields(vFull), Saved(pBumper));
    }
}
