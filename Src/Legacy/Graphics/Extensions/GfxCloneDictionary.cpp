#include "Legacy/Graphics/Extensions/GfxClone.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr std::uint32_t GfxCloneDictionaryHint = 0x30022;
constexpr std::uint32_t GfxCloneScratchHint = 0x10124;
constexpr std::uint32_t GfxCloneMaxElements = 0x100000;

GfxCloneElement* GfxCloneElementAt(const GfxCloneDictionary* a_pDictionary, std::int32_t a_iElement)
{
    return a_pDictionary && a_iElement >= 0 && std::uint32_t(a_iElement) < a_pDictionary->m_uCount
               ? &a_pDictionary->m_pElements[a_iElement]
               : nullptr;
}

// A frame the dictionary made for one copied atomic: no parent, no children.
bool GfxCloneOwnFrame(const GfxFrame* a_pFrame)
{
    return a_pFrame && !a_pFrame->m_oObject.m_pParent && !a_pFrame->m_pChild;
}

void GfxCloneDropFrame(GfxAtomic* a_pAtomic)
{
    GfxFrame* pFrame = GfxAtomicGetFrame(a_pAtomic);
    GfxObjectUnlinkFromFrame(&a_pAtomic->m_oHead);
    GfxAtomicMarkWorldSphere(a_pAtomic);
    a_pAtomic->m_oHead.m_oObject.m_pParent = nullptr;
    GfxFrameDestroy(pFrame);
}

std::uint32_t GfxCloneAtomicChunkSize(const GfxAtomic* a_pAtomic)
{
    const std::uint32_t uAtomic = GfxAtomicStreamGetSize(a_pAtomic, false);
    return uAtomic && uAtomic <= UINT32_MAX - 12 ? 12 + uAtomic : 0; // 0: no size
}

// The atomics a dictionary holds when a size or write of it begins, walked
// while their size and write callbacks run: each is guarded, and so is the
// dictionary (a_rAlive sized by GfxCloneHeldCount, a_rDictionary on the
// dictionary's life, both the caller's). Before an atomic is visited, Holds() tells that the dictionary
// stands, the atomic stands and its slot still holds it; after the walk,
// Unchanged() that the slots hold just what they held at the start (none
// cleared, destroyed, replaced or filled since). Either failing means the
// size or the slot masks worked out at the start no longer describe the
// dictionary.
class CGfxCloneHeld
{
public:
    CGfxCloneHeld(const GfxCloneDictionary* a_pDictionary, oCLifeGuardArray& a_rAlive, const oCLifeGuard& a_rDictionary)
        : m_pDictionary(a_pDictionary), m_uCount(a_rAlive.Count()), m_oAlive(a_rAlive),
          m_pAtomics(m_uCount ? new const GfxAtomic*[m_uCount] : nullptr), m_oDictionary(a_rDictionary)
    {
        std::uint32_t u = 0;
        for (std::uint32_t e = 0; e < a_pDictionary->m_uCount; ++e)
            for (const GfxAtomic* pAtomic : a_pDictionary->m_pElements[e].m_apAtomics)
                if (pAtomic && u < m_uCount)
                {
                    m_oAlive.Guard(u, pAtomic->m_oLife);
                    m_pAtomics[u++] = pAtomic;
                }
    }
    [[nodiscard]] bool DictionaryAlive() const { return m_oDictionary.IsAlive(); }
    // Atomic a_uIndex (in element then slot order) of the start.
    [[nodiscard]] bool Holds(std::uint32_t a_uIndex, std::uint32_t a_uElement, std::int32_t a_iSlot) const
    {
        return m_oDictionary.IsAlive() && a_uIndex < m_uCount && m_oAlive.IsAlive(a_uIndex)
               && m_pDictionary->m_pElements[a_uElement].m_apAtomics[a_iSlot] == m_pAtomics[a_uIndex];
    }
    [[nodiscard]] bool Unchanged() const
    {
        if (!m_oDictionary.IsAlive())
            return false;
        std::uint32_t u = 0;
        for (std::uint32_t e = 0; e < m_pDictionary->m_uCount; ++e)
            for (std::int32_t s = 0; s < GfxCloneSlots; ++s)
                if (m_pDictionary->m_pElements[e].m_apAtomics[s])
                {
                    if (!Holds(u, e, s))
                        return false;
                    ++u;
                }
        return u == m_uCount;
    }

