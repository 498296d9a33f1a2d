/*
 * Keeps the emitter and particle classes, counted records that pair a property table with
 * callbacks, and reads and writes them with their tables as one library chunk. One set of
 * templates serves both kinds: SGfxClassKind supplies what differs, and the public functions wrap
 * the templates. The classes of a kind sit in a circular list, so asking by flags or reading a
 * stream shares an existing class before building a new one. In the library the tables come before
 * the classes, because a class names its table by key. The lists and installers are plain statics
 * without locks, so calls must not overlap between threads.
 */
#include "Legacy/Graphics/Extensions/GfxParticleClass.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
constexpr std::uint32_t GfxParticleClassHint = GfxHintObject | GfxParticleModuleId;
// Written as the library's first word. Reading doesn't compare it with the version found, which it
// hands to GfxParticleSetDataVersion.
constexpr std::uint32_t GfxClassLibraryVersion = 3;
// The payload is two 32-bit words, the flags and the table key. The 12-byte chunk header comes on
// top, which gives the 20 bytes used for sizes below.
constexpr std::uint32_t GfxClassChunkSize = 8;
// A table chunk is at least its header and 8 bytes, a class chunk 20 bytes.
constexpr std::uint64_t GfxSmallestEntry = 20;

// One optional property of a class: when the flag bit is set in the class flags, the id and byte
// size are added to its table.
struct SGfxStandardProperty
{
    std::int32_t m_iFlag;
    std::int32_t m_iId;
    std::int32_t m_iSize;
};
// The builders' order of properties after the header (id 0).
constexpr SGfxStandardProperty s_aGfxEmitterProperties[] = {{0x01, 1, 172}, {0x02, 2, 64}, {0x04, 3, 64}, {0x20, 6, 52},
                                                            {0x40, 8, 116}, {0x10, 5, 32}, {0x08, 4, 16}};
constexpr SGfxStandardProperty s_aGfxParticleProperties[] = {{0x40, 6, 12}, {0x02, 1, 12}, {0x04, 2, 32}, {0x08, 3, 32},
                                                             {0x80, 7, 64}, {0x20, 5, 32}, {0x10, 4, 8}};

// Left undefined on purpose of the templates below: a TClass without a specialization doesn't
// compile.
template <typename TClass>
struct SGfxClassKind;

template <>
struct SGfxClassKind<GfxEmitterClass>
{
    using Callbacks = GfxEmitterCallbacks;
    using Installer = GfxEmitterClassInstallerFn;
    // The newest class of the ring, whose m_pNext is the oldest; null when there are no classes.
    static inline GfxEmitterClass* s_pHead = nullptr;
    static constexpr Installer StandardInstaller = &GfxEmitterClassSetStandardCallbacks;
    // Run on classes built from a stream, and may be null. Classes built by flags use
    // StandardInstaller instead.
    static inline Installer s_pfnInstaller = StandardInstaller;
    static constexpr std::int32_t HeaderSize = 40;
    // The pointer drops the array's length, so GfxClassGetByFlags counts to a fixed 7. Both arrays
    // must keep exactly seven entries, or that loop and its buffers must change with them.
    static constexpr const SGfxStandardProperty* Properties = s_aGfxEmitterProperties;
};

template <>
struct SGfxClassKind<GfxParticleClass>
{
    using Callbacks = GfxParticleCallbacks;
    using Installer = GfxParticleClassInstallerFn;
    static inline GfxParticleClass* s_pHead = nullptr;
    static constexpr Installer StandardInstaller = &GfxParticleClassSetStandardCallbacks;
    static inline Installer s_pfnInstaller = StandardInstaller;
    static constexpr std::int32_t HeaderSize = 16;
    static constexpr const SGfxStandardProperty* Properties = s_aGfxParticleProperties;
};

std::int32_t s_iGfxWriteTables = 1;

// Visits the newest class first, then the others from the oldest on: after creating A, B and C the
// order is C, A, B. The next link is read after the visit, so a visitor must not unlink or free
// the class it is given.
template <typename TClass, typename Visit>
void GfxClassForEach(Visit&& a_rVisit)
{
    TClass* pHead = SGfxClassKind<TClass>::s_pHead;
    if (!pHead)
        return;
    a_rVisit(pHead);
    for (TClass* p = pHead->m_pNext; p != pHead; p = p->m_pNext)
        a_rVisit(p);
}

