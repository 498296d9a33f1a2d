/*
 * Checks how a Bullet scene context joins and leaves a scene: attaching hands over the context,
 * its world and one scheduler step, and removing takes all three back. Frame time reaches the
 * world through the scene's main scheduler, and a Bullet tick callback records what arrives there.
 * The debug switch is a flag in a flags manager that is created before the context and never
 * passed to it. The last test goes through the module singleton instead, which creates and
 * destroys the context itself.
 */
#include "Engine/Physics/Objects/oIPhysicModule.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Null means no flag with the physics id is registered; callers assert on that before reading the
// flag.
const oCDebugDrawFlag* PhysicFlagOf(const oCDebugDrawFlagsMgr& a_rManager)
{
    for (std::uint32_t i = 0; i < a_rManager.GetFlagCount(); ++i)
        if (a_rManager.GetFlagId(i) == oIPhysicSceneContext::DebugDrawFlagId)
            return &a_rManager.GetFlag(i);
    return nullptr;
}

// The lengths of Bullet's internal steps.
void PhysicContextTick(btDynamicsWorld* a_pWorld, btScalar a_fStep)
{
    // The cast holds only because the test passes a float vector as the world's user info along
    // with this callback.
    static_cast<std::vector<float>*>(a_pWorld->getWorldUserInfo())->push_back(a_fStep);
}

// Counts single lines only; strips and spheres are accepted but leave the count alone.
class oCLineCounter : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uLines; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    std::uint32_t m_uLines = 0;
};
} // namespace

TEST(oCBulletSceneContext, AttachedItHandsTheSceneItsWorldAndStepsItEveryFrame)
{
    oCDebugDrawFlagsMgr oFlags;
    oIGameScene oScene;
    oCBulletSceneContext oContext;
    ASSERT_TRUE(oScene.AddContext(&oContext));
    EXPECT_EQ(oScene.m_pPhysicContext, &oContext);
    EXPECT_EQ(oScene.m_pPhysicWorld, oContext.GetWorld());
    ASSERT_EQ(oScene.GetMainScheduler().GetStepCount(), 1u);
    EXPECT_EQ(oScene.GetMainScheduler().GetFirstStep()->m_iPriority, -4900);
    const oCDebugDrawFlag* pFlag = PhysicFlagOf(oFlags);
    ASSERT_NE(pFlag, nullptr);
    EXPECT_STREQ(pFlag->m_sName.GetText(), "Physic");

    std::vector<float> vfSteps;
    // The vector becomes the world's user info, the only way the plain function can reach it.
    oContext.GetBulletWorld().GetDynamicsWorld().setInternalTickCallback(&PhysicContextTick, &vfSteps);
    oSTime oTime;
    oTime.m_fDelta = 0.05f;
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    // The frame arrives whole: one Bullet step of 0.05 s, not three of 1/60 s.
    ASSERT_EQ(vfSteps.size(), 1u);
    EXPECT_FLOAT_EQ(vfSteps[0], 0.05f);

    oScene.RemoveContext(&oContext);
    EXPECT_EQ(oScene.m_pPhysicContext, nullptr);
    EXPECT_EQ(oScene.m_pPhysicWorld, nullptr);
    EXPECT_EQ(oScene.GetMainScheduler().GetStepCount(), 0u);
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    // The scheduler still runs without the context, but the count stays at 1 because nothing steps
    // the world any more.
    EXPECT_EQ(vfSteps.size(), 1u);
}

TEST(oCBulletSceneContext, KeepsANamedDrawFlagAndNamesAnUnnamedOne)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bEnabled;
        const char* m_pExpected;
    };
    const oSCase aCases[] = {{"Mine", true, "Mine"}, {"", true, "Physic"}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCDebugDrawFlagsMgr oFlags;
        // Registered before the context exists, so attaching meets an id that is already taken.
        oFlags.RegisterFlag(oIPhysicSceneContext::DebugDrawFlagId, rCase.m_pName, "").m_bActive = rCase.m_bEnabled;
        oIGameScene oScene;
        oCBulletSceneContext oContext;
        oScene.AddContext(&oContext);
        const oCDebugDrawFlag* pFlag = PhysicFlagOf(oFlags);
        ASSERT_NE(pFlag, nullptr);
        EXPECT_STREQ(pFlag->m_sName.GetText(), rCase.m_pExpected);
        EXPECT_EQ(pFlag->m_bActive, rCase.m_bEnabled);
        // Still one flag: the context reused the entry with its id and did not add a second.
        EXPECT_EQ(oFlags.GetFlagCount(), 1u);
        oScene.RemoveContext(&oContext);
    }
}

TEST(oCBulletSceneContext, DrawsTheWorldWhileThePhysicSwitchIsOn)
{
    oCDebugDrawFlagsMgr oFlags;
    oIGameScene oScene;
    oCBulletSceneContext oContext;
    oScene.AddContext(&oContext);
    oCBulletWorld& rWorld = oContext.GetBulletWorld();
    // The world's own switch goes on first, so the zero count below can only come from the flag.
    rWorld.SetDebugDrawEnabled(true);
    oIStaticBox* pBox = rWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(1, 1, 1), nullptr);
    pBox->SetEnabled(true);
    oCLineCounter oCounter;
    oContext.DebugDraw(&oCounter, 0);
    EXPECT_EQ(oCounter.m_uLines, 0u);
    oFlags.SetFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId, true);
    oContext.DebugDraw(&oCounter, 0);
    EXPECT_GT(oCounter.m_uLines, 0u);
    rWorld.DestroyStaticBox(pBox);
    oScene.RemoveContext(&oContext);
}

TEST(oCBulletPhysicModule, IsThePhysicsSingletonAndDestroysAttachedContextsSafely)
{
    ASSERT_EQ(oIPhysicModule::GetInstance(), &oGetBulletPhysicModule());
    EXPECT_STREQ(oGetBulletPhysicModule().GetModuleName(), "Bullet physic module");
    EXPECT_NE(oCBulletPhysicModule::GetEmptyShape(), nullptr);

    oIGameScene oScene;
    oIPhysicSceneContext* pContext = oGetBulletPhysicModule().CreateSceneContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->GetClassHash(), oCBulletSceneContext::ClassId);
    // Bullet's SIMD types need 16-byte alignment.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pContext) % 16u, 0u);
    oCBulletWorld* pWorld = dynamic_cast<oCBulletWorld*>(pContext->GetWorld());
    ASSERT_NE(pWorld, nullptr);
    EXPECT_FLOAT_EQ(pWorld->GetFixedStep(), 1.0f / 60.0f);
    oScene.AddContext(pContext);
    // Destroyed while attached: the scene must not keep its step or world.
    oGetBulletPhysicModule().DestroySceneContext(pContext);
    EXPECT_EQ(oScene.GetMainScheduler().GetStepCount(), 0u);
    EXPECT_EQ(oScene.m_pPhysicWorld, nullptr);
    EXPECT_EQ(oScene.GetContexts().GetCount(), 0u);
    oSTime oTime;
    oTime.m_fDelta = 0.1f;
    // A step left behind by the destroyed context would be run here.
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));

    // Neither the list nor its box is deleted here; both are handed over to DestroyShapeList.
    oSBulletShapeList* pList = new oSBulletShapeList();
    pList->m_vpShapes.Add(new btBoxShape(btVector3(1, 1, 1)));
    EXPECT_TRUE(oGetBulletPhysicModule().DestroyShapeList(pList));
}
