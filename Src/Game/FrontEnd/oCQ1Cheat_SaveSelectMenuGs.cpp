/*
 * Lists the files of the cheat saves folder as a column of buttons and starts the game from the
 * chosen one through a main menu state underneath. Enter fills m_vFiles and hands it to BuildRows,
 * which makes row windows from a descriptor in the loaded menu and stores each row and its button
 * at the same index of m_vpRows and m_vpButtons. The button delegates receive a button, so
 * RowOfButton turns it into the index that OnRowFocused and OnRowPressed work with. Update passes
 * the input to UpdateNavigation, and Leave drops the window pointers before the base class leaves.
 */
#include "Game/FrontEnd/oCQ1Cheat_SaveSelectMenuGs.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCIntRect.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1Cheat_SaveSelectMenuGs, oCQ1Cheat_SaveSelectMenuGs::ClassId, oIWindowDescGs,
                            oEMetaRoute::Virtual)

namespace
{
constexpr std::uint32_t ChapterSelectLayerIndex = 2;
const oCColor ChapterFocusedTitle{0.17f, 0.17f, 0.17f, 1.0f};
const oCColor ChapterUnfocusedTitle{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

void oCQ1Cheat_SaveSelectMenuGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    // Goes before the base Enter; the lookups below need the root window and root descriptor that
    // m_oHolder gives after both calls.
    oQ1Menu::LoadMenuDesc(*this, pGame, ChapterSelectLayerIndex, "Menus\\Cheat_SaveSelectMenu.level.ot");
    SetCursorMode(0);
    oIWindowDescGs::Enter(a_rTime);
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    // The row template is kept as a descriptor, not a window, because BuildRows calls Build on it
    // once per file. It is reset first, so a menu lacking either frame leaves null and gets no
    // rows.
    m_pRowTemplate = nullptr;
    if (const oC2dElementDesc* pRootDesc = m_oHolder.GetRootDesc())
        if (const oC2dElementDesc* pLeft = pRootDesc->FindChild("LEFT_FRAME"))
            m_pRowTemplate = pLeft->FindChild("CHAPTER_TEMPLATE_FRAME");
    // Each cast gives null when the element is missing or of another type. Without a zone no rows
    // are built; without a scroll panel they are built but not scrolled.
    m_pZone = dynamic_cast<oCUINavigableZone*>(oQ1Menu::FindMenuElement(pRoot, "CHAPTERS_FRAME"));
    m_pScrollPanel = dynamic_cast<oCUIScrollPanel*>(oQ1Menu::FindMenuElement(pRoot, "SCROLL_FRAME"));
    oQ1Menu::SetupTitleFrame(m_pTitleFrame, pRoot, true);
    // Leave keeps the list, so without this a second Enter would add the files again behind the
    // old ones.
    m_vFiles.Clear();
    const oCString sFolder = oQ1Menu::CheatSavesFolder();
    // An empty folder name would become a lone backslash below, so the listing is skipped and the
    // menu has no rows.
    if (!sFolder.IsEmpty())
    {
        oCTVector<oSFileEntry> vEntries;
        oListFolderFiles(oSStringRef(std::string(sFolder.GetText()) + "\\"), vEntries, "*", false, false);
        for (const oSFileEntry& rEntry : vEntries)
            m_vFiles.Add(oSFile{rEntry.Name, rEntry.Path});
    }
    BuildRows(m_vFiles);
}

// Works in three passes: the old rows go, the new ones are built and stacked, then the zone is
// linked, focused and sized to them. The address test allows Enter to pass m_vFiles itself without
// copying it onto itself.
void oCQ1Cheat_SaveSelectMenuGs::BuildRows(const oCTVector<oSFile>& a_rvFiles)
{
    if (&a_rvFiles != &m_vFiles)
        m_vFiles = a_rvFiles;
    // Rows built before go (their buttons with them).
    for (oCUIWindow* pRow : m_vpRows)
        pRow->CloseAndDelete();
    // Both lists hold plain pointers to or into the rows just deleted, so they are emptied before
    // any of the returns below.
    m_vpRows.Clear();
    m_vpButtons.Clear();
    m_uFocusedRow = 0;
    if (m_vFiles.IsEmpty() || !m_pZone || !m_pRowTemplate)
        return;
    // The zone takes the size of the scroll layer first, because oScreen, the rectangle the rows
    // are built in, is read from the zone.
    if (m_pScrollPanel)
        if (const oCUIWindow* pContent = m_pScrollPanel->GetScrollLayer())
            m_pZone->SetSize(pContent->m_iWidth, pContent->m_iHeight);
    const oCIntRect oScreen(0, 0, m_pZone->m_iWidth, m_pZone->m_iHeight);
    for (std::uint32_t i = 0; i < m_vFiles.Count(); ++i)
    {
        oCUIWindow* pRow = m_pRowTemplate->Build(m_pZone, oScreen);
        if (!pRow)
            continue;
        pRow->SetEnabled(true);
        // A row without a BUTTON adds a null entry, which keeps m_vpButtons in step with m_vpRows.
        // RowOfButton and Leave allow for such entries.
        if (auto* pButton = pRow->FindTypedDescendant<oCUIGameButton>("BUTTON"))
        {
            pButton->AddClickDelegate(oSCallback::Bind<&oCQ1Cheat_SaveSelectMenuGs::OnButtonPressed>(this));
            pButton->AddFocusDelegate(oSCallback::Bind<&oCQ1Cheat_SaveSelectMenuGs::OnButtonFocused>(this));
            pButton->SetVisible(true, true);
            m_vpButtons.Add(pButton);
        }
        else
            m_vpButtons.Add(nullptr);
        if (auto* pTitle = pRow->FindTypedDescendant<oCUILabel>("TITLE"))
        {
            char acText[320];
            // The shown number starts at 1. The name is cut at 300 bytes: with up to 10 digits, 3
            // characters between and the terminator, the text takes at most 314 of the 320 bytes.
            std::snprintf(acText, sizeof(acText), "%u - %.300s", i + 1, m_vFiles[i].m_sName.GetText());
            pTitle->SetText(acText);
            oQ1Menu::FitLabelToText(pTitle);
            pTitle->SetVisible(true, true);
        }
        // Row i starts i row heights down: with a height of 60, rows 0, 1 and 2 start at 0, 60 and
        // 120. The product is formed in 64 bits and capped, so a long list cannot overflow the
        // 32-bit coordinate.
        pRow->SetPosition(0, std::int32_t(std::min<std::int64_t>(std::int64_t(pRow->m_iHeight) * i, INT32_MAX)));
        // Window names count from 0, unlike the titles: the row titled 1 is CHAPTER_0_FRAME.
        char acName[32];
        std::snprintf(acName, sizeof(acName), "CHAPTER_%u_FRAME", i);
        pRow->SetName(acName);
        pRow->SetVisible(true, true);
        m_vpRows.Add(pRow);
    }
    if (m_vpRows.IsEmpty())
        return;
    // Stacked rows, the first and the last linked to each other.
    m_pZone->LinkColumn();
    const oCTVector<oCUINavigable*>& rvNavigables = m_pZone->GetNavigables();
    // A single row gets no wrap, as it would become its own neighbour.
    if (rvNavigables.Count() > 1)
    {
        rvNavigables[0]->SetNeighbour(oCUINavigable::Up, rvNavigables[rvNavigables.Count() - 1]);
        rvNavigables[rvNavigables.Count() - 1]->SetNeighbour(oCUINavigable::Down, rvNavigables[0]);
    }
    m_pZone->FocusFirst(nullptr);
    for (std::uint32_t i = 0; i < m_vpRows.Count(); ++i)
        DrawRow(i, i == 0);
    m_uFocusedRow = 0;
    // The zone's height becomes the lowest row edge: three rows of 60 end at 120 + 60 = 180. The
    // scroll panel is updated after that, when the height is final.
    std::int64_t iBottom = 0;
    for (const oCUIWindow* pRow : m_vpRows)
        iBottom = std::max<std::int64_t>(iBottom, std::int64_t(pRow->m_iY) + pRow->m_iHeight);
    m_pZone->SetSize(m_pZone->m_iWidth, std::int32_t(std::min<std::int64_t>(iBottom, INT32_MAX)));
    if (m_pScrollPanel)
    {
        m_pScrollPanel->UpdateBar();
        m_pScrollPanel->EnsureVisible(m_vpRows[0]->m_iY, m_vpRows[0]->m_iY + m_vpRows[0]->m_iHeight);
    }
}

// The focused look is a visible BG under a dark title, the other a hidden BG under a white one.
// GetRow gives null for an index out of range, which is ignored.
void oCQ1Cheat_SaveSelectMenuGs::DrawRow(std::uint32_t a_uRow, bool a_bFocused)
{
    oCUIWindow* pRow = GetRow(a_uRow);
    if (!pRow)
        return;
    if (oCUIWindow* pBg = pRow->FindDescendant("BG"))
        pBg->SetVisible(a_bFocused, true);
    if (oCUIWindow* pTitle = pRow->FindDescendant("TITLE"))
        pTitle->SetTextColor(a_bFocused ? ChapterFocusedTitle : ChapterUnfocusedTitle);
}

// Gives the button count, one past the last index, for a null or unknown button. The null test is
// needed because the list can hold null entries, which a null argument would match.
std::uint32_t oCQ1Cheat_SaveSelectMenuGs::RowOfButton(const oCUIGameButton* a_pButton) const
{
    for (std::uint32_t i = 0; i < m_vpButtons.Count(); ++i)
        if (a_pButton && m_vpButtons[i] == a_pButton)
            return i;
    return m_vpButtons.Count();
}

void oCQ1Cheat_SaveSelectMenuGs::OnButtonPressed(oCUIGameButton* a_pButton)
{
    OnRowPressed(RowOfButton(a_pButton));
}

void oCQ1Cheat_SaveSelectMenuGs::OnButtonFocused(oCUIGameButton* a_pButton)
{
    OnRowFocused(RowOfButton(a_pButton));
}

// m_uFocusedRow still names the previous row while that one is redrawn, so it is overwritten last.
// Focusing the same row again replays the animation and scrolls it into view.
void oCQ1Cheat_SaveSelectMenuGs::OnRowFocused(std::uint32_t a_uRow)
{
    if (a_uRow >= m_vFiles.Count() || a_uRow >= m_vpRows.Count())
        return;
    if (m_uFocusedRow != a_uRow)
        DrawRow(m_uFocusedRow, false);
    oQ1Menu::PlayElementAnim(m_vpRows[a_uRow], "Bouncy");
    DrawRow(a_uRow, true);
    if (m_pScrollPanel)
        m_pScrollPanel->EnsureVisible(m_vpRows[a_uRow]->m_iY, m_vpRows[a_uRow]->m_iY + m_vpRows[a_uRow]->m_iHeight);
    m_uFocusedRow = a_uRow;
}

void oCQ1Cheat_SaveSelectMenuGs::CloseWithStatesAbove()
{
    if (oIGameState* pChild = GetChild())
        pChild->RequestClose();
    RequestClose();
}

void oCQ1Cheat_SaveSelectMenuGs::OnRowPressed(std::uint32_t a_uRow)
{
    if (!MayUpdate() || a_uRow >= m_vFiles.Count())
        return;
    // The main menu this menu runs above starts the game; without one the
    // choice has nowhere to go: it is said, and the menu stays.
    oCQ1MainMenuGs* pMainMenu = nullptr;
    // Walks down through the parents to the nearest main menu, so other states may lie in between.
    for (oIGameState* pState = GetParent(); pState && !pMainMenu; pState = pState->GetParent())
        pMainMenu = dynamic_cast<oCQ1MainMenuGs*>(pState);
    if (!pMainMenu)
    {
        std::fprintf(stderr, "Chapter saves: no main menu below to start %.200s from\n",
                     m_vFiles[a_uRow].m_sName.GetText());
        return;
    }
    // Kept in a member, so GetChosenSave can still tell the choice once the menu has closed.
    m_oChosenSave = oCResourceRef(oSStringRef("_Cheat_Saves"), oSStringRef(m_vFiles[a_uRow].m_sName.GetText()), nullptr);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, true);
    CloseWithStatesAbove();
    pMainMenu->StartFromChapter(m_oChosenSave);
}

