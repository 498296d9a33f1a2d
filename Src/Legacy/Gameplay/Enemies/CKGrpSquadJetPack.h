#pragma once

#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"

#include <array>
#include <cstdint>
#include <vector>

class CKHkJetPackRoman;
class INodeFx;

// A squad of jet-pack Romans (4, 64; class words 4100, 1668, 1540, 1156,
// 382, 4 and 12; group kind 26). Its zone m_oZone is the members' flight
// box. Each frame, after the squad of enemies' update, its members push
// each other apart, and every m_fSendPeriod seconds one member is sent at a
// target: a lit level target (a hearth), the lit torch the heroes hold, or
// the active hero; each member sent without a trail gets the next of the
// three trail effects.
//
// m_u8JetFlags: bit 0 level targets are tried before the held torch (else
// after it); bit 1 the hero is the last resort, and a member sent at the
// torch may shoot (bit 13).
//
// Level record: the squad of enemies' (the squad's for kind 0, the two
// radii for every kind), then for kind 0 the target count (16 bits), the
// targets (hooks), the send period, the flags, a byte and the three trail
// effects. A count larger than the bytes left, a record cut short or a
// reference of another kind fails the load. After it, for every kind, the
// send timer takes the period. Save writes the two radii only.
class CKGrpSquadJetPack : public CKGrpSquadEnemy
{
public:
    static constexpr int ClassId = 64;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int GroupKind = 26;
    static constexpr std::uint8_t JetLevelFirst = 1u << 0;
    static constexpr std::uint8_t JetHeroLast = 1u << 1;
    // A level target is eligible while this bit of its hook flags is set (a
    // hearth's lit bit).
    static constexpr std::uint32_t TargetReady = 1u << 4;
    // Members with any of these enemy flags (lost, hit, on a hearth run, on
    // an attack run) are not sent.
    static constexpr std::uint32_t BusyFlags = (1u << 1) | (1u << 2) | (1u << 6) | (1u << 7);
    static constexpr float PushNear = 0.5f;
    static constexpr float PushFar = 4.0f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpSquadEnemy::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int GetGroupKind() const override { return GroupKind; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The squad of enemies' update, then the spacing, then the sending.
    void Update(IKTime* a_pTime) override;
    // A member added: the trail rotation restarts and the member is placed
    // in the band below the box top (by its component's altitude fraction).
    void OnMemberPlaced(IKHook* a_pHook) override;
    // A member removed: the running trail effects stopped.
    void OnMemberReleased(IKHook* a_pHook) override;

    // Every pair of members pushes apart: full weight within PushNear, none
    // from PushFar, linear between; each side by its own component's
    // repulsion strength (none without a component).
    void Space();
    // The send clock for one frame, and a sending when it has run out.
    void Send(float a_fDelta);
    // The eligible member nearest to a point (the later one on equal
    // distances), or none.
    CKHkJetPackRoman* ChooseMember(const KV3d& a_rTarget) const;
    bool SendAtLevelTarget();
    bool SendAtHeldObject();
    bool SendAtHero();
    // The distance weight of the spacing.
    static float PushWeight(float a_fDistance);

    std::uint8_t m_u8JetFlags = 0;
    // Kept: the squad reads it for nothing.
    std::uint8_t m_u8JetByte = 0;
    std::uint8_t m_u8NextTrail = 0;
    float m_fSendTimer = 0.0f;
    float m_fSendPeriod = 0.0f;
    std::array<INodeFx*, 3> m_apTrailFx{};
    std::vector<IKHook*> m_apJetTargets;

private:
    // The chosen member gets the target, the flags, and a trail if it has none.
    void Dispatch(CKHkJetPackRoman* a_pMember, IKHook* a_pTarget, std::uint32_t a_uFlags);
};

static_assert(CKGrpSquadJetPack::ClassWord == 4100u);
