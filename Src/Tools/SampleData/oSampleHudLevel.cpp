/*
 * Builds the HUD's screen as a tree of named 2D elements and writes the picture and the legacy
 * texts that go with the sample. oSampleAddHudScreen puts a text style and the screen into a
 * level; the screen comes from oSampleNewHudScreen, which fills a common part and then calls
 * AddLook for three looks, each with its own challenge panels. Small helpers create and place the
 * elements, with positions given as the centre and size in fractions of the parent. The labels
 * depend on the style by name, and the pictures on the file that oSampleWriteHudTextures writes.
 * The legacy texts are written on their own and do not touch the screen.
 */
#include "oSampleHudLevel.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameInputDisplayDesc.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Tools/TextureCook/oTextureCook.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// Names the file that oSampleWriteHudTextures saves as "Ui\InGame\HudWhite.png"; a rename has to
// be made in both places.
constexpr const char* kpWhite = "InGame\\HudWhite.png";

// The pictures made here share one white image, so the tint alone gives each its colour and no
// further texture is needed.
oC2dPictureDesc* AddPicture(oC2dElementDesc& a_rParent, const char* a_pName, float a_fX, float a_fY, float a_fW,
                            float a_fH, const oCColor& a_rTint)
{
    auto* pPicture = oSampleAddUiElement<oC2dPictureDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPicture, a_fX, a_fY, a_fW, a_fH);
    pPicture->m_rPicture = oSampleUiRef(kpWhite);
    pPicture->m_oTint = a_rTint;
    return pPicture;
}

// Centre 0.5 and size 1 cover the parent exactly, so the element acts as a plain group: its
// children's fractions mean the same as they would in the parent.
oC2dElementDesc* AddFull(oC2dElementDesc& a_rParent, const char* a_pName)
{
    auto* pElement = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pElement, 0.5f, 0.5f, 1.0f, 1.0f);
    return pElement;
}

// Hands back only the top side, and only if a_ppTop is not null. The sides are full-size groups,
// not strips along the edges.
void AddSides(oC2dElementDesc& a_rParent, oC2dElementDesc** a_ppTop)
{
    for (const char* pSide : {"TOP", "BOTTOM", "LEFT", "RIGHT"})
    {
        oC2dElementDesc* pSide0 = AddFull(a_rParent, pSide);
        // Only the first letter is compared, which is enough while "TOP" is the one name starting
        // with T.
        if (a_ppTop && *pSide == 'T')
            *a_ppTop = pSide0;
    }
}

// Declared ahead because AddLook calls it before its definition.
void AddGameModePanels(oC2dElementDesc& a_rTop, oC2dElementDesc& a_rRight);

