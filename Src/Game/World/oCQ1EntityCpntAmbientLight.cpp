/*
 * Feeds an ambient light from the main pipeline's blended ambient values on each post update. The
 * base light part runs first, then UpdateLight lays the settings down again and overwrites colour,
 * intensity and material parameters with the pipeline's values. The settings class supplies the
 * light material and creates the component.
 */
#include "Game/World/oCQ1EntityCpntAmbientLight.h"

#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntAmbientLightSettings, oCQ1EntityCpntAmbientLightSettings::ClassId,
                            oIEntityCpntLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntAmbientLight, oCQ1EntityCpntAmbientLight::ClassId, oIEntityCpntLight,
                            oEMetaRoute::Virtual)

namespace
{
// The deferred light layers only (render mask 2).
constexpr std::uint32_t DeferredOnly = 2;

void SetTexture(oCShaderParamSet& a_rSet, const oCHashId& a_rKey, oCTexture* a_pTexture)
{
    // The parameter has to exist before it can be set, so a material that lacks the key gets it
    // here on first use.
    if (a_rSet.FindOrAddTextureParam(a_rKey))
        a_rSet.SetTextureParam(a_rKey, a_pTexture);
}
} // namespace

void oCQ1EntityCpntAmbientLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Korvel1 ambient light"));
    a_pClass->SetVersion(1, 0);
}

oIMetaClass* oCQ1EntityCpntAmbientLightSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntAmbientLight::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntAmbientLightSettings::CreateCpnt() const
{
    return new oCQ1EntityCpntAmbientLight(this);
}

void oCQ1EntityCpntAmbientLight::OnPostUpdate(const oSTime& a_rTime)
{
    oIEntityCpntLight::OnPostUpdate(a_rTime);
    UpdateLight();
}

void oCQ1EntityCpntAmbientLight::UpdateLight()
{
    // The settings go in first as the fallback: each early return below leaves in place whatever
    // has not been overwritten yet.
    ApplyLightSettings();
    const auto* pPipeline = dynamic_cast<const oCQ1RenderPipeline*>(oGetMainRenderPipeline());
    if (!pPipeline)
        return;
    const oCQ1AmbientParamValues oValues = pPipeline->GetAmbientValues();
    m_oLight.m_cColor = oValues.m_cColor;
    // The mask is compared whole, not tested for a bit: mask 2 takes the deferred intensity, while
    // mask 3, which also holds that bit, takes the forward one.
    m_oLight.m_fDiffuseIntensity =
        m_oLight.m_uPipelineMask == DeferredOnly ? oValues.m_fIntensity : oValues.m_fForwardIntensity;
    oCMaterial* pMaterial = LightSettings().m_rLightMaterial.GetResource();
    if (!pMaterial)
        return;
    // These parameters belong to the material resource itself, so lights that share one material
    // also share the maps and the mix written here.
    oCShaderParamSet& rSet = pMaterial->m_oParams;
    static const oCHashId s_oIrradianceFrom("s_IrradianceMap1");
    static const oCHashId s_oIrradianceTo("s_IrradianceMap2");
    static const oCHashId s_oRadianceFrom("s_RadianceMap1");
    static const oCHashId s_oRadianceTo("s_RadianceMap2");
    static const oCHashId s_oMapMix("s_mapMix");
    SetTexture(rSet, s_oIrradianceFrom, oValues.m_pIrradianceFrom.Get());
    SetTexture(rSet, s_oIrradianceTo, oValues.m_pIrradianceTo.Get());
    SetTexture(rSet, s_oRadianceFrom, oValues.m_pRadianceFrom.Get());
    SetTexture(rSet, s_oRadianceTo, oValues.m_pRadianceTo.Get());
    // Setting fails while the material has no such parameter; it is then added and set again, so
    // the value already counts in this same update.
    if (!rSet.SetFloatParam(s_oMapMix, oValues.m_fMapMix) && rSet.AddFloatParam(s_oMapMix))
        rSet.SetFloatParam(s_oMapMix, oValues.m_fMapMix);
}
