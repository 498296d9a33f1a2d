/*
 * Extends the standard particle emitters with emission from a path, sub-emission at live
 * particles, colour, texture coordinate and size keys, texture steps, and two records that are
 * just carried along. Class flags select extra properties, which are appended to the standard ones
 * in a property table, and extra callback records, which run after the standard record. The slot
 * callbacks find their data through one global offsets cache that describes the emitter prepared
 * last, so they prepare their own emitter before looking anything up. GfxParticleExInstall must
 * have run before property tables are read or released, since it sets the hooks that convert
 * stored sizes and clear the cache.
 */
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

// A sub-emission's hold on its target: the emitter named when it was taken
// and a guard on its life.
struct GfxExSubTarget
{
    // The emitter must not be null, because its life anchor is read here to start the guard.
    explicit GfxExSubTarget(GfxEmitter* a_pEmitter) : m_pEmitter(a_pEmitter), m_oLife(a_pEmitter->m_oLife) {}

    // May point at storage whose emitter has ended. Comparing the pointer is fine at any time, but
    // the emitter may be touched only after the guard reports it alive.
    GfxEmitter* m_pEmitter;
    oCLifeGuard m_oLife;
};

namespace
{
constexpr std::int32_t GfxExFirstId = 0x1000000;
constexpr std::int32_t GfxExIdCount = 9; // 0x1000000 to 0x1000008

// Stored header and key record sizes of the keyed properties (by id - 0x1000002).
constexpr std::int32_t s_aiGfxExKeyHeader[4] = {20, 28, 28, 20};
// Bytes per key: 40 is ten floats, 24 is six. In a texture step record the ten are the time and
// its spread, then two pairs of values, each followed by its pair of spreads.
constexpr std::int32_t s_aiGfxExKeyRecord[4] = {40, 40, 40, 24};
// Particle record sizes per key (36 n + 4, 36 n + 4, 20 n + 4, 20 n + 4).
constexpr std::int32_t s_aiGfxExParticleKey[4] = {36, 36, 20, 20};

// The extended offsets cache: emitter and particle properties 0x1000000 to
// 0x1000008 by id - 0x1000000, with the particle properties' sizes.
struct SGfxExOffsets
{
    // The table pointer is the key of each half of the cache: offsets are looked up again only
    // when the emitter's table differs from the one remembered.
    const GfxParticlePropertyTable* m_pEmitterTable = nullptr;
    // An offset of -1 marks a property as absent, and the lookup functions turn it into a null
    // pointer.
    std::int32_t m_aiEmitter[GfxExIdCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Declared (stored) sizes, not in-memory ones. Key counts and the path capacity are worked out
    // from these, with the stored header sizes 20, 24 and 28.
    std::int32_t m_aiEmitterDeclared[GfxExIdCount] = {};
    const GfxParticlePropertyTable* m_pParticleTable = nullptr;
    std::int32_t m_aiParticle[GfxExIdCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_aiParticleSize[GfxExIdCount] = {};
};
// Shared by all emitters and describing one emitter class and one particle class at a time.
// Preparing another emitter replaces the contents, so an offset needed across such a call has to
// be copied first.
SGfxExOffsets s_oGfxExOffsets;

// The in-memory header each extended emitter property needs.
std::int32_t GfxExNativeSize(std::int32_t a_iId)
{
    // A result of 0 means that no emitter property is known under the id.
    // GfxParticleExPrepareOffsets then leaves the property marked absent, whatever the table says.
    switch (a_iId)
    {
    case GfxExSubEmission: return std::int32_t(sizeof(GfxExSubEmitter));
    case GfxExColourKeys:
    case GfxExTexCoordKeys:
    case GfxExTextureSteps:
    case GfxExSizeKeys: return std::int32_t(sizeof(GfxExKeyHeader));
    case GfxExPath: return std::int32_t(sizeof(GfxExPathHeader));
    case GfxExRecord7: return 20;
    case GfxExRecord8: return 12;
    default: return 0;
    }
}

// Called when a property table is released. The cache compares table addresses, so without this a
// new table allocated at the old address would match and be read with the offsets of the old one.
// Both halves are cleared even if just one names the table.
void GfxExForgetTable(GfxParticlePropertyTable* a_pTable)
{
    if (s_oGfxExOffsets.m_pEmitterTable == a_pTable || s_oGfxExOffsets.m_pParticleTable == a_pTable)
        s_oGfxExOffsets = SGfxExOffsets{};
}

// Valid for the emitter whose class was prepared last, or for another emitter of the same class,
// since the offsets depend on the table alone. The id must lie in 0x1000000 to 0x1000008, because
// it indexes the cache unchecked.
template <typename T>
T* GfxExEmitterProperty(GfxEmitter* a_pEmitter, std::int32_t a_iId)
{
    const std::int32_t iOffset = s_oGfxExOffsets.m_aiEmitter[a_iId - GfxExFirstId];
    return iOffset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(a_pEmitter) + iOffset);
}

// The same lookup within a particle record, for the particle class prepared last.
unsigned char* GfxExParticleProperty(unsigned char* a_pParticle, std::int32_t a_iId)
{
    const std::int32_t iOffset = s_oGfxExOffsets.m_aiParticle[a_iId - GfxExFirstId];
    return iOffset < 0 ? nullptr : a_pParticle + iOffset;
}

// Both caches for the emitter.
void GfxExPrepare(GfxEmitter* a_pEmitter)
{
    // Cheap to repeat for the same emitter, as the extended half returns after two pointer
    // comparisons. Callbacks cannot rely on an earlier call, because another emitter may have been
    // prepared in between.
    GfxEmitterPrepareOffsets(a_pEmitter);
    GfxParticleExPrepareOffsets(a_pEmitter);
}

// The keys a particle of this batch can hold for the emitter's keyed property.
std::int32_t GfxExUsableKeys(const GfxExKeyHeader* a_pHeader, std::int32_t a_iId)
{
    // The smaller of the emitter's key count and what fits the particle record behind its 4 byte
    // cursor. With five colour keys and a 76 byte particle property the result is (76 - 4) / 36 =
    // 2. An absent property has size 0, and -4 / 36 truncates to 0 keys. The texture step emission
    // and update both lay out their arrays by this number, so they must compute it the same way.
    const std::int32_t k = a_iId - GfxExColourKeys;
    const std::int32_t iParticleSize = s_oGfxExOffsets.m_aiParticleSize[a_iId - GfxExFirstId];
    return std::max(0, std::min(a_pHeader->m_iCount, (iParticleSize - 4) / s_aiGfxExParticleKey[k]));
}

// Slot callbacks by role.
void* GfxExKeyCreate(void*, void* a_pEmitter, void*)
{
    // Sets up the headers of all four keyed properties, whichever record it is called from. A
    // class with both keyed properties and texture steps has it in two records; the second run
    // gives the same result as the first.
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    for (std::int32_t iId = GfxExColourKeys; iId <= GfxExSizeKeys; ++iId)
    {
        auto* pHeader = GfxExEmitterProperty<GfxExKeyHeader>(pEmitter, iId);
        if (!pHeader)
            continue;
        const std::int32_t k = iId - GfxExColourKeys;
        // The key count follows from the declared size: a colour property of 100 bytes holds (100
        // - 20) / 40 = 2 keys. A size below the header gives 0.
        const std::int32_t n = std::max(0, (s_oGfxExOffsets.m_aiEmitterDeclared[iId - GfxExFirstId] - s_aiGfxExKeyHeader[k]) / s_aiGfxExKeyRecord[k]);
        pHeader->m_iCount = n;
        pHeader->m_iWord = 4;
        // The keys lie in the emitter's own storage right behind the native header, so there is no
        // separate allocation to free. The pointer has to be set again when the property is copied
        // to another emitter.
        pHeader->m_pfKeys = reinterpret_cast<float*>(pHeader + 1);
        std::memset(pHeader->m_aiOffsets, 0, sizeof(pHeader->m_aiOffsets));
        // Offsets of the value arrays inside the particle property, behind the cursor word and the
        // n key times. For two colour keys the times start at 4, the first array at 12 and the
        // second at 44, and the property ends at 76. Texture steps use entries 0 and 2, and the
        // other two stay 0.
        switch (iId)
        {
        case GfxExColourKeys: pHeader->m_aiOffsets[0] = 4 + 4 * n, pHeader->m_aiOffsets[1] = 4 + 20 * n; break;
        case GfxExTexCoordKeys:
            pHeader->m_aiOffsets[0] = 4 + 4 * n, pHeader->m_aiOffsets[1] = 4 + 12 * n;
            pHeader->m_aiOffsets[2] = 4 + 20 * n, pHeader->m_aiOffsets[3] = 4 + 28 * n;
            break;
        case GfxExTextureSteps: pHeader->m_aiOffsets[0] = 4 + 4 * n, pHeader->m_aiOffsets[2] = 4 + 12 * n; break;
        default: pHeader->m_aiOffsets[0] = 4 + 4 * n, pHeader->m_aiOffsets[1] = 4 + 12 * n; break;
        }
    }
    return a_pEmitter;
}

void* GfxExPathCreate(void*, void* a_pEmitter, void*)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    if (auto* pPath = GfxExEmitterProperty<GfxExPathHeader>(pEmitter, GfxExPath))
    {
        // A point takes 24 bytes, 12 for its position and 12 for its direction. A declared size of
        // 264 gives (264 - 24) / 24 = 10 points.
        pPath->m_iCount = std::max(0, (s_oGfxExOffsets.m_aiEmitterDeclared[GfxExPath - GfxExFirstId] - 24) / 24);
        pPath->m_iCursor = 0;
        pPath->m_iHasDirections = 0;
        pPath->m_iRandomChoice = 0;
        pPath->m_pPoints = reinterpret_cast<GfxVector3*>(pPath + 1);
        // The direction array starts behind the full number of points. The pointer is set although
        // the direction flag is 0, and the emission ignores it until the flag is 1.
        pPath->m_pDirections = pPath->m_pPoints + pPath->m_iCount;
    }
    return a_pEmitter;
}

// The points a path property holds (from its declared size).
std::int32_t GfxExPathCapacity()
{
    // Fixed by the class, unlike the point count in the header, which a stream may set lower.
    // Reading and cloning place the directions behind this many points, whatever the current
    // count. It reads the cache, so the emitter must have been prepared.
    return std::max(0, (s_oGfxExOffsets.m_aiEmitterDeclared[GfxExPath - GfxExFirstId] - 24) / 24);
}

bool GfxExWriteWord(GfxStream* a_pStream, std::uint32_t a_uWord)
{
    return GfxStreamWriteWords(a_pStream, &a_uWord, 4) != nullptr;
}

// Keyed properties in stream order: one record for 0x1000002, 0x1000003 and
// 0x1000005, another for 0x1000004.
constexpr std::int32_t s_aiGfxExKeyGroup[3] = {GfxExColourKeys, GfxExTexCoordKeys, GfxExSizeKeys};

// Calls the visitor for the keyed properties the emitter has, passing over absent ones. Reading,
// writing and sizing all go through here, which keeps their order the same; changing the order of
// the ids changes the stream layout.
template <typename Visit>
void GfxExForKeyed(GfxEmitter* a_pEmitter, bool a_bSteps, Visit&& a_rVisit)
{
    if (a_bSteps)
    {
        if (auto* pHeader = GfxExEmitterProperty<GfxExKeyHeader>(a_pEmitter, GfxExTextureSteps))
            a_rVisit(pHeader, GfxExTextureSteps);
        return;
    }
    for (std::int32_t iId : s_aiGfxExKeyGroup)
        if (auto* pHeader = GfxExEmitterProperty<GfxExKeyHeader>(a_pEmitter, iId))
            a_rVisit(pHeader, iId);
}

// Steps over the stored keys, leaving the stream at the next record; the key header and values of
// the emitter are not changed. After a failure the remaining properties are not read, and the
// error code is set once at the end.
template <bool Steps>
void* GfxExKeyRead(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pStream = static_cast<GfxStream*>(a_pStream);
    GfxExPrepare(pEmitter);
    bool bRead = true;
    GfxExForKeyed(pEmitter, Steps, [&](GfxExKeyHeader*, std::int32_t a_iId) {
        std::uint32_t uCount = 0;
        // Being 64 bits wide, this makes the product with the count 64 bits wide too. A count of
        // 0x10000000 with 40 byte keys would wrap to 0x80000000 in 32 bits, and the comparison
        // with the bytes left would test the wrong length.
        const std::uint64_t uBytes = std::uint64_t(s_aiGfxExKeyRecord[a_iId - GfxExColourKeys]);
        bRead = bRead && GfxStreamReadExact(pStream, &uCount, 4) && uCount * uBytes <= GfxStreamBytesLeft(pStream)
                && GfxStreamSkip(pStream, std::uint32_t(uCount * uBytes));
    });
    if (!bRead)
        GfxErrorSetCode(E_GFX_READ);
    return bRead ? a_pEmitter : nullptr;
}

// Writes a count word and then the keys of each property present. With no keys the count word
// still goes out, because the reader expects one for every property the class has.
template <bool Steps>
void* GfxExKeyWrite(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pStream = static_cast<GfxStream*>(a_pStream);
    GfxExPrepare(pEmitter);
    bool bWritten = true;
    GfxExForKeyed(pEmitter, Steps, [&](GfxExKeyHeader* a_pHeader, std::int32_t a_iId) {
        const std::uint32_t uBytes = std::uint32_t(a_pHeader->m_iCount * s_aiGfxExKeyRecord[a_iId - GfxExColourKeys]);
        bWritten = bWritten && GfxExWriteWord(pStream, std::uint32_t(a_pHeader->m_iCount))
                   && (uBytes == 0 || GfxStreamWriteWords(pStream, a_pHeader->m_pfKeys, uBytes));
    });
    return bWritten ? a_pEmitter : nullptr;
}

// Has to give exactly the bytes GfxExKeyWrite produces: three colour keys come to 4 + 3 * 40 =
// 124. A class without these properties reports 0.
template <bool Steps>
void* GfxExKeySize(void*, void* a_pEmitter, void* a_pSize)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    std::int32_t iSize = 0;
    GfxExForKeyed(pEmitter, Steps, [&](GfxExKeyHeader* a_pHeader, std::int32_t a_iId) {
        iSize += 4 + a_pHeader->m_iCount * s_aiGfxExKeyRecord[a_iId - GfxExColourKeys];
    });
    *static_cast<std::int32_t*>(a_pSize) = iSize;
    return a_pEmitter;
}

