#pragma once

#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"

class CKHkWuffel;

// The dog's life (3, 66; class words 4227, 1027, 1022, 766, 12 and 3): following on foot (1), on board (3),
// at its ballista seat (5), carried in a slide (7) and in deep water as a follower (9). The other modes pass
// through (each answers the value it is given).
class CKHkWuffelLife : public IKHkTrioLife
{
public:
    static constexpr int ClassId = 66;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkTrioLife::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Update(IKTime* a_pTime) override { RunFrame(a_pTime); }
    void CancelActions() override;
    bool DrivesItsHero() const override { return GetWuffel() != nullptr; }

    int ModeState0(int a_iPhase, int a_iValue) override;
    int ModeState1(int a_iPhase, int a_iValue) override;
    int ModeState2(int a_iPhase, int a_iValue) override;
    int ModeState3(int a_iPhase, int a_iValue) override;
    int ModeState4(int a_iPhase, int a_iValue) override;
    int ModeState5(int a_iPhase, int a_iValue) override;
    int ModeState6(int a_iPhase, int a_iValue) override;
    int ModeState7(int a_iPhase, int a_iValue) override;
    int ModeState8(int a_iPhase, int a_iValue) override;
    int ModeState9(int a_iPhase, int a_iValue) override;

    CKHkWuffel* GetWuffel() const;
};
