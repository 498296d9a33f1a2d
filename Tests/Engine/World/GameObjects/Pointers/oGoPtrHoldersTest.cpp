// A game object and the pointers that hold it: its destruction, or its
// leaving (ReleaseGoPtrHolders), makes each of them let go with one notice
// to its owner; pointers that vectors move stay known; owners that drop,
// take, rebuild and destroy pointers and objects while they hear it.

#include "GoPtrTestOwner.h"

#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using oGoPtrTest::oCOwner;
using oGoPtrTest::oSEvent;

namespace oGoPtrHoldersTest
{
using oCPointer = oCTGoPtrImpl<oCGameObject>;

std::unique_ptr<oCPointer> NewLinked(oIGoPtrOwner& a_rOwner, const char* a_pszPath)
{
    auto pPointer = std::make_unique<oCPointer>(&a_rOwner);
    pPointer->SetPath(oSStringRef(a_pszPath));
    pPointer->Link(oEGoPtrLinkReason::Link);
    return pPointer;
}

// The unlink notices the owner heard for that pointer.
int UnlinksOf(const oCOwner& a_rOwner, const oIGoPtr* a_pPointer)
{
    int iCount = 0;
    for (const oSEvent& rEvent : a_rOwner.m_vEvents)
        if (!rEvent.m_bLinked && rEvent.m_pPointer == a_pPointer)
            ++iCount;
    return iCount;
}

// An owner that runs a test's handler at the first unlink notice it hears.
class oCActingOwner : public oCOwner
{
public:
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override
    {
        oCOwner::OnGoPtrUnlinked(a_eReason, a_pPointer);
        if (!m_fnOnUnlinked)
            return;
        const std::function<void(oIGoPtr*)> fnHandler = std::move(m_fnOnUnlinked);
        m_fnOnUnlinked = nullptr;
        fnHandler(a_pPointer);
    }
    std::function<void(oIGoPtr*)> m_fnOnUnlinked;
};
} // namespace oGoPtrHoldersTest

using oGoPtrHoldersTest::NewLinked;
using oGoPtrHoldersTest::oCActingOwner;
using oGoPtrHoldersTest::oCPointer;
using oGoPtrHoldersTest::UnlinksOf;

TEST(oCGoPtrHolders, ADestroyedTargetLeavesNoPointerOnItAndEachOwnerHearsItOnce)
{
    oCOwner oOwner;
    oCOwner oOtherOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    auto pFirst = NewLinked(oOwner, "scene:Door");
    auto pSecond = NewLinked(oOwner, "scene:Door");
    auto pThird = NewLinked(oOtherOwner, "Door");
    // The other owner finds nothing: only two pointers hold the door.
    ASSERT_EQ(pThird->GetTarget(), nullptr);
    pThird->SetOwner(&oOwner);
    pThird->Link(oEGoPtrLinkReason::Link);
    ASSERT_EQ(pDoor->GetGoPtrHolders().Count(), 3u);
    oOwner.m_vEvents.clear();

    oOwner.Remove(pDoor);
    for (const oCPointer* p : {pFirst.get(), pSecond.get(), pThird.get()})
    {
        EXPECT_EQ(p->GetTarget(), nullptr);
        EXPECT_TRUE(p->IsLinked()) << "the path still names what a later resolve finds";
        EXPECT_EQ(UnlinksOf(oOwner, p), 1);
    }
    // In the order they took it, reason Link, and the pointer already
    // without its target when its owner hears.
    ASSERT_EQ(oOwner.m_vEvents.size(), 3u);
    EXPECT_EQ(oOwner.m_vEvents[0], (oSEvent{false, oEGoPtrLinkReason::Link, pFirst.get(), nullptr}));
    EXPECT_EQ(oOwner.m_vEvents[1], (oSEvent{false, oEGoPtrLinkReason::Link, pSecond.get(), nullptr}));
    EXPECT_EQ(oOwner.m_vEvents[2], (oSEvent{false, oEGoPtrLinkReason::Link, pThird.get(), nullptr}));

    // A new object of that name is found again; dropping the pointers later
    // tells nothing more of the old one.
    oCGameObject* pNewDoor = oOwner.Add("scene", "Door");
    EXPECT_TRUE(pFirst->Resolve());
    EXPECT_EQ(pFirst->GetTarget(), pNewDoor);
    pSecond.reset();
    pThird->Unlink();
    EXPECT_EQ(pNewDoor->GetGoPtrHolders().Count(), 1u);
    EXPECT_EQ(UnlinksOf(oOwner, pThird.get()), 1);
}

