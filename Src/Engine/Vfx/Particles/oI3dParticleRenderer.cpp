/*
 * Stores the activity and culling distance common to particle renderers, and carries them over to
 * the running renderer. Serialize reads or writes the setting; OnSettingsSet then compares it with
 * the runtime's own state and calls the activation hooks on a change.
 */
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleRendererSetting, oI3dParticleRendererSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleRenderer, oI3dParticleRenderer::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oI3dParticleRendererSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oI3dParticleRendererSetting;
    // Serialize writes by the same constant, so raising it goes together with a new version branch
    // there.
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaProperty<C>(0, oSStringRef("IsActive/UiSetActive"), &C::IsActive, &C::UiSetActive)->SetLabel("Active");
    oCreateMetaProperty<C>(0, oSStringRef("IsMaxDistanceEnabled/UiSetMaxDistanceEnabled"), &C::IsMaxDistanceEnabled,
                           &C::UiSetMaxDistanceEnabled)
        ->SetLabel("Distance culling enabled");
    oCreateMetaProperty<C>(0, oSStringRef("GetMaxDistance/UiSetMaxDistance"), &C::GetMaxDistance, &C::UiSetMaxDistance)
        ->SetLabel("Max distance");
}

bool oI3dParticleRendererSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const uint32_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeBool(&m_bActive, nullptr))
        return false;
    // Files of an older minor hold neither value, so both members keep what they had: culling off
    // and 0 in a new setting.
    if (uMinor >= 2)
    {
        if (!s.SerializeBool(&m_bMaxDistanceEnabled, nullptr) || !s.SerializeFloat(&m_fMaxDistance, nullptr))
            return false;
        // A distance that is no number would make every view test fail or pass alike.
        if (!std::isfinite(m_fMaxDistance))
            return false;
    }
    return true;
}

void oI3dParticleRenderer::OnSettingsSet()
{
    const auto* pSetting = GetRendererSetting();
    // The runtime starts out active, so a first setting that is active calls no hook, while an
    // inactive one calls OnDeactivated. The flag changes before the hook, which therefore sees the
    // new state but still the former drawing distance.
    if (pSetting->m_bActive != m_bActive)
    {
        m_bActive = pSetting->m_bActive;
        if (m_bActive)
            OnActivated();
        else
            OnDeactivated();
    }
    m_fMaxDrawDistance = pSetting->m_bMaxDistanceEnabled ? pSetting->m_fMaxDistance : FLT_MAX;
}
