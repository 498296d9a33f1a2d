// The game's saves read from bytes through the binary object loader, then
// applied, chosen by the first byte:
//  0: a settings profile; once read, its values lie in their ranges and
//     its keys in the key enumeration; its key table is applied to an
//     input bridge and its display choice made on two screens.
//  1: a player profile; once read, every achievement is reported.
//  2: a save slot, its image of the right size made here (a slot file does
//     not fit the fuzzer's inputs): byte 1 gives the length n of the part
//     before the image's length word, the n bytes after it that part and
//     the rest the part after the image. Once read, the slot is checked,
//     restored (there is no legacy game: it fails) and written back, and the
//     copy reads back the same.
//  3: a save slot from the bytes as they are (images of other sizes).
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// a default and a changed profile of each kind and a slot.
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t ImageSize = oCQ1GameSaveSlot::ImageSize;

void SavesFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

bool SavesFuzzLoad(const std::vector<std::uint8_t>& a_rvBytes, oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    if (!a_rvBytes.empty())
        v.InsertCopies(0, a_rvBytes.data(), std::uint32_t(a_rvBytes.size()));
    return LoadFromBinaryBuffer(v, &a_rObject);
}

std::vector<std::uint8_t> SavesFuzzSave(oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    SavesFuzzCheck(SaveToBinaryBuffer(&a_rObject, v));
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

bool IsUnit(float a_f)
{
    return std::isfinite(a_f) && a_f >= 0.0f && a_f <= 1.0f;
}

void FuzzSettings(const std::vector<std::uint8_t>& a_rvBytes)
{
    oCQ1SettingsProfile oProfile;
    if (!SavesFuzzLoad(a_rvBytes, oProfile))
        return;
    SavesFuzzCheck(IsUnit(oProfile.m_fMusicVolume) && IsUnit(oProfile.m_fSpeechVolume) &&
                   IsUnit(oProfile.m_fSfxVolume) && IsUnit(oProfile.m_fReservedVolume) && IsUnit(oProfile.m_fGamma) &&
                   IsUnit(oProfile.m_fVibrationForce));
    SavesFuzzCheck(oProfile.m_uLanguage <= 29 && oProfile.m_uVoiceLanguage <= 29 && oProfile.m_uReservedLanguage <= 29 &&
                   oProfile.m_iAudioOutput >= -1);
    for (std::uint32_t u : oProfile.m_vuKeyBindings)
        SavesFuzzCheck(u <= oQ1KeyBindings::LastCode);
    static oCQ1LegacyInputBridge* s_pBridge = new oCQ1LegacyInputBridge();
    oCTVector<std::uint32_t> vKeys = oProfile.m_vuKeyBindings;
    if (vKeys.Count() != oQ1KeyBindings::ActionCount)
        oQ1KeyBindings::ResetKeyBindings(vKeys);
    SavesFuzzCheck(s_pBridge->SetKeyTable(vKeys));
    const std::vector<oCQ1SettingsProfile::oSScreen> vScreens = {
        {"DISPLAY1", true, 1920, 1080, {{1920, 1080}, {1280, 720}}}, {"DISPLAY2", false, 800, 600, {{800, 600}}}};
    const oCQ1SettingsProfile::oSDisplayChoice oChoice = oProfile.ChooseDisplay(vScreens, 0, 24, 1920, 1040);
    SavesFuzzCheck(oChoice.m_uWidth <= 2560 && oChoice.m_uHeight <= 1440);
}

void FuzzProfile(const std::vector<std::uint8_t>& a_rvBytes)
{
    oCQ1PlayerProfile oProfile;
    const bool bRead = SavesFuzzLoad(a_rvBytes, oProfile);
    // A refused record leaves a whole progression.
    if (!bRead)
        SavesFuzzCheck(oProfile.GetProgression().GetValueCount() == oCQ1AchievementProgression::AchievementCount);
    oCQ1AchievementProgression& rProgression = oProfile.GetProgression();
    for (std::uint32_t u = 0; u < rProgression.GetValueCount() && u < 64; ++u)
    {
        rProgression.SetBool(u);
        rProgression.AddUInt(u, 1000);
        rProgression.AddFloat(u, 1.0f);
        (void)rProgression.GetValueName(u);
    }
    oProfile.ResetProfile();
}

void FuzzSlot(const std::vector<std::uint8_t>& a_rvBytes)
{
    oCQ1GameSaveSlot oSlot;
    if (!SavesFuzzLoad(a_rvBytes, oSlot))
        return;
    (void)oSlot.HasValidValues();
    (void)oSlot.GetTotalPlayTime();
    SavesFuzzCheck(!oSlot.RestoreSave());
    const std::vector<std::uint8_t> vBack = SavesFuzzSave(oSlot);
    oCQ1GameSaveSlot oCopy;
    SavesFuzzCheck(SavesFuzzLoad(vBack, oCopy));
    SavesFuzzCheck(SavesFuzzSave(oCopy) == vBack);
}

void WriteSeed(const char* a_pFolder, const char* a_pName, const std::vector<std::uint8_t>& a_rvBytes)
{
    const std::string sPath = std::string(a_pFolder) + "/" + a_pName;
    if (FILE* pFile = std::fopen(sPath.c_str(), "wb"))
    {
        std::fwrite(a_rvBytes.data(), 1, a_rvBytes.size(), pFile);
        std::fclose(pFile);
    }
}

std::vector<std::uint8_t> WithMode(std::uint8_t a_uMode, const std::vector<std::uint8_t>& a_rvBytes)
{
    std::vector<std::uint8_t> v(1, a_uMode);
    v.insert(v.end(), a_rvBytes.begin(), a_rvBytes.end());
    return v;
}

void WriteSeeds(const char* a_pFolder)
{
    oCQ1SettingsProfile oSettings;
    WriteSeed(a_pFolder, "settings-default", WithMode(0, SavesFuzzSave(oSettings)));
    oSettings.m_bWindowed = true;
    oSettings.m_uWidth = 1280;
    oSettings.m_uHeight = 720;
    oSettings.m_uLanguage = 2;
    oSettings.m_vuKeyBindings[19] = oQ1KeyBindings::KeyLeft;
    WriteSeed(a_pFolder, "settings-changed", WithMode(0, SavesFuzzSave(oSettings)));
    oCQ1PlayerProfile oProfile;
    WriteSeed(a_pFolder, "profile-default", WithMode(1, SavesFuzzSave(oProfile)));
    oProfile.m_uLastSlot = 4;
    oProfile.GetProgression().AddUInt(11, 17);
    WriteSeed(a_pFolder, "profile-changed", WithMode(1, SavesFuzzSave(oProfile)));
    oCQ1GameSaveSlot oSlot;
    oSlot.ResetSave();
    oSlot.m_oSteles.SetMedal(3, 1, 2);
    oSlot.m_afChapterTimes[2] = 61.5f;
    const std::vector<std::uint8_t> vSlot = SavesFuzzSave(oSlot);
    // The slot without its image: the part before the length word, then
    // the part after the image.
    std::uint8_t auLength[4];
    std::memcpy(auLength, &ImageSize, 4);
    std::size_t uAt = 0;
    while (uAt + 4 + ImageSize <= vSlot.size() && std::memcmp(&vSlot[uAt], auLength, 4) != 0)
        ++uAt;
    if (uAt + 4 + ImageSize > vSlot.size() || uAt > 255)
        return;
    std::vector<std::uint8_t> vCompact = {2, std::uint8_t(uAt)};
    vCompact.insert(vCompact.end(), vSlot.begin(), vSlot.begin() + std::ptrdiff_t(uAt));
    vCompact.insert(vCompact.end(), vSlot.begin() + std::ptrdiff_t(uAt + 4 + ImageSize), vSlot.end());
    WriteSeed(a_pFolder, "slot-compact", vCompact);
    std::vector<std::uint8_t> vRaw(vSlot.begin(), vSlot.begin() + std::ptrdiff_t(uAt + 4));
    WriteSeed(a_pFolder, "slot-raw-cut", WithMode(3, vRaw));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteSeeds(pFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > 65536)
        return 0;
    const std::uint8_t uMode = a_pData[0] % 4;
    std::vector<std::uint8_t> vRest(a_pData + 1, a_pData + a_uSize);
    switch (uMode)
    {
    case 0: FuzzSettings(vRest); break;
    case 1: FuzzProfile(vRest); break;
    case 2:
    {
        if (vRest.empty())
            return 0;
        const std::size_t uBefore = vRest[0] < vRest.size() ? vRest[0] : vRest.size() - 1;
        std::vector<std::uint8_t> vFile(vRest.begin() + 1, vRest.begin() + 1 + std::ptrdiff_t(uBefore));
        std::uint8_t auLength[4];
        std::memcpy(auLength, &ImageSize, 4);
        vFile.insert(vFile.end(), auLength, auLength + 4);
        const std::uint8_t uFill = uBefore < vRest.size() - 1 ? vRest[1 + uBefore] : 0;
        vFile.resize(vFile.size() + ImageSize, uFill);
        vFile.insert(vFile.end(), vRest.begin() + 1 + std::ptrdiff_t(uBefore), vRest.end());
        FuzzSlot(vFile);
        break;
    }
    default: FuzzSlot(vRest); break;
    }
    return 0;
}
