#pragma once

#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Records of the jet-pack kinds (kind 0): the jet-pack Roman (2, 167), its
// component (6, 23) and the jet-pack squad (4, 64).

struct oSLegacyJetPackRomanRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    // Body, hit and third volumes, douse and hearth spheres, the two jet
    // flame effects.
    std::array<std::uint32_t, 7> m_auParts;
    oSLegacyAttachPoint m_oNozzlePoint;
    oSLegacyAttachPoint m_oLaunchPoint;
    std::uint32_t m_uShotKind = oLegacyNoRef;
    std::uint32_t m_uAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;

    oSLegacyJetPackRomanRecord() { m_auParts.fill(oLegacyNoRef); }
};
// The hook's record, the Roman's own fields, the enemy's record (after its
// hook part) and the squad block and word.
std::vector<std::uint8_t> oLegacyJetPackRomanData(const oSLegacyJetPackRomanRecord& a_rRoman);

struct oSLegacyJetPackRomanCpntRecord
{
    oSLegacyEnemyCpntRecord m_oBase;
    float m_fWanderSpeed = 1.5f;
    float m_fFlightSpeed = 5.0f;
    float m_fRiseSpeed = 4.0f;
    float m_fTumbleSpeed = 1.0f;
    float m_fAttackTurnRate = 3.0f;
    float m_fFastTurnRate = 12.0f;
    float m_fCeilingFraction = 0.3f;
    float m_fTumbleTime = 1.0f;
    float m_fHearthWait = 1.5f;
    std::array<float, 2> m_afStored = {};
    std::uint8_t m_uDouseNear = 2;
    std::uint8_t m_uDouseFar = 1;
    float m_fFlameStrength = 1.0f;
    std::uint8_t m_uFlameCount = 8;
    float m_fHearthHeight = 1.5f;
    float m_fAttackHeight = 1.5f;
    float m_fAttackLead = 2.0f;
    float m_fFastTurnTime = 0.5f;
    float m_fAttackRunTime = 2.0f;
    float m_fShotSpeed = 8.0f;
    float m_fShotRange = 6.0f;
    float m_fShotCooldown = 1.0f;
};
// The enemy part, then the jet-pack fields.
std::vector<std::uint8_t> oLegacyJetPackRomanCpntData(const oSLegacyJetPackRomanCpntRecord& a_rCpnt);

struct oSLegacySquadJetPackRecord
{
    oSLegacySquadRecord m_oSquad;
    std::vector<std::uint32_t> m_vTargets;
    float m_fSendPeriod = 3.0f;
    std::uint8_t m_uJetFlags = 0;
    std::uint8_t m_uJetByte = 0;
    std::array<std::uint32_t, 3> m_auTrails = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
};
// The squad of enemies' record, then the jet-pack part.
std::vector<std::uint8_t> oLegacySquadJetPackData(const oSLegacySquadJetPackRecord& a_rSquad);
