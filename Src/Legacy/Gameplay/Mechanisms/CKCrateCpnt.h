#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKComponent.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>

class CKGrpCrate;
class CKHkCrate;
class CKSoundDictionaryID;
class CParticlesNodeFx;
class CSGLeaf;
class IKBoundingVolume;
class IKProjectileType;
class IKTime;
struct CSBeacon;

// The tuning of a level's breakable crates (6, 5; class words 326, 6 and
// 12), their two pools and their reaction to hits. Crates stand on beacons
// of the beacon service: a beacon's static record holds its position (in
// tenths) and a template word (bits 0-2 crate count, 3-5 bonus count, 6-8
// layout, 9-10 bonus code, 11-12 score code); its state bits hold the
// current crate count (0-2), the bonuses still held (3-5) and the occupied
// bit (6). The stacks (the crate group's hooks) are placed on the beacons of
// the active sectors by the placement pass; the crate pieces come from the
// component's free list of nodes, chained through their next-sibling links.
//
// Flags: bit 0 refill the beacons on 0x1003, 1 placement pass requested,
// 2 shake the camera on a break, 3 shake on a blast, 4 chain reactions, 5
// crates off (the pass only releases stacks; breaks add no score).
//
// Level record (kind 0): the crate group, the break effect, the sound list
// (0-3 breaks, 4 landing, 5 blast), the scrap kind and the first free
// piece (references); crate height, fall acceleration, landing speed, chain
// radius, chain delay and scrap speed (floats); the scrap count (1 byte);
// 56 layout offsets (x, z) and 56 yaws (floats); four bonus kinds (signed
// 32-bit, negative for none); the flags (16 bits); a byte the writer writes
// 0. Save writes the same record; other kinds nothing.
class CKCrateCpnt : public IKComponent
{
public:
    static constexpr int ClassId = 5;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int LayoutCount = 8;
    static constexpr int LayoutPieces = 7;
    static constexpr int LayoutEntries = LayoutCount * LayoutPieces;
    static constexpr std::uint16_t FlagRefill = 0x1;
    static constexpr std::uint16_t FlagPlacement = 0x2;
    static constexpr std::uint16_t FlagShakeOnBreak = 0x4;
    static constexpr std::uint16_t FlagShakeOnBlast = 0x8;
    static constexpr std::uint16_t FlagChain = 0x10;
    static constexpr std::uint16_t FlagCratesOff = 0x20;
    // Beacon state bits.
    static constexpr int StateCrates = 0;
    static constexpr int StateBonuses = 3;
    static constexpr int StateOccupied = 6;
    // Hits count when the filter answers true; no filter lets every hit
    // through.
    using HitFilter = bool (*)(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pPiece, CKCrateCpnt* a_pCpnt);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKComponent::IsKindOf(a_uClassWord);
    }
    // Forgets the free list.
    void Clear() override { m_pFreePieces = nullptr; }
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers the component, then the crate group, the sound list,
    // the break effect, the scrap kind and every free piece declare kind 0.
    // Kind 4: the registration only. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record (0 when it is cut short or a reference is of
    // another kind); the hit filter is cleared.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // A placement pass is due; the break count starts again.
    virtual void RequestPlacement(int a_iBeaconKind);
    // The placement pass over the beacons of the kind (each frame). False
    // when a stack's release or placing let the crate group (released or
    // destroyed) or the component go: the pass ended there, and the caller
    // touches nothing of the component.
    [[nodiscard]] virtual bool UpdatePlacement(int a_iBeaconKind, IKTime* a_pTime);
    // Ends with the component: a stack's break stands a guard on it.
    const oCLifeAnchor& Life() const { return m_oAnchor; }
    // One piece's break effect at a position, in a direction or none: the
    // effect's emission point, the scraps, one of sounds 0-3 at pitch 0.8 to
    // 1.8, the shake when flag bit 2 asks.
    virtual void PlayBreak(const KV3d& a_rPosition, const KV3d* a_pDirection);
    // The blast at a position: the effect, sound 5 at pitch 1 to 1.1, the
    // shake when flag bit 3 asks.
    virtual void PlayBlast(const KV3d& a_rPosition);

    // Pieces back to the free list, last first: hidden, owned by the
    // component, their collision object switched off; slots cleared.
    void ReturnPieces(CSGLeaf** a_ppPieces, int a_iCount);
    // The first free piece, taken off the list (null when it is empty).
    CSGLeaf* TakePiece();
    // Every placed stack not collapsing within the chain radius of the
    // point starts collapsing after a random delay.
    [[nodiscard]] bool TriggerChain(const KV3d& a_rPosition);
    // Every placed stack (of sector slot s) is emptied and freed, in the
    // group's list order; a stack that left the group meanwhile is passed
    // over, one added waits. False when a release let the crate group or the
    // component go (the walk ended): the caller touches nothing of the
    // component then. TriggerChain answers alike.
    [[nodiscard]] bool ReleaseSector(int a_iSectorSlot);
    [[nodiscard]] bool ReleaseAll();
    // Every beacon of the kind in the sector: not occupied, the template's
    // crate and bonus counts again.
    void RefillBeacons(int a_iBeaconKind, int a_iSector);
    // The path-finding cells under the beacons of the kind that hold crates
    // are blocked.
    void BlockPaths(int a_iBeaconKind);
    // A stack breaks on a hit from a_pHitting on the piece volume a_pPiece
    // unless the filter refuses it.
    bool AdmitsHit(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pPiece);
    CKGrpCrate* GetCrateGroup() const { return m_pCrateGroup; }

    CKGrpCrate* m_pCrateGroup = nullptr;
    float m_fCrateHeight = 0.0f;
    float m_fFallAccel = 0.0f;
    float m_fLandSpeed = 0.0f;
    float m_fChainRadius = 0.0f;
    float m_fChainMaxDelay = 0.0f;
    CParticlesNodeFx* m_pBreakFx = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKProjectileType* m_pScrap = nullptr;
    float m_fScrapSpeed = 0.0f;
    float m_afLayoutXZ[LayoutEntries][2] = {};
    float m_afLayoutYaw[LayoutEntries] = {};
    CSGLeaf* m_pFreePieces = nullptr;
    std::int32_t m_aiBonusKind[4] = {-1, -1, -1, -1};
    HitFilter m_pfnHitFilter = nullptr;
    std::uint8_t m_u8BreakCount = 0;
    std::uint8_t m_u8ScrapCount = 0;
    std::uint16_t m_u16Flags = 0;

