#pragma once

#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include <cstdint>

// The jet-pack Roman's tuning (6, 23; class words 1478, 454, 390, 6 and
// 12). Record after the enemy part, 83 bytes: the wander, flight, rise and
// tumble speeds, the attack and fast turn rates, the ceiling fraction, the
// tumble time, the hearth wait, two stored floats, the near and far douse
// amounts (bytes), the flame strength, the flame count (byte), the hearth
// and attack heights, the attack lead, the fast turn and attack run times,
// and the shot speed, range and cooldown. Nothing is set at construction
// beyond the enemy part's defaults.
class CKJetPackRomanCpnt : public CKSquadEnemyCpnt
{
public:
    static constexpr int ClassId = 23;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 9 * 4 + 2 * 4 + 2 + 4 + 1 + 8 * 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSquadEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Kind 0: the enemy part, then the jet-pack fields; cut short fails and
    // leaves the fields as they were.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // How hard two jet-packs of a squad push each other apart: the flight
    // speed (the squad halves it, as a body contact does).
    float RepulsionStrength() const { return m_fFlightSpeed; }
    // Where in the band below the box top a member added to its squad is
    // placed: the ceiling fraction.
    float AltitudeFraction() const { return m_fCeilingFraction; }

    float m_fWanderSpeed = 0.0f;
    float m_fFlightSpeed = 0.0f;
    float m_fRiseSpeed = 0.0f;
    // 0: a tumbling soldier stays in place.
    float m_fTumbleSpeed = 0.0f;
    float m_fAttackTurnRate = 0.0f;
    float m_fFastTurnRate = 0.0f;
    float m_fCeilingFraction = 0.0f;
    float m_fTumbleTime = 0.0f;
    float m_fHearthWait = 0.0f;
    // Read and kept; nothing of the jet-pack reads them.
    float m_afStored[2] = {};
    std::uint8_t m_u8DouseNear = 0;
    std::uint8_t m_u8DouseFar = 0;
    float m_fFlameStrength = 0.0f;
    std::uint8_t m_u8FlameCount = 0;
    float m_fHearthHeight = 0.0f;
    float m_fAttackHeight = 0.0f;
    float m_fAttackLead = 0.0f;
    float m_fFastTurnTime = 0.0f;
    float m_fAttackRunTime = 0.0f;
    float m_fShotSpeed = 0.0f;
    float m_fShotRange = 0.0f;
    float m_fShotCooldown = 0.0f;
};

static_assert(CKJetPackRomanCpnt::ClassWord == 1478u);
