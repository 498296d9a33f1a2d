#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>

// An enemy of the levels, in its least form until the enemies come
// (category 2, abstract): what the mechanisms need of it. An enemy whose
// tuning says it carries a bonus hands that bonus kind to the level's
// spitters when it is defeated.
class IKHkEnemy : public IKHook
{
public:
    // Queues the carried bonus kind in the mechanism group's spitter group
    // (nothing without a carried bonus or a spitter group).
    void OnDefeated();

    // The squad the enemy belongs to (null: none); a whirl that hits the
    // enemy hands the squad the point its members scatter to.
    IKBaseClass* m_pSquad = nullptr;
    bool m_bCarriesBonus = false;
    std::int32_t m_i32BonusKind = 0;
};
