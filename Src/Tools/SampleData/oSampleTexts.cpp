/*
 * Writes the sample's text tables and answers lookups in them. A table is a pair of files, one of
 * keys and one of texts, in which entries at the same position belong together. The common table
 * comes from a fixed array, which also serves the lookup by key. The challenge table is generated
 * chapter by chapter, and the root settings are filled with references to its keys, so the writer
 * and the settings share one table name and one function that forms the keys.
 */
#include "oSampleTexts.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <cstring>

namespace
{
// One row of the common table. Both pointers refer to string literals, so they stay valid for the
// whole run and are not to be freed.
struct oSSampleText
{
    const char* m_pKey;
    const char* m_pText;
};

// One sentence per common key of the game, in the game's key order.
constexpr oSSampleText s_aCommonTexts[] = {
    {"PopUp_No", "No"},
    {"PopUp_Ok", "OK"},
    {"PopUp_Yes", "Yes"},
    {"PopUp_Cancel", "Cancel"},
    {"PopUp_AskQuitTitle", "Quit"},
    {"PopUp_AskQuitDesc", "Leave the game? What you did since the last checkpoint is lost."},
    {"PopUp_AskNewGameTitle", "New game"},
    {"PopUp_AskNewGameDesc", "Start a new game? It replaces the autosave."},
    {"PopUp_AskConfirmationTitle", "Are you sure?"},
    {"PopUp_AskConfirmationDesc", "Do you want to go on?"},
    {"PopUp_AskExitCampTitle", "Leave the camp"},
    {"PopUp_AskExitCampDesc", "Leave the camp now?"},
    {"PopUp_AskTravelTitle", "Travel"},
    {"PopUp_AskTravelDesc", "Travel to this place?"},
    {"OptionText_NeedReboot_Title", "Restart needed"},
    {"OptionText_NeedReboot_Desc", "This change is taken at the next start."},
    {"Popup_QS_Replay_Title", "Replay"},
    {"Popup_QS_Replay_Desc", "Play this challenge again?"},
    {"Popup_QuitToMap", "Return to the map?"},
    {"Popup_Confirmation", "Confirm"},
    {"Option_SubtitleCinematic", "Subtitles"},
    {"Option_Sfx", "Sound effects"},
    {"Option_Music", "Music"},
    {"Option_Speech", "Voices"},
    {"Option_Windowed", "Windowed"},
    {"Option_VSync", "Vertical sync"},
    {"Option_DisplayScreen", "Screen"},
    {"Option_Resolution", "Resolution"},
    {"Option_GraphicQuality", "Graphics"},
    {"Option_Low", "Low"},
    {"Option_Medium", "Medium"},
    {"Option_Hight", "High"},
    {"Option_Default", "Default"},
    {"OptionText_Reset", "Reset"},
    {"OptionText_Vibration", "Vibration"},
    {"OptionText_On", "On"},
    {"OptionText_Off", "Off"},
    {"OptionText_Gamma", "Brightness"},
    {"OptionText_PressKey", "Press a key"},
    {"Option_Bloom", "Bloom"},
    {"Option_AmbientOcclusion", "Ambient occlusion"},
    {"Option_IndirectLighting", "Indirect light"},
    {"Option_DepthofField", "Depth of field"},
    {"Option_Language", "Language"},
    {"Option_Language_Voice", "Voice language"},
    {"Option_AudioOutput", "Audio output"},
    {"OptionsCategory_NewMusic", "New music"},
    {"OptionsCategory_NewAnim", "New animations"},
    {"OptionsCategory_NewSFX", "New sounds"},
    {"Option_Environment", "Look"},
    {"Option_Remaster", "Remaster"},
    {"Option_Retro", "Original"},
    {"Option_AutoSave", "Autosave"},
    {"Option_SpeedRunnerTimer", "Speedrun timer"},
    {"Option_BlackStrips", "Black bars"},
    {"Option_VibrationForce", "Vibration strength"},
    {"MenuOption_InverseRotationX", "Invert camera X"},
    {"MenuOption_InverseRotationY", "Invert camera Y"},
    {"MenuOption_TransitionSFX", "Look switch sound"},
    {"MenuOption_Sound", "Sound"},
    {"MenuText_AutosavePopupDescOption", "The game saves at each checkpoint. Do not quit while the save icon shows."},
    {"Difficulty_Title1", "Easy"},
    {"Difficulty_Title2", "Normal"},
    {"Difficulty_Title3", "Hard"},
    {"MenuText_Extreme", "Extreme"},
    {"SaveMenu_Hours", "h"},
    {"SaveMenu_Minutes", "min"},
    {"SaveMenu_Game", "Game"},
    {"MenuText_Charger", "Load"},
    {"MenuText_Save", "Save"},
    {"Popup_SelectSlotTitle", "Choose a slot"},
    {"Popup_SelectSlotDesc", "Save in this slot?"},
    {"Popup_SelectSlotOverWriteDesc", "Replace the save in this slot?"},
    {"MenuText_ReturnToMap", "Return to the map"},
    {"Level_Zadaz", "Zadaz"},
    {"Level_Normandie", "The coast"},
    {"Level_Grece", "The islands"},
    {"Level_Helvetie", "The mountains"},
    {"Level_Egypte", "The desert"},
    {"Level_Rome", "The city"},
    {"MenuText_Player1", "Player 1"},
    {"MenuText_Player2", "Player 2"},
    {"MenuText_BackSolo", "Back to one player"},
    {"HUD_100", "100"},
    {"MenuText_Enable", "On"},
    {"MenuText_Disable", "Off"},
    {"QS_Unlock", "Unlocked"},
    {"PopUp_EndGame_Title", "The end"},
    {"PopUp_EndGame", "You have finished the game."},
    {"SkinName_Classic", "Classic"},
    {"SkinTitle_Classic", "The classic outfit"},
    {"SkinName_Legionary", "Soldier"},
    {"SkinTitle_Legionary", "The soldier's outfit"},
    {"SkinName_Viking", "Sailor"},
    {"SkinTitle_Viking", "The sailor's outfit"},
    {"Popup_Change", "Change"},
    {"Popup_Unchange", "Keep"},
    {"OptionText_Forward", "Forward"},
    {"OptionText_Backward", "Backward"},
    {"OptionText_GoLeft", "Left"},
    {"OptionText_GoRight", "Right"},
    {"Controls_Jump", "Jump"},
    {"Controls_Attack", "Attack"},
    {"Controls_Catch", "Catch"},
    {"Controls_Dash", "Dash"},
    {"Controls_IACatch", "Partner catch"},
    {"None", "None"},
    {"Controls_Wuffel", "Dog"},
    {"Camera_Up", "Camera up"},
    {"Camera_Down", "Camera down"},
    {"Camera_Left", "Camera left"},
    {"Camera_Right", "Camera right"},
    {"Controls_SwitchMod", "Switch hero"},
    {"DefiText_Activated", "Challenge on"},
};

// File names below "Texts\\". The challenge table's name is used both for writing the file and for
// the references in the settings, which keeps the two in step.
const char* const s_pCommonTable = "Common~GAM.csv";
const char* const s_pChallengeTable = "Challenges~GAM.xls";
// Per chapter its three challenges; the first is the time attack (the
// settings' time-attack index stays 0).
const char* const s_apChallengeTexts[3] = {"Beat the clock", "Reach the end", "Find every bonus"};
// Chapters are counted from 1 in the keys and from 0 in the settings' array. With three challenges
// each, the table has 18 rows.
constexpr int s_iChapters = 6;

// Saves the keys under the table's own path and the texts under the path that MakeColumnPath
// derives from it with RawSuffix. The two vectors must have the same length and order, as nothing
// here checks it and a text is tied to its key by position alone. If saving the texts fails, the
// result is false but the key file is already there.
bool WriteTable(const std::string& a_sRoot, const char* a_pTable, const oCTVector<oCString>& a_rvKeys,
                const oCTVector<oCString>& a_rvTexts)
{
    const std::string sPath = a_sRoot + "Texts\\" + a_pTable;
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Texts\\"), false) &&
           oCLocalText::SaveTextArray(oSStringRef(sPath), a_rvKeys) &&
           oCLocalText::SaveTextArray(
               oSStringRef(std::string(oCLocalText::MakeColumnPath(oSStringRef(sPath), oSStringRef(oCLocalText::RawSuffix)).c_str())),
               a_rvTexts);
}

// The chapter counts from 1 and the challenge from 0, so the keys run from "Challenge_1_0" to
// "Challenge_6_2". Both the table and the settings take their keys from here, so a change of the
// form reaches both.
std::string ChallengeKey(int a_iChapter, int a_iChallenge)
{
    return "Challenge_" + std::to_string(a_iChapter) + "_" + std::to_string(a_iChallenge);
}
} // namespace

