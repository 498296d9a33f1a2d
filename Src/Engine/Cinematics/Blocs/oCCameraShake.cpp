/*
 * Shakes the camera with seven independent sine waves, whose values are written to one modifier
 * under the root of a camera context. A target context must be set before Start, which otherwise
 * does nothing. Start hangs the modifier in the tree and draws the random part of the waves;
 * Update then samples them at the time since the start, and Stop hands over to the modifier's own
 * fade. The draws hold for a whole run, so the motion is smooth within it and differs between
 * runs.
 */
#include "Engine/Cinematics/Blocs/oCCameraShake.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCameraShakeAxis, oCCameraShakeAxis::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCameraShake, oCCameraShake::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{

// A draw in [0, 1) in steps of 0.001, the spread's resolution.
float DrawThousandth()
{
    return float(oRand() % 1000) * 0.001f;
}

// The order here is a contract: Serialize stores the axes in it, and Evaluate assigns its results
// to the modifier by the same index. Moving an entry would break stored files and send a wave to
// the wrong output.
oCCameraShakeAxis oCCameraShake::* const s_apAxes[oCCameraShake::AxisCount] = {
    &oCCameraShake::m_oMoveX, &oCCameraShake::m_oMoveY, &oCCameraShake::m_oMoveZ, &oCCameraShake::m_oRollX,
    &oCCameraShake::m_oRollY, &oCCameraShake::m_oRollZ, &oCCameraShake::m_oFov,
};
} // namespace

// --- one axis

void oCCameraShakeAxis::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCameraShakeAxis;
    a_pClass->SetLabel(oSStringRef("Camera shake"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pNoUnit = oGetNoUnit();
    oCreateMetaAttribute<float, C>(0x109492E2, oSStringRef("m_fAmplitudeMean"), oMETA_OFFSETOF(C, m_fAmplitudeMean));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        oCreateMetaAttribute<float, C>(0x109492E3, oSStringRef("m_fAmplitudeBias"), oMETA_OFFSETOF(C, m_fAmplitudeBias)),
        0.0f);
    oIMetaField* pField =
        oCreateMetaAttribute<float, C>(0x109492E4, oSStringRef("m_fFrequenceMean"), oMETA_OFFSETOF(C, m_fFrequenceMean));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pField, 0.1f);
    oSetMetaFieldUnit(pField, pNoUnit);
    pField = oCreateMetaAttribute<float, C>(0x109492E5, oSStringRef("m_fFrequenceBias"), oMETA_OFFSETOF(C, m_fFrequenceBias));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pField, 0.0f);
    oSetMetaFieldUnit(pField, pNoUnit);
    oCreateMetaAttribute<bool, C>(0x109492E6, oSStringRef("m_bInverseSinRand"), oMETA_OFFSETOF(C, m_bInverseSinRand))
        ->SetLabel(oSStringRef("Random amplitude sign at start"));
}

bool oCCameraShakeAxis::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the current layout; reading follows the minor version recorded for this class
    // in the file.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    float afValues[4] = {m_fAmplitudeMean, m_fAmplitudeBias, m_fFrequenceMean, m_fFrequenceBias};
    bool bInverse = m_bInverseSinRand;
    for (float& rf : afValues)
        if (!s.SerializeFloat(&rf, nullptr))
            return false;
    // Minor version 0 has no such flag, so the present value is kept.
    if ((bWriting || uVersion >= 1) && !s.SerializeBool(&bInverse, nullptr))
        return false;
    if (bWriting)
        return true;
    for (float f : afValues)
        if (!std::isfinite(f))
            return false;
    if (uVersion == 1)
    {
        // (lowest, range) pairs: the middle and half the range.
        for (int i = 0; i < 4; i += 2)
        {
            // The range is halved first because the middle is built from the half. A stored pair
            // (2, 4) covers 2 to 6: the half becomes 2 and the middle 2 + 2 = 4.
            afValues[i + 1] /= 2.0f;
            afValues[i] += afValues[i + 1];
        }
    }
    m_fAmplitudeMean = afValues[0];
    m_fAmplitudeBias = afValues[1];
    m_fFrequenceMean = afValues[2];
    m_fFrequenceBias = afValues[3];
    m_bInverseSinRand = bInverse;
    return true;
}

