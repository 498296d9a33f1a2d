#include "Game/World/oQ1ShadowBridge.h"

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"

namespace
{
const oIQ1RootSettingsHolder* s_pShadowSettings = nullptr;

oCEntity* LiveEntity(KFxEntity* a_pEntity)
{
    return oQ1EntityIsLive(a_pEntity) ? reinterpret_cast<oCEntity*>(a_pEntity) : nullptr;
}

KFxEntitySettings* ShadowSpotTemplate()
{
    const oCQ1RootSettingsGo* pRoot = s_pShadowSettings ? s_pShadowSettings->GetRootSettings() : nullptr;
    oCGameObject* pObject = pRoot ? pRoot->GetShadowSpotSettings() : nullptr;
    if (pObject == nullptr || !oIsKindOfMetaClass(pObject->GetMetaClass(), oCEntitySettingsGo::GetStaticMetaClass()))
        return nullptr;
    return reinterpret_cast<KFxEntitySettings*>(&static_cast<oCEntitySettingsGo*>(pObject)->GetSettings());
}

KShadowComponent* ShadowFindComponent(KFxEntity*, EKShadowComponent) { return nullptr; }

// A spawned entity runs from its spawn on.
void ShadowStartEntity(KFxEntity*) {}

void ShadowShowEntity(KFxEntity* a_pEntity, bool a_bShown)
{
    if (oCEntity* pEntity = LiveEntity(a_pEntity))
        pEntity->SetVisible(a_bShown);
}

void ShadowPlaceEntity(KFxEntity* a_pEntity, const oCVec3& a_rPosition, const oCQuaternion& a_rRotation)
{
    if (oCEntity* pEntity = LiveEntity(a_pEntity))
    {
        pEntity->SetPosition(a_rPosition, "");
        pEntity->SetOrientation(a_rRotation);
    }
}

oCVec3 ShadowGetGraphicScale(KShadowComponent*) { return oCVec3(1.0f, 1.0f, 1.0f); }
void ShadowSetGraphicScale(KShadowComponent*, const oCVec3&) {}
void ShadowMarkGraphicDirty(KShadowComponent*) {}
void ShadowSetShaderColour(KShadowComponent*, const float (&)[4]) {}
} // namespace

void oInstallQ1ShadowBridge(const oIQ1RootSettingsHolder* a_pSettings)
{
    s_pShadowSettings = a_pSettings;
    KShadowGameLayer& r = KGetShadowGameLayer();
    r.m_pfnSpotTemplate = &ShadowSpotTemplate;
    r.m_pfnFindComponent = &ShadowFindComponent;
    r.m_pfnStartEntity = &ShadowStartEntity;
    r.m_pfnShowEntity = &ShadowShowEntity;
    r.m_pfnPlaceEntity = &ShadowPlaceEntity;
    r.m_pfnGetGraphicScale = &ShadowGetGraphicScale;
    r.m_pfnSetGraphicScale = &ShadowSetGraphicScale;
    r.m_pfnMarkGraphicDirty = &ShadowMarkGraphicDirty;
    r.m_pfnSetShaderColour = &ShadowSetShaderColour;
}

void oRemoveQ1ShadowBridge()
{
    KShadowGameLayer& r = KGetShadowGameLayer();
    if (r.m_pfnSpotTemplate == &ShadowSpotTemplate)
        r = KShadowGameLayer{};
    s_pShadowSettings = nullptr;
}
