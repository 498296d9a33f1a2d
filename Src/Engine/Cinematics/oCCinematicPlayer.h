#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cfloat>
#include <optional>

class oCCinematic;
class oCCinematicPlayer;
class oCGameNamedEvent;

// The copyable play state of a cinematic player: playing, looping, held
// (the advance ignores its delta; no bloc starts or stops by it) and the
// play time (the lowest float until a play sets it).
struct oSCinematicPlayState
{
    bool m_bIsPlaying = false;
    bool m_bIsLooping = false;
    bool m_bIsStuck = false;
    float m_fCurTime = -FLT_MAX;
};

// Moves the play time of one cinematic and drives its blocs: each advance
// starts, updates and stops the enabled blocs whose span the time enters,
// crosses or leaves, in the cinematic's bloc order; at the duration a
// looping player wraps to 0 and goes on with the remaining delta, another
// stops (Reset) and calls its end callbacks in the order they were added.
// A cinematic of duration 0 never ends by itself. Bound to its cinematic
// for life; destroying it stops no bloc. Main thread only.
//
// Blocs may act on the player and its cinematic from any call it makes
// (a bloc invoking a method that stops the cinematic, removes blocs or
// destroys the owner): blocs taken out are passed over, blocs added wait
// for the next advance, and a reset, play or destruction from inside ends
// the advance or skip at once. What a bloc or an end callback may not do
// is drive this player again while it drives its blocs (an advance, a
// SetTime, a play with update now, from this cinematic's blocs or through
// other cinematics they drive): that re-entry could never end, and is
// refused with one error line (the first time for this player).
// What a call from a walk over a cinematic's blocs may have ended: the
// cinematic (destroyed, its player with it) or, when the player's run is
// watched, that run (a play, reset or advance the call made ends it and
// begins another). Every walk that calls blocs asks it after each call; a
// bloc that left is told by the guard on its place
// (oICineBloc::GetPlaceLife).
class oCCineCallWatch
{
public:
    // a_pRun: the player's run as it is now (oCCinematicPlayer's anchor,
    // ended at each play, reset and advance); null when only the
    // cinematic's life is watched.
    oCCineCallWatch(const oCLifeAnchor& a_rCinematic, const oCLifeAnchor* a_pRun) : m_oCinematic(a_rCinematic)
    {
        if (a_pRun != nullptr)
            m_oRun.emplace(*a_pRun);
    }
    // The walk must end: the cinematic is gone, or the run moved on.
    [[nodiscard]] bool IsInterrupted() const
    {
        return !m_oCinematic.IsAlive() || (m_oRun.has_value() && !m_oRun->IsAlive());
    }

private:
    oCLifeGuard m_oCinematic;
    std::optional<oCLifeGuard> m_oRun;
};

class oCCinematicPlayer : public oSCinematicPlayState
{
public:
    using oFnEnd = void (*)(void* a_pContext, oCCinematicPlayer& a_rPlayer);
    struct oSEndCallback
    {
        void* m_pContext = nullptr;
        oFnEnd m_pfn = nullptr;
        bool operator==(const oSEndCallback&) const = default;
    };

    explicit oCCinematicPlayer(oCCinematic* a_pCinematic) : m_pCinematic(a_pCinematic) {}
    oCCinematicPlayer(const oCCinematicPlayer&) = delete;
    oCCinematicPlayer& operator=(const oCCinematicPlayer&) = delete;
    virtual ~oCCinematicPlayer() = default;

    using oFnGlobalListener = void (*)(void* a_pContext, oCCinematicPlayer& a_rPlayer);
    struct oSGlobalListener
    {
        void* m_pContext = nullptr;
        oFnGlobalListener m_pfn = nullptr;
        bool operator==(const oSGlobalListener&) const = default;
    };

