#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

class oCUICommandBar;

// The window of a command bar: on its desktop's update list while it has
// one, updating the bar's commands each frame.
class oCUICommandBarWnd : public oCUIWindow
{
public:
    oCUICommandBarWnd() = default;
    ~oCUICommandBarWnd() override;

    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;
    void OnClose() override;

    // Not owned.
    oCUICommandBar* m_pBar = nullptr;

private:
    static intptr_t OnFrame(void* a_pWindow, void* a_pTime);
    void Unregister();

    oCUIDesktop* m_pUpdateDesktop = nullptr;
};
