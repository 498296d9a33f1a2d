#include "Engine/Cinematics/oCCinematicPlayer.h"

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace
{
oCTReentrantList<oCCinematicPlayer::oSGlobalListener>& GlobalListeners()
{
    static oCTReentrantList<oCCinematicPlayer::oSGlobalListener> s_vListeners;
    return s_vListeners;
}

// What a skip does to one bloc at one time (start before end at equal
// times and rows).
struct oSCineBlocEvent
{
    bool m_bStart = false;
    bool m_bClipped = false;
    oICineBloc* m_pBloc = nullptr;
    float m_fTime = 0.0f;
    std::uint32_t m_uPlace = 0; // the bloc's place guard in the skip's table
};
} // namespace

// Counts a drive of the blocs for as long as it runs; touches nothing of
// a player destroyed meanwhile.
struct oCCinematicPlayer::oSDriveScope
{
    explicit oSDriveScope(oCCinematicPlayer& a_rPlayer) : m_rPlayer(a_rPlayer), m_oAlive(a_rPlayer.m_pCinematic->GetLife())
    {
        ++m_rPlayer.m_uDriveDepth;
    }
    oSDriveScope(const oSDriveScope&) = delete;
    oSDriveScope& operator=(const oSDriveScope&) = delete;
    ~oSDriveScope()
    {
        if (m_oAlive.IsAlive())
            --m_rPlayer.m_uDriveDepth;
    }
    oCCinematicPlayer& m_rPlayer;
    oCLifeGuard m_oAlive;
};

bool oCCinematicPlayer::MayDrive()
{
    if (m_uDriveDepth == 0)
        return true;
    if (!m_bReentryReported)
    {
        m_bReentryReported = true;
        std::fprintf(stderr,
                     "Cinematic: a bloc drove the cinematic that is driving it (directly or through other "
                     "cinematics); refused\n");
    }
    return false;
}

void oCCinematicPlayer::AddGlobalListener(void* a_pContext, oFnGlobalListener a_pfn)
{
    const oSGlobalListener oListener{a_pContext, a_pfn};
    if (a_pfn != nullptr && !GlobalListeners().Contains(oListener))
        GlobalListeners().Add(oListener);
}

void oCCinematicPlayer::RemoveGlobalListener(void* a_pContext, oFnGlobalListener a_pfn)
{
    GlobalListeners().Remove({a_pContext, a_pfn});
}

void oCCinematicPlayer::Play(float a_fTime, bool a_bLoop, bool a_bUpdateNow)
{
    if (!m_bGlobalListenersNotified && m_pCinematic && m_pCinematic->GetContext().m_pScene)
    {
        m_bGlobalListenersNotified = true;
        oCLifeGuard oAlive(m_pCinematic->GetLife());
        // A listener may add or remove listeners (added ones hear the next
        // first play) or destroy this player: the walk stops with it.
        // The listeners' list lives as long as the program: only the guard
        // can say no.
        if (!GlobalListeners().ForEach([&](const oSGlobalListener& a_rListener) {
                a_rListener.m_pfn(a_rListener.m_pContext, *this);
                return oAlive.IsAlive();
            }) ||
            !oAlive.IsAlive())
            return;
    }
    if (m_bIsPlaying && !Reset())
        return;
    m_oRun.Invalidate();
    // A start time that is not a number (a damaged state) plays from 0;
    // infinities stand at the largest finite times.
    m_fCurTime = std::isnan(a_fTime) ? 0.0f : std::clamp(a_fTime, -FLT_MAX, FLT_MAX);
    m_bIsPlaying = true;
    m_bIsLooping = a_bLoop;
    if (a_bUpdateNow)
        Advance(0.0f);
}

bool oCCinematicPlayer::Reset()
{
    m_oRun.Invalidate();
    if (m_pCinematic)
    {
        const oSCineBlocTime oTime{m_fCurTime, 0.0f};
        const oSDriveScope oDrive(*this);
        if (!m_pCinematic->WalkBlocs([&](oICineBloc* a_pBloc) {
                if (a_pBloc->m_bRunning)
                    a_pBloc->Stop(oTime);
                return true;
            }))
            return false;
    }
    m_bIsPlaying = false;
    m_bIsStuck = false;
    m_fCurTime = 0.0f;
    return true;
}

void oCCinematicPlayer::Update(float a_fDelta)
{
    if (m_pCinematic && m_bIsPlaying)
        Advance(m_bIsStuck ? 0.0f : a_fDelta);
}

