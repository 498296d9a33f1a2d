/*
 * Drives how a trail looks through pairs of classes: a settings record holds the stored values,
 * and a runtime writes them onto trails, nodes and emit points. Colour, alpha, width and UV offset
 * go onto nodes by their age, while the fade and the smooth-draw counts go onto whole trails. A
 * record is read through Serialize, which refuses floats that are not finite, and names its
 * runtime through GetRuntimeMetaClass. Some runtimes also set up an emit point as it starts, using
 * the curve or ramp at 0. Ramps and curves are read from the record on each Apply, but the
 * constant colour and the smooth-draw counts are copied in OnSettingsSet.
 */
#include "Engine/Vfx/Trails/oTrailLookEffectors.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"
#include "Engine/Vfx/Trails/oSTrail.h"
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"

#include <cmath>

// Settings classes are defined on oI3dTrailEffectorSetting and runtimes on oI3dTrailEffector, each
// under its own ClassId. A new effector needs one definition of each kind, and its settings'
// GetRuntimeMetaClass must return the matching runtime.
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorColorRampSettings, oC3dTrailEffectorColorRampSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorColorConstantSettings, oC3dTrailEffectorColorConstantSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorAlphaRampSettings, oC3dTrailEffectorAlphaRampSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorSizeRampSettings, oC3dTrailEffectorSizeRampSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorFadeWithAgeSettings, oC3dTrailEffectorFadeWithAgeSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorUvRampSettings, oC3dTrailEffectorUvRampSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorSplineDrawSettings, oC3dTrailEffectorSplineDrawSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorColorRamp, oC3dTrailEffectorColorRamp::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorColorConstant, oC3dTrailEffectorColorConstant::ClassId,
                            oI3dTrailEffector, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorAlphaRamp, oC3dTrailEffectorAlphaRamp::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorSizeRamp, oC3dTrailEffectorSizeRamp::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorFadeWithAge, oC3dTrailEffectorFadeWithAge::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorUvRamp, oC3dTrailEffectorUvRamp::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorSplineDraw, oC3dTrailEffectorSplineDraw::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)

bool oSerializeFiniteCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve)
{
    // The curve is read in full before its samples are checked, so a false result can leave the
    // new samples in a_rCurve.
    if (!a_rCurve.Serialize(a_rSerializer))
        return false;
    // Only Y is checked, since Y is the part TrailCurveAt hands to the nodes. One sample that
    // fails the bound fails the whole read.
    for (const oCVec2& r : a_rCurve.GetSamples())
        if (!oWithinTrailEffectorBound(r.m_fY))
            return false;
    return true;
}

float oTrailFadeFraction(float a_fAge, float a_fDuration)
{
    // Written as a negated test so that a NaN duration lands here too, and the division below only
    // sees a duration above 0. Without a usable duration the fade is a step: 0 for a negative age,
    // otherwise 1.
    if (!(a_fDuration > 0.0f))
        return a_fAge < 0.0f ? 0.0f : 1.0f;
    float t = a_fAge;
    // Shifts a negative age so that -(1 + duration) becomes 0 and -1 becomes the full duration.
    // Ages between -1 and 0 pass the duration and are clamped to 1 below.
    if (t < 0.0f)
        t = t + 1.0f + a_fDuration;
    const float f = t / a_fDuration;
    // Also catches a NaN age, which would fail a plain f <= 0 test and go on to the curve.
    if (!(f > 0.0f))
        return 0.0f;
    return f < 1.0f ? f : 1.0f;
}

namespace
{
float TrailCurveAt(const oCControlPointCurve& a_rCurve, float a_fX)
{
    return a_rCurve.Evaluate(a_fX).m_fY;
}

// Writes all four channels, alpha included. A colour ramp applied after an alpha ramp therefore
// replaces the alpha that one wrote.
void SetTrailNodeColour(oSTrailNode& a_rNode, const oCColor& a_c)
{
    float* pf = a_rNode.GetColour();
    pf[0] = a_c.m_fR;
    pf[1] = a_c.m_fG;
    pf[2] = a_c.m_fB;
    pf[3] = a_c.m_fA;
}

// Holds the ramp to the range 0 to 1, the span of its default keys. The constructor and the read
// both call it after the keys are in place, and the evaluator is updated last so that it follows
// the new range.
void PinTrailRampRange(oCColorRamp& a_rRamp)
{
    a_rRamp.SetRange(0.0f, 1.0f);
    a_rRamp.UpdateEvaluator();
}
} // namespace

