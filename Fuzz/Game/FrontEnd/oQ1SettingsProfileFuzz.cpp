// The game layer's readers of outside data, chosen by the first byte: a
// settings profile image ("Settings.ob") through the save-image reader and
// its checksum, an entity event name after "TUTORIAL_", and the values of
// "-Level=" and "-Sector=" (split at the first zero byte). A profile that is
// read holds a language of at most 29 and a vibration strength from 0 to 1;
// with KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes three profile
// images there;
// a start choice is a level from 1 to 19 or none and a sector from 1 to 255
// or none; an event shows no tutorial page in a scene without play.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1KGameLifeCycle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// Profile images of the current layout, written when
// KORVEL_FUZZ_SEED_FOLDER names a folder.
void WriteProfileSeed(const char* a_pFolder, const char* a_pName, oCQ1SettingsProfile& a_rProfile)
{
    oCMemoryBinaryStream oImage;
    if (!oBuildSaveImage(&a_rProfile, oImage))
        return;
    const std::string sPath = std::string(a_pFolder) + "/" + a_pName;
    if (FILE* pFile = std::fopen(sPath.c_str(), "wb"))
    {
        const std::uint8_t uMode = 0;
        std::fwrite(&uMode, 1, 1, pFile);
        if (oImage.Bytes.Count() != 0)
            std::fwrite(&oImage.Bytes[0], 1, oImage.Bytes.Count(), pFile);
        std::fclose(pFile);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCQ1SettingsProfile oProfile;
        WriteProfileSeed(pFolder, "profile_default", oProfile);
        oProfile.m_uLanguage = 1;
        oProfile.m_bRemasterMusic = false;
        WriteProfileSeed(pFolder, "profile_french_off", oProfile);
        oProfile.m_uLanguage = 2;
        oProfile.m_bWindowed = true;
        oProfile.m_fVibrationForce = 0.25f;
        WriteProfileSeed(pFolder, "profile_german", oProfile);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > 4096)
        return 0;
    const std::uint8_t uMode = a_pData[0] % 3;
    const std::uint8_t* pRest = a_pData + 1;
    const std::size_t uRest = a_uSize - 1;
    if (uMode == 0)
    {
        oISerializable* pRead = oReadQ1SettingsImage(pRest, static_cast<std::uint32_t>(uRest));
        if (pRead)
        {
            const oCQ1SettingsProfile* pProfile = dynamic_cast<const oCQ1SettingsProfile*>(pRead);
            if (!pProfile || pProfile->m_uLanguage > 29 || !(pProfile->m_fVibrationForce >= 0.0f) ||
                !(pProfile->m_fVibrationForce <= 1.0f))
                __builtin_trap();
            oMetaDelete(pRead);
        }
        return 0;
    }
    const std::string sText(reinterpret_cast<const char*>(pRest), uRest);
    if (uMode == 1)
    {
        const std::string sName = "TUTORIAL_" + sText.substr(0, sText.find('\0'));
        std::int32_t iPage = 0;
        oParseQ1TutorialEvent(sName.c_str(), iPage);
        static oCQ1GameScene* s_pScene = new oCQ1GameScene();
        s_pScene->OnEntityNamedEvent(sName.c_str());
        for (std::uint32_t i = 0; i < oCQ1GameScene::TutorialCount; ++i)
            if (s_pScene->IsTutorialShown(i))
                __builtin_trap();
        return 0;
    }
    const std::size_t uSplit = sText.find('\0');
    const std::string sLevel = sText.substr(0, uSplit);
    const std::string sSector = uSplit == std::string::npos ? std::string() : sText.substr(uSplit + 1);
    const oSQ1LegacyStartChoice oChoice =
        oParseLegacyStartChoice(sLevel.c_str(), uSplit == std::string::npos ? nullptr : sSector.c_str());
    if (oChoice.m_iLevel != oSQ1LegacyStartChoice::NoLevel && (oChoice.m_iLevel < 1 || oChoice.m_iLevel > 19))
        __builtin_trap();
    if (oChoice.m_bLevelRefused != (oChoice.m_iLevel == oSQ1LegacyStartChoice::NoLevel))
        __builtin_trap();
    if (oChoice.m_iSector != oSQ1LegacyStartChoice::NoSector && (oChoice.m_iSector < 1 || oChoice.m_iSector > 255))
        __builtin_trap();
    return 0;
}
