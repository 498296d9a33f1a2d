/*
 * Checks how reflected members flow from a source object to the objects attached to it.
 * AttachToSource builds a tree and copies values down at once, while PropagateMember and
 * SyncDescendants push later changes; a per-member mode decides whether a value is taken, kept
 * local or not listed. Most tests therefore choose modes and synchronise first, then attach,
 * change a value and push it. The game object tests reach the same attachment through a parent
 * path handled during GameRegister, and look for cycles with CheckData. The setter hook and the
 * process list are static state, so the tests using them leave them empty.
 */
#include "GameObjectTestAtoms.h"

#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/GameObjects/oSSyncFieldInfo.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

namespace
{
using oEGoSyncMode = oISynchronizable::oEMode;

// The callback returns nothing and so can't stop the walk; the test on pFound keeps the first
// match when a name occurs more than once. An unknown name gives null, which callers that use the
// result directly rely on not happening.
oIMetaField* GoSyncField(oISynchronizable& a_rObject, const char* a_szName)
{
    oIMetaField* pFound = nullptr;
    a_rObject.GetMetaClass()->ForEachField(
        [&](oIMetaField* a_pField) {
            if (!pFound && a_pField->GetName().EqualsCStr(a_szName))
                pFound = a_pField;
        },
        true);
    return pFound;
}
} // namespace

TEST(oISynchronizable, ModesFollowEligibilityAndTheDefaultMode)
{
    struct oSCase
    {
        const char* m_szMember;
        oEGoSyncMode m_eDefault;
        oEGoSyncMode m_eExpected;
    };
    const oSCase aCases[] = {
        {"m_fSpeed", oEGoSyncMode::Sync, oEGoSyncMode::Sync},
        {"m_fSpeed", oEGoSyncMode::Desync, oEGoSyncMode::Desync},
        // Disabled by its record, read-only for editing: never listed.
        {"m_fLocked", oEGoSyncMode::Sync, oEGoSyncMode::Disabled},
        {"m_fHidden", oEGoSyncMode::Sync, oEGoSyncMode::Disabled},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGoTestObject oObject;
        oIMetaField* pMember = GoSyncField(oObject, rCase.m_szMember);
        ASSERT_NE(pMember, nullptr) << rCase.m_szMember;
        // Before SetSynchronized(true) even an eligible member has no mode, so Unset stays
        // distinct from Disabled, the answer for an ineligible member of a synchronised object.
        EXPECT_EQ(oObject.GetMode(pMember), oEGoSyncMode::Unset) << "not synchronised yet";
        // The default is chosen before synchronising because the eligible members take it as they
        // are listed; m_fSpeed ends as Sync in one case and as Desync in the other.
        oObject.SetDefaultMode(rCase.m_eDefault);
        oObject.SetSynchronized(true);
        EXPECT_EQ(oObject.GetMode(pMember), rCase.m_eExpected) << rCase.m_szMember;
        // The lookup by id must agree with the lookup by field, since stored lists know members by
        // id alone.
        EXPECT_EQ(oObject.GetMode(pMember->GetId()), rCase.m_eExpected) << rCase.m_szMember;
    }
}

TEST(oISynchronizable, OnlySyncMembersAreCopiedFromTheSource)
{
    struct oSCase
    {
        oEGoSyncMode m_eDefault;
        float m_fExpected;
    };
    // The child starts at 1 and the source holds 5: Sync ends at 5 and Desync stays at 1.
    for (const oSCase& rCase : {oSCase{oEGoSyncMode::Sync, 5.0f}, oSCase{oEGoSyncMode::Desync, 1.0f}})
    {
        oCGoTestObject oSource;
        oCGoTestObject oChild;
        oSource.m_fSpeed = 5.0f;
        oSource.m_fLocked = 6.0f;
        oSource.m_fHidden = 7.0f;
        oChild.m_fSpeed = 1.0f;
        oChild.SetDefaultMode(rCase.m_eDefault);
        oChild.SetSynchronized(true);
        // The attachment does the copying by itself, with no push from the source. The source is
        // never synchronised here, so only the modes of the child decide what is taken.
        ASSERT_TRUE(oChild.AttachToSource(&oSource));
        EXPECT_EQ(oChild.m_fSpeed, rCase.m_fExpected);
        // The source holds 6 and 7 in these two, yet the child keeps its zeros even with Sync as
        // the default, because Disabled members are never copied.
        EXPECT_EQ(oChild.m_fLocked, 0.0f);
        EXPECT_EQ(oChild.m_fHidden, 0.0f);
        oChild.DetachFromSource();
    }
}

