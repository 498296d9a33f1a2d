/*
 * Two blocs that call a game object method with a new float at each update: one follows a ramp,
 * the other a smooth noise around a mean. Both hold a delegate that goes through the same stages:
 * it is owned by the bloc, linked at Register, resolved again once the game has registered, and
 * unlinked at Unregister. Update computes a value only if the delegate can take a float, so an
 * unusable target makes the bloc do nothing. The noise bloc draws its timeline preview with the
 * same sampling function that it plays.
 */
#include "Engine/Cinematics/Blocs/oFloatRampMethodCineBlocs.h"

#include "Kernel/Math/oLatticeNoise.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCFloatRampMethodCineBloc, oCFloatRampMethodCineBloc::ClassId, oIFloatRampCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFloatNoiseMethodCineBloc, oCFloatNoiseMethodCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)

namespace
{
void LinkDelegate(oCGoDelegate& a_rDelegate)
{
    a_rDelegate.Link();
}

// Objects outside the cinematic's level may only exist once the game
// registered (a "level:" path keeps what the link found).
void ResolveDelegate(oCGoDelegate& a_rDelegate)
{
    a_rDelegate.m_pTarget.Resolve();
}
} // namespace

// --- ramp method ----------------------------------------------------------------

void oCFloatRampMethodCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Invoke GO method along float ramp"));
    a_pClass->SetVersion(1, 0);
    using C = oCFloatRampMethodCineBloc;
    oCreateMetaAttribute<float, C>(0x726B3C5, oSStringRef("m_fMagnitude"), oMETA_OFFSETOF(C, m_fMagnitude));
    oCreateMetaAttribute<oCGoDelegate, C>(0x726B411, oSStringRef("m_oDelegate"), oMETA_OFFSETOF(C, m_oDelegate));
}

oCFloatRampMethodCineBloc::oCFloatRampMethodCineBloc()
{
    m_oDelegate.SetOwner(this);
}

oCFloatRampMethodCineBloc::oCFloatRampMethodCineBloc(const oCFloatRampMethodCineBloc& a_rOther)
    : oIFloatRampCineBloc(a_rOther), m_fMagnitude(a_rOther.m_fMagnitude), m_oDelegate(a_rOther.m_oDelegate)
{
    // The delegate was copied from the other bloc, so its owner is set again to make it name this
    // one.
    m_oDelegate.SetOwner(this);
}

bool oCFloatRampMethodCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The order of these calls is the stored form: the ramp's part, the magnitude, then the
    // delegate.
    if (!oIFloatRampCineBloc::Serialize(s) || !s.SerializeFloat(&m_fMagnitude, nullptr) || !m_oDelegate.Serialize(s))
        return false;
    // Loading replaces the delegate's contents, so the owner is stated again afterwards.
    if (!s.IsWriting())
        m_oDelegate.SetOwner(this);
    return true;
}

void oCFloatRampMethodCineBloc::Register()
{
    oICineBloc::Register();
    LinkDelegate(m_oDelegate);
}

void oCFloatRampMethodCineBloc::OnPostGameRegister()
{
    // Second chance for a target that did not exist yet when Register linked the delegate.
    ResolveDelegate(m_oDelegate);
}

void oCFloatRampMethodCineBloc::Unregister()
{
    // The delegate lets go of its target before the base class unregisters.
    m_oDelegate.Unlink();
    oICineBloc::Unregister();
}

void oCFloatRampMethodCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    // The magnitude scales the ramp: with a magnitude of 2, a ramp value of 0.25 passes 0.5 to the
    // method.
    if (m_oDelegate.CanInvokeWithFloat())
        m_oDelegate.InvokeWithFloat(m_fMagnitude * EvaluateAtLocalTime(a_rTime.m_fLocalTime));
}

// --- noise method ---------------------------------------------------------------

void oCFloatNoiseMethodCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Invoke GO method with float noise"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCFloatNoiseMethodCineBloc;
    // Looked up once and shared by the phase and both fade durations.
    const oSUnit* pSeconds = oSUnit::Find(oSStringRef("Duration"), oSStringRef("s"));
    oCreateMetaAttribute<float, C>(0x726B3C6, oSStringRef("m_fMagnitude"), oMETA_OFFSETOF(C, m_fMagnitude));
    oCreateMetaAttribute<float, C>(0x726B3C7, oSStringRef("m_fMean"), oMETA_OFFSETOF(C, m_fMean));
    oCreateMetaAttribute<float, C>(0x726B3C8, oSStringRef("m_fFrequency"), oMETA_OFFSETOF(C, m_fFrequency));
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0x726B3C9, oSStringRef("m_fPhase"), oMETA_OFFSETOF(C, m_fPhase)),
                      pSeconds);
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0x726B3CA, oSStringRef("m_fFadeInDuration"),
                                                     oMETA_OFFSETOF(C, m_fFadeInDuration)),
                      pSeconds);
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0x726B3CB, oSStringRef("m_fFadeOutDuration"),
                                                     oMETA_OFFSETOF(C, m_fFadeOutDuration)),
                      pSeconds);
    oCreateMetaAttribute<oCGoDelegate, C>(0x726B3CC, oSStringRef("m_oDelegate"), oMETA_OFFSETOF(C, m_oDelegate));
}

