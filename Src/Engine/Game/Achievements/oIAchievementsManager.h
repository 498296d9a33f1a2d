#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Kernel/Text/oSStringRef.h"
#include "Engine/Game/Achievements/oSAchievementState.h"

// The achievements service: knows which achievements are unlocked and
// unlocks them. One instance is installed at a time (oCTSingleton): a manager
// built with a_bInstall true becomes the installed one, destroying a manager
// clears the installed pointer only when it names that manager; by hand,
// SetInstance installs a manager and ClearInstanceIf clears the pointer only
// when it names the given one. Start-up
// installs the static null manager when nothing else was installed by then
// (oNullAchievementsManagerHook, priority 2999).
//
// The manager keeps the achievement states registered with it in a list,
// newest first. Game code does not call Query or Unlock itself: it goes
// through the states (oSAchievementState::Unlock), which cache the answers.
// Main thread only.
class oIAchievementsManager : public oCTSingleton<oIAchievementsManager>
{
public:
    using oCStateList = oCTNodeList<oSAchievementState, 0>;

    explicit oIAchievementsManager(bool a_bInstall);
    oIAchievementsManager(const oIAchievementsManager&) = delete;
    oIAchievementsManager& operator=(const oIAchievementsManager&) = delete;
    // States still registered are unregistered (they forget this manager).
    virtual ~oIAchievementsManager();

    // Whether the service can answer at all: false here.
    virtual bool IsAvailable() const { return false; }
    // Forgets every unlocked achievement on the service; false when the
    // service cannot (here).
    virtual bool ResetAll() { return false; }
    // Links a_rState at the head of the list and records this manager in it;
    // a state registered elsewhere is unregistered there first, a state
    // registered here already stays where it is.
    virtual void Register(oSAchievementState& a_rState);
    // Unlinks a_rState and clears its links and manager; nothing when it is
    // not in this manager's list.
    virtual void Unregister(oSAchievementState& a_rState);
    // On success (true) writes whether the state's achievement is unlocked.
    virtual bool Query(const oSAchievementState& a_rState, bool& a_rbAchieved) = 0;
    // True when the state's achievement is, now, unlocked.
    virtual bool Unlock(const oSAchievementState& a_rState) = 0;

    // The registered state whose name is exactly a_Name (case-sensitive),
    // newest first; null when none.
    oSAchievementState* FindState(oSStringRef a_Name) const;
    // Unlocks the registered state named a_Name through the state (so the
    // switch and the cache apply); false when no state has that name.
    bool UnlockByName(oSStringRef a_Name);

    const oCStateList& GetStates() const { return m_oStates; }

private:
    oCStateList m_oStates;
};
