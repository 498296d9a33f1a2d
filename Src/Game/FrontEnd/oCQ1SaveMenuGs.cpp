/*
 * Shows the save slots as a scrolling row of a few frames and lets the player choose one, to load
 * from or to save to. Enter finds the layout's windows, fills the frames and selects the preset
 * slot; from then on UpdateNavigation and the button delegates move the selection or press a
 * frame. A frame is a fixed place on screen and its m_uSlot says which slot it shows, so scrolling
 * gives the frames new slots, and the next UpdateNavigation refills them. The menu itself neither
 * loads nor saves: it sets the current slot in the saves context and closes with a true result.
 * Leave detaches the buttons and drops the window pointers.
 */
#include "Game/FrontEnd/oCQ1SaveMenuGs.h"

#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Ui/oINavigableListener.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1SaveMenuGs, oCQ1SaveMenuGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

namespace oQ1SaveMenuParts
{
constexpr std::uint32_t SaveMenuLayerIndex = 2;

// Front-end text keys (oCQ1Game::GetCommonTextKey).
constexpr std::uint32_t TextAutoSave = 52;
// The first of four keys in a row, 61 to 64: the slot's difficulty, at most LastDifficulty, is
// added to it.
constexpr std::uint32_t TextFirstDifficulty = 61;
constexpr std::uint32_t TextHours = 65;
constexpr std::uint32_t TextMinutes = 66;
constexpr std::uint32_t TextGame = 67;
constexpr std::uint32_t TextLoadTitle = 68;
constexpr std::uint32_t TextSaveTitle = 69;
constexpr std::uint32_t TextSelectSlotTitle = 70;
constexpr std::uint32_t TextSelectSlotDesc = 71;
constexpr std::uint32_t TextSelectSlotOverwriteDesc = 72;
// The first of six keys in a row, 74 to 79, for levels 1 to LastLevel: level 3 reads key 74 + 2 =
// 76.
constexpr std::uint32_t TextFirstLevel = 74;
constexpr std::uint32_t LastLevel = 6;
constexpr std::uint32_t LastDifficulty = 3;

void SetShown(oCUIWindow* a_pWindow, bool a_bShown)
{
    if (a_pWindow)
        a_pWindow->SetVisible(a_bShown, true);
}

// SetEnabled and the button's own Enable or Disable are called together, so the two cannot
// disagree about whether the button can be used.
void SetButtonEnabled(oCUIGameButton* a_pButton, bool a_bEnabled)
{
    if (!a_pButton)
        return;
    a_pButton->SetEnabled(a_bEnabled);
    if (a_bEnabled)
        a_pButton->Enable();
    else
        a_pButton->Disable();
}

void SetLabel(oCUILabel* a_pLabel, const oCString& a_rsText)
{
    if (a_pLabel)
        a_pLabel->SetText(a_rsText.GetText());
}

// A null parent gives null, so lookups can be nested and a part missing from the layout ends as a
// null pointer, which the users of these pointers test for.
oCUIWindow* Part(const oCUIWindow* a_pParent, const char* a_pName)
{
    return a_pParent ? a_pParent->FindDescendant(a_pName) : nullptr;
}

// The target's "TITLE" takes the template title's text style, its "BG"
// the template BG's colour, and its "BG_SHADOW" shows only when selected.
void ApplyFrameStyle(oCUIWindow* a_pTarget, const oCUIWindow* a_pTemplate, bool a_bSelected)
{
    if (!a_pTarget)
        return;
    auto* pTitle = a_pTarget->FindTypedDescendant<oCUILabel>("TITLE");
    const auto* pTemplateTitle = a_pTemplate ? a_pTemplate->FindTypedDescendant<oCUILabel>("TITLE") : nullptr;
    // Without a template, or without a title in it, the target keeps the text style it has; the
    // shadow below is still switched.
    if (pTitle && pTemplateTitle)
    {
        pTitle->SetFont(pTemplateTitle->GetFont());
        pTitle->SetTextColor(pTemplateTitle->m_oTextColor);
        pTitle->m_fScale = pTemplateTitle->m_fScale;
    }
    oCUIWindow* pBg = Part(a_pTarget, "BG");
    const oCUIWindow* pTemplateBg = Part(a_pTemplate, "BG");
    if (pBg && pTemplateBg)
    {
        // The colour sits in a different member for split and plain pictures, so it is copied only
        // when target and template are of the same kind. If neither pair matches, the background
        // keeps its colour.
        auto* pSplit = dynamic_cast<oCUISplitPicture*>(pBg);
        const auto* pTemplateSplit = dynamic_cast<const oCUISplitPicture*>(pTemplateBg);
        auto* pPicture = dynamic_cast<oCUIPicture*>(pBg);
        const auto* pTemplatePicture = dynamic_cast<const oCUIPicture*>(pTemplateBg);
        if (pSplit && pTemplateSplit)
            pSplit->m_oColor = pTemplateSplit->m_oColor;
        else if (pPicture && pTemplatePicture)
            pPicture->m_oTint = pTemplatePicture->m_oTint;
    }
    SetShown(Part(a_pTarget, "BG_SHADOW"), a_bSelected);
}

bool HasElementAnim(const char* a_pName)
{
    return oC2dElementAnimMgr::Get().FindAnim(oCString(oSStringRef(a_pName))) != nullptr;
}
} // namespace oQ1SaveMenuParts

