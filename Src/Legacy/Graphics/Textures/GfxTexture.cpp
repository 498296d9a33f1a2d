/*
 * Manages reference-counted textures, each with a name and a raster it destroys along with itself,
 * and the dictionaries that list them. A read asks the find callback first and the read callback
 * second, then puts a newly read texture into the current dictionary. Records come from two free
 * lists kept in a module block inside the engine instance, so creation and lookup answer null
 * until the module is open. The lists are circular, with links embedded in the records.
 * Destruction marks a record and invalidates its anchors before any extension destructor runs, so
 * that re-entrant calls and walks under way let go of it.
 */
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Textures/GfxImage.h"

#include "Kernel/Text/oWideChar.h"

#include <cstddef>
#include <cstring>
#include <new>

// Both registries start at the size of the plain struct. GfxTextureModuleOpen sizes the pool
// records from m_iSize at that moment, so a size that changes later does not reach pools already
// made.
GfxPluginRegistry g_oGfxTextureRegistry = GfxPluginRegistryOfSize(sizeof(GfxTexture));
GfxPluginRegistry g_oGfxTexDictionaryRegistry = GfxPluginRegistryOfSize(sizeof(GfxTexDictionary));

namespace
{
// The list hints go with the creation of a pool, the record hints with each record drawn from it.
constexpr std::uint32_t GfxTextureListHint = 0x40006;
constexpr std::uint32_t GfxTextureRecordHint = 0x30006;
constexpr std::uint32_t GfxDictionaryListHint = 0x40408;
constexpr std::uint32_t GfxDictionaryRecordHint = 0x30016;

// The offset is -1 until the first open and keeps its value after a close, so it cannot tell alone
// whether the module is usable; the open count does.
std::int32_t s_iGfxTextureOffset = -1;
std::int32_t s_iGfxTextureOpenCount = 0;
// Made by the module's open. Its own destruction sets this back to null, which keeps the close
// from destroying it a second time.
GfxTexDictionary* s_pGfxDefaultDictionary = nullptr;

// Valid only for a link embedded in a texture. A list head is no such link, so callers compare
// with the head before they convert. If m_oLink sat at offset 8, a link at 0x1008 would give the
// texture at 0x1000.
GfxTexture* GfxTextureOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxTexture*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxTexture, m_oLink));
}

GfxTexDictionary* GfxDictionaryOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxTexDictionary*>(reinterpret_cast<unsigned char*>(a_pLink)
                                               - offsetof(GfxTexDictionary, m_oModuleLink));
}

// An empty list is a head that points to itself both ways. No link in a list is ever null, so
// linking and unlinking need no null tests.
void GfxTexLinkInit(GfxLink& a_rHead)
{
    a_rHead.m_pNext = a_rHead.m_pPrev = &a_rHead;
}

// The link ends up pointing to itself, so unlinking it again only rewrites its own fields and
// leaves other lists alone. A link that is still zeroed must not come here, as its neighbours are
// followed at once.
void GfxTexLinkUnlink(GfxLink& a_rLink)
{
    a_rLink.m_pPrev->m_pNext = a_rLink.m_pNext;
    a_rLink.m_pNext->m_pPrev = a_rLink.m_pPrev;
    a_rLink.m_pNext = a_rLink.m_pPrev = &a_rLink;
}

// The old first link must be read and patched before the head's next pointer is overwritten.
// Adding A and then B makes a walk give B, A. The link must be in no list, or its old neighbours
// would go on pointing to it.
void GfxTexLinkAddFront(GfxLink& a_rHead, GfxLink& a_rLink)
{
    a_rLink.m_pNext = a_rHead.m_pNext;
    a_rLink.m_pPrev = &a_rHead;
    a_rHead.m_pNext->m_pPrev = &a_rLink;
    a_rHead.m_pNext = &a_rLink;
}

