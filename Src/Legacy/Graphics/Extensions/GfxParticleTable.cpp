/*
 * Keeps property tables in one circular list with a reference count on each, so that equal
 * requests share a table. Requests to create, extend or read a table meet in
 * GfxPropertyTableCreate, which checks the sizes, searches the list and lays out a new block if
 * nothing matches. Releasing the last reference unlinks the table, lets the release hook see it,
 * then frees it. The list, hooks and data version are plain module variables without locking, and
 * reading a stream depends on the version set beforehand.
 */
#include "Legacy/Graphics/Extensions/GfxParticleTable.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"

#include <cstring>
#include <new>
#include <vector>

namespace
{
GfxParticlePropertyTable* s_pGfxTableHead = nullptr; // the newest table; its next is the oldest
GfxPropertyTableHookFn s_pfnGfxTableCreateHook = nullptr;
GfxPropertyTableHookFn s_pfnGfxTableReleaseHook = nullptr;
GfxPropertyTableConversionFn s_pfnGfxTableReadConversion = nullptr;
// The starting 0 counts as older than 3, so a read made before any version is set converts its
// sizes.
std::int32_t s_iGfxParticleDataVersion = 0;

constexpr std::uint32_t GfxParticleTableHint = GfxHintObject | GfxParticleModuleId;
// Tables larger than this are refused (record offsets stay far inside 32 bits).
constexpr std::int32_t GfxPropertyTableMaxCount = 0x10000;
constexpr std::int32_t GfxPropertyMaxSize = 0x1000000;

// Adds in unsigned arithmetic because Create calls this on the first size before range-checking
// it, where a signed sum could overflow. 5 gives 8, and 13 to 16 all give 16.
std::int32_t GfxRoundedSize(std::int32_t a_iSize)
{
    return std::int32_t((std::uint32_t(a_iSize) + 3u) & ~3u);
}

// The in-memory size of a property: emitter tables (whose first property,
// the header, is not the 16-byte particle header) hold pointers in some of
// their properties and are laid out 8-aligned; particle records hold plain
// 32-bit values.
std::int32_t GfxPropertyMemorySize(bool a_bEmitterTable, std::int32_t a_iId, std::int32_t a_iRounded)
{
    return a_bEmitterTable ? GfxEmitterPropertyMemorySize(a_iId, a_iRounded) : a_iRounded;
}

// Compares a_iSize as given with the rounded stored size, so a property declared with 6 bytes is
// matched by 8.
bool GfxTableHas(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iId, std::int32_t a_iSize)
{
    const std::int32_t iIndex = GfxPropertyTableFindIndex(a_pTable, a_iId);
    return iIndex >= 0 && a_pTable->m_piSizes[iIndex] == a_iSize;
}

// The table must be in the list: the walk starts at it and goes round until it reaches its
// predecessor. A table that is its own predecessor was the only one. When the newest goes, its
// predecessor is the next newest, so the head's next is still the oldest.
void GfxTableUnlink(GfxParticlePropertyTable* a_pTable)
{
    GfxParticlePropertyTable* pPrev = a_pTable;
    while (pPrev->m_pNext != a_pTable)
        pPrev = pPrev->m_pNext;
    if (pPrev == a_pTable)
        s_pGfxTableHead = nullptr;
    else
    {
        pPrev->m_pNext = a_pTable->m_pNext;
        if (s_pGfxTableHead == a_pTable)
            s_pGfxTableHead = pPrev;
    }
}

// Callers unlink first, so a release hook that searches the list no longer finds this table, yet
// can still read its arrays. The anchor was built by placement new and needs an explicit
// destructor call; the arrays share the table's block, so one free covers everything.
void GfxTableFree(GfxParticlePropertyTable* a_pTable)
{
    GfxParticleOffsetsForget(a_pTable);
    if (s_pfnGfxTableReleaseHook)
        s_pfnGfxTableReleaseHook(a_pTable);
    a_pTable->m_oLife.~oCLifeAnchor(); // reads standing on the table let go of it
    GfxFree(a_pTable->m_pBlock);
}
} // namespace

