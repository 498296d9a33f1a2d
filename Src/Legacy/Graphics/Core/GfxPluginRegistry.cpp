#include "Legacy/Graphics/Core/GfxPluginRegistry.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstring>
#include <optional>

namespace
{
GfxFreeList s_oGfxPluginEntryRecord;
GfxFreeList* s_pGfxPluginEntries = nullptr;
std::uint32_t s_uGfxPluginEntriesPerBlock = 64;
std::uint32_t s_uGfxPluginPrealloc = 1;
// Every registry that received a registration, so that closing can reset them.
GfxPluginRegistry** s_ppGfxRegistries = nullptr;
std::uint32_t s_uGfxRegistryCount = 0;
// Ends when the registry system closes: every entry is freed then.
oCLifeAnchor s_oGfxPluginEntries;
// The stream walks under way (read, write, size), and the stream's own mark.
std::int32_t s_iGfxStreamWalks = 0;
class CGfxStreamWalkMark
{
public:
    explicit CGfxStreamWalkMark(GfxStream* a_pStream) : m_pStream(a_pStream)
    {
        ++s_iGfxStreamWalks;
        if (m_pStream)
            ++m_pStream->m_iWalks;
    }
    ~CGfxStreamWalkMark()
    {
        --s_iGfxStreamWalks;
        if (m_pStream)
            --m_pStream->m_iWalks;
    }
    CGfxStreamWalkMark(const CGfxStreamWalkMark&) = delete;
    CGfxStreamWalkMark& operator=(const CGfxStreamWalkMark&) = delete;

private:
    GfxStream* m_pStream;
};

void* GfxPluginDefaultConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    return a_pObject;
}
void* GfxPluginDefaultCopy(void* a_pDest, const void*, std::int32_t, std::int32_t)
{
    return a_pDest;
}

// The entry of the id, up to a_pLast when it is given.
GfxPluginEntry* GfxPluginFind(const GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, const GfxPluginEntry* a_pLast = nullptr)
{
    for (GfxPluginEntry* pEntry = a_pRegistry->m_pFirst; pEntry; pEntry = pEntry->m_pNext)
    {
        if (pEntry->m_uId == a_uId)
            return pEntry;
        if (pEntry == a_pLast)
            break;
    }
    return nullptr;
}

bool GfxRegistryRemember(GfxPluginRegistry* a_pRegistry)
{
    for (std::uint32_t i = 0; i < s_uGfxRegistryCount; ++i)
        if (s_ppGfxRegistries[i] == a_pRegistry)
            return true;
    auto** ppList =
        static_cast<GfxPluginRegistry**>(GfxMalloc(sizeof(GfxPluginRegistry*) * (s_uGfxRegistryCount + 1), GfxHintGlobal));
    if (!ppList)
        return false;
    if (s_uGfxRegistryCount)
        std::memcpy(ppList, s_ppGfxRegistries, sizeof(GfxPluginRegistry*) * s_uGfxRegistryCount);
    ppList[s_uGfxRegistryCount++] = a_pRegistry;
    GfxFree(s_ppGfxRegistries);
    s_ppGfxRegistries = ppList;
    return true;
}
} // namespace

