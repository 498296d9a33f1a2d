#pragma once

#include "Engine/Vfx/oITank.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdint>

// The particles of one particle effect (class 5826): every emitter of the
// effect adds to it, every effector changes its live particles, every
// renderer draws from it, and the render module builds its device object
// through CreateParticleTank and frees it through ReleaseParticleTank.
// Tanks are dynamic resources of their library, one per effect holder.
//
// Storage: the slots are m_voParticles; the live count is the drawing
// record count (m_uRecordCount). In compact storage (the only one an effect
// uses) slots 0 .. live count - 1 are live (m_fLife > 0) and every slot after
// them is dead; in hole storage, a stored setting only, each particle keeps
// its slot for its whole life and dead slots stay where they fall. Slots are
// reused, never given back, until Clear.
//
// A tank holds at most MaxParticles particles: an add past it is refused
// (NoParticle) and reported once per tank. Emitters alone would let a tank
// grow without end: a rate or a burst read from a file decides how many
// particles a frame asks for, and one effect with a burst of 4294967295
// would take the process's memory. The cap is far above what any effect
// keeps alive, so only such data meets it; the same bound refuses tank
// files that announce more live particles or reserve slots. Every emitter
// adds through AddParticle, so the cap and the serial ids hold for all. (A
// tank as designed has no capacity limit: the cap is this engine's own.) A
// tool or test that must bound what one effect costs may lower a tank's cap
// (SetParticleLimit, not stored); loading still takes what MaxParticles
// allows.
//
// One effect's update touches a tank at a time; it takes no lock.
class oCParticleTank : public oITank
{
    oMETA_CLASS_DECLARE(oCParticleTank);

public:
    static constexpr uint32_t ClassId = 0x16C2;
    static constexpr uint32_t MaxParticles = 1000000;
    static constexpr uint32_t NoParticle = 0xFFFFFFFFu;
    // Identifiers run 1 .. IdWrap + 1, then start again at 1.
    static constexpr uint32_t IdWrap = 100000000;
    // A particle dies in an Update of dt once dt + DeathMargin >= its life.
    static constexpr float DeathMargin = 0.0001f;
    // What the render module's object costs per slot, for the memory report.
    static constexpr uint64_t DeviceBytesPerSlot = 160;
    oMETA_CLASS_VIRTUALS()

    static oCTLibrary<oCParticleTank>& GetLibrary();

    oCParticleTank() = default;
    // Gives its device object back to the module that made it.
    ~oCParticleTank() override;

    // Stored form, keyless values in order: a process-wide word (written as
    // the one the last tank read), stored word A (u32), the particle extent,
    // stored word B (i32), the compact flag (i32), the slot reserve, the live
    // count N, then N records of the live particles in slot order (position,
    // speed, axis Y, axis Z, colour, size, param, life, life time, angle,
    // angle speed, sub-image, infinite life). Size factor, UV offset, random
    // value and id are not stored: loaded particles have (1, 1), (0, 0), 0
    // and 0. Reading appends slots marked never filled (life -1) up to the
    // reserve and rebuilds the bounds. A count or reserve above MaxParticles,
    // a count the bytes left cannot hold, a non-finite value or any value
    // that fails refuses the load and leaves the tank as it was.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    // Class size and the slot array's capacity; the device object's 160
    // bytes per slot while it exists.
    void AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const override;
    // "<slots> parts".
    void GetInfo(oCTString<char>& a_rOut) const override;

    // Ages and moves the live particles by dt seconds (explicit Euler) and
    // kills those whose life ends (dt + 0.0001 >= life). In compact storage
    // the live slots are visited from the last down; a dying particle is
    // replaced by the current last live one, and the freed last slot keeps
    // the dead particle's id with life 0. The bounds are rebuilt from the
    // survivors' new positions and widened by the extent; with no live
    // particle at the start nothing changes, and when all die the bounds
    // are empty.
    virtual void Update(float a_fDt);

    // The most live particles AddParticle lets the tank hold: MaxParticles
    // unless lowered; 0 or a value above MaxParticles reads as MaxParticles.
    void SetParticleLimit(uint32_t a_uLimit)
    {
        m_uParticleLimit = a_uLimit == 0 || a_uLimit > MaxParticles ? MaxParticles : a_uLimit;
    }
    uint32_t GetParticleLimit() const { return m_uParticleLimit; }
    // A slot for a new particle, or NoParticle at the particle limit. Only the
    // life (1) and the id (the next serial number) are set: a reused slot
    // keeps every other field of its last particle, so the caller fills
    // them all. The index holds until the next kill or update.
    uint32_t AddParticle();
    // AddParticle, then the position, both half extents, and the bounds
    // grown by the particle's box (no extent added).
    uint32_t AddParticleAt(const oCVec3& a_v3Position, float a_fHalfSize);
    // Removes the live particle at the index (below the live count; a
    // caller error otherwise, refused). True when the tank became empty, in
    // which case the bounds are emptied; they never shrink otherwise.
    bool KillParticle(uint32_t a_uIndex);
    // Frees the slots, no live particle, empty bounds; the id counter stays.
    void Clear();
    // The bounds from the live positions, widened by the extent; empty (and
    // no extent) without live particles.
    void RecomputeBounds();
    // Stores the largest half extent of a particle. A larger value widens
    // the present bounds of a tank with live particles by the difference; a
    // smaller one waits for the next rebuild. Never set: -1, which shrinks
    // rebuilt bounds by one unit on every side.
    void SetParticleExtent(float a_fExtent);

    uint32_t GetLiveCount() const { return m_uRecordCount; }
    uint32_t GetSlotCount() const { return m_voParticles.Count(); }
    oSParticle* GetParticles() { return m_voParticles.Data(); }
    const oSParticle* GetParticles() const { return m_voParticles.Data(); }
    oSParticle& GetParticle(uint32_t a_uIndex) { return m_voParticles[a_uIndex]; }
    const oCBox3& GetBounds() const { return m_oBounds; }
    float GetParticleExtent() const { return m_fParticleExtent; }
    bool IsCompact() const { return m_iCompact != 0; }
    uint32_t GetNextId() const { return m_uNextId; }
    uint32_t GetSlotReserve() const { return m_uSlotReserve; }

    oCBox3 m_oBounds = oCBox3::Empty();
    float m_fParticleExtent = -1.0f;
    uint32_t m_uSlotReserve = 0;
    int32_t m_iCompact = 1;
    uint32_t m_uNextId = 0;
    oCVec3 m_v3CameraOffset; // the camera-offset effector's, read by renderers
    // Stored and saved, read by nothing else.
    uint32_t m_uStoredWordA = 0;
    int32_t m_iStoredWordB = 0;
    // Set once a refused add was reported.
    bool m_bCapReported = false;

    // For tests: the process-wide word the next save writes.
    static uint32_t& LastReadWord();

private:
    uint32_t m_uParticleLimit = MaxParticles;
};
