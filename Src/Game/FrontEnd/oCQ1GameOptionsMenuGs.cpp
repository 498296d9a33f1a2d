/*
 * Runs the options menu: four tabbed categories whose entries edit the settings profile in place
 * through pointers to its fields. Enter loads the window, builds the tabs and then the entries of
 * each category; AddEntry registers each entry with a set of change bits. When an entry changes,
 * OnEntryChanged reads those bits to apply the setting and to raise the dirty, restart and voice
 * flags. UpdateNavigation turns the input into tab changes, presses, resets and the request to
 * leave. Leave unhooks the callbacks, drops the window and saves the settings if they are dirty.
 */
#include "Game/FrontEnd/oCQ1GameOptionsMenuGs.h"

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Game/World/oSQ1InputIcons.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/Module/oCOptionsMenuKeyBindingElementGameUi.h"
#include "Engine/Input/oInputMode.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCOptionsMenuLanguageElementGameUi.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/Game/oFModOptionsMenuAudioDriverElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuDisplayResolutionElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuDisplayScreenElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuRatioElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuToggleElementGameUi.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"
#include "Platform/Window/oPlatformDisplay.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1GameOptionsMenuGs, oCQ1GameOptionsMenuGs::ClassId, oCGameOptionsMenuGs,
                            oEMetaRoute::Virtual)

namespace
{
constexpr std::uint32_t OptionsMenuLayerIndex = 2;
const oCColor OptionsWhite{1.0f, 1.0f, 1.0f, 1.0f};
const oCColor OptionsBlack{0.0f, 0.0f, 0.0f, 1.0f};
const oCColor OptionsGrey{0.5f, 0.5f, 0.5f, 1.0f};
const oCColor OptionsDarkGrey{0.17f, 0.17f, 0.17f, 1.0f};
const char* const OptionsToggleLevel = "Menus\\OptionMenuToggleElementUiDesc.level.ot";
const char* const OptionsGaugeLevel = "Menus\\OptionMenuGaugeElementUiDesc.level.ot";
const char* const OptionsStringLevel = "Menus\\OptionMenuStringElementUiDesc.level.ot";
const char* const OptionsKeyBindingLevel = "Menus\\OptionMenuKeyBindingElementUiDesc.level.ot";
// Names of HUD effects, which RestartHudEffect looks up by their text; a name the HUD does not
// have plays nothing.
const char* const ToggleFeedback = "OPTION_TOGGLE_PRESS";
const char* const ListFeedback = "OPTION_LIST_CHANGED";
const char* const RatioFeedback = "OPTION_RATIO_CHANGED";
const char* const KeyFeedback = "OPTION_KEYBINDING_CHANGED";

// Common-text keys of the entries' titles and messages.
enum ETextKey : std::uint32_t
{
    // The numbers are passed to GetCommonText and GetCommonTextKey, so changing one shows another
    // text.
    TextNeedRebootTitle = 14,
    TextNeedRebootDesc = 15,
    TextSfx = 21,
    TextMusic = 22,
    TextSpeech = 23,
    TextWindowed = 24,
    TextVSync = 25,
    TextDisplayScreen = 26,
    TextResolution = 27,
    TextDefault = 32,
    TextGamma = 37,
    TextBloom = 39,
    TextAmbientOcclusion = 40,
    TextLanguage = 43,
    TextVoiceLanguage = 44,
    TextAudioOutput = 45,
    TextNewMusic = 46,
    TextNewAnim = 47,
    TextNewSfx = 48,
    TextAutoSave = 52,
    TextSpeedRunTimer = 53,
    TextBlackStrips = 54,
    TextVibrationForce = 55,
    TextInvertX = 56,
    TextInvertY = 57,
    TextTransitionSfx = 58,
};

// The default answer behind s_pfnIsPlatformLanguage: with false, the text language stays a choice
// of this menu.
bool PlatformGivesNoLanguage()
{
    return false;
}

oCResourceRef OptionsUiLevel(const char* a_pPath)
{
    return oCResourceRef(oSStringRef("Ui"), oSStringRef(a_pPath), nullptr);
}

// A picture takes the colour as its tint, any other window as its text colour. Null is ignored, so
// callers can pass the result of an element search without checking it.
void OptionsSetColor(oCUIWindow* a_pWindow, const oCColor& a_rColor)
{
    if (!a_pWindow)
        return;
    if (auto* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow))
        pPicture->m_oTint = a_rColor;
    else
        a_pWindow->SetTextColor(a_rColor);
}

// An entry's arrow draws its text in the colour of its button state, not
// in the window's text colour: every state takes the entry's text colour,
// the disabled one at half opacity (an arrow that cannot move stays
// readable on the focused entry's white as on the others' black).
void OptionsSetArrowColor(oCUIGameButton* a_pArrow, const oCColor& a_rColor)
{
    if (!a_pArrow)
        return;
    for (oCColor& rColor : a_pArrow->m_aoTextColors)
        rColor = a_rColor;
    // Has to follow the loop, which gives the disabled state the full opacity too. An entry colour
    // with alpha 1.0 leaves the disabled arrow at 0.5.
    a_pArrow->m_aoTextColors[oCUIGameButton::Disabled].m_fA = a_rColor.m_fA * 0.5f;
}

void OptionsShowNow(oCUIWindow* a_pWindow, bool a_bShow)
{
    if (a_pWindow)
        a_pWindow->SetVisible(a_bShow, true);
}

void OptionsFadeIn(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return;
    // Hidden at once first, so that the fade starts from nothing even when the window was already
    // showing.
    a_pWindow->SetVisible(false, true);
    a_pWindow->SetVisible(true, false);
}
} // namespace

// Can be replaced from outside. The places that call it test the pointer first, and a null one
// counts as the answer false.
bool (*oCQ1GameOptionsMenuGs::s_pfnIsPlatformLanguage)() = &PlatformGivesNoLanguage;
// Stands in for the profile in Enter when the scene has no saves context of the expected class.
oCQ1SettingsProfile* oCQ1GameOptionsMenuGs::s_pTestProfile = nullptr;

oCQ1GameOptionsMenuGs::oCQ1GameOptionsMenuGs() = default;

oCQ1GameOptionsMenuGs::~oCQ1GameOptionsMenuGs()
{
    // The icon tracker holds a plain pointer to this menu. If the menu is destroyed without a
    // Leave, this keeps the next icon set change from calling into a dead object.
    ListenToIconSets(false);
}

// Gives an empty text when the game is not an oCQ1Game. The restart mark is a star at the end, so
// "Resolution" becomes "Resolution*".
oCString oCQ1GameOptionsMenuGs::Title(std::uint32_t a_uKey, bool a_bRestartMark) const
{
    auto* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    oCString sTitle = pGame ? pGame->GetCommonText(a_uKey) : oCString();
    if (a_bRestartMark)
        sTitle = oCString(oSStringRef(std::string(sTitle.GetText()) + "*"));
    return sTitle;
}

// Goes through two lists: the position within the category gives an index into m_vEntries, which
// holds the entries of all categories in the order they were built. Category 3 is built first, so
// with its five toggles loaded the first entry of category 0 has index 5. A category or position
// out of range gives null.
oCOptionsMenuElementGameUi* oCQ1GameOptionsMenuGs::GetEntryElement(std::int32_t a_iCategory,
                                                                   std::int32_t a_iIndex) const
{
    if (a_iCategory < 0 || a_iCategory >= CategoryCount || a_iIndex < 0 ||
        std::uint32_t(a_iIndex) >= m_aCategories[a_iCategory].m_viEntries.Count())
        return nullptr;
    return m_vEntries[std::uint32_t(m_aCategories[a_iCategory].m_viEntries[std::uint32_t(a_iIndex)])].m_pElement;
}

