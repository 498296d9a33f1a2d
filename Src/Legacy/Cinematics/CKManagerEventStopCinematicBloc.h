#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

// Stops or blocks its scene's events (8, 16; class words 1032, 2056, 2124,
// 12), acting only on message 0x500 (the family-5 start message), by its
// stop mode: 0 stops every running element unless what runs was started
// by an interrupting event bloc, and forgets the resume point; 1 stops
// every running element, forgets the resume point and blocks the scene's
// event blocs; 2 unblocks them. Its Start only joins the running list,
// where it stays until stopped.
//
// Its own fields (kind 0, loaded and saved): a byte kept as it is, then
// the stop mode (1 byte).
class CKManagerEventStopCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 16;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint8_t ModeStop = 0;
    static constexpr std::uint8_t ModeStopAndBlock = 1;
    static constexpr std::uint8_t ModeUnblock = 2;
    static constexpr int MessageAct = 0x500;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // 0x500 acts by the mode (0); no other message is handled (1).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    void Start() override { (void)StartActivation(); }
    void End() override { (void)Finish(); }
    void Update(IKTime*) override { CheckZadudeCut(); }
    void Rewind() override {}

    void Act();

    std::uint8_t m_u8Kept = 0;
    std::uint8_t m_u8StopMode = ModeStop;

protected:
    int OwnRecordSize() const override { return 2; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
