#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLifter.h"
#include "Tools/LegacyRecords/oLegacyMoverRecords.h"

namespace
{
constexpr std::uint32_t MoverLeafRef(std::uint32_t i) { return oLegacyRef(11, 8, i); }
constexpr std::uint32_t MoverSquadRef = oLegacyRef(4, 24);
constexpr std::uint32_t MoverLifterRef = oLegacyRef(2, 47);

// A level of the moving mechanisms over four leaves: a lift (node leaf 0,
// column leaf 1, platform leaf 2, leaf 3 kept) held down by a squad.
struct KMoverLevel
{
    KMoverLevel()
    {
        m_oLifter.m_oHook = {oLegacyNoRef, 0x11, oLegacyNoRef, MoverLeafRef(0)};
        m_oLifter.m_uSquad = MoverSquadRef;
        m_oLifter.m_uKept = MoverLeafRef(3);
        m_oLifter.m_uColumn = MoverLeafRef(1);
        m_oLifter.m_uPlatform = MoverLeafRef(2);
        m_oLifter.m_fLowHeight = -1.0f;
        m_oLifter.m_fHighHeight = 3.5f;
        m_oLifter.m_afZone = {1, 2, 3, -1, -2, -3};
        m_oLifter.m_auEvents = {1, 2, 3, 4, 5, 0xFFFF};
    }
    static std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> a_v, int a_iCut)
    {
        if (a_iCut >= 0)
            a_v.resize(std::size_t(a_iCut));
        return a_v;
    }
    std::vector<std::uint8_t> Lifter() const { return Cut(oLegacyLifterData(m_oLifter), m_iLifterCut); }
    std::vector<oSLegacyClassRecords> Classes() const
    {
        std::vector<std::vector<std::uint8_t>> vLeaves;
        for (int i = 0; i < 4; ++i)
            vLeaves.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        return {{2, 47, 1, 1, 0, {Lifter()}},
                {4, 24, 1, 1, 0, {oLegacyGroupData({})}},
                {11, 8, 4, 2, 0, vLeaves}};
    }
    oSLegacyLifterRecord m_oLifter;
    int m_iLifterCut = -1;
};

class KMoverRecordTest : public KFrameworkTest
{
protected:
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
    // The record a mechanism saves follows its hook record.
    static std::vector<std::uint8_t> Fields(std::vector<std::uint8_t> a_v)
    {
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
    EXPECT_EQ(nullptr, pLift->m_pGround);
    EXPECT_EQ(-1.0f, pLift->m_fLowHeight);
    EXPECT_EQ(3.5f, pLift->m_fHighHeight);
    EXPECT_EQ(-3.0f, pLift->m_afZone[5]);
    EXPECT_EQ(5, pLift->m_u16WaitEvent);
    EXPECT_EQ(0xFFFF, pLift->m_u16RestartEvent);
    EXPECT_TRUE(pLift->m_u32Flags & CKHkLifter::FlagLeaveZone);
    EXPECT_EQ(Fields(oLevel.Lifter()), Saved(pLift));
    // The squad of the least form: a group record, no members.
    EXPECT_EQ(3.5f, pLift->SquadTarget());
}

TEST_F(KMoverRecordTest, ACutLiftRecordOrAFieldOfAnotherKindFailsTheLoad)
{
    const int iFull = int(oLegacyLifterData({}).size());
    for (int iCut : {IKHook::RecordSize, IKHook::RecordSize + 4, iFull - 1})
    {
        KMoverLevel oLevel;
        oLevel.m_iLifterCut = iCut;
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oLevel.Classes())) << iCut;
    }
    KMoverLevel oSquadLeaf;
    oSquadLeaf.m_oLifter.m_uSquad = MoverLeafRef(3);
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oSquadLeaf.Classes()));
    KMoverLevel oColumnSquad;
    oColumnSquad.m_oLifter.m_uColumn = MoverSquadRef;
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oColumnSquad.Classes()));
}
