#pragma once

#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

struct oSProgressReport;

// The engine object as the application shell drives it: its name, its quit
// request and one frame. This is the part the application object and the
// loading progress rely on; the engine's start, shutdown, windows and
// modules build on it.
//
// The engine's main window is reached only through the engine: a title and
// the loading progress are handed to it, and an engine without a main window
// (headless, or before rendering starts) answers as the base does.
class oIEngine
{
public:
    oIEngine();
    virtual ~oIEngine();
    oIEngine(const oIEngine&) = delete;
    oIEngine& operator=(const oIEngine&) = delete;

    // The engine's name (the application names it after the game).
    virtual void SetName(const char* a_pName);
    const oCString& GetName() const { return m_sName; }

    // Asks the engine to stop after the current frame; with
    // a_bReleaseWindows its windows are released when it shuts down.
    virtual void RequestQuit(bool a_bReleaseWindows);
    // Asks the engine to stop and to abort a loading in progress: the
    // engine's progress callback then answers 2.
    virtual void RequestQuitAbortingLoading();
    bool IsQuitRequested() const { return m_bQuitRequested; }
    bool IsLoadingAbortRequested() const { return m_bQuitRequested && m_bAbortLoading; }
    bool IsWindowReleaseRequested() const { return m_bReleaseWindows; }

    // One engine frame. The base has no work of its own.
    virtual void RunFrame();

    // The main window: whether there is one, its title, and the loading
    // progress drawn in it. The base has no window: no title is kept and the
    // progress answers 0 (go on).
    virtual bool HasMainWindow() const;
    virtual void SetMainWindowTitle(const char* a_pTitle);
    virtual int32_t DrawLoadingProgress(int32_t a_iKind, const oSProgressReport& a_rReport);
    // Whether one of the engine's windows has the input focus (false without
    // a window).
    virtual bool HasFocus() const;

protected:
    oCString m_sName;
    bool m_bQuitRequested = false;
    bool m_bAbortLoading = false;
    bool m_bReleaseWindows = false;
};
