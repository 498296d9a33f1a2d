#pragma once

#include "Engine/Application/oRunStatus.h"
#include "Game/FrontEnd/oCQ1RunFigures.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class oGlEngine;

// One step of "-keys=": a key of the keyboard goes down once its mark is
// reached and comes up again m_uHoldFrames drawn frames later.
// "<state>[#k]+<n>:<key>" is reached on the n-th frame drawn while the game
// state of that class is on top for the k-th time (a frame mark,
// oParseFrameMark); "+<n>:<key>" on the n-th frame drawn after the frame
// the previous step was reached on (m_bAfterPrevious, the mark's state
// empty). "<key>*<m>" holds the key m frames (one when not written). The key
// is named as the input module names it (oInputKeyByName) and must be a key
// of the keyboard.
//
// The last step may loop instead of pressing a key: "<mark>:@<k>" (either
// mark form), reached as any step, makes steps k to the last wait again, so
// the run plays them over and over until it ends. A step of that range
// after the previous one counts from the frame the loop was reached on; a
// state's step of the range waits for as many more times of its state as
// the state was on top for between the first pass's start (the frame step
// k - 1 was first reached on, or the run's start for k = 1) and the loop.
// Once the loop was reached, the steps a run ends before reaching again
// are no fault.
struct oSQ1KeyStep
{
    oSFrameMark m_oMark;
    bool m_bAfterPrevious = false;
    std::uint32_t m_uKey = 0;
    std::uint32_t m_uHoldFrames = 1;
    // The step ("@k", 1-based) the loop goes back to; 0 for a key's step.
    std::uint32_t m_uLoopTo = 0;
};

// The most steps one "-keys=" holds.
constexpr std::uint32_t oQ1KeyStepMax = 64;

// Reads the a_uLength bytes of a "-keys=" value: steps separated by commas,
// at most oQ1KeyStepMax, the first one naming a state, a loop only as the
// last step and going back to a step before it. True with the steps
// (a_rvSteps replaced); false with the reason in a_rsWhy, a_rvSteps left
// alone. The states' classes are not looked up here.
bool oParseQ1KeySteps(const char* a_pText, std::size_t a_uLength, std::vector<oSQ1KeyStep>& a_rvSteps,
                      std::string& a_rsWhy);
// The text of a step in the form oParseQ1KeySteps reads ("#k" and "*m" only
// when not 1).
std::string oFormatQ1KeyStep(const oSQ1KeyStep& a_rStep);

// Drives a run from its command line, for runs nobody watches: "-keys="
// presses keys through the platform's key events (oPlatformPushKeyEvent),
// as the keyboard would, and a "-saveframeat=" of the state form picks the
// frame the engine saves (to the "-saveframe=" path, Korvel-frame.png
// headless), which ends the run.
//
// The driver is told of every frame the main window draws (OnFrameDrawn)
// with the game state on top. A state is on top for a new time when the top
// seen on a frame drawn outside a load is another state object than on the
// last such frame. Frames drawn by the loading progress while a load blocks
// the frame loop count for the name "Loading" alone (LoadingName): a
// Loading time begins with the first such frame after frames drawn outside a
// load; the state on top keeps its time across the load. A step after the
// previous one counts the frames of its kind (inside a load after a Loading
// step, outside a load otherwise); a held key counts every frame. Steps are
// reached in the order of their marks, not of the list: a state's step
// waits for its own mark alone. In one frame the keys of the steps reached
// go down in the order of the list, after the held keys whose time is over
// came up.
//
// Configure refuses a step or mark that names neither "Loading" nor a
// registered game-state class (the exact class name); Start does the same
// with the command line, says why and ends the run with oRunUsageExitCode,
// as Stop does when a step or the frame mark was never reached.
//
// "-figures=<file>" writes the run's figures there, a line each game minute
// (oCQ1RunFigures), sampled at the loop's pass starts when the keys loop; a
// file that cannot be written is refused as a switch is.
// Main thread only.
class oCQ1RunDriver
{
public:
    static constexpr const char* LoadingName = "Loading";
    // Puts a key event of a virtual key (Windows code) into the platform's
    // queue; false when it cannot.
    using oFnPushKey = bool (*)(std::uint32_t a_uVirtualKey, bool a_bDown);

    oCQ1RunDriver();
    ~oCQ1RunDriver();
    oCQ1RunDriver(const oCQ1RunDriver&) = delete;
    oCQ1RunDriver& operator=(const oCQ1RunDriver&) = delete;

    // Takes the "-keys=" value and the state form of "-saveframeat=" (null:
    // none; the number form is the engine's and is left alone) and forgets
    // what an earlier configuration counted. False with the reason (the
    // switch named) when one is refused; the driver then drives nothing.
    bool Configure(const char* a_pKeys, const char* a_pSaveFrameAt, std::string& a_rsWhy);
    // Whether there is anything to drive.
    bool IsDriving() const { return !m_vSteps.empty() || m_bHasMark || m_oFigures.IsOpen(); }

