#include "Legacy/Graphics/Extensions/GfxClone.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t GfxCloneSetHint = 0x3001C;
constexpr std::uint32_t GfxCloneDataHint = 0x30124;
constexpr std::uint32_t GfxCloneMaxMembers = 0x10000;
constexpr std::uint32_t GfxCloneMaxParts = 0x100;
constexpr std::uint32_t GfxCloneWhite = 0xFFFFFFFFu;

struct SGfxCloneSetList
{
    GfxCloneSet* m_pFirst;
    std::int32_t m_iCount;
    std::int32_t m_iCursor;
};

std::int32_t s_iGfxCloneListOffset = -1;
std::int32_t s_iGfxCloneOpenCount = 0;

SGfxCloneSetList* GfxCloneList()
{
    return s_iGfxCloneOpenCount > 0 && s_iGfxCloneListOffset >= 0 ? GfxEngineSlot<SGfxCloneSetList>(s_iGfxCloneListOffset)
                                                                  : nullptr;
}

void* GfxCloneOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    s_iGfxCloneListOffset = a_iOffset;
    *GfxEngineSlot<SGfxCloneSetList>(a_iOffset) = SGfxCloneSetList{nullptr, 0, 0};
    ++s_iGfxCloneOpenCount;
    return a_pInstance;
}

void* GfxCloneClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    if (s_iGfxCloneOpenCount > 0)
        --s_iGfxCloneOpenCount;
    return a_pInstance;
}

GfxCloneMaterialData* GfxCloneMaterialSlot(const GfxMaterial* a_pMaterial)
{
    const std::int32_t iOffset = a_pMaterial ? GfxMaterialGetExtensionOffset(GfxCloneId) : -1;
    return iOffset < 0 ? nullptr
                       : reinterpret_cast<GfxCloneMaterialData*>(reinterpret_cast<unsigned char*>(const_cast<GfxMaterial*>(a_pMaterial))
                                                                 + iOffset);
}

GfxCloneMaterialEntry* GfxCloneFindEntry(const GfxMaterial* a_pMaterial, const GfxCloneSet* a_pSet)
{
    GfxCloneMaterialData* pData = GfxCloneMaterialSlot(a_pMaterial);
    if (!pData)
        return nullptr;
    for (std::int32_t i = 0; i < pData->m_iCount; ++i)
        if (pData->m_pEntries[i].m_pSet == a_pSet)
            return &pData->m_pEntries[i];
    return nullptr;
}

bool GfxCloneHasDual(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFindEffect(a_pMaterial, GfxMatFXDual) != nullptr;
}

void GfxCloneReleaseEntry(GfxCloneMaterialEntry& a_rEntry)
{
    GfxTextureHold(a_rEntry.m_pDefaultTexture, nullptr);
    for (std::int32_t t = 0; t < a_rEntry.m_iTextureCount; ++t)
        GfxTextureHold(a_rEntry.m_ppTextures[t], nullptr);
    GfxFree(a_rEntry.m_ppTextures);
    a_rEntry = GfxCloneMaterialEntry{};
}

// The member's index; -1 for a member of no set.
std::int32_t GfxCloneIndexOf(const GfxCloneMember* a_pMember)
{
    return a_pMember && a_pMember->m_pSet ? std::int32_t(a_pMember - a_pMember->m_pSet->m_pMembers) : -1;
}

std::int32_t* GfxCloneActiveCounts(const GfxCloneSet* a_pSet)
{
    return static_cast<std::int32_t*>(a_pSet->m_pScratch);
}

bool GfxCloneValidElement(const GfxCloneSet* a_pSet, std::int32_t a_iElement)
{
    return a_pSet->m_pDictionary && a_iElement >= 0 && std::uint32_t(a_iElement) < a_pSet->m_pDictionary->m_uCount
           && std::uint32_t(a_iElement) < a_pSet->m_uScratchElements;
}

void GfxCloneInvalidateKinds(GfxCloneSet* a_pSet, std::uint32_t a_uKinds)
{
    if (a_uKinds & GfxCloneKindNode)
    {
        a_pSet->m_iListAValid = 0;
        a_pSet->m_iListACount = 0;
    }
    if (a_uKinds & GfxCloneKindSkinned)
    {
        a_pSet->m_iListBValid = 0;
        a_pSet->m_iListBCount = 0;
        a_pSet->m_pListBSkin = nullptr;
    }
    if (a_uKinds & GfxCloneKindOther)
        a_pSet->m_iListCValid = 0;
    a_pSet->m_iListsReady = a_pSet->m_iListBValid && a_pSet->m_iListCValid ? 1 : 0;
}

// Adds a_iDelta to the active count of the element and invalidates its kind's list.
void GfxCloneCountElement(GfxCloneSet* a_pSet, std::int32_t a_iElement, std::int32_t a_iDelta)
{
    if (!GfxCloneValidElement(a_pSet, a_iElement))
        return;
    GfxCloneActiveCounts(a_pSet)[a_iElement] += a_iDelta;
    GfxCloneInvalidateKinds(a_pSet, a_pSet->m_pDictionary->m_pElements[a_iElement].m_uKind);
}

void GfxCloneFreePalette(GfxCloneMember* a_pMember)
{
    GfxFree(a_pMember->m_pPaletteMemory);
    a_pMember->m_pPaletteMemory = nullptr;
    a_pMember->m_pPalette = nullptr;
    a_pMember->m_iPaletteCount = 0;
}

// Every material of the dictionary's atomics drops its entry for the set.
void GfxCloneDropEntries(GfxCloneSet* a_pSet)
{
    const GfxCloneDictionary* pDictionary = a_pSet->m_pDictionary;
    for (std::uint32_t e = 0; pDictionary && e < pDictionary->m_uCount; ++e)
        for (const GfxAtomic* pAtomic : pDictionary->m_pElements[e].m_apAtomics)
        {
            const VoRovorive* pGeometry = pAtomic ? pAtomic->m_pGeometry : nullptr;
            for (std::int32_t m = 0; pGeometry && m < pGeometry->m_oMaterials.m_iCount; ++m)
            {
                GfxCloneMaterialData* pData = GfxCloneMaterialSlot(pGeometry->m_oMaterials.m_ppMaterials[m]);
                for (std::int32_t i = 0; pData && i < pData->m_iCount; ++i)
                    if (pData->m_pEntries[i].m_pSet == a_pSet)
                    {
                        GfxCloneReleaseEntry(pData->m_pEntries[i]);
                        pData->m_pEntries[i] = pData->m_pEntries[--pData->m_iCount];
                        --i;
                    }
            }
        }
}

