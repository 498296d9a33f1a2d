/*
 * Forwards the engine's store requests to a store client and keeps copies of the user's name, ids
 * and achievements in one static gateway. Start initialises the client, installs the language,
 * save-folder and presence services and joins the frame scheduler, after which Run pumps the
 * client's callbacks through a small adapter. Those callbacks come back to the gateway: received
 * statistics rebuild the achievement list, and a screenshot request captures a frame and hands it
 * over. Lookups by achievement name use that list, so they fail until statistics have arrived. The
 * free functions at the end wrap the instance for the start-up hooks and installed services.
 */
#include "Engine/Store/oCSteamApi.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Game/oSRichPresence.h"

#include <memory>
#include <string>

namespace
{
// Receives the client's callbacks and hands them to the gateway.
class oCSteamNotify : public oIStoreCallbacks
{
public:
    explicit oCSteamNotify(oCSteamApi& a_rApi) : m_rApi(a_rApi) {}
    void OnUserStatsReceived(uint64_t a_u64GameId, int32_t a_iResult) override
    {
        m_rApi.OnUserStatsReceived(a_u64GameId, a_iResult);
    }
    void OnOverlayActivated(bool a_bActive) override { m_rApi.OnOverlayActivated(a_bActive); }
    void OnScreenshotRequested() override { m_rApi.OnScreenshotRequested(); }

private:
    oCSteamApi& m_rApi;
};

oCLocalStoreClient& SteamApiLocalClient()
{
    // Built on first use, which is inside the gateway's constructor. It is therefore finished
    // before the static gateway is, and destroyed after it, so the gateway's pointer stays valid
    // to the end.
    static oCLocalStoreClient s_oClient;
    return s_oClient;
}

// Copies a client text (null allowed) into an engine string.
oCString SteamApiText(const char* a_pcText)
{
    return oCString(a_pcText ? a_pcText : "");
}

// The page names the overlay accepts, the first list without a user, the
// second about one.
bool SteamApiIsPage(const char* a_pcPage, const char* const* a_ppPages, size_t a_uCount)
{
    // The null test sits in the loop condition, so a null page matches nothing and never reaches
    // the string_view. The comparison counts case: "Stats" is a general page, "stats" one about a
    // user.
    for (size_t i = 0; a_pcPage && i < a_uCount; ++i)
        if (std::string_view(a_pcPage) == a_ppPages[i])
            return true;
    return false;
}
constexpr const char* kSteamApiPages[] = {"Friends", "Settings", "Stats", "Achievements", "OfficialGameGroup"};
constexpr const char* kSteamApiUserPages[] = {"steamid", "chat", "stats", "friendadd", "friendremove"};
} // namespace

oCSteamApi::oCSteamApi() : oIScheduleStep(0), m_pClient(&SteamApiLocalClient()) {}

oCSteamApi::~oCSteamApi()
{
    // A step that is still scheduled must leave first, or the scheduler would keep a pointer to a
    // destroyed object.
    if (GetScheduler())
        GetScheduler()->RemoveStep(this);
    EmptyAchievements();
}

void oCSteamApi::Run(const oSTime&)
{
    if (!m_bActive)
        return;
    oCSteamNotify oNotify(*this);
    m_pClient->RunCallbacks(oNotify);
}

void oCSteamApi::SetClient(oCLocalStoreClient* a_pClient)
{
    // Ignored while active: a swap then would leave the started client without its Shutdown and
    // send later calls to one that was never initialised.
    if (!m_bActive)
        m_pClient = a_pClient ? a_pClient : &SteamApiLocalClient();
}

bool oCSteamApi::Start()
{
    // A second start while active answers false and does not initialise the client again.
    if (m_bActive || !m_pClient->Init())
        return false;
    m_pClient->SetOverlayNotificationPosition(3); // bottom right
    // Set before the services go in, because the language provider ends in GetLanguage, which
    // answers kNoLanguage while inactive.
    m_bActive = true;
    m_u64SteamId = m_pClient->GetUserId();
    // Keeps the low 32 bits: the id 0x0000000100000005 gives account 5.
    m_uAccountId = uint32_t(m_u64SteamId);
    m_sPersonaName = SteamApiText(m_pClient->GetPersonaName());

    oSetPlatformLanguageCallback([]() -> const char* {
        // The kernel asks for a platform name; the provider's index gives it.
        const uint32_t uLanguage = oSteamLanguageProvider();
        // The range test comes first, so an index outside the table never reaches the name lookup.
        // Null stands for both a bad index and an empty name.
        return uLanguage < kLanguageCount && !oGetLanguagePlatformName(uLanguage).IsEmpty()
                   ? oGetLanguagePlatformName(uLanguage).GetText()
                   : nullptr;
    });
    oSetUserFolderHook(oLocalSaveFolderHook);
    oSetRichPresenceCallback(&oSteamRichPresenceSink);

    // The answer comes back through OnUserStatsReceived. A refused request does not fail the
    // start; RequestStatsIfNeeded can ask again later.
    if (m_vAchievements.Count() == 0)
        m_pClient->RequestCurrentStats();
    // Without a frame scheduler the start still succeeds, but nothing here calls Run then.
    if (oSScheduler* pScheduler = *oGetFrameScheduler())
        pScheduler->AddStep(this);
    return true;
}

