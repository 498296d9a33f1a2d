/*
 * Connects the legacy game's sound entries and objects to FMOD Studio events. A loaded entry gets
 * an event through oBindKSoundEvent, at once on the main thread or through a queue that
 * oProcessKSoundBindings drains. oStartKSoundEvent then gives the object a holder with a running
 * instance, and repeated oPlayKSound calls park, restart or retire it as the listener moves. One
 * bridge object holds the bindings, the active and parked lists, the listener and the parameters.
 * oInstallLegacySounds hooks these functions into the legacy layer; oUninstallLegacySounds unhooks
 * them first, then releases everything and restores the defaults.
 */
#include "Game/FrontEnd/oLegacySoundBridge.h"

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Threads/oCTMarkedPointerQueue.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Game/FrontEnd/oLegacyMusicBridge.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
using oCKSoundBindingQueue = oCTMarkedPointerQueue<CSSoundEntry, &CSSoundEntry::m_uBindingQueued>;

// Compared with a squared length, so it corresponds to a vector about 0.0017 long; oSetListener
// leaves shorter ones unscaled rather than divide by nearly zero.
constexpr float s_fDegenerateSquaredLength = 3e-6f;

// Indexed by the value of oEQ1GameParameter, so the order must follow that enum. A name left out
// would be a null pointer, which the range checks don't catch.
const char* const s_apGameParameterNames[oQ1GameParameterCount] = {"Time_Attack_Active", "Parkour_Active",
                                                                    "Timer_Parkour", "Timer_Parkour_Freeze"};

// State shared by the functions below. The lock covers just the two event containers; the instance
// lists, listener and parameters have none.
struct oSLegacySoundBridge
{
    // The bound events, and the events of entries destroyed off the main
    // thread, which wait there for the main thread to release them (FMOD
    // objects are only touched on the main thread). Both under the lock, as
    // a loader thread that destroys entries drops their bindings.
    std::mutex m_oBindingsLock;
    // Owns the event of a bound entry. The entry's m_pBinding is a plain copy of the same pointer
    // and is set and cleared under the same lock, so the two agree.
    std::map<const CSSoundEntry*, std::unique_ptr<oCFModEvent>> m_mBindings;
    std::vector<std::unique_ptr<oCFModEvent>> m_vpRetired;
    // Entries handed over by other threads, waiting for oProcessKSoundBindings.
    oCKSoundBindingQueue m_oQueue;
    // Holders started and not yet found finished. The list does not own them: they belong to the
    // sound object's m_vpInstances and must leave both lists before they are deleted.
    oCTVector<oSFModEventInstance*> m_vpActive;
    // Holders of loops stopped because the listener left their zone. oPlayKSound moves a holder
    // between the two lists, taking it out of one before adding it to the other.
    oCTVector<oSFModEventInstance*> m_vpParked;
    // Replaces the loading manager's answer when set; null means oLoaderReadsSector is asked.
    oFnSectorReadInFlight m_pfnSectorRead = nullptr;
    float m_afListener[3] = {};
    float m_afGameParameters[oQ1GameParameterCount] = {};
    // The look values survive while their switch is off: the switch changes what is sent, not what
    // is stored.
    float m_fMusicLook = 1.0f;
    float m_fSoundLook = 1.0f;
    bool m_bMusicLookOff = false;
    bool m_bSoundLookOff = false;
    bool m_bTransitionSound = true;
};

// Built on first use, which the language makes safe even when a loader thread gets here first.
oSLegacySoundBridge& oBridge()
{
    static oSLegacySoundBridge s_oBridge;
    return s_oBridge;
}

// Members are destroyed in reverse order, so the holder goes before the event it plays, as in
// oReleaseLookSwitchSound.
struct oSLookSwitchSound
{
    std::unique_ptr<oCFModEvent> m_pEvent;
    std::unique_ptr<oSFModEventInstance> m_pHolder;
};

oSLookSwitchSound& oLookSwitchSound()
{
    static oSLookSwitchSound s_oSound;
    return s_oSound;
}

// Sound objects store their holders as untyped pointers; the cast is valid because
// oStartKSoundEvent adds nothing but oSFModEventInstance objects.
oSFModEventInstance* oHolder(void* a_pRecord) { return static_cast<oSFModEventInstance*>(a_pRecord); }

bool oHas(const oCTVector<oSFModEventInstance*>& a_rv, const oSFModEventInstance* a_p)
{
    for (std::uint32_t i = 0; i < a_rv.Count(); ++i)
        if (a_rv[i] == a_p)
            return true;
    return false;
}

// Keeps a list free of duplicates, so a holder that is started again is still paused, resumed and
// removed once.
void oAddOnce(oCTVector<oSFModEventInstance*>& a_rv, oSFModEventInstance* a_p)
{
    if (!oHas(a_rv, a_p))
        a_rv.Add(a_p);
}