// Sums the times in seconds and writes whole hours and minutes. 3725.9 s is cut to 3725 s, which
// is 62 minutes, so the text is "1", the hours text, "2", the minutes text; minutes get no leading
// zero. A null array counts as no time and gives 0 hours and 0 minutes.
oCString oCQ1SaveMenuGs::MakeTimeText(const float* a_pfTimes, std::uint32_t a_uCount, const oCString& a_rsHours,
                                      const oCString& a_rsMinutes)
{
    float fTotal = 0.0f;
    for (std::uint32_t i = 0; a_pfTimes && i < a_uCount; ++i)
        fTotal += a_pfTimes[i];
    // A float past the unsigned range (or not a number) has no unsigned
    // value: the sum is bounded first (not a number counts as 0).
    std::uint32_t uSeconds = 0;
    // As a float the bound is rounded up to 4294967296, so a sum that reaches the cast is below
    // that and fits. A negative sum stays 0.
    if (fTotal > 0.0f)
        uSeconds = fTotal >= 4294967295.0f ? 4294967295u : std::uint32_t(fTotal);
    const std::uint32_t uMinutes = std::uint32_t(double(uSeconds) / 60.0);
    oCString sText;
    sText.AppendUInt(uMinutes / 60);
    sText.Append(a_rsHours);
    sText.AppendUInt(uMinutes % 60);
    sText.Append(a_rsMinutes);
    return sText;
}

// Takes a share from 0 to 1 and cuts the percentage, it does not round: 0.456 gives "45 %" and
// 0.999 gives "99 %", so 100 is shown only for a finished game. Values outside the range are
// bounded to 0 or 100, and not a number gives 0.
oCString oCQ1SaveMenuGs::MakeCompletionText(float a_fCompletion)
{
    const float fPercent = a_fCompletion * 100.0f;
    std::uint32_t uPercent = 0;
    if (fPercent > 0.0f)
        uPercent = fPercent >= 100.0f ? 100u : std::uint32_t(fPercent);
    oCString sText;
    sText.AppendUInt(uPercent);
    sText.AppendCStr(" %");
    return sText;
}

// Gives an empty text when the state's game is not an oCQ1Game, so labels turn blank instead of
// failing.
oCString oCQ1SaveMenuGs::Text(std::uint32_t a_uKey) const
{
    auto* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    return pGame ? pGame->GetCommonText(a_uKey) : oCString();
}

// Null means that there is nothing to show or load: no scene, no saves context of this game's
// type, or a slot the context does not call good. It is asked anew at each use and the pointer is
// not kept, so a change of the saves is seen at the next fill or press.
oCQ1GameSaveSlot* oCQ1SaveMenuGs::SlotData(std::uint32_t a_uSlot) const
{
    const auto* pSaves = m_pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(m_pScene->GetSavesContext()) : nullptr;
    return pSaves && pSaves->IsSlotOk(a_uSlot) ? pSaves->GetQ1Slot(a_uSlot) : nullptr;
}

// The order of the steps matters. FindSlotFrames, SetupArrows and FindStyleTemplates come before
// SelectInitialSlot, which fills the frames from the level pictures, styles them from the
// templates and moves the arrows. ResetFrameVisibility also comes before it, since
// SelectInitialSlot has the last word on which frames show.
void oCQ1SaveMenuGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oCQ1RootGs* pRootState = oQ1Menu::FindRootState(pGame);
    m_pScene = pRootState ? &pRootState->GetScene() : oCQ1GameScene::GetCurrent();
    // The layout is loaded only when the holder has no root window yet. Without a game or a scene
    // nothing is loaded, and the steps below work with null windows.
    if (!m_oHolder.GetRootWindow() && pGame && m_pScene)
    {
        oCUIWindow* pLayer = oQ1Menu::MenuLayer(pGame, oQ1SaveMenuParts::SaveMenuLayerIndex);
        // The desktop's root window (the desktop itself has no size).
        const oCIntRect oRect = oQ1Menu::MenuScreenRect(pGame);
        LoadWindowDesc(m_pScene, oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\SaveMenu.level.ot"), nullptr),
                       pLayer, oRect);
    }
    SetCursorMode(0);
    oCQ1StateMenu::Enter(a_rTime);
    // A menu that closes without a choice then reports false; CloseAccepted is what sets true.
    m_bResult = false;
    // Only a loading menu shows the autosave. Decided before the arrows
    // count their positions, which depend on it.
    m_bAutoSaveAvailable = m_bAutoSaveAvailable && !m_bSaveMode;
    // There are twenty slots: a preset past the last one is the last one
    // (its frame would be past the four).
    m_uSelectedSlot = std::min(m_uSelectedSlot, LastSlot);
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    FindSlotFrames();
    SetupArrows();
    FindStyleTemplates();
    ResetFrameVisibility();
    SelectInitialSlot();
    SetupInputHints();
    // SetupTitle looks for its label under m_pTitleFrame, so the title frame is set up first.
    oQ1Menu::SetupTitleFrame(m_pTitleFrame, pRoot, true);
    SetupTitle();
    if (m_bShowMainBackground)
        oQ1Menu::ShowMenuBackground(pRoot, "MAIN_BG", m_rBackground);
    oQ1Menu::ReplayMenuElement("CENTER_FRAME", pRoot);
    if (m_pAutoSaveOff)
    {
        const auto* pSaves =
            m_pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(m_pScene->GetSavesContext()) : nullptr;
        const oCQ1SettingsProfile* pSettings = pSaves ? pSaves->GetQ1Settings() : nullptr;
        // The notice that autosave is off needs settings that say so: when no settings can be
        // found it stays hidden.
        m_pAutoSaveOff->SetVisible(pSettings && !pSettings->m_bAutoSave, true);
    }
}

