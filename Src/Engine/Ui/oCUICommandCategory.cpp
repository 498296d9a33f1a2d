/*
 * Builds one category's part of a command bar: a label, a row of picture buttons and a "More"
 * button. The mode decides which commands have a visible button, and those left out are offered in
 * the popup menu instead, both by the same test. Build must run before a mode can show anything,
 * but a mode set earlier is kept and applied at its end. Windows reach their command or category
 * through bare pointers in delegates and user data, so these objects have to outlive the windows'
 * use of them.
 */
#include "Engine/Ui/oCUICommandCategory.h"

#include "Engine/Ui/oCUICommandBar.h"
#include "Engine/Ui/oIUiCommand.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <string>

namespace
{
void* FindCommandTexture(const char* a_pPath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // The lookup function is optional; without one the result is null, as if there were no
    // picture.
    return rCalls.m_pfnFindTexture ? rCalls.m_pfnFindTexture(a_pPath) : nullptr;
}
} // namespace

oCUICommandCategory::oCUICommandCategory()
{
    m_pToggledPicture = FindCommandTexture("Editor\\Icon\\toolbar-toggled.png");
}

oCUICommandCategory::~oCUICommandCategory()
{
    m_oSizeUpdater.Detach();
    for (oIUiCommand* pCommand : m_vpCommands)
        delete pCommand;
    m_vpCommands.Clear();
}

bool oCUICommandCategory::IsShownOnBar(const oIUiCommand& a_rCommand) const
{
    // Expanded shows every command, compact just those marked for it, and any other mode none.
    return m_iMode == ModeExpanded || (m_iMode == ModeCompact && a_rCommand.m_bCompactVisible);
}

void oCUICommandCategory::Build(oCUIWindow* a_pBarWindow, bool a_bHorizontal)
{
    const oSUILayouters& rLayouters = oGetUILayouters();
    oCUILayoutWindow* pContainer = a_pBarWindow->CreateChild<oCUILayoutWindow>();
    pContainer->SetName("CmdToolBar");
    pContainer->m_pUserData = this;
    if (a_bHorizontal)
        pContainer->SetLayouter(&rLayouters.m_oHorzMini);
    else
        pContainer->SetLayouter(&rLayouters.m_oVertMini);
    // SetMode looks for the "More" button through this pointer and changes no buttons while it is
    // null.
    m_pContainer = pContainer;
    oCUILabel* pLabel = pContainer->AddLabel(m_sName.c_str(), false);
    pLabel->SetName("CmdBarCatBtn");
    pLabel->m_aiMargins[oCUIWindow::SideLeft] = pLabel->m_aiMargins[oCUIWindow::SideRight] = 2;
    pLabel->m_aiMargins[oCUIWindow::SideTop] = pLabel->m_aiMargins[oCUIWindow::SideBottom] = 0;
    pLabel->m_oMouseDelegate.Set(this, &oCUICommandCategory::OnLabelMouse);
    oCUILayoutWindow* pRow = pContainer->CreateChild<oCUILayoutWindow>();
    pRow->SetName("CmdToolBarBtns");
    pRow->SetLayouter(&rLayouters.m_oHorzMini);
    // Worked out in 64 bits so that odd heights or spacings cannot overflow. A height of 52 with
    // spacings of 2 and 2 gives a side of 48; in the vertical layout a label 16 high, which sits
    // above the row, brings it down to 32.
    int64_t iSide = int64_t(a_pBarWindow->m_iHeight) - a_pBarWindow->m_aiSpacings[oCUIWindow::SideBottom] -
                    a_pBarWindow->m_aiSpacings[oCUIWindow::SideTop];
    if (!a_bHorizontal)
        iSide -= pLabel->m_iHeight;
    // The side is kept within 0 to 100000, so a bar lower than its spacings gives 0 and not a
    // negative size.
    const int32_t iD = iSide < 0 ? 0 : iSide > 100000 ? 100000 : int32_t(iSide);
    for (oIUiCommand* pCommand : m_vpCommands)
    {
        oCUIPictureButton* pButton = pRow->CreateChild<oCUIPictureButton>();
        pButton->SetPicture(pCommand->m_pIcon ? pCommand->m_pIcon : FindCommandTexture("Editor\\Icon\\unknonw32.png"));
        std::string sTooltip = pCommand->m_sName.c_str();
        const oCString sKey = pCommand->GetShortcutText();
        if (!sKey.IsEmpty())
            sTooltip += std::string("\n(") + sKey.c_str() + ")";
        pButton->SetTooltip(sTooltip.c_str());
        pButton->m_iMinWidth = iD;
        pButton->m_iMinHeight = iD;
        pButton->ApplyContentSize();
        // Set after ApplyContentSize, so the square side has the last word over the size taken
        // from the content.
        pButton->SetSize(iD, iD);
        pButton->SetName("CmdBtn");
        // OnButtonDraw and the bar's FindCommandButton read the command back from here.
        pButton->m_pUserData = pCommand;
        // The two delegates have different targets: a click goes to the command, while drawing
        // goes to the category, which holds the toggled picture.
        pButton->m_oClickDelegate.Set(pCommand, &oCUICommandCategory::OnButtonClick);
        pButton->m_oDrawDelegate.Set(this, &oCUICommandCategory::OnButtonDraw);
        pButton->SetEnabled(pCommand->m_bEnabled);
        pCommand->m_pButton = pButton;
    }
    oCUIPictureButton* pMore = pContainer->CreateChild<oCUIPictureButton>();
    pMore->SetName("CmdBarMoreBtn");
    pMore->SetPicture(FindCommandTexture("Editor\\Icon\\MoreOption32.png"));
    pMore->SetHeight(iD);
    pMore->SetTooltip("More...");
    pMore->m_oClickDelegate.Set(this, &oCUICommandCategory::OnMoreClick);
    // Runs last because it needs the buttons linked to their commands and the "More" button in
    // place; it then hides whatever the current mode leaves out.
    SetMode(m_iMode);
}

