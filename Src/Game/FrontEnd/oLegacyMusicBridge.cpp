/*
 * Plays the legacy game's level music, streamed files and voices as FMOD events of the main bank
 * set. Each sound has an event object and a holder for its running instance, kept in one
 * process-wide state: a single music, streams by number and voices by address. Starting or
 * stopping a stream also sets a parameter of the level music, named after the streamed file, so
 * the music has to be running for that to take effect. The release functions must be used to drop
 * entries, since stopping a stream keeps its event and volume.
 */
#include "Game/FrontEnd/oLegacyMusicBridge.h"

#include "Engine/Audio/oIAudioModule.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <memory>

namespace
{
// The position is the level number: level 3 is "Greece".
const char* const s_apLevelMusicNames[] = {"Intro", "Zadaz", "Normandie", "Greece", "Helvetie",
                                           "Egypt", "Rome",  "Map",       "Epilogue"};
// Taken from the table, so the range check in oLevelMusicEventPath follows when a name is added.
constexpr int s_iLevelMusicCount = int(sizeof s_apLevelMusicNames / sizeof s_apLevelMusicNames[0]);

constexpr char s_acBossTheme[] = "theme_boss_loop";

// An event of its own with its holder: one stream or one voice.
struct oSLongSound
{
    // Declared before its holder, so that the holder, destroyed in reverse order, goes first.
    std::unique_ptr<oCFModEvent> m_pEvent;
    std::unique_ptr<oSFModEventInstance> m_pHolder;
    // Streams: the volume of their next starts.
    float m_fVolume = 1.0f;
};

struct oSMusicBridge
{
    std::unique_ptr<oCFModEvent> m_pMusicEvent;
    std::unique_ptr<oSFModEventInstance> m_pMusic;
    int m_iMusic = -1;
    // How many boss theme streams have been started and not yet stopped, as oDriveMusicParameter
    // counts them.
    float m_fBossCount = 0.0f;
    std::map<int, oSLongSound> m_mStreams;
    // The key is only compared, never read through, so it has to be a distinct address for each
    // voice.
    std::map<const void*, oSLongSound> m_mVoices;
    // The voice last started. It stays set after the voice has run out, so it does not mean that
    // something is playing.
    const void* m_pCurrentVoice = nullptr;
};

oSMusicBridge& oMusic()
{
    static oSMusicBridge s_oMusic;
    return s_oMusic;
}

// A new event object of the game's bank set, its event looked up by path
// (empty when the bank set lacks it).
std::unique_ptr<oCFModEvent> oMakeEvent(const std::string& a_rPath)
{
    std::unique_ptr<oCFModEvent> pEvent(new oCFModEvent());
    pEvent->SetProject(oCFModEventProject::GetMainBankSet());
    pEvent->Load();
    // The path is set only if the bank set knows it; otherwise the event is returned unresolved,
    // which oExists detects.
    if (!a_rPath.empty() && pEvent->HasEvent(a_rPath.c_str()))
        pEvent->SetEventByName(a_rPath.c_str());
    return pEvent;
}

bool oExists(const oCFModEvent& a_rEvent) { return !a_rEvent.IsEmpty() && a_rEvent.GetDescription() != nullptr; }

// Ends the instance before unloading the event it was made from. It copes with a sound that has no
// event, no holder or no instance, so a half-prepared one can be passed as well.
void oEndLongSound(oSLongSound& a_rSound)
{
    if (a_rSound.m_pHolder != nullptr && a_rSound.m_pHolder->m_pInstance != nullptr)
    {
        a_rSound.m_pHolder->Stop(false);
        a_rSound.m_pHolder->Release();
    }
    a_rSound.m_pHolder.reset();
    if (a_rSound.m_pEvent != nullptr)
        a_rSound.m_pEvent->Unload();
    a_rSound.m_pEvent.reset();
}

// A manual holder with a new instance of the event (not started), or null
// when no instance can be made.
std::unique_ptr<oSFModEventInstance> oPrepareHolder(oCFModEvent& a_rEvent)
{
    // Marked manual before Prepare, so the instance belongs to the holder and oStopStream can
    // leave its release to the holder.
    std::unique_ptr<oSFModEventInstance> pHolder(new oSFModEventInstance());
    pHolder->m_bManual = true;
    if (!a_rEvent.Prepare(*pHolder) || pHolder->m_pInstance == nullptr)
        return nullptr;
    return pHolder;
}

// The music parameter a streamed file drives: its last part, accents
// folded, without ".wav".
std::string oStreamParameterName(const char* a_pFileName)
{
    std::string s = oFoldLegacySoundName(a_pFileName);
    const std::size_t uSlash = s.rfind('\\');
    if (uSlash != std::string::npos)
        s.erase(0, uSlash + 1);
    // The search goes on from where the text was cut, so a repeated ending such as ".wav.wav"
    // disappears entirely.
    for (std::size_t u = s.find(".wav"); u != std::string::npos; u = s.find(".wav", u))
        s.erase(u, 4);
    return s;
}

// Does nothing while no music instance exists. An ordinary file sets its parameter to 1 on start
// and 0 on stop.
void oDriveMusicParameter(const char* a_pFileName, bool a_bPlaying)
{
    oSMusicBridge& r = oMusic();
    if (r.m_pMusic == nullptr || r.m_pMusic->m_pInstance == nullptr)
        return;
    const std::string sName = oStreamParameterName(a_pFileName);
    float fValue = a_bPlaying ? 1.0f : 0.0f;
    if (sName == s_acBossTheme)
    {
        // Several streams can carry the boss theme at once. After two starts the count is 2 and
        // the parameter 1; the first stop leaves 1 and the parameter stays up; only the second
        // brings it to 0. Starts and stops therefore have to come in pairs.
        r.m_fBossCount += a_bPlaying ? 1.0f : -1.0f;
        fValue = std::clamp(r.m_fBossCount, 0.0f, 1.0f);
    }
    r.m_pMusic->SetParameter(sName.c_str(), fValue);
}

oSLongSound* oFindStream(int a_iStream)
{
    const auto it = oMusic().m_mStreams.find(a_iStream);
    return it != oMusic().m_mStreams.end() ? &it->second : nullptr;
}

oSLongSound* oFindVoice(const void* a_pVoice)
{
    const auto it = oMusic().m_mVoices.find(a_pVoice);
    return it != oMusic().m_mVoices.end() ? &it->second : nullptr;
}

// Answers null unless the stream has a holder with an instance, so callers can use the result
// without further tests.
oSFModEventInstance* oStreamInstance(int a_iStream)
{
    oSLongSound* p = oFindStream(a_iStream);
    return p != nullptr && p->m_pHolder != nullptr && p->m_pHolder->m_pInstance != nullptr ? p->m_pHolder.get()
                                                                                           : nullptr;
}
} // namespace

