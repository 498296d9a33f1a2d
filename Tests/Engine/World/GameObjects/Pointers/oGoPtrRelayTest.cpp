/*
 * Exercises the two relays that stand between a pointer and its owner, and the handling of whole
 * vectors of pointers. A relay hands look-ups and context listings to its current target and
 * answers with nothing while it has none; link notifications stop at it. Assigning a vector
 * changes paths in place, so pointers that already exist keep their owner and their linked mark,
 * and the removal of duplicates goes by path text. The test owner logs what it is told in
 * m_vEvents, which is cleared before the step being checked.
 */
#include "GoPtrTestOwner.h"

#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrBuffer.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <gtest/gtest.h>

namespace oGoPtrRelayTest
{
// Collects names across calls without clearing, so one instance can be used twice only because the
// first listing adds nothing.
class oCContextNames : public oIGoPtrOwnerContextLister
{
public:
    void OnContext(const oSStringRef& a_rName) override { m_vs.emplace_back(a_rName.AsStdView()); }
    std::vector<std::string> m_vs;
};

// A game object that answers its pointers from a test owner's objects.
class oCOwningGo : public oCGameObject
{
public:
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override
    {
        return m_oObjects.FindGo(a_rName, a_rScope);
    }

    oGoPtrTest::oCOwner m_oObjects;
};

std::vector<std::string> Paths(const oCTVector<oCTGoPtrImpl<oCGameObject>>& a_rv)
{
    std::vector<std::string> vs;
    for (const auto& rPointer : a_rv)
        vs.push_back(oGoPtrTest::Text(rPointer.GetPath()));
    return vs;
}
} // namespace oGoPtrRelayTest

TEST(oCGoPtrOwnerRelay, ForwardsQuestionsButNotNotifications)
{
    oGoPtrTest::oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    oOwner.m_vsContexts = {"Forest"};
    oCGoPtrOwnerRelay oRelay;
    oCTGoPtrImpl<oCGameObject> oPointer(&oRelay);
    oPointer.SetPath(oSStringRef("Door"));

    // Without a target: nothing everywhere.
    EXPECT_EQ(oRelay.FindGo(oSStringRef("Door"), oSStringRef("scene")), nullptr);
    // Compared by address: the answer is the one shared empty array itself, not just some array
    // without entries.
    EXPECT_EQ(&oRelay.GetScopeRoot(oSStringRef("scene")), &oSharedEmptyGoArray());
    oGoPtrRelayTest::oCContextNames oNames;
    oRelay.ListContexts(oNames);
    EXPECT_TRUE(oNames.m_vs.empty());
    EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), nullptr);
    // Ends the failed attempt, so that the next Link starts from an unlinked pointer.
    oPointer.Unlink();

    oRelay.SetRelayTarget(&oOwner);
    EXPECT_EQ(oRelay.GetRelayTarget(), &oOwner);
    EXPECT_EQ(oPointer.Link(oEGoPtrLinkReason::Link), pDoor);
    oRelay.ListContexts(oNames);
    EXPECT_EQ(oNames.m_vs, std::vector<std::string>{"Forest"});
    // The owner behind the relay hears nothing of the link.
    EXPECT_TRUE(oOwner.m_vEvents.empty());
}

TEST(oCGoPtrOwnerGoRelay, ForwardsToTheGameObjectsOwnerPart)
{
    oGoPtrRelayTest::oCOwningGo oObject;
    oCGameObject* pTree = oObject.m_oObjects.Add("Forest", "Tree");
    oCGoPtrOwnerGoRelay oRelay;
    EXPECT_EQ(oRelay.GetRelayTarget(), nullptr);
    oRelay.SetGo(&oObject);
    // The cast selects the oIGoPtrOwner part of the object, which is what the relay hands its
    // questions to.
    EXPECT_EQ(oRelay.GetRelayTarget(), static_cast<oIGoPtrOwner*>(&oObject));
    EXPECT_EQ(oRelay.FindGo(oSStringRef("Tree"), oSStringRef("Forest")), pTree);
    // A game object outside any level and scene finds nothing.
    oCGameObject oPlain;
    oRelay.SetGo(&oPlain);
    EXPECT_EQ(oRelay.FindGo(oSStringRef("Tree"), oSStringRef("Forest")), nullptr);
}

TEST(oGoPtrBuffer, AssigningVectorsChangesPathsAndCopiesOrDestroysTheRest)
{
    oGoPtrTest::oCOwner oOwner;
    oCGameObject* pA = oOwner.Add("scene", "A");
    oOwner.Add("scene", "B");
    using oCPtr = oCTGoPtrImpl<oCGameObject>;
    oCTVector<oCPtr> vTarget;
    for (const char* pszPath : {"B", "X", "Y"})
    {
        oCPtr* p = vTarget.InsertDefault(vTarget.Count(), 1);
        // The inserted pointer is default-made, so it gets its owner and class here, before Link
        // needs them. Only "B" then finds an object; "X" and "Y" are linked without a target.
        p->Init(&oOwner, oCGameObject::GetStaticMetaClass());
        p->SetPath(oSStringRef(pszPath));
        p->Link(oEGoPtrLinkReason::Link);
    }
    oCTVector<oCPtr> vOne;
    // The source has no owner and is not linked, so an owner or a target seen after the assignment
    // can only come from the old element.
    vOne.InsertDefault(0, 1)->SetPath(oSStringRef("A"));
    oOwner.m_vEvents.clear();
    // Three elements become one: element 0 takes over the path "A" and relinks through its own
    // owner, while "X" and "Y" are destroyed.
    vTarget.Assign(vOne.Data(), vOne.Count());
    EXPECT_EQ(oGoPtrRelayTest::Paths(vTarget), std::vector<std::string>{"A"});
    EXPECT_EQ(vTarget[0].GetTarget(), pA);
    EXPECT_EQ(vTarget[0].GetOwner(), &oOwner);
    // Unlink B (path change), link A; the destroyed ones held nothing.
    EXPECT_EQ(oOwner.m_vEvents.size(), 2u);

    oCTVector<oCPtr> vThree;
    for (const char* pszPath : {"C", "D", "E"})
        vThree.InsertDefault(vThree.Count(), 1)->SetPath(oSStringRef(pszPath));
    // One element grows to three. Element 0 changes its path in place and stays linked; the two
    // new ones are copies and start unlinked.
    vTarget.Assign(vThree.Data(), vThree.Count());
    EXPECT_EQ(oGoPtrRelayTest::Paths(vTarget), (std::vector<std::string>{"C", "D", "E"}));
    EXPECT_FALSE(vTarget[2].IsLinked());
    EXPECT_TRUE(vTarget[0].IsLinked());
}

TEST(oGoPtrBuffer, RemovingDuplicatesKeepsTheFirstOfEachPath)
{
    using oCPtr = oCTGoPtrImpl<oCGameObject>;
    oCTVector<oCPtr> v;
    for (const char* pszPath : {"A", "B", "A", "C", "B", "A", "a"})
        v.InsertDefault(v.Count(), 1)->SetPath(oSStringRef(pszPath));
    // Seven paths shrink to four in their first order. Case counts, so "a" is no duplicate of "A".
    oRemoveDuplicateGoPtrs(v);
    EXPECT_EQ(oGoPtrRelayTest::Paths(v), (std::vector<std::string>{"A", "B", "C", "a"}));
    oCTVector<oCPtr> vEmpty;
    oRemoveDuplicateGoPtrs(vEmpty);
    EXPECT_EQ(vEmpty.Count(), 0u);
}