void oCUICommandCategory::SetMode(int32_t a_iMode)
{
    // Stored even when there is no container yet, so that Build can apply it later.
    m_iMode = a_iMode;
    if (!m_pContainer)
        return;
    bool bHidden = false;
    for (oIUiCommand* pCommand : m_vpCommands)
    {
        const bool bShown = IsShownOnBar(*pCommand);
        // Remembers whether at least one command is off the bar; in compact mode this alone
        // decides whether "More" is needed.
        bHidden = bHidden || !bShown;
        if (pCommand->m_pButton)
            pCommand->m_pButton->SetVisible(bShown, false);
    }
    // In compact mode with three commands, one of them not marked compact visible, two buttons and
    // "More" are shown. If all three are marked, "More" is hidden.
    if (oCUIWindow* pMore = m_pContainer->FindChild("CmdBarMoreBtn"))
        pMore->SetVisible(m_iMode == ModeCollapsed || (m_iMode == ModeCompact && bHidden), false);
}

intptr_t oCUICommandCategory::OnLabelMouse(void* a_pCategory, void* a_pEvent)
{
    oCUICommandCategory* pCategory = static_cast<oCUICommandCategory*>(a_pCategory);
    const oSUIMouseEvent& rEvent = *static_cast<oSUIMouseEvent*>(a_pEvent);
    if (!rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDoubleClicked)
        return 0;
    // A double click on an expanded category takes it back to compact; from a lower mode it
    // expands.
    const int32_t iMode = pCategory->m_iMode < ModeExpanded ? ModeExpanded : ModeCompact;
    // The other categories get their mode from the low bit of the new one, so this category is
    // left out of the loop and set on its own below.
    if (pCategory->m_pBar)
        for (oCUICommandCategory* pOther : pCategory->m_pBar->m_vpCategories)
            if (pOther != pCategory)
                pOther->SetMode(iMode & 1);
    pCategory->SetMode(iMode);
    return 0;
}

intptr_t oCUICommandCategory::OnButtonClick(void* a_pCommand, void*)
{
    static_cast<oIUiCommand*>(a_pCommand)->OnButton();
    return 0;
}