// ------------------------------------------------------------ level music

std::string oLevelMusicEventPath(int a_iLevel)
{
    if (a_iLevel < 0 || a_iLevel >= s_iLevelMusicCount)
        return {};
    std::string s = "remaster/";
    for (const char* p = s_apLevelMusicNames[a_iLevel]; *p != 0; ++p)
        s += char(std::tolower(static_cast<unsigned char>(*p)));
    return s + "_music";
}

void oPlayLevelMusic(int a_iLevel)
{
    // Level 0 and negative numbers neither start music nor stop what is playing.
    if (a_iLevel <= 0)
        return;
    oSMusicBridge& r = oMusic();
    // The old music stops before the new event is looked up, so a level without music of its own
    // falls silent. Asking for the level already playing starts it again from the beginning.
    if (r.m_pMusic != nullptr || r.m_pMusicEvent != nullptr)
        oStopMusic();
    std::unique_ptr<oCFModEvent> pEvent = oMakeEvent(oLevelMusicEventPath(a_iLevel));
    if (!oExists(*pEvent))
    {
        pEvent->Unload();
        return;
    }
    r.m_pMusicEvent = std::move(pEvent);
    r.m_pMusic.reset(new oSFModEventInstance());
    r.m_pMusic->m_bManual = true;
    // The number is recorded only after a successful start; a failed one is undone by oStopMusic,
    // which leaves -1.
    if (r.m_pMusicEvent->Start(*r.m_pMusic))
        r.m_iMusic = a_iLevel;
    else
        oStopMusic();
}

void oStartLevelMusic()
{
    const IKGameManager* pManager = KFindInPages<const IKGameManager>(&CKYellowPages::GetGameManager);
    if (pManager != nullptr)
        oPlayLevelMusic(pManager->GetLevelNumber());
    // Sent in every case, even when there is no game manager to name a level.
    oSendLookParameters();
}

