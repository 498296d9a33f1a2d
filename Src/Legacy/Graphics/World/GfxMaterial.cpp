/*
 * Creates, shares, clones and destroys reference-counted materials, and streams them alone or in
 * lists. Storage comes from a free-list pool that the module's open puts in an engine slot, so the
 * module must be open before a material can be created. The material registry fixes the size of
 * that storage and runs extension code on construct, copy, destruct, size, read and write. As such
 * callbacks may end the very objects being worked on, the clone, stream and list-destruction paths
 * hold life guards and test them before touching an object again. Writing starts with a size pass,
 * because a chunk's header carries its length; reading passes pipeline words through a file-wide
 * buffer.
 */
#include "Legacy/Graphics/World/GfxMaterial.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "Kernel/Memory/oCLifeGuardArray.h"

#include <cstring>
#include <limits>
#include <new>
#include <vector>

// The registry starts at the size of the bare struct, since extension slots lie behind it in the
// same block. Its m_iSize is thus the full size of a material and the one to use for allocating
// and clearing.
GfxPluginRegistry g_oGfxMaterialRegistry = GfxPluginRegistryOfSize(sizeof(GfxMaterial));

namespace
{
constexpr std::uint32_t GfxMaterialHint = 0x30007;
constexpr std::uint32_t GfxMaterialListHint = 0x1030008;
constexpr GfxSurfaceProperties s_oGfxUnitSurface{1.0f, 1.0f, 1.0f};

// Copied into a material when it is created, so a change reaches only materials created later.
GfxSurfaceProperties s_oGfxDefaultSurface = s_oGfxUnitSurface;
std::int32_t s_iGfxMaterialOffset = -1;
std::int32_t s_iGfxMaterialOpenCount = 0;
std::uint32_t s_uGfxMaterialsPerBlock = 256;
std::uint32_t s_uGfxMaterialFreeListFlags = 0;
// The pipeline words the material reader's extension chunk delivers.
std::uint32_t s_auGfxMaterialPending[2] = {0, 0};

// The offset keeps its last value after a close, so the open count decides whether the slot may be
// read. Callers get null while the module is closed.
GfxFreeList* GfxMaterialPool()
{
    return s_iGfxMaterialOpenCount > 0 ? *GfxEngineSlot<GfxFreeList*>(s_iGfxMaterialOffset) : nullptr;
}

void GfxMaterialReleaseTexture(GfxTexture* a_pTexture)
{
    if (a_pTexture)
        GfxTextureRelease(a_pTexture);
}

GfxStream* GfxMaterialPipelineRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    // The words are only parked here, as the read callback does not resolve a pipeline itself.
    // GfxMaterialStreamRead clears them before the extension chunk and acts on them once that
    // chunk has been read whole.
    return GfxPipelineExtensionRead(a_pStream, a_iLength, s_auGfxMaterialPending);
}
GfxStream* GfxMaterialPipelineWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionWrite(a_pStream, static_cast<GfxMaterial*>(a_pObject)->m_pPipeline);
}
std::int32_t GfxMaterialPipelineSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionSize(static_cast<const GfxMaterial*>(a_pObject)->m_pPipeline);
}

// The material chunk's struct into a zeroed record: at most its 28 bytes, the
// rest of a longer struct skipped. The chunk's length, or false.
bool GfxMaterialReadStructChunk(GfxStream* a_pStream, GfxMaterialStruct* a_pOut, std::uint32_t* a_puLength)
{
    return GfxStreamReadStructChunk(a_pStream, a_pOut, sizeof(*a_pOut), a_puLength);
}

// The chunk of the given type, with an accepted version.
bool GfxMaterialFindChunk(GfxStream* a_pStream, std::uint32_t a_uType)
{
    // A missing chunk sets no error code here, while a chunk of a refused version sets
    // E_GFX_BADVERSION. On success the stream stands at the chunk's content.
    std::uint32_t uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, a_uType, nullptr, &uVersion))
        return false;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return false;
    }
    return true;
}
} // namespace

// --- Pipeline extension -----------------------------------------------------------

std::int32_t GfxPipelineExtensionSize(const ZoVararaze* a_pPipeline)
{
    // The 8 bytes are the two 32-bit words of GfxPipelineExtensionWrite, the plugin id and its
    // data. Without a pipeline, or with plugin id 0, the extension has no content.
    return a_pPipeline && a_pPipeline->m_uPluginId != 0 ? 8 : 0;
}

