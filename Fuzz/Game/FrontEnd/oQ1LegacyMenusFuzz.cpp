// The combo menu and the tutorial over window trees and figures from the
// bytes. Combo menu: each of the six combo windows and their parts present
// or not by the bits of the bytes, then frames of the HUD feed's combo step
// with fuzzed combo flags, focus moves to fuzzed indices and updates; the
// current combo stays 0 to 5 and the locks follow the flags. Tutorial: up
// to 8 categories of up to 8 pages (some without their "DESC" labels),
// pop-up or browse mode, a fuzzed pop-up category (any value), then fuzzed
// actions (validate, cancel, page-button presses and hovers by fuzzed
// index); the page shown is always one the category has, and a pop-up past
// its last page or category closes. Level selector: its two panels (parts
// present or not by the bits), then frames of fuzzed map records (read from
// a world map whose word, flags and variables are fuzzed, or written
// straight), fuzzed stele medals and pause keys: a shown challenge shows
// one cup, the panel in use is the written chapter's. Collection: its
// categories, outfit frames and gallery (parts by the bits), then frames of
// fuzzed outfit and gallery figures (also read from a fuzzed legacy
// gallery), steps, hero focus, category presses and picture steps with or
// without a published gallery: the selections stay in range, at most one
// picture shows. Shop: its panels and row template (parts by the bits) over
// a legacy shop whose count, cursor, kinds (any byte), texts and prices are
// fuzzed, then frames that change them and the money: the list never holds
// more rows than the shop's table, the rows are named by their places and a
// selected row is the legacy cursor's.
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"
#include "Game/FrontEnd/oCQ1CollectionGs.h"
#include "Game/FrontEnd/oCQ1ComboMenuGs.h"
#include "Game/FrontEnd/oCQ1LevelSelectorGs.h"
#include "Game/FrontEnd/oCQ1ShopMenuElementGameUi.h"
#include "Game/FrontEnd/oCQ1ShopMenuGs.h"
#include "Game/FrontEnd/oCQ1TutorialGs.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Legacy/Gameplay/Interface/CKGrpMap.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using oActions = oQ1Menu::oSNavigationActions;

// The line of a failed check goes to stderr: the crash handler that the
// init hooks install takes the abort before the fuzzer saves the input.
#define MenuFuzzCheck(c) MenuFuzzCheckAt((c), __LINE__)
// The caller's line comes in through the macro; __LINE__ written inside this function would give
// the same number for every check.
void MenuFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (a_bCondition)
        return;
    std::fprintf(stderr, "oQ1LegacyMenusFuzz: the check of line %d failed\n", a_iLine);
    std::abort();
}

// A cursor that never fails: past the end each byte reads 0, so the tree builders need no size
// checks. The loops ask AtEnd to stop once the input is used up.
struct oSMenuReader
{
    const std::uint8_t* m_pData;
    std::size_t m_uSize;
    std::size_t m_uAt = 0;
    std::uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    // The lowest byte comes first whatever the machine's byte order: 01 02 00 00 gives 513. A word
    // cut off by the end gets zeros in its upper bytes.
    std::uint32_t Word()
    {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(Byte()) << (8 * i);
        return u;
    }
    bool AtEnd() const { return m_uAt >= m_uSize; }
};

// The pointer table points into this same object's array, so an instance must stay where it is: a
// copy would still point at the actions of the one it was copied from.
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
            // Only the first eight actions can be struck, one per bit: 0x05 strikes actions 0 and
            // 2. The remainder keeps the shift in range for later indices, and the last test holds
            // those at false.
            m_aActions[i].m_bJustStroke = ((a_uBits >> (i % 8)) & 1u) != 0 && i < 8;
            // Cleared on each call, so that an action used up in one frame can count again in the
            // next.
            m_aActions[i].m_bConsumed = false;
        }
    }
};

