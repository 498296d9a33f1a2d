#pragma once

// The look transition between the original look (progress 0) and the
// remaster look (progress 1), process-wide: the game object moves it, the
// render pipeline, the legacy bridge and the front end read it. Main thread
// only.
struct oSQ1LookTransition
{
    // The player asked for the original look.
    bool m_bOriginalLookAsked = false;
    // 1 remaster look, 0 original look, between them a blend.
    float m_fProgress = 1.0f;
    // Progress change per second (1 / TransitionTime).
    float m_fRate = 1.0f;

    // Moves the progress towards the asked look by rate x a_fDelta, clamped
    // to [0, 1]. A delta that is not a finite positive number moves nothing.
    void Advance(float a_fDelta);
    // Flips the asked look; immediate snaps the progress to it.
    void Toggle(bool a_bImmediate);
    // The rate from a transition time in seconds: 1 / time for a finite
    // time above 0 (and a finite result), otherwise the rate stays.
    void SetTransitionTime(float a_fSeconds);
};

oSQ1LookTransition& oGetQ1LookTransition();
