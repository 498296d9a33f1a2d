/*
 * Keeps reference-counted data under names in dictionaries, finds it by name in memory or in a
 * file under a set folder, and hangs texture sets on materials that can point to such data.
 * GfxNamedDataAttach has to run first: it fills the type and kind tables, reserves the engine slot
 * for the module and a pointer slot in each material. The module's open callback then makes the
 * default dictionary, which new typed data joins by itself. Reading a data chunk picks the type's
 * reader from the table, and writing mirrors it. A dictionary holds one reference to each data in
 * it, and a texture set holds one to each of its textures and to its data.
 */
#include "Legacy/Graphics/Extensions/GfxNamedData.h"

#include "Common/Files/oFileSystem.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace
{
constexpr std::uint32_t GfxNamedDataHint = 0x3012C;
constexpr std::uint32_t GfxNamedDataGlobalHint = 0x4012C;
constexpr std::uint32_t GfxNamedDataFolderHint = 0x104012C;
constexpr std::uint32_t GfxTextureSetHint = 0x103012C;
// The first block is split in two: 256 bytes for the folder and the other 288 for the scratch
// path. A folder of 255 characters, a name of 31 and the terminator take 287, so the longest path
// fits.
constexpr std::uint32_t GfxNamedDataFolderStart = 256;
constexpr std::uint32_t GfxNamedDataFolderBlock = 544;
// The smallest data chunk: header, struct chunk, an empty name, a type-3 header.
constexpr std::uint64_t GfxNamedDataMinChunk = 12 + 16 + 16 + 12;

// Indexed by type id. An entry counts as registered when its own id equals its index, so -1 marks
// a free one.
GfxNamedDataType s_aGfxNamedDataTypes[GfxNamedDataTypeCount];
GfxTextureSetKind s_aGfxTextureSetKinds[GfxTextureSetKindCount];
// The slot offset means something only while the user count is above zero. GfxNamedDataModuleGet
// tests the count, not the offset.
std::int32_t s_iGfxNamedDataOffset = -1;
std::int32_t s_iGfxNamedDataUsers = 0;

// Declared ahead because GfxNamedDataFind calls it, while its body stands further down beside the
// other stream readers.
GfxNamedData* GfxNamedDataFindAndRead(GfxStream* a_pStream);

// Steps back from the embedded link to the data around it. The list head is a bare link inside a
// dictionary, so callers compare with the head first and pass in only links of real data.
GfxNamedData* GfxNamedDataOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxNamedData*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxNamedData, m_oDictionaryLink));
}
GfxNamedDataDictionary* GfxNamedDictionaryOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxNamedDataDictionary*>(reinterpret_cast<unsigned char*>(a_pLink)
                                                     - offsetof(GfxNamedDataDictionary, m_oModuleLink));
}

// Unlinks a link and leaves it null (not in a list).
void GfxNamedLinkRemove(GfxLink* a_pLink)
{
    // The null pair is what GfxNamedDataUnlink later tests to tell whether the data is in a
    // dictionary, so a plain GfxLinkRemove would not be enough.
    GfxLinkRemove(a_pLink);
    *a_pLink = GfxLink{nullptr, nullptr};
}

// Unlinks the data from its dictionary (no reference changes); true when it was in one.
bool GfxNamedDataUnlink(GfxNamedData* a_pData)
{
    // The anchor goes before the link is cut, so that a walk standing on this data can notice that
    // its link no longer leads on.
    a_pData->m_oInDictionary.Invalidate();
    if (!a_pData->m_oDictionaryLink.m_pNext)
        return false;
    GfxNamedLinkRemove(&a_pData->m_oDictionaryLink);
    return true;
}

// Ends the data's memory whatever its count says. A type with a destroy callback takes over the
// whole job, including giving back the block; without one, or for an unregistered type, the data
// is freed as a single block.
void GfxNamedDataFree(GfxNamedData* a_pData)
{
    a_pData->m_oInDictionary.Invalidate();
    const GfxNamedDataType* pType = GfxNamedDataGetType(a_pData->m_iType);
    if (pType && pType->m_pfnDestroy)
        pType->m_pfnDestroy(a_pData);
    else
        GfxFree(a_pData);
}

std::uint32_t GfxNamedNameLength(const char* a_pName)
{
    return std::uint32_t(std::strlen(a_pName));
}

// The slot lies inside the material at the offset the extension registration gave. The const is
// cast away so that readers and writers can share this one lookup.
GfxMaterialTextureSet** GfxTextureSetSlot(const GfxMaterial* a_pMaterial, const GfxTextureSetKind* a_pKind)
{
    return reinterpret_cast<GfxMaterialTextureSet**>(reinterpret_cast<unsigned char*>(const_cast<GfxMaterial*>(a_pMaterial))
                                                     + a_pKind->m_iOffset);
}

// Besides the table entry, it asks the material library whether the extension id still has the
// offset stored at registration. If the two differ, the kind counts as unregistered, which keeps
// GfxTextureSetSlot from touching material memory that is not its own.
const GfxTextureSetKind* GfxTextureSetKindOf(std::int32_t a_iKind)
{
    if (a_iKind < 0 || a_iKind >= GfxTextureSetKindCount || s_aGfxTextureSetKinds[a_iKind].m_iKind != a_iKind
        || s_aGfxTextureSetKinds[a_iKind].m_iOffset < 0
        || GfxMaterialGetExtensionOffset(s_aGfxTextureSetKinds[a_iKind].m_uExtensionId) != s_aGfxTextureSetKinds[a_iKind].m_iOffset)
        return nullptr;
    return &s_aGfxTextureSetKinds[a_iKind];
}

GfxMaterialTextureSet* GfxTextureSetCreate(const GfxTextureSetKind* a_pKind, std::int32_t a_iCount)
{
    if (a_iCount < 0 || a_iCount > GfxTextureSetMaxTextures)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // The kind's extra bytes sit straight behind the set in the same block, so one GfxFree
    // releases both. The block is zeroed, which lets GfxTextureSetDestroy run on a set that is
    // only partly filled.
    const std::size_t uBytes = sizeof(GfxMaterialTextureSet) + std::size_t(a_pKind->m_iExtraBytes);
    auto* pSet = static_cast<GfxMaterialTextureSet*>(GfxCalloc(1, uBytes, GfxTextureSetHint));
    if (!pSet)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    pSet->m_pKind = a_pKind;
    pSet->m_iCount = a_iCount;
    pSet->m_pExtra = a_pKind->m_iExtraBytes > 0 ? static_cast<void*>(pSet + 1) : nullptr;
    return pSet;
}