std::int32_t GfxRegistryRegisterExtension(GfxPluginRegistry* a_pRegistry, std::int32_t a_iSize, std::uint32_t a_uId,
                                          GfxPluginConstructFn a_pfnConstruct, GfxPluginConstructFn a_pfnDestruct,
                                          GfxPluginCopyFn a_pfnCopy)
{
    if (!s_pGfxPluginEntries || !a_pRegistry || a_iSize < 0 || a_iSize > 0x10000000)
        return -1;
    if (GfxEngineGetOpenCount() != 0)
    {
        GfxErrorSetCode(E_GFX_PLUGININIT);
        return -1;
    }
    if (!GfxRegistryRemember(a_pRegistry))
        return -1;
    if (GfxPluginEntry* pExisting = GfxPluginFind(a_pRegistry, a_uId))
    {
        GfxErrorSetCode(E_GFX_PLUGININIT);
        return pExisting->m_iOffset;
    }
    // Slots that hold pointers (sizes that are multiples of 8) start 8-aligned.
    std::int32_t iOffset = a_pRegistry->m_iSize;
    if (a_iSize > 0 && a_iSize % 8 == 0)
        iOffset = (iOffset + 7) & ~7;
    const std::int32_t iNewSize = iOffset + ((a_iSize + 3) & ~3);
    if (a_pRegistry->m_iMaxSize && iNewSize > a_pRegistry->m_iMaxSize)
        return -1;
    auto* pEntry = static_cast<GfxPluginEntry*>(GfxFreeListAlloc(s_pGfxPluginEntries, GfxHintGlobal));
    if (!pEntry)
        return -1;
    pEntry->m_iOffset = iOffset;
    pEntry->m_iSize = a_iSize;
    pEntry->m_uId = a_uId;
    pEntry->m_pfnRead = nullptr;
    pEntry->m_pfnWrite = nullptr;
    pEntry->m_pfnStreamSize = nullptr;
    pEntry->m_pfnAlways = nullptr;
    pEntry->m_pfnRights = nullptr;
    pEntry->m_pfnConstruct = a_pfnConstruct ? a_pfnConstruct : &GfxPluginDefaultConstruct;
    pEntry->m_pfnDestruct = a_pfnDestruct ? a_pfnDestruct : &GfxPluginDefaultConstruct;
    pEntry->m_pfnCopy = a_pfnCopy ? a_pfnCopy : &GfxPluginDefaultCopy;
    pEntry->m_pRegistry = a_pRegistry;
    pEntry->m_pNext = nullptr;
    pEntry->m_pPrev = a_pRegistry->m_pLast;
    if (a_pRegistry->m_pLast)
        a_pRegistry->m_pLast->m_pNext = pEntry;
    else
        a_pRegistry->m_pFirst = pEntry;
    a_pRegistry->m_pLast = pEntry;
    a_pRegistry->m_iSize = iNewSize;
    return iOffset;
}

std::int32_t GfxRegistrySetStreamCallbacks(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                           GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize)
{
    GfxPluginEntry* pEntry = GfxPluginFind(a_pRegistry, a_uId);
    if (!pEntry)
        return -1;
    pEntry->m_pfnRead = a_pfnRead;
    pEntry->m_pfnWrite = a_pfnWrite;
    pEntry->m_pfnStreamSize = a_pfnSize;
    return pEntry->m_iOffset;
}

std::int32_t GfxRegistrySetAlwaysCallback(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    GfxPluginEntry* pEntry = GfxPluginFind(a_pRegistry, a_uId);
    if (!pEntry)
        return -1;
    pEntry->m_pfnAlways = a_pfnAlways;
    return pEntry->m_iOffset;
}

std::int32_t GfxRegistrySetRightsCallback(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights)
{
    GfxPluginEntry* pEntry = GfxPluginFind(a_pRegistry, a_uId);
    if (!pEntry)
        return -1;
    pEntry->m_pfnRights = a_pfnRights;
    return pEntry->m_iOffset;
}

std::int32_t GfxRegistryGetOffset(const GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId)
{
    const GfxPluginEntry* pEntry = GfxPluginFind(a_pRegistry, a_uId);
    return pEntry ? pEntry->m_iOffset : -1;
}

GfxPluginRegistry* GfxRegistryConstruct(GfxPluginRegistry* a_pRegistry, void* a_pObject, const oCLifeAnchor* a_pLife)
{
    // The entries present at the start, first first: the object's storage
    // holds their slots only, so one a constructor registers (while no engine
    // instance is open) is not called. A constructor that closes the
    // registry system (every entry freed) or ends the object (with its anchor
    // given) ends the walk: null, nothing more is called.
    const oCLifeGuard oEntries(s_oGfxPluginEntries);
    std::optional<oCLifeGuard> oObject;
    if (a_pLife)
        oObject.emplace(*a_pLife);
    const auto bGone = [&oEntries, &oObject] { return !oEntries.IsAlive() || (oObject && !oObject->IsAlive()); };
    GfxPluginEntry* const pLast = a_pRegistry->m_pLast;
    for (GfxPluginEntry* pEntry = a_pRegistry->m_pFirst; pEntry; pEntry = pEntry->m_pNext)
    {
        const bool bBuilt = pEntry->m_pfnConstruct(a_pObject, pEntry->m_iOffset, pEntry->m_iSize) != nullptr;
        if (bGone())
            return nullptr;
        if (!bBuilt)
        {
            for (GfxPluginEntry* pDone = pEntry->m_pPrev; pDone; pDone = pDone->m_pPrev)
            {
                pDone->m_pfnDestruct(a_pObject, pDone->m_iOffset, pDone->m_iSize);
                if (bGone())
                    break;
            }
            return nullptr;
        }
        if (pEntry == pLast)
            break;
    }
    return a_pRegistry;
}

