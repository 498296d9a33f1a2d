#pragma once

#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"

class CKHkGrumbo;

// The second hero's life (3, 57; class words 3651, 1027, 1022, 766, 12 and 3): on foot as leader or follower
// (0, 1), on board following (3), at its ballista seat (5), leading a slide (6) and in deep water (8, 9). The
// other modes pass through (each answers the value it is given).
class CKHkGrumboLife : public IKHkTrioLife
{
public:
    static constexpr int ClassId = 57;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkTrioLife::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Update(IKTime* a_pTime) override { RunFrame(a_pTime); }
    void CancelActions() override;
    bool DrivesItsHero() const override { return GetGrumbo() != nullptr; }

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

    CKHkGrumbo* GetGrumbo() const;
};
