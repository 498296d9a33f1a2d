#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUICheckBox;
class oCUIMemStatWindow;

// A diagnostic panel offering two exclusive choices, "Main loop timing" and
// "Memory stats" (a pair of check boxes acting as radio buttons), over a
// memory statistics window that shows while "Memory stats" is chosen. The
// content is built each time the window gets a parent.
class oCUIPerformanceWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIPerformanceWindow);

public:
    static constexpr uint32_t kuClassId = 5978;

    oCUIPerformanceWindow() = default;
    oMETA_CLASS_VIRTUALS()

    void OnParentChanged() override;
    bool IsMainLoopTimingOn() const;
    // The statistics window shown while "Memory stats" is checked (a fade).
    void UpdateMemoryStatsVisibility();

    oCUICheckBox* GetTimingBox() const { return m_pTimingBox; }
    oCUICheckBox* GetMemoryBox() const { return m_pMemoryBox; }
    oCUIMemStatWindow* GetMemStatWindow() const { return m_pMemStatWindow; }

private:
    static intptr_t OnTimingChosen(void* a_pWindow, void* a_pEvent);
    static intptr_t OnMemoryChosen(void* a_pWindow, void* a_pEvent);

    oCUICheckBox* m_pTimingBox = nullptr;
    oCUICheckBox* m_pMemoryBox = nullptr;
    oCUIMemStatWindow* m_pMemStatWindow = nullptr;
};
