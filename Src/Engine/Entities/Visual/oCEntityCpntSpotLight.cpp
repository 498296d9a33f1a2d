/*
 * Feeds a spot light's range and angle from the settings' two pickers, through a pair of value
 * listeners, into the scene light that the component owns. The listeners are bound when links
 * resolve and get their change handlers at activation, and the teardown steps undo this before the
 * base class undoes its own part. ApplyLightSettings pulls both values together, while the static
 * handlers push a single changed one.
 */
#include "Engine/Entities/Visual/oCEntityCpntSpotLight.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSpotLightSettings, oCEntityCpntSpotLightSettings::ClassId,
                            oIEntityCpntLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSpotLight, oCEntityCpntSpotLight::ClassId, oIEntityCpntLight,
                            oEMetaRoute::Virtual)

void oCEntityCpntSpotLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Spot Light"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntSpotLightSettings::oCEntityCpntSpotLightSettings() : m_oRangePicker(this), m_oAnglePicker(this)
{
    m_oRangePicker.m_oDefaultValue.SetFloat(10.0f);
    m_oAnglePicker.m_oDefaultValue.SetFloat(0.7853982f);
}

bool oCEntityCpntSpotLightSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing takes the current minor version without asking the serializer, so saved data has the
    // two-picker layout.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntLightSettings::Serialize(s))
        return false;
    if (uVersion >= 1)
        return s.SerializeObject(&m_oRangePicker, nullptr) && s.SerializeObject(&m_oAnglePicker, nullptr);
    // The 1.0 layout puts this locator ahead of the floats, so it must be read to reach them even
    // though its content is discarded.
    oCEntity3dNodeCpntLocatorSettings oDropped;
    float fRange = 10.0f;
    float fAngle = 0.7853982f;
    // Reading into locals leaves both pickers untouched when any of the three reads fails.
    if (!s.SerializeObject(&oDropped, nullptr) || !s.SerializeFloat(&fRange, nullptr) ||
        !s.SerializeFloat(&fAngle, nullptr))
        return false;
    m_oRangePicker.m_oDefaultValue.SetFloat(fRange);
    m_oAnglePicker.m_oDefaultValue.SetFloat(fAngle);
    return true;
}

oIMetaClass* oCEntityCpntSpotLightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntSpotLight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntSpotLightSettings::CreateCpnt() const
{
    return new oCEntityCpntSpotLight(this);
}

void oCEntityCpntSpotLightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The base part gets its owner first, and each picker names this object as owner before its
    // references are resolved.
    oIEntityCpntLightSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oRangePicker, &m_oAnglePicker})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntSpotLightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oRangePicker.ReleaseRefs();
    m_oAnglePicker.ReleaseRefs();
    oIEntityCpntLightSettings::ClearOwner(a_pOwner);
}

oCEntityCpntSpotLight::~oCEntityCpntSpotLight()
{
    // m_oLight is declared after the listeners and so is destroyed before them; unbinding here
    // ends their link before the light goes.
    m_oRangeListener.Unbind();
    m_oAngleListener.Unbind();
}

void oCEntityCpntSpotLight::ApplyLightSettings()
{
    oIEntityCpntLight::ApplyLightSettings();
    m_oLight.m_fRange = m_oRangeListener.GetFloat();
    m_oLight.m_fHalfAngle = m_oAngleListener.GetFloat();
}

void oCEntityCpntSpotLight::_ResolveLinks()
{
    oIEntityCpntLight::_ResolveLinks();
    m_oRangeListener.Bind(m_pEntity, SpotSettings().m_oRangePicker);
    m_oAngleListener.Bind(m_pEntity, SpotSettings().m_oAnglePicker);
}

void oCEntityCpntSpotLight::_UnresolveLinks()
{
    m_oRangeListener.Unbind();
    m_oAngleListener.Unbind();
    oIEntityCpntLight::_UnresolveLinks();
}

void oCEntityCpntSpotLight::_OnActivate()
{
    oIEntityCpntLight::_OnActivate();
    m_oRangeListener.SetHandler(this, &OnRangeChanged);
    m_oAngleListener.SetHandler(this, &OnAngleChanged);
}

void oCEntityCpntSpotLight::_OnDeactivate()
{
    // The handlers hold a raw pointer to this component, so they are cleared before the base part
    // deactivates.
    m_oRangeListener.ClearHandler();
    m_oAngleListener.ClearHandler();
    oIEntityCpntLight::_OnDeactivate();
}

void oCEntityCpntSpotLight::OnRangeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // a_pThis is the pointer given to SetHandler in _OnActivate, so the cast must name the same
    // class.
    static_cast<oCEntityCpntSpotLight*>(a_pThis)->m_oLight.m_fRange = a_rValue.AsFloat();
}

void oCEntityCpntSpotLight::OnAngleChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntSpotLight*>(a_pThis)->m_oLight.m_fHalfAngle = a_rValue.AsFloat();
}