// The new class starts with one reference, which belongs to the caller, and is in the list at
// once, still without flags, table or callbacks.
template <typename TClass>
TClass* GfxClassCreate()
{
    auto* pClass = static_cast<TClass*>(GfxMalloc(sizeof(TClass), GfxParticleClassHint));
    if (!pClass)
        return nullptr;
    std::memset(static_cast<void*>(pClass), 0, sizeof(TClass));
    // The anchor is built after the wipe, which would otherwise overwrite it.
    new (&pClass->m_oLife) oCLifeAnchor;
    pClass->m_iRefCount = 1;
    TClass*& rHead = SGfxClassKind<TClass>::s_pHead;
    // The new class goes between the old head and the oldest class, then becomes the head. A lone
    // class points to itself, so the ring never holds a null link.
    pClass->m_pNext = rHead ? rHead->m_pNext : pClass;
    if (rHead)
        rHead->m_pNext = pClass;
    rHead = pClass;
    return pClass;
}

// The list is singly linked, so the predecessor is found by walking the ring from the class
// itself. The class must be in the ring with its link intact, or the walk doesn't end properly.
template <typename TClass>
void GfxClassUnlink(TClass* a_pClass)
{
    TClass*& rHead = SGfxClassKind<TClass>::s_pHead;
    TClass* pPrev = a_pClass;
    while (pPrev->m_pNext != a_pClass)
        pPrev = pPrev->m_pNext;
    // The walk came straight back, so this was the last class.
    if (pPrev == a_pClass)
        rHead = nullptr;
    else
    {
        pPrev->m_pNext = a_pClass->m_pNext;
        // The predecessor of the head is the next newest class, which keeps the order of the ring.
        if (rHead == a_pClass)
            rHead = pPrev;
    }
}

// Gives up the callback copy and the table reference, then zeroes the record. The zeroing includes
// m_pNext, so a listed class has to be unlinked first. The storage itself stays with the caller.
template <typename TClass>
TClass* GfxClassClear(TClass* a_pClass)
{
    a_pClass->m_oLife.Invalidate(); // guards on the class end before it is wiped
    GfxFree(a_pClass->m_pCallbacks);
    GfxPropertyTableRelease(a_pClass->m_pTable);
    std::memset(static_cast<void*>(a_pClass), 0, sizeof(TClass));
    return a_pClass;
}

// Answers 1 whether or not the class was destroyed, and accepts null.
template <typename TClass>
int GfxClassRelease(TClass* a_pClass)
{
    if (!a_pClass || --a_pClass->m_iRefCount > 0)
        return 1;
    // Unlinking needs m_pNext, which the clear wipes, so this order must stay.
    GfxClassUnlink(a_pClass);
    GfxClassClear(a_pClass);
    GfxFree(a_pClass);
    return 1;
}

// All bits must match, including bits that select no property. No reference is added, so a caller
// that keeps the result must count it itself. When several classes match, the first in visiting
// order wins.
template <typename TClass>
TClass* GfxClassFindByFlags(std::int32_t a_iFlags)
{
    TClass* pFound = nullptr;
    GfxClassForEach<TClass>([&](TClass* p) {
        if (!pFound && p->m_iFlags == a_iFlags)
            pFound = p;
    });
    return pFound;
}

// Compares table addresses, not layouts, and adds no reference. A null table finds a class that
// has none.
template <typename TClass>
TClass* GfxClassFindByTable(const GfxParticlePropertyTable* a_pTable)
{
    TClass* pFound = nullptr;
    GfxClassForEach<TClass>([&](TClass* p) {
        if (!pFound && p->m_pTable == a_pTable)
            pFound = p;
    });
    return pFound;
}

template <typename TClass>
TClass* GfxClassSetTable(TClass* a_pClass, GfxParticlePropertyTable* a_pTable)
{
    // The new table is counted before the old one is released: setting the same table again could
    // otherwise free it in between.
    if (a_pTable)
        ++a_pTable->m_iRefCount;
    GfxPropertyTableRelease(a_pClass->m_pTable);
    a_pClass->m_pTable = a_pTable;
    // The offsets have one entry more than there are properties; that last entry gives the record
    // size. Without a table the size is 0.
    a_pClass->m_iRecordSize = a_pTable ? a_pTable->m_piOffsets[a_pTable->m_iCount] : 0;
    return a_pClass;
}

// The class owns a copy, so the caller's array may go away after the call. A count of 0 removes
// the callbacks; a negative count or a failed allocation answers null and changes nothing.
template <typename TClass>
TClass* GfxClassSetCallbacks(TClass* a_pClass, std::int32_t a_iCount, const typename SGfxClassKind<TClass>::Callbacks* a_pCallbacks)
{
    using Callbacks = typename SGfxClassKind<TClass>::Callbacks;
    if (a_iCount < 0)
        return nullptr;
    Callbacks* pCopy = nullptr;
    if (a_iCount > 0)
    {
        pCopy = static_cast<Callbacks*>(GfxMalloc(sizeof(Callbacks) * std::size_t(a_iCount), GfxParticleClassHint));
        if (!pCopy)
            return nullptr;
        std::memcpy(static_cast<void*>(pCopy), a_pCallbacks, sizeof(Callbacks) * std::size_t(a_iCount));
    }
    // The old array is freed only after the copy is made, so a failure keeps it and a_pCallbacks
    // may point into it.
    GfxFree(a_pClass->m_pCallbacks);
    a_pClass->m_pCallbacks = pCopy;
    a_pClass->m_iCallbackCount = a_iCount;
    return a_pClass;
}

