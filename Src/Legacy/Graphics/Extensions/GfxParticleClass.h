#pragma once

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Legacy/Graphics/Extensions/GfxParticleTable.h"

#include <cstdint>
#include <vector>

// Emitter and particle classes: a property table (the layout and size of an
// emitter or particle record) joined with an array of callback records that
// give the class its behaviour. Classes are shared and reference counted;
// each kind lives in a circular list (the newest first in searches, then the
// oldest to the newest) and is found by its flags (the class key) or its
// table. A null callback slot is skipped; with several records every
// operation calls its slot of each record in array order.
//
// The standard classes are built from flag words (emitter 0x01 standard,
// 0x02 colours, 0x04 texture coordinates, 0x20 tank link, 0x40 matrix
// emission, 0x10 sizes, 0x08 rotations; particle 0x40 velocity, 0x02
// position, 0x04 colour, 0x08 texture coordinates, 0x80 matrix, 0x20 size,
// 0x10 rotation), with the standard callbacks of the standard emitter and
// particle behaviour.

// Slots: 0 emit, 1 update before emitting, 2 update after, 3 render begin,
// 4 render end, 5 create, 6 destroy, 7 stream read, 8 stream write, 9 stream
// size, 10 clone. Arguments (atomic, emitter, third) as each slot defines.
using GfxEmitterCallbackFn = void* (*)(void* a_pAtomic, void* a_pEmitter, void* a_pArgument);
struct GfxEmitterCallbacks
{
    GfxEmitterCallbackFn m_apfnSlots[11];
};
// Slots: 0 update a batch, 1 render a batch, 2 initialise a batch, 3 empty a
// batch, 4 to 6 carried only. Arguments (emitter, batch, third).
using GfxParticleCallbackFn = void* (*)(void* a_pEmitter, void* a_pBatch, void* a_pArgument);
struct GfxParticleCallbacks
{
    GfxParticleCallbackFn m_apfnSlots[7];
};

struct GfxEmitterClass
{
    GfxEmitterClass* m_pNext;
    std::int32_t m_iFlags;
    std::int32_t m_iRefCount;
    std::int32_t m_iRecordSize; // the table's record size
    GfxParticlePropertyTable* m_pTable; // one reference held
    std::int32_t m_iCallbackCount;
    GfxEmitterCallbacks* m_pCallbacks; // owned (hint 0x30130)
    oCLifeAnchor m_oLife;              // ended when the class is cleared or freed
};

struct GfxParticleClass
{
    GfxParticleClass* m_pNext;
    std::int32_t m_iFlags;
    std::int32_t m_iRefCount;
    std::int32_t m_iRecordSize;
    GfxParticlePropertyTable* m_pTable;
    std::int32_t m_iCallbackCount;
    GfxParticleCallbacks* m_pCallbacks;
    oCLifeAnchor m_oLife; // ended when the class is cleared or freed
};

// Give a class made by a stream read its callbacks (the class, or null). An
// installer may release or destroy classes: a read that holds one guards it
// on the class's anchor.
using GfxEmitterClassInstallerFn = GfxEmitterClass* (*)(GfxEmitterClass* a_pClass);
using GfxParticleClassInstallerFn = GfxParticleClass* (*)(GfxParticleClass* a_pClass);

