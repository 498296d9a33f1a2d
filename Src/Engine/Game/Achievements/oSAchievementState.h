#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oIAchievementsManager;
class oISerializer;

// What is known of one named achievement on the achievements service.
enum class oEAchievementState : std::uint32_t
{
    NotAchieved = 0,
    Achieved = 1,
    Unknown = 2, // the service was not asked yet, or its answer failed
};

// The process-wide achievements switch, on from start-up. Off, a state never
// asks the service: an unknown state reads not achieved, and an unlock is
// kept locally (the state becomes achieved, the service never hears of it).
bool oAreAchievementsEnabled();
void oSetAchievementsEnabled(bool a_bEnabled);

// The cached state of one achievement, embedded in every achieved value.
// The service is asked at most once while the answer is known: a state moves
// from Unknown to NotAchieved or Achieved on its first successful query, and
// to Achieved when an unlock succeeds.
//
// The list links place it in the registered list of the manager it records
// (oIAchievementsManager::Register). A copy takes the manager, state, flag
// and name, never the links: the copy is in no list even when it names a
// manager. The state is address-bound while registered (the manager's list
// links to it); destroying a registered state unregisters it first.
struct oSAchievementState : public oCTNodeListNode<oSAchievementState, 0>
{
    oSAchievementState() = default;
    oSAchievementState(const oSAchievementState& a_rOther);
    // Takes the manager, state, flag and name; the links stay as they are.
    oSAchievementState& operator=(const oSAchievementState& a_rOther);
    ~oSAchievementState();

    // The manager asked for this state: the one it is registered with, else
    // the installed one (null when there is none).
    oIAchievementsManager* GetService() const;

    // An unknown state becomes NotAchieved while the switch is off; with the
    // switch on the service is asked, and a successful answer sets Achieved
    // or NotAchieved. A failed or impossible call leaves it Unknown.
    void Refresh();
    // Refresh, then the state.
    oEAchievementState GetState();
    // Refresh; true when the state is known, with whether it is achieved in
    // a_rbAchieved (left alone when unknown).
    bool IsAchieved(bool& a_rbAchieved);
    // Refresh; true when the state is achieved or an unlock was asked for.
    bool IsUnlockedOrRequested();
    // Refresh and mark the unlock requested. Achieved already: true. With the
    // switch on the service must unlock it (false, state unchanged, when it
    // refuses or there is no service); then the state is Achieved: true.
    bool Unlock();
    // Forgets what is known: Unknown, no request. The name and the
    // registration stay.
    void Reset();

    // Registers with the installed manager (nothing when none is installed).
    void Register();
    // Unregisters from the manager it records (nothing when it records none).
    void Unregister();
    bool IsRegistered() const { return m_pManager != nullptr && IsLinked(); }

    // The stored record: a format word (2), the state, then the requested
    // flag (stored by format 2 and later).
    bool Serialize(oISerializer& a_rSerializer);

    oIAchievementsManager* m_pManager = nullptr; // not owned
    oEAchievementState m_eState = oEAchievementState::Unknown;
    bool m_bUnlockRequested = false;
    oCString m_sName; // the achievement's name on the service, case-sensitive
};