GfxStream* GfxPipelineExtensionWrite(GfxStream* a_pStream, const ZoVararaze* a_pPipeline)
{
    // Having no pipeline is a success with nothing written: null would report a failed write.
    if (!a_pPipeline)
        return a_pStream;
    const std::uint32_t auWords[2] = {a_pPipeline->m_uPluginId, a_pPipeline->m_uPluginData};
    return GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords));
}

GfxStream* GfxPipelineExtensionRead(GfxStream* a_pStream, std::int32_t a_iLength, std::uint32_t* a_puPending)
{
    // The id is required and the data word optional: a length of 4 delivers the id alone and
    // leaves a_puPending[1] as the caller set it. The caller therefore has to clear both words
    // first, or a short extension would be paired with old data.
    if (a_iLength < 4 || !GfxStreamReadExact(a_pStream, &a_puPending[0], 4))
        return nullptr;
    if (a_iLength == 8 && !GfxStreamReadExact(a_pStream, &a_puPending[1], 4))
        return nullptr;
    return a_pStream;
}

// --- Materials --------------------------------------------------------------------

GfxMaterial* GfxMaterialCreate()
{
    // Null here means that the module is not open, which is reported apart from a lack of memory.
    GfxFreeList* pPool = GfxMaterialPool();
    if (!pPool)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pMaterial = static_cast<GfxMaterial*>(GfxFreeListAlloc(pPool, GfxMaterialHint));
    if (!pMaterial)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    // Clears the extension slots along with the struct, so constructors start from zeroed memory
    // and the texture and pipeline pointers start null. The pool got its entry size from the same
    // m_iSize at module open; the two must agree, or this would write past the block.
    std::memset(static_cast<void*>(pMaterial), 0, std::size_t(g_oGfxMaterialRegistry.m_iSize));
    pMaterial->m_oColour = GfxRGBA{255, 255, 255, 255};
    pMaterial->m_oSurface = s_oGfxDefaultSurface;
    pMaterial->m_iRefCount = 1;
    // The anchor has to be built after the memset, which would overwrite it, and before the
    // registry's constructors, which already receive the material.
    new (&pMaterial->m_oLife) oCLifeAnchor;
    if (!GfxRegistryConstruct(&g_oGfxMaterialRegistry, pMaterial))
    {
        // Nothing but the block needs giving back at this point, as the new material has no
        // texture yet.
        GfxFreeListFree(pPool, pMaterial);
        return nullptr;
    }
    return pMaterial;
}

GfxMaterial* GfxMaterialClone(const GfxMaterial* a_pMaterial)
{
    if (!a_pMaterial)
        return nullptr;
    GfxMaterial* pClone = GfxMaterialCreate();
    if (!pClone)
        return nullptr;
    // Goes through the setter so that the clone takes its own texture reference. The clone's
    // texture is still null, so the setter has nothing to release.
    GfxMaterialSetTexture(pClone, a_pMaterial->m_pTexture);
    pClone->m_oColour = a_pMaterial->m_oColour;
    pClone->m_pPipeline = a_pMaterial->m_pPipeline;
    pClone->m_oSurface = a_pMaterial->m_oSurface;
    // A copy callback may destroy the copy or the source: the copy fails.
    const oCLifeGuard oClone(pClone->m_oLife);
    // Runs last, so the copy callbacks see a clone whose own fields are already filled. Both
    // anchors are passed because either object may end during the copy.
    if (!GfxRegistryCopy(&g_oGfxMaterialRegistry, pClone, a_pMaterial, &pClone->m_oLife,
                         &a_pMaterial->m_oLife))
    {
        if (oClone.IsAlive())
            GfxMaterialDestroy(pClone);
        return nullptr;
    }
    return pClone;
}

int GfxMaterialDestroy(GfxMaterial* a_pMaterial)
{
    if (!a_pMaterial || a_pMaterial->m_iRefCount == GfxMaterialTornDown)
        return 0;
    // Only a count of 1 goes on to the teardown. With a count of 3, this call leaves 2 and the
    // material lives on.
    if (a_pMaterial->m_iRefCount != 1)
    {
        --a_pMaterial->m_iRefCount;
        return 1;
    }
    a_pMaterial->m_oLife.Invalidate(); // clones under way stop
    // Torn down from here: an extension's destructor that drops the material
    // drops nothing, and one that takes a reference is refused (it would hold
    // a freed material).
    a_pMaterial->m_iRefCount = GfxMaterialTornDown;
    // The extensions are destructed while the texture is still held, so their destructors can
    // still use it. The texture's reference goes only after that.
    GfxRegistryDestruct(&g_oGfxMaterialRegistry, a_pMaterial);
    GfxMaterialReleaseTexture(a_pMaterial->m_pTexture);
    a_pMaterial->m_pTexture = nullptr;
    // With the module closed there is no pool to return the block to, and this step is passed
    // over.
    if (GfxFreeList* pPool = GfxMaterialPool())
        GfxFreeListFree(pPool, a_pMaterial);
    return 1;
}

