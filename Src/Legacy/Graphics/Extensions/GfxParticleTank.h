#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

// Particle tanks: an atomic that draws many particles as quads facing the
// camera (or a fixed orientation). Extension 0x12F gives the atomic a tank
// record: capacity, live count, a format word naming the per-particle
// channels and the values the whole tank shares, the channel arrays, and the
// callbacks that turn the channels into the four vertices and two triangles
// of each particle whenever the atomic is rendered.
//
// Writers lock a channel (GfxGetTypedArray with 0x40000000), write count
// entries through its pointer and stride, set the count and unlock; the
// changed bits tell the next render which vertex data to rebuild. Quads past
// the count are parked at -666 instead of shrinking the geometry.

struct GfxAtomic;
struct GfxMaterial;
struct GfxParticleTank;

inline constexpr std::uint32_t GfxParticleTankId = 0x12F;

// Format word: per-particle channels.
inline constexpr std::uint32_t GfxTankPosition = 0x01;
inline constexpr std::uint32_t GfxTankColour = 0x02;
inline constexpr std::uint32_t GfxTankSize = 0x04;
inline constexpr std::uint32_t GfxTankMatrix = 0x08;
inline constexpr std::uint32_t GfxTankNormal = 0x10;
inline constexpr std::uint32_t GfxTankRotation = 0x20;
inline constexpr std::uint32_t GfxTankCornerColours = 0x40;
inline constexpr std::uint32_t GfxTankTexRect = 0x80;
inline constexpr std::uint32_t GfxTankCornerTexCoords = 0x100;
// Whole-tank values.
inline constexpr std::uint32_t GfxTankWholeColour = 0x2000;
inline constexpr std::uint32_t GfxTankWholeSize = 0x4000;
inline constexpr std::uint32_t GfxTankWholeOrientation = 0x8000;
inline constexpr std::uint32_t GfxTankWholeRotation = 0x20000;
inline constexpr std::uint32_t GfxTankWholeCornerColours = 0x40000;
inline constexpr std::uint32_t GfxTankWholeTexRect = 0x80000;
inline constexpr std::uint32_t GfxTankWholeCornerTexCoords = 0x100000;
inline constexpr std::uint32_t GfxTankWholeBits = 0x1E8000;
// Layout.
inline constexpr std::uint32_t GfxTankPivot = 0x1000000;
inline constexpr std::uint32_t GfxTankSeparate = 0x10000000;
inline constexpr std::uint32_t GfxTankInterleaved = 0x20000000;
// Changed bits beside the format's.
inline constexpr std::uint32_t GfxTankChangedCount = 0x800000;
inline constexpr std::uint32_t GfxTankChangedPivot = 0x1000000;
inline constexpr std::uint32_t GfxTankChangedBlend = 0x10000000;
// GfxGetTypedArray: lock the channel for writing.
inline constexpr std::uint32_t GfxTankLock = 0x40000000;
// Where parked quads lie.
inline constexpr float GfxTankParked = -666.0f;

inline constexpr int GfxTankChannelCount = 9;

// A channel: data and stride in bytes.
struct GfxTankChannel
{
    void* m_pData;
    std::int32_t m_iStride;
};

// Channels in the order of interleaving: position, matrix, normal, size,
// colour, corner colours, rotation, texture rectangle, corner texture
// coordinates.
struct GfxTankChannelBlock
{
    std::int32_t m_iReserved;
    GfxTankChannel m_aChannels[GfxTankChannelCount];
    std::int32_t m_iReserved2;
    std::int32_t m_iChannelCount;
    std::int32_t m_iCommonStride; // interleaved layout; 0 for separate arrays
    std::uint32_t m_uFormat;
};

// What the vertex-stream setup hands the expanders.
struct GfxTankVertexStreams
{
    std::int32_t m_iPositions; // always 1
    std::int32_t m_iTexCoords;
    std::int32_t m_iColours;
    std::int32_t m_iNormals;
    GfxTankChannel m_oPositions; // stride 12
    GfxTankChannel m_oTexCoords; // 8
    GfxTankChannel m_oColours;   // 4
    GfxTankChannel m_oNormals;   // 12
    GfxVector3 m_vRight;
    GfxVector3 m_vUp;
};

using GfxTankAllocateFn = void* (*)(GfxTankChannelBlock* a_pBlock, std::int32_t a_iCapacity, std::uint32_t a_uFormat,
                                    std::int32_t a_iUser);
using GfxTankCreateInstanceFn = int (*)(GfxAtomic* a_pAtomic, GfxTankChannelBlock* a_pBlock, std::int32_t a_iCapacity,
                                        std::uint32_t a_uFormat, std::int32_t a_iUser);
