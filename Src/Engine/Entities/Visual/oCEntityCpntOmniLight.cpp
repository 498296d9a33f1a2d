/*
 * Stores, loads and runs an omni light whose radius comes from a value that may change while the
 * entity lives. The settings hold a range picker and two falloff numbers; the component binds a
 * listener to that picker when links are resolved and turns its value into the light's radius and
 * distances. The listener calls back only between activation and deactivation, and the light
 * settings are applied from the listener's current value, so links must be resolved first.
 */
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <algorithm>
#include <atomic>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntOmniLightSettings, oCEntityCpntOmniLightSettings::ClassId,
                            oIEntityCpntLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntOmniLight, oCEntityCpntOmniLight::ClassId, oIEntityCpntLight,
                            oEMetaRoute::Virtual)

namespace
{
// Shared by the whole process. Relaxed access is enough, since the flag publishes no other data;
// each load of an older file reads it afresh.
std::atomic<bool> s_bOldFilesHaveFalloff{true};
}

bool oCEntityCpntOmniLightSettings::OldFilesHaveFalloff()
{
    return s_bOldFilesHaveFalloff.load(std::memory_order_relaxed);
}

void oCEntityCpntOmniLightSettings::SetOldFilesHaveFalloff(bool a_bHave)
{
    s_bOldFilesHaveFalloff.store(a_bHave, std::memory_order_relaxed);
}

void oCEntityCpntOmniLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Point Light (Omni)"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntOmniLightSettings::oCEntityCpntOmniLightSettings() : m_oRangePicker(this)
{
    m_oRangePicker.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntOmniLightSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntLightSettings::Serialize(s))
        return false;
    // Stored by position, so the order of these calls is the format. Writing uses this branch, as
    // the version is then VersionMinor.
    if (uVersion >= 4)
        return s.SerializeObject(&m_oRangePicker, nullptr) && s.SerializeFloat(&m_fFalloffDistance, nullptr) &&
               s.SerializeFloat(&m_fFalloffControl, nullptr);
    // The locator's value is not kept, but it has to be read to bring the stream to the range
    // behind it.
    oCEntity3dNodeCpntLocatorSettings oDropped;
    float fRange = 1.0f;
    if (!s.SerializeObject(&oDropped, nullptr) || !s.SerializeFloat(&fRange, nullptr))
        return false;
    m_oRangePicker.m_oDefaultValue.SetFloat(fRange);
    if (!OldFilesHaveFalloff())
        return true;
    // Version 0 reads neither value, 1 the distance only, 2 and 3 both. A value not read keeps
    // what the member held before.
    return (uVersion < 1 || s.SerializeFloat(&m_fFalloffDistance, nullptr)) &&
           (uVersion < 2 || s.SerializeFloat(&m_fFalloffControl, nullptr));
}

oIMetaClass* oCEntityCpntOmniLightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntOmniLight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntOmniLightSettings::CreateCpnt() const
{
    return new oCEntityCpntOmniLight(this);
}

void oCEntityCpntOmniLightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntLightSettings::SetOwner(a_pOwner);
    m_oRangePicker.m_pOwner = this;
    m_oRangePicker.ResolveRefs();
}

void oCEntityCpntOmniLightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Undoes SetOwner in reverse: the picker's references go before the base part is cleared.
    m_oRangePicker.ReleaseRefs();
    oIEntityCpntLightSettings::ClearOwner(a_pOwner);
}

oCEntityCpntOmniLight::~oCEntityCpntOmniLight()
{
    m_oRangeListener.Unbind();
}

void oCEntityCpntOmniLight::ApplyRange(float a_fRange)
{
    m_oLight.m_fRadius = a_fRange;
    // With a falloff distance of 3, a range of 10 gives 7 to 10, and a range of 2 gives 0 to 2,
    // since the start is held at zero.
    m_oLight.SetDistances(std::max(0.0f, a_fRange - OmniSettings().m_fFalloffDistance), a_fRange);
}

void oCEntityCpntOmniLight::ApplyLightSettings()
{
    oIEntityCpntLight::ApplyLightSettings();
    ApplyRange(m_oRangeListener.GetFloat());
    m_oLight.m_fFalloff = OmniSettings().m_fFalloffControl;
}

void oCEntityCpntOmniLight::_ResolveLinks()
{
    oIEntityCpntLight::_ResolveLinks();
    m_oRangeListener.Bind(m_pEntity, OmniSettings().m_oRangePicker);
}

void oCEntityCpntOmniLight::_UnresolveLinks()
{
    m_oRangeListener.Unbind();
    oIEntityCpntLight::_UnresolveLinks();
}

void oCEntityCpntOmniLight::_OnActivate()
{
    oIEntityCpntLight::_OnActivate();
    // Set only while active; a change that comes earlier reaches the light through the listener's
    // value in ApplyLightSettings.
    m_oRangeListener.SetHandler(this, &OnRangeChanged);
}

void oCEntityCpntOmniLight::_OnDeactivate()
{
    m_oRangeListener.ClearHandler();
    oIEntityCpntLight::_OnDeactivate();
}

void oCEntityCpntOmniLight::OnRangeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntOmniLight*>(a_pThis)->ApplyRange(a_rValue.AsFloat());
}
