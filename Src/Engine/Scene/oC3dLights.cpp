/*
 * Registers the light classes with the meta system and holds the light methods that are not
 * inline. Registration describes fields by identifier and offset, except the omni light's
 * position, which goes through accessors. Each kind's ListOf picks the graph list that the shared
 * template links the light into when it enters a graph. The cone's sphere and the shadow box are
 * computed from the current fields on each call, so changing a field needs no refresh here.
 */
#include "Engine/Scene/oC3dLights.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cmath>
#include <cstring>

// The four kinds name the light base as their meta parent; the template between them in C++ has no
// meta class of its own. The base is abstract here, matching its protected constructor.
oMETA_CLASS_DEFINE_ABSTRACT(oC3dLightBase, 22075330, oCBasic3dGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dOmniLight, 5804, oC3dLightBase, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dSpotLight, 22084100, oC3dLightBase, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dDirectionalLight, 23906768, oC3dLightBase, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dAmbientLight, 279368646, oC3dLightBase, oEMetaRoute::Virtual)

void oC3dLightBase::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dLightBase;
    a_pClass->SetLabel(oSStringRef("Light base"));
    oCreateMetaAttribute<oCColor, C>(2577167, "m_cColor", oMETA_OFFSETOF(C, m_cColor));
    oCreateMetaAttribute<float, C>(2577168, "m_fAmbientIntensity", oMETA_OFFSETOF(C, m_fAmbientIntensity))
        ->SetLabel(oSStringRef("Ambient"));
    oCreateMetaAttribute<float, C>(2577169, "m_fDiffuseIntensity", oMETA_OFFSETOF(C, m_fDiffuseIntensity))
        ->SetLabel(oSStringRef("Diffuse"));
}

oC3dLightBase::~oC3dLightBase()
{
    // Gives back the one count that SetAttachedResource took.
    if (m_pAttachedResource)
        oCRefCountObject::ReleaseAndClear(&m_pAttachedResource);
}

bool oC3dLightBase::MatchesLayerFilter(const oCTString<char>& a_rsLayerName) const
{
    if (m_sLayerFilter.IsEmpty())
        return true;
    // Lengths are compared first, so memcmp reads no further than either text. The match is exact,
    // including case: "Sky" does not match "sky".
    return m_sLayerFilter.Length() == a_rsLayerName.Length() &&
           std::memcmp(m_sLayerFilter.GetText(), a_rsLayerName.GetText(), m_sLayerFilter.Length()) == 0;
}

void oC3dLightBase::SetAttachedResource(oCRefCountObject* a_pResource)
{
    // The new resource is counted before the old one is released. If both are the same object and
    // this light holds its last count, releasing first would destroy it before it could be stored
    // again.
    if (a_pResource)
        a_pResource->AddReference();
    if (m_pAttachedResource)
        oCRefCountObject::ReleaseAndClear(&m_pAttachedResource);
    m_pAttachedResource = a_pResource;
}

void oC3dOmniLight::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dOmniLight;
    a_pClass->SetLabel(oSStringRef("Omni light"));
    // Stored field by field: the position through its accessors, then the
    // attributes (the base's first).
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITextSerializationAccess, oCMetaFieldsTextSerializationAccess>::Create(),
                         nullptr, 0, oSStringRef());
    // A position set through this property passes through the node's SetTranslation, which marks
    // the node as changed; a plain write by offset would skip that mark.
    auto* pPosition =
        oCreateMetaProperty<C>(2577589, "GetTranslation/SetTranslation", &C::GetTranslation, &C::SetTranslation);
    pPosition->SetLabel(oSStringRef("Position"));
    pPosition->SetFlag(oEMetaItemFlag::SavedById, true);
    auto* pMin = oCreateMetaAttribute<float, C>(2577170, "m_fDistMin", oMETA_OFFSETOF(C, m_fDistMin));
    pMin->SetLabel(oSStringRef("Min distance"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pMin, 0.0f);
    auto* pMax = oCreateMetaAttribute<float, C>(2577171, "m_fDistMax", oMETA_OFFSETOF(C, m_fDistMax));
    pMax->SetLabel(oSStringRef("Max distance"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pMax, 0.0f);
    // Files written with the falloff control store the maximum distance
    // under this second identifier: it addresses the same field.
    auto* pFalloff = oCreateMetaAttribute<float, C>(315147448, "m_fDistMax", oMETA_OFFSETOF(C, m_fDistMax));
    pFalloff->SetLabel(oSStringRef("Falloff Control"));
    // The lower bound is 0.1 here but 0 under the first identifier, although both lead to the same
    // field.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pFalloff, 0.1f);
}

// The reference points into the graph itself, so it must not be kept beyond the graph's life.
oCTNodeList<oC3dOmniLight, 0>& oC3dOmniLight::ListOf(oCSceneGraph& a_rGraph)
{
    return a_rGraph.GetLists().m_lOmniLights;
}

void oC3dSpotLight::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spot light"));
}

oCTNodeList<oC3dSpotLight, 0>& oC3dSpotLight::ListOf(oCSceneGraph& a_rGraph)
{
    return a_rGraph.GetLists().m_lSpotLights;
}

float oC3dSpotLight::GetBoundingSphere() const
{
    // With t = tan(half angle), tan(pi/2 - 2 * half angle) is (1 - t^2) / (2t), so the bracket
    // becomes (1 + t^2) / 2. For a range of 20, a half angle of 45 degrees gives 20 and one of 30
    // degrees gives about 13.33.
    return m_fRange * (1.0f - std::tan(1.5707964f - 2.0f * m_fHalfAngle) * std::tan(m_fHalfAngle));
}

void oC3dDirectionalLight::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Directional light"));
}

oCTNodeList<oC3dDirectionalLight, 0>& oC3dDirectionalLight::ListOf(oCSceneGraph& a_rGraph)
{
    return a_rGraph.GetLists().m_lDirectionalLights;
}

oCBox3 oC3dDirectionalLight::GetShadowBox() const
{
    const float fFar = m_bFarOverrideEnabled ? m_fFarOverride : m_fShadowFar;
    // Width and height are centred on the light's axis, while near and far are distances along z.
    // The default fields give (-50, -50, 1) to (50, 50, 100).
    return oCBox3(oCVec3(-m_fShadowWidth * 0.5f, -m_fShadowHeight * 0.5f, m_fShadowNear),
                  oCVec3(m_fShadowWidth * 0.5f, m_fShadowHeight * 0.5f, fFar));
}

void oC3dAmbientLight::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ambient light"));
}

oCTNodeList<oC3dAmbientLight, 0>& oC3dAmbientLight::ListOf(oCSceneGraph& a_rGraph)
{
    return a_rGraph.GetLists().m_lAmbientLights;
}
