/*
 * Changes the beams of one frame in place, after the emitters have rebuilt them. The ramps, the uv
 * offset and the fade write into the points; the random offset and the oscillation add to each
 * beam's start and end offsets. Each effector is a pair: a setting that checks its values as they
 * are serialized, and a runtime that reads that setting in Apply and keeps its own timers. Start
 * resets those timers and has to run before the first Apply, which advances them by the frame's
 * time step.
 */
#include "Engine/Vfx/Beams/oC3dBeamEffectors.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cmath>

// Defines both halves of an effector from one name: Name##Setting is the stored half, and its
// GetRuntimeMetaClass links it to the runtime class Name. The header has to declare both classes
// under exactly these names.
#define oBEAM_EFFECTOR_PAIR(Name, Label)                                                                         \
    oMETA_CLASS_DEFINE_CONCRETE(Name##Setting, Name##Setting::ClassId, oI3dBeamEffectorSetting,                   \
                                oEMetaRoute::Virtual)                                                            \
    oMETA_CLASS_DEFINE_CONCRETE(Name, Name::ClassId, oI3dBeamEffector, oEMetaRoute::Virtual)                     \
    void Name##Setting::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef(Label)); }        \
    oIMetaClass* Name##Setting::GetRuntimeMetaClass() const { return Name::GetStaticMetaClass(); }

oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorColorRamp, "Color ramp")
oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorAlphaRamp, "Alpha ramp")
oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorSizeRamp, "Size ramp")
oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorUvOffset, "Uv offset")
oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorFade, "Fade in and out")
oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorRandomOffset, "Random offset")
oBEAM_EFFECTOR_PAIR(oC3dBeamEffectorOscillation, "Oscillation offset")

#undef oBEAM_EFFECTOR_PAIR

namespace
{
// The cast is unchecked: each runtime has to name the setting class it is paired with, and a
// setting has to be present, since the pointer is dereferenced.
template <class TSetting> const TSetting& SettingOf(const oIRsRuntime& a_rRuntime)
{
    return *static_cast<const TSetting*>(a_rRuntime.GetSettings());
}

// Calls a_fn(point, t) for every point of every beam, t being the point's
// place along its beam.
template <class TFn> void ForEachPointAlong(const oSBeamUpdateContext& a_rContext, TFn a_fn)
{
    oCBeamGraphic3dObject& rObject = *a_rContext.m_pGraphicObject;
    for (std::uint32_t b = 0; b < rObject.GetBeamCount(); ++b)
    {
        oCTVector<oCBeamPoint>& rv = rObject.GetBeam(b).m_voPoints;
        if (rv.IsEmpty())
            continue;
        // A copy, because the callback may change every point, the last one included, while the
        // length used for t has to stay the same for the whole walk. On a beam of length 10, a
        // point at distance 2.5 gets t = 0.25.
        const oCBeamPoint oLast = rv[rv.Count() - 1];
        for (oCBeamPoint& r : rv)
            a_fn(r, r.RelativePosition(oLast));
    }
}

// Linear congruential step that wraps modulo 2^32; bits 16 to 30 of the new state are scaled by
// about 1/32767 into 0 to 1, both ends included. State 1 becomes 2745024, whose upper bits give
// 41, so the result is about 0.00125.
float Unit(std::uint32_t& a_ruState)
{
    a_ruState = a_ruState * 214013u + 2531011u;
    return float((a_ruState >> 16) & 0x7FFFu) * 3.0518509e-5f;
}

// Equal bounds return that bound but still advance the state, so later draws do not depend on
// whether a range is empty.
float Draw(std::uint32_t& a_ruState, float a_fLo, float a_fHi)
{
    return a_fLo + (a_fHi - a_fLo) * Unit(a_ruState);
}

// Centred on zero with those half extents: z, then y, then x.
oCVec3 DrawInBox(std::uint32_t& a_ruState, const oCVec3& a_v3Half)
{
    oCVec3 v;
    // The draws share one state, so another axis order would give other offsets from the same
    // seed.
    v.m_fZ = Draw(a_ruState, -a_v3Half.m_fZ, a_v3Half.m_fZ);
    v.m_fY = Draw(a_ruState, -a_v3Half.m_fY, a_v3Half.m_fY);
    v.m_fX = Draw(a_ruState, -a_v3Half.m_fX, a_v3Half.m_fX);
    return v;
}

// The beam effectors hold their stored values to the particle effectors'
// bound (+/- 1e7, finite): offsets drawn in a range past it, or a size
// multiplied by a curve past it, overflow a point's place or size.
using oBound = oI3dParticleEffectorSetting;

bool SerializeBoundedCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve)
{
    // The check follows the serialize call, so a curve that is refused has already been loaded;
    // only the false result reports it.
    return a_rCurve.Serialize(a_rSerializer) && oBound::IsFiniteCurve(a_rCurve);
}

