/*
 * Builds two check boxes and a memory statistics window under a new parent, and keeps the boxes
 * exclusive. Each box's change handler sets both boxes and then matches the statistics window's
 * visibility to the memory box.
 */
#include "Engine/Ui/oCUIPerformanceWindow.h"

#include "Engine/Ui/oCUIMemStatWindow.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oUILayouters.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIPerformanceWindow, oCUIPerformanceWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

void oCUIPerformanceWindow::OnParentChanged()
{
    oCUIWindow::OnParentChanged();
    if (!m_pParent)
        return;
    SetLayouter(&oGetUILayouters().m_oVertMini);
    m_pTimingBox = CreateChild<oCUICheckBox>("Main loop timing");
    m_pTimingBox->SetChecked(true);
    // Attached after the initial state is set, so on the first build SetChecked cannot reach the
    // handler while m_pMemoryBox is still null.
    m_pTimingBox->m_oChangeDelegate.Set(this, &oCUIPerformanceWindow::OnTimingChosen);
    m_pMemoryBox = CreateChild<oCUICheckBox>("Memory stats");
    m_pMemoryBox->SetChecked(false);
    m_pMemoryBox->m_oChangeDelegate.Set(this, &oCUIPerformanceWindow::OnMemoryChosen);
    m_pMemStatWindow = CreateChild<oCUIMemStatWindow>();
    m_pMemStatWindow->SetVisible(m_pMemoryBox->IsChecked(), false);
}

bool oCUIPerformanceWindow::IsMainLoopTimingOn() const
{
    // False as well before the content has been built.
    return m_pTimingBox && m_pTimingBox->GetState() == 1;
}

void oCUIPerformanceWindow::UpdateMemoryStatsVisibility()
{
    if (m_pMemStatWindow && m_pMemoryBox)
        m_pMemStatWindow->SetVisible(m_pMemoryBox->IsChecked(), false);
}

intptr_t oCUIPerformanceWindow::OnTimingChosen(void* a_pWindow, void*)
{
    oCUIPerformanceWindow* pWindow = static_cast<oCUIPerformanceWindow*>(a_pWindow);
    // The chosen box is checked again explicitly, because a click on an already checked box could
    // otherwise clear it and leave no choice. OnMemoryChosen does the same.
    pWindow->m_pTimingBox->SetChecked(true);
    pWindow->m_pMemoryBox->SetChecked(false);
    pWindow->UpdateMemoryStatsVisibility();
    return 0;
}

intptr_t oCUIPerformanceWindow::OnMemoryChosen(void* a_pWindow, void*)
{
    oCUIPerformanceWindow* pWindow = static_cast<oCUIPerformanceWindow*>(a_pWindow);
    pWindow->m_pTimingBox->SetChecked(false);
    pWindow->m_pMemoryBox->SetChecked(true);
    // The statistics follow the choice (the window would stay hidden).
    pWindow->UpdateMemoryStatsVisibility();
    return 0;
}
