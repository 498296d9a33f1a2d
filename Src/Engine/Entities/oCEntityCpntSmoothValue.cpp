/*
 * Moves a float or a color toward a target at a given speed and publishes the result after each
 * step. Start, target and speed come from pickers in the settings; linking binds them to
 * listeners. Step reads target and speed afresh on each update, so both can change mid-move, while
 * the start is read on activation alone. Step returns false once a receiver has destroyed the
 * component, and its caller must then touch no member.
 */
#include "Engine/Entities/oCEntityCpntSmoothValue.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSmoothValueSettings, oCEntityCpntSmoothValueSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSmoothValue, oCEntityCpntSmoothValue::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntSmoothValueSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Smooth Value"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntSmoothValueSettings::oCEntityCpntSmoothValueSettings()
    : m_oStartValue(this), m_oTargetValue(this), m_oSpeed(this)
{
    // Left as they are, these defaults move a float from 0 to 1 in one second.
    m_oStartValue.m_oDefaultValue.SetFloat(0.0f);
    m_oTargetValue.m_oDefaultValue.SetFloat(1.0f);
    m_oSpeed.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntSmoothValueSettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oStartValue, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oTargetValue, nullptr))
        return false;
    // The speed comes before the type in the old layout and after it in the new one: version 1
    // reads the float, then the type; version 2 reads the type, then the speed picker. A field the
    // file lacks keeps its value, so a version 0 file leaves m_eValueType alone.
    if (uVersion < 2)
    {
        float fSpeed = 1.0f;
        if (!a_rSerializer.SerializeFloat(&fSpeed, nullptr))
            return false;
        m_oSpeed.m_oDefaultValue.SetFloat(fSpeed);
    }
    if (uVersion >= 1 && !a_rSerializer.SerializeInt32(&m_eValueType, nullptr))
        return false;
    if (uVersion >= 2 && !a_rSerializer.SerializeObject(&m_oSpeed, nullptr))
        return false;
    return uVersion < 3 || a_rSerializer.SerializeBool(&m_bUnscaledTime, nullptr);
}

bool oCEntityCpntSmoothValueSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{OldClassName, "oCEntityCpntSmoothValueSettings"}.Match(a_rContext);
}

oIMetaClass* oCEntityCpntSmoothValueSettings::GetCpntMetaClass() const
{
    return oCEntityCpntSmoothValue::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntSmoothValueSettings::CreateCpnt() const { return new oCEntityCpntSmoothValue(this); }

void oCEntityCpntSmoothValueSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oStartValue, &m_oTargetValue, &m_oSpeed})
        p->ResolveRefs();
}

void oCEntityCpntSmoothValueSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The reverse of SetOwner: the references are released before the base clears the owner.
    for (oCEntityCpntValuePicker* p : {&m_oStartValue, &m_oTargetValue, &m_oSpeed})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

namespace
{
// One channel toward its target by a_fStep; a negative step moves away,
// held within the finite floats.
float oSmoothToward(float a_fCurrent, float a_fTarget, float a_fStep)
{
    // Tested first so that a value on its target stays there even with a negative step.
    if (a_fCurrent == a_fTarget)
        return a_fCurrent;
    // Returning the target itself lets Step test for arrival with ==. From 0.9 toward 1 with a
    // step of 0.25, the gap of about 0.1 is within the step, so the result is exactly 1. A
    // negative step can't pass this test, as the distance is never below 0.
    if (std::fabs(a_fTarget - a_fCurrent) <= a_fStep)
        return a_fTarget;
    // From 0 toward 1, a step of 0.25 gives 0.25 and a step of -0.25 gives -0.25.
    const float fNext = a_fTarget - a_fCurrent >= 0.0f ? a_fCurrent + a_fStep : a_fCurrent - a_fStep;
    constexpr float fMax = std::numeric_limits<float>::max();
    return fNext > fMax ? fMax : (fNext < -fMax ? -fMax : fNext);
}
} // namespace

oCEntityCpntOutput* oCEntityCpntSmoothValue::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == ValueOutputId)
        return &m_oValueOutput;
    if (a_uId == ReachedOutputId)
        return &m_oReachedOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntSmoothValue::_ResolveLinks()
{
    const oCEntityCpntSmoothValueSettings& rSettings = Settings();
    m_oStart.Bind(m_pEntity, rSettings.m_oStartValue);
    m_oTarget.Bind(m_pEntity, rSettings.m_oTargetValue);
    m_oSpeed.Bind(m_pEntity, rSettings.m_oSpeed);
}

void oCEntityCpntSmoothValue::_UnresolveLinks()
{
    m_oStart.Unbind();
    m_oTarget.Unbind();
    m_oSpeed.Unbind();
}

void oCEntityCpntSmoothValue::_OnActivate()
{
    if (IsFloat())
        m_fCurrent = m_oStart.GetFloat();
    else
        m_oCurrentColor = m_oStart.GetValue().AsColor();
    // A receiver may destroy the component.
    if (!Step(0.0f))
        return;
    // The phase is joined last, so a component destroyed by the first publish is not registered.
    // That publish carries the unmoved start value, since a delta of 0 makes the step 0; reached
    // is true at once when start and target are equal.
    if (Settings().m_bUnscaledTime)
        _RegisterUnscaledUpdate(UnscaledPriority);
    else
        _RegisterPostUpdate(PostPriority);
}

void oCEntityCpntSmoothValue::_OnDeactivate()
{
    // Both phases are left, whichever one _OnActivate joined.
    _UnregisterPostUpdate();
    _UnregisterUnscaledUpdate();
}

bool oCEntityCpntSmoothValue::Step(float a_fDelta)
{
    m_fLastSpeed = m_oSpeed.GetFloat();
    const float fStep = m_fLastSpeed * a_fDelta;
    if (IsFloat())
    {
        m_fLastTarget = m_oTarget.GetFloat();
        m_fCurrent = oSmoothToward(m_fCurrent, m_fLastTarget, fStep);
        // A receiver may destroy the component.
        return m_oValueOutput.PublishFloat(m_fCurrent) && m_oReachedOutput.PublishBool(m_fCurrent == m_fLastTarget);
    }
    const oCColor& rTarget = m_oTarget.GetValue().AsColor();
    oCColor& rCurrent = m_oCurrentColor;
    // Every channel gets the full step, so they can land at different times: with a step of 0.25,
    // a red gap of 0.2 closes while a green gap of 1 still has 0.75 to go.
    rCurrent.m_fR = oSmoothToward(rCurrent.m_fR, rTarget.m_fR, fStep);
    rCurrent.m_fG = oSmoothToward(rCurrent.m_fG, rTarget.m_fG, fStep);
    rCurrent.m_fB = oSmoothToward(rCurrent.m_fB, rTarget.m_fB, fStep);
    rCurrent.m_fA = oSmoothToward(rCurrent.m_fA, rTarget.m_fA, fStep);
    // The union is built only when the output has receivers; the reached output is published
    // either way.
    if (m_oValueOutput.Count() != 0)
    {
        oCEntityValueUnion oValue;
        oValue.SetColor(rCurrent);
        if (!m_oValueOutput.Publish(oValue))
            return false;
    }
    // True only when all four channels equal the target.
    return m_oReachedOutput.PublishBool(rCurrent.m_fR == rTarget.m_fR && rCurrent.m_fG == rTarget.m_fG &&
                                        rCurrent.m_fB == rTarget.m_fB && rCurrent.m_fA == rTarget.m_fA);
}
