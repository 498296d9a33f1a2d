/*
 * Builds four small UI levels in memory and saves each to its own file, and makes the two music
 * objects for a root level that the caller owns. Each screen writer takes the same path: a fresh
 * level, the shared text styles, a screen, a framed panel with its labels and buttons, then the
 * save. Places and sizes are fractions of the parent element, given by centre and size. Elements
 * refer to text and button styles by name, so a level has to hold the styles its elements name.
 */
#include "oSampleUiLevels.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Hash/oSGuid.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUIGameButtonStyleGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
// The warm colour is for titles and the light grey for running text.
const oCColor kcPromptColour(1.0f, 0.93f, 0.75f, 1.0f);
const oCColor kcTextColour(0.9f, 0.9f, 0.9f, 1.0f);

// The screen joins the level before it has any content. The level holds the object itself, so what
// callers add below its root element afterwards is saved with it.
oC2dWindowDescGo* NewScreen(oCGameLevel& a_rLevel, const char* a_pName, const char* a_pRootName)
{
    auto* pScreen = oSampleNewUiScreen(a_pName, a_pRootName);
    a_rLevel.AddObject(pScreen);
    return pScreen;
}

// The white tint leaves the panel picture its own colours.
oCUISplitPictureDesc* AddPanel(oC2dElementDesc& a_rParent, const char* a_pName, float a_fX, float a_fY, float a_fWidth,
                               float a_fHeight)
{
    return oSampleAddFramedPanel(a_rParent, a_pName, a_fX, a_fY, a_fWidth, a_fHeight, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

// The message box's answers: game buttons the message state finds, framed
// by the panel picture in the same nine-slice form as the box, the focused
// one (drawn hovered) light with a gold text.
oCUIGameButtonStyleGo* NewMessageButtonStyle()
{
    auto* pGo = oTCreateSerializable<oCUIGameButtonStyleGo>();
    pGo->SetName(oCString("MessageButton"));
    oCUIGameButtonStyle& rStyle = pGo->m_oStyle;
    oSampleFrameButtonPictures(rStyle);
    // Standard, hovered (the focused answer), pressed, active, disabled.
    const oCColor acTints[oCUIGameButtonStyle::StateCount] = {
        {0.6f, 0.6f, 0.7f, 1.0f}, {1.0f, 0.95f, 0.8f, 1.0f}, {0.8f, 0.75f, 0.6f, 1.0f},
        {1.0f, 0.95f, 0.8f, 1.0f}, {0.3f, 0.3f, 0.3f, 0.6f}};
    // The index is the button state in the order of the table above. States 1 and 3, hovered and
    // active, share the light tint and the gold text. The disabled state 4 dims only its picture,
    // as its text stays opaque white.
    for (std::uint32_t i = 0; i < oCUIGameButtonStyle::StateCount; ++i)
    {
        rStyle.m_aoPictureColors[i] = acTints[i];
        rStyle.m_aoTextColors[i] = i == 1 || i == 3 ? oCColor(1.0f, 0.85f, 0.4f, 1.0f) : oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The button style carries its font and size itself, where the labels name a text style object
    // of the level.
    rStyle.m_oTextStyle.m_rFont = oSampleUiRef("SystemFont.fnt");
    rStyle.m_oTextStyle.m_fSize = 0.03f;
    return pGo;
}

// The frame takes 0.68 to 0.88 of the parent's height. With a_fX at 0.3 and 0.7 the two answers
// cover 0.15 to 0.45 and 0.55 to 0.85 of the width, which leaves a gap of 0.1 between them.
void AddButton(oC2dElementDesc& a_rParent, const char* a_pFrame, const char* a_pButton, const char* a_pText, float a_fX)
{
    auto* pFrame = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pFrame);
    // Tall enough for the text inside the button's own margins.
    oSamplePlaceUiElement(*pFrame, a_fX, 0.78f, 0.3f, 0.2f);
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pFrame, a_pButton);
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    // Has to match the name set in NewMessageButtonStyle, whose object must be in the same level.
    pButton->m_sStyleName = oCString("MessageButton");
    pButton->m_sDefaultText = oCString(a_pText);
    // The message state moves the focus between its answers itself.
    pButton->m_bNavigable = false;
}

// The folder must exist already, as oSampleWriteUiLevels makes it before the first call. The
// result is that of the save.
bool SaveUiLevel(oCGameLevel& a_rLevel, const std::string& a_sRoot, const char* a_pFile)
{
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\" + a_pFile)), 0, &oIdentifier, &oLinks);
}

// Each screen is a level file of its own, so each gets its own pair of these styles.
void AddStyles(oCGameLevel& a_rLevel)
{
    a_rLevel.AddObject(oSampleNewUiTextStyle("ScreenTitleStyle", 0.1f, kcPromptColour, oEGfxAlign::Center));
    a_rLevel.AddObject(oSampleNewUiTextStyle("ScreenTextStyle", 0.035f, kcTextColour, oEGfxAlign::Center));
}

bool WriteEngagement(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    AddStyles(oLevel);
    oC2dElementDesc& rRoot = NewScreen(oLevel, "Engagement", "ENGAGEMENT")->m_oRootElement;
    oCUISplitPictureDesc* pFrame = AddPanel(rRoot, "ENGAGEMENT_FRAME", 0.5f, 0.5f, 0.6f, 0.4f);
    oSampleAddLabel(*pFrame, "LOGO", "Korvel", "ScreenTitleStyle", 0.5f, 0.3f, 0.9f, 0.3f)->m_bVisible =
        false;
    // The prompt has a frame of its own, so hiding that frame hides the prompt without touching
    // the logo or the panel.
    auto* pPc = oSampleAddUiElement<oC2dElementDesc>(*pFrame, "PC_FRAME");
    oSamplePlaceUiElement(*pPc, 0.5f, 0.72f, 0.9f, 0.2f);
    oSampleAddLabel(*pPc, "PRESS_START_LABEL", "Press any key", "ScreenTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
    return SaveUiLevel(oLevel, a_sRoot, "EngagementUiDesc.level.ot");
}

bool WriteEngagementModal(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    AddStyles(oLevel);
    oC2dElementDesc& rRoot = NewScreen(oLevel, "EngagementModal", "ENGAGEMENT_MODAL")->m_oRootElement;
    oCUISplitPictureDesc* pFrame = AddPanel(rRoot, "ENGAGEMENT_FRAME", 0.5f, 0.5f, 0.4f, 0.25f);
    // The prompt takes 0.275 to 0.525 of the panel's height and the back frame 0.68 to 0.88, so
    // the two lines stay apart.
    oSampleAddLabel(*pFrame, "PRESS_START_LABEL", "Press any key", "ScreenTextStyle", 0.5f, 0.4f, 0.9f,
                    0.25f);
    auto* pBackFrame = oSampleAddUiElement<oC2dElementDesc>(*pFrame, "BACK_FRAME");
    oSamplePlaceUiElement(*pBackFrame, 0.5f, 0.78f, 0.5f, 0.2f);
    oSampleAddLabel(*pBackFrame, "BACK", "Back", "ScreenTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
    return SaveUiLevel(oLevel, a_sRoot, "EngagementModalUiDesc.level.ot");
}

bool WriteSystemMessage(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    AddStyles(oLevel);
    // The title's text as tall as its box, which stands inside the frame's
    // rim.
    oLevel.AddObject(NewMessageButtonStyle());
    oLevel.AddObject(oSampleNewUiTextStyle("MessageTitleStyle", 0.06f, kcPromptColour, oEGfxAlign::Center));
    oC2dElementDesc& rRoot = NewScreen(oLevel, "SystemMessage", "SYSTEM_MESSAGE")->m_oRootElement;
    oCUISplitPictureDesc* pFrame = AddPanel(rRoot, "MESSAGE_FRAME", 0.5f, 0.5f, 0.5f, 0.35f);
    // The three labels are saved without text and serve only as places. Down the frame the title
    // takes 0.07 to 0.27, the subtitle 0.27 to 0.37 and the message 0.4 to 0.6, which ends above
    // the buttons at 0.68. A taller message box has to stay clear of them.
    oSampleAddLabel(*pFrame, "TITLE_LABEL", "", "MessageTitleStyle", 0.5f, 0.17f, 0.9f, 0.2f);
    oSampleAddLabel(*pFrame, "SUBTITLE_LABEL", "", "ScreenTextStyle", 0.5f, 0.32f, 0.9f, 0.1f);
    oSampleAddLabel(*pFrame, "MESSAGE_LABEL", "", "ScreenTextStyle", 0.5f, 0.5f, 0.9f, 0.2f);
    auto* pZone = oSampleAddUiElement<oC2dElementDesc>(*pFrame, "NAVIGATION_ZONE");
    // The zone fills the whole frame, so the button places below it read as fractions of the frame
    // too.
    oSamplePlaceUiElement(*pZone, 0.5f, 0.5f, 1.0f, 1.0f);
    AddButton(*pZone, "OK_FRAME", "OK_GAMEBUTTON", "OK", 0.3f);
    AddButton(*pZone, "CANCEL_FRAME", "CANCEL_GAMEBUTTON", "Cancel", 0.7f);
    return SaveUiLevel(oLevel, a_sRoot, "SystemMessageUiDesc.level.ot");
}

bool WriteNowSaving(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    AddStyles(oLevel);
    oC2dElementDesc& rRoot = NewScreen(oLevel, "NowSaving", "NOW_SAVING")->m_oRootElement;
    // In the bottom right corner, below the help panel's picture (which
    // ends at 0.89 of the height) with a gap between.
    oCUISplitPictureDesc* pFrame = AddPanel(rRoot, "SAVE_ICON", 0.9f, 0.94f, 0.12f, 0.08f);
    oSampleAddLabel(*pFrame, "SAVE_ICON_LABEL", ".", "ScreenTextStyle", 0.5f, 0.5f, 0.9f, 0.8f);
    return SaveUiLevel(oLevel, a_sRoot, "NowSavingUiDesc.level.ot");
}

// The event is named by its id within the main bank set, not by its path, so renaming the event in
// the bank does not matter here but a new id does.
oCBasicFModEventGo* NewMusic(const char* a_pName, const char* a_pGuid)
{
    auto* pGo = oTCreateSerializable<oCBasicFModEventGo>();
    pGo->SetName(oCString(a_pName));
    pGo->m_oEvent.SetProject(oCFModEventProject::GetMainBankSet());
    oSGuid oId;
    oId.Parse(a_pGuid);
    pGo->m_oEvent.SetId(oId);
    return pGo;
}
} // namespace

bool oSampleWriteUiLevels(const std::string& a_sRoot)
{
    // The chain stops at the first step that fails and returns false. Files written before that
    // step stay on disk.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false) && WriteEngagement(a_sRoot) &&
           WriteEngagementModal(a_sRoot) && WriteSystemMessage(a_sRoot) && WriteNowSaving(a_sRoot);
}

// Only adds to the caller's level and saves nothing, so it has to run before the caller saves that
// level.
void oSampleAddRootMusic(oCGameLevel& a_rLevel)
{
    // The sample bank's "event:/music/legacy_calm" and "event:/music/legacy_theme".
    a_rLevel.AddObject(NewMusic("MAINMENU", "{3e1a7b20-5c4d-4e6f-9a10-b2c3d4e5f605}"));
    a_rLevel.AddObject(NewMusic("CREDITS", "{3e1a7b20-5c4d-4e6f-9a10-b2c3d4e5f604}"));
}
