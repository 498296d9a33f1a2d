/*
 * Effectors push, steer or shift the nodes of a tank's trails, using the frame time and emit
 * matrix of the context. A settings class reads the parameters, refuses numbers beyond a bound and
 * names its runtime through GetRuntimeMetaClass; Apply casts m_pSettings back to that class, so
 * the two must stay paired and settings must be in place first. Apply works out what the whole
 * tank shares, then visits the nodes through oForEachTrailNode. Noise moves positions and the
 * others change velocities; constant speed and speed norm replace the velocity instead of adding
 * to it, so the order of effectors matters.
 */
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSimplexNoise.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"
#include "Engine/Vfx/Trails/oSTrail.h"
#include "Engine/Vfx/Trails/oTrailLookEffectors.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorGravityPointSettings, oC3dTrailEffectorGravityPointSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorGravityAxisSettings, oC3dTrailEffectorGravityAxisSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorForceFieldSettings, oC3dTrailEffectorForceFieldSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorRandomForceSettings, oC3dTrailEffectorRandomForceSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorNoiseSettings, oC3dTrailEffectorNoiseSettings::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorConstantSpeedSetting, oC3dTrailEffectorConstantSpeedSetting::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorSpeedNormSetting, oC3dTrailEffectorSpeedNormSetting::ClassId,
                            oI3dTrailEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorGravityPoint, oC3dTrailEffectorGravityPoint::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorGravityAxis, oC3dTrailEffectorGravityAxis::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorForceField, oC3dTrailEffectorForceField::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorRandomForce, oC3dTrailEffectorRandomForce::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorNoise, oC3dTrailEffectorNoise::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorConstantSpeed, oC3dTrailEffectorConstantSpeed::ClassId,
                            oI3dTrailEffector, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectorSpeedNorm, oC3dTrailEffectorSpeedNorm::ClassId, oI3dTrailEffector,
                            oEMetaRoute::Virtual)

bool oWithinTrailEffectorBound(float a_f)
{
    return std::fabs(a_f) <= oI3dParticleEffectorSetting::MaxValue; // false for NaN
}

// The member already holds the value when the bound is tested, so after a failed read the object
// must not be used as if it were loaded. The test runs on writing too: a value out of bounds makes
// the write fail.
bool oSerializeFiniteFloat(oISerializer& a_rSerializer, float& a_rf)
{
    return a_rSerializer.SerializeFloat(&a_rf, nullptr) && oWithinTrailEffectorBound(a_rf);
}

bool oSerializeFiniteVec3(oISerializer& a_rSerializer, oCVec3& a_rv3)
{
    // The whole vector goes through the serializer before its components are tested one by one.
    return oSerializeVec3(a_rSerializer, a_rv3) && oWithinTrailEffectorBound(a_rv3.m_fX) &&
           oWithinTrailEffectorBound(a_rv3.m_fY) && oWithinTrailEffectorBound(a_rv3.m_fZ);
}

// Row 2 alone stands for the scale of the matrix, so a matrix scaled by 2 gives 2; with unequal
// scales the other rows do not count.
float oTrailEmitScale(const oCMatrix4& a_m4Emit)
{
    return a_m4Emit.GetRow(2).Length();
}

// Turns the chance of a kick in this frame, frame time over mean time, into a limit for a raw
// draw: draws below it kick. -1 means every node is kicked and 0 means none.
int32_t oTrailRandomKickThreshold(float a_fDt, float a_fAverageTime)
{
    // Tested before the mean time, so a frame without time kicks nothing even when the mean time
    // is 0. NaN ends here as well.
    if (!(a_fDt > 0.0f))
        return 0;
    // A negative mean time gives a negative chance: no draw falls below it.
    if (a_fAverageTime < 0.0f)
        return 0;
    // A mean time of 0 asks for a kick on every frame.
    if (!(a_fAverageTime > 0.0f))
        return -1;
    // A frame of 0.02 s with a mean of 1 s gives 655.34, cut to 655, so about 2% of draws kick. A
    // frame of 0.5 s with a mean of 0.25 s gives 65534, past the largest draw, and returns -1.
    const double dThreshold = double(a_fDt) / double(a_fAverageTime) * 32767.0;
    // Every draw is at most 32767: a threshold past it kicks every node (a
    // truncation to 32 bits would be undefined past 2^31).
    if (!(dThreshold <= 32767.0))
        return -1;
    return int32_t(dThreshold);
}

