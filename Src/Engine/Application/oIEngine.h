#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Application/oIRenderWindowMgr.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/oC2dWatermark.h"

#include <cstdint>
#include <memory>
#include <vector>

class oIEngineGame;
class oIRenderWindow;
struct oSIniFile;
struct oSProgressReport;
struct oSUIManager;

// The engine object: the single owner of the running engine, its render
// windows, its engine modules, its user-interface manager, the game object,
// the frame clock and the quit flag.
//
// Life: constructed (registers itself as the current engine) → PrepareStart
// and StartUp (the application's start-up hook at priority 600) → one
// RunFrame per turn of the application loop → RequestQuit (by the game's
// update or the application's exit) → Shutdown (the same hook's stop) →
// destroyed. The per-frame limiter reads "MaxFps", "FpsIfNoFocus" and
// "RunIfNoFocus" of the engine settings and the simulated low rate, waits on
// the kernel clock (oGetClock, 64-bit microseconds: the clock never wraps,
// and tests drive frames with a fake clock) and caps a frame at 0.1 s.
//
// The base engine is headless: it has no render module and creates no
// window; the window engine overrides the render slots (CreateRenderModule,
// StartRendering, ...) and registers its windows with AddRenderWindow.
// Everything here runs on the main thread.
class oIEngine : public oIRenderWindowMgr
{
    oMETA_CLASS_DECLARE(oIEngine);

public:
    static constexpr uint32_t ClassId = 1941940;
    // The longest frame the game is advanced by, in microseconds.
    static constexpr int64_t MaxFrameMicroseconds = 100000;

    oIEngine();
    ~oIEngine() override;
    oIEngine(const oIEngine&) = delete;
    oIEngine& operator=(const oIEngine&) = delete;

