/*
 * Pins the life of a game object pointer: Link looks its path up through the owner, Resolve
 * refreshes a linked pointer, ChangePath relinks it, and Unlink, SetPath, a reset or destruction
 * let the target go. Being linked and having a target are separate states, so a pointer can be
 * linked and hold nothing. The test owner logs look-ups in m_vAsked and notifications in
 * m_vEvents, which lets the tests check how often and in what order it is asked and told. Further
 * tests cover stored data, scopes, classes and message text.
 */
#include "GoPtrTestOwner.h"

#include "Kernel/oCTapeSerializer.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrUiExtender.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"

#include <gtest/gtest.h>

using oGoPtrTest::oCOwner;
using oGoPtrTest::oSEvent;

namespace oIGoPtrTestNs
{
// The event keeps the pointer's address, so the argument has to be the very pointer under test and
// not a copy of it.
oSEvent Linked(oEGoPtrLinkReason a_eReason, const oIGoPtr& a_rPointer, const oCGameObject* a_pTarget)
{
    return {true, a_eReason, &a_rPointer, a_pTarget};
}
// Takes the released object as an argument because the pointer no longer holds it by the time the
// events are compared.
oSEvent Unlinked(oEGoPtrLinkReason a_eReason, const oIGoPtr& a_rPointer, const oCGameObject* a_pTarget)
{
    return {false, a_eReason, &a_rPointer, a_pTarget};
}

// A pointer of that owner with that path.
oCTGoPtrImpl<oCGameObject> MakePointer(oCOwner& a_rOwner, const char* a_pszPath)
{
    oCTGoPtrImpl<oCGameObject> oPointer(&a_rOwner);
    oPointer.SetPath(oSStringRef(a_pszPath));
    // Returning by value does no harm to the tests: a copy keeps path and owner, and the pointer
    // has not been linked yet.
    return oPointer;
}

// Offers a single object "Ghost" in the scope "Editor". An instance counts as registered from its
// construction to its destruction, so its lifetime decides whether pointers can find the entry.
class oCListingExtender : public oIGoPtrUiExtender
{
public:
    void ListObjects(const oSStringRef& a_rScope, oCTVector<oSEntry>& a_rvEntries) override
    {
        if (!a_rScope.Equals(oSStringRef("Editor")))
            return;
        // Appends at the end, which leaves entries already in the list alone.
        oSEntry* pEntry = a_rvEntries.InsertDefault(a_rvEntries.Count(), 1);
        pEntry->m_sName = "Ghost";
        // A class other than oCGameObject, so that a test can tell this answer from that of an
        // ordinary object.
        pEntry->m_pClass = oIGoPtr::GetStaticMetaClass();
    }
};
} // namespace oIGoPtrTestNs

using oIGoPtrTestNs::Linked;
using oIGoPtrTestNs::MakePointer;
using oIGoPtrTestNs::Unlinked;

TEST(oIGoPtr, NewPointersStartUnlinkedWithThePathOfTheirScope)
{
    oCOwner oOwner;
    // Each scope gives a path that has the prefix but no name yet. The value 7 is expected to give
    // the same empty path as None.
    const struct
    {
        oEGoPtrScope m_eScope;
        const char* m_pszPath;
    } aCases[] = {{oEGoPtrScope::Scene, "scene:"},
                  {oEGoPtrScope::Level, "level:"},
                  {oEGoPtrScope::Sibling, "sib:"},
                  {oEGoPtrScope::None, ""},
                  {static_cast<oEGoPtrScope>(7), ""}};
    for (const auto& rCase : aCases)
    {
        oCTGoPtrImpl<oCGameObject> oPointer(&oOwner, rCase.m_eScope);
        EXPECT_EQ(oGoPtrTest::Text(oPointer.GetPath()), rCase.m_pszPath);
        EXPECT_FALSE(oPointer.IsLinked());
        // Holds for "scene:" as well as for "": a scope without a name still counts as empty.
        EXPECT_TRUE(oPointer.IsEmpty());
        EXPECT_EQ(oPointer.GetOwner(), &oOwner);
    }
    oCTGoPtr<oCGameObject> oFree;
    EXPECT_EQ(oFree.GetDeclaredClass(), oCGameObject::GetStaticMetaClass());
    EXPECT_EQ(oFree.GetOwner(), nullptr);
    // The plain typed pointer and the base have no copy function; oCTGoPtrImpl does, and the copy
    // test below uses it.
    EXPECT_EQ(oFree.GetCopyConstructFunction(), nullptr);
    oIGoPtr oBase;
    EXPECT_EQ(oBase.GetCopyConstructFunction(), nullptr);
    EXPECT_EQ(oBase.GetClassHash(), 0x022E97D6u);
    // The pointer's own class is oIGoPtr whatever its template argument; the class of the object
    // it may point at is the declared class.
    EXPECT_EQ(oFree.GetMetaClass(), oIGoPtr::GetStaticMetaClass());
}