namespace
{
void AddTrailNodeVelocity(oSTrailNode& a_rNode, const oCVec3& a_v3)
{
    a_rNode.SetVelocity(a_rNode.GetVelocity() + a_v3);
}

// The unit vector of d, or +Z when d is too short to give one.
oCVec3 TrailPullDirection(const oCVec3& d)
{
    const float fSq = oCVec3::Dot(d, d);
    // The fallback keeps the division away from zero: a node sitting on the centre is still
    // pushed, along a fixed direction, instead of getting NaN.
    return fSq > oDegenerateSquaredLength ? d / std::sqrt(fSq) : oCVec3(0.0f, 0.0f, 1.0f);
}

// The node's matrix, then the emit matrix.
oCMatrix4 TrailGizmoMatrix(const oI3dGraphNode* a_pNode, const oCMatrix4& a_m4Emit)
{
    oCMatrix4 m4;
    if (a_pNode)
        m4.Multiply(a_m4Emit, a_pNode->GetWorldTransform());
    else
        m4 = a_m4Emit;
    return m4;
}
} // namespace

// --- settings

oC3dTrailEffectorGravityPointSettings::oC3dTrailEffectorGravityPointSettings()
{
    // A curve of one leaves the force unweighted until a stored curve replaces it.
    m_oForceOverAge.ResetToOne();
}

void oC3dTrailEffectorGravityPointSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gravity point"));
    // Its files carry version word 0 (no version was ever set).
    a_pClass->SetVersion(0, 0);
}

bool oC3dTrailEffectorGravityPointSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain is the stored order, and it stops at the first field that fails; reordering the
    // terms would change the file layout.
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteFloat(a_rSerializer, m_fForce) &&
           oSerializeFiniteVec3(a_rSerializer, m_v3Point) && oSerializeFiniteCurve(a_rSerializer, m_oForceOverAge);
}

oIMetaClass* oC3dTrailEffectorGravityPointSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorGravityPoint::GetStaticMetaClass();
}

oC3dTrailEffectorGravityAxisSettings::oC3dTrailEffectorGravityAxisSettings()
{
    m_oForceOverAge.ResetToOne();
}

void oC3dTrailEffectorGravityAxisSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gravity axis"));
    // Its files carry version word 0 (no version was ever set).
    a_pClass->SetVersion(0, 0);
}

bool oC3dTrailEffectorGravityAxisSettings::Serialize(oISerializer& a_rSerializer)
{
    // The direction is stored before the point. Both are vectors, so swapping them would still
    // read without an error but with the wrong meaning.
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteFloat(a_rSerializer, m_fForce) &&
           oSerializeFiniteVec3(a_rSerializer, m_v3AxisDirection) && oSerializeFiniteVec3(a_rSerializer, m_v3AxisPoint) &&
           oSerializeFiniteCurve(a_rSerializer, m_oForceOverAge);
}

oIMetaClass* oC3dTrailEffectorGravityAxisSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorGravityAxis::GetStaticMetaClass();
}

void oC3dTrailEffectorForceFieldSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Force field"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorForceFieldSettings::Serialize(oISerializer& a_rSerializer)
{
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteVec3(a_rSerializer, m_v3Force) &&
           a_rSerializer.SerializeBool(&m_bUseEmitMatrix, nullptr);
}

oIMetaClass* oC3dTrailEffectorForceFieldSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorForceField::GetStaticMetaClass();
}

void oC3dTrailEffectorRandomForceSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Random force"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorRandomForceSettings::Serialize(oISerializer& a_rSerializer)
{
    // The mean time may be negative here: it passes the bound, and oTrailRandomKickThreshold turns
    // it into no kicks.
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteFloat(a_rSerializer, m_fAverageTime) &&
           oSerializeFiniteVec3(a_rSerializer, m_v3Force) && oSerializeFiniteVec3(a_rSerializer, m_v3ForceSpread);
}