// Records carried and streamed only: 0x1000001's four floats (16 bytes),
// 0x1000007 (three floats, a flag as 1 or 0, a float) and 0x1000008 (two
// floats and a flag).
template <std::int32_t Id>
void* GfxExPlainRead(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    // The sub-emission record stores 16 bytes although its property is declared with 20. The same
    // three lengths appear in the write and size callbacks and have to agree. If the property is
    // absent, nothing is taken from the stream.
    const std::uint32_t uBytes = Id == GfxExSubEmission ? 16 : Id == GfxExRecord7 ? 20 : 12;
    if (GfxExEmitterProperty<void>(pEmitter, Id) && !GfxStreamSkip(static_cast<GfxStream*>(a_pStream), uBytes))
        return nullptr;
    return a_pEmitter;
}

template <std::int32_t Id>
void* GfxExPlainWrite(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    auto* pWords = GfxExEmitterProperty<std::uint32_t>(pEmitter, Id);
    if (!pWords)
        return a_pEmitter;
    // The record is copied out first so that its flag can be reduced to 1 or 0 for the stream
    // without changing the emitter: a flag of 7 is written as 1 and remains 7 in memory. Five
    // words hold the longest record.
    std::uint32_t auOut[5] = {};
    std::uint32_t uBytes = 16;
    std::memcpy(auOut, pWords, Id == GfxExRecord8 ? 12 : Id == GfxExRecord7 ? 20 : 16);
    if (Id == GfxExRecord7)
        auOut[3] = auOut[3] ? 1u : 0u, uBytes = 20;
    else if (Id == GfxExRecord8)
        auOut[2] = auOut[2] ? 1u : 0u, uBytes = 12;
    return GfxStreamWriteWords(static_cast<GfxStream*>(a_pStream), auOut, uBytes) ? a_pEmitter : nullptr;
}

// Reports the length GfxExPlainWrite writes, or 0 without the property, in which case that
// callback writes nothing.
template <std::int32_t Id>
void* GfxExPlainSize(void*, void* a_pEmitter, void* a_pSize)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    *static_cast<std::int32_t*>(a_pSize) = GfxExEmitterProperty<void>(pEmitter, Id) ? (Id == GfxExSubEmission ? 16 : Id == GfxExRecord7 ? 20 : 12) : 0;
    return a_pEmitter;
}

void* GfxExPathRead(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pStream = static_cast<GfxStream*>(a_pStream);
    GfxExPrepare(pEmitter);
    auto* pPath = GfxExEmitterProperty<GfxExPathHeader>(pEmitter, GfxExPath);
    if (!pPath)
        return a_pEmitter;
    // The stored form is the point count, the direction flag and the random flag, then for points
    // and for directions a word telling whether the array follows, and its 12 bytes per point.
    std::uint32_t auHead[4] = {};
    if (!GfxStreamReadExact(pStream, auHead, 12))
        return nullptr;
    // More points than the property holds would be written past it.
    const std::int32_t iCapacity = GfxExPathCapacity();
    // Compared as unsigned, so a count with its top bit set is refused too instead of passing as
    // negative. The limit also keeps the byte count of 12 per point within 32 bits.
    if (auHead[0] > std::uint32_t(iCapacity))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    pPath->m_iCount = std::int32_t(auHead[0]);
    pPath->m_iHasDirections = auHead[1] ? 1 : 0;
    pPath->m_iRandomChoice = auHead[2] ? 1 : 0;
    pPath->m_iCursor = 0;
    // The arrays go to fixed places in the property, the directions behind the full capacity. With
    // a capacity of 10 and 4 points read, the directions still start at point slot 10, so neither
    // array can run into the other.
    GfxVector3* pPoints = reinterpret_cast<GfxVector3*>(pPath + 1);
    GfxVector3* apArrays[2] = {pPoints, pPoints + iCapacity};
    GfxVector3** appTargets[2] = {&pPath->m_pPoints, &pPath->m_pDirections};
    for (int a = 0; a < 2; ++a)
    {
        std::uint32_t uPresent = 0;
        if (!GfxStreamReadExact(pStream, &uPresent, 4))
            return nullptr;
        // An array marked as not present leaves a null pointer. The path emission does nothing
        // without points and keeps the standard velocity without directions.
        if (!uPresent)
        {
            *appTargets[a] = nullptr;
            continue;
        }
        *appTargets[a] = apArrays[a];
        const std::uint32_t uBytes = 12u * auHead[0];
        if (uBytes && !GfxStreamReadExact(pStream, apArrays[a], uBytes))
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
    }
    return a_pEmitter;
}