void oCQ1Cheat_SaveSelectMenuGs::Update(const oSTime& a_rTime)
{
    oIWindowDescGs::Update(a_rTime);
    if (!MayUpdate())
        return;
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1Cheat_SaveSelectMenuGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    oQ1Menu::UpdateMenuNavigation(m_pZone ? m_pZone->GetFocus() : nullptr,
                                  oQ1Menu::MoveFeedback | oQ1Menu::ValidateFeedback, true, a_rActions);
    // A row pressed during the navigation call may already have finished the menu; Cancel is then
    // neither handled nor consumed.
    if (!IsFinished() && a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        CloseWithStatesAbove();
    }
}

void oCQ1Cheat_SaveSelectMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oIWindowDescGs::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, true);
}

// m_vFiles and m_oChosenSave keep their values here; what goes are the pointers to windows and to
// the row descriptor.
void oCQ1Cheat_SaveSelectMenuGs::Leave(const oSTime& a_rTime)
{
    for (oCUIGameButton* pButton : m_vpButtons)
        if (pButton)
        {
            pButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1Cheat_SaveSelectMenuGs::OnButtonPressed>(this));
            pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1Cheat_SaveSelectMenuGs::OnButtonFocused>(this));
        }
    m_vpButtons.Clear();
    m_vpRows.Clear();
    m_pRowTemplate = nullptr;
    m_pZone = nullptr;
    m_pScrollPanel = nullptr;
    m_pTitleFrame = nullptr;
    oIWindowDescGs::Leave(a_rTime);
}
