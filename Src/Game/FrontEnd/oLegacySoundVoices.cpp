/*
 * Legacy sound objects, speech lines and streams are played here as FMOD events of the main bank
 * set. A sound entry is bound to an event first; starting an object then gives it a holder for
 * that event, and a repeated update sets looping holders aside when the listener is out of reach
 * and starts them again on return. Speech and streams skip the entries and keep an event with its
 * own holder per key or slot. One routing object holds the shared state, and its lock covers the
 * binding queue alone. The legacy engine reaches all this through the function table that the
 * install function fills and the uninstall function clears.
 */
#include "Game/FrontEnd/oLegacySoundVoices.h"

#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KClassWord.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace
{
// An event of its own with one holder: a stream slot or a speech line.
struct oSRoutedEvent
{
    // Null when the bank set lacks the path. The record is kept even so, so that asking again for
    // the same path does not load and look it up again.
    std::unique_ptr<oCFModEvent> m_pEvent;
    oSFModEventInstance m_oHolder;
    std::string m_sPath;
};

// State shared by all the functions below. The holder pointers in it are borrowed; the events in
// the maps are owned.
struct oSLegacySoundRouting
{
    // Owns the events. Each bound entry also carries the raw pointer in m_pBinding, so the map and
    // that field have to change together.
    std::map<const CSSoundEntry*, std::unique_ptr<oCFModEvent>> m_mBindings;
    std::mutex m_oQueueLock;
    // Entries waiting to be bound, each at most once. The pointers are raw, so an entry has to be
    // taken out before it goes away; oUnbindKSoundEntry does that.
    std::vector<CSSoundEntry*> m_vpQueued;
    // Looping holders that were stopped because the listener left their reach. Being in this set
    // is what tells them from holders that simply ended, which may be reused.
    std::set<oSFModEventInstance*> m_sSetAside;
    std::map<int, std::unique_ptr<oSRoutedEvent>> m_mStreams;
    // The key is compared as an address and never read through, so any pointer that stays unique
    // while the line plays will do.
    std::map<const void*, std::unique_ptr<oSRoutedEvent>> m_mSpeech;
    oIAudioModule* m_pAudio = nullptr;
    float m_afListener[3] = {};
    float m_fDuckVolume = 1.0f;
};

oSLegacySoundRouting& oRouting()
{
    static oSLegacySoundRouting s_oRouting;
    return s_oRouting;
}

struct oSRenderSwitchSound
{
    std::unique_ptr<oCFModEvent> m_pEvent;
    std::unique_ptr<oSFModEventInstance> m_pHolder;
};

oSRenderSwitchSound& oRenderSwitchSound()
{
    static oSRenderSwitchSound s_oSound;
    return s_oSound;
}

// The instance list of a sound object stores untyped pointers. The cast holds because
// oStartKSoundEvent adds holders of exactly this type.
oSFModEventInstance* oVoiceHolder(void* a_pVoice) { return static_cast<oSFModEventInstance*>(a_pVoice); }

// A new event of the main bank set named by a path, or null when the bank
// set has no such event.
std::unique_ptr<oCFModEvent> oMakeLegacyEvent(const std::string& a_rPath)
{
    // The project is set and loaded before the path is looked up, so a failed lookup has to unload
    // again before the event is dropped.
    std::unique_ptr<oCFModEvent> pEvent(new oCFModEvent());
    pEvent->SetProject(oCFModEventProject::GetMainBankSet());
    pEvent->Load();
    if (a_rPath.empty() || !pEvent->HasEvent(a_rPath.c_str()))
    {
        pEvent->Unload();
        return nullptr;
    }
    pEvent->SetEventByName(a_rPath.c_str());
    return pEvent;
}

// Ends the holder before its event is unloaded and leaves the caller's pointer null. A null
// record, a holder without an instance and a record without an event are all accepted.
void oDropRoutedEvent(std::unique_ptr<oSRoutedEvent>& a_rpEvent)
{
    if (a_rpEvent == nullptr)
        return;
    if (a_rpEvent->m_oHolder.m_pInstance != nullptr)
    {
        a_rpEvent->m_oHolder.Stop(true);
        a_rpEvent->m_oHolder.Release();
    }
    if (a_rpEvent->m_pEvent != nullptr)
        a_rpEvent->m_pEvent->Unload();
    a_rpEvent.reset();
}

// Restarts the event of a path in its own holder, made (or remade for
// another path) first; nothing plays when the bank set lacks the event.
void oStartRoutedEvent(std::unique_ptr<oSRoutedEvent>& a_rp, const std::string& a_rPath)
{
    // A new map key arrives here as a null pointer, which the first test catches. With a record
    // for "a", a request for "a" keeps event and holder and only restarts them, while a request
    // for "b" drops both and builds new ones.
    if (a_rp == nullptr || a_rp->m_sPath != a_rPath)
    {
        oDropRoutedEvent(a_rp);
        a_rp.reset(new oSRoutedEvent());
        a_rp->m_sPath = a_rPath;
        a_rp->m_pEvent = oMakeLegacyEvent(a_rPath);
        a_rp->m_oHolder.m_bManual = true;
    }
    if (a_rp->m_pEvent != nullptr)
        a_rp->m_pEvent->Restart(a_rp->m_oHolder);
}

void oBindNow(CSSoundEntry* a_pEntry)
{
    oSLegacySoundRouting& r = oRouting();
    const auto it = r.m_mBindings.find(a_pEntry);
    if (it != r.m_mBindings.end())
    {
        it->second->Unload();
        r.m_mBindings.erase(it);
    }
    // Cleared before the lookup, so that an entry whose path has no event ends up unbound and does
    // not keep a pointer to the event just erased.
    a_pEntry->m_pBinding = nullptr;
    const std::string sPath = oKSoundNameToEventPath(a_pEntry->m_acName);
    std::unique_ptr<oCFModEvent> pEvent = oMakeLegacyEvent(sPath);
    if (pEvent == nullptr)
        return;
    // A 3D event for an entry without the 3D flag is swapped for its flat variant if there is one:
    // "sfx/jump" becomes "sfx/jump_2D". Without a variant the 3D event stays bound.
    const std::string sVariant = sPath + "_2D";
    if (pEvent->Is3D() && (a_pEntry->m_uFlags & CSSoundEntry::Flag3d) == 0 && pEvent->HasEvent(sVariant.c_str()))
        pEvent->SetEventByName(sVariant.c_str());
    // The raw pointer is taken before the move, which empties pEvent; the event itself stays at
    // the same address.
    a_pEntry->m_pBinding = pEvent.get();
    r.m_mBindings[a_pEntry] = std::move(pEvent);
}

// In reach means inside the zone box or, failing that, nearer than the larger of the two ranges.
// Elements 0 to 2 of the zone are the upper bounds and 3 to 5 the lower ones, compared with the
// listener's own coordinates, bounds included. The distance test is strict: with ranges 5 and 20,
// a listener 19.9 away is in reach and one exactly 20 away is not.
bool oIsInReach(const CSSoundObject& a_rObject, const CSSoundEntry& a_rEntry)
{
    const float* pListener = oRouting().m_afListener;
    bool bInZone = true;
    for (int i = 0; i < 3; ++i)
        bInZone = bInZone && pListener[i] <= a_rObject.m_afZone[i] && pListener[i] >= a_rObject.m_afZone[3 + i];
    if (bInZone)
        return true;
    float afPosition[3];
    a_rObject.GetPosition(afPosition);
    const oCVec3 v3Offset{pListener[0] - afPosition[0], pListener[1] - afPosition[1], pListener[2] - afPosition[2]};
    return v3Offset.Length() < std::max(a_rEntry.m_afRange[0], a_rEntry.m_afRange[1]);
}

// The entry's flag decides between the two starts, not whether the event itself is 3D.
void oStartHolder(oCFModEvent& a_rEvent, const CSSoundEntry& a_rEntry, const CSSoundObject& a_rObject,
                  oSFModEventInstance& a_rHolder)
{
    if ((a_rEntry.m_uFlags & CSSoundEntry::Flag3d) != 0)
    {
        float afPosition[3];
        a_rObject.GetPosition(afPosition);
        a_rEvent.StartAt(a_rHolder, oCVec3{afPosition[0], afPosition[1], afPosition[2]});
    }
    else
        a_rEvent.Start(a_rHolder);
}

// The event path of a stream name: a file name (with its extension) as
// entries' names are, any other name as it stands.
std::string oStreamEventPath(const char* a_pName)
{
    // A dot four characters from the end marks a file name: "intro.wav" goes through the path
    // rules, "music/theme" is returned unchanged. The name must not be null; oStartStream passes
    // an empty string instead.
    const size_t uLength = std::strlen(a_pName);
    if (uLength > 4 && a_pName[uLength - 4] == '.')
        return oKSoundNameToEventPath(a_pName);
    return a_pName;
}
} // namespace

