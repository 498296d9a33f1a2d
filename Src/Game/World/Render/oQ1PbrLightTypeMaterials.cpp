/*
 * Places the remaster look's light kinds in the meta class system and supplies the template code
 * behind them. The header declares the four template instantiations extern, so units including it
 * rely on the copies instantiated here. The identity overrides then let code holding a base
 * pointer learn the concrete kind.
 */
#include "Game/World/Render/oQ1PbrLightTypeMaterials.h"

#include "Engine/Render/Pipeline/oTDeferredPbrLightTypeMaterials.h"

// The parents named here are meta parents and may skip C++ bases: the four kinds derive through a
// template layer, yet name the family base directly.
oMETA_CLASS_DEFINE_ABSTRACT(oIQ1PbrLightTypeMaterial, oIQ1PbrLightTypeMaterial::ClassId, oILightTypeMaterial,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrAmbLightTypeMaterial, oCQ1PbrAmbLightTypeMaterial::ClassId,
                            oIQ1PbrLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrDirLightTypeMaterial, oCQ1PbrDirLightTypeMaterial::ClassId,
                            oIQ1PbrLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrOmniLightTypeMaterial, oCQ1PbrOmniLightTypeMaterial::ClassId,
                            oIQ1PbrLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrSpotLightTypeMaterial, oCQ1PbrSpotLightTypeMaterial::ClassId,
                            oIQ1PbrLightTypeMaterial, oEMetaRoute::Virtual)

template class oCTDeferredPbrAmbLightTypeMaterial<oIQ1PbrLightTypeMaterial>;
template class oCTDeferredPbrDirLightTypeMaterial<oIQ1PbrLightTypeMaterial>;
template class oCTDeferredPbrOmniLightTypeMaterial<oIQ1PbrLightTypeMaterial>;
template class oCTDeferredPbrSpotLightTypeMaterial<oIQ1PbrLightTypeMaterial>;

// Each class needs its own expansion, or the overrides it declares would have no definition to
// link against.
#define oQ1_LIGHT_TYPE_IDENTITY(CLASS)                                                                                 \
    oIMetaClass* CLASS::GetMetaClass() const { return GetStaticMetaClass(); }                                        \
    std::uint32_t CLASS::GetClassHash() const { return ClassId; }
oQ1_LIGHT_TYPE_IDENTITY(oIQ1PbrLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrAmbLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrDirLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrOmniLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrSpotLightTypeMaterial)
#undef oQ1_LIGHT_TYPE_IDENTITY