// --- Material slot ---------------------------------------------------------------------------

void* GfxCloneMaterialConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    *reinterpret_cast<GfxCloneMaterialData*>(static_cast<unsigned char*>(a_pObject) + a_iOffset) = GfxCloneMaterialData{0, nullptr};
    return a_pObject;
}

void* GfxCloneMaterialDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pData = reinterpret_cast<GfxCloneMaterialData*>(static_cast<unsigned char*>(a_pObject) + a_iOffset);
    for (std::int32_t i = 0; i < pData->m_iCount; ++i)
        GfxCloneReleaseEntry(pData->m_pEntries[i]);
    GfxFree(pData->m_pEntries);
    *pData = GfxCloneMaterialData{0, nullptr};
    return a_pObject;
}

void* GfxCloneMaterialCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    const auto* pSource = reinterpret_cast<const GfxCloneMaterialData*>(static_cast<const unsigned char*>(a_pSource) + a_iOffset);
    for (std::int32_t i = 0; i < pSource->m_iCount; ++i)
    {
        const GfxCloneMaterialEntry& rFrom = pSource->m_pEntries[i];
        GfxCloneMaterialEntry* pTo = GfxCloneMaterialGetEntry(static_cast<GfxMaterial*>(a_pDest), rFrom.m_pSet);
        if (!pTo)
            return nullptr;
        GfxTextureHold(pTo->m_pDefaultTexture, rFrom.m_pDefaultTexture);
        for (std::int32_t t = 0; t < rFrom.m_iTextureCount && t < pTo->m_iTextureCount; ++t)
            GfxTextureHold(pTo->m_ppTextures[t], rFrom.m_ppTextures[t]);
        std::memcpy(pTo->m_puColours, rFrom.m_puColours, std::size_t(rFrom.m_pSet->m_uMemberCount) * 4);
    }
    return a_pDest;
}

void* GfxCloneAtomicNothing(void* a_pObject, std::int32_t, std::int32_t)
{
    return a_pObject;
}
void* GfxCloneAtomicCopyNothing(void* a_pDest, const void*, std::int32_t, std::int32_t)
{
    return a_pDest;
}
// The library holds no table of clone pipelines: the atomic keeps its pipeline.
int GfxCloneAtomicRights(void*, std::int32_t, std::int32_t, std::uint32_t)
{
    return 1;
}

// --- Chunk helpers ----------------------------------------------------------------------------------

struct SGfxCloneOverride
{
    std::uint32_t m_auRecord[5]; // type, element, slot, material index, member
    GfxTexture* m_pTexture;
};

// The overrides the set writes, in their order.
std::vector<SGfxCloneOverride> GfxCloneOverrides(const GfxCloneSet* a_pSet)
{
    std::vector<SGfxCloneOverride> vOut;
    const GfxCloneDictionary* pDictionary = a_pSet->m_pDictionary;
    for (std::uint32_t e = 0; pDictionary && e < pDictionary->m_uCount; ++e)
        for (std::uint32_t s = 0; s < 5; ++s)
        {
            const GfxAtomic* pAtomic = pDictionary->m_pElements[e].m_apAtomics[s];
            const VoRovorive* pGeometry = pAtomic ? pAtomic->m_pGeometry : nullptr;
            for (std::int32_t i = 0; pGeometry && i < pGeometry->m_oMaterials.m_iCount; ++i)
            {
                GfxMaterial* pMaterial = pGeometry->m_oMaterials.m_ppMaterials[i];
                const GfxCloneMaterialEntry* pEntry = GfxCloneFindEntry(pMaterial, a_pSet);
                if (!pEntry)
                    continue;
                const std::uint32_t uMaterial = std::uint32_t(i);
                if (pEntry->m_pDefaultTexture && pEntry->m_pDefaultTexture != pMaterial->m_pTexture)
                    vOut.push_back({{1, e, s, uMaterial, 0}, pEntry->m_pDefaultTexture});
                const bool bDual = GfxCloneHasDual(pMaterial);
                for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
                {
                    const GfxCloneMember* pMember = &a_pSet->m_pMembers[m];
                    GfxTexture* pTexture = GfxCloneMaterialGetMemberTexture(pMaterial, pMember);
                    if (pTexture && pTexture != pMaterial->m_pTexture && pTexture != pEntry->m_pDefaultTexture)
                        vOut.push_back({{2, e, s, uMaterial, m}, pTexture});
                    GfxTexture* pSecond = bDual ? GfxCloneMaterialGetMemberSecondTexture(pMaterial, pMember) : nullptr;
                    if (pSecond && pSecond != GfxMatFXGetDualTexture(pMaterial))
                        vOut.push_back({{3, e, s, uMaterial, m}, pSecond});
                }
            }
        }
    return vOut;
}

// The member's frame hierarchy as a model (a bare frame for a member without one).
struct SGfxCloneMemberModel
{
    GfxModel* m_pModel = nullptr;
    GfxFrame* m_pOwnFrame = nullptr;
    explicit SGfxCloneMemberModel(const GfxCloneMember& a_rMember)
    {
        m_pModel = GfxModelCreate();
        if (!m_pModel)
            return;
        GfxFrame* pRoot = a_rMember.m_pFrame ? GfxFrameGetRoot(a_rMember.m_pFrame) : (m_pOwnFrame = GfxFrameCreate());
        GfxModelSetFrame(m_pModel, pRoot);
    }
    ~SGfxCloneMemberModel()
    {
        if (m_pModel)
        {
            GfxModelSetFrame(m_pModel, nullptr);
            GfxModelDestroy(m_pModel);
        }
        GfxFrameDestroy(m_pOwnFrame);
    }
    SGfxCloneMemberModel(const SGfxCloneMemberModel&) = delete;
    SGfxCloneMemberModel& operator=(const SGfxCloneMemberModel&) = delete;
};

