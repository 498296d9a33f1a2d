#pragma once

#include <cstdint>

// The parkour stele's challenge in progress, in the least form the crates
// need: whether it runs, its counter and the counter it shows, which crate
// breaks raise. The current challenge is null while none runs (and always
// until the steles exist).
struct KSteleChallenge
{
    bool m_bRunning = false;
    std::int32_t m_iCounter = 0;
    float m_fShownCounter = 0.0f;
};

KSteleChallenge*& KCurrentSteleChallenge();
