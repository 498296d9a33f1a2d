/*
 * Builds the level selector and collection menus as trees of UI elements and writes them as two
 * text levels under the given root. Both writers take the same path: a local level receives the
 * two text styles, a screen's root element is filled from the outside in, and the screen joins the
 * level before the save. Labels refer to the styles by name, so a rename has to reach the label
 * calls too. Places are a centre and a size in fractions of the parent, so moving a frame moves
 * what it holds.
 */
#include "oSampleMapMenuLevels.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include <string>

namespace
{
bool MapMenuSave(oCGameLevel& a_rLevel, const std::string& a_sRoot, const char* a_pFile)
{
    // The root is joined to the folder as it stands, so it must end in a separator. Saving goes
    // ahead only when this succeeds, and a_pFile has to name a file directly in this folder: no
    // other folder is created.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false))
        return false;
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + a_pFile)), 0, &oIdentifier, &oLinks);
}

// The button fills its parent, which therefore sets its area. Callers pass true directly under a
// navigable element and false for the prompts and the arrows.
oCUIGameButtonDesc* MapMenuButton(oC2dElementDesc& a_rParent, const char* a_pName, bool a_bNavigable)
{
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    pButton->m_bNavigable = a_bNavigable;
    return pButton;
}

// A prompt of a bottom bar: its label and a button outside any zone.
void MapMenuPrompt(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText, float a_fX)
{
    auto* pPrompt = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPrompt, a_fX, 0.5f, 0.25f, 1.0f);
    MapMenuButton(*pPrompt, "BUTTON", false);
    oSampleAddLabel(*pPrompt, "LABEL", a_pText, "MapMenuTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
}

const oCColor MapMenuDark(0.12f, 0.19f, 0.56f, 0.85f);
const oCColor MapMenuGold(0.95f, 0.78f, 0.25f, 1.0f);
const oCColor MapMenuSilver(0.78f, 0.8f, 0.85f, 1.0f);
const oCColor MapMenuBronze(0.72f, 0.45f, 0.2f, 1.0f);
const oCColor MapMenuGrey(0.35f, 0.35f, 0.38f, 1.0f);
const oCColor MapMenuRed(0.9f, 0.25f, 0.25f, 1.0f);

