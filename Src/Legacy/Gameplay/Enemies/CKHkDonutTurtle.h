#pragma once

#include "Legacy/Gameplay/Enemies/CKTShieldFormation.h"

// The ring formation (2, 124; class word 7938): a centre soldier (0), ten
// soldiers in a ring (1-10, turned 36 (k - 1) - 360 degrees for soldier k)
// and one more soldier (11) with its own animation list; 32 volumes: the
// sphere (radius 6), 8 shield and 8 wall volumes sharing a ring of radius
// 2.65, 15 soldier volumes (0-3 soldier 0's, 3 + i soldier i's). With
// immediate patterns the ring soldiers take the pattern step's bits every
// step, without a warning.
//
// Level record (kind 0) after the shared one: the extra soldier's
// animation list.
class CKHkDonutTurtle : public CKTShieldFormation<12, 8, 8, 15>
{
public:
    static constexpr int ClassId = 124;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr float RingRadius = 2.65f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkRomanTurtle::IsKindOf(a_uClassWord);
    }
    void Clear() override { IKHkRomanTurtle::Clear(); }
    int GetClassId() const override { return ClassId; }

    CAnimationDictionary* m_pExtraSoldierAnims = nullptr;

protected:
    float SoldierTurn(int a_iSoldier) const override;
    const CAnimationDictionary* SoldierList(int a_iSoldier) const override;
    void SoldierVolumes(int a_iSoldier, int& a_riFirst, int& a_riCount) const override;
    void PlaceBodyVolumes() override;
    float SphereRadius() const override { return 6.0f; }
    std::int64_t OwnRecordSize() const override { return 4; }
    bool LoadOwnRecord(KRecordFields& a_rFields) override;
    void ApplyImmediatePattern() override;
};

static_assert(CKHkDonutTurtle::ClassWord == 7938u && CKHkDonutTurtle::VolumeCount == 32 &&
              CKHkDonutTurtle::FormationRecordSize + 4 == 540);