// Runs from the end so that a removal can't make the loop skip an element. A holder that isn't in
// the list is no error.
void oTakeOut(oCTVector<oSFModEventInstance*>& a_rv, const oSFModEventInstance* a_p)
{
    for (std::uint32_t i = a_rv.Count(); i-- > 0;)
        if (a_rv[i] == a_p)
            a_rv.RemoveAt(i);
}

// Null both when there is no audio module and when the module is of another kind; callers treat
// the two alike.
const oCFModModule* oFModModule() { return dynamic_cast<const oCFModModule*>(oIAudioModule::GetInstance()); }

void oSendGlobal(const char* a_pName, float a_fValue)
{
    if (const oCFModModule* pModule = oFModModule())
        pModule->SetGlobalParameter(a_pName, a_fValue);
}

// Without a loading manager the answer is false, so binding goes ahead.
bool oLoaderReadsSector()
{
    const CKLoadingManager* pLoader = KFindInPages<const CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    return pLoader != nullptr && pLoader->IsReadInFlight();
}

// Takes the event out of the map under the lock, then disposes of it according to the thread:
// unloaded here on the main thread, put in m_vpRetired on another. An entry without a binding just
// has its pointer cleared.
void oDropBinding(CSSoundEntry* a_pEntry)
{
    oSLegacySoundBridge& r = oBridge();
    std::unique_ptr<oCFModEvent> pEvent;
    {
        const std::lock_guard<std::mutex> oLock(r.m_oBindingsLock);
        const auto it = r.m_mBindings.find(a_pEntry);
        if (it != r.m_mBindings.end())
        {
            pEvent = std::move(it->second);
            r.m_mBindings.erase(it);
        }
        a_pEntry->m_pBinding = nullptr;
        // The hand-over happens while the lock is still held, since m_vpRetired is shared with the
        // main thread. On the main thread the lock is dropped first, so loader threads don't wait
        // for the Unload below.
        if (pEvent != nullptr && !oIsMainThread())
        {
            r.m_vpRetired.push_back(std::move(pEvent));
            return;
        }
    }
    if (pEvent != nullptr)
        pEvent->Unload();
}

// The main thread releases the events of entries destroyed elsewhere.
void oReleaseRetiredBindings()
{
    oSLegacySoundBridge& r = oBridge();
    std::vector<std::unique_ptr<oCFModEvent>> vpRetired;
    {
        const std::lock_guard<std::mutex> oLock(r.m_oBindingsLock);
        // Swapping empties the shared list in one short step; the unloading then runs without the
        // lock.
        vpRetired.swap(r.m_vpRetired);
    }
    for (const std::unique_ptr<oCFModEvent>& pEvent : vpRetired)
        pEvent->Unload();
}

// Entries with this text in their name get no event here, and the test is case-sensitive.
bool oIsLocalised(const CSSoundEntry* a_pEntry) { return std::strstr(a_pEntry->m_acName, "localisation") != nullptr; }

// Main thread only, as it loads and unloads events. The old binding goes first, so an entry whose
// new name has no event ends up unbound instead of keeping the earlier sound.
void oBindNow(CSSoundEntry* a_pEntry)
{
    oDropBinding(a_pEntry);
    const std::string sPath = oKSoundNameToEventPath(a_pEntry->m_acName);
    if (sPath.empty())
        return;
    std::unique_ptr<oCFModEvent> pEvent(new oCFModEvent());
    pEvent->SetProject(oCFModEventProject::GetMainBankSet());
    pEvent->Load();
    // The main bank set may lack the event. Nothing is stored then, and oResolve later fails for
    // this entry, which makes starting and updating it do nothing.
    if (!pEvent->HasEvent(sPath.c_str()))
    {
        pEvent->Unload();
        return;
    }
    pEvent->SetEventByName(sPath.c_str());
    // A 3D event on an entry without Flag3d would be placed in space although the entry asks for
    // none, so its flat twin is preferred: "amb/wind" becomes "amb/wind_2D". Without such a twin
    // the 3D event stays.
    const std::string sVariant = sPath + "_2D";
    if (pEvent->GetDescription() != nullptr && pEvent->Is3D() && (a_pEntry->m_uFlags & CSSoundEntry::Flag3d) == 0 &&
        pEvent->HasEvent(sVariant.c_str()))
        pEvent->SetEventByName(sVariant.c_str());
    oSLegacySoundBridge& r = oBridge();
    const std::lock_guard<std::mutex> oLock(r.m_oBindingsLock);
    // The raw pointer is taken before the move, which leaves pEvent empty. Both stores share one
    // lock, so another thread never sees an entry with half a binding.
    a_pEntry->m_pBinding = pEvent.get();
    r.m_mBindings[a_pEntry] = std::move(pEvent);
}

