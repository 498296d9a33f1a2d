#pragma once

#include <cstdint>
#include <string>

class oCQ1GameScene;
class oCQ1RootSettingsGo;
struct oSTime;

// The process-wide bonus distance: the distance the start of a play copies
// from the root settings object's current performance profile (0 until a
// play starts with a source of it). Main thread only.
float oGetQ1BonusDistance();
void oSetQ1BonusDistance(float a_fDistance);

// The legacy enemy layer's gauge drain factors, one per difficulty (easy,
// medium, hard, extreme), from the root settings' Difficulty4 values: the
// factor a hero's move multiplies its gauge cost by. Without settings (null)
// every factor is 1. The root state calls it whenever its settings change.
void oSetQ1GaugeDrain(const oCQ1RootSettingsGo* a_pSettings);

// What keeps the legacy scene mirrored into the engine's graph. The life
// cycle attaches it to the scene at Start and, around every legacy frame it
// runs, asks for the frame's preparation before it and one synchronisation
// after it: Begin, the legacy scene's root when it exists, End with the
// frame time.
class oIQ1GraphicSynchronisation
{
public:
    virtual ~oIQ1GraphicSynchronisation() = default;
    // The anchor node under the scene's root graph node and the private
    // node under the private graph's root.
    virtual void AttachToScene(oCQ1GameScene* a_pScene) = 0;
    // Before each legacy frame the life cycle runs (what the legacy frame
    // reads of the engine, such as the view planes).
    virtual void BeforeLegacyFrame() {}
    virtual void BeginSynchronisation() = 0;
    // The legacy scene root's subtree; nothing without a legacy scene.
    virtual void SynchroniseLegacyScene() = 0;
    virtual void EndSynchronisation(const oSTime& a_rTime) = 0;
};

// The start switches of the legacy game: "-Level=" and "-Sector=" of the
// command line. A level outside 1 to 19, or a value that is not a plain
// decimal number, is refused (the game starts at its game file's level and
// the refusal is logged); a sector outside 1 to 255 is refused likewise
// (the level's start sector is taken).
struct oSQ1LegacyStartChoice
{
    static constexpr int NoLevel = -1;
    // The legacy game manager's "no sector asked" value.
    static constexpr int NoSector = -2;
    static constexpr int FirstLevel = 1;
    static constexpr int LastLevel = 19;
    static constexpr int LastSector = 255;

    int m_iLevel = NoLevel;
    int m_iSector = NoSector;
    // A switch was given with a value that is refused.
    bool m_bLevelRefused = false;
    bool m_bSectorRefused = false;
};
// a_pLevel, a_pSector: the switch values (null when the switch is absent).
oSQ1LegacyStartChoice oParseLegacyStartChoice(const char* a_pLevel, const char* a_pSector);
// A whole decimal number (an optional '-', 1 to 9 digits, nothing after);
// false for anything else, a_riOut untouched.
bool oParseLegacyStartNumber(const char* a_pText, int& a_riOut);

// The start look, "-Look=" of the command line: "original" or "remaster"
// (exactly, as written); without the switch the remaster look. Any other
// value, an empty one too, is refused.
enum class oEQ1StartLook
{
    Remaster,
    Original,
    Refused,
};
oEQ1StartLook oParseQ1StartLook(const char* a_pText);
// The line that says a refused "-Look=" value (cut to 32 bytes).
std::string oQ1RefusedLookLine(const char* a_pLook);

// What the life cycle asks of the engine each tick; tests replace it. The
// defaults: the application's focus query (oHasApplicationFocus, every
// window focused when none is installed), the input module's key table
// (W pressed this frame and not suppressed) and the "-dev" switch.
//
// The pending-frame request asks, at the next tick that runs a legacy
// frame, whether the legacy loader has finished a load (m_pfnLoadFinished)
// and then runs the legacy saver's pending operation (m_pfnRunSaveOperation);
// both null by default. m_pfnBonusDistance gives the bonus distance of the
// current performance profile (Start copies it; null keeps the value).
//
// m_pfnFramesStepped says whether the engine steps its frames by a fixed
// time ("SimulateLowFps"; the default asks the engine): then each frame
// that runs waits after the legacy frame for the sector read it left in
// flight. The legacy loader reads a sector on a thread of its own, and the
// frame its result reaches the game (the legacy sector's activation, the
// engine levels that follow it) would otherwise be the frame the thread
// happened to end in: a stepped run would depend on the machine's speed.
struct oSQ1LifeCycleQueries
{
    bool (*m_pfnHasFocus)() = nullptr;
    bool (*m_pfnStepKeyPressed)() = nullptr;
    bool (*m_pfnDeveloperMode)() = nullptr;
    bool (*m_pfnLoadFinished)() = nullptr;
    void (*m_pfnRunSaveOperation)() = nullptr;
    bool (*m_pfnBonusDistance)(float& a_rfDistance) = nullptr;
    bool (*m_pfnFramesStepped)() = nullptr;
};
const oSQ1LifeCycleQueries& oGetDefaultLifeCycleQueries();