oIMetaClass* oC3dTrailEffectorRandomForceSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorRandomForce::GetStaticMetaClass();
}

void oC3dTrailEffectorNoiseSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Noise"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorNoiseSettings::Serialize(oISerializer& a_rSerializer)
{
    // Unlike the other settings here, this class stores its amplitude alone, without the base's
    // fields.
    return oSerializeFiniteFloat(a_rSerializer, m_fAmplitude);
}

oIMetaClass* oC3dTrailEffectorNoiseSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorNoise::GetStaticMetaClass();
}

void oC3dTrailEffectorConstantSpeedSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Constant speed"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oC3dTrailEffectorConstantSpeedSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The minor is looked up under this class's own id; writing goes by the current one.
    const uint32_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oI3dTrailEffectorSetting::Serialize(s) || !oSerializeFiniteVec3(s, m_v3Speed))
        return false;
    // Files of minor 0 end before the flag, so the member keeps the value it had.
    return uMinor < 1 || s.SerializeBool(&m_bUseEmitMatrix, nullptr);
}

bool oC3dTrailEffectorConstantSpeedSetting::FixupClassName(oSClassRenameContext& a_rContext)
{
    // Lets data stored under the former class name find this class; only when that does not match
    // are the base's aliases tried. The second string has to follow any renaming of the class.
    return oSClassAlias{FormerName, "oC3dTrailEffectorConstantSpeedSetting"}.Match(a_rContext) ||
           oI3dTrailEffectorSetting::FixupClassName(a_rContext);
}

oIMetaClass* oC3dTrailEffectorConstantSpeedSetting::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorConstantSpeed::GetStaticMetaClass();
}

void oC3dTrailEffectorSpeedNormSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Speed norm"));
    a_pClass->SetVersion(1, 0);
}

bool oC3dTrailEffectorSpeedNormSetting::Serialize(oISerializer& a_rSerializer)
{
    return oI3dTrailEffectorSetting::Serialize(a_rSerializer) && oSerializeFiniteFloat(a_rSerializer, m_fNorm);
}

oIMetaClass* oC3dTrailEffectorSpeedNormSetting::GetRuntimeMetaClass() const
{
    return oC3dTrailEffectorSpeedNorm::GetStaticMetaClass();
}

// --- runtimes

void oC3dTrailEffectorGravityPoint::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext)
{
    const auto& r = *static_cast<const oC3dTrailEffectorGravityPointSettings*>(m_pSettings);
    // The stored point is in emit space and the nodes are in the trail object's space, so it is
    // carried over once for all nodes.
    const oCVec3 v3Point = a_rContext.m_m4Emit.TransformPoint(r.m_v3Point);
    // Everything that does not vary by node: force, emit scale and frame time. The scale makes the
    // pull grow with a scaled effect.
    const float fScaled = r.m_fForce * oTrailEmitScale(a_rContext.m_m4Emit) * a_rContext.m_oTime.m_fDelta;
    oForEachTrailNode(a_rTank, [&](const oSTrail& rTrail, oSTrailNode& rNode) {
        // Points from the centre to the node and has unit length, so the pull does not weaken with
        // distance.
        const oCVec3 u = TrailPullDirection(rNode.GetPosition() - v3Point);
        // The height of the curve at the node's age weights the force, so a trail can be pulled
        // differently along its length.
        const float k = r.m_oForceOverAge.Evaluate(NodeAge(rNode.GetLife(), rTrail.m_fLifeTime)).m_fY * fScaled;
        // Subtracting makes a positive force attract and a negative one repel. For a node at (3,
        // 0, 0), the point at the origin, a force of 2, scale 1, 0.5 s and a curve of one, k is 1
        // and the velocity changes by (-1, 0, 0).
        rNode.SetVelocity(rNode.GetVelocity() - u * k);
    });
}

