#pragma once

#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include <cstdint>

// The mobile siege tower's tuning (6, 26; class word 1670). Record after the
// enemy part, 75 bytes: the side threshold T (a byte), the shock volume's
// radius and growth, the rings' length, speed and height, the top's turning
// rate, the arms' raise and lower speeds, acceleration, raised and lowered
// angles and hold, the arm-end and body reaches, the volleys (a byte) and
// their pause, the debris count, the heavy, kill and strong damage bytes,
// the tower flags, the spin rate, the three piece codes and the side code.
//
// A side starts with 4T hits, kept in a byte: a threshold above
// MaxSideThreshold would wrap, and fails the load.
class CKMobileTowerCpnt : public CKSquadEnemyCpnt
{
public:
    static constexpr int ClassId = 26;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 75;
    static constexpr std::uint8_t MaxSideThreshold = 63;
    // Tower flags: the passenger rides on the tower.
    static constexpr std::uint8_t FlagPassengerRides = 1u << 0;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSquadEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    std::uint8_t m_u8TowerFlags = 0;
    std::uint8_t m_u8SideThreshold = 0;
    std::uint8_t m_u8Volleys = 0;
    std::uint8_t m_u8DebrisCount = 0;
    std::uint8_t m_u8HeavyDamage = 0;
    std::uint8_t m_u8KillThreshold = 0;
    std::uint8_t m_u8StrongDamage = 0;
    std::uint8_t m_au8PieceCodes[3] = {};
    std::uint8_t m_u8SideCode = 0;
    float m_fVolleyPause = 0.0f;
    float m_fArmEndReach = 0.0f;
    float m_fBodyReach = 0.0f;
    float m_fTurnRate = 0.0f;
    // Degrees per second, and per second per second.
    float m_fRaiseSpeed = 0.0f;
    float m_fLowerSpeed = 0.0f;
    float m_fArmAccel = 0.0f;
    // The raised angle, and the lowered one (used as its negative).
    float m_fRaiseAngle = 0.0f;
    float m_fLowerAngle = 0.0f;
    float m_fLowerHold = 0.0f;
    float m_fShockRadius = 0.0f;
    float m_fShockGrowth = 0.0f;
    float m_fRingLength = 0.0f;
    float m_fRingSpeed = 0.0f;
    float m_fRingHeight = 0.0f;
    float m_fSpinRate = 0.0f;
};

static_assert(CKMobileTowerCpnt::ClassWord == 1670u);
