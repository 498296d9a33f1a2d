#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Game/oIGameState.h"

#include <cstdint>

class oCUIPicture;
class oCUIWindow;

// A game state that shows something full screen for a while and then
// finishes (the stack pops it): its content fades in, holds and fades out.
// The player may dismiss it earlier, once the minimum time has passed since
// it entered, by a dismiss key pressed this frame (a key held from before
// does not count) or by the dismiss query; the first update after entering
// never dismisses. A dismissed state ends without fading out.
//
// The fade runs only while the state may update (active, or a modal window
// is open): covered by another state, its alpha stays where it is. The
// derived states build the content under a black full-screen background on
// the engine desktop and hand it to the fade; Leave destroys both.
class oIAutoPopGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oIAutoPopGs);

public:
    oGAME_STATE_VIRTUALS()

    // {object, function(object) -> bool}: true dismisses.
    struct oSDismissQuery
    {
        void* m_pObject = nullptr;
        bool (*m_pfnCall)(void* a_pObject) = nullptr;
    };

    oIAutoPopGs();

    // Records the start time and marks the first update; the base state's
    // Enter is not run, so no input-action set is activated.
    void Enter(const oSTime& a_rTime) override;
    // The dismiss test (not on the first update after entering).
    void Update(const oSTime& a_rTime) override;
    // The query when set; otherwise whether a dismiss key went down this
    // frame while input is not suspended.
    virtual bool IsDismissRequested();

    void SetMinimumTime(float a_fSeconds) { m_fMinimumTime = a_fSeconds; }
    void SetDismissQuery(const oSDismissQuery& a_rQuery) { m_oDismissQuery = a_rQuery; }

    // "Escape", "Space", "Return", "Mouse left button", the first pad's
    // buttons 0 to 3 and its "Start".
    oCTVector<uint32_t> m_vDismissKeys;
    oSDismissQuery m_oDismissQuery;
    float m_fMinimumTime = 0.0f;
    float m_fStartTime = 0.0f;
    bool m_bJustEntered = false;

    oCUIPicture* GetBackground() const { return m_pBackground; }
    oCUIWindow* GetContentWindow() const { return m_pContent; }
    float GetPhaseTime(uint32_t a_uPhase) const { return a_uPhase < 3 ? m_afPhaseTimes[a_uPhase] : 0.0f; }

protected:
    // The black picture filling the engine desktop's root window (the UI
    // manager's first desktop); null without one.
    oCUIPicture* CreateBackground();
    // The content starts showing (fading, at alpha 0) and the phase timers
    // restart.
    void StartContent(oCUIWindow* a_pContent);
    // One frame of the fade with the three durations (fade in, hold, fade
    // out): the first phase whose duration is above 1e-7 and not yet spent
    // runs; with none left the state finishes. The content's alpha is
    // written directly, over the toolkit's own fade.
    void StepFade(const oSTime& a_rTime, float a_fFadeIn, float a_fHold, float a_fFadeOut);
    // Forgets the content, closes and deletes the background with it.
    void DestroyWindows();

private:
    oCUIPicture* m_pBackground = nullptr;
    oCUIWindow* m_pContent = nullptr;
    float m_afPhaseTimes[3] = {};
};
