/*
 * Chooses a start position and speed for each new particle according to the configured shape, then
 * hands both to the shared spawning helper. SpawnOne checks its inputs, Shape makes the random
 * draws and maps the results by the context's world matrix, and oSpawnShapedParticle creates the
 * particle. The draws come from shared sequences, so their number and order are part of an
 * effect's look. The settings class holds the shape's values and validates them on reading; both
 * classes can report bounds, the settings in the emitter's own space and the runtime after the
 * matrix.
 */
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Particles/oParticleEmitterShapes.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterSettings, oC3dParticleEmitterSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitter, oC3dParticleEmitter::ClassId, oI3dParticleEmitter,
                            oEMetaRoute::Virtual)

namespace
{
constexpr float TwoPi = 6.2831855f;
constexpr float DegToRad = 0.017453292f;

// Vectors at or below the degenerate limit come back unchanged, which avoids a division by almost
// zero; callers therefore cannot count on unit length.
oCVec3 NormalisedIfLong(const oCVec3& a_v3)
{
    const float f = a_v3.SquaredLength();
    return f > oDegenerateSquaredLength ? a_v3 * (1.0f / std::sqrt(f)) : a_v3;
}

bool AllFinite(std::initializer_list<float> a_lValues)
{
    for (float f : a_lValues)
        if (!std::isfinite(f))
            return false;
    return true;
}
} // namespace

void oC3dParticleEmitterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Emitter"));
    a_pClass->SetVersion(1, VersionMinor);
}

oC3dParticleEmitterSettings::oC3dParticleEmitterSettings()
{
    // These three values replace the header's initialisers, including its Point shape; the other
    // members keep theirs.
    const oSParticleEmitterDefaults& r = oGetParticleEmitterDefaults();
    m_eShapeType = r.m_eShape;
    m_v3SpeedMean = oCVec3(r.m_afSpeedMean[0], r.m_afSpeedMean[1], r.m_afSpeedMean[2]);
    m_v3SpeedBias = oCVec3(r.m_afSpeedBias[0], r.m_afSpeedBias[1], r.m_afSpeedBias[2]);
}

oIMetaClass* oC3dParticleEmitterSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEmitter::GetStaticMetaClass();
}

// Members are filled as the stream is read, so a false return can leave the setting partly
// changed. The finite test is skipped when writing.
bool oC3dParticleEmitterSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the current layout, reading the layout of the stored record. An orientation
    // absent from a minor 0 record keeps the value the member already has.
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oI3dParticleEmitterSetting::Serialize(s))
        return false;
    int32_t iShape = int32_t(m_eShapeType);
    if (!oSerializeVec3(s, m_v3SpeedMean) || !oSerializeVec3(s, m_v3SpeedBias) || !s.SerializeInt32(&iShape, nullptr))
        return false;
    // The range is tested before the cast, so Shape and GetBounds never receive an enumerator from
    // a stream that they do not know. The test also applies when writing.
    if (iShape < 0 || iShape > int32_t(oEParticleEmitterShape::Sphere))
        return false;
    m_eShapeType = oEParticleEmitterShape(iShape);
    if (!oSerializeVec3(s, m_oBox.m_v3Min) || !oSerializeVec3(s, m_oBox.m_v3Max) ||
        !s.SerializeFloat(&m_fConeAngle, nullptr) || !s.SerializeFloat(&m_fHeight, nullptr) ||
        !s.SerializeBool(&m_bCylinderOnSurface, nullptr) || !s.SerializeFloat(&m_fRandomRadius, nullptr) ||
        !oSerializeVec3(s, m_v3LocalOffset) || !s.SerializeBool(&m_bInterpolateBetweenFrames, nullptr) ||
        !s.SerializeFloat(&m_fRadius, nullptr) || !s.SerializeBool(&m_bOnSurface, nullptr))
        return false;
    if (uMinor >= 1 &&
        (!s.SerializeFloat(&m_qConeOrientation.m_fX, nullptr) || !s.SerializeFloat(&m_qConeOrientation.m_fY, nullptr) ||
         !s.SerializeFloat(&m_qConeOrientation.m_fZ, nullptr) || !s.SerializeFloat(&m_qConeOrientation.m_fW, nullptr)))
        return false;
    // Every value reaches positions, speeds and bounds.
    return bWriting ||
           AllFinite({m_v3SpeedMean.m_fX, m_v3SpeedMean.m_fY, m_v3SpeedMean.m_fZ, m_v3SpeedBias.m_fX,
                      m_v3SpeedBias.m_fY, m_v3SpeedBias.m_fZ, m_oBox.m_v3Min.m_fX, m_oBox.m_v3Min.m_fY,
                      m_oBox.m_v3Min.m_fZ, m_oBox.m_v3Max.m_fX, m_oBox.m_v3Max.m_fY, m_oBox.m_v3Max.m_fZ, m_fConeAngle,
                      m_fHeight, m_fRandomRadius, m_v3LocalOffset.m_fX, m_v3LocalOffset.m_fY, m_v3LocalOffset.m_fZ,
                      m_fRadius, m_qConeOrientation.m_fX, m_qConeOrientation.m_fY, m_qConeOrientation.m_fZ,
                      m_qConeOrientation.m_fW});
}

