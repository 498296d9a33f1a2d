#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// Particle property tables. A property is a block of bytes named by a 32-bit
// id; a table lists the properties of one kind of emitter or particle record
// (ids, sizes, offsets) and fixes the record's size. Tables are shared: a
// request equal to an existing table returns it with one more reference.
//
// Each property keeps two sizes: the stored size (declared, and rounded up to
// 4), which streams carry and Find, Matches and the version-2 conversion
// compare, and the in-memory size, which gives the offsets. In emitter
// tables (first property not 16 bytes) the properties that hold pointers
// are wider in memory and every property is 8-aligned.
//
// Search order of Find and FindByKey: the newest table, then the rest from
// the oldest to the newest. Tables, lists and hooks are module state of the
// particle extension; GfxParticleClassesShutdown frees what is left.

struct GfxStream;

struct GfxParticlePropertyTable
{
    void* m_pBlock;                   // the allocation (hint 0x30130)
    GfxParticlePropertyTable* m_pNext; // circular list of every table
    std::uint32_t m_uKey;             // names the table in streams
    std::int32_t m_iRefCount;
    std::int32_t m_iCount;
    std::int32_t* m_piIds;
    std::int32_t* m_piOffsets;     // count + 1: in-memory offsets, the last one the record size
    std::int32_t* m_piSizes;       // stored sizes rounded up to 4
    std::int32_t* m_piDeclared;    // stored sizes as declared
    std::int32_t* m_piMemorySizes; // in-memory sizes
    oCLifeAnchor m_oLife;          // ends when the table is freed
};

inline constexpr std::uint32_t GfxParticleModuleId = 0x130;
inline constexpr std::uint32_t GfxChunkParticle = 0x25;

using GfxPropertyTableHookFn = void (*)(GfxParticlePropertyTable* a_pTable);

GfxParticlePropertyTable* GfxPropertyTableCreate(std::int32_t a_iCount, const std::int32_t* a_piIds, const std::int32_t* a_piSizes);
// Null when any new id is already in the table (which keeps its reference).
GfxParticlePropertyTable* GfxPropertyTableExtend(GfxParticlePropertyTable* a_pTable, std::int32_t a_iCount,
                                                 const std::int32_t* a_piIds, const std::int32_t* a_piSizes);
// 0 for null, else 1; the last reference frees the table (the release hook first).
int GfxPropertyTableRelease(GfxParticlePropertyTable* a_pTable);
// The first table of a_iCount properties holding every (id, rounded size).
GfxParticlePropertyTable* GfxPropertyTableFind(std::int32_t a_iCount, const std::int32_t* a_piIds, const std::int32_t* a_piSizes);
GfxParticlePropertyTable* GfxPropertyTableFindByKey(std::uint32_t a_uKey);
// The sum of the rounded stored sizes (the record size of the stored form).
std::int32_t GfxPropertyTableStoredSize(const GfxParticlePropertyTable* a_pTable);
int GfxPropertyTableMatches(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iCount, const std::int32_t* a_piIds,
                            const std::int32_t* a_piSizes);
// The in-memory offset of the first property with the id, or -1.
std::int32_t GfxLookupEntryById(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iId);
std::int32_t GfxPropertyTableFindIndex(const GfxParticlePropertyTable* a_pTable, std::int32_t a_iId);
GfxParticlePropertyTable* GfxPropertyTableGetSizes(GfxParticlePropertyTable* a_pTable, std::int32_t** a_ppSizes);
// Chunk 0x25 {key, count, ids, declared sizes}: 8 x count + 8 bytes.
std::uint32_t GfxPropertyTableStreamSize(const GfxParticlePropertyTable* a_pTable);
GfxParticlePropertyTable* GfxPropertyTableStreamWrite(GfxParticlePropertyTable* a_pTable, GfxStream* a_pStream);
// The same chunk naming the table by a_uKey (the class library's unique keys).
GfxParticlePropertyTable* GfxPropertyTableStreamWriteAs(GfxParticlePropertyTable* a_pTable, std::uint32_t a_uKey,
                                                        GfxStream* a_pStream);
// Reads the content of a 0x25 chunk (the caller found its header) of
// a_uLength bytes, or of what the stream holds; a count the bytes cannot
// hold fails (E_GFX_READ). The table comes with one reference. Data below
// version 3 whose first property is not 16 bytes grows every later property
// of id 1 by 4 bytes before the table is found or made. A table made by the
// read takes the key read; an equal live table it finds keeps its own (it
// is shared: renaming it would change what other data names it by), and the
// key read is handed to a_puKeyRead for the caller to map to it. Null
// (E_GFX_READ) when the create hook frees the table.
GfxParticlePropertyTable* GfxPropertyTableStreamRead(GfxStream* a_pStream);
GfxParticlePropertyTable* GfxPropertyTableStreamReadSized(GfxStream* a_pStream, std::uint32_t a_uLength,
                                                          std::uint32_t* a_puKeyRead = nullptr);
// Converts the sizes of a table read from data older than version 3 before
// the table is looked for (the extended properties' older sizes).
using GfxPropertyTableConversionFn = void (*)(std::int32_t a_iCount, const std::int32_t* a_piIds, std::int32_t* a_piSizes);
int GfxPropertyTableSetReadConversion(GfxPropertyTableConversionFn a_pfnConversion);
int GfxPropertyTableSetCreateHook(GfxPropertyTableHookFn a_pfnHook);
int GfxPropertyTableSetReleaseHook(GfxPropertyTableHookFn a_pfnHook);
int GfxPropertyTableGetCreateHook(GfxPropertyTableHookFn* a_ppfnHook);
int GfxPropertyTableGetReleaseHook(GfxPropertyTableHookFn* a_ppfnHook);

// The version of the particle data being read (0 outside a read; the class
// library leaves its own set).
std::int32_t GfxParticleGetDataVersion();
void GfxParticleSetDataVersion(std::int32_t a_iVersion);
// Every table, newest first then oldest to newest (for writers).
template <typename Visit>
void GfxPropertyTableForEach(Visit&& a_rVisit);
GfxParticlePropertyTable* GfxPropertyTableHead();
// Frees every table left (whatever its references; the release hook sees
// each) and puts the data version and the hooks back as at start.
void GfxPropertyTablesShutdown();

template <typename Visit>
void GfxPropertyTableForEach(Visit&& a_rVisit)
{
    GfxParticlePropertyTable* pHead = GfxPropertyTableHead();
    if (!pHead)
        return;
    a_rVisit(pHead);
    for (GfxParticlePropertyTable* p = pHead->m_pNext; p != pHead; p = p->m_pNext)
        a_rVisit(p);
}
