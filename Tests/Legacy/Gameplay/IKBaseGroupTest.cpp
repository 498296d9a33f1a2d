/*
 * Tests how a group keeps its intrusive hook list and child list, and how it walks, prepares,
 * loads and releases them. The fixture tests share a few hooks and a log of recorded calls, which
 * is emptied before and after each test so that expected call lists hold only that test's calls.
 * The two walk tests build their own groups and, from inside the visit of the second element,
 * change the very structure being walked. Each visit appends to a string, so one comparison checks
 * order, omissions and repeats together.
 */
#include "KFrameworkTestHelpers.h"

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"

#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace
{
class IKBaseGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KSetCallRecording(true);
        // Taking the calls also empties the log, so calls left from earlier do not show up in this
        // test's first comparison.
        KTakeRecordedCalls();
        // The values give the hooks distinct names in the log: 0 to 2 here and 9 for the other
        // kind, as in "Hook9.Reset(4)".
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
        // The cap of 10 ends the loop even if a fault closes the list on itself; the comparison
        // then fails instead of the test hanging.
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
    // The flag alone makes the difference: this hook has the same type as m_aHooks[0], which both
    // groups accept, yet both must refuse it.
    oRefused.m_u32Flags = 1;
    struct SCase
    {
        IKBaseClass* m_pObject;
        bool m_bAny, m_bTyped;
    };
    // Only m_oOther separates the two groups: it is a hook, so the plain group takes it, but not
    // of the kind the typed group asks for.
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
    // Each hook goes in at the head, so adding 0, 1, 2 lists as 2, 1, 0.
    EXPECT_EQ((std::vector<const IKHook*>{&m_aHooks[2], &m_aHooks[1], &m_aHooks[0]}), List(oGroup));
    // A hook already listed is not added again (the list would close on
    // itself), nor is none.
    oGroup.AddHook(&m_aHooks[1]);
    oGroup.AddHook(&m_aHooks[2]);
    oGroup.AddHook(nullptr);
    EXPECT_EQ((std::vector<const IKHook*>{&m_aHooks[2], &m_aHooks[1], &m_aHooks[0]}), List(oGroup));
    EXPECT_EQ(1, oGroup.Prepare(KSaveLevel));

    EXPECT_TRUE(oGroup.RemoveHook(&m_aHooks[1]));
    // The removed hook must not keep its link to hook 0, or it would still lead into a list it has
    // left.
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
    // Drops what was recorded so far, so the next comparison sees only the calls DeclareSave
    // makes.
    KTakeRecordedCalls();
    EXPECT_EQ(1, oParent.DeclareSave(4));
    // The parent resets itself, then its child with the child's hook 0, and only then its own
    // hooks. Hook 1 comes before hook 9 because it was added later and so stands at the head. The
    // argument 4 reaches every call.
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
    // The list is linked by hand, so it mixes the two kinds without depending on what AddHook lets
    // in.
    oTyped.m_pFirstHook = &m_aHooks[0];
    m_aHooks[0].m_pNextHook = &m_oOther;
    EXPECT_EQ(0, oTyped.Prepare(KSaveLevel));
    EXPECT_NE(std::string::npos, KFrameworkLastError().find("another kind"));
    KFwGroup oAny;
    oAny.m_pFirstHook = &m_aHooks[0];
    // The same two hooks pass in the plain group, so the refusal above comes from the typed
    // group's kind and not from the hooks.
    EXPECT_EQ(1, oAny.Prepare(KSaveLevel));
    // m_oOther is declared after m_aHooks and is destroyed first; clearing the link keeps hook 0
    // from pointing at a dead object.
    m_aHooks[0].m_pNextHook = nullptr;
}