// Looks the windows up by name. The slot area under CENTER_FRAME is preferred as the parent of the
// frames, with the navigable zone in its place when there is none. A name the layout lacks leaves
// a null pointer, and without a zone left and right no longer move the selection, while the arrow
// buttons can still scroll.
void oCQ1SaveMenuGs::FindSlotFrames()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pZone = dynamic_cast<oCUINavigableZone*>(oQ1Menu::FindMenuElement(pRoot, "SAVE_FRAME"));
    oCUIWindow* pCenter = oQ1Menu::FindMenuElement(pRoot, "CENTER_FRAME");
    m_pSlotArea = oQ1SaveMenuParts::Part(pCenter, "SAVE_FRAME");
    const oCUIWindow* pFrames = m_pSlotArea ? m_pSlotArea : m_pZone;
    for (std::uint32_t i = 0; i < ManualFrameCount; ++i)
    {
        oCString sName;
        oFormat(sName, "SAVE_{}_FRAME", i);
        m_aFrames[i].Bind(oQ1SaveMenuParts::Part(pFrames, sName.GetText()), false);
    }
    m_aFrames[AutoSaveFrame].Bind(oQ1SaveMenuParts::Part(pFrames, "AUTOSAVE_FRAME"), true);
    m_oLeftTransition.Bind(oQ1SaveMenuParts::Part(pFrames, "ANIMATION_HELP_SAVE_LEFT"), false);
    m_oRightTransition.Bind(oQ1SaveMenuParts::Part(pFrames, "ANIMATION_HELP_SAVE_RIGHT"), false);
    m_pAutoSaveOff = oQ1SaveMenuParts::Part(pCenter, "AUTOSAVE_DESAC");
}

void oCQ1SaveMenuGs::SetupArrows()
{
    m_oArrows = oSQ1SideIndicators();
    const oCUIWindow* pArrows = oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), "CENTER_ARROW_FRAME");
    if (!pArrows)
        return;
    // Slot 0 is the autosave, so without it the arrows have one position less. SetArrowPosition
    // makes the same shift, and the two have to stay in step.
    m_oArrows.Init(pArrows, SlotCount - (m_bAutoSaveAvailable ? 0 : 1), true);
    if (m_oArrows.m_pLeftButton)
        m_oArrows.m_pLeftButton->AddClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnPreviousArrowPressed>(this));
    if (m_oArrows.m_pRightButton)
        m_oArrows.m_pRightButton->AddClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnNextArrowPressed>(this));
}

// The templates are model frames in the layout, a selected and an unselected one for both filled
// and empty slots. Only pointers are taken here; SetFrameSelected copies the looks from them each
// time a frame changes its state.
void oCQ1SaveMenuGs::FindStyleTemplates()
{
    m_pTemplate = oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), "TEMPLATE");
    m_pLevelPictures = oQ1SaveMenuParts::Part(m_pTemplate, "PICTURE_FRAME");
    const oCUIWindow* pFilledSelected = oQ1SaveMenuParts::Part(m_pTemplate, "FILLED_FRAME_SELECTED");
    const oCUIWindow* pFilledUnselected = oQ1SaveMenuParts::Part(m_pTemplate, "FILLED_FRAME_UNSELECTED");
    m_pSelectedTitleTemplate = oQ1SaveMenuParts::Part(pFilledSelected, "TITLE_FRAME");
    m_pSelectedLocationTemplate = oQ1SaveMenuParts::Part(pFilledSelected, "LOCATION");
    m_pSelectedCompletionTemplate = oQ1SaveMenuParts::Part(pFilledSelected, "COMPLETION");
    m_pUnselectedTitleTemplate = oQ1SaveMenuParts::Part(pFilledUnselected, "TITLE_FRAME");
    m_pUnselectedLocationTemplate = oQ1SaveMenuParts::Part(pFilledUnselected, "LOCATION");
    m_pUnselectedCompletionTemplate = oQ1SaveMenuParts::Part(pFilledUnselected, "COMPLETION");
    m_pEmptySelectedTemplate = oQ1SaveMenuParts::Part(oQ1SaveMenuParts::Part(m_pTemplate, "EMPTY_FRAME_SELECTED"), "TITLE_FRAME");
    m_pEmptyUnselectedTemplate = oQ1SaveMenuParts::Part(oQ1SaveMenuParts::Part(m_pTemplate, "EMPTY_FRAME_UNSELECTED"), "TITLE_FRAME");
}

// Frame 0 and the autosave frame take turns at the left end of the row. Frame 0 is hidden here for
// a start, and FillSlotFrames then shows one of the two by m_bAutoSaveDisplayed.
void oCQ1SaveMenuGs::ResetFrameVisibility()
{
    if (m_pSlotArea)
    {
        m_pSlotArea->SetVisible(false, true);
        m_pSlotArea->SetVisible(true, false);
    }
    for (oSQ1SaveSlotFrame& rFrame : m_aFrames)
        oQ1SaveMenuParts::SetShown(rFrame.m_pFrame, true);
    oQ1SaveMenuParts::SetShown(m_aFrames[0].m_pFrame, false);
}

