#include "Game/FrontEnd/oQ1FrontEndTexts.h"

#include "Game/World/oCQ1LegacyInputBridge.h"

namespace
{
constexpr const char* s_apFrontEndTextKeys[] = {
    "PopUp_No", "PopUp_Ok", "PopUp_Yes", "PopUp_Cancel", "PopUp_AskQuitTitle", "PopUp_AskQuitDesc",
    "PopUp_AskNewGameTitle", "PopUp_AskNewGameDesc", "PopUp_AskConfirmationTitle", "PopUp_AskConfirmationDesc",
    "PopUp_AskExitCampTitle", "PopUp_AskExitCampDesc", "PopUp_AskTravelTitle", "PopUp_AskTravelDesc",
    "OptionText_NeedReboot_Title", "OptionText_NeedReboot_Desc", "Popup_QS_Replay_Title", "Popup_QS_Replay_Desc",
    "Popup_QuitToMap", "Popup_Confirmation", "Option_SubtitleCinematic", "Option_Sfx", "Option_Music",
    "Option_Speech", "Option_Windowed", "Option_VSync", "Option_DisplayScreen", "Option_Resolution",
    "Option_GraphicQuality", "Option_Low", "Option_Medium", "Option_Hight", "Option_Default", "OptionText_Reset",
    "OptionText_Vibration", "OptionText_On", "OptionText_Off", "OptionText_Gamma", "OptionText_PressKey",
    "Option_Bloom", "Option_AmbientOcclusion", "Option_IndirectLighting", "Option_DepthofField", "Option_Language",
    "Option_Language_Voice", "Option_AudioOutput", "OptionsCategory_NewMusic", "OptionsCategory_NewAnim",
    "OptionsCategory_NewSFX", "Option_Environment", "Option_Remaster", "Option_Retro", "Option_AutoSave",
    "Option_SpeedRunnerTimer", "Option_BlackStrips", "Option_VibrationForce", "MenuOption_InverseRotationX",
    "MenuOption_InverseRotationY", "MenuOption_TransitionSFX", "MenuOption_Sound",
    "MenuText_AutosavePopupDescOption", "Difficulty_Title1", "Difficulty_Title2", "Difficulty_Title3",
    "MenuText_Extreme", "SaveMenu_Hours", "SaveMenu_Minutes", "SaveMenu_Game", "MenuText_Charger", "MenuText_Save",
    "Popup_SelectSlotTitle", "Popup_SelectSlotDesc", "Popup_SelectSlotOverWriteDesc", "MenuText_ReturnToMap",
    "Level_Zadaz", "Level_Normandie", "Level_Grece", "Level_Helvetie", "Level_Egypte", "Level_Rome",
    "MenuText_Player1", "MenuText_Player2", "MenuText_BackSolo", "HUD_100", "MenuText_Enable", "MenuText_Disable",
    "QS_Unlock", "PopUp_EndGame_Title", "PopUp_EndGame", "SkinName_Classic", "SkinTitle_Classic",
    "SkinName_Legionary", "SkinTitle_Legionary", "SkinName_Viking", "SkinTitle_Viking", "Popup_Change",
    "Popup_Unchange", "OptionText_Forward", "OptionText_Backward", "OptionText_GoLeft", "OptionText_GoRight",
    "Controls_Jump", "Controls_Attack", "Controls_Catch", "Controls_Dash", "Controls_IACatch", "None",
    "Controls_Wuffel", "Camera_Up", "Camera_Down", "Camera_Left", "Camera_Right", "Controls_SwitchMod",
    "DefiText_Activated"};
static_assert(sizeof(s_apFrontEndTextKeys) / sizeof(s_apFrontEndTextKeys[0]) == oQ1Menu::FrontEndTextCount);

struct oSIconCharacter
{
    std::uint8_t m_uCharacter;
    std::uint8_t m_uGroup;
    std::uint8_t m_uAction;
};
constexpr oSIconCharacter s_aIconCharacters[] = {
    {188, 0, 5},  {189, 0, 10}, {190, 0, 4},  {176, 0, 12}, {177, 0, 14}, {178, 0, 16}, {179, 0, 17}, {181, 0, 19},
    {182, 0, 18}, {185, 0, 7},  {186, 0, 6},  {162, 0, 11}, {164, 0, 5},  {165, 0, 5},  {172, 8, 0},
};
static_assert(sizeof(s_aIconCharacters) / sizeof(s_aIconCharacters[0]) == oQ1Menu::IconCharacterCount);
} // namespace

oSStringRef oQ1Menu::GetFrontEndTextKey(std::uint32_t a_uIndex)
{
    if (a_uIndex >= FrontEndTextCount)
        return oSStringRef();
    return oSStringRef(s_apFrontEndTextKeys[a_uIndex], true, true);
}

std::uint32_t oQ1Menu::GetIconIndex(std::uint32_t a_uCharacter)
{
    for (std::uint32_t i = 0; i < IconCharacterCount; ++i)
        if (s_aIconCharacters[i].m_uCharacter == a_uCharacter)
            return i;
    return IconCharacterCount;
}

std::uint32_t oQ1Menu::GetIconCharacter(std::uint32_t a_uIndex)
{
    return a_uIndex < IconCharacterCount ? s_aIconCharacters[a_uIndex].m_uCharacter : 0;
}

oCString oQ1Menu::GetIconActionName(std::uint32_t a_uIndex)
{
    const oSIconCharacter& rIcon = s_aIconCharacters[a_uIndex < IconCharacterCount ? a_uIndex : 0];
    return oCQ1LegacyInputBridge::GetDisplayName(rIcon.m_uGroup, rIcon.m_uAction);
}