// One look: the hearts' red and the helmet's gold differ a little by look.
void AddLook(oC2dElementDesc& a_rRoot, const char* a_pName, float a_fShade)
{
    oC2dElementDesc* pLook = AddFull(a_rRoot, a_pName);
    oC2dElementDesc* pTop = nullptr;
    AddSides(*pLook, &pTop);

    auto* pPlayer = oSampleAddUiElement<oC2dElementDesc>(*pTop, "PLAYER_FRAME");
    oSamplePlaceUiElement(*pPlayer, 0.17f, 0.07f, 0.3f, 0.08f);
    oC2dElementDesc* pLives = AddFull(*pPlayer, "LIFE_FRAME");
    // The model of one life: its left edge at the frame's left edge.
    auto* pTemplate = oSampleAddUiElement<oC2dElementDesc>(*pLives, "LIFE_TEMPLATE");
    // With the centre at 0.1 and a width of 0.2, the model spans 0 to 0.2 of the frame, so five
    // lives fit side by side.
    oSamplePlaceUiElement(*pTemplate, 0.1f, 0.5f, 0.2f, 1.0f);
    // One picture for each number of points from 0 to 5, stacked in the same place, with only the
    // full one visible at first.
    for (int iPoints = 0; iPoints < 6; ++iPoints)
    {
        char aName[8];
        std::snprintf(aName, sizeof(aName), "%d_LIFE", iPoints);
        const float fFill = float(iPoints) / 5.0f;
        // Goes from a dull tone to red as the points rise. With a shade of 0.8, 0 points give
        // (0.28, 0.35, 0.35) and 5 points give (0.72, 0.1, 0.1).
        const oCColor oTint(a_fShade * (0.35f + 0.55f * fFill), 0.35f * (1.0f - fFill) + 0.1f * fFill,
                            0.35f * (1.0f - fFill) + 0.1f * fFill, 1.0f);
        AddPicture(*pTemplate, aName, 0.5f, 0.5f, 1.0f, 1.0f, oTint)->m_bVisible = iPoints == 5;
    }
    auto* pSeparator = oSampleAddUiElement<oC2dElementDesc>(*pLives, "LIFE_SEPARATOR");
    oSamplePlaceUiElement(*pSeparator, 0.0f, 0.5f, 0.05f, 1.0f);
    pSeparator->m_bVisible = false;

    auto* pCollectibles = oSampleAddUiElement<oC2dElementDesc>(*pTop, "COLLECTIBLE_FRAME");
    oSamplePlaceUiElement(*pCollectibles, 0.87f, 0.07f, 0.2f, 0.08f);
    AddPicture(*pCollectibles, "COLLECTIBLE_BG", 0.5f, 0.5f, 1.0f, 1.0f, oCColor(0.1f, 0.1f, 0.15f, 1.0f));
    AddPicture(*pCollectibles, "COLLECTIBLE_IMG", 0.17f, 0.5f, 0.2f, 0.8f,
               oCColor(a_fShade, 0.78f * a_fShade, 0.2f, 1.0f));
    auto* pLabel = oSampleAddUiElement<oC2dLabelDesc>(*pCollectibles, "COLLECTIBLE_LABEL");
    oSamplePlaceUiElement(*pLabel, 0.65f, 0.5f, 0.6f, 0.9f);
    pLabel->m_sFixedText = oCString("0");
    pLabel->m_sStyleName = oCString("HudCounterStyle");

    oC2dElementDesc* pRight = nullptr;
    // AddSides returned only the top, so the right side is looked up by name among the look's
    // direct children. If it were not found, the panels would go under the top.
    for (oC2dElementDesc* pChild : pLook->GetChildren())
        if (pChild->m_sName.EqualsCStr("RIGHT"))
            pRight = pChild;
    AddGameModePanels(*pTop, pRight ? *pRight : *pTop);
}

// The text stays unset unless the caller fills it. The style name must match the one
// oSampleAddHudScreen adds to the level.
oC2dLabelDesc* AddLabel(oC2dElementDesc& a_rParent, const char* a_pName, float a_fX, float a_fY, float a_fW,
                        float a_fH)
{
    auto* pLabel = oSampleAddUiElement<oC2dLabelDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pLabel, a_fX, a_fY, a_fW, a_fH);
    pLabel->m_sStyleName = oCString("HudCounterStyle");
    return pLabel;
}

// Hides only this element; the children added to it later keep their own visible flag.
oC2dElementDesc* AddHidden(oC2dElementDesc& a_rParent, const char* a_pName, float a_fX, float a_fY, float a_fW,
                           float a_fH)
{
    auto* pElement = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pElement, a_fX, a_fY, a_fW, a_fH);
    pElement->m_bVisible = false;
    return pElement;
}