void AddStylesTo(oCGameLevel& a_rLevel)
{
    a_rLevel.AddObject(oSampleNewUiTextStyle("MapMenuTitleStyle", 0.05f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                             oEGfxAlign::Center));
    a_rLevel.AddObject(oSampleNewUiTextStyle("MapMenuTextStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                             oEGfxAlign::Center));
}

// A statistics panel on the right of the map.
void AddStatsPanel(oC2dElementDesc& a_rRoot, const char* a_pName, int a_iChallenges)
{
    // Spans 0.63 to 0.97 across and 0.15 to 0.75 down the screen. Both statistics panels get this
    // same rectangle, so they start hidden: showing both at once would lay one over the other.
    auto* pPanel = oSampleAddPanelPicture(a_rRoot, a_pName, MapMenuDark, true, 0.8f, 0.45f, 0.34f, 0.6f);
    pPanel->m_bVisible = false;
    auto* pTitleFrame = oSampleAddUiElement<oC2dElementDesc>(*pPanel, "TITLE_FRAME");
    oSamplePlaceUiElement(*pTitleFrame, 0.5f, 0.1f, 0.9f, 0.14f);
    // The level's name across the frame; its step number, smaller and with
    // its caption, at the frame's right end, so that it does not read as
    // part of the name.
    auto* pTitle = oSampleAddUiElement<oC2dElementDesc>(*pTitleFrame, "TITLE");
    oSamplePlaceUiElement(*pTitle, 0.4f, 0.5f, 0.8f, 1.0f);
    oSampleAddLabel(*pTitle, "TITLE", "", "MapMenuTitleStyle", 0.5f, 0.5f, 1.0f, 1.0f);
    oSampleAddLabel(*pTitleFrame, "STEP_CAPTION", "Step", "MapMenuTextStyle", 0.84f, 0.5f, 0.16f, 1.0f);
    oSampleAddLabel(*pTitleFrame, "NO_STEP", "", "MapMenuTextStyle", 0.96f, 0.5f, 0.08f, 1.0f);
    oSampleAddLabel(*pPanel, "LAUREL_CAPTION", "Laurels", "MapMenuTextStyle", 0.3f, 0.25f, 0.5f, 0.08f);
    // The found count, the slash and the maximum are three labels side by side, spanning 0.575 to
    // 0.725, 0.725 to 0.775 and 0.775 to 0.925. The numbers are empty here and can change without
    // the slash moving.
    oSampleAddLabel(*pPanel, "LAUREL_FOUND_NB", "", "MapMenuTextStyle", 0.65f, 0.25f, 0.15f, 0.08f);
    oSampleAddLabel(*pPanel, "LAUREL_SLASH", "/", "MapMenuTextStyle", 0.75f, 0.25f, 0.05f, 0.08f);
    oSampleAddLabel(*pPanel, "LAUREL_FOUND_MAX", "", "MapMenuTextStyle", 0.85f, 0.25f, 0.15f, 0.08f);
    auto* pChallenges = oSampleAddUiElement<oC2dElementDesc>(*pPanel, "CHALLENGE_FRAME");
    oSamplePlaceUiElement(*pChallenges, 0.5f, 0.65f, 0.9f, 0.6f);
    // The array limits a_iChallenges to 3: a larger value would read past its end, and 0 leaves
    // the frame empty.
    static constexpr const char* apNames[3] = {"CHALLENGE_1", "CHALLENGE_2", "CHALLENGE_3"};
    for (int i = 0; i < a_iChallenges; ++i)
    {
        auto* pChallenge = oSampleAddUiElement<oC2dElementDesc>(*pChallenges, apNames[i]);
        // The rows are placed by thirds whatever the count: centres at 0.167, 0.5 and 0.833, each
        // 0.3 high, so a gap of about 0.033 stays between them. With two challenges the lowest
        // third stays empty, and the rows line up with those of the other panel.
        oSamplePlaceUiElement(*pChallenge, 0.5f, (float(i) + 0.5f) / 3.0f, 1.0f, 0.3f);
        oSampleAddLabel(*pChallenge, "CHALLENGE_TITLE", "", "MapMenuTextStyle", 0.5f, 0.5f, 0.6f, 0.8f);
        const std::pair<const char*, oCColor> aMedals[4] = {{"CHALLENGE_UNDISCOVERED", MapMenuGrey},
                                                            {"CUP_BRONZE", MapMenuBronze},
                                                            {"CUP_SILVER", MapMenuSilver},
                                                            {"CUP_GOLD", MapMenuGold}};
        // The four medals lie in the same spot at the row's right end and none is visible at
        // first, so a row shows no result until one is switched on.
        for (const auto& [pMedal, oColour] : aMedals)
            oSampleAddPanelPicture(*pChallenge, pMedal, oColour, true, 0.9f, 0.5f, 0.12f, 0.7f)->m_bVisible =
                false;
        oSampleAddPanelPicture(*pChallenge, "ICON_PARKOUR", oCColor(0.3f, 0.7f, 0.35f, 1.0f), true, 0.08f,
                               0.5f, 0.1f, 0.6f)
            ->m_bVisible = false;
        oSampleAddPanelPicture(*pChallenge, "ICON_ATTACK", MapMenuRed, true, 0.08f, 0.5f, 0.1f, 0.6f)
            ->m_bVisible = false;
    }
    oSampleAddPanelPicture(*pPanel, "NOTIFICATION", MapMenuRed, true, 0.95f, 0.04f, 0.05f, 0.05f)
        ->m_bVisible = false;
}
} // namespace

bool oSampleWriteLevelSelectorLevel(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    AddStylesTo(oLevel);
    auto* pScreen = oSampleNewUiScreen("LevelSelectorMenu", "LEVEL_SELECTOR");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    pScreen->m_fShowHideTime = 0.2f;
    AddStatsPanel(rRoot, "LEVELSTATS_FRAME", 3);
    AddStatsPanel(rRoot, "LEVELSTATS_FRAME_ROME", 2);
    // Lies just under the statistics panels: they end at 0.75 down the screen and this bar spans
    // 0.77 to 0.83.
    auto* pPause =
        oSampleAddPanelPicture(rRoot, "MENU_PAUSE_INPUT", MapMenuDark, true, 0.8f, 0.8f, 0.34f, 0.06f);
    oSampleAddLabel(*pPause, "LABEL", "Escape: the collection awaits", "MapMenuTextStyle", 0.5f, 0.5f, 1.0f,
                    1.0f);
    pPause->m_bVisible = false;
    oLevel.AddObject(pScreen);
    return MapMenuSave(oLevel, a_sRoot, "Ui\\Menus\\LevelSelectorMenu.level.ot");
}

// The screen holds the background, one large frame and two prompt bars. In the frame the outfit
// and gallery panels take the same rectangle; the outfits and their prompt bar start visible, the
// gallery and its bar hidden, so the starting states of panel and bar must be changed together.
bool oSampleWriteCollectionLevel(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    AddStylesTo(oLevel);
    auto* pScreen = oSampleNewUiScreen("CollectionMenu", "COLLECTION_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    auto* pBackground = oSampleAddLoadingPicture(rRoot, "MAIN_BG");
    pBackground->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    pBackground->m_bVisible = false;
    auto* pFix = oSampleAddPanelPicture(rRoot, "FIX_FRAME", MapMenuDark, true, 0.5f, 0.5f, 0.9f, 0.8f);
    // The categories.
    auto* pCategories = oSampleAddUiElement<oCUINavigableZoneDesc>(*pFix, "CATEGORIES_FRAME");
    oSamplePlaceUiElement(*pCategories, 0.5f, 0.07f, 0.5f, 0.1f);
    static constexpr const char* apCategories[2] = {"CATEG_0_BUTTON", "CATEG_1_BUTTON"};
    static constexpr const char* apCategoryTexts[2] = {"Outfits", "Gallery"};
    for (int i = 0; i < 2; ++i)
    {
        auto* pCategory = oSampleAddUiElement<oCUINavigableDesc>(*pCategories, apCategories[i]);
        oSamplePlaceUiElement(*pCategory, 0.25f + 0.5f * float(i), 0.5f, 0.48f, 1.0f);
        // Neighbours are linked by name: the first category points right to the second, the second
        // points left to the first, and the outer sides stay unset here. The names come from the
        // same array as the elements' own, so the two cannot drift apart.
        if (i == 0)
            pCategory->m_sRightName = oCString(apCategories[1]);
        else
            pCategory->m_sLeftName = oCString(apCategories[0]);
        oSampleAddPanelPicture(*pCategory, "BG_SHADOW", oCColor(0.0f, 0.0f, 0.0f, 0.5f), true, 0.52f, 0.56f,
                               1.0f, 1.0f)
            ->m_bVisible = false;
        oSampleAddPanelPicture(*pCategory, "BG", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, 0.5f, 0.5f, 1.0f,
                               1.0f);
        oSampleAddLabel(*pCategory, "LABEL", apCategoryTexts[i], "MapMenuTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
        MapMenuButton(*pCategory, "BUTTON", true);
    }
    oSampleAddPanelPicture(*pFix, "LEFT_INPUT", oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.2f, 0.07f, 0.02f,
                           0.05f);
    oSampleAddPanelPicture(*pFix, "RIGHT_INPUT", oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.8f, 0.07f, 0.02f,
                           0.05f);
    // The outfits: one frame per hero, an outfit shown at a time.
    auto* pSkins = oSampleAddUiElement<oCUINavigableZoneDesc>(*pFix, "SKIN_PANEL");
    oSamplePlaceUiElement(*pSkins, 0.5f, 0.55f, 0.95f, 0.8f);
    static constexpr const char* apHeroes[2] = {"TORVIK_SKIN_FRAME", "GRUMBO_SKIN_FRAME"};
    static constexpr const char* apNavigables[2] = {"TORVIK_NAVIGABLE", "GRUMBO_NAVIGABLE"};
    static constexpr const char* apSkinTitles[4] = {"Classic", "Legionary", "Viking", "Champion"};
    const oCColor aSkinColours[4] = {oCColor(0.85f, 0.35f, 0.25f, 1.0f), oCColor(0.95f, 0.7f, 0.2f, 1.0f),
                                     oCColor(0.25f, 0.6f, 0.85f, 1.0f), oCColor(0.7f, 0.35f, 0.8f, 1.0f)};
    for (int h = 0; h < 2; ++h)
    {
        auto* pHero = oSampleAddUiElement<oC2dElementDesc>(*pSkins, apHeroes[h]);
        oSamplePlaceUiElement(*pHero, 0.25f + 0.5f * float(h), 0.5f, 0.46f, 1.0f);
        auto* pNavigable = oSampleAddUiElement<oCUINavigableDesc>(*pHero, apNavigables[h]);
        oSamplePlaceUiElement(*pNavigable, 0.5f, 0.5f, 1.0f, 1.0f);
        // The link is a bare name although the two navigables sit under different hero frames, so
        // each needs a name of its own.
        if (h == 0)
            pNavigable->m_sRightName = oCString(apNavigables[1]);
        else
            pNavigable->m_sLeftName = oCString(apNavigables[0]);
        MapMenuButton(*pNavigable, "MAIN_BUTTON", true);
        for (int k = 0; k < 4; ++k)
        {
            // Outfit windows count from 0, SKIN_0 to SKIN_3, while the gallery's pictures and
            // pieces count from 1.
            const std::string sSkin = "SKIN_" + std::to_string(k);
            auto* pSkin = oSampleAddUiElement<oC2dElementDesc>(*pHero, sSkin.c_str());
            oSamplePlaceUiElement(*pSkin, 0.5f, 0.45f, 0.7f, 0.7f);
            pSkin->m_bVisible = k == 0;
            oSampleAddPanelPicture(*pSkin, "PREVIEW_AVAILABLE", aSkinColours[k], true, 0.5f, 0.45f, 0.8f,
                                   0.75f);
            oSampleAddPanelPicture(*pSkin, "PREVIEW_NOT_AVAILABLE", MapMenuGrey, true, 0.5f, 0.45f, 0.8f,
                                   0.75f)
                ->m_bVisible = false;
            oSampleAddPanelPicture(*pSkin, "TITLE_BG", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, 0.5f, 0.92f,
                                   0.8f, 0.12f);
            oSampleAddLabel(*pSkin, "TITLE", apSkinTitles[k], "MapMenuTextStyle", 0.5f, 0.92f, 0.8f, 0.12f);
        }
        auto* pLaurels = oSampleAddUiElement<oC2dElementDesc>(*pHero, "LAUREL_FRAME");
        oSamplePlaceUiElement(*pLaurels, 0.5f, 0.92f, 0.8f, 0.12f);
        pLaurels->m_bVisible = false;
        oSampleAddPanelPicture(*pLaurels, "TITLE_BG", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, 0.3f, 0.5f, 0.6f,
                               1.0f);
        oSampleAddLabel(*pLaurels, "TITLE", "", "MapMenuTextStyle", 0.3f, 0.5f, 0.6f, 1.0f);
        oSampleAddLabel(*pLaurels, "LAUREL_FOUND_NB", "", "MapMenuTextStyle", 0.72f, 0.5f, 0.15f, 1.0f);
        oSampleAddLabel(*pLaurels, "LAUREL_FOUND_MAX", "", "MapMenuTextStyle", 0.9f, 0.5f, 0.15f, 1.0f);
        // The arrows: the lower one pages back, the upper one forward.
        for (const char* pSide : {"DOWN", "UP"})
        {
            // The first letter tells the two names apart. Both arrows stand at the same height:
            // DOWN is centred at 0.07 on the left and UP at 0.93 on the right, clear of the outfit
            // window between 0.15 and 0.85.
            const bool bUp = pSide[0] == 'U';
            auto* pArrow = oSampleAddUiElement<oC2dElementDesc>(*pHero, pSide);
            oSamplePlaceUiElement(*pArrow, bUp ? 0.93f : 0.07f, 0.45f, 0.08f, 0.12f);
            const std::string sIndicator = std::string(pSide) + "_INDICATOR";
            oSampleAddPanelPicture(*pArrow, (sIndicator + "_SHADOW").c_str(), oCColor(0.0f, 0.0f, 0.0f, 0.6f),
                                   true, 0.55f, 0.55f, 1.0f, 1.0f);
            oSampleAddPanelPicture(*pArrow, sIndicator.c_str(), oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.5f,
                                   0.5f, 1.0f, 1.0f);
            MapMenuButton(*pArrow, "BUTTON", false);
        }
    }
    // The gallery.
    auto* pGallery = oSampleAddUiElement<oC2dElementDesc>(*pFix, "GALERIE_PANEL");
    oSamplePlaceUiElement(*pGallery, 0.5f, 0.55f, 0.95f, 0.8f);
    pGallery->m_bVisible = false;
    oSampleAddLabel(*pGallery, "PICTURE_NAME_LABEL", "", "MapMenuTitleStyle", 0.5f, 0.05f, 0.8f, 0.08f);
    // Adds a frame with an empty count and an empty maximum at the given height of the right
    // column. The frame is returned so that the completion counter can get its icons; the other
    // two calls drop it.
    const auto AddCounter = [&](const char* a_pName, float a_fY) {
        auto* pCounter = oSampleAddUiElement<oC2dElementDesc>(*pGallery, a_pName);
        oSamplePlaceUiElement(*pCounter, 0.85f, a_fY, 0.25f, 0.08f);
        oSampleAddLabel(*pCounter, "NB_LABEL", "", "MapMenuTextStyle", 0.3f, 0.5f, 0.4f, 1.0f);
        oSampleAddLabel(*pCounter, "NB_MAX_LABEL", "", "MapMenuTextStyle", 0.75f, 0.5f, 0.4f, 1.0f);
        return pCounter;
    };
    AddCounter("PICTURE_NUMBER", 0.2f);
    auto* pCompletion = AddCounter("PICTURE_COMPLETION", 0.32f);
    oSampleAddPanelPicture(*pCompletion, "PUZZLE_ICON", MapMenuGold, true, 0.0f, 0.5f, 0.1f, 0.8f);
    oSampleAddPanelPicture(*pCompletion, "CHECK_ICON", oCColor(0.3f, 0.8f, 0.35f, 1.0f), true, 0.0f, 0.5f,
                           0.1f, 0.8f)
        ->m_bVisible = false;
    AddCounter("PRICE_PANEL", 0.44f);
    // Takes the exact place of PRICE_PANEL and starts hidden, so one has to be hidden when the
    // other is shown.
    oSampleAddLabel(*pGallery, "OWNED_PANEL", "Complete", "MapMenuTextStyle", 0.85f, 0.44f, 0.25f, 0.08f)
        ->m_bVisible = false;
    oSampleAddLabel(*pGallery, "COMPLETION_LABEL", "", "MapMenuTextStyle", 0.85f, 0.6f, 0.25f, 0.08f);
    oSampleAddLabel(*pGallery, "COLLECTIBLE_LABEL", "", "MapMenuTextStyle", 0.85f, 0.72f, 0.25f, 0.08f);
    auto* pPictures = oSampleAddUiElement<oC2dElementDesc>(*pGallery, "PICTURE_FRAME");
    oSamplePlaceUiElement(*pPictures, 0.38f, 0.5f, 0.6f, 0.75f);
    for (int p = 0; p < 11; ++p)
    {
        const std::string sPicture = "PICTURE_" + std::to_string(p + 1);
        auto* pPicture = oSampleAddUiElement<oC2dElementDesc>(*pPictures, sPicture.c_str());
        oSamplePlaceUiElement(*pPicture, 0.5f, 0.5f, 1.0f, 1.0f);
        // The first picture's window is visible, but its pieces and its final picture are hidden,
        // so the frame starts out blank.
        pPicture->m_bVisible = p == 0;
        // A blend factor from 0 to 10/11 rather than a hue: the first picture gets red 0.3 and
        // green 0.8, the last about 0.85 and 0.35, with blue fixed, so the pictures differ by
        // small steps.
        const float fHue = float(p) / 11.0f;
        const oCColor oColour(0.3f + 0.6f * fHue, 0.8f - 0.5f * fHue, 0.5f, 1.0f);
        // The pieces fill a 2 by 2 grid row by row: k = 2 has column 2 % 2 = 0 and row 2 / 2 = 1,
        // which places the piece named 3 at 0.25, 0.75. The size of 0.49 leaves a thin seam
        // between pieces.
        for (int k = 0; k < 4; ++k)
            oSampleAddPanelPicture(*pPicture, std::to_string(k + 1).c_str(), oColour, true,
                                   0.25f + 0.5f * float(k % 2), 0.25f + 0.5f * float(k / 2), 0.49f, 0.49f)
                ->m_bVisible = false;
        oSampleAddPanelPicture(*pPicture, "PICT_FINAL", oColour, true, 0.5f, 0.5f, 1.0f, 1.0f)->m_bVisible =
            false;
    }
    for (const char* pSide : {"LEFT_BUTTON", "RIGHT_BUTTON"})
    {
        // The picture is the parent here and carries the suffix; the button inside it has the
        // plain name, for example LEFT_BUTTON inside LEFT_BUTTON_ARROW.
        auto* pArrow = oSampleAddPanelPicture(*pGallery, (std::string(pSide) + "_ARROW").c_str(),
                                              oCColor(1.0f, 1.0f, 1.0f, 1.0f), true,
                                              pSide[0] == 'L' ? 0.04f : 0.72f, 0.5f, 0.04f, 0.1f);
        MapMenuButton(*pArrow, pSide, false);
    }
    // The prompts of each category.
    for (const char* pBar : {"BOTTOM_FRAME_SKIN", "BOTTOM_FRAME_GALLERY"})
    {
        auto* pBottom = oSampleAddUiElement<oC2dElementDesc>(rRoot, pBar);
        oSamplePlaceUiElement(*pBottom, 0.5f, 0.95f, 1.0f, 0.06f);
        // BOTTOM_FRAME_ is 13 characters long, so index 13 is the first letter after it: S for the
        // outfits, G for the gallery. A change of that prefix would move the letter and break both
        // tests on it.
        pBottom->m_bVisible = pBar[13] == 'S';
        MapMenuPrompt(*pBottom, "BACK_INPUT", "Back", 0.15f);
        MapMenuPrompt(*pBottom, "SELECT_INPUT", pBar[13] == 'S' ? "Wear" : "Buy", 0.85f);
    }
    oLevel.AddObject(pScreen);
    return MapMenuSave(oLevel, a_sRoot, "Ui\\Menus\\CollectionMenu.level.ot");
}