// The entry and bound event of an object's reference, or false.
bool oResolve(const CSSoundObject& a_rObject, CSSoundEntry*& a_rpEntry, oCFModEvent*& a_rpEvent)
{
    const CKSoundManager* pManager = oGetLegacySoundManager();
    a_rpEntry = pManager != nullptr ? pManager->FindEntry(a_rObject.m_uSoundRef) : nullptr;
    a_rpEvent = a_rpEntry != nullptr ? oGetKSoundBinding(a_rpEntry) : nullptr;
    return a_rpEvent != nullptr;
}

// Tells whether the listener is where the object may be heard. A box zone is tested first,
// whatever the 3D flag; otherwise a non-3D entry uses a radius, and a 3D entry without a box
// always counts as inside.
bool oIsInside(const CSSoundObject& a_rObject, const CSSoundEntry& a_rEntry)
{
    const float* pListener = oBridge().m_afListener;
    float afPosition[3];
    a_rObject.GetPosition(afPosition);
    const float afOffset[3] = {pListener[0] - afPosition[0], pListener[1] - afPosition[1], pListener[2] - afPosition[2]};
    if ((a_rEntry.m_uFlags & CSSoundEntry::FlagBoxZone) != 0)
    {
        // The zone holds three upper bounds, then three lower ones, relative to the object, limits
        // included. With an object at x = 8 and bounds 5 and -5, a listener at 12 gives an offset
        // of 4 and passes; one at 14 gives 6 and fails.
        for (int i = 0; i < 3; ++i)
            if (!(afOffset[i] <= a_rObject.m_afZone[i] && afOffset[i] >= a_rObject.m_afZone[3 + i]))
                return false;
        return true;
    }
    if ((a_rEntry.m_uFlags & CSSoundEntry::Flag3d) == 0)
        return oCVec3{afOffset[0], afOffset[1], afOffset[2]}.Length() < a_rEntry.m_afRange[1];
    return true;
}

// A fresh instance in the holder, at the object's position for a 3D entry,
// from timeline position 0 when asked.
void oStartFresh(oCFModEvent& a_rEvent, const CSSoundEntry& a_rEntry, const CSSoundObject& a_rObject,
                 oSFModEventInstance& a_rHolder, bool a_bFromStart)
{
    if ((a_rEntry.m_uFlags & CSSoundEntry::Flag3d) != 0)
    {
        float afPosition[3];
        a_rObject.GetPosition(afPosition);
        const oCVec3 v3Position{afPosition[0], afPosition[1], afPosition[2]};
        a_bFromStart ? a_rEvent.RestartAt(a_rHolder, v3Position) : a_rEvent.StartAt(a_rHolder, v3Position);
    }
    else
        a_bFromStart ? a_rEvent.Restart(a_rHolder) : a_rEvent.Start(a_rHolder);
}

// Sends 0 while the switch is off. With a look of 0.7, switching off sends 0 and switching back on
// sends 0.7 again.
void oSendMusicLook()
{
    const oSLegacySoundBridge& r = oBridge();
    oSendGlobal("Musics_Remaster", r.m_bMusicLookOff ? 0.0f : r.m_fMusicLook);
}

void oSendSoundLook()
{
    const oSLegacySoundBridge& r = oBridge();
    oSendGlobal("Sounds_Remaster", r.m_bSoundLookOff ? 0.0f : r.m_fSoundLook);
}
} // namespace

// Replaces the single bytes 0xE9 and 0xE8 (e with acute or grave accent) by "e" and 0xFB (u with
// circumflex) by "u"; other bytes pass unchanged. A null name gives an empty string.
std::string oFoldLegacySoundName(const char* a_pName)
{
    std::string s = a_pName != nullptr ? a_pName : "";
    for (char& c : s)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 0xE9 || u == 0xE8)
            c = 'e';
        else if (u == 0xFB)
            c = 'u';
    }
    return s;
}

// Turns a legacy file name into an event path: "D:\audio\Amb\Wind.wav" loses everything up to and
// including "\audio\", then its last four characters, and ends as "amb/wind". A name without that
// folder keeps its whole path.
std::string oKSoundNameToEventPath(const char* a_pFileName)
{
    std::string s = oFoldLegacySoundName(a_pFileName);
    static constexpr char s_acAudio[] = "\\audio\\";
    const std::size_t uAt = s.find(s_acAudio);
    // sizeof counts the closing zero, hence the minus 1: the erased part ends just after the
    // folder's second backslash. The search runs before lower-casing, so it matches lower-case
    // "audio" alone.
    if (uAt != std::string::npos)
        s.erase(0, uAt + sizeof s_acAudio - 1);
    // Four characters go whatever they are, on the assumption of an extension such as ".wav". A
    // name of exactly four becomes empty, which oBindNow takes as nothing to bind; a shorter one
    // stays whole.
    if (s.size() >= 4)
        s.resize(s.size() - 4);
    for (char& c : s)
        c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return s;
}