// Bounded copy into a 32-byte name field; a longer text is cut at 31.
void GfxSetNameField(char* a_pField, const char* a_pText)
{
    // A null text is stored as an empty name.
    const char* pText = a_pText ? a_pText : "";
    const std::size_t uLength = std::strlen(pText);
    // The limit counts the terminator: 31 characters take the plain copy below and fill all 32
    // bytes, while 32 characters lose the last one. The cut name is still stored, with the error
    // code as the only sign.
    if (uLength >= std::size_t(GfxTextureNameSize))
    {
        GfxErrorSetCode(E_GFX_STRING_TRUNCATION);
        std::memcpy(a_pField, pText, GfxTextureNameSize - 1);
        a_pField[GfxTextureNameSize - 1] = '\0';
        return;
    }
    std::memcpy(a_pField, pText, uLength + 1);
}
} // namespace

static_assert(offsetof(GfxTexture, m_pRaster) == 0, "the device stores a texture's raster in its first field");

// Null while the module is closed; the other functions rely on this test instead of keeping a
// module pointer of their own.
GfxTextureModule* GfxTextureModuleGet()
{
    return s_iGfxTextureOpenCount > 0 && s_iGfxTextureOffset >= 0 ? GfxEngineSlot<GfxTextureModule>(s_iGfxTextureOffset)
                                                                  : nullptr;
}

// The caller gets the one initial reference, and the texture is in no dictionary yet. On success
// the raster belongs to the texture and is destroyed with it.
GfxTexture* GfxTextureCreate(GfxRaster* a_pRaster)
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (!pModule)
        return nullptr;
    auto* pTexture = static_cast<GfxTexture*>(GfxFreeListAlloc(pModule->m_pTextures, GfxTextureRecordHint));
    if (!pTexture)
        return nullptr;
    // The pool may hand back a record used before, so the plain struct is cleared first. The
    // anchor is built afterwards, since clearing would wipe it. Bytes of the extension slots lie
    // past sizeof(GfxTexture) and are left to their constructors.
    std::memset(static_cast<void*>(pTexture), 0, sizeof(GfxTexture));
    GfxTexLinkInit(pTexture->m_oLink);
    pTexture->m_uFilterAddressing = GfxTextureDefaultFilterAddressing;
    pTexture->m_pRaster = a_pRaster;
    pTexture->m_iRefCount = 1;
    new (&pTexture->m_oLife) oCLifeAnchor;
    // A constructor that destroys the texture ends the construction: that
    // destruction freed it (and its raster).
    const oCLifeGuard oTexture(pTexture->m_oLife);
    if (!GfxRegistryConstruct(&g_oGfxTextureRegistry, pTexture, &pTexture->m_oLife))
    {
        // Not made: its slots are undone and the raster stays the caller's.
        if (oTexture.IsAlive())
        {
            // Reached only while the record is still ours. If a constructor destroyed the texture,
            // GfxTextureDestroy has already given the record back, and a second free would put it
            // in the pool twice.
            pTexture->m_oLife.Invalidate();
            GfxFreeListFree(pModule->m_pTextures, pTexture);
        }
        return nullptr;
    }
    return pTexture;
}

// Destroys whatever the reference count says; GfxTextureRelease is the way that respects other
// holders. Answers 0 for null or for a texture already being destroyed.
int GfxTextureDestroy(GfxTexture* a_pTexture)
{
    if (!a_pTexture || (a_pTexture->m_uPrivateFlags & GfxTexturePrivateTornDown))
        return 0;
    // Torn down from here: a destructor of its slots or of its raster's that
    // destroys it again does nothing, and a dictionary's destruction passes
    // over it (the count raised below keeps it from being released).
    a_pTexture->m_uPrivateFlags |= GfxTexturePrivateTornDown;
    ++a_pTexture->m_iRefCount;
    a_pTexture->m_oInDictionary.Invalidate();
    // Reads, writes and constructions under way on it end.
    a_pTexture->m_oLife.Invalidate();
    GfxRegistryDestruct(&g_oGfxTextureRegistry, a_pTexture, &a_pTexture->m_oLife);
    // Tested after the extension destructors, because they may have moved the texture to another
    // dictionary or taken it out. In the second case m_pDictionary is null and there is nothing to
    // unlink.
    if (a_pTexture->m_pDictionary)
        GfxTexLinkUnlink(a_pTexture->m_oLink);
    // A raster's destructor that gives the texture another raster has it
    // destroyed in turn, as the texture's.
    while (GfxRaster* pRaster = a_pTexture->m_pRaster)
    {
        // The field keeps the old raster during the call, so that a replacement can be told apart.
        // If destroying raster A sets B, the field no longer equals A and is left alone; the next
        // turn destroys B, clears the field and ends the loop.
        GfxRasterDestroy(pRaster);
        if (a_pTexture->m_pRaster == pRaster)
            a_pTexture->m_pRaster = nullptr;
    }
    --a_pTexture->m_iRefCount;
    // What its destructors began on it (a read, a write) ends with it.
    a_pTexture->m_oLife.Invalidate();
    // The record goes back last, when nothing below reads it. With the module closed its pool is
    // gone too, so there is nothing to give back to.
    if (GfxTextureModule* pModule = GfxTextureModuleGet())
        GfxFreeListFree(pModule->m_pTextures, a_pTexture);
    return 1;
}