TEST(oIGoPtr, LinkFindsThePathOnceAndTellsTheOwner)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    auto oPointer = MakePointer(oOwner, "Door");
    EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), pDoor);
    EXPECT_TRUE(oPointer.IsLinked());
    // The log holds scope and name with a bar between them. A path without a scope is asked for in
    // "scene".
    EXPECT_EQ(oOwner.m_vAsked, std::vector<std::string>{"scene|Door"});
    // A pointer that has its target does not look again.
    EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), pDoor);
    EXPECT_EQ(oOwner.m_vAsked.size(), 1u);
    // One event after two calls: the second Link neither asked nor told the owner again.
    EXPECT_EQ(oOwner.m_vEvents, std::vector<oSEvent>{Linked(oEGoPtrLinkReason::Link, oPointer, pDoor)});
    oPointer.Unlink();
    EXPECT_FALSE(oPointer.IsLinked());
    EXPECT_EQ(oPointer.GetTarget(), nullptr);
    // Unlink has no reason of its own to report; the event carries the reason Link.
    EXPECT_EQ(oOwner.m_vEvents.back(), Unlinked(oEGoPtrLinkReason::Link, oPointer, pDoor));
}

TEST(oIGoPtr, PathsThatNameNothingAreNeverLookedUp)
{
    oCOwner oOwner;
    // An object without a name in "level" is what "level:" would find if it were looked up, so the
    // null answers below show that the owner is not asked.
    oOwner.Add("level", "");
    for (const char* pszPath : {"", "level:", "scene:", "sib:", ":"})
    {
        auto oPointer = MakePointer(oOwner, pszPath);
        EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), nullptr) << pszPath;
        // The linked mark is set although nothing was searched for or found.
        EXPECT_TRUE(oPointer.IsLinked());
    }
    EXPECT_TRUE(oOwner.m_vAsked.empty());
    EXPECT_TRUE(oOwner.m_vEvents.empty());
}

TEST(oIGoPtr, APointerWithoutOwnerFindsNothingAndTellsNoOne)
{
    oCTGoPtrImpl<oCGameObject> oPointer;
    oPointer.SetPath(oSStringRef("scene:Door"));
    // Without an owner there is no one to ask, so even a complete path links to nothing.
    EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), nullptr);
    EXPECT_FALSE(oPointer.Resolve());
    EXPECT_FALSE(oPointer.IsScopeLoaded());
    // With no target to take a class from, the declared class is the answer.
    EXPECT_EQ(oPointer.GetTargetClass(), oCGameObject::GetStaticMetaClass());
}

