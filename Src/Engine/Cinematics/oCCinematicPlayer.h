#pragma once

#include "Common/Kernel/Containers/oCTVector.h"

#include <cfloat>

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

    // A playing player is reset first; then plays from a_fTime (the hold
    // flag of a stopped player stays as it is). With a_bUpdateNow the blocs
    // whose span holds a_fTime start at once (an advance by 0). The global
    // cinematic listeners are not here yet: nothing is notified.
    void Play(float a_fTime, bool a_bLoop, bool a_bUpdateNow = false);
    // Every running bloc (enabled or not) stopped with (delta = play time,
    // local time 0); not playing, not held, time 0; the loop flag stays. No
    // end callback.
    void Reset();
    // While playing: an advance by the delta, or by 0 while held.
    void Update(float a_fDelta);
    // One advance (see the class comment); called on a bound player only.
    void Advance(float a_fDelta);
    void Pause() { m_bIsStuck = true; }
    void Resume() { m_bIsStuck = false; }
    // A saved state: a playing player is reset, a playing state plays from
    // its time (blocs start at the next advance); then loop and hold flags
    // take the state's.
    void SetState(const oSCinematicPlayState& a_rState);
    const oSCinematicPlayState& GetState() const { return *this; }
    // Every bloc of the cinematic, in order, enabled or not.
    void OnNamedEvent(const oCGameNamedEvent& a_rEvent);

    void AddEndCallback(void* a_pContext, oFnEnd a_pfn) { m_vEndCallbacks.Add({a_pContext, a_pfn}); }
    void RemoveEndCallback(void* a_pContext, oFnEnd a_pfn) { m_vEndCallbacks.Remove({a_pContext, a_pfn}); }

    bool IsPlaying() const { return m_bIsPlaying; }
    bool IsLooping() const { return m_bIsLooping; }
    bool IsHeld() const { return m_bIsStuck; }
    float GetTime() const { return m_fCurTime; }
    oCCinematic* GetCinematic() const { return m_pCinematic; }

private:
    void AdvancePass(float a_fDelta);

    oCCinematic* m_pCinematic;
    oCTVector<oSEndCallback> m_vEndCallbacks;
};