void oC3dTrailEffectorGravityPoint::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t, const oI3dGraphNode* a_pNode,
                                              const oCMatrix4& a_m4Emit) const
{
    // Drawing copes with an effector that has no settings yet; Apply does not test for it.
    if (!m_pSettings)
        return;
    const auto& r = *static_cast<const oC3dTrailEffectorGravityPointSettings*>(m_pSettings);
    const oCVec3 v3At = TrailGizmoMatrix(a_pNode, a_m4Emit).TransformPoint(r.m_v3Point);
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // The marker: a ball of 0.1 crossed by three lines of 0.2.
    a_rDrawer.DrawSphere(v3At, 0.1f, cWhite);
    for (int i = 0; i < 3; ++i)
    {
        oCVec3 v3Half;
        v3Half[i] = 0.1f;
        a_rDrawer.DrawLine(v3At - v3Half, v3At + v3Half, cWhite, 1.0f);
    }
}

void oC3dTrailEffectorGravityAxis::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext)
{
    const auto& r = *static_cast<const oC3dTrailEffectorGravityAxisSettings*>(m_pSettings);
    const oCVec3 v3Point = a_rContext.m_m4Emit.TransformPoint(r.m_v3AxisPoint);
    // A direction, so it is rotated and takes no translation, while the axis point above is fully
    // transformed.
    const oCVec3 v3Direction = a_rContext.m_m4Emit.RotateVector(r.m_v3AxisDirection);
    const float fScaled = r.m_fForce * oTrailEmitScale(a_rContext.m_m4Emit) * a_rContext.m_oTime.m_fDelta;
    oForEachTrailNode(a_rTank, [&](const oSTrail& rTrail, oSTrailNode& rNode) {
        const oCVec3 v = rNode.GetPosition() - v3Point;
        // Takes away the part of v along a unit axis, leaving the way out from the axis. With v =
        // (3, 4, 0) and the axis +Y, the rest is (3, 0, 0) and the pull runs along X. A node on
        // the axis gets the +Z fallback.
        const oCVec3 u = TrailPullDirection(v - v3Direction * oCVec3::Dot(v, v3Direction));
        const float k = r.m_oForceOverAge.Evaluate(NodeAge(rNode.GetLife(), rTrail.m_fLifeTime)).m_fY * fScaled;
        rNode.SetVelocity(rNode.GetVelocity() - u * k);
    });
}

void oC3dTrailEffectorGravityAxis::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t, const oI3dGraphNode* a_pNode,
                                             const oCMatrix4& a_m4Emit) const
{
    if (!m_pSettings)
        return;
    const auto& r = *static_cast<const oC3dTrailEffectorGravityAxisSettings*>(m_pSettings);
    const oCMatrix4 m4 = TrailGizmoMatrix(a_pNode, a_m4Emit);
    const oCVec3 v3From = m4.TransformPoint(r.m_v3AxisPoint);
    // The arrow's length is that of the transformed direction, so a zero direction gives an arrow
    // without length.
    a_rDrawer.DrawHeadedArrow(v3From, v3From + m4.RotateVector(r.m_v3AxisDirection), 0.3f,
                              oCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
}

void oC3dTrailEffectorForceField::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext)
{
    const auto& r = *static_cast<const oC3dTrailEffectorForceFieldSettings*>(m_pSettings);
    // With the flag the force turns with the emitter; without it the force is taken as given in
    // the trail object's space.
    const oCVec3 v3Force = r.m_bUseEmitMatrix ? a_rContext.m_m4Emit.RotateVector(r.m_v3Force) : r.m_v3Force;
    // No mass is involved: the force acts as an acceleration, and the same step goes to old and
    // new nodes alike.
    const oCVec3 v3Step = v3Force * a_rContext.m_oTime.m_fDelta;
    oForEachTrailNode(a_rTank, [&](const oSTrail&, oSTrailNode& rNode) { AddTrailNodeVelocity(rNode, v3Step); });
}

