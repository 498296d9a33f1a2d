#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Application/oScreenshot.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/Store/oCLocalStoreClient.h"

#include <cstdint>

// The engine's single gateway to the store platform: achievements,
// statistics, rich presence, overlay, screenshots, the game language and the
// save folder. It talks to a store client (by default the local one, see
// oCLocalStoreClient) and calls it only while active: between a successful
// start (oSteamStart) and the shutdown (oSteamShutdown). While inactive every
// operation answers false, 0 or an empty text and nothing is sent.
//
// One static instance (oGetSteamApi), a schedule step of priority 0: once
// added to the frame scheduler it runs the client's callbacks on the main
// thread once a frame. Main thread only; no lock.

// One achievement as the store reports it. No icon: the local client has none.
struct oSSteamAchievement
{
    oCString m_sApiName;     // the lookup key, compared case-sensitively
    oCString m_sDisplayName; // display attribute "name"
    oCString m_sDescription; // display attribute "desc"
    bool m_bHidden = false;  // display attribute "hidden" is exactly "1"
    bool m_bAchieved = false;
};

// The argument the persona listener receives.
struct oSSteamPersonaChange
{
    uint32_t m_uSteamIdLow;
    uint32_t m_uSteamIdHigh;
    uint32_t m_uChangeFlags;
};

class oCSteamApi : public oIScheduleStep
{
public:
    oCSteamApi();
    ~oCSteamApi() override;

    // Runs the client's callbacks when active.
    void Run(const oSTime& a_rTime) override;

    // The client this gateway talks to; null restores the built-in local
    // client. Only while inactive.
    void SetClient(oCLocalStoreClient* a_pClient);
    oCLocalStoreClient& GetClient() const { return *m_pClient; }

    // --- Start and shutdown (the hooks call these) -----------------------------
    // Initialises the client; false (everything stays inactive, nothing is
    // installed or scheduled) when it cannot start.
    bool Start();
    void Shutdown();
    void HookScreenshots();

    bool IsActive() const { return m_bActive; }
    bool IsOverlayActive() const { return m_bOverlayActive; }
    bool IsLoggedOn() const;
    const oCString& GetPersonaName() const { return m_sPersonaName; }
    uint32_t GetAccountId() const { return m_uAccountId; }
    uint64_t GetSteamId() const { return m_u64SteamId; }
    // The game language as an index of the language table; kNoLanguage (29)
    // when inactive or when the client names no language the table has.
    uint32_t GetLanguage() const;
    // The client's name of the game language, else of its interface
    // language; empty when inactive or when it has none.
    oCString GetLanguageName() const;
    // The client's country code; empty when inactive or unknown.
    oCString GetCountry() const;

    // --- Overlay ----------------------------------------------------------------
    // a_pcPage: "Friends", "Settings", "Stats", "Achievements" or
    // "OfficialGameGroup". About a user: "steamid", "chat", "stats",
    // "friendadd" or "friendremove". Other pages are refused.
    bool OpenOverlay(const char* a_pcPage);
    bool OpenOverlayToUser(const char* a_pcPage, uint64_t a_u64SteamId);
    bool OpenOverlayWebPage(const char* a_pcUrl);

    // --- Rich presence and friends ----------------------------------------------
    bool SetPresenceStatus(const char* a_pcText) { return SetPresenceKey("status", a_pcText); }
    bool SetPresenceKey(const char* a_pcKey, const char* a_pcText);
    void ClearPresence();
    // The local client knows no friends, only its own user: another user's
    // keys and name are empty texts, counts 0, states 0 (offline), lists
    // empty; the own user's presence keys and name are answered.
    oCString GetFriendPresence(uint64_t a_u64SteamId, const char* a_pcKey) const;
    uint32_t GetFriendPresenceKeyCount(uint64_t a_u64SteamId) const;
    oCString GetFriendPresenceKeyByIndex(uint64_t a_u64SteamId, uint32_t a_uIndex) const;
    // Nothing to ask for: the own presence is always known.
    void RequestFriendPresence(uint64_t) const {}
    uint32_t GetFriendCount() const;
    void GetFriends(oCTVector<uint64_t>& a_rvOut) const;
    bool HasFriend(uint64_t) const { return false; }
    oCString GetFriendPersonaName(uint64_t a_u64SteamId) const;
    // 1 (online) for the own user while active, else 0 (offline).
    uint32_t GetFriendPersonaState(uint64_t a_u64SteamId) const;
    // Nothing to record without friends.
    void SetPlayedWith(uint64_t) const {}

