#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxParticleClass.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

// The standard emitter and particle properties: an emitter with a random
// emission source, a clock and the ranges every new particle draws its
// lifetime, velocity, position, size, colour, rotation and texture
// coordinates from; particles age, move towards a target velocity and
// interpolate their size, colour, rotation and texture coordinates over
// their lifetime. Spreads multiply a draw in [-1, 1].
//
// Property ids: emitter 1 standard, 2 colour ranges, 3 texture coordinate
// ranges, 4 rotation ranges, 5 size ranges, 6 tank link, 8 matrix emission;
// particle 0 header, 1 position, 2 colour, 3 texture coordinates, 4
// rotation, 5 size, 6 velocity, 7 matrix. Emitter records hold pointers, so
// their in-memory layout is wider than the stored sizes on 64-bit builds.

struct GfxTexture;

// Emitter property 1 (172 bytes stored).
struct GfxStdEmitter
{
    std::uint32_t m_uRandom; // creation value 1
    std::int32_t m_iTankCapacity;
    float m_fClock;
    std::uint32_t m_uReserved;
    GfxVector3 m_vTargetVelocity;
    GfxVector3 m_vPositionCentre;
    GfxVector3 m_vPositionSpread;
    float m_fGap;
    float m_fGapSpread;
    float m_fLastEmission;
    float m_fNextEmission;
    std::int32_t m_iPerEmission;
    std::int32_t m_iPerEmissionSpread;
    float m_fSpeed;
    float m_fSpeedSpread;
    float m_fLifetime;
    float m_fLifetimeSpread;
    GfxVector3 m_vDirectionCentre;
    GfxVector3 m_vDirectionSpread;
    float m_afSize[2]; // creation values 1, 1
    GfxRGBA m_oColour; // creation value 255, 255, 255, 255
    float m_fRotationSpeed; // of the whole tank, radians per second
    float m_afTexRect[4];   // creation values 0, 0, 1, 1
    float m_afTexRect2[4];
    GfxTexture* m_pTexture; // one reference held
    const GfxMatrix* m_pWorldMatrix; // of the atomic's frame, set by the before-update
};

// Emitter property 2 (64 bytes): start colours A and B, end colours C and D (r, g, b, a in 0 ... 255).
struct GfxStdColourRanges
{
    float m_afColours[4][4];
};

// Emitter property 3 (64 bytes): per corner (first, second) u, v start
// centres, their start spreads, end centres, end spreads.
struct GfxStdTexCoordRanges
{
    float m_afCorners[2][8];
};

// Emitter property 4 (16 bytes), radians.
struct GfxStdRotationRanges
{
    float m_fStart, m_fStartSpread, m_fEnd, m_fEndSpread;
};

// Emitter property 5 (32 bytes).
struct GfxStdSizeRanges
{
    float m_afStart[2], m_afStartSpread[2], m_afEnd[2], m_afEndSpread[2];
};

// Emitter property 8 (116 bytes).
struct GfxStdMatrixEmission
{
    GfxMatrix m_oMatrix;
    GfxVector3 m_vFirstCentre, m_vFirstSpread;
    GfxVector3 m_vSecondCentre, m_vSecondSpread;
    std::uint32_t m_uUseMatrix; // non-zero: particle matrices are composed with the matrix
};

// Particle property 0 (16 bytes).
struct GfxStdParticleHeader
{
    std::uint32_t m_uReserved;
    float m_fAge;
    float m_fLifetime;
    float m_fInverseLifetime; // 0 when the lifetime is 0
};

struct GfxStdParticleColour
{
    float m_afColour[4];
    float m_afChange[4];
};

struct GfxStdParticleTexCoords
{
    float m_afCorners[4]; // first u, v, second u, v
    float m_afChange[4];
};

struct GfxStdParticleRotation
{
    float m_fAngle, m_fChange;
};

struct GfxStdParticleSize
{
    float m_afStart[2], m_afChange[2], m_afCurrent[2], m_afReserved[2];
};

static_assert(sizeof(GfxStdColourRanges) == 64 && sizeof(GfxStdTexCoordRanges) == 64 && sizeof(GfxStdRotationRanges) == 16
              && sizeof(GfxStdSizeRanges) == 32 && sizeof(GfxStdMatrixEmission) == 116 && sizeof(GfxStdParticleHeader) == 16
              && sizeof(GfxStdParticleColour) == 32 && sizeof(GfxStdParticleTexCoords) == 32 && sizeof(GfxStdParticleRotation) == 8
              && sizeof(GfxStdParticleSize) == 32);

// The emitter's generator: next(x) = 196314165 x + 907633515 (mod 2^32);
// U(x) = x / 2^32 in [0, 1] (as f32: the states from 2^32 - 128 up give 1);
// S(x) = 2 U(x) - 1 in [-1, 1]. A fixed state replays the same particles.
std::uint32_t GfxParticleRandomNext(std::uint32_t a_uState);
float GfxParticleRandomUnit(std::uint32_t a_uState);
float GfxParticleRandomSigned(std::uint32_t a_uState);

// The standard callbacks (emitter slots 0 to 10 but 4; particle slot 0).
// Emission runs in rounds: those r with r x gap (at least 1 ms) below the
// time since the last emission, at most the tank's room with a tank and a
// fixed bound without one. The rounds also stop when a new batch would take
// the emitter's live particles past 64 MB of records.
void* GfxStdEmitterEmit(void* a_pAtomic, void* a_pEmitter, void* a_pTimeStep);
void* GfxStdEmitterBeforeUpdate(void* a_pAtomic, void* a_pEmitter, void* a_pTimeStep);
void* GfxStdEmitterAfterUpdate(void* a_pAtomic, void* a_pEmitter, void* a_pTimeStep);
void* GfxStdEmitterRenderBegin(void* a_pAtomic, void* a_pEmitter, void* a_pTimeStep);
void* GfxStdEmitterCreate(void* a_pAtomic, void* a_pEmitter, void* a_pArgument);
void* GfxStdEmitterDestroy(void* a_pAtomic, void* a_pEmitter, void* a_pArgument);
// Consumes the record without applying it: the emitter keeps its creation values.
void* GfxStdEmitterStreamRead(void* a_pAtomic, void* a_pEmitter, void* a_pStream);
void* GfxStdEmitterStreamWrite(void* a_pAtomic, void* a_pEmitter, void* a_pStream);
void* GfxStdEmitterStreamSize(void* a_pAtomic, void* a_pEmitter, void* a_pSize);
void* GfxStdEmitterClone(void* a_pAtomic, void* a_pSource, void* a_pDest);
void* GfxStdParticleUpdate(void* a_pEmitter, void* a_pBatch, void* a_pTimeStep);
GfxEmitterCallbacks GfxStdEmitterCallbacks();
GfxParticleCallbacks GfxStdParticleCallbacks();