// --- settings

oC3dTrailEffectorColorRampSettings::oC3dTrailEffectorColorRampSettings()
{
    // A new ramp starts as opaque red and ends as black with alpha 0.
    m_oColorOverAge.SetKey(0.0f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_oColorOverAge.SetKey(1.0f, oCColor(0.0f, 0.0f, 0.0f, 0.0f));
    PinTrailRampRange(m_oColorOverAge);
}

void oC3dTrailEffectorColorRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Color ramp"));
    // Its files carry version word 0 (no version was ever set).
    a_pClass->SetVersion(0, 0);
}

bool oC3dTrailEffectorColorRampSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oI3dTrailEffectorSetting::Serialize(a_rSerializer) || !m_oColorOverAge.Serialize(a_rSerializer))
        return false;
    PinTrailRampRange(m_oColorOverAge);
    // Checks each key's position as well as its four channels. Unlike the curves, the values need
    // only be finite here; they are not held to the 1e7 bound.
    for (uint32_t u = 0; u < m_oColorOverAge.GetKeyCount(); ++u)
    {
        const oCColor& c = m_oColorOverAge.GetKey(u).m_Value;
        if (!std::isfinite(m_oColorOverAge.GetKey(u).m_fX) || !std::isfinite(c.m_fR) || !std::isfinite(c.m_fG) ||
            !std::isfinite(c.m_fB) || !std::isfinite(c.m_fA))
            return false;
    }
    return true;
}

oIMetaClass* oC3dTrailEffectorColorRampSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorColorRamp::GetStaticMetaClass();
}

void oC3dTrailEffectorColorConstantSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dTrailEffectorColorConstantSettings;
    a_pClass->SetLabel(oSStringRef("Color constant"));
    // Its files carry version word 0 (no version was ever set).
    a_pClass->SetVersion(0, 0);
    // The one member this code registers by name and offset. The name is a string, so renaming the
    // member does not change it by itself.
    oCreateMetaAttribute<oCColor, C>(0, "m_oColor", oMETA_OFFSETOF(C, m_oColor));
}

bool oC3dTrailEffectorColorConstantSettings::Serialize(oISerializer& a_rSerializer)
{
    // The colour is read before it is tested, so a failed read can leave the bad value in the
    // record. A finite value of any size passes here; OnSettingsSet bounds the copy that the
    // runtime uses.
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeVec4(a_rSerializer, m_oColor) &&
           std::isfinite(m_oColor.m_fR) && std::isfinite(m_oColor.m_fG) && std::isfinite(m_oColor.m_fB) &&
           std::isfinite(m_oColor.m_fA);
}

oIMetaClass* oC3dTrailEffectorColorConstantSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorColorConstant::GetStaticMetaClass();
}

oC3dTrailEffectorAlphaRampSettings::oC3dTrailEffectorAlphaRampSettings()
{
    m_oAlphaOverAge.ResetToOne();
}

void oC3dTrailEffectorAlphaRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Alpha ramp"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorAlphaRampSettings::Serialize(oISerializer& a_rSerializer)
{
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteCurve(a_rSerializer, m_oAlphaOverAge);
}

oIMetaClass* oC3dTrailEffectorAlphaRampSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorAlphaRamp::GetStaticMetaClass();
}

oC3dTrailEffectorSizeRampSettings::oC3dTrailEffectorSizeRampSettings()
{
    m_oSizeOverAge.ResetToOne();
}

void oC3dTrailEffectorSizeRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Size ramp"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorSizeRampSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order of the chain is the order in the stream: base part, curve, then factor. It stops
    // at the first failure, and the members after that keep their old values.
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteCurve(a_rSerializer, m_oSizeOverAge) &&
           oSerializeFiniteFloat(a_rSerializer, m_fSizeFactor);
}

oIMetaClass* oC3dTrailEffectorSizeRampSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorSizeRamp::GetStaticMetaClass();
}

oC3dTrailEffectorFadeWithAgeSettings::oC3dTrailEffectorFadeWithAgeSettings()
{
    m_oFadeOverTime.Reset();
}

void oC3dTrailEffectorFadeWithAgeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Fade with age"));
    a_pClass->SetVersion(1, 0);
}