void oCCinematicPlayer::Advance(float a_fDelta)
{
    if (!m_pCinematic || !MayDrive())
        return;
    const oSDriveScope oDrive(*this);
    // A delta that is not a number would never leave the loop below.
    float fDelta = std::isfinite(a_fDelta) ? a_fDelta : 0.0f;
    oCCinematic& rCinematic = *m_pCinematic;
    // Each pass after the first starts at 0 with the wrapped remainder; the
    // remainder is brought to at most the duration first, so this ends.
    for (;;)
    {
        const float fDuration = rCinematic.GetDuration();
        const float fPrev = m_fCurTime;
        const float fNew = fPrev + fDelta;
        m_fCurTime = std::min(fDuration, fNew);
        // A bloc that resets, plays, advances or sets the time or state of
        // this player (a method it invokes may) ends this advance: the time
        // it ran for is gone (each advance ends the run, so a nested
        // one ends the outer). One that destroys the cinematic ends it too,
        // touching nothing.
        m_oRun.Invalidate();
        const oCCineCallWatch oWatch(rCinematic.GetLife(), &m_oRun);
        bool bInterrupted = false;
        // The start test reads the paused flag as the pass found it: blocs
        // after a stick-time bloc that pauses the player in this pass still
        // start in it. The stop test reads it live: none of them stops.
        const bool bStuckAtStart = m_bIsStuck;
        if (!rCinematic.WalkBlocs([&](oICineBloc* pBloc) {
                if (!pBloc->m_bEnabled)
                    return true;
                oCLifeGuard oPlace(pBloc->GetPlaceLife());
                const float s = pBloc->m_fStartTime, fDur = pBloc->GetDuration(), e = s + fDur;
                const float fCur = m_fCurTime;
                const float a = s >= fPrev ? s : std::min(e, fPrev);
                const float b = s >= fCur ? s : std::min(e, fCur);
                const oSCineBlocTime oTime{b - a, std::min(b - s, fDur)};
                // Each call below may take the bloc out of the cinematic
                // (and free it) or stop this player.
                auto fnGone = [&] {
                    if (oWatch.IsInterrupted())
                        return bInterrupted = true;
                    return !oPlace.IsAlive();
                };
                if (fCur >= s && e >= fPrev && !pBloc->m_bRunning && !bStuckAtStart)
                {
                    pBloc->Start(oTime);
                    if (fnGone())
                        return !bInterrupted;
                }
                if (pBloc->m_bRunning)
                {
                    pBloc->Update(oTime);
                    if (fnGone())
                        return !bInterrupted;
                }
                if ((s > fCur || fCur > e) && pBloc->m_bRunning)
                {
                    pBloc->OnLeave();
                    if (fnGone())
                        return !bInterrupted;
                    if (!m_bIsStuck && pBloc->m_bRunning)
                    {
                        pBloc->Stop(oTime);
                        if (fnGone())
                            return !bInterrupted;
                    }
                }
                return true;
            }))
            return;
        if (bInterrupted)
            return;
        if (m_bSkipPending)
        {
            // Cleared first: an end callback of the skip may ask again.
            m_bSkipPending = false;
            RunSkip();
            return;
        }
        // A duration of 0 (or below, from a damaged file) never ends.
        if (!(fDuration > 0.0f) || m_fCurTime < fDuration)
            return;
        if (m_bIsLooping)
        {
            float fRest = fNew - fDuration;
            m_fCurTime = 0.0f;
            // As many whole durations taken off as leave the rest in
            // (0, duration] (a rest of exactly the duration stays).
            if (fRest > fDuration)
            {
                fRest -= fDuration * std::ceil(fRest / fDuration - 1.0f);
                if (fRest > fDuration)
                    fRest -= fDuration;
                if (fRest < 0.0f)
                    fRest = 0.0f;
            }
            // Never a rest that is not a number: the next pass would never
            // end the loop.
            fDelta = std::isfinite(fRest) ? fRest : 0.0f;
            continue;
        }
        if (Reset())
            CallEndCallbacks();
        return;
    }
}

void oCCinematicPlayer::CallEndCallbacks()
{
    // A callback may add or remove callbacks (removed ones not yet called
    // are not, added ones wait for the next end), or destroy the cinematic
    // (and this player and list with it): the walk then ends at once.
    (void)m_vEndCallbacks.ForEach([this](const oSEndCallback& a_rCallback) {
        a_rCallback.m_pfn(a_rCallback.m_pContext, *this);
    });
}

void oCCinematicPlayer::SetTime(float a_fTime, float a_fFrameDelta)
{
    if (!m_pCinematic || !MayDrive())
        return;
    const float fDelta = std::isfinite(a_fFrameDelta) ? a_fFrameDelta : 0.0f;
    // Not a number counts as 0, past the duration as the duration.
    const float fTime = a_fTime > 0.0f ? std::min(a_fTime, m_pCinematic->GetDuration()) : 0.0f;
    m_fCurTime = fTime - fDelta;
    Advance(fDelta);
}

void oCCinematicPlayer::SkipTo(float a_fTime)
{
    m_bSkipPending = true;
    m_fSkipTime = a_fTime;
}

