// The combo menu and the tutorial over window trees and figures from the
// bytes. Combo menu: each of the six combo windows and their parts present
// or not by the bits of the bytes, then frames of the HUD feed's combo step
// with fuzzed combo flags, focus moves to fuzzed indices and updates; the
// current combo stays 0 to 5 and the locks follow the flags. Tutorial: up
// to 8 categories of up to 8 pages (some without their "DESC" labels),
// pop-up or browse mode, a fuzzed pop-up category (any value), then fuzzed
// actions (validate, cancel, page-button presses and hovers by fuzzed
// index); the page shown is always one the category has, and a pop-up past
// its last page or category closes.
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1ComboMenuGs.h"
#include "Game/FrontEnd/oCQ1TutorialGs.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using oActions = oQ1Menu::oSNavigationActions;

void MenuFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

struct oSReader
{
    const std::uint8_t* m_pData;
    std::size_t m_uSize;
    std::size_t m_uAt = 0;
    std::uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    std::uint32_t Word()
    {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(Byte()) << (8 * i);
        return u;
    }
    bool AtEnd() const { return m_uAt >= m_uSize; }
};

struct oSActions
{
    oSInputAction m_aActions[oActions::Count];
    oActions m_oActions;
    oSActions()
    {
        for (std::uint32_t i = 0; i < oActions::Count; ++i)
            m_oActions.m_apActions[i] = &m_aActions[i];
    }
    void Fire(std::uint8_t a_uBits)
    {
        for (std::uint32_t i = 0; i < oActions::Count; ++i)
        {
            m_aActions[i].m_bJustStroke = ((a_uBits >> (i % 8)) & 1u) != 0 && i < 8;
            m_aActions[i].m_bConsumed = false;
        }
    }
};

oCUIWindow* ComboTree(oSReader& a_rReader)
{
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    auto* pZone = pRoot->CreateChild<oCUINavigableZone>();
    pZone->SetName("LEFT_FRAME");
    for (const oCQ1ComboMenuGs::oSCombo& rCombo : oCQ1ComboMenuGs::Combos)
    {
        const std::uint8_t uParts = a_rReader.Byte();
        if (uParts & 1u)
            continue;
        auto* pCombo = pZone->CreateChild<oCUINavigable>();
        pCombo->SetName(rCombo.m_pWindow);
        if (uParts & 2u)
            pCombo->CreateChild<oCUIPicture>()->SetName("PICTURE");
        if (uParts & 4u)
            pCombo->CreateChild<oCUIPicture>()->SetName("BACKGROUND");
        if (uParts & 8u)
            pCombo->CreateChild<oCUIGameButton>()->SetName("BUTTON");
        if (uParts & 16u)
            pCombo->CreateChild<oCUIWindow>()->SetName("PICTURE_LOCK");
    }
    auto* pRight = pRoot->CreateChild<oCUIWindow>();
    pRight->SetName("RIGHT_FRAME");
    const std::uint8_t uRight = a_rReader.Byte();
    if (uRight & 1u)
        pRight->CreateChild<oCUIPicture>()->SetName("COMBO_PICTURE");
    if (uRight & 2u)
        pRight->CreateChild<oCUILabel>()->SetName("COMBO_TITLE");
    if (uRight & 4u)
        pRight->CreateChild<oCUILabel>()->SetName("COMBO_INPUT");
    if (uRight & 8u)
        pRight->CreateChild<oCUIWindow>()->SetName("DESC_LOCK");
    pRoot->SetVisible(true, true);
    return pRoot;
}

void RunComboMenu(oCQ1Game& a_rGame, oSTime& a_rTime, oSReader& a_rReader)
{
    auto* pMenu = oMetaNew<oCQ1ComboMenuGs>();
    MenuFuzzCheck(pMenu->GetHolder().AttachWindow(nullptr, ComboTree(a_rReader)));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pMenu));
    oSActions oActionsIn;
    for (int iFrame = 0; iFrame < 8 && !a_rReader.AtEnd() && !pMenu->IsFinished(); ++iFrame)
    {
        oSQ1LegacyInterface oLegacy;
        oLegacy.m_uComboFlags = a_rReader.Word();
        oQ1HudFeed::FeedComboMenu(oLegacy);
        pMenu->OnComboFocused(std::int32_t(std::int8_t(a_rReader.Byte())));
        oActionsIn.Fire(a_rReader.Byte());
        pMenu->UpdateNavigation(oActionsIn.m_oActions);
        MenuFuzzCheck(pMenu->GetCurrent() >= 0 && pMenu->GetCurrent() < oCQ1ComboMenuGs::ComboCount);
        for (std::int32_t i = 0; i < oCQ1ComboMenuGs::ComboCount; ++i)
        {
            MenuFuzzCheck(pMenu->IsUnlocked(i) == (((oLegacy.m_uComboFlags >> i) & 1u) != 0));
            if (const oCUIWindow* pLock = pMenu->GetComboPart(i, "PICTURE_LOCK"))
                MenuFuzzCheck(pLock->IsVisible() != pMenu->IsUnlocked(i));
        }
    }
    a_rGame.PopAllStates(a_rTime);
    MenuFuzzCheck(oCQ1ComboMenuGs::GetActive() == nullptr);
}

