#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class CParticlesNodeFx;
class CWall;
class IKBoundingVolume;
class INodeFx;
class IKHook;

// A crumbly wall or floor (2, 102; class words 6530, 3458, 2, 12): intact it
// blocks with its collision object, its wall and the path-finding cells
// under the object's box; after enough hits it takes its broken node,
// throws debris, plays its sound, frees the way and raises its break event.
// Who breaks it (flag bits): 0 the second hero, 1 the first hero while the
// player's power time runs, 2 machine-gun shots, 3 a powder keg at once.
// Bits 4-9 the debris count, 10 hit in the previous frame, 11 hit in this
// one (a lasting contact counts once), 17-22 hits still needed, 23-28 hits
// needed.
//
// Level record after the hook's (44 bytes): sound list, collision object,
// intact and broken nodes, wall, debris emitter, debris effect
// (references), debris size, spread and height, path-finding sector (u16),
// break event (u16); hits still needed = hits needed. Save (kind 0) writes
// the same. Save state (kind 4): one byte, the hits still needed.
class CKHkCrumblyZone : public IKHkMeca
{
public:
    static constexpr int ClassId = 102;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 44;
    static constexpr std::uint32_t FlagSecondHero = 1u << 0;
    static constexpr std::uint32_t FlagFirstHero = 1u << 1;
    static constexpr std::uint32_t FlagMachineGun = 1u << 2;
    static constexpr std::uint32_t FlagPowderKeg = 1u << 3;
    static constexpr int DebrisShift = 4;
    static constexpr std::uint32_t DebrisMask = 0x3Fu << DebrisShift;
    static constexpr std::uint32_t FlagHitBefore = 1u << 10;
    static constexpr std::uint32_t FlagHitNow = 1u << 11;
    static constexpr int HitsLeftShift = 17;
    static constexpr std::uint32_t HitsLeftMask = 0x3Fu << HitsLeftShift;
    static constexpr int HitsShift = 23;
    static constexpr std::uint32_t HitsMask = 0x3Fu << HitsShift;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0300 (pair contacts), 0x0301 (shots) and 0x5196 (break now): 0;
    // every other message 1. A broken piece takes nothing.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers the piece and declares its sound list, nodes, wall,
    // effect and emitter; kind 4: registers it. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Bit 10 takes bit 11; bit 11 cleared.
    void Update(IKTime* a_pTime) override;
    // The node from the hits still needed (intact or broken, hidden when it
    // changes); the wall off.
    void OnStart() override;
    // Broken: wall and collision object off, the path cells freed; intact:
    // both on, the cells blocked; the node shown.
    void Activate() override;
    // The wall off, the node hidden.
    void Deactivate() override;

    bool IsBroken() const { return m_pBrokenNode && m_pNode == m_pBrokenNode; }
    int GetHitsLeft() const { return int((m_u32Flags & HitsLeftMask) >> HitsLeftShift); }
    void SetHitsLeft(int a_iHits)
    {
        m_u32Flags = (m_u32Flags & ~HitsLeftMask) | ((std::uint32_t(a_iHits) << HitsLeftShift) & HitsLeftMask);
    }
    // The hit test of a colliding hook (see the class comment): false when
    // the heroes' answer to the zone's break destroyed it.
    [[nodiscard]] bool HitBy(IKHook* a_pHook);
    void Break();

    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBoundingVolume* m_pCollision = nullptr;
    CSGLeaf* m_pIntactNode = nullptr;
    CSGLeaf* m_pBrokenNode = nullptr;
    CWall* m_pWall = nullptr;
    INodeFx* m_pDebrisFx = nullptr;
    CParticlesNodeFx* m_pDebrisEmitter = nullptr;
    float m_fDebrisSize = 0.0f;
    float m_fDebrisSpread = 0.0f;
    float m_fDebrisHeight = 0.0f;
    std::uint16_t m_u16PathSector = 0xFFFF;
    std::uint16_t m_u16BreakEvent = 0xFFFF;

private:
    void SwitchWall(bool a_bOn);
    void SwitchCollision(bool a_bOn);
    void MarkPathCells(bool a_bBlocked);
    // The heroes' answer may destroy the zone: false then.
    [[nodiscard]] bool Hit(bool a_bHero, IKHook* a_pHook);
};