bool SerializeBoundedVec2(oISerializer& a_rSerializer, oCVec2& a_rv2Value)
{
    return oBound::SerializeFinite(a_rSerializer, a_rv2Value.m_fX) &&
           oBound::SerializeFinite(a_rSerializer, a_rv2Value.m_fY);
}

bool SerializeRangedInt(oISerializer& a_rSerializer, std::int32_t& a_riValue, std::int32_t a_iMax)
{
    // Works on a local so that a failed or out-of-range read leaves the member as it was. Both
    // ends are allowed: with a maximum of 2, the values 0, 1 and 2 pass and 3 fails.
    std::int32_t i = a_riValue;
    if (!a_rSerializer.SerializeInt32(&i, nullptr) || i < 0 || i > a_iMax)
        return false;
    a_riValue = i;
    return true;
}
} // namespace

// ---- Along-beam effectors ----

oC3dBeamEffectorColorRampSetting::oC3dBeamEffectorColorRampSetting()
{
    m_oColorAlongBeam.SetRange(0.0f, 1.0f);
    m_oColorAlongBeam.SetKey(0.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oColorAlongBeam.SetKey(1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool oC3dBeamEffectorColorRampSetting::Serialize(oISerializer& a_rSerializer)
{
    return oI3dBeamEffectorSetting::Serialize(a_rSerializer) && m_oColorAlongBeam.Serialize(a_rSerializer) &&
           oBound::IsFiniteRamp(m_oColorAlongBeam);
}

void oC3dBeamEffectorColorRamp::Apply(const oSBeamUpdateContext& a_rContext)
{
    const oCColorRamp& rRamp = SettingOf<oC3dBeamEffectorColorRampSetting>(*this).m_oColorAlongBeam;
    // Replaces alpha as well as colour, so an alpha ramp or fade placed earlier in the group loses
    // its result.
    ForEachPointAlong(a_rContext, [&](oCBeamPoint& r, float t) {
        const oCColor c = rRamp.Evaluate(t);
        r.m_afColour[0] = c.m_fR;
        r.m_afColour[1] = c.m_fG;
        r.m_afColour[2] = c.m_fB;
        r.m_afColour[3] = c.m_fA;
    });
}

bool oC3dBeamEffectorAlphaRampSetting::Serialize(oISerializer& a_rSerializer)
{
    return oI3dBeamEffectorSetting::Serialize(a_rSerializer) && SerializeBoundedCurve(a_rSerializer, m_oAlphaAlongBeam);
}

void oC3dBeamEffectorAlphaRamp::Apply(const oSBeamUpdateContext& a_rContext)
{
    const oCControlPointCurve& rCurve = SettingOf<oC3dBeamEffectorAlphaRampSetting>(*this).m_oAlphaAlongBeam;
    ForEachPointAlong(a_rContext, [&](oCBeamPoint& r, float t) { r.m_afColour[3] = rCurve.Evaluate(t).m_fY; });
}

bool oC3dBeamEffectorSizeRampSetting::Serialize(oISerializer& a_rSerializer)
{
    return oI3dBeamEffectorSetting::Serialize(a_rSerializer) && SerializeBoundedCurve(a_rSerializer, m_oSizeAlongBeam);
}

void oC3dBeamEffectorSizeRamp::Apply(const oSBeamUpdateContext& a_rContext)
{
    const oCControlPointCurve& rCurve = SettingOf<oC3dBeamEffectorSizeRampSetting>(*this).m_oSizeAlongBeam;
    // Multiplying lets several size ramps combine: size 2 under a curve value of 0.5 becomes 1. It
    // relies on the emitters setting the size afresh each frame, or the factor would build up.
    ForEachPointAlong(a_rContext, [&](oCBeamPoint& r, float t) { r.m_fSize *= rCurve.Evaluate(t).m_fY; });
}

bool oC3dBeamEffectorUvOffsetSetting::Serialize(oISerializer& a_rSerializer)
{
    return oI3dBeamEffectorSetting::Serialize(a_rSerializer) && SerializeBoundedCurve(a_rSerializer, m_oUAlongBeam) &&
           SerializeBoundedCurve(a_rSerializer, m_oVAlongBeam);
}

void oC3dBeamEffectorUvOffset::Apply(const oSBeamUpdateContext& a_rContext)
{
    const auto& rSetting = SettingOf<oC3dBeamEffectorUvOffsetSetting>(*this);
    ForEachPointAlong(a_rContext, [&](oCBeamPoint& r, float t) {
        r.m_v2UvOffset = oCVec2(rSetting.m_oUAlongBeam.Evaluate(t).m_fY, rSetting.m_oVAlongBeam.Evaluate(t).m_fY);
    });
}

// ---- Fade ----

bool oC3dBeamEffectorFadeSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    return oI3dBeamEffectorSetting::Serialize(s) && oBound::SerializeFinite(s, m_fFadeInTime) &&
           oBound::SerializeFinite(s, m_fFadeOutTime) && SerializeRangedInt(s, m_eFadeType, oBEAM_FADE_SLIDE);
}

void oC3dBeamEffectorFade::Start(const oSBeamUpdateContext& /*a_rContext*/)
{
    // While this is false IsFinished stays false, so the end of the fade-in never ends the effect.
    m_bFinished = false;
    m_fTimer = 0.0f;
    m_bFadingIn = true;
    m_bFadingOut = false;
}

void oC3dBeamEffectorFade::RequestStop()
{
    m_bFinished = true;
    // Both fades share the timer, so it restarts here. The fade-out runs from alpha 1 however far
    // the fade-in had come, and another request begins it again.
    m_fTimer = 0.0f;
    m_bFadingIn = false;
    m_bFadingOut = true;
}

bool oC3dBeamEffectorFade::IsFinished() const
{
    // Written as a negated less-than so that a comparison with NaN counts as finished; a plain >=
    // would keep the effect waiting forever.
    return m_bFinished && !(m_fTimer < SettingOf<oC3dBeamEffectorFadeSetting>(*this).m_fFadeOutTime);
}

void oC3dBeamEffectorFade::Apply(const oSBeamUpdateContext& a_rContext)
{
    // Between the fades the points keep the alpha that the emitters and earlier effectors gave
    // them.
    if (!m_bFadingIn && !m_bFadingOut)
        return;
    const auto& rSetting = SettingOf<oC3dBeamEffectorFadeSetting>(*this);
    m_fTimer += a_rContext.m_fDeltaTime;
    // A fade time of 0 clears its flag here on the first update, before it could become the
    // divisor.
    m_bFadingIn = m_bFadingIn && m_fTimer < rSetting.m_fFadeInTime;
    m_bFadingOut = m_bFadingOut && m_fTimer < rSetting.m_fFadeOutTime;
    float fFrom, fTo, D;
    if (m_bFadingIn)
        fFrom = 0.0f, fTo = 1.0f, D = rSetting.m_fFadeInTime;
    else if (m_bFadingOut)
        fFrom = 1.0f, fTo = 0.0f, D = rSetting.m_fFadeOutTime;
    else
        return;
    // An active fade has its timer below D, so with a timer that is not negative D is above 0 and
    // f lies from 0 up to but not including 1.
    const float f = m_fTimer / D;
    oCBeamGraphic3dObject& rObject = *a_rContext.m_pGraphicObject;
    for (std::uint32_t b = 0; b < rObject.GetBeamCount(); ++b)
    {
        oCTVector<oCBeamPoint>& rv = rObject.GetBeam(b).m_voPoints;
        if (rSetting.m_eFadeType != oBEAM_FADE_SLIDE)
        {
            // A quarter of the way through, a fade-in gives every point alpha 0.25 and a fade-out
            // 0.75.
            for (oCBeamPoint& r : rv)
                r.m_afColour[3] = (1.0f - f) * fFrom + f * fTo;
            continue;
        }
        const std::uint32_t n = rv.Count();
        if (n < 2)
            continue;
        const float fFront = f * rv[n - 1].m_fDistance;
        // Ends as the last point behind the front, which relies on distances rising along the
        // beam. With f = 0 no point is behind and k stays 0.
        std::uint32_t k = 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            const bool bBehind = rv[i].m_fDistance < fFront;
            rv[i].m_afColour[3] = bBehind ? fTo : fFrom;
            if (bBehind)
                k = i;
        }
        // The point at the front blends towards the next one; a last point
        // behind the front or two points at one distance have no blend.
        if (k + 1 < n && rv[k + 1].m_fDistance > rv[k].m_fDistance)
        {
            // Fading in with f = 0.5 and points at 0, 4 and 10, the front is at 5 and k = 1; g =
            // (5 - 4) / 6, so the middle point gets alpha of about 0.17 instead of 1, while the
            // first has 1 and the last 0.
            const float g = (fFront - rv[k].m_fDistance) / (rv[k + 1].m_fDistance - rv[k].m_fDistance);
            rv[k].m_afColour[3] = (1.0f - g) * fFrom + g * fTo;
        }
    }
}

// ---- Random offset ----

bool oC3dBeamEffectorRandomOffsetSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    return oI3dBeamEffectorSetting::Serialize(s) && oBound::SerializeFinite(s, m_v3StartOffsetRange) &&
           oBound::SerializeFinite(s, m_v3EndOffsetRange) && SerializeBoundedVec2(s, m_v2RedrawDelay);
}

