/*
 * Generates the front end's sample levels, namely a loading screen, a difficulty menu and the HUD,
 * along with the pictures drawn for the menu. Each writer builds its level in memory from text
 * styles and a tree of named screen elements, then writes its pictures or textures if it has any,
 * and saves the level last through SaveLevel. The menu's icons are computed texel by texel, in the
 * same colours that its templates carry. All writers return false on failure, and the public
 * function then skips those that remain.
 */
#include "oSampleFrontEndLevels.h"

#include "oSampleHudLevel.h"
#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"
#include "Tools/TextureCook/oTextureCook.h"

#include <cmath>
#include <cstdint>

namespace
{
// The last step of each writer here. a_pFile is relative to the root, and its folder must exist by
// then. The identifier and links are saved with their default contents.
bool SaveLevel(oCGameLevel& a_rLevel, const std::string& a_sRoot, const char* a_pFile)
{
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + a_pFile)), 0, &oIdentifier, &oLinks);
}

// Expects "Ui\Menus\" to exist already; oSampleWriteFrontEndLevels creates it beforehand.
bool WriteLoadingScreen(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("LoadingLogoStyle", 0.1f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("LoadingScreen", "LOADING_SCREEN");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;

    oSampleAddLoadingPicture(rRoot, "BG");

    auto* pLogo = oSampleAddUiElement<oC2dLabelDesc>(rRoot, "LOGO");
    oSamplePlaceUiElement(*pLogo, 0.5f, 0.3f, 0.8f, 0.2f);
    pLogo->m_sFixedText = oCString("Korvel");
    pLogo->m_sStyleName = oCString("LoadingLogoStyle");
    pLogo->m_bVisible = false;

    auto* pIcon = oSampleAddUiElement<oC2dElementDesc>(rRoot, "LOADING_ICON");
    oSamplePlaceUiElement(*pIcon, 0.92f, 0.88f, 0.06f, 0.1f);
    // Six copies of one picture, told apart only by their tint: the shade climbs from 0.5 in
    // FRAME_0, tint (0.5, 0.3, 0.1), to 1.0 in FRAME_5, tint (1.0, 0.6, 0.1). All fill the icon,
    // so only the first starts visible.
    for (int iFrame = 0; iFrame < 6; ++iFrame)
    {
        // The number is a single character, so this way of building the name holds for at most ten
        // frames, 0 to 9.
        const char aName[] = {'F', 'R', 'A', 'M', 'E', '_', char('0' + iFrame), '\0'};
        auto* pFrame = oSampleAddUiElement<oC2dPictureDesc>(*pIcon, aName);
        oSamplePlaceUiElement(*pFrame, 0.5f, 0.5f, 1.0f, 1.0f);
        pFrame->m_rPicture = oSampleUiRef("Menus\\MenuPanel.png");
        const float fShade = 0.5f + 0.1f * float(iFrame);
        pFrame->m_oTint = oCColor(fShade, 0.6f * fShade, 0.1f, 1.0f);
        pFrame->m_bVisible = iFrame == 0;
    }

    auto* pBar = oSampleAddUiElement<oC2dElementDesc>(rRoot, "PROGRESS_BAR");
    oSamplePlaceUiElement(*pBar, 0.5f, 0.8f, 0.6f, 0.05f);
    auto* pGauge = oSampleAddUiElement<oCUIGaugeDesc>(*pBar, "GAUGE");
    oSamplePlaceUiElement(*pGauge, 0.5f, 0.5f, 1.0f, 1.0f);
    // Both layers use the same picture, so the gauge can be read only by its colours, grey for the
    // first and orange for the second.
    pGauge->m_arTextures[0] = oSampleUiRef("Menus\\MenuPanel.png");
    pGauge->m_arTextures[1] = oSampleUiRef("Menus\\MenuPanel.png");
    pGauge->m_aoColors[0] = oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    pGauge->m_aoColors[1] = oCColor(1.0f, 0.6f, 0.1f, 1.0f);
    oLevel.AddObject(pScreen);
    return SaveLevel(oLevel, a_sRoot, "Ui\\Menus\\LoadingScreen.level.ot");
}

bool WriteHud(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    auto* pSettings = oTCreateSerializable<oCQ1BasicHudSettingsGo>();
    pSettings->SetName(oCString("HUD_SETTINGS"));
    oLevel.AddObject(pSettings);
    oSampleAddHudScreen(oLevel);
    // The textures are written before the level, and a failure there leaves the level unsaved. The
    // folder is made here because the caller creates only "Ui\Menus\".
    return oSampleWriteHudTextures(a_sRoot) && oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\InGame\\"), false) &&
           SaveLevel(oLevel, a_sRoot, "Ui\\InGame\\HUD.level.ot");
}
// Shared by all the icons, so that the difficulty pictures and the padlock have the same
// proportions in the element they share.
constexpr std::uint32_t kuIconWidth = 64, kuIconHeight = 40;

// Writes one opaque texel. Texels lie row by row with four bytes each, so in a 64 wide image (3,
// 2) starts at byte (2 x 64 + 3) x 4 = 524. The coordinates must lie inside the image and
// m_vPixels must already have its full size.
void SetIconTexel(oSCookImage& a_rImage, std::uint32_t a_uX, std::uint32_t a_uY, std::uint8_t a_uR, std::uint8_t a_uG,
                  std::uint8_t a_uB)
{
    std::uint8_t* pTexel = &a_rImage.m_vPixels[(a_uY * a_rImage.m_uWidth + a_uX) * 4];
    pTexel[0] = a_uR;
    pTexel[1] = a_uG;
    pTexel[2] = a_uB;
    pTexel[3] = 255;
}

// A difficulty's picture: a landscape under a sky with as many peaks as the
// difficulty's rank (1 easy to 4 extreme), the higher the harder, in the
// difficulty's colour, snow on the peaks from hard on.
oSCookImage DifficultyIcon(int a_iRank, const oCColor& a_rColour)
{
    oSCookImage oImage;
    oImage.m_uWidth = kuIconWidth;
    oImage.m_uHeight = kuIconHeight;
    oImage.m_vPixels.resize(kuIconWidth * kuIconHeight * 4);
    // Turns a colour part into a byte, clamped to 0 to 255 and rounded to the nearest: 0.45 x 0.8
    // = 0.36 gives 91.8 and so 92.
    const auto Byte = [](float a_f) { return std::uint8_t(a_f <= 0.0f ? 0 : a_f >= 1.0f ? 255 : int(a_f * 255.0f + 0.5f)); };
    // The rank divides the width, so it must be at least 1. Ranks 1 to 4 give peaks 64, 32, about
    // 21.3 and 16 texels wide, with heights of 0.5, 0.65, 0.8 and 0.95 of the picture above the
    // ground strip.
    const float fPeakWidth = float(kuIconWidth) / float(a_iRank);
    const float fHeight = 0.35f + 0.15f * float(a_iRank);
    for (std::uint32_t uY = 0; uY < kuIconHeight; ++uY)
        for (std::uint32_t uX = 0; uX < kuIconWidth; ++uX)
        {
            // Row 0 is the top of the image, so the height is turned round to grow upwards; the
            // half texel samples the texel's centre.
            const float fUp = 1.0f - (float(uY) + 0.5f) / float(kuIconHeight);
            // The position within the current peak, from 0 at its left foot to 1 at its right. For
            // rank 2, uX = 40 gives 40.5 mod 32 = 8.5, so about 0.27.
            const float fAlong = std::fmod(float(uX) + 0.5f, fPeakWidth) / fPeakWidth;
            // A triangle that is 0 at both feet and 1 in the middle, scaled to the peak's height
            // and raised by the ground's 0.1. With rank 2 and 0.27 along, the ridge is at about
            // 0.45.
            const float fRidge = fHeight * (1.0f - std::fabs(2.0f * fAlong - 1.0f)) + 0.1f;
            // The order of the tests matters. The ground comes first and covers the lowest four
            // rows, even where the snow band reaches down at the feet of a peak. Snow comes before
            // the plain slope, because its texels are below the ridge too; the band is 0.12 high
            // and follows the slopes all the way down.
            if (fUp < 0.1f)
                SetIconTexel(oImage, uX, uY, 60, 110, 50);
            else if (fUp < fRidge && a_iRank >= 3 && fUp > fRidge - 0.12f)
                SetIconTexel(oImage, uX, uY, 240, 240, 245);
            else if (fUp < fRidge)
                SetIconTexel(oImage, uX, uY, Byte(a_rColour.m_fR * 0.8f), Byte(a_rColour.m_fG * 0.8f),
                             Byte(a_rColour.m_fB * 0.8f));
            else
                SetIconTexel(oImage, uX, uY, 150, 200, 240);
        }
    return oImage;
}

// The locked difficulty's picture: a padlock on a dark ground.
oSCookImage LockedIcon()
{
    oSCookImage oImage;
    oImage.m_uWidth = kuIconWidth;
    oImage.m_uHeight = kuIconHeight;
    oImage.m_vPixels.resize(kuIconWidth * kuIconHeight * 4);
    // The shackle's arc is centred on the top edge of the body, so its two ends meet the body
    // without a gap.
    const float fCentreX = 0.5f * float(kuIconWidth), fArcY = 17.0f;
    for (std::uint32_t uY = 0; uY < kuIconHeight; ++uY)
        for (std::uint32_t uX = 0; uX < kuIconWidth; ++uX)
        {
            const float fX = float(uX) + 0.5f, fY = float(uY) + 0.5f;
            // The body spans x 20 to 44 and y 17 to 36. The shackle is the upper half of a ring
            // between radius 6 and 10, so it reaches up to y 7. The keyhole is a disc of radius
            // 2.5 with a slot 2 wide below it, ending at y 31.
            const bool bBody = fX > fCentreX - 12.0f && fX < fCentreX + 12.0f && fY > 17.0f && fY < 36.0f;
            const float fDistance = std::hypot(fX - fCentreX, fY - fArcY);
            const bool bShackle = fY <= fArcY && fDistance > 6.0f && fDistance < 10.0f;
            const bool bHole = std::hypot(fX - fCentreX, fY - 25.0f) < 2.5f || (std::fabs(fX - fCentreX) < 1.0f && fY > 25.0f && fY < 31.0f);
            // A keyhole texel fails this test and cannot be shackle either, since the shackle ends
            // at y 17, so it takes the dark ground colour and looks cut out.
            if (bBody && !bHole)
                SetIconTexel(oImage, uX, uY, 200, 170, 60);
            else if (bShackle)
                SetIconTexel(oImage, uX, uY, 180, 180, 190);
            else
                SetIconTexel(oImage, uX, uY, 40, 40, 50);
        }
    return oImage;
}

// In the order easy to extreme, like the colours and entries in the menu below; one index serves
// all three.
const char* const kapDifficultyIcons[] = {"Menus\\DifficultyEasy.png", "Menus\\DifficultyNormal.png",
                                          "Menus\\DifficultyHard.png", "Menus\\DifficultyExtreme.png"};
// Kept as one named pointer because the menu compares against its address to recognise the
// padlock.
constexpr const char* kpLockedIcon = "Menus\\DifficultyLocked.png";

// Builds the whole menu first, then writes the five pictures it refers to, then saves the level.
// As with the loading screen, its folder must exist before the call.
bool WriteDifficultySelectMenu(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("DifficultyTitleStyle", 0.04f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    // Light on the focused entry's colour, as on the others' dark grey.
    oLevel.AddObject(oSampleNewUiTextStyle("DifficultyFocusedTitleStyle", 0.04f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("DifficultyDescStyle", 0.025f, oCColor(0.9f, 0.9f, 0.9f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("DifficultySelectMenu", "DIFFICULTY_SELECT_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;

    auto* pBackground = oSampleAddLoadingPicture(rRoot, "MAIN_BG");
    pBackground->m_bVisible = false;

    auto* pTitleFrame = oSampleAddUiElement<oC2dElementDesc>(rRoot, "TITLE_FRAME");
    oSamplePlaceUiElement(*pTitleFrame, 0.5f, 0.15f, 0.6f, 0.1f);
    auto* pTitle = oSampleAddUiElement<oC2dLabelDesc>(*pTitleFrame, "TITLE");
    oSamplePlaceUiElement(*pTitle, 0.5f, 0.5f, 1.0f, 1.0f);
    pTitle->m_sFixedText = oCString("Difficulty");
    pTitle->m_sStyleName = oCString("DifficultyTitleStyle");

    // The colour templates the menu reads the focused colours from (never
    // shown themselves).
    const char* const apTemplates[] = {"titleFrameEasySelected", "titleFrameNormalSelected", "titleFrameHardSelected",
                                       "titleFrameExtremeSelected"};
    const oCColor aoColors[] = {oCColor(0.45f, 0.8f, 0.4f, 1.0f), oCColor(0.4f, 0.6f, 0.95f, 1.0f),
                                oCColor(0.95f, 0.6f, 0.25f, 1.0f), oCColor(0.9f, 0.25f, 0.25f, 1.0f)};
    // Each template is hidden and holds a picture in the difficulty's colour and an empty label,
    // of which only the style matters.
    for (int i = 0; i < 4; ++i)
    {
        auto* pTemplate = oSampleAddUiElement<oC2dElementDesc>(rRoot, apTemplates[i]);
        oSamplePlaceUiElement(*pTemplate, 0.5f, 0.5f, 0.1f, 0.1f);
        pTemplate->m_bVisible = false;
        oSampleAddPanelPicture(*pTemplate, "BG_COLOR_TEMPLATE_SELECTED", aoColors[i]);
        auto* pColor = oSampleAddUiElement<oC2dLabelDesc>(*pTemplate, "TITLE_COLOR_TEMPLATE_SELECTED");
        oSamplePlaceUiElement(*pColor, 0.5f, 0.5f, 1.0f, 1.0f);
        pColor->m_sStyleName = oCString("DifficultyFocusedTitleStyle");
    }

    // The four entries side by side, easy to extreme: the cells of the
    // navigation zone "DIFFICULTIES_FRAME", each linked left and right to
    // its neighbours (no wrap), each with a game button that draws nothing.
    auto* pEntries = oSampleAddUiElement<oCUINavigableZoneDesc>(rRoot, "DIFFICULTIES_FRAME");
    oSamplePlaceUiElement(*pEntries, 0.5f, 0.55f, 0.9f, 0.5f);
    // Per entry the element name, the title and the description. The element name is also what the
    // neighbours' links refer to, so changing it here changes both.
    const char* const apEntries[][3] = {{"EASY", "Easy", "A gentle journey"},
                                        {"NORMAL", "Normal", "The journey as meant"},
                                        {"HARD", "Hard", "Fewer lives"},
                                        {"EXTREME", "Extreme", "One life"}};
    for (int i = 0; i < 4; ++i)
    {
        auto* pEntry = oSampleAddUiElement<oCUINavigableDesc>(*pEntries, apEntries[i][0]);
        // The entries are 0.25 apart but only 0.23 wide, which leaves 0.02 between neighbours:
        // 0.125, 0.375, 0.625 and 0.875.
        oSamplePlaceUiElement(*pEntry, 0.125f + 0.25f * float(i), 0.5f, 0.23f, 1.0f);
        // The first entry gets no left link and the last no right one; these tests also keep the
        // index inside apEntries. "NORMAL", for example, links to "EASY" and "HARD".
        if (i > 0)
            pEntry->m_sLeftName = oCString(apEntries[i - 1][0]);
        if (i < 3)
            pEntry->m_sRightName = oCString(apEntries[i + 1][0]);
        oSampleAddPanelPicture(*pEntry, "BG", oCColor(0.0f, 0.0f, 0.0f, 0.6f));
        auto* pShadow = oSampleAddPanelPicture(*pEntry, "BG_SHADOW", oCColor(0.0f, 0.0f, 0.0f, 0.3f));
        oSamplePlaceUiElement(*pShadow, 0.5f, 1.02f, 1.0f, 0.04f);
        auto* pIconBg = oSampleAddPanelPicture(*pEntry, "ICON_BG", oCColor(1.0f, 1.0f, 1.0f, 0.8f));
        oSamplePlaceUiElement(*pIconBg, 0.5f, 0.35f, 0.5f, 0.25f);
        // The difficulty's picture, and the padlock, hidden until the menu
        // shows it on the locked entry (as "DESC_LABEL_LOCK").
        const char* const apIcons[2][2] = {{"ICON_FRAME", kapDifficultyIcons[i]}, {"ICON_FRAME_LOCK", kpLockedIcon}};
        for (const auto& rIcon : apIcons)
        {
            auto* pIcon = oSampleAddUiElement<oC2dPictureDesc>(*pEntry, rIcon[0]);
            oSamplePlaceUiElement(*pIcon, 0.5f, 0.35f, 0.4f, 0.2f);
            pIcon->m_rPicture = oSampleUiRef(rIcon[1]);
            // This compares addresses, not text. It works because apIcons was filled from
            // kpLockedIcon itself; a second literal with the same characters need not have the
            // same address.
            pIcon->m_bVisible = rIcon[1] != kpLockedIcon;
        }
        // Two empty frames at the same place as the title, one for the open and one for the locked
        // entry; they carry no picture or text.
        for (const char* pName : {"TITLE_FRAME", "TITLE_FRAME_LOCK"})
        {
            auto* pFrame = oSampleAddUiElement<oC2dElementDesc>(*pEntry, pName);
            oSamplePlaceUiElement(*pFrame, 0.5f, 0.12f, 1.0f, 0.15f);
        }
        auto* pName = oSampleAddUiElement<oC2dLabelDesc>(*pEntry, "TITLE");
        oSamplePlaceUiElement(*pName, 0.5f, 0.12f, 1.0f, 0.15f);
        pName->m_sFixedText = oCString(apEntries[i][1]);
        pName->m_sStyleName = oCString("DifficultyTitleStyle");
        auto* pDesc = oSampleAddUiElement<oC2dLabelDesc>(*pEntry, "DESC_LABEL");
        oSamplePlaceUiElement(*pDesc, 0.5f, 0.7f, 0.95f, 0.12f);
        pDesc->m_sFixedText = oCString(apEntries[i][2]);
        pDesc->m_sStyleName = oCString("DifficultyDescStyle");
        // Shares its place with "DESC_LABEL", so it starts hidden to keep the two texts from being
        // drawn over each other.
        auto* pLocked = oSampleAddUiElement<oC2dLabelDesc>(*pEntry, "DESC_LABEL_LOCK");
        oSamplePlaceUiElement(*pLocked, 0.5f, 0.7f, 0.95f, 0.12f);
        pLocked->m_sFixedText = oCString("Locked");
        pLocked->m_sStyleName = oCString("DifficultyDescStyle");
        pLocked->m_bVisible = false;
        auto* pDescBg = oSampleAddUiElement<oC2dElementDesc>(*pEntry, "BG_DESC");
        oSamplePlaceUiElement(*pDescBg, 0.5f, 0.7f, 1.0f, 0.2f);
        // The highlight covers the same area as "BG_DESC" and starts hidden, so no entry looks
        // marked to begin with.
        auto* pMarked = oSampleAddPanelPicture(*pEntry, "BG_DESC_SELECTED", oCColor(1.0f, 1.0f, 1.0f, 0.25f));
        oSamplePlaceUiElement(*pMarked, 0.5f, 0.7f, 1.0f, 0.2f);
        pMarked->m_bVisible = false;
        // The button spans the full entry, so its area matches what the player sees as one cell.
        auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pEntry, "BUTTON");
        oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    }
    oLevel.AddObject(pScreen);
    // Index i becomes rank i + 1, so "EASY" gets one peak and "EXTREME" four, each in the colour
    // of its focus template. The first picture that fails ends the function before the level is
    // saved.
    for (int i = 0; i < 4; ++i)
        if (!oSampleWriteUiPicture(a_sRoot, kapDifficultyIcons[i], DifficultyIcon(i + 1, aoColors[i])))
            return false;
    return oSampleWriteUiPicture(a_sRoot, kpLockedIcon, LockedIcon()) &&
           SaveLevel(oLevel, a_sRoot, "Ui\\Menus\\DifficultySelectMenu.level.ot");
}
} // namespace

// The folder has to come first, because the loading screen and the difficulty menu both save into
// it. The chain stops at the first failure, and files already written stay.
bool oSampleWriteFrontEndLevels(const std::string& a_sRoot)
{
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false) && WriteLoadingScreen(a_sRoot) &&
           WriteDifficultySelectMenu(a_sRoot) && WriteHud(a_sRoot);
}
