#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"

#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQuadOccluderGo, oCQuadOccluderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCQuadOccluderGo::RegisterMembers(oCMetaClass*)
{
    using C = oCQuadOccluderGo;
    oCreateMetaProperty<C>(0, "GetActive/SetActive", &C::GetActive, &C::SetActive);
}

oCQuadOccluderGo::~oCQuadOccluderGo()
{
    Leave();
}

void oCQuadOccluderGo::SetActive(bool a_bActive)
{
    if (a_bActive == m_bActive)
        return;
    m_bActive = a_bActive;
    if (a_bActive)
        Join();
    else
        Leave();
}

bool oCQuadOccluderGo::Join()
{
    oCOcclusionSceneContext* pContext = oCOcclusionSceneContext::Find(GetScene());
    if (!pContext)
        return false;
    pContext->AddOccluder(this);
    m_pContext = pContext;
    return true;
}

void oCQuadOccluderGo::Leave()
{
    if (!m_pContext)
        return;
    m_pContext->RemoveOccluder(this);
    m_pContext = nullptr;
}
