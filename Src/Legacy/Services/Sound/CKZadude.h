#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <string>
#include <vector>

class CKSoundDictionaryID;
class CKSoundManager;
class CKSpeechManager;
class CSSoundObject;
class IKNode2d;

// A dialogue sequence (12, 61; class words 3916, 12): a timed list of lines
// shown in a message box of its interface object (a 2D list whose node at
// the box index is the box) and in the game layer's subtitle windows, each
// with a localised text number, a duration (negative: the line waits for
// the skip control) and an optional voice clip spoken by the voice source's
// speech manager. The sequence service plays at most one at a time.
//
// Level record (kind 0): the interface object, the voice source (the sound
// manager), the line count N, per line the text number (signed 32 bits),
// the duration and the remaining time (floats), the voice list
// (CKSoundDictionaryID; line i's voice is its object i), per line a signed
// 16-bit name length and that many bytes of the voice clip name, the box
// index (signed 32 bits) and the skippable byte. A line count the record
// cannot hold, a name longer than MaxNameLength or a record cut short fails
// the load. Localised record (kind 2): the voice table (a word, n, the voice
// group length, then n floats: line i is voiced when its value is not 0).
class CKZadude : public IKSerializable
{
public:
    static constexpr int ClassId = 61;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);
    static constexpr int MaxNameLength = 9998;

    ~CKZadude() override;
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Forgets the references, frees the lines and the voice table; no
    // current line, no box.
    void Clear() override;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager; resets the voice list.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Kind 0: lines whose text number equals the number lose it; kind 1:
    // every text number but -1 grows by the number.
    void ShiftTexts(int a_iKind, std::int32_t a_iNumber);
    bool SetText(std::int32_t a_iLine, std::int32_t a_iNumber);
    bool ClearText(std::int32_t a_iLine);
    bool SetDuration(std::int32_t a_iLine, float a_fSeconds);
    bool SetBox(std::int32_t a_iIndex)
    {
        m_i32BoxIndex = a_iIndex;
        return true;
    }
    // Shows the box and line 0 (its voice when it is voiced). False without
    // a box or lines.
    bool Start();
    // Hides the box and the subtitles; no current line.
    bool Stop();
    bool GotoLine(std::int32_t a_iLine);
    bool PreviousLine();
    bool NextLine();
    // The frame: counts the line down, waits for its voice, skips it with
    // the control (from the line's third update), advances. 1 when the
    // sequence is over.
    int Update(IKTime* a_pTime, const std::uint8_t* a_pSkipControl);

    std::uint32_t GetLineCount() const { return std::uint32_t(m_vTexts.size()); }
    // The current line's voice clip name and voice record; null without a
    // current line or when the line has none.
    const char* GetCurrentFile() const;
    CSSoundObject* GetCurrentObject() const;
    // Whether a line has a voice in the voice table.
    bool IsVoiced(std::int32_t a_iLine) const;
    // The message box, or null.
    IKNode2d* GetBox() const;

    IKBaseClass* m_pInterface = nullptr;
    CKSoundManager* m_pVoiceSource = nullptr;
    CKSpeechManager* m_pSpeechManager = nullptr;
    CKSoundDictionaryID* m_pVoiceList = nullptr;
    std::vector<std::int32_t> m_vTexts;
    std::vector<float> m_vDurations;
    std::vector<float> m_vRemaining;
    std::vector<std::string> m_vClipNames;
    std::int32_t m_i32CurrentLine = -1;
    std::int32_t m_i32BoxIndex = -1;
    // The voice table.
    std::uint32_t m_u32VoiceWord = 0;
    std::uint8_t m_u8VoiceGroupLength = 0;
    std::vector<float> m_vVoices;
    float m_fStartTime = 0.0f;
    std::uint8_t m_u8VoiceActive = 0;
    std::uint8_t m_u8WaitingForVoice = 0;
    std::uint8_t m_u8Skippable = 0;
    std::int32_t m_i32LineFrames = 0;
    std::uint32_t m_u32VoiceGroupLines = 0;

private:
    void EnterLine(std::int32_t a_iLine);
    void ShowText(bool a_bFirst) const;
};
