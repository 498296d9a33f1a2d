/*
 * Collects one pointer per recorded bounce, repeats included; the twentieth empties the list and
 * completes the achievement.
 */
#include "Game/FrontEnd/oCGameLayerBounceCounter.h"

namespace
{
oSAchievementState BounceCounterAchievement()
{
    oSAchievementState oState;
    oState.m_sName.AssignCStr(oCGameLayerBounceCounter::AchievementName);
    return oState;
}
} // namespace

oCGameLayerBounceCounter::oCGameLayerBounceCounter() : m_oAchievement(BounceCounterAchievement())
{
    m_vpRecords.reserve(RecordsForAchievement);
}

void oCGameLayerBounceCounter::Record(const void* a_pBumper)
{
    m_vpRecords.push_back(a_pBumper);
    if (m_vpRecords.size() < RecordsForAchievement)
        return;
    // The vector keeps its reserved capacity when cleared, so later rounds of 20 need no new
    // allocation.
    m_vpRecords.clear();
    ++m_uGrants;
    m_oAchievement.Complete();
}
