#pragma once

#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include <cstdint>

class IKHook;

// The rocket Roman's tuning (6, 19; class word 1222). Record after the basic
// enemy's, 38 bytes: the rocket volume's two extents (its bounding radius is
// sqrt(e1^2 + e2^2)) and its offset on the rocket bone, the bone, the
// ignition distance, the hop limit (impacts after which the ride ends), the
// flight speed, the turn rate at a half-turn difference and the fixed target
// (a hook flown at instead of the squad's members; none names none).
class CKRocketRomanCpnt : public CKBasicEnemyCpnt
{
public:
    static constexpr int ClassId = 19;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 4 + 4 + 12 + 1 + 4 + 1 + 4 + 4 + 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKBasicEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The basic record, then the rocket part; a record cut short, or a fixed
    // target that is not a hook, fails. Other kinds read nothing.
    int Load(IKFile* a_pFile, int a_iKind) override;

    float m_fRocketExtentA = 0.0f;
    float m_fRocketExtentB = 0.0f;
    KV3d m_v3RocketOffset{};
    std::uint8_t m_u8RocketBone = 0;
    // A hero holding a lit torch within this distance of the Roman on the
    // ground plane lights the rocket.
    float m_fIgnitionDistance = 0.0f;
    std::uint8_t m_u8HopLimit = 0;
    float m_fRocketSpeed = 0.0f;
    float m_fRocketTurnRate = 0.0f;
    IKHook* m_pFixedTarget = nullptr;
};

static_assert(CKRocketRomanCpnt::ClassWord == 1222u && CKRocketRomanCpnt::RecordSize == 38);