TEST(oIGoPtr, ResolveSwapsTheTargetOfLinkedPointersOnly)
{
    oCOwner oOwner;
    oCGameObject* pFirst = oOwner.Add("scene", "Door");
    auto oPointer = MakePointer(oOwner, "scene:Door");
    // Never linked: nothing to refresh.
    EXPECT_FALSE(oPointer.Resolve());
    EXPECT_TRUE(oOwner.m_vAsked.empty());
    oPointer.Link(oEGoPtrLinkReason::Link);
    // The same object is found again, so there is no change to report and the answer is false.
    EXPECT_FALSE(oPointer.Resolve());
    // The path names another object now (a destroyed target lets its
    // pointers go by itself: oGoPtrHoldersTest).
    pFirst->SetName(oCString("Old door"));
    oCGameObject* pSecond = oOwner.Add("scene", "Door");
    oOwner.m_vEvents.clear();
    // True means that the target changed, not merely that one was found.
    EXPECT_TRUE(oPointer.Resolve());
    EXPECT_EQ(oPointer.GetTarget(), pSecond);
    // The old target is released before the new one is announced, and both events carry the reason
    // Resolve.
    EXPECT_EQ(oOwner.m_vEvents,
              (std::vector<oSEvent>{Unlinked(oEGoPtrLinkReason::Resolve, oPointer, pFirst),
                                    Linked(oEGoPtrLinkReason::Resolve, oPointer, pSecond)}));
    // Named nothing: the target is dropped and the change reported.
    pSecond->SetName(oCString("Old gate"));
    EXPECT_TRUE(oPointer.Resolve());
    EXPECT_EQ(oPointer.GetTarget(), nullptr);
    EXPECT_EQ(oOwner.m_vEvents.back(), Unlinked(oEGoPtrLinkReason::Resolve, oPointer, pSecond));
    // No target before and none after is no change either.
    EXPECT_FALSE(oPointer.Resolve());
}

TEST(oIGoPtr, LevelPathsAreFoundByLinkAlone)
{
    oCOwner oOwner;
    auto oPointer = MakePointer(oOwner, "level:Door");
    EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), nullptr);
    // The object appears only after Link has failed, so a look-up made now would find it.
    oOwner.Add("level", "Door");
    EXPECT_FALSE(oPointer.Resolve());
    EXPECT_EQ(oPointer.GetTarget(), nullptr);
    // Still the single question from Link: Resolve leaves "level:" paths alone without asking the
    // owner. To find such an object later, Link is needed.
    EXPECT_EQ(oOwner.m_vAsked.size(), 1u);
}

TEST(oIGoPtr, ChangePathRelinksOnlyLinkedPointers)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    oCGameObject* pGate = oOwner.Add("level", "Gate");
    auto oPointer = MakePointer(oOwner, "Door");
    // Serves only as the source of a path; it is never linked itself.
    const auto oToGate = MakePointer(oOwner, "level:Gate");
    // Unlinked: only the path changes.
    oPointer.ChangePath(oToGate);
    // The new path is stored, but without the linked mark there is no look-up and no event.
    EXPECT_EQ(oGoPtrTest::Text(oPointer.GetPath()), "level:Gate");
    EXPECT_TRUE(oOwner.m_vEvents.empty());
    EXPECT_TRUE(oOwner.m_vAsked.empty());

    oPointer.SetPath(oSStringRef("Door"));
    oPointer.Link(oEGoPtrLinkReason::Link);
    oOwner.m_vEvents.clear();
    // Assignment works like ChangePath: it takes over the path alone. As this pointer is linked,
    // it lets the door go and looks up the gate at once, both with the reason PathChanged.
    oPointer = oToGate;
    EXPECT_EQ(oPointer.GetTarget(), pGate);
    EXPECT_EQ(oOwner.m_vEvents,
              (std::vector<oSEvent>{Unlinked(oEGoPtrLinkReason::PathChanged, oPointer, pDoor),
                                    Linked(oEGoPtrLinkReason::PathChanged, oPointer, pGate)}));
    // The same text again: nothing at all, even without a target.
    oOwner.m_vEvents.clear();
    oPointer.ChangePath(oToGate);
    // "Nowhere" names no object, so this pointer is linked and holds nothing when it is given its
    // own path again.
    auto oLost = MakePointer(oOwner, "Nowhere");
    oLost.Link(oEGoPtrLinkReason::Link);
    oLost.ChangePath(MakePointer(oOwner, "Nowhere"));
    EXPECT_TRUE(oOwner.m_vEvents.empty());
    EXPECT_EQ(oPointer.GetOwner(), &oOwner);
}