// Goes through all texture slots and not just the first m_iCount, since GfxTextureSetSetTexture
// accepts any index below the maximum. Null is accepted, so callers can pass a slot's content
// without testing it.
void GfxTextureSetDestroy(GfxMaterialTextureSet* a_pSet)
{
    if (!a_pSet)
        return;
    for (GfxTexture* pTexture : a_pSet->m_apTextures)
        if (pTexture)
            GfxTextureRelease(pTexture);
    if (a_pSet->m_pNamedData)
        GfxNamedDataRelease(a_pSet->m_pNamedData);
    GfxFree(a_pSet);
}

// --- Material slots of the texture sets ----------------------------------------------------

void* GfxTextureSetConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    *reinterpret_cast<GfxMaterialTextureSet**>(static_cast<unsigned char*>(a_pObject) + a_iOffset) = nullptr;
    return a_pObject;
}

// The slot is cleared after the set is gone, so a second pass over the same material finds nothing
// to destroy.
void* GfxTextureSetDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto** ppSet = reinterpret_cast<GfxMaterialTextureSet**>(static_cast<unsigned char*>(a_pObject) + a_iOffset);
    GfxTextureSetDestroy(*ppSet);
    *ppSet = nullptr;
    return a_pObject;
}

// Gives the destination a set of its own that shares the textures and the named data by reference.
// A source without a set leaves the destination's slot as it was.
void* GfxTextureSetCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    const GfxMaterialTextureSet* pSource =
        *reinterpret_cast<GfxMaterialTextureSet* const*>(static_cast<const unsigned char*>(a_pSource) + a_iOffset);
    auto** ppDest = reinterpret_cast<GfxMaterialTextureSet**>(static_cast<unsigned char*>(a_pDest) + a_iOffset);
    if (!pSource)
        return a_pDest;
    GfxMaterialTextureSet* pCopy = GfxTextureSetCreate(pSource->m_pKind, pSource->m_iCount);
    if (!pCopy)
        return nullptr;
    // All slots are copied, including those at or above the count, because textures and bytes may
    // have been stored there too.
    for (std::int32_t i = 0; i < GfxTextureSetMaxTextures; ++i)
    {
        GfxTextureSetSetTexture(pCopy, i, pSource->m_apTextures[i]);
        pCopy->m_auBytes[i] = pSource->m_auBytes[i];
    }
    GfxTextureSetSetNamedData(pCopy, pSource->m_pNamedData);
    if (pSource->m_pKind->m_iExtraBytes > 0)
        std::memcpy(pCopy->m_pExtra, pSource->m_pExtra, std::size_t(pSource->m_pKind->m_iExtraBytes));
    // The old set goes only after the copy is complete. When the copy can't be allocated, the
    // destination still has the set it had before.
    GfxTextureSetDestroy(*ppDest);
    *ppDest = pCopy;
    return a_pDest;
}

// Has to agree byte for byte with GfxTextureSetStreamWrite. Two empty texture slots and a data
// name of 5 characters give 8 + 2 for version, head and bytes, 4 + 4 for the two absent flags, and
// 16 + 4 for the name, 38 in all. A material without a set takes no bytes.
std::int32_t GfxTextureSetStreamSize(const void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    const GfxMaterialTextureSet* pSet =
        *reinterpret_cast<GfxMaterialTextureSet* const*>(static_cast<const unsigned char*>(a_pObject) + a_iOffset);
    if (!pSet)
        return 0;
    std::int32_t iSize = 8 + pSet->m_iCount;
    for (std::int32_t i = 0; i < pSet->m_iCount; ++i)
        iSize += GfxOptionalTextureSize(pSet->m_apTextures[i]);
    // A string chunk is a 12-byte header and the text with its terminator, padded to a multiple of
    // four. That padded length is (length & ~3) + 4: 8 bytes for 5 characters, and also 8 for 4,
    // where the terminator opens a new group.
    if (pSet->m_pNamedData)
        iSize += 16 + std::int32_t(GfxNamedNameLength(pSet->m_pNamedData->m_acName) & ~3u);
    return iSize;
}

GfxStream* GfxTextureSetStreamWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    const GfxMaterialTextureSet* pSet =
        *reinterpret_cast<GfxMaterialTextureSet* const*>(static_cast<const unsigned char*>(a_pObject) + a_iOffset);
    if (!pSet)
        return a_pStream;
    const std::uint32_t uVersion = GfxLibraryVersion;
    // The head is kind, count, a flag for a following data name, and a zero byte.
    // GfxTextureSetStreamRead takes the fields in this same order, so a change here needs one
    // there. Textures stored at or above the count are not written.
    const std::uint8_t auHead[4] = {std::uint8_t(pSet->m_pKind->m_iKind), std::uint8_t(pSet->m_iCount),
                                    std::uint8_t(pSet->m_pNamedData ? 1 : 0), 0};
    if (!GfxStreamWriteWords(a_pStream, &uVersion, 4) || !GfxStreamWrite(a_pStream, auHead, 4)
        || (pSet->m_iCount > 0 && !GfxStreamWrite(a_pStream, pSet->m_auBytes, std::uint32_t(pSet->m_iCount))))
        return nullptr;
    for (std::int32_t i = 0; i < pSet->m_iCount; ++i)
        if (!GfxOptionalTextureWrite(a_pStream, pSet->m_apTextures[i]))
            return nullptr;
    if (pSet->m_pNamedData && !GfxStreamWriteString(a_pStream, pSet->m_pNamedData->m_acName))
        return nullptr;
    return a_pStream;
}

