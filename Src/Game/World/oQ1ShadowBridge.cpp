/*
 * Connects the shadow spots' function table to engine entities. Installing stores the settings
 * holder and fills the table; from then on the spots reach the template, the entities and their
 * components through these functions. The functions that act on an entity look it up again on each
 * call and do nothing, or answer a neutral value, when it is gone. Removal takes the table back
 * only while it still holds this bridge's functions.
 */
#include "Game/World/oQ1ShadowBridge.h"

#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"

namespace
{
// Borrowed, not owned: the holder must stay alive until the bridge is removed, because the
// template function asks it on each call.
const oIQ1RootSettingsHolder* s_pShadowSettings = nullptr;

oCEntity* LiveEntity(KFxEntity* a_pEntity)
{
    return oQ1EntityOf(a_pEntity);
}

KFxEntitySettings* ShadowSpotTemplate()
{
    // The chain is walked anew each time, so nothing is cached here; a missing holder, root or
    // object each ends in null.
    const oCQ1RootSettingsGo* pRoot = s_pShadowSettings ? s_pShadowSettings->GetRootSettings() : nullptr;
    oCGameObject* pObject = pRoot ? pRoot->GetShadowSpotSettings() : nullptr;
    // The kind is checked first because the static_cast below does no check of its own.
    if (pObject == nullptr || !oIsKindOfMetaClass(pObject->GetMetaClass(), oCEntitySettingsGo::GetStaticMetaClass()))
        return nullptr;
    return reinterpret_cast<KFxEntitySettings*>(&static_cast<oCEntitySettingsGo*>(pObject)->GetSettings());
}

// A component handle is the entity's handle, not the component: the spot
// keeps it past its entity's end, so each call finds the component of its
// kind again, and none once the entity is gone (also when another entity
// was built in its storage).
KShadowComponent* ShadowFindComponent(KFxEntity* a_pEntity, EKShadowComponent a_eKind)
{
    const oCEntity* pEntity = LiveEntity(a_pEntity);
    if (pEntity == nullptr)
        return nullptr;
    switch (a_eKind)
    {
    case EKShadowComponent::GraphicObject:
        return pEntity->FindCpnt<oCEntityCpnt3dGraphicObject>() ? reinterpret_cast<KShadowComponent*>(a_pEntity)
                                                                 : nullptr;
    case EKShadowComponent::ShaderParams:
        return pEntity->FindCpnt<oCEntityCpntShaderParam>() ? reinterpret_cast<KShadowComponent*>(a_pEntity) : nullptr;
    }
    return nullptr;
}

// Turns a handle back into the entity pointer it was made from and searches for T. Both component
// kinds of an entity share one handle value, so T alone decides which component is found.
template <class T> T* CpntOf(KShadowComponent* a_pHandle)
{
    const oCEntity* pEntity = LiveEntity(reinterpret_cast<KFxEntity*>(a_pHandle));
    return pEntity ? pEntity->FindCpnt<T>() : nullptr;
}

oCEntityCpnt3dGraphicObject* GraphicOf(KShadowComponent* a_pGraphic)
{
    return CpntOf<oCEntityCpnt3dGraphicObject>(a_pGraphic);
}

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
        // The orientation is set only after SetPosition answers true; after false the entity is
        // not touched again.
        if (pEntity->SetPosition(a_rPosition, ""))
            (void)pEntity->SetOrientation(a_rRotation); // the last step: nothing follows
    }
}

oCVec3 ShadowGetGraphicScale(KShadowComponent* a_pGraphic)
{
    const oCEntityCpnt3dGraphicObject* pGraphic = GraphicOf(a_pGraphic);
    // Without a component the answer is scale one, which leaves a size multiplied by it unchanged.
    return pGraphic ? pGraphic->GetNode().GetScale() : oCVec3(1.0f, 1.0f, 1.0f);
}

void ShadowSetGraphicScale(KShadowComponent* a_pGraphic, const oCVec3& a_rScale)
{
    // Writes the scale alone; marking the node dirty is a separate call of the table.
    if (oCEntityCpnt3dGraphicObject* pGraphic = GraphicOf(a_pGraphic))
        pGraphic->GetNode().m_v3Scale = a_rScale;
}

void ShadowMarkGraphicDirty(KShadowComponent* a_pGraphic)
{
    if (oCEntityCpnt3dGraphicObject* pGraphic = GraphicOf(a_pGraphic))
        pGraphic->GetNode().MarkDirty();
}

void ShadowSetShaderColour(KShadowComponent* a_pParams, const float (&a_afColour)[4])
{
    if (oCEntityCpntShaderParam* pParams = CpntOf<oCEntityCpntShaderParam>(a_pParams))
        pParams->SetColor(a_afColour[0], a_afColour[1], a_afColour[2], a_afColour[3]);
}
} // namespace

void oInstallQ1ShadowBridge(const oIQ1RootSettingsHolder* a_pSettings)
{
    // Stored before the table is filled, so the template function has its source once it can be
    // reached.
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
    // One slot stands for the whole table: if another template function has been installed since,
    // that table is left as it is.
    if (r.m_pfnSpotTemplate == &ShadowSpotTemplate)
        r = KShadowGameLayer{};
    s_pShadowSettings = nullptr;
}
