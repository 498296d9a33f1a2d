#pragma once

#include "Engine/Game/oIGameState.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Game states that log their hook calls as "<name>.<hook>" into one shared
// log, so a test reads the order in which the stack called them.
class oCRecordingGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCRecordingGs);

public:
    oGAME_STATE_VIRTUALS()

    explicit oCRecordingGs(std::string a_sName = "S") : m_sName(std::move(a_sName)) {}
    ~oCRecordingGs() override;

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void OnChildPushing(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopping(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;
    void RestoreCursor(const oSTime& a_rTime) override;
    void ApplyCursor(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void PostUpdate(const oSTime& a_rTime) override;
    void OnQuitRequested() override;
    void HandleEvent(int32_t a_iValue) override;

    static std::vector<std::string>& Log();
    void Record(const char* a_pHook) const;
    // Runs the action set for the hook, if any, at the end of the hook (a
    // copy of it: the action may free this state).
    void Act(const char* a_pHook);

    std::string m_sName;
    // Enter calls RequestClose on the state itself.
    bool m_bCloseInEnter = false;
    // Update calls RequestClose on the state itself.
    bool m_bCloseInUpdate = false;
    int32_t m_iLastEvent = -1;
    // Actions run at the end of the hooks named ("Enter", "Update", ...).
    std::map<std::string, std::function<void()>> m_mActions;
};

// A second class, to find states by class.
class oCOtherRecordingGs : public oCRecordingGs
{
    oMETA_CLASS_DECLARE(oCOtherRecordingGs);

public:
    oGAME_STATE_VIRTUALS()
    using oCRecordingGs::oCRecordingGs;
};