std::string oKSoundNameToEventPath(const char* a_pFilePath)
{
    if (a_pFilePath == nullptr)
        return {};
    std::string s = a_pFilePath;
    static constexpr char s_acAudio[] = "\\audio\\";
    const size_t uAt = s.find(s_acAudio);
    // sizeof counts the closing zero, hence the minus one: seven characters are removed along with
    // all that stands before them. The search is case-sensitive and takes the first match.
    // "Sound\audio\SFX\Jump.wav" leaves "SFX\Jump.wav".
    if (uAt != std::string::npos)
        s.erase(0, uAt + sizeof s_acAudio - 1);
    // The last four characters go without a check that they are an extension. Four characters or
    // fewer leave an empty path, which oMakeLegacyEvent refuses.
    s.resize(s.size() > 4 ? s.size() - 4 : 0);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

void oBindKSoundEntry(CSSoundEntry* a_pEntry)
{
    if (a_pEntry == nullptr || std::strstr(a_pEntry->m_acName, "localisation") != nullptr)
        return;
    // The bindings map has no lock, so another thread only leaves the entry in the queue. It is
    // bound at the next flush, which a sound start triggers.
    if (!oIsMainThread())
    {
        oSLegacySoundRouting& r = oRouting();
        const std::lock_guard<std::mutex> oLock(r.m_oQueueLock);
        if (std::find(r.m_vpQueued.begin(), r.m_vpQueued.end(), a_pEntry) == r.m_vpQueued.end())
            r.m_vpQueued.push_back(a_pEntry);
        return;
    }
    oBindNow(a_pEntry);
}

// The entry leaves the queue first, so that a later flush does not find it there, and then loses
// its event. An entry that was never queued or bound passes through unchanged.
void oUnbindKSoundEntry(CSSoundEntry* a_pEntry)
{
    if (a_pEntry == nullptr)
        return;
    oSLegacySoundRouting& r = oRouting();
    {
        const std::lock_guard<std::mutex> oLock(r.m_oQueueLock);
        r.m_vpQueued.erase(std::remove(r.m_vpQueued.begin(), r.m_vpQueued.end(), a_pEntry), r.m_vpQueued.end());
    }
    const auto it = r.m_mBindings.find(a_pEntry);
    if (it != r.m_mBindings.end())
    {
        it->second->Unload();
        r.m_mBindings.erase(it);
    }
    a_pEntry->m_pBinding = nullptr;
}

// Binds everything queued so far. The queue is swapped out under the lock and bound after it is
// released, so a thread that wants to queue an entry does not wait while events load.
void oFlushKSoundBindings()
{
    oSLegacySoundRouting& r = oRouting();
    std::vector<CSSoundEntry*> vpQueued;
    {
        const std::lock_guard<std::mutex> oLock(r.m_oQueueLock);
        vpQueued.swap(r.m_vpQueued);
    }
    for (CSSoundEntry* p : vpQueued)
        oBindNow(p);
}

oCFModEvent* oGetKSoundBinding(const CSSoundEntry* a_pEntry)
{
    const auto it = oRouting().m_mBindings.find(a_pEntry);
    return it != oRouting().m_mBindings.end() ? it->second.get() : nullptr;
}

size_t oGetKSoundBindingCount() { return oRouting().m_mBindings.size(); }

// Borrowed pointers to started holders, walked by pause and resume. A holder has to leave this
// list before it is deleted.
oCTVector<oSFModEventInstance*>& oGetPlayingHolders()
{
    static oCTVector<oSFModEventInstance*> s_vHolders;
    return s_vHolders;
}

// Adding is idempotent, since a reused holder may still be listed from its previous start.
void oAddPlayingHolder(oSFModEventInstance* a_pHolder)
{
    oCTVector<oSFModEventInstance*>& rv = oGetPlayingHolders();
    for (uint32_t i = 0; i < rv.Count(); ++i)
        if (rv[i] == a_pHolder)
            return;
    rv.Add(a_pHolder);
}

void oRemovePlayingHolder(oSFModEventInstance* a_pHolder)
{
    oCTVector<oSFModEventInstance*>& rv = oGetPlayingHolders();
    // Walking from the end keeps the indexes still to be visited valid after a removal, and the
    // unsigned counter stops at zero without wrapping.
    for (uint32_t i = rv.Count(); i-- > 0;)
        if (rv[i] == a_pHolder)
            rv.RemoveAt(i);
}

// Returned by reference, so that the same function serves to read the switch and to set it.
bool& oLookSwitchSoundOption()
{
    static bool s_bOn = true;
    return s_bOn;
}

// The class word is checked before the cast, so a sound module of another class gives null just as
// a missing one does.
CKSoundManager* oGetLegacySoundManager()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    IKBaseClass* pModule = pPages != nullptr ? pPages->GetSoundModule() : nullptr;
    if (pModule == nullptr || !pModule->IsKindOf(CKSoundManager::ClassWord))
        return nullptr;
    return static_cast<CKSoundManager*>(pModule);
}

