#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

// Plays one of the scene's sounds (8, 28; class words 1800, 2056, 2124, 12),
// following the actor's node when there is one; unless it loops (element
// flag bit 11) it ends when the sound no longer plays. Its own fields: the
// sound index (signed 32 bits, -1 none; an index past the sound list is
// silent), a sound word and the volume (float).
class CKPlaySoundCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 28;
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
    void Rewind() override {}
    // Registers with the saving manager for every kind, then resets the
    // actor.
    int DeclareSave(int a_iKind) override;

    std::int32_t m_i32Sound = -1;
    std::uint32_t m_u32SoundWord = 0;
    float m_fVolume = 1.0f;

protected:
    int OwnRecordSize() const override { return 12; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