    // --- Render windows (the list is the manager base's) ----------------------
    // Inside the message pump the release is queued (carried out when the
    // pump ends); otherwise the window leaves the list and is destroyed.
    void ReleaseRenderWindow(oIRenderWindow* a_pWindow);
    void QueueRenderWindowRelease(oIRenderWindow* a_pWindow);
    virtual uint32_t GetClassHash() const { return ClassId; }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return StaticClassId; }

    // Called after the vertical-sync or the slow-mode flag changed.
    virtual void OnSettingsChanged();
    virtual void SetVSync(bool a_bOn) { m_bVSync = a_bOn; }
    virtual bool GetVSync() const { return m_bVSync; }
    // Rendering: nothing in the headless engine.
    virtual void CreateRenderModule();
    virtual void DestroyRenderModule();
    virtual void OnStart();
    virtual void OnStop();
    virtual void StartRendering();
    virtual void StopRendering();
    // The "Take screen shot" action (group "Engine", Print Screen, no
    // modifier), active one priority above every active action.
    virtual void RegisterScreenShotKey();
    virtual void UnregisterScreenShotKey();

    // --- Start and shutdown -------------------------------------------------------
    // Installs the engine's progress callback, begins the loading progress
    // with the lowest float as its total and starts the frame clock.
    void PrepareStart();
    // The start sequence: render module, resources, modules, settings,
    // watermarks, archives, user-interface manager, rendering, skin,
    // screenshot key, end of the loading progress.
    void StartUp();
    // The shutdown sequence, the reverse of StartUp.
    void Shutdown();
    bool IsStarted() const { return m_pMarker != nullptr; }

    // --- Frames --------------------------------------------------------------------
    // One frame: the limiter's wait, the frame time (capped, slowed), the
    // frame rate, the global frame scheduler, Update, one release pass of
    // the queued resources and the highlight pulse.
    virtual void RunFrame();
    // The per-frame update: cursor, mouse, user-interface pump, game. False
    // asks the engine to quit.
    virtual bool Update(const oSTime& a_rTime);
    // Hands the frame time and the frame's mouse, characters and keys to the
    // user-interface manager, then carries out the queued window releases
    // (only the outermost pump does: one run inside another leaves them
    // queued).
    void PumpUserInterface(const oSTime& a_rTime);
    // The wait before a frame, in microseconds: 1000000 / "MaxFps" (0 for
    // none), replaced by 1000000 / "FpsIfNoFocus" while the focus query
    // (oSetFocusQuery; absent, the focus plays no part) says
    // no focus and "RunIfNoFocus" is off, else by 1000000 / the low frame
    // rate while the low rate is simulated.
    int64_t GetFramePeriod() const;

    // --- Quit ------------------------------------------------------------------------
    // Sets the quit flag. With a_bReleaseWindows the active game's states are
    // told, the windows but the main one are released, the states are popped
    // and the game is deactivated. Either way the queued resources are
    // released until a pass frees nothing.
    virtual void RequestQuit(bool a_bReleaseWindows);
    // Asks the engine to stop and to abort a loading in progress: the
    // engine's progress callback then answers 2.
    virtual void RequestQuitAbortingLoading();
    bool IsQuitRequested() const { return m_bQuitRequested; }
    bool IsLoadingAbortRequested() const { return m_bQuitRequested && m_bAbortLoading; }
    bool IsWindowReleaseRequested() const { return m_bReleaseWindows; }

    // --- Settings and tool flags ---------------------------------------------------
    // Reads the engine's keys into the engine settings and takes "LowFPS",
    // "SlowMode" and "SimulateLowFps" into the engine.
    void ReadSettings(const oSIniFile& a_rAccessor);
    void SetSlowMode(bool a_bOn);
    bool ToggleSlowMode();
    bool ToggleSimulateLowRate();
    bool ToggleVSync();
    void RequestScreenShot() { m_bScreenShotRequested = true; }
    bool IsScreenShotRequested() const { return m_bScreenShotRequested; }
    bool IsSlowMode() const { return m_bSlowMode; }
    bool IsSimulatingLowRate() const { return m_bSimulateLowRate; }
    void SetSimulateLowRate(bool a_bOn) { m_bSimulateLowRate = a_bOn; }
    int32_t GetLowFrameRate() const { return m_iLowFrameRate; }
    uint32_t GetSlowModeDivisor() const { return m_uSlowModeDivisor; }

    // --- Name, main window, focus ------------------------------------------------------
    // The engine's name (the application names it after the game).
    virtual void SetName(const char* a_pName);
    const oCString& GetName() const { return m_sName; }
    // Whether there is a main window, its title and the loading progress
    // drawn in it; without a window no title is kept and the progress
    // answers 0 (go on).
    // The names of the screens the main window can open on, in the order
    // the display list gives them (none in the base).
    virtual void ListScreenNames(oCTVector<oCString>& a_rvOut) const;
    virtual bool HasMainWindow() const;
    virtual void SetMainWindowTitle(const char* a_pTitle);
    virtual int32_t DrawLoadingProgress(int32_t a_iKind, const oSProgressReport& a_rReport);
    // Whether one of the engine's windows has the input focus.
    virtual bool HasFocus() const;

    // --- State -------------------------------------------------------------------------
    oIEngineGame* GetGame() const { return m_pGame; }
    void SetGame(oIEngineGame* a_pGame) { m_pGame = a_pGame; }
    oSUIManager* GetUIManager() const { return m_pUIManager; }
    const oCEngineModuleSet& GetModules() const { return m_oModules; }
    float GetFramesPerSecond() const { return m_fFramesPerSecond; }
    float GetFrameTime() const { return m_fFrameTime; }
    float GetGameTime() const { return m_fGameTime; }
    int64_t GetPreviousTimestamp() const { return m_iPreviousTimestamp; }
    // The real time the previous frame took from its start (after the wait
    // the frame period asks for) to the start of this one, in microseconds:
    // its work, without the wait. 0 before the second frame.
    int64_t GetLastFrameWorkMicroseconds() const { return m_iLastFrameWork; }
    int64_t GetTotalTime() const { return m_iTotalTime; }
    bool IsInsideMessagePump() const { return m_bInsideMessagePump; }
    // Sets the inside-the-pump flag and answers what it was. A frame run
    // inside another (a modal dialog's) holds it, so that the windows it
    // releases wait for the outermost pump's end.
    bool ExchangeInsideMessagePump(bool a_bInside)
    {
        const bool bWas = m_bInsideMessagePump;
        m_bInsideMessagePump = a_bInside;
        return bWas;
    }
    oC2dWatermark& GetBuildWatermark() { return m_oBuildWatermark; }
    oC2dWatermark& GetSecondWatermark() { return m_oSecondWatermark; }
    const oSInputAction& GetScreenShotAction() const { return m_oScreenShotAction; }

    // Display settings the game sets before rendering starts.
    bool m_bWindowed = true;
    bool m_bFullscreen = false;
    uint32_t m_uWindowWidth = 0;
    uint32_t m_uWindowHeight = 0;
    oCString m_sDisplayName;