TEST(oIGoPtr, SetPathAndResetDropTheTargetAndKeepTheLinkedMark)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    auto oPointer = MakePointer(oOwner, "Door");
    oPointer.Link(oEGoPtrLinkReason::Link);
    // Unlike ChangePath, SetPath does not look the new path up. It releases the door and leaves
    // the pointer linked without a target until the next Link.
    oPointer.SetPath(oSStringRef("Other"));
    EXPECT_EQ(oPointer.GetTarget(), nullptr);
    EXPECT_TRUE(oPointer.IsLinked());
    EXPECT_EQ(oOwner.m_vEvents.back(), Unlinked(oEGoPtrLinkReason::Link, oPointer, pDoor));
    // The count is still the one from the first Link, which shows that "Other" was not searched
    // for.
    EXPECT_EQ(oOwner.m_vAsked.size(), 1u);
    oPointer.SetPath(oSStringRef("Door"));
    oPointer.Link(oEGoPtrLinkReason::Link);
    // Changes the declared class and empties the path in one call; a target held until then is
    // released with an event to the owner.
    oPointer.ResetToClass(oIGoPtr::GetStaticMetaClass());
    EXPECT_EQ(oPointer.GetDeclaredClass(), oIGoPtr::GetStaticMetaClass());
    EXPECT_TRUE(oPointer.GetPath().IsEmpty());
    EXPECT_EQ(oOwner.m_vEvents.back(), Unlinked(oEGoPtrLinkReason::Link, oPointer, pDoor));
    // A path taken from the pointer's own text survives the replacement.
    oPointer.SetPath(oSStringRef("scene:Door"));
    oPointer.SetPath(oPointer.GetPath());
    EXPECT_EQ(oGoPtrTest::Text(oPointer.GetPath()), "scene:Door");
}

TEST(oIGoPtr, CopiesAreUnlinkedAndEqualityComparesPathsOnly)
{
    oCOwner oOwner;
    oCOwner oOther;
    oOwner.Add("scene", "Door");
    auto oPointer = MakePointer(oOwner, "Door");
    oPointer.Link(oEGoPtrLinkReason::Link);
    const oCTGoPtrImpl<oCGameObject> oCopy(oPointer);
    // The owner was told of the original pointer alone, so the copy has to be linked by itself
    // before it has a target.
    EXPECT_EQ(oCopy.GetTarget(), nullptr);
    EXPECT_FALSE(oCopy.IsLinked());
    EXPECT_EQ(oCopy.GetOwner(), &oOwner);
    EXPECT_TRUE(oCopy == oPointer);
    auto oElsewhere = MakePointer(oOther, "Door");
    // Another owner, another declared class and no link: the two still compare equal because both
    // paths read "Door".
    oElsewhere.SetDeclaredClass(oIGoPtr::GetStaticMetaClass());
    EXPECT_TRUE(oElsewhere == oPointer);
    EXPECT_TRUE(oElsewhere != MakePointer(oOther, "Door2"));
    // Through the copy function, the dynamic type and fields come along.
    alignas(oCTGoPtrImpl<oCGameObject>) unsigned char acStorage[sizeof(oCTGoPtrImpl<oCGameObject>)];
    // Builds the copy in raw bytes that have the size and alignment of the concrete type. The
    // caller needs only the base class to make a copy of the full type.
    oPointer.GetCopyConstructFunction()(acStorage, oPointer);
    auto* pCopy = reinterpret_cast<oIGoPtr*>(acStorage);
    EXPECT_EQ(pCopy->GetCopyConstructFunction(), oPointer.GetCopyConstructFunction());
    EXPECT_EQ(pCopy->GetTarget(), nullptr);
    EXPECT_EQ(pCopy->GetDeclaredClass(), oCGameObject::GetStaticMetaClass());
    // Nothing destroys an object built in raw bytes automatically, so its destructor is called by
    // hand.
    pCopy->~oIGoPtr();
    // A null destination is allowed and builds nothing.
    oPointer.GetCopyConstructFunction()(nullptr, oPointer);
}

