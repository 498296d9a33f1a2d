#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Bonuses/IKHkBonus.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CKBonusCpnt;
class CKGrpBonusPool;

// What the bonuses a pool puts on beacons in one frame share: the
// component they rest with, its shared matrix (when it has one), base
// height and bob, the age a placement starts with (the frame time, 0 while
// the pool is frozen) and whether the pool emits sparkles.
struct SBonusRestingFrame
{
    const CKBonusCpnt* m_pCpnt = nullptr;
    const CKGrpBonusPool* m_pPool = nullptr;
    GfxMatrix m_oMatrix;
    bool m_bMatrix = false;
    bool m_bSparkle = false;
    float m_fBase = 0.0f;
    float m_fBob = 0.0f;
    float m_fAge = 0.0f;

    SBonusRestingFrame(const CKBonusCpnt* a_pCpnt, const CKGrpBonusPool* a_pPool, float a_fDt);
};

// The collectable bonus of the levels (2, 114; class word 7298). Its pool
// puts it on a beacon (at rest, following the shared bob) or at a spawn
// point (thrown out of a crate or a spitter: it hops, or falls with gravity
// and bounces off walls); when the leader of the heroes comes within the
// attraction range it flies to him with growing speed and is collected.
// Every bonus of a pool takes spin, scale and bob from its component.
//
// Flag bits (m_u32Flags): 0, 4 and 6 set and 5 cleared by every placement;
// 1-3 the motion mode (2 resting, 3 hopping, 4 falling); 7-9 the approach
// state (3: flies to its target when attracted; bit 9 is set by PlaceAt and
// cleared by Attract); 10 the node hangs under a node other than the scene
// root (a moving ground).
//
// Level record (kind 0), after the bonus record, 40 bytes: the pool (4),
// the component (6), the target (2, none when free), the lifetime, height,
// age and attraction delay, and the velocity (floats). Save (kind 0) writes
// the same. Reset (kinds but 4-6) registers the bonus.
class CKHkBasicBonus : public IKHkBonus
{
public:
    static constexpr int ClassId = 114;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 40;
    static constexpr int ModeResting = 2;
    static constexpr int ModeHopping = 3;
    static constexpr int ModeFalling = 4;
    static constexpr std::uint32_t FlagPlaced = 1u << 0;
    static constexpr std::uint32_t ModeMask = 7u << 1;
    static constexpr std::uint32_t ApproachMask = 7u << 7;
    static constexpr std::uint32_t ApproachFlies = 3u << 7;
    static constexpr std::uint32_t FlagPlacedAt = 1u << 9;
    static constexpr std::uint32_t FlagHung = 1u << 10;
    static constexpr float Gravity = 12.0f;
    // The attraction delay of a spawned bonus.
    static constexpr float SpawnDelay = 0.3f;
    // A throw lands on a ground at most this far below the throw point.
    static constexpr float ThrowDrop = 10.0f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkBonus::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void Pick() override;
    void Spawn(const KV3d& a_rPosition, float a_fLifetime) override;
    // Ignored unless the age exceeds the attraction delay.
    void Attract(IKHook* a_pTarget, std::uint32_t a_uBeacon) override;
    bool IsAttracted() const override { return m_pTarget != nullptr; }
    void PlaceAt(const KV3d& a_rPosition) override;
    // PlaceAt the beacon's position plus the base height.
    void PlaceOnBeacon(std::uint32_t a_uBeacon) override;
    // PlaceOnBeacon, then Update, as the two calls do, the frame marked
    // dirty once (by the update) when the bonus is of this class itself,
    // which then also takes the beacon's record from a caller that holds
    // it (what the beacon service's GetBeaconData answers for the beacon;
    // null: looked up).
    void PlaceOnBeaconAndUpdate(std::uint32_t a_uBeacon, IKTime* a_pTime, const std::uint8_t* a_pRecord = nullptr);
    // The same with the frame time the time record gives (a_fDt), for a
    // caller placing many bonuses in one frame: the frame is marked dirty
    // without moving the bounds epoch, which the caller moves once after
    // its last placement (GfxBoundsChanged).
    void PlaceOnBeaconAndUpdateBy(std::uint32_t a_uBeacon, IKTime* a_pTime, float a_fDt,
                                  const std::uint8_t* a_pRecord);
    // The same for a bonus of this class itself with the frame's component
    // and pool and a frame, placed from the beacon's record: false, and
    // nothing done, for any other.
    bool PlaceResting(const SBonusRestingFrame& a_rFrame, const std::uint8_t* a_pRecord);
    void Hide() override;
    void ResetState() override;

    // Throws a freshly spawned bonus towards its position plus the offset:
    // it lands on the ground found there (or, failing that, under itself)
    // after a flight time that gravity and the height give; without a
    // ground it rests where it is.
    void ThrowTo(const KV3d& a_rOffset);
    // One frame with a frame time in seconds.
    void UpdateBy(float a_fDt);

    int GetMode() const { return int((m_u32Flags & ModeMask) >> 1); }
    void SetMode(int a_iMode) { m_u32Flags = (m_u32Flags & ~ModeMask) | (std::uint32_t(a_iMode) & 7u) << 1; }
    // The node's own position (its local matrix) and its world position.
    KV3d GetPosition() const;
    KV3d GetWorldPosition() const;
    bool IsShown() const;

    CKGrpBonusPool* m_pPool = nullptr;
    CKBonusCpnt* m_pCpnt = nullptr;
    IKHook* m_pTarget = nullptr;
    float m_fLifetime = 0.0f;
    float m_fHeight = 0.0f;
    float m_fAge = 0.0f;
    float m_fAttractDelay = 0.0f;
    KV3d m_vVelocity;
    CSGroundContact m_oGround;
    std::uint8_t m_au8Cleared[2] = {};

private:
    // Flags of a placement: bits 9-10 cleared (bit 9 kept when asked), 0,
    // 4, 6, 7, 8 set, 5 cleared, motion mode 2.
    void SetPlacedFlags(bool a_bKeepPlacedAt);
    // The node's position; the frame is marked dirty unless told not to.
    void SetPosition(const KV3d& a_rPosition, bool a_bMark = true);
    void PlaceAtMarked(const KV3d& a_rPosition, bool a_bMark);
    // The beacon's position plus the base height; false without its record.
    bool BeaconPlace(std::uint32_t a_uBeacon, KV3d& a_rPlace) const;
    bool RecordPlace(const std::uint8_t* a_pRecord, KV3d& a_rPlace) const;
    void Show();
    // Hangs the node under the scene root at its world position (bit 10
    // cleared).
    void Unhang();
    // The ground query at a point with the kept state: its result code.
    int ProbeGround(const KV3d& a_rPoint);
    // The world height of the kept contact's ground point.
    float GroundHeight() const;
    void Collect(bool a_bSound);
    void EmitSparkle();
};

static_assert(CKHkBasicBonus::ClassWord == 7298u);