// 0 when a member's model or an override's texture gives no size (a size
// callback ended what it sized) or the sum would not fit 32 bits.
std::uint32_t GfxCloneSetStructSize(const GfxCloneSet* a_pSet)
{
    std::uint64_t uSize = 16 + 20;
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
    {
        SGfxCloneMemberModel oModel(a_pSet->m_pMembers[m]);
        const std::uint32_t uModel = oModel.m_pModel ? GfxModelStreamGetSize(oModel.m_pModel) : 0;
        if (oModel.m_pModel && !uModel)
            return 0;
        uSize += 28 + 4 * std::uint64_t(a_pSet->m_uPartsPerMember) + 12 + uModel;
    }
    for (const SGfxCloneOverride& rOverride : GfxCloneOverrides(a_pSet))
    {
        const std::uint32_t uTexture = GfxTextureStreamGetSize(rOverride.m_pTexture);
        if (uTexture == 0)
            return 0;
        uSize += 32 + std::uint64_t(uTexture);
    }
    return uSize > UINT32_MAX - 12 ? 0 : std::uint32_t(uSize);
}

// The first frame, depth first from the root, whose data holds a hierarchy; else the root.
GfxFrame* GfxCloneSkeletonFrame(GfxFrame* a_pRoot)
{
    std::vector<GfxFrame*> vStack{a_pRoot};
    while (!vStack.empty())
    {
        GfxFrame* pFrame = vStack.back();
        vStack.pop_back();
        if (GfxFrameGetHierarchy(pFrame))
            return pFrame;
        // Children pushed last to first, so the first child is visited next.
        std::vector<GfxFrame*> vChildren;
        for (GfxFrame* pChild = pFrame->m_pChild; pChild; pChild = pChild->m_pNext)
            vChildren.push_back(pChild);
        vStack.insert(vStack.end(), vChildren.rbegin(), vChildren.rend());
    }
    return a_pRoot;
}

// The material an override record names, or null.
GfxMaterial* GfxCloneOverrideMaterial(const GfxCloneSet* a_pSet, const std::uint32_t (&a_auRecord)[5])
{
    const GfxCloneDictionary* pDictionary = a_pSet->m_pDictionary;
    if (!pDictionary || a_auRecord[1] >= pDictionary->m_uCount || a_auRecord[2] >= std::uint32_t(GfxCloneSlots)
        || a_auRecord[4] >= a_pSet->m_uMemberCount)
        return nullptr;
    const GfxAtomic* pAtomic = pDictionary->m_pElements[a_auRecord[1]].m_apAtomics[a_auRecord[2]];
    const VoRovorive* pGeometry = pAtomic ? pAtomic->m_pGeometry : nullptr;
    return pGeometry && a_auRecord[3] < std::uint32_t(pGeometry->m_oMaterials.m_iCount)
               ? pGeometry->m_oMaterials.m_ppMaterials[a_auRecord[3]]
               : nullptr;
}
// The global list of sets: a new set goes to the head; both reset the cursor.
void GfxCloneSetLink(SGfxCloneSetList* a_pList, GfxCloneSet* a_pSet)
{
    a_pSet->m_pNext = a_pList->m_pFirst;
    if (a_pList->m_pFirst)
        a_pList->m_pFirst->m_pPrev = a_pSet;
    a_pList->m_pFirst = a_pSet;
    ++a_pList->m_iCount;
    a_pList->m_iCursor = 0;
}

void GfxCloneSetUnlink(SGfxCloneSetList* a_pList, GfxCloneSet* a_pSet)
{
    if (a_pSet->m_pPrev)
        a_pSet->m_pPrev->m_pNext = a_pSet->m_pNext;
    else if (a_pList->m_pFirst == a_pSet)
        a_pList->m_pFirst = a_pSet->m_pNext;
    if (a_pSet->m_pNext)
        a_pSet->m_pNext->m_pPrev = a_pSet->m_pPrev;
    --a_pList->m_iCount;
    a_pList->m_iCursor = 0;
}
} // namespace

// --- Registration and list ---------------------------------------------------------------------------

int GfxCloneAttach()
{
    if (GfxEngineRegisterModule(sizeof(SGfxCloneSetList), GfxCloneId, &GfxCloneOpen, &GfxCloneClose) < 0
        || GfxMaterialRegisterExtension(sizeof(GfxCloneMaterialData), GfxCloneId, &GfxCloneMaterialConstruct,
                                        &GfxCloneMaterialDestruct, &GfxCloneMaterialCopy)
               < 0)
        return 0;
    if (GfxAtomicRegisterExtension(0, GfxCloneId, &GfxCloneAtomicNothing, &GfxCloneAtomicNothing, &GfxCloneAtomicCopyNothing) >= 0)
        GfxAtomicSetExtensionRightsCallback(GfxCloneId, &GfxCloneAtomicRights);
    return 1;
}

std::int32_t GfxCloneSetGetCount()
{
    const SGfxCloneSetList* pList = GfxCloneList();
    return pList ? pList->m_iCount : 0;
}

GfxCloneSet* GfxCloneSetGetFirst()
{
    const SGfxCloneSetList* pList = GfxCloneList();
    return pList ? pList->m_pFirst : nullptr;
}

// --- Sets ----------------------------------------------------------------------------------------------

