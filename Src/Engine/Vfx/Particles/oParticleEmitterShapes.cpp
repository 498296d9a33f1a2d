/*
 * Draws start positions, directions and speeds for particle emitter shapes, and puts the result
 * into a new particle. Points and directions come from the emitter's own generator, except for
 * shapes without a radius, which use a separate one. A shape's caller can shift a drawn position
 * along the emitter's path before oSpawnShapedParticle writes it. The order of the draws decides
 * which number each component gets, so reordering them changes the effect for the same seed.
 */
#include "Engine/Vfx/Particles/oParticleEmitterShapes.h"

#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <cmath>

namespace
{
constexpr float ShapePi = 3.1415927f;
constexpr float ShapeTwoPi = 6.2831855f;

// A direction for shapes of zero radius, from the family's third generator.
oCVec3 ShapeRandomDirection()
{
    std::uint32_t& ru = oC3dParticleEmitter::DirectionRandomState();
    auto Draw = [&ru]() {
        ru = ru * 214013u + 2531011u;
        return 2.0f * float((ru >> 16) & 0x7FFFu) * (1.0f / 32767.0f) - 1.0f;
    };
    // The point is drawn in a cube and then scaled to length 1, so directions towards the corners
    // come up more often than those along the axes.
    oCVec3 v;
    v.m_fZ = Draw();
    v.m_fY = Draw();
    v.m_fX = Draw();
    const float f = v.SquaredLength();
    return f > 0.0f ? v * (1.0f / std::sqrt(f)) : v;
}
} // namespace

// In the xz plane f.x scales d and f.y scales its perpendicular (d.z, -d.x); f.z scales the
// height. With f (2, 3, 0) and d (1, 0, 0) the result is (2, 0, -3).
oCVec3 oParticleFactorsNty(const oCVec3& f, const oCVec3& d)
{
    if (f.m_fX == 0.0f && f.m_fY == 0.0f && f.m_fZ == 0.0f)
        return oCVec3();
    return oCVec3(f.m_fX * d.m_fX + f.m_fY * d.m_fZ, f.m_fZ * d.m_fY, f.m_fX * d.m_fZ - f.m_fY * d.m_fX);
}

// Differs from oParticleFactorsNty in the height alone, where f.x acts too: with f (2, 3, 4) and d
// (0, 1, 0) y is 6 instead of 4.
oCVec3 oParticleFactorsNxzy(const oCVec3& f, const oCVec3& d)
{
    if (f.m_fX == 0.0f && f.m_fY == 0.0f && f.m_fZ == 0.0f)
        return oCVec3();
    return oCVec3(f.m_fX * d.m_fX + f.m_fY * d.m_fZ, (f.m_fX + f.m_fZ) * d.m_fY, f.m_fX * d.m_fZ - f.m_fY * d.m_fX);
}

oCVec3 oDrawParticleSpeed(oI3dParticleEmitter& a_rEmitter, const oCVec3& m, const oCVec3& b)
{
    oCVec3 v;
    // Mean m, spread b to either side: m 5, b 2 and a draw of 0.75 give 3 + 3 = 6. Separate
    // statements fix the draw order, which constructor arguments would leave open.
    v.m_fZ = m.m_fZ - b.m_fZ + a_rEmitter.DrawUnit() * 2.0f * b.m_fZ;
    v.m_fY = m.m_fY - b.m_fY + a_rEmitter.DrawUnit() * 2.0f * b.m_fY;
    v.m_fX = m.m_fX - b.m_fX + a_rEmitter.DrawUnit() * 2.0f * b.m_fX;
    return v;
}

oCVec3 oDrawParticleBoxPoint(oI3dParticleEmitter& a_rEmitter, const oCBox3& a_rBox)
{
    const oCVec3& a = a_rBox.m_v3Min;
    const oCVec3& b = a_rBox.m_v3Max;
    oCVec3 p;
    // A flat side (equal minimum and maximum) gives that coordinate but still uses up its draw.
    p.m_fZ = a.m_fZ + a_rEmitter.DrawUnit() * (b.m_fZ - a.m_fZ);
    p.m_fY = a.m_fY + a_rEmitter.DrawUnit() * (b.m_fY - a.m_fY);
    p.m_fX = a.m_fX + a_rEmitter.DrawUnit() * (b.m_fX - a.m_fX);
    return p;
}

oCVec3 oDrawParticlePoint(oI3dParticleEmitter& a_rEmitter, const oCVec3& a_v3Offset, float a_fRandomRadius)
{
    oCVec3 p = a_v3Offset;
    const float fR = a_fRandomRadius;
    // The offsets are independent per axis, so the points fill a cube rather than a ball. A radius
    // of zero or less takes no draws.
    if (fR > 0.0f)
    {
        p.m_fX += a_rEmitter.DrawSigned() * fR;
        p.m_fY += a_rEmitter.DrawSigned() * fR;
        p.m_fZ += a_rEmitter.DrawSigned() * fR;
    }
    return p;
}

