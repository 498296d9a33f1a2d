#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

class oCUIGameButton;
class oCUILabel;
class oCUIWindow;

// One line of the options menu: a window-description holder that loads the
// line's UI level and finds its windows by name ("MAIN_BUTTON",
// "TITLE_LABEL", "VALUE_LABEL", "LEFT_BUTTON", "RIGHT_BUTTON"), binds one
// setting value through a pointer (the kinds), shows it and changes it with
// the arrows. Every change stores the value, tells the change listeners,
// then (for a change made with the line's own controls) the edit listeners,
// then refreshes the labels and the arrows; a change set from code tells
// only the change listeners. Listeners are called with the element.
//
// With both arrows the main button refuses to be pressed (arrows only) and
// each arrow is enabled only where a step that way exists.
class oCOptionsMenuElementGameUi : public oC2dWindowDescHolder
{
public:
    void OnWindowDescLoaded(oCUIWindow* a_pRootWindow) override;
    void OnWindowDescUnloading() override;
    virtual bool CanGoLeft() const { return false; }
    virtual bool CanGoRight() const { return false; }
    // Tell the change listeners, then the edit listeners, then Refresh.
    virtual void GoLeft();
    virtual void GoRight();
    // The labels and the arrows. Here: the arrows.
    virtual void Refresh();

    // The title label's text.
    void SetTitle(const char* a_pTitle);

    void AddChangeListener(const oSCallback& a_rListener) { m_vChangeListeners.Add(a_rListener); }
    bool RemoveChangeListener(const oSCallback& a_rListener) { return m_vChangeListeners.Remove(a_rListener); }
    void AddEditListener(const oSCallback& a_rListener) { m_vEditListeners.Add(a_rListener); }
    bool RemoveEditListener(const oSCallback& a_rListener) { return m_vEditListeners.Remove(a_rListener); }
    // Calls every listener present when the call begins and still listening
    // when its turn comes, in order. False when a listener destroyed the
    // element (the caller returns at once).
    [[nodiscard]] bool NotifyChanged();
    bool NotifyEdited();

    oCUIGameButton* m_pMainButton = nullptr;
    oCUILabel* m_pTitleLabel = nullptr;
    oCUILabel* m_pValueLabel = nullptr;
    oCUIGameButton* m_pLeftButton = nullptr;
    oCUIGameButton* m_pRightButton = nullptr;
    // The window that takes the menu's focus (the host sets it).
    oCUIWindow* m_pWindow = nullptr;
    // What the last arrow update found (CanGoLeft, CanGoRight).
    bool m_bCanDecrease = false;
    bool m_bCanIncrease = false;

protected:
    // The user's change: change listeners, edit listeners, Refresh.
    void Edited();
    // Enables each arrow where a step that way exists (both arrows only).
    void UpdateArrows();
    // The value label's text (nothing without the label).
    void SetValueText(const char* a_pText);
    // Guards of derived parts that call out while standing on the element.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

private:
    static intptr_t OnLeft(void* a_pElement, void* a_pButton);
    static intptr_t OnRight(void* a_pElement, void* a_pButton);

    bool Tell(oCTReentrantList<oSCallback>& a_rvListeners);

    oCTReentrantList<oSCallback> m_vChangeListeners;
    oCTReentrantList<oSCallback> m_vEditListeners;
    bool m_bArrowsWired = false;
    oCLifeAnchor m_oLife;
};
