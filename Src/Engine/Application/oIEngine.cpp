#include "Engine/Application/oIEngine.h"

oIEngine::oIEngine() = default;

oIEngine::~oIEngine() = default;

void oIEngine::SetName(const char* a_pName)
{
    m_sName.AssignCStr(a_pName ? a_pName : "");
}

void oIEngine::RequestQuit(bool a_bReleaseWindows)
{
    m_bQuitRequested = true;
    m_bReleaseWindows = m_bReleaseWindows || a_bReleaseWindows;
}

void oIEngine::RequestQuitAbortingLoading()
{
    m_bQuitRequested = true;
    m_bAbortLoading = true;
}

void oIEngine::RunFrame()
{
}

bool oIEngine::HasMainWindow() const
{
    return false;
}

void oIEngine::SetMainWindowTitle(const char*)
{
}

int32_t oIEngine::DrawLoadingProgress(int32_t, const oSProgressReport&)
{
    return 0;
}

bool oIEngine::HasFocus() const
{
    return false;
}
