#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

// Raises an event of the event service (8, 25; class words 1608, 2056, 2124,
// 12) at the first scene update after it started, then ends. Its own field:
// the event number (16 bits; from 0xFFF8 on none).
class CKStartEventCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 25;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override { (void)StartActivation(); }
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    void Rewind() override {}
    // Registers with the saving manager for every kind, then resets the
    // actor.
    int DeclareSave(int a_iKind) override;

    std::uint16_t m_u16Event = 0xFFFF;

protected:
    int OwnRecordSize() const override { return 2; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