void oCSteamApi::Shutdown()
{
    if (!m_bActive)
        return;
    // Leaves the scheduler before the client closes, so no frame can pump a client that has been
    // shut down. The two id fields keep their last values afterwards; the user queries are refused
    // through m_bActive instead.
    if (oSScheduler* pScheduler = GetScheduler())
        pScheduler->RemoveStep(this);
    oSetRichPresenceCallback(nullptr);
    EmptyAchievements();
    m_pClient->Shutdown();
    m_bActive = false;
    m_sPersonaName.Reset();
}

void oCSteamApi::HookScreenshots()
{
    if (!m_bActive)
        return;
    // The source is set before the client is told, since a request that finds no source is
    // dropped.
    m_pfnScreenshotSource = &oCaptureFrame;
    oSetFrameCaptureWanted(true);
    m_pClient->HookScreenshots(true);
}

bool oCSteamApi::IsLoggedOn() const
{
    return m_bActive && m_pClient->IsLoggedOn();
}

oCString oCSteamApi::GetLanguageName() const
{
    if (!m_bActive)
        return oCString();
    // The interface language is asked for just when the game language is null. An empty game
    // language is kept, and GetLanguage turns it into kNoLanguage.
    const char* pcName = m_pClient->GetCurrentGameLanguage();
    if (!pcName)
        pcName = m_pClient->GetUiLanguage();
    return SteamApiText(pcName);
}

uint32_t oCSteamApi::GetLanguage() const
{
    const oCString sName = GetLanguageName();
    return sName.IsEmpty() ? kNoLanguage : oLanguageFromPlatformName(sName);
}

oCString oCSteamApi::GetCountry() const
{
    return m_bActive ? SteamApiText(m_pClient->GetIpCountry()) : oCString();
}

bool oCSteamApi::OpenOverlay(const char* a_pcPage)
{
    if (!m_bActive || !SteamApiIsPage(a_pcPage, kSteamApiPages, std::size(kSteamApiPages)))
        return false;
    m_pClient->ActivateOverlay(a_pcPage);
    return true;
}

bool oCSteamApi::OpenOverlayToUser(const char* a_pcPage, uint64_t a_u64SteamId)
{
    if (!m_bActive || !SteamApiIsPage(a_pcPage, kSteamApiUserPages, std::size(kSteamApiUserPages)))
        return false;
    // Page and user travel in one text: "chat" and id 42 become "chat 42".
    m_pClient->ActivateOverlay(std::string(a_pcPage) + " " + std::to_string(a_u64SteamId));
    return true;
}

bool oCSteamApi::OpenOverlayWebPage(const char* a_pcUrl)
{
    if (!m_bActive || !a_pcUrl || !*a_pcUrl)
        return false;
    m_pClient->ActivateOverlay(std::string("web ") + a_pcUrl);
    return true;
}

bool oCSteamApi::SetPresenceKey(const char* a_pcKey, const char* a_pcText)
{
    return m_bActive && m_pClient->SetRichPresence(a_pcKey, a_pcText);
}

void oCSteamApi::ClearPresence()
{
    if (m_bActive)
        m_pClient->ClearRichPresence();
}

oCString oCSteamApi::GetFriendPresence(uint64_t a_u64SteamId, const char* a_pcKey) const
{
    // The local client knows only its own user.
    if (!m_bActive || a_u64SteamId != m_u64SteamId)
        return oCString();
    return SteamApiText(m_pClient->GetRichPresence(a_pcKey));
}

uint32_t oCSteamApi::GetFriendPresenceKeyCount(uint64_t a_u64SteamId) const
{
    return m_bActive && a_u64SteamId == m_u64SteamId ? m_pClient->GetRichPresenceKeyCount() : 0;
}

