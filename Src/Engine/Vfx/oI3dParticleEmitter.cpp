/*
 * Loads and saves emitter settings across their stored versions and turns them into new particles.
 * Burst spawns a batch at once, while EmitOverTime spreads particles over frames with a carried
 * waiting time; both call SpawnOne for each particle, which by default passes the holder's tank
 * and the effect's placement to Emit. NewParticle takes a slot from a tank and has SetupParticle
 * fill it from the settings. NoParticle is the common refusal: it comes back up through these
 * calls and ends the spawning loops.
 */
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

#include <cfloat>

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEmitterSetting, oI3dParticleEmitterSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEmitter, oI3dParticleEmitter::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

namespace
{
// The colour compute draws from the C run time's generator, not the
// effects' one, so a seeded effect does not repeat its colours.
oCColor ComputeEmitterColor(const oCColorValueCompute& a_rCompute)
{
    const oCColor& a = a_rCompute.m_cFirst;
    const oCColor& b = a_rCompute.m_cSecond;
    switch (a_rCompute.m_eInputMethod)
    {
    case oIValueCompute::PickBetweenTwoConstant:
        // An odd draw gives the first colour, an even one the second.
        return (oRand() & 1) ? a : b;
    case oIValueCompute::RandomBetweenTwoConstant:
    {
        // The ends may come in either order. The draw moves in thousandths from 0 to 0.999, so the
        // higher end is never quite reached: between 0.2 and 0.6 a draw of 500 gives 0.4.
        auto Channel = [](float fA, float fB) {
            const float fLow = std::min(fA, fB);
            const float fHigh = std::max(fA, fB);
            return fLow + (fHigh - fLow) * float(oRand() % 1000) * 0.001f;
        };
        oCColor c;
        // Each channel has its own draw, so the result can be any mix within the two colours'
        // ranges, not just a blend along the line between them.
        c.m_fA = Channel(a.m_fA, b.m_fA);
        c.m_fB = Channel(a.m_fB, b.m_fB);
        c.m_fG = Channel(a.m_fG, b.m_fG);
        c.m_fR = Channel(a.m_fR, b.m_fR);
        return c;
    }
    case oIValueCompute::RandomFromRamp:
        return a_rCompute.m_oRamp.EvaluateRandom();
    default:
        return a;
    }
}

bool SerializeColorFloats(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return a_rSerializer.SerializeFloat(&a_rColor.m_fR, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rColor.m_fB, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fA, nullptr);
}
} // namespace

void oI3dParticleEmitterSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

oI3dParticleEmitterSetting::oI3dParticleEmitterSetting()
{
    const oSParticleEmitterDefaults& rDefaults = oGetParticleEmitterDefaults();
    m_oLifeTime.Set(rDefaults.m_afLifeTime[0], rDefaults.m_afLifeTime[1]);
    m_bInfiniteLife = rDefaults.m_bInfiniteLifeTime;
    m_fEmissionRate = rDefaults.m_fEmissionRate;
    // Negative defaults become 0 before the cast; -1 would otherwise turn into a burst of
    // 4294967295.
    m_uBurst = std::uint32_t(std::max(0, rDefaults.m_iBurst));
    m_uBurstBias = std::uint32_t(std::max(0, rDefaults.m_iBurstBias));
}

