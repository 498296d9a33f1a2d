#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"

#include <cstdint>
#include <vector>

class CSStreamPlayer;

// Plays a stream of the level and hands over to a follow-up (8, 10; class
// words 648, 2056, 2124, 12): it fades the stream in on a channel of the
// sound manager's stream player, ends the cross-fade time before the
// stream's end and then starts one follow-up stream bloc drawn at random
// from its list ((r x count) >> 15, r of 0-32767), which fades in while this
// one fades out. Chains of stream blocs so make seamless random music. Its
// volume is scaled by its stream group (the second object), whose stop fade
// time it uses when stopped. A stream bloc never fires its links.
//
// Without a free channel (255) it plays nothing and waits until stopped (its
// position stays 0); a stream past the stream table has length 0.
//
// Its own fields (kind 0, loaded and saved): the follow-up count, the
// fade-in time, the volume, the cross-fade time, the end volume (saved, but
// 0 after every load), the stream index, the follow-ups (stream blocs; a
// count the record cannot hold or a reference of another kind fails the
// load).
class CKStreamCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint8_t NoChannel = 255;
    static constexpr std::uint8_t NoFollowUp = 255;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Frees the follow-up list.
    void Clear() override;
    void Preload() override;
    void Start() override;
    void End() override;
    void Update(IKTime* a_pTime) override;
    void Stop() override;
    void Rewind() override;

    // The follow-up index for a random number r of 0-32767 (NoFollowUp
    // without follow-ups).
    std::uint8_t PickFollowUp(std::uint32_t a_uRandom) const;
    // The sound manager's stream player (null without one).
    static CSStreamPlayer* GetPlayer();

    float m_fFadeInTime = 0.0f;
    float m_fVolume = 1.0f;
    float m_fCrossFadeTime = 0.0f;
    float m_fEndVolume = 0.0f;
    std::uint32_t m_u32Stream = 0;
    std::vector<CKStreamCinematicBloc*> m_vFollowUps;
    // Runtime.
    std::uint8_t m_u8Channel = NoChannel;
    std::uint8_t m_u8FollowUp = NoFollowUp;
    CKStreamCinematicBloc* m_pPrevious = nullptr;

protected:
    int OwnRecordSize() const override { return 24; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override;

private:
    // The group's volume factor and stop fade time (1 and the cross-fade
    // time without a group).
    float GroupVolumeFactor() const;
    float StopFadeTime() const;
    // Opens a channel for the stream (NoChannel when none is free).
    void OpenChannel(CSStreamPlayer& a_rPlayer);

    KCinematicBlocPassing m_oPassing;
};
