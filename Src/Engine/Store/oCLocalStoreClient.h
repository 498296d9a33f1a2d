#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Store/oStoreFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The local store client: the component that stands where a store platform's
// client library would be (the engine's gateway, oCSteamApi, calls nothing
// else). It is off unless the program runs with the switch "-localstore"
// ("-localstore=no" keeps it off); while off, Init fails and the gateway
// keeps every service inactive, as without a running store client.
//
// While on it keeps the user's achievements and statistics in the file
// oLocalStoreFileName of the user-data folder (see oStoreFile.h), and records
// what a real client would show or send: rich presence keys, overlay pages,
// screenshots. It has no friends and no icons.
//
// Achievement definitions (names, display texts, the "hidden" attribute) are
// the application's configuration on the store side: by default the game's
// achievement names (oGetLocalStoreGameAchievements, no display texts, none
// hidden); SetAchievementDefinitions replaces them. Names found only in the
// file are kept with empty display texts, so no unlocked achievement is lost.
//
// Main thread only. The operations are virtual so that tests can stand in
// for parts of the client (another game's statistics, a refused unlock).

constexpr const char* oLocalStoreFileName = "LocalStoreStats.bin";
// Its backup beside it: every store writes the file, then (once the file is
// in place) the backup; a load whose file is missing or damaged reads the
// backup, so a store after it keeps what the backup held.
constexpr const char* oLocalStoreBackupFileName = "LocalStoreStats.BACKUP.bin";
// The application identifier of the local client; statistics it sends carry
// it as their game identifier.
constexpr uint32_t oLocalStoreAppId = 1;

struct oSStoreAchievementDef
{
    std::string m_sName;
    std::string m_sDisplayName;
    std::string m_sDescription;
    std::string m_sHidden; // the display attribute "hidden" as the store gives it
};

// What the client hands to the gateway when it runs its callbacks.
class oIStoreCallbacks
{
public:
    virtual ~oIStoreCallbacks() = default;
    // a_iResult 1 is success.
    virtual void OnUserStatsReceived(uint64_t a_u64GameId, int32_t a_iResult) = 0;
    virtual void OnOverlayActivated(bool a_bActive) = 0;
    virtual void OnScreenshotRequested() = 0;
};

// The application's achievements as the local store is configured with them.
const std::vector<oSStoreAchievementDef>& oGetLocalStoreGameAchievements();

class oCLocalStoreClient
{
public:
    oCLocalStoreClient() : m_vDefinitions(oGetLocalStoreGameAchievements()) {}
    virtual ~oCLocalStoreClient() = default;

    // --- Life -------------------------------------------------------------------
    // True when the switch is on (the client runs from then on until Shutdown).
    virtual bool Init();
    // Forgets the loaded statistics and the queued callbacks.
    virtual void Shutdown();
    bool IsRunning() const { return m_bRunning; }
    // Hands every queued callback, in the order queued, to a_rCallbacks;
    // callbacks queued meanwhile wait for the next run. A callback that
    // shuts the client down or destroys it ends the run.
    virtual void RunCallbacks(oIStoreCallbacks& a_rCallbacks);

    // --- User and application ----------------------------------------------------
    virtual uint32_t GetAppId() const { return oLocalStoreAppId; }
    virtual uint64_t GetUserId() const;
    // The user's login name ($USER), null when unknown.
    virtual const char* GetPersonaName() const;
    virtual bool IsLoggedOn() const { return m_bRunning; }
    // No game language of its own (null); the interface language is the
    // system's (oGetSystemLanguage), null when it names none.
    virtual const char* GetCurrentGameLanguage() const { return nullptr; }
    virtual const char* GetUiLanguage() const;
    // Unknown: null.
    virtual const char* GetIpCountry() const { return nullptr; }
    virtual void SetOverlayNotificationPosition(int32_t a_iPosition) { m_iNotificationPosition = a_iPosition; }