void oC3dBeamEffectorRandomOffset::Start(const oSBeamUpdateContext& /*a_rContext*/)
{
    m_bFinished = false;
    m_v3CurrentStartOffset = oCVec3();
    m_v3CurrentEndOffset = oCVec3();
    // Without a random state Apply never draws either, so both offsets stay zero.
    if (HasRandomState())
    {
        const oCVec2& rDelay = SettingOf<oC3dBeamEffectorRandomOffsetSetting>(*this).m_v2RedrawDelay;
        m_fTimer = Draw(*GetRandomState(), rDelay.m_fX, rDelay.m_fY);
    }
}

void oC3dBeamEffectorRandomOffset::Apply(const oSBeamUpdateContext& a_rContext)
{
    const auto& rSetting = SettingOf<oC3dBeamEffectorRandomOffsetSetting>(*this);
    m_fTimer -= a_rContext.m_fDeltaTime;
    // At most one draw is made per update, however long the step, and the new delay replaces any
    // overrun. A delay range of 0 to 0 redraws at every update.
    if (HasRandomState() && m_fTimer <= 0.0f)
    {
        std::uint32_t& ruState = *GetRandomState();
        m_v3CurrentStartOffset = DrawInBox(ruState, rSetting.m_v3StartOffsetRange);
        m_v3CurrentEndOffset = DrawInBox(ruState, rSetting.m_v3EndOffsetRange);
        m_fTimer = Draw(ruState, rSetting.m_v2RedrawDelay.m_fX, rSetting.m_v2RedrawDelay.m_fY);
    }
    oCBeamGraphic3dObject& rObject = *a_rContext.m_pGraphicObject;
    for (std::uint32_t b = 0; b < rObject.GetBeamCount(); ++b)
    {
        oSBeam& rBeam = rObject.GetBeam(b);
        // Added again at every update, since the effect resets the beam offsets each frame; adding
        // lets several offset effectors sum up.
        rBeam.m_v3StartOffset += m_v3CurrentStartOffset;
        rBeam.m_v3EndOffset += m_v3CurrentEndOffset;
    }
}

