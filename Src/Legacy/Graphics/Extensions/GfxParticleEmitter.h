#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Extensions/GfxParticleClass.h"

#include <cstdint>

// Particle emitters on atomics (extension 0x130). An atomic keeps a circular
// list of emitters; each emitter is a record laid out by its emitter class
// (the header, property 0, first), owns batches of particles laid out by its
// particle class, may feed a particle tank through its tank link (property
// 6), and is saved with its atomic as an extension chunk. Every pass walks
// the emitters and calls the class callbacks: update before emitting, update
// the particles, emit, update after, render.
//
// The walks (the passes, the render, the for-all functions, the copy, the
// stream size and write) hold a guard on every emitter (or batch) of the
// ring they walk before the first call, and one on the ring's owner: a
// callback may destroy any emitter or batch (GfxEmitterDestroy takes an
// emitter out of its atomic), build another in its storage, add emitters or
// batches, take the emitters out (GfxAtomicSetEmitter) or destroy the
// atomic. One that went is passed over, one added waits for the next walk,
// and the walk ends at once when its owner went. The particle update takes
// each batch off the active ring for its callback and puts it back at the
// ring's end after it (the ring ends in the order it had): a batch its
// callback builds again in its storage (GfxParticleBatchInit) is a new one,
// put back on the active ring to wait for the next pass. A callback that
// changes the emitter's particle class (which destroys the batches on its
// rings, those the pass has not reached yet too) has the batch out destroyed
// too. The classes of the batches on the ring stand until the pass ends, also
// one a callback lets go.
//
// The module state (class and table lists, offsets cache, data version) is
// global and unguarded: all particle work runs on one thread.

struct GfxAtomic;
struct GfxParticleBatch;

inline constexpr std::uint32_t GfxEmitterActive = 0x02;
inline constexpr std::uint32_t GfxEmitterFeedsTank = 0x04;
inline constexpr std::uint32_t GfxEmitterEmits = 0x08;
inline constexpr std::uint32_t GfxEmitterUpdates = 0x10;
inline constexpr std::uint32_t GfxEmitterUpdatesParticles = 0x20;
inline constexpr std::uint32_t GfxEmitterRenderBeginEnd = 0x40;
inline constexpr std::uint32_t GfxEmitterRendersBatches = 0x80;
inline constexpr std::uint32_t GfxEmitterFromStream = 0x200;

// Emitter callback slots.
enum EGfxEmitterSlot : int
{
    GfxEmitterSlotEmit = 0,
    GfxEmitterSlotBeforeUpdate = 1,
    GfxEmitterSlotAfterUpdate = 2,
    GfxEmitterSlotRenderBegin = 3,
    GfxEmitterSlotRenderEnd = 4,
    GfxEmitterSlotCreate = 5,
    GfxEmitterSlotDestroy = 6,
    GfxEmitterSlotRead = 7,
    GfxEmitterSlotWrite = 8,
    GfxEmitterSlotSize = 9,
    GfxEmitterSlotClone = 10,
};
enum EGfxParticleSlot : int
{
    GfxParticleSlotUpdate = 0,
    GfxParticleSlotRender = 1,
    GfxParticleSlotInit = 2,
    GfxParticleSlotEmpty = 3,
};

// Property 0 of every emitter.
struct GfxEmitter
{
    GfxEmitter* m_pNext; // circular list of the atomic's emitters
    GfxAtomic* m_pAtomic;
    GfxEmitterClass* m_pClass; // one reference held
    GfxParticleClass* m_pParticleClass; // one reference held, or null
    GfxParticleBatch* m_pFree;   // last batch of the circular list kept for reuse
    GfxParticleBatch* m_pActive; // last batch of the circular list in use
    std::uint32_t m_uFlags;
    std::int32_t m_iLive;
    std::int32_t m_iBatchCapacity;
    float m_fRadius; // squared while particles are updated
    // Ends when the emitter is destroyed or built again (GfxEmitterInit).
    oCLifeAnchor m_oLife;
};

