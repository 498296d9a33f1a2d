#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cmath>

// The draws the particle emitters share, so that the general emitter and
// the single-shape emitters place particles with the same draws in the same
// order from the emitter's generator.

// All three components FLT_MAX: no emitter position known yet.
inline constexpr float oParticleNoPosition = 3.4028235e38f;

// Whether all three components are finite (a stored value that is not
// fails the read of an emitter setting).
inline bool oParticleFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}
inline bool oParticleFinite(const oCBox3& a_rBox)
{
    return oParticleFinite(a_rBox.m_v3Min) && oParticleFinite(a_rBox.m_v3Max);
}

// Normal, tangent and Y factors of a direction (cone and cylinder); zero
// factors give no speed.
oCVec3 oParticleFactorsNty(const oCVec3& a_v3Factors, const oCVec3& a_v3Direction);
// Normal, horizontal tangent and Y factors (the sphere shapes).
oCVec3 oParticleFactorsNxzy(const oCVec3& a_v3Factors, const oCVec3& a_v3Direction);

// A speed with each component in mean +- bias, drawn z, y, x.
oCVec3 oDrawParticleSpeed(oI3dParticleEmitter& a_rEmitter, const oCVec3& a_v3Mean, const oCVec3& a_v3Bias);
// A point of the box, drawn z, y, x.
oCVec3 oDrawParticleBoxPoint(oI3dParticleEmitter& a_rEmitter, const oCBox3& a_rBox);
// The offset with a cube jitter of the radius added to x, y, z (no draw
// when the radius is not above 0).
oCVec3 oDrawParticlePoint(oI3dParticleEmitter& a_rEmitter, const oCVec3& a_v3Offset, float a_fRandomRadius);
// A point on the side (or inside) of the Y-axis cylinder and its outward
// direction; a radius not above 0 gives the origin and a random direction.
void oDrawParticleCylinder(oI3dParticleEmitter& a_rEmitter, float a_fRadius, float a_fHeight, bool a_bOnSurface,
                           oCVec3& a_rv3Point, oCVec3& a_rv3Direction);
// A point on (or in) the sphere, or its upper half, and its direction; a
// radius not above 0 gives the origin and a random direction.
void oDrawParticleSphere(oI3dParticleEmitter& a_rEmitter, float a_fRadius, bool a_bOnSurface, bool a_bHemisphere,
                         oCVec3& a_rv3Point, oCVec3& a_rv3Direction);

// Moves a placed position back along the path from the matrix's translation
// to the previous emitter position: by the record's fraction of it, all of
// it for a burst (no record); nothing while no position is known. The
// frame's last particle records the translation as the previous position.
void oInterpolateParticlePosition(oCVec3& a_rv3PreviousPosition, const oCMatrix4& a_m4Emitter,
                                  const oSParticleSpawnRecord* a_pRecord, oCVec3& a_rv3Position);

// The box of half size a_fHalf around the matrix's translation.
oCBox3 oParticleCubeAround(const oCMatrix4& a_m4Transform, float a_fHalf);

// Takes a slot in the context's holder, gives it the common values, then
// the position and speed (already placed). NoParticle when the tank is
// full or the emitter has no settings or no holder.
std::uint32_t oSpawnShapedParticle(oI3dParticleEmitter& a_rEmitter, const oSParticleEmitContext& a_rContext,
                                   const oCVec3& a_v3Position, const oCVec3& a_v3Speed);
