#pragma once

#include "Engine/Entities/oCEntity.h"

class oCUIWindow;

// A component that shows its entity in a window of the game user interface:
// the game-UI spawner hands it the window it spawned the entity for.
class oIEntityCpntGameUi : public oIEntityCpnt
{
public:
    explicit oIEntityCpntGameUi(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    // The window, or null to leave it; the window must outlive the
    // component or be taken back first.
    virtual void SetUiWindow(oCUIWindow* a_pWindow) = 0;
};