oCBox3 oC3dParticleEmitterSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    // The radius is the starting value and stays in force for the cylinder, the sphere and the
    // hemisphere; the other shapes replace it or return at once.
    float fHalf = m_fRadius;
    switch (m_eShapeType)
    {
    case oEParticleEmitterShape::Box:
        return m_oBox;
    case oEParticleEmitterShape::None:
        fHalf = 0.0f;
        break;
    case oEParticleEmitterShape::Point:
        fHalf = m_fRandomRadius;
        break;
    case oEParticleEmitterShape::Cone:
        fHalf = m_fHeight;
        break;
    default:
        break;
    }
    const oCVec3 v3(fHalf, fHalf, fHalf);
    return oCBox3(-v3, v3);
}

// Returned by reference so that a caller advances the word in place. Being per thread, it needs no
// lock, but the sequence goes on from whatever that thread drew before.
uint32_t& oC3dParticleEmitter::DirectionRandomState()
{
    static thread_local uint32_t s_uState = 1;
    return s_uState;
}

uint32_t oC3dParticleEmitter::Emit(oSParticleEmission& /*a_rEmission*/)
{
    // This emitter places its particles through the holder (SpawnOne).
    return NoParticle;
}

oCVec3 oC3dParticleEmitter::DrawSpeed(const oC3dParticleEmitterSettings& a_rSettings)
{
    return oDrawParticleSpeed(*this, a_rSettings.m_v3SpeedMean, a_rSettings.m_v3SpeedBias);
}

