/*
 * Builds the panel's contents when the window gains a parent and keeps pointers to the parts it
 * uses later. The command bar is owned and goes through one helper on rebuild, close and
 * destruction, while the tree and graph are descendants and are not deleted here. Selecting a
 * value stores it and resets the graph.
 */
#include "Engine/Ui/oCUIMemStatWindow.h"

#include "Engine/Ui/oCUICommandBar.h"
#include "Engine/Ui/oCUiSlotCommand.h"
#include "Engine/UiToolkit/oCUI2DBoard.h"
#include "Engine/UiToolkit/oCUIScrollWindow.h"
#include "Engine/UiToolkit/oCUITreeView.h"
#include "Engine/UiToolkit/oUILayouters.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIMemStatWindow, oCUIMemStatWindow::kuClassId, oCUILayoutWindow, oEMetaRoute::Virtual)

oCUIMemStatWindow::~oCUIMemStatWindow()
{
    DropCommandBar();
    m_vuEntries.Clear();
}

// The member is cleared before the delete, so the window never holds a pointer to a bar being
// destroyed. With no bar the delete does nothing, so repeated calls are harmless.
void oCUIMemStatWindow::DropCommandBar()
{
    oCUICommandBar* pBar = m_pCommandBar;
    m_pCommandBar = nullptr;
    delete pBar;
}

void oCUIMemStatWindow::OnParentChanged()
{
    oCUILayoutWindow::OnParentChanged();
    // Losing the parent also arrives here, and then nothing is built.
    if (m_pParent)
        Build();
}

void oCUIMemStatWindow::OnClose()
{
    oCUILayoutWindow::OnClose();
    DropCommandBar();
}

intptr_t oCUIMemStatWindow::OnTextDump(void*, void*)
{
    return 0;
}

intptr_t oCUIMemStatWindow::OnTreeSelection(void*, void*)
{
    return 0;
}

void oCUIMemStatWindow::Build()
{
    // A second parent builds a second content, as the window always did;
    // the first bar goes with its window.
    DropCommandBar();
    const oSUILayouters& rLayouters = oGetUILayouters();
    SetLayouter(&rLayouters.m_oVertMini);
    m_pCommandBar = new oCUICommandBar;
    oCUiSlotCommand* pDump = m_pCommandBar->AddSlotCommand("Text dump", "Timers");
    pDump->SetShortcut(0, 0);
    pDump->SetIcon("Editor\\Icon\\Document-icon.png");
    pDump->m_oExecuteDelegate.Set(this, &oCUIMemStatWindow::OnTextDump);
    m_pCommandBar->CreateBarWindow(this);
    oCUILayoutWindow* pArea = CreateChild<oCUILayoutWindow>();
    pArea->SetLayouter(&rLayouters.m_oBoundChildren);
    oCUIScrollWindow* pScroll = pArea->CreateChild<oCUIScrollWindow>();
    pScroll->SetPosition(0, 0);
    pScroll->m_iMinWidth = 300;
    pScroll->m_iMinHeight = 200;
    // Follows the two minimum sizes, here and for the tree, so that it works with the new values.
    pScroll->ApplyContentSize();
    oCUITreeView* pTree = pScroll->CreateChild<oCUITreeView>();
    pTree->m_iMinWidth = 300;
    pTree->m_iMinHeight = 200;
    pTree->ApplyContentSize();
    pTree->m_bDrawFrame = false;
    pTree->m_bShowIcons = false;
    pTree->m_oItemClickDelegate.Set(this, &oCUIMemStatWindow::OnTreeSelection);
    // After a second build this pointer and m_pGraph name the newest tree and graph only.
    m_pTreeView = pTree;
    oCUIGraph* pGraph = pArea->CreateChild<oCUIGraph>();
    // The scroll window starts at 0 with a minimum width of 300, so 310 leaves a gap of 10 at that
    // width.
    pGraph->SetPosition(310, 0);
    m_pGraph = pGraph;
}

void oCUIMemStatWindow::SetSelection(int32_t a_iValue)
{
    m_iSelectedValue = a_iValue;
    ClearGraph();
}

void oCUIMemStatWindow::ClearGraph()
{
    // Null until the first build, so a selection can be set before the window has a parent.
    if (!m_pGraph)
        return;
    m_pGraph->m_pDrawing.reset();
    m_pGraph->m_bChanged = true;
}
