#include "oSampleFrontEndLevels.h"

#include "oSampleHudLevel.h"
#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"

namespace
{
bool SaveLevel(oCGameLevel& a_rLevel, const std::string& a_sRoot, const char* a_pFile)
{
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + a_pFile)), 0, &oIdentifier, &oLinks);
}

bool WriteLoadingScreen(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("LoadingLogoStyle", 0.1f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oTCreateSerializable<oC2dWindowDescGo>();
    pScreen->SetName(oCString("LoadingScreen"));
    pScreen->m_fShowHideTime = 0.0f;
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    rRoot.m_sName = oCString("LOADING_SCREEN");

    auto* pBackground = oSampleAddUiElement<oC2dPictureDesc>(rRoot, "BG");
    oSamplePlaceUiElement(*pBackground, 0.5f, 0.5f, 1.0f, 1.0f);
    pBackground->m_rPicture = oCResourceRef(oSStringRef("Textures"), oSStringRef("Loading\\Loading.png"), nullptr);

    auto* pLogo = oSampleAddUiElement<oC2dLabelDesc>(rRoot, "LOGO");
    oSamplePlaceUiElement(*pLogo, 0.5f, 0.3f, 0.8f, 0.2f);
    pLogo->m_sFixedText = oCString("Korvel");
    pLogo->m_sStyleName = oCString("LoadingLogoStyle");
    pLogo->m_bVisible = false;

    auto* pIcon = oSampleAddUiElement<oC2dElementDesc>(rRoot, "LOADING_ICON");
    oSamplePlaceUiElement(*pIcon, 0.92f, 0.88f, 0.06f, 0.1f);
    for (int iFrame = 0; iFrame < 6; ++iFrame)
    {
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
    return oSampleWriteHudTextures(a_sRoot) && oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\InGame\\"), false) &&
           SaveLevel(oLevel, a_sRoot, "Ui\\InGame\\HUD.level.ot");
}
} // namespace

bool oSampleWriteFrontEndLevels(const std::string& a_sRoot)
{
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false) && WriteLoadingScreen(a_sRoot) &&
           WriteHud(a_sRoot);
}
