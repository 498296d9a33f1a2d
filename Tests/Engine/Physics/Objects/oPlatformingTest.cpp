// Moving platforms: the scene's attachables, the attach point's riders and
// the contact rule that picks them up.

#include "Engine/Physics/Objects/oPlatforming.h"

#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace oPlatformingTest
{
// A rider whose body is a static box of half size 0.5 at its position; it
// records the translations it is moved by.
class oCTestRider : public oIPlatformAttachable
{
public:
    void OnPlatformEvent(std::uint32_t a_uEvent) override
    {
        m_vEvents.push_back(a_uEvent);
        if (m_pLeaveOnEvent)
            m_pLeaveOnEvent->RemoveAttachable(this);
    }
    void MoveWithPlatform(const oCVec3& a_rv3Translation) override
    {
        m_vMoves.push_back(a_rv3Translation);
        SetPosition(GetPosition() + a_rv3Translation);
    }
    void MakeBody(oIPhysicWorld& a_rWorld, const oCVec3& a_rv3Position)
    {
        m_pBox = a_rWorld.CreateStaticBox(oCPhysicFilter(0x0004, 0xFFFF), oCVec3(0.5f, 0.5f, 0.5f), nullptr);
        m_pBox->SetPosition(a_rv3Position);
        m_pBox->SetEnabled(true);
        SetBody(m_pBox);
    }
    ~oCTestRider() override
    {
        if (m_pBox)
            m_pBox->GetWorld()->DestroyStaticBox(m_pBox);
    }
    std::vector<oCVec3> m_vMoves;
    std::vector<std::uint32_t> m_vEvents;
    // A context the rider leaves when it is told an event.
    oCPlatformingSceneContext* m_pLeaveOnEvent = nullptr;
    oIStaticBox* m_pBox = nullptr;
};

// A scene with a physics and a platforming context and two platforms: boxes
// of half size (2, 0.5, 2) with their tops at y = 0, at x = 0 and x = 3.
struct oSPlatformScene
{
    oSPlatformScene()
    {
        oScene.AddContext(&oPhysics);
        oScene.AddContext(&oPlatforming);
        for (int i = 0; i < 2; ++i)
        {
            apPlatforms[i] = World().CreateStaticBox(oCPhysicFilter(0x0001, 0xFFFF), oCVec3(2.0f, 0.5f, 2.0f), nullptr);
            apPlatforms[i]->SetPosition(oCVec3(3.0f * static_cast<float>(i), -0.5f, 0.0f));
            apPlatforms[i]->SetEnabled(true);
            aoPoints[i].m_pPlatformBody = apPlatforms[i];
            aoPoints[i].m_pContext = &oPlatforming;
        }
    }
    ~oSPlatformScene()
    {
        for (oIStaticBox* pPlatform : apPlatforms)
            World().DestroyStaticBox(pPlatform);
        oScene.RemoveContext(&oPlatforming);
        oScene.RemoveContext(&oPhysics);
    }
    oIPhysicWorld& World() { return *oPhysics.GetWorld(); }
    // A registered rider with its body at a_rv3Position.
    void Place(oCTestRider& a_rRider, const oCVec3& a_rv3Position)
    {
        a_rRider.SetScene(&oScene);
        a_rRider.SetPosition(a_rv3Position);
        a_rRider.MakeBody(World(), a_rv3Position);
        a_rRider.GameRegister();
    }

    oCGameScene oScene;
    oCBulletSceneContext oPhysics;
    oCPlatformingSceneContext oPlatforming;
    oIStaticBox* apPlatforms[2] = {};
    oCPlatformAttachPoint aoPoints[2];
};

TEST(oCPlatformAttachPoint, PicksUpFreeRidersStandingOnItsBodyOnly)
{
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Rider;
        bool m_bWithBody;
        bool m_bOnFirst;
        bool m_bOnSecond;
    };
    const oSCase aCases[] = {
        {"standing on the first", {0.0f, 0.49f, 0.0f}, true, true, false},
        {"a platform without body carries nothing", {0.0f, 0.49f, 0.0f}, false, false, false},
        // Touching both tops: the first picks it up, the second skips it.
        {"on both platforms", {1.6f, 0.49f, 0.0f}, true, true, false},
        {"against the first's side only", {-2.49f, -0.5f, 0.0f}, true, false, false},
        {"in the air", {0.0f, 2.0f, 0.0f}, true, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSPlatformScene oScene;
        oCTestRider oRider;
        oScene.Place(oRider, rCase.m_v3Rider);
        if (!rCase.m_bWithBody)
            oScene.aoPoints[0].m_pPlatformBody = nullptr;
        EXPECT_TRUE(oScene.aoPoints[0].RefreshCarried());
        EXPECT_TRUE(oScene.aoPoints[1].RefreshCarried());
        EXPECT_EQ(oScene.aoPoints[0].m_vpCarried.Size(), rCase.m_bOnFirst ? 1u : 0u);
        EXPECT_EQ(oScene.aoPoints[1].m_vpCarried.Size(), rCase.m_bOnSecond ? 1u : 0u);
        EXPECT_EQ(oRider.GetCarrier(), rCase.m_bOnFirst ? &oScene.aoPoints[0] : nullptr);
        oRider.GameUnregister();
    }
}

TEST(oCPlatformAttachPoint, MovesItsRidersByTheTranslationUntilTheyLeave)
{
    oSPlatformScene oScene;
    oCTestRider oRider;
    oScene.Place(oRider, oCVec3(0.0f, 0.49f, 0.0f));
    oCPlatformAttachPoint& rPoint = oScene.aoPoints[0];
    ASSERT_TRUE(rPoint.RefreshCarried());
    ASSERT_EQ(oRider.GetCarrier(), &rPoint);
    EXPECT_TRUE(rPoint.MoveCarried(oCVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(rPoint.MoveCarried(oCVec3(0.0f, 0.0f, 0.0f)));
    ASSERT_EQ(oRider.m_vMoves.size(), 2u);
    EXPECT_EQ(oRider.GetPosition(), oCVec3(1.0f, 0.49f, 0.0f));

    // Still touching: it stays. Stepped off: it stays carried until it
    // checks its attachment, then it is free.
    oRider.UpdateAttachment();
    EXPECT_EQ(oRider.GetCarrier(), &rPoint);
    oRider.m_pBox->SetPosition(oCVec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(rPoint.RefreshCarried());
    EXPECT_EQ(rPoint.m_vpCarried.Size(), 1u);
    oRider.UpdateAttachment();
    EXPECT_EQ(oRider.GetCarrier(), nullptr);
    EXPECT_TRUE(rPoint.m_vpCarried.IsEmpty());
    oRider.GameUnregister();
}

TEST(oIPlatformAttachable, JoinsItsScenesContextAtRegistrationAndLeavesItAndItsCarrierAtUnregistration)
{
    oSPlatformScene oScene;
    oCTestRider oRider;
    oScene.Place(oRider, oCVec3(0.0f, 0.49f, 0.0f));
    ASSERT_EQ(oScene.oPlatforming.GetAttachables().Size(), 1u);
    EXPECT_TRUE(oScene.oPlatforming.GetAttachables().Contains(&oRider));
    ASSERT_TRUE(oScene.aoPoints[0].RefreshCarried());
    ASSERT_EQ(oRider.GetCarrier(), &oScene.aoPoints[0]);

    oRider.GameUnregister();
    EXPECT_TRUE(oScene.oPlatforming.GetAttachables().IsEmpty());
    EXPECT_TRUE(oScene.aoPoints[0].m_vpCarried.IsEmpty());
    EXPECT_EQ(oRider.GetCarrier(), nullptr);
    // Gone from the scene, it is never picked up again.
    EXPECT_TRUE(oScene.aoPoints[0].RefreshCarried());
    EXPECT_TRUE(oScene.aoPoints[0].m_vpCarried.IsEmpty());

    // Without a platforming context in the scene nothing is joined.
    oScene.oScene.RemoveContext(&oScene.oPlatforming);
    oRider.GameRegister();
    EXPECT_TRUE(oScene.oPlatforming.GetAttachables().IsEmpty());
    oRider.GameUnregister();
    oScene.oScene.AddContext(&oScene.oPlatforming);
}
TEST(oCPlatformingSceneContext, BroadcastTellsEveryAttachableInOrderAndRemoveClearsOnlyItsOwnContext)
{
    oSPlatformScene oScene;
    oCTestRider aoRiders[3];
    for (int i = 0; i < 3; ++i)
        oScene.Place(aoRiders[i], oCVec3(10.0f * float(i), 5.0f, 0.0f));
    // The first leaves while it is told: the others are still told once.
    aoRiders[0].m_pLeaveOnEvent = &oScene.oPlatforming;
    EXPECT_TRUE(oScene.oPlatforming.Broadcast(7u));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(aoRiders[i].m_vEvents, std::vector<std::uint32_t>{7u}) << i;
    EXPECT_EQ(aoRiders[0].GetContext(), nullptr);
    ASSERT_EQ(oScene.oPlatforming.GetAttachables().Size(), 2u);
    EXPECT_TRUE(oScene.oPlatforming.GetAttachables().Contains(&aoRiders[1]));
    EXPECT_TRUE(oScene.oPlatforming.GetAttachables().Contains(&aoRiders[2]));

    // Another scene's context that does not list the rider leaves its
    // context as it is.
    oCPlatformingSceneContext oOther;
    oOther.RemoveAttachable(&aoRiders[1]);
    EXPECT_EQ(aoRiders[1].GetContext(), &oScene.oPlatforming);
    EXPECT_TRUE(oScene.oPlatforming.Broadcast(8u));
    EXPECT_EQ(aoRiders[1].m_vEvents, (std::vector<std::uint32_t>{7u, 8u}));
    EXPECT_EQ(aoRiders[0].m_vEvents.size(), 1u);
    for (int i = 1; i < 3; ++i)
        aoRiders[i].GameUnregister();
    EXPECT_EQ(aoRiders[1].GetContext(), nullptr);
}

TEST(oIPlatformAttachable, TouchesAnObjectOnlyWithAnUpwardContactAndNeverWithoutABody)
{
    oSPlatformScene oScene;
    oCTestRider oOnTop, oBeside, oNoBody;
    oScene.Place(oOnTop, oCVec3(0.0f, 0.49f, 0.0f));
    oScene.Place(oBeside, oCVec3(-2.49f, -0.5f, 0.0f));
    oNoBody.SetScene(&oScene.oScene);
    oNoBody.GameRegister();
    EXPECT_TRUE(oOnTop.IsTouching(oScene.apPlatforms[0]));
    EXPECT_FALSE(oOnTop.IsTouching(oScene.apPlatforms[1]));
    EXPECT_FALSE(oOnTop.IsTouching(nullptr));
    EXPECT_FALSE(oBeside.IsTouching(oScene.apPlatforms[0]));
    EXPECT_FALSE(oNoBody.IsTouching(oScene.apPlatforms[0]));
    oOnTop.GameUnregister();
    oBeside.GameUnregister();
    oNoBody.GameUnregister();
}
// A rider that logs its name whenever a walk reaches it (told an event,
// moved, or tested for contact: it always stands on the platform) and runs
// its hook once, the first time.
class oCHookRider : public oIPlatformAttachable
{
public:
    void OnPlatformEvent(std::uint32_t /*a_uEvent*/) override { Reached(); }
    void MoveWithPlatform(const oCVec3& /*a_rv3Translation*/) override { Reached(); }
    bool IsOnPlatform(const oCPlatformAttachPoint& /*a_rPoint*/) override
    {
        Reached();
        return true;
    }
    void Reached()
    {
        *m_pLog += m_cName;
        if (!m_fnHook)
            return;
        // Moved out first: the hook may destroy this rider.
        std::function<void()> fnHook = std::move(m_fnHook);
        m_fnHook = nullptr;
        fnHook();
    }
    char m_cName = '?';
    std::string* m_pLog = nullptr;
    std::function<void()> m_fnHook;
};

enum class oEPlatformWalk
{
    Broadcast, // the context tells its attachables
    Refresh,   // the point tests the context's attachables for contact
    Move,      // the point moves its riders
};

// The context, the point and riders A, B, C listed (D not yet) for one walk.
struct oSPlatformWalkKit
{
    explicit oSPlatformWalkKit(oEPlatformWalk a_eWalk) : eWalk(a_eWalk)
    {
        pPoint->m_pPlatformBody = reinterpret_cast<oIPhysicObject*>(&oDummyBody);
        pPoint->m_pContext = pContext.get();
        for (int i = 0; i < 4; ++i)
            Name(i);
        for (int i = 0; i < 3; ++i)
            List(i);
    }
    void Name(int i)
    {
        aoRiders[i].m_cName = static_cast<char>('A' + i);
        aoRiders[i].m_pLog = &sLog;
    }
    void List(int i)
    {
        if (eWalk == oEPlatformWalk::Move)
            pPoint->Attach(&aoRiders[i]);
        else
            pContext->AddAttachable(&aoRiders[i]);
    }
    void Unlist(int i)
    {
        if (eWalk == oEPlatformWalk::Move)
            pPoint->Detach(&aoRiders[i]);
        else
            pContext->RemoveAttachable(&aoRiders[i]);
    }
    // The rider's destructor takes it out of the lists; a new one is built
    // in its storage and listed again (at the end).
    void Rebuild(int i)
    {
        aoRiders[i].~oCHookRider();
        new (&aoRiders[i]) oCHookRider();
        Name(i);
        List(i);
    }
    // The context for a broadcast, the point otherwise; the riders forget it.
    void DestroyOwner()
    {
        for (oCHookRider& rRider : aoRiders)
            if (eWalk == oEPlatformWalk::Broadcast)
                rRider.SetContext(nullptr);
            else
                rRider.SetCarrier(nullptr);
        if (eWalk == oEPlatformWalk::Broadcast)
            pContext.reset();
        else
            pPoint.reset();
    }
    bool Walk()
    {
        sLog += '|';
        switch (eWalk)
        {
        case oEPlatformWalk::Broadcast:
            return pContext->Broadcast(1u);
        case oEPlatformWalk::Refresh:
            // Free every rider first, so that each walk tests them all.
            for (oCHookRider& rRider : aoRiders)
                if (rRider.GetCarrier() == pPoint.get())
                    pPoint->Detach(&rRider);
            return pPoint->RefreshCarried();
        case oEPlatformWalk::Move:
            return pPoint->MoveCarried(oCVec3(1.0f, 0.0f, 0.0f));
        }
        return false;
    }

    oEPlatformWalk eWalk;
    std::string sLog;
    int oDummyBody = 0; // never read: the riders answer contact tests themselves
    std::unique_ptr<oCPlatformingSceneContext> pContext = std::make_unique<oCPlatformingSceneContext>();
    std::unique_ptr<oCPlatformAttachPoint> pPoint = std::make_unique<oCPlatformAttachPoint>();
    oCHookRider aoRiders[4]; // destroyed before the owners
};

TEST(oPlatformWalks, HandlersChangeTheListsWhileTheyAreWalked)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iHooked;
        std::function<void(oSPlatformWalkKit&)> m_fnHook;
        // Two walks, each after a '|'; one ended by a destroyed owner is the last.
        const char* m_pExpected;
    };
    const oSCase aCases[] = {
        {"nothing changes", 0, [](oSPlatformWalkKit&) {}, "|ABC|ABC"},
        {"A takes itself out", 0, [](oSPlatformWalkKit& k) { k.Unlist(0); }, "|ABC|BC"},
        {"A takes B out", 0, [](oSPlatformWalkKit& k) { k.Unlist(1); }, "|AC|AC"},
        {"B takes A out", 1, [](oSPlatformWalkKit& k) { k.Unlist(0); }, "|ABC|BC"},
        {"B takes A and itself out", 1,
         [](oSPlatformWalkKit& k) {
             k.Unlist(0);
             k.Unlist(1);
         },
         "|ABC|C"},
        {"A adds D", 0, [](oSPlatformWalkKit& k) { k.List(3); }, "|ABC|ABCD"},
        {"A takes B out and adds it again", 0,
         [](oSPlatformWalkKit& k) {
             k.Unlist(1);
             k.List(1);
         },
         "|AC|ACB"},
        {"A destroys B and rebuilds it in its storage", 0, [](oSPlatformWalkKit& k) { k.Rebuild(1); }, "|AC|ACB"},
        {"A rebuilds itself in its storage", 0, [](oSPlatformWalkKit& k) { k.Rebuild(0); }, "|ABC|BCA"},
        {"A destroys the owner", 0, [](oSPlatformWalkKit& k) { k.DestroyOwner(); }, "|A"},
    };
    const std::pair<oEPlatformWalk, const char*> aWalks[] = {
        {oEPlatformWalk::Broadcast, "broadcast"},
        {oEPlatformWalk::Refresh, "refresh"},
        {oEPlatformWalk::Move, "move"},
    };
    for (const auto& [eWalk, pWalk] : aWalks)
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(pWalk) + ": " + rCase.m_pName);
            oSPlatformWalkKit oKit(eWalk);
            oSPlatformWalkKit* pKit = &oKit;
            const std::function<void(oSPlatformWalkKit&)>& fnHook = rCase.m_fnHook;
            oKit.aoRiders[rCase.m_iHooked].m_fnHook = [pKit, &fnHook]() { fnHook(*pKit); };
            const bool bOwnerKept = std::string(rCase.m_pExpected).find('|', 1) != std::string::npos;
            EXPECT_EQ(oKit.Walk(), bOwnerKept);
            if (bOwnerKept)
                EXPECT_TRUE(oKit.Walk());
            EXPECT_EQ(oKit.sLog, rCase.m_pExpected);
        }
}