// Can be called with nothing playing and after a failed start. The boss theme count is kept;
// oResetBossThemeCount clears it.
void oStopMusic()
{
    oSMusicBridge& r = oMusic();
    if (r.m_pMusic != nullptr && r.m_pMusic->m_pInstance != nullptr)
    {
        r.m_pMusic->Stop(false);
        r.m_pMusic->Release();
    }
    r.m_pMusic.reset();
    if (r.m_pMusicEvent != nullptr)
        r.m_pMusicEvent->Unload();
    r.m_pMusicEvent.reset();
    r.m_iMusic = -1;
}

// One step towards the target, to be called repeatedly. From 0.5 to a target of 1 with a step of
// 0.1 it sets 0.6; once nearer than a step it lands exactly on the target. A negative step counts
// as 0.
void oRampMusicVolume(float a_fTarget, float a_fStep)
{
    oSFModEventInstance* pMusic = oGetMusicHolder();
    if (pMusic == nullptr)
        return;
    const float fCurrent = pMusic->GetVolume();
    const float fStep = std::max(a_fStep, 0.0f);
    const float fDifference = std::clamp(a_fTarget - fCurrent, -fStep, fStep);
    // NaN targets or steps leave the volume as it is.
    if (fDifference == fDifference)
        pMusic->SetVolume(std::clamp(fCurrent + fDifference, 0.0f, 1.0f));
}

int oGetCurrentMusicNumber() { return oMusic().m_iMusic; }

// Null unless the music has an instance, so the result can be used directly.
oSFModEventInstance* oGetMusicHolder()
{
    oSMusicBridge& r = oMusic();
    return r.m_pMusic != nullptr && r.m_pMusic->m_pInstance != nullptr ? r.m_pMusic.get() : nullptr;
}

// ------------------------------------------------------------ streams

void oPlayStream(int a_iStream, const char* a_pFileName)
{
    // Creates the entry if needed. oSetStreamVolume may have made it already, with a volume but no
    // event yet, which is why the event is tested separately. Once made, the event is kept and the
    // file name no longer changes it.
    oSLongSound& rStream = oMusic().m_mStreams[a_iStream];
    if (rStream.m_pEvent == nullptr)
        rStream.m_pEvent = oMakeEvent(oKSoundNameToEventPath(a_pFileName));
    // Comes before the holder is tested, so the music reacts even to a file that has no event of
    // its own.
    oDriveMusicParameter(a_pFileName, true);
    if (rStream.m_pHolder == nullptr)
        rStream.m_pHolder = oPrepareHolder(*rStream.m_pEvent);
    if (rStream.m_pHolder == nullptr)
        return;
    // A stream already playing is not restarted, only unpaused below. The stored volume is applied
    // after each start because the holder may be new.
    if (!rStream.m_pHolder->IsPlaying() && rStream.m_pEvent->Start(*rStream.m_pHolder))
        rStream.m_pHolder->SetVolume(rStream.m_fVolume);
    rStream.m_pHolder->SetPaused(false);
}

// Drops the holder but keeps the event and the volume, so the next oPlayStream needs no new
// lookup. The music parameter is driven back even if the stream was never started.
void oStopStream(int a_iStream, const char* a_pFileName)
{
    if (oSLongSound* pStream = oFindStream(a_iStream); pStream != nullptr && pStream->m_pHolder != nullptr)
    {
        pStream->m_pHolder->Stop(true);
        if (!pStream->m_pHolder->m_bManual)
            pStream->m_pHolder->Release();
        // A manual holder's instance is released as the holder goes.
        pStream->m_pHolder.reset();
    }
    oDriveMusicParameter(a_pFileName, false);
}

// Forgets the stream completely, including its volume: the next start uses 1 again. The music
// parameter is not touched.
void oReleaseStream(int a_iStream)
{
    oSMusicBridge& r = oMusic();
    const auto it = r.m_mStreams.find(a_iStream);
    if (it == r.m_mStreams.end())
        return;
    oEndLongSound(it->second);
    r.m_mStreams.erase(it);
}