// Answers 1 both when the texture lives on and when this was the last reference, so the result
// does not tell whether the pointer is still usable.
int GfxTextureRelease(GfxTexture* a_pTexture)
{
    if (!a_pTexture)
        return 0;
    if (--a_pTexture->m_iRefCount <= 0)
        GfxTextureDestroy(a_pTexture);
    return 1;
}

void GfxTextureHold(GfxTexture*& a_rSlot, GfxTexture* a_pTexture)
{
    // A texture being destroyed is freed by that destruction: no slot takes it.
    if (a_pTexture && (a_pTexture->m_uPrivateFlags & GfxTexturePrivateTornDown))
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return;
    }
    // The new texture is counted before the old one is released. Putting a texture of count 1 into
    // the slot that already holds it goes 1, 2, 1; the other order would reach 0 and destroy it. A
    // null texture empties the slot.
    if (a_pTexture)
        ++a_pTexture->m_iRefCount;
    if (a_rSlot)
        GfxTextureRelease(a_rSlot);
    a_rSlot = a_pTexture;
}

GfxTexture* GfxTextureSetName(GfxTexture* a_pTexture, const char* a_pName)
{
    // Dictionaries compare this field at each lookup and keep no index by name, so a texture can
    // be renamed while it is linked.
    GfxSetNameField(a_pTexture->m_acName, a_pName);
    return a_pTexture;
}

GfxTexture* GfxTextureSetMaskName(GfxTexture* a_pTexture, const char* a_pName)
{
    GfxSetNameField(a_pTexture->m_acMaskName, a_pName);
    return a_pTexture;
}

GfxTexture* GfxTextureSetRaster(GfxTexture* a_pTexture, GfxRaster* a_pRaster)
{
    // The texture's own address is passed as the output: the device writes the raster to its first
    // field, which is m_pRaster. This is why that field must stay at offset 0.
    return GfxDeviceStandard(8, a_pTexture, a_pRaster, 0) ? a_pTexture : nullptr;
}

GfxTexture* GfxTextureRead(const char* a_pName, const char* a_pMaskName)
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (pModule && pModule->m_pfnFind)
        if (GfxTexture* pTexture = pModule->m_pfnFind(a_pName))
        {
            // A texture being destroyed (found from its own destructors or
            // its raster's) is freed by that destruction: no reader holds it.
            if (pTexture->m_uPrivateFlags & GfxTexturePrivateTornDown)
            {
                GfxErrorSetCode(E_GFX_RANGE);
                return nullptr;
            }
            // A found texture is shared, so the reader gets a reference of its own. One from the
            // read callback is returned without a raise, because the reference it was created with
            // passes to the reader.
            ++pTexture->m_iRefCount;
            return pTexture;
        }
    GfxTexture* pTexture = pModule && pModule->m_pfnRead ? pModule->m_pfnRead(a_pName, a_pMaskName) : nullptr;
    if (!pTexture)
    {
        GfxErrorSetCoreLocal(GfxErrorTextureNotFound);
        return nullptr;
    }
    // Nor is one being destroyed that the read callback gives: no dictionary takes it.
    if (pTexture->m_uPrivateFlags & GfxTexturePrivateTornDown)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // pModule needs no test here: a texture can come from the read callback only when the module
    // is there.
    if (pModule->m_pCurrent)
        GfxTexDictionaryAddTexture(pModule->m_pCurrent, pTexture);
    return pTexture;
}