    // --- Achievements and statistics --------------------------------------------
    // When the achievement list is empty, asks the client for the statistics;
    // true when the list is filled or the request was sent.
    bool RequestStatsIfNeeded();
    // Resets every statistic and achievement on the client (true when active).
    bool ResetAllStats();
    // The first entry whose API name has the same bytes (case counts); null.
    const oSSteamAchievement* FindAchievement(oSStringRef a_Name) const;
    // False when inactive or the name is unknown; else writes the flag.
    bool QueryAchievement(oSStringRef a_Name, bool& a_rbAchieved) const;
    // Unknown name or inactive: false. Already achieved: true, nothing sent.
    // Otherwise sets the achievement on the client and, when that succeeds,
    // marks the entry and stores; answers what the client answered.
    bool UnlockAchievement(oSStringRef a_Name);
    // Sets an integer statistic and, on success, stores.
    bool SetStatAndStore(const char* a_pcStat, int32_t a_iValue);
    // The same for the statistic named like an achievement entry, unless
    // the entry is achieved (true, nothing sent); an unknown entry is false.
    bool SetAchievementStatAndStore(oSStringRef a_Name, int32_t a_iValue);
    // Reports progress towards an achievement and, on success, stores.
    bool IndicateProgress(const char* a_pcName, uint32_t a_uCurrent, uint32_t a_uMax);
    // The same after the lookup: an unknown entry is false, an achieved one true.
    bool IndicateAchievementProgress(oSStringRef a_Name, uint32_t a_uCurrent, uint32_t a_uMax);
    // Without storing.
    bool SetStat(const char* a_pcStat, int32_t a_iValue);
    bool SetStat(const char* a_pcStat, float a_fValue);
    const oCTVector<oSSteamAchievement>& GetAchievements() const { return m_vAchievements; }

    // --- Callbacks (the client's; oCSteamNotify forwards them) ------------------
    // Empties the list; for this application with a good result, fills it
    // from the client and calls the statistics listener.
    void OnUserStatsReceived(uint64_t a_u64GameId, int32_t a_iResult);
    void OnOverlayActivated(bool a_bActive) { m_bOverlayActive = a_bActive; }
    void OnPersonaStateChange(uint64_t a_u64SteamId, uint32_t a_uChangeFlags);
    // Captures through the screenshot source and hands the pixels to the
    // client; nothing without a source or a captured frame.
    void OnScreenshotRequested();

    // Called after every rebuild of the list (argument null); none by default.
    oSCallback m_oStatsListener;
    // Called with an oSSteamPersonaChange*; none by default.
    oSCallback m_oPersonaListener;
    // The frame capture used for screenshots; set by HookScreenshots.
    oFnCaptureDesktop m_pfnScreenshotSource = nullptr;

private:
    void EmptyAchievements() { m_vAchievements.Clear(); }
    oSSteamAchievement* FindEntry(oSStringRef a_Name);

    bool m_bActive = false;
    bool m_bOverlayActive = false;
    oCString m_sPersonaName;
    uint32_t m_uAccountId = 0;
    uint64_t m_u64SteamId = 0;
    oCTVector<oSSteamAchievement> m_vAchievements;
    oCLocalStoreClient* m_pClient;
};

// The process's gateway.
oCSteamApi& oGetSteamApi();

// Start-up hooks: the store starts at 3001, its first shutdown part runs
// when the hooks stop at 400, and screenshots are hooked at 0.
constexpr uint32_t oSteamStartPriority = 3001;
constexpr uint32_t oSteamShutdownPriority = 400;
constexpr uint32_t oSteamScreenshotsPriority = 0;
void oSteamStart();
void oSteamShutdown();
void oSteamHookScreenshots();

// The services the start installs; they stay installed after shutdown.
// Language provider: oCSteamApi::GetLanguage of the process's gateway.
uint32_t oSteamLanguageProvider();
// Rich presence sink: a non-empty status, while active, becomes the
// presence key "status"; an empty one changes nothing.
struct oSRichPresence;
void oSteamRichPresenceSink(const oSRichPresence& a_rPresence);
