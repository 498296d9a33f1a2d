/*
 * Builds the main menu as a level in memory and saves it as text, and gives other writers of UI
 * levels the pieces it is made of: pictures, text styles, screens, panels and labels. The menu's
 * writer puts the panel picture on disk first, then fills a level with styles, an animation and a
 * screen whose elements form a tree under its root. Elements name their style, animation and
 * neighbours by text and their pictures by path, so both ends of such a link have to be changed
 * together. Places and sizes are fractions of the parent element, so a nested box moves and scales
 * with its parent.
 */
#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Common/Files/oWholeFile.h"
#include "Tools/TextureCook/oTextureCook.h"

#include <cstdint>
#include <vector>

namespace
{
// The source rectangles that pick the rim's flat colour further down are fractions of this
// picture, so they depend on both the size and the rim: a thinner rim could let them reach the
// dark centre.
constexpr std::uint32_t kuPanelSize = 64;
constexpr std::uint32_t kuPanelRim = 8;
// Where the nine-slice forms cut the panel picture: a texel inside its dark
// centre, so that the centre slice, stretched with filtering, never reaches
// the rim's texels (cut at the rim, the stretched centre would fade from
// the rim's colour over its first pixels).
constexpr std::int32_t kiPanelCut = std::int32_t(kuPanelRim) + 1;

// 64 x 64: a dark blue centre inside an 8-texel light rim.
oSCookImage MenuPanelImage()
{
    oSCookImage oImage;
    oImage.m_uWidth = oImage.m_uHeight = kuPanelSize;
    oImage.m_vPixels.resize(kuPanelSize * kuPanelSize * 4);
    for (std::uint32_t uY = 0; uY < kuPanelSize; ++uY)
        for (std::uint32_t uX = 0; uX < kuPanelSize; ++uX)
        {
            // With 64 and 8 the rim is texels 0 to 7 and 56 to 63 on either axis; 8 to 55 are the
            // centre.
            const bool bRim = uX < kuPanelRim || uY < kuPanelRim || uX >= kuPanelSize - kuPanelRim ||
                              uY >= kuPanelSize - kuPanelRim;
            // Rows follow one another without padding, four bytes a texel: texel (8, 8) starts at
            // byte (8 * 64 + 8) * 4 = 2080.
            std::uint8_t* pTexel = &oImage.m_vPixels[(uY * kuPanelSize + uX) * 4];
            pTexel[0] = bRim ? 200 : 24;
            pTexel[1] = bRim ? 190 : 36;
            pTexel[2] = bRim ? 150 : 84;
            pTexel[3] = 255;
        }
    return oImage;
}

bool WritePanelTexture(const std::string& a_sRoot)
{
    return oSampleWriteUiPicture(a_sRoot, "Menus\\MenuPanel.png", MenuPanelImage());
}

} // namespace

// Both forms are made in memory before the disk is touched, so a picture that fails to encode or
// cook leaves no file. A failure while writing can leave the PNG without its cooked form. The root
// is joined as it stands and has to end with a backslash.
bool oSampleWriteUiPicture(const std::string& a_sRoot, const char* a_pPath, const oSCookImage& a_rImage)
{
    const oSCookImage& oImage = a_rImage;
    std::vector<std::uint8_t> vPng;
    oCTexture oCooked;
    oSCookOptions oOptions;
    oOptions.m_bMipmaps = false;
    if (!oEncodePng(oImage, vPng) || !oCookTexture(oImage, oOptions, oCooked))
        return false;
    const std::string sPath(a_pPath);
    const std::string::size_type uSlash = sPath.rfind('\\');
    // Keeps the backslash: "Menus\MenuPanel.png" gives "Menus\". A path without one gives an empty
    // folder, and the picture lands directly in "Ui".
    const std::string sFolder = uSlash == std::string::npos ? std::string() : sPath.substr(0, uSlash + 1);
    // Each folder is made before the file that goes into it. The cooked file mirrors the picture's
    // path under "_Cooking" and adds an ending, as in
    // "_Cooking\Ui\Menus\MenuPanel.png.Texture.gen".
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\" + sFolder), false) &&
           oWriteFileBytes((a_sRoot + "Ui\\" + sPath).c_str(), vPng.data(), static_cast<std::uint32_t>(vPng.size())) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Ui\\" + sFolder), false) &&
           oSaveCookedObjectFile(&oCooked, oCString(oSStringRef(a_sRoot + "_Cooking\\Ui\\" + sPath + ".Texture.gen")));
}

