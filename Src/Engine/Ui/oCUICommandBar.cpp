/*
 * Holds the commands of a tool by category, builds their buttons in a bar window and passes each
 * command the frame time and whether shortcuts are live. Registering finds or creates the
 * category, which then owns the command; CreateBarWindow turns the categories present at that
 * moment into windows. The bar and its window point at each other, so whichever goes first must
 * clear the other's pointer. Updates have to allow for a command that changes or deletes the bar
 * while it runs.
 */
#include "Engine/Ui/oCUICommandBar.h"

#include "Common/Reflection/oIDocWriter.h"
#include "Engine/Ui/oCUICommandBarWnd.h"
#include "Engine/Ui/oCUICommandCategory.h"
#include "Engine/Ui/oCUiReflexiveCommand.h"
#include "Engine/Ui/oCUiSlotCommand.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUICommandBar, oCUICommandBar::kuClassId, oCNullClass, oEMetaRoute::Static)

oCUICommandBar::~oCUICommandBar()
{
    // DeleteLater lets the window outlive this bar, and the window's destructor calls back through
    // m_pBar. Both pointers are therefore cleared first, or that call would reach a deleted bar.
    if (oCUICommandBarWnd* pWindow = m_pBarWindow)
    {
        m_pBarWindow = nullptr;
        pWindow->m_pBar = nullptr;
        pWindow->DeleteLater();
    }
    // Deleting a category deletes its commands too, so pointers returned by AddSlotCommand or
    // AddReflexiveCommand end here.
    for (oCUICommandCategory* pCategory : m_vpCategories)
        delete pCategory;
    m_vpCategories.Clear();
}

oCUICommandCategory* oCUICommandBar::FindOrAddCategory(const char* a_pName)
{
    // strcmp cannot take null, so a missing name is replaced by a valid string before the search.
    const char* pName = a_pName ? a_pName : "";
    for (oCUICommandCategory* pCategory : m_vpCategories)
        if (std::strcmp(pCategory->m_sName.c_str(), pName) == 0)
            return pCategory;
    oCUICommandCategory* pCategory = new oCUICommandCategory;
    pCategory->m_sName.AssignCStr(pName);
    pCategory->m_pBar = this;
    m_vpCategories.Add(pCategory);
    return pCategory;
}

void oCUICommandBar::RegisterCommand(oIUiCommand* a_pCommand, const char* a_pName, const char* a_pCategory,
                                     const char* a_pIcon, uint16_t a_uKey, uint8_t a_uModifiers,
                                     bool a_bCompactVisible)
{
    oCUICommandCategory* pCategory = FindOrAddCategory(a_pCategory);
    // From here the category owns the command and deletes it with itself, so the command must come
    // from new and be registered once.
    pCategory->m_vpCommands.Add(a_pCommand);
    a_pCommand->m_pBar = this;
    a_pCommand->SetName(a_pName);
    a_pCommand->SetCompactVisible(a_bCompactVisible);
    a_pCommand->SetCategory(pCategory);
    a_pCommand->SetShortcut(a_uKey, a_uModifiers);
    if (a_pIcon && *a_pIcon)
        a_pCommand->SetIcon(a_pIcon);
}

oCUiSlotCommand* oCUICommandBar::AddSlotCommand(const char* a_pName, const char* a_pCategory)
{
    oCUiSlotCommand* pCommand = new oCUiSlotCommand;
    RegisterCommand(pCommand, a_pName, a_pCategory, "Editor\\Icon\\Document-icon.png", 0, 0, true);
    return pCommand;
}

oCUiReflexiveCommand* oCUICommandBar::AddReflexiveCommand(const char* a_pName, const char* a_pCategory,
                                                          const char* a_pIcon, uint16_t a_uKey,
                                                          uint8_t a_uModifiers)
{
    oCUiReflexiveCommand* pCommand = new oCUiReflexiveCommand;
    RegisterCommand(pCommand, a_pName, a_pCategory, a_pIcon, a_uKey, a_uModifiers, false);
    return pCommand;
}

oCUICommandBarWnd* oCUICommandBar::CreateBarWindow(oCUIWindow* a_pParent)
{
    if (!a_pParent)
        return nullptr;
    oCUICommandBarWnd* pWindow = a_pParent->CreateChild<oCUICommandBarWnd>();
    m_pBarWindow = pWindow;
    pWindow->m_pBar = this;
    pWindow->m_pUserData = this;
    pWindow->SetLayouter(&oGetUILayouters().m_oHorzMini);
    pWindow->SetPosition(0, 0);
    pWindow->SetInsets(2, 2);
    pWindow->m_uAnchors = 13;
    pWindow->SetAutoSize(false);
    // The height must be set before the loop below, because Build works out the side of the square
    // buttons from the window's height.
    pWindow->SetHeight(m_iButtonSize);
    // This walks the categories known now, so commands are best registered before the window is
    // created.
    for (oCUICommandCategory* pCategory : m_vpCategories)
        pCategory->Build(pWindow, m_bHorizontal);
    return pWindow;
}