// Drives the legacy game inside the engine: starts it on the engine's
// resource root (with the start switches), runs one legacy frame per engine
// frame while it runs, is not paused and the game window has the focus, and
// stops it. While it exists it fills the legacy call table's frame time,
// level import and release, current sector and level-changed entries and the
// scene table's look switch; the level-finished, chapter-achieved and
// game-completed notices are recorded ("Layer.*", KCallRecord). One at a
// time; main thread only (the current-sector notice comes from the loader
// thread and is only stored).
//
// States: not started -> started and running (Start) -> paused <-> running
// (SetPaused) -> stopped (Stop, or destruction). A second Start on a started
// game resets it for a new run instead of starting it again.
class oCQ1KGameLifeCycle
{
public:
    oCQ1KGameLifeCycle();
    oCQ1KGameLifeCycle(const oCQ1KGameLifeCycle&) = delete;
    oCQ1KGameLifeCycle& operator=(const oCQ1KGameLifeCycle&) = delete;
    // Stops a started game and clears the call-table entries it filled.
    virtual ~oCQ1KGameLifeCycle();

    // The first time: the look of "-Look=" is set at once (no blend; a
    // refused value is said on standard error, sets the usage exit code,
    // asks the engine to quit and answers false with nothing started), then
    // the legacy start on a_pResourceRoot (the engine's resource root when
    // null); a level chosen by the start switches then begins a new run at
    // once. Afterwards: a new run at the game file's
    // level (NewRun). Keeps the scene, attaches the graphic synchronisation
    // to it, copies the bonus distance, sets running, and answers whether
    // the legacy game is started; a failed start leaves it not running.
    bool Start(oCQ1GameScene* a_pScene, const char* a_pResourceRoot = nullptr);
    // One engine frame: see the class comment. While paused, only in
    // developer mode ("-dev") a frame in which W went down runs one legacy
    // frame. A frame that runs handles the pending-frame request first and
    // synchronises the graphics after the legacy frame.
    void Tick(const oSTime& a_rTime);
    // A one-shot request handled by the next tick that runs a frame.
    void RequestPendingFrame() { m_bPendingFrame = true; }
    bool IsPendingFrameRequested() const { return m_bPendingFrame; }
    // Not owned; null: no synchronisation.
    void SetGraphicSynchronisation(oIQ1GraphicSynchronisation* a_pSync) { m_pSync = a_pSync; }
    oIQ1GraphicSynchronisation* GetGraphicSynchronisation() const { return m_pSync; }
    // A new run of the started legacy game: the game file is read anew and
    // the game manager begins it, at the level (and sector) given, or at
    // the game file's level for NoLevel. False while no legacy game runs or
    // when the game file cannot be read.
    bool NewRun(int a_iLevel, int a_iSector = oSQ1LegacyStartChoice::NoSector);
    // The legacy game changes level at once: the level (0 to 8; only its
    // low four bits are kept, as the manager's level word holds them) and
    // the sector it
    // enters (the manager's default for NoSector) go into the manager,
    // whose level change runs. False while no legacy game runs or when the
    // change loaded no level.
    bool ChangeLegacyLevel(int a_iLevel, int a_iSector = oSQ1LegacyStartChoice::NoSector);
    // Whether the started legacy game's data holds the level's file (a
    // "-Level=" outside it is refused at start with the fault code).
    static bool IsLegacyLevelHeld(int a_iLevel);
    // The legacy game manager's new-game reset (its players restart, its
    // save memory clears); false while no legacy game runs.
    bool ResetLegacyGame();
    // Stops the legacy game: its loop and its core objects.
    void Stop();

    bool IsStarted() const { return m_bStarted; }
    // The first start began the run of a level the start switches chose.
    bool IsAtChosenLevel() const { return m_bChosenLevel; }
    bool IsRunning() const { return m_bRunning; }
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool a_bPaused) { m_bPaused = a_bPaused; }
    oCQ1GameScene* GetScene() const { return m_pScene; }
    // Legacy frames run since construction.
    std::uint32_t GetFrameCount() const { return m_uFrames; }

    void SetQueries(const oSQ1LifeCycleQueries& a_rQueries) { m_oQueries = a_rQueries; }
    const oSQ1LifeCycleQueries& GetQueries() const { return m_oQueries; }

    // The legacy level whose file was last read whole (-1 before any), and the
    // current sector the loader last reported (0 when none).
    static int GetLoadedLevel();
    static int GetCurrentSector();

    // The legacy error channel's reports since the last call (the life
    // cycle is its sink while it exists; a report said already is not said
    // again), each said as "Legacy game: ..."
    // through oReportRunFault, so that each reaches standard error and the
    // run's exit code. Start, every tick and destruction call it; main
    // thread only.
    static void ReportLegacyErrors();

private:
    bool m_bStarted = false;
    bool m_bRunning = false;
    bool m_bPaused = false;
    bool m_bPendingFrame = false;
    bool m_bChosenLevel = false;
    // The start look was set (once per life cycle).
    bool m_bLookSet = false;
    oIQ1GraphicSynchronisation* m_pSync = nullptr;
    oCQ1GameScene* m_pScene = nullptr;
    std::uint32_t m_uFrames = 0;
    oSQ1LifeCycleQueries m_oQueries;
};
