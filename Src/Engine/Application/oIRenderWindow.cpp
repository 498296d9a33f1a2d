/*
 * Gives the window base its neutral behaviour: size and position queries write zeros, the pointer
 * query answers false and the commands do nothing, so a derived window overrides just what it can
 * really do.
 */
#include "Engine/Application/oIRenderWindow.h"

oIRenderWindow::~oIRenderWindow() = default;

void oIRenderWindow::GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    a_riWidth = 0;
    a_riHeight = 0;
}

void oIRenderWindow::GetMousePosition(int32_t& a_riX, int32_t& a_riY) const
{
    a_riX = 0;
    a_riY = 0;
}

bool oIRenderWindow::QueryPointer(int32_t&, int32_t&) const
{
    return false;
}

void oIRenderWindow::SetTitle(const char*)
{
}

void oIRenderWindow::SetCursorPosition(int32_t, int32_t)
{
}

void oIRenderWindow::ReleaseViewAndTarget()
{
}

int32_t oIRenderWindow::DrawProgress(int32_t, const oSProgressReport&)
{
    return 0;
}