GfxMaterial* GfxMaterialAddRef(GfxMaterial* a_pMaterial)
{
    // The count is a signed 16-bit number, so 32767 is the last value it can hold; one more would
    // turn it negative and into the range of the torn-down mark of -1. Null is refused with the
    // same error code.
    if (!a_pMaterial || a_pMaterial->m_iRefCount >= std::numeric_limits<std::int16_t>::max() ||
        a_pMaterial->m_iRefCount == GfxMaterialTornDown)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    ++a_pMaterial->m_iRefCount;
    return a_pMaterial;
}

GfxMaterial* GfxMaterialSetTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture)
{
    // A texture being destroyed is freed by that destruction: no material takes it.
    if (a_pTexture && (a_pTexture->m_uPrivateFlags & GfxTexturePrivateTornDown))
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // The new reference is taken before the old one is released. When the material already holds
    // this texture as its last user, the count goes 1, 2, 1; the other order would destroy the
    // texture and then store it. A null texture just clears the material's own.
    if (a_pTexture)
        ++a_pTexture->m_iRefCount;
    GfxMaterialReleaseTexture(a_pMaterial->m_pTexture);
    a_pMaterial->m_pTexture = a_pTexture;
    return a_pMaterial;
}

void GfxMaterialSetDefaultSurfaceProperties(const GfxSurfaceProperties* a_pProperties)
{
    // Null restores the built-in (1, 1, 1).
    s_oGfxDefaultSurface = a_pProperties ? *a_pProperties : s_oGfxUnitSurface;
}

std::uint32_t GfxMaterialStreamGetSize(const GfxMaterial* a_pMaterial)
{
    // A size callback that ends the material or closes the registry system
    // gives no size (0); nothing of the material is touched after.
    const oCLifeGuard oMaterial(a_pMaterial->m_oLife);
    // Asked first because it can run extension code; the fields are read only once the guard shows
    // the material is still there.
    const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxMaterialRegistry, a_pMaterial, &a_pMaterial->m_oLife);
    // A 12-byte struct header, the 28-byte struct and a 12-byte extension header make 52 bytes. A
    // texture whose content takes 100 bytes adds 112 with its own header, giving 164 before the
    // extensions' content. The sum is kept in 64 bits so that it cannot wrap before the final
    // range check.
    std::uint64_t uFixed = 12 + sizeof(GfxMaterialStruct) + 12;
    if (iExtensions == GfxRegistryChunkSizeFailed || !oMaterial.IsAlive())
        return 0;
    if (a_pMaterial->m_pTexture)
    {
        // The texture's size callbacks may end the material too; a texture
        // that gives no size (0) gives the material none.
        const std::uint32_t uTexture = GfxTextureStreamGetSize(a_pMaterial->m_pTexture);
        if (!uTexture || !oMaterial.IsAlive())
            return 0;
        uFixed += 12 + std::uint64_t(uTexture);
    }
    return GfxChunkLengthWithExtensions(uFixed, iExtensions);
}

