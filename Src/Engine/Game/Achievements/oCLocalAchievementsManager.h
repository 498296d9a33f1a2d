#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Game/Achievements/oIAchievementsManager.h"

// An achievements service kept in memory: the names unlocked during the run,
// each once. Nothing survives the process.
class oCLocalAchievementsManager : public oIAchievementsManager
{
public:
    explicit oCLocalAchievementsManager(bool a_bInstall) : oIAchievementsManager(a_bInstall) {}

    bool IsAvailable() const override { return true; }
    // Forgets every unlocked name (and the list's storage); true.
    bool ResetAll() override;
    // Whether the state's name was unlocked; always succeeds.
    bool Query(const oSAchievementState& a_rState, bool& a_rbAchieved) override;
    // Remembers the state's name unless it is known already; always succeeds.
    bool Unlock(const oSAchievementState& a_rState) override;

    const oCTVector<oCString>& GetUnlockedNames() const { return m_vsUnlocked; }

private:
    bool HasName(oSStringRef a_Name) const;

    oCTVector<oCString> m_vsUnlocked;
};