using GfxTankUpdateInstanceFn = void (*)(GfxAtomic* a_pAtomic, GfxTankChannelBlock* a_pBlock, std::int32_t a_iCount,
                                         std::uint32_t a_uChanged);
// 1 when the atomic's own render must follow.
using GfxTankRenderFn = int (*)(GfxAtomic* a_pAtomic, GfxTankChannelBlock* a_pBlock, std::int32_t a_iCount);
using GfxTankStreamSetupFn = void (*)(GfxTankVertexStreams* a_pStreams, GfxAtomic* a_pAtomic, GfxParticleTank* a_pTank,
                                      std::int32_t a_iQuads, std::uint32_t a_uChanged);
using GfxTankExpandFn = void (*)(GfxTankVertexStreams* a_pStreams, const GfxParticleTank* a_pTank, std::int32_t a_iQuads);
using GfxTankFinishFn = void (*)(GfxAtomic* a_pAtomic);
using GfxTankPreviousRenderFn = GfxAtomic* (*)(GfxAtomic* a_pAtomic);

struct GfxParticleTank
{
    std::int32_t m_iCapacity;
    std::int32_t m_iCount;
    std::int32_t m_iReserved;
    void* m_pData; // the channel allocation, freed with the tank
    GfxTankPreviousRenderFn m_pfnPreviousRender;
    GfxTankAllocateFn m_pfnAllocate; // null: built-in allocation
    GfxTankCreateInstanceFn m_pfnCreateInstance;
    GfxTankUpdateInstanceFn m_pfnUpdateInstance;
    GfxTankRenderFn m_pfnRender;
    GfxTankStreamSetupFn m_pfnStreamSetup;
    GfxTankExpandFn m_pfnPositions;
    GfxTankExpandFn m_pfnTexCoords;
    GfxTankExpandFn m_pfnColours;
    GfxTankExpandFn m_pfnNormals;
    GfxTankFinishFn m_pfnFinish;
    std::uint32_t m_uLocked;
    std::uint32_t m_uChanged;
    std::int32_t m_iUser;
    GfxTankChannelBlock m_oChannels;
    std::int32_t m_iSourceBlend;
    std::int32_t m_iDestBlend;
    std::int32_t m_iVertexAlpha;
    float m_fPivotX;
    float m_fPivotY;
    float m_afSize[2];
    float m_fRotation;
    GfxRGBA m_oColour;
    GfxRGBA m_aoCornerColours[4];
    float m_afTexValues[8]; // corners (0,0) (0,1) (1,1) (1,0); the first four are also the rectangle
    GfxMatrix m_oMatrix;
};

// Registers 0x12F on the engine and atomic registries (while no engine is open).
int GfxParticleTankAttach();
// A tank atomic, or null (also when 4 x capacity passes 65535 vertices).
GfxAtomic* GfxParticleTankCreate(std::int32_t a_iCapacity, std::uint32_t a_uFormat, std::int32_t a_iUser);
GfxAtomic* GfxParticleTankCreateFromChannels(std::uint32_t a_uRequested, std::int32_t a_iCapacity, std::int32_t a_iUser);
// The format of the requested channels: the matrix channel drops position,
// size and rotation; position is added when neither is asked; separate
// arrays unless a layout is asked. Of a per-particle channel and its
// whole-tank counterpart the per-particle one is kept.
std::uint32_t GfxParticleTankFormat(std::uint32_t a_uRequested);
void GfxParticleTankDestroy(GfxAtomic* a_pAtomic);
int GfxParticleTankExists(const GfxAtomic* a_pAtomic);
GfxParticleTank* GfxParticleTankGet(const GfxAtomic* a_pAtomic);
// The channel count, followed by the common stride and the format word.
std::int32_t* GfxParticleTankGetChannelInfo(GfxAtomic* a_pAtomic);
// 1 and the channel (a lock with 0x40000000); 0 and (null, 0) for a channel
// the tank lacks; 1 and nothing written for an atomic without a tank.
int GfxGetTypedArray(GfxAtomic* a_pAtomic, GfxTankChannel* a_pOut, std::uint32_t a_uChannel, std::uint32_t a_uFlags);
void GfxParticleTankUnlock(GfxAtomic* a_pAtomic);
// The material replaces the geometry's first one on every triangle; null for
// a geometry without triangles (its first mesh takes the material).
GfxAtomic* GfxParticleTankSetMaterial(GfxAtomic* a_pAtomic, GfxMaterial* a_pMaterial);
GfxAtomic* GfxParticleTankRender(GfxAtomic* a_pAtomic);
// The index of a channel bit in the channel block, or -1.
int GfxTankChannelIndex(std::uint32_t a_uChannel);