intptr_t oCUICommandCategory::OnButtonDraw(void* a_pCategory, void* a_pEvent)
{
    const oCUICommandCategory* pCategory = static_cast<const oCUICommandCategory*>(a_pCategory);
    const oSUIDrawEvent& rEvent = *static_cast<oSUIDrawEvent*>(a_pEvent);
    const oCUIPictureButton* pButton = static_cast<const oCUIPictureButton*>(rEvent.m_pWindow);
    const oIUiCommand* pCommand = static_cast<const oIUiCommand*>(pButton->m_pUserData);
    if (!pCommand || !rEvent.m_pDrawer)
        return 0;
    // The alphas of the button and all its ancestors are multiplied: 0.5 in a parent of 0.8 gives
    // 0.4. A disabled command halves that to 0.2 and also darkens the picture.
    float fAlpha = pButton->m_fAlpha;
    for (const oCUIWindow* pWindow = pButton->GetParent(); pWindow; pWindow = pWindow->GetParent())
        fAlpha *= pWindow->m_fAlpha;
    const float fShade = pCommand->m_bEnabled ? 1.0f : 0.5f;
    const oCColor oColor(fShade, fShade, fShade, pCommand->m_bEnabled ? fAlpha : 0.5f * fAlpha);
    oIUIDrawer& rDrawer = *rEvent.m_pDrawer;
    const int32_t iX = rDrawer.m_aiOrigin[0], iY = rDrawer.m_aiOrigin[1];
    // The toggled picture is drawn first so that the icon lies on top of it.
    if (pCommand->m_bToggled)
        rDrawer.DrawTexture(pCategory->m_pToggledPicture, iX, iY, pButton->m_iWidth, pButton->m_iHeight, oColor);
    rDrawer.DrawTexture(pButton->m_pPicture, iX, iY, pButton->m_iWidth, pButton->m_iHeight, oColor);
    return 0;
}

intptr_t oCUICommandCategory::OnMoreClick(void* a_pCategory, void* a_pEvent)
{
    const oSUIMouseEvent& rEvent = *static_cast<oSUIMouseEvent*>(a_pEvent);
    // The event's window serves as the place where the menu opens and as the way to the desktop.
    static_cast<oCUICommandCategory*>(a_pCategory)->OpenMoreMenu(rEvent.m_pWindow);
    return 0;
}

intptr_t oCUICommandCategory::OnMenuChosen(void* a_pCommand, void*)
{
    static_cast<oIUiCommand*>(a_pCommand)->ExecuteForced();
    return 0;
}

oCUIWindow* oCUICommandCategory::OpenMoreMenu(oCUIWindow* a_pButton)
{
    oCUIDesktop* pDesktop = a_pButton ? a_pButton->GetDesktop() : nullptr;
    // Checked before the menu is created, so that returning early leaves no menu without an owner.
    if (!pDesktop)
        return nullptr;
    oCUIMenu* pMenu = new oCUIMenu;
    for (oIUiCommand* pCommand : m_vpCommands)
    {
        // Together with SetMode this puts each command either on the bar or in the menu, never in
        // both.
        if (IsShownOnBar(*pCommand))
            continue;
        std::string sText = pCommand->m_sName.c_str();
        const oCString sKey = pCommand->GetShortcutText();
        if (!sKey.IsEmpty())
            sText += std::string(" (") + sKey.c_str() + ")";
        oSUIMenuItem* pRow = pMenu->AddItem(sText.c_str());
        pRow->m_pIcon = pCommand->m_pIcon;
        pRow->m_sSecondText = pCommand->m_sDescription;
        oSCallback oChosen;
        // The row keeps a bare pointer to the command, which must still exist when the row is
        // chosen. Choosing it runs ExecuteForced, whereas a bar button runs OnButton.
        oChosen.Set(pCommand, &oCUICommandCategory::OnMenuChosen);
        oSubscribeCallback(pRow->m_voChosenHandlers, oChosen.m_pObject, oChosen.m_pfnFunction);
    }
    pMenu->PopupAt(pDesktop, a_pButton);
    return pMenu;
}