// Takes the same path as oSampleWriteUiPicture, relative to "Ui", so one text serves for writing a
// picture and for referring to it.
oCResourceRef oSampleUiRef(const char* a_pPath)
{
    return oCResourceRef(oSStringRef("Ui"), oSStringRef(a_pPath), nullptr);
}

// The style is not yet in any level: the caller adds it, and elements then find it by a_pName.
oCUITextStyleGo* oSampleNewUiTextStyle(const char* a_pName, float a_fSize, const oCColor& a_rColor, oEGfxAlign a_eHAlign)
{
    auto* pObject = oTCreateSerializable<oCUITextStyleGo>();
    pObject->SetName(oCString(a_pName));
    oCTextStyle& rStyle = pObject->m_oStyle;
    rStyle.m_rFont = oSampleUiRef("SystemFont.fnt");
    rStyle.m_fSize = a_fSize;
    rStyle.m_oColor = a_rColor;
    rStyle.m_eHAlign = a_eHAlign;
    // Without "no wrap" the text drawer aligns each line in its box (with it
    // the lines stand at the box's left edge, whatever the alignment).
    rStyle.m_bNoWrap = false;
    return pObject;
}

// The pivot is left alone; an element that should hang from a corner sets it afterwards, as
// "VERSION" does.
void oSamplePlaceUiElement(oC2dElementDesc& a_rDesc, float a_fAnchorX, float a_fAnchorY, float a_fWidth, float a_fHeight)
{
    a_rDesc.m_fAnchorX = a_fAnchorX;
    a_rDesc.m_fAnchorY = a_fAnchorY;
    a_rDesc.m_fWidth = a_fWidth;
    a_rDesc.m_fHeight = a_fHeight;
}

oCUISplitPictureDesc* oSampleAddFramedPanel(oC2dElementDesc& a_rParent, const char* a_pName, float a_fAnchorX,
                                            float a_fAnchorY, float a_fWidth, float a_fHeight, const oCColor& a_rTint)
{
    auto* pPanel = oSampleAddUiElement<oCUISplitPictureDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPanel, a_fAnchorX, a_fAnchorY, a_fWidth, a_fHeight);
    oCUISplitPictureStyle& rStyle = pPanel->m_oLocalStyle;
    rStyle.m_rTexture = oSampleUiRef("Menus\\MenuPanel.png");
    // The cut is in texels of the picture, while the screen border below sets how wide that border
    // is drawn: 0.012 of the height is about 13 pixels on a screen 1080 high.
    rStyle.m_iBorderX = rStyle.m_iBorderY = kiPanelCut;
    rStyle.m_oScreenBorder.m_bEnabled = true;
    rStyle.m_oScreenBorder.m_bRelativeToScreenHeight = true;
    rStyle.m_oScreenBorder.m_fX = rStyle.m_oScreenBorder.m_fY = SamplePanelRim;
    rStyle.m_oColor = a_rTint;
    return pPanel;
}

oC2dWindowDescGo* oSampleNewUiScreen(const char* a_pName, const char* a_pRootName)
{
    auto* pScreen = oTCreateSerializable<oC2dWindowDescGo>();
    pScreen->SetName(oCString(a_pName));
    // No transition of the screen's own, so in the main menu the appearing is left to the
    // animation named on "PANEL".
    pScreen->m_fShowHideTime = 0.0f;
    pScreen->m_oRootElement.m_sName = oCString(a_pRootName);
    return pScreen;
}

oC2dPictureDesc* oSampleAddLoadingPicture(oC2dElementDesc& a_rParent, const char* a_pName, float a_fHeight)
{
    auto* pPicture = oSampleAddUiElement<oC2dPictureDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPicture, 0.5f, 0.5f, 1.0f, a_fHeight);
    // This picture lies under "Textures", not "Ui", so oSampleUiRef cannot make its reference.
    pPicture->m_rPicture =
        oCResourceRef(oSStringRef("Textures"), oSStringRef("Loading\\Loading.png"), nullptr);
    return pPicture;
}

oC2dPictureDesc* oSampleAddPanelPicture(oC2dElementDesc& a_rParent, const char* a_pName,
                                        const oCColor& a_rTint, bool a_bRim, float a_fAnchorX,
                                        float a_fAnchorY, float a_fWidth, float a_fHeight)
{
    auto* pPicture = oSampleAddUiElement<oC2dPictureDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPicture, a_fAnchorX, a_fAnchorY, a_fWidth, a_fHeight);
    pPicture->m_rPicture = oSampleUiRef("Menus\\MenuPanel.png");
    // The rectangle is in fractions of the picture: 0.02 and 0.08 of 64 texels are 1.28 and 5.12,
    // inside the 8-texel rim, so the element shows one flat colour for the tint to work on.
    // Without a_bRim the source rectangle keeps its default.
    if (a_bRim)
        pPicture->m_oSourceRect = oCFloatRect(0.02f, 0.02f, 0.08f, 0.08f);
    pPicture->m_oTint = a_rTint;
    return pPicture;
}