    // One frame drawn by the main window, before it is presented: the class
    // name of the state on top and the state itself (null: no state), the
    // depth of the stack, and whether the loading progress drew it inside a
    // load. Presses and releases the keys due; true when this is the frame
    // the state form of "-saveframeat=" names.
    bool OnFrameDrawn(const char* a_pTopClass, const void* a_pTop, std::uint32_t a_uDepth, bool a_bInsideLoad);
    // Lets every key still held come up.
    void ReleaseKeys();

    // The first step not reached (its index into the steps), or -1.
    std::int32_t GetFirstUnreachedStep() const;
    bool IsMarkReached() const { return m_bMarkReached; }
    // The state form of "-saveframeat=" whose state was not on top for this
    // many frames drawn in a row is given up: the run ends.
    static constexpr std::uint32_t MarkAbsenceMax = 1000;
    bool IsMarkGivenUp() const { return m_bMarkGivenUp; }
    const std::vector<oSQ1KeyStep>& GetSteps() const { return m_vSteps; }
    std::uint32_t GetFramesDrawn() const { return m_uFrame; }
    // How many times the loop step was reached.
    std::uint32_t GetLoopPasses() const { return m_uLoopPasses; }
    oCQ1RunFigures& GetFigures() { return m_oFigures; }

    // Replaces the key pusher (tests record the events); null restores
    // oPlatformPushKeyEvent.
    void SetKeyPusher(oFnPushKey a_pfnPush);

    // The program's run: Configure from the command line, then the driver
    // listens to the engine's main frames (oGlEngine::SetMainFrameListener)
    // and reads the state on top of the engine's game. A refused command
    // line is said and ends the run with oRunUsageExitCode before its first
    // frame. Nothing to drive: the engine is left alone.
    void Start(oGlEngine& a_rEngine);
    // The listener removed, the held keys released; a step or the frame mark
    // not reached is said and ends the run with oRunUsageExitCode.
    void Stop();

private:
    struct oSStepState
    {
        bool m_bReached = false;
        // Frames of the step's kind counted since the previous step was
        // reached (steps after the previous one).
        std::uint32_t m_uCounted = 0;
        std::uint32_t m_uReachedFrame = 0;
        // The kind of frames a step after the previous one counts.
        bool m_bCountsLoadFrames = false;
        // Times of its state that earlier passes of the loop took (a
        // state's step in the loop's range).
        std::uint32_t m_uTimeOffset = 0;
    };
    struct oSHeldKey
    {
        std::uint32_t m_uVirtualKey = 0;
        std::uint32_t m_uReleaseFrame = 0;
    };
    struct oSStateTimes
    {
        std::string m_sState;
        std::uint32_t m_uTimes = 0;
    };

    void Reset();
    std::uint32_t* FindTimes(const char* a_pState);
    void Reach(std::size_t a_uStep);
    void Loop(std::size_t a_uLoopStep);
    static bool OnMainFrame(void* a_pDriver, bool a_bInsideLoad);

    std::vector<oSQ1KeyStep> m_vSteps;
    std::vector<oSStepState> m_vStepStates;
    std::vector<oSHeldKey> m_vHeld;
    // The times each state named by a step or the mark was on top.
    std::vector<oSStateTimes> m_vTimes;
    oSFrameMark m_oMark;
    bool m_bHasMark = false;
    bool m_bMarkReached = false;
    // Frames drawn in a row while the mark's state was not on top (or no
    // load ran, for a Loading mark): past MarkAbsenceMax the mark is taken
    // as never coming and the run ends (Stop says it).
    std::uint32_t m_uMarkAbsentFrames = 0;
    bool m_bMarkGivenUp = false;
    std::string m_sKeys;
    std::string m_sSaveFrameAt;
    // The loop: the times of each state (as m_vTimes) when its first pass
    // began, and the passes made.
    std::vector<std::uint32_t> m_vLoopBase;
    std::uint32_t m_uLoopPasses = 0;
    oCQ1RunFigures m_oFigures;

    // Frames drawn, the top seen on the last frame outside a load, and the
    // frames of its time so far (outside loads).
    std::uint32_t m_uFrame = 0;
    const void* m_pLastTop = nullptr;
    std::uint32_t m_uLastDepth = 0;
    std::string m_sLastTop;
    std::uint32_t m_uTopFrames = 0;
    std::uint32_t m_uTopTime = 0;
    bool m_bLastInsideLoad = false;
    std::uint32_t m_uLoadingTimes = 0;
    std::uint32_t m_uLoadingFrames = 0;

    oFnPushKey m_pfnPushKey = nullptr;
    oGlEngine* m_pEngine = nullptr;
};
