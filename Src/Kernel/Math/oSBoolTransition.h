#pragma once

#include "Kernel/Math/oEasing.h"

// A boolean that switches from one value to another over a fixed duration
// along an easing curve: it reads the old value until the eased progress
// passes one half. The owner counts m_fRemaining down each frame and calls
// Settle once it reaches 0.
struct oSBoolTransition
{
    oSEase::EType m_eEasing = oSEase::OutQuart;
    float m_fDuration = 0.4f;
    bool m_bFrom = false;
    bool m_bTo = false;
    bool m_bActive = false;
    float m_fRemaining = 0.0f;

    oSBoolTransition() = default;
    // Settled on a_bValue.
    oSBoolTransition(oSEase::EType a_eEasing, float a_fDuration, bool a_bValue);

    // Eased progress in 0..1 from the remaining time: a remaining time above
    // the duration gives 0, a negative one 1 (as does a zero duration).
    float GetProgress() const;
    // The target when settled; while running the start value up to a progress
    // of one half, the target after.
    bool Get() const;
    // Starts a transition toward a different value; the same value changes
    // nothing.
    void SetTarget(bool a_bValue);
    // The current value becomes start and target; no longer running.
    void Settle();
    // Runs the transition again over the whole duration.
    void Restart();
    // (1 - f) a + f b with f = progress toward true (1 - progress toward false).
    float Blend(float a_fA, float a_fB) const;
};