GfxCloneSet* GfxCloneSetCreate(std::uint32_t a_uMemberCount, std::uint32_t a_uPartsPerMember)
{
    SGfxCloneSetList* pList = GfxCloneList();
    if (!pList)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    if (a_uMemberCount > GfxCloneMaxMembers || a_uPartsPerMember > GfxCloneMaxParts)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    const std::size_t uHeader = (sizeof(GfxCloneSet) + 15) & ~std::size_t(15);
    const std::size_t uMembers = std::size_t(a_uMemberCount) * sizeof(GfxCloneMember);
    const std::size_t uParts = std::size_t(a_uMemberCount) * a_uPartsPerMember * sizeof(std::int32_t);
    auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(uHeader + uMembers + uParts + 16, GfxCloneSetHint));
    if (!pBlock)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(pBlock, 0, uHeader + uMembers);
    std::memset(pBlock + uHeader + uMembers, 0xFF, uParts);
    auto* pSet = reinterpret_cast<GfxCloneSet*>(pBlock);
    pSet->m_uFlags = 0xFF;
    pSet->m_uPartsPerMember = a_uPartsPerMember;
    pSet->m_uMemberCount = a_uMemberCount;
    pSet->m_pMembers = reinterpret_cast<GfxCloneMember*>(pBlock + uHeader);
    auto* piParts = reinterpret_cast<std::int32_t*>(pBlock + uHeader + uMembers);
    for (std::uint32_t m = 0; m < a_uMemberCount; ++m)
    {
        pSet->m_pMembers[m].m_pSet = pSet;
        pSet->m_pMembers[m].m_piParts = piParts + std::size_t(m) * a_uPartsPerMember;
    }
    pSet->m_pfnLod = &GfxCloneSetDefaultLod;
    pSet->m_pfnVisibility = &GfxCloneSetDefaultVisibility;
    GfxCloneSetLink(pList, pSet);
    return pSet;
}

int GfxCloneSetDestroy(GfxCloneSet* a_pSet)
{
    if (!a_pSet)
        return 1;
    a_pSet->m_uFlags = 0xFF;
    GfxCloneSetInvalidateLists(a_pSet);
    a_pSet->m_iListsReady = 0;
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
        GfxCloneMemberReset(&a_pSet->m_pMembers[m]);
    // Materials forget the set: a later set at the same address must not find its overrides.
    GfxCloneDropEntries(a_pSet);
    GfxCloneSetSetDictionary(a_pSet, nullptr);
    if (SGfxCloneSetList* pList = GfxCloneList())
        GfxCloneSetUnlink(pList, a_pSet);
    GfxFree(a_pSet);
    return 1;
}

GfxCloneSet* GfxCloneSetSetDictionary(GfxCloneSet* a_pSet, GfxCloneDictionary* a_pDictionary)
{
    GfxFree(a_pSet->m_pScratch);
    a_pSet->m_pScratch = nullptr;
    a_pSet->m_uScratchElements = 0;
    a_pSet->m_pListA = nullptr;
    a_pSet->m_pListB = nullptr;
    GfxCloneSetInvalidateLists(a_pSet);
    a_pSet->m_pDictionary = nullptr;
    if (!a_pDictionary)
        return a_pSet;
    const std::size_t uItems = std::size_t(a_pSet->m_uPartsPerMember) * a_pSet->m_uMemberCount;
    const std::size_t uList = uItems * sizeof(GfxCloneListItem) + std::size_t(a_pDictionary->m_uCount) * sizeof(GfxCloneListEntry);
    const std::size_t uCounts = (std::size_t(a_pDictionary->m_uCount) * 4 + 15) & ~std::size_t(15);
    const std::size_t uSize = 16 + uCounts + 2 * uList;
    auto* pScratch = static_cast<std::uint8_t*>(GfxMalloc(uSize, GfxCloneDataHint));
    if (!pScratch)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(pScratch, 0, uSize);
    a_pSet->m_pScratch = pScratch;
    a_pSet->m_uScratchElements = a_pDictionary->m_uCount;
    const std::uintptr_t uListA = (reinterpret_cast<std::uintptr_t>(pScratch) + uCounts + 15) & ~std::uintptr_t(15);
    a_pSet->m_pListA = reinterpret_cast<GfxCloneListEntry*>(uListA);
    a_pSet->m_pListB = reinterpret_cast<GfxCloneListEntry*>(uListA + uList);
    a_pSet->m_pDictionary = a_pDictionary;
    // Members already active count for the new dictionary's elements.
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
        if (a_pSet->m_pMembers[m].m_uFlags & GfxCloneMemberActive)
            for (std::uint32_t p = 0; p < a_pSet->m_uPartsPerMember; ++p)
                GfxCloneCountElement(a_pSet, a_pSet->m_pMembers[m].m_piParts[p], 1);
    return a_pSet;
}

GfxCloneDictionary* GfxCloneSetGetDictionary(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_pDictionary;
}
std::uint32_t GfxCloneSetGetMemberCount(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_uMemberCount;
}
std::uint32_t GfxCloneSetGetPartCount(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_uPartsPerMember;
}
GfxCloneMember* GfxCloneSetGetMember(GfxCloneSet* a_pSet, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && std::uint32_t(a_iIndex) < a_pSet->m_uMemberCount ? &a_pSet->m_pMembers[a_iIndex] : nullptr;
}
GfxCloneSet* GfxCloneSetSetCamera(GfxCloneSet* a_pSet, GfxCamera* a_pCamera)
{
    a_pSet->m_pCamera = a_pCamera;
    return a_pSet;
}
GfxCamera* GfxCloneSetGetCamera(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_pCamera;
}
GfxCloneSet* GfxCloneSetSetLodDistance(GfxCloneSet* a_pSet, float a_fDistance)
{
    a_pSet->m_fLodDistance = a_fDistance;
    a_pSet->m_fLodScale = 5.0f / a_fDistance;
    return a_pSet;
}
float GfxCloneSetGetLodDistance(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_fLodDistance;
}
GfxCloneSet* GfxCloneSetSetLodCallback(GfxCloneSet* a_pSet, GfxCloneLodFn a_pfnLod, void* a_pData)
{
    a_pSet->m_pfnLod = a_pfnLod;
    a_pSet->m_pLodData = a_pData;
    return a_pSet;
}
const GfxCloneSet* GfxCloneSetGetLodCallback(const GfxCloneSet* a_pSet, GfxCloneLodFn* a_ppfnLod, void** a_ppData)
{
    if (a_ppfnLod)
        *a_ppfnLod = a_pSet->m_pfnLod;
    if (a_ppData)
        *a_ppData = a_pSet->m_pLodData;
    return a_pSet;
}
GfxCloneSet* GfxCloneSetSetVisibilityCallback(GfxCloneSet* a_pSet, GfxCloneVisibilityFn a_pfnVisibility, void* a_pData)
{
    a_pSet->m_pfnVisibility = a_pfnVisibility ? a_pfnVisibility : &GfxCloneSetDefaultVisibility;
    a_pSet->m_pVisibilityData = a_pData;
    return a_pSet;
}
const GfxCloneSet* GfxCloneSetGetVisibilityCallback(const GfxCloneSet* a_pSet, GfxCloneVisibilityFn* a_ppfnVisibility,
                                                    void** a_ppData)
{
    if (a_ppfnVisibility)
        *a_ppfnVisibility = a_pSet->m_pfnVisibility;
    if (a_ppData)
        *a_ppData = a_pSet->m_pVisibilityData;
    return a_pSet;
}
GfxCloneSet* GfxCloneSetSetSceneWords(GfxCloneSet* a_pSet, void* a_pFirst, void* a_pSecond)
{
    a_pSet->m_apSceneWords[0] = a_pFirst;
    a_pSet->m_apSceneWords[1] = a_pSecond;
    a_pSet->m_uSceneCleared = 0;
    return a_pSet;
}
const GfxCloneSet* GfxCloneSetGetSceneWords(const GfxCloneSet* a_pSet, void** a_ppFirst, void** a_ppSecond)
{
    if (a_ppFirst)
        *a_ppFirst = a_pSet->m_apSceneWords[0];
    if (a_ppSecond)
        *a_ppSecond = a_pSet->m_apSceneWords[1];
    return a_pSet;
}
GfxCloneSet* GfxCloneSetSetLightList(GfxCloneSet* a_pSet, const GfxCloneLightList* a_pLights)
{
    a_pSet->m_pLightList = a_pLights;
    return a_pSet;
}
const GfxCloneLightList* GfxCloneSetGetLightList(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_pLightList;
}
GfxCloneSet* GfxCloneSetAddFlags(GfxCloneSet* a_pSet, std::uint32_t a_uBits)
{
    a_pSet->m_uFlags |= a_uBits;
    return a_pSet;
}
std::int32_t GfxCloneSetGetActiveCount(const GfxCloneSet* a_pSet, std::int32_t a_iElement)
{
    return GfxCloneValidElement(a_pSet, a_iElement) ? GfxCloneActiveCounts(a_pSet)[a_iElement] : 0;
}

