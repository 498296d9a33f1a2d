/*
 * Plays a curve or a colour ramp over a duration and publishes the resulting value and time.
 * Activation, the update hooks through Step, and a changed time input through OnTimeChanged all
 * meet in Evaluate. It wraps or ends the time, keeps it in m_fTime, where the next Step continues,
 * and then publishes.
 */
#include "Engine/Entities/oCEntityCpntValueAnim.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueAnimSettings, oCEntityCpntValueAnimSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueAnim, oCEntityCpntValueAnim::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

namespace
{
constexpr std::int32_t AnimFloatType = 0;
constexpr std::int32_t AnimColorType = 4;
} // namespace

void oCEntityCpntValueAnimSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Value Anim"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntValueAnimSettings::oCEntityCpntValueAnimSettings()
    : m_oAmplitude(this), m_oDuration(this), m_oTime(this), m_oSpeed(this)
{
    m_oCurve.SetRange(0.0f, 1.0f);
    m_oCurve.Reset();
    m_oColorRamp.SetKey(0.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oColorRamp.SetKey(1.0f, oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    m_oColorRamp.SetRange(0.0f, 1.0f);
    m_oColorRamp.UpdateEvaluator();
    m_oAmplitude.m_oDefaultValue.SetFloat(1.0f);
    m_oDuration.m_oDefaultValue.SetFloat(2.0f);
    m_oTime.m_oDefaultValue.SetFloat(0.0f);
    m_oSpeed.m_oDefaultValue.SetFloat(1.0f);
    // A virtual call in a constructor reaches this class's override, which gives true; the base
    // constructor, which ran earlier, could not see it.
    m_bActivatedOnStart = GetDefaultActivatedOnStart();
}

bool oCEntityCpntValueAnimSettings::Serialize(oISerializer& a_rSerializer)
{
    // While writing, the version is the newest, so every check below passes and one path serves
    // both directions. A new field needs its own check and a higher VersionMinor.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !m_oCurve.Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oDuration, nullptr) || !a_rSerializer.SerializeObject(&m_oTime, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bRandomStart, nullptr) || !a_rSerializer.SerializeBool(&m_bLoop, nullptr))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeObject(&m_oSpeed, nullptr))
        return false;
    if (uVersion >= 2 && !a_rSerializer.SerializeObject(&m_oAmplitude, nullptr))
        return false;
    if (uVersion >= 3 && !a_rSerializer.SerializeObject(&m_oEndCpnt, nullptr))
        return false;
    if (uVersion >= 4 &&
        (!a_rSerializer.SerializeInt32(&m_eValueType, nullptr) || !m_oColorRamp.Serialize(a_rSerializer)))
        return false;
    return uVersion < 5 || a_rSerializer.SerializeBool(&m_bUnscaledTime, nullptr);
}

oIMetaClass* oCEntityCpntValueAnimSettings::GetCpntMetaClass() const
{
    return oCEntityCpntValueAnim::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntValueAnimSettings::CreateCpnt() const { return new oCEntityCpntValueAnim(this); }

void oCEntityCpntValueAnimSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oAmplitude, &m_oDuration, &m_oTime, &m_oSpeed})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntValueAnimSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oAmplitude, &m_oDuration, &m_oTime, &m_oSpeed})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntValueAnim::GetOutput(std::uint32_t a_uId)
{
    // The id depends on the type: a colour animation answers to 0x11493DE3 + 4 = 0x11493DE7 and
    // not to the Float id. Without settings there is no type to add, hence the null test.
    if (m_pSettings != nullptr && a_uId == ValueOutputId + std::uint32_t(Settings().m_eValueType))
        return &m_oValueOutput;
    if (a_uId == TimeOutputId)
        return &m_oTimeOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntValueAnim::_ResolveLinks()
{
    const oCEntityCpntValueAnimSettings& rSettings = Settings();
    m_oAmplitude.Bind(m_pEntity, rSettings.m_oAmplitude);
    m_oDuration.Bind(m_pEntity, rSettings.m_oDuration);
    m_oTime.Bind(m_pEntity, rSettings.m_oTime);
    m_oSpeed.Bind(m_pEntity, rSettings.m_oSpeed);
    if (!rSettings.m_bRandomStart)
    {
        // Evaluate reads the duration and the amplitude, so this has to come after the Bind calls.
        m_oTime.SetHandler(this, &OnTimeChanged);
        Evaluate(m_oTime.GetFloat());
    }
    m_pEndCpnt = rSettings.m_oEndCpnt.Resolve(m_pEntity);
}

void oCEntityCpntValueAnim::_UnresolveLinks()
{
    m_pEndCpnt = nullptr;
    m_oTime.ClearHandler();
    m_oAmplitude.Unbind();
    m_oDuration.Unbind();
    m_oTime.Unbind();
    m_oSpeed.Unbind();
}

void oCEntityCpntValueAnim::_OnActivate()
{
    const oCEntityCpntValueAnimSettings& rSettings = Settings();
    // A draw of 250 with a duration of 2 starts at 0.5. The draw ends at 999, so a random start
    // stays below a positive duration.
    const float fStart = rSettings.m_bRandomStart ? float(oRand() % 1000) * 0.001f * m_oDuration.GetFloat()
                                                  : m_oTime.GetFloat();
    // Taken before Evaluate, whose receivers may destroy the component; joining a phase after that
    // would touch freed memory.
    const oCLifeGuard oAlive(GetLife());
    Evaluate(fStart);
    if (!oAlive.IsAlive())
        return;
    if (rSettings.m_bUnscaledTime)
        _RegisterUnscaledUpdate(UnscaledPriority);
    else
        _RegisterPreUpdate(PrePriority);
}

void oCEntityCpntValueAnim::_OnDeactivate()
{
    _UnregisterPreUpdate();
    _UnregisterUnscaledUpdate();
}

void oCEntityCpntValueAnim::OnTimeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntValueAnim*>(a_pThis)->Evaluate(a_rValue.AsFloat());
}

