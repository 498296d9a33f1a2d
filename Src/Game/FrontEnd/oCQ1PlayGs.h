#pragma once

#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Game/oCGamePlayGs.h"
#include "Game/World/oQ1FrontEndLinks.h"

// The play state of the game, in its least form: while it is entered the
// legacy game is not paused (it pauses again when the state leaves), and it
// keeps the look label the look switch writes.
class oCQ1PlayGs : public oCGamePlayGs, public oIQ1LookLabelHolder
{
    oMETA_CLASS_DECLARE(oCQ1PlayGs);

public:
    static constexpr std::uint32_t ClassId = 0x127847C8;

    oGAME_STATE_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;

    bool SetLookLabel(const char* a_pText) override;
    const oCString& GetLookLabel() const { return m_sLookLabel; }

    // How the game was launched: from a chosen slot (load), from slot 0
    // (continue), or neither (a new game).
    bool m_bLaunchLoad = false;
    bool m_bLaunchContinue = false;

private:
    oCString m_sLookLabel;
};