void oStartKSoundEvent(CSSoundObject& a_rObject, bool a_bFlag, float a_fPitch, float a_fValue)
{
    // Flushed before the binding is read, so that an entry queued by another thread can already
    // play on this request.
    oFlushKSoundBindings();
    CKSoundManager* pManager = oGetLegacySoundManager();
    CSSoundEntry* pEntry = pManager != nullptr ? pManager->FindEntry(a_rObject.m_uSoundRef) : nullptr;
    oCFModEvent* pEvent = pEntry != nullptr ? static_cast<oCFModEvent*>(pEntry->m_pBinding) : nullptr;
    if (pEvent == nullptr || pEvent->IsEmpty())
        return;
    // A voice that no longer plays is reused as it is; a playing one is
    // never cut.
    oSFModEventInstance* pHolder = nullptr;
    // Holders set aside are silent too but still due to come back, so they are passed over. Only
    // one that has really ended is reused.
    for (void* pVoice : a_rObject.m_vpInstances)
        if (!oVoiceHolder(pVoice)->IsPlaying() && oRouting().m_sSetAside.count(oVoiceHolder(pVoice)) == 0)
        {
            pHolder = oVoiceHolder(pVoice);
            break;
        }
    if (pHolder == nullptr)
    {
        // A new manual voice; its instance comes with the start below, so no
        // instance is made for it here.
        pHolder = new oSFModEventInstance();
        pHolder->m_bManual = true;
        a_rObject.AddInstance(pHolder);
        // Set on the event, and only when a holder is added. The two ranges may come in either
        // order: 20 and 5 are passed as 5 and 20.
        pEvent->SetDistanceOverride(true, std::min(pEntry->m_afRange[0], pEntry->m_afRange[1]),
                                    std::max(pEntry->m_afRange[0], pEntry->m_afRange[1]));
        // Both pitch bounds get the same value, which leaves no random spread.
        pEvent->SetRandomPitch(true, a_fPitch, a_fPitch);
    }
    // The loop bit needs both the flag and a value of exactly 0; the flag with 0.5 clears it. The
    // bit sits on the entry, so it counts for every object that uses this sound.
    if (a_bFlag && a_fValue == 0.0f)
        pEntry->m_uFlags = static_cast<std::uint8_t>(pEntry->m_uFlags | CSSoundEntry::FlagLoop);
    else
        pEntry->m_uFlags = static_cast<std::uint8_t>(pEntry->m_uFlags & ~CSSoundEntry::FlagLoop);
    oStartHolder(*pEvent, *pEntry, a_rObject, *pHolder);
    oAddPlayingHolder(pHolder);
    a_rObject.m_uFlags = (a_rObject.m_uFlags | CSSoundObject::FlagPlaying) & ~CSSoundObject::FlagHeldPaused;
    // The update runs at once, so reach and flags are settled for the new start without waiting
    // for the next one.
    oPlayKSound(a_rObject);
}

