#pragma once

#include "Engine/Game/Achievements/oIAchievedValue.h"

#include <cstddef>
#include <vector>

// Counts the bumpers' completed bounces for an achievement: each bounce is
// recorded with its bumper; the record that makes RecordsForAchievement
// clears the list and grants the achievement (through the achievement
// value, which asks the service once and unlocks it unless it is achieved).
// Main thread only.
class oCGameLayerBounceCounter
{
public:
    static constexpr std::size_t RecordsForAchievement = 20;
    // The achievement's name on the store (the game's list of achievements).
    static constexpr const char* AchievementName = "ACH_BUMPER_BOUNCES";

    oCGameLayerBounceCounter();

    void Record(const void* a_pBumper);
    std::size_t GetRecordCount() const { return m_vpRecords.size(); }
    // How many times the list filled up since the counter was made.
    std::size_t GetGrantCount() const { return m_uGrants; }
    oCAchievedBool& GetAchievement() { return m_oAchievement; }

    // Forgets the records (not the grants).
    void Clear() { m_vpRecords.clear(); }

private:
    std::vector<const void*> m_vpRecords;
    std::size_t m_uGrants = 0;
    oCAchievedBool m_oAchievement;
};
