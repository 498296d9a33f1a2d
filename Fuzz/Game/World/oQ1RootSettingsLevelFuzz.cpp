// Root settings levels of arbitrary bytes: the input after its first byte is
// a level file of a "Levels" archive, read from its text file (even first
// byte) or as a binary copy in memory (odd). A level that loads is
// registered in a scene (every root settings object links its pointers and
// resolves its references), each root settings object is asked every query
// with indices in and out of its tables, written out and read back with the
// same answers, and the level is unloaded; then nothing may be held.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "../../Common/Files/oFuzzTempFolder.h"
#include "../../Engine/Resources/oFuzzLevelArchive.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
void RootSettingsFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

bool SameFloat(float a_fA, float a_fB)
{
    return a_fA == a_fB || (std::isnan(a_fA) && std::isnan(a_fB));
}

constexpr std::int32_t kIndices[] = {-2147483647 - 1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 26, 27, 28, 2147483647};

// Every query at every index; the answers of two objects read from the same
// values must agree.
void CompareQueries(const oCQ1RootSettingsGo& a_rA, const oCQ1RootSettingsGo& a_rB)
{
    for (std::int32_t i : kIndices)
    {
        RootSettingsFuzzCheck(a_rA.GetEnemyLimit(i) == a_rB.GetEnemyLimit(i));
        RootSettingsFuzzCheck(SameFloat(a_rA.GetHeroFactor(i), a_rB.GetHeroFactor(i)));
        RootSettingsFuzzCheck(a_rA.GetDifficulty3(i) == a_rB.GetDifficulty3(i));
        RootSettingsFuzzCheck(SameFloat(a_rA.GetDifficulty7(i), a_rB.GetDifficulty7(i)));
        RootSettingsFuzzCheck(a_rA.IsLimitedEnemyKind(i) == a_rB.IsLimitedEnemyKind(i));
        RootSettingsFuzzCheck(a_rA.IsExtremeOnlyEnemyKind(i, 3) == a_rB.IsExtremeOnlyEnemyKind(i, 3));
        RootSettingsFuzzCheck(SameFloat(a_rA.GetViewDistance(i), a_rB.GetViewDistance(i)));
        RootSettingsFuzzCheck(SameFloat(a_rA.GetBonusDistance(i), a_rB.GetBonusDistance(i)));
        (void)oCQ1RootSettingsGo::GetEnemyKindName(i);
        for (std::int32_t c : kIndices)
        {
            RootSettingsFuzzCheck(a_rA.IsMarkedLevelChallenge(i, c) == a_rB.IsMarkedLevelChallenge(i, c));
            RootSettingsFuzzCheck((a_rA.GetLevelChallengeName(i, c) == nullptr) ==
                                  (a_rB.GetLevelChallengeName(i, c) == nullptr));
        }
    }
    RootSettingsFuzzCheck(SameFloat(a_rA.m_fAutoSaveInterval, a_rB.m_fAutoSaveInterval));
    RootSettingsFuzzCheck(a_rA.m_vExtraMaterialItems.Count() == a_rB.m_vExtraMaterialItems.Count());
    RootSettingsFuzzCheck(a_rA.m_vLoadingLevelItems.Count() == a_rB.m_vLoadingLevelItems.Count());
    for (std::uint32_t i = 0; i < oCQ1RootSettingsGo::EnemyKindCount; ++i)
        RootSettingsFuzzCheck(a_rA.m_apEnemySettingsByKind[i].GetPath().Equals(a_rB.m_apEnemySettingsByKind[i].GetPath()));
}

oCResourceRef RootSettingsFuzzKey()
{
    return oCResourceRef(oSStringRef("Levels"), oSStringRef("Root.level.ot"), oCGameStream::GetStaticMetaClass());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    // The class is linked and registered before the first input.
    RootSettingsFuzzCheck(oCQ1RootSettingsGo::GetStaticMetaClass() != nullptr);
    oFuzzStartLevelArchive({"Root.level.ot"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    const bool bText = (a_pData[0] & 1) == 0;
    std::string sFile = oFuzzResourceRoot() + "Levels/Root.level.ot";
    for (char& c : sFile)
        if (c == '\\')
            c = '/';
    oFuzzWriteFile(sFile, a_pData + 1, bText ? a_uSize - 1 : 0);
    {
        oCGameScene oScene;
        oSLevelManager& rManager = oScene.GetLevelManager();
        oSLoadedLevel* pRecord = nullptr;
        bool bLoaded = false;
        if (bText)
            bLoaded = rManager.LoadLevel(RootSettingsFuzzKey(), pRecord, true);
        else
        {
            oCMemoryBinaryStream oStream;
            const std::uint32_t uWord = 16;
            oStream.Write(&uWord, sizeof uWord);
            oStream.Write(a_pData + 1, static_cast<std::uint32_t>(a_uSize - 1));
            oStream.Rewind();
            bLoaded = rManager.AddLevelFromStream(RootSettingsFuzzKey(), oStream, pRecord);
        }
        if (bLoaded)
        {
            RootSettingsFuzzCheck(pRecord != nullptr);
            for (oCGameObject* pObject : pRecord->m_oLevel.GetObjects())
            {
                auto* pSettings = dynamic_cast<oCQ1RootSettingsGo*>(pObject);
                if (!pSettings)
                    continue;
                (void)pSettings->GetEnemySettings(0);
                (void)pSettings->GetHeroSettings(oCQ1RootSettingsGo::oEHero::Dog);
                (void)pSettings->FindExtraMaterial(nullptr);
                (void)pSettings->GetLoadingPicture(nullptr);
                const oCResourceRef oKey = RootSettingsFuzzKey();
                (void)pSettings->GetLoadingPicture(&oKey);
                (void)pSettings->GetCurrentMenuPicture();
                oCTVector<std::uint8_t> vBytes;
                RootSettingsFuzzCheck(SaveToBinaryBuffer(pSettings, vBytes));
                oCQ1RootSettingsGo oBack;
                RootSettingsFuzzCheck(LoadFromBinaryBuffer(vBytes, &oBack));
                CompareQueries(*pSettings, oBack);
            }
            oScene.Start();
            oScene.Frame(oSTime{0.1f, 0.1f});
            oScene.Stop();
            RootSettingsFuzzCheck(rManager.UnloadAll());
            RootSettingsFuzzCheck(rManager.GetLoadedLevels().IsEmpty());
            RootSettingsFuzzCheck(oScene.GetObjects().IsEmpty());
        }
        else
            RootSettingsFuzzCheck(pRecord == nullptr && rManager.GetLoadedLevels().IsEmpty());
    }
    oSResourceManager::Get().ReleaseAllUnused();
    return 0;
}
