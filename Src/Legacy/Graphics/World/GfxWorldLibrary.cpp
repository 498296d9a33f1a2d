/*
 * Plugs the world library into the engine: it registers the library's modules and hangs world
 * data, mesh data, native data and pipelines on cameras, atomics, models, lights, geometries,
 * worlds and world sectors as extensions. Attaching comes first and only registers; the engine
 * later calls the open functions, which build the tie and world-entry pools in engine memory, and
 * the close functions, which destroy them. File statics hold what outlives an open: module
 * offsets, open counts, pool sizes and the extension slot offsets. The stream callbacks of world
 * sectors depend on the world list, since a sector reaches its flags and materials through its
 * world.
 */
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include <cstdint>

namespace
{
// One row of the module table: the arguments of a GfxEngineRegisterModule call, where m_iSize is
// the engine memory asked for. A size of 0 suits the two counters, which get open and close calls
// but no block.
struct SGfxWorldLibraryModule
{
    std::uint32_t m_uId;
    std::int32_t m_iSize;
    GfxPluginConstructFn m_pfnOpen;
    GfxPluginConstructFn m_pfnClose;
};

// Opens run in this order at engine start, closes in reverse at stop.
const SGfxWorldLibraryModule s_aGfxWorldLibraryModules[] = {
    {0x501, sizeof(void*), &GfxMaterialModuleOpen, &GfxMaterialModuleClose},
    {0x502, sizeof(GfxMeshModule), &GfxMeshModuleOpen, &GfxMeshModuleClose},
    {0x503, 4, &GfxGeometryModuleOpen, &GfxGeometryModuleClose},
    {0x504, 2 * sizeof(void*), &GfxAtomicModuleOpen, &GfxAtomicModuleClose},
    {0x505, sizeof(void*), &GfxLightModuleOpen, &GfxLightModuleClose},
    {0x50A, 0, &GfxWorldSectorCounterOpen, &GfxWorldSectorCounterClose},
    {GfxWorldListModuleId, sizeof(GfxWorldListModule), &GfxWorldListModuleOpen, &GfxWorldListModuleClose},
    {0x50B, 0, &GfxWorldCounterOpen, &GfxWorldCounterClose},
};

// Passed as the last argument when either tie pool is created, so both pools carry the same value.
constexpr std::uint32_t GfxWorldTieHint = 0x40507;

// The offset is meaningful only while the matching open count is above zero. Closing lowers the
// count and leaves the old offset behind, so go through the Get functions and don't test the
// offset.
std::int32_t s_iGfxWorldModuleOffset = -1;
std::int32_t s_iGfxWorldModuleOpenCount = 0;
std::int32_t s_iGfxWorldListOffset = -1;
std::int32_t s_iGfxWorldListOpenCount = 0;
// Pool sizes used at the next open of the world module. With the defaults, the atomic pool starts
// with 1 page of 256 ties and the light pool with 1 page of 32.
std::uint32_t s_uGfxAtomicTiesPerPage = 256;
std::uint32_t s_uGfxAtomicTiePages = 1;
std::uint32_t s_uGfxLightTiesPerPage = 32;
std::uint32_t s_uGfxLightTiePages = 1;
// Filled once by GfxWorldAttach. A refused registration leaves a negative value here, so the
// offsets may be used only after the attach has succeeded.
GfxWorldSlotOffsets s_oGfxWorldSlots;

// --- Mesh data and native data of world sectors ------------------------------------------

bool GfxWorldIsNative(const GfxWorld* a_pWorld)
{
    return (a_pWorld->m_uFlags & GfxGeometryNative) != 0;
}

// Needs the sector's world to be in the world list already, because the materials the meshes refer
// to and the native flag both come from that world. Without a world it sets a read error and
// returns null, which reports the failure to the caller.
GfxStream* GfxWorldSectorMeshRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t, std::int32_t)
{
    auto* pSector = static_cast<GfxWorldSector*>(a_pObject);
    GfxWorld* pWorld = GfxWorldSectorGetWorld(pSector);
    if (!pWorld)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxMeshHeader* pHeader =
        GfxMeshExtensionRead(a_pStream, a_iLength, &pWorld->m_oMaterials, pSector->m_uVertexCount, GfxWorldIsNative(pWorld));
    if (!pHeader)
        return nullptr;
    // The old header is released only once the new one has been read, so a failed read leaves the
    // sector with the meshes it had.
    GfxMeshHeaderFree(pSector->m_pMeshHeader);
    pSector->m_pMeshHeader = pHeader;
    return a_pStream;
}
GfxStream* GfxWorldSectorMeshWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    const auto* pSector = static_cast<const GfxWorldSector*>(a_pObject);
    const GfxWorld* pWorld = GfxWorldSectorGetWorld(pSector);
    if (!pWorld)
        return nullptr;
    return GfxMeshExtensionWrite(a_pStream, pSector->m_pMeshHeader, &pWorld->m_oMaterials, GfxWorldIsNative(pWorld));
}
// Must choose the native or plain form by the same world flag as the write, or the announced size
// and the written bytes would differ. A sector without a world counts as 0 bytes, while its write
// fails.
std::int32_t GfxWorldSectorMeshSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    const auto* pSector = static_cast<const GfxWorldSector*>(a_pObject);
    const GfxWorld* pWorld = GfxWorldSectorGetWorld(pSector);
    return pWorld ? GfxMeshExtensionSize(pSector->m_pMeshHeader, GfxWorldIsNative(pWorld)) : 0;
}

