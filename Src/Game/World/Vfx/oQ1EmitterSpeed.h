#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

// The speed of a new particle of the game's emitters: each component of the
// speed moved by a draw in [-bias, +bias], z first, then y, then x.
inline oCVec3 oQ1DrawBiasedSpeed(oI3dParticleEmitter& a_rEmitter, const oCVec3& a_v3Speed, const oCVec3& a_v3Bias)
{
    oCVec3 v3Speed;
    v3Speed.m_fZ = a_v3Speed.m_fZ - a_v3Bias.m_fZ + 2.0f * a_rEmitter.DrawUnit() * a_v3Bias.m_fZ;
    v3Speed.m_fY = a_v3Speed.m_fY - a_v3Bias.m_fY + 2.0f * a_rEmitter.DrawUnit() * a_v3Bias.m_fY;
    v3Speed.m_fX = a_v3Speed.m_fX - a_v3Bias.m_fX + 2.0f * a_rEmitter.DrawUnit() * a_v3Bias.m_fX;
    return v3Speed;
}
