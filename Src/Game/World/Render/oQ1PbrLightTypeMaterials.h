#pragma once

#include "Engine/Render/Pipeline/oLightTypeMaterials.h"

#include <cstdint>

// The remaster look's four light kinds, on their own family base. They read
// the remaster geometry buffer through the stock deferred kinds' inputs
// ("MaterialAlbedo", "MaterialSpec", "MaterialNormals", "RawDepth") and
// write the same light parameters, which the remaster light shaders
// ("Lights\Q1_PBR_*" of "shaders") declare; only the shader differs. What
// each kind writes per light:
//  - ambient: "p_lightColor", "p_lightIntensity";
//  - directional: direction (negated z axis, normalised above 3e-6),
//    colour, intensity, "p_lightMatrix" (orthographic box of the light,
//    0.1 x 0.1 unless both extents exceed 0.1), near and far, range, the
//    extent switch, and shadows when the light casts them and the global
//    shadow switch is on;
//  - omni: position, look-at matrix, colour, radius, flat radius, falloff
//    control, intensity;
//  - spot: position, direction, colour, cone, maximum distance, intensity,
//    and shadows whenever the light casts them.
// Shadows come from the view layer that assigned this frame's maps (the
// remaster base layer). A light that asks for shadows and has no map this
// frame gets none ("p_computeShadow" false, identity, the white texture),
// never the previous light's; a directional light that keeps its shadow
// inputs keeps only its own.
class oIQ1PbrLightTypeMaterial : public oIDeferredPbrGBufferLightTypeMaterial
{
    oMETA_CLASS_DECLARE(oIQ1PbrLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x12996472;
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

protected:
    using oIDeferredPbrGBufferLightTypeMaterial::oIDeferredPbrGBufferLightTypeMaterial;
};

extern template class oCTDeferredPbrAmbLightTypeMaterial<oIQ1PbrLightTypeMaterial>;
extern template class oCTDeferredPbrDirLightTypeMaterial<oIQ1PbrLightTypeMaterial>;
extern template class oCTDeferredPbrOmniLightTypeMaterial<oIQ1PbrLightTypeMaterial>;
extern template class oCTDeferredPbrSpotLightTypeMaterial<oIQ1PbrLightTypeMaterial>;

class oCQ1PbrAmbLightTypeMaterial : public oCTDeferredPbrAmbLightTypeMaterial<oIQ1PbrLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCQ1PbrAmbLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x12996476;
    oCQ1PbrAmbLightTypeMaterial()
        : oCTDeferredPbrAmbLightTypeMaterial("Korvel1 PBR ambient", "Lights\\Q1_PBR_AmbLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};

class oCQ1PbrDirLightTypeMaterial : public oCTDeferredPbrDirLightTypeMaterial<oIQ1PbrLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCQ1PbrDirLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x12996473;
    oCQ1PbrDirLightTypeMaterial()
        : oCTDeferredPbrDirLightTypeMaterial("Korvel1 PBR directional", "Lights\\Q1_PBR_DirectionnalLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};

class oCQ1PbrOmniLightTypeMaterial : public oCTDeferredPbrOmniLightTypeMaterial<oIQ1PbrLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCQ1PbrOmniLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x12996474;
    oCQ1PbrOmniLightTypeMaterial()
        : oCTDeferredPbrOmniLightTypeMaterial("Korvel1 PBR omni", "Lights\\Q1_PBR_OmniLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};

class oCQ1PbrSpotLightTypeMaterial : public oCTDeferredPbrSpotLightTypeMaterial<oIQ1PbrLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCQ1PbrSpotLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x12996475;
    oCQ1PbrSpotLightTypeMaterial()
        : oCTDeferredPbrSpotLightTypeMaterial("Korvel1 PBR spot", "Lights\\Q1_PBR_SpotLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};