// The frame may be the navigation zone itself or merely contain it. Null when there is neither,
// and the callers check for that.
oCUINavigableZone* oCQ1GameOptionsMenuGs::CategoriesZone() const
{
    auto* pZone = dynamic_cast<oCUINavigableZone*>(m_pCategoriesFrame);
    if (!pZone && m_pCategoriesFrame)
        pZone = m_pCategoriesFrame->FindDescendantOfClass<oCUINavigableZone>();
    return pZone;
}

void oCQ1GameOptionsMenuGs::Enter(const oSTime& a_rTime)
{
    SetCursorMode(0);
    oCGameOptionsMenuGs::Enter(a_rTime);
    oIGame* pGame = GetGame();
    auto* pSaves = m_pGameScene ? dynamic_cast<oCQ1SavesSceneContext*>(m_pGameScene->GetSavesContext()) : nullptr;
    // May be null. The menu then still opens with its tabs, but BuildCategory adds no entries and
    // ResetCategory does nothing.
    m_pProfile = pSaves ? pSaves->GetQ1Settings() : s_pTestProfile;
    const oQ1Menu::oSNavigationActions oActions = oQ1Menu::oSNavigationActions::FromBridge();
    m_pPreviousAction = oActions.m_apActions[oQ1Menu::oSNavigationActions::Left];
    m_pNextAction = oActions.m_apActions[oQ1Menu::oSNavigationActions::Right];
    // A window that is already attached is kept and not loaded a second time.
    if (!m_oHolder.GetRootWindow() && pGame && m_pGameScene)
    {
        oCUIWindow* pLayer = oQ1Menu::MenuLayer(pGame, OptionsMenuLayerIndex);
        const oCIntRect oRect = oQ1Menu::MenuScreenRect(pGame);
        m_oHolder.LoadWindowDesc(m_pGameScene, OptionsUiLevel("Menus\\OptionMenuUiDesc.level.ot"), pLayer, oRect);
    }
    // These flags belong to one visit. A leave request left over from an earlier one would close
    // the menu at its first update.
    m_bLeaveRequested = m_bRestartMessageShown = false;
    m_bDirty = m_bRestartNeeded = m_bVoiceLanguageChanged = false;
    BuildTabs();
    // This order decides the indices in m_vEntries, not what is shown first: BuildTabs has already
    // chosen category 0. Code that needs an entry of a category should go through m_viEntries and
    // not assume that the indices follow the category numbers.
    for (std::int32_t iCategory : {3, 0, 1, 2})
    {
        m_iBuildingCategory = iCategory;
        BuildCategory(iCategory);
    }
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_oPrompts.Init(pRoot);
    // The back prompt gets the address of the flag that the cancel action also sets, so both ways
    // out go through the same check for a restart at the top of UpdateNavigation.
    m_oPrompts.BindBack(&m_bLeaveRequested);
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnSelectPressed>(this));
    m_pResetFrame = oQ1Menu::FindMenuElement(pRoot, "OTHER_INPUT");
    m_pResetButton = m_pResetFrame ? m_pResetFrame->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
    if (m_pResetButton)
        m_pResetButton->AddClickDelegate(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnResetPressed>(this));
    oQ1Menu::SetupTitleFrame(m_pTitleFrame, pRoot, true);
    // From here on OnZoneFocus takes the shown category instead of the one being built.
    m_iBuildingCategory = BuiltAll;
    OptionsFadeIn(oQ1Menu::FindMenuElement(pRoot, "CONTENT_FRAME"));
    oCUIWindow* pBlack = oQ1Menu::FindMenuElement(pRoot, "BLACK");
    // Outside the game the black element fades in with the content; in game it is hidden at once
    // and the menu background is set up instead.
    if (!m_bInGame)
        OptionsFadeIn(pBlack);
    else
    {
        oCTResourceRef<oCTexture> rBackground;
        oQ1Menu::ShowMenuBackground(pRoot, "MAIN_BG", rBackground);
        OptionsShowNow(pBlack, false);
    }
    m_pNeedRebootTitle = oQ1Menu::FindMenuElement(pRoot, "NEED_REBOOT_TITLE");
    // Categories 0 and 2 hold the entries that carry ChangeRestart: the text language in 0, the
    // windowed mode, the screen and the resolution in 2. SelectCategory uses the same test.
    OptionsShowNow(m_pNeedRebootTitle, m_iCategory == 0 || m_iCategory == 2);
    // The current icon set's device, and every change of it from now on.
    // Without a tracker (or before it has a current set) the input's mode
    // stands for it: the keyboard's bindings in mouse mode, the default pad
    // picture otherwise.
    ListenToIconSets(true);
    const oSQ1InputIcons* pIcons = GetInputIcons();
    if (const oCGlyphAtlas* pCurrent = pIcons ? pIcons->GetCurrent() : nullptr)
        ApplyDeviceName(pIcons->GetDeviceName(pCurrent).m_pText);
    else
        ApplyDeviceName(oIsInputMouseMode() ? "KEYBOARD" : "");
}

// Removes before it adds, so it can be called in any state and leaves one registration at most.
// Enter turns it on; Leave and the destructor turn it off.
void oCQ1GameOptionsMenuGs::ListenToIconSets(bool a_bListen)
{
    oSQ1InputIcons* pIcons = GetInputIcons();
    if (!pIcons)
        return;
    // Never twice: a second Enter would make a second call per change.
    while (pIcons->RemoveListener(this, &OnIconSetChanged))
    {
    }
    if (a_bListen)
        pIcons->AddListener(this, &OnIconSetChanged);
}

// The tracker calls this with the pointer given at registration, which is the menu. The device's
// name goes on to ApplyDeviceName, which treats an empty name as a pad.
void oCQ1GameOptionsMenuGs::OnIconSetChanged(void* a_pUser, oCGlyphAtlas* a_pCurrent)
{
    auto* pMenu = static_cast<oCQ1GameOptionsMenuGs*>(a_pUser);
    const oSQ1InputIcons* pIcons = GetInputIcons();
    pMenu->ApplyDeviceName(pIcons ? pIcons->GetDeviceName(a_pCurrent).m_pText : "");
}