// Builds the tree with the names the menu looks for. Each combo takes one byte even when its
// window is left out, so the bytes after it keep their place.
oCUIWindow* ComboTree(oSMenuReader& a_rReader)
{
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    auto* pZone = pRoot->CreateChild<oCUINavigableZone>();
    pZone->SetName("LEFT_FRAME");
    for (const oCQ1ComboMenuGs::oSCombo& rCombo : oCQ1ComboMenuGs::Combos)
    {
        // Bit 0 works the other way round from the rest: set, it drops the whole combo, while bits
        // 1 to 4 add a part. So 0x00 gives a bare window, 0x1E one with all four parts and 0x01
        // none.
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
    // Here a set bit adds the part; the right frame itself is always there.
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

void RunComboMenu(oCQ1Game& a_rGame, oSTime& a_rTime, oSMenuReader& a_rReader)
{
    auto* pMenu = oMetaNew<oCQ1ComboMenuGs>();
    // The window is attached by hand before the push, so the menu starts on this tree.
    MenuFuzzCheck(pMenu->GetHolder().AttachWindow(nullptr, ComboTree(a_rReader)));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pMenu));
    oSActions oActionsIn;
    // A menu that finished by itself ends the loop, since the checks below are about a running
    // one.
    for (int iFrame = 0; iFrame < 8 && !a_rReader.AtEnd() && !pMenu->IsFinished(); ++iFrame)
    {
        oSQ1LegacyInterface oLegacy;
        oLegacy.m_uComboFlags = a_rReader.Word();
        oQ1HudFeed::FeedComboMenu(oLegacy);
        // The byte is taken as signed, so the index runs from -128 to 127 and is mostly outside
        // the six combos. The current combo must come out valid all the same.
        pMenu->OnComboFocused(std::int32_t(std::int8_t(a_rReader.Byte())));
        oActionsIn.Fire(a_rReader.Byte());
        pMenu->UpdateNavigation(oActionsIn.m_oActions);
        MenuFuzzCheck(pMenu->GetCurrent() >= 0 && pMenu->GetCurrent() < oCQ1ComboMenuGs::ComboCount);
        for (std::int32_t i = 0; i < oCQ1ComboMenuGs::ComboCount; ++i)
        {
            // Bit i of the flags stands for combo i: with flags 0x05 combos 0 and 2 are unlocked,
            // and the lock windows of 1, 3, 4 and 5 must show. A combo built without its lock only
            // gets the first check.
            MenuFuzzCheck(pMenu->IsUnlocked(i) == (((oLegacy.m_uComboFlags >> i) & 1u) != 0));
            if (const oCUIWindow* pLock = pMenu->GetComboPart(i, "PICTURE_LOCK"))
                MenuFuzzCheck(pLock->IsVisible() != pMenu->IsUnlocked(i));
        }
    }
    // The pointer to the menu isn't used past this point; what is checked afterwards is that no
    // combo menu stays registered as active.
    a_rGame.PopAllStates(a_rTime);
    MenuFuzzCheck(oCQ1ComboMenuGs::GetActive() == nullptr);
}

oCUIWindow* TutorialTree(oSMenuReader& a_rReader)
{
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    auto* pCenter = pRoot->CreateChild<oCUIWindow>();
    pCenter->SetName("CENTER_FRAME");
    // Gives 0 to 8; a tutorial with no category at all is a valid case.
    const std::uint32_t uCategories = a_rReader.Byte() % 9u;
    for (std::uint32_t c = 0; c < uCategories; ++c)
    {
        auto* pCategory = pCenter->CreateChild<oCUIWindow>();
        const std::uint8_t uByte = a_rReader.Byte();
        // The count is the low three bits plus bit 3: 0x07 gives 7 pages, 0x08 gives 1, 0x0F gives
        // 8 and 0x00 an empty category.
        for (std::uint32_t p = 0; p < (uByte & 7u) + ((uByte >> 3) & 1u); ++p)
        {
            auto* pPage = pCategory->CreateChild<oCUIWindow>();
            // The label bits belong to the category's byte, so all pages of one category have the
            // same labels.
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

// Runs the tutorial in browse or pop-up mode. A pop-up category that doesn't exist is a case of
// its own: it skips the range checks in the loop and is settled after it.
void RunTutorial(oCQ1Game& a_rGame, oSTime& a_rTime, oSMenuReader& a_rReader)
{
    auto* pTutorial = oMetaNew<oCQ1TutorialGs>();
    const std::uint8_t uMode = a_rReader.Byte();
    // The mode and the wanted category are set before the push, as the state starts from them.
    pTutorial->m_bBrowseMode = (uMode & 1u) != 0;
    pTutorial->m_bBackPromptAllowed = (uMode & 2u) != 0;
    pTutorial->m_bShowMainBackground = false;
    // A full 32-bit word, so negative and huge categories occur.
    pTutorial->SetTutorialPage(std::int32_t(a_rReader.Word()));
    MenuFuzzCheck(pTutorial->GetHolder().AttachWindow(nullptr, TutorialTree(a_rReader)));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pTutorial));
    // Taken right after the push, before a step can move the category: it tells whether the pop-up
    // started on one that exists.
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
            // Four bits give 0 to 15; an index past the list leaves the button null, and the three
            // handlers must cope with that.
            const std::uint32_t uIndex = uStep & 0x0Fu;
            if (uIndex < pTutorial->GetPageButtons().Count())
                pButton = pTutorial->GetPageButtons()[uIndex]->FindTypedDescendant<oCUIGameButton>("BUTTON");
            pTutorial->OnPageButtonPressed(pButton);
            pTutorial->OnPageButtonHovered(pButton);
            pTutorial->OnPageButtonNormal(pButton);
        }
        else
        {
            // All eight bits go to the actions, but bits 4 and 5 never together, as that pair took
            // the other branch.
            oActionsIn.Fire(uStep);
            pTutorial->UpdateNavigation(oActionsIn.m_oActions);
        }
        // Left out for a finished tutorial and for a pop-up that started on a missing category,
        // where the position needn't be valid.
        if (!pTutorial->IsFinished() && (pTutorial->m_bBrowseMode || bPopupFound))
        {
            // With no categories, or no pages in the category, no index can be in range, so a
            // count of 0 is accepted.
            MenuFuzzCheck(pTutorial->GetCategory() < pTutorial->GetCategoryCount() ||
                          pTutorial->GetCategoryCount() == 0);
            MenuFuzzCheck(pTutorial->GetPage() < pTutorial->GetPageCount(pTutorial->GetCategory()) ||
                          pTutorial->GetPageCount(pTutorial->GetCategory()) == 0);
        }
    }
    // A pop-up without its category must close by itself: one update with no action struck has to
    // be enough. This also covers inputs that ended before the loop made a single step.
    if (!pTutorial->m_bBrowseMode && !bPopupFound && !pTutorial->IsFinished())
    {
        oActionsIn.Fire(0);
        pTutorial->UpdateNavigation(oActionsIn.m_oActions);
        MenuFuzzCheck(pTutorial->IsFinished());
    }
    a_rGame.PopAllStates(a_rTime);
    // The feed's flag outlives the state, so it must be down again once the tutorial is popped.
    MenuFuzzCheck(!oQ1HudFeed::GetFlags().m_bTutorialShown);
}

