/*
 * Gives particle effector kinds their common groundwork: how their values are stored and kept
 * within MaxValue, and the helpers their running side uses. A value from a file is tested and
 * refused when out of bounds, while one written in memory is clamped through Bounded where it is
 * used. Settings hold the stored values; runtimes copy the active flag from them in OnSettingsSet
 * and draw random numbers from a state word of their thread unless given another.
 */
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEffectorSetting, oI3dParticleEffectorSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEffector, oI3dParticleEffector::ClassId, oIRsRuntime,
                                oEMetaRoute::Virtual)

namespace
{
// Keep these in the order of oSEffectorOutput: the value is the position, so "Custom 01" at
// position 1 belongs to identifier 0x11C8CDCA.
const char* const s_apszEffectorOutputs[] = {"Vertex color", "Custom 01", "Custom 02"};

void RegisterEffectorOutputs(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEffectorOutput", "Color output", 0x11C8CDC9, s_apszEffectorOutputs);
}
} // namespace

oMETA_ENUM_DEFINE(oSEffectorOutput, 0x11C8CDC8, &RegisterEffectorOutputs)

        void oI3dParticleEffectorSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

bool oI3dParticleEffectorSetting::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

// When writing, the answer is the current minor, so a caller's version tests let through the
// newest layout; when reading, they follow what the file holds.
std::uint32_t oI3dParticleEffectorSetting::StoredMinor(oISerializer& a_rSerializer, std::uint32_t a_uClassId,
                                                       std::uint32_t a_uCurrent)
{
    return a_rSerializer.IsWriting() ? a_uCurrent : a_rSerializer.GetClassVersion(a_uClassId).m_uMinor;
}

namespace
{
// The comparison is written so that NaN fails it; infinities fail too, being larger than the
// bound. Exactly +/- MaxValue passes, so a clamped value can be stored and read back.
bool WithinEffectorBound(float a_f)
{
    return std::fabs(a_f) <= oI3dParticleEffectorSetting::MaxValue; // false for NaN
}
} // namespace

float oI3dParticleEffectorSetting::Bounded(float a_fValue)
{
    // NaN has to be caught first: both comparisons below are false for it, and it would come out
    // unchanged. Infinity needs no such case, as it clamps to 1e7.
    if (std::isnan(a_fValue))
        return 0.0f;
    return a_fValue > MaxValue ? MaxValue : (a_fValue < -MaxValue ? -MaxValue : a_fValue);
}

oCVec3 oI3dParticleEffectorSetting::Bounded(const oCVec3& a_v3Value)
{
    return oCVec3(Bounded(a_v3Value.m_fX), Bounded(a_v3Value.m_fY), Bounded(a_v3Value.m_fZ));
}

oCQuaternion oI3dParticleEffectorSetting::Bounded(const oCQuaternion& a_qValue)
{
    return oCQuaternion(Bounded(a_qValue.m_fX), Bounded(a_qValue.m_fY), Bounded(a_qValue.m_fZ), Bounded(a_qValue.m_fW));
}

oCColor oI3dParticleEffectorSetting::Bounded(const oCColor& a_oValue)
{
    return oCColor(Bounded(a_oValue.m_fR), Bounded(a_oValue.m_fG), Bounded(a_oValue.m_fB), Bounded(a_oValue.m_fA));
}

float oI3dParticleEffectorSetting::BoundedAt(const oCControlPointCurve& a_rCurve, float a_fX)
{
    return Bounded(a_rCurve.Evaluate(a_fX).m_fY);
}

bool oI3dParticleEffectorSetting::SerializeFinite(oISerializer& a_rSerializer, float& a_rfValue)
{
    // Works on a copy, so a failed or refused read leaves the caller's value as it was. The vector
    // and quaternion forms call this per component and stop at the first failure, so their earlier
    // components may already be replaced by then.
    float f = a_rfValue;
    if (!a_rSerializer.SerializeFloat(&f, nullptr) || !WithinEffectorBound(f))
        return false;
    a_rfValue = f;
    return true;
}

bool oI3dParticleEffectorSetting::SerializeFinite(oISerializer& a_rSerializer, oCVec3& a_rv3Value)
{
    return SerializeFinite(a_rSerializer, a_rv3Value.m_fX) &&
           SerializeFinite(a_rSerializer, a_rv3Value.m_fY) && SerializeFinite(a_rSerializer, a_rv3Value.m_fZ);
}

bool oI3dParticleEffectorSetting::SerializeFinite(oISerializer& a_rSerializer, oCQuaternion& a_rqValue)
{
    return SerializeFinite(a_rSerializer, a_rqValue.m_fX) && SerializeFinite(a_rSerializer, a_rqValue.m_fY) &&
           SerializeFinite(a_rSerializer, a_rqValue.m_fZ) && SerializeFinite(a_rSerializer, a_rqValue.m_fW);
}