// Builds the whole set aside and puts it in the material at the end, so a failed read leaves the
// material's former set in place. The kind byte in the stream selects the slot, not the offset
// handed to the callback.
GfxStream* GfxTextureSetStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t, std::int32_t)
{
    std::uint32_t uVersion = 0;
    std::uint8_t auHead[4] = {};
    if (a_iLength < 8 || !GfxStreamReadExact(a_pStream, &uVersion, 4) || !GfxStreamReadExact(a_pStream, auHead, 4))
        return nullptr;
    // A set of a kind that is not registered, or of more than eight textures, is refused.
    const GfxTextureSetKind* pKind = GfxTextureSetKindOf(auHead[0]);
    if (!pKind || auHead[1] > GfxTextureSetMaxTextures)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxMaterialTextureSet* pSet = GfxTextureSetCreate(pKind, auHead[1]);
    if (!pSet)
        return nullptr;
    // Works at any point of the read, as slots not yet reached are still null from the zeroed
    // allocation.
    const auto Fail = [&]() -> GfxStream* {
        GfxTextureSetDestroy(pSet);
        return nullptr;
    };
    if (pSet->m_iCount > 0 && !GfxStreamReadExact(a_pStream, pSet->m_auBytes, std::uint32_t(pSet->m_iCount)))
        return Fail();
    for (std::int32_t i = 0; i < pSet->m_iCount; ++i)
        if (!GfxOptionalTextureRead(a_pStream, &pSet->m_apTextures[i]))
            return Fail();
    if (auHead[2])
    {
        char acName[GfxNamedDataNameSize] = {};
        if (!GfxStreamReadString(a_pStream, acName, sizeof(acName)))
            return Fail();
        // GfxNamedDataFind may itself open and read a file, so reading a material can load its
        // named data from the folder as a side effect.
        GfxNamedData* pData = GfxNamedDataFind(acName);
        if (!pData)
        {
            // A name nothing holds makes an untyped data of that name.
            if (!(pData = GfxNamedDataCreate()))
                return Fail();
            GfxNamedDataSetName(pData, acName);
        }
        GfxTextureSetSetNamedData(pSet, pData);
        // Find and Create both hand over a reference, and the set has just taken its own. Dropping
        // the first leaves a newly created data with a count of 1, held by the set.
        GfxNamedDataRelease(pData);
    }
    GfxMaterialTextureSet** ppSlot = GfxTextureSetSlot(static_cast<GfxMaterial*>(a_pObject), pKind);
    GfxTextureSetDestroy(*ppSlot);
    *ppSlot = pSet;
    return a_pStream;
}

bool GfxTextureSetRegisterKind(std::int32_t a_iKind, std::uint32_t a_uId)
{
    const std::int32_t iOffset = GfxMaterialRegisterExtension(sizeof(GfxMaterialTextureSet*), a_uId, &GfxTextureSetConstruct,
                                                              &GfxTextureSetDestruct, &GfxTextureSetCopy);
    if (iOffset < 0
        || GfxMaterialSetStreamCallbacks(a_uId, &GfxTextureSetStreamRead, &GfxTextureSetStreamWrite, &GfxTextureSetStreamSize) < 0)
        return false;
    // The entry is filled in after both registrations have succeeded. Until then
    // GfxTextureSetKindOf answers null for this kind.
    s_aGfxTextureSetKinds[a_iKind] = GfxTextureSetKind{a_iKind, a_uId, iOffset, 0};
    return true;
}

// --- Module ----------------------------------------------------------------------------------

void* GfxNamedDataModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    s_iGfxNamedDataOffset = a_iOffset;
    auto* pModule = GfxEngineSlot<GfxNamedDataModule>(a_iOffset);
    // The slot is raw engine memory, so the anchor has to be constructed in place before a walk
    // can watch it.
    new (&pModule->m_oLife) oCLifeAnchor;
    GfxLinkInit(&pModule->m_oDictionaries);
    pModule->m_pCurrent = nullptr;
    pModule->m_pDefault = nullptr;
    // Raised before the default dictionary is made, because GfxNamedDataDictionaryCreate reaches
    // the module through GfxNamedDataModuleGet, which answers null at a count of zero. The failure
    // path below lowers it again.
    ++s_iGfxNamedDataUsers;
    pModule->m_pFolder = static_cast<char*>(GfxMalloc(GfxNamedDataFolderBlock, GfxNamedDataGlobalHint));
    pModule->m_pDefault = pModule->m_pFolder ? GfxNamedDataDictionaryCreate() : nullptr;
    if (!pModule->m_pDefault)
    {
        GfxFree(pModule->m_pFolder);
        pModule->m_pFolder = nullptr;
        --s_iGfxNamedDataUsers;
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    pModule->m_pCurrent = pModule->m_pDefault;
    pModule->m_pFolder[0] = '\0';
    pModule->m_uFolderCapacity = GfxNamedDataFolderStart;
    pModule->m_pScratch = pModule->m_pFolder + GfxNamedDataFolderStart;
    return a_pInstance;
}

// The count is lowered last: destroying the default dictionary still needs GfxNamedDataModuleGet
// to find the module, so that its current and default pointers get cleared.
void* GfxNamedDataModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxNamedDataModule>(a_iOffset);
    pModule->m_oLife.Invalidate();
    GfxFree(pModule->m_pFolder);
    pModule->m_pFolder = pModule->m_pScratch = nullptr;
    pModule->m_uFolderCapacity = 0;
    // The default dictionary is destroyed only if it is still in the module's list. The break is
    // required, since the link the loop stands on has just been freed with its dictionary.
    for (GfxLink* pLink = pModule->m_oDictionaries.m_pNext; pLink != &pModule->m_oDictionaries; pLink = pLink->m_pNext)
        if (GfxNamedDictionaryOfLink(pLink) == pModule->m_pDefault)
        {
            GfxNamedDataDictionaryDestroy(pModule->m_pDefault);
            break;
        }
    pModule->m_pDefault = nullptr;
    --s_iGfxNamedDataUsers;
    return a_pInstance;
}
} // namespace

// --- Attach and folder ----------------------------------------------------------------------

void GfxNamedDataClearTypes()
{
    for (GfxNamedDataType& rType : s_aGfxNamedDataTypes)
        rType = GfxNamedDataType{-1, nullptr, nullptr, nullptr, nullptr};
}