GfxParticlePropertyTable* GfxPropertyTableFind(std::int32_t a_iCount, const std::int32_t* a_piIds, const std::int32_t* a_piSizes)
{
    GfxParticlePropertyTable* pFound = nullptr;
    // The visit cannot stop early, so the test on pFound is what keeps the first match.
    GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) {
        if (!pFound && GfxPropertyTableMatches(a_pTable, a_iCount, a_piIds, a_piSizes))
            pFound = a_pTable;
    });
    return pFound;
}

// Order plays no part: ids {0, 1} match a table laid out as {1, 0}. Offsets must therefore be
// taken from the table returned, not worked out from the order of the request.
int GfxPropertyTableMatches(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iCount, const std::int32_t* a_piIds,
                            const std::int32_t* a_piSizes)
{
    if (a_pTable->m_iCount != a_iCount)
        return 0;
    for (std::int32_t i = 0; i < a_iCount; ++i)
        if (!GfxTableHas(a_pTable, a_piIds[i], a_piSizes[i]))
            return 0;
    return 1;
}

GfxParticlePropertyTable* GfxPropertyTableCreate(std::int32_t a_iCount, const std::int32_t* a_piIds, const std::int32_t* a_piSizes)
{
    if (a_iCount < 0 || a_iCount > GfxPropertyTableMaxCount)
        return nullptr;
    // Sizes whose record would not fit 31 bits are refused.
    std::uint32_t uSum = 0;
    // Summed in 64 bits, since many properties that each pass the size limit can together exceed
    // 31 bits.
    std::int64_t iRecord = 0;
    // The count test keeps an empty request from reading a_piSizes[0]. The first property alone
    // decides the layout of the whole table.
    const bool bEmitterTable = a_iCount > 0 && GfxRoundedSize(a_piSizes[0]) != 16;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        if (a_piSizes[i] < 0 || a_piSizes[i] > GfxPropertyMaxSize)
            return nullptr;
        iRecord += GfxPropertyMemorySize(bEmitterTable, a_piIds[i], GfxRoundedSize(a_piSizes[i]));
        uSum += std::uint32_t(a_piIds[i]);
    }
    if (iRecord > 0x7FFFFFF0)
        return nullptr;
    const std::int32_t iSum = std::int32_t(uSum);
    // Mixes the count and the sum of the ids; sizes do not enter, so tables with the same ids and
    // different sizes get the same key. Ids {0, 1} give 48 | 0 | 1024 = 0x430.
    const std::uint32_t uKey = (std::uint32_t(16 * a_iCount + 16) & 0xFFFFu) | std::uint32_t(iSum >> 10) | (uSum << 10);
    if (GfxParticlePropertyTable* pFound = GfxPropertyTableFind(a_iCount, a_piIds, a_piSizes))
    {
        ++pFound->m_iRefCount;
        return pFound;
    }
    // One entry more than the count, because the offsets end with the record size. The five arrays
    // are all given that length and follow the struct in the same block: 3 properties take 5 x 4 x
    // 4 = 80 bytes after it.
    const std::size_t uEntries = std::size_t(a_iCount) + 1;
    void* pBlock = GfxMalloc(sizeof(GfxParticlePropertyTable) + 5 * sizeof(std::int32_t) * uEntries, GfxParticleTableHint);
    if (!pBlock)
        return nullptr;
    auto* pTable = static_cast<GfxParticlePropertyTable*>(pBlock);
    auto* piArrays = reinterpret_cast<std::int32_t*>(pTable + 1);
    pTable->m_pBlock = pBlock;
    pTable->m_uKey = uKey;
    pTable->m_iRefCount = 1;
    pTable->m_iCount = a_iCount;
    pTable->m_piIds = piArrays;
    pTable->m_piOffsets = piArrays + uEntries;
    pTable->m_piSizes = piArrays + 2 * uEntries;
    pTable->m_piDeclared = piArrays + 3 * uEntries;
    pTable->m_piMemorySizes = piArrays + 4 * uEntries;
    // Each offset is the sum of the in-memory sizes before it. Particle sizes 16, 12 and 6 give
    // offsets 0, 16 and 28, and a record size of 36.
    std::int32_t iTotal = 0;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        pTable->m_piIds[i] = a_piIds[i];
        pTable->m_piDeclared[i] = a_piSizes[i];
        pTable->m_piSizes[i] = GfxRoundedSize(a_piSizes[i]);
        pTable->m_piMemorySizes[i] = GfxPropertyMemorySize(bEmitterTable, a_piIds[i], pTable->m_piSizes[i]);
        pTable->m_piOffsets[i] = iTotal;
        iTotal += pTable->m_piMemorySizes[i];
    }
    pTable->m_piOffsets[a_iCount] = iTotal;
    // The block is raw memory, so the anchor has to be constructed in place before a guard can
    // watch it.
    new (&pTable->m_oLife) oCLifeAnchor;
    // The new table goes between the old head and the oldest, then becomes the head. After A, B
    // and C the ring runs C, A, B and back to C.
    if (s_pGfxTableHead)
    {
        pTable->m_pNext = s_pGfxTableHead->m_pNext;
        s_pGfxTableHead->m_pNext = pTable;
    }
    else
        pTable->m_pNext = pTable;
    s_pGfxTableHead = pTable;
    return pTable;
}