TEST_F(IKBaseGroupTest, RecordReadsWithoutAReaderAsNoneAndFailsWhenCut)
{
    oSLegacyGroupRecord oRecord;
    oRecord.m_uFlags = 0x44;
    // The record names a first hook, yet Load gets no reader to resolve it, so the group must end
    // up with none while still using up all 28 bytes.
    oRecord.m_uFirstHook = oLegacyRef(2, 230);
    const std::vector<std::uint8_t> vRecord = oLegacyGroupData(oRecord);
    // Fatal on failure because the cuts below take up to 27 bytes from this vector, and a shorter
    // one would be read past its end.
    ASSERT_EQ(28u, vRecord.size());
    KFwGroup oGroup;
    {
        KMemBytes oBytes(vRecord);
        EXPECT_EQ(1, oGroup.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(0x44u, oGroup.m_u32Flags);
        EXPECT_EQ(nullptr, oGroup.GetFirstHook());
        EXPECT_EQ(28, oBytes.m_oFile.Tell());
    }
    // The cuts run from an empty file to one byte short of a full record; each must fail.
    for (std::size_t uCut : {0u, 4u, 16u, 27u})
    {
        KMemBytes oBytes(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        EXPECT_EQ(0, oGroup.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
}

// The child groups walked while the visit of the second releases or destroys
// children or the parent, walks again or stops: a child released or
// destroyed before its turn is passed over (also one built in a destroyed
// one's storage and linked in its place), the parent's release or
// destruction ends the walk (false), a walk inside a visit is a walk of its
// own, and a visit that answers false stops the walk (true).
TEST(IKBaseGroupWalkTest, ChildGroupsAreVisitedOnceEachWhileTheVisitsChangeTheTree)
{
    enum class EDoes
    {
        Nothing,
        ReleasesItself,
        ReleasesTheNext,
        RebuildsTheNext,
        WalksAgain,
        Stops,
        ReleasesTheParent,
        DestroysTheParent,
    };
    struct SCase
    {
        EDoes m_eDoes;
        const char* m_pVisited;
        bool m_bAnswer;
    };
    // In the nested case the outer walk visits A and B, the inner one A to D, and the outer then
    // goes on with C and D: AB + ABCD + CD.
    const SCase aCases[] = {
        {EDoes::Nothing, "ABCD", true},           {EDoes::ReleasesItself, "ABCD", true},
        {EDoes::ReleasesTheNext, "ABD", true},     {EDoes::RebuildsTheNext, "ABD", true},
        {EDoes::WalksAgain, "ABABCDCD", true},     {EDoes::Stops, "AB", true},
        {EDoes::ReleasesTheParent, "AB", false},   {EDoes::DestroysTheParent, "AB", false},
    };
    for (const SCase& rCase : aCases)
    {
        auto pParent = std::make_unique<KFwGroup>();
        std::unique_ptr<KFwGroup> apChildren[4];
        // Linking at the head from the last child to the first leaves the list in the order A, B,
        // C, D.
        for (int i = 4; i-- > 0;)
        {
            apChildren[i] = std::make_unique<KFwGroup>();
            apChildren[i]->m_u8Priority = std::uint8_t('A' + i);
            apChildren[i]->m_pNextGroup = pParent->m_pFirstChild;
            pParent->m_pFirstChild = apChildren[i].get();
        }
        std::string sVisited;
        bool bActed = false;
        // A named std::function rather than auto, because the lambda hands itself to the nested
        // walk.
        std::function<bool(IKBaseGroup&)> fnVisit = [&](IKBaseGroup& a_rChild) {
            sVisited += char(a_rChild.m_u8Priority);
            // Only the first visit of B acts. The exchange sets the flag before the action runs,
            // so a nested walk reaching B again just returns and the recursion ends.
            if (a_rChild.m_u8Priority != 'B' || std::exchange(bActed, true))
                return true;
            switch (rCase.m_eDoes)
            {
            case EDoes::Nothing:
                break;
            case EDoes::ReleasesItself:
                a_rChild.Clear();
                break;
            case EDoes::ReleasesTheNext:
                apChildren[2]->Clear();
                break;
            case EDoes::RebuildsTheNext:
            {
                KFwGroup* pOld = apChildren[2].get();
                // Read before the destructor runs, since the member is gone afterwards.
                IKBaseGroup* pNext = pOld->m_pNextGroup;
                pOld->~KFwGroup();
                // Built at the same address, so apChildren[2] still owns a live object and the
                // walk cannot tell old from new by pointer alone. The small 'c' would show in the
                // string if the new child were visited.
                KFwGroup* pNew = new (pOld) KFwGroup();
                pNew->m_u8Priority = 'c';
                pNew->m_pNextGroup = pNext;
                break;
            }
            case EDoes::WalksAgain:
                EXPECT_TRUE(pParent->WalkChildren(fnVisit));
                break;
            case EDoes::Stops:
                return false;
            case EDoes::ReleasesTheParent:
                pParent->Clear();
                break;
            case EDoes::DestroysTheParent:
                // The walk is still running on this object, so it must learn of the destruction
                // without reading the group's members. The reset also leaves pParent null, which
                // the check after the walk relies on.
                pParent.reset();
                break;
            }
            return true;
        };
        EXPECT_EQ(rCase.m_bAnswer, pParent->WalkChildren(fnVisit)) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_pVisited, sVisited) << int(rCase.m_eDoes);
        // The hook walk of an empty list visits nothing.
        if (pParent)
            EXPECT_TRUE(pParent->WalkHooks([&](IKHook&) { sVisited += '!'; }));
        EXPECT_EQ(rCase.m_pVisited, sVisited) << int(rCase.m_eDoes);
    }
}

// The hook walk's place: each hook visited with its place in the list when
// its walk started, also after the visit of the second took the next hook
// out (its place is not given to the one after), added one (it waits),
// walked again (a walk of its own, from place 0) or released the group.
TEST(IKBaseGroupWalkTest, HooksAreVisitedWithTheirPlaceWhenTheWalkStarted)
{
    enum class EDoes
    {
        Nothing,
        TakesOutTheNext,
        AddsOne,
        WalksAgain,
        ReleasesTheGroup,
    };
    struct SCase
    {
        EDoes m_eDoes;
        const char* m_pVisited;
        bool m_bAnswer;
    };
    // Taking out C leaves D with place 3, not 2, because places are fixed when the walk starts.
    // The nested walk gives A0B1, then its own A0B1C2D3, then the outer C2D3.
    const SCase aCases[] = {
        {EDoes::Nothing, "A0B1C2D3", true},         {EDoes::TakesOutTheNext, "A0B1D3", true},
        {EDoes::AddsOne, "A0B1C2D3", true},         {EDoes::WalksAgain, "A0B1A0B1C2D3C2D3", true},
        {EDoes::ReleasesTheGroup, "A0B1", false},
    };
    for (const SCase& rCase : aCases)
    {
        KFwGroup oGroup;
        KFwHook aoHooks[5];
        for (int i = 4; i-- > 0;)
        {
            aoHooks[i].m_uValue = std::uint32_t('A' + i);
            oGroup.AddHook(&aoHooks[i]);
        }
        // E stays outside the list until the AddsOne case links it during the walk.
        aoHooks[4].m_uValue = 'E';
        std::string sVisited;
        bool bActed = false;
        // This visit also takes the place; the walk test above passes WalkHooks a visit that takes
        // only the hook.
        std::function<void(IKHook&, std::uint32_t)> fnVisit = [&](IKHook& a_rHook, std::uint32_t a_uPlace) {
            // The cast holds because only KFwHook objects are ever added to this group.
            const auto cName = char(static_cast<KFwHook&>(a_rHook).m_uValue);
            sVisited += cName;
            // One digit is enough, as places here end at 3.
            sVisited += char('0' + a_uPlace);
            if (cName != 'B' || std::exchange(bActed, true))
                return;
            switch (rCase.m_eDoes)
            {
            case EDoes::Nothing:
                break;
            case EDoes::TakesOutTheNext:
                EXPECT_TRUE(oGroup.RemoveHook(&aoHooks[2]));
                break;
            case EDoes::AddsOne:
                oGroup.AddHook(&aoHooks[4]);
                break;
            case EDoes::WalksAgain:
                EXPECT_TRUE(oGroup.WalkHooks(fnVisit));
                break;
            case EDoes::ReleasesTheGroup:
                oGroup.Clear();
                break;
            }
        };
        EXPECT_EQ(rCase.m_bAnswer, oGroup.WalkHooks(fnVisit)) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_pVisited, sVisited) << int(rCase.m_eDoes);
        // The hooks are declared after the group and die before it, so the group must let go of
        // them first. Clear leaves the hooks' own links alone, hence the loop that follows.
        oGroup.Clear();
        for (KFwHook& r : aoHooks)
            r.m_pNextHook = nullptr;
    }
}