float oGetStreamPosition(int a_iStream)
{
    const oSFModEventInstance* pHolder = oStreamInstance(a_iStream);
    if (pHolder == nullptr)
        return 0.0f;
    // A stopped stream answers the largest float, so a caller waiting for some position finds it
    // passed instead of waiting forever. A stream that does not exist answers 0.
    if (pHolder->IsStopped())
        return std::numeric_limits<float>::max();
    return pHolder->IsPlaying() ? pHolder->GetTimelinePosition() : 0.0f;
}

bool oIsStreamStopped(int a_iStream)
{
    const oSFModEventInstance* pHolder = oStreamInstance(a_iStream);
    // A stream without an instance counts as stopped, although oGetStreamPosition gives 0 for it.
    return pHolder == nullptr || pHolder->IsStopped();
}

// Works before the stream is first played: the value is kept in the entry and used by the next
// start. A running instance takes it at once.
void oSetStreamVolume(int a_iStream, float a_fVolume)
{
    oSLongSound& rStream = oMusic().m_mStreams[a_iStream];
    // NaN is no volume: the volume stays as it was.
    if (a_fVolume == a_fVolume)
        rStream.m_fVolume = std::clamp(a_fVolume, 0.0f, 1.0f);
    if (oSFModEventInstance* pHolder = oStreamInstance(a_iStream))
        pHolder->SetVolume(rStream.m_fVolume);
}

void oPauseStream(int a_iStream)
{
    if (oSFModEventInstance* pHolder = oStreamInstance(a_iStream))
        pHolder->SetPaused(true);
}

void oResumeStream(int a_iStream)
{
    if (oSFModEventInstance* pHolder = oStreamInstance(a_iStream))
        pHolder->SetPaused(false);
}

// Pauses the streams and the level music; voices are separate and have oPauseCurrentVoice.
void oPauseAllStreams()
{
    for (auto& rPair : oMusic().m_mStreams)
        oPauseStream(rPair.first);
    if (oSFModEventInstance* pMusic = oGetMusicHolder())
        pMusic->SetPaused(true);
}

// Resumes every stream, including those paused one by one with oPauseStream.
void oResumeAllStreams()
{
    for (auto& rPair : oMusic().m_mStreams)
        oResumeStream(rPair.first);
    if (oSFModEventInstance* pMusic = oGetMusicHolder())
        pMusic->SetPaused(false);
}

void oReleaseStreams()
{
    for (auto& rPair : oMusic().m_mStreams)
        oEndLongSound(rPair.second);
    oMusic().m_mStreams.clear();
}

// Unlike oStreamInstance, this may return a holder without an instance, so test m_pInstance before
// using it.
oSFModEventInstance* oGetStreamHolder(int a_iStream)
{
    oSLongSound* p = oFindStream(a_iStream);
    return p != nullptr ? p->m_pHolder.get() : nullptr;
}

float oGetBossThemeCount() { return oMusic().m_fBossCount; }

// Clears the count only. The music's parameter keeps its value until a boss theme stream next
// starts or stops.
void oResetBossThemeCount() { oMusic().m_fBossCount = 0.0f; }

// ------------------------------------------------------------ voices

const char* oGetVoiceLanguageCode(std::int32_t a_iLanguage) { return oIAudioModule::GetLanguageCode(a_iLanguage); }

// Builds the path with the legacy separators and converts it at the end: a folded name
// "dir\hello.wav" in English gives "voix/en/hello". Without an audio module the language is
// English.
std::string oVoiceEventPath(const char* a_pFilePath, bool a_bEnglish)
{
    std::string sName = oFoldLegacySoundName(a_pFilePath);
    const std::size_t uSlash = sName.rfind('\\');
    if (uSlash != std::string::npos)
        sName.erase(0, uSlash + 1);
    const oIAudioModule* pModule = oIAudioModule::GetInstance();
    const char* pCode = a_bEnglish || pModule == nullptr ? "EN" : oGetVoiceLanguageCode(pModule->GetLanguage());
    std::string s = std::string("Voix\\") + pCode + "\\" + sName;
    for (std::size_t u = s.find(".wav"); u != std::string::npos; u = s.find(".wav", u))
        s.erase(u, 4);
    // Only A to Z are lowered, independent of the locale.
    for (char& c : s)
        c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return s;
}