GfxPluginRegistry* GfxRegistryDestruct(GfxPluginRegistry* a_pRegistry, void* a_pObject, const oCLifeAnchor* a_pLife)
{
    // The entries, last first. They are fixed while an engine instance is
    // open; a destructor run while none is (an object destroyed after the
    // engine closed) may register entries, which come after the last one and
    // wait, or close the registry system, which frees every entry: the walk
    // ends there, also when the system was opened again meanwhile. With the
    // object's anchor given, a destructor that frees the object ends it too.
    const oCLifeGuard oEntries(s_oGfxPluginEntries);
    std::optional<oCLifeGuard> oObject;
    if (a_pLife)
        oObject.emplace(*a_pLife);
    for (GfxPluginEntry* pEntry = a_pRegistry->m_pLast; pEntry; pEntry = pEntry->m_pPrev)
    {
        pEntry->m_pfnDestruct(a_pObject, pEntry->m_iOffset, pEntry->m_iSize);
        if (!oEntries.IsAlive() || (oObject && !oObject->IsAlive()))
            break;
    }
    return a_pRegistry;
}

GfxPluginRegistry* GfxRegistryCopy(GfxPluginRegistry* a_pRegistry, void* a_pDest, const void* a_pSource,
                                   const oCLifeAnchor* a_pDestLife, const oCLifeAnchor* a_pSourceLife)
{
    // The entries present at the start, first first: the objects' storage
    // holds their slots only, so one a callback registers (while no engine
    // instance is open) is not called. A callback that closes the registry
    // system (every entry freed) or ends one of the objects ends the copy.
    const oCLifeGuard oEntries(s_oGfxPluginEntries);
    std::optional<oCLifeGuard> oDest, oSource;
    if (a_pDestLife)
        oDest.emplace(*a_pDestLife);
    if (a_pSourceLife)
        oSource.emplace(*a_pSourceLife);
    GfxPluginEntry* const pLast = a_pRegistry->m_pLast;
    for (GfxPluginEntry* pEntry = a_pRegistry->m_pFirst; pEntry; pEntry = pEntry->m_pNext)
    {
        const bool bCopied = pEntry->m_pfnCopy(a_pDest, a_pSource, pEntry->m_iOffset, pEntry->m_iSize) != nullptr;
        if (!bCopied || !oEntries.IsAlive() || (oDest && !oDest->IsAlive()) || (oSource && !oSource->IsAlive()))
            return nullptr;
        if (pEntry == pLast)
            break;
    }
    return a_pRegistry;
}

std::int32_t GfxRegistryGetChunkSize(const GfxPluginRegistry* a_pRegistry, const void* a_pObject, const oCLifeAnchor* a_pLife)
{
    // The entries present at the start; a size callback that closes the
    // registry system or ends the object ends the walk: no size then. The sum
    // is kept in 64 bits and refused once it passes what the answer holds.
    const CGfxStreamWalkMark oWalk(nullptr);
    const oCLifeGuard oEntries(s_oGfxPluginEntries);
    std::optional<oCLifeGuard> oObject;
    if (a_pLife)
        oObject.emplace(*a_pLife);
    std::int64_t iTotal = 0;
    const GfxPluginEntry* const pLast = a_pRegistry->m_pLast;
    for (const GfxPluginEntry* pEntry = a_pRegistry->m_pFirst; pEntry; pEntry = pEntry->m_pNext)
    {
        if (pEntry->m_pfnStreamSize)
        {
            const std::int32_t iSize = pEntry->m_pfnStreamSize(a_pObject, pEntry->m_iOffset, pEntry->m_iSize);
            if (!oEntries.IsAlive() || (oObject && !oObject->IsAlive()))
                return GfxRegistryChunkSizeFailed;
            if (iSize > 0)
                iTotal += std::int64_t(iSize) + 12;
            if (iTotal > INT32_MAX)
            {
                GfxErrorSetCode(E_GFX_WRITE);
                return GfxRegistryChunkSizeFailed;
            }
        }
        if (pEntry == pLast)
            break;
    }
    return std::int32_t(iTotal);
}

