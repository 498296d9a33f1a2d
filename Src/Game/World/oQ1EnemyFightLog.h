#pragma once

#include <cstdint>

class IKHkEnemy;

// Where a fight can be read in a run's output: a seizable legacy enemy's
// step into being struck, dazed or knocked down prints a line ("Enemy:
// struck, 2 of 3 hit points left", "Enemy: dazed", "Enemy: knocked down").
// a_ruLastState is the caller's memory of the state it saw last (start it
// at oQ1EnemyFightLogNoState: the first state seen prints nothing); other
// enemies print nothing.
inline constexpr std::uint8_t oQ1EnemyFightLogNoState = 0xFF;
void oQ1LogEnemyFight(const IKHkEnemy& a_rEnemy, std::uint8_t& a_ruLastState);

// A shield formation's pattern steps print a line as the soldiers it opens
// change ("Formation: soldiers 0x01 open", the mask bit i soldier i).
// a_ruLastMask is the caller's memory of the mask it saw last (start it at
// oQ1FormationLogNoMask: the first mask seen prints nothing); other enemies
// print nothing.
inline constexpr std::uint32_t oQ1FormationLogNoMask = 0xFFFFFFFFu;
void oQ1LogFormation(const IKHkEnemy& a_rEnemy, std::uint32_t& a_ruLastMask);