    static std::uint32_t GfxCloneHeldCount(const GfxCloneDictionary* a_pDictionary)
    {
        std::uint32_t uCount = 0;
        for (std::uint32_t e = 0; e < a_pDictionary->m_uCount; ++e)
            uCount += std::uint32_t(GfxCloneElementCountAtomics(&a_pDictionary->m_pElements[e]));
        return uCount;
    }

private:
    const GfxCloneDictionary* m_pDictionary;
    std::uint32_t m_uCount;
    oCLifeGuardArray& m_oAlive;
    std::unique_ptr<const GfxAtomic*[]> m_pAtomics;
    const oCLifeGuard& m_oDictionary;
};

// 0 when an atomic gives no size (a size callback ended it), a size callback
// changed the atomics the dictionary holds or destroyed it, or the sum would
// not fit 32 bits.
std::uint32_t GfxCloneDictionaryStructSize(const GfxCloneDictionary* a_pDictionary)
{
    oCLifeGuardArray oAlive(CGfxCloneHeld::GfxCloneHeldCount(a_pDictionary));
    const oCLifeGuard oDictionary(a_pDictionary->m_oLife);
    const CGfxCloneHeld oHeld(a_pDictionary, oAlive, oDictionary);
    const std::uint32_t uElements = a_pDictionary->m_uCount;
    std::uint64_t uSize = 8 + 8 * std::uint64_t(uElements);
    std::uint32_t uAt = 0;
    for (std::uint32_t e = 0; e < uElements; ++e)
        for (std::int32_t s = 0; s < GfxCloneSlots; ++s)
        {
            if (!oHeld.DictionaryAlive())
                return 0;
            const GfxCloneElement& rElement = a_pDictionary->m_pElements[e];
            const GfxAtomic* pAtomic = rElement.m_apAtomics[s];
            if (!pAtomic)
                continue;
            if (!oHeld.Holds(uAt++, e, s))
                return 0;
            const std::uint32_t uKindWord = rElement.m_uKind == GfxCloneKindNode ? 4 : 0;
            const std::uint32_t uAtomic = GfxCloneAtomicChunkSize(pAtomic);
            if (!uAtomic)
                return 0;
            uSize += uAtomic + uKindWord;
            if (uSize > UINT32_MAX - 12)
                return 0;
        }
    return oHeld.Unchanged() ? std::uint32_t(uSize) : 0;
}
} // namespace

GfxCloneDictionary* GfxCloneDictionaryCreate(std::uint32_t a_uCount)
{
    if (a_uCount > GfxCloneMaxElements)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    const std::size_t uSize = sizeof(GfxCloneDictionary) + a_uCount * (sizeof(GfxCloneElement) + sizeof(std::int32_t));
    auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(uSize, GfxCloneDictionaryHint));
    if (!pBlock)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(pBlock, 0, uSize);
    auto* pDictionary = reinterpret_cast<GfxCloneDictionary*>(pBlock);
    pDictionary->m_uCount = a_uCount;
    pDictionary->m_pElements = reinterpret_cast<GfxCloneElement*>(pBlock + sizeof(GfxCloneDictionary));
    pDictionary->m_piListPositions = reinterpret_cast<std::int32_t*>(pDictionary->m_pElements + a_uCount);
    new (&pDictionary->m_oLife) oCLifeAnchor;
    return pDictionary;
}