// Turns the preset slot into a first visible slot and a frame. A slot up to LastFirstSlot becomes
// the first visible one, in frame 0; a later one keeps the row at its end. With a LastFirstSlot of
// 16, slot 5 shows 5 to 8 with frame 0 selected, and slot 18 shows 16 to 19 with frame 18 % 16 = 2
// selected.
void oCQ1SaveMenuGs::SelectInitialSlot()
{
    for (oSQ1SaveSlotFrame& rFrame : m_aFrames)
    {
        if (rFrame.m_pFrame)
            rFrame.m_pFrame->SetEnabled(true);
        if (!rFrame.m_pButton)
            continue;
        rFrame.m_pButton->AddClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnFrameButtonPressed>(this));
        rFrame.m_pButton->AddFocusDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnFrameButtonFocused>(this));
        oQ1SaveMenuParts::SetButtonEnabled(rFrame.m_pButton, true);
    }
    std::uint32_t uSlot = m_uSelectedSlot;
    std::uint32_t uFrame = 0;
    if (uSlot != AutoSaveSlot)
    {
        m_bAutoSaveDisplayed = false;
        uFrame = uSlot > LastFirstSlot ? uSlot % LastFirstSlot : 0;
    }
    else if (!m_bAutoSaveAvailable)
    {
        // The autosave was asked for but cannot be shown, so the first manual slot takes its
        // place.
        uSlot = FirstManualSlot;
        m_bAutoSaveDisplayed = false;
    }
    else
    {
        uFrame = AutoSaveFrame;
        m_bAutoSaveDisplayed = true;
    }
    // Stored before the zone takes its focus: if that calls OnFrameButtonFocused for this frame,
    // OnSlotFocused finds the slot already selected and does nothing. The frame is then selected
    // once, by the call below.
    m_uSelectedSlot = uSlot;
    m_uSelectedFrame = uFrame;
    // Reads m_bAutoSaveDisplayed, which therefore had to be decided above. For the autosave slot
    // the row starts at 0: the hidden frame 0 holds slot 0 and the frames after it hold slots 1, 2
    // and so on.
    FillSlotFrames(std::min(uSlot, LastFirstSlot));
    if (m_pZone)
    {
        m_pZone->ResolveLinks();
        if (!m_pZone->GetNavigables().IsEmpty())
            m_pZone->FocusFirst(dynamic_cast<oCUINavigable*>(m_aFrames[uFrame].m_pFrame));
    }
    SetFrameSelected(uFrame, true);
    SetArrowPosition(uSlot);
}

void oCQ1SaveMenuGs::SetupInputHints()
{
    m_oPrompts = oSQ1InputPrompts();
    m_oPrompts.Init(m_oHolder.GetRootWindow());
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnSelectPressed>(this));
    if (m_oPrompts.m_pBackButton)
        m_oPrompts.m_pBackButton->AddClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnBackPressed>(this));
}

void oCQ1SaveMenuGs::SetupTitle()
{
    oCUIWindow* pLabel = oQ1SaveMenuParts::Part(m_pTitleFrame, "LABEL");
    if (auto* pTitle = dynamic_cast<oCUILabel*>(pLabel))
        oQ1SaveMenuParts::SetLabel(pTitle, Text(m_bSaveMode ? oQ1SaveMenuParts::TextSaveTitle : oQ1SaveMenuParts::TextLoadTitle));
}

// Writes one slot's data into a frame. A slot without data sets only the title of the empty look;
// a frame that has no empty look is filled with defaults instead: the first level, the first
// difficulty, 0 % and no time. m_bEmpty is set on both paths because a frame shows other slots as
// the row scrolls.
void oCQ1SaveMenuGs::FillFrame(oSQ1SaveSlotFrame& a_rFrame, const oCString& a_rsTitle)
{
    const oCQ1GameSaveSlot* pSlot = SlotData(a_rFrame.m_uSlot);
    // The autosave frame shows slot 0 as filled (it is only shown with a save).
    if (!pSlot && a_rFrame.m_pEmptyFrame)
    {
        oQ1SaveMenuParts::SetLabel(a_rFrame.m_pEmptyTitleLabel, a_rsTitle);
        a_rFrame.m_bEmpty = true;
        return;
    }
    oQ1SaveMenuParts::SetLabel(a_rFrame.m_pTitleLabel, a_rsTitle);
    // Chapters past the last level count as the last one, and chapter 0 shows as level 1: chapter
    // 9 reads text key 79 and picture 6, chapter 0 key 74 and picture 1.
    const std::uint32_t uLevel = pSlot ? std::min(pSlot->m_uChapter, oQ1SaveMenuParts::LastLevel) : 0;
    oQ1SaveMenuParts::SetLabel(a_rFrame.m_pLocationLabel, Text(oQ1SaveMenuParts::TextFirstLevel + (uLevel == 0 ? 0 : uLevel - 1)));
    if (a_rFrame.m_pPicture && m_pLevelPictures)
    {
        oCString sName;
        oFormat(sName, "PICTURE_SAVE_LVL{}", uLevel == 0 ? 1u : uLevel);
        // Only the texture is taken over from the template's picture. If there is none of that
        // name, the frame keeps the picture it had.
        if (const auto* pPicture = m_pLevelPictures->FindTypedDescendant<oCUIPicture>(sName.GetText()))
            a_rFrame.m_pPicture->SetTexture(pPicture->GetTexture());
    }
    const std::uint32_t uDifficulty = pSlot ? std::min(pSlot->m_uDifficulty, oQ1SaveMenuParts::LastDifficulty) : 0;
    oQ1SaveMenuParts::SetLabel(a_rFrame.m_pDifficultyLabel, Text(oQ1SaveMenuParts::TextFirstDifficulty + uDifficulty));
    oQ1SaveMenuParts::SetLabel(a_rFrame.m_pCompletionLabel, MakeCompletionText(pSlot ? pSlot->m_fCompletion : 0.0f));
    oQ1SaveMenuParts::SetLabel(a_rFrame.m_pTimeLabel, MakeTimeText(pSlot ? pSlot->m_afChapterTimes : nullptr,
                                                 oCQ1GameSaveSlot::ChapterCount, Text(oQ1SaveMenuParts::TextHours), Text(oQ1SaveMenuParts::TextMinutes)));
    a_rFrame.m_bEmpty = false;
}