// ------------------------------------------------------------ bindings

void oBindKSoundEvent(CSSoundEntry* a_pEntry)
{
    if (a_pEntry == nullptr || oIsLocalised(a_pEntry))
        return;
    if (!oIsMainThread())
    {
        oBridge().m_oQueue.Push(a_pEntry);
        return;
    }
    oBindNow(a_pEntry);
}

// Main thread, once per frame or so. Returns how many entries were taken, localised ones included,
// and at most oKSoundBindingsPerFrame, which spreads the cost of a large load.
std::uint32_t oProcessKSoundBindings()
{
    oSLegacySoundBridge& r = oBridge();
    oReleaseRetiredBindings();
    // During a sector read the queue is left untouched and waits for a later call; retired events
    // have already been released by then.
    if (r.m_pfnSectorRead != nullptr ? r.m_pfnSectorRead() : oLoaderReadsSector())
        return 0;
    CSSoundEntry* apTaken[oKSoundBindingsPerFrame];
    const std::uint32_t uTaken = r.m_oQueue.Take(apTaken, oKSoundBindingsPerFrame);
    for (std::uint32_t i = 0; i < uTaken; ++i)
        if (!oIsLocalised(apTaken[i]))
            oBindNow(apTaken[i]);
    // Until here an entry's destruction on another thread waits in its
    // unbinding (the queue's Remove), so none is bound after it is gone.
    r.m_oQueue.Finish(apTaken, uTaken);
    return uTaken;
}

// The queue comes first: Remove waits while the main thread is binding this entry, so the drop
// that follows also catches a binding made in that moment. In the reverse order such a binding
// would outlive the entry.
void oUnbindKSoundEvent(CSSoundEntry* a_pEntry)
{
    if (a_pEntry == nullptr)
        return;
    oBridge().m_oQueue.Remove(a_pEntry);
    oDropBinding(a_pEntry);
}

// The map keeps ownership, and the lock ends with the call, so the pointer is good until the entry
// is unbound or bound again.
oCFModEvent* oGetKSoundBinding(const CSSoundEntry* a_pEntry)
{
    oSLegacySoundBridge& r = oBridge();
    const std::lock_guard<std::mutex> oLock(r.m_oBindingsLock);
    const auto it = r.m_mBindings.find(a_pEntry);
    return it != r.m_mBindings.end() ? it->second.get() : nullptr;
}

std::size_t oGetKSoundBindingCount()
{
    oSLegacySoundBridge& r = oBridge();
    const std::lock_guard<std::mutex> oLock(r.m_oBindingsLock);
    return r.m_mBindings.size();
}

std::uint32_t oGetQueuedKSoundBindingCount() { return oBridge().m_oQueue.Count(); }

void oSetSectorReadQuery(oFnSectorReadInFlight a_pfnQuery) { oBridge().m_pfnSectorRead = a_pfnQuery; }

// ------------------------------------------------------------ objects

CKSoundManager* oGetLegacySoundManager()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    IKBaseClass* pModule = pPages != nullptr ? pPages->GetSoundModule() : nullptr;
    if (pModule == nullptr || !pModule->IsKindOf(CKSoundManager::ClassWord))
        return nullptr;
    return static_cast<CKSoundManager*>(pModule);
}