void* GfxExPathWrite(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pStream = static_cast<GfxStream*>(a_pStream);
    GfxExPrepare(pEmitter);
    const auto* pPath = GfxExEmitterProperty<GfxExPathHeader>(pEmitter, GfxExPath);
    if (!pPath)
        return a_pEmitter;
    // A negative count is written as 0, here and in the size callback.
    const std::uint32_t uBytes = 12u * std::uint32_t(std::max(pPath->m_iCount, 0));
    bool bWritten = GfxExWriteWord(pStream, std::uint32_t(std::max(pPath->m_iCount, 0))) && GfxExWriteWord(pStream, pPath->m_iHasDirections ? 1u : 0u)
                    && GfxExWriteWord(pStream, pPath->m_iRandomChoice ? 1u : 0u);
    // Points first, then directions, each behind its presence word. An array that exists but has
    // no points writes the word alone, and the reader likewise expects no data for a count of 0.
    for (const GfxVector3* pArray : {pPath->m_pPoints, pPath->m_pDirections})
        bWritten = bWritten && GfxExWriteWord(pStream, pArray ? 1u : 0u) && (!pArray || !uBytes || GfxStreamWriteWords(pStream, pArray, uBytes));
    return bWritten ? a_pEmitter : nullptr;
}

void* GfxExPathSize(void*, void* a_pEmitter, void* a_pSize)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    const auto* pPath = GfxExEmitterProperty<GfxExPathHeader>(pEmitter, GfxExPath);
    std::int32_t iSize = 0;
    if (pPath)
    {
        // The 16 covers the three header words and the presence word of the points, the 4 that of
        // the directions. Ten points with both arrays come to 16 + 120 + 4 + 120 = 260, which must
        // match GfxExPathWrite.
        const std::int32_t iArray = 12 * std::max(pPath->m_iCount, 0);
        iSize = 16 + (pPath->m_pPoints ? iArray : 0) + 4 + (pPath->m_pDirections ? iArray : 0);
    }
    *static_cast<std::int32_t*>(a_pSize) = iSize;
    return a_pEmitter;
}

void* GfxExPathClone(void*, void* a_pSource, void* a_pDest)
{
    auto* pSource = static_cast<GfxEmitter*>(a_pSource);
    auto* pDest = static_cast<GfxEmitter*>(a_pDest);
    // Preparing the source is enough: past the class check below both emitters have the same
    // table, and so the same offsets.
    GfxExPrepare(pSource);
    const auto* pFrom = GfxExEmitterProperty<GfxExPathHeader>(pSource, GfxExPath);
    // Emitters of different classes may lay out the property differently or lack it, so the
    // destination is returned unchanged. That counts as success.
    if (!pFrom || pSource->m_pClass != pDest->m_pClass)
        return a_pDest;
    auto* pTo = GfxExEmitterProperty<GfxExPathHeader>(pDest, GfxExPath);
    const std::int32_t iCapacity = GfxExPathCapacity();
    const std::int32_t iCount = std::clamp(pFrom->m_iCount, 0, iCapacity);
    pTo->m_iCount = iCount;
    pTo->m_iHasDirections = pFrom->m_iHasDirections;
    pTo->m_iRandomChoice = pFrom->m_iRandomChoice;
    GfxVector3* pPoints = reinterpret_cast<GfxVector3*>(pTo + 1);
    // The pointers are rebuilt to lead into the destination's own storage; copied ones would still
    // lead into the source and dangle once it is destroyed. Directions are taken over only when
    // the source uses them. The path cursor is not copied.
    pTo->m_pPoints = pFrom->m_pPoints ? pPoints : nullptr;
    pTo->m_pDirections = pFrom->m_pDirections && pFrom->m_iHasDirections == 1 ? pPoints + iCapacity : nullptr;
    if (pTo->m_pPoints)
        std::memcpy(pTo->m_pPoints, pFrom->m_pPoints, 12 * std::size_t(iCount));
    if (pTo->m_pDirections)
        std::memcpy(pTo->m_pDirections, pFrom->m_pDirections, 12 * std::size_t(iCount));
    return a_pDest;
}

void* GfxExStepsClone(void*, void* a_pSource, void* a_pDest)
{
    auto* pSource = static_cast<GfxEmitter*>(a_pSource);
    auto* pDest = static_cast<GfxEmitter*>(a_pDest);
    GfxExPrepare(pSource);
    const auto* pFrom = GfxExEmitterProperty<GfxExKeyHeader>(pSource, GfxExTextureSteps);
    if (!pFrom || pSource->m_pClass != pDest->m_pClass)
        return a_pDest;
    const GfxParticlePropertyTable* pTable = pSource->m_pClass->m_pTable;
    // Needs no check for a missing index: the property was found through offsets taken from this
    // same table.
    const std::int32_t iIndex = GfxPropertyTableFindIndex(pTable, GfxExTextureSteps);
    auto* pTo = GfxExEmitterProperty<GfxExKeyHeader>(pDest, GfxExTextureSteps);
    std::memcpy(static_cast<void*>(pTo), pFrom, std::size_t(pTable->m_piMemorySizes[iIndex]));
    // The block copy also brought the source's key pointer along, so it is set to the keys behind
    // the destination's own header.
    pTo->m_pfKeys = reinterpret_cast<float*>(pTo + 1);
    return a_pDest;
}

// The particles the standard emission of this call wrote into the last batch.
template <typename Visit>
void GfxExForNewParticles(GfxEmitter* a_pEmitter, Visit&& a_rVisit)
{
    // The ring pointer names the last active batch. An emitter without active batches, or whose
    // last batch has had no emission since its update (first new particle -1), has nothing to
    // visit.
    GfxParticleBatch* pBatch = a_pEmitter->m_pActive;
    if (!pBatch || pBatch->m_iFirstNew < 0)
        return;
    for (std::int32_t i = std::max(pBatch->m_iFirstNew, 0); i < pBatch->m_iCount; ++i)
        a_rVisit(pBatch, i);
}