// --- Members ---------------------------------------------------------------------------------------------

std::int32_t GfxCloneMemberGetIndex(const GfxCloneMember* a_pMember)
{
    return GfxCloneIndexOf(a_pMember);
}

GfxCloneMember* GfxCloneMemberSetActive(GfxCloneMember* a_pMember, std::int32_t a_iActive)
{
    const bool bActive = (a_pMember->m_uFlags & GfxCloneMemberActive) != 0;
    if (a_iActive == 1 && !bActive)
        a_pMember->m_uFlags |= GfxCloneMemberActive;
    else if (a_iActive == 0 && bActive)
        a_pMember->m_uFlags &= ~GfxCloneMemberActive;
    else
        return nullptr;
    return GfxCloneMemberUpdateCounts(a_pMember, a_iActive);
}

GfxCloneMember* GfxCloneMemberUpdateCounts(GfxCloneMember* a_pMember, std::int32_t a_iAdd)
{
    GfxCloneSet* pSet = a_pMember->m_pSet;
    for (std::uint32_t p = 0; p < pSet->m_uPartsPerMember; ++p)
        GfxCloneCountElement(pSet, a_pMember->m_piParts[p], a_iAdd == 1 ? 1 : -1);
    return a_pMember;
}

std::int32_t GfxCloneMemberIsActive(const GfxCloneMember* a_pMember)
{
    return (a_pMember->m_uFlags & GfxCloneMemberActive) ? 1 : 0;
}
std::int32_t GfxCloneMemberIsLit(const GfxCloneMember* a_pMember)
{
    return (a_pMember->m_uFlags & GfxCloneMemberLit) ? 1 : 0;
}
GfxCloneMember* GfxCloneMemberSetLit(GfxCloneMember* a_pMember)
{
    a_pMember->m_uFlags |= GfxCloneMemberLit;
    return a_pMember;
}

GfxCloneMember* GfxCloneMemberSetPart(GfxCloneMember* a_pMember, std::int32_t a_iPart, std::int32_t a_iElement)
{
    GfxCloneSet* pSet = a_pMember->m_pSet;
    if (a_iPart < 0 || std::uint32_t(a_iPart) >= pSet->m_uPartsPerMember)
        return nullptr;
    const std::int32_t iNew = GfxCloneValidElement(pSet, a_iElement) ? a_iElement : -1;
    const std::int32_t iOld = a_pMember->m_piParts[a_iPart];
    const bool bActive = (a_pMember->m_uFlags & GfxCloneMemberActive) != 0;
    if (GfxCloneValidElement(pSet, iOld))
    {
        --pSet->m_pDictionary->m_pElements[iOld].m_iUserCount;
        if (bActive)
            GfxCloneCountElement(pSet, iOld, -1);
    }
    if (iNew != -1)
    {
        ++pSet->m_pDictionary->m_pElements[iNew].m_iUserCount;
        if (bActive)
            GfxCloneCountElement(pSet, iNew, 1);
    }
    a_pMember->m_piParts[a_iPart] = iNew;
    return a_pMember;
}

GfxCloneMember* GfxCloneMemberSetPartElement(std::int32_t a_iPart, GfxCloneMember* a_pMember, std::int32_t a_iElement)
{
    GfxCloneSet* pSet = a_pMember->m_pSet;
    if (a_iPart == 0)
        a_pMember->m_uKinds = 0;
    if (GfxCloneValidElement(pSet, a_iElement))
        a_pMember->m_uKinds |= pSet->m_pDictionary->m_pElements[a_iElement].m_uKind;
    return GfxCloneMemberSetPart(a_pMember, a_iPart, a_iElement);
}

std::int32_t GfxCloneMemberGetPart(const GfxCloneMember* a_pMember, std::int32_t a_iPart)
{
    return a_iPart >= 0 && std::uint32_t(a_iPart) < a_pMember->m_pSet->m_uPartsPerMember ? a_pMember->m_piParts[a_iPart] : -1;
}