// Empties both tables before it registers anything, so types entered earlier are lost. A 0 means
// that one of the registrations failed; those made before it stay.
int GfxNamedDataAttach()
{
    GfxNamedDataClearTypes();
    for (GfxTextureSetKind& rKind : s_aGfxTextureSetKinds)
        rKind = GfxTextureSetKind{-1, 0, -1, 0};
    if (GfxEngineRegisterModule(sizeof(GfxNamedDataModule), GfxNamedDataId, &GfxNamedDataModuleOpen, &GfxNamedDataModuleClose) < 0)
        return 0;
    if (!GfxTextureSetRegisterKind(6, GfxTextureSetKind6Id))
        return 0;
    // Types 5 and 6 share the raw handlers and have no destroy callback, which suits them because
    // header and payload are one block.
    s_aGfxNamedDataTypes[6] = GfxNamedDataType{6, nullptr, &GfxNamedRawDataRead, &GfxNamedRawDataWrite, &GfxNamedRawDataSize};
    if (!GfxTextureSetRegisterKind(5, GfxTextureSetKind5Id))
        return 0;
    s_aGfxNamedDataTypes[5] = GfxNamedDataType{5, nullptr, &GfxNamedRawDataRead, &GfxNamedRawDataWrite, &GfxNamedRawDataSize};
    return 1;
}

// The gate to the shared state: null before the module is open and after it is closed. Functions
// that go through it therefore need no state test of their own.
GfxNamedDataModule* GfxNamedDataModuleGet()
{
    return s_iGfxNamedDataUsers > 0 ? GfxEngineSlot<GfxNamedDataModule>(s_iGfxNamedDataOffset) : nullptr;
}

// Copies the folder, so the caller's string may go away afterwards. The returned pointer lasts
// until a longer folder makes the block move or the module closes.
const char* GfxNamedDataSetFolder(const char* a_pFolder)
{
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    if (!pModule || !a_pFolder)
        return nullptr;
    const std::size_t uLength = std::strlen(a_pFolder);
    if (uLength > 0x7FFFFFF)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    if (pModule->m_uFolderCapacity < uLength + 1)
    {
        // Room for folder and scratch path together. A folder of 300 characters gives 634 bytes:
        // 301 for the folder, leaving 333 for the scratch, which needs at most 300 + 31 + 1 = 332.
        const std::size_t uBytes = 2 * uLength + 34;
        auto* pBlock = static_cast<char*>(GfxRealloc(pModule->m_pFolder, uBytes, GfxNamedDataFolderHint));
        if (!pBlock)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
        // Folder, capacity and scratch pointer change together, as the scratch points into the
        // block that may just have moved. After a failed GfxRealloc none of them is touched, and
        // the former folder stays in force.
        pModule->m_pFolder = pBlock;
        pModule->m_uFolderCapacity = std::uint32_t(uLength + 1);
        pModule->m_pScratch = pBlock + uLength + 1;
    }
    std::memcpy(pModule->m_pFolder, a_pFolder, uLength + 1);
    return pModule->m_pFolder;
}

const char* GfxNamedDataGetFolder()
{
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    return pModule ? pModule->m_pFolder : nullptr;
}

GfxNamedDataDictionary* GfxNamedDataGetCurrentDictionary()
{
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    return pModule ? pModule->m_pCurrent : nullptr;
}

// Takes no reference and accepts null. With null, new typed data joins no dictionary, and
// GfxNamedDataFind searches all the dictionaries instead of one.
GfxNamedDataDictionary* GfxNamedDataSetCurrentDictionary(GfxNamedDataDictionary* a_pDictionary)
{
    if (GfxNamedDataModule* pModule = GfxNamedDataModuleGet())
        pModule->m_pCurrent = a_pDictionary;
    return a_pDictionary;
}

// --- Dictionaries ---------------------------------------------------------------------------

GfxNamedDataDictionary* GfxNamedDataDictionaryCreate()
{
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    if (!pModule)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pDictionary = static_cast<GfxNamedDataDictionary*>(GfxMalloc(sizeof(GfxNamedDataDictionary), GfxNamedDataHint));
    if (!pDictionary)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    // The dictionary goes into the module's list but does not become current; a caller that wants
    // new data to land in it has to set that itself.
    GfxLinkInit(&pDictionary->m_oData);
    new (&pDictionary->m_oLife) oCLifeAnchor;
    GfxLinkAddFront(&pModule->m_oDictionaries, &pDictionary->m_oModuleLink);
    return pDictionary;
}

// Drops the dictionary's reference on each data. One that is held elsewhere, by a texture set for
// instance, goes from a count of 2 to 1 and lives on outside any dictionary.
int GfxNamedDataDictionaryDestroy(GfxNamedDataDictionary* a_pDictionary)
{
    if (!a_pDictionary)
        return 0;
    a_pDictionary->m_oLife.Invalidate();
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    if (pModule && pModule->m_pCurrent == a_pDictionary)
        pModule->m_pCurrent = nullptr;
    // Clearing the default here keeps GfxNamedDataModuleClose from destroying the same dictionary
    // a second time.
    if (pModule && pModule->m_pDefault == a_pDictionary)
        pModule->m_pDefault = nullptr;
    // Starts again from the head each time and keeps no next pointer, because a type's destroy
    // callback may take further data out of this list.
    while (a_pDictionary->m_oData.m_pNext != &a_pDictionary->m_oData)
    {
        GfxNamedData* pData = GfxNamedDataOfLink(a_pDictionary->m_oData.m_pNext);
        GfxNamedDataUnlink(pData);
        GfxNamedDataRelease(pData);
    }
    GfxNamedLinkRemove(&a_pDictionary->m_oModuleLink);
    GfxFree(a_pDictionary);
    return 1;
}

GfxNamedData* GfxNamedDataDictionaryAdd(GfxNamedDataDictionary* a_pDictionary, GfxNamedData* a_pData)
{
    // The new reference is taken before the old dictionary's is dropped. For data held only by its
    // old dictionary the count runs 1, 2, 1; the other way round it would reach 0 and the data
    // would be freed on the way over.
    GfxNamedDataAddRef(a_pData);
    if (GfxNamedDataUnlink(a_pData))
        GfxNamedDataRelease(a_pData);
    GfxLinkAddFront(&a_pDictionary->m_oData, &a_pData->m_oDictionaryLink);
    return a_pData;
}

// Gives up the dictionary's reference, which may be the last one. The returned pointer is usable
// only if the caller holds a reference of its own.
GfxNamedData* GfxNamedDataDictionaryRemove(GfxNamedData* a_pData)
{
    if (GfxNamedDataUnlink(a_pData))
        GfxNamedDataRelease(a_pData);
    return a_pData;
}

