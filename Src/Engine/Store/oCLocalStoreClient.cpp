#include "Engine/Store/oCLocalStoreClient.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSLanguageSlot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const std::vector<oSStoreAchievementDef>& oGetLocalStoreGameAchievements()
{
    static const std::vector<oSStoreAchievementDef> s_vDefinitions = [] {
        const char* const apNames[] = {
            "ACH_FINISH_CHAPTER_1", "ACH_FINISH_CHAPTER_2", "ACH_FINISH_CHAPTER_3", "ACH_FINISH_CHAPTER_4",
            "ACH_FINISH_CHAPTER_5", "ACH_FINISH_CHAPTER_6", "ACH_FINISH_EASY",      "ACH_FINISH_NORMAL",
            "ACH_FINISH_HARD",      "ACH_FINISH_EXTREME",   "ACH_ROMANS_BEAT_POTION", "ACH_ROMANS_BEAT",
            "ACH_COMBO_BUY_ALL",    "ACH_SHIELD_MAX",       "ACH_LAUREL_ALL",       "ACH_COURSE_ALL",
            "ACH_COURSE_FAST",      "ACH_TIME_ATTACK_ALL",  "ACH_GOLD_ALL",         "ACH_HELMET_HOARD",
            "ACH_SHOP_BUY",         "ACH_LAUREL_ONE",       "ACH_COMBO_ENDURANCE",  "ACH_PIRATE_ALL",
            "ACH_CHALLENGE_ALL",    "ACH_SWITCH",           "ACH_SMASH",            "ACH_BOING",
        };
        std::vector<oSStoreAchievementDef> vDefinitions;
        for (const char* pcName : apNames)
            vDefinitions.push_back(oSStoreAchievementDef{pcName, "", "", "0"});
        return vDefinitions;
    }();
    return s_vDefinitions;
}

bool oCLocalStoreClient::Init()
{
    const oSCommandLine* pCommandLine = oGetCommandLine();
    m_bRunning = pCommandLine && pCommandLine->GetBool("-localstore");
    return m_bRunning;
}

void oCLocalStoreClient::Shutdown()
{
    m_bRunning = false;
    m_bStatsLoaded = false;
    m_vAchievements.clear();
    m_vStats.clear();
    m_vQueued.clear();
    m_bScreenshotsHooked = false;
}

void oCLocalStoreClient::RunCallbacks(oIStoreCallbacks& a_rCallbacks)
{
    std::vector<EEvent> vEvents;
    vEvents.swap(m_vQueued);
    // A callback may shut the client down or destroy it: the run ends.
    oCLifeGuard oAlive(m_oLife);
    for (EEvent eEvent : vEvents)
    {
        if (!oAlive.IsAlive() || !m_bRunning)
            break;
        switch (eEvent)
        {
        case EEvent::StatsReceived:
            LoadStats();
            a_rCallbacks.OnUserStatsReceived(GetAppId(), 1);
            break;
        case EEvent::ScreenshotRequested:
            a_rCallbacks.OnScreenshotRequested();
            break;
        }
    }
}

uint64_t oCLocalStoreClient::GetUserId() const
{
    // An individual account in the public universe, account number 1.
    return m_bRunning ? 0x0110000100000001ull : 0;
}

const char* oCLocalStoreClient::GetPersonaName() const
{
    const char* pcUser = std::getenv("USER");
    return m_bRunning && pcUser && *pcUser ? pcUser : nullptr;
}

const char* oCLocalStoreClient::GetUiLanguage() const
{
    const uint32_t uLanguage = oGetSystemLanguage();
    if (!m_bRunning || uLanguage >= kLanguageCount)
        return nullptr;
    const oSStringRef sName = oGetLanguagePlatformName(uLanguage);
    // The name table's texts end with a zero byte.
    return sName.IsEmpty() ? nullptr : sName.GetText();
}

bool oCLocalStoreClient::RequestCurrentStats()
{
    if (!m_bRunning)
        return false;
    m_vQueued.push_back(EEvent::StatsReceived);
    return true;
}

void oCLocalStoreClient::SetAchievementDefinitions(const std::vector<oSStoreAchievementDef>& a_rvDefinitions)
{
    m_vDefinitions = a_rvDefinitions;
}