void oI3dParticleEffectorSetting::SetFlatCurve(oCControlPointCurve& a_rCurve, float a_fValue)
{
    // Two equal keys at the ends of the range: a stored constant of 2.5 becomes (0, 2.5) and (1,
    // 2.5). The range is set as well, so nothing of the curve's former range remains.
    const oCVec2 av2Keys[2] = {oCVec2(0.0f, a_fValue), oCVec2(1.0f, a_fValue)};
    a_rCurve.m_fLo = 0.0f;
    a_rCurve.m_fHi = 1.0f;
    a_rCurve.SetFromPoints(av2Keys, 2);
}

bool oI3dParticleEffectorSetting::ReadConstantAsCurve(oISerializer& a_rSerializer,
                                                      oCControlPointCurve& a_rCurve)
{
    float fValue = 0.0f;
    if (!SerializeFinite(a_rSerializer, fValue))
        return false;
    SetFlatCurve(a_rCurve, fValue);
    return true;
}

bool oI3dParticleEffectorSetting::ReadRampAsCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve)
{
    return oReadFloatRampAsCurve(a_rSerializer, a_rCurve);
}

// Handles count as much as positions, since a huge handle can bend the curve far out between two
// modest keys. A curve without keys passes.
bool oI3dParticleEffectorSetting::IsFiniteCurve(const oCControlPointCurve& a_rCurve)
{
    for (const oCControlPoint& r : a_rCurve.GetKeys())
        if (!WithinEffectorBound(r.m_fX) || !WithinEffectorBound(r.m_fY) ||
            !WithinEffectorBound(r.m_v2InHandle.m_fX) || !WithinEffectorBound(r.m_v2InHandle.m_fY) ||
            !WithinEffectorBound(r.m_v2OutHandle.m_fX) || !WithinEffectorBound(r.m_v2OutHandle.m_fY))
            return false;
    return true;
}

bool oI3dParticleEffectorSetting::IsFiniteRamp(const oCColorRamp& a_rRamp)
{
    for (uint32_t u = 0; u < a_rRamp.GetKeyCount(); ++u)
    {
        const oCColorRamp::Key& r = a_rRamp.GetKey(u);
        if (!WithinEffectorBound(r.m_fX) || !WithinEffectorBound(r.m_Value.m_fR) ||
            !WithinEffectorBound(r.m_Value.m_fG) || !WithinEffectorBound(r.m_Value.m_fB) ||
            !WithinEffectorBound(r.m_Value.m_fA))
            return false;
    }
    return true;
}

bool oI3dParticleEffectorSetting::SkipBool(oISerializer& a_rSerializer)
{
    // The stored values have no keys, so a dropped one must still be read to bring the serialiser
    // to the next; the result goes into a local and is lost.
    bool bDropped = false;
    return a_rSerializer.SerializeBool(&bDropped, nullptr);
}

bool oI3dParticleEffectorSetting::SkipRamp(oISerializer& a_rSerializer)
{
    oCFloatRamp oDropped;
    return oDropped.Serialize(a_rSerializer);
}

void oI3dParticleEffector::OnSettingsSet()
{
    // This is a copy: changing the flag in the settings reaches IsActive only when this runs
    // again. The settings must be set by now, as the pointer is used unchecked.
    m_bActive = static_cast<oI3dParticleEffectorSetting*>(m_pSettings)->m_bActive;
}

oCVec3 oI3dParticleEffector::GuidePoint(const oCVec3& a_v3Local, const oI3dGraphNode* a_pNode,
                                        const oCMatrix4& a_m4World)
{
    // The order matters once a matrix scales or turns: local (1, 0, 0) with a node that moves by 2
    // along x and a placement that doubles gives 6, not 4.
    const oCVec3 v3Node = a_pNode ? a_pNode->GetWorldTransform().TransformPoint(a_v3Local) : a_v3Local;
    return a_m4World.TransformPoint(v3Node);
}

void oI3dParticleEffector::DrawCross(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Point)
{
    const oCColor cColor = GuideColor();
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        // Made anew for each axis so that just one component is set; kept across the loop, the
        // second and third lines would run diagonally.
        oCVec3 v3Arm;
        v3Arm[iAxis] = 0.2f;
        a_rDrawer.DrawLine(a_v3Point - v3Arm, a_v3Point + v3Arm, cColor, 1.0f);
    }
    a_rDrawer.DrawSphere(a_v3Point, 0.1f, cColor);
}

// Returned by reference because DrawRaw advances the word in place. From the starting 1 the first
// step gives 2745024, whose bits from 16 up make the draw 41, about 0.00125 as a unit value.
std::uint32_t& oI3dParticleEffector::SharedRandomState()
{
    // One word per thread: effects updated side by side never share one.
    static thread_local std::uint32_t s_uState = 1;
    return s_uState;
}

bool oC3dParticleEffectorConstantColorTraverser::Visit(oIRsRuntime* a_pRuntime)
{
    // The hash must match exactly before the cast, so a null entry or a runtime of another class
    // is left alone.
    if (a_pRuntime && a_pRuntime->GetClassHash() == ColorConstantClassId)
        static_cast<oI3dParticleEffector*>(a_pRuntime)->OverrideConstantColor(m_oColor);
    return true;
}