// A negative speed plays backwards until the time falls below 0, where Evaluate asks for
// deactivation even with looping on. A speed of 0 repeats the same time.
void oCEntityCpntValueAnim::Step(float a_fDelta) { Evaluate(m_oSpeed.GetFloat() * a_fDelta + m_fTime); }

void oCEntityCpntValueAnim::Evaluate(float a_fTime)
{
    if (a_fTime < 0.0f)
    {
        RequestDeactivate();
        return;
    }
    const float fDuration = m_oDuration.GetFloat();
    // A duration that is not a number plays nothing either.
    if (!(fDuration > 0.0f))
    {
        RequestDeactivate();
        return;
    }
    const oCEntityCpntValueAnimSettings& rSettings = Settings();
    bool bFinished = false;
    // Has to come before the comparison with the duration, which is false for such a time: once
    // stored in m_fTime, it would spoil every later Step.
    if (std::isnan(a_fTime))
        a_fTime = 0.0f;
    if (a_fTime >= fDuration)
    {
        if (!rSettings.m_bLoop)
        {
            // The last evaluation lands on the duration itself, so the end of the curve is
            // published even when the step went past it.
            bFinished = true;
            a_fTime = fDuration;
        }
        else if (std::isinf(a_fTime))
            a_fTime = 0.0f;
        else
        {
            // Whole runs one at a time for ordinary times (their results are
            // the stepping's own); a remainder first past a few runs, where
            // stepping would take long or never end.
            if (a_fTime >= 4.0f * fDuration)
                a_fTime = std::fmod(a_fTime, fDuration);
            // With a duration of 2, a time of 5 steps to 3 and then 1; a time of 9 is past 4 x 2 =
            // 8, so the remainder has already made it 1.
            while (a_fTime >= fDuration)
                a_fTime -= fDuration;
        }
    }
    m_fTime = a_fTime;
    const float fX = a_fTime / fDuration;
    // The amplitude scales the Float alone: a curve y of 0.6 with an amplitude of 10 gives 6. With
    // a type other than these two, m_oValue is published as it was.
    if (rSettings.m_eValueType == AnimFloatType)
        m_oValue.SetFloat(rSettings.m_oCurve.Evaluate(fX).m_fY * m_oAmplitude.GetFloat());
    else if (rSettings.m_eValueType == AnimColorType)
        m_oValue.SetColor(rSettings.m_oColorRamp.Evaluate(fX));
    // Receivers and the end component may destroy this one.
    if (!m_oValueOutput.Publish(m_oValue) || !m_oTimeOutput.PublishFloat(a_fTime) || !bFinished)
        return;
    // Publish itself reports whether the animation survived; activating the end component does
    // not, so the request after it needs a guard.
    const oCLifeGuard oAlive(GetLife());
    oRequestEntityCpntActivate(m_pEndCpnt);
    if (oAlive.IsAlive())
        RequestDeactivate();
}