// Answers one reference for the caller, on an existing class or on one built with the standard
// layout and callbacks. Null means that an allocation failed, and then no half-built class stays
// in the list.
template <typename TClass>
TClass* GfxClassGetByFlags(std::int32_t a_iFlags)
{
    using Kind = SGfxClassKind<TClass>;
    if (TClass* pFound = GfxClassFindByFlags<TClass>(a_iFlags))
    {
        ++pFound->m_iRefCount;
        return pFound;
    }
    // Property 0 is the header, present whatever the flags say; seven optional properties fill the
    // eight places.
    std::int32_t aiIds[8] = {0}, aiSizes[8] = {Kind::HeaderSize};
    std::int32_t iCount = 1;
    // The layout follows the order of the array, not of the bits. Particle flags 0x42 give the ids
    // 0, 6, 1 with sizes 16, 12, 12, because 0x40 stands before 0x02. Bits that match no entry add
    // nothing but remain in m_iFlags.
    for (std::size_t i = 0; i < 7; ++i)
        if (a_iFlags & Kind::Properties[i].m_iFlag)
        {
            aiIds[iCount] = Kind::Properties[i].m_iId;
            aiSizes[iCount++] = Kind::Properties[i].m_iSize;
        }
    TClass* pClass = GfxClassCreate<TClass>();
    if (!pClass)
        return nullptr;
    GfxParticlePropertyTable* pTable = GfxPropertyTableCreate(iCount, aiIds, aiSizes);
    if (!pTable)
    {
        GfxClassRelease(pClass);
        return nullptr;
    }
    GfxClassSetTable(pClass, pTable);
    pClass->m_iFlags = a_iFlags;
    // The class took its own reference in GfxClassSetTable, so the one from the creation is given
    // back.
    GfxPropertyTableRelease(pTable);
    Kind::StandardInstaller(pClass);
    return pClass;
}

// A class's chunk naming its table by a_uKey.
template <typename TClass>
TClass* GfxClassStreamWriteAs(TClass* a_pClass, std::uint32_t a_uKey, GfxStream* a_pStream)
{
    const std::uint32_t auRecord[2] = {std::uint32_t(a_pClass->m_iFlags), a_uKey};
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkParticle, GfxClassChunkSize, GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auRecord, sizeof(auRecord)))
        return nullptr;
    return a_pClass;
}

template <typename TClass>
TClass* GfxClassStreamWrite(TClass* a_pClass, GfxStream* a_pStream)
{
    // Uses the live key, with 0 for a class without a table. The library passes its own keys
    // instead, since live keys may repeat.
    return GfxClassStreamWriteAs(a_pClass, a_pClass->m_pTable ? a_pClass->m_pTable->m_uKey : 0u, a_pStream);
}

// The keys the class library names its tables by, in the tables' order:
// classes find their table by key, so no two may share one. A table keeps
// its own key unless an earlier table has it; such a table is given the
// next key after its own that no table has (nor 0, the key of no table).
// The live tables keep their keys.
std::vector<std::pair<const GfxParticlePropertyTable*, std::uint32_t>> GfxLibraryTableKeys()
{
    std::vector<std::pair<const GfxParticlePropertyTable*, std::uint32_t>> vKeys;
    std::unordered_set<std::uint32_t> oTaken;
    // All live keys are collected first, so that a replacement key can't collide with a table that
    // comes later in the walk.
    GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) { oTaken.insert(a_pTable->m_uKey); });
    std::unordered_set<std::uint32_t> oWritten;
    GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) {
        std::uint32_t uKey = a_pTable->m_uKey;
        // With the keys 5, 5, 6 the second table tries 6, which is taken, and gets 7; the third
        // keeps 6. The result is 5, 7, 6.
        if (oWritten.count(uKey))
        {
            do
                ++uKey;
            while (uKey == 0 || oTaken.count(uKey));
            oTaken.insert(uKey);
        }
        oWritten.insert(uKey);
        vKeys.emplace_back(a_pTable, uKey);
    });
    return vKeys;
}

// Null, or a table missing from the list, gives 0.
std::uint32_t GfxLibraryKeyOf(const std::vector<std::pair<const GfxParticlePropertyTable*, std::uint32_t>>& a_rKeys,
                              const GfxParticlePropertyTable* a_pTable)
{
    for (const auto& rKey : a_rKeys)
        if (rKey.first == a_pTable)
            return rKey.second;
    return 0;
}