GfxEmitterClass* GfxEmitterClassCreate();
GfxParticleClass* GfxParticleClassCreate();
int GfxEmitterClassRelease(GfxEmitterClass* a_pClass);
int GfxParticleClassRelease(GfxParticleClass* a_pClass);
// The standard class of the flags, shared (one more reference) or built.
GfxEmitterClass* GfxEmitterClassGetByFlags(std::int32_t a_iFlags);
GfxParticleClass* GfxParticleClassGetByFlags(std::int32_t a_iFlags);
GfxEmitterClass* GfxEmitterClassFindByFlags(std::int32_t a_iFlags);
GfxParticleClass* GfxParticleClassFindByFlags(std::int32_t a_iFlags);
GfxEmitterClass* GfxEmitterClassFindByTable(const GfxParticlePropertyTable* a_pTable);
GfxParticleClass* GfxParticleClassFindByTable(const GfxParticlePropertyTable* a_pTable);
GfxEmitterClass* GfxEmitterClassSetTable(GfxEmitterClass* a_pClass, GfxParticlePropertyTable* a_pTable);
GfxParticleClass* GfxParticleClassSetTable(GfxParticleClass* a_pClass, GfxParticlePropertyTable* a_pTable);
GfxEmitterClass* GfxEmitterClassGetTable(GfxEmitterClass* a_pClass, GfxParticlePropertyTable** a_ppTable);
GfxParticleClass* GfxParticleClassGetTable(GfxParticleClass* a_pClass, GfxParticlePropertyTable** a_ppTable);
// False for a table laid out as a particle record (its first property the
// 16-byte particle header): its properties keep their stored widths, too
// narrow for the pointers and keys an emitter class's callbacks keep in them.
// A read refuses an emitter class on such a table; no emitter is made of one.
bool GfxEmitterTableLaidOut(const GfxParticlePropertyTable* a_pTable);
// Copies the records into a new array; null (class unchanged) when it cannot be made.
GfxEmitterClass* GfxEmitterClassSetCallbacks(GfxEmitterClass* a_pClass, std::int32_t a_iCount, const GfxEmitterCallbacks* a_pCallbacks);
GfxParticleClass* GfxParticleClassSetCallbacks(GfxParticleClass* a_pClass, std::int32_t a_iCount,
                                               const GfxParticleCallbacks* a_pCallbacks);
GfxEmitterClass* GfxEmitterClassGetCallbacks(GfxEmitterClass* a_pClass, std::int32_t* a_piCount, GfxEmitterCallbacks** a_ppCallbacks);
GfxParticleClass* GfxParticleClassGetCallbacks(GfxParticleClass* a_pClass, std::int32_t* a_piCount,
                                               GfxParticleCallbacks** a_ppCallbacks);
GfxEmitterClass* GfxEmitterClassSetStandardCallbacks(GfxEmitterClass* a_pClass);
GfxParticleClass* GfxParticleClassSetStandardCallbacks(GfxParticleClass* a_pClass);
// In place, for caller-owned records (no list membership).
GfxEmitterClass* GfxEmitterClassClear(GfxEmitterClass* a_pClass);
GfxParticleClass* GfxParticleClassClear(GfxParticleClass* a_pClass);
GfxEmitterClass* GfxEmitterClassInit(GfxEmitterClass* a_pClass);
GfxParticleClass* GfxParticleClassInit(GfxParticleClass* a_pClass);
// Chunk 0x25 of 8 bytes: flags, the table's key.
std::uint32_t GfxEmitterClassStreamSize(const GfxEmitterClass* a_pClass);
std::uint32_t GfxParticleClassStreamSize(const GfxParticleClass* a_pClass);
GfxEmitterClass* GfxEmitterClassStreamWrite(GfxEmitterClass* a_pClass, GfxStream* a_pStream);
GfxParticleClass* GfxParticleClassStreamWrite(GfxParticleClass* a_pClass, GfxStream* a_pStream);
// The same chunk naming the class's table by a_uKey.
GfxEmitterClass* GfxEmitterClassStreamWriteAs(GfxEmitterClass* a_pClass, std::uint32_t a_uKey, GfxStream* a_pStream);
GfxParticleClass* GfxParticleClassStreamWriteAs(GfxParticleClass* a_pClass, std::uint32_t a_uKey, GfxStream* a_pStream);
// The tables one read met, each by the key its data names it by (a table the
// read found live keeps its own key), for the classes read after them. The
// last table met with a key stands for it. The read guards each table's life
// in its own array: a table freed since (by a read hook or an installer),
// also one built in its storage, no longer stands for its key.
class GfxTableKeysRead
{
public:
    explicit GfxTableKeysRead(const oCLifeGuardArray& a_rAlive) : m_rAlive(a_rAlive) {}
    // The table the read guards at a_uIndex, met with the key.
    void Add(std::uint32_t a_uIndex, std::uint32_t a_uKey, GfxParticlePropertyTable* a_pTable);
    // Whether a table was met with the key; a_ppTable gets it, or null when
    // it went since.
    bool Find(std::uint32_t a_uKey, GfxParticlePropertyTable** a_ppTable) const;

private:
    struct SMet
    {
        std::uint32_t m_uIndex;
        std::uint32_t m_uKey;
        GfxParticlePropertyTable* m_pTable;
    };
    const oCLifeGuardArray& m_rAlive;
    std::vector<SMet> m_vMet;
};
// The existing class of the flags read, or a new one on the table of the key
// read with the kind's installer. The key names a table a_pKeys met, else a
// live one; null when no table has it, and (E_GFX_READ) when the table met
// with it went or when the installer destroyed the new class (*a_pbGone is
// then set, when given).
GfxEmitterClass* GfxEmitterClassStreamRead(GfxStream* a_pStream, const GfxTableKeysRead* a_pKeys = nullptr,
                                           bool* a_pbGone = nullptr);
