#pragma once

class oCUIGameInputDisplay;
class oCUINavigable;
class oCUIWindow;

// The left and right input prompts of a menu that pages between choices:
// full colour when the focus can go that way, grey when it cannot. The
// displays are borrowed from the menu's window tree.
struct oSQ1LeftRightInputs
{
    oCUIGameInputDisplay* m_pLeftInput = nullptr;
    oCUIGameInputDisplay* m_pRightInput = nullptr;

    // "LEFT_INPUT" and "RIGHT_INPUT" input displays under the root (typed
    // descendant search), then Update.
    void Init(oCUINavigable* a_pNavigable, const oCUIWindow* a_pRoot);
    // Nothing without a focused element; otherwise each display is
    // (1, 1, 1, 1) when the focus can move its way and (0.5, 0.5, 0.5, 1)
    // when it cannot. A missing display is skipped.
    void Update(const oCUINavigable* a_pNavigable);
};