// Reads the class payload, the stream being past the chunk header. On success the caller has one
// reference. a_pbGone is only ever set to true here, so the caller must clear it beforehand.
template <typename TClass>
TClass* GfxClassStreamRead(GfxStream* a_pStream, const GfxTableKeysRead* a_pKeys, bool* a_pbGone)
{
    std::int32_t aiRecord[2];
    if (!GfxStreamReadExact(a_pStream, aiRecord, sizeof(aiRecord)))
        return nullptr;
    // A class with the same flags is shared as it stands: the key in the stream is then ignored
    // and the installer doesn't run.
    if (TClass* pFound = GfxClassFindByFlags<TClass>(aiRecord[0]))
    {
        ++pFound->m_iRefCount;
        return pFound;
    }
    GfxParticlePropertyTable* pTable = nullptr;
    // The tables read with this library come first. A key that isn't among them is looked up in
    // the live tables, which lets a class chunk stand alone.
    if (a_pKeys && a_pKeys->Find(std::uint32_t(aiRecord[1]), &pTable))
    {
        // The key is known but its table has been freed since. Falling back to the live tables
        // could bind the class to an unrelated table with the same key.
        if (!pTable)
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
    }
    else
        pTable = GfxPropertyTableFindByKey(std::uint32_t(aiRecord[1]));
    if (!pTable)
        return nullptr;
    // Emitter classes refuse a table whose first property has 16 bytes, the size of the particle
    // header.
    if constexpr (std::is_same_v<TClass, GfxEmitterClass>)
        if (!GfxEmitterTableLaidOut(pTable))
        {
            GfxErrorSetCode(E_GFX_READ);
            return nullptr;
        }
    TClass* pClass = GfxClassCreate<TClass>();
    if (!pClass)
        return nullptr;
    // Table, record size and flags are in place before the installer runs, so it can choose
    // callbacks by them.
    GfxClassSetTable(pClass, pTable);
    pClass->m_iFlags = aiRecord[0];
    // The installer may release or destroy the class (also build another in
    // its storage): nothing is handed out then.
    const oCLifeGuard oClass(pClass->m_oLife);
    if (SGfxClassKind<TClass>::s_pfnInstaller)
        SGfxClassKind<TClass>::s_pfnInstaller(pClass);
    // From here on pClass may point to freed memory, so only the guard is asked and the class
    // isn't touched or released.
    if (!oClass.IsAlive())
    {
        if (a_pbGone)
            *a_pbGone = true;
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    return pClass;
}

template <typename TClass>
std::int32_t GfxClassCount()
{
    std::int32_t iCount = 0;
    GfxClassForEach<TClass>([&](TClass*) { ++iCount; });
    return iCount;
}

// Destroys the classes whatever their reference counts, so pointers still held elsewhere are no
// longer valid afterwards.
template <typename TClass>
void GfxClassShutdown()
{
    // Unlinking moves the head to another class, or to null after the last, which ends the loop.
    while (TClass* pClass = SGfxClassKind<TClass>::s_pHead)
    {
        GfxClassUnlink(pClass);
        GfxClassClear(pClass);
        GfxFree(pClass);
    }
    SGfxClassKind<TClass>::s_pfnInstaller = SGfxClassKind<TClass>::StandardInstaller;
}

// Reads a count word of the library: E_GFX_READ on a short read (unless an
// error is pending) and when fewer bytes are left than a_uEach per entry.
bool GfxLibraryCount(GfxStream* a_pStream, std::uint64_t a_uLeft, std::uint32_t* a_puCount)
{
    if (GfxStreamRead(a_pStream, a_puCount, 4) != 4)
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    // The product is taken in 64 bits so a huge count can't wrap. With 100 bytes left 5 entries
    // pass, while 6 would need 120 and fail. This also bounds the guard array that the library
    // read sizes by the count.
    if (std::uint64_t(*a_puCount) * GfxSmallestEntry > a_uLeft)
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    return true;
}

} // namespace

// Skips chunks of other types until one of a_uType is met within a_uLeft bytes. On success the
// stream stands at its payload and a_puLength holds the payload's size. On failure the stream
// stays where the search stopped.
bool GfxParticleFindChunkWithin(GfxStream* a_pStream, std::uint32_t a_uType, std::uint64_t a_uLeft, std::uint32_t* a_puLength)
{
    for (;;)
    {
        std::uint32_t uType = 0;
        std::uint32_t uVersion = 0;
        // The test for 12 comes first, so the subtraction at the end can't go below zero. With 40
        // bytes left, skipping a chunk of 8 leaves 20, and the next chunk may then hold at most 8.
        if (a_uLeft < 12 || !GfxStreamReadChunkHeader(a_pStream, &uType, a_puLength, &uVersion, nullptr)
            || *a_puLength > a_uLeft - 12)
        {
            GfxErrorSetCode(E_GFX_READ);
            return false;
        }
        a_uLeft -= 12;
        // The version is tested for the wanted chunk alone; chunks that are passed over may have
        // any version.
        if (uType == a_uType)
        {
            if (GfxChunkVersionAccepted(uVersion))
                return true;
            GfxErrorSetCode(E_GFX_BADVERSION);
            return false;
        }
        if (!GfxStreamSkip(a_pStream, *a_puLength))
            return false;
        a_uLeft -= *a_puLength;
    }
}

