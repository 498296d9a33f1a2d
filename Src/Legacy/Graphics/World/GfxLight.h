#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cstdint>

// Lights: coloured light sources of a type (opaque to the library), placed
// by a frame, with a radius and a cone angle. The library stores and streams
// them; it lights nothing.
//
// Lights come from the lights module (world library module 0x505). One
// thread at a time.

struct GfxStream;

struct GfxLight
{
    GfxFramedObject m_oHead; // type 3, subtype the light type
    float m_fRadius;
    GfxRGBAReal m_oColour;
    float m_fMinusCosCone;
    GfxLink m_oSectors;
    GfxLink m_oWorldLink; // null links while in no world
    std::uint16_t m_uLightFrame;
    oCLifeAnchor m_oLife; // ends when the light is destroyed
    // Ends when the light leaves its world's list (also to be linked again)
    // and when it is destroyed: the world's light walks' entry anchor.
    oCLifeAnchor m_oInWorld;
    // extension slots of the light registry follow
};

inline constexpr std::uint8_t GfxObjectTypeLight = 3;
inline constexpr std::uint8_t GfxLightPrivateGrey = 0x01;
// A light's private flag from the start of its destruction to its end: a
// second destruction (a callback of the first, its model's destruction among
// them) does nothing.
inline constexpr std::uint8_t GfxLightPrivateTornDown = 0x02;
inline constexpr std::uint32_t GfxChunkLight = 0x12;

extern GfxPluginRegistry g_oGfxLightRegistry;

GfxLight* GfxLightCreate(std::uint8_t a_uType);
// 0 when the light is null or its destruction is under way (a callback of it
// destroying it again: the destruction under way frees it once).
int GfxLightDestroy(GfxLight* a_pLight);
GfxLight* GfxLightSetFrame(GfxLight* a_pLight, GfxFrame* a_pFrame);
GfxFrame* GfxLightGetFrame(const GfxLight* a_pLight);
GfxLight* GfxLightSetRadius(GfxLight* a_pLight, float a_fRadius);
// Null, with no error, for an angle below 0 or above pi.
GfxLight* GfxLightSetConeAngle(GfxLight* a_pLight, float a_fRadians);
float GfxLightGetConeAngle(const GfxLight* a_pLight);
GfxLight* GfxLightUpdateGreyFlag(GfxLight* a_pLight);

// Reads a light chunk's content (the stream after the 0x12 header).
GfxLight* GfxLightStreamRead(GfxStream* a_pStream);
const GfxLight* GfxLightStreamWrite(const GfxLight* a_pLight, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxLightStreamGetSize(const GfxLight* a_pLight);
struct GfxLightStruct
{
    float m_fRadius;
    float m_fRed;
    float m_fGreen;
    float m_fBlue;
    float m_fMinusCosCone;
    std::uint32_t m_uFlagsAndType; // bits 0-7 flags, 16-23 type
};
static_assert(sizeof(GfxLightStruct) == 24);
GfxLightStruct* GfxLightStreamReadStruct(GfxStream* a_pStream, GfxLightStruct* a_pOut, std::uint32_t* a_puConsumed);

std::int32_t GfxLightRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxLightSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                        GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxLightSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxLightGetExtensionOffset(std::uint32_t a_uId);

void GfxLightSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uFlags);
void* GfxLightModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxLightModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