const GfxMaterial* GfxMaterialStreamWrite(const GfxMaterial* a_pMaterial, GfxStream* a_pStream)
{
    // The chunk header written first needs the whole length, so the size callbacks must have run
    // before any byte goes out.
    const std::uint32_t uSize = GfxMaterialStreamGetSize(a_pMaterial);
    if (!uSize)
        return nullptr;
    // Flags and the reserved word are not kept in a material, so they go out as zeros.
    GfxMaterialStruct oStruct{};
    oStruct.m_oColour = a_pMaterial->m_oColour;
    oStruct.m_iTextured = a_pMaterial->m_pTexture ? 1 : 0;
    oStruct.m_oSurface = a_pMaterial->m_oSurface;
    // The 28 bytes go out in three runs: 4 for the flags, 4 for the colour, then 20 from
    // m_iReserved on, which covers the reserved word, the textured mark and three floats. The
    // colour is made of single bytes, not a 32-bit word, hence the plain write. A change to the
    // struct's layout has to be followed here.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkMaterial, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(oStruct), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &oStruct.m_iFlags, 4) || !GfxStreamWrite(a_pStream, &oStruct.m_oColour, 4)
        || !GfxStreamWriteWords(a_pStream, &oStruct.m_iReserved, 20))
        return nullptr;
    // The texture's write callbacks may end the material: nothing of it is
    // touched after, and the write fails.
    const oCLifeGuard oMaterial(a_pMaterial->m_oLife);
    // The texture has to come between the struct and the extensions, because the reader looks for
    // the chunks in that order.
    if (a_pMaterial->m_pTexture && (!GfxTextureStreamWrite(a_pMaterial->m_pTexture, a_pStream) || !oMaterial.IsAlive()))
        return nullptr;
    if (!GfxRegistryWriteChunk(&g_oGfxMaterialRegistry, a_pStream, a_pMaterial, &a_pMaterial->m_oLife))
        return nullptr;
    return a_pMaterial;
}

GfxMaterial* GfxMaterialStreamRead(GfxStream* a_pStream)
{
    GfxMaterialStruct oStruct;
    std::uint32_t uLength = 0;
    if (!GfxMaterialReadStructChunk(a_pStream, &oStruct, &uLength))
        return nullptr;
    GfxMaterial* pMaterial = GfxMaterialCreate();
    if (!pMaterial)
        return nullptr;
    pMaterial->m_oColour = oStruct.m_oColour;
    pMaterial->m_oSurface = oStruct.m_oSurface;
    if (oStruct.m_iTextured)
    {
        // A struct that announces a texture must be followed by a texture chunk, else the whole
        // read fails. The reference that comes with the texture read is stored directly and not
        // counted again, as the material becomes its holder.
        if (!GfxMaterialFindChunk(a_pStream, GfxChunkTexture))
        {
            GfxMaterialDestroy(pMaterial);
            return nullptr;
        }
        // A texture that cannot be found leaves the material untextured.
        pMaterial->m_pTexture = GfxTextureStreamRead(a_pStream);
    }
    // Cleared for each material, since the words are shared by all reads: a material without the
    // pipeline extension would otherwise take over the pipeline of the one read before it.
    s_auGfxMaterialPending[0] = s_auGfxMaterialPending[1] = 0;
    {
        // A read callback that destroys the material ends the read: nothing of it is touched after.
        const oCLifeGuard oMaterial(pMaterial->m_oLife);
        if (!GfxRegistryReadChunk(&g_oGfxMaterialRegistry, a_pStream, pMaterial, &pMaterial->m_oLife))
        {
            if (oMaterial.IsAlive())
                GfxMaterialDestroy(pMaterial);
            return nullptr;
        }
    }
    // An id of 0 means that no pipeline was streamed. The id is handed to the registry only now,
    // when the extensions have all been read, together with its data word.
    if (s_auGfxMaterialPending[0])
        GfxRegistryInvokeRights(&g_oGfxMaterialRegistry, s_auGfxMaterialPending[0], pMaterial, s_auGfxMaterialPending[1]);
    return pMaterial;
}

GfxMaterialStruct* GfxMaterialStreamReadStruct(GfxStream* a_pStream, GfxMaterialStruct* a_pOut, std::uint32_t* a_puConsumed)
{
    std::uint32_t uLength = 0;
    if (!a_pOut || !GfxMaterialReadStructChunk(a_pStream, a_pOut, &uLength))
        return nullptr;
    // The fields before the surface fill bytes 0 to 15, so a struct this short carries no surface
    // and would leave it at zero. A struct of 20 bytes keeps its ambient value, with specular and
    // diffuse at 0.
    if (uLength <= 16)
        a_pOut->m_oSurface = s_oGfxUnitSurface;
    // Counts the struct's 12-byte header too: a 28-byte struct gives 40. The count is optional.
    if (a_puConsumed)
        *a_puConsumed = uLength + 12;
    return a_pOut;
}