GfxEmitterClass* GfxEmitterClassCreate()
{
    return GfxClassCreate<GfxEmitterClass>();
}
GfxParticleClass* GfxParticleClassCreate()
{
    return GfxClassCreate<GfxParticleClass>();
}
int GfxEmitterClassRelease(GfxEmitterClass* a_pClass)
{
    return GfxClassRelease(a_pClass);
}
int GfxParticleClassRelease(GfxParticleClass* a_pClass)
{
    return GfxClassRelease(a_pClass);
}
GfxEmitterClass* GfxEmitterClassGetByFlags(std::int32_t a_iFlags)
{
    return GfxClassGetByFlags<GfxEmitterClass>(a_iFlags);
}
GfxParticleClass* GfxParticleClassGetByFlags(std::int32_t a_iFlags)
{
    return GfxClassGetByFlags<GfxParticleClass>(a_iFlags);
}
GfxEmitterClass* GfxEmitterClassFindByFlags(std::int32_t a_iFlags)
{
    return GfxClassFindByFlags<GfxEmitterClass>(a_iFlags);
}
GfxParticleClass* GfxParticleClassFindByFlags(std::int32_t a_iFlags)
{
    return GfxClassFindByFlags<GfxParticleClass>(a_iFlags);
}
GfxEmitterClass* GfxEmitterClassFindByTable(const GfxParticlePropertyTable* a_pTable)
{
    return GfxClassFindByTable<GfxEmitterClass>(a_pTable);
}
GfxParticleClass* GfxParticleClassFindByTable(const GfxParticlePropertyTable* a_pTable)
{
    return GfxClassFindByTable<GfxParticleClass>(a_pTable);
}
GfxEmitterClass* GfxEmitterClassSetTable(GfxEmitterClass* a_pClass, GfxParticlePropertyTable* a_pTable)
{
    return GfxClassSetTable(a_pClass, a_pTable);
}
GfxParticleClass* GfxParticleClassSetTable(GfxParticleClass* a_pClass, GfxParticlePropertyTable* a_pTable)
{
    return GfxClassSetTable(a_pClass, a_pTable);
}
// A table that is null or empty also passes, so a caller that needs a table has to test for it
// separately.
bool GfxEmitterTableLaidOut(const GfxParticlePropertyTable* a_pTable)
{
    return !a_pTable || a_pTable->m_iCount == 0 || a_pTable->m_piSizes[0] != 16;
}
// The table is lent: no reference is added, and it may go when the class changes its table or is
// destroyed.
GfxEmitterClass* GfxEmitterClassGetTable(GfxEmitterClass* a_pClass, GfxParticlePropertyTable** a_ppTable)
{
    if (a_ppTable)
        *a_ppTable = a_pClass->m_pTable;
    return a_pClass;
}
GfxParticleClass* GfxParticleClassGetTable(GfxParticleClass* a_pClass, GfxParticlePropertyTable** a_ppTable)
{
    if (a_ppTable)
        *a_ppTable = a_pClass->m_pTable;
    return a_pClass;
}
GfxEmitterClass* GfxEmitterClassSetCallbacks(GfxEmitterClass* a_pClass, std::int32_t a_iCount, const GfxEmitterCallbacks* a_pCallbacks)
{
    return GfxClassSetCallbacks(a_pClass, a_iCount, a_pCallbacks);
}
GfxParticleClass* GfxParticleClassSetCallbacks(GfxParticleClass* a_pClass, std::int32_t a_iCount,
                                               const GfxParticleCallbacks* a_pCallbacks)
{
    return GfxClassSetCallbacks(a_pClass, a_iCount, a_pCallbacks);
}
// Hands out the class's own array, not a copy. The next successful GfxEmitterClassSetCallbacks
// frees it, as does clearing the class.
GfxEmitterClass* GfxEmitterClassGetCallbacks(GfxEmitterClass* a_pClass, std::int32_t* a_piCount, GfxEmitterCallbacks** a_ppCallbacks)
{
    if (a_piCount)
        *a_piCount = a_pClass->m_iCallbackCount;
    if (a_ppCallbacks)
        *a_ppCallbacks = a_pClass->m_pCallbacks;
    return a_pClass;
}
GfxParticleClass* GfxParticleClassGetCallbacks(GfxParticleClass* a_pClass, std::int32_t* a_piCount,
                                               GfxParticleCallbacks** a_ppCallbacks)
{
    if (a_piCount)
        *a_piCount = a_pClass->m_iCallbackCount;
    if (a_ppCallbacks)
        *a_ppCallbacks = a_pClass->m_pCallbacks;
    return a_pClass;
}
// Copies one callback set into the class, replacing any it had. It answers the class even when the
// copy fails.
GfxEmitterClass* GfxEmitterClassSetStandardCallbacks(GfxEmitterClass* a_pClass)
{
    const GfxEmitterCallbacks oStandard = GfxStdEmitterCallbacks();
    GfxClassSetCallbacks(a_pClass, 1, &oStandard); // a failure leaves the class as it was
    return a_pClass;
}
GfxParticleClass* GfxParticleClassSetStandardCallbacks(GfxParticleClass* a_pClass)
{
    const GfxParticleCallbacks oStandard = GfxStdParticleCallbacks();
    GfxClassSetCallbacks(a_pClass, 1, &oStandard); // a failure leaves the class as it was
    return a_pClass;
}
GfxEmitterClass* GfxEmitterClassClear(GfxEmitterClass* a_pClass)
{
    return GfxClassClear(a_pClass);
}
GfxParticleClass* GfxParticleClassClear(GfxParticleClass* a_pClass)
{
    return GfxClassClear(a_pClass);
}
// Prepares a class in the caller's storage. It forms a ring of its own and isn't put in the
// module's list, so searches and the library don't meet it.
GfxEmitterClass* GfxEmitterClassInit(GfxEmitterClass* a_pClass)
{
    std::memset(static_cast<void*>(a_pClass), 0, sizeof(GfxEmitterClass));
    a_pClass->m_pNext = a_pClass;
    a_pClass->m_iRefCount = 1;
    return a_pClass;
}
GfxParticleClass* GfxParticleClassInit(GfxParticleClass* a_pClass)
{
    std::memset(static_cast<void*>(a_pClass), 0, sizeof(GfxParticleClass));
    a_pClass->m_pNext = a_pClass;
    a_pClass->m_iRefCount = 1;
    return a_pClass;
}
// The payload alone, without the 12-byte chunk header.
std::uint32_t GfxEmitterClassStreamSize(const GfxEmitterClass*)
{
    return GfxClassChunkSize;
}
std::uint32_t GfxParticleClassStreamSize(const GfxParticleClass*)
{
    return GfxClassChunkSize;
}
GfxEmitterClass* GfxEmitterClassStreamWrite(GfxEmitterClass* a_pClass, GfxStream* a_pStream)
{
    return GfxClassStreamWrite(a_pClass, a_pStream);
}
GfxParticleClass* GfxParticleClassStreamWrite(GfxParticleClass* a_pClass, GfxStream* a_pStream)
{
    return GfxClassStreamWrite(a_pClass, a_pStream);
}
GfxEmitterClass* GfxEmitterClassStreamWriteAs(GfxEmitterClass* a_pClass, std::uint32_t a_uKey, GfxStream* a_pStream)
{
    return GfxClassStreamWriteAs(a_pClass, a_uKey, a_pStream);
}
GfxParticleClass* GfxParticleClassStreamWriteAs(GfxParticleClass* a_pClass, std::uint32_t a_uKey, GfxStream* a_pStream)
{
    return GfxClassStreamWriteAs(a_pClass, a_uKey, a_pStream);
}
// a_uIndex is the table's place in the guard array behind m_rAlive, which Find asks before it
// hands the table out.
void GfxTableKeysRead::Add(std::uint32_t a_uIndex, std::uint32_t a_uKey, GfxParticlePropertyTable* a_pTable)
{
    m_vMet.push_back({a_uIndex, a_uKey, a_pTable});
}
// True means that the key was read in this library; the table is then null if it has been freed.
// On false a_ppTable is left untouched.
bool GfxTableKeysRead::Find(std::uint32_t a_uKey, GfxParticlePropertyTable** a_ppTable) const
{
    // Searching from the end lets the last table read win when a key occurs twice.
    for (std::size_t i = m_vMet.size(); i-- > 0;)
        if (m_vMet[i].m_uKey == a_uKey)
        {
            *a_ppTable = m_rAlive.IsAlive(m_vMet[i].m_uIndex) ? m_vMet[i].m_pTable : nullptr;
            return true;
        }
    return false;
}
GfxEmitterClass* GfxEmitterClassStreamRead(GfxStream* a_pStream, const GfxTableKeysRead* a_pKeys, bool* a_pbGone)
{
    return GfxClassStreamRead<GfxEmitterClass>(a_pStream, a_pKeys, a_pbGone);
}
GfxParticleClass* GfxParticleClassStreamRead(GfxStream* a_pStream, const GfxTableKeysRead* a_pKeys, bool* a_pbGone)
{
    return GfxClassStreamRead<GfxParticleClass>(a_pStream, a_pKeys, a_pbGone);
}
int GfxEmitterClassGetInstaller(GfxEmitterClassInstallerFn* a_ppfnInstaller)
{
    if (a_ppfnInstaller)
        *a_ppfnInstaller = SGfxClassKind<GfxEmitterClass>::s_pfnInstaller;
    return 1;
}
// Affects classes read from now on, not existing ones. With null they are read without callbacks.
// The shutdown puts the standard installer back.
int GfxEmitterClassSetInstaller(GfxEmitterClassInstallerFn a_pfnInstaller)
{
    SGfxClassKind<GfxEmitterClass>::s_pfnInstaller = a_pfnInstaller;
    return 1;
}
int GfxParticleClassGetInstaller(GfxParticleClassInstallerFn* a_ppfnInstaller)
{
    if (a_ppfnInstaller)
        *a_ppfnInstaller = SGfxClassKind<GfxParticleClass>::s_pfnInstaller;
    return 1;
}
int GfxParticleClassSetInstaller(GfxParticleClassInstallerFn a_pfnInstaller)
{
    SGfxClassKind<GfxParticleClass>::s_pfnInstaller = a_pfnInstaller;
    return 1;
}

