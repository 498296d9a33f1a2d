#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

struct CSMarker;

// Puts its actor on a marker after a delay (8, 30; class words 1928, 2056,
// 2124, 12), on the ground under it with element flag bit 11 (a moving
// ground excepted), facing the marker's horizontal direction. Without a
// marker or an actor it ends at its start. Its own fields: the delay
// (float) and the marker index (signed 32 bits; negative or past the marker
// table: none).
class CKTeleportCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 30;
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

    float m_fDelay = 0.0f;
    float m_fRemaining = 0.0f;
    const CSMarker* m_pMarker = nullptr;

protected:
    int OwnRecordSize() const override { return 8; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