bool oSampleWriteCommonTexts(const std::string& a_sRoot)
{
    oCTVector<oCString> vKeys, vTexts;
    // Key and text are added in the same pass, which keeps their positions equal. The rows come
    // out in the order of the array, so moving an entry there moves it in the file.
    for (const oSSampleText& r : s_aCommonTexts)
    {
        vKeys.Add(oCString(r.m_pKey));
        vTexts.Add(oCString(r.m_pText));
    }
    return WriteTable(a_sRoot, s_pCommonTable, vKeys, vTexts);
}

bool oSampleWriteChallengeTexts(const std::string& a_sRoot)
{
    oCTVector<oCString> vKeys, vTexts;
    // The row is (iChapter - 1) * 3 + i: chapter 2 with i = 1 gives row 4, key "Challenge_2_1" and
    // text "Reach the end". The texts are the same in every chapter and only the keys differ. The
    // inner bound of 3 is the length of s_apChallengeTexts.
    for (int iChapter = 1; iChapter <= s_iChapters; ++iChapter)
        for (int i = 0; i < 3; ++i)
        {
            vKeys.Add(oCString(oSStringRef(ChallengeKey(iChapter, i).c_str())));
            vTexts.Add(oCString(s_apChallengeTexts[i]));
        }
    return WriteTable(a_sRoot, s_pChallengeTable, vKeys, vTexts);
}