// Brings the whole row in line with a first visible slot and m_bAutoSaveDisplayed. The autosave
// frame and frame 0 are enabled and shown as opposites, so only one of them can be seen or focused
// at the left end.
void oCQ1SaveMenuGs::FillSlotFrames(std::uint32_t a_uFirst)
{
    oSQ1SaveSlotFrame& rAutoSave = m_aFrames[AutoSaveFrame];
    if (rAutoSave.m_pFrame)
    {
        rAutoSave.m_pFrame->SetEnabled(m_bAutoSaveDisplayed);
        rAutoSave.m_pFrame->SetVisible(m_bAutoSaveDisplayed, true);
    }
    oQ1SaveMenuParts::SetButtonEnabled(rAutoSave.m_pButton, m_bAutoSaveDisplayed);
    oQ1SaveMenuParts::SetShown(rAutoSave.m_pButton, m_bAutoSaveDisplayed);
    oSQ1SaveSlotFrame& rFirst = m_aFrames[0];
    if (rFirst.m_pFrame)
    {
        rFirst.m_pFrame->SetEnabled(!m_bAutoSaveDisplayed);
        rFirst.m_pFrame->SetVisible(!m_bAutoSaveDisplayed, true);
    }
    oQ1SaveMenuParts::SetButtonEnabled(rFirst.m_pButton, !m_bAutoSaveDisplayed);
    oQ1SaveMenuParts::SetShown(rFirst.m_pButton, !m_bAutoSaveDisplayed);
    if (SlotData(AutoSaveSlot) || m_bAutoSaveDisplayed)
    {
        rAutoSave.m_uSlot = AutoSaveSlot;
        FillFrame(rAutoSave, Text(oQ1SaveMenuParts::TextAutoSave));
        // FillFrame marks a frame without data as empty; the autosave frame is to count as filled
        // all the same.
        rAutoSave.m_bEmpty = false;
    }
    const oCString sGame = Text(oQ1SaveMenuParts::TextGame);
    for (std::uint32_t t = 0; t < ManualFrameCount; ++t)
    {
        oSQ1SaveSlotFrame& rFrame = m_aFrames[t];
        // The remainder keeps slot numbers valid past the end of the list: with twenty slots, a
        // row starting at 18 would hold 18, 19, 0 and 1.
        rFrame.m_uSlot = (a_uFirst + t) % SlotCount;
        oCString sTitle = sGame;
        oCString sNumber;
        oFormat(sNumber, " {}", rFrame.m_uSlot);
        sTitle.Append(sNumber);
        FillFrame(rFrame, sTitle);
        rFrame.ShowContent();
    }
    m_uFirstVisibleSlot = a_uFirst;
}

// With an autosave the position is the slot number. Without one, slot 1 is position 0 and slot 19
// position 18; slot 0 is left at 0, since taking 1 from it would wrap the unsigned value.
void oCQ1SaveMenuGs::SetArrowPosition(std::uint32_t a_uSlot)
{
    m_uArrowPosition = a_uSlot - (m_bAutoSaveAvailable || a_uSlot == 0 ? 0 : 1);
    m_oArrows.Update(m_uArrowPosition);
}

// Gives a frame its selected or unselected look. The empty and the filled parts are both styled,
// whichever is showing, because a scroll can turn the frame from one to the other without a new
// selection.
void oCQ1SaveMenuGs::SetFrameSelected(std::uint32_t a_uFrame, bool a_bSelected)
{
    if (a_uFrame >= FrameCount)
        return;
    oSQ1SaveSlotFrame& rFrame = m_aFrames[a_uFrame];
    const char* pAnim = a_bSelected ? "Selected" : "NoMoreSelected";
    if (rFrame.m_pEmptyFrame)
    {
        oQ1SaveMenuParts::ApplyFrameStyle(rFrame.m_pEmptyTitleFrame, a_bSelected ? m_pEmptySelectedTemplate : m_pEmptyUnselectedTemplate,
                        a_bSelected);
        oQ1Menu::PlayElementAnim(rFrame.m_pEmptyFrame, pAnim);
    }
    oQ1SaveMenuParts::ApplyFrameStyle(rFrame.m_pTitleFrame, a_bSelected ? m_pSelectedTitleTemplate : m_pUnselectedTitleTemplate,
                    a_bSelected);
    oQ1SaveMenuParts::ApplyFrameStyle(rFrame.m_pLocationFrame,
                    a_bSelected ? m_pSelectedLocationTemplate : m_pUnselectedLocationTemplate, a_bSelected);
    oQ1SaveMenuParts::ApplyFrameStyle(rFrame.m_pCompletionFrame,
                    a_bSelected ? m_pSelectedCompletionTemplate : m_pUnselectedCompletionTemplate, a_bSelected);
    if (rFrame.m_pPictureBackground)
        rFrame.m_pPictureBackground->SetVisible(a_bSelected, false);
    oQ1Menu::PlayElementAnim(rFrame.m_pFilledFrame, pAnim);
    // The arrows follow the selected slot only; a frame losing its selection leaves them where
    // they are.
    if (a_bSelected)
        SetArrowPosition(rFrame.m_uSlot);
}