// Compares with the engine's string function and returns the first match without adding a
// reference. Names need not be unique; as new data goes in at the front, the latest one added
// wins.
GfxNamedData* GfxNamedDataDictionaryFind(const GfxNamedDataDictionary* a_pDictionary, const char* a_pName)
{
    for (GfxLink* pLink = a_pDictionary->m_oData.m_pNext; pLink != &a_pDictionary->m_oData; pLink = pLink->m_pNext)
    {
        GfxNamedData* pData = GfxNamedDataOfLink(pLink);
        if (g_pGfxEngine->m_oStrings.m_pfnStrcmp(pData->m_acName, a_pName) == 0)
            return pData;
    }
    return nullptr;
}

GfxNamedDataDictionary* GfxNamedDataDictionaryForAll(GfxNamedDataDictionary* a_pDictionary,
                                                     int (*a_pfnCallback)(GfxNamedData* a_pData, void* a_pUser), void* a_pUser)
{
    GfxLink* pHead = &a_pDictionary->m_oData;
    // The walk gets two kinds of anchor: the dictionary's, which GfxNamedDataDictionaryDestroy
    // invalidates, and each data's, which GfxNamedDataUnlink invalidates. That is how it can tell
    // that a callback has removed what it stands on. Null is returned if the dictionary did not
    // survive.
    const bool bAlive = GfxGuardedWalk(
        a_pDictionary->m_oLife, pHead->m_pNext != pHead ? GfxNamedDataOfLink(pHead->m_pNext) : nullptr,
        [pHead](GfxNamedData* a_pData) {
            return a_pData->m_oDictionaryLink.m_pNext != pHead ? GfxNamedDataOfLink(a_pData->m_oDictionaryLink.m_pNext)
                                                               : nullptr;
        },
        [](GfxNamedData& a_rData) -> const oCLifeAnchor& { return a_rData.m_oInDictionary; },
        [a_pfnCallback, a_pUser](GfxNamedData& a_rData) { return a_pfnCallback(&a_rData, a_pUser) != 0; });
    return bAlive ? a_pDictionary : nullptr;
}

int GfxNamedDataForAllDictionaries(int (*a_pfnCallback)(GfxNamedDataDictionary* a_pDictionary, void* a_pUser), void* a_pUser)
{
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    if (!pModule)
        return 1;
    GfxLink* pHead = &pModule->m_oDictionaries;
    // A dictionary leaves the module's list only when it is destroyed; the
    // module closed ends the walk, which still answers 1.
    const bool bOpen = GfxGuardedWalk(
        pModule->m_oLife, pHead->m_pNext != pHead ? GfxNamedDictionaryOfLink(pHead->m_pNext) : nullptr,
        [pHead](GfxNamedDataDictionary* a_pDictionary) {
            return a_pDictionary->m_oModuleLink.m_pNext != pHead
                       ? GfxNamedDictionaryOfLink(a_pDictionary->m_oModuleLink.m_pNext)
                       : nullptr;
        },
        [](GfxNamedDataDictionary& a_rDictionary) -> const oCLifeAnchor& { return a_rDictionary.m_oLife; },
        [a_pfnCallback, a_pUser](GfxNamedDataDictionary& a_rDictionary) {
            return a_pfnCallback(&a_rDictionary, a_pUser) != 0;
        });
    static_cast<void>(bOpen);
    return 1;
}

// --- Named data -------------------------------------------------------------------------------

GfxNamedData* GfxNamedDataCreate()
{
    auto* pData = static_cast<GfxNamedData*>(GfxCalloc(1, sizeof(GfxNamedData), GfxNamedDataHint));
    if (!pData)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    pData->m_iRefCount = 1;
    return pData;
}

// Prepares a header in memory the caller has allocated, wiping whatever was there, so fields of a
// larger record are safe only behind the header or when set afterwards. It must not be used on
// data that is in a list.
GfxNamedData* GfxNamedDataInit(GfxNamedData* a_pData, std::int32_t a_iType)
{
    std::memset(static_cast<void*>(a_pData), 0, sizeof(GfxNamedData));
    a_pData->m_iType = a_iType;
    a_pData->m_iRefCount = 1;
    if (a_iType != 0)
        if (GfxNamedDataDictionary* pCurrent = GfxNamedDataGetCurrentDictionary())
        {
            // The dictionary's reference comes on top of the caller's: the count is 2 with a
            // current dictionary and 1 without. The data has no name yet at this point; the reader
            // sets it later.
            ++a_pData->m_iRefCount;
            GfxLinkAddFront(&pCurrent->m_oData, &a_pData->m_oDictionaryLink);
        }
    return a_pData;
}

GfxNamedData* GfxNamedDataAddRef(GfxNamedData* a_pData)
{
    ++a_pData->m_iRefCount;
    return a_pData;
}

// The answer tells whether there was data at all, not whether it was freed. On the last reference
// the data is unlinked before it is freed, so that no list is left pointing to it.
int GfxNamedDataRelease(GfxNamedData* a_pData)
{
    if (!a_pData)
        return 0;
    if (--a_pData->m_iRefCount > 0)
        return 1;
    GfxNamedDataUnlink(a_pData);
    GfxNamedDataFree(a_pData);
    return 1;
}

GfxNamedData* GfxNamedDataSetName(GfxNamedData* a_pData, const char* a_pName)
{
    // Cuts longer names to the buffer and always terminates them; null gives an empty name.
    std::strncpy(a_pData->m_acName, a_pName ? a_pName : "", GfxNamedDataNameSize - 1);
    a_pData->m_acName[GfxNamedDataNameSize - 1] = '\0';
    return a_pData;
}

const char* GfxNamedDataGetName(const GfxNamedData* a_pData)
{
    return a_pData->m_acName;
}

// The returned entry lies in the table itself, so its content changes when the types are cleared.
const GfxNamedDataType* GfxNamedDataGetType(std::int32_t a_iType)
{
    if (a_iType < 0 || a_iType >= GfxNamedDataTypeCount || s_aGfxNamedDataTypes[a_iType].m_iId != a_iType)
        return nullptr;
    return &s_aGfxNamedDataTypes[a_iType];
}

