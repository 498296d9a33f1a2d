// The game layer's readers of outside data, chosen by the first byte: a
// settings profile image ("Settings.ob") through the save-image reader and
// its checksum, an entity event name after "TUTORIAL_", and the values of
// "-Level=" and "-Sector=" (split at the first zero byte). A profile that is
// read holds a language of at most 29 and a vibration strength from 0 to 1;
// a start choice is a level from 1 to 19 or none and a sector from 1 to 255
// or none; an event shows no tutorial page in a scene without play.
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1KGameLifeCycle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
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