TEST(oCGoPtrHolders, EveryWayOfDroppingATargetLeavesItsHolders)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    oOwner.Add("scene", "Gate");
    const std::vector<std::function<void(oCPointer&)>> aDrops = {
        [](oCPointer& p) { p.Unlink(); },
        [](oCPointer& p) { p.ForgetTarget(); },
        [](oCPointer& p) { p.SetPath(oSStringRef("scene:Gate")); },
        [](oCPointer& p) { p.Reset(); },
        [](oCPointer& p) { p.Clear(); },
        [](oCPointer& p) { p.ResetToClass(oCGameObject::GetStaticMetaClass()); },
        [&oOwner](oCPointer& p) { oCPointer::Rebind(&p, &oOwner); },
        [&oOwner](oCPointer& p) { p.ChangePath(*NewLinked(oOwner, "scene:Gate")); },
    };
    for (std::size_t u = 0; u < aDrops.size(); ++u)
    {
        SCOPED_TRACE(u);
        auto pPointer = NewLinked(oOwner, "scene:Door");
        ASSERT_EQ(pDoor->GetGoPtrHolders().Count(), 1u);
        aDrops[u](*pPointer);
        EXPECT_NE(pPointer->GetTarget(), pDoor);
        EXPECT_EQ(pDoor->GetGoPtrHolders().Count(), 0u);
    }
}

TEST(oCGoPtrHolders, PointersThatAVectorMovesStayKnownToTheirTarget)
{
    oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    oCGoPtrList oList;
    oList.SetOwner(&oOwner);
    // Each growth reallocates the elements linked before it.
    for (int i = 0; i < 40; ++i)
    {
        oList.AddPath(oSStringRef(i % 2 == 0 ? "scene:Door" : "scene:Nothing"));
        oList.LinkAll();
    }
    // Both swapped elements drop their targets; the next link takes the
    // door again for the one that names it now.
    oList.Swap(0, 39);
    oList.LinkAll();
    oCTVector<oCPointer> vPointers;
    for (int i = 0; i < 20; ++i)
    {
        oCPointer* p = vPointers.InsertDefault(0, 1);
        p->Init(&oOwner, oCGameObject::GetStaticMetaClass());
        p->SetPath(oSStringRef("scene:Door"));
        p->Link(oEGoPtrLinkReason::Link);
    }
    vPointers.Swap(3, 17);
    vPointers.RemoveAt(0);
    vPointers.RemoveAt(5);
    EXPECT_EQ(pDoor->GetGoPtrHolders().Count(), 20u + 18u);
    oOwner.m_vEvents.clear();

    oOwner.Remove(pDoor);
    for (std::uint32_t u = 0; u < oList.Count(); ++u)
    {
        EXPECT_EQ(oList[u].GetTarget(), nullptr);
        EXPECT_EQ(UnlinksOf(oOwner, &oList[u]), oList[u].GetPath().Equals(oSStringRef("scene:Door")) ? 1 : 0);
    }
    for (const oCPointer& r : vPointers)
    {
        EXPECT_EQ(r.GetTarget(), nullptr);
        EXPECT_EQ(UnlinksOf(oOwner, &r), 1);
    }
}

