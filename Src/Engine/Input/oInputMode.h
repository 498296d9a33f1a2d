#pragma once

// The mouse-or-pad mode of the input: true while the player uses the mouse
// and keyboard (the start), false while a pad is used. Whoever watches the
// devices sets it and tells the listeners (the menus' prompts and icons
// follow it). Main thread only.
struct oSInputModeListener
{
    void* m_pUser = nullptr;
    void (*m_pfnChanged)(void* a_pUser, bool a_bMouseMode) = nullptr;

    bool operator==(const oSInputModeListener& a_rOther) const
    {
        return m_pUser == a_rOther.m_pUser && m_pfnChanged == a_rOther.m_pfnChanged;
    }
};

bool oIsInputMouseMode();
// Stores the mode; the listeners are told by oTellInputModeListeners.
void oSetInputMouseMode(bool a_bMouseMode);
// A listener added twice is told twice; removal takes one.
void oAddInputModeListener(const oSInputModeListener& a_rListener);
void oRemoveInputModeListener(const oSInputModeListener& a_rListener);
// Every listener with the current mode, in the order they were added. A
// listener told may remove or add listeners: one removed before its turn is
// not told, one added (or removed and added again) is told from the next
// telling on.
void oTellInputModeListeners();
