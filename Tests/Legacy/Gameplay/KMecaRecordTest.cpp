/*
 * Tests loading and saving of mechanism records, and the block messages that move beacon data
 * between a file and a set. KMecaLevel describes a small valid level as class records. A test
 * changes one field, loads the result through the fixture, then looks up objects by reference or
 * expects a bad file error. The beacon tests need no level: they call the message handler directly
 * on byte arrays.
 */
#include "KMecaTestHelpers.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"

#include <cstring>

namespace
{
// The loader can create the level's mechanism only if its class id is registered, which this
// static object does before the tests run.
const CKTClassRegistration<KTestMeca> s_oTestMecaRegistration(2, 232);

constexpr std::uint32_t MecaRef = oLegacyRef(2, 232);
constexpr std::uint32_t MecaLifeRef = oLegacyRef(3, 59);
constexpr std::uint32_t GroupRef = oLegacyRef(4, 11);
constexpr std::uint32_t GroupLifeRef = oLegacyRef(5, 10);
constexpr std::uint32_t LeafRef(std::uint32_t i) { return oLegacyRef(11, 8, i); }
constexpr std::uint32_t BranchRef = oLegacyRef(11, 9);

// A level of one mechanism (its node leaf 0, its life in sector 5 stored
// running), the mechanism group with its life, a marker node (leaf 1), an
// icon (leaf 2) and the marker branch.
struct KMecaLevel
{
    KMecaLevel()
    {
        // These references must match objects that Classes() lists, since the load links them by
        // class and index.
        m_oGroup.m_oGroup.m_uFirstHook = MecaRef;
        m_oGroup.m_uMarkerNode = LeafRef(1);
        m_oGroup.m_auIcons[3] = LeafRef(2);
        m_oGroup.m_uMarkerBranch = BranchRef;
        m_oGroup.m_afScroll = {0.5f, 2.0f, 0.25f, -1.0f, 0.0f, 0.0f};
        m_oGroup.m_afAux = {1.0f, 2.0f, 3.0f};
    }
    // Builds the records afresh from the current fields, so change the fields before calling it.
    // The order counts too: a test below replaces the mechanism life by its position, index 1.
    std::vector<oSLegacyClassRecords> Classes() const
    {
        std::vector<std::vector<std::uint8_t>> vLeaves;
        for (int i = 0; i < 3; ++i)
            vLeaves.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        return {{2, 232, 1, 1, 0, {oLegacyHookData({oLegacyNoRef, 0, MecaLifeRef, LeafRef(0)})}},
                {3, 59, 1, 1, 0, {oLegacyMecaLifeData(MecaRef, oLegacyNoRef, 5, 0x400)}},
                {4, 11, 1, 1, 0, {Group()}},
                {5, 10, 1, 1, 0, {oLegacyGroupLifeData(oLegacyNoRef, m_uLifeGroup, 0)}},
                {11, 8, 3, 2, 0, vLeaves},
                {11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef)}}};
    }
    std::vector<std::uint8_t> Group() const
    {
        // A cut of 0 or more shortens the finished record to that many bytes; -1 leaves it whole.
        std::vector<std::uint8_t> v = oLegacyMecaGroupData(m_oGroup);
        if (m_iCut >= 0)
            v.resize(std::size_t(m_iCut));
        return v;
    }
    oSLegacyMecaGroupRecord m_oGroup;
    std::uint32_t m_uLifeGroup = GroupRef;
    int m_iCut = -1;
};

class KMecaRecordTest : public KFrameworkTest
{
protected:
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        // Gives null when the object is of another type, so a null result does not by itself mean
        // that the reference failed to resolve.
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
};
} // namespace