int GfxCloneDictionaryDestroy(GfxCloneDictionary* a_pDictionary)
{
    if (!a_pDictionary)
        return 1;
    if (a_pDictionary->m_bTornDown)
        return 0;
    // Torn down from here: an atomic's destructor run by the clear below that
    // destroys the dictionary again does nothing, and one that stores a copy
    // is refused (nothing would free it).
    a_pDictionary->m_bTornDown = true;
    a_pDictionary->m_oLife.Invalidate();
    // The copies held now are each guarded: one a destructor destroyed (or
    // rebuilt in its storage) or whose slot it cleared is passed over.
    struct SHeld
    {
        std::uint32_t m_uElement;
        std::int32_t m_iSlot;
        const GfxAtomic* m_pAtomic;
    };
    const std::uint32_t uHeld = CGfxCloneHeld::GfxCloneHeldCount(a_pDictionary);
    oCLifeGuardArray oAlive(uHeld);
    std::unique_ptr<SHeld[]> pHeld(uHeld ? new SHeld[uHeld] : nullptr);
    std::uint32_t u = 0;
    for (std::uint32_t e = 0; e < a_pDictionary->m_uCount; ++e)
        for (std::int32_t s = 0; s < GfxCloneSlots; ++s)
            if (const GfxAtomic* pAtomic = a_pDictionary->m_pElements[e].m_apAtomics[s]; pAtomic && u < uHeld)
            {
                oAlive.Guard(u, pAtomic->m_oLife);
                pHeld[u++] = {e, s, pAtomic};
            }
    for (std::uint32_t i = 0; i < u; ++i)
    {
        GfxCloneElement& rElement = a_pDictionary->m_pElements[pHeld[i].m_uElement];
        if (!oAlive.IsAlive(i))
        {
            if (rElement.m_apAtomics[pHeld[i].m_iSlot] == pHeld[i].m_pAtomic)
                rElement.m_apAtomics[pHeld[i].m_iSlot] = nullptr; // gone already: not destroyed again
            continue;
        }
        if (rElement.m_apAtomics[pHeld[i].m_iSlot] == pHeld[i].m_pAtomic)
            GfxCloneElementClearSlot(&rElement, pHeld[i].m_iSlot);
    }
    for (std::uint32_t e = 0; e < a_pDictionary->m_uCount; ++e)
        a_pDictionary->m_pElements[e].m_uKind = 0;
    a_pDictionary->m_oLife.~oCLifeAnchor();
    GfxFree(a_pDictionary);
    return 1;
}

GfxCloneDictionary* GfxCloneDictionaryClear(GfxCloneDictionary* a_pDictionary)
{
    for (std::uint32_t e = 0; e < a_pDictionary->m_uCount; ++e)
        GfxCloneElementClear(&a_pDictionary->m_pElements[e]);
    return a_pDictionary;
}

std::uint32_t GfxCloneDictionaryGetCount(const GfxCloneDictionary* a_pDictionary)
{
    return a_pDictionary->m_uCount;
}

GfxCloneDictionary* GfxCloneElementSetAtomic(GfxCloneDictionary* a_pDictionary, GfxAtomic* a_pSource, std::uint32_t a_uKind,
                                             std::int32_t a_iSlot, std::int32_t a_iElement)
{
    GfxCloneElement* pElement = GfxCloneElementAt(a_pDictionary, a_iElement);
    if (!pElement || a_iSlot < 0 || a_iSlot >= GfxCloneSlots || a_pDictionary->m_bTornDown)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    GfxCloneElementClearSlot(pElement, a_iSlot);
    if (!a_pSource)
        return a_pDictionary;
    GfxAtomic* pCopy = GfxAtomicClone(a_pSource);
    if (!pCopy)
        return nullptr;
    pCopy->m_pfnRender = nullptr;
    if (a_uKind == GfxCloneKindNode)
    {
        GfxFrame* pFrame = GfxFrameCreate();
        if (!pFrame)
        {
            GfxAtomicDestroy(pCopy);
            return nullptr;
        }
        GfxFrameSetNodeId(pFrame, GfxFrameGetNodeId(GfxAtomicGetFrame(a_pSource)));
        GfxCloneAtomicSetFrame(pCopy, pFrame);
    }
    if (a_iSlot >= 5)
        pCopy->m_pPipeline = nullptr;
    pElement->m_apAtomics[a_iSlot] = pCopy;
    pElement->m_uKind = a_uKind;
    return a_pDictionary;
}

GfxCloneDictionary* GfxCloneElementSetFirstAtomic(GfxAtomic* a_pSource, GfxCloneDictionary* a_pDictionary, std::uint32_t a_uKind,
                                                  std::int32_t a_iElement)
{
    return GfxCloneElementSetAtomic(a_pDictionary, a_pSource, a_uKind, 0, a_iElement);
}

GfxAtomic* GfxCloneElementGetAtomic(const GfxCloneDictionary* a_pDictionary, std::int32_t a_iSlot, std::int32_t a_iElement)
{
    const GfxCloneElement* pElement = GfxCloneElementAt(a_pDictionary, a_iElement);
    return pElement && a_iSlot >= 0 && a_iSlot < GfxCloneSlots ? pElement->m_apAtomics[a_iSlot] : nullptr;
}

