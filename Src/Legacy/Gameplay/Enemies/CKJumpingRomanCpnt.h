#pragma once

#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include <cstdint>

// The jumping Roman's tuning (6, 12; class word 774). Record after the squad
// seizable one, 84 bytes: the strike volume (radius, bone, offset), the
// eight spare floats (stored in the order 0, 1, 3, 2, 4-7), then the leap
// range, the retreat range, the leap height and speed, the hidden time, the
// landing pause, the landing scatter and the engage range.
class CKJumpingRomanCpnt : public CKSquadSeizableEnemyCpnt
{
public:
    static constexpr int ClassId = 12;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 84;
    static constexpr int SpareCount = 8;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSquadSeizableEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    float m_fStrikeRadius = 0.0f;
    std::uint32_t m_u32StrikeBone = 0;
    KV3d m_v3StrikeOffset{};
    // A hero within this distance of the Roman (on each axis and in a
    // straight line) starts the assault.
    float m_fEngageRange = 0.0f;
    float m_afJumpSpare[SpareCount] = {};
    float m_fLeapRange = 0.0f;
    // Backing away ends at this distance; after a landing it is compared
    // with the squared distance.
    float m_fRetreatRange = 0.0f;
    float m_fLeapHeight = 0.0f;
    float m_fLeapSpeed = 0.0f;
    float m_fHiddenTime = 0.0f;
    float m_fLandPause = 0.0f;
    float m_fLandScatter = 0.0f;
};

static_assert(CKJumpingRomanCpnt::ClassWord == 774u);