TEST(oIGoPtr, DestructionTellsTheOwnerOnlyWhenATargetWasHeld)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    const oIGoPtr* pAddress = nullptr;
    {
        auto oPointer = MakePointer(oOwner, "Door");
        // Kept for the comparison after the block. By then the pointer is gone, so the address is
        // only compared and never followed.
        pAddress = &oPointer;
        oPointer.Link(oEGoPtrLinkReason::Link);
        // Linked without a target. Its destruction adds no event, which is why exactly two are
        // expected below.
        auto oLost = MakePointer(oOwner, "Nowhere");
        oLost.Link(oEGoPtrLinkReason::Link);
    }
    EXPECT_EQ(oOwner.m_vEvents, (std::vector<oSEvent>{{true, oEGoPtrLinkReason::Link, pAddress, pDoor},
                                                      {false, oEGoPtrLinkReason::Link, pAddress, pDoor}}));
}

TEST(oIGoPtr, ClearForgetsWithoutTelling)
{
    oCOwner oOwner;
    oOwner.Add("scene", "Door");
    auto oPointer = MakePointer(oOwner, "Door");
    oPointer.Link(oEGoPtrLinkReason::Link);
    // Drops target, owner, class and path at once but keeps the linked mark. Since the owner is
    // not told, its log still ends with the link event.
    oPointer.Clear();
    EXPECT_EQ(oPointer.GetTarget(), nullptr);
    EXPECT_EQ(oPointer.GetOwner(), nullptr);
    EXPECT_EQ(oPointer.GetDeclaredClass(), nullptr);
    EXPECT_TRUE(oPointer.GetPath().IsEmpty());
    EXPECT_TRUE(oPointer.IsLinked());
    EXPECT_EQ(oOwner.m_vEvents.size(), 1u);
    // Rebinding builds it again for an owner, default path, unlinked.
    oCTGoPtrImpl<oCGameObject>::Rebind(&oPointer, &oOwner);
    // Owner and state come from the rebuilding: the linked mark that Clear left in place is gone
    // again.
    EXPECT_EQ(oPointer.GetOwner(), &oOwner);
    EXPECT_FALSE(oPointer.IsLinked());
}

TEST(oIGoPtr, SerializeWritesVersionTwoAndThePath)
{
    oCOwner oOwner;
    auto oPointer = MakePointer(oOwner, "level:Door");
    oCTapeSerializer oTape;
    ASSERT_TRUE(oPointer.Serialize(oTape));
    // Exactly two entries, the version first and the path second; reading takes them in the same
    // order.
    ASSERT_EQ(oTape.m_vTape.size(), 2u);
    EXPECT_EQ(oTape.m_vTape[0].m_eKind, oCTapeSerializer::Int32);
    // The tape holds numbers as double, hence the comparison of an integer with 2.0.
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0);
    EXPECT_EQ(oTape.m_vTape[1].m_sText, "level:Door");
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"i:<null>", "s:<null>"}));
}

TEST(oIGoPtr, ReadingKeepsOrDropsTheOldNoneTextByVersion)
{
    // Only version 1 turns "-- None --" into an empty path; from version 2 on the same text is an
    // ordinary path. Version 3 is above the one written today and is still read.
    const struct
    {
        std::int32_t m_iVersion;
        const char* m_pszStored;
        const char* m_pszPath;
    } aCases[] = {{1, "-- None --", ""},           {1, "", ""}, {1, "scene:A", "scene:A"},
                  {2, "-- None --", "-- None --"}, {2, "", ""}, {3, "level:B", "level:B"}};
    for (const auto& rCase : aCases)
    {
        oCOwner oOwner;
        // Starts with a path of its own, so the rows that expect "" show that an empty stored text
        // replaces it too.
        auto oPointer = MakePointer(oOwner, "Before");
        oCTapeSerializer oTape;
        oTape.m_vTape = {oCTapeSerializer::MakeInt32(rCase.m_iVersion),
                         oCTapeSerializer::MakeString(rCase.m_pszStored)};
        oTape.StartReading();
        ASSERT_TRUE(oPointer.Serialize(oTape));
        EXPECT_EQ(oGoPtrTest::Text(oPointer.GetPath()), rCase.m_pszPath)
            << rCase.m_iVersion << rCase.m_pszStored;
        // Reading sets the path but looks nothing up; Link has to follow.
        EXPECT_FALSE(oPointer.IsLinked());
    }
    // Call 0 is the version and call 1 the path text; a failure of either makes Serialize answer
    // false.
    for (int iFailAt : {0, 1})
    {
        oCTGoPtrImpl<oCGameObject> oPointer;
        oCTapeSerializer oTape;
        oTape.m_vTape = {oCTapeSerializer::MakeInt32(2), oCTapeSerializer::MakeString("A")};
        oTape.StartReading();
        oTape.m_iFailAtCall = iFailAt;
        EXPECT_FALSE(oPointer.Serialize(oTape));
    }
}

