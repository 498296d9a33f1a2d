#pragma once

#include "Legacy/Gameplay/Enemies/CKTShieldFormation.h"

// The wedge formation (2, 90; class word 5762): a leading soldier (0) and
// three soldiers facing the wedge's sides (2 turned -120 degrees, 3 +120);
// 16 volumes: the sphere (radius 4.5), 5 shield and 3 wall volumes, 7
// soldier volumes (0-3 soldier 0's, 4 soldier 1's, 6 soldier 2's, 5
// soldier 3's).
class CKHkTriangularTurtle : public CKTShieldFormation<4, 5, 3, 7>
{
public:
    static constexpr int ClassId = 90;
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
    float SphereRadius() const override { return 4.5f; }
};

static_assert(CKHkTriangularTurtle::ClassWord == 5762u && CKHkTriangularTurtle::VolumeCount == 16 &&
              CKHkTriangularTurtle::FormationRecordSize == 248);
