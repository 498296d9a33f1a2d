/*
 * Checks a list of game object pointers whose elements take their owner and declared class from
 * the list. Paths are added first, LinkAll then looks up targets through the owner, and ResolveAll
 * and UnlinkAll act on what was linked. The recording owner shows which operations send notices or
 * lookups and which change the elements silently. The later tests cover copying, checking, and
 * storing and loading through a tape.
 */
#include "GoPtrTestOwner.h"

#include "Kernel/oCTapeSerializer.h"
#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"

#include <gtest/gtest.h>

using oGoPtrTest::oCOwner;
using oGoPtrTest::oSEvent;

namespace oCGoPtrListTestNs
{
std::vector<std::string> Paths(const oCGoPtrList& a_rList)
{
    std::vector<std::string> vs;
    for (std::uint32_t i = 0; i < a_rList.Count(); ++i)
        vs.push_back(oGoPtrTest::Text(a_rList[i].GetPath()));
    return vs;
}

// A list of the owner with the paths, every element linked.
void FillLinked(oCGoPtrList& a_rList, oCOwner& a_rOwner, std::initializer_list<const char*> a_Paths)
{
    // The owner comes first because LinkAll finds targets by asking it.
    a_rList.SetOwner(&a_rOwner);
    for (const char* pszPath : a_Paths)
        a_rList.AddPath(oSStringRef(pszPath));
    a_rList.LinkAll();
}
} // namespace oCGoPtrListTestNs

using oCGoPtrListTestNs::FillLinked;
using oCGoPtrListTestNs::Paths;

TEST(oCGoPtrList, ElementsFollowTheListThroughItsLifeCycle)
{
    oCOwner oOwner;
    oCGameObject* pA = oOwner.Add("scene", "A");
    oCGameObject* pB = oOwner.Add("level", "B");
    oCTGoPtrList<oCGameObject> oList;
    oList.SetOwner(&oOwner);
    oList.AddPath(oSStringRef("A"));
    // The part before the colon is the scope. The plain "A" above is looked up in "scene", so the
    // two paths reach objects in different scopes.
    oList.AddPath(oSStringRef("level:B"));
    // An empty path is a valid element: LinkAll leaves it without a target and the list still
    // counts as linked.
    oList.AddPath(oSStringRef(""));
    EXPECT_EQ(oList[0].GetTarget(), nullptr);
    EXPECT_EQ(oList[1].GetDeclaredClass(), oCGameObject::GetStaticMetaClass());
    oList.LinkAll();
    EXPECT_TRUE(oList.IsLinked());
    EXPECT_EQ(oList.GetTarget(0), pA);
    EXPECT_EQ(oList.GetTarget(1), pB);
    EXPECT_EQ(oList.GetTarget(2), nullptr);
    // Added to a linked list: unlinked until the next LinkAll.
    oList.AddPath(oSStringRef("A"));
    EXPECT_FALSE(oList[3].IsLinked());
    EXPECT_EQ(oList[3].GetTarget(), nullptr);

    oOwner.Remove(pA);
    oCGameObject* pNewA = oOwner.Add("scene", "A");
    // Element 0 follows its path to the new object of the same name. Element 3 has the same path
    // but was never linked, so resolving passes it over.
    oList.ResolveAll();
    EXPECT_EQ(oList.GetTarget(0), pNewA);
    EXPECT_EQ(oList.GetTarget(3), nullptr);

    // Cleared so that only UnlinkAll is counted. Of four elements just 0 and 1 hold a target,
    // hence two notices; the empty path and the unlinked element send none.
    oOwner.m_vEvents.clear();
    oList.UnlinkAll();
    EXPECT_FALSE(oList.IsLinked());
    EXPECT_EQ(oOwner.m_vEvents.size(), 2u);
    for (std::uint32_t i = 0; i < oList.Count(); ++i)
    {
        EXPECT_FALSE(oList[i].IsLinked());
        EXPECT_EQ(oList[i].GetTarget(), nullptr);
    }
}