void* GfxExPathEmit(void*, void* a_pEmitter, void*)
{
    // Runs after the standard emission and overwrites the position, and with directions also the
    // velocity, of the particles that one wrote. Lifetimes, colours and the rest are left as they
    // are.
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    auto* pPath = GfxExEmitterProperty<GfxExPathHeader>(pEmitter, GfxExPath);
    GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    if (!pPath || !pStd || !pPath->m_pPoints || pPath->m_iCount <= 0 || rOffsets.m_aiParticle[6] < 0)
        return a_pEmitter;
    GfxEmitterTankLink* pLink = GfxEmitterProperty<GfxEmitterTankLink>(pEmitter, 6);
    // A link without a tank or without its channel arrays is treated as no link, so the tank code
    // further down is skipped.
    if (pLink && (!pLink->m_pTank || !pLink->m_ppBase))
        pLink = nullptr;
    // A working copy of the emitter's random state. It is stored back after the loop; otherwise
    // the next emission would draw the same numbers again.
    std::uint32_t uState = pStd->m_uRandom;
    const auto Draw = [&]() { return GfxParticleRandomSigned(uState = GfxParticleRandomNext(uState)); };
    const std::int32_t iCount = std::min(pPath->m_iCount, GfxExPathCapacity());
    GfxExForNewParticles(pEmitter, [&](GfxParticleBatch* a_pBatch, std::int32_t a_iIndex) {
        unsigned char* pParticle = GfxBatchParticle(a_pBatch, a_iIndex);
        // The state advances once here in both modes, so cursor and random choice use up the same
        // number of draws per particle.
        uState = GfxParticleRandomNext(uState);
        std::int32_t iPoint = 0;
        // In turn, the cursor runs 0, 1, 2, 0 for three points. At random, the state taken as a
        // signed number is scaled to the range from 0 to below 1: with four points, 0x40000000
        // gives (0.25 + 0.5) * 4 = 3, and 0x80000000 gives 0.
        if (pPath->m_iRandomChoice == 0)
        {
            // The clamp covers a cursor left beyond the end by a point count that has become
            // smaller.
            iPoint = std::clamp(pPath->m_iCursor, 0, iCount - 1);
            pPath->m_iCursor = iPoint + 1 >= iCount ? 0 : iPoint + 1;
        }
        else
            iPoint = std::clamp(std::int32_t((double(std::int32_t(uState)) / 4294967296.0 + 0.5) * iCount), 0, iCount - 1);
        const GfxVector3& rPoint = pPath->m_pPoints[iPoint];
        // The spread is drawn for x, y and z in this order. Changing the order, or adding a draw,
        // changes every later value taken from the same starting state.
        GfxVector3 vLocal{rPoint.x + Draw() * pStd->m_vPositionSpread.x, 0.0f, 0.0f};
        vLocal.y = rPoint.y + Draw() * pStd->m_vPositionSpread.y;
        vLocal.z = rPoint.z + Draw() * pStd->m_vPositionSpread.z;
        GfxVector3 vPosition = vLocal;
        if (pStd->m_pWorldMatrix)
            GfxVector3TransformPoint(&vPosition, &vLocal, pStd->m_pWorldMatrix);
        // The direction gets its spread, is normalised and turned into world space, and is then
        // scaled by a speed with a spread of its own. Without directions the velocity of the
        // standard emission stands.
        if (pPath->m_iHasDirections == 1 && pPath->m_pDirections)
        {
            const GfxVector3& rDirection = pPath->m_pDirections[iPoint];
            GfxVector3 vDrawn{rDirection.x + Draw() * pStd->m_vDirectionSpread.x, 0.0f, 0.0f};
            vDrawn.y = rDirection.y + Draw() * pStd->m_vDirectionSpread.y;
            vDrawn.z = rDirection.z + Draw() * pStd->m_vDirectionSpread.z;
            GfxVector3 vDirection{};
            GfxVector3Normalize(&vDirection, &vDrawn);
            if (pStd->m_pWorldMatrix)
            {
                const GfxVector3 vUnit = vDirection;
                GfxVector3TransformVector(&vDirection, &vUnit, pStd->m_pWorldMatrix);
            }
            const float fSpeed = pStd->m_fSpeed + Draw() * pStd->m_fSpeedSpread;
            *reinterpret_cast<GfxVector3*>(pParticle + rOffsets.m_aiParticle[6]) =
                GfxVector3{fSpeed * vDirection.x, fSpeed * vDirection.y, fSpeed * vDirection.z};
        }
        if (rOffsets.m_aiParticle[1] >= 0)
            *reinterpret_cast<GfxVector3*>(pParticle + rOffsets.m_aiParticle[1]) = vPosition;
        // The tank entry the standard emission wrote for this particle.
        if (pLink)
        {
            // The batch and the tank were filled side by side, so the particle is as far from the
            // end of one as of the other. With 50 particles in the tank and 20 in the batch, index
            // 17 is entry 50 - (20 - 17) = 47.
            const std::int32_t iEntry = pLink->m_iCount - (a_pBatch->m_iCount - a_iIndex);
            for (std::uint32_t uChannel : {GfxTankPosition, GfxTankMatrix})
            {
                const int e = GfxLinkChannelEntry(pLink, uChannel);
                // Passes over a channel that the link lacks, that is not written on emission or
                // that has no current pointer, and a particle that would lie before the first tank
                // entry.
                if (e < 0 || iEntry < 0 || !(pLink->m_uEmitMask & uChannel) || !pLink->m_ppCurrent[e])
                    continue;
                // The current pointer stands just behind the last entry written, so the address is
                // found by stepping back: entry 47 of 50 lies three strides before it.
                unsigned char* pEnd = pLink->m_ppCurrent[e];
                unsigned char* pAt = pEnd - std::ptrdiff_t(pLink->m_iCount - iEntry) * pLink->m_piStrides[e];
                // In a matrix channel only the position row is replaced, and the orientation
                // written earlier stays.
                if (uChannel == GfxTankPosition)
                    std::memcpy(pAt, &vPosition, sizeof(vPosition));
                else
                    std::memcpy(pAt + offsetof(GfxMatrix, m_vPos), &vPosition, sizeof(vPosition));
            }
        }
    });
    pStd->m_uRandom = uState;
    return a_pEmitter;
}

void* GfxExStepsEmit(void*, void* a_pEmitter, void*)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    auto* pSteps = GfxExEmitterProperty<GfxExKeyHeader>(pEmitter, GfxExTextureSteps);
    GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    // No particle is due while the next emission time lies beyond the clock. A particle class
    // without the standard header property has no age or lifetime to work with.
    if (!pSteps || !pStd || pStd->m_fNextEmission > pStd->m_fClock || rOffsets.m_aiParticle[0] < 0)
        return a_pEmitter;
    std::uint32_t uState = GfxParticleRandomNext(pStd->m_uRandom);
    const auto Spread = [&](float a_fCentre, float a_fSpread) {
        return a_fCentre + GfxParticleRandomSigned(uState = GfxParticleRandomNext(uState)) * a_fSpread;
    };
    // Taken once for the whole batch. It sets where the value arrays begin in the particle, and
    // GfxExStepsUpdate has to arrive at the same number to find them.
    const std::int32_t n = GfxExUsableKeys(pSteps, GfxExTextureSteps);
    GfxExForNewParticles(pEmitter, [&](GfxParticleBatch* a_pBatch, std::int32_t a_iIndex) {
        unsigned char* pParticle = GfxBatchParticle(a_pBatch, a_iIndex);
        auto* pHeader = reinterpret_cast<GfxStdParticleHeader*>(pParticle + rOffsets.m_aiParticle[0]);
        unsigned char* pKeys = GfxExParticleProperty(pParticle, GfxExTextureSteps);
        // An age other than 0 means that the particle's key times and cursor are already in use
        // and must not be drawn anew.
        if (!pKeys || pHeader->m_fAge != 0.0f)
            return;
        auto* pfTimes = reinterpret_cast<float*>(pKeys + 4);
        auto* pfFirst = reinterpret_cast<float*>(pKeys + 4 + 4 * n);
        auto* pfSecond = reinterpret_cast<float*>(pKeys + 4 + 12 * n);
        for (std::int32_t k = 0; k < n; ++k)
        {
            // Ten floats per key. The time is a fraction of the particle's lifetime: with a
            // lifetime of 4, a time of 0.5 and no spread, the step falls at age 2.
            const float* pfKey = pSteps->m_pfKeys + 10 * k;
            pfTimes[k] = pHeader->m_fLifetime * Spread(pfKey[0], pfKey[1]);
            pfFirst[2 * k] = Spread(pfKey[2], pfKey[4]);
            pfFirst[2 * k + 1] = Spread(pfKey[3], pfKey[5]);
            pfSecond[2 * k] = Spread(pfKey[6], pfKey[8]);
            pfSecond[2 * k + 1] = Spread(pfKey[7], pfKey[9]);
        }
        // The cursor starts at the first key. The changes of the standard texture coordinates are
        // zeroed, since this property replaces whole corners at its key times and supplies no
        // change of its own.
        std::memset(pKeys, 0, 4);
        if (rOffsets.m_aiParticle[3] >= 0)
            std::memset(reinterpret_cast<GfxStdParticleTexCoords*>(pParticle + rOffsets.m_aiParticle[3])->m_afChange, 0, 16);
    });
    pStd->m_uRandom = uState;
    return a_pEmitter;
}

void* GfxExStepsUpdate(void* a_pEmitter, void* a_pBatch, void* a_pTimeStep)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pBatch = static_cast<GfxParticleBatch*>(a_pBatch);
    GfxExPrepare(pEmitter);
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    auto* pSteps = GfxExEmitterProperty<GfxExKeyHeader>(pEmitter, GfxExTextureSteps);
    // The key property of the particle is checked here for the whole batch, so the loop can use
    // its address without a null test.
    if (!pSteps || rOffsets.m_aiParticle[0] < 0 || rOffsets.m_aiParticle[3] < 0 || s_oGfxExOffsets.m_aiParticle[GfxExTextureSteps - GfxExFirstId] < 0)
        return a_pBatch;
    const float fStep = *static_cast<const float*>(a_pTimeStep);
    const std::int32_t n = GfxExUsableKeys(pSteps, GfxExTextureSteps);
    for (std::int32_t i = 0; i < pBatch->m_iCount; ++i)
    {
        unsigned char* pParticle = GfxBatchParticle(pBatch, i);
        const auto* pHeader = reinterpret_cast<const GfxStdParticleHeader*>(pParticle + rOffsets.m_aiParticle[0]);
        unsigned char* pKeys = GfxExParticleProperty(pParticle, GfxExTextureSteps);
        std::uint32_t uCursor = 0;
        std::memcpy(&uCursor, pKeys, 4);
        const auto* pfTimes = reinterpret_cast<const float*>(pKeys + 4);
        // Skips particles whose life is over, those with all steps done, and those whose next step
        // lies beyond the age plus this time step. At most one step is applied per call, so a
        // second one falling due in the same call is applied by the next.
        if (!(pHeader->m_fAge < pHeader->m_fLifetime) || uCursor >= std::uint32_t(n) || pfTimes[uCursor] > pHeader->m_fAge + fStep)
            continue;
        auto* pTexCoords = reinterpret_cast<GfxStdParticleTexCoords*>(pParticle + rOffsets.m_aiParticle[3]);
        // Copies the pair of the current key into the first corner, then the pair from the second
        // array into the second. With two keys, key 1 is read from offsets 4 + 8 + 8 = 20 and 4 +
        // 24 + 8 = 36.
        std::memcpy(pTexCoords->m_afCorners, pKeys + 4 + 4 * n + 8 * uCursor, 8);
        std::memcpy(pTexCoords->m_afCorners + 2, pKeys + 4 + 12 * n + 8 * uCursor, 8);
        ++uCursor;
        std::memcpy(pKeys, &uCursor, 4);
    }
    return a_pBatch;
}

