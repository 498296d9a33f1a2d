#pragma once

#include "Game/FrontEnd/oCQ1StateMenu.h"

class oCUIGameButton;

// The difficulty-selection menu: its two-button bar is "BACK_INPUT" and
// "SELECT_INPUT", each with a "BUTTON" child. Select confirms the menu and
// closes it with every state above it; back only closes it.
class oCQ1DifficultySelectMenuGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1DifficultySelectMenuGs);

public:
    oGAME_STATE_VIRTUALS()

    // Binds the two buttons of the bar (the description is loaded by the
    // game layer before).
    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;

    // Confirms; with an immediate result delivers true once (through the
    // delegate when bound); closes the states above and the menu itself.
    void OnSelectClicked(oCUIGameButton* a_pButton);
    void OnBackClicked(oCUIGameButton* a_pButton);

private:
    oCUIGameButton* m_pSelectButton = nullptr;
    oCUIGameButton* m_pBackButton = nullptr;
};