GfxTexture* GfxTextureFindDefault(const char* a_pName)
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (!pModule)
        return nullptr;
    // A current dictionary is searched alone, and a name missing from it is not looked for
    // elsewhere. With none current, all dictionaries are tried, the latest created first. No
    // reference is taken for the result; GfxTextureRead adds it.
    if (pModule->m_pCurrent)
        return GfxTexDictionaryFindTexture(pModule->m_pCurrent, a_pName);
    for (GfxLink* p = pModule->m_oDictionaries.m_pNext; p != &pModule->m_oDictionaries; p = p->m_pNext)
        if (GfxTexture* pTexture = GfxTexDictionaryFindTexture(GfxDictionaryOfLink(p), a_pName))
            return pTexture;
    return nullptr;
}

// Makes a getter that answers null and a setter that answers 0 while the module is closed. A null
// callback is accepted, and its users then skip the call or answer 0.
#define GFX_TEXTURE_CALLBACK(Getter, Setter, Type, Field)                                                              \
    Type Getter()                                                                                                      \
    {                                                                                                                  \
        GfxTextureModule* pModule = GfxTextureModuleGet();                                                             \
        return pModule ? pModule->Field : nullptr;                                                                     \
    }                                                                                                                  \
    int Setter(Type a_pfn)                                                                                             \
    {                                                                                                                  \
        GfxTextureModule* pModule = GfxTextureModuleGet();                                                             \
        if (!pModule)                                                                                                  \
            return 0;                                                                                                  \
        pModule->Field = a_pfn;                                                                                        \
        return 1;                                                                                                      \
    }
GFX_TEXTURE_CALLBACK(GfxTextureGetReadCallback, GfxTextureSetReadCallback, GfxTextureReadFn, m_pfnRead)
GFX_TEXTURE_CALLBACK(GfxTextureGetFindCallback, GfxTextureSetFindCallback, GfxTextureFindFn, m_pfnFind)
GFX_TEXTURE_CALLBACK(GfxTextureGetMipmapNameCallback, GfxTextureSetMipmapNameCallback, GfxTextureMipmapNameFn,
                     m_pfnMipmapName)
#undef GFX_TEXTURE_CALLBACK

GfxMipmapGenerateFn GfxTextureGetMipmapGenerationCallback()
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    return pModule ? pModule->m_pfnMipmapGenerate : nullptr;
}

int GfxTextureSetMipmapGenerationCallback(GfxMipmapGenerateFn a_pfnGenerate)
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (!pModule)
        return 0;
    pModule->m_pfnMipmapGenerate = a_pfnGenerate;
    // The callback is kept in two places: the module's copy serves GfxTextureGenerateMipmaps, the
    // raster module's copy serves the device's unlock. Both must change together, or the two paths
    // would build levels differently.
    GfxRasterSetMipmapCallback(a_pfnGenerate);
    return 1;
}

int GfxTextureUseDefaultReadCallback()
{
    return GfxTextureSetReadCallback(&GfxTextureReadDefault);
}

int GfxTextureUseDefaultFindCallback()
{
    return GfxTextureSetFindCallback(&GfxTextureFindDefault);
}

int GfxMipmapUseDefaultMipmapGenerationCallback()
{
    return GfxTextureSetMipmapGenerationCallback(&GfxMipmapGenerateDefault);
}

int GfxTextureUseDefaultMipmapNameCallback()
{
    return GfxTextureSetMipmapNameCallback(&GfxTextureMipmapNameDefault);
}

int GfxTextureGenerateMipmaps(GfxRaster* a_pRaster)
{
    GfxMipmapGenerateFn pfnGenerate = GfxTextureGetMipmapGenerationCallback();
    if (!pfnGenerate)
    {
        GfxErrorSetCode(E_GFX_NOMIPMAPGENERATIONCALLBACK);
        return 0;
    }
    return pfnGenerate(a_pRaster, nullptr) ? 1 : 0;
}

