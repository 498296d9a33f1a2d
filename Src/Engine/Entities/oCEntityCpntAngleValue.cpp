/*
 * Runs an angle that turns at a given speed and publishes it with its sine and cosine, both plain
 * and mapped to 0..1. The settings hold the start angle and the speed as value pickers and create
 * the component, which follows both through listeners bound in _ResolveLinks. Those must be bound
 * before _OnActivate, which takes the start angle, publishes once and registers for the
 * pre-update. From then on Step advances and wraps the angle and publishes again.
 */
#include "Engine/Entities/oCEntityCpntAngleValue.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAngleValueSettings, oCEntityCpntAngleValueSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAngleValue, oCEntityCpntAngleValue::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntAngleValueSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Angle Value"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntAngleValueSettings::oCEntityCpntAngleValueSettings() : m_oStartAngle(this), m_oAngularSpeed(this)
{
    m_oStartAngle.m_oDefaultValue.SetFloat(0.0f);
    // Half a turn per unit of time delta, in radians, so by default a full turn takes 2 units.
    m_oAngularSpeed.m_oDefaultValue.SetFloat(3.14159274f);
}

bool oCEntityCpntAngleValueSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oStartAngle, nullptr) &&
           a_rSerializer.SerializeObject(&m_oAngularSpeed, nullptr);
}

oIMetaClass* oCEntityCpntAngleValueSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAngleValue::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAngleValueSettings::CreateCpnt() const { return new oCEntityCpntAngleValue(this); }

void oCEntityCpntAngleValueSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The pickers belong to these settings, not to the entity settings passed in, and get that
    // owner before their references are resolved. ClearOwner goes the opposite way, releasing the
    // references before the base call.
    for (oCEntityCpntValuePicker* p : {&m_oStartAngle, &m_oAngularSpeed})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntAngleValueSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oStartAngle, &m_oAngularSpeed})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntAngleValue::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case AngleOutputId:
        return &m_oAngleOutput;
    case SineOutputId:
        return &m_oSineOutput;
    case CosineOutputId:
        return &m_oCosineOutput;
    case UnitSineOutputId:
        return &m_oUnitSineOutput;
    case UnitCosineOutputId:
        return &m_oUnitCosineOutput;
    default:
        // Ids not listed here may still belong to the base class.
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntAngleValue::_ResolveLinks()
{
    m_oStart.Bind(m_pEntity, Settings().m_oStartAngle);
    m_oSpeed.Bind(m_pEntity, Settings().m_oAngularSpeed);
}

void oCEntityCpntAngleValue::_UnresolveLinks()
{
    m_oStart.Unbind();
    m_oSpeed.Unbind();
}

void oCEntityCpntAngleValue::_OnActivate()
{
    // The start angle is read at activation, so a later change of it does not move a running
    // angle, and activating again starts over.
    m_fAngle = m_oStart.GetFloat();
    // If any output reports false, the component does not register for updates.
    if (Publish())
        _RegisterPreUpdate(PrePriority);
}

void oCEntityCpntAngleValue::_OnDeactivate() { _UnregisterPreUpdate(); }

float oCEntityCpntAngleValue::WrapAngle(float a_fAngle)
{
    // NaN and infinity become 0; an infinite angle would never leave the loops below.
    if (!std::isfinite(a_fAngle))
        return 0.0f;
    // Whole turns one at a time for ordinary angles (their results are the
    // stepping's own); a remainder first past four turns, where stepping
    // would take long or never end.
    if (std::fabs(a_fAngle) > 4.0f * TwoPi)
        a_fAngle = std::fmod(a_fAngle, TwoPi);
    // fmod keeps the sign, so a negative angle still needs this loop: -30 leaves about -4.867 and
    // ends at about 1.416. It runs before the upper check because a tiny negative such as -1e-9
    // plus TwoPi can round to TwoPi itself, which the next loop brings to 0.
    while (a_fAngle < 0.0f)
        a_fAngle += TwoPi;
    while (a_fAngle >= TwoPi)
        a_fAngle -= TwoPi;
    return a_fAngle;
}

void oCEntityCpntAngleValue::Step(float a_fDelta)
{
    // From angle 6 at speed 3.1416, a delta of 0.5 gives 7.571, wrapped to about 1.288. A negative
    // speed turns backwards and wraps from 0 to just under a full turn.
    m_fAngle = WrapAngle(m_fAngle + m_oSpeed.GetFloat() * a_fDelta);
    (void)Publish(); // nothing follows
}

bool oCEntityCpntAngleValue::Publish()
{
    const float fSine = float(std::sin(double(m_fAngle)));
    const float fCosine = float(std::cos(double(m_fAngle)));
    // The outputs go out in this order, and the first false skips the rest. The unit outputs map
    // -1, 0 and 1 to 0, 0.5 and 1.
    return m_oAngleOutput.PublishFloat(m_fAngle) && m_oSineOutput.PublishFloat(fSine) &&
           m_oCosineOutput.PublishFloat(fCosine) && m_oUnitSineOutput.PublishFloat((fSine + 1.0f) * 0.5f) &&
           m_oUnitCosineOutput.PublishFloat((fCosine + 1.0f) * 0.5f);
}