// Finds or makes a holder, starts the event in it and runs one update straight away. Does nothing
// when the entry has no bound event or that event is empty.
void oStartKSoundEvent(CSSoundObject& a_rObject, bool a_bLoop, float a_fPitch, float a_fStart)
{
    oSLegacySoundBridge& r = oBridge();
    CSSoundEntry* pEntry = nullptr;
    oCFModEvent* pEvent = nullptr;
    if (!oResolve(a_rObject, pEntry, pEvent) || pEvent->IsEmpty())
        return;
    // A holder that no longer plays is reused as it is; a playing one is
    // never cut, and a parked one waits for its object to come back.
    oSFModEventInstance* pHolder = nullptr;
    for (void* pRecord : a_rObject.m_vpInstances)
        if (!oHolder(pRecord)->IsPlaying() && !oHas(r.m_vpParked, oHolder(pRecord)))
        {
            pHolder = oHolder(pRecord);
            break;
        }
    if (pHolder == nullptr)
    {
        // The object owns the new holder from AddInstance on; oReleaseKSoundVoices deletes it.
        pHolder = new oSFModEventInstance();
        pHolder->m_bManual = true;
        a_rObject.AddInstance(pHolder);
        // The two ranges may come in either order: 50 and 10 give a minimum of 10 and a maximum of
        // 50.
        pEvent->SetDistanceOverride(true, std::min(pEntry->m_afRange[0], pEntry->m_afRange[1]),
                                    std::max(pEntry->m_afRange[0], pEntry->m_afRange[1]));
        // Equal bounds leave the random pitch no spread, so it becomes the fixed pitch asked for.
        pEvent->SetRandomPitch(true, a_fPitch, a_fPitch);
    }
    // The flag sits on the entry, so it is shared by the objects that use the entry, and the
    // oPlayKSound below reads it. A loop asked with a start of 0.5 clears it; one with 0 sets it.
    if (a_bLoop && a_fStart == 0.0f)
        pEntry->m_uFlags = static_cast<std::uint8_t>(pEntry->m_uFlags | CSSoundEntry::FlagLoop);
    else
        pEntry->m_uFlags = static_cast<std::uint8_t>(pEntry->m_uFlags & ~CSSoundEntry::FlagLoop);
    oStartFresh(*pEvent, *pEntry, a_rObject, *pHolder, false);
    oAddOnce(r.m_vpActive, pHolder);
    a_rObject.m_uFlags = (a_rObject.m_uFlags | CSSoundObject::FlagPlaying) & ~CSSoundObject::FlagHeldPaused;
    // Settles the zone at once: a loop started out of earshot is parked now rather than at the
    // next update.
    oPlayKSound(a_rObject);
}

