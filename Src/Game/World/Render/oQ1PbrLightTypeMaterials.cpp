#include "Game/World/Render/oQ1PbrLightTypeMaterials.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrAmbLightTypeMaterial, oCQ1PbrAmbLightTypeMaterial::ClassId,
                            oCDefaultDeferredPBRAmbLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrDirLightTypeMaterial, oCQ1PbrDirLightTypeMaterial::ClassId,
                            oCDefaultDeferredPBRDirLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrOmniLightTypeMaterial, oCQ1PbrOmniLightTypeMaterial::ClassId,
                            oCDefaultDeferredPBROmniLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1PbrSpotLightTypeMaterial, oCQ1PbrSpotLightTypeMaterial::ClassId,
                            oCDefaultDeferredPBRSpotLightTypeMaterial, oEMetaRoute::Virtual)

#define oQ1_LIGHT_TYPE_IDENTITY(CLASS)                                                                                 \
    oIMetaClass* CLASS::GetMetaClass() const { return GetStaticMetaClass(); }                                        \
    std::uint32_t CLASS::GetClassHash() const { return ClassId; }
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrAmbLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrDirLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrOmniLightTypeMaterial)
oQ1_LIGHT_TYPE_IDENTITY(oCQ1PbrSpotLightTypeMaterial)
#undef oQ1_LIGHT_TYPE_IDENTITY
