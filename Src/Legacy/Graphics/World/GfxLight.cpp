/*
 * Creates, destroys and streams lights, whose memory comes from a free-list pool held in an engine
 * slot between module open and close. Each light is one pool entry of the size the light registry
 * gives, so extension data lives and dies with it. Extension callbacks may destroy the light they
 * are called for, so creating, sizing and reading watch its life anchor and leave it alone once
 * that has ended. Reading builds a light through the normal create path, fills in the stored
 * fields, then lets the extensions read theirs.
 */
#include "Legacy/Graphics/World/GfxLight.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

GfxPluginRegistry g_oGfxLightRegistry = GfxPluginRegistryOfSize(sizeof(GfxLight));

namespace
{
std::int32_t s_iGfxLightOffset = -1;
std::int32_t s_iGfxLightOpenCount = 0;
std::uint32_t s_uGfxLightsPerBlock = 32;
std::uint32_t s_uGfxLightFreeListFlags = 0;

GfxFreeList* GfxLightPool()
{
    // The slot offset keeps its old value after a close, so the open count decides whether the
    // slot may be read.
    return s_iGfxLightOpenCount > 0 ? *GfxEngineSlot<GfxFreeList*>(s_iGfxLightOffset) : nullptr;
}

// Default sync callback of a new light: it does no work and hands the object back, so m_pfnSync is
// not null from the start.
void* GfxLightSyncHook(GfxFramedObject* a_pObject)
{
    return a_pObject;
}

// The world library's frame counter (the second of the engine's three world words).
std::uint16_t GfxLightWorldFrame()
{
    return std::uint16_t(g_pGfxEngine->m_uRenderFrame);
}
} // namespace

GfxLight* GfxLightCreate(std::uint8_t a_uType)
{
    GfxFreeList* pPool = GfxLightPool();
    if (!pPool)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pLight = static_cast<GfxLight*>(GfxFreeListAlloc(pPool, 0x30012));
    if (!pLight)
        return nullptr;
    // Clears the extension slots as well as the light, so it must come before the anchors are
    // constructed in place. The zeroed m_fMinusCosCone reads back as a cone angle of pi/2.
    std::memset(static_cast<void*>(pLight), 0, std::size_t(g_oGfxLightRegistry.m_iSize));
    // The grey flag set here agrees with the white colour given below.
    pLight->m_oHead.m_oObject = GfxObject{GfxObjectTypeLight, a_uType, 0x03, GfxLightPrivateGrey, nullptr};
    pLight->m_oHead.m_oLink = GfxLink{&pLight->m_oHead.m_oLink, &pLight->m_oHead.m_oLink};
    pLight->m_oHead.m_pfnSync = &GfxLightSyncHook;
    pLight->m_oColour = GfxRGBAReal{1.0f, 1.0f, 1.0f, 1.0f};
    // A link that points at itself both ways is an empty ring.
    pLight->m_oSectors = GfxLink{&pLight->m_oSectors, &pLight->m_oSectors};
    new (&pLight->m_oLife) oCLifeAnchor;
    new (&pLight->m_oInWorld) oCLifeAnchor;
    // One behind the current frame, so a new light does not carry this frame's number. The 16-bit
    // value wraps: frame 0 gives 65535.
    pLight->m_uLightFrame = std::uint16_t(GfxLightWorldFrame() - 1);
    // A constructor may destroy the light it builds: it is then not freed again.
    const oCLifeGuard oLight(pLight->m_oLife);
    if (!GfxRegistryConstruct(&g_oGfxLightRegistry, pLight, &pLight->m_oLife))
    {
        if (oLight.IsAlive())
            GfxFreeListFree(pPool, pLight);
        return nullptr;
    }
    return pLight;
}

