#pragma once

#include "Engine/Game/oIGameState.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

// A game state that shows a window description (a UI level) through its
// holder; leaving unloads the description.
class oIWindowDescGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oIWindowDescGs);

public:
    oGAME_STATE_VIRTUALS()

    // The mouse cursor shows while such a state is active.
    oIWindowDescGs() { SetCursorMode(CursorShow); }

    void Leave(const oSTime& a_rTime) override;

    // Loads the screen into the holder; a null parent is the root window of
    // the game's UI desktop.
    oC2dWindowDescHolder& LoadWindowDesc(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent,
                                         const oCIntRect& a_rScreen);

    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }

protected:
    oC2dWindowDescHolder m_oHolder;
};