// Must run before the entries are built: it resets each category, its entry list included, and
// finds the zone or frame that AddEntry loads the lines into.
void oCQ1GameOptionsMenuGs::BuildTabs()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pCategoriesFrame = oQ1Menu::FindMenuElement(pRoot, "CATEGORIES_FRAME_PC");
    OptionsShowNow(m_pCategoriesFrame, true);
    OptionsShowNow(oQ1Menu::FindMenuElement(pRoot, "CATEGORIES_FRAME_CONSOLE"), false);
    static const char* const apTabs[CategoryCount] = {"CATEG_0_BUTTON", "CATEG_1_BUTTON", "CATEG_2_BUTTON",
                                                      "CATEG_3_BUTTON"};
    static const char* const apFrames[CategoryCount] = {"CATEG_0_FRAME", "CATEG_1_FRAME", "CATEG_2_FRAME",
                                                        "CATEG_3_FRAME"};
    for (std::int32_t n = 0; n < CategoryCount; ++n)
    {
        oSCategory& rCategory = m_aCategories[n];
        // Starts from a blank category, so that no pointer into an earlier window survives when an
        // element is missing from this one.
        rCategory = oSCategory();
        rCategory.m_pTab = oQ1Menu::FindMenuElement(m_pCategoriesFrame, apTabs[n]);
        rCategory.m_pLabel = oQ1Menu::FindMenuElement(rCategory.m_pTab, "LABEL");
        rCategory.m_pButton =
            rCategory.m_pTab ? rCategory.m_pTab->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
        rCategory.m_pFrame = oQ1Menu::FindMenuElement(pRoot, apFrames[n]);
        rCategory.m_pZone =
            dynamic_cast<oCUINavigableZone*>(oQ1Menu::FindMenuElement(rCategory.m_pFrame, "NAVIGATION_FRAME"));
        if (rCategory.m_pButton)
        {
            // Leave removes these delegates again with the same method and object; a delegate
            // added here needs its counterpart there.
            rCategory.m_pButton->AddClickDelegate(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnTabPressed>(this));
            rCategory.m_pButton->AddStandardListener(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnTabFocusLost>(this));
        }
        OptionsShowNow(rCategory.m_pFrame, n == 0);
        if (n == 3)
            OptionsShowNow(oQ1Menu::FindMenuElement(rCategory.m_pTab, "NOTIFICATION"),
                    m_pProfile && m_pProfile->m_bRemasterNotice);
        // Hooked up before any entry exists, so focus changes made while the categories are being
        // built already arrive in OnZoneFocus.
        if (rCategory.m_pZone)
            rCategory.m_pZone->AddFocusChangedDelegate(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnZoneFocus>(this));
    }
    m_iCategory = 0;
    m_pHighlightedTab = nullptr;
    if (oCUINavigableZone* pZone = CategoriesZone())
    {
        pZone->ResolveLinks();
        oCUINavigable* pFirst = m_aCategories[0].m_pTab ? dynamic_cast<oCUINavigable*>(m_aCategories[0].m_pTab)
                                                        : nullptr;
        pZone->FocusFirst(pFirst);
    }
    HighlightTab(0);
    m_pLeftInput = oQ1Menu::FindMenuElement(pRoot, "LEFT_INPUT");
    m_pRightInput = oQ1Menu::FindMenuElement(pRoot, "RIGHT_INPUT");
    // HighlightTab has already called this, but before the two input elements were looked up, so
    // they still need their first colours.
    UpdateSideInputs();
}

// White means that the tabs can move that way, grey that there is nothing further on that side.
// Without a zone both are grey.
void oCQ1GameOptionsMenuGs::UpdateSideInputs()
{
    const oCUINavigableZone* pZone = CategoriesZone();
    OptionsSetColor(m_pLeftInput, pZone && pZone->CanMoveLeft() ? OptionsWhite : OptionsGrey);
    OptionsSetColor(m_pRightInput, pZone && pZone->CanMoveRight() ? OptionsWhite : OptionsGrey);
}

// The index is not checked here: BuildTabs passes 0 and SelectCategory checks its own argument
// first. The tab highlighted before is remembered in m_pHighlightedTab and set back to white on
// black. Highlighting the same tab again skips that step, which would otherwise undo the colours
// just set.
void oCQ1GameOptionsMenuGs::HighlightTab(std::int32_t a_iCategory)
{
    oCUIWindow* pTab = m_aCategories[a_iCategory].m_pTab;
    if (pTab)
    {
        OptionsSetColor(oQ1Menu::FindMenuElement(pTab, "BG"), OptionsWhite);
        OptionsSetColor(m_aCategories[a_iCategory].m_pLabel, OptionsDarkGrey);
        if (oCUIWindow* pShadow = oQ1Menu::FindMenuElement(pTab, "BG_SHADOW"))
            pShadow->SetVisible(true, false);
    }
    if (m_pHighlightedTab && m_pHighlightedTab != pTab)
    {
        OptionsSetColor(oQ1Menu::FindMenuElement(m_pHighlightedTab, "BG"), OptionsBlack);
        OptionsSetColor(oQ1Menu::FindMenuElement(m_pHighlightedTab, "LABEL"), OptionsWhite);
        if (oCUIWindow* pShadow = oQ1Menu::FindMenuElement(m_pHighlightedTab, "BG_SHADOW"))
            pShadow->SetVisible(false, false);
    }
    m_pHighlightedTab = pTab;
    UpdateSideInputs();
}

// Takes over the element: it is deleted if its window cannot be loaded, and otherwise handed on to
// AddElement. The entry goes to the category in m_iBuildingCategory, so that has to be set before
// any of the Build methods run.
void oCQ1GameOptionsMenuGs::AddEntry(oCOptionsMenuElementGameUi* a_pElement, const char* a_pLevel,
                                     const oCString& a_rsTitle, std::uint32_t a_uChanges, const char* a_pFeedback,
                                     const char* a_pVolumeFeedback)
{
    oSCategory& rCategory = m_aCategories[m_iBuildingCategory];
    oCUIWindow* pParent = rCategory.m_pZone ? static_cast<oCUIWindow*>(rCategory.m_pZone) : rCategory.m_pFrame;
    const oCIntRect oRect = pParent ? oCIntRect(0, 0, pParent->m_iWidth, pParent->m_iHeight) : oCIntRect(0, 0, 0, 0);
    // A line that fails to load is left out without a gap, because the row number below counts
    // only the entries already added.
    if (!pParent || !m_pGameScene || !a_pElement->LoadWindowDesc(m_pGameScene, OptionsUiLevel(a_pLevel), pParent, oRect))
    {
        delete a_pElement;
        return;
    }
    oCUIWindow* pWindow = a_pElement->GetRootWindow();
    // The line's cell of the category's zone takes the focus (the line
    // itself when it has none).
    oCUINavigable* pCell = pWindow->FindDescendantOfClass<oCUINavigable>();
    a_pElement->m_pWindow = pCell ? static_cast<oCUIWindow*>(pCell) : pWindow;
    // The next row of the category.
    const std::int32_t iRow = std::int32_t(rCategory.m_viEntries.Count());
    // Rows are stacked by their own height: the third line of a category, with a height of 60,
    // goes to 2 * 60 = 120. This relies on the lines of one category being equally tall.
    pWindow->SetPosition(pWindow->m_iX, iRow * pWindow->m_iHeight);
    a_pElement->SetTitle(a_rsTitle.GetText());
    oSEntry oEntry;
    oEntry.m_pElement = a_pElement;
    oEntry.m_iCategory = m_iBuildingCategory;
    oEntry.m_uChanges = a_uChanges;
    oEntry.m_pFeedback = a_pFeedback;
    oEntry.m_pVolumeFeedback = a_pVolumeFeedback;
    // The count is read before the entry is added, so it is the index the entry is about to get.
    rCategory.m_viEntries.Add(std::int32_t(m_vEntries.Count()));
    m_vEntries.Add(oEntry);
    AddElement(a_pElement);
    a_pElement->AddChangeListener(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnEntryChanged>(this));
    // The listener is already attached, and the first reading of the value must not pass for a
    // change by the player. OnEntryChanged returns early while this flag is set.
    m_bRereading = true;
    a_pElement->Refresh();
    m_bRereading = false;
}

