#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oLatticeNoise.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/Modifiers/oCTransformCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCameraRecordWrites.h"
#include "Engine/Camera/oCCamera.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCNoiseCameraModifier, oCNoiseCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    namespace
{
    // The fixed phases of the channels, so that they do not move alike.
    constexpr float NoisePhaseMoveX = 50.0f;
    constexpr float NoisePhaseMoveY = 0.0f;
    constexpr float NoisePhaseMoveZ = 10.0f;
    constexpr float NoisePhaseRollX = 13.0f;
    constexpr float NoisePhaseRollY = 50.0f;
    constexpr float NoisePhaseRollZ = 131.0f;
} // namespace

float oCNoiseCameraModifier::ChannelNoise(float a_fFrequency, float a_fPhase, float a_fTime)
{
    return oSmoothNoise(a_fFrequency * a_fTime + a_fPhase);
}

void oCNoiseCameraModifier::Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight)
{
    const float t = a_rTime.m_fTotal;
    // 1. The camera's axes before any change.
    oCMatrix4 m4Placement;
    a_rCamera.GetPlacementMatrix(m4Placement);
    const oCVec3 v3Right = m4Placement.GetRow(0), v3Up = m4Placement.GetRow(1),
                 v3Back = m4Placement.GetRow(2);
    // 2. The move of eye and target together.
    const float fMoveX = m_v3MoveAmount.m_fX * ChannelNoise(m_v3MoveFrequency.m_fX, NoisePhaseMoveX, t);
    const float fMoveY = m_v3MoveAmount.m_fY * ChannelNoise(m_v3MoveFrequency.m_fY, NoisePhaseMoveY, t);
    const float fMoveZ = m_v3MoveAmount.m_fZ * ChannelNoise(m_v3MoveFrequency.m_fZ, NoisePhaseMoveZ, t);
    const oCVec3 v3Offset = (v3Right * fMoveX + v3Up * fMoveY + v3Back * fMoveZ) * a_fWeight;
    oCameraWriteEye(a_rCamera, a_rCamera.m_v3Position + v3Offset);
    oCameraWriteTarget(a_rCamera, a_rCamera.m_v3Target + v3Offset);
    // 3. The turn about the eye: Rz(gamma) Ry(beta) Rx(alpha).
    const float fAlpha =
        m_v3RollAmount.m_fX * ChannelNoise(m_v3RollFrequency.m_fX, NoisePhaseRollX, t) * a_fWeight;
    const float fBeta =
        m_v3RollAmount.m_fY * ChannelNoise(m_v3RollFrequency.m_fY, NoisePhaseRollY, t) * a_fWeight;
    const float fGamma =
        m_v3RollAmount.m_fZ * ChannelNoise(m_v3RollFrequency.m_fZ, NoisePhaseRollZ, t) * a_fWeight;
    const float ca = std::cos(fAlpha), sa = std::sin(fAlpha);
    const float cb = std::cos(fBeta), sb = std::sin(fBeta);
    const float cg = std::cos(fGamma), sg = std::sin(fGamma);
    const oCVec3 d = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    const oCVec3 v3Turned(
        cg * cb * d.m_fX + (cg * sb * sa - sg * ca) * d.m_fY + (cg * sb * ca + sg * sa) * d.m_fZ,
        sg * cb * d.m_fX + (sg * sb * sa + cg * ca) * d.m_fY + (sg * sb * ca - cg * sa) * d.m_fZ,
        -sb * d.m_fX + cb * sa * d.m_fY + cb * ca * d.m_fZ);
    oCameraWriteTarget(a_rCamera, a_rCamera.m_v3Position + v3Turned);
    // 4. The roll of the up about the view. An up along the view has no roll
    // axis: the record's true up, then the world Z, stand in for it (as for
    // the transform modifier), so the up stays a unit vector.
    if (fGamma != 0.0f)
        oCameraWriteUp(a_rCamera, oCameraRolledUp(a_rCamera, oCameraViewDirection(a_rCamera), fGamma));
    // 5. Every write above marked the view matrix stale.
    a_rCamera.m_bUseViewMatrix = false;
}

bool oCNoiseCameraModifier::Serialize(oISerializer& a_rSerializer)
{
    oCVec3* const apv3[4] = {&m_v3MoveAmount, &m_v3MoveFrequency, &m_v3RollAmount, &m_v3RollFrequency};
    float afValues[StoredFloatCount];
    for (int i = 0; i < 4; ++i)
    {
        afValues[i * 3] = apv3[i]->m_fX;
        afValues[i * 3 + 1] = apv3[i]->m_fY;
        afValues[i * 3 + 2] = apv3[i]->m_fZ;
    }
    for (float& f : afValues)
        if (!a_rSerializer.SerializeFloat(&f, nullptr))
            return false;
    if (a_rSerializer.IsWriting())
        return true;
    for (int i = 0; i < 4; ++i)
        *apv3[i] = oCVec3(afValues[i * 3], afValues[i * 3 + 1], afValues[i * 3 + 2]);
    return true;
}