void oCCinematicPlayer::RunSkip()
{
    const float fTarget = m_fSkipTime;
    if (!m_pCinematic || !m_bIsPlaying || !(fTarget > m_fCurTime))
        return;
    const float fDuration = m_pCinematic->GetDuration();
    const bool bToEnd = fTarget >= fDuration;
    const float fNow = m_fCurTime;
    std::vector<oSCineBlocEvent> vEvents;
    const oCTVector<oICineBloc*>& rvBlocs = m_pCinematic->GetBlocs();
    // One guard per bloc on its place in the cinematic, taken before any
    // call: a bloc that leaves is passed over by identity.
    const std::uint32_t uBlocs = rvBlocs.Count();
    const std::unique_ptr<std::optional<oCLifeGuard>[]> pPlaces(new std::optional<oCLifeGuard>[uBlocs]);
    for (std::uint32_t i = 0; i < uBlocs; ++i)
    {
        oICineBloc* pBloc = rvBlocs[i];
        if (!pBloc || !pBloc->m_bEnabled)
            continue;
        pPlaces[i].emplace(pBloc->GetPlaceLife());
        const float s = pBloc->m_fStartTime, e = s + pBloc->GetDuration();
        const bool bClipped = !bToEnd && fTarget <= e;
        if (pBloc->m_bRunning)
            vEvents.push_back({false, bClipped, pBloc, bClipped ? fTarget : e, i});
        else if (s <= fTarget && s >= fNow && !pBloc->IsIgnoredOnSkip())
        {
            vEvents.push_back({true, false, pBloc, s, i});
            vEvents.push_back({false, bClipped, pBloc, bClipped ? fTarget : e, i});
        }
    }
    // Time, then row, then starts before ends; equal events keep the bloc
    // order (a stable sort: a bloc's start stays before its own end).
    std::stable_sort(vEvents.begin(), vEvents.end(), [](const oSCineBlocEvent& a, const oSCineBlocEvent& b) {
        if (a.m_fTime != b.m_fTime)
            return a.m_fTime < b.m_fTime;
        if (a.m_pBloc->m_uTrack != b.m_pBloc->m_uTrack)
            return a.m_pBloc->m_uTrack < b.m_pBloc->m_uTrack;
        return a.m_bStart && !b.m_bStart;
    });
    oCCinematic& rCinematic = *m_pCinematic;
    // Each call may take blocs out of the cinematic (and free them), destroy
    // the cinematic or stop this player: the skip ends with the player, and
    // passes over a bloc that is gone.
    const oCCineCallWatch oWatch(rCinematic.GetLife(), &m_oRun);
    auto fnInterrupted = [&] { return oWatch.IsInterrupted(); };
    for (const oSCineBlocEvent& r : vEvents)
    {
        oICineBloc* pBloc = r.m_pBloc;
        const oCLifeGuard& rPlace = *pPlaces[r.m_uPlace];
        if (!rPlace.IsAlive())
            continue;
        const float fDur = pBloc->GetDuration();
        // A handler of an earlier event may have started or stopped the
        // bloc already: a bloc starts only when stopped and is driven only
        // while it runs.
        if (r.m_bStart)
        {
            if (pBloc->m_bRunning)
                continue;
            pBloc->Start(oSCineBlocTime{0.0f, 0.0f});
            if (fnInterrupted())
                return;
            continue;
        }
        if (!pBloc->m_bRunning)
            continue;
        pBloc->Update(oSCineBlocTime{0.0f, r.m_bClipped ? fTarget - pBloc->m_fStartTime : fDur});
        if (fnInterrupted())
            return;
        if (r.m_bClipped || !rPlace.IsAlive() || !pBloc->m_bRunning)
            continue;
        pBloc->Stop(oSCineBlocTime{0.0f, fDur});
        if (fnInterrupted())
            return;
        if (!rPlace.IsAlive())
            continue;
        pBloc->OnSkipped();
        if (fnInterrupted())
            return;
    }
    if (bToEnd)
    {
        if (Reset())
            CallEndCallbacks();
        return;
    }
    m_fCurTime = fTarget;
}

void oCCinematicPlayer::SetState(const oSCinematicPlayState& a_rState)
{
    if (m_bIsPlaying && !Reset())
        return;
    m_oRun.Invalidate();
    if (a_rState.m_bIsPlaying)
        Play(a_rState.m_fCurTime, a_rState.m_bIsLooping, false);
    m_bIsLooping = a_rState.m_bIsLooping;
    m_bIsStuck = a_rState.m_bIsStuck;
}

void oCCinematicPlayer::OnNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    if (!m_pCinematic)
        return;
    // The last call: nothing of the player is touched after it.
    (void)m_pCinematic->WalkBlocs([&](oICineBloc* a_pBloc) {
        a_pBloc->OnNamedEvent(a_rEvent);
        return true;
    });
}