oCString oCSteamApi::GetFriendPresenceKeyByIndex(uint64_t a_u64SteamId, uint32_t a_uIndex) const
{
    if (!m_bActive || a_u64SteamId != m_u64SteamId)
        return oCString();
    return SteamApiText(m_pClient->GetRichPresenceKeyByIndex(a_uIndex));
}

oCString oCSteamApi::GetFriendPersonaName(uint64_t a_u64SteamId) const
{
    // Answers the copy taken in Start; the client is not asked again, so a name changed during the
    // session does not show here.
    return m_bActive && a_u64SteamId == m_u64SteamId ? m_sPersonaName : oCString();
}

uint32_t oCSteamApi::GetFriendPersonaState(uint64_t a_u64SteamId) const
{
    return m_bActive && a_u64SteamId == m_u64SteamId ? 1 : 0;
}

uint32_t oCSteamApi::GetFriendCount() const
{
    return m_bActive ? m_pClient->GetFriendCount() : 0;
}

void oCSteamApi::GetFriends(oCTVector<uint64_t>&) const
{
    // No friend to append.
}

bool oCSteamApi::RequestStatsIfNeeded()
{
    if (!m_bActive)
        return false;
    // A filled list ends the test before the client is called, so repeated calls send no further
    // requests.
    return m_vAchievements.Count() != 0 || m_pClient->RequestCurrentStats();
}

bool oCSteamApi::ResetAllStats()
{
    if (!m_bActive)
        return false;
    m_pClient->ResetAllStats(true);
    return true;
}

const oSSteamAchievement* oCSteamApi::FindAchievement(oSStringRef a_Name) const
{
    // A linear search; the length test settles "WIN" against "WIN_ALL" before any text is
    // compared. The result points into the list, which the next statistics callback or Shutdown
    // empties, so it must not be kept beyond that.
    for (const oSSteamAchievement& rEntry : m_vAchievements)
        if (rEntry.m_sApiName.Length() == a_Name.Length() && rEntry.m_sApiName.Equals(a_Name))
            return &rEntry;
    return nullptr;
}

oSSteamAchievement* oCSteamApi::FindEntry(oSStringRef a_Name)
{
    // Casting const away is allowed here because this method is not const, so the entries
    // themselves are not either.
    return const_cast<oSSteamAchievement*>(FindAchievement(a_Name));
}

bool oCSteamApi::QueryAchievement(oSStringRef a_Name, bool& a_rbAchieved) const
{
    const oSSteamAchievement* pEntry = m_bActive ? FindAchievement(a_Name) : nullptr;
    if (!pEntry)
        return false;
    // Written on success alone; after a false answer the caller's variable holds what it held
    // before.
    a_rbAchieved = pEntry->m_bAchieved;
    return true;
}

bool oCSteamApi::UnlockAchievement(oSStringRef a_Name)
{
    oSSteamAchievement* pEntry = m_bActive ? FindEntry(a_Name) : nullptr;
    if (!pEntry)
        return false;
    if (pEntry->m_bAchieved)
        return true;
    // The client is asked before the entry changes. If it refuses, the entry stays locked and a
    // later call tries again.
    if (!m_pClient->SetAchievement(pEntry->m_sApiName.GetText()))
        return false;
    pEntry->m_bAchieved = true;
    m_pClient->StoreStats();
    return true;
}

bool oCSteamApi::SetStatAndStore(const char* a_pcStat, int32_t a_iValue)
{
    if (!m_bActive || !m_pClient->SetStat(a_pcStat, a_iValue))
        return false;
    m_pClient->StoreStats();
    return true;
}

bool oCSteamApi::SetAchievementStatAndStore(oSStringRef a_Name, int32_t a_iValue)
{
    const oSSteamAchievement* pEntry = m_bActive ? FindAchievement(a_Name) : nullptr;
    if (!pEntry)
        return false;
    // The statistic carries the achievement's own API name, so the looked-up entry supplies it.
    return pEntry->m_bAchieved || SetStatAndStore(pEntry->m_sApiName.GetText(), a_iValue);
}

bool oCSteamApi::IndicateProgress(const char* a_pcName, uint32_t a_uCurrent, uint32_t a_uMax)
{
    if (!m_bActive || !m_pClient->IndicateAchievementProgress(a_pcName, a_uCurrent, a_uMax))
        return false;
    m_pClient->StoreStats();
    return true;
}

bool oCSteamApi::IndicateAchievementProgress(oSStringRef a_Name, uint32_t a_uCurrent, uint32_t a_uMax)
{
    const oSSteamAchievement* pEntry = m_bActive ? FindAchievement(a_Name) : nullptr;
    if (!pEntry)
        return false;
    return pEntry->m_bAchieved || IndicateProgress(pEntry->m_sApiName.GetText(), a_uCurrent, a_uMax);
}

