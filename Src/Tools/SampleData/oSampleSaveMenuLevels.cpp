/*
 * Builds two UI screens in memory as trees of named elements and saves each as a text level under
 * a resource root. Small helpers each hang one recurring piece (button, titled part, slot frame,
 * arrow, prompt) below a parent, and the two writers combine them with styles into a level and
 * save it. Positions and sizes are fractions of the parent, the position being the element's
 * centre. Siblings are drawn in the order they are added, so backgrounds go in before what lies on
 * them. Styles and neighbouring frames are linked by name strings, which the compiler can't check.
 */
#include "oSampleSaveMenuLevels.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUIGameButtonStyleGo.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include <string>

namespace oSampleSaveMenuParts
{
// Joins the root and the file name as they are, so the root must already end with a backslash. The
// identifier and links are default-constructed and live just for this call; the save's result goes
// straight back to the caller.
bool SaveLevel(oCGameLevel& a_rLevel, const std::string& a_sRoot, const char* a_pFile)
{
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + a_pFile)), 0, &oIdentifier, &oLinks);
}

// The button covers its whole parent, so the parent's rectangle decides the size. The style name
// must stay equal to the one set in NewSlotButtonStyle.
oCUIGameButtonDesc* AddButton(oC2dElementDesc& a_rParent, const char* a_pText)
{
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(a_rParent, "BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    pButton->m_sStyleName = oCString("SaveSlotButton");
    pButton->m_sDefaultText = oCString(a_pText);
    return pButton;
}

oCUIGameButtonStyleGo* NewSlotButtonStyle()
{
    auto* pGo = oTCreateSerializable<oCUIGameButtonStyleGo>();
    pGo->SetName(oCString("SaveSlotButton"));
    oCUIGameButtonStyle& rStyle = pGo->m_oStyle;
    // Standard, hovered (the focused frame), pressed, active, disabled.
    const oCColor acTints[oCUIGameButtonStyle::StateCount] = {
        {0.1f, 0.12f, 0.25f, 0.9f}, {0.95f, 0.6f, 0.25f, 0.95f}, {0.8f, 0.5f, 0.2f, 1.0f},
        {0.95f, 0.6f, 0.25f, 0.95f}, {0.2f, 0.2f, 0.2f, 0.6f}};
    oSampleFrameButtonPictures(rStyle);
    // Tints are matched to states by index alone: entry 1, the orange one, is the hovered state.
    // Reordering the table would recolour the wrong states. The text stays white in all of them.
    for (std::uint32_t i = 0; i < oCUIGameButtonStyle::StateCount; ++i)
    {
        rStyle.m_aoPictureColors[i] = acTints[i];
        rStyle.m_aoTextColors[i] = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    rStyle.m_oTextStyle.m_rFont = oSampleUiRef("SystemFont.fnt");
    rStyle.m_oTextStyle.m_fSize = 0.03f;
    return pGo;
}

// A part of a filled frame with a background, its shadow and its "TITLE".
oC2dElementDesc* AddTitledPart(oC2dElementDesc& a_rParent, const char* a_pName, float a_fY, float a_fHeight,
                               const char* a_pText, const char* a_pStyle, const oCColor& a_rBackground)
{
    auto* pPart = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPart, 0.5f, a_fY, 0.9f, a_fHeight);
    oSampleAddPanelPicture(*pPart, "BG", a_rBackground);
    auto* pShadow = oSampleAddPanelPicture(*pPart, "BG_SHADOW", oCColor(0.0f, 0.0f, 0.0f, 0.35f));
    // Centre 1.05 with height 0.1 spans 1.0 to 1.1 of the part's height, so the shadow lies
    // directly below the part's lower edge.
    oSamplePlaceUiElement(*pShadow, 0.5f, 1.05f, 1.0f, 0.1f);
    pShadow->m_bVisible = false;
    oSampleAddLabel(*pPart, "TITLE", a_pText, a_pStyle);
    return pPart;
}

const oCColor PartBackground{0.05f, 0.06f, 0.12f, 0.7f};
// Pale, because it goes with the near-black text of "SaveSlotSelectedStyle"; the white text of
// "SaveSlotStyle" needs the dark background above. Change a background and its text colour
// together.
const oCColor SelectedPartBackground{1.0f, 0.85f, 0.55f, 0.9f};

// The parts of a filled frame under a_rFilled.
void AddFilledParts(oC2dElementDesc& a_rFilled)
{
    // The rows are stacked without overlap, as fractions of the frame's height: title 0.04 to
    // 0.16, picture 0.21 to 0.51, location 0.55 to 0.65, difficulty 0.66 to 0.74, time 0.75 to
    // 0.83, completion 0.85 to 0.95. Making one taller means moving its neighbours.
    AddTitledPart(a_rFilled, "TITLE_FRAME", 0.1f, 0.12f, "Game", "SaveSlotStyle", PartBackground);
    auto* pPictures = oSampleAddUiElement<oC2dElementDesc>(a_rFilled, "PICTURE_FRAME");
    oSamplePlaceUiElement(*pPictures, 0.5f, 0.36f, 0.8f, 0.3f);
    auto* pPictureBg = oSampleAddPanelPicture(*pPictures, "PICTURE_BG", oCColor(1.0f, 1.0f, 1.0f, 0.8f));
    // Slightly larger than the picture frame, so it sticks out by 3 % at each side and 5 % above
    // and below as a border. It is added before "PICTURE_SAVE" so that the picture covers its
    // middle.
    oSamplePlaceUiElement(*pPictureBg, 0.5f, 0.5f, 1.06f, 1.1f);
    pPictureBg->m_bVisible = false;
    oSampleAddLoadingPicture(*pPictures, "PICTURE_SAVE");
    AddTitledPart(a_rFilled, "LOCATION", 0.6f, 0.1f, "", "SaveSlotStyle", PartBackground);
    auto* pDifficulty = oSampleAddLabel(a_rFilled, "DIFFICULTY", "", "SaveSmallStyle");
    oSamplePlaceUiElement(*pDifficulty, 0.5f, 0.7f, 0.9f, 0.08f);
    auto* pTime = oSampleAddLabel(a_rFilled, "TIME", "", "SaveSmallStyle");
    oSamplePlaceUiElement(*pTime, 0.5f, 0.79f, 0.9f, 0.08f);
    AddTitledPart(a_rFilled, "COMPLETION", 0.9f, 0.1f, "", "SaveSlotStyle", PartBackground);
}

// A manual slot frame (or a transition frame): button, filled and empty frames.
void AddSlotFrameParts(oC2dElementDesc& a_rFrame)
{
    // Must come before the two frames, or the button's picture would be drawn over their texts.
    AddButton(a_rFrame, "");
    auto* pFilled = oSampleAddUiElement<oC2dElementDesc>(a_rFrame, "FILLED_FRAME");
    oSamplePlaceUiElement(*pFilled, 0.5f, 0.5f, 1.0f, 1.0f);
    AddFilledParts(*pFilled);
    // Covers the same area as the filled frame, and neither of the two is hidden here.
    auto* pEmpty = oSampleAddUiElement<oC2dElementDesc>(a_rFrame, "EMPTY_FRAME");
    oSamplePlaceUiElement(*pEmpty, 0.5f, 0.5f, 1.0f, 1.0f);
    AddTitledPart(*pEmpty, "TITLE_FRAME", 0.5f, 0.12f, "Empty", "SaveSlotStyle", PartBackground);
}

// The neighbours are given by element name, so a frame may name one that is added to the zone
// later.
oCUINavigableDesc* AddSlotNavigable(oC2dElementDesc& a_rZone, const char* a_pName, float a_fX, const char* a_pLeft,
                                    const char* a_pRight)
{
    auto* pFrame = oSampleAddUiElement<oCUINavigableDesc>(a_rZone, a_pName);
    oSamplePlaceUiElement(*pFrame, a_fX, 0.5f, 0.23f, 1.0f);
    pFrame->m_sLeftName = oCString(a_pLeft);
    pFrame->m_sRightName = oCString(a_pRight);
    return pFrame;
}

void AddArrow(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pIndicator, const char* a_pShadow,
              float a_fX)
{
    auto* pArrow = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pArrow, a_fX, 0.5f, 0.035f, 0.2f);
    auto* pShadow = oSampleAddPanelPicture(*pArrow, a_pShadow, oCColor(0.0f, 0.0f, 0.0f, 0.6f));
    // Shifted by 5 % to the right and 3 % down, and added before the indicator, so it shows only
    // along the indicator's edges.
    oSamplePlaceUiElement(*pShadow, 0.55f, 0.53f, 1.0f, 1.0f);
    oSampleAddPanelPicture(*pArrow, a_pIndicator, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    auto* pButton = AddButton(*pArrow, "");
    pButton->m_bNavigable = false;
}

void AddPrompt(oC2dElementDesc& a_rRoot, const char* a_pName, const char* a_pText, float a_fX)
{
    auto* pPrompt = oSampleAddUiElement<oC2dElementDesc>(a_rRoot, a_pName);
    oSamplePlaceUiElement(*pPrompt, a_fX, 0.92f, 0.15f, 0.06f);
    auto* pButton = AddButton(*pPrompt, "");
    pButton->m_bNavigable = false;
    oSampleAddLabel(*pPrompt, "LABEL", a_pText, "SaveSlotStyle");
}

bool WriteSaveMenu(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    // The names given to the styles here are the ones the elements below refer to; rename both
    // sides together.
    oLevel.AddObject(NewSlotButtonStyle());
    oLevel.AddObject(oSampleNewUiTextStyle("SaveTitleStyle", 0.045f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("SaveSlotStyle", 0.028f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("SaveSlotSelectedStyle", 0.028f, oCColor(0.1f, 0.1f, 0.1f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("SaveSmallStyle", 0.022f, oCColor(0.9f, 0.9f, 0.9f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("SaveMenu", "SAVE_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;

    auto* pBackground = oSampleAddLoadingPicture(rRoot, "MAIN_BG");
    pBackground->m_bVisible = false;

    auto* pTitleFrame = oSampleAddUiElement<oC2dElementDesc>(rRoot, "TITLE_FRAME");
    oSamplePlaceUiElement(*pTitleFrame, 0.5f, 0.12f, 0.6f, 0.1f);
    oSampleAddLabel(*pTitleFrame, "LABEL", "Save", "SaveTitleStyle");

    // The carousel: four slot frames side by side, the autosave frame in
    // the first one's place.
    auto* pCenter = oSampleAddUiElement<oC2dElementDesc>(rRoot, "CENTER_FRAME");
    oSamplePlaceUiElement(*pCenter, 0.5f, 0.5f, 0.86f, 0.56f);
    auto* pZone = oSampleAddUiElement<oCUINavigableZoneDesc>(*pCenter, "SAVE_FRAME");
    oSamplePlaceUiElement(*pZone, 0.5f, 0.5f, 1.0f, 1.0f);
    const char* const apFrames[] = {"SAVE_0_FRAME", "SAVE_1_FRAME", "SAVE_2_FRAME", "SAVE_3_FRAME"};
    // The centres are 0.125, 0.375, 0.625 and 0.875; with a width of 0.23 this leaves gaps of
    // 0.02. For i = 1 the links are "SAVE_0_FRAME" and "SAVE_2_FRAME". The conditions on i also
    // keep the index inside the array at both ends.
    for (int i = 0; i < 4; ++i)
    {
        // SAVE_0_FRAME's left is the autosave frame, which shows when
        // SAVE_0_FRAME hides; a hidden frame is passed over.
        auto* pFrame = AddSlotNavigable(*pZone, apFrames[i], 0.125f + 0.25f * float(i),
                                        i == 0 ? "AUTOSAVE_FRAME" : apFrames[i - 1], i == 3 ? "" : apFrames[i + 1]);
        AddSlotFrameParts(*pFrame);
    }
    // Slot 1 still names "SAVE_0_FRAME" as its left neighbour. With that frame hidden, the step
    // left passes on through its own left link and lands here.
    auto* pAutoSave = AddSlotNavigable(*pZone, "AUTOSAVE_FRAME", 0.125f, "", "SAVE_1_FRAME");
    AddButton(*pAutoSave, "");
    AddFilledParts(*pAutoSave);
    for (const char* pName : {"ANIMATION_HELP_SAVE_LEFT", "ANIMATION_HELP_SAVE_RIGHT"})
    {
        auto* pTransition = oSampleAddUiElement<oC2dElementDesc>(*pZone, pName);
        // Character 20 is the first one after the common prefix "ANIMATION_HELP_SAVE_", so it is
        // 'L' or 'R'; changing the prefix breaks the test. The centres lie one slot step outside
        // the row, at -0.125 and 1.125, ready on either side of it.
        oSamplePlaceUiElement(*pTransition, pName[20] == 'L' ? -0.125f : 1.125f, 0.5f, 0.23f, 1.0f);
        pTransition->m_bVisible = false;
        AddSlotFrameParts(*pTransition);
    }
    auto* pAutoSaveOff = oSampleAddLabel(*pCenter, "AUTOSAVE_DESAC", "Autosave off", "SaveSmallStyle");
    oSamplePlaceUiElement(*pAutoSaveOff, 0.5f, 1.06f, 0.5f, 0.06f);
    pAutoSaveOff->m_bVisible = false;

    auto* pArrows = oSampleAddUiElement<oC2dElementDesc>(rRoot, "CENTER_ARROW_FRAME");
    // As wide as the screen, while the carousel spans 0.07 to 0.93. The arrows at 0.03 and 0.97
    // therefore stand beside the slots, not on them.
    oSamplePlaceUiElement(*pArrows, 0.5f, 0.5f, 1.0f, 0.56f);
    AddArrow(*pArrows, "LEFT", "LEFT_INDICATOR", "LEFT_INDICATOR_SHADOW", 0.03f);
    AddArrow(*pArrows, "RIGHT", "RIGHT_INDICATOR", "RIGHT_INDICATOR_SHADOW", 0.97f);

    // The style sources (never shown themselves).
    auto* pTemplate = oSampleAddUiElement<oC2dElementDesc>(rRoot, "TEMPLATE");
    oSamplePlaceUiElement(*pTemplate, 0.5f, 0.5f, 0.2f, 0.2f);
    pTemplate->m_bVisible = false;
    auto* pLevelPictures = oSampleAddUiElement<oC2dElementDesc>(*pTemplate, "PICTURE_FRAME");
    // Counts from 1 because the number becomes part of the name, "PICTURE_SAVE_LVL1" to
    // "PICTURE_SAVE_LVL6".
    for (int i = 1; i <= 6; ++i)
    {
        const std::string sName = "PICTURE_SAVE_LVL" + std::to_string(i);
        auto* pPicture = oSampleAddUiElement<oC2dPictureDesc>(*pLevelPictures, sName.c_str());
        oSamplePlaceUiElement(*pPicture, 0.5f, 0.5f, 1.0f, 1.0f);
        // Zadaz has the loading picture, the other levels the panel.
        pPicture->m_rPicture = i == 1 ? oCResourceRef(oSStringRef("Textures"), oSStringRef("Loading\\Loading.png"), nullptr)
                                      : oSampleUiRef("Menus\\MenuPanel.png");
    }
    for (const bool bSelected : {true, false})
    {
        auto* pFilled = oSampleAddUiElement<oC2dElementDesc>(
            *pTemplate, bSelected ? "FILLED_FRAME_SELECTED" : "FILLED_FRAME_UNSELECTED");
        const char* pStyle = bSelected ? "SaveSlotSelectedStyle" : "SaveSlotStyle";
        const oCColor& rBackground = bSelected ? SelectedPartBackground : PartBackground;
        // The parts all share one place, which does not matter under a hidden parent; their
        // colours and text styles are what counts.
        for (const char* pPart : {"TITLE_FRAME", "LOCATION", "COMPLETION"})
            AddTitledPart(*pFilled, pPart, 0.5f, 0.2f, "", pStyle, rBackground);
        auto* pEmpty = oSampleAddUiElement<oC2dElementDesc>(
            *pTemplate, bSelected ? "EMPTY_FRAME_SELECTED" : "EMPTY_FRAME_UNSELECTED");
        AddTitledPart(*pEmpty, "TITLE_FRAME", 0.5f, 0.2f, "", pStyle, rBackground);
    }

    AddPrompt(rRoot, "BACK_INPUT", "Back", 0.15f);
    AddPrompt(rRoot, "SELECT_INPUT", "Select", 0.85f);
    // The screen joins the level once its tree is complete, and no path leaves the function
    // between its creation and this point.
    oLevel.AddObject(pScreen);
    return SaveLevel(oLevel, a_sRoot, "Ui\\Menus\\SaveMenu.level.ot");
}

bool WriteHelpPanel(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    // This screen goes into a level of its own, so it brings its own text style instead of using
    // one from the save menu.
    oLevel.AddObject(oSampleNewUiTextStyle("HelpPanelStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Left));
    auto* pScreen = oSampleNewUiScreen("MessageBoxHudUiDesc", "MESSAGE_BOX_HUD");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    // At the bottom right, clear of the HUD's indicators at the top and
    // above the row of prompts the menus show along the bottom edge ("Back",
    // "Reset", "Select"), which the panel stays over.
    auto* pHelp = oSampleAddPanelPicture(rRoot, "HELP_CONTROL_PANEL", oCColor(0.1f, 0.6f, 0.6f, 1.0f));
    // Spans 0.84 to 0.89 of the height, ending where the prompts placed by AddPrompt begin (0.92
    // less half of 0.06). Moving either one down or up can make them overlap.
    oSamplePlaceUiElement(*pHelp, 0.93f, 0.865f, 0.1f, 0.05f);
    auto* pLook = oSampleAddLabel(rRoot, "RENDER_TYPE_LABEL", "", "HelpPanelStyle");
    // Spans 0.64 to 0.86 across, which ends just short of the picture's left edge at 0.88.
    oSamplePlaceUiElement(*pLook, 0.75f, 0.865f, 0.22f, 0.05f);
    auto* pDebug = oSampleAddPanelPicture(rRoot, "SIXAXIS_DEBUG", oCColor(1.0f, 0.0f, 1.0f, 1.0f));
    oSamplePlaceUiElement(*pDebug, 0.5f, 0.5f, 0.1f, 0.1f);
    auto* pLines = oSampleAddUiElement<oC2dElementDesc>(rRoot, "START_POS_MODIFIER");
    oSamplePlaceUiElement(*pLines, 0.15f, 0.5f, 0.25f, 0.8f);
    oLevel.AddObject(pScreen);
    return SaveLevel(oLevel, a_sRoot, "Ui\\InGame\\MessageBoxHudUiDesc.level.ot");
}
} // namespace oSampleSaveMenuParts

bool oSampleWriteSaveMenuLevels(const std::string& a_sRoot)
{
    // The order matters: both folders are created before any file is written. The first failure
    // skips the rest and returns false, but what was already written stays, such as the save menu
    // when the help panel fails.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\InGame\\"), false) && oSampleSaveMenuParts::WriteSaveMenu(a_sRoot) &&
           oSampleSaveMenuParts::WriteHelpPanel(a_sRoot);
}