GfxParticleClass* GfxParticleClassStreamRead(GfxStream* a_pStream, const GfxTableKeysRead* a_pKeys = nullptr,
                                             bool* a_pbGone = nullptr);
int GfxEmitterClassGetInstaller(GfxEmitterClassInstallerFn* a_ppfnInstaller);
int GfxEmitterClassSetInstaller(GfxEmitterClassInstallerFn a_pfnInstaller);
int GfxParticleClassGetInstaller(GfxParticleClassInstallerFn* a_ppfnInstaller);
int GfxParticleClassSetInstaller(GfxParticleClassInstallerFn a_pfnInstaller);

GfxParticlePropertyTable* GfxPropertyTableCreateParticleBase();
GfxParticlePropertyTable* GfxPropertyTableCreateStandardEmitter();
std::int32_t GfxParticleGetWriteTables();
void GfxParticleSetWriteTables();

// The class library (chunk 0x25): version 3, every table, every particle
// class, every emitter class, each a chunk of its own, in search order.
// Classes name their tables by key, so the library names each table by a key
// of its own: a table whose key an earlier table has (keys are not unique:
// the standard emitter table of 0x20 and particle table of 0x40 share one)
// is written with the next key no table has, and its classes with it. The
// live tables keep their keys.
// The key the class library names the live table by now (its own for a
// table not in the list); other writers of tables and classes use it too.
std::uint32_t GfxParticleLibraryKeyOf(const GfxParticlePropertyTable* a_pTable);
std::uint32_t GfxParticleClassLibraryStreamSize();
int GfxParticleClassLibraryStreamWrite(GfxStream* a_pStream);
// Reads the library's content (the caller found its header) of a_uLength
// bytes, or of what the stream holds; counts the bytes cannot hold and
// entries that run past the library fail (E_GFX_READ). The version read
// stays the data version. A class's key names the library's table of that
// key first (the writer gives each its own), then a live table; a table the
// library finds live keeps its key.
int GfxParticleClassLibraryStreamRead(GfxStream* a_pStream);
int GfxParticleClassLibraryStreamReadSized(GfxStream* a_pStream, std::uint32_t a_uLength);

// Finds the next chunk of the type within a_uLeft bytes (chunks of other
// types are skipped); false (E_GFX_READ) when none starts and ends within
// them, or (E_GFX_BADVERSION) when its version is refused.
bool GfxParticleFindChunkWithin(GfxStream* a_pStream, std::uint32_t a_uType, std::uint64_t a_uLeft, std::uint32_t* a_puLength);

// Frees every class and table left and puts the module state back as at start.
void GfxParticleClassesShutdown();