TEST(oISynchronizable, ChangesReachEveryDescendantInSync)
{
    // The tree is oRoot, then oMiddle, then oLeaf and oLocal side by side. The root itself is not
    // synchronised; it only supplies values.
    oCGoTestObject oRoot;
    oCGoTestObject oMiddle;
    oCGoTestObject oLeaf;
    oCGoTestObject oLocal;
    for (oCGoTestObject* p : {&oMiddle, &oLeaf, &oLocal})
        p->SetSynchronized(true);
    // The field belongs to the class and not to one object, so the one found through oRoot also
    // sets the mode on oLocal and gives the id used on oLeaf.
    oIMetaField* pSpeed = GoSyncField(oRoot, "m_fSpeed");
    // Set before oLocal is attached, otherwise the attachment would already treat the member as
    // Sync.
    oLocal.SetMode(pSpeed, oEGoSyncMode::Desync);
    ASSERT_TRUE(oMiddle.AttachToSource(&oRoot));
    ASSERT_TRUE(oLeaf.AttachToSource(&oMiddle));
    ASSERT_TRUE(oLocal.AttachToSource(&oMiddle));

    oRoot.m_fSpeed = 3.0f;
    // A single push has to pass through oMiddle to reach oLeaf, two levels down. oLocal, under the
    // same parent, keeps its 0.
    EXPECT_TRUE(oRoot.PropagateMember(pSpeed));
    EXPECT_EQ(oMiddle.m_fSpeed, 3.0f);
    EXPECT_EQ(oLeaf.m_fSpeed, 3.0f);
    EXPECT_EQ(oLocal.m_fSpeed, 0.0f);

    oRoot.m_fSpeed = 4.0f;
    // The same result for all members at once: 4 travels from oRoot to oLeaf without a push from
    // oMiddle.
    EXPECT_TRUE(oRoot.SyncDescendants());
    EXPECT_EQ(oLeaf.m_fSpeed, 4.0f);
    // The search climbs as long as the member is in sync, here from oLeaf past oMiddle to oRoot,
    // and so names the object where an edit of the value takes effect.
    EXPECT_EQ(oLeaf.FindValueHolder(pSpeed->GetId()), &oRoot);
    // A Desync member is held by the object itself, whatever its source says.
    EXPECT_EQ(oLocal.FindValueHolder(pSpeed->GetId()), &oLocal);
    // The objects under oMiddle leave before oMiddle leaves the root, so the tree is taken apart
    // from the bottom and the root ends with no children.
    for (oCGoTestObject* p : {&oLeaf, &oLocal, &oMiddle})
        p->DetachFromSource();
    EXPECT_EQ(oRoot.GetSyncChildren().GetCount(), 0u);
}

// A synchronisable object whose one member is written through a setter that
// runs a hook: the handler of the walks below.
class oCSyncHookObject : public oISynchronizable
{
    oMETA_CLASS_DECLARE(oCSyncHookObject);

public:
    static constexpr std::uint32_t ClassId = 0x7E57C3A1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*)
    {
        // The getter and setter pair is one member under the combined name that the test looks up.
        // Because it is written through SetValue, each copy made by a walk runs the hook.
        oCreateMetaProperty<oCSyncHookObject>(0x7E57C3A2, oSStringRef("GetValue/SetValue"),
                                              &oCSyncHookObject::GetValue, &oCSyncHookObject::SetValue);
    }

    // Synchronised from the start, so that an object can be attached as soon as it is built, also
    // from inside a hook.
    explicit oCSyncHookObject(char a_cName) : m_cName(a_cName) { SetSynchronized(true); }
    float GetValue() const { return m_fValue; }
    // The value is stored before the hook runs, and nothing of the object is touched after it,
    // because the hook may change or destroy parts of the tree.
    void SetValue(float a_fValue)
    {
        m_fValue = a_fValue;
        if (s_fnOnSet)
            s_fnOnSet(*this);
    }

    char m_cName;
    float m_fValue = 0.0f;
    // One hook serves all objects of the class. The test empties it after each walk, since it
    // captures locals by reference and would otherwise outlive them.
    static inline std::function<void(oCSyncHookObject&)> s_fnOnSet;
};
oMETA_CLASS_DEFINE_CONCRETE(oCSyncHookObject, oCSyncHookObject::ClassId, oISynchronizable, oEMetaRoute::Virtual)