int GfxTextureGenerateMipmapName(char* a_pName, char* a_pMaskName, std::uint8_t a_uLevel, std::uint32_t a_uFlags)
{
    GfxTextureMipmapNameFn pfnName = GfxTextureGetMipmapNameCallback();
    // Without a name callback the answer is 0 and both names stay as they were.
    return pfnName ? pfnName(a_pName, a_pMaskName, a_uLevel, a_uFlags) : 0;
}

int GfxTextureSetMipmapping(std::int32_t a_iOn)
{
    // With the module closed the value is dropped, though the answer is still 1. The module's open
    // sets mipmapping to 0, so it has to be chosen after that.
    if (GfxTextureModule* pModule = GfxTextureModuleGet())
        pModule->m_iMipmapping = a_iOn;
    return 1;
}

std::int32_t GfxTextureGetMipmapping()
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    return pModule ? pModule->m_iMipmapping : 0;
}

int GfxTextureSetAutoMipmapping(std::int32_t a_iOn)
{
    if (GfxTextureModule* pModule = GfxTextureModuleGet())
        pModule->m_iAutoMipmapping = a_iOn;
    return 1;
}

std::int32_t GfxTextureGetAutoMipmapping()
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    return pModule ? pModule->m_iAutoMipmapping : 0;
}

int GfxTextureSetMipmapFlags(std::int32_t a_iValue)
{
    GfxTextureSetMipmapping(a_iValue);
    GfxTextureSetAutoMipmapping(a_iValue);
    return 1;
}

std::int32_t GfxTextureRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                         GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxTextureRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}

std::int32_t GfxTextureGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxTextureRegistry, a_uId);
}

// --- Dictionaries ------------------------------------------------------------

GfxTexDictionary* GfxTexDictionaryCreate()
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (!pModule)
        return nullptr;
    auto* pDictionary = static_cast<GfxTexDictionary*>(GfxFreeListAlloc(pModule->m_pDictionaries, GfxDictionaryRecordHint));
    if (!pDictionary)
        return nullptr;
    std::memset(static_cast<void*>(pDictionary), 0, sizeof(GfxTexDictionary));
    pDictionary->m_oObject.m_uType = 6;
    // The cleared record has null links, so the head must be made an empty list before a texture
    // is added or a walk starts.
    GfxTexLinkInit(pDictionary->m_oTextures);
    // Linked before the extension constructors run, so they can already find the dictionary
    // through the module. A failed construction therefore has to unlink it before the record is
    // freed.
    GfxTexLinkAddFront(pModule->m_oDictionaries, pDictionary->m_oModuleLink);
    if (!GfxRegistryConstruct(&g_oGfxTexDictionaryRegistry, pDictionary))
    {
        GfxTexLinkUnlink(pDictionary->m_oModuleLink);
        GfxFreeListFree(pModule->m_pDictionaries, pDictionary);
        return nullptr;
    }
    return pDictionary;
}