void oCQ1GameOptionsMenuGs::AddToggle(std::uint32_t a_uTitle, bool a_bRestartMark, bool* a_pbValue,
                                      std::uint32_t a_uChanges, bool a_bFeedback)
{
    auto* pToggle = new oCOptionsMenuToggleElementGameUi();
    // Points straight into the profile, so the element writes the setting itself and
    // OnEntryChanged only has to deal with the consequences. The field has to outlive the entry.
    pToggle->m_pbValue = a_pbValue;
    auto* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    pToggle->m_sOnText = pGame ? pGame->GetCommonText(2) : oCString();
    pToggle->m_sOffText = pGame ? pGame->GetCommonText(0) : oCString();
    AddEntry(pToggle, OptionsToggleLevel, Title(a_uTitle, a_bRestartMark), a_uChanges, a_bFeedback ? ToggleFeedback : nullptr);
}

void oCQ1GameOptionsMenuGs::AddGauge(std::uint32_t a_uTitle, float* a_pfValue, std::uint32_t a_uChanges,
                                     const char* a_pVolumeFeedback)
{
    auto* pGauge = new oCOptionsMenuRatioElementGameUi();
    pGauge->m_pfValue = a_pfValue;
    pGauge->m_fMinimum = 0.0f;
    pGauge->m_fMaximum = 1.0f;
    // Twenty steps lead from one end of the range to the other. A gauge with a sound effect of its
    // own does without the general ratio effect, so that the two do not play together.
    pGauge->m_fStep = 0.05f;
    AddEntry(pGauge, OptionsGaugeLevel, Title(a_uTitle, false), a_uChanges, a_pVolumeFeedback ? nullptr : RatioFeedback,
             a_pVolumeFeedback);
}

// The entries hold pointers into the profile, so without one none are made. The category is
// finished all the same, which leaves an empty but working zone.
void oCQ1GameOptionsMenuGs::BuildCategory(std::int32_t a_iCategory)
{
    if (m_pProfile)
        switch (a_iCategory)
        {
        case 0: BuildGameEntries(); break;
        case 1: BuildControlsEntries(); break;
        case 2: BuildDisplayEntries(); break;
        default: BuildRemasterEntries(); break;
        }
    FinishCategory(a_iCategory);
}

void oCQ1GameOptionsMenuGs::BuildGameEntries()
{
    auto* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    const oCString sDefault = pGame ? pGame->GetCommonText(TextDefault) : oCString();
    // ResetCategory repeats this condition before it resets the language; the two have to agree,
    // or a reset would change a setting that the player is not offered.
    if (m_bOfferLanguages && !(s_pfnIsPlatformLanguage && s_pfnIsPlatformLanguage()))
    {
        auto* pLanguage = new oCOptionsMenuLanguageElementGameUi();
        for (std::uint32_t i = 0; i < oCQ1Game::GameLanguageCount; ++i)
            pLanguage->m_vuOffered.Add(oCQ1Game::GetGameLanguages()[i]);
        // The element edits the profile's unsigned field in place as a signed 32-bit value, so
        // that field has to stay 32 bits wide.
        pLanguage->m_piValue = reinterpret_cast<std::int32_t*>(&m_pProfile->m_uLanguage);
        pLanguage->m_sAutomaticText = sDefault;
        AddEntry(pLanguage, OptionsStringLevel, Title(TextLanguage, true), ChangeTitle | ChangeRestart, ListFeedback);
    }
    if (m_bOfferLanguages)
    {
        auto* pVoice = new oCOptionsMenuLanguageElementGameUi();
        for (std::uint32_t uLanguage : {1u, 0u, 2u, 4u, 3u})
            pVoice->m_vuOffered.Add(uLanguage);
        pVoice->m_piValue = reinterpret_cast<std::int32_t*>(&m_pProfile->m_uVoiceLanguage);
        pVoice->m_sAutomaticText = sDefault;
        AddEntry(pVoice, OptionsStringLevel, Title(TextVoiceLanguage, false), ChangeDirty | ChangeVoice, ListFeedback);
    }
    // The vibration force is saved like every other setting: a change that
    // does not mark the settings changed would be lost on leaving.
    AddGauge(TextVibrationForce, &m_pProfile->m_fVibrationForce, ChangeDirty, nullptr);
    // Kept so that OnAutoSaveAnswered can redraw this line. With the five entries of category 3
    // built first, then both languages and the vibration force, the index is 5 + 3 = 8.
    m_iAutoSaveEntry = std::int32_t(m_vEntries.Count());
    // Carries no ChangeDirty: switching the automatic save off is asked about first, and the
    // change counts only once the player confirms it.
    AddToggle(TextAutoSave, false, &m_pProfile->m_bAutoSave, ChangeAutoSave);
    AddToggle(TextSpeedRunTimer, false, &m_pProfile->m_bSpeedRunTimer, ChangeDirty);
    AddToggle(TextInvertX, false, &m_pProfile->m_bInvertCameraX, ChangeDirty);
    AddToggle(TextInvertY, false, &m_pProfile->m_bInvertCameraY, ChangeDirty);
}

void oCQ1GameOptionsMenuGs::BuildControlsEntries()
{
    // A list that is too short is filled with the defaults before any entry is made, because the
    // entries below take the addresses of its slots.
    if (m_pProfile->m_vuKeyBindings.Count() < oQ1KeyBindings::ActionCount)
        oQ1KeyBindings::ResetKeyBindings(m_pProfile->m_vuKeyBindings);
    oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    auto* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    for (std::uint32_t uGroup = 0; uGroup < oQ1KeyBindings::GroupCount; ++uGroup)
        for (std::uint32_t uIndex = 0; uIndex < oQ1KeyBindings::GetGroupSize(uGroup); ++uIndex)
        {
            // Actions that cannot be rebound get no line, and neither do those whose slot lies
            // beyond the stored list, so the rows need not match the indices within a group.
            if (!oQ1KeyBindings::IsRebindable(uGroup, uIndex))
                continue;
            const std::uint32_t uSlot = oQ1KeyBindings::GetActionSlot(uGroup, uIndex);
            if (uSlot >= m_pProfile->m_vuKeyBindings.Count())
                continue;
            auto* pBinding = new oCOptionsMenuKeyBindingElementGameUi();
            pBinding->m_pAction = pBridge ? pBridge->GetAction(uGroup, uIndex) : nullptr;
            pBinding->m_uSlot = 0;
            // An address inside the list's storage: nothing may make the list reallocate while
            // these entries exist.
            pBinding->m_puValue = &m_pProfile->m_vuKeyBindings[uSlot];
            pBinding->m_pHostMenu = this;
            AddEntry(pBinding, OptionsKeyBindingLevel,
                     pGame ? pGame->GetCommonText(oQ1KeyBindings::BindingTitleIndex(uGroup, uIndex)) : oCString(),
                     ChangeKeys, KeyFeedback);
        }
}