// R has the children A then B, A has X. A's write (the first) acts once;
// the written names show which descendants the walk reached.
TEST(oISynchronizable, DescendantWalksWhileWritesChangeTheTree)
{
    // "Next" is B, the sibling that the walk has not reached when A is written. Each act changes
    // the tree at a point where a walk holding plain pointers would go wrong.
    enum class EAct
    {
        Nothing,
        DetachNext,
        DestroyNext,
        DetachSelf,
        AddUnderNext,
        RebuildNextInPlace,
        DestroyRoot,
    };
    struct oSCase
    {
        const char* m_pName;
        EAct m_eAct;
        // One letter for each run of the setter, in order, including writes caused by an
        // attachment that the hook makes.
        const char* m_pWritten;
        // Serves twice: whether the root survives the act, and what the walk must return, which is
        // false once its own root is gone.
        bool m_bRootLives;
    };
    // With no act, A is written, then its child X, then B, giving AXB: the walk goes down before
    // it goes sideways. When A adds N under B, the attachment writes N at once, the walk goes on
    // with X and B, and then meets N as a child of B, giving ANXBN.
    const oSCase aCases[] = {
        {"nothing", EAct::Nothing, "AXB", true},
        {"A detaches B", EAct::DetachNext, "AX", true},
        {"A destroys B", EAct::DestroyNext, "AX", true},
        // A's own subtree left R with it.
        {"A detaches itself", EAct::DetachSelf, "AB", true},
        // N is attached under B before B is reached (and written then too).
        {"A adds N under B", EAct::AddUnderNext, "ANXBN", true},
        // The object built in B's storage (written as it attaches) is
        // another one: passed over.
        {"A rebuilds B in its storage", EAct::RebuildNextInPlace, "ABX", true},
        {"A destroys R", EAct::DestroyRoot, "A", false},
    };
    // The class registers a single member of its own, so the push of one member and the push of
    // all must write the same names in the same order and survive the same acts.
    for (const bool bOneMember : {false, true})
        for (const oSCase& rCase : aCases)
        {
            const std::string sWhat = std::string(rCase.m_pName) + (bOneMember ? " (one member)" : " (all members)");
            // All five live on the heap because a hook may delete some of them in the middle of a
            // walk.
            oCSyncHookObject* pRoot = new oCSyncHookObject('R');
            oCSyncHookObject* pA = new oCSyncHookObject('A');
            oCSyncHookObject* pB = new oCSyncHookObject('B');
            oCSyncHookObject* pX = new oCSyncHookObject('X');
            oCSyncHookObject* pN = new oCSyncHookObject('N');
            // B is attached before A although A must be written first: the later child comes ahead
            // of the earlier one. Swapping these two lines would make B the first sibling and
            // leave no next one for A to act on.
            ASSERT_TRUE(pB->AttachToSource(pRoot));
            ASSERT_TRUE(pA->AttachToSource(pRoot));
            ASSERT_TRUE(pX->AttachToSource(pA));
            // Written to the field directly, so the new value waits in the root until the walk
            // pushes it.
            pRoot->m_fValue = 2.0f;
            // The hook updates these when it deletes an object, and the cleanup reads them so that
            // nothing is deleted twice.
            bool bRootLives = true, bBLives = true;
            bool bActed = false;
            std::string sWritten;
            oCSyncHookObject::s_fnOnSet = [&](oCSyncHookObject& a_rObject)
            {
                sWritten += a_rObject.m_cName;
                // The name is noted before this test, so each write counts while the act happens
                // once. bActed is set before the act, because an act can attach objects and
                // thereby enter this hook again.
                if (a_rObject.m_cName != 'A' || bActed)
                    return;
                bActed = true;
                switch (rCase.m_eAct)
                {
                case EAct::Nothing:
                    break;
                case EAct::DetachNext:
                    pB->DetachFromSource();
                    break;
                case EAct::DestroyNext:
                    delete pB;
                    bBLives = false;
                    break;
                case EAct::DetachSelf:
                    pA->DetachFromSource();
                    break;
                case EAct::AddUnderNext:
                    EXPECT_TRUE(pN->AttachToSource(pB)) << sWhat;
                    break;
                case EAct::RebuildNextInPlace:
                    // The new object has the address of the old B, so a walk that compared
                    // addresses alone would take it for the sibling it had yet to visit. bBLives
                    // stays true because pB again points to a live object that the cleanup must
                    // delete.
                    pB->~oCSyncHookObject();
                    new (pB) oCSyncHookObject('B');
                    EXPECT_TRUE(pB->AttachToSource(pRoot)) << sWhat;
                    break;
                case EAct::DestroyRoot:
                    // This deletes the object whose PropagateMember or SyncDescendants is still
                    // running. The walk must notice it after the write returns, stop without
                    // reaching X or B, and answer false.
                    delete pRoot;
                    bRootLives = false;
                    break;
                }
            };
            oIMetaField* pValue = GoSyncField(*pRoot, "GetValue/SetValue");
            ASSERT_NE(pValue, nullptr);
            // The attachments above wrote too: only the walk counts.
            sWritten.clear();
            const bool bAnswer = bOneMember ? pRoot->PropagateMember(pValue) : pRoot->SyncDescendants();
            // Emptied before the checks and the deletions, so that later writes, such as those of
            // the next round's attachments, don't enter a lambda whose locals are gone.
            oCSyncHookObject::s_fnOnSet = nullptr;
            EXPECT_EQ(rCase.m_pWritten, sWritten) << sWhat;
            EXPECT_EQ(rCase.m_bRootLives, bAnswer) << sWhat;
            EXPECT_EQ(rCase.m_bRootLives, bRootLives) << sWhat;
            // Followers go before what they may follow: N can hang under B, and X hangs under A,
            // so neither outlives its source here.
            for (oCSyncHookObject* p : {pN, pX, pA})
                delete p;
            if (bBLives)
                delete pB;
            if (bRootLives)
                delete pRoot;
        }
}