// Stores no text, only the table's name and a key for each sentence. The words therefore come from
// the files that oSampleWriteChallengeTexts writes, though the two functions may run in either
// order.
void oSampleFillChallengeNames(oCQ1RootSettingsGo& a_rSettings)
{
    // Stops the build when the settings' number of levels and the chapters written to the table
    // drift apart. Without it a new level would have no names, or the index iChapter - 1 could run
    // past the levels.
    static_assert(oCQ1RootSettingsGo::LevelCount == s_iChapters);
    for (int iChapter = 1; iChapter <= s_iChapters; ++iChapter)
    {
        oCQ1LevelChallengeNames& rNames = a_rSettings.m_aoLevelChallengeNames[iChapter - 1];
        // Runs to the settings' own count, while the table holds challenges 0 to 2 for each
        // chapter. A larger ChallengeCount would produce keys without a row, so the table has to
        // grow with it.
        for (std::uint32_t i = 0; i < oCQ1LevelChallengeNames::ChallengeCount; ++i)
        {
            rNames.m_vpChallengeSentence[i].Set(oSStringRef("Texts"), oSStringRef(s_pChallengeTable));
            rNames.m_vpChallengeSentence[i].SetId(oSStringRef(ChallengeKey(iChapter, int(i)).c_str()));
        }
    }
}

// Searches the array from the front and compares the whole key, case included: "PopUp_Ok" gives
// "OK", while "Popup_Ok" gives null. The key must not be null, since strcmp reads it. The result
// points at a literal that the caller must not free, and null means an unknown key, so test it
// before use. It reads the array in memory and needs no file to have been written.
const char* oSampleCommonText(const char* a_pKey)
{
    for (const oSSampleText& r : s_aCommonTexts)
        if (std::strcmp(r.m_pKey, a_pKey) == 0)
            return r.m_pText;
    return nullptr;
}