void* GfxExKeyedUpdate(void* a_pEmitter, void* a_pBatch, void* a_pTimeStep)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pBatch = static_cast<GfxParticleBatch*>(a_pBatch);
    GfxExPrepare(pEmitter);
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    if (rOffsets.m_aiParticle[0] < 0)
        return a_pBatch;
    const float fStep = *static_cast<const float*>(a_pTimeStep);
    // Each keyed property with the standard one it changes and the bytes it copies per array.
    struct SKeyed
    {
        std::int32_t m_iId, m_iStandard;
        std::int32_t m_iArrays;
        std::int32_t m_iEntry;
    };
    // The columns are the keyed property, the standard property it drives, the number of value
    // arrays and the bytes per key in each. Together they give the particle key size: colour has 4
    // + 2 * 16 = 36, texture coordinates 4 + 4 * 8 = 36, sizes 4 + 2 * 8 = 20.
    constexpr SKeyed aKeyed[3] = {{GfxExColourKeys, 2, 2, 16}, {GfxExTexCoordKeys, 3, 4, 8}, {GfxExSizeKeys, 5, 2, 8}};
    for (std::int32_t i = 0; i < pBatch->m_iCount; ++i)
    {
        unsigned char* pParticle = GfxBatchParticle(pBatch, i);
        const auto* pHeader = reinterpret_cast<const GfxStdParticleHeader*>(pParticle + rOffsets.m_aiParticle[0]);
        if (!(pHeader->m_fAge < pHeader->m_fLifetime))
            continue;
        const float fAge = pHeader->m_fAge + fStep;
        for (const SKeyed& rKeyed : aKeyed)
        {
            const auto* pKeyHeader = GfxExEmitterProperty<GfxExKeyHeader>(pEmitter, rKeyed.m_iId);
            unsigned char* pKeys = GfxExParticleProperty(pParticle, rKeyed.m_iId);
            if (!pKeyHeader || !pKeys || rOffsets.m_aiParticle[rKeyed.m_iStandard] < 0)
                continue;
            // The three properties each have a count and a cursor of their own, so one may have
            // used up its keys while another is still running.
            const std::int32_t n = GfxExUsableKeys(pKeyHeader, rKeyed.m_iId);
            std::uint32_t uCursor = 0;
            std::memcpy(&uCursor, pKeys, 4);
            // As with texture steps, a key applies once its time is no later than the age plus the
            // time step, and one key per property is applied in a call.
            if (uCursor >= std::uint32_t(n) || reinterpret_cast<const float*>(pKeys + 4)[uCursor] > fAge)
                continue;
            unsigned char* pTarget = pParticle + rOffsets.m_aiParticle[rKeyed.m_iStandard];
            // The value arrays lie back to back after the key times.
            for (std::int32_t a = 0; a < rKeyed.m_iArrays; ++a)
            {
                // With two texture coordinate keys, array 1 starts at 4 + 8 + 1 * 8 * 2 = 28, and
                // its entry for cursor 1 lies at 36.
                const std::int32_t iArray = 4 + 4 * n + a * rKeyed.m_iEntry * n;
                unsigned char* pTo = pTarget + a * rKeyed.m_iEntry;
                // The particle keeps both corners together and then both changes, while the keys
                // alternate corner and change. Arrays 0 to 3 therefore go to offsets 0, 16, 8 and
                // 24.
                if (rKeyed.m_iId == GfxExTexCoordKeys)
                    pTo = pTarget + (a % 2) * 16 + (a / 2) * 8; // first corner, its change, second corner, its change
                std::memcpy(pTo, pKeys + iArray + std::ptrdiff_t(uCursor) * rKeyed.m_iEntry, std::size_t(rKeyed.m_iEntry));
            }
            ++uCursor;
            std::memcpy(pKeys, &uCursor, 4);
        }
    }
    return a_pBatch;
}

// An orthonormal frame whose at vector is the direction.
GfxMatrix GfxExFrameAlong(const GfxVector3& a_rDirection, const GfxVector3& a_rPosition)
{
    GfxMatrix oMatrix;
    GfxMatrixSetIdentity(&oMatrix);
    // A zero direction cannot be normalised, so the z axis stands in for it.
    GfxVector3 vAt{0.0f, 0.0f, 1.0f};
    if (a_rDirection.x != 0.0f || a_rDirection.y != 0.0f || a_rDirection.z != 0.0f)
        GfxVector3Normalize(&vAt, &a_rDirection);
    const float afAbs[3] = {std::fabs(vAt.x), std::fabs(vAt.y), std::fabs(vAt.z)};
    GfxVector3 vAxis{0.0f, 0.0f, 0.0f};
    // Crossing with the axis on which the direction is smallest keeps the product well away from
    // zero: that component of a unit vector is at most about 0.58, which leaves a length of at
    // least about 0.81. Setting the component by index relies on x, y and z lying next to each
    // other.
    const int iSmallest = afAbs[0] <= afAbs[1] && afAbs[0] <= afAbs[2] ? 0 : afAbs[1] <= afAbs[2] ? 1 : 2;
    (&vAxis.x)[iSmallest] = 1.0f;
    const GfxVector3 vCrossed{vAt.y * vAxis.z - vAt.z * vAxis.y, vAt.z * vAxis.x - vAt.x * vAxis.z, vAt.x * vAxis.y - vAt.y * vAxis.x};
    GfxVector3 vRight{};
    GfxVector3Normalize(&vRight, &vCrossed);
    // At and right are perpendicular unit vectors, so their product already has length 1. For a
    // direction of (0, 0, 5) the result is at (0, 0, 1), right (0, 1, 0) and up (-1, 0, 0).
    const GfxVector3 vUp{vAt.y * vRight.z - vAt.z * vRight.y, vAt.z * vRight.x - vAt.x * vRight.z, vAt.x * vRight.y - vAt.y * vRight.x};
    oMatrix.m_vRight = vRight;
    oMatrix.m_vUp = vUp;
    oMatrix.m_vAt = vAt;
    oMatrix.m_vPos = a_rPosition;
    oMatrix.m_uFlags = GfxMatrixOrthonormal;
    return oMatrix;
}

// The sub-emission record's destroy slot: the guard on the target goes with
// the emitter.
void* GfxExSubDestroy(void*, void* a_pEmitter, void*)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxExPrepare(pEmitter);
    if (auto* pSub = GfxExEmitterProperty<GfxExSubEmitter>(pEmitter, GfxExSubEmission))
    {
        // The guard object belongs to this record and is created in GfxExSubEmissionUpdate.
        // Deleting null does nothing, and clearing the pointer keeps a second run of the slot from
        // freeing it twice.
        delete pSub->m_pTarget;
        pSub->m_pTarget = nullptr;
    }
    return a_pEmitter;
}

// Whether the class's records free a sub-emission's guard.
bool GfxExFreesSubTarget(const GfxEmitterClass* a_pClass)
{
    // Searches all records, because GfxExAssemble packs the slots and the destroy callback has no
    // fixed record number. A null class gives false.
    for (std::int32_t r = 0; a_pClass && r < a_pClass->m_iCallbackCount; ++r)
        if (a_pClass->m_pCallbacks[r].m_apfnSlots[GfxEmitterSlotDestroy] == &GfxExSubDestroy)
            return true;
    return false;
}