int GfxTexDictionaryDestroy(GfxTexDictionary* a_pDictionary)
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (!a_pDictionary || !pModule)
        return 0;
    if (a_pDictionary->m_oObject.m_uPrivateFlags & GfxTexDictionaryPrivateTornDown)
        return 0;
    // Torn down from here: a texture's destructor (run by the release below)
    // or one of its own that destroys it again does nothing.
    a_pDictionary->m_oObject.m_uPrivateFlags |= GfxTexDictionaryPrivateTornDown;
    a_pDictionary->m_oLife.Invalidate();
    // The dictionary lets its textures go: one that stays alive, or one being
    // destroyed (its destruction frees it), leaves it; one that goes unlinks
    // itself. Each pass is a guarded walk of the textures linked when it
    // starts, each by its entry anchor (one a destructor took out, destroyed
    // or built again in its storage is passed over); those linked meanwhile
    // wait for the next pass, until none is left. It is current, or the
    // default, no more.
    GfxLink& rHead = a_pDictionary->m_oTextures;
    // Run twice, before and after the dictionary's own extension destructors, since these may
    // still add textures or make the dictionary current again.
    const auto ReleaseTextures = [pModule, a_pDictionary, &rHead]
    {
        if (pModule->m_pCurrent == a_pDictionary)
            pModule->m_pCurrent = nullptr;
        if (s_pGfxDefaultDictionary == a_pDictionary)
            s_pGfxDefaultDictionary = nullptr;
        while (rHead.m_pNext != &rHead)
        {
            // The dictionary is torn down: no destructor destroys it under the walk.
            const bool bStands = GfxGuardedWalk(
                a_pDictionary->m_oLife, GfxTextureOfLink(rHead.m_pNext),
                [&rHead](GfxTexture* a_pTexture)
                { return a_pTexture->m_oLink.m_pNext != &rHead ? GfxTextureOfLink(a_pTexture->m_oLink.m_pNext) : nullptr; },
                [](GfxTexture& a_rTexture) -> const oCLifeAnchor& { return a_rTexture.m_oInDictionary; },
                [](GfxTexture& a_rTexture)
                {
                    // Every branch takes the texture off this list, which lets the outer loop end.
                    // A texture with count 3 is unlinked and lives on with 2; one with count 1 is
                    // released to 0, and its destruction unlinks it.
                    if (a_rTexture.m_uPrivateFlags & GfxTexturePrivateTornDown)
                        GfxTextureRemoveFromDictionary(&a_rTexture); // its destruction frees it
                    else if (a_rTexture.m_iRefCount > 1)
                    {
                        --a_rTexture.m_iRefCount;
                        GfxTextureRemoveFromDictionary(&a_rTexture);
                    }
                    else
                        GfxTextureRelease(&a_rTexture);
                    return true;
                });
            static_cast<void>(bStands);
        }
    };
    ReleaseTextures();
    GfxRegistryDestruct(&g_oGfxTexDictionaryRegistry, a_pDictionary);
    // What the destructors linked to it or made current goes the same way.
    ReleaseTextures();
    // The record has to leave the module's list before the pool takes it back, or a later walk
    // would follow links inside a freed record.
    GfxTexLinkUnlink(a_pDictionary->m_oModuleLink);
    GfxFreeListFree(pModule->m_pDictionaries, a_pDictionary);
    return 1;
}

// Moves the texture: it is in one dictionary at most, and adding it again to the same one brings
// it to the front. The dictionary takes no reference of its own, yet its destruction drops one, so
// a holder that must outlive it needs an extra reference.
GfxTexture* GfxTexDictionaryAddTexture(GfxTexDictionary* a_pDictionary, GfxTexture* a_pTexture)
{
    if (!a_pDictionary || !a_pTexture)
        return a_pTexture;
    // Invalidated before the links change, so that a walk of the old dictionary does not follow
    // this texture into the new one.
    a_pTexture->m_oInDictionary.Invalidate();
    if (a_pTexture->m_pDictionary)
        GfxTexLinkUnlink(a_pTexture->m_oLink);
    a_pTexture->m_pDictionary = a_pDictionary;
    GfxTexLinkAddFront(a_pDictionary->m_oTextures, a_pTexture->m_oLink);
    return a_pTexture;
}

// Leaves the reference count alone, so the caller becomes responsible for the reference the
// dictionary would have dropped.
GfxTexture* GfxTextureRemoveFromDictionary(GfxTexture* a_pTexture)
{
    if (a_pTexture && a_pTexture->m_pDictionary)
    {
        a_pTexture->m_oInDictionary.Invalidate();
        GfxTexLinkUnlink(a_pTexture->m_oLink);
        a_pTexture->m_pDictionary = nullptr;
    }
    return a_pTexture;
}

GfxTexture* GfxTexDictionaryAddToCurrent(GfxTexture* a_pTexture)
{
    if (GfxTexDictionary* pCurrent = GfxTexDictionaryGetCurrent())
        GfxTexDictionaryAddTexture(pCurrent, a_pTexture);
    return a_pTexture;
}

GfxTexture* GfxTexDictionaryFindTexture(const GfxTexDictionary* a_pDictionary, const char* a_pName)
{
    if (!a_pDictionary || !a_pName)
        return nullptr;
    const GfxLink& rHead = a_pDictionary->m_oTextures;
    // Goes from the latest added to the oldest, so of two textures with the same name the one
    // added last is found.
    for (GfxLink* p = rHead.m_pNext; p != &rHead; p = p->m_pNext)
    {
        GfxTexture* pTexture = GfxTextureOfLink(p);
        if (oStrICmp(pTexture->m_acName, a_pName) == 0)
            return pTexture;
    }
    return nullptr;
}

