#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

#include <cstdint>

class oCGameScene;
class oCIntRect;
class oCUIWindow;

// The screen shown while the game loads synchronously: its window
// description stays up at least the minimum display time before the load
// runs, a short load is padded to the minimum step duration, then the screen
// fades out. While the load blocks the frame loop, the loading code calls
// Draw itself, so the screen's animations keep moving.
//
// The game layer derives its own loading screen from this one. Main thread
// only; waits and time measurements go through the kernel's clock
// (oGetClock), so tests run on a fake clock.
class oCGameLoadingScreen
{
public:
    // The loading work, called with the argument given to Start; and the
    // callback told when the screen is finished.
    struct oSStartCallback
    {
        void* m_pUser = nullptr;
        void (*m_pfnStart)(void* a_pUser, void* a_pArgument, oCGameLoadingScreen* a_pScreen) = nullptr;
    };
    struct oSEndCallback
    {
        void* m_pUser = nullptr;
        void (*m_pfnEnd)(void* a_pUser, oCGameLoadingScreen* a_pScreen) = nullptr;
    };

    static constexpr int64_t DefaultMinimumStepMicroseconds = 500000;
    static constexpr float EndFadeSeconds = 0.5f;
    static constexpr float MaxDrawDeltaSeconds = 0.1f;

    oCGameLoadingScreen();
    // The description must have been closed (Close) before: the holder's
    // loaded description is left alone here.
    virtual ~oCGameLoadingScreen();
    oCGameLoadingScreen(const oCGameLoadingScreen&) = delete;
    oCGameLoadingScreen& operator=(const oCGameLoadingScreen&) = delete;

    // Unloads the description and clears the active mark.
    virtual void Close();
    // While active: adds the frame time to the elapsed time; once elapsed
    // plus the frame time exceeds the minimum display time the load runs
    // (Start), padded by a sleep to the minimum step duration unless padding
    // is off, and the screen ends. Answers whether the load ran.
    virtual bool Update(float a_fFrameTime);
    // Ends the screen (End).
    virtual void Hide();
    // Draws the screen while active, with the frame's time in microseconds
    // (at most MaxDrawDeltaSeconds is used). The first frame after the
    // screen became active draws nothing; later frames centre the
    // description's root window on the screen. Every call advances the root
    // window's fade. Answers whether it drew.
    virtual bool Draw(int64_t a_iFrameMicroseconds, int32_t a_iScreenWidth, int32_t a_iScreenHeight);
    // Fades the window out over EndFadeSeconds, clears the active and
    // started marks, arms the first-frame mark, clears the process-wide
    // loading-screen mark and calls the end callback.
    virtual void End();
    // Calls the start callback with the argument; marks the load started.
    virtual void Start(void* a_pArgument);

    // Loads the description (the path: category folder, a backslash, then
    // the file) under the parent and makes the screen active from now.
    // False when the description does not load (the screen stays inactive).
    bool Show(oCGameScene* a_pScene, oCUIWindow* a_pParent, const oCIntRect& a_rScreen);
    // Makes the screen active over a window built elsewhere (the holder
    // adopts it); false while a description is held.
    bool ShowWindow(oCGameScene* a_pScene, oCUIWindow* a_pWindow);

    bool IsActive() const { return m_bActive; }
    bool IsStarted() const { return m_bStarted; }
    bool IsFirstFrame() const { return m_bFirstFrame; }
    float GetElapsed() const { return m_fElapsed; }
    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }
    // Whether some loading screen is shown now.
    static bool IsAnyShown();

    oSStartCallback m_oStartCallback;
    oSEndCallback m_oEndCallback;
    // The argument the update hands to Start.
    void* m_pStartArgument = nullptr;
    float m_fMinimumDisplayTime = 0.0f;
    bool m_bNoPadding = false;
    int64_t m_iMinimumStepMicroseconds = DefaultMinimumStepMicroseconds;
    oCString m_sDescriptionPath;
    oCString m_sTimerLabel;

protected:
    // Makes the screen active from now over the held description: the
    // elapsed time restarts, the root window is shown at once and the
    // process-wide marks are set.
    void Activate();

private:

    float m_fElapsed = 0.0f;
    bool m_bActive = false;
    bool m_bStarted = false;
    bool m_bFirstFrame = true;
    uint32_t m_uRunTime = 0;
    oC2dWindowDescHolder m_oHolder;
};
