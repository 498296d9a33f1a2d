#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/UiToolkit/oIUIWindowUpdater.h"

#include <cstdint>

class oCUICommandBar;
class oCUIWindow;
class oIUiCommand;

// A named group of commands on a command bar (owning them, in registration
// order) and its part of the bar window: a container "CmdToolBar" holding
// the name label "CmdBarCatBtn", the row of buttons "CmdToolBarBtns" (each
// "CmdBtn") and the "More..." button "CmdBarMoreBtn". Its display mode
// shows none of the buttons (0), those of compact-visible commands (1) or
// every one (2); the "More..." menu offers the commands not shown.
class oCUICommandCategory
{
public:
    enum : int32_t
    {
        ModeCollapsed = 0,
        ModeCompact = 1,
        ModeExpanded = 2,
    };

    // Looks the toggled picture up.
    oCUICommandCategory();
    ~oCUICommandCategory();
    oCUICommandCategory(const oCUICommandCategory&) = delete;
    oCUICommandCategory& operator=(const oCUICommandCategory&) = delete;

    // The part in the bar window, laid out across when horizontal.
    void Build(oCUIWindow* a_pBarWindow, bool a_bHorizontal);
    // Shows and hides the buttons (with a fade) for the mode.
    void SetMode(int32_t a_iMode);
    // Whether the command's button is shown in the current mode.
    bool IsShownOnBar(const oIUiCommand& a_rCommand) const;
    // The popup menu of the commands not shown, at the mouse on the button's
    // desktop; null when there is no desktop.
    oCUIWindow* OpenMoreMenu(oCUIWindow* a_pButton);

    oCString m_sName;
    oCTVector<oIUiCommand*> m_vpCommands;
    oCUICommandBar* m_pBar = nullptr;
    oCUIWindow* m_pContainer = nullptr;
    int32_t m_iMode = ModeCompact;
    // A render-side texture handle, or null.
    void* m_pToggledPicture = nullptr;
    oCSizeWindowUpdater m_oSizeUpdater{false};

private:
    static intptr_t OnLabelMouse(void* a_pCategory, void* a_pEvent);
    static intptr_t OnButtonClick(void* a_pCommand, void* a_pEvent);
    static intptr_t OnButtonDraw(void* a_pCategory, void* a_pEvent);
    static intptr_t OnMoreClick(void* a_pCategory, void* a_pEvent);
    static intptr_t OnMenuChosen(void* a_pCommand, void* a_pEvent);
};
