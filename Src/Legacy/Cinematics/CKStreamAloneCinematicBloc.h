#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

// Plays one stream of the level until it is stopped (8, 13; class words 840,
// 2056, 2124, 12): a channel is opened at its preload (none free: it plays
// nothing), the stream fades in at its start and fades out over the fade-out
// time at its stop. It never ends by itself.
//
// Its own fields (kind 0, loaded and saved; 16 bytes): the fade-in time, the
// volume (floats), the stream index (32 bits), the fade-out time (float).
class CKStreamAloneCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 13;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Preload() override;
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime*) override { CheckZadudeCut(); }
    void Stop() override;
    void Rewind() override {}

    float m_fFadeInTime = 0.0f;
    float m_fVolume = 1.0f;
    std::uint32_t m_u32Stream = 0;
    float m_fFadeOutTime = 0.0f;
    // Runtime.
    std::uint8_t m_u8Channel = 255;

protected:
    int OwnRecordSize() const override { return 16; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override { m_u8Channel = 255; }
};