// A context destroyed by a contact test is forgotten by the point, which
// lives on and carries what it picked up before.
TEST(oCPlatformAttachPoint, ForgetsAContextAContactTestDestroyed)
{
    oSPlatformWalkKit oKit(oEPlatformWalk::Refresh);
    oKit.aoRiders[0].m_fnHook = [&oKit]() {
        for (oCHookRider& rRider : oKit.aoRiders)
            rRider.SetContext(nullptr);
        oKit.pContext.reset();
    };
    EXPECT_TRUE(oKit.pPoint->RefreshCarried());
    EXPECT_EQ(oKit.sLog, "A");
    EXPECT_EQ(oKit.pPoint->m_pContext, nullptr);
    EXPECT_EQ(oKit.aoRiders[0].GetCarrier(), oKit.pPoint.get());
    EXPECT_TRUE(oKit.pPoint->RefreshCarried());
}

// An attachable destroyed by its own contact test, and rebuilt in its
// storage, is not taken by the refresh that tested the one that went.
TEST(oCPlatformAttachPoint, TakesNoAttachableItsContactTestEnded)
{
    oSPlatformWalkKit oKit(oEPlatformWalk::Refresh);
    oKit.aoRiders[0].m_fnHook = [&oKit]() { oKit.Rebuild(0); };
    EXPECT_TRUE(oKit.pPoint->RefreshCarried());
    EXPECT_EQ(oKit.sLog, "ABC");
    EXPECT_EQ(oKit.aoRiders[0].GetCarrier(), nullptr);
    EXPECT_EQ(oKit.pPoint->m_vpCarried.Size(), 2u);
    EXPECT_FALSE(oKit.pPoint->m_vpCarried.Contains(&oKit.aoRiders[0]));
}
} // namespace oPlatformingTest
