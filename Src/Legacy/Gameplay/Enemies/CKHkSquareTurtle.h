#pragma once

#include "Legacy/Gameplay/Enemies/CKTShieldFormation.h"

// The square formation (2, 110; class word 7042): a centre soldier (0) and
// four soldiers facing the sides (2 turned 180 degrees, 3 -90, 4 +90); 8
// volumes: the sphere (radius 5.5), one shield and one wall volume for the
// whole block, 5 soldier volumes (volume i soldier i's).
class CKHkSquareTurtle : public CKTShieldFormation<5, 1, 1, 5>
{
public:
    static constexpr int ClassId = 110;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkRomanTurtle::IsKindOf(a_uClassWord);
    }
    void Clear() override { IKHkRomanTurtle::Clear(); }
    int GetClassId() const override { return ClassId; }

protected:
    float SoldierTurn(int a_iSoldier) const override;
    void SoldierVolumes(int a_iSoldier, int& a_riFirst, int& a_riCount) const override;
    void PlaceBodyVolumes() override;
    float SphereRadius() const override { return 5.5f; }
};

static_assert(CKHkSquareTurtle::ClassWord == 7042u && CKHkSquareTurtle::VolumeCount == 8 &&
              CKHkSquareTurtle::FormationRecordSize == 172);