int GfxLightDestroy(GfxLight* a_pLight)
{
    // Destroyed again by a callback of its teardown (an extension's destructor
    // that destroys the light's model, whose walk of its lights reaches it
    // while it is still linked): the destruction under way frees it once.
    if (!a_pLight || (a_pLight->m_oHead.m_oObject.m_uPrivateFlags & GfxLightPrivateTornDown))
        return 0;
    // Set before any callback can run, as it is what makes a nested destroy return 0.
    a_pLight->m_oHead.m_oObject.m_uPrivateFlags |= GfxLightPrivateTornDown;
    a_pLight->m_oLife.Invalidate(); // walks of its sectors under way end at once
    a_pLight->m_oInWorld.Invalidate();
    // The extensions' destructors run while the light is still linked to its frame and its memory
    // is valid; unlinking and freeing come after.
    GfxRegistryDestruct(&g_oGfxLightRegistry, a_pLight);
    GfxObjectUnlinkFromFrame(&a_pLight->m_oHead);
    if (GfxFreeList* pPool = GfxLightPool())
        GfxFreeListFree(pPool, a_pLight);
    return 1;
}

GfxLight* GfxLightSetFrame(GfxLight* a_pLight, GfxFrame* a_pFrame)
{
    GfxObjectSetFrame(&a_pLight->m_oHead, a_pFrame);
    return a_pLight;
}

GfxFrame* GfxLightGetFrame(const GfxLight* a_pLight)
{
    return reinterpret_cast<GfxFrame*>(a_pLight->m_oHead.m_oObject.m_pParent);
}

GfxLight* GfxLightSetRadius(GfxLight* a_pLight, float a_fRadius)
{
    a_pLight->m_fRadius = a_fRadius;
    // The radius changes the space the light covers, so the frame is marked as if the light had
    // moved. A light without a frame has nothing to mark.
    if (GfxFrame* pFrame = GfxLightGetFrame(a_pLight))
        GfxFrameMarkDirty(pFrame);
    return a_pLight;
}

GfxLight* GfxLightSetConeAngle(GfxLight* a_pLight, float a_fRadians)
{
    // Written as a negated range test so that NaN is refused too; the light is then left
    // unchanged.
    if (!(a_fRadians >= 0.0f && a_fRadians <= 3.1415927f))
        return nullptr;
    // Kept as the negative cosine: 0 is stored as -1, pi/2 as about 0, pi as 1.
    // GfxLightGetConeAngle negates it again before the arc cosine.
    a_pLight->m_fMinusCosCone = -std::cos(a_fRadians);
    return a_pLight;
}

float GfxLightGetConeAngle(const GfxLight* a_pLight)
{
    return std::acos(-a_pLight->m_fMinusCosCone);
}

// Must be called after the colour fields are written directly, or the flag goes stale. The
// comparison is exact and ignores alpha.
GfxLight* GfxLightUpdateGreyFlag(GfxLight* a_pLight)
{
    const GfxRGBAReal& c = a_pLight->m_oColour;
    std::uint8_t& rPrivate = a_pLight->m_oHead.m_oObject.m_uPrivateFlags;
    rPrivate = (c.m_fRed == c.m_fGreen && c.m_fRed == c.m_fBlue) ? std::uint8_t(rPrivate | GfxLightPrivateGrey)
                                                                : std::uint8_t(rPrivate & ~GfxLightPrivateGrey);
    return a_pLight;
}

std::uint32_t GfxLightStreamGetSize(const GfxLight* a_pLight)
{
    // A size callback that ends the light gives no size (0); nothing of the
    // light is touched after.
    const oCLifeGuard oLight(a_pLight->m_oLife);
    // The 48 fixed bytes include the struct chunk, a 12-byte header and 24 bytes of data; the
    // remaining 12 are the size of one more header.
    const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxLightRegistry, a_pLight, &a_pLight->m_oLife);
    return oLight.IsAlive() ? GfxChunkLengthWithExtensions(48, iExtensions) : 0;
}

const GfxLight* GfxLightStreamWrite(const GfxLight* a_pLight, GfxStream* a_pStream)
{
    // Copied before the size callbacks run. The flags take the low byte and the subtype starts at
    // bit 16: subtype 2 with flags 3 gives 0x00020003.
    const GfxLightStruct oStruct{a_pLight->m_fRadius,
                                 a_pLight->m_oColour.m_fRed,
                                 a_pLight->m_oColour.m_fGreen,
                                 a_pLight->m_oColour.m_fBlue,
                                 a_pLight->m_fMinusCosCone,
                                 std::uint32_t(a_pLight->m_oHead.m_oObject.m_uFlags)
                                     | (std::uint32_t(a_pLight->m_oHead.m_oObject.m_uSubType) << 16)};
    const std::uint32_t uSize = GfxLightStreamGetSize(a_pLight);
    // The size is tested first, so a light that ended while being sized is neither written nor
    // touched.
    if (!uSize || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkLight, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(oStruct), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &oStruct, sizeof(oStruct))
        || !GfxRegistryWriteChunk(&g_oGfxLightRegistry, a_pStream, a_pLight, &a_pLight->m_oLife))
        return nullptr;
    return a_pLight;
}

