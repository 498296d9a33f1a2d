#pragma once

#include "Engine/Game/Achievements/oIAchievementsManager.h"

// The achievements service when the platform offers none: nothing is ever
// unlocked and every unlock succeeds, so a value that reaches its goal counts
// as achieved for the rest of the run.
class oCNullAchievementsManager : public oIAchievementsManager
{
public:
    explicit oCNullAchievementsManager(bool a_bInstall) : oIAchievementsManager(a_bInstall) {}

    bool Query(const oSAchievementState& a_rState, bool& a_rbAchieved) override;
    bool Unlock(const oSAchievementState& a_rState) override;
};

// The null manager built at start-up, not installed by its construction;
// lives until exit.
oCNullAchievementsManager& oGetStaticNullAchievementsManager();

// Start-up hook (priority 2999): on start, installs the static null manager
// when no achievements manager is installed; nothing on stop.
void oNullAchievementsManagerHook(bool a_bStart);
constexpr std::uint32_t oNullPlatformManagersHookPriority = 2999;