GfxCloneMember* GfxCloneMemberSetFrame(GfxCloneMember* a_pMember, GfxFrame* a_pFrame)
{
    if (a_pMember->m_pFrame)
    {
        GfxFrameDestroyHierarchy(GfxFrameGetRoot(a_pMember->m_pFrame));
        a_pMember->m_pFrame = nullptr;
        GfxCloneFreePalette(a_pMember);
    }
    if (!a_pFrame)
        return a_pMember;
    a_pMember->m_pFrame = a_pFrame;
    if (const GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(a_pFrame); pHierarchy && pHierarchy->m_iNumNodes > 0)
    {
        const std::size_t uSize = std::size_t(pHierarchy->m_iNumNodes) * sizeof(GfxMatrix) + 15;
        a_pMember->m_pPaletteMemory = GfxMalloc(uSize, GfxCloneDataHint);
        if (!a_pMember->m_pPaletteMemory)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
        std::memset(a_pMember->m_pPaletteMemory, 0, uSize);
        a_pMember->m_pPalette = reinterpret_cast<GfxMatrix*>(
            (reinterpret_cast<std::uintptr_t>(a_pMember->m_pPaletteMemory) + 15) & ~std::uintptr_t(15));
        a_pMember->m_iPaletteCount = pHierarchy->m_iNumNodes;
    }
    return a_pMember;
}

GfxFrame* GfxCloneMemberGetFrame(const GfxCloneMember* a_pMember)
{
    return a_pMember->m_pFrame;
}

GfxCloneMember* GfxCloneMemberReset(GfxCloneMember* a_pMember)
{
    GfxCloneMemberSetFrame(a_pMember, nullptr);
    if (a_pMember->m_pSet->m_pDictionary)
        for (std::uint32_t p = 0; p < a_pMember->m_pSet->m_uPartsPerMember; ++p)
            GfxCloneMemberSetPart(a_pMember, std::int32_t(p), -1);
    GfxCloneFreePalette(a_pMember);
    return a_pMember;
}

GfxSphere* GfxCloneMemberGetSphere(GfxCloneMember* a_pMember)
{
    return &a_pMember->m_oSphere;
}
GfxCloneMember* GfxCloneMemberSetLod(GfxCloneMember* a_pMember, std::int32_t a_iLod)
{
    a_pMember->m_iLod = a_iLod;
    return a_pMember;
}
std::int32_t GfxCloneMemberGetLod(const GfxCloneMember* a_pMember)
{
    return a_pMember->m_iLod;
}
GfxCloneMember* GfxCloneMemberSetLodEnable(GfxCloneMember* a_pMember, std::int32_t a_iEnable)
{
    a_pMember->m_iLodEnable = a_iEnable;
    return a_pMember;
}
std::int32_t GfxCloneMemberGetLodEnable(const GfxCloneMember* a_pMember)
{
    return a_pMember->m_iLodEnable;
}
GfxCloneMember* GfxCloneMemberSetDrawCallbacks(GfxCloneMember* a_pMember, GfxCloneDrawFn a_pfnBefore, GfxCloneDrawFn a_pfnAfter,
                                               void* a_pData)
{
    a_pMember->m_pfnBeforeDraw = a_pfnBefore;
    a_pMember->m_pfnAfterDraw = a_pfnAfter;
    a_pMember->m_pDrawData = a_pData;
    return a_pMember;
}
const GfxCloneMember* GfxCloneMemberGetDrawCallbacks(const GfxCloneMember* a_pMember, GfxCloneDrawFn* a_ppfnBefore,
                                                     GfxCloneDrawFn* a_ppfnAfter, void** a_ppData)
{
    if (a_ppfnBefore)
        *a_ppfnBefore = a_pMember->m_pfnBeforeDraw;
    if (a_ppfnAfter)
        *a_ppfnAfter = a_pMember->m_pfnAfterDraw;
    if (a_ppData)
        *a_ppData = a_pMember->m_pDrawData;
    return a_pMember;
}

// --- Material overrides ----------------------------------------------------------------------------------

const GfxCloneMaterialData* GfxCloneMaterialGetData(const GfxMaterial* a_pMaterial)
{
    const GfxCloneMaterialData* pData = GfxCloneMaterialSlot(a_pMaterial);
    return pData && pData->m_iCount > 0 ? pData : nullptr;
}

GfxCloneMaterialEntry* GfxCloneMaterialGetEntry(GfxMaterial* a_pMaterial, GfxCloneSet* a_pSet)
{
    GfxCloneMaterialData* pData = GfxCloneMaterialSlot(a_pMaterial);
    if (!pData || !a_pSet)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    if (GfxCloneMaterialEntry* pEntry = GfxCloneFindEntry(a_pMaterial, a_pSet))
        return pEntry;
    const std::int32_t iTextures = std::int32_t(a_pSet->m_uMemberCount) * (GfxCloneHasDual(a_pMaterial) ? 2 : 1);
    const std::size_t uBlock = std::size_t(iTextures) * sizeof(GfxTexture*) + std::size_t(a_pSet->m_uMemberCount) * 4 + 4;
    auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(uBlock, GfxCloneDataHint));
    auto* pEntries = static_cast<GfxCloneMaterialEntry*>(
        GfxMalloc(sizeof(GfxCloneMaterialEntry) * (std::size_t(pData->m_iCount) + 1), GfxCloneDataHint));
    if (!pBlock || !pEntries)
    {
        GfxFree(pBlock);
        GfxFree(pEntries);
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(pBlock, 0, std::size_t(iTextures) * sizeof(GfxTexture*));
    if (pData->m_iCount)
        std::memcpy(pEntries, pData->m_pEntries, sizeof(GfxCloneMaterialEntry) * std::size_t(pData->m_iCount));
    GfxFree(pData->m_pEntries);
    pData->m_pEntries = pEntries;
    GfxCloneMaterialEntry& rEntry = pEntries[pData->m_iCount++];
    rEntry.m_pSet = a_pSet;
    rEntry.m_pDefaultTexture = nullptr;
    rEntry.m_iTextureCount = iTextures;
    rEntry.m_ppTextures = reinterpret_cast<GfxTexture**>(pBlock);
    rEntry.m_puColours = reinterpret_cast<std::uint32_t*>(pBlock + std::size_t(iTextures) * sizeof(GfxTexture*));
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
        rEntry.m_puColours[m] = GfxCloneWhite;
    return &rEntry;
}