void oCCameraShakeAxis::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.AppendCStr((m_fAmplitudeMean > 0.0f || m_fAmplitudeBias > 0.0f) ? "Yes (amplitude > 0)" : "No");
}

void oCCameraShakeAxis::DrawRandomValues()
{
    // Maps the draw to an offset from -bias up to just below +bias. With a bias of 0.5, a draw of
    // 0.25 gives 0.25 * 2 * 0.5 - 0.5 = -0.25; a bias of 0 gives 0.
    m_fAmplitudeOffset = DrawThousandth() * 2.0f * m_fAmplitudeBias - m_fAmplitudeBias;
    m_fFrequenceOffset = DrawThousandth() * 2.0f * m_fFrequenceBias - m_fFrequenceBias;
    // The third random number is drawn only when the flag is set, so the flag also changes how far
    // the random sequence advances.
    m_bInverted = m_bInverseSinRand && (oRand() & 1) == 1;
}

float oCCameraShakeAxis::Evaluate(float a_fTime, float a_fAmplitudeScale, float a_fFrequencyScale) const
{
    // Sine is odd, so negating the time flips the sign of the wave and still starts it from zero.
    const float fTime = m_bInverted ? -a_fTime : a_fTime;
    // The factor is pi, not two pi: a frequency of 1 takes 2 time units for a full cycle, and a
    // frequency of 2 takes one.
    return (m_fAmplitudeMean + m_fAmplitudeOffset) * a_fAmplitudeScale *
           std::sin((m_fFrequenceMean + m_fFrequenceOffset) * oPI * a_fFrequencyScale * fTime);
}

// --- the shake

void oCCameraShake::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCameraShake;
    a_pClass->SetLabel(oSStringRef("Camera shake"));
    a_pClass->SetVersion(1, 0);
    const oSUnit* pMeters = oSUnit::Find(oSStringRef("Distance"), oSStringRef("m"));
    const oSUnit* pRadians = oSUnit::Find(oSStringRef("Angle"), oSStringRef("rad"));
    const oSUnit* pDegrees = oSUnit::Find(oSStringRef("Angle"), oSStringRef("deg"));
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_pszName;
        std::uint32_t m_uOffset;
        const oSUnit* m_pUnit;
    };
    // The axis class serves lengths and angles alike and gives its amplitudes no unit, so the unit
    // is attached here to the field that holds the axis.
    const oSRow aRows[AxisCount] = {
        {0x10949746, "m_oMoveX", oMETA_OFFSETOF(C, m_oMoveX), pMeters},
        {0x10949747, "m_oMoveY", oMETA_OFFSETOF(C, m_oMoveY), pMeters},
        {0x10949748, "m_oMoveZ", oMETA_OFFSETOF(C, m_oMoveZ), pMeters},
        {0x10949750, "m_oRollX", oMETA_OFFSETOF(C, m_oRollX), pRadians},
        {0x10949751, "m_oRollY", oMETA_OFFSETOF(C, m_oRollY), pRadians},
        {0x10949752, "m_oRollZ", oMETA_OFFSETOF(C, m_oRollZ), pRadians},
        {0x1094975A, "m_oFov", oMETA_OFFSETOF(C, m_oFov), pDegrees},
    };
    for (const oSRow& rRow : aRows)
        oSetMetaFieldUnit(oCreateMetaAttribute<oCCameraShakeAxis, C>(rRow.m_uId, oSStringRef(rRow.m_pszName), rRow.m_uOffset),
                          rRow.m_pUnit);
}

oCCameraShake::oCCameraShake(const oCCameraShake& a_rOther) : oISerializable(a_rOther)
{
    CopyValues(a_rOther);
}

oCCameraShake& oCCameraShake::operator=(const oCCameraShake& a_rOther)
{
    // CopyValues takes the modifier out of its tree, so without this test a self-assignment would
    // cut off a running shake.
    if (this != &a_rOther)
        CopyValues(a_rOther);
    return *this;
}

void oCCameraShake::CopyValues(const oCCameraShake& a_rOther)
{
    for (int i = 0; i < AxisCount; ++i)
        this->*s_apAxes[i] = a_rOther.*s_apAxes[i];
    m_fStartTime = a_rOther.m_fStartTime;
    m_fAmplitudeScale = a_rOther.m_fAmplitudeScale;
    m_fFrequencyScale = a_rOther.m_fFrequencyScale;
    // The copy shares the target context but does not shake the camera until its own Start.
    m_pTargetContext = a_rOther.m_pTargetContext;
    // The values and blend of the modifier, not its place in a tree.
    m_oModifier.LeaveParents();
    m_oModifier = a_rOther.m_oModifier;
}