TEST(oCGoPtrList, BindingForgetsTargetsWithoutTellingAndKeepsPaths)
{
    oCOwner oOwner;
    oCOwner oNewOwner;
    oOwner.Add("scene", "A");
    oCGoPtrList oList;
    // Only "A" names an object; "level:" has no name and "x:y" matches nothing. All three texts
    // must survive the change of owner unaltered.
    FillLinked(oList, oOwner, {"A", "level:", "x:y"});
    ASSERT_NE(oList[0].GetTarget(), nullptr);
    oOwner.m_vEvents.clear();
    // Both owner and declared class change here. Each element drops its target and its linked
    // state, yet neither the old nor the new owner is told.
    oList.SetOwner(&oNewOwner, oIGoPtr::GetStaticMetaClass());
    EXPECT_TRUE(oOwner.m_vEvents.empty());
    EXPECT_TRUE(oNewOwner.m_vEvents.empty());
    EXPECT_EQ(Paths(oList), (std::vector<std::string>{"A", "level:", "x:y"}));
    for (std::uint32_t i = 0; i < oList.Count(); ++i)
    {
        EXPECT_EQ(oList[i].GetOwner(), &oNewOwner);
        EXPECT_EQ(oList[i].GetDeclaredClass(), oIGoPtr::GetStaticMetaClass());
        EXPECT_FALSE(oList[i].IsLinked());
        EXPECT_EQ(oList[i].GetTarget(), nullptr);
    }
    // A later LinkAll links them again, reason Link.
    oCGameObject* pA = oNewOwner.Add("scene", "A");
    // All three elements are linked, but a notice goes out only for a target that was found, so
    // one event is expected. It already carries the target.
    oList.LinkAll();
    EXPECT_EQ(oNewOwner.m_vEvents, (std::vector<oSEvent>{{true, oEGoPtrLinkReason::Link, &oList[0], pA}}));
}

TEST(oCGoPtrList, SwapExchangesPathsAndDropsTargets)
{
    oCOwner oOwner;
    oOwner.Add("scene", "A");
    oOwner.Add("scene", "B");
    oCGoPtrList oList;
    FillLinked(oList, oOwner, {"A", "B"});
    oOwner.m_vEvents.clear();
    // The two events are the unlink notices for the dropped targets. The two lookups are those of
    // FillLinked, so the swap itself asks the owner nothing: the elements stay linked but hold no
    // target until they are looked up again.
    oList.Swap(0, 1);
    EXPECT_EQ(Paths(oList), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(oList[0].GetTarget(), nullptr);
    EXPECT_EQ(oList[1].GetTarget(), nullptr);
    EXPECT_TRUE(oList[0].IsLinked());
    EXPECT_TRUE(oList[1].IsLinked());
    EXPECT_EQ(oOwner.m_vEvents.size(), 2u);
    EXPECT_EQ(oOwner.m_vAsked.size(), 2u);
    // Index 5 lies outside a list of two, and the call leaves the order as it was.
    oList.Swap(0, 5);
    EXPECT_EQ(Paths(oList), (std::vector<std::string>{"B", "A"}));
}

TEST(oCGoPtrList, CopiesAreUnlinkedWithTheSamePathsOwnerAndClass)
{
    oCOwner oOwner;
    oOwner.Add("scene", "A");
    oCGoPtrList oList;
    FillLinked(oList, oOwner, {"A", "B"});
    // The source holds a target for "A", so a null target in the copy shows that the link was not
    // taken over. Element 1 never had a target and still gets the owner.
    const oCGoPtrList oCopy(oList);
    EXPECT_EQ(Paths(oCopy), Paths(oList));
    EXPECT_EQ(oCopy.GetOwner(), &oOwner);
    EXPECT_EQ(oCopy.GetDeclaredClass(), oList.GetDeclaredClass());
    EXPECT_EQ(oCopy[0].GetTarget(), nullptr);
    EXPECT_FALSE(oCopy[0].IsLinked());
    EXPECT_EQ(oCopy[1].GetOwner(), &oOwner);
}

TEST(oCGoPtrList, DestroyingTellsTheOwnerOfHeldTargets)
{
    oCOwner oOwner;
    oOwner.Add("scene", "A");
    {
        oCGoPtrList oList;
        FillLinked(oList, oOwner, {"A", "Missing"});
        // Drops the link notice, leaving only what the destructor sends. "Missing" never had a
        // target, so one notice remains for two elements.
        oOwner.m_vEvents.clear();
    }
    ASSERT_EQ(oOwner.m_vEvents.size(), 1u);
    EXPECT_FALSE(oOwner.m_vEvents[0].m_bLinked);
    EXPECT_EQ(oOwner.m_vEvents[0].m_eReason, oEGoPtrLinkReason::Link);
    // Clearing a list that has neither owner nor elements must work as well.
    oCGoPtrList oNever;
    oNever.Clear();
    EXPECT_EQ(oNever.Count(), 0u);
}

TEST(oCGoPtrList, ChecksReportEveryElementAtLevelZero)
{
    oCOwner oOwner;
    oOwner.Add("level", "A");
    oCGoPtrList oList;
    FillLinked(oList, oOwner, {"level:A", "level:", "level:Gone"});
    oSCheckReport oReport;
    // Level 1 adds no entries at all. At level 0 the same list gives two: "level:A" has its object
    // and passes, "level:" lacks a name and "level:Gone" lacks an object.
    oList.CheckAll(1, oReport, oSStringRef("Watched"), nullptr);
    EXPECT_EQ(oReport.GetEntries().Count(), 0u);
    oList.CheckAll(0, oReport, oSStringRef("Watched"), nullptr);
    ASSERT_EQ(oReport.GetEntries().Count(), 2u);
    EXPECT_EQ(oGoPtrTest::Text(oReport.GetEntries()[0]->m_sText),
              "Watched: Pointer (Game object): 'level:' is empty");
    EXPECT_EQ(oGoPtrTest::Text(oReport.GetEntries()[1]->m_sText),
              "Watched: Pointer (Game object): 'level:Gone' not found");
}

TEST(oCGoPtrList, StoredFormIsAVectorOfPointerForms)
{
    oCOwner oOwner;
    oCGoPtrList oList;
    oList.SetOwner(&oOwner);
    oList.AddPath(oSStringRef("scene:A"));
    oList.AddPath(oSStringRef("level:B"));
    oCTapeSerializer oTape;
    ASSERT_TRUE(oList.Serialize(oTape));
    // The count comes first, then an integer and a string for each element: 1 + 2 * 2 = 5 log
    // entries. Only the count carries a name.
    EXPECT_EQ(oTape.m_vLog,
              (std::vector<std::string>{"u:Vector.Length", "i:<null>", "s:<null>", "i:<null>", "s:<null>"}));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0);
}

