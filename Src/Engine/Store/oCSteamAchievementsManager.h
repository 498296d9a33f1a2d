#pragma once

#include "Engine/Game/Achievements/oIAchievementsManager.h"

// The achievements service on the store platform: queries and unlocks go to
// the store gateway's achievement list by name (oCSteamApi::QueryAchievement,
// oCSteamApi::UnlockAchievement). While the store is inactive, or before its
// statistics arrived, every query and unlock answers false.
//
// One static instance is built and installed during static initialisation,
// so the start-up hook that installs the null manager when none is installed
// leaves it in place in every program that links the store layer.
class oCSteamAchievementsManager : public oIAchievementsManager
{
public:
    explicit oCSteamAchievementsManager(bool a_bInstall) : oIAchievementsManager(a_bInstall) {}

    bool IsAvailable() const override { return true; }
    // False while the store is inactive; otherwise resets every statistic
    // and achievement on the store: true.
    bool ResetAll() override;
    bool Query(const oSAchievementState& a_rState, bool& a_rbAchieved) override;
    bool Unlock(const oSAchievementState& a_rState) override;
};

// The static instance.
oCSteamAchievementsManager& oGetSteamAchievementsManager();