// A batch header; capacity particle records follow at the data offset.
struct GfxParticleBatch
{
    GfxParticleBatch* m_pNext;
    GfxParticleClass* m_pClass;
    std::int32_t m_iCount;
    std::int32_t m_iCapacity;
    std::int32_t m_iFirstNew; // first particle of the last emit call; -1 after an update
    std::int32_t m_iDataOffset;
    // Ends when the batch is destroyed, built again (GfxParticleBatchInit)
    // or set aside on its emitter's free ring.
    oCLifeAnchor m_oLife;
    // Ends only when the batch's storage is freed: code that took the batch
    // out of its ring tells one built again in its storage (still to be
    // linked or freed) from one destroyed.
    oCLifeAnchor m_oStorage;
};

inline unsigned char* GfxBatchParticle(GfxParticleBatch* a_pBatch, std::int32_t a_iIndex)
{
    return reinterpret_cast<unsigned char*>(a_pBatch) + a_pBatch->m_iDataOffset
           + std::ptrdiff_t(a_iIndex) * a_pBatch->m_pClass->m_iRecordSize;
}

// Channels a tank link can carry (one array entry each, in increasing bit order).
inline constexpr std::uint32_t GfxLinkChannels = 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x80;
inline constexpr std::uint32_t GfxLinkWholeRotation = 0x20000;

// Emitter property 6 (52 bytes stored).
struct GfxEmitterTankLink
{
    std::uint32_t m_uChannels;
    std::int32_t m_iReserved; // the last argument of tank creation
    std::int32_t m_iCount;    // particles written into the tank this frame
    std::int32_t m_iCapacity;
    std::uint32_t m_uUpdateMask;
    std::uint32_t m_uEmitMask;
    GfxAtomic* m_pTank;
    unsigned char** m_ppBase;
    unsigned char** m_ppCurrent;
    std::int32_t* m_piStrides;
    std::int32_t m_iSourceBlend;
    std::int32_t m_iDestBlend;
    std::int32_t m_iVertexAlpha;
};

// The entry of a channel in the link's arrays, or -1.
int GfxLinkChannelEntry(const GfxEmitterTankLink* a_pLink, std::uint32_t a_uChannel);

// Byte offsets of the properties of the emitter class and particle class
// last prepared, by property id; -1 for a property that is absent or too
// small for its layout (or, for emitters, overlapping the header).
struct GfxParticleOffsets
{
    const GfxParticlePropertyTable* m_pEmitterTable;
    std::int32_t m_aiEmitter[9];
    const GfxParticlePropertyTable* m_pParticleTable;
    std::int32_t m_aiParticle[8];
    std::int32_t m_aiParticleIndex[8];
};
const GfxParticleOffsets* GfxParticleOffsetsGet();
// A table about to be freed leaves the cache.
void GfxParticleOffsetsForget(const GfxParticlePropertyTable* a_pTable);
// A property of the emitter, or null.
template <typename T>
T* GfxEmitterProperty(GfxEmitter* a_pEmitter, std::int32_t a_iId)
{
    const std::int32_t iOffset = GfxParticleOffsetsGet()->m_aiEmitter[a_iId];
    return iOffset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(a_pEmitter) + iOffset);
}

// In-memory size of an emitter property of that id and rounded stored size
// (the pointer-holding ones are wider than stored).
std::int32_t GfxEmitterPropertyMemorySize(std::int32_t a_iId, std::int32_t a_iRounded);

// Registers 0x130 on the engine and atomic registries (while no engine is open).
int GfxParticlesAttach();