// Extension sizes count towards the registry's m_iSize, which the pool reads once when the module
// opens, so extensions that need a slot belong before that.
std::int32_t GfxMaterialRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                          GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxMaterialRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxMaterialSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                           GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxMaterialRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}
std::int32_t GfxMaterialSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxMaterialRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxMaterialSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights)
{
    return GfxRegistrySetRightsCallback(&g_oGfxMaterialRegistry, a_uId, a_pfnRights);
}
std::int32_t GfxMaterialGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxMaterialRegistry, a_uId);
}
GfxPluginRegistry* GfxMaterialGetRegistry()
{
    return &g_oGfxMaterialRegistry;
}

// Registers with size 0 because the pipeline pointer is a field of the material itself and needs
// no slot. The stream callbacks are set only if the registration succeeded; the result is 1 when
// both steps did, else 0.
int GfxMaterialAttachPipelineExtension()
{
    return GfxMaterialRegisterExtension(0, GfxPipelineExtensionId, nullptr, nullptr, nullptr) >= 0
           && GfxMaterialSetStreamCallbacks(GfxPipelineExtensionId, &GfxMaterialPipelineRead, &GfxMaterialPipelineWrite,
                                            &GfxMaterialPipelineSize)
                  >= 0;
}

// --- Material lists ---------------------------------------------------------------

GfxMaterialList* GfxMaterialListInit(GfxMaterialList* a_pList)
{
    *a_pList = GfxMaterialList{nullptr, 0, 0, false};
    return a_pList;
}

// The entries are left unset, and a failure sets no error code here: both are up to the caller, as
// GfxMaterialListCopy does.
GfxMaterial** GfxMaterialListAllocArray(std::int32_t a_iCount)
{
    const std::size_t uBytes = sizeof(GfxMaterial*) * std::size_t(a_iCount);
    auto** ppArray = static_cast<GfxMaterial**>(GfxMalloc(uBytes, GfxMaterialListHint));
    return ppArray;
}

std::int32_t GfxMaterialListAppend(GfxMaterialList* a_pList, GfxMaterial* a_pMaterial)
{
    if (!a_pMaterial)
        return -1;
    // Capacity grows in steps of 20, so an empty list gets room for 20 entries and its 21st append
    // takes it to 40.
    if (a_pList->m_iCapacity <= a_pList->m_iCount)
    {
        // Stops before the addition could overflow a signed 32-bit number.
        if (a_pList->m_iCapacity > std::numeric_limits<std::int32_t>::max() - 20)
            return -1;
        const std::int32_t iCapacity = a_pList->m_iCapacity + 20;
        const std::size_t uBytes = sizeof(GfxMaterial*) * std::size_t(iCapacity);
        auto** ppGrown = static_cast<GfxMaterial**>(a_pList->m_ppMaterials ? GfxRealloc(a_pList->m_ppMaterials, uBytes, GfxMaterialListHint)
                                                                            : GfxMalloc(uBytes, GfxMaterialListHint));
        // The list's fields change only once the larger array is there, so a failed growth leaves
        // pointer, count and capacity as they were.
        if (!ppGrown)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return -1;
        }
        a_pList->m_ppMaterials = ppGrown;
        a_pList->m_iCapacity = iCapacity;
    }
    // Taken after the growth, so that a failed allocation leaves no reference to undo. If the
    // reference is refused, the list merely keeps its larger capacity.
    if (!GfxMaterialAddRef(a_pMaterial))
        return -1;
    a_pList->m_ppMaterials[a_pList->m_iCount] = a_pMaterial;
    return a_pList->m_iCount++;
}

GfxMaterialList* GfxMaterialListEnsureCapacity(GfxMaterialList* a_pList, std::int32_t a_iCount)
{
    // Never shrinks, and grows to exactly the count asked for, not in steps of 20. The added
    // entries are unset; m_iCount alone tells which ones may be read.
    if (a_pList->m_iCapacity >= a_iCount)
        return a_pList;
    const std::size_t uBytes = sizeof(GfxMaterial*) * std::size_t(a_iCount);
    auto** ppGrown = static_cast<GfxMaterial**>(a_pList->m_ppMaterials ? GfxRealloc(a_pList->m_ppMaterials, uBytes, GfxMaterialListHint)
                                                                        : GfxMalloc(uBytes, GfxMaterialListHint));
    if (!ppGrown)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    a_pList->m_ppMaterials = ppGrown;
    a_pList->m_iCapacity = a_iCount;
    return a_pList;
}