GfxMaterial* GfxCloneMaterialSetMemberTexture(GfxMaterial* a_pMaterial, GfxCloneMember* a_pMember, GfxTexture* a_pTexture)
{
    GfxCloneMaterialEntry* pEntry = GfxCloneMaterialGetEntry(a_pMaterial, a_pMember->m_pSet);
    if (!pEntry)
        return nullptr;
    GfxTextureHold(pEntry->m_ppTextures[GfxCloneIndexOf(a_pMember)], a_pTexture);
    return a_pMaterial;
}

GfxMaterial* GfxCloneMaterialSetMemberSecondTexture(GfxMaterial* a_pMaterial, GfxCloneMember* a_pMember, GfxTexture* a_pTexture)
{
    GfxCloneMaterialEntry* pEntry = GfxCloneMaterialGetEntry(a_pMaterial, a_pMember->m_pSet);
    // Only an entry made with the dual-texture effect has the second half; without it
    // the slot would be another member's first texture.
    if (!pEntry || pEntry->m_iTextureCount <= std::int32_t(a_pMember->m_pSet->m_uMemberCount))
        return nullptr;
    GfxTextureHold(pEntry->m_ppTextures[pEntry->m_iTextureCount - 1 - GfxCloneIndexOf(a_pMember)], a_pTexture);
    return a_pMaterial;
}

GfxMaterial* GfxCloneMaterialSetMemberColor(GfxCloneMember* a_pMember, GfxMaterial* a_pMaterial, const GfxRGBA* a_pColour)
{
    GfxCloneMaterialEntry* pEntry = GfxCloneMaterialGetEntry(a_pMaterial, a_pMember->m_pSet);
    if (!pEntry)
        return nullptr;
    std::uint32_t uColour = GfxCloneWhite;
    if (a_pColour)
        std::memcpy(&uColour, a_pColour, 4);
    pEntry->m_puColours[GfxCloneIndexOf(a_pMember)] = uColour;
    return a_pMaterial;
}

GfxMaterial* GfxCloneMaterialSetDefaultTexture(GfxCloneSet* a_pSet, GfxMaterial* a_pMaterial, GfxTexture* a_pTexture)
{
    GfxCloneMaterialEntry* pEntry = GfxCloneMaterialGetEntry(a_pMaterial, a_pSet);
    if (!pEntry)
        return nullptr;
    GfxTextureHold(pEntry->m_pDefaultTexture, a_pTexture);
    return a_pMaterial;
}

GfxTexture* GfxCloneMaterialGetMemberTexture(GfxMaterial* a_pMaterial, const GfxCloneMember* a_pMember)
{
    const GfxCloneMaterialEntry* pEntry = GfxCloneFindEntry(a_pMaterial, a_pMember->m_pSet);
    if (!pEntry)
        return a_pMaterial->m_pTexture;
    if (GfxTexture* pTexture = pEntry->m_ppTextures[GfxCloneIndexOf(a_pMember)])
        return pTexture;
    return pEntry->m_pDefaultTexture ? pEntry->m_pDefaultTexture : a_pMaterial->m_pTexture;
}

GfxTexture* GfxCloneMaterialGetMemberSecondTexture(GfxMaterial* a_pMaterial, const GfxCloneMember* a_pMember)
{
    const GfxCloneMaterialEntry* pEntry = GfxCloneFindEntry(a_pMaterial, a_pMember->m_pSet);
    if (pEntry && pEntry->m_iTextureCount > std::int32_t(a_pMember->m_pSet->m_uMemberCount))
        if (GfxTexture* pTexture = pEntry->m_ppTextures[pEntry->m_iTextureCount - 1 - GfxCloneIndexOf(a_pMember)])
            return pTexture;
    return GfxMatFXGetDualTexture(a_pMaterial);
}

const GfxRGBA* GfxCloneMaterialGetMemberColor(GfxMaterial* a_pMaterial, const GfxCloneMember* a_pMember)
{
    const GfxCloneMaterialEntry* pEntry = GfxCloneFindEntry(a_pMaterial, a_pMember->m_pSet);
    return pEntry ? reinterpret_cast<const GfxRGBA*>(&pEntry->m_puColours[GfxCloneIndexOf(a_pMember)]) : &a_pMaterial->m_oColour;
}

GfxTexture* GfxCloneMaterialGetDefaultTexture(GfxMaterial* a_pMaterial, GfxCloneSet* a_pSet)
{
    const GfxCloneMaterialEntry* pEntry = GfxCloneFindEntry(a_pMaterial, a_pSet);
    return pEntry && pEntry->m_pDefaultTexture ? pEntry->m_pDefaultTexture : a_pMaterial->m_pTexture;
}

GfxTexture* GfxCloneEntryGetTexture(const GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < a_pEntry->m_iTextureCount ? a_pEntry->m_ppTextures[a_iIndex] : nullptr;
}
GfxCloneMaterialEntry* GfxCloneEntrySetTexture(GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex, GfxTexture* a_pTexture)
{
    if (a_iIndex < 0 || a_iIndex >= a_pEntry->m_iTextureCount)
        return nullptr;
    GfxTextureHold(a_pEntry->m_ppTextures[a_iIndex], a_pTexture);
    return a_pEntry;
}
std::uint32_t GfxCloneEntryGetColor(const GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && std::uint32_t(a_iIndex) < a_pEntry->m_pSet->m_uMemberCount ? a_pEntry->m_puColours[a_iIndex] : GfxCloneWhite;
}
GfxCloneMaterialEntry* GfxCloneEntrySetColor(GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex, std::uint32_t a_uColour)
{
    if (a_iIndex < 0 || std::uint32_t(a_iIndex) >= a_pEntry->m_pSet->m_uMemberCount)
        return nullptr;
    a_pEntry->m_puColours[a_iIndex] = a_uColour;
    return a_pEntry;
}

GfxMaterial* GfxCloneMaterialHasEffects(GfxMaterial* a_pMaterial, void* a_pFlag)
{
    const GfxMatFXMaterialData* pData = GfxMatFXMaterialFindData(a_pMaterial);
    if (pData && pData->m_iEffectType != 0)
    {
        *static_cast<std::int32_t*>(a_pFlag) = 1;
        return nullptr;
    }
    return a_pMaterial;
}