TEST_F(KMecaRecordTest, TheGroupAndLifeRecordsLoadLinkAndSaveBack)
{
    KMecaLevel oLevel;
    ASSERT_EQ(1, Load(oLevel.Classes()));
    CKGrpMeca* pGroup = At<CKGrpMeca>(GroupRef);
    CKHkMecaLife* pLife = At<CKHkMecaLife>(MecaLifeRef);
    ASSERT_NE(nullptr, pGroup);
    ASSERT_NE(nullptr, pLife);
    EXPECT_EQ(At<KTestMeca>(MecaRef), pGroup->GetFirstHook());
    EXPECT_EQ(At<CSGLeaf>(LeafRef(1)), pGroup->m_pMarkerNode);
    EXPECT_EQ(At<CSGLeaf>(LeafRef(2)), pGroup->m_apMarkerIcon[3]);
    EXPECT_EQ(At<CSGBranch>(BranchRef), pGroup->m_pMarkerBranch);
    EXPECT_NE(nullptr, pGroup->m_pMarkerUvMatrix);
    // The scroll values are told apart by position: index 2 held 0.25 and index 3 held -1.
    EXPECT_EQ(0.25f, pGroup->m_fUWaveAmp);
    EXPECT_EQ(-1.0f, pGroup->m_fVSpeed);
    EXPECT_EQ(3.0f, pGroup->m_afAux[2]);
    EXPECT_EQ(pGroup, At<CKGrpMecaLife>(GroupLifeRef)->GetMecaGroup());
    // The stored running bit is dropped; the sector stays.
    EXPECT_FALSE(pLife->IsRunning());
    EXPECT_EQ(5, pLife->GetSector());
    // The saved bytes must equal the loaded ones, references included, so a field written in
    // another order or width fails here.
    EXPECT_EQ(oLevel.Group(), Saved(pGroup));
    // The life and the mechanism write nothing when saved, even though both had data to load.
    EXPECT_TRUE(Saved(pLife).empty());
    EXPECT_TRUE(Saved(At<KTestMeca>(MecaRef)).empty());
    // Clear has to drop the matrix that loading made as well as the link to the first hook.
    pGroup->Clear();
    EXPECT_EQ(nullptr, pGroup->m_pMarkerUvMatrix);
    EXPECT_EQ(nullptr, pGroup->GetFirstHook());
}

TEST_F(KMecaRecordTest, ComponentCountsOfTwoOrLessLoadAndMoreAreAMalformedRecord)
{
    struct SCase
    {
        std::vector<std::uint32_t> m_vCpnts;
        int m_iResult;
    };
    const SCase aCases[] = {
        {{oLegacyNoRef, oLegacyNoRef}, 1},
        {{oLegacyNoRef}, 1},
        {{}, 1},
        {{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef}, CKLoadingManager::ErrBadFile},
        {{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef}, CKLoadingManager::ErrBadFile},
    };
    for (const SCase& c : aCases)
    {
        KMecaLevel oLevel;
        oLevel.m_oGroup.m_vCpnts = c.m_vCpnts;
        EXPECT_EQ(c.m_iResult, Load(oLevel.Classes())) << c.m_vCpnts.size();
        if (c.m_iResult == 1)
        {
            // Saved with two slots whatever the file held.
            KMecaLevel oTwo;
            // A default level serves as the model: files with none, one or two empty references
            // all save to the same bytes.
            EXPECT_EQ(oTwo.Group(), Saved(At<CKGrpMeca>(GroupRef)));
        }
    }
}

TEST_F(KMecaRecordTest, DamagedRecordsFailTheLoad)
{
    struct SCase
    {
        const char* m_pName;
        int m_iCut;
        std::uint32_t m_uLifeGroup, m_uMarkerNode, m_uSounds;
    };
    // Measured on an undamaged group, so the first cut stays two bytes short of the end, in the
    // middle of a value, even if the record grows.
    const std::uint32_t uFull = std::uint32_t(KMecaLevel().Group().size());
    // Each case spoils one thing and keeps valid values elsewhere, so the error can be put down to
    // that field. The last three are complete records whose reference names an object of the wrong
    // type.
    const SCase aCases[] = {
        {"cut in the floats", int(uFull) - 2, GroupRef, LeafRef(1), oLegacyNoRef},
        {"cut after the count", 32, GroupRef, LeafRef(1), oLegacyNoRef},
        {"life names another group kind", -1, BranchRef, LeafRef(1), oLegacyNoRef},
        {"marker node names a life", -1, GroupRef, MecaLifeRef, oLegacyNoRef},
        {"sound list names a leaf", -1, GroupRef, LeafRef(1), LeafRef(0)},
    };
    for (const SCase& c : aCases)
    {
        KMecaLevel oLevel;
        oLevel.m_iCut = c.m_iCut;
        oLevel.m_uLifeGroup = c.m_uLifeGroup;
        oLevel.m_oGroup.m_uMarkerNode = c.m_uMarkerNode;
        oLevel.m_oGroup.m_uSounds = c.m_uSounds;
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oLevel.Classes())) << c.m_pName;
    }
    // A mechanism life whose hook is a hook of another kind.
    KMecaLevel oLevel;
    auto vClasses = oLevel.Classes();
    std::vector<std::uint8_t> vOther = oLegacyHookData({oLegacyNoRef, 0, oLegacyNoRef, LeafRef(0)});
    vOther.resize(vOther.size() + 4);
    vClasses.push_back({2, 230, 1, 1, 0, {vOther}});
    // Index 1 is the mechanism life in the order of Classes(). It now points at the hook added
    // above, which exists but is not a mechanism.
    vClasses[1].m_vObjects[0] = oLegacyMecaLifeData(oLegacyRef(2, 230), oLegacyNoRef, 254);
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(vClasses));
}

