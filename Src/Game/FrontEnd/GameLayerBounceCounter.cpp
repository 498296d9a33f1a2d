/*
 * Collects one pointer per recorded bounce, repeats included, until the list is long enough to
 * complete the achievement.
 */
#include "Game/FrontEnd/GameLayerBounceCounter.h"

namespace
{
oSAchievementState BounceCounterAchievement()
{
    oSAchievementState oState;
    oState.m_sName.AssignCStr(GameLayerBounceCounter::AchievementName);
    return oState;
}
} // namespace

GameLayerBounceCounter::GameLayerBounceCounter() : m_oAchievement(BounceCounterAchievement())
{
    m_vpRecords.reserve(RecordsForAchievement);
}

void GameLayerBounceCounter::Record(const void* a_pBumper)
{
    m_vpRecords.push_back(a_pBumper);
    if (m_vpRecords.size() < RecordsForAchievement)
        return;
    // Emptied before the grant, so the next round counts from zero and calls Complete again when
    // full.
    m_vpRecords.clear();
    ++m_uGrants;
    m_oAchievement.Complete();
}
