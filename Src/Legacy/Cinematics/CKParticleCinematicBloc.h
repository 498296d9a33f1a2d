#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>
#include <vector>

class CParticlesNodeFx;

// Starts a list of particle effects while it runs (8, 12; class words 776,
// 2056, 2124, 12) and stops them when it stops: each effect is switched on
// by its own start (from its local or its world matrix, by its start bit)
// and off again. An effect whose detached byte is set is left alone. With
// FlagBurst every effect is first marked to start from its local matrix and
// the bloc ends at once (its effects keep running; a duration never stops
// them); with FlagLeaveRunning it also ends at once and never stops its
// effects, not even when rewound; with FlagTimed it stops itself once the
// clock has passed its first update by the duration. Without effects it
// ends at its start.
//
// Its own fields (kind 0, loaded and saved): the effect count (32 bits),
// that many references to particle effects, the duration (float). A
// reference to another kind fails the load.
class CKParticleCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 12;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint32_t FlagBurst = 0x800;
    static constexpr std::uint32_t FlagTimed = 0x1000;
    static constexpr std::uint32_t FlagLeaveRunning = 0x2000;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Clear() override;
    void Start() override;
    void End() override;
    void Update(IKTime* a_pTime) override;
    void Stop() override;
    void Rewind() override;

    std::vector<CParticlesNodeFx*> m_vEffects;
    float m_fDuration = 0.0f;
    // Runtime: the clock time of the first update, -1 before it.
    float m_fStartTime = -1.0f;

protected:
    // The count and the duration; the references are checked as they come.
    int OwnRecordSize() const override { return 8; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override { m_fStartTime = -1.0f; }

private:
    // Every effect not detached switched off, unless FlagLeaveRunning.
    void StopEffects();
};