GfxTexDictionary* GfxTexDictionaryForAllTextures(GfxTexDictionary* a_pDictionary,
                                                 GfxTexture* (*a_pfnCallback)(GfxTexture*, void*), void* a_pData)
{
    GfxLink* pHead = &a_pDictionary->m_oTextures;
    // Textures are followed by m_oInDictionary and not by m_oLife, because that anchor also ends
    // when a texture is taken out or moved. The callback may therefore remove or destroy textures.
    // Null is returned when the dictionary itself did not survive the walk.
    const bool bAlive = GfxGuardedWalk(
        a_pDictionary->m_oLife, pHead->m_pNext != pHead ? GfxTextureOfLink(pHead->m_pNext) : nullptr,
        [pHead](GfxTexture* a_pTexture) {
            return a_pTexture->m_oLink.m_pNext != pHead ? GfxTextureOfLink(a_pTexture->m_oLink.m_pNext) : nullptr;
        },
        [](GfxTexture& a_rTexture) -> const oCLifeAnchor& { return a_rTexture.m_oInDictionary; },
        [a_pfnCallback, a_pData](GfxTexture& a_rTexture) { return a_pfnCallback(&a_rTexture, a_pData) != nullptr; });
    return bAlive ? a_pDictionary : nullptr;
}

int GfxTexDictionaryForAll(int (*a_pfnCallback)(GfxTexDictionary*, void*), void* a_pData)
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    if (!pModule)
        return 1;
    GfxLink* pHead = &pModule->m_oDictionaries;
    // A dictionary leaves the module's list only when it is destroyed; the
    // module closed ends the walk, which still answers 1.
    const bool bOpen = GfxGuardedWalk(
        pModule->m_oLife, pHead->m_pNext != pHead ? GfxDictionaryOfLink(pHead->m_pNext) : nullptr,
        [pHead](GfxTexDictionary* a_pDictionary) {
            return a_pDictionary->m_oModuleLink.m_pNext != pHead ? GfxDictionaryOfLink(a_pDictionary->m_oModuleLink.m_pNext)
                                                                 : nullptr;
        },
        [](GfxTexDictionary& a_rDictionary) -> const oCLifeAnchor& { return a_rDictionary.m_oLife; },
        [a_pfnCallback, a_pData](GfxTexDictionary& a_rDictionary) { return a_pfnCallback(&a_rDictionary, a_pData) != 0; });
    static_cast<void>(bOpen);
    return 1;
}

GfxTexDictionary* GfxTexDictionaryGetCurrent()
{
    GfxTextureModule* pModule = GfxTextureModuleGet();
    return pModule ? pModule->m_pCurrent : nullptr;
}

// Null is allowed: new textures then go into no dictionary, and the default find searches them
// all. No reference is kept; a dictionary that is destroyed while current clears this itself.
GfxTexDictionary* GfxTexDictionarySetCurrent(GfxTexDictionary* a_pDictionary)
{
    if (GfxTextureModule* pModule = GfxTextureModuleGet())
        pModule->m_pCurrent = a_pDictionary;
    return a_pDictionary;
}

std::int32_t GfxTexDictionaryRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId,
                                               GfxPluginConstructFn a_pfnConstruct, GfxPluginConstructFn a_pfnDestruct,
                                               GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxTexDictionaryRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct,
                                        a_pfnCopy);
}

std::int32_t GfxTexDictionaryGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxTexDictionaryRegistry, a_uId);
}

// Counts by walking the list, so the cost grows with the number of textures. The dictionary must
// not be null.
std::int32_t GfxTexDictionaryCountTextures(const GfxTexDictionary* a_pDictionary)
{
    std::int32_t iCount = 0;
    for (const GfxLink* p = a_pDictionary->m_oTextures.m_pNext; p != &a_pDictionary->m_oTextures; p = p->m_pNext)
        ++iCount;
    return iCount;
}