namespace
{
// A list being destroyed (a call from its entries' destructors) is not filled
// again: that destruction frees its array and lets its entries go.
bool GfxMaterialListRefusedWhileDestroyed(const GfxMaterialList* a_pList)
{
    // Filling a list starts with GfxMaterialListInit, which would clear this flag and drop the
    // array that the destruction under way is still working through.
    if (!a_pList->m_bTornDown)
        return false;
    GfxErrorSetCode(E_GFX_RANGE);
    return true;
}
} // namespace

GfxMaterialList* GfxMaterialListCopy(GfxMaterialList* a_pDest, const GfxMaterialList* a_pSource)
{
    if (GfxMaterialListRefusedWhileDestroyed(a_pDest))
        return nullptr;
    // Forgets what the destination held without releasing it, so a list with entries must be
    // destroyed first. The source must be a different list, as this would empty it before it is
    // read.
    GfxMaterialListInit(a_pDest);
    if (!a_pSource->m_ppMaterials)
        return a_pDest;
    // Takes over the source's capacity, not just its count, so the copy can take as many appends
    // before it has to grow.
    GfxMaterial** ppArray = GfxMaterialListAllocArray(a_pSource->m_iCapacity);
    if (!ppArray)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    for (std::int32_t i = 0; i < a_pSource->m_iCapacity; ++i)
        ppArray[i] = nullptr;
    for (std::int32_t i = 0; i < a_pSource->m_iCount; ++i)
    {
        if (!GfxMaterialAddRef(a_pSource->m_ppMaterials[i]))
        {
            // Gives back just the references taken so far: a refusal at entry 2 drops entries 0
            // and 1. The destination stays an empty list.
            for (std::int32_t k = 0; k < i; ++k)
                GfxMaterialDestroy(ppArray[k]);
            GfxFree(ppArray);
            return nullptr;
        }
        ppArray[i] = a_pSource->m_ppMaterials[i];
    }
    a_pDest->m_ppMaterials = ppArray;
    a_pDest->m_iCount = a_pSource->m_iCount;
    a_pDest->m_iCapacity = a_pSource->m_iCapacity;
    return a_pDest;
}

GfxMaterialList* GfxMaterialListDestroy(GfxMaterialList* a_pList)
{
    // Torn down from here: a material's destructor that destroys the list
    // again would drop the entries already let go a second time.
    if (a_pList->m_bTornDown)
        return a_pList;
    a_pList->m_bTornDown = true;
    // Each pass lets go of the entries listed when it starts, each by its
    // guard: one whose last reference a destructor dropped meanwhile (also one
    // built again in its storage) is passed over. Entries a destructor appends
    // wait for the next pass.
    std::int32_t iStart = 0;
    while (iStart < a_pList->m_iCount)
    {
        const std::int32_t iEnd = a_pList->m_iCount;
        // Works on a copy, because an entry's destructor may append to this list, and the growth
        // may then move the array.
        const std::vector<GfxMaterial*> vEntries(a_pList->m_ppMaterials + iStart,
                                                 a_pList->m_ppMaterials + iEnd);
        oCLifeGuardArray oAlive(std::uint32_t(vEntries.size()));
        // All guards are set before the first entry is dropped, as that drop may already end
        // another one. A material listed twice is let go twice: it holds two references, so it is
        // still alive at its second turn.
        for (std::uint32_t u = 0; u < oAlive.Count(); ++u)
            if (vEntries[u])
                oAlive.Guard(u, vEntries[u]->m_oLife);
        for (std::uint32_t u = 0; u < oAlive.Count(); ++u)
            if (oAlive.IsAlive(u))
                GfxMaterialDestroy(vEntries[u]);
        // If a list of 3 gains one entry during the first pass, the second pass handles index 3
        // alone.
        iStart = iEnd;
    }
    // Freed only when no pass is left, since destructors may append until then. The initialisation
    // after it also clears the torn-down flag, so the list can be used again.
    GfxFree(a_pList->m_ppMaterials);
    return GfxMaterialListInit(a_pList);
}

std::int32_t GfxMaterialListFindIndex(const GfxMaterialList* a_pList, const GfxMaterial* a_pMaterial)
{
    // Compares pointers, so another material with the same content does not match.
    for (std::int32_t i = a_pList->m_iCount - 1; i >= 0; --i)
        if (a_pList->m_ppMaterials[i] == a_pMaterial)
            return i;
    return -1;
}

GfxMaterial* GfxMaterialListGet(const GfxMaterialList* a_pList, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < a_pList->m_iCount ? a_pList->m_ppMaterials[a_iIndex] : nullptr;
}