// The place where a selection changes after Enter. It compares slots and not frames, because after
// a scroll the same frame shows another slot and has to be selected again.
void oCQ1SaveMenuGs::OnSlotFocused(std::uint32_t a_uFrame)
{
    if (a_uFrame >= FrameCount || m_aFrames[a_uFrame].m_uSlot == m_uSelectedSlot)
        return;
    // The old frame is released before the new one is selected: after a scroll both can be the
    // same frame, and the other order would leave it unselected.
    SetFrameSelected(m_uSelectedFrame, false);
    SetFrameSelected(a_uFrame, true);
    m_uSelectedFrame = a_uFrame;
    m_uSelectedSlot = m_aFrames[a_uFrame].m_uSlot;
}

// Only the slot numbers change at once, so that focus and selection work with the new slots
// straight away. The labels, the pictures and the switch between frame 0 and the autosave frame
// wait for the next UpdateNavigation.
void oCQ1SaveMenuGs::SetFirstVisibleSlot(std::uint32_t a_uFirst)
{
    m_aFrames[AutoSaveFrame].m_uSlot = AutoSaveSlot;
    for (std::uint32_t t = 0; t < ManualFrameCount; ++t)
        m_aFrames[t].m_uSlot = (a_uFirst + t) % SlotCount;
    m_uFirstVisibleSlot = a_uFirst;
    m_bRefreshPending = true;
}

// After a scroll the focus is still on the same frame while its slot is a new one. The listeners
// are told that the focus went and came back, which lets OnFrameButtonFocused select the new slot.
void oCQ1SaveMenuGs::ReannounceFocus()
{
    if (oCUINavigable* pFocus = m_pZone ? m_pZone->GetFocus() : nullptr)
    {
        // A listener may detach others or delete the focus: the second round
        // tells only those still attached to a focus that still is one.
        oCLifeGuard oZoneAlive(m_pZone->GetLifeAnchor());
        const bool bAlive = pFocus->TellListeners(
            [](oINavigableListener* a_pListener)
            { a_pListener->OnNavigableFocused(false, oINavigableListener::ReasonUser); });
        if (bAlive && oZoneAlive.IsAlive() && m_pZone->GetFocus() == pFocus)
            pFocus->TellListeners([](oINavigableListener* a_pListener)
                                  { a_pListener->OnNavigableFocused(true, oINavigableListener::ReasonUser); });
    }
    // A button that tells nobody (disabled, or still pressed) must not
    // leave the old slot selected.
    OnSlotFocused(m_uSelectedFrame);
}

// Moves the focus within the row while the zone can, and scrolls only from the last manual frame.
// With slots 1 to 4 shown and slot 4 selected, the row becomes 2 to 5 and the last frame holds
// slot 5. False means nothing moved, and the callers then play no feedback.
bool oCQ1SaveMenuGs::MoveNext()
{
    if (m_pZone && m_pZone->CanMoveRight() && m_pZone->MoveRight())
        return true;
    if (m_uSelectedFrame != ManualFrameCount - 1 || m_uSelectedSlot >= LastSlot)
        return false;
    // Comes before the flag and the slots change: the animation copies the slot that leaves on the
    // left, and m_bAutoSaveDisplayed tells whether the autosave frame or frame 0 holds it.
    PlayScrollAnimation(true);
    if (m_uSelectedSlot >= 2 && m_uSelectedSlot != AutoSaveSlot)
        m_bAutoSaveDisplayed = false;
    SetFirstVisibleSlot(m_aFrames[0].m_uSlot + 1);
    ReannounceFocus();
    return true;
}

// There are three ways back: from slot 1 in frame 0 to the autosave, from a frame to its left
// neighbour through the zone, and from a later slot in frame 0 by scrolling. When the autosave
// frame is already displayed, slot 1 is in frame 1 and the zone makes the move.
bool oCQ1SaveMenuGs::MovePrevious()
{
    if (m_uSelectedSlot == FirstManualSlot && m_uSelectedFrame == 0)
    {
        if (!m_bAutoSaveAvailable)
            return false;
        // The autosave frame has to be enabled before MoveLeft, or the zone would have no usable
        // frame to go to.
        m_bAutoSaveDisplayed = true;
        oSQ1SaveSlotFrame& rAutoSave = m_aFrames[AutoSaveFrame];
        if (rAutoSave.m_pFrame)
        {
            rAutoSave.m_pFrame->SetEnabled(true);
            rAutoSave.m_pFrame->SetVisible(true, true);
        }
        oQ1SaveMenuParts::SetButtonEnabled(rAutoSave.m_pButton, true);
        if (m_pZone)
            m_pZone->MoveLeft();
        // The autosave frame holds slot 0 even when the zone did not move
        // there (no link): slot 0 is selected either way.
        OnSlotFocused(AutoSaveFrame);
        PlayScrollAnimation(false);
        if (rAutoSave.m_pFrame)
        {
            // Off only for the moment: m_bAutoSaveDisplayed stays set, so the next
            // UpdateNavigation enables and shows the frame again when it refills the row.
            rAutoSave.m_pFrame->SetEnabled(false);
            rAutoSave.m_pFrame->SetVisible(false, true);
        }
        oQ1SaveMenuParts::SetButtonEnabled(rAutoSave.m_pButton, false);
        SetFirstVisibleSlot(m_uSelectedSlot);
        return true;
    }
    if (m_pZone && m_pZone->CanMoveLeft() && m_pZone->MoveLeft())
        return true;
    if (m_uSelectedSlot > FirstManualSlot && m_uSelectedFrame == 0)
    {
        PlayScrollAnimation(false);
        // With slot 5 selected in frame 0 the row now starts at 4, and ReannounceFocus selects
        // slot 4 in that same frame.
        SetFirstVisibleSlot(m_uSelectedSlot - 1);
        ReannounceFocus();
        return true;
    }
    return false;
}