// Brings each holder of the object in line with the listener's place, then works out the object's
// flags. Out of reach, a playing looping holder is stopped and set aside, while a one-shot runs on
// to its end. Back in reach, a holder set aside is started again. Other playing holders of a 3D
// entry just follow the object's position.
void oPlayKSound(CSSoundObject& a_rObject)
{
    oSLegacySoundRouting& r = oRouting();
    CKSoundManager* pManager = oGetLegacySoundManager();
    CSSoundEntry* pEntry = pManager != nullptr ? pManager->FindEntry(a_rObject.m_uSoundRef) : nullptr;
    oCFModEvent* pEvent = pEntry != nullptr ? static_cast<oCFModEvent*>(pEntry->m_pBinding) : nullptr;
    bool bAny = false;
    if (pEntry != nullptr && pEvent != nullptr)
    {
        const bool bReach = oIsInReach(a_rObject, *pEntry);
        const bool b3d = (pEntry->m_uFlags & CSSoundEntry::Flag3d) != 0;
        float afPosition[3];
        a_rObject.GetPosition(afPosition);
        for (void* pVoice : a_rObject.m_vpInstances)
        {
            oSFModEventInstance* pHolder = oVoiceHolder(pVoice);
            const bool bAside = r.m_sSetAside.count(pHolder) != 0;
            if (!bReach && !bAside && (pEntry->m_uFlags & CSSoundEntry::FlagLoop) != 0 && pHolder->IsPlaying())
            {
                pHolder->Stop(true);
                r.m_sSetAside.insert(pHolder);
                oRemovePlayingHolder(pHolder);
                a_rObject.m_uFlags |= CSSoundObject::FlagSuspended;
            }
            else if (bReach && bAside)
            {
                // Taken out of the set before the start, so that the holder counts as an ordinary
                // playing one from here on.
                r.m_sSetAside.erase(pHolder);
                oStartHolder(*pEvent, *pEntry, a_rObject, *pHolder);
                oAddPlayingHolder(pHolder);
            }
            else if (b3d && pHolder->IsPlaying())
                pHolder->SetPosition(oCVec3{afPosition[0], afPosition[1], afPosition[2]});
        }
        // The loop above has brought back every holder set aside, so nothing is suspended any
        // more.
        if (bReach)
            a_rObject.m_uFlags &= ~CSSoundObject::FlagSuspended;
    }
    // Holders set aside count as alive. A looping sound out of reach therefore keeps its playing
    // flag although it is silent, and the updates that can bring it back go on making sense. This
    // check also runs when the entry or its event is missing.
    for (void* pVoice : a_rObject.m_vpInstances)
        bAny = bAny || oVoiceHolder(pVoice)->IsPlaying() || r.m_sSetAside.count(oVoiceHolder(pVoice)) != 0;
    if (bAny)
        a_rObject.m_uFlags |= CSSoundObject::FlagPlaying;
    else
        a_rObject.m_uFlags &= ~(CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}

// The holders stay with the object for reuse by the next start. Taking them out of the set aside
// keeps the next update from starting them again.
void oStopKSound(CSSoundObject& a_rObject)
{
    for (void* pVoice : a_rObject.m_vpInstances)
    {
        oSFModEventInstance* pHolder = oVoiceHolder(pVoice);
        if (pHolder->m_pInstance != nullptr)
            pHolder->Stop(false);
        oRemovePlayingHolder(pHolder);
        oRouting().m_sSetAside.erase(pHolder);
    }
    a_rObject.m_uFlags &= ~(CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}

// Frees the holders for good, unlike oStopKSound. A null object is accepted.
void oReleaseKSoundVoices(CSSoundObject* a_pObject)
{
    if (a_pObject == nullptr)
        return;
    for (void* pVoice : a_pObject->m_vpInstances)
    {
        oSFModEventInstance* pHolder = oVoiceHolder(pVoice);
        if (pHolder->m_pInstance != nullptr)
        {
            pHolder->Stop(true);
            pHolder->Release();
        }
        // Both collections hold bare pointers, so the holder has to be out of them before the
        // delete below; a later pause would otherwise reach freed memory.
        oRemovePlayingHolder(pHolder);
        oRouting().m_sSetAside.erase(pHolder);
        delete pHolder;
    }
    a_pObject->m_vpInstances.clear();
}

// Also tidies the list: one-shots that have ended stay listed until this pass, a stop or the
// release of their object removes them.
void oPauseAllKSounds()
{
    oCTVector<oSFModEventInstance*>& rv = oGetPlayingHolders();
    for (uint32_t i = rv.Count(); i-- > 0;)
    {
        if (!rv[i]->IsPlaying())
            rv.RemoveAt(i);
        else
            rv[i]->SetPaused(true);
    }
}

void oUnpauseAllKSounds()
{
    oCTVector<oSFModEventInstance*>& rv = oGetPlayingHolders();
    for (uint32_t i = 0; i < rv.Count(); ++i)
        rv[i]->SetPaused(false);
}

// The module is borrowed. With null, the listener position is still kept for the reach test but
// nothing is sent on.
void oSetLegacySoundAudioModule(oIAudioModule* a_pModule) { oRouting().m_pAudio = a_pModule; }

// Points at the live array of three floats, so its contents change with the next oSetListener.
const float* oGetLegacyListenerPosition() { return oRouting().m_afListener; }

void oSetListener(const float* a_pPosition, const float* a_pForward, const float* a_pUp, const float* a_pVelocity)
{
    oSLegacySoundRouting& r = oRouting();
    std::copy(a_pPosition, a_pPosition + 3, r.m_afListener);
    oCVec3 v3Forward{a_pForward[0], a_pForward[1], a_pForward[2]}, v3Up{a_pUp[0], a_pUp[1], a_pUp[2]};
    // Very short vectors are passed on unscaled, which avoids a division by a length near zero. A
    // forward of (0, 0, 2) has length 2 and becomes (0, 0, 1).
    if (v3Forward.SquaredLength() > oDegenerateSquaredLength)
        v3Forward = v3Forward / v3Forward.Length();
    if (v3Up.SquaredLength() > oDegenerateSquaredLength)
        v3Up = v3Up / v3Up.Length();
    if (r.m_pAudio != nullptr)
        r.m_pAudio->SetListener(oCVec3{a_pPosition[0], a_pPosition[1], a_pPosition[2]}, v3Forward, v3Up,
                                oCVec3{a_pVelocity[0], a_pVelocity[1], a_pVelocity[2]});
}

// The first start for a key creates its record. A null file name gives an empty path, so the
// record stays without an event and nothing plays.
void oStartSpeechEvent(const void* a_pKey, const char* a_pFileName)
{
    oStartRoutedEvent(oRouting().m_mSpeech[a_pKey], oKSoundNameToEventPath(a_pFileName));
}

// Speech records go away on stop, whereas a stopped stream keeps its record until oReleaseStream.
void oStopSpeechEvent(const void* a_pKey)
{
    oSLegacySoundRouting& r = oRouting();
    const auto it = r.m_mSpeech.find(a_pKey);
    if (it == r.m_mSpeech.end())
        return;
    oDropRoutedEvent(it->second);
    r.m_mSpeech.erase(it);
}

// A null name counts as empty: whatever the slot held is dropped and nothing new plays.
void oStartStream(int a_iSlot, const char* a_pName)
{
    oStartRoutedEvent(oRouting().m_mStreams[a_iSlot], oStreamEventPath(a_pName != nullptr ? a_pName : ""));
}

void oStopStream(int a_iSlot, const char* a_pName)
{
    (void)a_pName;
    // Only the holder is stopped. Event and path stay, so starting the slot again with the same
    // name needs no new load. The slot alone decides what stops.
    const auto it = oRouting().m_mStreams.find(a_iSlot);
    if (it != oRouting().m_mStreams.end() && it->second != nullptr && it->second->m_oHolder.m_pInstance != nullptr)
        it->second->m_oHolder.Stop(false);
}

void oReleaseStream(int a_iSlot)
{
    oSLegacySoundRouting& r = oRouting();
    const auto it = r.m_mStreams.find(a_iSlot);
    if (it == r.m_mStreams.end())
        return;
    oDropRoutedEvent(it->second);
    r.m_mStreams.erase(it);
}

// Values outside 0 to 1 are clamped, so 1.4 sets 1. The volume belongs to the current holder: a
// slot without a record ignores the call, and starting another path makes a new holder that has
// not received it.
void oSetStreamVolume(int a_iSlot, float a_fVolume)
{
    if (oSFModEventInstance* p = oGetStreamHolder(a_iSlot))
        p->SetVolume(std::clamp(a_fVolume, 0.0f, 1.0f));
}

void oRampDuckVolume(float a_fTarget, float a_fFrameTime)
{
    float& rf = oRouting().m_fDuckVolume;
    const float fStep = std::max(a_fFrameTime, 0.0f);
    rf = std::clamp(a_fTarget > rf ? std::min(a_fTarget, rf + fStep) : std::max(a_fTarget, rf - fStep), 0.0f, 1.0f);
}

// The ramped value is only kept here; a caller has to read it and apply it.
float oGetDuckVolume() { return oRouting().m_fDuckVolume; }

// The pointer lasts until the slot is released or started with another path, so it should be
// fetched anew and not stored.
oSFModEventInstance* oGetStreamHolder(int a_iSlot)
{
    const auto it = oRouting().m_mStreams.find(a_iSlot);
    return it != oRouting().m_mStreams.end() && it->second != nullptr ? &it->second->m_oHolder : nullptr;
}

oSFModEventInstance* oGetSpeechHolder(const void* a_pKey)
{
    const auto it = oRouting().m_mSpeech.find(a_pKey);
    return it != oRouting().m_mSpeech.end() && it->second != nullptr ? &it->second->m_oHolder : nullptr;
}

void oInstallLegacySoundVoices()
{
    KLegacyGameLayer& r = KGetLegacyGameLayer();
    r.m_pfnReleaseSoundVoices = &oReleaseKSoundVoices;
    r.m_pfnBindSoundEntry = &oBindKSoundEntry;
    r.m_pfnUnbindSoundEntry = &oUnbindKSoundEntry;
    // The table passes pointers where the functions take references, so callers of the start,
    // update and stop entries must pass a real object.
    r.m_pfnStartSound = [](CSSoundObject* a_p, bool a_bLoop, float a_fValue, float a_fStart)
    { oStartKSoundEvent(*a_p, a_bLoop, a_fValue, a_fStart); };
    r.m_pfnUpdateSound = [](CSSoundObject* a_p) { oPlayKSound(*a_p); };
    r.m_pfnStopSound = [](CSSoundObject* a_p) { oStopKSound(*a_p); };
    r.m_pfnPauseAllSounds = &oPauseAllKSounds;
    r.m_pfnUnpauseAllSounds = &oUnpauseAllKSounds;
    r.m_pfnSetListener = &oSetListener;
    r.m_pfnStartSpeech = &oStartSpeechEvent;
    r.m_pfnStopSpeech = &oStopSpeechEvent;
    r.m_pfnStartStream = &oStartStream;
    r.m_pfnStopStream = &oStopStream;
    r.m_pfnReleaseStream = &oReleaseStream;
    r.m_pfnSetStreamVolume = &oSetStreamVolume;
    r.m_pfnRampDuckVolume = &oRampDuckVolume;
}

// The table is emptied first, so that the legacy engine finds no entry to call while events and
// records are taken down.
void oUninstallLegacySoundVoices()
{
    KLegacyGameLayer& r = KGetLegacyGameLayer();
    r.m_pfnReleaseSoundVoices = nullptr;
    r.m_pfnBindSoundEntry = r.m_pfnUnbindSoundEntry = nullptr;
    r.m_pfnStartSound = nullptr;
    r.m_pfnUpdateSound = r.m_pfnStopSound = nullptr;
    r.m_pfnPauseAllSounds = r.m_pfnUnpauseAllSounds = nullptr;
    r.m_pfnSetListener = nullptr;
    r.m_pfnStartSpeech = nullptr;
    r.m_pfnStopSpeech = nullptr;
    r.m_pfnStartStream = nullptr;
    r.m_pfnStopStream = nullptr;
    r.m_pfnReleaseStream = nullptr;
    r.m_pfnSetStreamVolume = nullptr;
    r.m_pfnRampDuckVolume = nullptr;
    oSLegacySoundRouting& rRouting = oRouting();
    for (auto& rPair : rRouting.m_mStreams)
        oDropRoutedEvent(rPair.second);
    rRouting.m_mStreams.clear();
    for (auto& rPair : rRouting.m_mSpeech)
        oDropRoutedEvent(rPair.second);
    rRouting.m_mSpeech.clear();
    // Each entry loses its pointer before the event behind it is freed. The entries must therefore
    // still exist here, which holds as long as each is unbound before its end. The cast is needed
    // because the map keys are const.
    for (auto& rPair : rRouting.m_mBindings)
    {
        const_cast<CSSoundEntry*>(rPair.first)->m_pBinding = nullptr;
        rPair.second->Unload();
    }
    rRouting.m_mBindings.clear();
    {
        // Locked here as well, since another thread may still be adding to the queue.
        const std::lock_guard<std::mutex> oLock(rRouting.m_oQueueLock);
        rRouting.m_vpQueued.clear();
    }
    rRouting.m_sSetAside.clear();
    rRouting.m_fDuckVolume = 1.0f;
}

oCFModEvent& oGetRenderSwitchEvent()
{
    oSRenderSwitchSound& r = oRenderSwitchSound();
    if (r.m_pEvent == nullptr)
        r.m_pEvent.reset(new oCFModEvent());
    return *r.m_pEvent;
}

// The holder is marked manual before anyone receives it, then kept and handed out again.
oSFModEventInstance& oGetRenderSwitchHolder()
{
    oSRenderSwitchSound& r = oRenderSwitchSound();
    if (r.m_pHolder == nullptr)
    {
        r.m_pHolder.reset(new oSFModEventInstance());
        r.m_pHolder->m_bManual = true;
    }
    return *r.m_pHolder;
}

void oPlayRenderSwitchSound()
{
    if (!oLookSwitchSoundOption())
        return;
    oSRenderSwitchSound& r = oRenderSwitchSound();
    // Set up on the first play only; later plays reuse the loaded event.
    if (r.m_pEvent == nullptr)
    {
        oCFModEvent& rEvent = oGetRenderSwitchEvent();
        rEvent.SetProject(oCFModEventProject::GetMainBankSet());
        rEvent.Load();
        rEvent.SetEventByName("remaster/render_switch");
    }
    // Without a description there is nothing to play, so no holder is made.
    if (r.m_pEvent->GetDescription() == nullptr)
        return;
    // The getter stores the new holder in the same record, which is why the dereference below is
    // valid on the first play too.
    if (r.m_pHolder == nullptr)
        r.m_pEvent->Prepare(oGetRenderSwitchHolder());
    r.m_pEvent->Restart(*r.m_pHolder);
}

// The holder goes before its event is unloaded. Both pointers end up null, so the next play sets
// everything up again.
void oReleaseRenderSwitchSound()
{
    oSRenderSwitchSound& r = oRenderSwitchSound();
    r.m_pHolder.reset();
    if (r.m_pEvent != nullptr)
        r.m_pEvent->Unload();
    r.m_pEvent.reset();
}