// Values are keyless, so the order of the reads is the format, and each version test must match
// what that version wrote. Writing always uses the newest layout; branches marked !bWriting exist
// for older files only. A value an older file lacks mostly keeps what the object already holds.
// Reads go straight into the members, so a refused load can leave them partly changed.
bool oI3dParticleEmitterSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeFloat(&m_fEmissionRate, nullptr) || !s.SerializeBool(&m_bPreWarm, nullptr))
        return false;
    if (uVersion >= 1 && !s.SerializeUInt32(&m_uBurst, nullptr))
        return false;
    if (uVersion >= 2 && !m_oLifeTime.Serialize(s))
        return false;
    // Version 3 carried three more floats here. They have no use now but must be read, or every
    // later value would be taken from the wrong place.
    if (!bWriting && uVersion == 3)
    {
        float afDropped[3] = {};
        for (float& rf : afDropped)
            if (!s.SerializeFloat(&rf, nullptr))
                return false;
    }
    // Before 1.8 the rotation was an angle and a speed mean with its spread.
    float fOldAngle = 0.0f;
    float fOldSpeedMean = 0.0f;
    float fOldSpeedSpread = 0.0f;
    // Files older than version 5 have none of these three, so the conversion further down works
    // with zeros and gives no turn and no spin.
    if (!bWriting && uVersion >= 5 && uVersion <= 7 &&
        (!s.SerializeFloat(&fOldAngle, nullptr) || !s.SerializeFloat(&fOldSpeedMean, nullptr) ||
         !s.SerializeFloat(&fOldSpeedSpread, nullptr)))
        return false;
    if (uVersion >= 6)
    {
        if (!s.SerializeUInt32(&m_uBurstBias, nullptr))
            return false;
        if (!bWriting && uVersion < 10)
            m_uBurstBias = std::min<std::uint32_t>(m_uBurstBias, 32766);
    }
    if (uVersion >= 7)
    {
        if (!s.SerializeFloat(&m_fEmissionDuration, nullptr) || !s.SerializeBool(&m_bContinuousEmission, nullptr))
            return false;
    }
    else if (!bWriting)
        m_bContinuousEmission = false;
    // Versions 8 to 10 kept one colour at this place. It is read in all three to stay in step, but
    // only version 10's is used; 8 and 9 drop it.
    if (!bWriting && uVersion >= 8 && uVersion <= 10)
    {
        oCColor cColor(1.0f, 1.0f, 1.0f, 1.0f);
        if (!SerializeColorFloats(s, cColor))
            return false;
        // Setting both ends makes the constant, pick and range methods all give the stored colour.
        if (uVersion == 10)
            m_oColor.m_cFirst = m_oColor.m_cSecond = cColor;
    }
    if (uVersion >= 8 && (!m_oSize.Serialize(s) || !m_oRotationSpeed.Serialize(s)))
        return false;
    if (uVersion >= 13)
    {
        if (!m_oRotation.Serialize(s))
            return false;
    }
    else if (!bWriting && uVersion >= 9)
    {
        oCFloatInterval oAngle;
        if (!oAngle.Serialize(s))
            return false;
        m_oRotation.m_fSingleMin = oAngle.m_fMin;
        m_oRotation.m_fSingleMax = oAngle.m_fMax;
        m_oRotation.m_oPerAxis.m_v3Min.m_fX = oAngle.m_fMin;
        m_oRotation.m_oPerAxis.m_v3Max.m_fX = oAngle.m_fMax;
    }
    if (!bWriting && uVersion < 8)
    {
        // Turns mean and spread into a range: a mean of 2 with a spread of 0.3 gives 1.7 to 2.3,
        // and an old angle of 0.5 gives -0.5 to 0.5.
        m_oRotationSpeed.Set(fOldSpeedMean - fOldSpeedSpread, fOldSpeedMean + fOldSpeedSpread);
        m_oRotation.m_fSingleMin = -fOldAngle;
        m_oRotation.m_fSingleMax = fOldAngle;
        m_oRotation.m_oPerAxis.m_v3Min.m_fX = -fOldAngle;
        m_oRotation.m_oPerAxis.m_v3Max.m_fX = fOldAngle;
    }
    if (uVersion >= 12)
    {
        if (!m_oColor.Serialize(s))
            return false;
    }
    else if (!bWriting && uVersion == 11)
    {
        oCColor cColor(1.0f, 1.0f, 1.0f, 1.0f);
        if (!SerializeColorFloats(s, cColor))
            return false;
        m_oColor.m_cFirst = m_oColor.m_cSecond = cColor;
    }
    if (uVersion >= 14 && !s.SerializeBool(&m_bInfiniteLife, nullptr))
        return false;
    // A non-finite rate, life or size would reach the emission count, the
    // tank's ageing and the bounds: such a file is refused.
    return bWriting || (std::isfinite(m_fEmissionRate) && std::isfinite(m_oLifeTime.m_fMin) &&
                        std::isfinite(m_oLifeTime.m_fMax) && std::isfinite(m_oSize.m_fMin) &&
                        std::isfinite(m_oSize.m_fMax));
}

