/*
 * Keeps the one call table that enemy code shares, and reads it so that an unfilled table still
 * gives usable answers.
 */
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"

KEnemyGameLayer& KGetEnemyGameLayer()
{
    static KEnemyGameLayer s_oLayer;
    return s_oLayer;
}

int KEnemyDifficultyIndex()
{
    const KEnemyGameLayer& r = KGetEnemyGameLayer();
    const int iDifficulty = r.m_pfnDifficulty ? r.m_pfnDifficulty() : 1;
    // A reported 1, 7 or -1 yields 1, so the result can index the four-entry settings arrays.
    return iDifficulty == 0 || iDifficulty == 2 || iDifficulty == 3 ? iDifficulty : 1;
}

bool KEnemyKindCounted(std::int32_t a_iEnemyIndex)
{
    const KEnemyGameLayer& r = KGetEnemyGameLayer();
    if (!r.m_pKindCounted || a_iEnemyIndex < 0 || a_iEnemyIndex >= r.m_i32KindCount)
        return true;
    return r.m_pKindCounted[a_iEnemyIndex] != 0;
}