oCCameraShakeAxis& oCCameraShake::GetAxis(int a_iAxis)
{
    // The index is not checked; it must lie from 0 to AxisCount - 1.
    return this->*s_apAxes[a_iAxis];
}

const oCCameraShakeAxis& oCCameraShake::GetAxis(int a_iAxis) const
{
    return this->*s_apAxes[a_iAxis];
}

bool oCCameraShake::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        for (int i = 0; i < AxisCount; ++i)
            if (!a_rSerializer.SerializeObject(&GetAxis(i), nullptr))
                return false;
        return true;
    }
    // Read into copies: a refused file leaves the shake as it was.
    oCCameraShakeAxis aoRead[AxisCount];
    for (oCCameraShakeAxis& r : aoRead)
        if (!a_rSerializer.SerializeObject(&r, nullptr))
            return false;
    for (int i = 0; i < AxisCount; ++i)
        GetAxis(i) = aoRead[i];
    return true;
}

void oCCameraShake::SetTargetContext(oCCameraSceneContext* a_pContext)
{
    // Setting the same context again leaves a running shake alone. A different one takes it out of
    // the old tree at once, and the new tree is joined only at the next Start.
    if (a_pContext != m_pTargetContext)
        m_oModifier.LeaveParents();
    m_pTargetContext = a_pContext;
}

void oCCameraShake::Start(float a_fTime)
{
    if (m_pTargetContext == nullptr)
        return;
    oCCameraModifier& rRoot = m_pTargetContext->GetRootModifier();
    // Removes entries until none is left, so the add below leaves exactly one and a restart does
    // not apply the shake twice.
    while (rRoot.RemoveChild(&m_oModifier))
    {
    }
    rRoot.AddChild(&m_oModifier);
    m_oModifier.m_fBlendElapsed = m_oModifier.m_fBlendTime;
    m_oModifier.m_bActive = true;
    // The modifier is not to be dropped after its fade, so it can still be in the tree at the next
    // Start; the loop above deals with that.
    m_oModifier.m_bRemoveWhenFaded = false;
    // Full weight at once makes no jump, because the waves are zero at time zero.
    m_oModifier.m_fWeight = 1.0f;
    m_oModifier.m_fBlendTime = FadeTime;
    m_oModifier.m_eBlend = oCCameraModifier::BlendEaseOut;
    m_fStartTime = a_fTime;
    for (int i = 0; i < AxisCount; ++i)
        GetAxis(i).DrawRandomValues();
    // Overwrites the offsets left by an earlier run or a copy before the first Update comes.
    Evaluate(0.0f);
}

void oCCameraShake::Update(float a_fTime)
{
    // The caller must pass times from the same clock as the one given to Start.
    Evaluate(a_fTime - m_fStartTime);
}

void oCCameraShake::Stop()
{
    // The offsets change only through Evaluate, so Update has to go on during the fade if the
    // camera is to keep shaking; otherwise the last offsets just fade away.
    if (m_pTargetContext != nullptr)
        m_oModifier.Stop();
}

void oCCameraShake::Evaluate(float a_fTime)
{
    float afValues[AxisCount];
    // The scales are read at each sample, so changes act during a run. The frequency scale
    // multiplies the whole elapsed time, so changing it shifts the phase: at time 10 with
    // frequency 1, going from 1 to 1.1 moves the angle from 10 pi to 11 pi.
    for (int i = 0; i < AxisCount; ++i)
        afValues[i] = GetAxis(i).Evaluate(a_fTime, m_fAmplitudeScale, m_fFrequencyScale);
    m_oModifier.m_fMoveX = afValues[0];
    m_oModifier.m_fMoveY = afValues[1];
    m_oModifier.m_fMoveZ = afValues[2];
    m_oModifier.m_fRollX = afValues[3];
    m_oModifier.m_fRollY = afValues[4];
    m_oModifier.m_fRollZ = afValues[5];
    m_oModifier.m_fFieldOfViewOffset = afValues[6];
}