// Takes nothing from the stream and ignores the length; it fails only when there is no object.
GfxStream* GfxNativeDataRead(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    return a_pObject ? a_pStream : nullptr;
}
GfxStream* GfxNativeDataWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    return a_pStream;
}
// Matches the write above, which puts no bytes in the stream.
std::int32_t GfxNativeDataSize(const void*, std::int32_t, std::int32_t)
{
    return 0;
}

// Takes the register function as a parameter so that the geometry and world-sector registries can
// share it. The extension has size 0 and no constructor, destructor or copy; it exists so that
// stream callbacks can be attached to its id. The returned offset serves only as a success test,
// as there is no data to find with it.
bool GfxWorldRegisterNoSlot(std::int32_t (*a_pfnRegister)(std::int32_t, std::uint32_t, GfxPluginConstructFn,
                                                          GfxPluginConstructFn, GfxPluginCopyFn),
                            std::uint32_t a_uId)
{
    return a_pfnRegister(0, a_uId, nullptr, nullptr, nullptr) >= 0;
}

// Takes the pointer by reference so that the module's own field is cleared and no stale pool
// address stays in engine memory.
void GfxWorldDestroyPool(GfxFreeList*& a_rpPool)
{
    GfxFreeListDestroy(a_rpPool); // unlinks it from the engine's list of free lists first
    a_rpPool = nullptr;
}
} // namespace

// Stops with 0 at the first refusal and leaves the earlier registrations in place, so a 0 means
// the library is only partly attached.
int GfxWorldLibraryAttach()
{
    for (const SGfxWorldLibraryModule& rModule : s_aGfxWorldLibraryModules)
        if (GfxEngineRegisterModule(rModule.m_iSize, rModule.m_uId, rModule.m_pfnOpen, rModule.m_pfnClose) < 0)
            return 0;
    // The world module (0x509) is registered inside GfxWorldAttach, after the whole table. It
    // therefore opens after the world list and closes before it.
    return GfxWorldAttach() && GfxModelAttachLinkSlots();
}

// Works in stages, each returning 0 on failure: the world module, the per-object world data, mesh
// data, native data, then pipelines. An extension has to be registered before its stream callbacks
// are set, which is why each pair below is joined in that order.
int GfxWorldAttach()
{
    if (GfxEngineRegisterModule(sizeof(GfxWorldModule), GfxWorldModuleId, &GfxWorldModuleOpen, &GfxWorldModuleClose) < 0)
        return 0;
    // The four kinds of object have separate registries, so the same id serves in each and yields
    // its own offset.
    s_oGfxWorldSlots.m_iCamera = GfxCameraRegisterExtension(sizeof(GfxCameraWorldData), GfxWorldModuleId, &GfxWorldCameraDataConstruct,
                                                            &GfxWorldCameraDataDestruct, &GfxWorldCameraDataCopy);
    s_oGfxWorldSlots.m_iAtomic = GfxAtomicRegisterExtension(sizeof(GfxAtomicWorldData), GfxWorldModuleId, &GfxWorldAtomicDataConstruct,
                                                            &GfxWorldAtomicDataDestruct, &GfxWorldAtomicDataCopy);
    s_oGfxWorldSlots.m_iModel = GfxModelRegisterExtension(sizeof(GfxModelWorldData), GfxWorldModuleId, &GfxWorldModelDataConstruct,
                                                          &GfxWorldModelDataDestruct, &GfxWorldModelDataCopy);
    s_oGfxWorldSlots.m_iLight = GfxLightRegisterExtension(sizeof(GfxLightWorldData), GfxWorldModuleId, &GfxWorldLightDataConstruct,
                                                          &GfxWorldLightDataDestruct, &GfxWorldLightDataCopy);
    // One test covers all four: an offset of 0 or more is a success, a negative one a refusal.
    if (s_oGfxWorldSlots.m_iCamera < 0 || s_oGfxWorldSlots.m_iAtomic < 0 || s_oGfxWorldSlots.m_iModel < 0
        || s_oGfxWorldSlots.m_iLight < 0)
        return 0;
    // Mesh data on geometries and world sectors.
    if (!GfxGeometryAttachMeshExtension() || !GfxWorldRegisterNoSlot(&GfxWorldSectorRegisterExtension, GfxMeshExtensionId)
        || GfxWorldSectorSetExtensionStreamCallbacks(GfxMeshExtensionId, &GfxWorldSectorMeshRead, &GfxWorldSectorMeshWrite,
                                                     &GfxWorldSectorMeshSize)
               < 0)
        return 0;
    // Native data: read and written as nothing.
    if (!GfxWorldRegisterNoSlot(&GfxGeometryRegisterExtension, GfxNativeDataExtensionId)
        || GfxGeometrySetStreamCallbacks(GfxNativeDataExtensionId, &GfxNativeDataRead, &GfxNativeDataWrite, &GfxNativeDataSize) < 0
        || !GfxWorldRegisterNoSlot(&GfxWorldSectorRegisterExtension, GfxNativeDataExtensionId)
        || GfxWorldSectorSetExtensionStreamCallbacks(GfxNativeDataExtensionId, &GfxNativeDataRead, &GfxNativeDataWrite,
                                                     &GfxNativeDataSize)
               < 0)
        return 0;
    // Pipelines of atomics, worlds, world sectors and materials.
    return GfxAtomicAttachPipelineExtension() && GfxWorldRegisterPipelineExtension() && GfxWorldSetPipelineStreamCallbacks()
           && GfxWorldSectorRegisterPipelineExtension() && GfxMaterialAttachPipelineExtension();
}

