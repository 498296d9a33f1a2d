#pragma once

#include <cstdint>

class IKHkEnemy;

// Where an archer's attack on the heroes can be read in a run's output: its
// aim ("Archer: aims at the leader", as it turns to its aim), each single
// arrow of a series as it leaves ("Archer: looses arrow 2 of 3") and its
// recovery after the series or the volley ("Archer: lowers its bow").
// The caller keeps what the log saw last (start with the defaults: the
// first attack phase seen prints nothing); other enemies print nothing.
struct oSQ1ArcherLog
{
    static constexpr std::uint8_t NoPhase = 0xFF;
    std::uint8_t m_uPhase = NoPhase;
    std::uint8_t m_uShots = 0;
};
void oQ1LogArcher(const IKHkEnemy& a_rEnemy, oSQ1ArcherLog& a_rLast);