// Looks in memory first and then for a file, and gives the caller a reference to release in either
// case. With a current dictionary set, the others are not searched.
GfxNamedData* GfxNamedDataFind(const char* a_pName)
{
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    if (!pModule || !a_pName)
        return nullptr;
    GfxNamedData* pFound = nullptr;
    if (pModule->m_pCurrent)
        pFound = GfxNamedDataDictionaryFind(pModule->m_pCurrent, a_pName);
    else
        for (GfxLink* pLink = pModule->m_oDictionaries.m_pNext; !pFound && pLink != &pModule->m_oDictionaries; pLink = pLink->m_pNext)
            pFound = GfxNamedDataDictionaryFind(GfxNamedDictionaryOfLink(pLink), a_pName);
    if (pFound)
        return GfxNamedDataAddRef(pFound);
    // Folder and name (at most 31 characters of it) in the scratch buffer;
    // the name is looked for only under the folder.
    char acName[GfxNamedDataNameSize] = {};
    std::strncpy(acName, a_pName, GfxNamedDataNameSize - 1);
    std::strcpy(pModule->m_pScratch, pModule->m_pFolder);
    std::strcat(pModule->m_pScratch, acName);
    oCString sResolved;
    const char* pFolder = pModule->m_pFolder[0] ? pModule->m_pFolder : ".";
    if (!acName[0] || !oResolvePathUnderRoot(oSStringRef(pFolder), oSStringRef(acName), sResolved, false))
        return nullptr;
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessRead, sResolved.GetText());
    if (!pStream)
        return nullptr;
    // Typed data read here also joins the current dictionary, so the next search for its name ends
    // in memory. Without a current dictionary the caller has the sole reference, and a later
    // search reads the file again.
    GfxNamedData* pData = GfxNamedDataFindAndRead(pStream);
    GfxStreamClose(pStream, nullptr);
    return pData;
}

int GfxNamedDataSave(const GfxNamedData* a_pData)
{
    // Written where GfxNamedDataFind reads it: the name under the folder.
    GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    oCString sResolved;
    if (!pModule || !a_pData->m_acName[0]
        || !oResolvePathUnderRoot(oSStringRef(pModule->m_pFolder[0] ? pModule->m_pFolder : "."), oSStringRef(a_pData->m_acName),
                                  sResolved, true))
    {
        GfxErrorSetCode(E_GFX_BADOPEN);
        return 0;
    }
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessWrite, sResolved.GetText());
    if (!pStream)
        return 0;
    // The result is kept until the stream is closed, so that a failed write closes it as well.
    const bool bWritten = GfxNamedDataStreamWrite(a_pData, pStream) != nullptr;
    GfxStreamClose(pStream, nullptr);
    return bWritten ? 1 : 0;
}

// Counts the content without the chunk's own 12-byte header: 16 for the struct chunk with the
// type, 16 for the smallest string chunk and 12 for the payload's header. A name of 5 characters
// and 100 bytes of payload make 44 + 4 + 100 = 148.
std::uint32_t GfxNamedDataStreamSize(const GfxNamedData* a_pData)
{
    const GfxNamedDataType* pType = GfxNamedDataGetType(a_pData->m_iType);
    const std::uint32_t uTypeSize = pType && pType->m_pfnSize ? std::uint32_t(pType->m_pfnSize(a_pData)) : 0;
    return 44 + (GfxNamedNameLength(a_pData->m_acName) & ~3u) + uTypeSize;
}

const GfxNamedData* GfxNamedDataStreamWrite(const GfxNamedData* a_pData, GfxStream* a_pStream)
{
    // Checked before the first byte goes out, so data of a type without a writer leaves the stream
    // untouched.
    const GfxNamedDataType* pType = GfxNamedDataGetType(a_pData->m_iType);
    if (!pType || !pType->m_pfnWrite)
    {
        GfxErrorSetCode(E_GFX_WRITE);
        return nullptr;
    }
    const std::uint32_t uType = std::uint32_t(a_pData->m_iType);
    // The type's writer has to put out the extension header itself, because the reader looks for
    // that chunk straight after the name; the type's size callback counts the payload alone.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkNamedData, GfxNamedDataStreamSize(a_pData), GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 4, GfxLibraryVersion) || !GfxStreamWriteWords(a_pStream, &uType, 4)
        || !GfxStreamWriteString(a_pStream, a_pData->m_acName) || !pType->m_pfnWrite(a_pData, a_pStream))
        return nullptr;
    return a_pData;
}

namespace
{
// Reads a data chunk's content of at most a_uChunkLength bytes: the raw
// payload must lie inside it.
GfxNamedData* GfxNamedDataReadIn(GfxStream* a_pStream, std::uint64_t a_uChunkLength)
{
    const std::uint64_t uStart = a_pStream->m_uConsumed;
    std::uint32_t uStructLength = 0;
    std::uint32_t uType = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uStructLength, nullptr))
        return nullptr;
    if (uStructLength < 4 || !GfxStreamReadExact(a_pStream, &uType, 4) || !GfxStreamSkip(a_pStream, uStructLength - 4))
        return nullptr;
    // Compared as unsigned before the cast, so a large value from the stream can't turn into a
    // negative index.
    const GfxNamedDataType* pType = uType < std::uint32_t(GfxNamedDataTypeCount) ? GfxNamedDataGetType(std::int32_t(uType)) : nullptr;
    if (!pType || !pType->m_pfnRead)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    char acName[GfxNamedDataNameSize] = {};
    if (!GfxStreamReadString(a_pStream, acName, sizeof(acName)))
        return nullptr;
    std::uint32_t uSize = 0, uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkExtension, &uSize, &uVersion))
        return nullptr;
    // Measures what has been read since the start plus the announced payload, in 64 bits so that
    // the sum can't wrap. With a chunk of 148 bytes and a name of 5 characters, 16 + 20 + 12 = 48
    // are used by now: a payload of 100 fits and one of 101 is refused.
    if (a_pStream->m_uConsumed - uStart + uSize > a_uChunkLength)
    {
        GfxErrorSetCode(E_GFX_READ); // a payload larger than its chunk
        return nullptr;
    }
    // The name is set after the type's reader returns, since the raw reader clears the header
    // through GfxNamedDataInit.
    GfxNamedData* pData = pType->m_pfnRead(a_pStream, std::int32_t(uType), uVersion, uSize);
    if (pData)
        GfxNamedDataSetName(pData, acName);
    return pData;
}

