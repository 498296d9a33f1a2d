#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CDynamicGround;
class CKCrateCpnt;
class CSGLeaf;
class IKBoundingVolume;

// One stack of up to seven crate pieces on a crate beacon (2, 112; class
// words 7170, 3458, 2 and 12). Flag bits 0-2: the pieces in the stack
// (bottom first), bit 3: collapsing. A free stack stands on no beacon
// (beacon id 0xFFFFFFFF) and is hidden; a placed one grows each frame to its
// beacon's crate count from the component's free pieces, lets pieces whose
// support broke fall and land, keeps its ground on top of the stack, and
// breaks pieces when they are hit, spilling the beacon's bonuses on a ring.
//
// Level record (kind 0): the hook record, the ground and the component
// (references). The pieces and bits 0-3 are cleared on load. Save writes the
// two references; other kinds nothing.
class CKHkCrate : public IKHkMeca
{
public:
    static constexpr int ClassId = 112;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MaxPieces = 7;
    static constexpr std::uint32_t CountMask = 0x7;
    static constexpr std::uint32_t FlagCollapsing = 0x8;
    static constexpr std::uint32_t NoBeacon = 0xFFFFFFFFu;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // A stack on no beacon answers 1 to every message. Placed: 0x0301 hits
    // its own pieces; 0x0906 answers the node's world position (and 0) into
    // four floats while the stack has pieces.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    bool IsSelectable() override { return false; }
    // The ground is switched off.
    void OnStart() override;
    void Update(IKTime* a_pTime) override;

    // The collision notices (the level's grounds changed) may destroy the
    // crate: false then, nothing of it touched after.
    [[nodiscard]] bool PlaceOnBeacon(std::uint32_t a_uBeaconId);
    // As PlaceOnBeacon: false when the crate went.
    [[nodiscard]] bool ClearStack();
    // Breaks piece i, hit from a direction (or none). As BreakAll: false
    // when the crate or its component went.
    [[nodiscard]] bool BreakPiece(int a_iIndex, const KV3d* a_pDirection);
    // The bonuses spilled, the break's effects and the collision notices may
    // destroy the crate or its component: false then, nothing of them
    // touched after.
    [[nodiscard]] bool BreakAll();
    // A hit from a_pHitting on the piece volume a_pWall. False when the
    // heroes' answer or its break let the crate or its component go
    // (touch nothing of them then).
    [[nodiscard]] bool OnHit(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pWall);
    // The ground's vertices at -h (second and third coordinates).
    void SetGroundTop(float a_fHeight);

    int GetCount() const { return int(m_u32Flags & CountMask); }
    bool IsPlaced() const { return m_u32BeaconId != NoBeacon; }
    bool IsCollapsing() const { return (m_u32Flags & FlagCollapsing) != 0; }
    void StartCollapse(float a_fDelay)
    {
        m_u32Flags |= FlagCollapsing;
        m_fCollapseTimer = a_fDelay;
    }
    // Leaves the beacon: not occupied, no beacon, node hidden.
    void LeaveBeacon();

    CKCrateCpnt* m_pCpnt = nullptr;
    float m_afFallSpeed[MaxPieces] = {};
    CSGLeaf* m_apPiece[MaxPieces] = {};
    CDynamicGround* m_pGround = nullptr;
    float m_fCollapseTimer = 0.0f;
    std::uint32_t m_u32BeaconId = NoBeacon;

private:
    void SetCount(int a_iCount) { m_u32Flags = (m_u32Flags & ~CountMask) | (std::uint32_t(a_iCount) & CountMask); }
    // Growth to the beacon's crate count.
    void Grow();
    // The ground follows a node (copy of its world matrix); switched on or
    // off; the level told that dynamic collision changed.
    void GroundFollow(CSGLeaf* a_pNode);
    void GroundEnable(bool a_bOn);
    // Spawns b bonuses of kind K on a ring of radius R around P.
    void SpillBonuses(int a_iKind, int a_iCount, const KV3d& a_rCentre, float a_fRadius);
    // The bonus kind of the beacon's template.
    int BonusKind() const;
    void FreePathBox();
};

// The crate stacks of a level (4, 60; class words 3844, 382, 4, 12); its
// parent class is the mechanism group. Record: the group record. The sector
// messages switch its stacks as the mechanism group does.
class CKGrpCrate : public IKGroup<CKHkCrate>
{
public:
    static constexpr int ClassId = 60;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<CKHkCrate>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 11; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the group; then the group's declaration. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
};

// The offset towards which the n-th bonus a break hands out is thrown (n
// from 0): on the ring of radius R, the angle advanced from the start by one
// step of a full turn over the count for each bonus handed out. The count is
// above 0.
KV3d KCrateRingOffset(float a_fStart, int a_iCount, int a_iThrown, float a_fRadius);
// A ring of a_iCount bonuses of a kind spawned at a centre (each from the
// bonus group's first pool of that kind that gives one) and thrown towards
// their ring offsets raised by a_fHeight. The start angle is drawn (oRand)
// whatever the count; a count of 0 or less throws nothing.
void KSpillBonusRing(int a_iKind, int a_iCount, const KV3d& a_rCentre, float a_fRadius, float a_fHeight);

static_assert(CKHkCrate::ClassWord == 7170u && CKGrpCrate::ClassWord == 3844u);
