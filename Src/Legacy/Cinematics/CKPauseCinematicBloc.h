#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

// Waits a time (8, 29; class words 1864, 2056, 2124, 12): it ends at the first
// update at which its remaining time is 0 or below, the time decreased after
// the test (a pause of 0 ends at its first update). Its own field: the
// duration (float).
class CKPauseCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 29;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override;
    void End() override;
    void Update(IKTime* a_pTime) override;
    void Rewind() override {}

    float m_fDuration = 0.0f;
    float m_fRemaining = 0.0f;

protected:
    int OwnRecordSize() const override { return 4; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
