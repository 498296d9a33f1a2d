#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkPushPull.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"

#include <cstdint>

class CSGLeaf;
struct CSMarker;

// The heroes' push-pull block (2, 147; class words 9410, 9346, 3458, 2 and
// 12): the block of the mechanism base, which Torvik and the other heroes
// may use separately, at four hand-hold points (two per hero class, one on
// each side). A leader standing at an enabled hand-hold point of a block
// that may move is offered it (0x0900) with the moves possible from that
// side; a holder whose class is disabled, or whose block may no longer
// move, is dismissed; while the block is held the tracker and the dog go to
// their markers; 0x09A1 destroys it: the debris node (a particle node)
// bursts once where the block stood, an explosion of the effect service's
// pool plays there with the block's effect description (blast kind 1,
// mode 8, the block its owner), the block's collisions go, its node hides,
// the scraping stops and sound 1 plays once there.
//
// Bits it adds: m_u8State 6 (Torvik enabled) and 7 (the others), their
// level values in m_u16LevelFlags 13 and 14; m_u16Flags 13 destroyed. The
// base's start runs from the first Update after a load or a sector's
// return (m_u8State bit 3); the life operations do nothing.
//
// Level record (kind 0): the base's, then the hand radius, the four
// hand-hold points (scene nodes, whose world positions count: Torvik's
// first and the others' first side, then the second side's), the tracker's and the dog's marker indices (-1
// none; outside the table: none). A block without its four hand-hold
// points fails the load. Save state (kind 4): the base's, then the two
// enable bytes.
class CKHkPushPullTorvik : public IKHkPushPull
{
public:
    static constexpr int ClassId = 147;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t OwnRecordSize = 4 + 4 * 4 + 4 + 4;
    static constexpr std::uint8_t StateTorvikEnabled = 1u << 6;
    static constexpr std::uint8_t StateOthersEnabled = 1u << 7;
    static constexpr std::uint16_t LevelTorvikEnabled = 1u << 13;
    static constexpr std::uint16_t LevelOthersEnabled = 1u << 14;
    static constexpr std::uint16_t FlagDestroyed = FlagSubclass;
    static constexpr int MessageOffer = 0x0900;
    static constexpr int MessageLetGo = 0x0902;
    static constexpr int MessageDestroy = 0x09A1;
    static constexpr int MovePush = 1;
    static constexpr int MovePull = 2;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkPushPull::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The base's first (its answer unused); then 0x0901 (0), 0x09A1 and
    // 0x5196-0x5199 (1); others 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 4-6 register the block (not the level kind). 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnStop() override {}
    void OnForcedRelease() override { DismissHero(); }
    // The base's (the dust effect, the scraping sound), then sound 1 follows
    // the new node and the debris node and the contact volume hang under it.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;

    // The leader lets go of the block (0x0902).
    void DismissHero();
    void Destroy();
    // The moves a hero at side a_bSecond may make: push 1, pull 2.
    int MovesFrom(bool a_bSecond) const;
    bool IsDestroyed() const { return (m_u16Flags & FlagDestroyed) != 0; }

    float m_fHandRadius = 0.0f;
    const CSMarker* m_pTrackerMarker = nullptr;
    const CSMarker* m_pWuffelMarker = nullptr;
    CSGLeaf* m_pHandFirst0 = nullptr;
    CSGLeaf* m_pHandOther0 = nullptr;
    CSGLeaf* m_pHandFirst1 = nullptr;
    CSGLeaf* m_pHandOther1 = nullptr;
    // The destruction's explosion parameters (the effect keeps a pointer to
    // them while it plays).
    CSExplosionFxParams m_oBlast;

private:
    // Bits 6 and 7 from their level values.
    void ApplyEnableBits();
};

static_assert(CKHkPushPullTorvik::ClassWord == 9410u);