std::uint32_t GfxMaterialListStructSize(const GfxMaterialList* a_pList)
{
    // One word for the count and one index per entry: 3 entries take 16 bytes.
    return 4 + 4 * std::uint32_t(a_pList->m_iCount);
}

namespace
{
// The index a list chunk stores for entry i: its nearest earlier equal entry, or -1.
std::int32_t GfxMaterialListEarlier(const GfxMaterialList* a_pList, std::int32_t a_i)
{
    // For the entries A, B, A, A the results are -1, -1, 0, 2. These are positions in the list,
    // not numbers of written material chunks. The size, the index table and the choice of which
    // materials to write all rest on this one test, so they agree with each other.
    for (std::int32_t k = a_i - 1; k >= 0; --k)
        if (a_pList->m_ppMaterials[k] == a_pList->m_ppMaterials[a_i])
            return k;
    return -1;
}
} // namespace

std::uint32_t GfxMaterialListStreamGetSize(const GfxMaterialList* a_pList)
{
    // A material that gives no size gives the list none (0). Every material
    // of the list is guarded first: a size callback that ends another one of
    // the list (also one built again in its storage) gives no size either.
    const std::int32_t iCount = a_pList->m_iCount;
    oCLifeGuardArray oMaterials{std::uint32_t(iCount > 0 ? iCount : 0)};
    // Reads the anchor of each entry, so a list must hold no null entries; GfxMaterialListAppend
    // refuses them.
    for (std::int32_t i = 0; i < iCount; ++i)
        oMaterials.Guard(std::uint32_t(i), a_pList->m_ppMaterials[i]->m_oLife);
    std::uint64_t uSize = 12 + std::uint64_t(GfxMaterialListStructSize(a_pList));
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        // A material gone before it is asked is not touched, nor is the
        // list's pointer to it compared.
        if (!oMaterials.IsAlive(std::uint32_t(i)))
            return 0;
        if (GfxMaterialListEarlier(a_pList, i) < 0)
        {
            const std::uint32_t uMaterial = GfxMaterialStreamGetSize(a_pList->m_ppMaterials[i]);
            if (!uMaterial)
                return 0;
            // Only a first occurrence adds its header and content. Two entries of one material of
            // 52 bytes come to 12 + 12 for the struct chunk and 12 + 52 for the material, 88 in
            // all.
            uSize += 12 + std::uint64_t(uMaterial);
        }
    }
    // One asked earlier may have gone since: the list is not whole.
    for (std::int32_t i = 0; i < iCount; ++i)
        if (!oMaterials.IsAlive(std::uint32_t(i)))
            return 0;
    return uSize > UINT32_MAX ? 0 : std::uint32_t(uSize);
}

const GfxMaterialList* GfxMaterialListStreamWrite(const GfxMaterialList* a_pList, GfxStream* a_pStream)
{
    const std::uint32_t uSize = GfxMaterialListStreamGetSize(a_pList);
    if (!uSize || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkMaterialList, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, GfxMaterialListStructSize(a_pList), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &a_pList->m_iCount, 4))
        return nullptr;
    // The whole index table comes before the first material chunk, and the reader relies on that
    // order.
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
    {
        const std::int32_t iIndex = GfxMaterialListEarlier(a_pList, i);
        if (!GfxStreamWriteWords(a_pStream, &iIndex, 4))
            return nullptr;
    }
    // A material's callbacks, asked again by its write, may end another of
    // the list: the write fails there, nothing of the one gone is touched.
    const std::int32_t iCount = a_pList->m_iCount;
    oCLifeGuardArray oMaterials{std::uint32_t(iCount > 0 ? iCount : 0)};
    for (std::int32_t i = 0; i < iCount; ++i)
        oMaterials.Guard(std::uint32_t(i), a_pList->m_ppMaterials[i]->m_oLife);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        if (!oMaterials.IsAlive(std::uint32_t(i)))
            return nullptr;
        // A repeated entry is already covered by its index, so nothing more is written for it.
        if (GfxMaterialListEarlier(a_pList, i) < 0 && !GfxMaterialStreamWrite(a_pList->m_ppMaterials[i], a_pStream))
            return nullptr;
    }
    return a_pList;
}

