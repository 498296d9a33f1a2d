#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

#include <cstdint>

class oCGameScene;
class oCUILabel;
class oCUIPicture;
class oCUIWindow;
class oIGame;

// The play state's small overlay ("InGame\MessageBoxHudUiDesc.level.ot"):
// the help-control picture, the label naming the active look ("Rendu
// Original" for the legacy look, "Rendu Remaster" for the remastered one),
// a hidden pad-motion debug element and a column of 29 empty lines for a
// start-position chooser under "START_POS_MODIFIER". A plain member of the
// play state, opened at its entry and closed at its leave.
class oCQ1HelpPanel
{
public:
    static constexpr std::uint32_t LineCount = 29;
    static constexpr std::int32_t LineSpacing = 20;

    oCQ1HelpPanel() = default;
    oCQ1HelpPanel(const oCQ1HelpPanel&) = delete;
    oCQ1HelpPanel& operator=(const oCQ1HelpPanel&) = delete;
    ~oCQ1HelpPanel() { Close(); }

    // Loads the window on the game's message-box layer (the desktop's root
    // window when that layer is missing) over the desktop, unless the
    // holder holds one already or the game has no desktop, then binds it
    // (BindWindow) and shows the current look.
    void Open(oIGame* a_pGame, oCGameScene* a_pScene);
    // What Open does once a window is held: the elements found, the debug
    // element hidden, the lines made (none while any are left from before).
    void BindWindow();
    // The look label's text; nothing without the label.
    void SetRenderType(bool a_bLegacyLook);
    // Shows or hides the whole panel at once (nothing without a window). Its
    // layer lies above the menus', so that a menu's dimming never reaches
    // it: the play state hides it while a menu covers the level, and while
    // a cinematic's bars narrow the picture.
    void SetShown(bool a_bShown);
    // Forgets the elements, destroys the lines, unloads the window.
    void Close();

    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }
    oCUILabel* GetRenderTypeLabel() const { return m_pRenderTypeLabel; }
    oCUIWindow* GetStartPosModifier() const { return m_pStartPosModifier; }
    oCUILabel* GetLine(std::uint32_t a_uLine) const { return a_uLine < LineCount ? m_apLines[a_uLine] : nullptr; }
    oCUIPicture* GetHelpControlPanel() const { return m_pHelpControlPanel; }
    oCUIWindow* GetSixAxisDebug() const { return m_pSixAxisDebug; }
    // The y of a line: 20, 40, ... 580.
    static std::int32_t LineY(std::uint32_t a_uLine) { return LineSpacing * std::int32_t(a_uLine + 1); }

private:
    oCString m_sText;
    oC2dWindowDescHolder m_oHolder;
    oCUILabel* m_pRenderTypeLabel = nullptr;
    oCUIWindow* m_pStartPosModifier = nullptr;
    oCUILabel* m_apLines[LineCount] = {};
    oCUIPicture* m_pHelpControlPanel = nullptr;
    oCUIWindow* m_pSixAxisDebug = nullptr;
    bool m_bFlag = false;
};
