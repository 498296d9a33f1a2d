/*
 * Forwards each shadow-spot operation to the function installed in the shared table or, where that
 * entry is null, records the operation's name and returns a neutral result. Each call looks the
 * table up anew, so entries may be filled or cleared between calls. Arguments pass through
 * unchecked, so a null handle reaches the installed function as it is.
 */
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"

#include "Legacy/Core/KCallRecord.h"

#include <string>

namespace
{
void ShadowLayerRecord(const char* a_pCall)
{
    if (KIsCallRecording())
        KRecordCall(std::string("Shadow.") + a_pCall);
}
} // namespace

KShadowGameLayer g_oShadowGameLayer;

KFxEntitySettings* KShadowSpotTemplate()
{
    if (auto pfn = KGetShadowGameLayer().m_pfnSpotTemplate)
        return pfn();
    ShadowLayerRecord("SpotTemplate");
    return nullptr;
}

KShadowComponent* KShadowFindComponent(KFxEntity* a_pEntity, EKShadowComponent a_eKind)
{
    if (auto pfn = KGetShadowGameLayer().m_pfnFindComponent)
        return pfn(a_pEntity, a_eKind);
    // A kind other than GraphicObject is recorded as Shader.
    ShadowLayerRecord(a_eKind == EKShadowComponent::GraphicObject ? "FindComponent(Graphic)" : "FindComponent(Shader)");
    return nullptr;
}

void KShadowStartEntity(KFxEntity* a_pEntity)
{
    // Returning the void call leaves the function here, so an installed entry is not recorded as
    // well.
    if (auto pfn = KGetShadowGameLayer().m_pfnStartEntity)
        return pfn(a_pEntity);
    ShadowLayerRecord("StartEntity");
}

void KShadowShowEntity(KFxEntity* a_pEntity, bool a_bShown)
{
    if (auto pfn = KGetShadowGameLayer().m_pfnShowEntity)
        return pfn(a_pEntity, a_bShown);
    ShadowLayerRecord(a_bShown ? "Show" : "Hide");
}

void KShadowPlaceEntity(KFxEntity* a_pEntity, const oCVec3& a_rPosition, const oCQuaternion& a_rRotation)
{
    if (auto pfn = KGetShadowGameLayer().m_pfnPlaceEntity)
        return pfn(a_pEntity, a_rPosition, a_rRotation);
    ShadowLayerRecord("Place");
}

oCVec3 KShadowGetGraphicScale(KShadowComponent* a_pGraphic)
{
    if (auto pfn = KGetShadowGameLayer().m_pfnGetGraphicScale)
        return pfn(a_pGraphic);
    ShadowLayerRecord("GetScale");
    return oCVec3(1.0f, 1.0f, 1.0f);
}

void KShadowSetGraphicScale(KShadowComponent* a_pGraphic, const oCVec3& a_rScale)
{
    if (auto pfn = KGetShadowGameLayer().m_pfnSetGraphicScale)
        return pfn(a_pGraphic, a_rScale);
    ShadowLayerRecord("SetScale");
}

void KShadowMarkGraphicDirty(KShadowComponent* a_pGraphic)
{
    if (auto pfn = KGetShadowGameLayer().m_pfnMarkGraphicDirty)
        return pfn(a_pGraphic);
    ShadowLayerRecord("MarkDirty");
}

// The array reference makes the compiler reject a colour of another length.
void KShadowSetShaderColour(KShadowComponent* a_pParams, const float (&a_afColour)[4])
{
    if (auto pfn = KGetShadowGameLayer().m_pfnSetShaderColour)
        return pfn(a_pParams, a_afColour);
    ShadowLayerRecord("SetShaderColour");
}