// A duration of 0 or below passes this read, because oTrailFadeFraction has a case for it.
bool oC3dTrailEffectorFadeWithAgeSettings::Serialize(oISerializer& a_rSerializer)
{
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteCurve(a_rSerializer, m_oFadeOverTime) &&
           oSerializeFiniteFloat(a_rSerializer, m_fFadeDuration);
}

oIMetaClass* oC3dTrailEffectorFadeWithAgeSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorFadeWithAge::GetStaticMetaClass();
}

oC3dTrailEffectorUvRampSettings::oC3dTrailEffectorUvRampSettings()
{
    // Both curves start as a constant 1, so a new record adds 1 to the U and the V offset at every
    // age.
    m_oUOverAge.ResetToOne();
    m_oVOverAge.ResetToOne();
}

void oC3dTrailEffectorUvRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UV ramp"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorUvRampSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The offset pair has to be finite but, unlike the two curves, is not held to the bound. The
    // random flag comes last in the stream.
    return oI3dTrailEffectorSetting::Serialize(s) && oSerializeFiniteCurve(s, m_oUOverAge) &&
           oSerializeFiniteCurve(s, m_oVOverAge) && oSerializeVec2(s, m_v2Offset) &&
           std::isfinite(m_v2Offset.m_fX) && std::isfinite(m_v2Offset.m_fY) &&
           s.SerializeBool(&m_bRandomOffset, nullptr);
}

oIMetaClass* oC3dTrailEffectorUvRampSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorUvRamp::GetStaticMetaClass();
}

void oC3dTrailEffectorSplineDrawSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Smooth Draw (De Casteljau)"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorSplineDrawSettings::Serialize(oISerializer& a_rSerializer)
{
    // Maximum points come before subdivisions in the stream, and no key is passed for either, so
    // swapping the two reads would swap the values. The base class's Serialize is not called for
    // this record, unlike the others here.
    return a_rSerializer.SerializeUInt32(&m_uMaxPoints, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uSubdivisions, nullptr);
}

oIMetaClass* oC3dTrailEffectorSplineDrawSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorSplineDraw::GetStaticMetaClass();
}

// --- runtimes

void oC3dTrailEffectorColorRamp::OnEmitPointStarted(oCTrailEmitPoint& a_rPoint)
{
    // Gives the emit point the colour of age 0 at once, rather than leaving it with whatever
    // colour it had before.
    SetTrailNodeColour(a_rPoint, static_cast<const oC3dTrailEffectorColorRampSettings*>(m_pSettings)->m_oColorOverAge.Evaluate(0.0f));
}

void oC3dTrailEffectorColorRamp::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    const oCColorRamp& rRamp = static_cast<const oC3dTrailEffectorColorRampSettings*>(m_pSettings)->m_oColorOverAge;
    // Each node's age is worked out against the life time of its own trail, so trails with
    // different life times can share one ramp.
    oForEachTrailNode(a_rTank, [&](const oSTrail& rTrail, oSTrailNode& rNode) {
        SetTrailNodeColour(rNode, rRamp.Evaluate(NodeAge(rNode.GetLife(), rTrail.m_fLifeTime)));
    });
}

void oC3dTrailEffectorColorConstant::OnSettingsSet()
{
    oI3dTrailEffector::OnSettingsSet();
    // The tools write the colour without the reader's check: held to the
    // effectors' bound, so no new trail takes a colour that is not finite.
    m_oCachedColour = oI3dParticleEffectorSetting::Bounded(
        static_cast<const oC3dTrailEffectorColorConstantSettings*>(m_pSettings)->m_oColor);
}

void oC3dTrailEffectorColorConstant::OnEmitPointStarted(oCTrailEmitPoint& a_rPoint)
{
    // Uses the cached copy, so an edit to the record shows only after OnSettingsSet has run again,
    // and then on points started from that time on.
    SetTrailNodeColour(a_rPoint, m_oCachedColour);
}

void oC3dTrailEffectorAlphaRamp::OnEmitPointStarted(oCTrailEmitPoint& a_rPoint)
{
    a_rPoint.GetColour()[3] = TrailCurveAt(static_cast<const oC3dTrailEffectorAlphaRampSettings*>(m_pSettings)->m_oAlphaOverAge, 0.0f);
}