// A named child of that class when the bit is set (null otherwise).
template <class T = oCUIWindow>
T* Child(oCUIWindow* a_pParent, const char* a_pName, bool a_bPresent = true)
{
    // A null parent gives a null child, so leaving out a window leaves out everything meant to go
    // below it, and the builders can nest calls without testing each result.
    if (!a_pParent || !a_bPresent)
        return nullptr;
    T* pChild = a_pParent->CreateChild<T>();
    pChild->SetName(a_pName);
    return pChild;
}

// A set bit leaves a part out here, so zero bytes, also those past the end of the input, build the
// complete panel. The four bytes are read even if the panel is absent, which keeps the second
// panel's bytes in place.
void AddStatsPanel(oCUIWindow* a_pRoot, const char* a_pName, oSMenuReader& a_rReader)
{
    const std::uint8_t uParts = a_rReader.Byte();
    oCUIWindow* pPanel = Child(a_pRoot, a_pName, (uParts & 1u) == 0);
    oCUIWindow* pTitleFrame = Child(pPanel, "TITLE_FRAME", (uParts & 2u) == 0);
    // Two windows of the same name, one inside the other: the outer TITLE is a plain window, the
    // inner one the label.
    Child<oCUILabel>(Child(pTitleFrame, "TITLE"), "TITLE");
    Child<oCUILabel>(pTitleFrame, "NO_STEP", (uParts & 4u) == 0);
    Child<oCUILabel>(pPanel, "LAUREL_FOUND_NB");
    Child<oCUILabel>(pPanel, "LAUREL_FOUND_MAX", (uParts & 8u) == 0);
    Child(pPanel, "NOTIFICATION", (uParts & 16u) == 0);
    oCUIWindow* pChallenges = Child(pPanel, "CHALLENGE_FRAME");
    static constexpr const char* apNames[3] = {"CHALLENGE_1", "CHALLENGE_2", "CHALLENGE_3"};
    static constexpr const char* apParts[7] = {"CHALLENGE_UNDISCOVERED", "CUP_BRONZE", "CUP_SILVER", "CUP_GOLD",
                                               "ICON_PARKOUR", "ICON_ATTACK", "CHALLENGE_TITLE"};
    for (const char* pName : apNames)
    {
        // Bit 7 drops the whole challenge and bits 0 to 5 the first six parts in the order of
        // apParts: 0x08 leaves out CUP_GOLD only. The title has no bit of its own.
        const std::uint8_t uChallenge = a_rReader.Byte();
        oCUIWindow* pChallenge = Child(pChallenges, pName, (uChallenge & 0x80u) == 0);
        for (std::uint32_t i = 0; i < 6; ++i)
            Child(pChallenge, apParts[i], ((uChallenge >> i) & 1u) == 0);
        Child<oCUILabel>(pChallenge, apParts[6]);
    }
}