void* GfxExSubEmissionUpdate(void* a_pEmitter, void* a_pBatch, void* a_pTimeStep)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pBatch = static_cast<GfxParticleBatch*>(a_pBatch);
    GfxExPrepare(pEmitter);
    // A copy, not a reference: the target is prepared further down, which replaces the cached
    // offsets while the loop still needs those of this emitter. The state offset is kept in a
    // local for the same reason.
    const GfxParticleOffsets oOffsets = *GfxParticleOffsetsGet();
    auto* pSub = GfxExEmitterProperty<GfxExSubEmitter>(pEmitter, GfxExSubEmission);
    const std::int32_t iState = s_oGfxExOffsets.m_aiParticle[GfxExSubEmission - GfxExFirstId];
    GfxFrame* pFrame = pEmitter->m_pAtomic ? GfxAtomicGetFrame(pEmitter->m_pAtomic) : nullptr;
    if (!pSub || iState < 0 || oOffsets.m_aiParticle[0] < 0 || oOffsets.m_aiEmitter[6] < 0 || !pFrame)
        return a_pBatch;
    if (!GfxExFreesSubTarget(pEmitter->m_pClass))
        return a_pBatch; // nothing would free the guard
    // Without a chosen target, the next emitter on the atomic's ring is taken. On a ring of one
    // that is this emitter itself, which the check further down turns away.
    if (!pSub->m_pEmitter)
        pSub->m_pEmitter = pEmitter->m_pNext;
    // The target held from frame to frame: one destroyed (or rebuilt in its
    // storage) since it was taken is gone, and nothing is emitted for it.
    if (!pSub->m_pTarget || pSub->m_pTarget->m_pEmitter != pSub->m_pEmitter)
    {
        // A new target was chosen since the last call, or none was held yet: the old guard is
        // replaced by one on the emitter named now.
        delete pSub->m_pTarget;
        pSub->m_pTarget = new GfxExSubTarget(pSub->m_pEmitter);
    }
    if (!pSub->m_pTarget->m_oLife.IsAlive())
        return a_pBatch;
    GfxEmitter* pTarget = pSub->m_pEmitter;
    // An emitter that would emit for itself would run its own update inside this one.
    if (pTarget == pEmitter)
        return a_pBatch;
    // The target may be of another class, so the cache must describe it before its standard
    // property is looked up.
    GfxEmitterPrepareOffsets(pTarget);
    GfxStdEmitter* pTargetStd = GfxEmitterProperty<GfxStdEmitter>(pTarget, 1);
    if (!pTargetStd)
    {
        // Puts the cache back to this emitter before returning to the caller.
        GfxExPrepare(pEmitter);
        return a_pBatch;
    }
    // The atomic's own frame is moved to each emitting particle in turn, so its matrix is saved
    // here and put back after the loop.
    const GfxMatrix oSaved = pFrame->m_oModel;
    float* pfStep = static_cast<float*>(a_pTimeStep);
    for (std::int32_t i = 0; i < pBatch->m_iCount; ++i)
    {
        unsigned char* pParticle = GfxBatchParticle(pBatch, i);
        const auto* pHeader = reinterpret_cast<const GfxStdParticleHeader*>(pParticle + oOffsets.m_aiParticle[0]);
        // Two floats of state: the age after which the particle next emits, and the interval added
        // after each emission. With 0.5 and 0.25, a particle at age 0.6 emits and then waits until
        // it is older than 0.75.
        auto* pfSub = reinterpret_cast<float*>(pParticle + iState);
        if (!(pHeader->m_fAge < pHeader->m_fLifetime) || !(pfSub[0] < pHeader->m_fAge))
            continue;
        const GfxVector3 vVelocity =
            oOffsets.m_aiParticle[6] >= 0 ? *reinterpret_cast<const GfxVector3*>(pParticle + oOffsets.m_aiParticle[6]) : GfxVector3{0.0f, 0.0f, 1.0f};
        const GfxVector3 vPosition =
            oOffsets.m_aiParticle[1] >= 0 ? *reinterpret_cast<const GfxVector3*>(pParticle + oOffsets.m_aiParticle[1]) : GfxVector3{0.0f, 0.0f, 0.0f};
        const GfxMatrix oAlong = GfxExFrameAlong(vVelocity, vPosition);
        // The new matrix must be in place and the frame marked dirty before the world matrix is
        // fetched, as the target emits from that matrix.
        GfxFrameTransform(pFrame, &oAlong, GfxCombineReplace);
        GfxFrameMarkDirty(pFrame);
        const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pFrame);
        // The target's times are kept for restoring. Setting its clock and its next emission to
        // the same value makes an emission due now, whatever its own schedule says.
        const float fClock = pTargetStd->m_fClock, fNext = pTargetStd->m_fNextEmission;
        pTargetStd->m_pWorldMatrix = pWorld;
        pTargetStd->m_fClock = pHeader->m_fAge;
        pTargetStd->m_fNextEmission = pHeader->m_fAge;
        // Sets GfxEmitterEmits together with bit 0x100 and turns the particle update off.
        // Otherwise the target's particles would be advanced once for every particle that emits
        // here instead of once per pass.
        pTarget->m_uFlags = (pTarget->m_uFlags & ~GfxEmitterUpdatesParticles) | 0x108u;
        // The target's callbacks may destroy the target, this emitter, its
        // batch or the atomic: the emission stops when any went (a failed
        // update of the target alone does not stop it).
        const oCLifeGuard oTarget(pTarget->m_oLife), oSelf(pEmitter->m_oLife), oBatch(pBatch->m_oLife);
        if (!GfxEmitterUpdate(pEmitter->m_pAtomic, pTarget, pfStep) && !oTarget.IsAlive())
            return nullptr;
        // Both the emitter and its batch are used again below, so null is returned when either has
        // ended, without touching them.
        if (!oSelf.IsAlive() || !oBatch.IsAlive())
            return nullptr;
        // Turns the particle update back on and clears both bits set before the update, including
        // the emit bit, whatever their state was then.
        pTarget->m_uFlags = (pTarget->m_uFlags | GfxEmitterUpdatesParticles) & ~0x108u;
        GfxEmitterPrepareOffsets(pTarget);
        pTargetStd->m_fClock = fClock;
        pTargetStd->m_fNextEmission = fNext;
        pfSub[0] += pfSub[1];
    }
    // Moves the frame back and fetches the world matrix, so that it is computed from the restored
    // model matrix.
    GfxFrameTransform(pFrame, &oSaved, GfxCombineReplace);
    GfxFrameMarkDirty(pFrame);
    GfxFrameGetWorldMatrix(pFrame);
    GfxExPrepare(pEmitter);
    return a_pBatch;
}

// The extended callback records of a class's flags, after the standard one.
enum EGfxExRecord
{
    // The order of these values is the order in which the extended callbacks follow one another
    // within a slot. It therefore also sets the order of their data in the stream, for reading,
    // writing and sizing alike.
    GfxExRecordKind,
    GfxExRecordSub,
    GfxExRecordKeyed,
    GfxExRecordSteps,
};

GfxEmitterCallbacks GfxExEmitterRecord(std::int32_t a_iFlags, int a_iRecord, bool* a_pbPresent)
{
    GfxEmitterCallbacks o{};
    *a_pbPresent = false;
    switch (a_iRecord)
    {
    case GfxExRecordKind:
        // Bits 16 to 23 are one number, not separate flags: 0x30000 selects its own record and
        // does not mean the first two together. A class has at most one of these kinds.
        if ((a_iFlags & 0xFF0000) == 0x10000)
        {
            o.m_apfnSlots[GfxEmitterSlotEmit] = &GfxExPathEmit;
            o.m_apfnSlots[GfxEmitterSlotCreate] = &GfxExPathCreate;
            o.m_apfnSlots[GfxEmitterSlotRead] = &GfxExPathRead;
            o.m_apfnSlots[GfxEmitterSlotWrite] = &GfxExPathWrite;
            o.m_apfnSlots[GfxEmitterSlotSize] = &GfxExPathSize;
            o.m_apfnSlots[GfxEmitterSlotClone] = &GfxExPathClone;
            *a_pbPresent = true;
        }
        else if ((a_iFlags & 0xFF0000) == 0x20000)
        {
            o.m_apfnSlots[GfxEmitterSlotRead] = &GfxExPlainRead<GfxExRecord7>;
            o.m_apfnSlots[GfxEmitterSlotWrite] = &GfxExPlainWrite<GfxExRecord7>;
            o.m_apfnSlots[GfxEmitterSlotSize] = &GfxExPlainSize<GfxExRecord7>;
            *a_pbPresent = true;
        }
        else if ((a_iFlags & 0xFF0000) == 0x30000)
        {
            o.m_apfnSlots[GfxEmitterSlotRead] = &GfxExPlainRead<GfxExRecord8>;
            o.m_apfnSlots[GfxEmitterSlotWrite] = &GfxExPlainWrite<GfxExRecord8>;
            o.m_apfnSlots[GfxEmitterSlotSize] = &GfxExPlainSize<GfxExRecord8>;
            *a_pbPresent = true;
        }
        break;
    case GfxExRecordSub:
        // There is no emit slot here, because sub-emission is driven from the particle update of
        // the emitting batch. The destroy slot frees the guard held on the target, and without it
        // GfxExSubEmissionUpdate refuses to run.
        if (a_iFlags & 0x100)
        {
            o.m_apfnSlots[GfxEmitterSlotRead] = &GfxExPlainRead<GfxExSubEmission>;
            o.m_apfnSlots[GfxEmitterSlotWrite] = &GfxExPlainWrite<GfxExSubEmission>;
            o.m_apfnSlots[GfxEmitterSlotSize] = &GfxExPlainSize<GfxExSubEmission>;
            o.m_apfnSlots[GfxEmitterSlotDestroy] = &GfxExSubDestroy;
            *a_pbPresent = true;
        }
        break;
    case GfxExRecordKeyed:
        // The mask joins 0x200, 0x400 and 0x1000. One record serves all three keyed properties,
        // since its callbacks visit whichever of them the emitter has.
        if (a_iFlags & 0x1600)
        {
            o.m_apfnSlots[GfxEmitterSlotCreate] = &GfxExKeyCreate;
            o.m_apfnSlots[GfxEmitterSlotRead] = &GfxExKeyRead<false>;
            o.m_apfnSlots[GfxEmitterSlotWrite] = &GfxExKeyWrite<false>;
            o.m_apfnSlots[GfxEmitterSlotSize] = &GfxExKeySize<false>;
            *a_pbPresent = true;
        }
        break;
    default:
        if (a_iFlags & 0x800)
        {
            o.m_apfnSlots[GfxEmitterSlotEmit] = &GfxExStepsEmit;
            o.m_apfnSlots[GfxEmitterSlotCreate] = &GfxExKeyCreate;
            o.m_apfnSlots[GfxEmitterSlotRead] = &GfxExKeyRead<true>;
            o.m_apfnSlots[GfxEmitterSlotWrite] = &GfxExKeyWrite<true>;
            o.m_apfnSlots[GfxEmitterSlotSize] = &GfxExKeySize<true>;
            o.m_apfnSlots[GfxEmitterSlotClone] = &GfxExStepsClone;
            *a_pbPresent = true;
        }
        break;
    }
    return o;
}