// The release walk of a target that leaves: the first owner told drops a
// pointer not yet reached, makes a new one take the target, rebuilds
// another in place and takes again, destroys a pointer with its owner, and
// then destroys the target itself. Nothing freed is touched, nothing is
// told twice, and no pointer keeps the target.
TEST(oCGoPtrHolders, OwnersMayDropTakeRebuildAndDestroyWhileTheTargetLetsGo)
{
    oCActingOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    auto pFirst = NewLinked(oOwner, "scene:Door");
    auto pDropped = NewLinked(oOwner, "scene:Door");
    auto pRebuilt = NewLinked(oOwner, "scene:Door");
    auto pOtherOwner = std::make_unique<oCOwner>();
    auto pOthers = std::make_unique<oCPointer>(pOtherOwner.get());
    pOthers->SetPath(oSStringRef("scene:Door"));
    pOthers->SetOwner(&oOwner);
    pOthers->Link(oEGoPtrLinkReason::Link);
    pOthers->SetOwner(pOtherOwner.get());
    auto pLast = NewLinked(oOwner, "scene:Door");
    ASSERT_EQ(pDoor->GetGoPtrHolders().Count(), 5u);
    oOwner.m_vEvents.clear();

    std::unique_ptr<oCPointer> pTaken;
    bool bDoorAlive = true;
    oOwner.m_fnOnUnlinked = [&](oIGoPtr* a_pPointer)
    {
        EXPECT_EQ(a_pPointer, pFirst.get());
        pDropped.reset();
        pTaken = NewLinked(oOwner, "scene:Door");
        EXPECT_EQ(pTaken->GetTarget(), nullptr) << "an object that lets go is not taken";
        oCPointer::Rebind(pRebuilt.get(), &oOwner);
        pRebuilt->SetPath(oSStringRef("scene:Door"));
        EXPECT_EQ(pRebuilt->Link(oEGoPtrLinkReason::Link), nullptr);
        pOthers.reset();
        pOtherOwner.reset();
        oOwner.Remove(pDoor);
        bDoorAlive = false;
    };
    EXPECT_FALSE(pDoor->ReleaseGoPtrHolders()) << "the owner destroyed the object";
    EXPECT_FALSE(bDoorAlive);

    for (const oCPointer* p : {pFirst.get(), pRebuilt.get(), pTaken.get(), pLast.get()})
        EXPECT_EQ(p->GetTarget(), nullptr);
    EXPECT_EQ(UnlinksOf(oOwner, pFirst.get()), 1);
    EXPECT_EQ(UnlinksOf(oOwner, pLast.get()), 1) << "told by the destruction's own walk, once";
    EXPECT_EQ(UnlinksOf(oOwner, pRebuilt.get()), 0) << "rebuilt without a word, then refused";
    EXPECT_EQ(UnlinksOf(oOwner, pTaken.get()), 0);
    // The dropped pointer told of its own end while it still held the door.
    ASSERT_GE(oOwner.m_vEvents.size(), 2u);
    EXPECT_EQ(oOwner.m_vEvents[1].m_eReason, oEGoPtrLinkReason::Link);
    EXPECT_NE(oOwner.m_vEvents[1].m_pTarget, nullptr);
}

TEST(oCGoPtrHolders, AnObjectThatLetGoIsTakenAgainAfterwards)
{
    oCActingOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    auto pFirst = NewLinked(oOwner, "scene:Door");
    auto pSecond = NewLinked(oOwner, "scene:Door");
    // Resolving while it lets go finds nothing: the pointer drops it itself.
    oOwner.m_fnOnUnlinked = [&](oIGoPtr*) { EXPECT_TRUE(pSecond->Resolve()); };
    EXPECT_TRUE(pDoor->ReleaseGoPtrHolders());
    EXPECT_EQ(pFirst->GetTarget(), nullptr);
    EXPECT_EQ(pSecond->GetTarget(), nullptr);
    EXPECT_EQ(pDoor->GetGoPtrHolders().Count(), 0u);
    // Once it is done (it came back), the pointers find it again.
    EXPECT_TRUE(pFirst->Resolve());
    EXPECT_EQ(pFirst->GetTarget(), pDoor);
    EXPECT_EQ(pDoor->GetGoPtrHolders().Count(), 1u);
}

TEST(oCGoPtrHolders, ResolveTakesNoObjectThatTheUnlinkHandlerDestroyed)
{
    oCActingOwner oOwner;
    oCGameObject* pOld = oOwner.Add("scene", "Door");
    auto pPointer = NewLinked(oOwner, "scene:Door");
    pOld->SetName(oCString("Old"));
    oCGameObject* pNew = oOwner.Add("scene", "Door");
    oOwner.m_fnOnUnlinked = [&](oIGoPtr*) { oOwner.Remove(pNew); };
    EXPECT_TRUE(pPointer->Resolve());
    EXPECT_EQ(pPointer->GetTarget(), nullptr);
    EXPECT_EQ(pOld->GetGoPtrHolders().Count(), 0u);
}
