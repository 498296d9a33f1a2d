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

oCRecordingGs::~oCRecordingGs()
{
    Record("Destroyed");
}

void oCRecordingGs::Enter(const oSTime& a_rTime)
{
    Record("Enter");
    oIGameState::Enter(a_rTime);
    if (m_bCloseInEnter)
        RequestClose();
}

void oCRecordingGs::Leave(const oSTime& a_rTime)
{
    Record("Leave");
    oIGameState::Leave(a_rTime);
}

void oCRecordingGs::OnChildPushing(const oSTime&)
{
    Record("OnChildPushing");
}

void oCRecordingGs::OnChildPushed(const oSTime&)
{
    Record("OnChildPushed");
}

void oCRecordingGs::OnChildPopping(const oSTime&)
{
    Record("OnChildPopping");
}

void oCRecordingGs::OnChildPopped(const oSTime&)
{
    Record("OnChildPopped");
}

void oCRecordingGs::RestoreCursor(const oSTime& a_rTime)
{
    Record("RestoreCursor");
    oIGameState::RestoreCursor(a_rTime);
}

void oCRecordingGs::ApplyCursor(const oSTime& a_rTime)
{
    Record("ApplyCursor");
    oIGameState::ApplyCursor(a_rTime);
}

void oCRecordingGs::Update(const oSTime&)
{
    Record("Update");
    if (m_bCloseInUpdate)
        RequestClose();
}

void oCRecordingGs::PostUpdate(const oSTime&)
{
    Record("PostUpdate");
}

void oCRecordingGs::OnQuitRequested()
{
    Record("OnQuitRequested");
}

void oCRecordingGs::HandleEvent(int32_t a_iValue)
{
    m_iLastEvent = a_iValue;
}