// Leaves the given table as it was and returns a separate reference, which the caller must release
// as well. A count of 0 asks for the table's own contents, so a live table comes back.
GfxParticlePropertyTable* GfxPropertyTableExtend(GfxParticlePropertyTable* a_pTable, std::int32_t a_iCount,
                                                 const std::int32_t* a_piIds, const std::int32_t* a_piSizes)
{
    if (a_iCount < 0)
        return nullptr;
    for (std::int32_t i = 0; i < a_iCount; ++i)
        if (GfxPropertyTableFindIndex(a_pTable, a_piIds[i]) >= 0)
            return nullptr;
    // The old properties go first, so a non-empty table's first property still decides the layout.
    // Their rounded sizes are passed on and become the declared sizes of a newly made table.
    std::vector<std::int32_t> vIds(a_pTable->m_piIds, a_pTable->m_piIds + a_pTable->m_iCount);
    std::vector<std::int32_t> vSizes(a_pTable->m_piSizes, a_pTable->m_piSizes + a_pTable->m_iCount);
    vIds.insert(vIds.end(), a_piIds, a_piIds + a_iCount);
    vSizes.insert(vSizes.end(), a_piSizes, a_piSizes + a_iCount);
    return GfxPropertyTableCreate(std::int32_t(vIds.size()), vIds.data(), vSizes.data());
}

int GfxPropertyTableRelease(GfxParticlePropertyTable* a_pTable)
{
    if (!a_pTable)
        return 0;
    if (--a_pTable->m_iRefCount > 0)
        return 1;
    GfxTableUnlink(a_pTable);
    GfxTableFree(a_pTable);
    return 1;
}

// Keys need not be unique, as they leave out the sizes and a read can bring in its own; the first
// hit in search order wins.
GfxParticlePropertyTable* GfxPropertyTableFindByKey(std::uint32_t a_uKey)
{
    GfxParticlePropertyTable* pFound = nullptr;
    GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) {
        if (!pFound && a_pTable->m_uKey == a_uKey)
            pFound = a_pTable;
    });
    return pFound;
}

std::int32_t GfxPropertyTableFindIndex(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iId)
{
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
        if (a_pTable->m_piIds[i] == a_iId)
            return i;
    return -1;
}

// 0 is a valid offset, that of the first property, so callers must test for a negative result.
std::int32_t GfxLookupEntryById(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iId)
{
    const std::int32_t iIndex = GfxPropertyTableFindIndex(a_pTable, a_iId);
    return iIndex >= 0 ? a_pTable->m_piOffsets[iIndex] : -1;
}