void oCQ1GameOptionsMenuGs::BuildDisplayEntries()
{
    AddGauge(TextSfx, &m_pProfile->m_fSfxVolume, ChangeAudio, "FX_VOLUME_SOUND");
    AddGauge(TextMusic, &m_pProfile->m_fMusicVolume, ChangeAudio, "MUSIC_VOLUME_SOUND");
    AddGauge(TextSpeech, &m_pProfile->m_fSpeechVolume, ChangeAudio, "VOICE_VOLUME_SOUND");
    AddGauge(TextGamma, &m_pProfile->m_fGamma, ChangeDisplay, nullptr);
    auto* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    const oCString sDefault = pGame ? pGame->GetCommonText(TextDefault) : oCString();
    auto* pDriver = new oFModOptionsMenuAudioDriverElementGameUi();
    pDriver->m_piValue = &m_pProfile->m_iAudioOutput;
    // The element keeps its selection in an index of its own next to the stored value, so both are
    // set here, and RefreshAll sets the index again after a reset.
    pDriver->m_iIndex = m_pProfile->m_iAudioOutput;
    pDriver->m_sDefaultText = sDefault;
    AddEntry(pDriver, OptionsStringLevel, Title(TextAudioOutput, false), ChangeDriver, ListFeedback);
    AddToggle(TextWindowed, true, &m_pProfile->m_bWindowed, ChangeRestart);
    // The screens and their modes as the platform lists them.
    std::vector<oSDisplayMonitor> vMonitors;
    oEnumDisplayMonitors(vMonitors);
    auto* pScreen = new oCOptionsMenuDisplayScreenElementGameUi();
    pScreen->m_psValue = &m_pProfile->m_sDisplayName;
    pScreen->m_sDefaultText = sDefault;
    for (const oSDisplayMonitor& rMonitor : vMonitors)
    {
        oSOptionsDisplay oDisplay;
        oDisplay.m_sDeviceName.AssignCStr(rMonitor.m_sAdapterDeviceName.c_str());
        oDisplay.m_sLabel.AssignCStr(rMonitor.m_sAdapterDeviceName.c_str());
        pScreen->m_vDisplays.Add(oDisplay);
    }
    // Needs the list filled above, and has to come before GetModeIndex below, which tells whose
    // modes the resolution entry lists.
    pScreen->SelectStored();
    AddEntry(pScreen, OptionsStringLevel, Title(TextDisplayScreen, true), ChangeRestart, nullptr);
    auto* pResolution = new oCOptionsMenuDisplayResolutionElementGameUi();
    // The element edits this pair held by the menu, not the profile. OnEntryChanged copies it to
    // the profile's width and height, and RefreshAll copies it back the other way.
    m_oResolution.m_uWidth = m_pProfile->m_uWidth;
    m_oResolution.m_uHeight = m_pProfile->m_uHeight;
    pResolution->m_pValue = &m_oResolution;
    pResolution->m_sDefaultText = sDefault;
    pResolution->m_vDisplays = pScreen->m_vDisplays;
    const std::uint32_t uMonitor = pScreen->GetModeIndex();
    // Without monitors, or with an index beyond the list, the resolution entry is still added but
    // gets no modes.
    if (uMonitor < vMonitors.size())
    {
        std::vector<oSDisplayMode> vModes;
        oEnumDisplayModes(vMonitors[uMonitor], vModes);
        for (const oSDisplayMode& rMode : vModes)
            pResolution->m_vModes.Add(oSOptionsDisplayMode{rMode.m_uWidth, rMode.m_uHeight});
    }
    pResolution->SelectStored();
    AddEntry(pResolution, OptionsStringLevel, Title(TextResolution, true), ChangeRestart | ChangeResolution, ListFeedback);
    AddToggle(TextBloom, false, &m_pProfile->m_bBloom, ChangeDisplay);
    AddToggle(TextAmbientOcclusion, false, &m_pProfile->m_bAmbientOcclusion, ChangeDisplay);
    AddToggle(TextVSync, false, &m_pProfile->m_bVSync, ChangeDisplay, false);
}

// None of these asks for a restart. ChangeAudio and ChangeDisplay each mark the settings dirty and
// have the profile apply them as soon as the toggle moves.
void oCQ1GameOptionsMenuGs::BuildRemasterEntries()
{
    AddToggle(TextNewMusic, false, &m_pProfile->m_bRemasterMusic, ChangeAudio);
    AddToggle(TextNewSfx, false, &m_pProfile->m_bRemasterSfx, ChangeAudio);
    AddToggle(TextTransitionSfx, false, &m_pProfile->m_bTransitionSfx, ChangeAudio);
    AddToggle(TextNewAnim, false, &m_pProfile->m_bRemasterAnims, ChangeDisplay);
    AddToggle(TextBlackStrips, false, &m_pProfile->m_bBlackStrips, ChangeDisplay);
}

// Runs once the category's lines exist, since it links them into a column and focuses the first.
// It also runs for a category without entries, where there is no line to draw as focused and the
// zone keeps its size.
void oCQ1GameOptionsMenuGs::FinishCategory(std::int32_t a_iCategory)
{
    oSCategory& rCategory = m_aCategories[a_iCategory];
    for (std::uint32_t i = 0; i < rCategory.m_viEntries.Count(); ++i)
        DrawEntry(rCategory.m_viEntries[i], false);
    if (!rCategory.m_pZone)
        return;
    rCategory.m_pZone->SetEnabled(true);
    rCategory.m_pZone->LinkColumn();
    rCategory.m_iFocused = 0;
    rCategory.m_pZone->FocusFirst(nullptr);
    if (!rCategory.m_viEntries.IsEmpty())
        DrawEntry(rCategory.m_viEntries[0], true);
    // Sized to its rows.
    std::int64_t iBottom = 0;
    for (std::int32_t iEntry : rCategory.m_viEntries)
        if (const oCUIWindow* pWindow = m_vEntries[std::uint32_t(iEntry)].m_pElement->m_pWindow)
            iBottom = std::max<std::int64_t>(iBottom, std::int64_t(pWindow->m_iY) + pWindow->m_iHeight);
    if (iBottom > 0 && iBottom < INT32_MAX)
        rCategory.m_pZone->SetSize(rCategory.m_pZone->m_iWidth, std::int32_t(iBottom));
    // All the pictures start hidden and the flags cleared; ApplyDeviceName, called at the end of
    // Enter, then chooses between the bindings and a picture.
    if (a_iCategory == 1)
    {
        const oCUIWindow* pFrame = rCategory.m_pFrame;
        m_apControllerPictures[0] = oQ1Menu::FindMenuElement(pFrame, "XONE_CONTROLLER");
        m_apControllerPictures[1] = oQ1Menu::FindMenuElement(pFrame, "PS4_CONTROLLER");
        m_apControllerPictures[2] = oQ1Menu::FindMenuElement(pFrame, "SWITCH_CONTROLLER");
        for (oCUIWindow* pPicture : m_apControllerPictures)
            OptionsShowNow(pPicture, false);
        m_bBindingsShown = m_bXOneShown = m_bPs4Shown = false;
    }
}

// A focused line is black on white, any other white on black. An index out of range is ignored, so
// OnZoneFocus can pass -1 when nothing was focused before. Gauges have extra parts that follow the
// text colour and would vanish against the background if they kept the old one.
void oCQ1GameOptionsMenuGs::DrawEntry(std::int32_t a_iEntry, bool a_bFocused)
{
    if (a_iEntry < 0 || std::uint32_t(a_iEntry) >= m_vEntries.Count())
        return;
    oCOptionsMenuElementGameUi* pElement = m_vEntries[std::uint32_t(a_iEntry)].m_pElement;
    const oCColor& rText = a_bFocused ? OptionsBlack : OptionsWhite;
    OptionsSetColor(pElement->m_pTitleLabel, rText);
    OptionsSetColor(pElement->m_pValueLabel, rText);
    OptionsSetArrowColor(pElement->m_pLeftButton, rText);
    OptionsSetArrowColor(pElement->m_pRightButton, rText);
    oCUIWindow* pRoot = pElement->GetRootWindow();
    OptionsSetColor(oQ1Menu::FindMenuElement(pRoot, "BACKGROUND"), a_bFocused ? OptionsWhite : OptionsBlack);
    if (dynamic_cast<oCOptionsMenuRatioElementGameUi*>(pElement))
        for (const char* pName : {"SCROLLBAR_BG", "SCROLLBAR_CENTER", "UP", "DOWN", "LEFT", "RIGHT"})
            OptionsSetColor(oQ1Menu::FindMenuElement(pRoot, pName), rText);
}