void oPlayVoice(const void* a_pVoice, const char* a_pFilePath)
{
    oSMusicBridge& r = oMusic();
    oSLongSound& rVoice = r.m_mVoices[a_pVoice];
    // The path is looked up once per entry, first in the current language and then in English. A
    // change of language reaches the voice only after oStopVoice or oReleaseVoices has dropped its
    // entry.
    if (rVoice.m_pEvent == nullptr)
    {
        rVoice.m_pEvent = oMakeEvent(oVoiceEventPath(a_pFilePath, false));
        if (!oExists(*rVoice.m_pEvent))
        {
            const std::string sEnglish = oVoiceEventPath(a_pFilePath, true);
            if (!sEnglish.empty() && rVoice.m_pEvent->HasEvent(sEnglish.c_str()))
                rVoice.m_pEvent->SetEventByName(sEnglish.c_str());
        }
    }
    // A voice that exists in no language keeps its unresolved event, so it
    // is not looked up again.
    if (!oExists(*rVoice.m_pEvent))
        return;
    if (rVoice.m_pHolder == nullptr)
        rVoice.m_pHolder = oPrepareHolder(*rVoice.m_pEvent);
    if (rVoice.m_pHolder == nullptr)
    {
        r.m_pCurrentVoice = nullptr;
        return;
    }
    rVoice.m_pEvent->Start(*rVoice.m_pHolder);
    // Makes this the current voice without stopping the one before, whose entry stays in the map.
    r.m_pCurrentVoice = a_pVoice;
}

bool oIsVoicePlaying(const void* a_pVoice)
{
    const oSMusicBridge& r = oMusic();
    // Only the voice started last can count as playing; any other answers false, whatever its
    // instance does.
    if (a_pVoice == nullptr || a_pVoice != r.m_pCurrentVoice)
        return false;
    const auto it = r.m_mVoices.find(a_pVoice);
    const oSFModEventInstance* pHolder = it != r.m_mVoices.end() ? it->second.m_pHolder.get() : nullptr;
    return pHolder != nullptr && pHolder->m_pInstance != nullptr && pHolder->IsPlaying() && !pHolder->IsStopped();
}

// Removes the entry with its event, unlike oStopStream, so the next oPlayVoice looks the path up
// again. Does nothing when no voice is current.
void oStopVoice(const void* a_pVoice)
{
    oSMusicBridge& r = oMusic();
    if (r.m_pCurrentVoice == nullptr)
        return;
    const auto it = r.m_mVoices.find(a_pVoice);
    if (it != r.m_mVoices.end())
    {
        oEndLongSound(it->second);
        r.m_mVoices.erase(it);
    }
    r.m_pCurrentVoice = nullptr;
}

void oPauseVoice(const void* a_pVoice)
{
    if (oMusic().m_pCurrentVoice == nullptr)
        return;
    if (oSFModEventInstance* pHolder = oGetVoiceHolder(a_pVoice); pHolder != nullptr && pHolder->m_pInstance != nullptr)
        pHolder->SetPaused(true);
}

void oResumeVoice(const void* a_pVoice)
{
    if (oMusic().m_pCurrentVoice == nullptr)
        return;
    if (oSFModEventInstance* pHolder = oGetVoiceHolder(a_pVoice); pHolder != nullptr && pHolder->m_pInstance != nullptr)
        pHolder->SetPaused(false);
}

void oPauseCurrentVoice()
{
    const void* pCurrent = oMusic().m_pCurrentVoice;
    // A voice that has ended stays current, so it is paused only if it is really playing.
    if (oIsVoicePlaying(pCurrent))
        oPauseVoice(pCurrent);
}

// With no current voice this passes null, and oResumeVoice returns at once.
void oResumeCurrentVoice() { oResumeVoice(oMusic().m_pCurrentVoice); }

// The current voice is cleared along with the map, as it would otherwise name an entry that is
// gone.
void oReleaseVoices()
{
    oSMusicBridge& r = oMusic();
    for (auto& rPair : r.m_mVoices)
        oEndLongSound(rPair.second);
    r.m_mVoices.clear();
    r.m_pCurrentVoice = nullptr;
}

const void* oGetCurrentVoice() { return oMusic().m_pCurrentVoice; }

oSFModEventInstance* oGetVoiceHolder(const void* a_pVoice)
{
    oSLongSound* p = oFindVoice(a_pVoice);
    return p != nullptr ? p->m_pHolder.get() : nullptr;
}