void RunLevelSelector(oCQ1Game& a_rGame, oSTime& a_rTime, oSMenuReader& a_rReader)
{
    // The selector keeps this scene's address, so the scene must outlive it; the states are popped
    // before the function returns.
    oCQ1GameScene oScene;
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    AddStatsPanel(pRoot, "LEVELSTATS_FRAME", a_rReader);
    AddStatsPanel(pRoot, "LEVELSTATS_FRAME_ROME", a_rReader);
    Child(pRoot, "MENU_PAUSE_INPUT", (a_rReader.Byte() & 1u) == 0);
    pRoot->SetVisible(true, true);
    auto* pSelector = oMetaNew<oCQ1LevelSelectorGs>();
    pSelector->m_pGameScene = &oScene;
    MenuFuzzCheck(pSelector->GetHolder().AttachWindow(nullptr, pRoot));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pSelector));
    static constexpr const char* apCups[4] = {"CHALLENGE_UNDISCOVERED", "CUP_BRONZE", "CUP_SILVER", "CUP_GOLD"};
    for (int iFrame = 0; iFrame < 8 && !a_rReader.AtEnd() && !pSelector->IsFinished(); ++iFrame)
    {
        // Bit 0 chooses where the record comes from, and bit 1 is the pause key for this frame.
        const std::uint8_t uKind = a_rReader.Byte();
        oSQ1LevelSelectorRecord oRecord;
        if (uKind & 1u)
        {
            CKGrpMap oMap;
            oMap.m_u32MapWord = a_rReader.Word();
            oMap.m_u8MapFlags = a_rReader.Byte();
            for (std::uint32_t& ruVariable : oMap.m_au32Variables)
                ruVariable = a_rReader.Byte() & 0x80u ? a_rReader.Word() : a_rReader.Byte();
            oQ1LegacyInterface::ReadMap(oMap, oRecord);
        }
        else
        {
            // Written straight, the step and the laurel counts can be any 32-bit value, negative
            // ones included, without passing through ReadMap.
            oRecord.m_uMapWord = a_rReader.Word();
            oRecord.m_uMapFlags = a_rReader.Byte();
            oRecord.m_iStep = std::int32_t(a_rReader.Word());
            oRecord.m_iLaurelsFound = std::int32_t(a_rReader.Word());
            oRecord.m_iLaurelsAvailable = std::int32_t(a_rReader.Word());
        }
        // The remainders keep the first argument within 0 to 9 and the second within 0 to 3; the
        // third is any byte.
        oScene.GetSteles().SetMedal(a_rReader.Byte() % 10u, a_rReader.Byte() % 4u, a_rReader.Byte());
        oQ1HudFeed::FeedLevelSelector(oRecord);
        pSelector->UpdatePanels((uKind & 2u) != 0);
        // The pause key may end the selector or put another state above it. The checks below only
        // hold for a selector that is still in front, so the run stops here.
        if (pSelector->IsFinished() || a_rGame.GetTopState() != pSelector)
            break;
        pSelector->UpdatePanels(false);
        MenuFuzzCheck(pSelector->m_iLevelIndex >= 0 && pSelector->m_iLevelIndex <= 5);
        // A hidden selector has no panel or cup to judge, so the frame ends early.
        if (pSelector->m_bHidden)
            continue;
        const oCQ1LevelSelectorGs::oSPanel& rPanel = pSelector->GetPanel(pSelector->m_bRomeLevel);
        if (rPanel.m_pPanel)
            MenuFuzzCheck(rPanel.m_pPanel->IsVisible());
        // Two challenges are checked on the Rome panel and three on the other.
        for (std::int32_t i = 0; i < (pSelector->m_bRomeLevel ? 2 : 3); ++i)
        {
            const oCUIWindow* pChallenge = rPanel.m_apChallenges[i];
            std::uint32_t uShown = 0;
            // Stays true only if the challenge and all four of its windows were built. Then
            // exactly one must show; otherwise none is fine too, as the one due may be missing:
            // with CUP_GOLD left out, a gold medal can leave the count at 0.
            bool bAll = pChallenge != nullptr;
            for (const char* pCup : apCups)
            {
                const oCUIWindow* pWindow = pChallenge ? pChallenge->FindDescendant(pCup) : nullptr;
                bAll = bAll && pWindow;
                uShown += pWindow && pWindow->IsVisible() ? 1u : 0u;
            }
            MenuFuzzCheck(uShown <= 1u && (!bAll || uShown == 1u));
        }
    }
    a_rGame.PopAllStates(a_rTime);
    MenuFuzzCheck(oCQ1LevelSelectorGs::GetActive() == nullptr);
}