std::int32_t oCQ1GameOptionsMenuGs::EntryOfElement(const oCOptionsMenuElementGameUi* a_pElement) const
{
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
        if (m_vEntries[i].m_pElement == a_pElement)
            return std::int32_t(i);
    return -1;
}

// Climbs from the given window through its parents until one of them is an entry's focus window,
// so something nested inside a line also finds its entry. Null, or a window outside the lines,
// gives -1.
std::int32_t oCQ1GameOptionsMenuGs::EntryOfWindow(const oCUIWindow* a_pWindow) const
{
    for (std::uint32_t i = 0; a_pWindow && i < m_vEntries.Count(); ++i)
        for (const oCUIWindow* pWindow = a_pWindow; pWindow; pWindow = pWindow->GetParent())
            if (pWindow == m_vEntries[i].m_pElement->m_pWindow)
                return std::int32_t(i);
    return -1;
}

void oCQ1GameOptionsMenuGs::OnZoneFocus(oCUINavigable* a_pNavigable)
{
    const std::int32_t iEntry = EntryOfWindow(a_pNavigable);
    if (iEntry < 0)
        return;
    // During the build a zone reports focus while m_iCategory is still 0, so the category being
    // built has to be used; afterwards it is the one shown.
    const std::int32_t iCategory = m_iBuildingCategory < BuiltAll ? m_iBuildingCategory : m_iCategory;
    oSCategory& rCategory = m_aCategories[iCategory];
    // The cast turns a negative position into a very large number, so this single comparison
    // covers both ends of the range.
    const std::int32_t iPrevious = std::uint32_t(rCategory.m_iFocused) < rCategory.m_viEntries.Count()
                                       ? rCategory.m_viEntries[std::uint32_t(rCategory.m_iFocused)]
                                       : -1;
    if (iPrevious != iEntry)
        DrawEntry(iPrevious, false);
    DrawEntry(iEntry, true);
    // m_iFocused is a position within the category, while iEntry counts through all entries, so
    // the position has to be searched for.
    for (std::uint32_t i = 0; i < rCategory.m_viEntries.Count(); ++i)
        if (rCategory.m_viEntries[i] == iEntry)
            rCategory.m_iFocused = std::int32_t(i);
    // A category frame that scrolls shows the focused line.
    if (auto* pPanel = dynamic_cast<oCUIScrollPanel*>(rCategory.m_pFrame))
        if (const oCUIWindow* pLine = m_vEntries[std::uint32_t(iEntry)].m_pElement->GetRootWindow())
            pPanel->EnsureVisible(pLine->m_iY, pLine->m_iY + pLine->m_iHeight);
}

// Without a HUD or a name it does nothing, which is why entries without feedback can simply carry
// null.
void oCQ1GameOptionsMenuGs::RestartHudEffect(const char* a_pName) const
{
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    if (!pHud || !a_pName)
        return;
    for (std::uint32_t u = 0; u < oCQ1BasicHud::EffectCount; ++u)
        if (const char* pName = oCQ1BasicHud::GetEffectName(u); pName && std::strcmp(pName, a_pName) == 0)
        {
            // Stopped first, so that an effect still playing from the previous change starts over.
            pHud->StopEffect(u);
            pHud->PlayEffect(u);
        }
}

// Each bit is handled on its own, so one entry can combine several: the resolution is copied to
// the profile and also asks for a restart. Changes reported while the menu itself is reading the
// values are ignored.
void oCQ1GameOptionsMenuGs::OnEntryChanged(oCOptionsMenuElementGameUi* a_pElement)
{
    const std::int32_t iEntry = EntryOfElement(a_pElement);
    if (iEntry < 0 || !m_pProfile || m_bRereading)
        return;
    const oSEntry& rEntry = m_vEntries[std::uint32_t(iEntry)];
    RestartHudEffect(rEntry.m_pFeedback);
    const std::uint32_t uChanges = rEntry.m_uChanges;
    // ChangeTitle, ChangeVoice and ChangeResolution are not in this list because the entries that
    // use them also carry a bit that is. ChangeAutoSave decides for itself at the end.
    if (uChanges & (ChangeDirty | ChangeAudio | ChangeDisplay | ChangeRestart | ChangeKeys | ChangeDriver))
        m_bDirty = true;
    if (uChanges & ChangeRestart)
        m_bRestartNeeded = true;
    if (uChanges & ChangeVoice)
        m_bVoiceLanguageChanged = true;
    if (uChanges & ChangeResolution)
    {
        m_pProfile->m_uWidth = m_oResolution.m_uWidth;
        m_pProfile->m_uHeight = m_oResolution.m_uHeight;
    }
    if (uChanges & ChangeTitle)
        oQ1Menu::SetupTitleFrame(m_pTitleFrame, m_oHolder.GetRootWindow(), false);
    if (uChanges & ChangeAudio)
        m_pProfile->ApplyAudio();
    if (uChanges & ChangeDisplay)
        m_pProfile->ApplyGraphics();
    if (uChanges & ChangeDriver)
        m_pProfile->ApplyAudioOutput();
    if (uChanges & ChangeKeys)
        m_pProfile->ApplyKeyBindings();
    // Played after ApplyAudio, so that the sound starts with the new volumes already applied.
    RestartHudEffect(rEntry.m_pVolumeFeedback);
    // Switching it on marks the settings dirty at once; switching it off waits for the player's
    // answer in OnAutoSaveAnswered.
    if (uChanges & ChangeAutoSave)
    {
        if (m_pProfile->m_bAutoSave)
            m_bDirty = true;
        else
            ShowAutoSaveMessage();
    }
}

void oCQ1GameOptionsMenuGs::ShowAutoSaveMessage()
{
    oIGame* pGame = GetGame();
    if (!pGame)
        return;
    auto* pMessage = oMetaNew<oCQ1ModalSystemMessageGs>();
    pMessage->SetTexts(oSStringRef(oCQ1Game::GetCommonTextKey(TextAutoSave)),
                       oSStringRef("MenuText_AutosavePopupDescOption"), 1);
    pMessage->m_bShowMainBackground = false;
    pMessage->m_bShowBackInput = true;
    pMessage->m_oResult.m_pUser = this;
    pMessage->m_oResult.m_pfnResult = &oCQ1GameOptionsMenuGs::OnAutoSaveAnswered;
    // A message that could not be pushed still belongs to this method and has to be deleted here.
    if (!pGame->PushState(pMessage))
        oMetaDelete(pMessage);
}