// Null (E_GFX_RANGE) for a class whose records pass 1 MiB, and (E_GFX_BADPARAM)
// for a class on a table laid out as a particle record.
GfxEmitter* GfxEmitterCreate(GfxEmitterClass* a_pClass, void* a_pArgument);
// Builds an emitter of the class it names in its storage: the storage of
// one whose contents were destroyed, or a live emitter, which ends first as
// GfxEmitterDestroyContents ends it (its batches, tank, particle class and
// place on its atomic go, its destroy callbacks run), its class kept. Null
// when a create callback failed or a callback destroyed the emitter.
GfxEmitter* GfxEmitterInit(GfxEmitter* a_pEmitter, void* a_pArgument);
GfxEmitter* GfxEmitterDestroyContents(GfxEmitter* a_pEmitter);
// Takes the emitter out of its atomic first.
int GfxEmitterDestroy(GfxEmitter* a_pEmitter);
// Sets the class and capacity, then lets the batches of the old class go
// (GfxEmitterReleaseBatches): a batch an empty slot makes meanwhile is of the
// new class and stays, and a slot that sets the class again has the last
// word. Null when an empty slot destroyed the emitter (or built another in
// its storage): nothing of it is touched then.
[[nodiscard]] GfxEmitter* GfxEmitterSetParticleClass(GfxEmitter* a_pEmitter, GfxParticleClass* a_pClass, std::int32_t a_iBatchCapacity);
GfxEmitter* GfxEmitterGetParticleClass(GfxEmitter* a_pEmitter, GfxParticleClass** a_ppClass, std::int32_t* a_piBatchCapacity);
// Null when a clone callback failed or destroyed either emitter.
[[nodiscard]] GfxEmitter* GfxEmitterClone(GfxEmitter* a_pDest, GfxEmitter* a_pSource);
// A batch from the free ring (built again) or a new one, on the active ring.
// Null when none could be made or the particle class's init slot destroyed
// it, the emitter or its atomic, or built another emitter in its storage (a
// batch whose emitter went goes too): a caller touches the emitter only
// after checking its life. Null too when the slot changed the emitter's
// particle class: the batch, of the old class, is destroyed.
[[nodiscard]] GfxParticleBatch* GfxEmitterNewBatch(GfxEmitter* a_pEmitter);
// Null for a batch that would pass 16 MiB, and when the init slot destroyed it.
[[nodiscard]] GfxParticleBatch* GfxParticleBatchCreate(GfxParticleClass* a_pClass, std::int32_t a_iCapacity);
// Builds another batch in the storage of one out of every ring; null when
// the init slot destroyed it, and (nothing changed) for one still linked to
// other batches. One alone on a ring cannot be told from one out of every
// ring: it is built again where it is.
[[nodiscard]] GfxParticleBatch* GfxParticleBatchInit(GfxParticleBatch* a_pBatch);
GfxParticleBatch* GfxParticleBatchEmpty(GfxParticleBatch* a_pBatch);
void GfxParticleBatchDestroy(GfxParticleBatch* a_pBatch);
// Destroys the active batches present at the start, in ring order, each
// taken off the ring and destroyed through its own class's empty slot (the
// classes of them all held until the end), and frees the free ones. A slot
// may take batches off or destroy them (passed over), link batches (also one
// built in a destroyed one's storage: they wait on the active ring) or let
// the batches go again (that release destroys those left). The live count is
// then that of the batches waiting. False when a slot destroyed the emitter
// (or built another in its storage): its destruction let go of the batches
// left, and nothing of the emitter is touched.
[[nodiscard]] bool GfxEmitterReleaseBatches(GfxEmitter* a_pEmitter);
GfxEmitter* GfxEmitterAddBatch(GfxEmitter* a_pEmitter, GfxParticleBatch* a_pBatch);
// The active batches in ring order, as they were at the start: a callback
// may destroy or add batches (one added waits), build one in a destroyed
// one's storage (another batch: passed over), walk again or destroy the
// emitter (the walk ends). A result other than the batch handed stops the
// walk. Null when a callback stopped it or the emitter went.
using GfxBatchCallbackFn = GfxParticleBatch* (*)(GfxEmitter* a_pEmitter, GfxParticleBatch* a_pBatch, void* a_pData);
[[nodiscard]] GfxEmitter* GfxEmitterForAllBatches(GfxEmitter* a_pEmitter, GfxBatchCallbackFn a_pfnCallback, void* a_pData);
void GfxEmitterPrepareOffsets(GfxEmitter* a_pEmitter);