void oC3dTrailEffectorAlphaRamp::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    const oCControlPointCurve& rCurve = static_cast<const oC3dTrailEffectorAlphaRampSettings*>(m_pSettings)->m_oAlphaOverAge;
    oForEachTrailNode(a_rTank, [&](const oSTrail& rTrail, oSTrailNode& rNode) {
        // Replaces channel 3 and leaves the other three, so a colour set by another effector keeps
        // its red, green and blue.
        rNode.GetColour()[3] = TrailCurveAt(rCurve, NodeAge(rNode.GetLife(), rTrail.m_fLifeTime));
    });
}

void oC3dTrailEffectorSizeRamp::OnEmitPointStarted(oCTrailEmitPoint& a_rPoint)
{
    const auto& r = *static_cast<const oC3dTrailEffectorSizeRampSettings*>(m_pSettings);
    // Same product as in Apply, taken at age 0; a change to one formula must be made in the other,
    // or the width would jump between the two.
    a_rPoint.SetWidth(TrailCurveAt(r.m_oSizeOverAge, 0.0f) * r.m_fSizeFactor * a_rPoint.GetBaseWidth());
}

void oC3dTrailEffectorSizeRamp::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    const auto& r = *static_cast<const oC3dTrailEffectorSizeRampSettings*>(m_pSettings);
    oForEachTrailNode(a_rTank, [&](const oSTrail& rTrail, oSTrailNode& rNode) {
        // Scales the base width and not the current width, so the result does not build up from
        // frame to frame. A curve value of 0.5, a factor of 4 and a base width of 0.1 give 0.2 on
        // every pass.
        rNode.SetWidth(TrailCurveAt(r.m_oSizeOverAge, NodeAge(rNode.GetLife(), rTrail.m_fLifeTime)) * r.m_fSizeFactor *
                       rNode.GetBaseWidth());
    });
}

void oC3dTrailEffectorFadeWithAge::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    const auto& r = *static_cast<const oC3dTrailEffectorFadeWithAgeSettings*>(m_pSettings);
    // Works on the trail's own alpha and leaves the nodes' colours alone. The value is replaced,
    // not multiplied, so with two fades on one tank the later one decides.
    for (oSTrail* pTrail : a_rTank.GetTrails())
        pTrail->m_fAlpha = TrailCurveAt(r.m_oFadeOverTime, oTrailFadeFraction(pTrail->m_fAge, r.m_fFadeDuration));
}

void oC3dTrailEffectorUvRamp::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    const auto& r = *static_cast<const oC3dTrailEffectorUvRampSettings*>(m_pSettings);
    // The pair has two meanings. Without the random flag, X is the offset for U and Y the offset
    // for V; with it, X and Y are the two ends of one range used for both.
    const float fLo = r.m_v2Offset.m_fX, fHi = r.m_v2Offset.m_fY;
    oForEachTrailNode(a_rTank, [&](const oSTrail& rTrail, oSTrailNode& rNode) {
        const float x = NodeAge(rNode.GetLife(), rTrail.m_fLifeTime);
        float fU = fLo, fV = fHi;
        if (r.m_bRandomOffset)
        {
            // Draws afresh for every node on every Apply, so the offsets change from frame to
            // frame. With the pair (1, 3), a draw of 0.25 gives 1.5. V is drawn before U, and
            // swapping the lines would give each the other's draw.
            fV = fLo + DrawUnit() * (fHi - fLo);
            fU = fLo + DrawUnit() * (fHi - fLo);
        }
        rNode.SetUvOffset(TrailCurveAt(r.m_oUOverAge, x) + fU, TrailCurveAt(r.m_oVOverAge, x) + fV);
    });
}

void oC3dTrailEffectorSplineDraw::OnSettingsSet()
{
    oI3dTrailEffector::OnSettingsSet();
    const auto& r = *static_cast<const oC3dTrailEffectorSplineDrawSettings*>(m_pSettings);
    // Apply works from these copies, so a change to the counts in the record takes effect only
    // when OnSettingsSet runs again.
    m_uSubdivisions = r.m_uSubdivisions;
    m_uMaxPoints = r.m_uMaxPoints;
}

void oC3dTrailEffectorSplineDraw::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    for (oSTrail* pTrail : a_rTank.GetTrails())
    {
        // Set on every trail in the tank on each Apply, so trails added since the last pass are
        // covered too. This method never sets the flag back to false.
        pTrail->m_bSmoothDraw = true;
        pTrail->m_uSmoothSubdivisions = m_uSubdivisions;
        pTrail->m_uSmoothMaxPoints = m_uMaxPoints;
    }
}