void oC3dTrailEffectorRandomForce::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext)
{
    const auto& r = *static_cast<const oC3dTrailEffectorRandomForceSettings*>(m_pSettings);
    // Frame time enters only through this chance. The kick itself is not scaled by it, so a rare
    // kick has its full strength.
    const int32_t iThreshold = oTrailRandomKickThreshold(a_rContext.m_oTime.m_fDelta, r.m_fAverageTime);
    oCVec3 v3Spread = r.m_v3ForceSpread;
    // A negative spread counts as 0, so the lower end never exceeds the upper one. A force of 1
    // with a spread of 0.5 gives the range 0.5 to 1.5.
    v3Spread.Max(oCVec3(0.0f, 0.0f, 0.0f));
    const oCVec3 v3Lo = r.m_v3Force - v3Spread;
    const oCVec3 v3Hi = r.m_v3Force + v3Spread;
    oForEachTrailNode(a_rTank, [&](const oSTrail&, oSTrailNode& rNode) {
        // Drawn for every node before the threshold is looked at, so even a frame that kicks
        // nothing advances the random sequence by one draw per node.
        const int32_t iDraw = int32_t(DrawRaw());
        // A negative threshold skips the comparison and lets every node through.
        if (iThreshold >= 0 && iDraw >= iThreshold)
            return;
        oCVec3 v3Kick;
        // Three further draws, handed out in the order Z, Y, X. Changing the order gives other
        // kicks for the same random state.
        for (int iAxis = 2; iAxis >= 0; --iAxis)
            v3Kick[iAxis] = v3Lo[iAxis] + DrawUnit() * (v3Hi[iAxis] - v3Lo[iAxis]);
        AddTrailNodeVelocity(rNode, v3Kick);
    });
}

void oC3dTrailEffectorNoise::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext)
{
    // Amplitude scales the noise itself, so 0 leaves the nodes in place.
    const float a = static_cast<const oC3dTrailEffectorNoiseSettings*>(m_pSettings)->m_fAmplitude;
    const float fDt = a_rContext.m_oTime.m_fDelta;
    oForEachTrailNode(a_rTank, [&](const oSTrail&, oSTrailNode& rNode) {
        const oCVec3 p = rNode.GetPosition();
        // One noise function sampled at three places; the shifts of 100 keep the samples from
        // being the same value.
        const float s1 = oSimplexNoise3(p.m_fX + 100.0f, p.m_fY, p.m_fZ) * a;
        const float s2 = oSimplexNoise3(p.m_fX, p.m_fY + 100.0f, p.m_fZ) * a;
        const float s3 = oSimplexNoise3(p.m_fX, p.m_fY, p.m_fZ) * a;
        // Moves the position directly and leaves the velocity alone, so nothing builds up from
        // frame to frame. The differences add up to zero, so the push has no part along (1, 1, 1).
        // Time is not an input to the noise: a node that stays put is pushed the same way each
        // frame.
        rNode.SetPosition(p + oCVec3(s3 - s2, s1 - s3, s2 - s1) * fDt);
    });
}

void oC3dTrailEffectorConstantSpeed::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext)
{
    const auto& r = *static_cast<const oC3dTrailEffectorConstantSpeedSetting*>(m_pSettings);
    const oCVec3 v3Speed = r.m_bUseEmitMatrix ? a_rContext.m_m4Emit.RotateVector(r.m_v3Speed) : r.m_v3Speed;
    // Overwrites the velocity, so whatever effectors added before this one is lost, while later
    // ones still add to it.
    oForEachTrailNode(a_rTank, [&](const oSTrail&, oSTrailNode& rNode) { rNode.SetVelocity(v3Speed); });
}

void oC3dTrailEffectorSpeedNorm::Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext&)
{
    const float fNorm = static_cast<const oC3dTrailEffectorSpeedNormSetting*>(m_pSettings)->m_fNorm;
    oForEachTrailNode(a_rTank, [&](const oSTrail&, oSTrailNode& rNode) {
        const oCVec3 v = rNode.GetVelocity();
        const float fSq = oCVec3::Dot(v, v);
        // A node almost at rest has no direction to keep and is left as it is. Otherwise only the
        // length changes: (3, 4, 0) with a norm of 10 becomes (6, 8, 0), and a negative norm turns
        // the node round.
        if (fSq > oDegenerateSquaredLength)
            rNode.SetVelocity(v / std::sqrt(fSq) * fNorm);
    });
}
