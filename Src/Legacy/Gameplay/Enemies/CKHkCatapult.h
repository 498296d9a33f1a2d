#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

// The enemies' catapult (2, 130; class words 8322, 2 and 12), in the least
// form its group needs until the enemies come: its catapult number and the
// result of its ground probe, which the catapult group clears so that it
// probes again. Its level record is the hook record; the number is set by
// hand (tests, tools).
class CKHkCatapult : public IKHook
{
public:
    static constexpr int ClassId = 130;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override { return IKHook::Save(a_pFile, a_iKind); }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHook::Load(a_pFile, a_iKind); }

    // The probe result forgotten: no ground found (state 4), no object.
    void ClearGroundProbe();

    std::uint8_t m_u8Number = 0;
    CSGroundThresholds m_oProbeInput;
    CSGroundContact m_oProbe;
};

static_assert(CKHkCatapult::ClassWord == 8322u);