// The toggle has already written false into the profile when the question appears. Accepting lets
// that stand and marks it for saving; refusing writes true back and redraws the line, which would
// otherwise go on showing the refused value.
void oCQ1GameOptionsMenuGs::OnAutoSaveAnswered(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
{
    auto* pMenu = static_cast<oCQ1GameOptionsMenuGs*>(a_pUser);
    if (!pMenu || !pMenu->m_pProfile)
        return;
    if (a_bAccepted)
    {
        pMenu->m_bDirty = true;
        return;
    }
    pMenu->m_pProfile->m_bAutoSave = true;
    if (pMenu->m_iAutoSaveEntry >= 0 && std::uint32_t(pMenu->m_iAutoSaveEntry) < pMenu->m_vEntries.Count())
        pMenu->m_vEntries[std::uint32_t(pMenu->m_iAutoSaveEntry)].m_pElement->Refresh();
}

// Each way through ends in RequestClose: at once without a game or when the push fails, otherwise
// when the message is answered. This matters because UpdateNavigation shows the message once and
// then just waits.
void oCQ1GameOptionsMenuGs::ShowNeedRestartMessage()
{
    oIGame* pGame = GetGame();
    auto* pMessage = pGame ? oMetaNew<oCQ1ModalSystemMessageGs>() : nullptr;
    if (!pMessage)
    {
        RequestClose();
        return;
    }
    pMessage->SetTexts(oSStringRef(oCQ1Game::GetCommonTextKey(TextNeedRebootTitle)),
                       oSStringRef(oCQ1Game::GetCommonTextKey(TextNeedRebootDesc)), 2);
    pMessage->m_bShowMainBackground = m_bInGame;
    pMessage->m_oResult.m_pUser = this;
    pMessage->m_oResult.m_pfnResult = &oCQ1GameOptionsMenuGs::OnRestartAnswered;
    if (!pGame->PushState(pMessage))
    {
        oMetaDelete(pMessage);
        RequestClose();
    }
}

// The answer itself is not looked at; the message only informs, and the menu closes either way.
void oCQ1GameOptionsMenuGs::OnRestartAnswered(void* a_pUser, oCModalSystemMessageGs*, bool)
{
    if (auto* pMenu = static_cast<oCQ1GameOptionsMenuGs*>(a_pUser))
        pMenu->RequestClose();
}

void oCQ1GameOptionsMenuGs::OnTabPressed(oCUIGameButton* a_pButton)
{
    // The test for null is needed because a category whose tab has no button also holds null and
    // would match.
    for (std::int32_t n = 0; n < CategoryCount; ++n)
        if (a_pButton && m_aCategories[n].m_pButton == a_pButton)
            SelectCategory(n);
}

// Puts the label back to white, except on the shown tab, whose label has to stay dark against its
// white background.
void oCQ1GameOptionsMenuGs::OnTabFocusLost(oCUIGameButton* a_pButton)
{
    for (std::int32_t n = 0; n < CategoryCount; ++n)
        if (a_pButton && m_aCategories[n].m_pButton == a_pButton && n != m_iCategory)
            OptionsSetColor(m_aCategories[n].m_pLabel, OptionsWhite);
}

// Reached by a click on a tab and by the paging in UpdateNavigation. The new category is stored
// before RefreshPrompts runs, because the prompts depend on it through IsPictureMode.
void oCQ1GameOptionsMenuGs::SelectCategory(std::int32_t a_iCategory)
{
    if (a_iCategory < 0 || a_iCategory >= CategoryCount)
        return;
    HighlightTab(a_iCategory);
    m_iCategory = a_iCategory;
    for (std::int32_t n = 0; n < CategoryCount; ++n)
        OptionsShowNow(m_aCategories[n].m_pFrame, n == a_iCategory);
    OptionsShowNow(m_pNeedRebootTitle, a_iCategory == 0 || a_iCategory == 2);
    // Opening category 3 counts as having seen the notice. Marking the settings dirty gets the
    // cleared flag saved at Leave; otherwise the notice could come back at the next visit.
    if (a_iCategory == 3 && m_pProfile && m_pProfile->m_bRemasterNotice)
    {
        if (oCUIWindow* pNotice = oQ1Menu::FindMenuElement(m_aCategories[3].m_pTab, "NOTIFICATION"))
            pNotice->SetVisible(false, false);
        m_pProfile->m_bRemasterNotice = false;
        m_bDirty = true;
    }
    RefreshPrompts();
    oQ1Menu::PlayNavigationFeedback(1);
}

// In category 1 a pad shows a picture of the controller instead of the list of bindings. There is
// then nothing to select or reset, so the prompts are hidden and the validate and reset actions
// change nothing.
bool oCQ1GameOptionsMenuGs::IsPictureMode() const
{
    return m_iCategory == 1 && (m_bXOneShown || m_bPs4Shown);
}

void oCQ1GameOptionsMenuGs::RefreshPrompts()
{
    const bool bShow = !IsPictureMode();
    m_oPrompts.SetSelectVisible(bShow, true);
    OptionsShowNow(m_pResetFrame, bShow);
}

// Sets one of three flags and clears the other two: "KEYBOARD" shows the bindings, "PAD_DS3" and
// "PAD_DS4" the second picture, and any other name the first. Null and an empty name therefore
// also end at the first picture.
void oCQ1GameOptionsMenuGs::ApplyDeviceName(const char* a_pDeviceName)
{
    const char* pName = a_pDeviceName ? a_pDeviceName : "";
    const bool bKeyboard = std::strcmp(pName, "KEYBOARD") == 0;
    const bool bPs4 = std::strcmp(pName, "PAD_DS3") == 0 || std::strcmp(pName, "PAD_DS4") == 0;
    m_bBindingsShown = bKeyboard;
    m_bPs4Shown = bPs4;
    m_bXOneShown = !bKeyboard && !bPs4;
    const oSCategory& rControls = m_aCategories[1];
    if (rControls.m_pZone)
        rControls.m_pZone->SetVisible(m_bBindingsShown, false);
    if (m_apControllerPictures[0])
        m_apControllerPictures[0]->SetVisible(m_bXOneShown, false);
    if (m_apControllerPictures[1])
        m_apControllerPictures[1]->SetVisible(m_bPs4Shown, false);
    // The prompts depend on the device in category 1 alone; the other categories show them
    // whatever the device.
    if (m_iCategory == 1)
        RefreshPrompts();
}

// Used after the profile was changed behind the elements' backs. The screen, the resolution and
// the audio driver keep a selection of their own, which has to be matched to the stored value
// again before Refresh draws it.
void oCQ1GameOptionsMenuGs::RefreshAll()
{
    // Re-reading a value is no change of it.
    m_bRereading = true;
    for (const oSEntry& rEntry : m_vEntries)
    {
        if (auto* pScreen = dynamic_cast<oCOptionsMenuDisplayScreenElementGameUi*>(rEntry.m_pElement))
            pScreen->SelectStored();
        if (auto* pResolution = dynamic_cast<oCOptionsMenuDisplayResolutionElementGameUi*>(rEntry.m_pElement))
        {
            // Copied before SelectStored, which looks for the mode held in this pair; the old pair
            // would select the resolution from before the reset.
            if (m_pProfile)
                m_oResolution = oSOptionsDisplayMode{m_pProfile->m_uWidth, m_pProfile->m_uHeight};
            pResolution->SelectStored();
        }
        if (auto* pDriver = dynamic_cast<oFModOptionsMenuAudioDriverElementGameUi*>(rEntry.m_pElement);
            pDriver && m_pProfile)
            pDriver->m_iIndex = m_pProfile->m_iAudioOutput;
        rEntry.m_pElement->Refresh();
    }
    m_bRereading = false;
}

// Resets the shown category only. The profile is changed first and RefreshAll comes after it,
// since the elements read their values from there.
void oCQ1GameOptionsMenuGs::ResetCategory()
{
    if (IsPictureMode() || !m_pProfile)
        return;
    switch (m_iCategory)
    {
    case 0:
        m_pProfile->RestoreGameOptions();
        if (!(s_pfnIsPlatformLanguage && s_pfnIsPlatformLanguage()) && m_bOfferLanguages)
        {
            m_pProfile->ResetLanguage();
            m_bRestartNeeded = true;
        }
        if (m_bOfferLanguages)
        {
            // After ResetLanguage, because the voice language is taken from the text language and
            // would otherwise follow the old one.
            m_pProfile->VoiceFollowsText();
            m_bVoiceLanguageChanged = true;
        }
        break;
    case 1:
        oQ1KeyBindings::ResetKeyBindings(m_pProfile->m_vuKeyBindings);
        m_pProfile->ApplyKeyBindings();
        break;
    case 2:
        m_pProfile->RestoreDisplayAndAudio();
        m_pProfile->ApplyGraphics();
        m_pProfile->ApplyAudio();
        // Set without comparing old and new values, so a reset of this category leads to the
        // restart message even if nothing was different.
        m_bRestartNeeded = true;
        break;
    default:
        m_pProfile->RestoreRemaster();
        break;
    }
    m_bDirty = true;
    RefreshAll();
    RestartHudEffect("BUTTON_CLICKED");
}

void oCQ1GameOptionsMenuGs::OnResetPressed(oCUIGameButton*)
{
    ResetCategory();
}

// The prompt does the same for a click as validating the focused line by pad or keyboard; without
// a zone there is no focus to pass on.
void oCQ1GameOptionsMenuGs::OnSelectPressed(oCUIGameButton*)
{
    const oSCategory& rCategory = m_aCategories[m_iCategory];
    oQ1Menu::ValidateMenuNavigation(rCategory.m_pZone ? rCategory.m_pZone->GetFocus() : nullptr, 0);
}

void oCQ1GameOptionsMenuGs::Update(const oSTime& a_rTime)
{
    oCGameOptionsMenuGs::Update(a_rTime);
    // The base class is updated in any case, but this menu's own input waits until it may act.
    if (!MayUpdate())
        return;
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1GameOptionsMenuGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // Comes before all other input, so once leaving has been asked for, nothing can change a
    // setting or the tab any more.
    if (m_bLeaveRequested)
    {
        // The restart message once; the menu closes when it is answered.
        if (!m_bRestartNeeded)
            RequestClose();
        else if (!m_bRestartMessageShown)
        {
            m_bRestartMessageShown = true;
            ShowNeedRestartMessage();
        }
        return;
    }
    if (oCUINavigableZone* pTabs = CategoriesZone())
    {
        // Compared below so that SelectCategory runs only when the tab really changed; otherwise
        // it would play its feedback at every update.
        const std::int32_t iBefore = m_iCategory;
        oQ1Menu::UpdateCategoryPaging(pTabs->GetFocus(), 0, nullptr, a_rActions);
        UpdateSideInputs();
        // The tab the paging moved to is the category shown.
        for (std::int32_t n = 0; n < CategoryCount; ++n)
            if (pTabs->GetFocus() && pTabs->GetFocus() == m_aCategories[n].m_pTab && n != iBefore)
                SelectCategory(n);
    }
    // Looked up after the tabs were handled, so the lines that get this update's input belong to
    // the category now shown.
    const oSCategory& rCategory = m_aCategories[m_iCategory];
    oQ1Menu::UpdateMenuNavigation(rCategory.m_pZone ? rCategory.m_pZone->GetFocus() : nullptr,
                                  oQ1Menu::MoveFeedback | oQ1Menu::ValidateFeedback, false, a_rActions);
    if (a_rActions.Fired(oActions::Validate))
    {
        // Consumed in picture mode too, where it presses nothing.
        a_rActions.Consume(oActions::Validate);
        if (!IsPictureMode())
        {
            const std::int32_t iEntry = EntryOfWindow(rCategory.m_pZone ? rCategory.m_pZone->GetFocus() : nullptr);
            if (iEntry >= 0)
                if (oCUIGameButton* pMain = m_vEntries[std::uint32_t(iEntry)].m_pElement->m_pMainButton)
                    pMain->Press();
        }
    }
    if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        // Only a request: the closing, or the restart message before it, happens at the top of the
        // next update.
        m_bLeaveRequested = true;
    }
    if (a_rActions.Fired(oActions::Reset))
    {
        a_rActions.Consume(oActions::Reset);
        ResetCategory();
    }
}