private:
    // The stack a pair or report names as hit, by its crate volume's owner.
    void HitStack(CKHkCrate* a_pCrate, IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pPiece);
    // Empties a placed stack and frees its beacon. False when the stack or
    // this component went meanwhile (the beacon is left as it is then).
    [[nodiscard]] bool ReleaseStack(CKHkCrate* a_pCrate);
    // Ends with the component: its walk of a contact list (KWalkContacts)
    // and of the crate group's stacks stop when a crate's hit, release or
    // placing destroyed it.
    oCLifeAnchor m_oAnchor;
};

// Beacon helpers of the crates: the beacon's static record (null when the
// service or the beacon is missing), its position in units and its state
// fields.
const CSBeacon* KCrateBeacon(std::uint32_t a_uBeaconId);
KV3d KCrateBeaconPosition(const CSBeacon& a_rBeacon);
std::uint32_t KCrateBeaconState(std::uint32_t a_uBeaconId, int a_iOffset);
void KCrateSetBeaconState(std::uint32_t a_uBeaconId, int a_iOffset, std::uint32_t a_uValue);
bool KCrateBeaconOccupied(std::uint32_t a_uBeaconId);
void KCrateSetBeaconOccupied(std::uint32_t a_uBeaconId, bool a_bOccupied);
// Within r of each other: each axis first, then the squared distance, all
// inclusive.
bool KCrateWithin(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius);
// A uniform fraction of the process's generator (rand / 32767).
float KCrateFraction();

static_assert(CKCrateCpnt::ClassWord == 326u);
