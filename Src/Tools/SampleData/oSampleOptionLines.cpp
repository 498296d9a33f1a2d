#include "oSampleOptionLines.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUIGameButtonStyleGo.h"
#include "Engine/Ui/Game/oCUIGameInputDisplayDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/Ui/Game/oCUIScrollPanelDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
enum class oELine
{
    Toggle,
    Gauge,
    String,
    KeyBinding,
};

// The texts' size, a fraction of the height of the zone the lines are built
// in (about three fifths of the screen's): as tall as the tabs' texts
// above the lines.
constexpr float OptionLineTextSize = 0.055f;

// The line's buttons draw their texts alone, over the line's background:
// the options menu shows the focus by that background (white under the
// focused line, black under the others) and by the texts' colour (black on
// the focused line), so a picture of the buttons' own would hide the one
// and darken the other's ground (black on a dark panel).
oCUIGameButtonStyleGo* NewLineButtonStyle()
{
    auto* pGo = oTCreateSerializable<oCUIGameButtonStyleGo>();
    pGo->SetName(oCString("OptionLineButton"));
    oCUIGameButtonStyle& rStyle = pGo->m_oStyle;
    for (std::uint32_t i = 0; i < oCUIGameButtonStyle::StateCount; ++i)
        rStyle.m_aoTextColors[i] = i == 4 ? oCColor(0.5f, 0.5f, 0.5f, 1.0f) : oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    rStyle.m_oTextStyle.m_rFont = oSampleUiRef("SystemFont.fnt");
    rStyle.m_oTextStyle.m_fSize = OptionLineTextSize;
    return pGo;
}

oCUIGameButtonDesc* AddButton(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText, float a_fX,
                              float a_fWidth)
{
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pButton, a_fX, 0.5f, a_fWidth, 0.8f);
    pButton->m_sStyleName = oCString("OptionLineButton");
    pButton->m_sDefaultText = oCString(a_pText);
    return pButton;
}

oC2dLabelDesc* AddLabel(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText, float a_fX,
                        float a_fWidth, oEGfxAlign a_eAlign)
{
    auto* pLabel = oSampleAddUiElement<oC2dLabelDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pLabel, a_fX, 0.5f, a_fWidth, 0.9f);
    pLabel->m_sFixedText = oCString(a_pText);
    pLabel->m_oLocalStyle.m_rFont = oSampleUiRef("SystemFont.fnt");
    pLabel->m_oLocalStyle.m_fSize = OptionLineTextSize;
    pLabel->m_oLocalStyle.m_eHAlign = a_eAlign;
    pLabel->m_oLocalStyle.m_bNoWrap = false;
    return pLabel;
}

bool WriteLine(const std::string& a_sRoot, const char* a_pFile, oELine a_eLine)
{
    oCGameLevel oLevel;
    oLevel.AddObject(NewLineButtonStyle());
    auto* pScreen = oSampleNewUiScreen("OptionLine", "OPTION_LINE");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    oSamplePlaceUiElement(rRoot, 0.5f, 0.05f, 1.0f, 0.1f);
    // The line's background, which the options menu colours (white while
    // the line has the focus, black otherwise), and its cell "LINE" of the
    // menu's navigation zone, which it joins when it is built in the zone.
    auto* pBackground = oSampleAddUiElement<oC2dPictureDesc>(rRoot, "BACKGROUND");
    oSamplePlaceUiElement(*pBackground, 0.5f, 0.5f, 1.0f, 0.9f);
    pBackground->m_rPicture = oSampleUiRef("Menus\\MenuPanel.png");
    pBackground->m_oSourceRect = oCFloatRect(0.02f, 0.02f, 0.08f, 0.08f);
    pBackground->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    auto* pCell = oSampleAddUiElement<oCUINavigableDesc>(rRoot, "LINE");
    oSamplePlaceUiElement(*pCell, 0.5f, 0.5f, 1.0f, 1.0f);
    oCUIGameButtonDesc* pMain = AddButton(*pCell, "MAIN_BUTTON", "", 0.5f, 1.0f);
    pMain->m_fHeight = 1.0f;
    AddLabel(*pCell, "TITLE_LABEL", "Option", 0.25f, 0.45f, oEGfxAlign::Left);
    AddLabel(*pCell, "VALUE_LABEL", "", 0.75f, 0.3f, oEGfxAlign::Center);
    if (a_eLine != oELine::KeyBinding)
    {
        AddButton(*pCell, "LEFT_BUTTON", "<", 0.57f, 0.05f);
        AddButton(*pCell, "RIGHT_BUTTON", ">", 0.93f, 0.05f);
    }
    if (a_eLine == oELine::Gauge)
    {
        auto* pBar = oSampleAddUiElement<oC2dScrollBarDesc>(*pCell, "VALUE_SCROLLBAR");
        oSamplePlaceUiElement(*pBar, 0.75f, 0.9f, 0.3f, 0.15f);
        pBar->m_iOrientation = 0;
    }
    if (a_eLine == oELine::KeyBinding)
    {
        auto* pDisplay = oSampleAddUiElement<oCUIGameInputDisplayDesc>(*pCell, "INPUT_DISPLAY");
        oSamplePlaceUiElement(*pDisplay, 0.75f, 0.5f, 0.2f, 0.8f);
        pDisplay->m_sActionName = oCString("Jump");
    }
    oLevel.AddObject(pScreen);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\" + a_pFile)), 0, &oIdentifier, &oLinks);
}
} // namespace

bool oSampleWriteOptionLines(const std::string& a_sRoot)
{
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false) &&
           WriteLine(a_sRoot, "OptionMenuToggleElementUiDesc.level.ot", oELine::Toggle) &&
           WriteLine(a_sRoot, "OptionMenuGaugeElementUiDesc.level.ot", oELine::Gauge) &&
           WriteLine(a_sRoot, "OptionMenuStringElementUiDesc.level.ot", oELine::String) &&
           WriteLine(a_sRoot, "OptionMenuKeyBindingElementUiDesc.level.ot", oELine::KeyBinding);
}