bool oCSteamApi::SetStat(const char* a_pcStat, int32_t a_iValue)
{
    return m_bActive && m_pClient->SetStat(a_pcStat, a_iValue);
}

bool oCSteamApi::SetStat(const char* a_pcStat, float a_fValue)
{
    // The argument's type picks the client call: a literal 1 goes to the integer overload, 1.0f to
    // this one.
    return m_bActive && m_pClient->SetStat(a_pcStat, a_fValue);
}

void oCSteamApi::OnUserStatsReceived(uint64_t a_u64GameId, int32_t a_iResult)
{
    // Emptied before the answer is checked, so a refused one leaves no old entries behind.
    EmptyAchievements();
    // The game id must be the bare application id with its upper half zero. For application 480,
    // the id 480 passes, while 0x1000001E0 has the same low half and is refused. A result other
    // than 1 is refused too.
    if (uint32_t(a_u64GameId) != m_pClient->GetAppId() || (a_u64GameId >> 32) != 0 || a_iResult != 1)
        return;
    const uint32_t uCount = m_pClient->GetNumAchievements();
    // All entries are made at once, so the reference taken in the loop is not moved by a growing
    // list.
    m_vAchievements.InsertDefault(0, uCount);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        oSSteamAchievement& rEntry = m_vAchievements[i];
        const char* pcName = m_pClient->GetAchievementName(i);
        rEntry.m_sApiName = SteamApiText(pcName);
        rEntry.m_sDisplayName = SteamApiText(m_pClient->GetAchievementDisplayAttribute(pcName, "name"));
        rEntry.m_sDescription = SteamApiText(m_pClient->GetAchievementDisplayAttribute(pcName, "desc"));
        const char* pcHidden = m_pClient->GetAchievementDisplayAttribute(pcName, "hidden");
        rEntry.m_bHidden = pcHidden && std::string_view(pcHidden) == "1";
        // Gives the flag a defined value in case the client does not write it; the call's result
        // is not looked at.
        rEntry.m_bAchieved = false;
        m_pClient->GetAchievement(pcName, rEntry.m_bAchieved);
    }
    // Comes last, so the listener sees the complete list. A refused answer returns earlier and
    // calls nobody.
    m_oStatsListener.Invoke(nullptr);
}

void oCSteamApi::OnPersonaStateChange(uint64_t a_u64SteamId, uint32_t a_uChangeFlags)
{
    // The id 0x0110000100000005 splits into low 5 and high 0x01100001. The struct lives on the
    // stack, so a listener must copy what it wants to keep.
    oSSteamPersonaChange oChange{uint32_t(a_u64SteamId), uint32_t(a_u64SteamId >> 32), a_uChangeFlags};
    m_oPersonaListener.Invoke(&oChange);
}

void oCSteamApi::OnScreenshotRequested()
{
    uint32_t uWidth = 0, uHeight = 0;
    uint8_t* pRgb = nullptr;
    if (!m_pfnScreenshotSource || !m_pfnScreenshotSource(&uWidth, &uHeight, &pRgb) || !pRgb)
        return;
    // Takes ownership at once, so the pixels are freed even when the size test below refuses them.
    const std::unique_ptr<uint8_t[]> pPixels(pRgb);
    // Three bytes a pixel, multiplied in 64 bits: 1920 x 1080 gives 6220800. In 32 bits 65536 x
    // 65536 would wrap to 0; here it is 12884901888 and is refused.
    const uint64_t uSize = uint64_t(uWidth) * uHeight * 3;
    if (uSize != 0 && uSize <= 0xFFFFFFFFu)
        m_pClient->WriteScreenshot(pPixels.get(), uint32_t(uSize), uWidth, uHeight);
}

oCSteamApi& oGetSteamApi()
{
    static oCSteamApi s_oApi;
    return s_oApi;
}

void oSteamStart()
{
    // The result is dropped: if the store cannot start, the gateway stays inactive and the game
    // goes on.
    oGetSteamApi().Start();
}

void oSteamShutdown()
{
    oGetSteamApi().Shutdown();
}

void oSteamHookScreenshots()
{
    oGetSteamApi().HookScreenshots();
}

uint32_t oSteamLanguageProvider()
{
    return oGetSteamApi().GetLanguage();
}

void oSteamRichPresenceSink(const oSRichPresence& a_rPresence)
{
    const oCString& rStatus = a_rPresence.GetStatus();
    if (!rStatus.IsEmpty())
        oGetSteamApi().SetPresenceStatus(rStatus.GetText());
}
