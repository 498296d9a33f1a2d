/*
 * Ties a physics world to the life of a game scene. Attaching publishes the context and its world
 * in the scene and schedules a step, and that step advances the world by the frame's delta. Scene
 * start and stop are passed on to the world, and detaching undoes the attachment in reverse, with
 * the step going first.
 */
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIPhysicSceneContext, oIPhysicSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletSceneContext, oCBulletSceneContext::ClassId, oIPhysicSceneContext,
                            oEMetaRoute::Virtual)

namespace
{
void PhysicContextRegisterDrawFlag()
{
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        pManager->RegisterFlagUnlessNamed(oIPhysicSceneContext::DebugDrawFlagId, "Physic",
                                          "Editor\\Icon\\icon_colmesh.png");
}
} // namespace

void oIPhysicSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (!a_pScene)
        return;
    // Other code reaches the world through these scene fields, so OnDetach has to clear them.
    a_pScene->m_pPhysicContext = this;
    a_pScene->m_pPhysicWorld = GetWorld();
    PhysicContextRegisterDrawFlag();
    m_oStep.m_iPriority = StepPriority;
    m_oStep.Bind<&oIPhysicSceneContext::StepWorld>(this);
    m_pStepScheduler = &a_pScene->GetMainScheduler();
    m_pStepScheduler->AddStep(&m_oStep);
}

void oIPhysicSceneContext::OnDetach(oIGameScene* a_pScene)
{
    // Uses the scheduler remembered at attach, not a_pScene, so the step is removed even when the
    // scene passed is null; clearing it makes a second detach skip this.
    if (m_pStepScheduler)
    {
        m_pStepScheduler->RemoveStep(&m_oStep);
        m_pStepScheduler = nullptr;
    }
    if (a_pScene)
    {
        // Compared first so that another context that has since taken the scene's fields keeps
        // them.
        if (a_pScene->m_pPhysicContext == this)
            a_pScene->m_pPhysicContext = nullptr;
        if (a_pScene->m_pPhysicWorld == GetWorld())
            a_pScene->m_pPhysicWorld = nullptr;
    }
    oIGameSceneContext::OnDetach(a_pScene);
}

void oIPhysicSceneContext::OnSceneStarting()
{
    if (oIPhysicWorld* pWorld = GetWorld())
        pWorld->OnSceneStart();
}

void oIPhysicSceneContext::OnSceneStopping()
{
    if (oIPhysicWorld* pWorld = GetWorld())
        pWorld->OnSceneStop();
}

void oIPhysicSceneContext::StepWorld(const oSTime& a_rTime)
{
    if (oIPhysicWorld* pWorld = GetWorld())
        pWorld->Step(a_rTime.m_fDelta);
}

void oCBulletSceneContext::DebugDraw(void* a_pDrawer, std::uint32_t)
{
    if (!a_pDrawer || !oCDebugDrawFlagsMgr::IsFlagEnabled(DebugDrawFlagId))
        return;
    m_oWorld.DebugDraw(*static_cast<oIDebugDrawer*>(a_pDrawer), oSPhysicDrawParams());
}
