#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

class CSkyNodeFx;

// Gives the sky its two cinematic values while it runs (8, 26; class words
// 1672, 2056, 2124, 12): at its start the sky is made active and shown and
// each value's target is set, blended toward (FlagBlendFirst,
// FlagBlendSecond) or taken at once; the blend speed is the bloc's, the
// second speed 10. Restoring sets the targets back to the defaults (blended
// back with FlagBlendBack, else at once), the blend and third speeds to 1
// and the step counter to 0, and with FlagHideOnRestore makes the sky
// inactive and hidden. With FlagTimed the bloc restores and ends once its
// duration has run out; otherwise it holds the values until it is stopped
// (or rewound), which restores. Without a sky it ends at its start.
//
// Its own fields (kind 0; 20 bytes): the sky (a reference; another kind
// fails the load), the blend speed, the first and second values and the
// duration (floats). Saved: the base record only.
class CKSkyCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 26;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint32_t FlagTimed = 0x800;
    static constexpr std::uint32_t FlagBlendFirst = 0x1000;
    static constexpr std::uint32_t FlagBlendSecond = 0x2000;
    static constexpr std::uint32_t FlagBlendBack = 0x4000;
    static constexpr std::uint32_t FlagHideOnRestore = 0x8000;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    // Restores, then as every bloc's.
    void Stop() override;
    void Rewind() override { Restore(); }

    CSkyNodeFx* m_pSky = nullptr;
    float m_fBlendSpeed = 0.0f;
    float m_afValues[2] = {};
    float m_fDuration = 0.0f;
    // Runtime.
    float m_fCountdown = 0.0f;

protected:
    int OwnRecordSize() const override { return 20; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile*) const override {}

private:
    void Restore();
};
