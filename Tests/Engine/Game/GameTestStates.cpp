/*
 * Hooks that log do so first, then call the base version if they use it, and run the test's action
 * last. A hook's entry therefore precedes those of calls its base or action triggers. The log is
 * static and not emptied here, so entries from earlier states remain until a caller clears it.
 */
#include "GameTestStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCRecordingGs, 0x7E570001, oIGameState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCOtherRecordingGs, 0x7E570002, oCRecordingGs, oEMetaRoute::Virtual)

std::vector<std::string>& oCRecordingGs::Log()
{
    static std::vector<std::string> s_vLog;
    return s_vLog;
}

void oCRecordingGs::Record(const char* a_pHook) const
{
    Log().push_back(m_sName + "." + a_pHook);
}

void oCRecordingGs::Act(const char* a_pHook)
{
    const auto it = m_mActions.find(a_pHook);
    // An empty function counts as no action, since calling one would throw std::bad_function_call.
    if (it == m_mActions.end() || !it->second)
        return;
    const std::function<void()> fnAction = it->second;
    fnAction();
}

oCRecordingGs::~oCRecordingGs()
{
    // Members outlive the destructor body, so m_sName is still readable here.
    Record("Destroyed");
}

void oCRecordingGs::Enter(const oSTime& a_rTime)
{
    Record("Enter");
    oIGameState::Enter(a_rTime);
    // The close is requested before the action runs, so an action for "Enter" already finds it
    // made.
    if (m_bCloseInEnter)
        RequestClose();
    Act("Enter");
}

void oCRecordingGs::Leave(const oSTime& a_rTime)
{
    Record("Leave");
    oIGameState::Leave(a_rTime);
    Act("Leave");
}

void oCRecordingGs::OnChildPushing(const oSTime&)
{
    Record("OnChildPushing");
    Act("OnChildPushing");
}

void oCRecordingGs::OnChildPushed(const oSTime&)
{
    Record("OnChildPushed");
    Act("OnChildPushed");
}

void oCRecordingGs::OnChildPopping(const oSTime&)
{
    Record("OnChildPopping");
    Act("OnChildPopping");
}

void oCRecordingGs::OnChildPopped(const oSTime&)
{
    Record("OnChildPopped");
    Act("OnChildPopped");
}

void oCRecordingGs::RestoreCursor(const oSTime& a_rTime)
{
    Record("RestoreCursor");
    oIGameState::RestoreCursor(a_rTime);
    Act("RestoreCursor");
}

void oCRecordingGs::ApplyCursor(const oSTime& a_rTime)
{
    Record("ApplyCursor");
    oIGameState::ApplyCursor(a_rTime);
    Act("ApplyCursor");
}

void oCRecordingGs::Update(const oSTime&)
{
    Record("Update");
    if (m_bCloseInUpdate)
        RequestClose();
    Act("Update");
}

void oCRecordingGs::PostUpdate(const oSTime&)
{
    Record("PostUpdate");
    Act("PostUpdate");
}

void oCRecordingGs::OnQuitRequested()
{
    Record("OnQuitRequested");
    Act("OnQuitRequested");
}

void oCRecordingGs::HandleEvent(int32_t a_iValue)
{
    // Not logged; only the latest value is kept.
    m_iLastEvent = a_iValue;
}