std::string oCLocalStoreClient::GetFilePath() const
{
    return GetFolderPath() + oLocalStoreFileName;
}

std::string oCLocalStoreClient::GetBackupPath() const
{
    return GetFolderPath() + oLocalStoreBackupFileName;
}

std::string oCLocalStoreClient::GetFolderPath() const
{
    std::string sFolder = m_sFolder;
    if (sFolder.empty())
    {
        oCString sUser;
        if (oGetUserFolder(sUser))
            sFolder.assign(sUser.GetText(), sUser.Length());
    }
    if (!sFolder.empty() && sFolder.back() != '\\' && sFolder.back() != '/')
        sFolder += '\\';
    return sFolder;
}

namespace oLocalStoreClientDetail
{
// 0 when the file is not there, 1 when it was read into a_rOut, 2 when it
// cannot be read or is damaged (reported on standard error).
int ReadFileAt(const std::string& a_sPath, oSStoreFileData& a_rOut)
{
    if (!oFileExists(oSStringRef(a_sPath.c_str())))
        return 0;
    oCTVector<uint8_t> vBytes;
    std::string sError = "the file cannot be read";
    if (!oReadFileBytes(a_sPath.c_str(), vBytes) || !oReadStoreFile(vBytes.Data(), vBytes.Count(), a_rOut, &sError))
    {
        std::fprintf(stderr, "Warning: local store file \"%s\" is damaged (%s)\n", a_sPath.c_str(), sError.c_str());
        return 2;
    }
    return 1;
}
} // namespace oLocalStoreClientDetail

void oCLocalStoreClient::LoadStats()
{
    m_vAchievements.clear();
    m_vStats.clear();
    for (const oSStoreAchievementDef& rDef : m_vDefinitions)
        if (!FindAchievement(rDef.m_sName.c_str()))
            m_vAchievements.push_back(oSAchievement{rDef, false});
    m_bStatsLoaded = true;
    m_bFileDamaged = false;

    m_bBackupRead = false;
    oSStoreFileData oData;
    const std::string sPath = GetFilePath();
    const int iMain = oLocalStoreClientDetail::ReadFileAt(sPath, oData);
    if (iMain != 1)
    {
        // A damaged or missing file: its backup holds the last store.
        const std::string sBackup = GetBackupPath();
        const int iBackup = oLocalStoreClientDetail::ReadFileAt(sBackup, oData);
        m_bFileDamaged = iMain == 2 || iBackup == 2;
        if (iBackup == 1)
        {
            m_bBackupRead = true;
            if (iMain == 2)
                std::fprintf(stderr, "Warning: local store file \"%s\" is damaged; read from its backup \"%s\"\n",
                             sPath.c_str(), sBackup.c_str());
        }
        else
        {
            // Nothing is achieved; the files stay until the next store
            // replaces them.
            if (m_bFileDamaged)
                std::fprintf(stderr, "Warning: local store file \"%s\" and its backup cannot be used; starting without "
                                     "achievements and statistics\n",
                             sPath.c_str());
            return;
        }
    }
    for (const oSStoreFileAchievement& rEntry : oData.m_vAchievements)
    {
        oSAchievement* pAchievement = FindAchievement(rEntry.m_sName.c_str());
        if (!pAchievement)
        {
            m_vAchievements.push_back(oSAchievement{});
            pAchievement = &m_vAchievements.back();
            pAchievement->m_oDef.m_sName = rEntry.m_sName;
        }
        pAchievement->m_bAchieved = rEntry.m_bAchieved;
    }
    m_vStats = std::move(oData.m_vStats);
}

oCLocalStoreClient::oSAchievement* oCLocalStoreClient::FindAchievement(const char* a_pcName)
{
    return const_cast<oSAchievement*>(static_cast<const oCLocalStoreClient*>(this)->FindAchievement(a_pcName));
}

const oCLocalStoreClient::oSAchievement* oCLocalStoreClient::FindAchievement(const char* a_pcName) const
{
    if (!a_pcName)
        return nullptr;
    for (const oSAchievement& rAchievement : m_vAchievements)
        if (rAchievement.m_oDef.m_sName == a_pcName)
            return &rAchievement;
    return nullptr;
}