const GfxWorldSlotOffsets& GfxWorldGetSlotOffsets()
{
    return s_oGfxWorldSlots;
}

// --- World module ---------------------------------------------------------------------------

GfxWorldModule* GfxWorldModuleGet()
{
    // Null before the first open and after the last close, when the engine block must not be read.
    return s_iGfxWorldModuleOpenCount > 0 ? GfxEngineSlot<GfxWorldModule>(s_iGfxWorldModuleOffset) : nullptr;
}

// Only stores the numbers. Pools that already exist keep their size, so call this before the
// engine starts for it to count in that run.
void GfxWorldSetAtomicTieFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    s_uGfxAtomicTiesPerPage = a_uBlocksPerPage;
    s_uGfxAtomicTiePages = a_uPagesToPrealloc;
}

void GfxWorldSetLightTieFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    s_uGfxLightTiesPerPage = a_uBlocksPerPage;
    s_uGfxLightTiePages = a_uPagesToPrealloc;
}

// Succeeds only with both pools in place. The open count rises last, so a failed open doesn't make
// GfxWorldModuleGet hand out a half-built module.
void* GfxWorldModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxWorldModule>(a_iOffset);
    s_iGfxWorldModuleOffset = a_iOffset;
    pModule->m_pAtomicTies = GfxFreeListCreate(sizeof(GfxWorldTie), s_uGfxAtomicTiesPerPage, 8, s_uGfxAtomicTiePages, nullptr,
                                               GfxWorldTieHint);
    if (!pModule->m_pAtomicTies)
        return nullptr;
    pModule->m_pLightTies = GfxFreeListCreate(sizeof(GfxWorldTie), s_uGfxLightTiesPerPage, 8, s_uGfxLightTiePages, nullptr,
                                              GfxWorldTieHint);
    if (!pModule->m_pLightTies)
    {
        // The atomic pool was already made, and a failed open has to give it back here because the
        // module is not counted as open.
        GfxWorldDestroyPool(pModule->m_pAtomicTies);
        return nullptr;
    }
    GfxWorldSetRenderFrame(1);
    pModule->m_iEnumerationStamp = 0;
    ++s_iGfxWorldModuleOpenCount;
    return a_pInstance;
}

// Undoes the open in reverse. The count drops after the pools are gone, so during their
// destruction GfxWorldModuleGet still returns the module.
void* GfxWorldModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxWorldModule>(a_iOffset);
    GfxWorldDestroyPool(pModule->m_pLightTies);
    GfxWorldDestroyPool(pModule->m_pAtomicTies);
    --s_iGfxWorldModuleOpenCount;
    return a_pInstance;
}

// --- World-list module ----------------------------------------------------------------------

GfxWorldListModule* GfxWorldListModuleGet()
{
    return s_iGfxWorldListOpenCount > 0 ? GfxEngineSlot<GfxWorldListModule>(s_iGfxWorldListOffset) : nullptr;
}

// Opens the pipelines before making the pool of list entries and starts with an empty list of
// worlds. If the pool can't be made, the pipelines are closed again, so a failure leaves neither
// behind.
void* GfxWorldListModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxWorldListModule>(a_iOffset);
    s_iGfxWorldListOffset = a_iOffset;
    if (!GfxWorldPipelinesOpen())
        return nullptr;
    pModule->m_pEntries = GfxFreeListCreate(sizeof(GfxWorldListEntry), 8, 8, 1, nullptr, 0x4000B);
    if (!pModule->m_pEntries)
    {
        GfxWorldPipelinesClose();
        return nullptr;
    }
    GfxLinkInit(&pModule->m_oWorlds);
    ++s_iGfxWorldListOpenCount;
    return a_pInstance;
}

// Destroys the entry pool with whatever entries it holds, then closes the pipelines, the reverse
// of the open. Afterwards GfxWorldListModuleGet answers null once the count is back at 0.
void* GfxWorldListModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxWorldListModule>(a_iOffset);
    GfxWorldDestroyPool(pModule->m_pEntries);
    GfxWorldPipelinesClose();
    --s_iGfxWorldListOpenCount;
    return a_pInstance;
}
