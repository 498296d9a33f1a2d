#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"

#include <cstdint>

class IKTime;

// The checkpoints of a level (4, 75; class words 4804, 4, 382 and 12): the
// zone radius within which the leader passes a checkpoint stone or zone,
// the position of the last one passed, the checkpoint zones (beacons of
// kind 22, byte 6 the checkpoint number) and the restart state written into
// the player record: the current level, every hero's control mode,
// follower field and keep-placement byte, and for the four restart slots
// the restart beacon (kind 23: byte 6 a heading in steps of pi/128, bits
// 0-1 of byte 7 the slot) nearest to the last checkpoint. It answers the
// beacon service's data messages for the sets of kinds 21, 22 and 23.
//
// Level record (kind 0): the group's, then the zone radius (float). Save
// writes nothing.
class CKGrpTorvikCheckpoint : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 75;
    static constexpr std::uint32_t GroupWord = KMakeClassWord(4, ClassId);
    static constexpr std::uint8_t ZoneBeaconKind = 22;
    static constexpr std::uint8_t RestartBeaconKind = 23;
    static constexpr int RestartSlots = 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == GroupWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    // 0x1000 and 0x1001 for the sets of kinds 21-23 (0); the sectors'
    // beacons coming (0x1002, 0x1003) go on to the group's stones (0);
    // every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The group's declaration; kinds but 4-6 also register the group. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The last position forgotten (FLT_MAX three times).
    void Start();
    // The checkpoint zones: the first within the radius of the leader ends
    // the search; it is taken only while the leader is playable.
    void Update(IKTime* a_pTime);
    // The restart state into the player record (see the class comment);
    // slots without a restart beacon keep their values, slot 3 has no
    // heading. False when the boats' answer released or destroyed the group
    // (nothing more is stored; touch nothing of it then).
    [[nodiscard]] bool StoreRestartState();
    // Whether a point lies within the zone radius of another (box test,
    // then the squared distance).
    static bool Within(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius);

    float m_fZoneRadius = 0.0f;
    KV3d m_vLastPosition{KFloatMax, KFloatMax, KFloatMax};

    static constexpr float KFloatMax = 3.402823466e+38f;
};

// The group's life (5, 29; class words 1861, 5, 766, 1022 and 12; life
// priority 75): Start and Update go to the group's; stop, pause and resume
// do nothing. Record: the group life's. Save writes nothing.
class CKGrpTorvikCheckpointLife : public IKGroupLife
{
public:
    static constexpr int ClassId = 29;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroupLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKGrpTorvikCheckpoint::ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKGroupLife::Load(a_pFile, a_iKind); }
    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKGrpTorvikCheckpoint* GetCheckpoints() const;
};

// The beacon record at an index of a set as a position in units, its byte
// 6 and its byte 7 (false past the set or for records shorter than 8).
bool KReadCheckpointBeacon(const struct CSBeaconSet* a_pSet, std::uint32_t a_uIndex, KV3d& a_rPosition,
                           std::uint8_t& a_rByte6, std::uint8_t& a_rByte7);

static_assert(CKGrpTorvikCheckpoint::GroupWord == 4804u && CKGrpTorvikCheckpointLife::ClassWord == 1861u);