GfxCloneElement* GfxCloneElementClearSlot(GfxCloneElement* a_pElement, std::int32_t a_iSlot)
{
    GfxAtomic* pAtomic = a_pElement->m_apAtomics[a_iSlot];
    if (!pAtomic)
        return a_pElement;
    // Emptied before the copy goes: its destructor that clears the slot again
    // finds nothing to destroy.
    a_pElement->m_apAtomics[a_iSlot] = nullptr;
    // The copy's own frame goes with it, also after the element's kind changed.
    if (GfxCloneOwnFrame(GfxAtomicGetFrame(pAtomic)))
        GfxCloneDropFrame(pAtomic);
    GfxAtomicDestroy(pAtomic);
    return a_pElement;
}

GfxCloneElement* GfxCloneElementClear(GfxCloneElement* a_pElement)
{
    for (std::int32_t s = 0; s < GfxCloneSlots; ++s)
        GfxCloneElementClearSlot(a_pElement, s);
    a_pElement->m_uKind = 0;
    return a_pElement;
}

std::int32_t GfxCloneElementCountAtomics(const GfxCloneElement* a_pElement)
{
    std::int32_t iCount = 0;
    for (const GfxAtomic* pAtomic : a_pElement->m_apAtomics)
        iCount += pAtomic ? 1 : 0;
    return iCount;
}

GfxAtomic* GfxCloneAtomicSetFrame(GfxAtomic* a_pAtomic, GfxFrame* a_pFrame)
{
    GfxObjectUnlinkFromFrame(&a_pAtomic->m_oHead);
    a_pAtomic->m_oHead.m_oObject.m_pParent = a_pFrame ? &a_pFrame->m_oObject : nullptr;
    if (a_pFrame)
    {
        GfxLink* pHead = &a_pFrame->m_oObjects;
        GfxLink* pLink = &a_pAtomic->m_oHead.m_oLink;
        pLink->m_pNext = pHead->m_pNext;
        pLink->m_pPrev = pHead;
        pHead->m_pNext->m_pPrev = pLink;
        pHead->m_pNext = pLink;
    }
    GfxAtomicMarkWorldSphere(a_pAtomic);
    return a_pAtomic;
}

// --- Chunk ----------------------------------------------------------------------------------------

std::uint32_t GfxCloneDictionaryStreamSize(const GfxCloneDictionary* a_pDictionary)
{
    const std::uint32_t uStruct = GfxCloneDictionaryStructSize(a_pDictionary);
    return uStruct ? uStruct + 12 : 0;
}

// The masks and the size are the atomics held at the start: a callback of an
// atomic's size or write that clears, destroys, replaces or fills a slot, or
// destroys the dictionary, fails the write (E_GFX_WRITE), nothing of a
// destroyed dictionary touched after, so no chunk is answered as written
// whose masks lie about the atomics that follow them.
const GfxCloneDictionary* GfxCloneDictionaryStreamWrite(const GfxCloneDictionary* a_pDictionary, GfxStream* a_pStream)
{
    const std::uint32_t uStruct = GfxCloneDictionaryStructSize(a_pDictionary);
    if (!uStruct)
        return nullptr;
    oCLifeGuardArray oAlive(CGfxCloneHeld::GfxCloneHeldCount(a_pDictionary));
    const oCLifeGuard oDictionary(a_pDictionary->m_oLife);
    const CGfxCloneHeld oHeld(a_pDictionary, oAlive, oDictionary);
    const std::uint32_t auHeader[2] = {a_pDictionary->m_uCount, std::uint32_t(GfxCloneSlots)};
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkCloneDictionary, uStruct + 12, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, uStruct, GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auHeader, 8))
        return nullptr;
    const std::uint32_t uElements = auHeader[0];
    for (std::uint32_t e = 0; e < uElements; ++e)
    {
        std::uint32_t uMask = 0;
        for (std::int32_t s = 0; s < GfxCloneSlots; ++s)
            uMask |= a_pDictionary->m_pElements[e].m_apAtomics[s] ? 1u << s : 0u;
        if (!GfxStreamWriteWords(a_pStream, &uMask, 4))
            return nullptr;
    }
    const auto Changed = [] {
        GfxErrorSetCode(E_GFX_WRITE);
        return nullptr;
    };
    std::uint32_t uAt = 0;
    for (std::uint32_t e = 0; e < uElements; ++e)
    {
        if (!oHeld.DictionaryAlive())
            return Changed();
        if (!GfxStreamWriteWords(a_pStream, &a_pDictionary->m_pElements[e].m_uKind, 4))
            return nullptr;
        for (std::int32_t s = 0; s < GfxCloneSlots; ++s)
        {
            if (!oHeld.DictionaryAlive())
                return Changed();
            const GfxCloneElement& rElement = a_pDictionary->m_pElements[e];
            const GfxAtomic* pAtomic = rElement.m_apAtomics[s];
            if (!pAtomic)
                continue;
            if (!oHeld.Holds(uAt++, e, s))
                return Changed();
            const bool bNode = rElement.m_uKind == GfxCloneKindNode;
            if (!GfxAtomicStreamWriteAlone(pAtomic, a_pStream))
                return oHeld.DictionaryAlive() ? nullptr : Changed();
            if (bNode)
            {
                if (!oHeld.Holds(uAt - 1, e, s))
                    return Changed();
                const std::int32_t iNode = GfxFrameGetNodeId(GfxAtomicGetFrame(pAtomic));
                if (!GfxStreamWriteWords(a_pStream, &iNode, 4))
                    return nullptr;
            }
        }
    }
    return oHeld.Unchanged() ? a_pDictionary : Changed();
}