oCUIWindow* TutorialTree(oSReader& a_rReader)
{
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    auto* pCenter = pRoot->CreateChild<oCUIWindow>();
    pCenter->SetName("CENTER_FRAME");
    const std::uint32_t uCategories = a_rReader.Byte() % 9u;
    for (std::uint32_t c = 0; c < uCategories; ++c)
    {
        auto* pCategory = pCenter->CreateChild<oCUIWindow>();
        const std::uint8_t uByte = a_rReader.Byte();
        for (std::uint32_t p = 0; p < (uByte & 7u) + ((uByte >> 3) & 1u); ++p)
        {
            auto* pPage = pCategory->CreateChild<oCUIWindow>();
            if (uByte & 0x10u)
                pPage->CreateChild<oCUILabel>()->SetName("DESC_1");
            if (uByte & 0x20u)
                pPage->CreateChild<oCUILabel>()->SetName("DESC_3");
        }
    }
    auto* pCategFrame = pRoot->CreateChild<oCUIWindow>();
    pCategFrame->SetName("CATEG_FRAME");
    pCategFrame->CreateChild<oCUINavigableZone>()->SetName("CATEGORIES_FRAME");
    pRoot->SetVisible(true, true);
    return pRoot;
}

void RunTutorial(oCQ1Game& a_rGame, oSTime& a_rTime, oSReader& a_rReader)
{
    auto* pTutorial = oMetaNew<oCQ1TutorialGs>();
    const std::uint8_t uMode = a_rReader.Byte();
    pTutorial->m_bBrowseMode = (uMode & 1u) != 0;
    pTutorial->m_bBackPromptAllowed = (uMode & 2u) != 0;
    pTutorial->m_bShowMainBackground = false;
    pTutorial->SetTutorialPage(std::int32_t(a_rReader.Word()));
    MenuFuzzCheck(pTutorial->GetHolder().AttachWindow(nullptr, TutorialTree(a_rReader)));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pTutorial));
    const bool bPopupFound = pTutorial->GetCategory() < pTutorial->GetCategoryCount();
    oSActions oActionsIn;
    for (int iStep = 0; iStep < 24 && !a_rReader.AtEnd() && !pTutorial->IsFinished(); ++iStep)
    {
        const std::uint8_t uStep = a_rReader.Byte();
        // Both category steps at once stand for a page button's events.
        if ((uStep & 0x30u) == 0x30u)
        {
            // A page button's events by a fuzzed index (null past the
            // buttons built: the tree here has no template, so none are).
            oCUIGameButton* pButton = nullptr;
            const std::uint32_t uIndex = uStep & 0x0Fu;
            if (uIndex < pTutorial->GetPageButtons().Count())
                pButton = pTutorial->GetPageButtons()[uIndex]->FindTypedDescendant<oCUIGameButton>("BUTTON");
            pTutorial->OnPageButtonPressed(pButton);
            pTutorial->OnPageButtonHovered(pButton);
            pTutorial->OnPageButtonNormal(pButton);
        }
        else
        {
            oActionsIn.Fire(uStep);
            pTutorial->UpdateNavigation(oActionsIn.m_oActions);
        }
        if (!pTutorial->IsFinished() && (pTutorial->m_bBrowseMode || bPopupFound))
        {
            MenuFuzzCheck(pTutorial->GetCategory() < pTutorial->GetCategoryCount() ||
                          pTutorial->GetCategoryCount() == 0);
            MenuFuzzCheck(pTutorial->GetPage() < pTutorial->GetPageCount(pTutorial->GetCategory()) ||
                          pTutorial->GetPageCount(pTutorial->GetCategory()) == 0);
        }
    }
    if (!pTutorial->m_bBrowseMode && !bPopupFound && !pTutorial->IsFinished())
    {
        oActionsIn.Fire(0);
        pTutorial->UpdateNavigation(oActionsIn.m_oActions);
        MenuFuzzCheck(pTutorial->IsFinished());
    }
    a_rGame.PopAllStates(a_rTime);
    MenuFuzzCheck(!oQ1HudFeed::GetFlags().m_bTutorialShown);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1024)
        return 0;
    oSReader oReader{a_pData, a_uSize};
    oCQ1Game oGame;
    oSTime oTime;
    if (oReader.Byte() & 1u)
        RunComboMenu(oGame, oTime, oReader);
    else
        RunTutorial(oGame, oTime, oReader);
    return 0;
}