TEST(oISynchronizable, ASourceThatWouldCloseACycleIsRefused)
{
    // One object naming itself, and three naming each other in a ring.
    oCGoTestObject oSelf;
    oSelf.SetSynchronized(true);
    // A refusal leaves the object without a source, so the push and the search below both end at
    // once: there is no descendant to write, and the object holds its own value.
    EXPECT_FALSE(oSelf.AttachToSource(&oSelf));
    EXPECT_EQ(oSelf.GetSource(), nullptr);
    EXPECT_TRUE(oSelf.SyncDescendants());
    EXPECT_EQ(oSelf.FindValueHolder(GoSyncField(oSelf, "m_fSpeed")->GetId()), &oSelf);

    oCGoTestObject aRing[3];
    for (oCGoTestObject& r : aRing)
        r.SetSynchronized(true);
    // Object 0 follows 1 and 1 follows 2, which is a plain chain. Only the third link, 2 following
    // 0, would close the ring, and it alone is refused.
    EXPECT_TRUE(aRing[0].AttachToSource(&aRing[1]));
    EXPECT_TRUE(aRing[1].AttachToSource(&aRing[2]));
    EXPECT_FALSE(aRing[2].AttachToSource(&aRing[0]));
    EXPECT_EQ(aRing[2].GetSource(), nullptr);
    oIMetaField* pSpeed = GoSyncField(aRing[0], "m_fSpeed");
    // Shows that the refusal left the chain whole: 9 goes from object 2 through 1 to 0, and the
    // search from 0 ends at 2.
    aRing[2].m_fSpeed = 9.0f;
    EXPECT_TRUE(aRing[2].PropagateMember(pSpeed));
    EXPECT_EQ(aRing[0].m_fSpeed, 9.0f);
    EXPECT_EQ(aRing[0].FindValueHolder(pSpeed->GetId()), &aRing[2]);
    aRing[0].DetachFromSource();
    aRing[1].DetachFromSource();
}