// The order matters: the callbacks come off while the windows still exist, the pointers into the
// window are cleared after it is unloaded, and the profile is let go last because the voice
// language still needs it.
void oCQ1GameOptionsMenuGs::Leave(const oSTime& a_rTime)
{
    ListenToIconSets(false);
    for (oSCategory& rCategory : m_aCategories)
    {
        if (rCategory.m_pButton)
        {
            rCategory.m_pButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnTabPressed>(this));
            rCategory.m_pButton->RemoveStandardListener(
                oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnTabFocusLost>(this));
        }
        if (rCategory.m_pZone)
            rCategory.m_pZone->RemoveFocusChangedDelegate(
                oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnZoneFocus>(this));
    }
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->RemoveClickDelegate(
            oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnSelectPressed>(this));
    if (m_pResetButton)
        m_pResetButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1GameOptionsMenuGs::OnResetPressed>(this));
    // These are plain pointers to elements handed to AddElement, so clearing the list deletes
    // nothing; it is emptied before the base class leaves so that none of them is left behind.
    m_vEntries.Clear();
    oCGameOptionsMenuGs::Leave(a_rTime);
    if (m_bVoiceLanguageChanged && m_pProfile)
        if (oCBasicFModEventGo* pMusic = oQ1Menu::FindFrontEndMusic("MAINMENU"))
        {
            // The music is stopped around the change of voice language. The result of Stop is
            // remembered, so that the music starts again, with its sequence parameter, only if
            // Stop returned true.
            const bool bMusicKept = pMusic->Stop(true);
            m_pProfile->ApplyVoiceLanguage();
            if (bMusicKept)
            {
                pMusic->Start();
                oQ1Menu::SetFrontEndMusicParameter("music_sequence", 1.0f);
            }
        }
    m_oHolder.UnloadWindowDesc();
    for (oSCategory& rCategory : m_aCategories)
        rCategory = oSCategory();
    // A fresh object drops the pointers to the prompt buttons of the unloaded window.
    m_oPrompts = oSQ1InputPrompts();
    m_pCategoriesFrame = m_pNeedRebootTitle = m_pLeftInput = m_pRightInput = nullptr;
    m_pTitleFrame = m_pResetFrame = m_pHighlightedTab = nullptr;
    m_pResetButton = nullptr;
    for (oCUIWindow*& rpPicture : m_apControllerPictures)
        rpPicture = nullptr;
    // All the changes of a visit are saved together here, and a visit that changed nothing saves
    // nothing.
    if (m_bDirty && m_pGameScene)
        if (oCSavesSceneContext* pSaves = m_pGameScene->GetSavesContext())
            pSaves->SaveSettings();
    m_pProfile = nullptr;
}