oC2dLabelDesc* oSampleAddLabel(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText,
                               const char* a_pStyle, float a_fAnchorX, float a_fAnchorY, float a_fWidth,
                               float a_fHeight)
{
    auto* pLabel = oSampleAddUiElement<oC2dLabelDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pLabel, a_fAnchorX, a_fAnchorY, a_fWidth, a_fHeight);
    pLabel->m_sFixedText = oCString(a_pText);
    // Only the name is stored and nothing here checks it, so it has to match a text style's name
    // exactly.
    pLabel->m_sStyleName = oCString(a_pStyle);
    return pLabel;
}

void oSampleFrameButtonPictures(oCUIGameButtonStyle& a_rStyle)
{
    // Taken by reference, so the style's own entries change. All states get the same picture and
    // cut, which lets one border setting serve them all.
    for (oCTResourceRef<oCTexture>& rPicture : a_rStyle.m_arStatePictures)
        rPicture = oSampleUiRef("Menus\\MenuPanel.png");
    a_rStyle.m_iSliceBorderX = a_rStyle.m_iSliceBorderY = kiPanelCut;
    a_rStyle.m_oScreenBorder.m_bEnabled = true;
    a_rStyle.m_oScreenBorder.m_bRelativeToScreenHeight = true;
    a_rStyle.m_oScreenBorder.m_fX = a_rStyle.m_oScreenBorder.m_fY = SampleButtonRim;
}