TEST(oCGameObject, SynchronisationParentCyclesAreReportedAndNotAttached)
{
    struct oSCase
    {
        std::uint32_t m_uCount;
    };
    // A count of 1 is an object naming itself; a count of 3 is A naming B, B naming C and C naming
    // A.
    for (const oSCase& rCase : {oSCase{1}, oSCase{3}})
    {
        oCGoTestScene oScene;
        oCGoTestObject aObjects[3] = {oCGoTestObject("A"), oCGoTestObject("B"), oCGoTestObject("C")};
        const char* const aszPaths[3] = {"scene:B", "scene:C", "scene:A"};
        for (std::uint32_t i = 0; i < rCase.m_uCount; ++i)
        {
            oScene.Add(aObjects[i]);
            aObjects[i].SetSynchronized(true);
            aObjects[i].SetHasSyncParent(true);
            aObjects[i].SetSyncParentPath(oSStringRef(rCase.m_uCount == 1 ? "scene:A" : aszPaths[i]));
        }
        // Registration waits until the objects are all in the scene and have their paths, because
        // it is the step that turns a path into a source; A names B, which comes later in the
        // array.
        for (std::uint32_t i = 0; i < rCase.m_uCount; ++i)
            aObjects[i].GameRegister();
        std::uint32_t uAttached = 0;
        for (std::uint32_t i = 0; i < rCase.m_uCount; ++i)
            uAttached += aObjects[i].GetSource() ? 1 : 0;
        // One link in each ring is refused: none of 1 is attached in the first case, and 2 of 3 in
        // the second. Which object stays without a source is not checked.
        EXPECT_EQ(uAttached, rCase.m_uCount - 1) << rCase.m_uCount;

        oSCheckReport oReport;
        for (std::uint32_t i = 0; i < rCase.m_uCount; ++i)
            aObjects[i].CheckData(0, oReport);
        std::vector<const oCGameObject*> vpCycles;
        // A report can also hold other findings, so only entries with the cycle text are
        // collected.
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
            if (pEntry->m_sText.Equals(oCString("Synchronization parent cycle")))
            {
                EXPECT_EQ(pEntry->m_uSeverity, 2u);
                vpCycles.push_back(pEntry->m_pObject);
            }
        // Each object in the ring reports the cycle, including those whose attachment succeeded,
        // so the test expects 3 entries although only one link was refused.
        ASSERT_EQ(vpCycles.size(), rCase.m_uCount) << rCase.m_uCount;
        EXPECT_EQ(vpCycles[0], &aObjects[0]);
        for (std::uint32_t i = 0; i < rCase.m_uCount; ++i)
            aObjects[i].GameUnregister();
    }
}