// ---- Oscillation ----

bool oC3dBeamEffectorOscillationSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The period is stored before the axis, unlike the order in which the members are declared.
    return oI3dBeamEffectorSetting::Serialize(s) && SerializeBoundedCurve(s, m_oOffsetOverPeriod) &&
           oBound::SerializeFinite(s, m_fPeriod) && SerializeRangedInt(s, m_eAxis, 2) &&
           s.SerializeBool(&m_bOnStart, nullptr);
}

void oC3dBeamEffectorOscillation::Start(const oSBeamUpdateContext& /*a_rContext*/)
{
    m_fPhaseTime = 0.0f;
    m_bFinished = false;
}

void oC3dBeamEffectorOscillation::Apply(const oSBeamUpdateContext& a_rContext)
{
    const auto& rSetting = SettingOf<oC3dBeamEffectorOscillationSetting>(*this);
    const float P = rSetting.m_fPeriod;
    // The negated test also turns away a period that is NaN.
    if (!(P > 0.0f))
        return;
    m_fPhaseTime += a_rContext.m_fDeltaTime;
    // An infinite or NaN phase would survive every later addition, and fmod of infinity is NaN.
    if (!std::isfinite(m_fPhaseTime))
        m_fPhaseTime = 0.0f;
    else if (m_fPhaseTime > P)
    {
        // Wrapped in one step, however many periods passed; a whole number
        // of periods lands on P, as repeated subtraction would.
        const float fRest = std::fmod(m_fPhaseTime, P);
        // With P = 2, a phase of 5 wraps to 1, while a phase of 4 leaves no rest and becomes 2,
        // which reads the end of the curve.
        m_fPhaseTime = fRest > 0.0f ? fRest : P;
    }
    const float u = m_fPhaseTime / P;
    // Keys out of order (a damaged file's) make the curve's blend reach far
    // past their values; an offset past the bound, added to the next frame's
    // tangents times the beam's length, would make its path's lengths
    // infinite: the offset is held to the bound its keys are.
    const float v = oBound::Bounded(rSetting.m_oOffsetOverPeriod.Evaluate(u).m_fY);
    // Serialize admits 0 to 2 only, so the last branch stands for Z.
    const oCVec3 A = rSetting.m_eAxis == 0 ? oCVec3(1.0f, 0.0f, 0.0f)
                                           : (rSetting.m_eAxis == 1 ? oCVec3(0.0f, 1.0f, 0.0f) : oCVec3(0.0f, 0.0f, 1.0f));
    oCBeamGraphic3dObject& rObject = *a_rContext.m_pGraphicObject;
    for (std::uint32_t b = 0; b < rObject.GetBeamCount(); ++b)
    {
        oSBeam& rBeam = rObject.GetBeam(b);
        // One value serves all beams, so they swing in step.
        if (rSetting.m_bOnStart)
            rBeam.m_v3StartOffset += A * v;
        else
            rBeam.m_v3EndOffset += A * v;
    }
}