oSStoreFileStat* oCLocalStoreClient::FindStat(const char* a_pcName)
{
    return const_cast<oSStoreFileStat*>(static_cast<const oCLocalStoreClient*>(this)->FindStat(a_pcName));
}

const oSStoreFileStat* oCLocalStoreClient::FindStat(const char* a_pcName) const
{
    if (!a_pcName)
        return nullptr;
    for (const oSStoreFileStat& rStat : m_vStats)
        if (rStat.m_sName == a_pcName)
            return &rStat;
    return nullptr;
}

uint32_t oCLocalStoreClient::GetNumAchievements() const
{
    return m_bRunning && m_bStatsLoaded ? uint32_t(m_vAchievements.size()) : 0;
}

const char* oCLocalStoreClient::GetAchievementName(uint32_t a_uIndex) const
{
    if (!m_bRunning || !m_bStatsLoaded || a_uIndex >= m_vAchievements.size())
        return nullptr;
    return m_vAchievements[a_uIndex].m_oDef.m_sName.c_str();
}

const char* oCLocalStoreClient::GetAchievementDisplayAttribute(const char* a_pcName, const char* a_pcKey) const
{
    const oSAchievement* pAchievement = m_bRunning && m_bStatsLoaded ? FindAchievement(a_pcName) : nullptr;
    if (!pAchievement)
        return nullptr;
    const std::string_view sKey = a_pcKey ? a_pcKey : "";
    if (sKey == "name")
        return pAchievement->m_oDef.m_sDisplayName.c_str();
    if (sKey == "desc")
        return pAchievement->m_oDef.m_sDescription.c_str();
    if (sKey == "hidden")
        return pAchievement->m_oDef.m_sHidden.c_str();
    return "";
}

bool oCLocalStoreClient::GetAchievement(const char* a_pcName, bool& a_rbAchieved) const
{
    const oSAchievement* pAchievement = m_bRunning && m_bStatsLoaded ? FindAchievement(a_pcName) : nullptr;
    if (!pAchievement)
        return false;
    a_rbAchieved = pAchievement->m_bAchieved;
    return true;
}

bool oCLocalStoreClient::SetAchievement(const char* a_pcName)
{
    oSAchievement* pAchievement = m_bRunning && m_bStatsLoaded ? FindAchievement(a_pcName) : nullptr;
    if (!pAchievement)
        return false;
    pAchievement->m_bAchieved = true;
    return true;
}

oSStoreFileStat* oCLocalStoreClient::StatToSet(const char* a_pcName, bool a_bFloat)
{
    if (!m_bRunning || !m_bStatsLoaded || !a_pcName)
        return nullptr;
    const size_t uLength = std::strlen(a_pcName);
    if (uLength == 0 || uLength > oStoreFileMaxName)
        return nullptr;
    oSStoreFileStat* pStat = FindStat(a_pcName);
    if (!pStat)
    {
        m_vStats.push_back(oSStoreFileStat{a_pcName, a_bFloat});
        return &m_vStats.back();
    }
    return pStat->m_bFloat == a_bFloat ? pStat : nullptr;
}

bool oCLocalStoreClient::SetStat(const char* a_pcName, int32_t a_iValue)
{
    oSStoreFileStat* pStat = StatToSet(a_pcName, false);
    if (pStat)
        pStat->m_iValue = a_iValue;
    return pStat != nullptr;
}

bool oCLocalStoreClient::SetStat(const char* a_pcName, float a_fValue)
{
    oSStoreFileStat* pStat = StatToSet(a_pcName, true);
    if (pStat)
        pStat->m_fValue = a_fValue;
    return pStat != nullptr;
}

bool oCLocalStoreClient::GetStat(const char* a_pcName, int32_t& a_riValue) const
{
    const oSStoreFileStat* pStat = m_bRunning && m_bStatsLoaded ? FindStat(a_pcName) : nullptr;
    if (!pStat || pStat->m_bFloat)
        return false;
    a_riValue = pStat->m_iValue;
    return true;
}