void oDrawParticleCylinder(oI3dParticleEmitter& a_rEmitter, float a_fRadius, float a_fHeight, bool a_bOnSurface,
                           oCVec3& a_rv3Point, oCVec3& a_rv3Direction)
{
    a_rv3Point = oCVec3();
    // Written as a negation so that NaN also ends here. The point stays at the origin, whatever
    // the height.
    if (!(a_fRadius > 0.0f))
    {
        a_rv3Direction = ShapeRandomDirection();
        return;
    }
    float a = 0.0f, b = 0.0f;
    if (a_bOnSurface)
    {
        a = a_rEmitter.DrawSigned();
        b = a_rEmitter.DrawSigned();
        const float f = b * b + a * a;
        // Too short a vector cannot be scaled to the circle; the point then falls on the axis.
        if (f > oDegenerateSquaredLength)
        {
            const float fInv = 1.0f / std::sqrt(f);
            a *= fInv;
            b *= fInv;
        }
        else
            a = b = 0.0f;
    }
    else
    {
        // About 1.27 tries a point; the bound only guards the loop.
        for (int iTry = 0; iTry < 64; ++iTry)
        {
            a = a_rEmitter.DrawSigned();
            b = a_rEmitter.DrawSigned();
            if (std::sqrt(b * b + a * a) <= 1.0f)
                break;
            // Clears a rejected pair, so that running out of tries leaves a point on the axis and
            // not one outside the circle.
            a = b = 0.0f;
        }
    }
    a_rv3Direction.m_fX = b;
    a_rv3Direction.m_fZ = a;
    // The same value places the point, which centres the cylinder on the origin: a draw of 0.75
    // and a height of 4 give direction y 0.25 and point y 1. The direction is not of unit length.
    a_rv3Direction.m_fY = a_rEmitter.DrawUnit() - 0.5f;
    a_rv3Point = oCVec3(b * a_fRadius, a_rv3Direction.m_fY * a_fHeight, a * a_fRadius);
}

void oDrawParticleSphere(oI3dParticleEmitter& a_rEmitter, float a_fRadius, bool a_bOnSurface, bool a_bHemisphere,
                         oCVec3& a_rv3Point, oCVec3& a_rv3Direction)
{
    a_rv3Point = oCVec3();
    if (!(a_fRadius > 0.0f))
    {
        a_rv3Direction = ShapeRandomDirection();
        return;
    }
    const float fPhi = a_rEmitter.DrawUnit() * ShapeTwoPi - ShapePi;
    const float c = a_rEmitter.DrawSigned();
    // Squaring crowds the angles around 0, the equator. A c of -0.5 gives -pi/4 (y about -0.71) on
    // the full sphere; the hemisphere drops the sign and gives +0.71.
    const float fTheta = a_bHemisphere ? c * c * ShapePi : (c < 0.0f ? -1.0f : 1.0f) * c * c * ShapePi;
    a_rv3Direction = oCVec3(std::sin(fPhi) * std::cos(fTheta), std::sin(fTheta), std::cos(fPhi) * std::cos(fTheta));
    // Distance is drawn evenly along the radius, so points lie denser near the centre.
    const float fDistance = a_bOnSurface ? a_fRadius : a_rEmitter.DrawUnit() * a_fRadius;
    a_rv3Point = a_rv3Direction * fDistance;
}

void oInterpolateParticlePosition(oCVec3& a_rv3PreviousPosition, const oCMatrix4& a_m4Emitter,
                                  const oSParticleSpawnRecord* a_pRecord, oCVec3& a_rv3Position)
{
    const oCVec3 v3Here = a_m4Emitter.GetTranslation();
    const oCVec3& v = a_rv3PreviousPosition;
    const bool bKnown =
        !(v.m_fX == oParticleNoPosition && v.m_fY == oParticleNoPosition && v.m_fZ == oParticleNoPosition);
    // Moves the particle back towards where the emitter was: from x 0 to x 10 with fraction 0.25
    // the shift is -2.5.
    if (bKnown)
        a_rv3Position = a_rv3Position + (v - v3Here) * (a_pRecord ? a_pRecord->m_fFraction : 1.0f);
    // Updated only after the step's last particle, so that the earlier ones all measure from the
    // same former position.
    if (a_pRecord && a_pRecord->m_bLast)
        a_rv3PreviousPosition = v3Here;
}

oCBox3 oParticleCubeAround(const oCMatrix4& a_m4Transform, float a_fHalf)
{
    // Only the translation counts; rotation and scale leave the cube as it is.
    const oCVec3 v3T = a_m4Transform.GetTranslation();
    const oCVec3 v3(a_fHalf, a_fHalf, a_fHalf);
    return oCBox3(v3T - v3, v3T + v3);
}

std::uint32_t oSpawnShapedParticle(oI3dParticleEmitter& a_rEmitter, const oSParticleEmitContext& a_rContext,
                                   const oCVec3& a_v3Position, const oCVec3& a_v3Speed)
{
    if (!a_rContext.m_pHolder)
        return oI3dParticleEmitter::NoParticle;
    const std::uint32_t uIndex = a_rEmitter.NewParticle(&a_rContext.m_pHolder->GetTank(), a_rContext.m_m4World);
    // Has to be tested before the index is used to fetch the particle.
    if (uIndex == oI3dParticleEmitter::NoParticle)
        return oI3dParticleEmitter::NoParticle;
    oSParticle& rParticle = *a_rContext.m_pHolder->GetParticle(uIndex);
    rParticle.m_v3Position = a_v3Position;
    rParticle.m_v3Speed = a_v3Speed;
    return uIndex;
}
