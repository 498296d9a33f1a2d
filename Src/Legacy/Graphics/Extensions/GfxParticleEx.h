#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxParticleClass.h"

#include <cstdint>

// Extended standard particle properties (extension 0x132): emission from a
// list of path points, keyed changes of a particle's colour, texture
// coordinates and size over its lifetime, texture steps, and sub-emission
// (each particle of one emitter makes another emitter emit from where it
// is). Classes read from streams whose flags ask for them get the standard
// callbacks plus the extended ones: every operation runs the standard
// callback first, then the extended ones.
//
// Emitter class flags: 0x100 sub-emission (0x1000001), 0x200 colour keys
// (0x1000002), 0x400 texture coordinate keys (0x1000003), 0x800 texture
// steps (0x1000004), 0x1000 size keys (0x1000005); the kind (flags &
// 0xFF0000) 0x10000 a path (0x1000006), 0x20000 and 0x30000 carried records
// (0x1000007, 0x1000008). Particle class flags 0x100 to 0x1000 add the
// matching particle properties.

struct GfxEmitter;

inline constexpr std::uint32_t GfxParticleExId = 0x132;
inline constexpr std::int32_t GfxExSubEmission = 0x1000001;
inline constexpr std::int32_t GfxExColourKeys = 0x1000002;
inline constexpr std::int32_t GfxExTexCoordKeys = 0x1000003;
inline constexpr std::int32_t GfxExTextureSteps = 0x1000004;
inline constexpr std::int32_t GfxExSizeKeys = 0x1000005;
inline constexpr std::int32_t GfxExPath = 0x1000006;
inline constexpr std::int32_t GfxExRecord7 = 0x1000007;
inline constexpr std::int32_t GfxExRecord8 = 0x1000008;

// The five-word class descriptor.
struct GfxParticleExDescriptor
{
    std::int32_t m_iPathPoints;
    std::int32_t m_iPathHasDirections; // 1 or 0
    std::int32_t m_iColourKeys;
    std::int32_t m_iSizeKeys;
    std::int32_t m_iTextureKeys;
};

// Emitter property 0x1000001 in memory (20 bytes stored).
//
// m_pEmitter is kept from frame to frame and held through the target's life
// anchor: the first update that uses it takes a guard on it (m_pTarget, the
// library's), and once that emitter is destroyed (GfxEmitterDestroy, its
// atomic's end) or ended and rebuilt in its storage, it is gone and the
// sub-emission stops. Setting m_pEmitter to another emitter takes that one at
// the next update; setting it to null chooses the next emitter again. A copied
// atomic's emitters start with both null (no clone callback copies them), so
// they take their own atomic's emitters, never the original's; the stream
// reader skips the stored values. The guard is freed with the emitter by the
// sub-emission record's destroy slot: an emitter whose class lacks that
// record does not sub-emit.
struct GfxExSubTarget;
struct GfxExSubEmitter
{
    float m_afValues[4]; // carried and streamed
    GfxEmitter* m_pEmitter; // null: the emitter's next emitter, which it becomes on first use
    GfxExSubTarget* m_pTarget; // the guard on m_pEmitter's life (null until the first use)
};

// The header of emitter properties 0x1000002 to 0x1000005 in memory; the
// key records follow it. The offsets are relative to the start of the
// matching particle property.
struct GfxExKeyHeader
{
    std::int32_t m_iCount;
    std::int32_t m_iWord; // 4
    float* m_pfKeys;
    std::int32_t m_aiOffsets[4];
};

// Emitter property 0x1000006 in memory; the points and directions follow it.
struct GfxExPathHeader
{
    std::int32_t m_iCount;
    std::int32_t m_iCursor;
    std::int32_t m_iHasDirections;
    std::int32_t m_iRandomChoice;
    GfxVector3* m_pPoints;
    GfxVector3* m_pDirections;
};

// In-memory size of an extended emitter property (0 for other ids: not extended).
std::int32_t GfxParticleExMemorySize(std::int32_t a_iId, std::int32_t a_iRounded);

// Registers 0x132 (while no engine is open) and installs the extended class installers.
int GfxParticleExAttach();
// The installers, the table hooks and the read conversion (again after a particle shutdown).
void GfxParticleExInstall();
GfxEmitterClass* GfxEmitterClassSetExCallbacks(GfxEmitterClass* a_pClass);
GfxParticleClass* GfxParticleClassSetExCallbacks(GfxParticleClass* a_pClass);
GfxEmitterClass* GfxEmitterClassGetByExFlags(std::int32_t a_iFlags, const GfxParticleExDescriptor* a_pDescriptor);
GfxParticleClass* GfxParticleClassGetByExFlags(std::int32_t a_iFlags, const GfxParticleExDescriptor* a_pDescriptor);
void GfxParticleExPrepareOffsets(GfxEmitter* a_pEmitter);
// Older data's extended sizes brought up to date (before a table read is found or made).
void GfxParticleExConvertSizes(std::int32_t a_iCount, const std::int32_t* a_piIds, std::int32_t* a_piSizes);