// The particle header alone, as in a particle class with no flags. GfxEmitterTableLaidOut refuses
// this layout.
GfxParticlePropertyTable* GfxPropertyTableCreateParticleBase()
{
    const std::int32_t iId = 0, iSize = 16;
    return GfxPropertyTableCreate(1, &iId, &iSize);
}
// Holds the property of emitter flag 0x01 alone, without the 40-byte header that
// GfxClassGetByFlags puts first.
GfxParticlePropertyTable* GfxPropertyTableCreateStandardEmitter()
{
    const std::int32_t iId = 1, iSize = 172;
    return GfxPropertyTableCreate(1, &iId, &iSize);
}
std::int32_t GfxParticleGetWriteTables()
{
    return s_iGfxWriteTables;
}
void GfxParticleSetWriteTables()
{
    s_iGfxWriteTables = 1;
}

// The key list is built anew on each call, so the answer matches a written library only while the
// tables and their keys stay the same in between.
std::uint32_t GfxParticleLibraryKeyOf(const GfxParticlePropertyTable* a_pTable)
{
    for (const auto& rKey : GfxLibraryTableKeys())
        if (rKey.first == a_pTable)
            return rKey.second;
    // A table outside the list falls back to its own key, so a_pTable must not be null.
    return a_pTable->m_uKey;
}