// A synchronisation parent destroyed at run time leaves no pointer in the
// objects that followed it: their data check and their next unregistration
// never reach it, and a follower that went first is off the parent's list.
TEST(oCGameObject, ADestroyedSynchronisationParentIsForgottenByItsFollowers)
{
    struct oSCase
    {
        const char* m_szName;
        bool m_bParentFollowsTheChild; // a cycle: the parent names the child
        bool m_bChildGoesFirst;
    };
    const oSCase aCases[] = {
        {"the parent goes", false, false},
        {"the parent of a cycle goes", true, false},
        {"the child goes, then the parent", false, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCGoTestScene oScene;
        // Allocated singly, so that one object can be destroyed while the other lives on.
        auto* pParent = oMetaNew<oCGoTestObject>("P");
        auto* pChild = oMetaNew<oCGoTestObject>("C");
        oScene.Add(*pParent);
        oScene.Add(*pChild);
        for (oCGoTestObject* pObject : {pParent, pChild})
            pObject->SetSynchronized(true);
        pChild->SetHasSyncParent(true);
        pChild->SetSyncParentPath(oSStringRef("scene:P"));
        if (rCase.m_bParentFollowsTheChild)
        {
            pParent->SetHasSyncParent(true);
            pParent->SetSyncParentPath(oSStringRef("scene:C"));
        }
        pParent->GameRegister();
        pChild->GameRegister();
        // The target is remembered apart from the source: it is the parent even in the cycle case,
        // where the two can't both be attached to each other.
        ASSERT_EQ(pChild->GetSyncParentTarget(), pParent);
        EXPECT_EQ(pParent->GetSyncFollowers().Count(), 1u);

        oCGoTestObject* pGoing = rCase.m_bChildGoesFirst ? pChild : pParent;
        oCGoTestObject* pStaying = rCase.m_bChildGoesFirst ? pParent : pChild;
        // The object leaves the game, then the scene list, and is freed last. Freed earlier, it
        // would still be in the scene's list of pointers.
        pGoing->GameUnregister();
        oScene.m_vpObjects.Remove(pGoing);
        oMetaDelete(pGoing);
        // In the cycle case each object follows the other, so the one staying must also drop the
        // one that went from its own followers.
        EXPECT_EQ(pStaying->GetSyncFollowers().Count(), 0u);
        if (!rCase.m_bChildGoesFirst)
            EXPECT_EQ(pStaying->GetSyncParentTarget(), nullptr);
        EXPECT_EQ(pStaying->GetSource(), nullptr);
        oSCheckReport oReport;
        // Both calls run after the other object has been freed, so a pointer kept to it would be
        // used here. The content of the report does not matter.
        pStaying->CheckData(0, oReport);
        pStaying->GameUnregister();
        oMetaDelete(pStaying);
    }
}

TEST(oCGameObject, MemberComponentsFollowTheirPairInTheParent)
{
    oCGoTestObject oParent{"P"};
    oCGoTestObject oChild{"C"};
    // The two components carry the same name, each in its own owner, and the test expects the
    // child's to be paired with the parent's.
    oParent.AddComponent(&oParent.m_oEmbedded, oCString("E"));
    oChild.AddComponent(&oChild.m_oEmbedded, oCString("E"));
    oParent.SetSynchronized(true);
    oChild.SetSynchronized(true);
    // Set before registration and never pushed, so the 2.5 found in the child's component can only
    // come from the attachment.
    oParent.m_oEmbedded.m_fSpeed = 2.5f;
    oCGoTestScene oScene;
    oScene.Add(oParent);
    oScene.Add(oChild);
    oChild.SetSyncParentPath(oSStringRef("P"));
    oParent.GameRegister();
    oChild.GameRegister();
    // The test synchronises the owners only; the component takes part because its owner does.
    EXPECT_TRUE(oChild.m_oEmbedded.IsSynchronized());
    EXPECT_EQ(oChild.m_oEmbedded.GetSource(), &oParent.m_oEmbedded);
    EXPECT_EQ(oChild.m_oEmbedded.m_fSpeed, 2.5f);
    // The child leaves while the parent is still registered, and its component must let go of the
    // parent's component with it.
    oChild.GameUnregister();
    EXPECT_EQ(oChild.m_oEmbedded.GetSource(), nullptr);
    oParent.GameUnregister();
}

TEST(oISynchronizable, StoredListsArePrunedAndCompletedOnRead)
{
    // Synchronised, default mode Desync, then the entries of a file: the
    // Disabled float, a member that no longer exists and the read-only one,
    // all in Sync; the plain float is not listed.
    oCGoTestObject oProbe;
    // The ids are read from a second object because they belong to the class; oObject stays
    // untouched until it is read.
    const std::uint32_t uSpeed = GoSyncField(oProbe, "m_fSpeed")->GetId();
    const std::uint32_t uLocked = GoSyncField(oProbe, "m_fLocked")->GetId();
    const std::uint32_t uHidden = GoSyncField(oProbe, "m_fHidden")->GetId();
    // The order is the flag, the default mode (0 is Desync), the number of entries, then an id and
    // a mode for each (1 is Sync). The second id belongs to no member.
    oCScriptedReader oReader({true, 0u, 3u, uLocked, 1u, 0x0BADBADBu, 1u, uHidden, 1u});
    oReader.SetClassVersion(oISynchronizable::ClassId, 1);
    oCGoTestObject oObject;
    // The qualified call runs this base class's part alone; a virtual call would read the data of
    // the whole object, which the script does not hold.
    ASSERT_TRUE(oObject.oISynchronizable::Serialize(oReader));
    // Dropped entries must still be consumed, or whatever follows in a real file would be read
    // from the wrong place.
    EXPECT_EQ(oReader.Left(), 0u);
    EXPECT_EQ(oObject.GetDefaultMode(), oEGoSyncMode::Desync);
    EXPECT_EQ(oObject.GetMode(uLocked), oEGoSyncMode::Disabled);
    EXPECT_EQ(oObject.GetMode(uHidden), oEGoSyncMode::Disabled);
    // The member the file did not list joined with the default mode.
    EXPECT_EQ(oObject.GetMode(uSpeed), oEGoSyncMode::Desync);
    // All three stored entries are dropped and m_fSpeed is added, which leaves a list of one.
    EXPECT_EQ(oObject.GetSyncFields().Count(), 1u);
}

TEST(oISynchronizable, VersionZeroStoresNothingAndCountsAreBounded)
{
    // The single value is bait: with version 0 of oIGameAtom it must stay unread, so one value is
    // left and the object is not synchronised.
    oCScriptedReader oOld({true});
    oOld.SetClassVersion(oIGameAtom::ClassId, 0);
    oOld.SetClassVersion(oISynchronizable::ClassId, 1);
    oCGoTestObject oObject;
    ASSERT_TRUE(oObject.oIGameAtom::Serialize(oOld));
    EXPECT_EQ(oOld.Left(), 1u);
    EXPECT_FALSE(oObject.IsSynchronized());

    // A count far beyond the values present fails instead of looping.
    oCScriptedReader oHuge({true, 1u, 0xFFFFFFFFu, 1u, 1u});
    oHuge.SetClassVersion(oISynchronizable::ClassId, 1);
    EXPECT_FALSE(oObject.oISynchronizable::Serialize(oHuge));
}

TEST(oISynchronizable, FindingAFieldInAnEmptyListLeavesTheIndex)
{
    oCGoTestObject oObject;
    // An arbitrary start value, so that any write to the output on failure would show. The object
    // was never synchronised, hence the empty list.
    std::uint32_t uIndex = 77;
    EXPECT_FALSE(oObject.FindSyncField(GoSyncField(oObject, "m_fSpeed"), uIndex));
    EXPECT_EQ(uIndex, 77u);
}

TEST(oISynchronizable, TheProcessListExistsOnlyWhileItHoldsObjects)
{
    // Holds only if whatever ran earlier in the process left the static list empty.
    ASSERT_EQ(oISynchronizable::GetProcessList(), nullptr);
    oCGoTestObject oFirst;
    oCGoTestObject oSecond;
    oCGoTestObject oSource;
    EXPECT_TRUE(oISynchronizable::AddToProcessList(&oFirst));
    EXPECT_TRUE(oISynchronizable::AddToProcessList(&oSecond));
    // Adding an object twice is refused and leaves one entry, so the count below is 2 and not 3.
    EXPECT_FALSE(oISynchronizable::AddToProcessList(&oSecond));
    const oCTNodeList<oISynchronizable>* pList = oISynchronizable::GetProcessList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetCount(), 2u);
    // A new object goes to the front, ahead of those added before it.
    EXPECT_EQ(pList->GetFirst(), &oSecond);
    // One node, one list: a listed object takes no source, an attached one
    // is not listed.
    EXPECT_FALSE(oFirst.AttachToSource(&oSource));
    oCGoTestObject oChild;
    ASSERT_TRUE(oChild.AttachToSource(&oSource));
    EXPECT_FALSE(oISynchronizable::AddToProcessList(&oChild));
    oChild.DetachFromSource();

    // oChild was never listed, so removing it must change nothing.
    oISynchronizable::RemoveFromProcessList(&oChild);
    EXPECT_EQ(pList->GetCount(), 2u);
    oISynchronizable::RemoveFromProcessList(&oSecond);
    EXPECT_EQ(pList->GetFirst(), &oFirst);
    {
        // An object that goes leaves the list; the last one ends it.
        oCGoTestObject oGone;
        EXPECT_TRUE(oISynchronizable::AddToProcessList(&oGone));
    }
    // oGone has already left through its destructor, so oFirst is the last object and its removal
    // ends the list. pList must not be used from here on.
    oISynchronizable::RemoveFromProcessList(&oFirst);
    EXPECT_EQ(oISynchronizable::GetProcessList(), nullptr);
    {
        oCGoTestObject oGone;
        EXPECT_TRUE(oISynchronizable::AddToProcessList(&oGone));
    }
    EXPECT_EQ(oISynchronizable::GetProcessList(), nullptr);
}