oCUIWindow* CollectionTree(oSMenuReader& a_rReader)
{
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    const std::uint32_t uParts = a_rReader.Word();
    // As in Child's other uses a clear bit means present, so a zero word builds the whole tree.
    // One bit governs all parts made by the same line: bit 2 drops the label of both categories.
    const auto Bit = [uParts](std::uint32_t a_uBit) { return ((uParts >> a_uBit) & 1u) == 0; };
    oCUIWindow* pFix = Child(pRoot, "FIX_FRAME");
    auto* pCategories = Child<oCUINavigableZone>(pFix, "CATEGORIES_FRAME", Bit(0));
    for (const char* pName : {"CATEG_0_BUTTON", "CATEG_1_BUTTON"})
    {
        auto* pCategory = Child<oCUINavigable>(pCategories, pName, Bit(1));
        Child<oCUILabel>(pCategory, "LABEL", Bit(2));
        Child<oCUIPicture>(pCategory, "BG", Bit(3));
        Child(pCategory, "BG_SHADOW");
        Child<oCUIGameButton>(pCategory, "BUTTON", Bit(4));
    }
    auto* pSkins = Child<oCUINavigableZone>(pFix, "SKIN_PANEL", Bit(5));
    for (const char* pHeroName : {"TORVIK_SKIN_FRAME", "GRUMBO_SKIN_FRAME"})
    {
        oCUIWindow* pHero = Child(pSkins, pHeroName, Bit(6));
        // The first letter of the frame's name picks the matching navigable, so a new hero name in
        // this list would need its own case.
        auto* pNavigable = Child<oCUINavigable>(pHero, pHeroName[0] == 'T' ? "TORVIK_NAVIGABLE" : "GRUMBO_NAVIGABLE");
        Child<oCUIGameButton>(pNavigable, "MAIN_BUTTON", Bit(7));
        for (const char* pSkinName : {"SKIN_0", "SKIN_1", "SKIN_2", "SKIN_3"})
        {
            oCUIWindow* pSkin = Child(pHero, pSkinName, Bit(8));
            Child<oCUIPicture>(pSkin, "PREVIEW_AVAILABLE", Bit(9));
            Child<oCUIPicture>(pSkin, "PREVIEW_NOT_AVAILABLE");
            Child<oCUILabel>(pSkin, "TITLE", Bit(10));
            Child<oCUIPicture>(pSkin, "TITLE_BG");
        }
        oCUIWindow* pLaurels = Child(pHero, "LAUREL_FRAME", Bit(11));
        Child<oCUILabel>(pLaurels, "TITLE");
        Child<oCUILabel>(pLaurels, "LAUREL_FOUND_NB", Bit(12));
        for (const char* pSide : {"DOWN", "UP"})
        {
            // The arrow's indicator is likewise picked by the first letter, D or U.
            oCUIWindow* pArrow = Child(pHero, pSide, Bit(13));
            Child<oCUIPicture>(pArrow, pSide[0] == 'D' ? "DOWN_INDICATOR" : "UP_INDICATOR");
            Child<oCUIGameButton>(pArrow, "BUTTON", Bit(14));
        }
    }
    oCUIWindow* pGallery = Child(pFix, "GALERIE_PANEL", Bit(15));
    Child<oCUILabel>(pGallery, "PICTURE_NAME_LABEL");
    for (const char* pCounter : {"PICTURE_NUMBER", "PICTURE_COMPLETION", "PRICE_PANEL"})
    {
        oCUIWindow* pFrame = Child(pGallery, pCounter, Bit(16));
        Child<oCUILabel>(pFrame, "NB_LABEL");
        Child<oCUILabel>(pFrame, "NB_MAX_LABEL", Bit(17));
    }
    oCUIWindow* pPictures = Child(pGallery, "PICTURE_FRAME", Bit(18));
    for (std::uint32_t p = 0; p < 11; ++p)
    {
        // The names count from 1 to 11 while p counts from 0. Four bits are shared out in turn:
        // bit 19 governs PICTURE_1, PICTURE_5 and PICTURE_9.
        oCUIWindow* pPicture = Child(pPictures, ("PICTURE_" + std::to_string(p + 1)).c_str(), Bit(19 + p % 4));
        for (const char* pPiece : {"1", "2", "3", "4", "PICT_FINAL"})
            Child<oCUIPicture>(pPicture, pPiece, Bit(23));
    }
    Child<oCUIGameButton>(pGallery, "LEFT_BUTTON", Bit(24));
    Child<oCUIGameButton>(pGallery, "RIGHT_BUTTON", Bit(25));
    for (const char* pBar : {"BOTTOM_FRAME_SKIN", "BOTTOM_FRAME_GALLERY"})
    {
        oCUIWindow* pBottom = Child(pRoot, pBar, Bit(26));
        // Nested so that a prompt that was left out takes its button with it.
        for (const char* pPrompt : {"BACK_INPUT", "SELECT_INPUT"})
            Child<oCUIGameButton>(Child(pBottom, pPrompt, Bit(27)), "BUTTON");
    }
    pRoot->SetVisible(true, true);
    return pRoot;
}