// The library's payload without its own header. The write puts this size in the header before any
// content, so both must change together.
std::uint32_t GfxParticleClassLibraryStreamSize()
{
    std::uint32_t uSize = 8;
    GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) { uSize += 12 + GfxPropertyTableStreamSize(a_pTable); });
    // Each class takes 20 bytes after its kind's count word. One table of S bytes, two particle
    // classes and one emitter class give 8 + 12 + S + 4 + 40 + 4 + 20, or 88 + S.
    return uSize + 4 + 20 * std::uint32_t(GfxClassCount<GfxParticleClass>()) + 4 + 20 * std::uint32_t(GfxClassCount<GfxEmitterClass>());
}

// Writes the version, the table count and tables, then the particle classes and the emitter
// classes, each kind after its count. A failure answers 0 and leaves what was already written in
// the stream.
int GfxParticleClassLibraryStreamWrite(GfxStream* a_pStream)
{
    std::uint32_t uTables = 0;
    GfxPropertyTableForEach([&](GfxParticlePropertyTable*) { ++uTables; });
    const std::uint32_t auHead[2] = {GfxClassLibraryVersion, uTables};
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkParticle, GfxParticleClassLibraryStreamSize(), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auHead, sizeof(auHead)))
        return 0;
    bool bWritten = true;
    // The keys are worked out once for tables and classes alike, so each class names its table by
    // the key that table was written under.
    const auto vKeys = GfxLibraryTableKeys();
    for (const auto& rKey : vKeys)
        bWritten = bWritten
                   && GfxPropertyTableStreamWriteAs(const_cast<GfxParticlePropertyTable*>(rKey.first), rKey.second, a_pStream);
    // After a failure bWritten stays false and the remaining calls write nothing, though the walks
    // still run to their end.
    const auto WriteClass = [&](auto* a_pClass) {
        bWritten = bWritten && GfxClassStreamWriteAs(a_pClass, GfxLibraryKeyOf(vKeys, a_pClass->m_pTable), a_pStream);
    };
    const std::uint32_t uParticles = std::uint32_t(GfxClassCount<GfxParticleClass>());
    bWritten = bWritten && GfxStreamWriteWords(a_pStream, &uParticles, 4);
    GfxClassForEach<GfxParticleClass>(WriteClass);
    const std::uint32_t uEmitters = std::uint32_t(GfxClassCount<GfxEmitterClass>());
    bWritten = bWritten && GfxStreamWriteWords(a_pStream, &uEmitters, 4);
    GfxClassForEach<GfxEmitterClass>(WriteClass);
    return bWritten ? 1 : 0;
}