GfxMaterialList* GfxMaterialListStreamRead(GfxStream* a_pStream, GfxMaterialList* a_pList)
{
    if (GfxMaterialListRefusedWhileDestroyed(a_pList))
        return nullptr;
    // Done before anything can fail, so a failed read leaves an empty list and not old fields.
    // Entries held until now are not released by this.
    GfxMaterialListInit(a_pList);
    std::uint32_t uLength = 0, uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, &uVersion))
        return nullptr;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return nullptr;
    }
    std::int32_t iCount = 0;
    if (uLength < 4 || !GfxStreamReadExact(a_pStream, &iCount, 4))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // The indices must fit the struct chunk.
    if (iCount < 0 || 4 + 4 * std::uint64_t(iCount) > uLength)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // The rest of the struct chunk is still skipped, so the stream ends up behind it as it does
    // for a filled list.
    if (iCount == 0)
        return GfxStreamSkip(a_pStream, uLength - 4) ? a_pList : nullptr;
    // The indices are read before any claim on memory in their proportion.
    std::vector<std::int32_t> vIndices;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        std::int32_t iIndex = 0;
        if (!GfxStreamReadExact(a_pStream, &iIndex, 4))
            return nullptr;
        // An entry refers to an earlier one, or is -1.
        if (iIndex < -1 || iIndex >= i)
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
        vIndices.push_back(iIndex);
    }
    // Skips what the struct chunk holds beyond its indices, then makes room once for all entries,
    // so the appends below do not have to grow the array.
    if (!GfxStreamSkip(a_pStream, uLength - 4 - 4 * std::uint32_t(iCount)) || !GfxMaterialListEnsureCapacity(a_pList, iCount))
        return nullptr;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        GfxMaterial* pMaterial = nullptr;
        if (vIndices[std::size_t(i)] < 0)
        {
            // The next material chunk in the stream belongs to this entry, as first occurrences
            // are written in list order. The material arrives with one reference, held by this
            // loop.
            if (!GfxMaterialFindChunk(a_pStream, GfxChunkMaterial) || !(pMaterial = GfxMaterialStreamRead(a_pStream)))
            {
                GfxMaterialListDestroy(a_pList);
                return nullptr;
            }
        }
        else if (!(pMaterial = GfxMaterialAddRef(a_pList->m_ppMaterials[vIndices[std::size_t(i)]])))
        {
            GfxMaterialListDestroy(a_pList);
            return nullptr;
        }
        const std::int32_t iAppended = GfxMaterialListAppend(a_pList, pMaterial);
        // A material just read goes from 1 to 2 with the append and back to 1 here. If the append
        // failed, this drop is what frees it.
        GfxMaterialDestroy(pMaterial); // the list holds the entry's one reference
        if (iAppended < 0)
        {
            GfxMaterialListDestroy(a_pList);
            return nullptr;
        }
    }
    return a_pList;
}

// --- Module -----------------------------------------------------------------------

void GfxMaterialSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uFlags)
{
    // Both values are read only when the module opens, so a pool that already exists keeps its
    // settings.
    s_uGfxMaterialsPerBlock = a_uEntriesPerBlock;
    s_uGfxMaterialFreeListFlags = a_uFlags;
}

void* GfxMaterialModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    // The entry size is fixed here, extension slots included, for as long as this pool lives.
    GfxFreeList* pPool = GfxFreeListCreate(std::uint32_t(g_oGfxMaterialRegistry.m_iSize), s_uGfxMaterialsPerBlock, 8, 0,
                                           nullptr, 0x40007);
    if (!pPool)
        return nullptr;
    // Of the flags set beforehand, only the release-empty bit is passed on.
    pPool->m_uFlags |= s_uGfxMaterialFreeListFlags & GfxFreeListReleaseEmpty;
    *GfxEngineSlot<GfxFreeList*>(a_iOffset) = pPool;
    // Recorded only after the pool is in its slot, so that GfxMaterialPool never follows the
    // offset to a slot not yet filled. A failed open changes neither the offset nor the count.
    s_iGfxMaterialOffset = a_iOffset;
    ++s_iGfxMaterialOpenCount;
    return a_pInstance;
}

void* GfxMaterialModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList** ppPool = GfxEngineSlot<GfxFreeList*>(a_iOffset);
    // Materials live in the pool's storage, so they have to be destroyed before the module closes.
    GfxFreeListDestroy(*ppPool);
    *ppPool = nullptr;
    // Once the count is back to 0, GfxMaterialPool gives null and creation fails with
    // E_GFX_PLUGINNOTINIT.
    --s_iGfxMaterialOpenCount;
    return a_pInstance;
}