GfxPluginRegistry* GfxRegistryWriteChunk(GfxPluginRegistry* a_pRegistry, GfxStream* a_pStream, const void* a_pObject,
                                         const oCLifeAnchor* a_pLife)
{
    // The entries present at the start, first first; a callback that closes
    // the registry system or ends the object ends the write: null.
    const CGfxStreamWalkMark oWalk(a_pStream);
    const oCLifeGuard oEntries(s_oGfxPluginEntries);
    std::optional<oCLifeGuard> oObject;
    if (a_pLife)
        oObject.emplace(*a_pLife);
    const auto bGone = [&oEntries, &oObject] { return !oEntries.IsAlive() || (oObject && !oObject->IsAlive()); };
    GfxPluginEntry* const pLast = a_pRegistry->m_pLast;
    const std::int32_t iTotal = GfxRegistryGetChunkSize(a_pRegistry, a_pObject, a_pLife);
    if (iTotal == GfxRegistryChunkSizeFailed || bGone()
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkExtension, std::uint32_t(iTotal), GfxLibraryVersion))
        return nullptr;
    for (GfxPluginEntry* pEntry = a_pRegistry->m_pFirst; pEntry; pEntry = pEntry->m_pNext)
    {
        if (pEntry->m_pfnStreamSize && pEntry->m_pfnWrite)
        {
            const std::int32_t iSize = pEntry->m_pfnStreamSize(a_pObject, pEntry->m_iOffset, pEntry->m_iSize);
            if (bGone())
                return nullptr;
            if (iSize > 0)
            {
                if (!GfxStreamWriteChunkHeader(a_pStream, pEntry->m_uId, std::uint32_t(iSize), GfxLibraryVersion)
                    || !pEntry->m_pfnWrite(a_pStream, iSize, const_cast<void*>(a_pObject), pEntry->m_iOffset, pEntry->m_iSize)
                    || bGone())
                    return nullptr;
            }
        }
        if (pEntry == pLast)
            break;
    }
    return a_pRegistry;
}

GfxPluginRegistry* GfxRegistryReadChunk(GfxPluginRegistry* a_pRegistry, GfxStream* a_pStream, void* a_pObject,
                                        const oCLifeAnchor* a_pLife)
{
    // The entries present at the start: each sub-chunk goes to the one of its
    // id among them (the object has no storage for the slot of one a callback
    // registers), then their always callbacks, first first. A callback that
    // closes the registry system or ends the object ends the read: null.
    GfxPluginEntry* const pLast = a_pRegistry->m_pLast;
    const CGfxStreamWalkMark oWalk(a_pStream);
    const oCLifeGuard oEntries(s_oGfxPluginEntries);
    std::optional<oCLifeGuard> oObject;
    if (a_pLife)
        oObject.emplace(*a_pLife);
    const auto bGone = [&oEntries, &oObject] { return !oEntries.IsAlive() || (oObject && !oObject->IsAlive()); };
    std::uint32_t uLength = 0;
    std::uint32_t uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkExtension, &uLength, &uVersion))
        return nullptr;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return nullptr;
    }
    while (uLength != 0)
    {
        std::uint32_t uType = 0;
        std::uint32_t uSubLength = 0;
        if (uLength < 12 || !GfxStreamReadChunkHeader(a_pStream, &uType, &uSubLength, nullptr, nullptr))
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
        uLength -= 12;
        if (uSubLength > uLength || uSubLength > 0x7FFFFFFFu)
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
        const GfxPluginEntry* pEntry = GfxPluginFind(a_pRegistry, uType, pLast);
        if (pEntry && pEntry->m_pfnRead)
        {
            const std::uint64_t uStart = a_pStream->m_uConsumed;
            if (!pEntry->m_pfnRead(a_pStream, std::int32_t(uSubLength), a_pObject, pEntry->m_iOffset, pEntry->m_iSize)
                || bGone())
                return nullptr;
            const std::uint64_t uUsed = a_pStream->m_uConsumed - uStart;
            if (uUsed > uSubLength)
            {
                GfxErrorSetCode(E_GFX_READ);
                return nullptr;
            }
            if (uUsed < uSubLength && !GfxStreamSkip(a_pStream, std::uint32_t(uSubLength - uUsed)))
                return nullptr;
        }
        else if (!GfxStreamSkip(a_pStream, uSubLength))
            return nullptr;
        uLength -= uSubLength;
    }
    for (GfxPluginEntry* pEntry = a_pRegistry->m_pFirst; pEntry; pEntry = pEntry->m_pNext)
    {
        if (pEntry->m_pfnAlways && (!pEntry->m_pfnAlways(a_pObject, pEntry->m_iOffset, pEntry->m_iSize) || bGone()))
            return nullptr;
        if (pEntry == pLast)
            break;
    }
    return a_pRegistry;
}