// --- Chunk ----------------------------------------------------------------------------------------------

std::uint32_t GfxCloneSetStreamSize(const GfxCloneSet* a_pSet)
{
    const std::uint32_t uStruct = GfxCloneSetStructSize(a_pSet);
    return uStruct ? uStruct + 12 : 0;
}

const GfxCloneSet* GfxCloneSetStreamWrite(const GfxCloneSet* a_pSet, GfxStream* a_pStream)
{
    const std::uint32_t uStruct = GfxCloneSetStructSize(a_pSet);
    const std::uint32_t auHeader[2] = {a_pSet->m_uPartsPerMember, a_pSet->m_uMemberCount};
    const float afLod[2] = {a_pSet->m_fLodDistance, a_pSet->m_fLodScale};
    if (!uStruct || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkCloneSet, uStruct + 12, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, uStruct, GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auHeader, 8) || !GfxStreamWriteWords(a_pStream, afLod, 8))
        return nullptr;
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
    {
        const GfxCloneMember& rMember = a_pSet->m_pMembers[m];
        const std::int32_t aiState[3] = {std::int32_t(rMember.m_uFlags), rMember.m_iLod, rMember.m_iLodEnable};
        SGfxCloneMemberModel oModel(rMember);
        if (!oModel.m_pModel || !GfxStreamWriteWords(a_pStream, &rMember.m_oSphere, 16) || !GfxStreamWriteWords(a_pStream, aiState, 12)
            || !GfxStreamWriteWords(a_pStream, rMember.m_piParts, 4 * a_pSet->m_uPartsPerMember)
            || !GfxModelStreamWrite(oModel.m_pModel, a_pStream))
            return nullptr;
    }
    for (const SGfxCloneOverride& rOverride : GfxCloneOverrides(a_pSet))
        if (!GfxStreamWriteWords(a_pStream, rOverride.m_auRecord, 20) || !GfxTextureStreamWrite(rOverride.m_pTexture, a_pStream))
            return nullptr;
    const std::uint32_t auEnd[5] = {0, 0, 0, 0, 0};
    return GfxStreamWriteWords(a_pStream, auEnd, 20) ? a_pSet : nullptr;
}

GfxCloneSet* GfxCloneSetStreamRead(GfxStream* a_pStream, GfxCloneDictionary* a_pDictionary)
{
    std::uint32_t uLength = 0;
    std::uint32_t auHeader[2];
    float afLod[2];
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr) || !GfxStreamReadExact(a_pStream, auHeader, 8))
        return nullptr;
    // Every member stores at least its state, its parts and a model chunk header.
    const std::uint64_t uLeast = 16 + std::uint64_t(auHeader[1]) * (40 + 4 * std::uint64_t(auHeader[0]));
    if (auHeader[0] > GfxCloneMaxParts || uLeast > uLength || uLeast - 8 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxCloneSet* pSet = GfxCloneSetCreate(auHeader[1], auHeader[0]);
    if (!pSet)
        return nullptr;
    if ((a_pDictionary && !GfxCloneSetSetDictionary(pSet, a_pDictionary)) || !GfxStreamReadExact(a_pStream, afLod, 8))
        return pSet;
    GfxCloneSetSetLodDistance(pSet, afLod[0]);
    // A read that fails ends the reading; the set built so far stays.
    for (std::uint32_t m = 0; m < pSet->m_uMemberCount; ++m)
    {
        GfxCloneMember* pMember = &pSet->m_pMembers[m];
        std::int32_t aiState[3];
        if (!GfxStreamReadExact(a_pStream, &pMember->m_oSphere, 16) || !GfxStreamReadExact(a_pStream, aiState, 12))
            return pSet;
        if (aiState[0] & std::int32_t(GfxCloneMemberActive))
            GfxCloneMemberSetActive(pMember, 1);
        if (aiState[0] & std::int32_t(GfxCloneMemberLit))
            GfxCloneMemberSetLit(pMember);
        pMember->m_iLod = aiState[1];
        pMember->m_iLodEnable = aiState[2];
        for (std::uint32_t p = 0; p < pSet->m_uPartsPerMember; ++p)
        {
            std::int32_t iElement = -1;
            if (!GfxStreamReadExact(a_pStream, &iElement, 4))
                return pSet;
            GfxCloneMemberSetPartElement(std::int32_t(p), pMember, iElement);
        }
        GfxModel* pModel = GfxStreamFindChunk(a_pStream, GfxChunkModel, nullptr, nullptr) ? GfxModelStreamRead(a_pStream) : nullptr;
        if (!pModel)
            return pSet;
        if (GfxFrame* pRoot = GfxModelGetFrame(pModel))
        {
            GfxCloneMemberSetFrame(pMember, GfxCloneSkeletonFrame(pRoot));
            GfxFrameMarkDirty(pRoot);
        }
        GfxModelSetFrame(pModel, nullptr);
        GfxModelDestroy(pModel);
    }
    for (;;)
    {
        std::uint32_t auRecord[5];
        if (!GfxStreamReadExact(a_pStream, auRecord, 20) || auRecord[0] < 1 || auRecord[0] > 3)
            break;
        GfxTexture* pTexture = GfxStreamFindChunk(a_pStream, GfxChunkTexture, nullptr, nullptr) ? GfxTextureStreamRead(a_pStream) : nullptr;
        if (!pTexture)
            break;
        // Records naming no element, slot, material or member are dropped.
        if (GfxMaterial* pMaterial = GfxCloneOverrideMaterial(pSet, auRecord))
        {
            GfxCloneMember* pMember = &pSet->m_pMembers[auRecord[4]];
            if (auRecord[0] == 1)
            {
                GfxCloneMaterialSetDefaultTexture(pSet, pMaterial, pTexture);
            }
            else if (auRecord[0] == 2)
                GfxCloneMaterialSetMemberTexture(pMaterial, pMember, pTexture);
            else
                GfxCloneMaterialSetMemberSecondTexture(pMaterial, pMember, pTexture);
        }
        GfxTextureRelease(pTexture);
    }
    return pSet;
}