oCUIPictureButton* oCUICommandBar::FindCommandButton(const oIUiCommand* a_pCommand) const
{
    if (!m_pBarWindow || !a_pCommand)
        return nullptr;
    // The search relies on the window names and the user data that Build assigns: a container per
    // category, a row inside it, and buttons that carry their command. Build creates each "CmdBtn"
    // as a picture button, which is what makes the cast below valid.
    for (oCUIWindow* pBar = m_pBarWindow->GetFirstChild(); pBar; pBar = pBar->GetNextSibling())
    {
        if (!pBar->HasName("CmdToolBar"))
            continue;
        oCUIWindow* pRow = pBar->FindChild("CmdToolBarBtns");
        if (!pRow)
            continue;
        for (oCUIWindow* pButton = pRow->GetFirstChild(); pButton; pButton = pButton->GetNextSibling())
            if (pButton->HasName("CmdBtn") && pButton->m_pUserData == a_pCommand)
                return static_cast<oCUIPictureButton*>(pButton);
    }
    return nullptr;
}

bool oCUICommandBar::IsContextLive() const
{
    if (!m_bEnabled || !m_pBarWindow || !m_pBarWindow->IsEnabled() || m_pBarWindow->m_bBlocked)
        return false;
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    oCUIWindow* pFocus = rState.m_ppFocus ? *rState.m_ppFocus : nullptr;
    // Keys typed into an edit are text, never shortcuts.
    if (pFocus && dynamic_cast<oCUIEdit*>(pFocus))
        return false;
    if (!pFocus)
        return false;
    // A window holds the focus when it is the focused window itself or one of its ancestors.
    const auto Holds = [pFocus](const oCUIWindow* a_pWindow) {
        return a_pWindow && (a_pWindow == pFocus || a_pWindow->IsAncestorOf(pFocus));
    };
    // The test starts at the bar's parent, so focus anywhere in the window that hosts the bar
    // counts, not just focus on the bar.
    bool bLive = Holds(m_pBarWindow->GetParent());
    for (uint32_t i = 0; !bLive && i < m_vpContextWindows.Count(); ++i)
        bLive = Holds(m_vpContextWindows[i]);
    // Exclusions come last and win: focus in an excluded panel inside a context window gives
    // false.
    for (uint32_t i = 0; bLive && i < m_vpExclusionWindows.Count(); ++i)
        if (Holds(m_vpExclusionWindows[i]))
            bLive = false;
    return bLive;
}

void oCUICommandBar::UpdateCommands(float a_fFrameTime)
{
    // Decided once before the walk, so each command gets the same answer this frame even if an
    // earlier one moves the focus.
    const bool bLive = IsContextLive();
    // By index, up to the counts at the start: a refresh delegate may add
    // categories and commands (appended, told next frame) or delete the bar
    // with every category and command.
    oCLifeGuard oAlive(m_oLife);
    const uint32_t uCategories = m_vpCategories.Count();
    for (uint32_t c = 0; c < uCategories; ++c)
    {
        const uint32_t uCommands = m_vpCategories[c]->m_vpCommands.Count();
        for (uint32_t i = 0; i < uCommands; ++i)
        {
            // The vectors are indexed afresh for each command, because appending may move their
            // storage and would leave a kept iterator or reference dangling.
            m_vpCategories[c]->m_vpCommands[i]->Update(a_fFrameTime, bLive);
            // This check must come straight after the call, before the loops touch m_vpCategories
            // again, since that member goes with the bar.
            if (!oAlive.IsAlive())
                return;
        }
    }
}

void oCUICommandBar::WriteShortcutTable(oIDocWriter& a_rWriter) const
{
    for (const oCUICommandCategory* pCategory : m_vpCategories)
    {
        a_rWriter.Heading2(oSStringRef(pCategory->m_sName.c_str()));
        const oSStringRef aHeader[2] = {oSStringRef("Command"), oSStringRef("Shortcut")};
        a_rWriter.TableHeader(aHeader, 2);
        for (const oIUiCommand* pCommand : pCategory->m_vpCommands)
        {
            // The named local keeps the characters alive until WriteRow has used them; a temporary
            // would be gone by the end of the statement that builds the row.
            const oCString sKey = pCommand->GetShortcutText();
            const oSStringRef aRow[2] = {oSStringRef(pCommand->m_sName.c_str()), oSStringRef(sKey.c_str())};
            a_rWriter.WriteRow(aRow, 2);
        }
        a_rWriter.EndTable();
    }
}