// One look's stele challenge panels, every one hidden until a challenge
// asks for it: the countdown at the top, the counters, the stele's medals,
// the results and the lock messages at the right.
void AddGameModePanels(oC2dElementDesc& a_rTop, oC2dElementDesc& a_rRight)
{
    const oCColor oPanel(0.05f, 0.05f, 0.1f, 0.7f);
    oC2dElementDesc* pTop = AddFull(a_rTop, "GAME_MODES_FRAME_TOP");
    AddLabel(*pTop, "GAME_MODES_READY_GO", 0.5f, 0.3f, 0.2f, 0.1f)->m_bVisible = false;
    // Occupies the same rectangle as the ready label above, so the two are meant to be shown in
    // turn.
    oC2dLabelDesc* pGo = AddLabel(*pTop, "GAME_MODES_GO", 0.5f, 0.3f, 0.2f, 0.1f);
    pGo->m_sFixedText = oCString("GO!");
    pGo->m_bVisible = false;

    oC2dElementDesc* pRight = AddFull(a_rRight, "GAME_MODES_FRAME_RIGHT");
    // Holds the time attack and parkour counters as two full-size groups over each other, one for
    // each kind of challenge.
    oC2dElementDesc* pCounters = AddHidden(*pRight, "GAME_MODES_COUNTER_FRAME", 0.87f, 0.25f, 0.2f, 0.12f);
    oC2dElementDesc* pAttack = AddFull(*pCounters, "GAME_MODES_COUNTER_TIME_ATTACK_FRAME");
    AddLabel(*AddFull(*pAttack, "GAME_MODES_COUNTER_TIME_ATTACK_FRAME_STD"), "GAME_MODES_TIME_COUNTER_TIME_ATTACK",
             0.5f, 0.5f, 1.0f, 0.5f);
    // The frozen variant of the counter. Its label spans 0.05 to 0.55 of the height and its gauge
    // frame 0.7 to 0.9, so they do not overlap.
    oC2dElementDesc* pFrozen = AddFull(*pAttack, "GAME_MODES_COUNTER_TIME_ATTACK_FRAME_FROZEN");
    AddPicture(*pFrozen, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_BG_LABEL", 0.5f, 0.3f, 1.0f, 0.5f,
               oCColor(0.3f, 0.6f, 0.9f, 0.8f));
    AddLabel(*pFrozen, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN", 0.5f, 0.3f, 1.0f, 0.5f);
    oC2dElementDesc* pGaugeFrame =
        AddPicture(*pFrozen, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_GAUGE_FRAME", 0.5f, 0.8f, 1.0f, 0.2f, oPanel);
    auto* pGauge = oSampleAddUiElement<oCUIGaugeDesc>(*pGaugeFrame, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_GAUGE");
    oSamplePlaceUiElement(*pGauge, 0.5f, 0.5f, 1.0f, 1.0f);
    oC2dElementDesc* pParkour = AddFull(*pCounters, "GAME_MODES_COUNTER_PARKOUR_FRAME");
    AddLabel(*pParkour, "GAME_MODES_TIME_COUNTER_PARKOUR", 0.5f, 0.3f, 1.0f, 0.5f);
    // Shares the rectangle of the normal parkour time, as an alternative to it.
    AddLabel(*pParkour, "GAME_MODES_TIME_COUNTER_PARKOUR_HURRY", 0.5f, 0.3f, 1.0f, 0.5f);
    // The current count spans 0.1 to 0.5 of the width and the total 0.5 to 0.9, so they meet in
    // the middle.
    AddLabel(*pParkour, "GAME_MODES_COLLECTIBLES_COUNTER_PARKOUR_CURRENT", 0.3f, 0.8f, 0.4f, 0.4f);
    AddLabel(*pParkour, "GAME_MODES_COLLECTIBLES_COUNTER_PARKOUR_TOTAL", 0.7f, 0.8f, 0.4f, 0.4f);

    oC2dElementDesc* pStele = AddHidden(*pRight, "GAME_MODES_STELE_FRAME", 0.85f, 0.5f, 0.25f, 0.3f);
    AddPicture(*pStele, "HEADER_ATTACK_FRAME", 0.5f, 0.08f, 1.0f, 0.16f, oCColor(0.7f, 0.2f, 0.1f, 0.8f));
    AddPicture(*pStele, "HEADER_PARKOUR_FRAME", 0.5f, 0.08f, 1.0f, 0.16f, oCColor(0.1f, 0.5f, 0.2f, 0.8f));
    AddLabel(*pStele, "GAME_MODES_STELE_NAME", 0.5f, 0.08f, 1.0f, 0.16f);
    oC2dElementDesc* pMedals = AddFull(*pStele, "MEDALS");
    // The order sets the row and the tint, and the words become part of the element names here and
    // in the victory frame.
    const char* const apMedals[3] = {"GOLD", "SILVER", "BRONZE"};
    for (int i = 0; i < 3; ++i)
    {
        // Rows at 0.3, 0.47 and 0.64, each 0.15 high, which leaves a gap of 0.02 between them.
        const float fY = 0.3f + 0.17f * float(i);
        char aName[48];
        std::snprintf(aName, sizeof(aName), "%s_WIN", apMedals[i]);
        // Only the green part changes with the rank: 0.75, 0.55, then 0.35.
        AddPicture(*pMedals, aName, 0.15f, fY, 0.15f, 0.15f, oCColor(0.9f, 0.75f - 0.2f * float(i), 0.2f, 1.0f));
        // Same place as the won medal, but hidden at first. The name buffer is reused; its longest
        // content here, "GAME_MODES_STELE_SILVER_TIME", has 28 characters and fits.
        std::snprintf(aName, sizeof(aName), "%s_ONGOING", apMedals[i]);
        AddHidden(*pMedals, aName, 0.15f, fY, 0.15f, 0.15f);
        std::snprintf(aName, sizeof(aName), "GAME_MODES_STELE_%s_TIME", apMedals[i]);
        AddLabel(*pMedals, aName, 0.6f, fY, 0.7f, 0.15f);
    }
    AddLabel(*pStele, "GAME_MODES_STELE_BEST_TIME", 0.5f, 0.9f, 1.0f, 0.15f);
    AddHidden(*pRight, "GAME_MODES_LOCK_FRAME", 0.85f, 0.5f, 0.25f, 0.1f);
    AddHidden(*pRight, "GAME_MODES_UNLOCK_FRAME", 0.85f, 0.5f, 0.25f, 0.1f);

    oC2dElementDesc* pVictory = AddHidden(*pRight, "GAME_MODES_VICTORY_FRAME", 0.5f, 0.5f, 0.4f, 0.4f);
    AddPicture(*pVictory, "VICTORY_BG_ATTACK", 0.5f, 0.5f, 1.0f, 1.0f, oCColor(0.4f, 0.1f, 0.05f, 0.8f));
    AddPicture(*pVictory, "VICTORY_BG_PARKOUR", 0.5f, 0.5f, 1.0f, 1.0f, oCColor(0.05f, 0.3f, 0.1f, 0.8f));
    AddLabel(*pVictory, "GAME_MODES_VICTORY_TIME", 0.5f, 0.12f, 1.0f, 0.15f);
    AddLabel(*pVictory, "GAME_MODES_VICTORY_BEST_TIME", 0.5f, 0.28f, 1.0f, 0.15f);
    for (int i = 0; i < 3; ++i)
    {
        // Rows at 0.45, 0.6 and 0.75, each 0.12 high. The last ends at 0.81, above the "NO_MEDAL"
        // label, which starts at 0.84.
        const float fY = 0.45f + 0.15f * float(i);
        // Unlike in the stele frame, each rank has its own group, so its medal and time can be
        // switched together.
        oC2dElementDesc* pMedal = AddFull(*pVictory, apMedals[i]);
        char aName[48];
        std::snprintf(aName, sizeof(aName), "VICTORY_%s_MEDAL_WON", apMedals[i]);
        AddPicture(*pMedal, aName, 0.15f, fY, 0.12f, 0.12f, oCColor(0.9f, 0.75f - 0.2f * float(i), 0.2f, 1.0f));
        std::snprintf(aName, sizeof(aName), "GAME_MODES_VICTORY_%s_TIME", apMedals[i]);
        AddLabel(*pMedal, aName, 0.6f, fY, 0.7f, 0.12f);
    }
    AddLabel(*pVictory, "NO_MEDAL", 0.5f, 0.9f, 1.0f, 0.12f);
    oC2dElementDesc* pOver = AddHidden(*pRight, "GAME_MODES_GAME_OVER_FRAME", 0.5f, 0.5f, 0.4f, 0.2f);
    // The two reasons for losing lie over each other in the same rectangle, each with a fixed
    // text.
    AddLabel(*pOver, "GAME_MODES_TIME_S_UP", 0.5f, 0.5f, 1.0f, 0.5f)->m_sFixedText = oCString("TIME'S UP");
    AddLabel(*pOver, "GAME_MODES_OUT_OF_PLAY_ZONE", 0.5f, 0.5f, 1.0f, 0.5f)->m_sFixedText = oCString("OUT OF ZONE");
}

// Keeps the order of the list, since an id and its text are matched by their position in two
// separate columns.
bool WriteTextColumn(const std::string& a_sPath, const std::vector<const char*>& a_rvTexts)
{
    oCTVector<oCString> vTexts;
    for (const char* pText : a_rvTexts)
        vTexts.Add(oCString(pText));
    return oCLocalText::SaveTextArray(oSStringRef(a_sPath), vTexts);
}
} // namespace

// Returns a newly made screen that is not yet in a level; oSampleAddHudScreen passes it on to one.
oC2dWindowDescGo* oSampleNewHudScreen()
{
    auto* pScreen = oSampleNewUiScreen("HUD", "HUD");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    oC2dElementDesc* pHudRoot = AddFull(rRoot, "HUD_ROOT");

    oC2dElementDesc* pCommon = AddFull(*pHudRoot, "COMMON");
    AddSides(*pCommon, nullptr);
    AddPicture(*pCommon, "DEATH_SCREEN_FRAME", 0.5f, 0.5f, 1.0f, 1.0f, oCColor(0.0f, 0.0f, 0.0f, 0.6f))->m_bVisible =
        false;
    auto* pSpeedrun = oSampleAddUiElement<oC2dElementDesc>(*pCommon, "SPEEDRUN_FRAME");
    oSamplePlaceUiElement(*pSpeedrun, 0.5f, 0.06f, 0.2f, 0.05f);
    pSpeedrun->m_bVisible = false;
    auto* pTimer = oSampleAddUiElement<oC2dLabelDesc>(*pSpeedrun, "TIMER_LABEL");
    oSamplePlaceUiElement(*pTimer, 0.5f, 0.5f, 1.0f, 1.0f);
    pTimer->m_sStyleName = oCString("HudCounterStyle");
    // Pairs of box and text names. The three boxes have the same place and size and start hidden.
    static const char* const kapBoxes[3][2] = {
        {"MSG_SUBTITLE", "MSG_SUBTITLE_TEXT"},
        {"MSG_SUBTITLE_FOR_TMP_VERTICAL_BLACK_BARS", "MSG_SUBTITLE_TEXT_FOR_TMP_VERTICAL_BLACK_BARS"},
        {"MSG_SUBTITLE_FOR_SHOP", "MSG_SUBTITLE_TEXT_FOR_SHOP"}};
    for (const auto& rBox : kapBoxes)
    {
        auto* pBox = AddPicture(*pCommon, rBox[0], 0.5f, 0.88f, 0.7f, 0.08f, oCColor(0.0f, 0.0f, 0.0f, 0.5f));
        pBox->m_bVisible = false;
        auto* pText = oSampleAddUiElement<oC2dLabelDesc>(*pBox, rBox[1]);
        oSamplePlaceUiElement(*pText, 0.5f, 0.5f, 0.95f, 0.9f);
        pText->m_sStyleName = oCString("HudCounterStyle");
    }
    // The stele challenge's information and the frozen-time screen.
    AddLabel(*pCommon, "GAME_MODE_NAME", 0.5f, 0.16f, 0.4f, 0.05f)->m_bVisible = false;
    // The name label spans 0.3 to 0.7. The icons end at 0.295, just left of it, and the unlock
    // element starts at 0.705, just right of it.
    AddPicture(*pCommon, "ICON_ATTACK", 0.28f, 0.16f, 0.03f, 0.05f, oCColor(0.8f, 0.25f, 0.1f, 1.0f))->m_bVisible =
        false;
    AddPicture(*pCommon, "ICON_PARKOUR", 0.28f, 0.16f, 0.03f, 0.05f, oCColor(0.1f, 0.6f, 0.25f, 1.0f))->m_bVisible =
        false;
    AddHidden(*pCommon, "GAME_MODE_UNLOCK", 0.72f, 0.16f, 0.03f, 0.05f);
    AddLabel(*pCommon, "GAME_MODE_ACTIVATED_MSG", 0.5f, 0.22f, 0.5f, 0.05f)->m_bVisible = false;
    AddPicture(*pCommon, "GAME_MODE_FROZEN_SCREEN", 0.5f, 0.5f, 1.0f, 1.0f, oCColor(0.3f, 0.6f, 0.9f, 0.15f))
        ->m_bVisible = false;
    // The letterbox bars of the legacy cinematics (sized and placed by them).
    AddPicture(*pCommon, "BLACK_BORDER_TOP", 0.5f, 0.05f, 1.0f, 0.1f, oCColor(0.0f, 0.0f, 0.0f, 1.0f))->m_bVisible =
        false;
    AddPicture(*pCommon, "BLACK_BORDER_BOTTOM", 0.5f, 0.95f, 1.0f, 0.1f, oCColor(0.0f, 0.0f, 0.0f, 1.0f))->m_bVisible =
        false;
    // The input display the texts' key pictures are drawn with (its
    // colours, font and ratios); it is never shown itself.
    auto* pControls = oSampleAddUiElement<oCUIGameInputDisplayDesc>(*pCommon, "DISPLAY_CONTROL");
    oSamplePlaceUiElement(*pControls, 0.5f, 0.5f, 0.05f, 0.05f);
    pControls->m_sTextStyleName = oCString("HudCounterStyle");
    pControls->m_bVisible = false;
    // The menus' feedback windows (no effect of their own yet).
    for (const char* pEffect : {"BUTTON_SELECTED", "BUTTON_CLICKED", "VFX_CHALLENGE_SUCCESS"})
        AddHidden(rRoot, pEffect, 0.5f, 0.5f, 0.1f, 0.1f);
    // The looks repeat the same child names, so a search for an element such as "LIFE_FRAME" has
    // to start from the wanted look.
    AddLook(*pHudRoot, "ORIGINAL", 0.8f);
    AddLook(*pHudRoot, "REMASTER", 0.95f);
    AddLook(*pHudRoot, "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS", 0.8f);
    return pScreen;
}

void oSampleAddHudScreen(oCGameLevel& a_rLevel)
{
    // The style's name is the only link to the labels in the screen, which ask for
    // "HudCounterStyle" by text.
    a_rLevel.AddObject(oSampleNewUiTextStyle("HudCounterStyle", 0.04f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                             oEGfxAlign::Center));
    a_rLevel.AddObject(oSampleNewHudScreen());
}

// Writes the white picture twice, as a PNG and as a cooked texture, both made from one image in
// memory.
bool oSampleWriteHudTextures(const std::string& a_sRoot)
{
    oSCookImage oImage;
    oImage.m_uWidth = oImage.m_uHeight = 8;
    // Four bytes per pixel, 8 * 8 * 4 = 256 in all, set to 255: opaque white.
    oImage.m_vPixels.assign(8 * 8 * 4, 255);
    std::vector<std::uint8_t> vPng;
    oCTexture oCooked;
    oSCookOptions oOptions;
    oOptions.m_bMipmaps = false;
    // Encoding and cooking come before the first write, so a failure here leaves the disk
    // untouched.
    if (!oEncodePng(oImage, vPng) || !oCookTexture(oImage, oOptions, oCooked))
        return false;
    // Each folder is created before the file that goes into it, and the chain stops at the first
    // failure. The cooked path repeats the picture's path under "_Cooking\" with ".Texture.gen"
    // added.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\InGame\\"), false) &&
           oWriteFileBytes((a_sRoot + "Ui\\InGame\\HudWhite.png").c_str(), vPng.data(),
                           static_cast<std::uint32_t>(vPng.size())) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Ui\\InGame\\"), false) &&
           oSaveCookedObjectFile(&oCooked,
                                 oCString(oSStringRef(a_sRoot + "_Cooking\\Ui\\InGame\\HudWhite.png.Texture.gen")));
}

// Writes ids and texts as two columns. The key pictures are UTF-8 escapes, each followed by a
// space, a comma or the end of the string, because a hex digit right after one would be read as
// part of it.
bool oSampleWriteLegacyTexts(const std::string& a_sRoot)
{
    // Both lists have 19 entries matched by position: the ninth id, "220", belongs to the ninth
    // text, "Extra heart". An entry added to one list needs its partner at the same index in the
    // other.
    const std::vector<const char*> vIds = {"10",  "11",  "12",  "13",  "14",  "15",  "16",  "17",  "220", "879",
                                           "886", "887", "888", "889", "890", "891", "892", "893", "894"};
    // Texts 10 to 17 are the combos' names, 886 to 891 their inputs, which
    // carry the key pictures of their actions: U+00BC stands for the
    // attack, U+00BE for the jump and U+00B9 for the dash, drawn with the
    // player's bindings inside the text. 879 and 220 name the shop's kinds
    // 0-2 (health) and 3-5 (here the heart) in its rows and the HUD's shop
    // captions; 892 to 894 are the titles of the merchant's three items
    // (oLegacySampleShopItemTexts), each as its row names it (the third is
    // combo kind 6, named by text 10).
    const std::vector<const char*> vRaw = {"Thunder Clap",
                                           "Spinning Shield",
                                           "Rolling Stone",
                                           "Hammer Fall",
                                           "Twin Strike",
                                           "Whirlwind",
                                           "Shield Bash",
                                           "Great Leap",
                                           "Extra heart",
                                           "Health",
                                           "\xC2\xBE then \xC2\xBC with both heroes",
                                           "Tap \xC2\xBC three times",
                                           "Hold \xC2\xBC, then release",
                                           "Block, then \xC2\xBC",
                                           "\xC2\xB9 then \xC2\xBC",
                                           "\xC2\xBC while running",
                                           "Health",
                                           "Extra heart",
                                           "Thunder Clap"};
    const std::string sPath = a_sRoot + "Texts\\KTexts~GAM.xls";
    // The ids go to the base path and the texts to the "RAW" column path derived from it, so both
    // columns belong to the same table.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Texts\\"), false) && WriteTextColumn(sPath, vIds) &&
           WriteTextColumn(std::string(oCLocalText::MakeColumnPath(oSStringRef(sPath), oSStringRef("RAW")).c_str()),
                           vRaw);
}