// The pointer handed out leads into the table's own block and is valid only while the table lives.
GfxParticlePropertyTable* GfxPropertyTableGetSizes(GfxParticlePropertyTable* a_pTable, std::int32_t** a_ppSizes)
{
    if (a_ppSizes)
        *a_ppSizes = a_pTable->m_piSizes;
    return a_pTable;
}

std::uint32_t GfxPropertyTableStreamSize(const GfxParticlePropertyTable* a_pTable)
{
    return a_pTable->m_iCount > 0 ? 8u * std::uint32_t(a_pTable->m_iCount) + 8u : 8u;
}

GfxParticlePropertyTable* GfxPropertyTableStreamWrite(GfxParticlePropertyTable* a_pTable, GfxStream* a_pStream)
{
    return GfxPropertyTableStreamWriteAs(a_pTable, a_pTable->m_uKey, a_pStream);
}

// The length in the header must equal what follows: 8 bytes of key and count, then 4 per id and 4
// per size. Declared sizes are written, and a reader rounds them again.
GfxParticlePropertyTable* GfxPropertyTableStreamWriteAs(GfxParticlePropertyTable* a_pTable, std::uint32_t a_uKey,
                                                        GfxStream* a_pStream)
{
    const std::uint32_t auHead[2] = {a_uKey, std::uint32_t(a_pTable->m_iCount)};
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkParticle, GfxPropertyTableStreamSize(a_pTable), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auHead, sizeof(auHead)))
        return nullptr;
    const std::uint32_t uBytes = 4u * std::uint32_t(a_pTable->m_iCount);
    if (a_pTable->m_iCount > 0
        && (!GfxStreamWriteWords(a_pStream, a_pTable->m_piIds, uBytes) || !GfxStreamWriteWords(a_pStream, a_pTable->m_piDeclared, uBytes)))
        return nullptr;
    return a_pTable;
}

GfxParticlePropertyTable* GfxPropertyTableStreamRead(GfxStream* a_pStream)
{
    const std::uint64_t uLeft = GfxStreamBytesLeft(a_pStream);
    // The 64-bit remainder is capped rather than cut, so a long stream does not turn into a small
    // length.
    return GfxPropertyTableStreamReadSized(a_pStream, uLeft < 0xFFFFFFFFu ? std::uint32_t(uLeft) : 0xFFFFFFFFu);
}

