#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <string>
#include <vector>

class CKSoundManager;
class CSSoundObject;
class CSStreamPlayer;
class CKZadude;

// The dialogue line being spoken (12, 98): its sequence and sound object,
// whether it is speaking (flag bit 0) or paused (bit 1), and the voice
// volume. The sound manager pauses, resumes and ends it.
class CKSpeechManager : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 98);
    static constexpr std::uint8_t FlagSpeaking = 1u << 0;
    static constexpr std::uint8_t FlagPaused = 1u << 1;
    static constexpr std::uint32_t NoId = 255;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 98; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: one dropped value, then as Init without the voice volume.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Takes the sound manager and its stream player from the registry, the
    // ids none, no sequence; voice volume 1.
    void Init();

    // Makes the sequence current and speaks its current line; a line index
    // at or past the line count ends the speech instead.
    void SpeakLine(CKZadude* a_pSequence);
    // The sequence's voice: StartVoice speaks its current line (SpeakLine);
    // NextVoice speaks the new current line's clip with the voice record of
    // the group; StopVoice ends the speech; IsVoicePlaying asks the game
    // layer whether the voice still plays (false without one).
    void StartVoice(CKZadude* a_pSequence) { SpeakLine(a_pSequence); }
    void NextVoice();
    void StopVoice() { EndSpeech(); }
    bool IsVoicePlaying() const;
    // When the speech holds a music slot (0-2) that is in use, clears that
    // slot's end mark (CSStreamSlot::FlagMarkerB) so the stream goes on
    // into the next line of the voice group.
    void KeepStream();
    // Whether a music slot of the stream player is busy (in use and kept
    // open); false without a player.
    bool IsMusicBusy() const;
    // The sound manager's pause and resume of the line.
    void PauseSpeech();
    void ResumeSpeech();
    // Ends the speech when the sequence's current line has run past its
    // lines (time mode 1 aside).
    void UpdateEnd(int a_iMode);
    // Stops the line's event and forgets the speech.
    void EndSpeech();

    CKSoundManager* m_pSoundManager = nullptr;
    CSStreamPlayer* m_pStreamPlayer = nullptr;
    CKZadude* m_pSequence = nullptr;
    float m_fVoiceVolume = 1.0f;
    std::uint32_t m_uStreamSlot = NoId;
    std::uint32_t m_uSecondId = NoId;
    std::uint8_t m_uSpeechIndex = 255;
    std::uint8_t m_uFlags = 0;
    CSSoundObject* m_pSpeechObject = nullptr;

private:
    void TakeFromRegistry();
};