void RunCollection(oCQ1Game& a_rGame, oSTime& a_rTime, oSMenuReader& a_rReader)
{
    std::uint32_t uSkins = a_rReader.Byte();
    // The lambdas capture nothing and reach uSkins through the user pointer, which is the address
    // of a local. The link must therefore be emptied before this function returns.
    oCQ1CollectionGs::GetLegacySkins() = {&uSkins, [](void* a_pUser) { return *static_cast<std::uint32_t*>(a_pUser); },
                                          [](void* a_pUser, std::int32_t a_iHero, std::int32_t a_iSkin)
                                          {
                                              auto* puSkins = static_cast<std::uint32_t*>(a_pUser);
                                              *puSkins = oQ1HudFeed::SetHeroSkin(*puSkins, a_iHero, a_iSkin);
                                          }};
    auto* pMenu = oMetaNew<oCQ1CollectionGs>();
    pMenu->m_bShowMainBackground = false;
    MenuFuzzCheck(pMenu->GetHolder().AttachWindow(nullptr, CollectionTree(a_rReader)));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pMenu));
    CKHkInterfaceGallery oGallery;
    for (std::uint32_t& ruPrice : oGallery.m_au32PicturePrices)
        ruPrice = a_rReader.Byte();
    oSActions oActionsIn;
    for (int iFrame = 0; iFrame < 8 && !a_rReader.AtEnd() && !pMenu->IsFinished(); ++iFrame)
    {
        const std::uint8_t uKind = a_rReader.Byte();
        oSQ1CollectionRecord oRecord;
        // Any byte, so the gallery can name a picture far past the eleven that exist.
        oGallery.m_u8Picture = a_rReader.Byte();
        oGallery.m_u8Variant = a_rReader.Byte();
        oGetGameLayerGalleryDialog().SetCurrentGallery(uKind & 1u ? &oGallery : nullptr);
        // Bit 1 has the record read from the gallery, or from nothing at all when bit 0 is clear;
        // otherwise the figures are written straight.
        if (uKind & 2u)
            oQ1LegacyInterface::ReadCollection(nullptr, uKind & 1u ? &oGallery : nullptr, oRecord);
        else
        {
            oRecord.m_bHasSkins = true;
            for (auto& rHero : oRecord.m_aSkins)
                for (oSQ1CollectionRecord::oSSkin& rSkin : rHero)
                    rSkin = {(a_rReader.Byte() & 1u) != 0, std::int32_t(std::int8_t(a_rReader.Byte())),
                             std::int32_t(a_rReader.Word()), std::int32_t(a_rReader.Word())};
            oRecord.m_bHasGallery = true;
            oRecord.m_iPicture = std::int32_t(std::int8_t(a_rReader.Byte()));
            oRecord.m_iPieces = std::int32_t(std::int8_t(a_rReader.Byte()));
            oRecord.m_uPrice = a_rReader.Word();
            oRecord.m_uLaurels = a_rReader.Word();
        }
        oSQ1LegacyInterface oLegacy;
        for (std::uint8_t& ruByte : oLegacy.m_auProgress)
            ruByte = a_rReader.Byte();
        oQ1HudFeed::FeedCollection(oRecord, oLegacy);
        // The bits come in pairs of a step and its direction or target: 0 and 1 for the skin, 3
        // and 4 for the category, 5 and 6 for the picture. Bit 2 focuses a hero by a signed byte.
        const std::uint8_t uSteps = a_rReader.Byte();
        if (uSteps & 1u)
            pMenu->StepSkin((uSteps & 2u) != 0);
        if (uSteps & 4u)
            pMenu->OnHeroFocused(std::int32_t(std::int8_t(a_rReader.Byte())));
        // The category or its button may have been left out of the tree. The element is tested
        // before the search below it, and a dynamic_cast of null is null, so the handler then gets
        // a null button.
        if (uSteps & 8u)
            pMenu->OnCategoryPressed(dynamic_cast<oCUIGameButton*>(
                pMenu->FindElement(uSteps & 16u ? "CATEG_1_BUTTON" : "CATEG_0_BUTTON")
                    ? pMenu->FindElement(uSteps & 16u ? "CATEG_1_BUTTON" : "CATEG_0_BUTTON")->FindDescendant("BUTTON")
                    : nullptr));
        if (uSteps & 32u)
            (uSteps & 64u) ? pMenu->OnNextPicture(nullptr) : pMenu->OnPreviousPicture(nullptr);
        // A picture step must bring the published gallery's picture into 0 to 10, whatever byte it
        // held. Without a step the fuzzed byte may still be out of range, so it isn't checked.
        if (uKind & 1u)
            MenuFuzzCheck(oGallery.m_u8Picture <= 10 || (uSteps & 32u) == 0);
        oActionsIn.Fire(a_rReader.Byte());
        // The pictures show by the gallery's figures once the gallery was
        // drawn (the tree's start shows them all).
        const bool bGalleryShown = a_rGame.GetTopState() == pMenu && pMenu->GetCategory() == 1;
        // A handler above may have put another state on top; the menu is updated only while it is
        // in front.
        if (a_rGame.GetTopState() == pMenu)
            pMenu->UpdateWithActions(oActionsIn.m_oActions);
        MenuFuzzCheck(pMenu->GetCategory() == 0 || pMenu->GetCategory() == 1);
        MenuFuzzCheck(pMenu->GetSelectedHero() == 0 || pMenu->GetSelectedHero() == 1);
        for (std::int32_t h = 0; h < 2; ++h)
            MenuFuzzCheck(pMenu->GetSelectedSkin(h) >= 0 && pMenu->GetSelectedSkin(h) <= 3);
        std::uint32_t uShown = 0;
        // A picture left out of the tree isn't found and counts as not shown.
        for (std::uint32_t p = 0; p < 11; ++p)
            if (const oCUIWindow* pPicture = pMenu->FindElement(("PICTURE_" + std::to_string(p + 1)).c_str()))
                uShown += pPicture->IsVisible() ? 1u : 0u;
        MenuFuzzCheck(!bGalleryShown || uShown <= 1u);
    }
    // The dialog may still hold the address of the local gallery, so it is cleared before that
    // goes out of scope.
    oGetGameLayerGalleryDialog().Clear();
    a_rGame.PopAllStates(a_rTime);
    oCQ1CollectionGs::GetLegacySkins() = {};
    MenuFuzzCheck(oCQ1CollectionGs::GetActive() == nullptr);
}
// Here a set bit adds a part, unlike in the collection's tree: a zero byte leaves only the two
// empty frames.
oCUIWindow* ShopTree(oSMenuReader& a_rReader)
{
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    const std::uint8_t uParts = a_rReader.Byte();
    auto* pLeft = pRoot->CreateChild<oCUIWindow>();
    pLeft->SetName("LEFT_CONTENT_FRAME");
    if (uParts & 1u)
    {
        auto* pPanel = pLeft->CreateChild<oCUIWindow>();
        pPanel->SetName("ITEMS_LIST_FRAME");
        pPanel->SetSize(300, 400);
        // The zone goes inside the list panel, so bit 1 has no effect without bit 0.
        if (uParts & 2u)
            pPanel->CreateChild<oCUINavigableZone>()->SetName("NAVIGATION_ZONE");
    }
    auto* pRight = pRoot->CreateChild<oCUIWindow>();
    pRight->SetName("RIGHT_FRAME");
    if (uParts & 4u)
        pRight->CreateChild<oCUILabel>()->SetName("TITLE_LABEL");
    if (uParts & 8u)
        pRight->CreateChild<oCUILabel>()->SetName("PRICE_LABEL");
    if (uParts & 16u)
        pRight->CreateChild<oCUILabel>()->SetName("COMBO_INPUT");
    if (uParts & 32u)
    {
        auto* pList = pRoot->CreateChild<oCUIWindow>();
        pList->SetName("DESCRIPTION_LIST");
        // Kinds may share a description, so one window is made per distinct name; without the
        // search the list would hold duplicates.
        for (const oCQ1ShopMenuGs::oSKind& rKind : oCQ1ShopMenuGs::Kinds)
            if (!pList->FindChild(rKind.m_pDescription))
                pList->CreateChild<oCUIWindow>()->SetName(rKind.m_pDescription);
    }
    pRoot->SetVisible(true, true);
    return pRoot;
}

