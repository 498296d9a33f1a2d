#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oIRenderWindow;

// The keeper of the program's render windows: the list of windows it owns,
// the first of which is the main window. The engine is the one manager of
// the program (its first base); code that needs the windows and nothing
// else of the engine asks oGetRenderWindowMgr. Main thread only.
//
// Constructing a manager makes it the process-wide manager; destroying the
// one registered clears the registration (destroying another leaves it).
// The manager deletes the windows it still holds when it is destroyed.
class oIRenderWindowMgr
{
public:
    oIRenderWindowMgr();
    virtual ~oIRenderWindowMgr();
    oIRenderWindowMgr(const oIRenderWindowMgr&) = delete;
    oIRenderWindowMgr& operator=(const oIRenderWindowMgr&) = delete;

    uint32_t GetRenderWindowCount() const { return m_vpRenderWindows.Count(); }
    // The first render window, or null.
    oIRenderWindow* GetMainRenderWindow() const;
    // The first window with that identifier, or null.
    oIRenderWindow* FindRenderWindow(uint32_t a_uId) const;
    const oCTVector<oIRenderWindow*>& GetRenderWindows() const { return m_vpRenderWindows; }
    // Appends a window the manager then owns (null and a window held
    // already are ignored).
    void AddRenderWindow(oIRenderWindow* a_pWindow);
    // Frees a window the manager no longer holds (the base deletes it).
    virtual void DestroyRenderWindow(oIRenderWindow* a_pWindow);

protected:
    // Takes the window off the list without destroying it; false when the
    // manager does not hold it.
    bool RemoveRenderWindow(oIRenderWindow* a_pWindow);
    // Deletes every window held (the list is emptied first, so a window's
    // destructor finds none). A derived manager calls it from its own
    // destructor when its windows' destructors use it.
    void DeleteRenderWindows();

    oCTVector<oIRenderWindow*> m_vpRenderWindows;
};

// The registered render-window manager, or null while none exists.
oIRenderWindowMgr* oGetRenderWindowMgr();