// --- Module ------------------------------------------------------------------

void* GfxTextureModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxTextureModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    // Clearing comes before the anchor is built. It also leaves null pool pointers, which the
    // close reads as a sign that the open did not get that far.
    std::memset(static_cast<void*>(pModule), 0, sizeof(GfxTextureModule));
    new (&pModule->m_oLife) oCLifeAnchor;
    pModule->m_pTextures =
        GfxFreeListCreate(std::uint32_t(g_oGfxTextureRegistry.m_iSize), 128, 8, 1, nullptr, GfxTextureListHint);
    if (!pModule->m_pTextures)
        return nullptr;
    pModule->m_pDictionaries =
        GfxFreeListCreate(std::uint32_t(g_oGfxTexDictionaryRegistry.m_iSize), 5, 8, 1, nullptr, GfxDictionaryListHint);
    if (!pModule->m_pDictionaries)
    {
        GfxFreeListDestroy(pModule->m_pTextures);
        pModule->m_pTextures = nullptr;
        return nullptr;
    }
    // The offset, the count and the list head must be ready before the default dictionary is
    // created: GfxTexDictionaryCreate finds the module through the first two and links its record
    // into the third.
    s_iGfxTextureOffset = a_iOffset;
    ++s_iGfxTextureOpenCount;
    GfxTexLinkInit(pModule->m_oDictionaries);
    s_pGfxDefaultDictionary = GfxTexDictionaryCreate();
    if (!s_pGfxDefaultDictionary)
    {
        // Taking the count back makes GfxTextureModuleGet answer null again before the pools it
        // would lead to are destroyed.
        --s_iGfxTextureOpenCount;
        GfxFreeListDestroy(pModule->m_pDictionaries);
        GfxFreeListDestroy(pModule->m_pTextures);
        pModule->m_pDictionaries = pModule->m_pTextures = nullptr;
        return nullptr;
    }
    pModule->m_pCurrent = s_pGfxDefaultDictionary;
    pModule->m_iMipmapping = 0;
    pModule->m_iAutoMipmapping = 0;
    pModule->m_pfnFind = &GfxTextureFindDefault;
    pModule->m_pfnRead = &GfxTextureReadDefault;
    pModule->m_pfnMipmapGenerate = &GfxMipmapGenerateDefault;
    GfxRasterSetMipmapCallback(&GfxMipmapGenerateDefault);
    pModule->m_pfnMipmapName = &GfxTextureMipmapNameDefault;
    return a_pInstance;
}

void* GfxTextureModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxTextureModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    pModule->m_oLife.Invalidate();
    // The pools go at once: what walks still hold of them ends first.
    if (pModule->m_pDictionaries)
        for (GfxLink* p = pModule->m_oDictionaries.m_pNext; p != &pModule->m_oDictionaries; p = p->m_pNext)
        {
            GfxTexDictionary* pDictionary = GfxDictionaryOfLink(p);
            pDictionary->m_oLife.Invalidate();
            for (GfxLink* t = pDictionary->m_oTextures.m_pNext; t != &pDictionary->m_oTextures; t = t->m_pNext)
            {
                GfxTextureOfLink(t)->m_oInDictionary.Invalidate();
                GfxTextureOfLink(t)->m_oLife.Invalidate();
            }
        }
    GfxFree(pModule->m_pBuffer);
    pModule->m_pBuffer = nullptr;
    pModule->m_uBufferLength = 0;
    // Must come before the pools go and the count drops, because the destruction looks up the
    // module and returns its records to these pools.
    if (pModule->m_pTextures && pModule->m_pDictionaries && s_pGfxDefaultDictionary)
        GfxTexDictionaryDestroy(s_pGfxDefaultDictionary);
    s_pGfxDefaultDictionary = nullptr;
    GfxRasterSetMipmapCallback(nullptr);
    GfxFreeListDestroy(pModule->m_pTextures);
    GfxFreeListDestroy(pModule->m_pDictionaries);
    pModule->m_pTextures = pModule->m_pDictionaries = nullptr;
    // Dropped last, as the steps above still need to reach the module.
    --s_iGfxTextureOpenCount;
    return a_pInstance;
}