TEST(oIGoPtr, ScopeLoadedNeedsTheLevelNameAndAColon)
{
    oCOwner oOwner;
    oOwner.m_vsContexts = {"Forest", "Forest2"};
    // The whole text before the colon has to equal a context name: "Fores" and "Forest3" come
    // close and fail. "Forest" without a colon is an object name, not a scope.
    const struct
    {
        const char* m_pszPath;
        bool m_bLoaded;
    } aCases[] = {{"Forest:A", true}, {"Forest2:A", true}, {"Fores:A", false},
                  {"Forest", false},  {"level:A", false},  {"Forest3:A", false}};
    for (const auto& rCase : aCases)
        EXPECT_EQ(MakePointer(oOwner, rCase.m_pszPath).IsScopeLoaded(), rCase.m_bLoaded) << rCase.m_pszPath;
    // "level" has no special treatment here; it counts as loaded as soon as the owner lists a
    // context of that name.
    oOwner.m_vsContexts.push_back("level");
    EXPECT_TRUE(MakePointer(oOwner, "level:A").IsScopeLoaded());
}

TEST(oIGoPtr, ScopeAndNameQueries)
{
    oCOwner oOwner;
    // A path with no scope or a blank one shows "level" here, although Link asks for it in
    // "scene". GetScope therefore does not tell where a bare name is looked up.
    const struct
    {
        const char* m_pszPath;
        const char* m_pszScope;
        const char* m_pszName;
    } aCases[] = {{"Door", "level", "Door"}, {":x", "level", "x"}, {"a:b:c", "a", "b:c"},
                  {"scene:A", "scene", "A"}, {"sib:", "sib", ""},  {"", "level", ""}};
    for (const auto& rCase : aCases)
    {
        const auto oPointer = MakePointer(oOwner, rCase.m_pszPath);
        EXPECT_EQ(oGoPtrTest::Text(oPointer.GetScope()), rCase.m_pszScope) << rCase.m_pszPath;
        EXPECT_EQ(oGoPtrTest::Text(oPointer.GetName()), rCase.m_pszName) << rCase.m_pszPath;
    }
    EXPECT_TRUE(MakePointer(oOwner, "level:A").IsLevelPath());
    EXPECT_TRUE(MakePointer(oOwner, "scene:A").IsScenePath());
    EXPECT_TRUE(MakePointer(oOwner, "sib:A").IsSiblingPath());
    // "sibling" begins with "sib", but the colon has to follow the word directly.
    EXPECT_FALSE(MakePointer(oOwner, "sibling:A").IsSiblingPath());
}

TEST(oIGoPtr, DefaultScopeSetsTheDefaultPathOfNewPointers)
{
    // Any other scope name, such as "Forest", is shown as it stands but gives new pointers the
    // path "scene:". An empty scope gives an empty path and is shown as "level".
    const struct
    {
        const char* m_pszScope;
        const char* m_pszPath;
        const char* m_pszShown;
    } aCases[] = {{"level", "level:", "level"},
                  {"sib", "sib:", "sib"},
                  {"Forest", "scene:", "Forest"},
                  {"", "", "level"}};
    for (const auto& rCase : aCases)
    {
        // The setting is static and outlives this test. The empty row comes last and so leaves
        // behind the state that the scope queries above rely on, where "Door" shows "level".
        oIGoPtr::SetDefaultScope(oSStringRef(rCase.m_pszScope));
        oCTGoPtrImpl<oCGameObject> oPointer;
        EXPECT_EQ(oGoPtrTest::Text(oPointer.GetPath()), rCase.m_pszPath);
        EXPECT_EQ(oGoPtrTest::Text(oIGoPtr::GetDefaultScope()), rCase.m_pszShown);
    }
    EXPECT_TRUE(oIGoPtr::GetDefaultPrefix().IsEmpty());
}

