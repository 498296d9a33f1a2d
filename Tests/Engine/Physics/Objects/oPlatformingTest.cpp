// Moving platforms: the scene's attachables, the attach point's riders and
// the contact rule that picks them up.

#include "Engine/Physics/Objects/oPlatforming.h"

#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cstdint>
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
        oScene.aoPoints[0].RefreshCarried();
        oScene.aoPoints[1].RefreshCarried();
        EXPECT_EQ(oScene.aoPoints[0].m_vpCarried.Count(), rCase.m_bOnFirst ? 1u : 0u);
        EXPECT_EQ(oScene.aoPoints[1].m_vpCarried.Count(), rCase.m_bOnSecond ? 1u : 0u);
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
    rPoint.RefreshCarried();
    ASSERT_EQ(oRider.GetCarrier(), &rPoint);
    rPoint.MoveCarried(oCVec3(1.0f, 0.0f, 0.0f));
    rPoint.MoveCarried(oCVec3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(oRider.m_vMoves.size(), 2u);
    EXPECT_EQ(oRider.GetPosition(), oCVec3(1.0f, 0.49f, 0.0f));

    // Still touching: it stays. Stepped off: it stays carried until it
    // checks its attachment, then it is free.
    oRider.UpdateAttachment();
    EXPECT_EQ(oRider.GetCarrier(), &rPoint);
    oRider.m_pBox->SetPosition(oCVec3(0.0f, 3.0f, 0.0f));
    rPoint.RefreshCarried();
    EXPECT_EQ(rPoint.m_vpCarried.Count(), 1u);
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
    ASSERT_EQ(oScene.oPlatforming.GetAttachables().Count(), 1u);
    EXPECT_EQ(oScene.oPlatforming.GetAttachables()[0], &oRider);
    oScene.aoPoints[0].RefreshCarried();
    ASSERT_EQ(oRider.GetCarrier(), &oScene.aoPoints[0]);

    oRider.GameUnregister();
    EXPECT_TRUE(oScene.oPlatforming.GetAttachables().IsEmpty());
    EXPECT_TRUE(oScene.aoPoints[0].m_vpCarried.IsEmpty());
    EXPECT_EQ(oRider.GetCarrier(), nullptr);
    // Gone from the scene, it is never picked up again.
    oScene.aoPoints[0].RefreshCarried();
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
    oScene.oPlatforming.Broadcast(7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(aoRiders[i].m_vEvents, std::vector<std::uint32_t>{7u}) << i;
    EXPECT_EQ(aoRiders[0].GetContext(), nullptr);
    ASSERT_EQ(oScene.oPlatforming.GetAttachables().Count(), 2u);
    EXPECT_EQ(oScene.oPlatforming.GetAttachables()[0], &aoRiders[1]);

    // Another scene's context that does not list the rider leaves its
    // context as it is.
    oCPlatformingSceneContext oOther;
    oOther.RemoveAttachable(&aoRiders[1]);
    EXPECT_EQ(aoRiders[1].GetContext(), &oScene.oPlatforming);
    oScene.oPlatforming.Broadcast(8u);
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
} // namespace oPlatformingTest
