#include "Engine/Entities/Perception/oCLosSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLosSceneContext, oCLosSceneContext::ClassId, oIGameSceneContext, oEMetaRoute::Virtual)

oCLosSceneContext::oCLosSceneContext()
{
    m_oTree.SetRootBounds(m_oBounds);
    m_oStep.m_iPriority = RebalancePriority;
    m_oStep.Bind<&oCLosSceneContext::Rebalance>(this);
}

oCLosSceneContext::~oCLosSceneContext()
{
    if (m_pScheduler)
        m_pScheduler->RemoveStep(&m_oStep);
}

void oCLosSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (!a_pScene)
        return;
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        pManager->RegisterFlagUnlessNamed(DebugDrawFlagId, "Line Of Sight", "Editor\\Icon\\16-eye-opened.png");
    m_pScheduler = &a_pScene->GetMainScheduler();
    m_pScheduler->AddStep(&m_oStep);
}

void oCLosSceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (m_pScheduler)
    {
        m_pScheduler->RemoveStep(&m_oStep);
        m_pScheduler = nullptr;
    }
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCLosSceneContext::SetBounds(const oSQuadBox2& a_rBounds)
{
    m_oBounds = a_rBounds;
    m_oTree.SetRootBounds(a_rBounds);
}

void oCLosSceneContext::Rebalance(const oSTime&)
{
    m_oTree.Rebalance();
}