// Finds the next data chunk and reads it.
GfxNamedData* GfxNamedDataFindAndRead(GfxStream* a_pStream)
{
    std::uint32_t uLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkNamedData, &uLength, nullptr))
        return nullptr;
    return GfxNamedDataReadIn(a_pStream, uLength);
}
} // namespace

// Expects the data chunk's header to have been consumed already. The chunk's length is not known
// here, so the rest of the stream serves as the limit.
GfxNamedData* GfxNamedDataStreamRead(GfxStream* a_pStream)
{
    return GfxNamedDataReadIn(a_pStream, GfxStreamBytesLeft(a_pStream));
}

std::uint32_t GfxNamedDataDictionaryStreamSize(const GfxNamedDataDictionary* a_pDictionary)
{
    // 16 bytes for the struct chunk with the count, then for each data its content and the 12-byte
    // header that GfxNamedDataStreamSize leaves out.
    std::uint32_t uSize = 16;
    for (GfxLink* pLink = a_pDictionary->m_oData.m_pNext; pLink != &a_pDictionary->m_oData; pLink = pLink->m_pNext)
        uSize += 12 + GfxNamedDataStreamSize(GfxNamedDataOfLink(pLink));
    return uSize;
}

const GfxNamedDataDictionary* GfxNamedDataDictionaryStreamWrite(const GfxNamedDataDictionary* a_pDictionary, GfxStream* a_pStream)
{
    std::uint32_t uCount = 0;
    for (GfxLink* pLink = a_pDictionary->m_oData.m_pNext; pLink != &a_pDictionary->m_oData; pLink = pLink->m_pNext)
        ++uCount;
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkNamedDataDictionary, GfxNamedDataDictionaryStreamSize(a_pDictionary),
                                   GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 4, GfxLibraryVersion) || !GfxStreamWriteWords(a_pStream, &uCount, 4))
        return nullptr;
    // Writes from front to back, while reading adds each data at the front. A dictionary written
    // and read again therefore comes back in reverse order.
    for (GfxLink* pLink = a_pDictionary->m_oData.m_pNext; pLink != &a_pDictionary->m_oData; pLink = pLink->m_pNext)
        if (!GfxNamedDataStreamWrite(GfxNamedDataOfLink(pLink), a_pStream))
            return nullptr;
    return a_pDictionary;
}

// Expects the dictionary chunk's header to have been consumed already. It yields either a complete
// dictionary or null; one data that can't be read gives up those read before it.
GfxNamedDataDictionary* GfxNamedDataDictionaryStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uLength = 0, uCount = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
        return nullptr;
    if (uLength < 4 || !GfxStreamReadExact(a_pStream, &uCount, 4) || !GfxStreamSkip(a_pStream, uLength - 4))
        return nullptr;
    // Every data takes at least a minimal data chunk of the stream.
    if (GfxNamedDataMinChunk * uCount > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxNamedDataDictionary* pDictionary = GfxNamedDataDictionaryCreate();
    if (!pDictionary)
        return nullptr;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        GfxNamedData* pData = GfxNamedDataFindAndRead(a_pStream);
        if (!pData)
        {
            GfxNamedDataDictionaryDestroy(pDictionary);
            return nullptr;
        }
        // If a current dictionary is set, the reader has linked the data there with a count of 2.
        // Adding moves it: 3 with the new reference, 2 after the old dictionary's is dropped, and
        // 1 after the release below.
        GfxNamedDataDictionaryAdd(pDictionary, pData);
        GfxNamedDataRelease(pData); // the new dictionary holds its only reference
    }
    return pDictionary;
}

// --- Raw data -------------------------------------------------------------------------------

GfxNamedData* GfxNamedRawDataRead(GfxStream* a_pStream, std::int32_t a_iType, std::uint32_t a_uVersion, std::uint32_t a_uSize)
{
    // A payload larger than the stream still holds is refused before memory is claimed.
    if (a_uSize > 0x7FFFFFF0u || a_uSize > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    auto* pRaw = static_cast<GfxNamedRawData*>(GfxMalloc(sizeof(GfxNamedRawData) + a_uSize, GfxNamedDataHint));
    if (!pRaw)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    // Has to come before the size and version are stored, and the payload is read in behind the
    // record at pRaw + 1.
    GfxNamedDataInit(&pRaw->m_oData, a_iType);
    pRaw->m_iSize = std::int32_t(a_uSize);
    pRaw->m_uVersion = a_uVersion;
    if (a_uSize > 0 && !GfxStreamReadExact(a_pStream, pRaw + 1, a_uSize))
    {
        // Freed directly and not through GfxNamedDataRelease: with a current dictionary the count
        // is already 2, and one release would leave the half-read data alive in it.
        GfxNamedDataUnlink(&pRaw->m_oData);
        GfxFree(pRaw);
        return nullptr;
    }
    return &pRaw->m_oData;
}

// Takes the pointer as the start of a GfxNamedRawData, so it is valid only for data laid out as
// GfxNamedRawDataRead does it. The version read with the payload is written back, not the
// library's.
const GfxNamedData* GfxNamedRawDataWrite(const GfxNamedData* a_pData, GfxStream* a_pStream)
{
    const auto* pRaw = reinterpret_cast<const GfxNamedRawData*>(a_pData);
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkExtension, std::uint32_t(pRaw->m_iSize), pRaw->m_uVersion)
        || (pRaw->m_iSize > 0 && !GfxStreamWrite(a_pStream, pRaw + 1, std::uint32_t(pRaw->m_iSize))))
        return nullptr;
    return a_pData;
}

// The payload alone; its 12-byte header is already part of the 44 in GfxNamedDataStreamSize.
std::int32_t GfxNamedRawDataSize(const GfxNamedData* a_pData)
{
    return reinterpret_cast<const GfxNamedRawData*>(a_pData)->m_iSize;
}

// --- Texture sets -----------------------------------------------------------------------------

int GfxMaterialTextureSetKindRegistered(std::int32_t a_iKind)
{
    return GfxTextureSetKindOf(a_iKind) ? 1 : 0;
}

// Null stands both for a kind that is not registered and for a material without such a set. The
// set still belongs to the material.
GfxMaterialTextureSet* GfxMaterialGetTextureSet(const GfxMaterial* a_pMaterial, std::int32_t a_iKind)
{
    const GfxTextureSetKind* pKind = GfxTextureSetKindOf(a_iKind);
    return pKind ? *GfxTextureSetSlot(a_pMaterial, pKind) : nullptr;
}