GfxAtomic* GfxAtomicAddEmitter(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter);
// The emitters the atomic had are handed to the caller (still linked to one
// another, naming no atomic); walks of them under way end.
GfxAtomic* GfxAtomicSetEmitter(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter);
GfxEmitter* GfxAtomicGetEmitters(const GfxAtomic* a_pAtomic);
int GfxAtomicHasEmitters(const GfxAtomic* a_pAtomic);
// The emitters in ring order, as they were at the start (see the walks
// above). Null when a callback stopped the walk (a result other than the
// emitter handed), the atomic was destroyed or its emitters taken out.
using GfxEmitterCallbackOnAtomicFn = GfxEmitter* (*)(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter, void* a_pData);
[[nodiscard]] GfxAtomic* GfxAtomicForAllEmitters(GfxAtomic* a_pAtomic, GfxEmitterCallbackOnAtomicFn a_pfnCallback, void* a_pData);
// The passes: null when a class callback failed, the atomic was destroyed
// or its emitters taken out; an emitter that went is passed over.
[[nodiscard]] GfxAtomic* GfxAtomicUpdateEmitters(GfxAtomic* a_pAtomic, float* a_pfTimeStep);
[[nodiscard]] GfxAtomic* GfxAtomicEmitParticles(GfxAtomic* a_pAtomic, float* a_pfTimeStep);
[[nodiscard]] GfxAtomic* GfxAtomicUpdateParticles(GfxAtomic* a_pAtomic, float* a_pfTimeStep);
// The render callback of atomics that carry emitters.
GfxAtomic* GfxAtomicRenderEmitters(GfxAtomic* a_pAtomic);
// The full update of one emitter (what GfxAtomicUpdateEmitters runs on each).
// Null when a class callback failed or the emitter went.
[[nodiscard]] GfxEmitter* GfxEmitterUpdate(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter, float* a_pfTimeStep);
// An atomic with a geometry of no vertices carrying one emitter of the class.
GfxAtomic* GfxParticleAtomicCreate(GfxEmitterClass* a_pClass, void* a_pArgument);

GfxEmitter* GfxEmitterCreateTank(GfxEmitter* a_pEmitter);
GfxEmitter* GfxEmitterAttachTank(GfxEmitter* a_pEmitter, GfxAtomic* a_pTank);
GfxEmitterTankLink* GfxEmitterTankLinkAllocChannels(GfxEmitterTankLink* a_pLink);
GfxEmitterTankLink* GfxEmitterTankLinkLock(GfxEmitterTankLink* a_pLink);
void GfxEmitterTankLinkRelease(GfxEmitterTankLink* a_pLink);
void GfxEmitterReleaseTank(GfxEmitter* a_pEmitter);
GfxEmitterTankLink* GfxEmitterTankLinkCopy(GfxEmitterTankLink* a_pDest, const GfxEmitterTankLink* a_pSource);

// The atomic's emitter chunk: a count word (bits 24-31 the data version),
// then per emitter the class flags, emitter flags, particle class flags,
// batch capacity, the has-tables word, the tables and class records when
// it is 1, and what each callback record's write slot writes.
GfxStream* GfxAtomicEmittersStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pAtomic, std::int32_t a_iOffset,
                                       std::int32_t a_iSize);
GfxStream* GfxAtomicEmittersStreamWrite(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pAtomic, std::int32_t a_iOffset,
                                        std::int32_t a_iSize);
std::int32_t GfxAtomicEmittersStreamSize(const void* a_pAtomic, std::int32_t a_iOffset, std::int32_t a_iSize);