// Plays one scroll step. The slot that drops out at one end is copied into a transition frame,
// which plays a hiding animation, while the frames slide in and the one at the other end grows
// into view. The copy has to be made while the frames still show the old slots.
void oCQ1SaveMenuGs::PlayScrollAnimation(bool a_bForward)
{
    // One entry per frame, in the order of m_aFrames. In the backward list the first and the last
    // entry are alike, since frame 0 and the autosave frame share the left end.
    static const char* const ForwardAnims[FrameCount] = {"HorizontalSlideFromRight", "HorizontalSlideFromRight",
                                                         "HorizontalSlideFromRight", "ExpandSizeShowRight",
                                                         "HorizontalSlideFromRight"};
    static const char* const BackwardAnims[FrameCount] = {"ExpandSizeShowLeft", "HorizontalSlideFromLeft",
                                                          "HorizontalSlideFromLeft", "HorizontalSlideFromLeft",
                                                          "ExpandSizeShowLeft"};
    oSQ1SaveSlotFrame& rTransition = a_bForward ? m_oLeftTransition : m_oRightTransition;
    const oSQ1SaveSlotFrame& rSource =
        a_bForward ? m_aFrames[m_bAutoSaveDisplayed ? AutoSaveFrame : 0] : m_aFrames[ManualFrameCount - 1];
    const char* pHide = a_bForward ? "ReduceSizeHideLeft" : "ReduceSizeHideRight";
    rTransition.CopyContent(rSource);
    rTransition.ShowContent();
    // The transition frame shows the leaving slot only while its hiding
    // animation plays: without one it stays as the level has it.
    if (rTransition.m_pFrame && oQ1SaveMenuParts::HasElementAnim(pHide))
    {
        rTransition.m_pFrame->SetVisible(true, true);
        oQ1Menu::PlayElementAnim(rTransition.m_pFrame, pHide);
    }
    for (std::uint32_t i = 0; i < FrameCount; ++i)
        oQ1Menu::PlayElementAnim(m_aFrames[i].m_pFrame, a_bForward ? ForwardAnims[i] : BackwardAnims[i]);
}

void oCQ1SaveMenuGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    if (!MayUpdate())
        return;
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1SaveMenuGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // Refilled before any input is handled, because a move copies a frame's content for its
    // animation and would otherwise copy that of the row before the last scroll.
    if (m_bRefreshPending)
    {
        FillSlotFrames(m_uFirstVisibleSlot);
        m_bRefreshPending = false;
    }
    if (m_pZone && !m_pZone->GetNavigables().IsEmpty())
    {
        bool bMoved = false;
        if (a_rActions.Fired(oActions::Left))
        {
            a_rActions.Consume(oActions::Left);
            bMoved = MovePrevious();
        }
        if (a_rActions.Fired(oActions::Right))
        {
            a_rActions.Consume(oActions::Right);
            // MoveNext stands first so that it runs even when the move to the left has already
            // succeeded. Two moves in one call still give one feedback.
            bMoved = MoveNext() || bMoved;
        }
        if (bMoved)
            oQ1Menu::PlayNavigationFeedback(1);
    }
    if (a_rActions.Fired(oActions::Validate))
    {
        a_rActions.Consume(oActions::Validate);
        if (oCUINavigable* pFocus = m_pZone ? m_pZone->GetFocus() : nullptr)
            pFocus->Validate();
    }
    if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        m_bResult = false;
        RequestClose();
    }
}

// Gives FrameCount when the button belongs to no frame, which OnSlotPressed and OnSlotFocused both
// ignore. A null button is tested for, as it would otherwise match a frame that has none.
std::uint32_t oCQ1SaveMenuGs::FrameOfButton(const oCUIGameButton* a_pButton) const
{
    for (std::uint32_t i = 0; i < FrameCount; ++i)
        if (a_pButton && m_aFrames[i].m_pButton == a_pButton)
            return i;
    return FrameCount;
}

void oCQ1SaveMenuGs::OnFrameButtonPressed(oCUIGameButton* a_pButton)
{
    OnSlotPressed(FrameOfButton(a_pButton));
}

void oCQ1SaveMenuGs::OnFrameButtonFocused(oCUIGameButton* a_pButton)
{
    OnSlotFocused(FrameOfButton(a_pButton));
}