GfxCloneDictionary* GfxCloneDictionaryStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uLength = 0;
    std::uint32_t auHeader[2];
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
        return nullptr;
    if (!GfxStreamReadExact(a_pStream, auHeader, 8))
        return nullptr;
    // Each element stores at least its mask and kind words, inside the struct and the stream.
    if (uLength < 8 || auHeader[0] > (uLength - 8) / 8 || std::uint64_t(auHeader[0]) * 8 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxCloneDictionary* pDictionary = GfxCloneDictionaryCreate(auHeader[0]);
    if (!pDictionary)
        return nullptr;
    auto* puMasks = static_cast<std::uint32_t*>(GfxMalloc(std::size_t(auHeader[0]) * 4 + 4, GfxCloneScratchHint));
    if (!puMasks)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        GfxCloneDictionaryDestroy(pDictionary);
        return nullptr;
    }
    if (!GfxStreamReadExact(a_pStream, puMasks, auHeader[0] * 4))
    {
        GfxFree(puMasks);
        return pDictionary;
    }
    // A read that fails ends the reading; what was built so far stays.
    bool bReading = true;
    for (std::uint32_t e = 0; bReading && e < auHeader[0]; ++e)
    {
        std::uint32_t uKind = 0;
        if (!GfxStreamReadExact(a_pStream, &uKind, 4))
            break;
        pDictionary->m_pElements[e].m_uKind = uKind;
        for (std::int32_t s = 0; bReading && s < GfxCloneSlots; ++s)
        {
            if (!(puMasks[e] & (1u << s)))
                continue;
            GfxAtomic* pAtomic = GfxStreamFindChunk(a_pStream, GfxChunkAtomic, nullptr, nullptr)
                                     ? GfxAtomicStreamRead(a_pStream, nullptr, nullptr)
                                     : nullptr;
            if (!pAtomic)
            {
                bReading = false;
                break;
            }
            GfxFrame* pFrame = nullptr;
            if (uKind == GfxCloneKindNode)
            {
                std::int32_t iNode = -1;
                pFrame = GfxStreamReadExact(a_pStream, &iNode, 4) ? GfxFrameCreate() : nullptr;
                if (!pFrame)
                {
                    GfxAtomicDestroy(pAtomic);
                    bReading = false;
                    break;
                }
                GfxFrameSetNodeId(pFrame, iNode);
                GfxAtomicSetFrame(pAtomic, pFrame);
                GfxFrameMarkDirty(pFrame);
            }
            GfxAtomicMarkWorldSphere(pAtomic);
            if (!GfxCloneElementSetAtomic(pDictionary, pAtomic, uKind, s, std::int32_t(e)))
                bReading = false;
            GfxAtomicSetFrame(pAtomic, nullptr);
            GfxAtomicDestroy(pAtomic);
            GfxFrameDestroy(pFrame);
        }
    }
    GfxFree(puMasks);
    return pDictionary;
}
