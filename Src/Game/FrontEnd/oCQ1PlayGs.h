#pragma once

#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Game/oCGamePlayGs.h"
#include "Game/World/oQ1FrontEndLinks.h"

// The play state of the game, in its least form: while it is entered the
// legacy game is not paused (it pauses again when the state leaves, and
// while a state that pauses it is open above), and it keeps the look label
// the look switch writes.
class oCQ1PlayGs : public oCGamePlayGs, public oIQ1LookLabelHolder
{
    oMETA_CLASS_DECLARE(oCQ1PlayGs);

public:
    static constexpr std::uint32_t ClassId = 0x127847C8;

    oGAME_STATE_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    // A state opened above pauses the legacy game, unless it is the shop,
    // the level selector or the credits; the game runs again when it closes.
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;
    // Whether a state of that class pauses the game under it.
    static bool PausesGame(const char* a_pClassName);

    bool SetLookLabel(const char* a_pText) override;
    const oCString& GetLookLabel() const { return m_sLookLabel; }

    // How the game was launched: from a chosen slot (load), from slot 0
    // (continue), or neither (a new game).
    bool m_bLaunchLoad = false;
    bool m_bLaunchContinue = false;

private:
    oCString m_sLookLabel;
};