GfxParticlePropertyTable* GfxPropertyTableStreamReadSized(GfxStream* a_pStream, std::uint32_t a_uLength, std::uint32_t* a_puKeyRead)
{
    std::uint32_t uKey = 0;
    std::int32_t iCount = 0;
    if (!GfxStreamReadExact(a_pStream, &uKey, 4) || !GfxStreamReadExact(a_pStream, &iCount, 4))
        return nullptr;
    // The ids and sizes must lie in the chunk and in the stream.
    if (iCount < 0 || iCount > GfxPropertyTableMaxCount || 8u * std::uint64_t(iCount) + 8u > a_uLength
        || 8u * std::uint64_t(iCount) > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // Allocated only after the count has been checked against the bytes present. A count of 3
    // needs a chunk of 32 bytes and 24 still left in the stream.
    std::vector<std::int32_t> vIds(static_cast<std::size_t>(iCount));
    std::vector<std::int32_t> vSizes(static_cast<std::size_t>(iCount));
    if (iCount > 0
        && (!GfxStreamReadExact(a_pStream, vIds.data(), 4u * std::uint32_t(iCount))
            || !GfxStreamReadExact(a_pStream, vSizes.data(), 4u * std::uint32_t(iCount))))
        return nullptr;
    // Older data: a first property other than 16 bytes means the standard
    // emitter property (id 1) was 4 bytes shorter. The sizes are brought up
    // to date before the table is looked for, so a table others share is
    // never changed in place.
    if (s_iGfxParticleDataVersion < 3 && iCount > 0 && GfxRoundedSize(vSizes[0]) != 16)
        for (std::int32_t i = 1; i < iCount; ++i)
            if (vIds[std::size_t(i)] == 1 && vSizes[std::size_t(i)] <= GfxPropertyMaxSize - 4)
                vSizes[std::size_t(i)] += 4;
    // Runs after the growth above, so the conversion sees the standard emitter property at its new
    // size. It changes the sizes in place; count and ids stay fixed.
    if (s_iGfxParticleDataVersion < 3 && iCount > 0 && s_pfnGfxTableReadConversion)
        s_pfnGfxTableReadConversion(iCount, vIds.data(), vSizes.data());
    // Must be asked before the create call, after which an equal table is found either way. The
    // same arguments go to both, so this tells whether the table will be a shared one.
    const bool bLive = GfxPropertyTableFind(iCount, vIds.data(), vSizes.data()) != nullptr;
    GfxParticlePropertyTable* pTable = GfxPropertyTableCreate(iCount, vIds.data(), vSizes.data());
    if (!pTable)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    if (!bLive)
        pTable->m_uKey = uKey;
    // Written before the hook runs, so the key is set even if the hook then makes the read fail.
    if (a_puKeyRead)
        *a_puKeyRead = uKey;
    // Called for each successful read, also when it found a shared table, but not for tables made
    // by calling GfxPropertyTableCreate directly.
    if (s_pfnGfxTableCreateHook)
    {
        // A hook that frees the table leaves nothing read.
        const oCLifeGuard oTable(pTable->m_oLife);
        s_pfnGfxTableCreateHook(pTable);
        if (!oTable.IsAlive())
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
    }
    return pTable;
}

int GfxPropertyTableSetReadConversion(GfxPropertyTableConversionFn a_pfnConversion)
{
    s_pfnGfxTableReadConversion = a_pfnConversion;
    return 1;
}

// Passing null turns the hook off; the result is 1 in either case.
int GfxPropertyTableSetCreateHook(GfxPropertyTableHookFn a_pfnHook)
{
    s_pfnGfxTableCreateHook = a_pfnHook;
    return 1;
}

int GfxPropertyTableSetReleaseHook(GfxPropertyTableHookFn a_pfnHook)
{
    s_pfnGfxTableReleaseHook = a_pfnHook;
    return 1;
}

int GfxPropertyTableGetCreateHook(GfxPropertyTableHookFn* a_ppfnHook)
{
    if (a_ppfnHook)
        *a_ppfnHook = s_pfnGfxTableCreateHook;
    return 1;
}

int GfxPropertyTableGetReleaseHook(GfxPropertyTableHookFn* a_ppfnHook)
{
    if (a_ppfnHook)
        *a_ppfnHook = s_pfnGfxTableReleaseHook;
    return 1;
}

std::int32_t GfxParticleGetDataVersion()
{
    return s_iGfxParticleDataVersion;
}

void GfxParticleSetDataVersion(std::int32_t a_iVersion)
{
    s_iGfxParticleDataVersion = a_iVersion;
}

GfxParticlePropertyTable* GfxPropertyTableHead()
{
    return s_pGfxTableHead;
}

void GfxPropertyTablesShutdown()
{
    // Each unlink moves the head to the next newest table, so the loop frees from newest to
    // oldest. Reference counts are ignored, so pointers still held to these tables dangle
    // afterwards.
    while (s_pGfxTableHead)
    {
        GfxParticlePropertyTable* pTable = s_pGfxTableHead;
        GfxTableUnlink(pTable);
        GfxTableFree(pTable);
    }
    // Reset only after the loop, since the release hook is still needed while tables are being
    // freed.
    s_iGfxParticleDataVersion = 0;
    s_pfnGfxTableCreateHook = nullptr;
    s_pfnGfxTableReleaseHook = nullptr;
    s_pfnGfxTableReadConversion = nullptr;
}

// Can differ from the last entry of m_piOffsets, which adds up the in-memory sizes; use that one
// to allocate records.
std::int32_t GfxPropertyTableStoredSize(const GfxParticlePropertyTable* a_pTable)
{
    std::int32_t iTotal = 0;
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
        iTotal += a_pTable->m_piSizes[i];
    return iTotal;
}
