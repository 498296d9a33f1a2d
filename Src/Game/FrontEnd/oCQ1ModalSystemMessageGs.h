#pragma once

#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"

#include <cstdint>

class oCUINavigable;

// The game's message box over whatever is on screen: the engine's message
// (texts, button layout, answer) with the game's look. Its "BLACK_LAYER"
// and "MESSAGE_BOX" fade in again at every entry, the back prompt cancels,
// the select prompt confirms the focused button, and "MAIN_BG" shows the
// root settings' menu picture unless the opener turns it off.
class oCQ1ModalSystemMessageGs : public oCModalSystemMessageGs
{
    oMETA_CLASS_DECLARE(oCQ1ModalSystemMessageGs);

public:
    static constexpr std::uint32_t ClassId = 0x11c4ffc8;

    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    // What Enter does once the window loaded: the fades, the prompts, the
    // back prompt's visibility and the background.
    void BindWindow();

    bool m_bShowMainBackground = true;
    bool m_bShowBackInput = false;
    oSQ1InputPrompts m_oInputPrompts;
    oCUINavigable* m_pSelectZone = nullptr;

private:
    void OnBackPressed(oCUIGameButton* a_pButton);

    oCTResourceRef<oCTexture> m_rBackground;
};