TEST(KBeaconBlockMessages, ReadsNoMoreThanTheBlockHoldsAndOnlyStandardRecords)
{
    struct SCase
    {
        std::uint32_t m_uMessageCount, m_uSetCount;
        std::uint8_t m_uStride;
        int m_iRecordsRead;
    };
    // With a stride of 8 the expected number is the smaller of the two counts: 5 asked of a set of
    // 2 reads 2, and so does 0xFFFFFFFF. A stride of 4 or 12 reads nothing, whatever the counts.
    const SCase aCases[] = {
        {2, 2, 8, 2}, {1, 2, 8, 1}, {5, 2, 8, 2}, {0xFFFFFFFFu, 2, 8, 2}, {2, 2, 4, 0}, {2, 2, 12, 0}, {0, 2, 8, 0},
    };
    std::vector<std::uint8_t> vFile(64);
    // The file bytes run from 1 to 64 and so never equal the 0xEE filler, which makes an untouched
    // byte easy to tell from a copied one.
    for (std::size_t i = 0; i < vFile.size(); ++i)
        vFile[i] = std::uint8_t(i + 1);
    for (const SCase& c : aCases)
    {
        // Three records of room, the set owning the first two: the third
        // must stay as it was.
        std::vector<std::uint8_t> vArena(24, 0xEE);
        CSBeaconSet oSet;
        oSet.m_pData = vArena.data();
        oSet.m_uCount = c.m_uSetCount;
        oSet.m_uBytesPerBeacon = c.m_uStride;
        KMemBytes oBytes(vFile);
        CSBeaconDataMessage oMessage;
        oMessage.m_pFile = &oBytes.m_oFile;
        oMessage.m_pSet = &oSet;
        oMessage.m_uCount = c.m_uMessageCount;
        // Begun after the set's data, count and stride are filled in, because the handler walks
        // the set through this handle.
        oSet.BeginIteration(oMessage.m_oHandle);
        EXPECT_TRUE(KAnswerBeaconBlockMessage(0x1001, &oMessage));
        // One record read means bytes 0 to 7 hold 1 to 8 and the other 16 keep the filler.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(i < 8 * c.m_iRecordsRead ? std::uint8_t(i + 1) : 0xEE, vArena[std::size_t(i)])
                << c.m_uMessageCount << " " << int(c.m_uStride) << " byte " << i;
    }
    // The return value tells whether the id is one the handler knows. A known id is answered with
    // true even when there is no message to work on.
    EXPECT_FALSE(KAnswerBeaconBlockMessage(0x1002, nullptr));
    EXPECT_TRUE(KAnswerBeaconBlockMessage(0x1001, nullptr));
}

TEST(KBeaconBlockMessages, WritesEachRecordOfTheBlockInTurnAndLeavesTheCountAtMinusOne)
{
    std::vector<std::uint8_t> vArena(24);
    for (std::size_t i = 0; i < vArena.size(); ++i)
        vArena[i] = std::uint8_t(0x40 + i);
    // Covers nothing, part of the set, exactly the set and more than it holds: 0, 16, 24 and 24
    // bytes written.
    for (std::uint32_t uCount : {0u, 2u, 3u, 9u})
    {
        CSBeaconSet oSet;
        oSet.m_pData = vArena.data();
        oSet.m_uCount = 3;
        oSet.m_uBytesPerBeacon = 8;
        KMemBytes oOut({});
        CSBeaconDataMessage oMessage;
        oMessage.m_pFile = &oOut.m_oFile;
        oMessage.m_pSet = &oSet;
        oMessage.m_uCount = uCount;
        oSet.BeginIteration(oMessage.m_oHandle);
        EXPECT_TRUE(KAnswerBeaconBlockMessage(0x1000, &oMessage));
        const std::size_t uRecords = std::min<std::size_t>(uCount, 3);
        EXPECT_EQ(std::vector<std::uint8_t>(vArena.begin(), vArena.begin() + std::ptrdiff_t(8 * uRecords)), oOut.Used())
            << uCount;
        // The count is used up by the handler and ends here even when it began at 0 or above the
        // set's size, so a caller cannot read the number of records back from it.
        EXPECT_EQ(0xFFFFFFFFu, oMessage.m_uCount);
    }
}