int GfxParticleClassLibraryStreamRead(GfxStream* a_pStream)
{
    const std::uint64_t uLeft = GfxStreamBytesLeft(a_pStream);
    // The length is a 32-bit value, so a longer rest of the stream is capped instead of losing its
    // high bits.
    return GfxParticleClassLibraryStreamReadSized(a_pStream, uLeft < 0xFFFFFFFFu ? std::uint32_t(uLeft) : 0xFFFFFFFFu);
}

// Reads the library's payload, a_uLength bytes from the current position. The tables and classes
// stay in the module's lists with the references their reads gave. A failure answers 0 without
// undoing what was read before it.
int GfxParticleClassLibraryStreamReadSized(GfxStream* a_pStream, std::uint32_t a_uLength)
{
    const std::uint64_t uStart = a_pStream->m_uConsumed;
    // Measured from the stream's own count of consumed bytes, so it also covers what the nested
    // reads and skips took.
    const auto Left = [&]() { return std::uint64_t(a_uLength) - (a_pStream->m_uConsumed - uStart); };
    std::uint32_t uVersion = 0;
    if (a_uLength < 4 || !GfxStreamReadExact(a_pStream, &uVersion, 4))
        return 0;
    GfxParticleSetDataVersion(std::int32_t(uVersion));
    std::uint32_t uCount = 0;
    if (!GfxLibraryCount(a_pStream, Left(), &uCount))
        return 0;
    // The classes name the library's tables by the keys read: a read hook or
    // an installer that frees one of them fails the class naming it.
    oCLifeGuardArray oTables(uCount);
    GfxTableKeysRead oKeys(oTables);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        std::uint32_t uLength = 0;
        if (!GfxParticleFindChunkWithin(a_pStream, GfxChunkParticle, Left(), &uLength))
            return 0;
        const std::uint64_t uEntryStart = a_pStream->m_uConsumed;
        std::uint32_t uKey = 0;
        GfxParticlePropertyTable* pTable = GfxPropertyTableStreamReadSized(a_pStream, uLength, &uKey);
        if (!pTable)
            return 0;
        // The table is guarded before the next entry is read, so a hook that frees it during a
        // later read is noticed.
        oTables.Guard(i, pTable->m_oLife);
        oKeys.Add(i, uKey, pTable);
        // The reference read stays with the table; what the entry holds past the table is skipped.
        const std::uint64_t uUsed = a_pStream->m_uConsumed - uEntryStart;
        // If the entry is 60 bytes long and the table used 52, the other 8 are skipped, so the
        // next search starts at a chunk header.
        if (uUsed < uLength && !GfxStreamSkip(a_pStream, std::uint32_t(uLength - uUsed)))
            return 0;
    }
    // Kind 0 is the particle classes and kind 1 the emitter classes, the order in which they are
    // written. The records look alike, so a swap would go unnoticed here.
    for (int iKind = 0; iKind < 2; ++iKind)
    {
        if (!GfxLibraryCount(a_pStream, Left(), &uCount))
            return 0;
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            std::uint32_t uLength = 0;
            if (!GfxParticleFindChunkWithin(a_pStream, GfxChunkParticle, Left(), &uLength) || uLength < GfxClassChunkSize)
                return 0;
            if (!(iKind == 0 ? static_cast<void*>(GfxParticleClassStreamRead(a_pStream, &oKeys))
                             : static_cast<void*>(GfxEmitterClassStreamRead(a_pStream, &oKeys))))
                return 0;
            // A class read takes exactly 8 bytes, so a chunk of 12 has 4 more to pass over.
            if (uLength > GfxClassChunkSize && !GfxStreamSkip(a_pStream, uLength - GfxClassChunkSize))
                return 0;
        }
    }
    return 1;
}

// Classes go before tables, because clearing a class releases its table through m_pTable, which
// must still be valid then.
void GfxParticleClassesShutdown()
{
    GfxClassShutdown<GfxEmitterClass>();
    GfxClassShutdown<GfxParticleClass>();
    GfxPropertyTablesShutdown();
    s_iGfxWriteTables = 1;
}