GfxLightStruct* GfxLightStreamReadStruct(GfxStream* a_pStream, GfxLightStruct* a_pOut, std::uint32_t* a_puConsumed)
{
    std::uint32_t uLength = 0;
    if (!a_pOut || !GfxStreamReadStructChunk(a_pStream, a_pOut, sizeof(*a_pOut), &uLength))
        return nullptr;
    // The header's 12 bytes count as consumed: a 24-byte struct gives 36.
    if (a_puConsumed)
        *a_puConsumed = uLength + 12;
    return a_pOut;
}

GfxLight* GfxLightStreamRead(GfxStream* a_pStream)
{
    GfxLightStruct oStruct;
    if (!GfxLightStreamReadStruct(a_pStream, &oStruct, nullptr))
        return nullptr;
    // The cast keeps bits 16 to 23 as the subtype; higher bits are dropped.
    GfxLight* pLight = GfxLightCreate(std::uint8_t(oStruct.m_uFlagsAndType >> 16));
    if (!pLight)
        return nullptr;
    pLight->m_fRadius = oStruct.m_fRadius;
    pLight->m_oColour.m_fRed = oStruct.m_fRed;
    pLight->m_oColour.m_fGreen = oStruct.m_fGreen;
    pLight->m_oColour.m_fBlue = oStruct.m_fBlue;
    pLight->m_fMinusCosCone = oStruct.m_fMinusCosCone;
    // The grey flag is not stored in the stream, so it is worked out again from the colour just
    // read.
    GfxLightUpdateGreyFlag(pLight);
    pLight->m_oHead.m_oObject.m_uFlags = std::uint8_t(oStruct.m_uFlagsAndType);
    {
        // A read callback that destroys the light ends the read: nothing of it is touched after.
        const oCLifeGuard oLight(pLight->m_oLife);
        // Runs last, so that read callbacks see the light's own fields already filled in.
        if (!GfxRegistryReadChunk(&g_oGfxLightRegistry, a_pStream, pLight, &pLight->m_oLife))
        {
            if (oLight.IsAlive())
                GfxLightDestroy(pLight);
            return nullptr;
        }
    }
    return pLight;
}

// The pool's entry size is taken from the registry when the module opens, so extensions have to be
// registered before that.
std::int32_t GfxLightRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxLightRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxLightSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                        GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxLightRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}
std::int32_t GfxLightSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxLightRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxLightGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxLightRegistry, a_uId);
}

// Takes effect at the next module open; a pool that already exists keeps its settings.
void GfxLightSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uFlags)
{
    s_uGfxLightsPerBlock = a_uEntriesPerBlock;
    s_uGfxLightFreeListFlags = a_uFlags;
}

void* GfxLightModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList* pPool =
        GfxFreeListCreate(std::uint32_t(g_oGfxLightRegistry.m_iSize), s_uGfxLightsPerBlock, 8, 0, nullptr, 0x40012);
    // On failure the slot, the offset and the open count are all left as they were.
    if (!pPool)
        return nullptr;
    // Only the release-empty bit is passed on from the configured flags.
    pPool->m_uFlags |= s_uGfxLightFreeListFlags & GfxFreeListReleaseEmpty;
    *GfxEngineSlot<GfxFreeList*>(a_iOffset) = pPool;
    s_iGfxLightOffset = a_iOffset;
    ++s_iGfxLightOpenCount;
    return a_pInstance;
}

void* GfxLightModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList** ppPool = GfxEngineSlot<GfxFreeList*>(a_iOffset);
    GfxFreeListDestroy(*ppPool);
    *ppPool = nullptr;
    // At 0, GfxLightPool gives null and GfxLightCreate fails with E_GFX_PLUGINNOTINIT.
    --s_iGfxLightOpenCount;
    return a_pInstance;
}