// Each case writes both outputs before returning. Keep the point's draws ahead of the speed's:
// moving one changes every later value taken from the same sequence.
void oC3dParticleEmitter::Shape(const oC3dParticleEmitterSettings& a_rSettings, const oCMatrix4& a_m4,
                                const oSParticleSpawnRecord* a_pRecord, oCVec3& a_rv3Position, oCVec3& a_rv3Speed)
{
    const oC3dParticleEmitterSettings& r = a_rSettings;
    switch (r.m_eShapeType)
    {
    case oEParticleEmitterShape::Box:
    {
        // The box point does not use the local offset; the box's own corners already place it.
        const oCVec3 p = oDrawParticleBoxPoint(*this, r.m_oBox);
        a_rv3Position = a_m4.TransformPoint(p);
        a_rv3Speed = a_m4.RotateVector(DrawSpeed(r));
        return;
    }
    case oEParticleEmitterShape::Cone:
    {
        const oCVec3 v3Axis = a_m4.RotateVector(r.m_qConeOrientation.Rotate(oCVec3(0.0f, 0.0f, 1.0f)));
        // The stored angle is the whole opening, so half of it is the largest turn to either side.
        // With 90 degrees the half is 0.785 radians, and a unit draw of 0.75 gives (1.5 - 1) *
        // 0.785, about 22.5 degrees.
        const float fHalf = r.m_fConeAngle * 0.5f * DegToRad;
        const float fA = (2.0f * DrawUnit() - 1.0f) * fHalf;
        const float fB = (2.0f * DrawUnit() - 1.0f) * fHalf;
        const float fC = (2.0f * DrawUnit() - 1.0f) * fHalf;
        oCVec3 d = v3Axis;
        // Turns the direction about X, then Y, then Z. Each line reads the old d completely before
        // the assignment replaces it, and each turn works on the previous result, so the order
        // matters.
        d = oCVec3(d.m_fX, d.m_fY * std::cos(fA) - d.m_fZ * std::sin(fA), d.m_fY * std::sin(fA) + d.m_fZ * std::cos(fA));
        d = oCVec3(d.m_fX * std::cos(fB) + d.m_fZ * std::sin(fB), d.m_fY, -d.m_fX * std::sin(fB) + d.m_fZ * std::cos(fB));
        d = oCVec3(d.m_fX * std::cos(fC) - d.m_fY * std::sin(fC), d.m_fX * std::sin(fC) + d.m_fY * std::cos(fC), d.m_fZ);
        // The direction acts as a factor on the drawn speed, so its length must not add to the
        // speed's size.
        d = NormalisedIfLong(d);
        oCVec3 p = r.m_v3LocalOffset;
        // With a zero radius the particle starts exactly at the local offset and oRand is not
        // advanced. Otherwise the distance is a whole number of thousandths of the radius, from 0
        // to 0.999, spread evenly along the radius, which makes the disc denser near its centre.
        if (r.m_fRadius != 0.0f)
        {
            // The disc draws from the C run time's generator.
            const float fDistance = float(oRand() % 1000) * 0.001f * r.m_fRadius;
            // A remainder of 250 gives 0.25 of a full turn, about 1.571 radians, which puts the
            // point on the disc's Y axis before the orientation is applied.
            const float fTurn = float(oRand() % 1000) * 0.001f * TwoPi;
            p = r.m_qConeOrientation.Rotate(oCVec3(std::cos(fTurn) * fDistance, std::sin(fTurn) * fDistance, 0.0f)) +
                r.m_v3LocalOffset;
        }
        a_rv3Position = a_m4.TransformPoint(p);
        a_rv3Speed = a_m4.RotateVector(oParticleFactorsNty(DrawSpeed(r), d));
        return;
    }
    case oEParticleEmitterShape::Cylinder:
    {
        oCVec3 p;
        oCVec3 d;
        oDrawParticleCylinder(*this, r.m_fRadius, r.m_fHeight, r.m_bCylinderOnSurface, p, d);
        // The offset is added before the matrix, so it turns with the emitter; the direction is
        // not affected by it.
        a_rv3Position = a_m4.TransformPoint(p + r.m_v3LocalOffset);
        a_rv3Speed = a_m4.RotateVector(oParticleFactorsNty(DrawSpeed(r), d));
        return;
    }
    case oEParticleEmitterShape::Sphere:
    case oEParticleEmitterShape::Hemisphere:
    {
        oCVec3 p;
        oCVec3 d;
        // Both shapes share one helper, and the flag selects the half sphere. The local offset
        // plays no part here.
        oDrawParticleSphere(*this, r.m_fRadius, r.m_bOnSurface, r.m_eShapeType == oEParticleEmitterShape::Hemisphere, p,
                            d);
        a_rv3Position = a_m4.TransformPoint(p);
        // No speed is drawn in this case, so the bias has no effect and the sequence advances less
        // than for the other shapes.
        a_rv3Speed = a_m4.RotateVector(oParticleFactorsNxzy(r.m_v3SpeedMean, d));
        return;
    }
    case oEParticleEmitterShape::None:
    case oEParticleEmitterShape::Point:
    default:
    {
        // None shares this path, so it still emits, from the local offset with the random radius.
        const oCVec3 p = oDrawParticlePoint(*this, r.m_v3LocalOffset, r.m_fRandomRadius);
        a_rv3Position = a_m4.TransformPoint(p);
        a_rv3Speed = a_m4.RotateVector(DrawSpeed(r));
        if (!r.m_bInterpolateBetweenFrames)
            return;
        // Runs last because it adjusts the position already placed by the matrix; the speed stays
        // as drawn.
        oInterpolateParticlePosition(m_v3PreviousPosition, a_m4, a_pRecord, a_rv3Position);
        return;
    }
    }
}

uint32_t oC3dParticleEmitter::SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord)
{
    // The cast is unchecked, so m_pSettings must point to this emitter's own settings class. Both
    // null tests come before the first draw, so a refused spawn leaves the random sequences
    // untouched.
    const auto* pSettings = static_cast<const oC3dParticleEmitterSettings*>(m_pSettings);
    if (!pSettings || !a_rContext.m_pHolder)
        return NoParticle;
    oCVec3 v3Position;
    oCVec3 v3Speed;
    Shape(*pSettings, a_rContext.m_m4World, a_pRecord, v3Position, v3Speed);
    return oSpawnShapedParticle(*this, a_rContext, v3Position, v3Speed);
}

oCBox3 oC3dParticleEmitter::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterSettings*>(m_pSettings);
    // The zero box lies at the origin and ignores the matrix, unlike the cube returned at the end,
    // which is built around it.
    if (!pSettings || pSettings->m_eShapeType == oEParticleEmitterShape::None)
        return oCBox3(oCVec3(), oCVec3());
    if (pSettings->m_eShapeType == oEParticleEmitterShape::Box)
    {
        oCBox3 oOut;
        oOut.Transform(pSettings->m_oBox, a_m4Transform);
        return oOut;
    }
    // Everything except Point reaches this line with the radius: cone, cylinder, sphere and
    // hemisphere.
    return oParticleCubeAround(a_m4Transform, pSettings->m_eShapeType == oEParticleEmitterShape::Point
                                                  ? pSettings->m_fRandomRadius
                                                  : pSettings->m_fRadius);
}