bool oSampleWriteMainMenu(const std::string& a_sRoot)
{
    // Goes first for the folder as well as the picture: it creates "Ui\Menus", where the level is
    // saved at the end and which nothing else here creates.
    if (!WritePanelTexture(a_sRoot))
        return false;
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("MenuTitleStyle", 0.08f, oCColor(1.0f, 0.93f, 0.75f, 1.0f), oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("MenuItemStyle", 0.03f, oCColor(0.8f, 0.8f, 0.8f, 1.0f), oEGfxAlign::Right));
    oLevel.AddObject(oSampleNewUiTextStyle("MenuButtonStyle", 0.035f, oCColor(1.0f, 1.0f, 1.0f, 1.0f), oEGfxAlign::Center));

    // Scale is the only curve keyed here: the panel grows from 0.9 of its size to its full size.
    auto* pAppear = oTCreateSerializable<oC2dElementAnimGo>();
    pAppear->SetName(oCString("MenuAppear"));
    pAppear->m_oAnim.m_fDuration = 0.5f;
    pAppear->m_oAnim.m_oScaleCurve.SetKey(0.0f, oCVec2(0.9f, 0.9f));
    pAppear->m_oAnim.m_oScaleCurve.SetKey(1.0f, oCVec2(1.0f, 1.0f));
    oLevel.AddObject(pAppear);

    auto* pScreen = oSampleNewUiScreen("MainMenu", "MAIN_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;

    auto* pPanel = oSampleAddFramedPanel(rRoot, "PANEL", 0.5f, 0.55f, 0.4f, 0.7f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Has to be the name given to the animation object above; the link is by text alone.
    pPanel->m_sAnimName = oCString("MenuAppear");

    auto* pLogos = oSampleAddUiElement<oC2dElementDesc>(*pPanel, "LOGOS");
    oSamplePlaceUiElement(*pLogos, 0.5f, 0.12f, 0.9f, 0.18f);
    auto* pTitle = oSampleAddUiElement<oC2dLabelDesc>(*pLogos, "LOGO");
    oSamplePlaceUiElement(*pTitle, 0.5f, 0.5f, 1.0f, 1.0f);
    pTitle->m_sFixedText = oCString("Korvel");
    pTitle->m_sStyleName = oCString("MenuTitleStyle");

    // The seven buttons, in the menu's order, each a frame with its label
    // and its button; the selector, drawn first, sits behind the selected
    // one (the menu moves it). The frames are the cells of the menu's
    // navigation zone "MENU", which fills "BUTTONS", each linked to the
    // rows above and below it: the pad and the mouse move the focus over
    // them, and the game button of the focused one is the one the pad's
    // validation (or a click) presses. The buttons draw nothing of their
    // own: the selector shows the focus.
    auto* pButtons = oSampleAddUiElement<oC2dElementDesc>(*pPanel, "BUTTONS");
    // Centred at 0.61 and 0.74 high, the buttons fill the panel from 0.24 to 0.98. "LOGOS" ends at
    // 0.21, so the two do not overlap.
    oSamplePlaceUiElement(*pButtons, 0.5f, 0.61f, 0.8f, 0.74f);
    // The 7 here and kiButtons below are separate constants: adding a row means changing both, or
    // the rows no longer fill the zone exactly.
    constexpr float kfRow = 1.0f / 7.0f;
    auto* pSelector = oSampleAddUiElement<oC2dElementDesc>(*pButtons, "SELECTOR");
    // The same place and size as the first frame gets below, so the selector starts behind
    // "Continue".
    oSamplePlaceUiElement(*pSelector, 0.5f, 0.5f * kfRow, 1.0f, kfRow);
    auto* pSelectorPicture = oSampleAddUiElement<oC2dPictureDesc>(*pSelector, "SELECTOR_BACKGROUND");
    oSamplePlaceUiElement(*pSelectorPicture, 0.5f, 0.5f, 1.0f, 1.0f);
    pSelectorPicture->m_rPicture = oSampleUiRef("Menus\\MenuPanel.png");
    // The panel's light rim, tinted warm.
    pSelectorPicture->m_oSourceRect = oCFloatRect(0.02f, 0.02f, 0.08f, 0.08f);
    pSelectorPicture->m_oTint = oCColor(1.0f, 0.95f, 0.75f, 1.0f);
    auto* pZone = oSampleAddUiElement<oCUINavigableZoneDesc>(*pButtons, "MENU");
    // The zone covers the whole of "BUTTONS", so a row's fraction means the same place for a frame
    // in the zone and for the selector outside it.
    oSamplePlaceUiElement(*pZone, 0.5f, 0.5f, 1.0f, 1.0f);
    constexpr int kiButtons = 7;
    // Each pair is the frame's element name, which the up and down links also use, and the text
    // shown on it.
    const char* const apButtons[kiButtons][2] = {{"MAIN_BT_CONTINUE", "Continue"}, {"MAIN_BT_NEW", "New game"},
                                                 {"MAIN_BT_LOAD", "Load"},         {"MAIN_BT_CHAPTERS", "Chapters"},
                                                 {"MAIN_BT_SETTINGS", "Settings"}, {"MAIN_BT_CREDIT", "Credits"},
                                                 {"MAIN_BT_QUIT", "Quit"}};
    // The centre of the first row, 1/14. Each turn adds 1/7, so the last row is centred at 13/14
    // and ends at the zone's bottom edge.
    float fY = 0.5f * kfRow;
    for (int i = 0; i < kiButtons; ++i)
    {
        auto* pFrame = oSampleAddUiElement<oCUINavigableDesc>(*pZone, apButtons[i][0]);
        oSamplePlaceUiElement(*pFrame, 0.5f, fY, 1.0f, kfRow);
        if (i > 0)
            pFrame->m_sUpName = oCString(apButtons[i - 1][0]);
        // The neighbour below is made only in the next turn; that works because the link is a name
        // and not a pointer. The first frame gets no upper link and the last no lower one.
        if (i + 1 < kiButtons)
            pFrame->m_sDownName = oCString(apButtons[i + 1][0]);
        auto* pLabel = oSampleAddUiElement<oC2dLabelDesc>(*pFrame, "LABEL");
        oSamplePlaceUiElement(*pLabel, 0.5f, 0.5f, 1.0f, 1.0f);
        pLabel->m_sFixedText = oCString(apButtons[i][1]);
        pLabel->m_sStyleName = oCString("MenuButtonStyle");
        // Every row uses the same child names "LABEL" and "BUTTON"; the frame's name is what tells
        // the rows apart.
        auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pFrame, "BUTTON");
        oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
        fY += kfRow;
    }

    // A child of the root and not of the panel, so it is placed against the screen and takes no
    // part in the panel's animation. Only its place and style are set here, no text.
    auto* pVersion = oSampleAddUiElement<oC2dLabelDesc>(rRoot, "VERSION");
    oSamplePlaceUiElement(*pVersion, 0.98f, 0.97f, 0.3f, 0.05f);
    // With the pivot at its bottom right corner the box ends at the anchor: it spans 0.68 to 0.98
    // across and 0.92 to 0.97 down. The style aligns right, so a text of any length that fits ends
    // at the same edge.
    pVersion->m_fPivotX = 1.0f;
    pVersion->m_fPivotY = 1.0f;
    pVersion->m_sStyleName = oCString("MenuItemStyle");
    oLevel.AddObject(pScreen);

    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\MainMenu.level.ot")), 0, &oIdentifier,
                                &oLinks);
}
