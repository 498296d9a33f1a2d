#pragma once

class oCUIGameButton;
class oCUIGameInputDisplay;
class oCUILabel;
class oCUINavigable;
class oCUIWindow;

// The back and select prompts of a menu: a frame each ("BACK_INPUT",
// "SELECT_INPUT") with its input display ("INPUT"), button ("BUTTON") and
// label ("LABEL"). Everything is borrowed from the menu's window tree and
// must be found again (Init) after the tree is rebuilt; the delegates bound
// live in the buttons. A missing element leaves its pointer null and what
// needs it is skipped.
struct oSQ1InputPrompts
{
    oCUIWindow* m_pBackFrame = nullptr;
    oCUIWindow* m_pSelectFrame = nullptr;
    oCUIGameInputDisplay* m_pBackInput = nullptr;
    oCUIGameInputDisplay* m_pSelectInput = nullptr;
    oCUIGameButton* m_pBackButton = nullptr;
    oCUIGameButton* m_pSelectButton = nullptr;
    oCUILabel* m_pBackLabel = nullptr;
    oCUILabel* m_pSelectLabel = nullptr;
    bool* m_pbBack = nullptr;
    oCUINavigable* m_pSelectNavigable = nullptr;

    // Finds the frames as menu elements and their parts under each; when the
    // select frame, its label and its input display all exist the select
    // label takes the size of its text. A button's label bounces
    // ("Bouncy") each time the button is highlighted.
    void Init(const oCUIWindow* a_pRoot);
    // Pressing the back button sets *a_pbBack (the menu's flag, which must
    // outlive the button).
    void BindBack(bool* a_pbBack);
    // Pressing the select button validates the navigable (every listener of
    // its focused element).
    void BindSelect(oCUINavigable* a_pNavigable);
    void SetSelectVisible(bool a_bVisible, bool a_bImmediate);
};
