#pragma once

#include "Engine/Cinematics/oIInstantCineBloc.h"

// Holds its cinematic where it starts until a named event of the bloc's
// name reaches the cinematic's owner (class 0x13920E3, version 1.1, "Stick
// time bloc"): starting, it pauses the player (the time stops; running
// blocs go on being updated with a zero delta) unless the event came
// earlier; the event resumes a player it holds. Every stop and every
// registration clear both flags, so the bloc holds again on the next pass.
// A bloc whose event never comes holds until the player is reset.
//
// Stored form: the bloc's; files of version 1.0 then hold a string, read
// and dropped.
class oCStickTimeBloc : public oIInstantCineBloc
{
    oMETA_CLASS_DECLARE(oCStickTimeBloc);

public:
    static constexpr std::uint32_t ClassId = 0x13920E3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    // An event of exactly the bloc's name releases it (and resumes the
    // player it holds); others are ignored.
    void OnNamedEvent(const oCGameNamedEvent& a_rEvent) override;

    bool IsHolding() const { return m_bHolding; }
    bool IsReleased() const { return m_bReleased; }

private:
    bool m_bHolding = false;
    bool m_bReleased = false;
};