TEST(oCGoPtrList, LoadingReplacesTheElementsAndBindsThemToTheOwner)
{
    oCOwner oOwner;
    oCGoPtrList oList;
    oList.SetOwner(&oOwner);
    // Five elements stand here before three are loaded, so leftovers would show up in the compared
    // paths.
    for (const char* pszPath : {"1", "2", "3", "4", "5"})
        oList.AddPath(oSStringRef(pszPath));
    oCTapeSerializer oTape;
    // A count of 3, then an integer and a string for each element. The text "-- None --" loads as
    // an empty path, which keeps its place in the list.
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(3),
                     oCTapeSerializer::MakeInt32(2),
                     oCTapeSerializer::MakeString("a"),
                     oCTapeSerializer::MakeInt32(1),
                     oCTapeSerializer::MakeString("-- None --"),
                     oCTapeSerializer::MakeInt32(2),
                     oCTapeSerializer::MakeString("level:c")};
    oTape.StartReading();
    ASSERT_TRUE(oList.Serialize(oTape));
    EXPECT_EQ(Paths(oList), (std::vector<std::string>{"a", "", "level:c"}));
    for (std::uint32_t i = 0; i < oList.Count(); ++i)
        EXPECT_EQ(oList[i].GetOwner(), &oOwner);

    // Without owner the elements stay as loaded until SetOwner.
    oCGoPtrList oLoose;
    // Rewinds the tape so the same stored values are read a second time.
    oTape.StartReading();
    ASSERT_TRUE(oLoose.Serialize(oTape));
    EXPECT_EQ(oLoose[2].GetOwner(), nullptr);
    oLoose.SetOwner(&oOwner);
    EXPECT_EQ(oLoose[2].GetOwner(), &oOwner);
    EXPECT_EQ(Paths(oLoose), (std::vector<std::string>{"a", "", "level:c"}));
}

TEST(oCGoPtrList, AHugeStoredCountFailsWithTheListEmpty)
{
    oCGoPtrList oList;
    // This element is there to be lost: a failed load does not bring back the old contents, so a
    // caller can't count on them after false.
    oList.AddPath(oSStringRef("kept?"));
    oCTapeSerializer oTape;
    // The tape holds a count of one million and one and no element data behind it.
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(1000001)};
    oTape.StartReading();
    EXPECT_FALSE(oList.Serialize(oTape));
    EXPECT_EQ(oList.Count(), 0u);
}

TEST(oCGoPtrList, MetaClassRow)
{
    oIMetaClass* pClass = oCGoPtrList::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x110D8887u);
    EXPECT_EQ(std::string(pClass->GetName().AsStdView()), "oCGoPtrList");
    EXPECT_EQ(std::string(pClass->GetLabel().AsStdView()), "GameObject Array");
    EXPECT_EQ(pClass->GetBase(), oISerializable::GetStaticMetaClass());
    oCTGoPtrList<oCGameObject> oTyped;
    // 286099591 is 0x110D8887 in decimal, so the typed list reports the same class id as the
    // untyped one.
    EXPECT_EQ(oTyped.GetClassId(), 286099591u);
}