GfxMaterial* GfxMaterialCreateTextureSet(GfxMaterial* a_pMaterial, std::int32_t a_iKind, std::int32_t a_iCount)
{
    const GfxTextureSetKind* pKind = GfxTextureSetKindOf(a_iKind);
    if (!pKind)
        return nullptr;
    GfxMaterialTextureSet** ppSlot = GfxTextureSetSlot(a_pMaterial, pKind);
    // The former set goes before the new one is made. If that fails, on a count out of range for
    // instance, the material is left without a set of this kind.
    GfxTextureSetDestroy(*ppSlot);
    *ppSlot = GfxTextureSetCreate(pKind, a_iCount);
    return *ppSlot ? a_pMaterial : nullptr;
}

void GfxMaterialDestroyTextureSet(GfxMaterial* a_pMaterial, std::int32_t a_iKind)
{
    if (const GfxTextureSetKind* pKind = GfxTextureSetKindOf(a_iKind))
    {
        GfxMaterialTextureSet** ppSlot = GfxTextureSetSlot(a_pMaterial, pKind);
        GfxTextureSetDestroy(*ppSlot);
        *ppSlot = nullptr;
    }
}

std::int32_t GfxTextureSetGetCount(const GfxMaterialTextureSet* a_pSet)
{
    return a_pSet->m_iCount;
}
std::int32_t GfxTextureSetGetKind(const GfxMaterialTextureSet* a_pSet)
{
    return a_pSet->m_pKind->m_iKind;
}
// Bounded by the number of slots, not by the set's count, and returns the texture without adding a
// reference.
GfxTexture* GfxTextureSetGetTexture(const GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < GfxTextureSetMaxTextures ? a_pSet->m_apTextures[a_iIndex] : nullptr;
}
GfxMaterialTextureSet* GfxTextureSetSetTexture(GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex, GfxTexture* a_pTexture)
{
    if (a_iIndex < 0 || a_iIndex >= GfxTextureSetMaxTextures)
        return nullptr;
    // The new reference comes first, so setting the texture that is already there is harmless even
    // when the set holds its last reference: the count runs 1, 2, 1.
    if (a_pTexture)
        ++a_pTexture->m_iRefCount;
    if (a_pSet->m_apTextures[a_iIndex])
        GfxTextureRelease(a_pSet->m_apTextures[a_iIndex]);
    a_pSet->m_apTextures[a_iIndex] = a_pTexture;
    return a_pSet;
}
// A 0 can be a stored value or an index out of range; the caller can't tell them apart from the
// result.
std::uint8_t GfxTextureSetGetByte(const GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < GfxTextureSetMaxTextures ? a_pSet->m_auBytes[a_iIndex] : 0;
}
GfxMaterialTextureSet* GfxTextureSetSetByte(GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex, std::uint8_t a_uValue)
{
    if (a_iIndex < 0 || a_iIndex >= GfxTextureSetMaxTextures)
        return nullptr;
    a_pSet->m_auBytes[a_iIndex] = a_uValue;
    return a_pSet;
}
GfxMaterialTextureSet* GfxTextureSetSetNamedData(GfxMaterialTextureSet* a_pSet, GfxNamedData* a_pData)
{
    // Same order as for textures: without it, setting the same data again could free it between
    // the two steps. Null just detaches the present one.
    if (a_pData)
        GfxNamedDataAddRef(a_pData);
    if (a_pSet->m_pNamedData)
        GfxNamedDataRelease(a_pSet->m_pNamedData);
    a_pSet->m_pNamedData = a_pData;
    return a_pSet;
}

// --- Optional textures --------------------------------------------------------------------------

GfxStream* GfxOptionalTextureRead(GfxStream* a_pStream, GfxTexture** a_ppTexture)
{
    *a_ppTexture = nullptr;
    // An error pending from before is set aside, so that what shows up after the texture read can
    // be judged as that read's own. Each way out puts it back.
    GfxError oPending;
    GfxErrorGet(&oPending);
    const auto Restore = [&oPending]() {
        if (oPending.m_uCode != E_GFX_NOERROR)
            GfxErrorSet(&oPending);
    };
    std::uint32_t uPresent = 0;
    if (!GfxStreamReadExact(a_pStream, &uPresent, 4))
    {
        GfxError oRead;
        GfxErrorGet(&oRead);
        // The earlier error goes back first and the read's own is set after it.
        Restore();
        GfxErrorSet(&oRead);
        return nullptr;
    }
    if (!uPresent)
    {
        Restore();
        return a_pStream;
    }
    GfxTexture* pTexture = nullptr;
    // Finding the chunk consumes its header, which is where GfxTextureStreamRead expects to start.
    if (GfxStreamFindChunk(a_pStream, GfxChunkTexture, nullptr, nullptr))
        pTexture = GfxTextureStreamRead(a_pStream);
    GfxError oError;
    GfxErrorGet(&oError);
    Restore();
    if (pTexture)
    {
        *a_ppTexture = pTexture;
        return a_pStream;
    }
    // A texture neither found nor read reads as none.
    if (oError.m_uCode == E_GFX_NOERROR || (oError.m_uPluginId == GfxCorePluginId && oError.m_uCode == GfxErrorTextureNotFound))
        return a_pStream;
    // Any other error makes the whole read fail. A missing texture has already returned the stream
    // with the pointer left null, so a material can still load without it.
    GfxErrorSet(&oError);
    return nullptr;
}

GfxStream* GfxOptionalTextureWrite(GfxStream* a_pStream, GfxTexture* a_pTexture)
{
    const std::uint32_t uPresent = a_pTexture ? 1 : 0;
    if (!GfxStreamWriteWords(a_pStream, &uPresent, 4) || (a_pTexture && !GfxTextureStreamWrite(a_pTexture, a_pStream)))
        return nullptr;
    return a_pStream;
}

// The flag word alone is 4 bytes. With a texture come its 12-byte chunk header and content, so
// content of 100 bytes gives 116.
std::int32_t GfxOptionalTextureSize(const GfxTexture* a_pTexture)
{
    return a_pTexture ? 4 + 12 + std::int32_t(GfxTextureStreamGetSize(a_pTexture)) : 4;
}
