/*
 * Ties an A* world to its scene through one scheduler step, added on attach and removed on detach.
 * m_pStepScheduler is the shared state: non-null means the step is registered there, and attach,
 * detach and the destructor all rely on it to remove the step. Game objects reach the context
 * through their scene.
 */
#include "Engine/World/Navigation/oCPathFindingAstarSceneContext.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oIGameScene.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCPathFindingAstarSceneContext, oCPathFindingAstarSceneContext::ClassId,
                            oIGameSceneContext, oEMetaRoute::Virtual)

void oCPathFindingAstarSceneContext::RegisterMembers(oCMetaClass* a_pClass)
{
    // Replaces the construct callback alone; the copy and destroy callbacks are passed back as
    // they were.
    a_pClass->SetValueCallbacks(&oCPathFindingAstarSceneContext::ConstructInPlace, a_pClass->GetCopyConstructCallback(),
                                a_pClass->GetDestroyCallback());
}

void* oCPathFindingAstarSceneContext::ConstructInPlace(void* a_pMemory)
{
    if (a_pMemory)
        ::new (a_pMemory) oCPathFindingAstarSceneContext();
    return a_pMemory;
}

oCPathFindingAstarSceneContext::~oCPathFindingAstarSceneContext()
{
    // Non-null here means no detach came first; the step is a member, so the scheduler must let go
    // of it before it dies.
    if (m_pStepScheduler)
        m_pStepScheduler->RemoveStep(&m_oStep);
}

void oCPathFindingAstarSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (!a_pScene)
        return;
    // Attaching again without a detach would otherwise leave the step registered twice or with the
    // former scene's scheduler.
    if (m_pStepScheduler)
        m_pStepScheduler->RemoveStep(&m_oStep);
    m_oStep.m_iPriority = StepPriority;
    m_oStep.Bind<&oCPathFindingAstarSceneContext::FrameUpdate>(this);
    m_pStepScheduler = &a_pScene->GetMainScheduler();
    m_pStepScheduler->AddStep(&m_oStep);
}

void oCPathFindingAstarSceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (m_pStepScheduler)
    {
        m_pStepScheduler->RemoveStep(&m_oStep);
        // Cleared so that the destructor does not remove the step a second time.
        m_pStepScheduler = nullptr;
    }
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCPathFindingAstarSceneContext::DebugDraw(void* a_pDrawer, std::uint32_t)
{
    if (a_pDrawer != nullptr)
        m_oWorld.DebugDraw(*static_cast<oIDebugDrawer*>(a_pDrawer));
}

void oCPathFindingAstarSceneContext::FrameUpdate(const oSTime&)
{
    // The budget is read on every run, so a changed value counts from the next one.
    m_oWorld.Update(m_uNodeBudget);
}

oCPathFindingAstarSceneContext* oFindAstarSceneContext(const oCGameObject& a_rObject)
{
    oCGameScene* pScene = a_rObject.GetScene();
    if (pScene == nullptr)
        return nullptr;
    // The tester's kind check is what makes the static_cast below valid; a null result stays null.
    const _oCTKindOfTypeTester<oCPathFindingAstarSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCPathFindingAstarSceneContext*>(pScene->FindContext(oTester));
}
