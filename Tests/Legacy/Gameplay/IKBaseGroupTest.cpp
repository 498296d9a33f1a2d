#include "KFrameworkTestHelpers.h"

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"

namespace
{
class IKBaseGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KSetCallRecording(true);
        KTakeRecordedCalls();
        for (std::uint32_t i = 0; i < 3; ++i)
            m_aHooks[i].m_uValue = i;
        m_oOther.m_uValue = 9;
    }
    void TearDown() override
    {
        KTakeRecordedCalls();
        KSetCallRecording(false);
    }
    std::vector<const IKHook*> List(IKBaseGroup& a_rGroup) const
    {
        std::vector<const IKHook*> v;
        for (const IKHook* p = a_rGroup.GetFirstHook(); p && v.size() < 10; p = p->m_pNextHook)
            v.push_back(p);
        return v;
    }

    KFwHook m_aHooks[3];
    KFwOtherHook m_oOther;
    KFwHookLife m_oLife;
    KFwComponent m_oComponent;
};
} // namespace

TEST_F(IKBaseGroupTest, AcceptsTestsTheKindBeforeTheSubclass)
{
    KFwGroup oAny;
    KFwHookGroup oTyped;
    KFwHook oRefused;
    oRefused.m_u32Flags = 1;
    struct SCase
    {
        IKBaseClass* m_pObject;
        bool m_bAny, m_bTyped;
    };
    const SCase aCases[] = {
        {&m_aHooks[0], true, true}, {&m_oOther, true, false},   {&oRefused, false, false},
        {&m_oLife, false, false},   {&m_oComponent, false, false}, {&oAny, false, false},
        {nullptr, false, false},
    };
    for (const SCase& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_bAny, oAny.Accepts(rCase.m_pObject)) << (rCase.m_pObject ? rCase.m_pObject->GetClassWord() : 0);
        EXPECT_EQ(rCase.m_bTyped, oTyped.Accepts(rCase.m_pObject)) << (rCase.m_pObject ? rCase.m_pObject->GetClassWord() : 0);
    }
}

TEST_F(IKBaseGroupTest, AddPutsHooksFirstAndRemoveUnlinks)
{
    KFwGroup oGroup;
    EXPECT_TRUE(List(oGroup).empty());
    oGroup.AddHook(&m_aHooks[0]);
    oGroup.AddHook(&m_aHooks[1]);
    oGroup.AddHook(&m_aHooks[2]);
    EXPECT_EQ((std::vector<const IKHook*>{&m_aHooks[2], &m_aHooks[1], &m_aHooks[0]}), List(oGroup));
    // A hook already listed is not added again (the list would close on
    // itself), nor is none.
    oGroup.AddHook(&m_aHooks[1]);
    oGroup.AddHook(&m_aHooks[2]);
    oGroup.AddHook(nullptr);
    EXPECT_EQ((std::vector<const IKHook*>{&m_aHooks[2], &m_aHooks[1], &m_aHooks[0]}), List(oGroup));
    EXPECT_EQ(1, oGroup.Prepare(KSaveLevel));

    EXPECT_TRUE(oGroup.RemoveHook(&m_aHooks[1]));
    EXPECT_EQ(nullptr, m_aHooks[1].m_pNextHook);
    EXPECT_EQ((std::vector<const IKHook*>{&m_aHooks[2], &m_aHooks[0]}), List(oGroup));
    EXPECT_FALSE(oGroup.RemoveHook(&m_aHooks[1]));
    EXPECT_FALSE(oGroup.RemoveHook(&m_oOther));
    EXPECT_EQ((std::vector<const IKHook*>{&m_aHooks[2], &m_aHooks[0]}), List(oGroup));
    EXPECT_TRUE(oGroup.RemoveHook(&m_aHooks[2]));
    EXPECT_TRUE(oGroup.RemoveHook(&m_aHooks[0]));
    EXPECT_TRUE(List(oGroup).empty());
    EXPECT_EQ(nullptr, m_aHooks[0].m_pNextHook);
}

TEST_F(IKBaseGroupTest, ResetReachesChildrenThenHooksInListOrder)
{
    KFwGroup oParent;
    KFwHookGroup oChild;
    oChild.m_pParent = &oParent;
    oParent.m_pFirstChild = &oChild;
    oChild.AddHook(&m_aHooks[0]);
    oParent.AddHook(&m_oOther);
    oParent.AddHook(&m_aHooks[1]);
    EXPECT_EQ(1, oParent.Prepare(KSaveLevel));
    EXPECT_EQ(1, oChild.Prepare(KSaveLevel));
    KTakeRecordedCalls();
    EXPECT_EQ(1, oParent.DeclareSave(4));
    EXPECT_EQ((std::vector<std::string>{"Group230.Reset(4)", "Group231.Reset(4)", "Hook0.Reset(4)", "Hook1.Reset(4)",
                                        "Hook9.Reset(4)"}),
              KTakeRecordedCalls());
    // An empty group touches nothing.
    KFwGroup oEmpty;
    EXPECT_EQ(1, oEmpty.DeclareSave(0));
    EXPECT_EQ((std::vector<std::string>{"Group230.Reset(0)"}), KTakeRecordedCalls());
    // Release empties both lists; the children and hooks stay as they are.
    oParent.Clear();
    EXPECT_EQ(nullptr, oParent.m_pFirstChild);
    EXPECT_EQ(nullptr, oParent.GetFirstHook());
    EXPECT_EQ(&oParent, oChild.m_pParent);
}

TEST_F(IKBaseGroupTest, PrepareRefusesATypedListHoldingAnotherKind)
{
    KFwHookGroup oTyped;
    oTyped.m_pFirstHook = &m_aHooks[0];
    m_aHooks[0].m_pNextHook = &m_oOther;
    EXPECT_EQ(0, oTyped.Prepare(KSaveLevel));
    EXPECT_NE(std::string::npos, KFrameworkLastError().find("another kind"));
    KFwGroup oAny;
    oAny.m_pFirstHook = &m_aHooks[0];
    EXPECT_EQ(1, oAny.Prepare(KSaveLevel));
    m_aHooks[0].m_pNextHook = nullptr;
}

TEST_F(IKBaseGroupTest, RecordReadsWithoutAReaderAsNoneAndFailsWhenCut)
{
    oSLegacyGroupRecord oRecord;
    oRecord.m_uFlags = 0x44;
    oRecord.m_uFirstHook = oLegacyRef(2, 230);
    const std::vector<std::uint8_t> vRecord = oLegacyGroupData(oRecord);
    ASSERT_EQ(28u, vRecord.size());
    KFwGroup oGroup;
    {
        KMemBytes oBytes(vRecord);
        EXPECT_EQ(1, oGroup.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(0x44u, oGroup.m_u32Flags);
        EXPECT_EQ(nullptr, oGroup.GetFirstHook());
        EXPECT_EQ(28, oBytes.m_oFile.Tell());
    }
    for (std::size_t uCut : {0u, 4u, 16u, 27u})
    {
        KMemBytes oBytes(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        EXPECT_EQ(0, oGroup.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
}