bool oCLocalStoreClient::GetStat(const char* a_pcName, float& a_rfValue) const
{
    const oSStoreFileStat* pStat = m_bRunning && m_bStatsLoaded ? FindStat(a_pcName) : nullptr;
    if (!pStat || !pStat->m_bFloat)
        return false;
    a_rfValue = pStat->m_fValue;
    return true;
}

bool oCLocalStoreClient::IndicateAchievementProgress(const char* a_pcName, uint32_t a_uCurrent, uint32_t a_uMax)
{
    const oSAchievement* pAchievement = m_bRunning && m_bStatsLoaded ? FindAchievement(a_pcName) : nullptr;
    if (!pAchievement || pAchievement->m_bAchieved)
        return false;
    m_vProgress.push_back(oSProgress{a_pcName, a_uCurrent, a_uMax});
    return true;
}

bool oCLocalStoreClient::ResetAllStats(bool a_bAchievementsToo)
{
    if (!m_bRunning || !m_bStatsLoaded)
        return false;
    m_vStats.clear();
    if (a_bAchievementsToo)
        for (oSAchievement& rAchievement : m_vAchievements)
            rAchievement.m_bAchieved = false;
    return StoreStats();
}

bool oCLocalStoreClient::StoreStats()
{
    if (!m_bRunning || !m_bStatsLoaded)
        return false;
    oSStoreFileData oData;
    for (const oSAchievement& rAchievement : m_vAchievements)
        oData.m_vAchievements.push_back(oSStoreFileAchievement{rAchievement.m_oDef.m_sName, rAchievement.m_bAchieved});
    oData.m_vStats = m_vStats;
    const std::vector<uint8_t> vBytes = oWriteStoreFile(oData);

    const std::string sPath = GetFilePath();
    const size_t uSlash = sPath.find_last_of("\\/");
    if (uSlash != std::string::npos)
        oCreateFolderEx(oSStringRef(sPath.substr(0, uSlash + 1).c_str()), true);
    if (!oReplaceFileBytes(sPath.c_str(), vBytes.data(), uint32_t(vBytes.size())))
    {
        std::fprintf(stderr, "Warning: local store file \"%s\" could not be written\n", sPath.c_str());
        return false;
    }
    // The backup only once the file is whole in place: at every moment one
    // of the two holds the last good store.
    const std::string sBackup = GetBackupPath();
    if (!oReplaceFileBytes(sBackup.c_str(), vBytes.data(), uint32_t(vBytes.size())))
        std::fprintf(stderr, "Warning: local store backup \"%s\" could not be written\n", sBackup.c_str());
    m_bFileDamaged = false;
    ++m_uStoreCount;
    return true;
}

bool oCLocalStoreClient::SetRichPresence(const char* a_pcKey, const char* a_pcValue)
{
    if (!m_bRunning || !a_pcKey || !*a_pcKey)
        return false;
    const std::string sValue = a_pcValue ? a_pcValue : "";
    for (size_t i = 0; i < m_vPresence.size(); ++i)
        if (m_vPresence[i].first == a_pcKey)
        {
            // An empty value deletes the key.
            if (sValue.empty())
                m_vPresence.erase(m_vPresence.begin() + std::ptrdiff_t(i));
            else
                m_vPresence[i].second = sValue;
            return true;
        }
    if (!sValue.empty())
        m_vPresence.emplace_back(a_pcKey, sValue);
    return true;
}

const char* oCLocalStoreClient::GetRichPresence(const char* a_pcKey) const
{
    for (const auto& rPair : m_vPresence)
        if (a_pcKey && rPair.first == a_pcKey)
            return rPair.second.c_str();
    return "";
}

void oCLocalStoreClient::PressScreenshotKey()
{
    if (m_bRunning && m_bScreenshotsHooked)
        m_vQueued.push_back(EEvent::ScreenshotRequested);
}

bool oCLocalStoreClient::WriteScreenshot(const uint8_t* a_pRgb, uint32_t a_uSize, uint32_t a_uWidth, uint32_t a_uHeight)
{
    if (!m_bRunning || !a_pRgb || uint64_t(a_uWidth) * a_uHeight * 3 != a_uSize || a_uSize == 0)
        return false;
    m_vScreenshots.push_back(oSScreenshot{a_uWidth, a_uHeight, a_uSize});
    return true;
}
