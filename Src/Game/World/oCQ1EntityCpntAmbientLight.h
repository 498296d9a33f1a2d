#pragma once

#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include <cstdint>

// "Korvel1 ambient light" (class 316446244, version 1.0): the light part
// alone.
class oCQ1EntityCpntAmbientLightSettings : public oIEntityCpntLightSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntAmbientLightSettings);

public:
    static constexpr std::uint32_t ClassId = 316446244;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
};

// The ambient light of the remaster look (class 316446245): every update,
// after the light part, it takes the blended ambient values of the main
// view's game pipeline: the colour, the intensity (the deferred one when the
// light renders in the deferred layers only, else the forward one) and,
// into its light material's parameters, the two irradiance and radiance
// maps ("s_IrradianceMap1/2", "s_RadianceMap1/2") and their mix
// ("s_mapMix"). Without the game's pipeline the light keeps its settings'
// values; without a material only the colour and intensity are set.
class alignas(16) oCQ1EntityCpntAmbientLight : public oIEntityCpntLight
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntAmbientLight);

public:
    static constexpr std::uint32_t ClassId = 316446245;
    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntAmbientLight(const oCQ1EntityCpntAmbientLightSettings* a_pSettings)
        : oIEntityCpntLight(a_pSettings, &m_oLight)
    {
    }

    void UpdateLight();
    oC3dAmbientLight& GetLight() { return m_oLight; }

    // The look values change every frame: the node updates every frame too.
    bool NeedsTransformUpdate() const override { return true; }

protected:
    void OnPostUpdate(const oSTime& a_rTime) override;

private:
    oC3dAmbientLight m_oLight;
};