GfxParticleCallbacks GfxExParticleRecord(std::int32_t a_iFlags, int a_iRecord, bool* a_pbPresent)
{
    GfxParticleCallbacks o{};
    *a_pbPresent = false;
    // The path and the two plain records need no work per particle after emission, so they have no
    // particle record.
    if (a_iRecord == GfxExRecordSub && (a_iFlags & 0x100))
        o.m_apfnSlots[GfxParticleSlotUpdate] = &GfxExSubEmissionUpdate, *a_pbPresent = true;
    else if (a_iRecord == GfxExRecordKeyed && (a_iFlags & 0x1600))
        o.m_apfnSlots[GfxParticleSlotUpdate] = &GfxExKeyedUpdate, *a_pbPresent = true;
    else if (a_iRecord == GfxExRecordSteps && (a_iFlags & 0x800))
        o.m_apfnSlots[GfxParticleSlotUpdate] = &GfxExStepsUpdate, *a_pbPresent = true;
    return o;
}

// Record 0 is the standard one; each slot of the further records present
// fills records 1, 2, ... in order with its non-null entries.
template <typename TCallbacks, typename Build>
std::vector<TCallbacks> GfxExAssemble(const TCallbacks& a_rStandard, std::int32_t a_iFlags, Build&& a_rBuild)
{
    std::vector<TCallbacks> vFurther;
    for (int r = GfxExRecordKind; r <= GfxExRecordSteps; ++r)
    {
        bool bPresent = false;
        const TCallbacks oRecord = a_rBuild(a_iFlags, r, &bPresent);
        if (bPresent)
            vFurther.push_back(oRecord);
    }
    // There are as many records as features, plus the standard one. Packing can leave the later
    // ones partly empty.
    std::vector<TCallbacks> vOut(vFurther.size() + 1, TCallbacks{});
    vOut[0] = a_rStandard;
    constexpr std::size_t uSlots = sizeof(TCallbacks::m_apfnSlots) / sizeof(TCallbacks::m_apfnSlots[0]);
    // Slots are packed one by one, so a record may mix callbacks of several features. With flags
    // 0x900, record 1 holds the destroy of sub-emission beside the create of the texture steps,
    // while their read callbacks take records 1 and 2. A record number therefore does not identify
    // a feature.
    for (std::size_t s = 0; s < uSlots; ++s)
    {
        std::size_t uNext = 1;
        for (const TCallbacks& rRecord : vFurther)
            if (rRecord.m_apfnSlots[s])
                vOut[uNext++].m_apfnSlots[s] = rRecord.m_apfnSlots[s];
    }
    return vOut;
}

// The properties of an extended class: the standard ones of flag bits 0 to
// 7, then the extended ones of the flags and descriptor.
struct SGfxExProperty
{
    std::int32_t m_iFlag, m_iId;
};

template <typename TClass>
bool GfxExProperties(std::int32_t a_iFlags, const GfxParticleExDescriptor& a_rDescriptor, bool a_bEmitter, std::vector<std::int32_t>* a_pvIds,
                     std::vector<std::int32_t>* a_pvSizes)
{
    // Ids and sizes come out in a fixed order, standard ones first, so that equal flags and
    // descriptors give equal lists and can find an existing table.
    GfxParticlePropertyTable* pStandard = nullptr;
    TClass* pClass = nullptr;
    if constexpr (std::is_same_v<TClass, GfxEmitterClass>)
        pClass = GfxEmitterClassGetByFlags(a_iFlags & 0xFF);
    else
        pClass = GfxParticleClassGetByFlags(a_iFlags & 0xFF);
    if (!pClass)
        return false;
    pStandard = pClass->m_pTable;
    // The lists are copied before the class is released below, because that release may free the
    // class and its table.
    a_pvIds->assign(pStandard->m_piIds, pStandard->m_piIds + pStandard->m_iCount);
    a_pvSizes->assign(pStandard->m_piDeclared, pStandard->m_piDeclared + pStandard->m_iCount);
    if constexpr (std::is_same_v<TClass, GfxEmitterClass>)
        GfxEmitterClassRelease(pClass);
    else
        GfxParticleClassRelease(pClass);
    const GfxParticleExDescriptor& d = a_rDescriptor;
    // Sizes arrive in 64 bits, so a huge key count from the descriptor is refused by the range
    // check instead of wrapping to a small size: 100,000,000 colour keys would need 4,000,000,020
    // bytes. One refusal makes the whole function return false.
    const auto Add = [&](std::int64_t a_iSize, std::int32_t a_iId) {
        if (a_iSize < 0 || a_iSize > 0x1000000)
            return false;
        a_pvIds->push_back(a_iId);
        a_pvSizes->push_back(std::int32_t(a_iSize));
        return true;
    };
    bool bMade = true;
    if (a_bEmitter)
    {
        // Emitter sizes are a stored header plus the keys with their spreads, the particle sizes
        // further down a cursor plus the drawn values. Three colour keys declare 140 bytes in the
        // emitter and 112 in the particle. The constants must match the tables at the top, from
        // which the key counts are worked back.
        if (a_iFlags & 0x100)
            bMade = bMade && Add(20, GfxExSubEmission);
        if (a_iFlags & 0x200)
            bMade = bMade && Add(40 * std::int64_t(d.m_iColourKeys) + 20, GfxExColourKeys);
        if (a_iFlags & 0x400)
            bMade = bMade && Add(40 * std::int64_t(d.m_iTextureKeys) + 28, GfxExTexCoordKeys);
        if (a_iFlags & 0x800)
            bMade = bMade && Add(40 * std::int64_t(d.m_iTextureKeys) + 28, GfxExTextureSteps);
        if (a_iFlags & 0x1000)
            bMade = bMade && Add(24 * std::int64_t(d.m_iSizeKeys) + 20, GfxExSizeKeys);
        switch (a_iFlags & 0xFF0000)
        {
        case 0x10000:
            bMade = bMade && Add(12 * std::int64_t(d.m_iPathPoints) * (d.m_iPathHasDirections == 1 ? 2 : 1) + 24, GfxExPath);
            break;
        case 0x20000: bMade = bMade && Add(20, GfxExRecord7); break;
        case 0x30000: bMade = bMade && Add(12, GfxExRecord8); break;
        default: break;
        }
    }
    else
    {
        if (a_iFlags & 0x100)
            bMade = bMade && Add(8, GfxExSubEmission);
        if (a_iFlags & 0x200)
            bMade = bMade && Add(36 * std::int64_t(d.m_iColourKeys) + 4, GfxExColourKeys);
        if (a_iFlags & 0x400)
            bMade = bMade && Add(36 * std::int64_t(d.m_iTextureKeys) + 4, GfxExTexCoordKeys);
        if (a_iFlags & 0x800)
            bMade = bMade && Add(20 * std::int64_t(d.m_iTextureKeys) + 4, GfxExTextureSteps);
        if (a_iFlags & 0x1000)
            bMade = bMade && Add(20 * std::int64_t(d.m_iSizeKeys) + 4, GfxExSizeKeys);
    }
    return bMade;
}

template <typename TClass>
TClass* GfxExGetByFlags(std::int32_t a_iFlags, const GfxParticleExDescriptor* a_pDescriptor)
{
    constexpr bool bEmitter = std::is_same_v<TClass, GfxEmitterClass>;
    // Used when the caller passes no descriptor.
    const GfxParticleExDescriptor oNone{};
    std::vector<std::int32_t> vIds, vSizes;
    if (!GfxExProperties<TClass>(a_iFlags, a_pDescriptor ? *a_pDescriptor : oNone, bEmitter, &vIds, &vSizes))
        return nullptr;
    const std::int32_t iCount = std::int32_t(vIds.size());
    // Tables are looked up by their contents first, so that repeated requests share one table and,
    // through it, one class.
    GfxParticlePropertyTable* pTable = GfxPropertyTableFind(iCount, vIds.data(), vSizes.data());
    bool bCreated = false;
    if (!pTable)
    {
        pTable = GfxPropertyTableCreate(iCount, vIds.data(), vSizes.data());
        bCreated = pTable != nullptr;
    }
    if (!pTable)
        return nullptr;
    TClass* pClass = nullptr;
    if constexpr (bEmitter)
        pClass = GfxEmitterClassFindByTable(pTable);
    else
        pClass = GfxParticleClassFindByTable(pTable);
    // A class already built on the table is returned with one more reference for the caller, its
    // flags and callbacks unchanged.
    if (pClass)
    {
        ++pClass->m_iRefCount;
        return pClass;
    }
    if constexpr (bEmitter)
        pClass = GfxEmitterClassCreate();
    else
        pClass = GfxParticleClassCreate();
    if (pClass)
    {
        if constexpr (bEmitter)
        {
            // The flags must be set before the callbacks, because the callback records are chosen
            // from the class's flags.
            GfxEmitterClassSetTable(pClass, pTable);
            pClass->m_iFlags = a_iFlags;
            GfxEmitterClassSetExCallbacks(pClass);
        }
        else
        {
            GfxParticleClassSetTable(pClass, pTable);
            pClass->m_iFlags = a_iFlags;
            GfxParticleClassSetExCallbacks(pClass);
        }
    }
    // Drops the reference from creating the table, also when no class could be made. A table that
    // was found is not released, as no reference was taken on it here.
    if (bCreated)
        GfxPropertyTableRelease(pTable);
    return pClass;
}

void* GfxExModuleOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    // Installs the hooks anew when the engine opens the module, which also empties the offsets
    // cache.
    GfxParticleExInstall();
    return a_pInstance;
}
} // namespace

std::int32_t GfxParticleExMemorySize(std::int32_t a_iId, std::int32_t a_iRounded)
{
    // The stored header each holds; in memory it is the wider native one.
    std::int32_t iStoredHeader = 0;
    switch (a_iId)
    {
    case GfxExSubEmission: iStoredHeader = 20; break;
    case GfxExColourKeys:
    case GfxExSizeKeys: iStoredHeader = 20; break;
    case GfxExTexCoordKeys:
    case GfxExTextureSteps: iStoredHeader = 28; break;
    case GfxExPath: iStoredHeader = 24; break;
    default: return a_iRounded;
    }
    // Swaps the stored header for the native one and keeps the rest: 100 stored bytes of colour
    // keys become 80 bytes of keys plus the size of GfxExKeyHeader. A size below the stored header
    // is returned unchanged, and GfxParticleExPrepareOffsets then treats the property as absent if
    // the native header does not fit.
    return a_iRounded >= iStoredHeader ? a_iRounded - iStoredHeader + GfxExNativeSize(a_iId) : a_iRounded;
}

void GfxParticleExConvertSizes(std::int32_t a_iCount, const std::int32_t* a_piIds, std::int32_t* a_piSizes)
{
    if (a_iCount < 1)
        return;
    // The first size tells the two sorts of table apart: one that rounds up to 16 bytes, that is
    // 13 to 16, marks a particle table, and the rest count as emitter tables.
    const bool bEmitterTable = ((std::uint32_t(a_piSizes[0]) + 3u) & ~3u) != 16u;
    if (!bEmitterTable && a_iCount < 2)
        return;
    for (std::int32_t i = 1; i < a_iCount; ++i)
    {
        // The sizes are changed in place, upwards for an emitter table and downwards for a
        // particle table. A colour key entry of 128 becomes 140 in the first and one of 124
        // becomes 112 in the second, both for three keys. Other ids are left as they are.
        std::int32_t iChange = 0;
        switch (a_piIds[i])
        {
        case GfxExColourKeys:
        case GfxExSizeKeys: iChange = 12; break;
        case GfxExTexCoordKeys: iChange = 20; break;
        case GfxExTextureSteps: iChange = bEmitterTable ? 20 : 12; break;
        default: continue;
        }
        if (!bEmitterTable)
            iChange = -iChange;
        // Sizes outside what a table takes are left for the table to refuse.
        if (a_piSizes[i] >= 0 && a_piSizes[i] <= 0x1000000 - 20)
            a_piSizes[i] = a_piSizes[i] + iChange;
    }
}

int GfxParticleExAttach()
{
    // If registration fails, none of the hooks are set and 0 is returned. On success they are set
    // at once, and again at each module open.
    if (GfxEngineRegisterModule(0, GfxParticleExId, &GfxExModuleOpen, nullptr) < 0)
        return 0;
    GfxParticleExInstall();
    return 1;
}

void GfxParticleExInstall()
{
    // From here on the extended setters choose the callbacks of classes. They start from the
    // standard record, so a class without extended flags ends up with that record alone.
    GfxEmitterClassSetInstaller(&GfxEmitterClassSetExCallbacks);
    GfxParticleClassSetInstaller(&GfxParticleClassSetExCallbacks);
    GfxPropertyTableSetReleaseHook(&GfxExForgetTable);
    GfxPropertyTableSetReadConversion(&GfxParticleExConvertSizes);
    // Offsets kept from before may belong to tables that are gone, so the next prepare has to look
    // them up again.
    s_oGfxExOffsets = SGfxExOffsets{};
}

GfxEmitterClass* GfxEmitterClassSetExCallbacks(GfxEmitterClass* a_pClass)
{
    // Reads the class's flags, which must already be set. The array of records ends with this
    // call.
    const std::vector<GfxEmitterCallbacks> vRecords = GfxExAssemble(GfxStdEmitterCallbacks(), a_pClass->m_iFlags, &GfxExEmitterRecord);
    GfxEmitterClassSetCallbacks(a_pClass, std::int32_t(vRecords.size()), vRecords.data());
    return a_pClass;
}

GfxParticleClass* GfxParticleClassSetExCallbacks(GfxParticleClass* a_pClass)
{
    const std::vector<GfxParticleCallbacks> vRecords = GfxExAssemble(GfxStdParticleCallbacks(), a_pClass->m_iFlags, &GfxExParticleRecord);
    GfxParticleClassSetCallbacks(a_pClass, std::int32_t(vRecords.size()), vRecords.data());
    return a_pClass;
}

GfxEmitterClass* GfxEmitterClassGetByExFlags(std::int32_t a_iFlags, const GfxParticleExDescriptor* a_pDescriptor)
{
    return GfxExGetByFlags<GfxEmitterClass>(a_iFlags, a_pDescriptor);
}

GfxParticleClass* GfxParticleClassGetByExFlags(std::int32_t a_iFlags, const GfxParticleExDescriptor* a_pDescriptor)
{
    return GfxExGetByFlags<GfxParticleClass>(a_iFlags, a_pDescriptor);
}

void GfxParticleExPrepareOffsets(GfxEmitter* a_pEmitter)
{
    const GfxParticlePropertyTable* pTable = a_pEmitter->m_pClass ? a_pEmitter->m_pClass->m_pTable : nullptr;
    // Emitters of one class share a table, so going through them in turn costs a single comparison
    // here. An emitter without a class has a null table, and all its extended properties count as
    // absent.
    if (pTable != s_oGfxExOffsets.m_pEmitterTable)
    {
        s_oGfxExOffsets.m_pEmitterTable = pTable;
        for (std::int32_t k = 0; k < GfxExIdCount; ++k)
        {
            // Cleared first, so that a property rejected below keeps offset -1 and declared size
            // 0, and key counts and path capacity come out as 0 too.
            s_oGfxExOffsets.m_aiEmitter[k] = -1;
            s_oGfxExOffsets.m_aiEmitterDeclared[k] = 0;
            const std::int32_t iIndex = pTable ? GfxPropertyTableFindIndex(pTable, GfxExFirstId + k) : -1;
            // A property too small for its header, or over the emitter's header, counts as absent.
            if (iIndex < 0 || GfxExNativeSize(GfxExFirstId + k) == 0 || pTable->m_piMemorySizes[iIndex] < GfxExNativeSize(GfxExFirstId + k)
                || pTable->m_piOffsets[iIndex] < std::int32_t(sizeof(GfxEmitter)) || pTable->m_piOffsets[iIndex] % 8 != 0)
                continue;
            s_oGfxExOffsets.m_aiEmitter[k] = pTable->m_piOffsets[iIndex];
            // Recorded only for a property that is accepted, together with its offset.
            s_oGfxExOffsets.m_aiEmitterDeclared[k] = pTable->m_piDeclared[iIndex];
        }
    }
    const GfxParticlePropertyTable* pParticleTable = a_pEmitter->m_pParticleClass ? a_pEmitter->m_pParticleClass->m_pTable : nullptr;
    // Checked apart from the emitter's table, because emitters of one class may use different
    // particle classes and an emitter's particle class can change.
    if (pParticleTable != s_oGfxExOffsets.m_pParticleTable)
    {
        s_oGfxExOffsets.m_pParticleTable = pParticleTable;
        for (std::int32_t k = 0; k < GfxExIdCount; ++k)
        {
            s_oGfxExOffsets.m_aiParticle[k] = -1;
            s_oGfxExOffsets.m_aiParticleSize[k] = 0;
            const std::int32_t iIndex = pParticleTable ? GfxPropertyTableFindIndex(pParticleTable, GfxExFirstId + k) : -1;
            // Sub-emission state: two floats; keyed properties: the cursor at least.
            const std::int32_t iNeeded = k == 1 ? 8 : 4;
            if (iIndex < 0 || pParticleTable->m_piMemorySizes[iIndex] < iNeeded)
                continue;
            s_oGfxExOffsets.m_aiParticle[k] = pParticleTable->m_piOffsets[iIndex];
            // The in-memory size, from which GfxExUsableKeys works out how many keys fit the
            // particle.
            s_oGfxExOffsets.m_aiParticleSize[k] = pParticleTable->m_piMemorySizes[iIndex];
        }
    }
}
