#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

// Plays a sequence of the sequence service (8, 20; class words 1288, 2056,
// 2124, 12) and ends at the first update where that sequence has no current
// line. With the sequence number -1 it plays nothing and never ends by
// itself; its stop then only marks it stopped. Its own field: the sequence
// number (signed 32 bits).
class CKDovizivoCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 20;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    void Stop() override;
    // The sequence service's current sequence stopped, whoever started it.
    void Rewind() override;

    std::int32_t m_i32Sequence = -1;

protected:
    int OwnRecordSize() const override { return 4; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