TEST(oIGoPtr, TargetClassFallsBackToExtendersThenTheDeclaredClass)
{
    oCOwner oOwner;
    oOwner.Add("scene", "Door");
    auto oPointer = MakePointer(oOwner, "Editor:Ghost");
    // With the declared class out of the way, a class in the answer can only come from an
    // extender.
    oPointer.SetDeclaredClass(nullptr);
    EXPECT_FALSE(oIGoPtrUiExtender::IsAnyRegistered());
    // Null is accepted for the argument; only the yes or no is used.
    EXPECT_FALSE(oPointer.FindInUiExtenders(nullptr));
    EXPECT_EQ(oPointer.GetTargetClass(), nullptr);
    {
        // The block limits how long the extender lives, and the checks after it show that its
        // entry goes with it.
        oIGoPtrTestNs::oCListingExtender oExtender;
        EXPECT_TRUE(oIGoPtrUiExtender::IsAnyRegistered());
        // The pointer has no target, so the class comes from the "Ghost" entry that matches its
        // scope and name.
        EXPECT_EQ(oPointer.GetTargetClass(), oIGoPtr::GetStaticMetaClass());
        EXPECT_TRUE(oPointer.FindInUiExtenders(nullptr));
    }
    EXPECT_FALSE(oIGoPtrUiExtender::IsAnyRegistered());
    EXPECT_EQ(MakePointer(oOwner, "Door").GetTargetClass(), oCGameObject::GetStaticMetaClass());
}

TEST(oIGoPtr, MessagesShowThePathAndTheDeclaredClass)
{
    struct oSCase
    {
        const char* m_szPath;
        oIMetaClass* m_pClass;
        const char* m_szText;
    };
    // The class is shown by its name in brackets. An empty path leaves the brackets alone, and a
    // null class leaves them empty.
    const oSCase aCases[] = {
        {"Door01", oCGameObject::GetStaticMetaClass(), "Target is not resolved : Door01(oCGameObject)"},
        {"", oCGameObject::GetStaticMetaClass(), "Target is not resolved : (oCGameObject)"},
        {"level:Lamp", oCBaseLightGo::GetStaticMetaClass(), "Target is not resolved : level:Lamp(oCBaseLightGo)"},
        {"sib:Gate", nullptr, "Target is not resolved : sib:Gate()"},
    };
    for (const oSCase& rCase : aCases)
    {
        // No owner and no link: the text is made from path and class only.
        oIGoPtr oPointer(rCase.m_pClass);
        oPointer.SetPath(oSStringRef(rCase.m_szPath));
        oCString sText;
        oFormat(sText, "Target is not resolved : {0}", oPointer);
        EXPECT_STREQ(sText.GetText(), rCase.m_szText);
    }
    // A typed pointer formats the same way; the text is appended.
    oCTGoPtr<oCGameObject> oTyped;
    oTyped.SetPath(oSStringRef("Door01"));
    // Starts with text of its own, so that overwriting instead of appending would show.
    oCString sText("x=");
    oFormatGoPtrArg(oTyped, sText);
    EXPECT_STREQ(sText.GetText(), "x=Door01(oCGameObject)");
}

// A path from level data may name an object of another class than the
// pointer declares: the pointer still links it, but never hands it out as
// the declared class; objects of a derived class it does hand out.
TEST(oIGoPtr, GetHandsOutNoObjectOfAnotherClassThanTheDeclaredOne)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    oCTGoPtrImpl<oCOmniLightGo> oLight(&oOwner);
    oLight.SetPath(oSStringRef("Door"));
    // Link answers with the base class and so can return the door that the typed Get below
    // refuses.
    EXPECT_EQ(oLight.Link(oEGoPtrLinkReason::Link), pDoor);
    EXPECT_EQ(oLight.Get(), nullptr);
    auto oAny = MakePointer(oOwner, "Door");
    oAny.Link(oEGoPtrLinkReason::Link);
    EXPECT_EQ(oAny.Get(), pDoor) << "the base class takes any game object";
}