protected:
    // Resource services the start and the shutdown drive (the window-less
    // tests replace them): the libraries and the archive manager.
    virtual void StartResources();
    virtual void LoadArchives(const char* a_pSettingsPath);
    virtual void ReleaseAllResources();
    virtual void ShutdownArchives();
    // Frees the resources queued for release (until a pass frees nothing
    // when a_bRepeat).
    virtual void ReleaseQueuedResources(bool a_bRepeat);
    // The build text of the build watermark (oAppendVersionText).
    virtual void AppendBuildText(oCString& a_rsOut) const;
    // Runs the global frame scheduler.
    virtual void RunFrameScheduler(const oSTime& a_rTime);

    oCString m_sName;
    oSUIManager* m_pUIManager = nullptr;
    bool m_bQuitRequested = false;
    bool m_bAbortLoading = false;
    bool m_bReleaseWindows = false;
    float m_fFramesPerSecond = 0.0f;
    float m_fLastRateUpdate = 0.0f;
    uint32_t m_uFramesSinceRateUpdate = 0;
    uint8_t* m_pMarker = nullptr;
    oIEngineGame* m_pGame = nullptr;
    oCEngineModuleSet m_oModules;
    bool m_bSlowMode = false;
    bool m_bSimulateLowRate = false;
    int32_t m_iLowFrameRate = 8;
    uint32_t m_uSlowModeDivisor = 10;
    float m_fFrameTime = 0.0f;
    float m_fGameTime = 0.0f;
    int64_t m_iPreviousTimestamp = 0;
    int64_t m_iLastFrameWork = 0;
    int64_t m_iTotalTime = 0;
    bool m_bInsideMessagePump = false;
    // A release asked for inside the message pump: the window, guarded on
    // its place in the list, so that one that left meanwhile (or another
    // built in its storage) is not released.
    struct oSQueuedRelease
    {
        explicit oSQueuedRelease(oIRenderWindow& a_rWindow);
        oIRenderWindow* m_pWindow;
        oCLifeGuard m_oPlace;
    };
    std::vector<std::unique_ptr<oSQueuedRelease>> m_vpReleaseQueue;
    bool m_bVSync = true;
    bool m_bScreenShotRequested = false;
    bool m_bReaderRegistered = false;
    oSInputAction m_oScreenShotAction;
    oC2dWatermark m_oBuildWatermark;
    oC2dWatermark m_oSecondWatermark;

protected:
    // Releases the windows queued inside the pump, in the order asked. A
    // window's release may release, destroy or add others, or destroy the
    // engine: a queued window that left meanwhile is passed over (by its
    // place, not its address); false when the engine went.
    [[nodiscard]] bool CarryOutQueuedReleases();
    // Ends with the engine: for code that calls out of it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

private:
    static void EngineSettingsReader(void* a_pEngine, const oSIniFile& a_rAccessor);
    oSEngineSettingsReader GetSettingsReader();
    // Releases every render window but the main one; one release may
    // release or add others (one added waits) or rebuild one in its storage
    // (passed over). False when the engine went.
    [[nodiscard]] bool ReleaseSecondaryWindows();
    oCLifeAnchor m_oLife;
};

// The current engine: set by the constructor, cleared by the destructor
// when it still names that engine; null while none exists.
oIEngine* oGetEngine();

// The engine-wide highlight pulse colours, advanced once a frame.
extern oCColor oHighlightPulseRed;
extern oCColor oHighlightPulseYellow;