// In save mode a press asks for confirmation first and the slot is taken in OnSaveConfirmed; in
// load mode a filled slot is taken at once and an empty one is ignored. Nothing happens while the
// menu is not the active state.
void oCQ1SaveMenuGs::OnSlotPressed(std::uint32_t a_uFrame)
{
    if (!IsActive() || a_uFrame >= FrameCount)
        return;
    oSQ1SaveSlotFrame& rFrame = m_aFrames[a_uFrame];
    // Back to its look, so that the next press is taken again.
    if (rFrame.m_pButton && (rFrame.m_pButton->GetState() == oCUIGameButton::Pressed ||
                             rFrame.m_pButton->GetState() == oCUIGameButton::Active))
        rFrame.m_pButton->SetState(oCUIGameButton::Standard, true);
    // A click can press a frame the focus has not reached (click-to-focus):
    // the pressed frame is the chosen one.
    OnSlotFocused(a_uFrame);
    // From here on m_uSelectedSlot is the pressed frame's slot, so the message and the saves
    // context below can use it.
    const bool bFilled = SlotData(rFrame.m_uSlot) != nullptr;
    if (m_bSaveMode)
    {
        oIGame* pGame = GetGame();
        if (!pGame)
            return;
        auto* pMessage = oMetaNew<oCQ1ModalSystemMessageGs>();
        oCString sMessage = Text(bFilled ? oQ1SaveMenuParts::TextSelectSlotOverwriteDesc : oQ1SaveMenuParts::TextSelectSlotDesc);
        oQ1Menu::FillSinglePlaceholder(sMessage, std::int32_t(m_uSelectedSlot));
        const oCString sTitle = Text(oQ1SaveMenuParts::TextSelectSlotTitle);
        pMessage->SetTexts(oSStringRef(sTitle.GetText()), oSStringRef(sMessage.GetText()), 1);
        pMessage->m_bShowMainBackground = false;
        pMessage->m_oResult.m_pUser = this;
        pMessage->m_oResult.m_pfnResult = &oCQ1SaveMenuGs::OnConfirmationAnswered;
        if (!pGame->PushState(pMessage))
        {
            // A message the game did not take still belongs to this method and is deleted here.
            // The press then gives no feedback.
            oMetaDelete(pMessage);
            return;
        }
    }
    else
    {
        if (!bFilled)
            return;
        if (oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr)
            pSaves->SetCurrentSlot(std::int32_t(m_uSelectedSlot));
        CloseAccepted();
    }
    oQ1Menu::PlayNavigationFeedback(2);
}

// The message keeps a plain pointer and a function, so this has to be static. The pointer must be
// the menu put into m_pUser by OnSlotPressed.
void oCQ1SaveMenuGs::OnConfirmationAnswered(void* a_pMenu, oCModalSystemMessageGs*, bool a_bYes)
{
    static_cast<oCQ1SaveMenuGs*>(a_pMenu)->OnSaveConfirmed(a_bYes);
}

// A refusal leaves the menu open with its selection, so another slot can be chosen. On a yes the
// slot is read from m_uSelectedSlot now; the message does not carry it.
void oCQ1SaveMenuGs::OnSaveConfirmed(bool a_bYes)
{
    if (!a_bYes)
        return;
    if (oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr)
        pSaves->SetCurrentSlot(std::int32_t(m_uSelectedSlot));
    CloseAccepted();
}

void oCQ1SaveMenuGs::CloseAccepted()
{
    SetResult(true);
    RequestClose();
}

void oCQ1SaveMenuGs::OnNextArrowPressed(oCUIGameButton*)
{
    if (MoveNext())
        oQ1Menu::PlayNavigationFeedback(1);
}

void oCQ1SaveMenuGs::OnPreviousArrowPressed(oCUIGameButton*)
{
    if (MovePrevious())
        oQ1Menu::PlayNavigationFeedback(1);
}

// Takes the same path as the validate action: the focused element is validated, and without a
// focus nothing happens.
void oCQ1SaveMenuGs::OnSelectPressed(oCUIGameButton*)
{
    if (oCUINavigable* pFocus = m_pZone ? m_pZone->GetFocus() : nullptr)
        pFocus->Validate();
}

void oCQ1SaveMenuGs::OnBackPressed(oCUIGameButton*)
{
    m_bResult = false;
    RequestClose();
}

// The whole menu is hidden while a state such as the confirmation message lies on top of it, and
// OnChildPopped shows it again.
void oCQ1SaveMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, true);
}

void oCQ1SaveMenuGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, true);
}

// Finds the buttons through the frames, the arrows and the prompts, so it has to run before Leave
// clears those. Buttons the layout did not have are passed over.
void oCQ1SaveMenuGs::UnbindButtons()
{
    for (oSQ1SaveSlotFrame& rFrame : m_aFrames)
        if (rFrame.m_pButton)
        {
            rFrame.m_pButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnFrameButtonPressed>(this));
            rFrame.m_pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1SaveMenuGs::OnFrameButtonFocused>(this));
        }
    if (m_oArrows.m_pLeftButton)
        m_oArrows.m_pLeftButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnPreviousArrowPressed>(this));
    if (m_oArrows.m_pRightButton)
        m_oArrows.m_pRightButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnNextArrowPressed>(this));
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnSelectPressed>(this));
    if (m_oPrompts.m_pBackButton)
        m_oPrompts.m_pBackButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1SaveMenuGs::OnBackPressed>(this));
}

// The buttons are released first, then each stored window pointer is cleared so that none outlives
// the layout's windows, and the base class leaves last. The next Enter looks them all up again.
void oCQ1SaveMenuGs::Leave(const oSTime& a_rTime)
{
    UnbindButtons();
    for (oSQ1SaveSlotFrame& rFrame : m_aFrames)
        rFrame = oSQ1SaveSlotFrame();
    m_oLeftTransition = m_oRightTransition = oSQ1SaveSlotFrame();
    m_oArrows = oSQ1SideIndicators();
    m_oPrompts = oSQ1InputPrompts();
    m_pZone = nullptr;
    m_pSlotArea = m_pAutoSaveOff = m_pTitleFrame = m_pTemplate = m_pLevelPictures = nullptr;
    m_pSelectedTitleTemplate = m_pSelectedLocationTemplate = m_pSelectedCompletionTemplate = nullptr;
    m_pUnselectedTitleTemplate = m_pUnselectedLocationTemplate = m_pUnselectedCompletionTemplate = nullptr;
    m_pEmptySelectedTemplate = m_pEmptyUnselectedTemplate = nullptr;
    oCQ1StateMenu::Leave(a_rTime);
}