bool GfxRegistryStreamWalkRunning()
{
    return s_iGfxStreamWalks > 0;
}

int GfxRegistrySkipChunk(GfxStream* a_pStream)
{
    std::uint32_t uLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkExtension, &uLength, nullptr))
        return 0;
    while (uLength != 0)
    {
        std::uint32_t uSubLength = 0;
        if (uLength < 12 || !GfxStreamReadChunkHeader(a_pStream, nullptr, &uSubLength, nullptr, nullptr))
        {
            GfxErrorSetCode(E_GFX_READ);
            return 0;
        }
        uLength -= 12;
        if (uSubLength > uLength)
        {
            GfxErrorSetCode(E_GFX_READ);
            return 0;
        }
        if (!GfxStreamSkip(a_pStream, uSubLength))
            return 0;
        uLength -= uSubLength;
    }
    return 1;
}

GfxPluginRegistry* GfxRegistryInvokeRights(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, void* a_pObject,
                                           std::uint32_t a_uExtraData)
{
    const GfxPluginEntry* pEntry = GfxPluginFind(a_pRegistry, a_uId);
    if (pEntry && pEntry->m_pfnRights && pEntry->m_pfnRights(a_pObject, pEntry->m_iOffset, pEntry->m_iSize, a_uExtraData))
        return a_pRegistry;
    return nullptr;
}

int GfxRegistryReserve(GfxPluginRegistry* a_pRegistry, std::int32_t a_iExtraBytes)
{
    if (a_pRegistry->m_iSize != a_pRegistry->m_iBaseSize || a_iExtraBytes < 0)
        return 0;
    if (a_pRegistry->m_iMaxSize == 0 || a_iExtraBytes < a_pRegistry->m_iMaxSize)
        a_pRegistry->m_iMaxSize = a_pRegistry->m_iBaseSize + a_iExtraBytes;
    a_pRegistry->m_iMaxFixed = 1;
    return 1;
}

void GfxRegistrySystemSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    s_uGfxPluginEntriesPerBlock = a_uEntriesPerBlock ? a_uEntriesPerBlock : 64;
    s_uGfxPluginPrealloc = a_uPrealloc;
}

int GfxRegistrySystemOpen()
{
    s_pGfxPluginEntries = GfxFreeListCreate(sizeof(GfxPluginEntry), s_uGfxPluginEntriesPerBlock, 0, s_uGfxPluginPrealloc,
                                            &s_oGfxPluginEntryRecord, GfxHintGlobal);
    s_ppGfxRegistries = nullptr;
    s_uGfxRegistryCount = 0;
    return s_pGfxPluginEntries ? 1 : 0;
}

int GfxRegistrySystemClose()
{
    s_oGfxPluginEntries.Invalidate(); // destructions under way stop walking the entries
    for (std::uint32_t i = 0; i < s_uGfxRegistryCount; ++i)
    {
        GfxPluginRegistry* pRegistry = s_ppGfxRegistries[i];
        for (GfxPluginEntry* pEntry = pRegistry->m_pFirst; pEntry;)
        {
            GfxPluginEntry* pNext = pEntry->m_pNext;
            GfxFreeListFree(s_pGfxPluginEntries, pEntry);
            pEntry = pNext;
        }
        pRegistry->m_iSize = pRegistry->m_iBaseSize;
        pRegistry->m_pFirst = nullptr;
        pRegistry->m_pLast = nullptr;
    }
    GfxFree(s_ppGfxRegistries);
    s_ppGfxRegistries = nullptr;
    s_uGfxRegistryCount = 0;
    GfxFreeListDestroy(s_pGfxPluginEntries);
    s_pGfxPluginEntries = nullptr;
    return 1;
}