    // The first play of a player whose cinematic has a scene tells every
    // global listener, in the order added, before anything else; later
    // plays of that player tell nobody. Then a playing player is reset;
    // then it plays from a_fTime (the hold flag of a stopped player stays as
    // it is). With a_bUpdateNow the blocs whose span holds a_fTime start at
    // once (an advance by 0).
    void Play(float a_fTime, bool a_bLoop, bool a_bUpdateNow = false);
    // Listeners told of the first play of every player (main thread only;
    // a listener must be removed before its context goes). An equal pair is
    // listed once.
    static void AddGlobalListener(void* a_pContext, oFnGlobalListener a_pfn);
    static void RemoveGlobalListener(void* a_pContext, oFnGlobalListener a_pfn);
    bool HasNotifiedGlobalListeners() const { return m_bGlobalListenersNotified; }
    // Every running bloc (enabled or not) stopped with (delta = play time,
    // local time 0); not playing, not held, time 0; the loop flag stays. No
    // end callback. False when a bloc's stop destroyed the cinematic (and
    // this player): the caller touches nothing then.
    [[nodiscard]] bool Reset();
    // While playing: an advance by the delta, or by 0 while held.
    void Update(float a_fDelta);
    // One advance (see the class comment); called on a bound player only.
    // A pending skip runs at its end (and the end test is not made then).
    void Advance(float a_fDelta);
    // Places the time at a_fTime clamped to [0, duration] less the frame
    // delta, then advances by the frame delta, playing or not: only the
    // blocs around the new time are driven (a bloc wholly between the old
    // time and the last frame is never started; a running one the new time
    // lies outside of is left and stopped). Refused, the time unchanged,
    // while this player drives its blocs (see the class comment).
    void SetTime(float a_fTime, float a_fFrameDelta);
    // Asks for a skip to a_fTime at the end of the next advance: the blocs
    // the time passes are brought to their end in time order (started
    // first when they had not started and do not ignore skips, updated at
    // their end, stopped, told OnSkipped); a bloc the target lies inside is
    // only updated there and keeps running. A target at or past the duration
    // ends the play (end callbacks called); one at or below the play time,
    // or a player not playing then, drops the request. Never loops.
    void SkipTo(float a_fTime);
    bool IsSkipPending() const { return m_bSkipPending; }
    float GetSkipTime() const { return m_fSkipTime; }
    void Pause() { m_bIsStuck = true; }
    void Resume() { m_bIsStuck = false; }
    // A saved state: a playing player is reset, a playing state plays from
    // its time (blocs start at the next advance); then loop and hold flags
    // take the state's.
    void SetState(const oSCinematicPlayState& a_rState);
    const oSCinematicPlayState& GetState() const { return *this; }
    // Every bloc of the cinematic, in order, enabled or not.
    void OnNamedEvent(const oCGameNamedEvent& a_rEvent);

    // Called at each end in the order added; one added or removed by a
    // callback is called from the next end on (also when removed and added
    // again).
    void AddEndCallback(void* a_pContext, oFnEnd a_pfn) { m_vEndCallbacks.Add({a_pContext, a_pfn}); }
    void RemoveEndCallback(void* a_pContext, oFnEnd a_pfn) { m_vEndCallbacks.Remove({a_pContext, a_pfn}); }
    // True while the player drives its blocs (an advance, a skip, a reset's
    // stops) or its end callbacks run.
    bool IsDriving() const { return m_uDriveDepth > 0; }

    bool IsPlaying() const { return m_bIsPlaying; }
    bool IsLooping() const { return m_bIsLooping; }
    bool IsHeld() const { return m_bIsStuck; }
    float GetTime() const { return m_fCurTime; }
    oCCinematic* GetCinematic() const { return m_pCinematic; }

private:
    struct oSDriveScope;
    void RunSkip();
    void CallEndCallbacks();
    // False (and the first time an error line) while the player drives.
    bool MayDrive();

    oCCinematic* m_pCinematic;
    oCTReentrantList<oSEndCallback> m_vEndCallbacks;
    bool m_bSkipPending = false;
    float m_fSkipTime = 0.0f;
    bool m_bGlobalListenersNotified = false;
    // The run: ends with every Play, Reset, SetState and advance, so that a
    // walk that sees it end under a bloc's call ends, since the play it
    // drove is gone.
    oCLifeAnchor m_oRun;
    std::uint32_t m_uDriveDepth = 0;
    bool m_bReentryReported = false;
};
