#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

class oCUICommandBar;
class oCUIGraph;
class oCUITreeView;

// The frame of a memory statistics panel: a command bar with the category
// "Timers" (its "Text dump" does nothing here), a tree view in a scroll
// window and a graph beside it, built when the window gets a parent.
// Nothing fills them with statistics.
class oCUIMemStatWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUIMemStatWindow);

public:
    static constexpr uint32_t kuClassId = 5979;

    oCUIMemStatWindow() = default;
    ~oCUIMemStatWindow() override;
    oMETA_CLASS_VIRTUALS()

    void OnParentChanged() override;
    // The window's closing, then the command bar goes with its window.
    void OnClose() override;

    // Stores the value and clears the graph's curve.
    void SetSelection(int32_t a_iValue);
    void ClearGraph();

    oCUICommandBar* GetCommandBar() const { return m_pCommandBar; }
    oCUITreeView* GetTreeView() const { return m_pTreeView; }
    oCUIGraph* GetGraph() const { return m_pGraph; }
    int32_t GetSelectedValue() const { return m_iSelectedValue; }

private:
    static intptr_t OnTextDump(void* a_pWindow, void* a_pCommand);
    static intptr_t OnTreeSelection(void* a_pWindow, void* a_pEvent);
    void Build();
    void DropCommandBar();

    // Owned.
    oCUICommandBar* m_pCommandBar = nullptr;
    // Descendants.
    oCUITreeView* m_pTreeView = nullptr;
    oCUIGraph* m_pGraph = nullptr;
    int32_t m_iSelectedValue = 0;
    oCTVector<uint32_t> m_vuEntries;
};
