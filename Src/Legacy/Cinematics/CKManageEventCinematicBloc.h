#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"

#include <cstdint>

// Lets a game event steer its scene (8, 15; class words 968, 2056, 2124,
// 12): when triggered it starts its target element and, by its event mode
// (bloc flag bits 4-5), interrupts what the scene plays and remembers where
// it was (2), resumes the remembered element (1), replaces everything (3)
// or makes itself the resume point (0). While the scene's events are
// blocked a trigger does nothing; an interrupt while one is in progress is
// ignored.
//
// Triggered by its Start and by message 0x501 (the family-5 stop message);
// it never joins the running list. With the once switch at 1 it triggers
// once per load. Its own fields (kind 0, loaded and saved): the once switch
// (1 byte) and the target (an element; none allowed, another kind fails
// the load).
class CKManageEventCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 15;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr int EventModeShift = 4;
    static constexpr std::uint32_t EventModeMask = 0x30;
    static constexpr int ModeSetResumePoint = 0;
    static constexpr int ModeResume = 1;
    static constexpr int ModeInterrupt = 2;
    static constexpr int ModeReplace = 3;
    static constexpr int MessageTrigger = 0x501;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // 0x501 triggers (0); no other message is handled (1).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime*) override { CheckZadudeCut(); }
    // Marks it stopped; it ends nothing.
    void Stop() override { m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone; }
    void Rewind() override {}

    // The event mode of an element's flags.
    static int EventMode(const IKCinematicElement& a_rElement)
    {
        return int((a_rElement.m_u32Flags & EventModeMask) >> EventModeShift);
    }
    // Its stops and starts may destroy this bloc: false then, and nothing
    // of it is touched after.
    [[nodiscard]] bool Trigger();

    std::uint8_t m_u8Once = 0;
    IKCinematicElement* m_pTarget = nullptr;
    std::uint8_t m_u8Triggered = 0;

protected:
    int OwnRecordSize() const override { return 5; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override { m_u8Triggered = 0; }

private:
    // The target preloaded and started unless it runs; false when that
    // destroyed this bloc.
    [[nodiscard]] bool StartTarget();

    KCinematicBlocPassing m_oPassing;
};