// For emitter kinds whose minor version 0 stored one more vector after the base values.
// a_uKindMinor is the version of the kind, not of this base class. The vector is read and dropped,
// and it is never written.
bool oI3dParticleEmitterSetting::SerializeWithMinorZeroVector(oISerializer& a_rSerializer,
                                                              std::uint32_t a_uKindMinor)
{
    if (!oI3dParticleEmitterSetting::Serialize(a_rSerializer))
        return false;
    oCVec3 v3Dropped;
    return a_rSerializer.IsWriting() || a_uKindMinor != 0 || oSerializeVec3(a_rSerializer, v3Dropped);
}

void oI3dParticleEmitterSetting::DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oCMatrix4& /*a_m4Transform*/) const {}

oCBox3 oI3dParticleEmitterSetting::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    // Both corners are the same default vector, so the base reports a box without size.
    return oCBox3(oCVec3(), oCVec3());
}

// The largest reach of a particle, in the units of m_oSize, which are full sizes and not halves. A
// square that turns reaches out to its corner, hence the factor of the square root of 2: size 2
// gives about 2.83.
float oI3dParticleEmitterSetting::GetMaxParticleSize() const
{
    const oCVec3& rMin = m_oRotation.m_oPerAxis.m_v3Min;
    const oCVec3& rMax = m_oRotation.m_oPerAxis.m_v3Max;
    // Only the range of the chosen input method counts, so values left in the other one do not
    // enlarge the result.
    const bool bOrientationZero =
        m_oRotation.m_eInputMethod == oIAxisValueCompute::Single
            ? m_oRotation.m_fSingleMin == 0.0f && m_oRotation.m_fSingleMax == 0.0f
            : rMin.m_fX == 0.0f && rMin.m_fY == 0.0f && rMin.m_fZ == 0.0f && rMax.m_fX == 0.0f && rMax.m_fY == 0.0f &&
                  rMax.m_fZ == 0.0f;
    const bool bTurns = m_oRotationSpeed.m_fMin != 0.0f || m_oRotationSpeed.m_fMax != 0.0f || !bOrientationZero;
    return bTurns ? m_oSize.m_fMax * 1.41421356f : m_oSize.m_fMax;
}

std::uint32_t& oI3dParticleEmitter::SharedRandomState()
{
    // A separate word from the effectors' shared one, so draws from one do not advance the other.
    // Each thread has its own, starting at 1.
    static thread_local std::uint32_t s_uState = 1;
    return s_uState;
}

// The base ignores the spawn record, so all particles of one frame start from the same placement.
// Without a holder there is no tank, and the refusal ends the caller's loop.
std::uint32_t oI3dParticleEmitter::SpawnOne(const oSParticleEmitContext& a_rContext,
                                            const oSParticleSpawnRecord* /*a_pRecord*/)
{
    if (!a_rContext.m_pHolder)
        return NoParticle;
    oSParticleEmission oEmission;
    oEmission.m_pTank = &a_rContext.m_pHolder->GetTank();
    oEmission.m_m4Emission = a_rContext.m_m4World;
    return Emit(oEmission);
}

void oI3dParticleEmitter::Burst(const oSParticleEmitContext& a_rContext, oCTVector<std::uint32_t>& a_rvIndices)
{
    const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(m_pSettings);
    if (!pSettings)
        return;
    // Refills the time that EmitOverTime counts down. This happens even when the burst itself is
    // 0.
    if (pSettings->m_fEmissionDuration != 0.0f)
        m_fRemainingDuration = pSettings->m_fEmissionDuration;
    // The bias is the largest random addition: a burst of 10 with a bias of 4 gives 10 to 14.
    // BurstBiasLimit must stay below the largest 32-bit value, because uBias + 1 is the divisor
    // and would wrap to 0.
    const std::uint32_t uBias = std::min(pSettings->m_uBurstBias, oI3dParticleEmitterSetting::BurstBiasLimit);
    // Summed in 64 bits, so a burst near the 32-bit maximum cannot wrap to a small count.
    const std::uint64_t uCount = std::uint64_t(pSettings->m_uBurst) + DrawRaw() % (uBias + 1);
    for (std::uint64_t u = 0; u < uCount; ++u)
    {
        const std::uint32_t uIndex = SpawnOne(a_rContext, nullptr);
        // A refused particle ends the burst, but the indices already added stay in the list.
        if (uIndex == NoParticle)
            return;
        a_rvIndices.Add(uIndex);
    }
}