TEST(oSSyncFieldInfo, TheEditorRecordReadsTheModeAndTheLabelOfItsMember)
{
    oIMetaClass* pClass = oSSyncFieldInfo::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->GetId(), 0xD06F131u);
    EXPECT_EQ(pClass->GetLabel(), oCString("Synchronization field info"));

    oCGoTestObject oObject;
    oObject.SetSynchronized(true);
    oIMetaField* pSpeed = GoSyncField(oObject, "m_fSpeed");
    ASSERT_NE(pSpeed, nullptr);
    oObject.SetMode(pSpeed, oEGoSyncMode::Desync);
    // The record refers to the object and the member and looks the mode up on each request, as the
    // last check shows.
    oSSyncFieldInfo oInfo(&oObject, pSpeed);
    // A member without a label of its own is shown under its name, so the expectation follows the
    // same choice.
    const oCString sExpectedLabel = pSpeed->GetLabel().IsEmpty() ? pSpeed->GetName() : pSpeed->GetLabel();

    // Read through the class's accessors, as the editor does; none writes.
    const struct
    {
        const char* m_pszName;
    } aAccessors[] = {{"GetMode"}, {"Ui_GetFieldLabel"}, {"GetMemberId"}};
    for (const auto& rAccessor : aAccessors)
    {
        oIMetaProperty* pProperty = pClass->FindPropertyByName(rAccessor.m_pszName);
        ASSERT_NE(pProperty, nullptr) << rAccessor.m_pszName;
        EXPECT_FALSE(pProperty->IsWritable()) << rAccessor.m_pszName;
    }
    oCVariant oMode;
    pClass->FindPropertyByName("GetMode")->GetValue(&oInfo, oMode, -1, 0);
    // The variant hands out an untyped pointer, so it is checked for null and then cast to the
    // very type that the accessor returns.
    ASSERT_NE(oMode.GetValue(), nullptr);
    EXPECT_EQ(*static_cast<const oEGoSyncMode*>(oMode.GetValue()), oEGoSyncMode::Desync);
    oCVariant oLabel;
    pClass->FindPropertyByName("Ui_GetFieldLabel")->GetValue(&oInfo, oLabel, -1, 0);
    ASSERT_NE(oLabel.GetValue(), nullptr);
    EXPECT_EQ(*static_cast<const oCString*>(oLabel.GetValue()), sExpectedLabel);
    EXPECT_EQ(oInfo.GetMemberId(), pSpeed->GetId());

    // An empty record and a member off the list.
    const oSSyncFieldInfo oEmpty;
    EXPECT_EQ(oEmpty.GetMode(), oEGoSyncMode::Unset);
    EXPECT_TRUE(oEmpty.Ui_GetFieldLabel().IsEmpty());
    EXPECT_EQ(oEmpty.GetMemberId(), 0u);
    // Switching synchronisation off takes the member off the list, so the same record, which
    // answered Desync above, now answers Unset.
    oObject.SetSynchronized(false);
    EXPECT_EQ(oInfo.GetMode(), oEGoSyncMode::Unset);
}