    // --- Achievements and statistics ---------------------------------------------
    // Queues the statistics callback (false while not running). Its run
    // reads the file: a missing file gives nothing achieved and no
    // statistics; a damaged one the same, with a warning on standard error,
    // and the file stays as it is until the next store.
    virtual bool RequestCurrentStats();
    // The definitions that the next statistics load starts from.
    void SetAchievementDefinitions(const std::vector<oSStoreAchievementDef>& a_rvDefinitions);
    // The queries below answer only once statistics were loaded (0, null, false before).
    virtual uint32_t GetNumAchievements() const;
    virtual const char* GetAchievementName(uint32_t a_uIndex) const;
    // "name", "desc" or "hidden"; the empty text for another key; null for
    // an unknown achievement.
    virtual const char* GetAchievementDisplayAttribute(const char* a_pcName, const char* a_pcKey) const;
    virtual bool GetAchievement(const char* a_pcName, bool& a_rbAchieved) const;
    // No icons: always 0.
    virtual int32_t GetAchievementIcon(const char* /*a_pcName*/) const { return 0; }
    virtual bool SetAchievement(const char* a_pcName);
    // A statistic is created by its first set and keeps its type: setting an
    // integer statistic as a float (or the reverse) fails. Names must fit
    // the file (1 to oStoreFileMaxName bytes).
    virtual bool SetStat(const char* a_pcName, int32_t a_iValue);
    virtual bool SetStat(const char* a_pcName, float a_fValue);
    virtual bool GetStat(const char* a_pcName, int32_t& a_riValue) const;
    virtual bool GetStat(const char* a_pcName, float& a_rfValue) const;
    // Records the progress of an achievement that exists and is not achieved.
    virtual bool IndicateAchievementProgress(const char* a_pcName, uint32_t a_uCurrent, uint32_t a_uMax);
    // Clears every statistic, and with a_bAchievementsToo every achieved
    // flag, then writes the file.
    virtual bool ResetAllStats(bool a_bAchievementsToo);
    // Writes the file through a temporary file renamed over it.
    virtual bool StoreStats();

    // --- Friends, presence and overlay -------------------------------------------
    virtual bool SetRichPresence(const char* a_pcKey, const char* a_pcValue);
    virtual void ClearRichPresence() { m_vPresence.clear(); }
    // The local user's own keys ("" when absent); no friend has any.
    virtual const char* GetRichPresence(const char* a_pcKey) const;
    virtual uint32_t GetRichPresenceKeyCount() const { return uint32_t(m_vPresence.size()); }
    // The key at the index ("" past the end).
    virtual const char* GetRichPresenceKeyByIndex(uint32_t a_uIndex) const
    {
        return a_uIndex < m_vPresence.size() ? m_vPresence[a_uIndex].first.c_str() : "";
    }
    virtual uint32_t GetFriendCount() const { return 0; }
    virtual void ActivateOverlay(const std::string& a_rsRequest) { m_vOverlayRequests.push_back(a_rsRequest); }

    // --- Screenshots ------------------------------------------------------------
    virtual void HookScreenshots(bool a_bHook) { m_bScreenshotsHooked = a_bHook; }
    bool AreScreenshotsHooked() const { return m_bScreenshotsHooked; }
    // The store's screenshot key: queues a screenshot request for the game
    // when screenshots are hooked; otherwise the client would capture on its
    // own, which this one cannot (nothing happens).
    void PressScreenshotKey();
    virtual bool WriteScreenshot(const uint8_t* a_pRgb, uint32_t a_uSize, uint32_t a_uWidth, uint32_t a_uHeight);

    // --- Records ----------------------------------------------------------------
    struct oSProgress
    {
        std::string m_sName;
        uint32_t m_uCurrent, m_uMax;
    };
    struct oSScreenshot
    {
        uint32_t m_uWidth, m_uHeight, m_uSize;
    };
    // Where the file lives: empty (the default) takes oGetUserFolder at each
    // load and store.
    std::string m_sFolder;
    bool m_bStatsLoaded = false;
    // The last load found a damaged file (cleared by the next store), whether
    // or not the backup then served.
    bool m_bFileDamaged = false;
    // The last load read the backup.
    bool m_bBackupRead = false;
    uint32_t m_uStoreCount = 0; // files written
    int32_t m_iNotificationPosition = -1;
    std::vector<std::pair<std::string, std::string>> m_vPresence;
    std::vector<std::string> m_vOverlayRequests;
    std::vector<oSProgress> m_vProgress;
    std::vector<oSScreenshot> m_vScreenshots;

    // The file's path in engine form, and its backup's.
    std::string GetFilePath() const;
    std::string GetBackupPath() const;
    // The folder of both, with a trailing separator (empty when unknown).
    std::string GetFolderPath() const;

protected:
    struct oSAchievement
    {
        oSStoreAchievementDef m_oDef;
        bool m_bAchieved = false;
    };
    enum class EEvent : uint8_t
    {
        StatsReceived,
        ScreenshotRequested,
    };

    // Fills the achievements and statistics from the definitions and the file.
    void LoadStats();
    oSAchievement* FindAchievement(const char* a_pcName);
    const oSAchievement* FindAchievement(const char* a_pcName) const;
    oSStoreFileStat* FindStat(const char* a_pcName);
    const oSStoreFileStat* FindStat(const char* a_pcName) const;
    oSStoreFileStat* StatToSet(const char* a_pcName, bool a_bFloat);

    bool m_bRunning = false;
    bool m_bScreenshotsHooked = false;
    oCLifeAnchor m_oLife; // ends with the client: a run of the callbacks stops
    std::vector<oSStoreAchievementDef> m_vDefinitions;
    std::vector<oSAchievement> m_vAchievements;
    std::vector<oSStoreFileStat> m_vStats;
    std::vector<EEvent> m_vQueued;
};
