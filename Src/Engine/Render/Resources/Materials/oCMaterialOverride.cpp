/*
 * Holds the reflection and reset of a per-object material override, and the rule that picks what a
 * part is drawn with. The override stays with its owner; oChooseDrawMaterial only reads it and
 * returns plain pointers, taking no reference for the caller.
 */
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMaterialOverride, oCMaterialOverride::ClassId, oCNullClass, oEMetaRoute::Virtual)

void oCMaterialOverride::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Material Override"));
    // Only the three sets are reflected: an owner storing an override through
    // reflection writes them in this order; material, pass and light set are
    // never stored.
    using C = oCMaterialOverride;
    oCreateMetaAttribute<oCShaderParamSet, C>(0, "m_oVxParams", oMETA_OFFSETOF(C, m_oVxParams))->SetLabel("Vertex");
    oCreateMetaAttribute<oCShaderParamSet, C>(0, "m_oGsParams", oMETA_OFFSETOF(C, m_oGsParams))->SetLabel("Geometry");
    oCreateMetaAttribute<oCShaderParamSet, C>(0, "m_oPxParams", oMETA_OFFSETOF(C, m_oPxParams))->SetLabel("Pixel");
}

void oCMaterialOverride::Reset()
{
    m_pRenderPass = nullptr;
    m_pLightSet = nullptr;
    m_oVxParams.Clear();
    m_oGsParams.Clear();
    m_oPxParams.Clear();
    // Drops only this override's own reference; the pass and light set above are not owned and are
    // merely forgotten.
    m_pMaterial.Release();
}

oSMaterialOverrideChoice oChooseDrawMaterial(const oCMaterialOverride* a_pOverride, oCMaterial* a_pPartMaterial,
                                             oCMaterial* a_pDefaultMaterial, oSForwardLightList* a_pCollectorLights)
{
    oSMaterialOverrideChoice oChoice;
    // An override without a material still falls through to the part's, then to the default, so
    // the result is null only when all three are.
    oChoice.m_pMaterial = a_pOverride && a_pOverride->GetMaterial() ? a_pOverride->GetMaterial()
                          : a_pPartMaterial                         ? a_pPartMaterial
                                                                    : a_pDefaultMaterial;
    // Unlike the material, a null light set in an override does not fall back to the collector's.
    oChoice.m_pLightSet = a_pOverride ? a_pOverride->m_pLightSet : a_pCollectorLights;
    return oChoice;
}
