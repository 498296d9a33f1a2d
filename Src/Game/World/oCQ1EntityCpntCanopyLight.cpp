/*
 * Makes a directional light follow a sun that lives on another entity. The settings hold a pointer
 * to that entity's spawner and keep it linked for as long as they have an owner. On each post
 * update the light applies its own settings, goes from spawner to spawned entity to sun component,
 * and copies the sun's values into itself and its light material. The chain is walked anew each
 * time, so a sun that spawns later is picked up.
 */
#include "Game/World/oCQ1EntityCpntCanopyLight.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Game/World/oCQ1EntityCpntDirectionalLight.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntCanopyLightSettings, oCQ1EntityCpntCanopyLightSettings::ClassId,
                            oCEntityCpntDirectionalLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntCanopyLight, oCQ1EntityCpntCanopyLight::ClassId,
                            oCEntityCpntDirectionalLight, oEMetaRoute::Virtual)

void oCQ1EntityCpntCanopyLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Korvel1 Canopy light"));
    a_pClass->SetVersion(1, 0);
}

oCQ1EntityCpntCanopyLightSettings::oCQ1EntityCpntCanopyLightSettings()
    : m_pSpawner(static_cast<oIGoPtrOwner*>(this))
{
    m_bLightOnlyInExtent = true;
    m_bKeepLastShadow = true;
}

bool oCQ1EntityCpntCanopyLightSettings::Serialize(oISerializer& a_rSerializer)
{
    // The spawner pointer follows the base part in the stream and is not touched once the base has
    // failed; changing this order would break stored data.
    return oCEntityCpntDirectionalLightSettings::Serialize(a_rSerializer) && m_pSpawner.Serialize(a_rSerializer);
}

oIMetaClass* oCQ1EntityCpntCanopyLightSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntCanopyLight::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntCanopyLightSettings::CreateCpnt() const
{
    return new oCQ1EntityCpntCanopyLight(this);
}

void oCQ1EntityCpntCanopyLightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpntDirectionalLightSettings::SetOwner(a_pOwner);
    // An empty pointer is left alone, and one that is already linked is not linked a second time
    // when an owner is set again.
    if (m_pSpawner.IsSet() && !m_pSpawner.IsLinked())
        m_pSpawner.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntCanopyLightSettings::ResolveOwnerLinks(oCEntitySettings* a_pOwner)
{
    oCEntityCpntDirectionalLightSettings::ResolveOwnerLinks(a_pOwner);
    if (m_pSpawner.IsLinked())
        m_pSpawner.Resolve();
}

void oCQ1EntityCpntCanopyLightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Teardown mirrors SetOwner: the pointer is unlinked while the base still has its owner, and
    // only then is the owner cleared.
    if (m_pSpawner.IsLinked())
        m_pSpawner.Unlink();
    oCEntityCpntDirectionalLightSettings::ClearOwner(a_pOwner);
}

void oCQ1EntityCpntCanopyLight::OnPostUpdate(const oSTime& a_rTime)
{
    oCEntityCpntDirectionalLight::OnPostUpdate(a_rTime);
    UpdateLight();
}

void oCQ1EntityCpntCanopyLight::UpdateLight()
{
    ApplyLightSettings();
    const auto& rSettings = *static_cast<const oCQ1EntityCpntCanopyLightSettings*>(m_pSettings);
    const oCEntitySpawnerGo* pSpawner = rSettings.m_pSpawner.Get();
    oCEntity* pSunEntity = pSpawner ? pSpawner->GetEntity() : nullptr;
    auto* pSun = oCQ1EntityCpntDirectionalLight::FindDirectionalLightCpnt(pSunEntity);
    // Colour and intensity then stay as the settings gave them, while the material keeps the
    // direction and intensity last written to it.
    if (!pSun)
        return;
    const oC3dDirectionalLight& rSunLight = pSun->GetLight();
    if (oCMaterial* pMaterial = rSettings.m_rLightMaterial.GetResource())
    {
        const oCQuaternion& rq = pSunEntity->GetOrientation();
        // This is the negated Z axis of the sun's rotation, written out from the quaternion. No
        // rotation (0, 0, 0, 1) gives (0, 0, -1); a quarter turn about Y, with y and w about
        // 0.707, gives (-1, 0, 0).
        oCVec3 v3Direction(-2.0f * (rq.m_fX * rq.m_fZ + rq.m_fY * rq.m_fW),
                           -2.0f * (rq.m_fY * rq.m_fZ - rq.m_fX * rq.m_fW),
                           -(1.0f - 2.0f * (rq.m_fX * rq.m_fX + rq.m_fY * rq.m_fY)));
        // The formula yields unit length only for a unit quaternion, so the result is scaled; the
        // test avoids dividing by a zero length.
        if (v3Direction.SquaredLength() > 0.0f)
            v3Direction = v3Direction * (1.0f / v3Direction.Length());
        oCShaderParamSet& rSet = pMaterial->m_oParams;
        static const oCHashId s_oDirection("p_originalDirection");
        static const oCHashId s_oIntensity("p_originalIntensity");
        if (!rSet.SetVec3Param(s_oDirection, v3Direction) && rSet.AddVec3Param(s_oDirection))
            rSet.SetVec3Param(s_oDirection, v3Direction);
        // The sun's intensity goes to the material only; this light's own diffuse intensity is not
        // replaced by it.
        if (!rSet.SetFloatParam(s_oIntensity, rSunLight.m_fDiffuseIntensity) && rSet.AddFloatParam(s_oIntensity))
            rSet.SetFloatParam(s_oIntensity, rSunLight.m_fDiffuseIntensity);
    }
    m_oLight.m_cColor = rSunLight.m_cColor;
    // The sum is cut back to eight bits: 4 becomes 5, and 255 wraps to 0.
    m_oLight.m_au8FurtherSettings[0] = std::uint8_t(rSunLight.m_au8FurtherSettings[0] + 1u);
}