// Neither the count nor the cursor is held to the table's size: a count of 255 and a cursor past
// the end both reach the menu.
void ShopFillLegacy(CKHkTorvikShop& a_rShop, oSMenuReader& a_rReader)
{
    a_rShop.m_u8ItemCount = a_rReader.Byte();
    a_rShop.m_u8Cursor = a_rReader.Byte();
    for (std::int8_t& riItem : a_rShop.m_ai8Items)
        riItem = std::int8_t(a_rReader.Byte());
}

// Runs the menu on a local shop and template whose addresses it is given, so both must live until
// the states are popped.
void RunShop(oCQ1Game& a_rGame, oSTime& a_rTime, oSMenuReader& a_rReader)
{
    CKHkTorvikShop oShop;
    ShopFillLegacy(oShop, a_rReader);
    for (std::int32_t& riText : oShop.m_aiItemTexts)
        riText = std::int32_t(a_rReader.Word());
    for (std::int32_t& riPrice : oShop.m_aiPrices)
        riPrice = std::int32_t(a_rReader.Word());
    // The row template.
    oC2dElementDesc oTemplate;
    oTemplate.m_sName = oCString("SHOP_ELEMENT_TEMPLATE");
    const std::uint8_t uRow = a_rReader.Byte();
    // The row is either a navigable child of the template or the template itself; the parts below
    // are added to whichever it is.
    oC2dElementDesc* pRow = (uRow & 1u) ? oTemplate.AddNewChild(oCUINavigableDesc::GetStaticMetaClass()) : &oTemplate;
    if (uRow & 2u)
        pRow->AddNewChild(oCUIGameButtonDesc::GetStaticMetaClass())->m_sName = oCString("BUTTON");
    if (uRow & 4u)
        pRow->AddNewChild(oC2dLabelDesc::GetStaticMetaClass())->m_sName = oCString("TITLE_LABEL");
    if (uRow & 8u)
        pRow->AddNewChild(oC2dLabelDesc::GetStaticMetaClass())->m_sName = oCString("PRICE_LABEL");
    if (uRow & 16u)
        pRow->AddNewChild(oC2dPictureDesc::GetStaticMetaClass())->m_sName = oCString("MAIN_BG");
    auto* pMenu = oMetaNew<oCQ1ShopMenuGs>();
    // Bit 5 gives the menu no shop and bit 6 no template, so it must also start with either
    // missing.
    pMenu->m_pShop = (uRow & 32u) ? nullptr : &oShop;
    // With bit 0 the menu gets the navigable child directly, not the element around it.
    pMenu->m_pAttachedTemplate = (uRow & 64u) ? nullptr : ((uRow & 1u) ? pRow : &oTemplate);
    MenuFuzzCheck(pMenu->GetHolder().AttachWindow(nullptr, ShopTree(a_rReader)));
    MenuFuzzCheck(a_rGame.PushState(a_rTime, pMenu));
    // Holds after the push and after each Follow: the row at place i has index i and, if it has a
    // window, the name ELEM_i. A selected row must lie inside the list; having none selected is
    // accepted.
    const auto CheckRows = [&]
    {
        const auto& rvpElements = pMenu->GetElements();
        MenuFuzzCheck(rvpElements.Count() <= std::uint32_t(CKHkTorvikShop::ItemCount));
        for (std::uint32_t i = 0; i < rvpElements.Count(); ++i)
        {
            MenuFuzzCheck(rvpElements[i]->m_iIndex == std::int32_t(i));
            if (rvpElements[i]->m_pRootWindow)
                MenuFuzzCheck(rvpElements[i]->m_pRootWindow->GetName() == ("ELEM_" + std::to_string(i)).c_str());
        }
        if (const oCQ1ShopMenuElementGameUi* pSelected = pMenu->GetSelectedElement())
            MenuFuzzCheck(pSelected->m_iIndex >= 0 && std::uint32_t(pSelected->m_iIndex) < rvpElements.Count());
    };
    CheckRows();
    for (int iFrame = 0; iFrame < 8 && !a_rReader.AtEnd() && !pMenu->IsFinished(); ++iFrame)
    {
        // Bit 0 refills the shop and shuts out the purchase of bit 1; bit 2 moves the cursor
        // afterwards, so it also overrides the cursor of a refill.
        const std::uint8_t uStep = a_rReader.Byte();
        if (uStep & 1u)
            ShopFillLegacy(oShop, a_rReader);
        else if (uStep & 2u)
        {
            // A purchase: the cursor's entry leaves the legacy list.
            if (oShop.m_u8ItemCount > 0)
                --oShop.m_u8ItemCount;
        }
        if (uStep & 4u)
            oShop.m_u8Cursor = a_rReader.Byte();
        // False when a handler ended the menu: nothing of it is touched then.
        if (!pMenu->Follow((uStep & 8u) != 0, std::int32_t(a_rReader.Word())))
            break;
        CheckRows();
        if (uStep & 16u)
            oQ1HudFeed::NotifyShop();
        // The menu may have finished by now, and a finished one isn't updated.
        if (!pMenu->IsFinished())
            pMenu->Update(a_rTime);
    }
    a_rGame.PopAllStates(a_rTime);
    MenuFuzzCheck(oCQ1ShopMenuGs::GetActive() == nullptr);
    // These requests are static and would carry over to the next input, whose result must depend
    // on its own bytes alone.
    CKHkTorvikShop::s_bBuyRequest = CKHkTorvikShop::s_bCancelRequest = false;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Sorted first, then run: the menus made later by oMetaNew come after both.
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1024)
        return 0;
    oSMenuReader oReader{a_pData, a_uSize};
    // A new game for each input, so no state is left on its stack from an earlier one.
    oCQ1Game oGame;
    oSTime oTime;
    // Bit 0 alone chooses the combo menu; otherwise bits 1 and 2 decide: 2 gives the level
    // selector, 4 the collection, 6 the shop and 0 the tutorial. Higher bits are ignored, so 8 is
    // the tutorial as well, and so is an empty input.
    const std::uint8_t uMenu = oReader.Byte();
    if (uMenu & 1u)
        RunComboMenu(oGame, oTime, oReader);
    else if (((uMenu >> 1) & 3u) == 1u)
        RunLevelSelector(oGame, oTime, oReader);
    else if (((uMenu >> 1) & 3u) == 2u)
        RunCollection(oGame, oTime, oReader);
    else if (((uMenu >> 1) & 3u) == 3u)
        RunShop(oGame, oTime, oReader);
    else
        RunTutorial(oGame, oTime, oReader);
    return 0;
}

#undef MenuFuzzCheck