void oI3dParticleEmitter::EmitOverTime(const oSParticleEmitContext& a_rContext, oCTVector<std::uint32_t>& a_rvIndices)
{
    const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(m_pSettings);
    if (!pSettings)
        return;
    const float fDt = a_rContext.m_oTime.m_fDelta;
    if (pSettings->m_fEmissionDuration != 0.0f)
    {
        // The test comes before the subtraction, so the frame that uses up the time still emits in
        // full. A duration of 0.5 with frames of 0.2 emits in three frames and stops in the
        // fourth. The negated test also stops on NaN.
        if (!(m_fRemainingDuration > 0.0f))
            return;
        m_fRemainingDuration -= fDt;
    }
    // Keeps the division below away from zero and tiny rates. The accumulator is left as it is.
    if (!(pSettings->m_fEmissionRate > 1e-7f) || !std::isfinite(pSettings->m_fEmissionRate) || !std::isfinite(fDt))
        return;
    const float fInterval = 1.0f / pSettings->m_fEmissionRate;
    const float fAcc = m_fAccumulator;
    // The accumulator is the time until the next particle. At rate 10 with dt 0.25 and nothing
    // carried, particles are due at 0, 0.1 and 0.2, so three are made and 0.3 - 0.25 = 0.05 is
    // carried over.
    if (fDt > fAcc)
    {
        // Particle k (from 1) is due at acc + (k - 1) * interval: the frame
        // holds those due before dt. Counted in double, then checked against
        // the stepping rule both ways, so the count is exact and bounded.
        const double dInterval = fInterval;
        double dCount = std::ceil((double(fDt) - double(fAcc)) / dInterval);
        // One more than any tank can hold: the conversion to 32 bits stays in range, and an
        // excessive demand still meets the tank's own refusal.
        const double dLimit = double(oCParticleTank::MaxParticles) + 1.0;
        if (!(dCount >= 1.0))
            dCount = 1.0;
        if (dCount > dLimit)
            dCount = dLimit;
        std::uint32_t uCount = std::uint32_t(dCount);
        // The division may round to either side. This loop adds a particle still due before the
        // end of the frame, and the next removes one due at or after it.
        while (uCount < dLimit && double(fAcc) + double(uCount) * dInterval < double(fDt))
            ++uCount;
        while (uCount > 1 && double(fAcc) + double(uCount - 1) * dInterval >= double(fDt))
            --uCount;
        oSParticleSpawnRecord oRecord;
        oRecord.m_fStep = fInterval / fDt;
        oRecord.m_fInterval = fInterval;
        oRecord.m_fFrameTime = fDt;
        for (std::uint32_t k = 1; k <= uCount; ++k)
        {
            // In the example above the step is 0.4, so the first particle gets 0.8 and the other
            // two are held at 1.
            oRecord.m_fFraction = std::min(1.0f, float(double(k + 1) * double(oRecord.m_fStep)));
            // Marks the last planned particle; if the tank refuses one earlier, no spawned
            // particle carries the mark.
            oRecord.m_bLast = k == uCount;
            const std::uint32_t uIndex = SpawnOne(a_rContext, &oRecord);
            if (uIndex == NoParticle)
                break;
            a_rvIndices.Add(uIndex);
        }
        m_fAccumulator = float(double(fAcc) + double(uCount) * dInterval) - fDt;
        // The tank refusing particles stops a frame early; the carried time
        // still covers the whole frame so the next one starts fresh.
        if (m_fAccumulator < 0.0f)
            m_fAccumulator = 0.0f;
        return;
    }
    // Nothing is due yet, so only the wait gets shorter. When dt equals the wait it becomes 0, and
    // the particle comes first in the next frame.
    m_fAccumulator = fAcc - fDt;
}

