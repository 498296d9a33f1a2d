#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

// A cinematic scene of a level (12, 37; class words 2380, 12) in its least
// form: its state word (bit 0 running), its kind word (bit 8 a scene that
// plays in the level, bit 4 an intro scene), its data word (bit 0: started
// without running its start door), its hidden mark and its time. It joins
// the cinematic service when its level record is read and leaves it when it
// is destroyed. Its level record holds nothing yet (no element graph).
class CKCinematicScene : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 37);
    static constexpr std::uint32_t StateRunning = 1u << 0;
    static constexpr std::uint32_t KindIntro = 1u << 4;
    static constexpr std::uint32_t KindLevel = 0x100;
    static constexpr std::uint32_t DataNoStartDoor = 1u << 0;

    ~CKCinematicScene() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 37; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: joins the registry's cinematic service. 1.
    int Load(IKFile* a_pFile, int a_iKind) override;

    bool IsRunning() const { return (m_uState & StateRunning) != 0; }
    // Running and of the level's kind.
    bool IsPlaying() const { return IsRunning() && (m_uKind & KindLevel) != 0; }
    bool IsIntro() const { return (m_uKind & (KindIntro | KindLevel)) == (KindIntro | KindLevel); }
    // When not running: runs (from its start door unless data bit 0 is
    // set) with its time at 0.
    void Start();
    // Its time back to 0 (running or not).
    void Restart() { m_fTime = 0.0f; }
    // Stops every element: no longer running. Answers the state word.
    std::uint32_t Stop();

    std::uint32_t m_uState = 0;
    std::uint32_t m_uKind = 0;
    std::uint32_t m_uData = 0;
    std::uint8_t m_uHidden = 0;
    // How often it ran from its start door.
    std::uint32_t m_uStartDoorRuns = 0;
    float m_fTime = 0.0f;
};