// One update step. Take a loop with a range of 20: at distance 25 its playing holder is parked and
// stopped and the object suspended; at 15 the holder starts again and the suspension ends. An
// object whose entry isn't bound keeps its flags as they are.
void oPlayKSound(CSSoundObject& a_rObject)
{
    oSLegacySoundBridge& r = oBridge();
    CSSoundEntry* pEntry = nullptr;
    oCFModEvent* pEvent = nullptr;
    if (!oResolve(a_rObject, pEntry, pEvent))
        return;
    const bool bLoops = (pEntry->m_uFlags & CSSoundEntry::FlagLoop) != 0;
    const bool b3d = (pEntry->m_uFlags & CSSoundEntry::Flag3d) != 0;
    bool bAlive = false;
    bool bInside = oIsInside(a_rObject, *pEntry);
    if ((a_rObject.m_uFlags & CSSoundObject::FlagSuspended) != 0)
    {
        // A suspended object counts as playing, so a parked loop keeps FlagPlaying while it is
        // silent.
        bAlive = true;
        if (bInside)
        {
            for (void* pRecord : a_rObject.m_vpInstances)
            {
                oSFModEventInstance* pHolder = oHolder(pRecord);
                if (!bLoops || !oHas(r.m_vpParked, pHolder))
                    continue;
                oTakeOut(r.m_vpParked, pHolder);
                oAddOnce(r.m_vpActive, pHolder);
                // Taken from the parked list before the restart, otherwise oStartKSoundEvent would
                // go on treating the holder as reserved.
                oStartFresh(*pEvent, *pEntry, a_rObject, *pHolder, false);
            }
            a_rObject.m_uFlags &= ~CSSoundObject::FlagSuspended;
            bInside = oIsInside(a_rObject, *pEntry);
        }
    }
    // Tested again instead of using an else: the block above may have just cleared the flag, and
    // the revived holders then get their normal update in the same call.
    if ((a_rObject.m_uFlags & CSSoundObject::FlagSuspended) == 0)
    {
        if (!bInside)
        {
            for (void* pRecord : a_rObject.m_vpInstances)
            {
                oSFModEventInstance* pHolder = oHolder(pRecord);
                if (!pHolder->IsPlaying())
                    continue;
                // Loops and single sounds both leave the active list here, but only a loop is
                // parked and stopped. A single sound isn't restarted on return, and with nothing
                // else alive the flags are cleared at the end.
                oTakeOut(r.m_vpActive, pHolder);
                if (bLoops)
                {
                    bAlive = true;
                    oAddOnce(r.m_vpParked, pHolder);
                    pHolder->Stop(false);
                }
            }
            a_rObject.m_uFlags |= CSSoundObject::FlagSuspended;
        }
        else
        {
            float afPosition[3];
            a_rObject.GetPosition(afPosition);
            for (void* pRecord : a_rObject.m_vpInstances)
            {
                oSFModEventInstance* pHolder = oHolder(pRecord);
                if (pHolder->IsPlaying())
                {
                    bAlive = true;
                    if (b3d)
                        pHolder->SetPosition(oCVec3{afPosition[0], afPosition[1], afPosition[2]});
                }
                else if (oHas(r.m_vpActive, pHolder))
                {
                    // The holder is listed as active yet no longer plays, so its sound has run
                    // out. A loop starts again from timeline position 0; a single sound leaves the
                    // list, which frees its holder for reuse.
                    if (bLoops)
                    {
                        oStartFresh(*pEvent, *pEntry, a_rObject, *pHolder, true);
                        bAlive = true;
                    }
                    else
                        oTakeOut(r.m_vpActive, pHolder);
                }
            }
        }
    }
    // FlagSuspended goes together with FlagPlaying, so an object with nothing alive never stays
    // suspended and the next start finds it clear.
    if (bAlive)
        a_rObject.m_uFlags |= CSSoundObject::FlagPlaying;
    else
        a_rObject.m_uFlags &= ~(CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}

// Holders stay with the object for reuse by oStartKSoundEvent. Leaving both lists matters: an
// active loop would be restarted by the next update, a parked one when the listener came back.
void oStopKSound(CSSoundObject& a_rObject)
{
    oSLegacySoundBridge& r = oBridge();
    for (void* pRecord : a_rObject.m_vpInstances)
    {
        oSFModEventInstance* pHolder = oHolder(pRecord);
        pHolder->Stop(false);
        oTakeOut(r.m_vpActive, pHolder);
        oTakeOut(r.m_vpParked, pHolder);
    }
    a_rObject.m_uFlags &= ~(CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}

// Frees the object's holders for good; a null object is ignored.
void oReleaseKSoundVoices(CSSoundObject* a_pObject)
{
    if (a_pObject == nullptr)
        return;
    oSLegacySoundBridge& r = oBridge();
    for (void* pRecord : a_pObject->m_vpInstances)
    {
        oSFModEventInstance* pHolder = oHolder(pRecord);
        // The lists must not keep a holder that is about to be freed.
        oTakeOut(r.m_vpActive, pHolder);
        oTakeOut(r.m_vpParked, pHolder);
        if (pHolder->m_pInstance != nullptr)
        {
            pHolder->Stop(true);
            pHolder->Release();
        }
        delete pHolder;
    }
    // The records now point to deleted holders, so they must go before another start or stop walks
    // them.
    a_pObject->m_vpInstances.clear();
}

// Also prunes the list: a holder that isn't playing is removed instead of paused, hence the
// backward loop. Parked loops are already stopped and need no pause.
void oPauseAllKSounds()
{
    oCTVector<oSFModEventInstance*>& rv = oBridge().m_vpActive;
    for (std::uint32_t i = rv.Count(); i-- > 0;)
    {
        if (rv[i]->IsPlaying())
            rv[i]->SetPaused(true);
        else
            rv.RemoveAt(i);
    }
}

void oResumeAllKSounds()
{
    oCTVector<oSFModEventInstance*>& rv = oBridge().m_vpActive;
    for (std::uint32_t i = 0; i < rv.Count(); ++i)
        rv[i]->SetPaused(false);
}

// Covers streams with the music, and the current voice, besides the object sounds. The front end's
// pause call leads here, while the legacy layer's own pause hook reaches the object sounds alone.
void oPauseAllSounds()
{
    oPauseAllKSounds();
    oPauseAllStreams();
    oPauseCurrentVoice();
}

void oResumeAllSounds()
{
    oResumeAllKSounds();
    oResumeAllStreams();
    oResumeCurrentVoice();
}

oCTVector<oSFModEventInstance*>& oGetActiveKSoundInstances() { return oBridge().m_vpActive; }

oCTVector<oSFModEventInstance*>& oGetParkedKSoundInstances() { return oBridge().m_vpParked; }

// ------------------------------------------------------------ listener

void oSetListener(const float* a_pPosition, const float* a_pForward, const float* a_pUp, const float* a_pVelocity)
{
    oSLegacySoundBridge& r = oBridge();
    // Stored before the module is looked up, so the zone tests in oIsInside follow the listener
    // even without an audio module.
    std::copy(a_pPosition, a_pPosition + 3, r.m_afListener);
    oCVec3 v3Forward{a_pForward[0], a_pForward[1], a_pForward[2]}, v3Up{a_pUp[0], a_pUp[1], a_pUp[2]};
    if (v3Forward.SquaredLength() > s_fDegenerateSquaredLength)
        v3Forward = v3Forward / v3Forward.Length();
    if (v3Up.SquaredLength() > s_fDegenerateSquaredLength)
        v3Up = v3Up / v3Up.Length();
    if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        pModule->SetListener(oCVec3{a_pPosition[0], a_pPosition[1], a_pPosition[2]}, v3Forward, v3Up,
                             oCVec3{a_pVelocity[0], a_pVelocity[1], a_pVelocity[2]});
}

const float* oGetLegacyListenerPosition() { return oBridge().m_afListener; }

// ------------------------------------------------------------ parameters

const char* oGetGameParameterName(oEQ1GameParameter a_eParameter)
{
    const int i = static_cast<int>(a_eParameter);
    return i >= 0 && i < oQ1GameParameterCount ? s_apGameParameterNames[i] : "";
}

// The value is remembered even when no FMOD module takes it, so oGetGameParameter returns what was
// last set. Out-of-range parameters are ignored.
void oSetGameParameter(oEQ1GameParameter a_eParameter, float a_fValue)
{
    const int i = static_cast<int>(a_eParameter);
    if (i < 0 || i >= oQ1GameParameterCount)
        return;
    oSendGlobal(s_apGameParameterNames[i], a_fValue);
    oBridge().m_afGameParameters[i] = a_fValue;
}

float oGetGameParameter(oEQ1GameParameter a_eParameter)
{
    const int i = static_cast<int>(a_eParameter);
    return i >= 0 && i < oQ1GameParameterCount ? oBridge().m_afGameParameters[i] : 0.0f;
}

void oSetMusicLook(float a_fValue)
{
    oBridge().m_fMusicLook = a_fValue;
    oSendMusicLook();
}

void oSetSoundLook(float a_fValue)
{
    oBridge().m_fSoundLook = a_fValue;
    oSendSoundLook();
}

// True means off: the parameter goes to 0 and the stored look is untouched.
void oSetMusicLookOff(bool a_bOn)
{
    oBridge().m_bMusicLookOff = a_bOn;
    oSendMusicLook();
}

void oSetSoundLookOff(bool a_bOn)
{
    oBridge().m_bSoundLookOff = a_bOn;
    oSendSoundLook();
}

float oGetMusicLook() { return oBridge().m_fMusicLook; }
float oGetSoundLook() { return oBridge().m_fSoundLook; }
bool oIsMusicLookOff() { return oBridge().m_bMusicLookOff; }
bool oIsSoundLookOff() { return oBridge().m_bSoundLookOff; }

// Sends both values again without changing them, for when the receiving side may have lost them,
// as after a level's music starts.
void oSendLookParameters()
{
    oSendMusicLook();
    oSendSoundLook();
}

void oSetTransitionSound(bool a_bOn) { oBridge().m_bTransitionSound = a_bOn; }

bool oIsTransitionSoundOn() { return oBridge().m_bTransitionSound; }

oCAudioBus* oGetMasterBus()
{
    const oCFModModule* pModule = oFModModule();
    return pModule != nullptr ? pModule->GetMasterBus() : nullptr;
}

// ------------------------------------------------------------ look switch sound

oCFModEvent& oGetLookSwitchEvent()
{
    oSLookSwitchSound& r = oLookSwitchSound();
    if (r.m_pEvent == nullptr)
    {
        r.m_pEvent.reset(new oCFModEvent());
        r.m_pEvent->SetProject(oCFModEventProject::GetMainBankSet());
        r.m_pEvent->Load();
        r.m_pEvent->SetEventByName("remaster/render_switch");
    }
    return *r.m_pEvent;
}

// Manual, like the holders of the object sounds, and a single one: each switch restarts the same
// holder.
oSFModEventInstance& oGetLookSwitchHolder()
{
    oSLookSwitchSound& r = oLookSwitchSound();
    if (r.m_pHolder == nullptr)
    {
        r.m_pHolder.reset(new oSFModEventInstance());
        r.m_pHolder->m_bManual = true;
    }
    return *r.m_pHolder;
}

void PlayLookSwitchSound()
{
    if (!oIsTransitionSoundOn())
        return;
    oCFModEvent& rEvent = oGetLookSwitchEvent();
    // No description means the event wasn't found, so there is nothing to play.
    if (rEvent.GetDescription() == nullptr)
        return;
    rEvent.Restart(oGetLookSwitchHolder());
}

void oReleaseLookSwitchSound()
{
    oSLookSwitchSound& r = oLookSwitchSound();
    // The holder goes while its event is still loaded; unloading first would leave it referring to
    // an event that is gone.
    r.m_pHolder.reset();
    if (r.m_pEvent != nullptr)
        r.m_pEvent->Unload();
    r.m_pEvent.reset();
}

// ------------------------------------------------------------ release

void oReleaseLegacySounds()
{
    oReleaseStreams();
    oStopMusic();
    oReleaseVoices();
    oSLegacySoundBridge& r = oBridge();
    std::map<const CSSoundEntry*, std::unique_ptr<oCFModEvent>> mBindings;
    {
        const std::lock_guard<std::mutex> oLock(r.m_oBindingsLock);
        mBindings.swap(r.m_mBindings);
        // The map's keys are const, but the entries themselves must lose their pointer before the
        // events are destroyed. This happens under the lock, so a concurrent unbind finds either
        // the full binding or none.
        for (auto& rPair : mBindings)
            const_cast<CSSoundEntry*>(rPair.first)->m_pBinding = nullptr;
    }
    for (auto& rPair : mBindings)
        rPair.second->Unload();
    oReleaseRetiredBindings();
}

// The queue is emptied first, otherwise entries still waiting would be bound again by the next
// oProcessKSoundBindings.
void oReleaseAllLegacySounds()
{
    oBridge().m_oQueue.Clear();
    oReleaseLegacySounds();
    oResetBossThemeCount();
}

// Small wrappers stand where the signatures differ: they turn a pointer into a reference or drop a
// return value. The start, update and stop hooks dereference their object, so it must not be null.
void oInstallLegacySounds()
{
    KLegacyGameLayer& r = KGetLegacyGameLayer();
    r.m_pfnReleaseSoundVoices = &oReleaseKSoundVoices;
    r.m_pfnBindSoundEntry = &oBindKSoundEvent;
    r.m_pfnUnbindSoundEntry = &oUnbindKSoundEvent;
    r.m_pfnProcessSoundBindings = [] { oProcessKSoundBindings(); };
    r.m_pfnStartSound = [](CSSoundObject* a_p, bool a_bLoop, float a_fValue, float a_fStart)
    { oStartKSoundEvent(*a_p, a_bLoop, a_fValue, a_fStart); };
    r.m_pfnUpdateSound = [](CSSoundObject* a_p) { oPlayKSound(*a_p); };
    r.m_pfnStopSound = [](CSSoundObject* a_p) { oStopKSound(*a_p); };
    r.m_pfnPauseAllSounds = &oPauseAllKSounds;
    r.m_pfnUnpauseAllSounds = &oResumeAllKSounds;
    r.m_pfnSetListener = &oSetListener;
    r.m_pfnStartSpeech = &oPlayVoice;
    r.m_pfnStopSpeech = &oStopVoice;
    r.m_pfnIsSpeechPlaying = &oIsVoicePlaying;
    r.m_pfnStartStream = &oPlayStream;
    r.m_pfnStopStream = &oStopStream;
    r.m_pfnReleaseStream = &oReleaseStream;
    r.m_pfnSetStreamVolume = &oSetStreamVolume;
    r.m_pfnStreamPosition = &oGetStreamPosition;
    r.m_pfnPauseStream = &oPauseStream;
    r.m_pfnRampMusicVolume = &oRampMusicVolume;
    r.m_pfnStartLevelMusic = &oStartLevelMusic;
    r.m_pfnReleaseAllSounds = &oReleaseAllLegacySounds;
    // The game's states (the play state's menus, the window focus) pause
    // and resume all of it.
    oGetQ1FrontEndCalls().m_pfnPauseAudioEvents = [](bool a_bPause)
    { a_bPause ? oPauseAllSounds() : oResumeAllSounds(); };
}

// The hooks are cleared before anything is released, so the legacy layer can't start a sound or
// bind an entry through them midway.
void oUninstallLegacySounds()
{
    KLegacyGameLayer& r = KGetLegacyGameLayer();
    r.m_pfnReleaseSoundVoices = nullptr;
    r.m_pfnBindSoundEntry = r.m_pfnUnbindSoundEntry = nullptr;
    r.m_pfnProcessSoundBindings = nullptr;
    r.m_pfnStartSound = nullptr;
    r.m_pfnUpdateSound = r.m_pfnStopSound = nullptr;
    r.m_pfnPauseAllSounds = r.m_pfnUnpauseAllSounds = nullptr;
    r.m_pfnSetListener = nullptr;
    r.m_pfnStartSpeech = nullptr;
    r.m_pfnStopSpeech = nullptr;
    r.m_pfnIsSpeechPlaying = nullptr;
    r.m_pfnStartStream = r.m_pfnStopStream = nullptr;
    r.m_pfnReleaseStream = nullptr;
    r.m_pfnSetStreamVolume = nullptr;
    r.m_pfnStreamPosition = nullptr;
    r.m_pfnPauseStream = nullptr;
    r.m_pfnRampMusicVolume = nullptr;
    r.m_pfnStartLevelMusic = nullptr;
    r.m_pfnReleaseAllSounds = nullptr;
    oGetQ1FrontEndCalls().m_pfnPauseAudioEvents = nullptr;
    oReleaseAllLegacySounds();
    oReleaseLookSwitchSound();
    oSLegacySoundBridge& rBridge = oBridge();
    // Clearing the lists deletes no holder, since the sound objects own them.
    rBridge.m_vpActive.Clear();
    rBridge.m_vpParked.Clear();
    std::fill(std::begin(rBridge.m_afGameParameters), std::end(rBridge.m_afGameParameters), 0.0f);
    rBridge.m_fMusicLook = rBridge.m_fSoundLook = 1.0f;
    rBridge.m_bMusicLookOff = rBridge.m_bSoundLookOff = false;
    rBridge.m_bTransitionSound = true;
}
