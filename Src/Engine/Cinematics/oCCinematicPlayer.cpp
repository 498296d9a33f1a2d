#include "Engine/Cinematics/oCCinematicPlayer.h"

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Cinematics/oICineBloc.h"

#include <algorithm>
#include <cmath>

void oCCinematicPlayer::Play(float a_fTime, bool a_bLoop, bool a_bUpdateNow)
{
    if (m_bIsPlaying)
        Reset();
    m_fCurTime = a_fTime;
    m_bIsPlaying = true;
    m_bIsLooping = a_bLoop;
    if (a_bUpdateNow)
        Advance(0.0f);
}

void oCCinematicPlayer::Reset()
{
    if (m_pCinematic)
    {
        const oSCineBlocTime oTime{m_fCurTime, 0.0f};
        oCTVector<oICineBloc*>& rvBlocs = m_pCinematic->GetBlocs();
        for (std::uint32_t i = 0; i < rvBlocs.Count(); ++i)
            if (rvBlocs[i] && rvBlocs[i]->m_bRunning)
                rvBlocs[i]->Stop(oTime);
    }
    m_bIsPlaying = false;
    m_bIsStuck = false;
    m_fCurTime = 0.0f;
}

void oCCinematicPlayer::Update(float a_fDelta)
{
    if (m_pCinematic && m_bIsPlaying)
        Advance(m_bIsStuck ? 0.0f : a_fDelta);
}

void oCCinematicPlayer::Advance(float a_fDelta)
{
    if (!m_pCinematic)
        return;
    AdvancePass(a_fDelta);
}

void oCCinematicPlayer::AdvancePass(float a_fDelta)
{
    // A delta that is not a number would never leave the loop below.
    float fDelta = std::isfinite(a_fDelta) ? a_fDelta : 0.0f;
    // Each pass after the first starts at 0 with the wrapped remainder; the
    // remainder is brought to at most the duration first, so this ends.
    for (;;)
    {
        const float fDuration = m_pCinematic->GetDuration();
        const float fPrev = m_fCurTime;
        const float fNew = fPrev + fDelta;
        m_fCurTime = std::min(fDuration, fNew);
        oCTVector<oICineBloc*>& rvBlocs = m_pCinematic->GetBlocs();
        const std::uint32_t uCount = rvBlocs.Count();
        for (std::uint32_t i = 0; i < uCount && i < rvBlocs.Count(); ++i)
        {
            oICineBloc* pBloc = rvBlocs[i];
            if (!pBloc || !pBloc->m_bEnabled)
                continue;
            const float s = pBloc->m_fStartTime, fDur = pBloc->GetDuration(), e = s + fDur;
            const float fCur = m_fCurTime;
            const float a = s >= fPrev ? s : std::min(e, fPrev);
            const float b = s >= fCur ? s : std::min(e, fCur);
            const oSCineBlocTime oTime{b - a, std::min(b - s, fDur)};
            if (fCur >= s && e >= fPrev && !pBloc->m_bRunning && !m_bIsStuck)
                pBloc->Start(oTime);
            if (pBloc->m_bRunning)
                pBloc->Update(oTime);
            if ((s > fCur || fCur > e) && pBloc->m_bRunning)
            {
                pBloc->OnLeave();
                if (!m_bIsStuck)
                    pBloc->Stop(oTime);
            }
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
            fDelta = fRest;
            continue;
        }
        Reset();
        // A callback may add or remove callbacks: call a copy.
        const oCTVector<oSEndCallback> vCallbacks = m_vEndCallbacks;
        for (std::uint32_t i = 0; i < vCallbacks.Count(); ++i)
            vCallbacks[i].m_pfn(vCallbacks[i].m_pContext, *this);
        return;
    }
}

void oCCinematicPlayer::SetState(const oSCinematicPlayState& a_rState)
{
    if (m_bIsPlaying)
        Reset();
    if (a_rState.m_bIsPlaying)
        Play(a_rState.m_fCurTime, a_rState.m_bIsLooping, false);
    m_bIsLooping = a_rState.m_bIsLooping;
    m_bIsStuck = a_rState.m_bIsStuck;
}

void oCCinematicPlayer::OnNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    if (!m_pCinematic)
        return;
    oCTVector<oICineBloc*>& rvBlocs = m_pCinematic->GetBlocs();
    for (std::uint32_t i = 0; i < rvBlocs.Count(); ++i)
        if (rvBlocs[i])
            rvBlocs[i]->OnNamedEvent(a_rEvent);
}