oCFloatNoiseMethodCineBloc::oCFloatNoiseMethodCineBloc() : oIDurationCineBloc(1.0f)
{
    m_oDelegate.SetOwner(this);
}

oCFloatNoiseMethodCineBloc::oCFloatNoiseMethodCineBloc(const oCFloatNoiseMethodCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_fMagnitude(a_rOther.m_fMagnitude), m_fMean(a_rOther.m_fMean),
      m_fFrequency(a_rOther.m_fFrequency), m_fPhase(a_rOther.m_fPhase),
      m_fFadeInDuration(a_rOther.m_fFadeInDuration), m_fFadeOutDuration(a_rOther.m_fFadeOutDuration),
      m_oDelegate(a_rOther.m_oDelegate)
{
    m_oDelegate.SetOwner(this);
}

bool oCFloatNoiseMethodCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The mean is stored before the magnitude, unlike the order in which the fields are
    // registered; swapping the calls would exchange the two values in existing files.
    if (!oIDurationCineBloc::Serialize(s) || !s.SerializeFloat(&m_fMean, nullptr) ||
        !s.SerializeFloat(&m_fMagnitude, nullptr) || !s.SerializeFloat(&m_fFrequency, nullptr) ||
        !s.SerializeFloat(&m_fPhase, nullptr))
        return false;
    // Files of minor version 0 have no fades, and reading one leaves both members as they are.
    // Writing always includes them.
    if (s.IsWriting() || s.GetClassVersion(ClassId).m_uMinor >= 1)
        if (!s.SerializeFloat(&m_fFadeInDuration, nullptr) || !s.SerializeFloat(&m_fFadeOutDuration, nullptr))
            return false;
    if (!m_oDelegate.Serialize(s))
        return false;
    if (!s.IsWriting())
        m_oDelegate.SetOwner(this);
    return true;
}

void oCFloatNoiseMethodCineBloc::Register()
{
    oICineBloc::Register();
    LinkDelegate(m_oDelegate);
}

void oCFloatNoiseMethodCineBloc::OnPostGameRegister()
{
    ResolveDelegate(m_oDelegate);
}

void oCFloatNoiseMethodCineBloc::Unregister()
{
    m_oDelegate.Unlink();
    oICineBloc::Unregister();
}

// Magnitude and mean are parameters so that Update can pass the bloc's own values while the
// preview passes fixed ones.
float oCFloatNoiseMethodCineBloc::GetSample(float a_fLocalTime, float a_fMagnitude, float a_fMean) const
{
    const float t = a_fLocalTime;
    // The phase is subtracted after the frequency is applied, so it shifts the noise's input and
    // not the time: frequency 2, time 3 and phase 1 sample the noise at 5.
    float s = oSmoothNoise(m_fFrequency * t - m_fPhase) * a_fMagnitude;
    // Linear fades, with the fade-in winning where they overlap. With a duration of 10 and a
    // fade-out of 2, time 9 halves the noise. A fade of 0 is never divided by within the span,
    // since its test fails for times from 0 to the duration.
    if (t < m_fFadeInDuration)
        s = s * t / m_fFadeInDuration;
    else if (t > m_fDuration - m_fFadeOutDuration)
        s = s * (m_fDuration - t) / m_fFadeOutDuration;
    // The mean is added after the fades, so a faded-out sample settles on the mean and not on 0.
    return a_fMean + s;
}

void oCFloatNoiseMethodCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    if (m_oDelegate.CanInvokeWithFloat())
        m_oDelegate.InvokeWithFloat(GetSample(a_rTime.m_fLocalTime, m_fMagnitude, m_fMean));
}

void oCFloatNoiseMethodCineBloc::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Clear();
    // A duration from a file may be anything: the count is bounded before
    // the cast, and a duration that is not a positive number previews only
    // its end.
    const float fSteps = m_fDuration / 0.1f;
    // Aims at one point per 0.1 of duration. A duration of 0.55 gives 5.5 steps, so k is 5 and,
    // with the end point, six points are added. A NaN fails the comparison and leaves k at 0.
    std::uint32_t k = 0;
    if (fSteps >= 1.0f)
        k = fSteps < float(MaxPreviewPoints) ? std::uint32_t(std::floor(fSteps)) : MaxPreviewPoints;
    for (std::uint32_t i = 0; i < k; ++i)
    {
        // The step is the duration divided by k, not 0.1, so the points stay evenly spaced up to
        // the end. The loop body runs only when k is above 0, which protects the division.
        const float fTime = m_fDuration / float(k) * float(i);
        // A magnitude and mean of 0.5 centre the preview on 0.5, so noise from -1 to 1 would fill
        // the range 0 to 1 whatever the bloc's own values.
        a_rvPoints.Add(oCVec2(fTime, GetSample(fTime, 0.5f, 0.5f)));
    }
    // Added outside the loop, which stops one step short, so the preview has at least this point
    // and at most MaxPreviewPoints + 1.
    a_rvPoints.Add(oCVec2(m_fDuration, GetSample(m_fDuration, 0.5f, 0.5f)));
}