// Sets the values that do not depend on the emitter's shape. Position and speed are not set, so
// the code that adds the particle must write them; a reused slot still holds its last particle's.
// The order of the draws matters: moving one changes what a seeded effect shows.
void oI3dParticleEmitter::SetupParticle(oSParticle& a_rParticle, const oCMatrix4& a_m4Emitter)
{
    const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(m_pSettings);
    if (!pSettings)
        return;
    oSParticle& r = a_rParticle;
    const oCFloatInterval& rSize = pSettings->m_oSize;
    // Particles store half sizes: a range of 2 to 4 with a draw of 0.5 gives size 3 and a half
    // size of 1.5.
    const float fHalf = (DrawUnit() * (rSize.m_fMax - rSize.m_fMin) + rSize.m_fMin) * 0.5f;
    // The lengths of the emitter's Z and Y rows carry its scale into width and height, so an
    // emitter scaled by 2 makes particles twice as large.
    r.m_v2Size = oCVec2(fHalf * a_m4Emitter.GetRow(2).Length(), fHalf * a_m4Emitter.GetRow(1).Length());
    const oCFloatInterval& rLife = pSettings->m_oLifeTime;
    // Both fields take the same draw, so a particle starts with its whole life time left.
    r.m_fLife = r.m_fLifeTime = DrawUnit() * (rLife.m_fMax - rLife.m_fMin) + rLife.m_fMin;
    r.m_bInfiniteLife = pSettings->m_bInfiniteLife;
    r.m_oColor = ComputeEmitterColor(pSettings->m_oColor);
    r.m_v2Param = oCVec2(0.0f, 0.0f);
    const oCFloatInterval& rSpin = pSettings->m_oRotationSpeed;
    r.m_fAngleSpeed = DrawUnit() * (rSpin.m_fMax - rSpin.m_fMin) + rSpin.m_fMin;
    r.m_v2UvOffset = oCVec2(0.0f, 0.0f);
    r.m_fSubImage = FLT_MAX;
    r.m_fRandom = DrawUnit();
    const oCVec3ValueCompute& rTurn = pSettings->m_oRotation;
    const oCVec3 v3Y = a_m4Emitter.GetRow(1);
    const oCVec3 v3Z = a_m4Emitter.GetRow(2);
    if (rTurn.m_eInputMethod == oIAxisValueCompute::Single)
    {
        // The rows are copied with their scale; the turn itself is left to the angle.
        r.m_v3AxisY = v3Y;
        r.m_v3AxisZ = v3Z;
        r.m_fAngle = DrawUnit() * (rTurn.m_fSingleMax - rTurn.m_fSingleMin) + rTurn.m_fSingleMin;
        return;
    }
    const oCVec3& rMin = rTurn.m_oPerAxis.m_v3Min;
    const oCVec3& rMax = rTurn.m_oPerAxis.m_v3Max;
    oCVec3 v3Euler;
    v3Euler.m_fX = DrawUnit() * (rMax.m_fX - rMin.m_fX) + rMin.m_fX;
    v3Euler.m_fY = DrawUnit() * (rMax.m_fY - rMin.m_fY) + rMin.m_fY;
    v3Euler.m_fZ = DrawUnit() * (rMax.m_fZ - rMin.m_fZ) + rMin.m_fZ;
    oCQuaternion qTurn;
    qTurn.SetFromEuler(v3Euler);
    // The random turn is applied to the unit axes first and the emitter's rotation after it, so
    // the ranges are relative to the emitter and not to the world.
    const oCVec3 v3TurnedY = qTurn.Rotate(oCVec3(0.0f, 1.0f, 0.0f));
    const oCVec3 v3TurnedZ = qTurn.Rotate(oCVec3(0.0f, 0.0f, 1.0f));
    r.m_v3AxisY = a_m4Emitter.RotateVector(v3TurnedY);
    r.m_v3AxisZ = a_m4Emitter.RotateVector(v3TurnedZ);
    // A new draw from the X range, so the angle generally differs from the X turn used for the
    // axes.
    r.m_fAngle = DrawUnit() * (rMax.m_fX - rMin.m_fX) + rMin.m_fX;
}

void oI3dParticleEmitter::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    if (const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(m_pSettings))
        pSettings->DebugDraw(a_rDrawer, a_m4Transform);
}

// A missing tank and a full one give the same answer, NoParticle, and no slot is touched.
// Otherwise the caller uses the index to write what SetupParticle leaves open.
std::uint32_t oI3dParticleEmitter::NewParticle(oCParticleTank* a_pTank, const oCMatrix4& a_m4Emitter)
{
    if (!a_pTank)
        return NoParticle;
    const std::uint32_t uIndex = a_pTank->AddParticle();
    if (uIndex == NoParticle)
        return NoParticle;
    SetupParticle(a_pTank->GetParticle(uIndex), a_m4Emitter);
    return uIndex;
}
