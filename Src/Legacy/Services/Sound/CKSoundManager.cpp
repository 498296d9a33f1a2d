/*
 * Starts, stops and updates the level's sound objects through the game layer's hooks, and drives
 * the listener, the music streams and speech along with them. Init must run before Load or Save,
 * Start begins the level-wide ambient sounds, and UpdateMode then does the work of each frame,
 * including the change of ambient sounds between sectors. Objects that play are held in one
 * unowned list. Because a hook may clear that list or destroy the manager, the code guards three
 * lifetimes around such calls: the manager's, the list's and each object's place in the list.
 */
#include "Legacy/Services/Sound/CKSoundManager.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/KSoundRecords.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKSoundManager> s_oSoundManagerRegistration(0, 3);

// The field (0-based) each stored value of an ambient zone fills.
constexpr int s_aiAmbientZoneOrder[12] = {4, 3, 10, 9, 11, 5, 6, 7, 8, 0, 1, 2};

// Without a hook nothing starts, the object does not become playing and PlaySound therefore does
// not list it.
void SoundStart(CSSoundObject* a_pObject, bool a_bLoop, float a_fValue, float a_fStart)
{
    if (KGetLegacyGameLayer().m_pfnStartSound != nullptr)
        KGetLegacyGameLayer().m_pfnStartSound(a_pObject, a_bLoop, a_fValue, a_fStart);
}

void SoundUpdate(CSSoundObject* a_pObject)
{
    if (KGetLegacyGameLayer().m_pfnUpdateSound != nullptr)
        KGetLegacyGameLayer().m_pfnUpdateSound(a_pObject);
}

void SoundStop(CSSoundObject* a_pObject)
{
    if (KGetLegacyGameLayer().m_pfnStopSound != nullptr)
        KGetLegacyGameLayer().m_pfnStopSound(a_pObject);
    // The flags are cleared here whether or not a hook is set, so the object counts as stopped in
    // either case.
    a_pObject->m_uFlags &= ~(CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}

// Gives the guarded walks in Stop and UpdateMode the anchor of each object; RemovePlaying
// invalidates it, which marks the object as no longer listed.
const oCLifeAnchor& SoundPlayingPlace(CSSoundObject& a_rObject)
{
    return a_rObject.m_oPlayingPlace;
}
} // namespace

KSoundEnvironment& KGetSoundEnvironment()
{
    static KSoundEnvironment s_oEnvironment;
    return s_oEnvironment;
}

CKSoundManager::CKSoundManager()
{
    m_vpPlaying.reserve(10);
}

CKSoundManager::~CKSoundManager()
{
    Shutdown();
}

void CKSoundManager::Clear()
{
    // The list goes first, so that a walk or a PlaySound still on the call stack sees its guard
    // end before the table and dictionaries disappear.
    ForgetPlaying();
    m_vDictionaries.clear();
    m_pTable = nullptr;
    m_pListenerObject = nullptr;
    // The player is emptied but kept for the next level; only Init and Shutdown delete it.
    if (m_pStreamPlayer != nullptr)
    {
        m_pStreamPlayer->StopAll();
        m_pStreamPlayer->Destroy();
    }
}

void CKSoundManager::ReleaseLevel()
{
    Clear();
}

int CKSoundManager::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // The second byte selects the action and the low byte the object's index: 0x0205 plays object
    // 5 and 0x1905 stops it. Only objects 0 to 255 can be reached this way, and other families are
    // ignored.
    const int iFamily = (a_iMessage >> 8) & 0xFF;
    if (iFamily == 0x02)
        PlaySoundObject(std::uint32_t(a_iMessage & 0xFF));
    else if (iFamily == 0x19)
        StopSoundObject(std::uint32_t(a_iMessage & 0xFF));
    return 1;
}

int CKSoundManager::DeclareSave(int a_iKind)
{
    KSoundRegisterForSave(this);
    // The manager registers itself for every kind, while the table decides by the kind.
    if (m_pTable != nullptr)
        m_pTable->DeclareSave(a_iKind);
    return 1;
}

int CKSoundManager::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // These exist only between Init and Shutdown. The order of the writes below must stay the same
    // as the order of the reads in Load.
    if (!m_pListener || !m_pZones || m_pStreamPlayer == nullptr)
        return 0;
    std::vector<IKBaseClass*> vpDictionaries(m_vDictionaries.begin(), m_vDictionaries.end());
    // Once a write fails, bOk stays false and the short-circuit skips the remaining writes.
    bool bOk = KSoundWrite(a_pFile, std::uint32_t(vpDictionaries.size()));
    for (IKBaseClass* p : vpDictionaries)
        bOk = bOk && a_pFile->WriteInt(p) == 4;
    bOk = bOk && a_pFile->WriteInt(m_pTable) == 4 && KSoundWrite(a_pFile, m_pListener->m_uFollowCamera) &&
          KSoundWrite(a_pFile, m_pListener->m_uAttachKind);
    if (m_pListener->m_uFollowCamera == 0)
    {
        if (m_pListener->m_uAttachKind == 1)
            bOk = bOk && a_pFile->WriteInt(m_pListener->m_pAttached) == 4;
        else
        {
            // Load consumes 12 bytes in this branch, so zeros hold the place and the following
            // fields keep their positions.
            const std::uint8_t auSkipped[12] = {};
            bOk = bOk && a_pFile->WriteValues(auSkipped, 1, 12) == 12;
        }
    }
    bOk = bOk && a_pFile->WriteValues(m_pListener->m_afValues, 4, 2) == 8 &&
          KSoundWrite(a_pFile, std::uint32_t(m_pZones->m_vZones.size()));
    for (const std::array<float, 12>& rZone : m_pZones->m_vZones)
        for (int iField : s_aiAmbientZoneOrder)
            bOk = bOk && KSoundWrite(a_pFile, rZone[iField]);
    // The zero fills the 32-bit value that Load reads and drops.
    return bOk && KSoundWrite(a_pFile, m_pZones->m_uValue) && m_pStreamPlayer->SaveNames(a_pFile) &&
                   KSoundWrite(a_pFile, std::uint32_t(0)) && KSoundWrite(a_pFile, m_uKept)
               ? 1
               : 0;
}

int CKSoundManager::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (!m_pListener || !m_pZones || m_pStreamPlayer == nullptr)
        return 0;
    // The old list ends before the table and dictionaries are replaced; its objects are not
    // touched.
    ForgetPlaying();
    m_vpPlaying.reserve(100);
    m_pListenerObject = nullptr;
    m_vDictionaries.clear();
    m_pTable = nullptr;
    std::uint32_t uCount = 0;
    std::int64_t iLeft = a_pFile->RecordBytesLeft();
    // The count comes from the file and is bounded before memory is reserved for it. Each
    // reference takes 4 bytes; when the record has no known end, the limit is 65536.
    if (!KSoundRead(a_pFile, uCount) || (iLeft >= 0 ? std::int64_t(uCount) * 4 > iLeft : uCount > 0x10000u))
        return 0;
    m_vDictionaries.reserve(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        IKBaseClass* pObject = nullptr;
        if (a_pFile->ReadInt(&pObject) != 4)
            return 0;
        // A missing or wrongly typed object still takes its place as null, because the position in
        // this vector is the dictionary number that FindEntry looks up.
        m_vDictionaries.push_back(pObject != nullptr && pObject->IsKindOf(CKSoundDictionary::ClassWord)
                                      ? static_cast<CKSoundDictionary*>(pObject)
                                      : nullptr);
    }
    IKBaseClass* pTable = nullptr;
    if (a_pFile->ReadInt(&pTable) != 4)
        return 0;
    m_pTable = pTable != nullptr && pTable->IsKindOf(CKSoundDictionaryID::ClassWord)
                   ? static_cast<CKSoundDictionaryID*>(pTable)
                   : nullptr;
    CSSoundListener& rListener = *m_pListener;
    if (!KSoundRead(a_pFile, rListener.m_uFollowCamera) || !KSoundRead(a_pFile, rListener.m_uAttachKind))
        return 0;
    // The attachment is stored only when the listener does not follow the camera. Kind 1 is
    // followed by an object reference, any other kind by 12 bytes that are skipped.
    if (rListener.m_uFollowCamera == 0)
    {
        rListener.m_pAttached = nullptr;
        if (rListener.m_uAttachKind == 1)
        {
            if (a_pFile->ReadInt(&rListener.m_pAttached) != 4)
                return 0;
        }
        else
        {
            std::uint8_t auSkipped[12];
            if (a_pFile->ReadValues(auSkipped, 1, 12) != 12)
                return 0;
        }
    }
    std::uint32_t uZones = 0;
    if (a_pFile->ReadValues(rListener.m_afValues, 4, 2) != 8 || !KSoundRead(a_pFile, uZones))
        return 0;
    iLeft = a_pFile->RecordBytesLeft();
    // A zone is 12 floats of 4 bytes, so 2 zones need 96 bytes. The bytes left were taken after
    // the count was read.
    if (iLeft >= 0 ? std::int64_t(uZones) * 48 > iLeft : uZones > 0x10000u)
        return 0;
    m_pZones->m_vZones.assign(uZones, {});
    // The stored order differs from the order in memory: the first value goes to field 4, the
    // second to field 3, the third to field 10. Save walks the same table, so both directions
    // agree.
    for (std::array<float, 12>& rZone : m_pZones->m_vZones)
        for (int iField : s_aiAmbientZoneOrder)
            if (!KSoundRead(a_pFile, rZone[iField]))
                return 0;
    std::uint32_t uDropped = 0;
    return KSoundRead(a_pFile, m_pZones->m_uValue) && m_pStreamPlayer->LoadNames(a_pFile) &&
                   KSoundRead(a_pFile, uDropped) && KSoundRead(a_pFile, m_uKept)
               ? 1
               : 0;
}

// Without a hook the sector is 0, and PlaySound then accepts only sounds of dictionary 0.
int CKSoundManager::CurrentSector() const
{
    return KGetSoundEnvironment().m_pfnCurrentSector != nullptr ? KGetSoundEnvironment().m_pfnCurrentSector() : 0;
}

CSSoundEntry* CKSoundManager::FindEntry(std::uint32_t a_uSoundRef) const
{
    if (a_uSoundRef == KSoundRef::None)
        return nullptr;
    const std::uint32_t uDictionary = KSoundRef::Dictionary(a_uSoundRef);
    // The reference may name a dictionary the level does not have, or one that Load kept as null.
    // An entry index past the dictionary's count also gives null, through GetEntry.
    if (uDictionary >= m_vDictionaries.size() || m_vDictionaries[uDictionary] == nullptr)
        return nullptr;
    return m_vDictionaries[uDictionary]->GetEntry(KSoundRef::Entry(a_uSoundRef));
}

// Returns 1 once a start was asked for, even if the sound did not begin to play, and 0 when the
// object is null, its entry is not found or its sector is not the current one.
int CKSoundManager::PlaySound(CSSoundObject* a_pObject, bool a_bLoop, float a_fStart, bool a_bEntryLoop,
                              float a_fVolume)
{
    if (a_pObject == nullptr)
        return 0;
    const CSSoundEntry* pEntry = FindEntry(a_pObject->m_uSoundRef);
    const std::uint32_t uDictionary = KSoundRef::Dictionary(a_pObject->m_uSoundRef);
    // Dictionary 0 plays in every sector, the others only in their own: with sector 2 current, a
    // sound of dictionary 3 is refused.
    if (pEntry == nullptr || (uDictionary >= 1 && int(uDictionary) != CurrentSector()))
        return 0;
    // With a_bEntryLoop set, the entry's own flag decides and a_bLoop is ignored.
    const bool bLoop = a_bEntryLoop ? (pEntry->m_uFlags & CSSoundEntry::FlagLoop) != 0 : a_bLoop;
    // The routing's start may drop the level's lists or destroy the
    // manager: the object is not listed then.
    const oCLifeGuard oListed(m_oPlayingList);
    SoundStart(a_pObject, bLoop, a_fVolume, a_fStart);
    // Past this point neither the manager's members nor the object may be touched if the list has
    // ended.
    if (!oListed.IsAlive())
        return 1;
    // Restarting a listed object must not list it twice, since RemovePlaying takes out just one
    // occurrence.
    if (a_pObject->IsPlaying() && std::find(m_vpPlaying.begin(), m_vpPlaying.end(), a_pObject) == m_vpPlaying.end())
        m_vpPlaying.push_back(a_pObject);
    return 1;
}

void CKSoundManager::RemovePlaying(std::size_t a_uIndex)
{
    // Invalidated before the slot is overwritten, so guards on this object's place end. The last
    // element then fills the gap, which does not keep the order: removing index 1 from A, B, C, D
    // leaves A, D, C.
    m_vpPlaying[a_uIndex]->m_oPlayingPlace.Invalidate();
    m_vpPlaying[a_uIndex] = m_vpPlaying.back();
    m_vpPlaying.pop_back();
}

// An object that is not listed is left alone, so StopSound may be called for one that never
// played.
void CKSoundManager::RemovePlaying(const CSSoundObject& a_rObject)
{
    const auto it = std::find(m_vpPlaying.begin(), m_vpPlaying.end(), &a_rObject);
    if (it != m_vpPlaying.end())
        RemovePlaying(std::size_t(it - m_vpPlaying.begin()));
}

void CKSoundManager::ForgetPlaying()
{
    // The objects may be gone already (a level's are freed before its
    // release reaches the manager): they are not touched; the walks end.
    m_oPlayingList.Invalidate();
    m_vpPlaying.clear();
}

void CKSoundManager::SetVolume(CSSoundObject* a_pObject, float a_fVolume)
{
    if (a_pObject == nullptr)
        return;
    // The value is stored even for a silent object; PlaySoundObject and the ambient starts pass it
    // on when the object is next played. Only a playing object is sent to the hook at once.
    a_pObject->m_fVolume = a_fVolume;
    if (a_pObject->IsPlaying())
        SoundUpdate(a_pObject);
}

void CKSoundManager::SetPitch(CSSoundObject* a_pObject, float a_fPitch)
{
    if (a_pObject == nullptr)
        return;
    a_pObject->m_fPitch = a_fPitch;
    if (a_pObject->IsPlaying())
        SoundUpdate(a_pObject);
}

void CKSoundManager::StopSound(CSSoundObject* a_pObject)
{
    if (a_pObject == nullptr)
        return;
    // The routing's stop may drop the level's lists or destroy the manager.
    const oCLifeGuard oListed(m_oPlayingList);
    SoundStop(a_pObject);
    // If the list ended during the stop, the object may be gone with it, so it is looked up only
    // while the list lives.
    if (oListed.IsAlive())
        RemovePlaying(*a_pObject);
}

int CKSoundManager::StopSoundByRef(std::uint32_t a_uSoundRef)
{
    for (CSSoundObject* p : m_vpPlaying)
        if (p->m_uSoundRef == a_uSoundRef)
        {
            // StopSound changes the vector being walked, so the loop must be left right after it.
            // Only the first match is stopped, and the caller learns from the 1 that there was
            // one.
            StopSound(p);
            return 1;
        }
    return 0;
}

void CKSoundManager::PlaySoundObject(std::uint32_t a_uIndex)
{
    // Without a table, or with an index past its count, nothing happens. Looping follows the
    // object's own setting here, not the entry's flag.
    if (CSSoundObject* p = m_pTable != nullptr ? m_pTable->GetObject(a_uIndex) : nullptr)
        PlaySound(p, p->m_uLoop != 0, 0.0f, false, p->m_fVolume);
}

void CKSoundManager::StopSoundObject(std::uint32_t a_uIndex)
{
    if (CSSoundObject* p = m_pTable != nullptr ? m_pTable->GetObject(a_uIndex) : nullptr)
        StopSound(p);
}

void CKSoundManager::AttachSoundObject(CSSoundObject* a_pObject, IKBaseClass* a_pAttached)
{
    a_pObject->m_uFlags |= CSSoundObject::FlagAttached;
    a_pObject->m_pAttached = a_pAttached;
}

void CKSoundManager::SetSoundObjectPosition(CSSoundObject* a_pObject, const float* a_pPosition)
{
    std::copy(a_pPosition, a_pPosition + 3, a_pObject->m_afPosition);
    // A fixed position and an attachment exclude each other: the pointer stays stored, but without
    // the flag the object no longer counts as attached.
    a_pObject->m_uFlags &= ~CSSoundObject::FlagAttached;
}

void CKSoundManager::SetSoundObjectStartParameter(float a_fValue, CSSoundObject* a_pObject)
{
    if (a_pObject != nullptr)
        a_pObject->m_afStartParameters[0] = a_fValue;
}

bool CKSoundManager::UpdateSoundObject(CSSoundObject* a_pObject)
{
    SoundUpdate(a_pObject);
    // Read after the hook ran, so a sound that ended in this update gives false. A suspended sound
    // still counts as active. The playing list is not changed here.
    return (a_pObject->m_uFlags & (CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended)) != 0;
}

bool CKSoundManager::IsSoundObjectPlaying(const CSSoundObject* a_pObject) const
{
    return a_pObject->IsPlaying();
}

void CKSoundManager::AttachListener(IKBaseClass* a_pObject)
{
    m_pListener->m_uAttachKind = 1;
    // Following the camera has to be switched off, otherwise UpdateMode would keep using the
    // camera object instead of the attached one.
    m_pListener->m_uFollowCamera = 0;
    m_pListener->m_pAttached = a_pObject;
}

void CKSoundManager::ApplyEffectsVolume(float a_fVolume)
{
    m_fEffectsVolume = a_fVolume;
    SetFollowersVolume(a_fVolume);
}

void CKSoundManager::SetFollowersVolume(float a_fVolume)
{
    if (m_pTable == nullptr)
        return;
    // Only the stored volume changes here; objects in the playing list are handed to the update
    // hook by UpdateMode's walk.
    for (std::uint32_t i = 0; i < m_pTable->GetCount(); ++i)
        if (CSSoundObject* pObject = m_pTable->GetObject(i); (pObject->m_uFlags & CSSoundObject::FlagFollowsEffects) != 0)
            pObject->m_fVolume = a_fVolume;
}

void CKSoundManager::SetMusicVolume(float a_fVolume)
{
    if (m_pStreamPlayer != nullptr)
        m_pStreamPlayer->SetMusicVolume(a_fVolume);
}

void CKSoundManager::DuckMusic()
{
    if (m_pStreamPlayer != nullptr)
        m_pStreamPlayer->Duck(m_pStreamPlayer->m_fDuckLevel, m_pStreamPlayer->m_fDuckTime);
}

void CKSoundManager::RestoreMusic(float a_fTime)
{
    // Without a preceding duck there is nothing to undo, so the call has no effect.
    if (m_pStreamPlayer != nullptr && m_pStreamPlayer->m_uDucked != 0)
        m_pStreamPlayer->Unduck(a_fTime);
}

void CKSoundManager::Start()
{
    // Forgets the sector last switched to, as UpdateMode compares the current sector with this
    // value to decide whether ambient sounds must change.
    m_uLastSector = NoSector;
    // A start may drop the level's lists (the table goes with them: the
    // loop ends) or destroy the manager.
    const oCLifeGuard oManager(m_oLife);
    const oCLifeGuard oLevel(m_oPlayingList);
    for (std::uint32_t i = 0; oLevel.IsAlive() && m_pTable != nullptr && i < m_pTable->GetCount(); ++i)
    {
        CSSoundObject* p = m_pTable->GetObject(i);
        // Only the level-wide ambient sounds start here; those of a sector wait for the sector
        // change in UpdateMode. The entry's loop flag applies, so the false passed for a_bLoop has
        // no effect.
        if ((p->m_uFlags & CSSoundObject::FlagAmbient) != 0 && KSoundRef::Dictionary(p->m_uSoundRef) == 0)
            PlaySound(p, false, p->m_afStartParameters[1], true, p->m_fVolume);
    }
    if (!oManager.IsAlive())
        return;
    // The camera is asked for once and kept until Clear or Load resets it, so a later Start does
    // not replace it.
    if (m_pListenerObject == nullptr && KGetSoundEnvironment().m_pfnCurrentCamera != nullptr)
        m_pListenerObject = KGetSoundEnvironment().m_pfnCurrentCamera();
    m_uPaused = 0;
}

void CKSoundManager::Restart()
{
    Stop();
    Start();
}

// Blocks the calling thread for about a second at the end (100 times 10 ms), so it does not suit a
// running frame.
void CKSoundManager::Stop()
{
    // Each object leaves the list before its stop; one played by a stop
    // stays listed (it plays), for the next update or stop.
    const oCLifeGuard oAlive(m_oLife);
    // The walk runs over a copy because RemovePlaying reorders the list. The list and place
    // anchors tell it which of the copied pointers may still be used.
    const std::vector<CSSoundObject*> vPlaying = m_vpPlaying;
    (void)oWalkLifeGuarded(vPlaying.data(), std::uint32_t(vPlaying.size()), m_oPlayingList, SoundPlayingPlace,
                           [this](CSSoundObject& a_rObject)
                           {
                               RemovePlaying(a_rObject);
                               SoundStop(&a_rObject);
                           });
    if (!oAlive.IsAlive())
        return;
    if (m_pStreamPlayer != nullptr)
        m_pStreamPlayer->StopAll();
    // The sound system settles: 100 waits of 10 ms.
    for (int i = 0; i < 100; ++i)
        oGetClock().SleepMicroseconds(10000);
}

void CKSoundManager::Pause()
{
    if (m_pSpeech != nullptr)
        m_pSpeech->PauseSpeech();
    if (KGetLegacyGameLayer().m_pfnPauseAllSounds != nullptr)
        KGetLegacyGameLayer().m_pfnPauseAllSounds();
    // Marks the sounds that were playing at the pause. UpdateMode skips them in paused mode but
    // goes on updating sounds started later, which lack the mark.
    for (CSSoundObject* p : m_vpPlaying)
        p->m_uFlags |= CSSoundObject::FlagHeldPaused;
}

void CKSoundManager::Resume()
{
    if (m_pSpeech != nullptr)
        m_pSpeech->ResumeSpeech();
    if (KGetLegacyGameLayer().m_pfnUnpauseAllSounds != nullptr)
        KGetLegacyGameLayer().m_pfnUnpauseAllSounds();
    for (CSSoundObject* p : m_vpPlaying)
        p->m_uFlags &= ~CSSoundObject::FlagHeldPaused;
}

void CKSoundManager::Update(IKTime* a_pTime)
{
    // The cast gives null for a null pointer or another kind of time; the legacy frame time is
    // used then, and a null time also counts as running.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    UpdateMode(a_pTime != nullptr ? a_pTime->GetState() : IKTime::Running,
               pTime != nullptr ? pTime->GetDelta() : KLegacyFrameTime());
}

// Does one frame in a fixed order: bindings, pause changes, ambient sounds of a new sector, the
// playing sounds, the listener, then streams and speech. Stopped mode ends it after the pause
// check, and so does a sector being loaded.
void CKSoundManager::UpdateMode(int a_iMode, float a_fFrameTime)
{
    // The bindings the loader thread asked for are made on this thread, a
    // few each frame (the game layer waits while a sector is read).
    if (KGetLegacyGameLayer().m_pfnProcessSoundBindings != nullptr)
        KGetLegacyGameLayer().m_pfnProcessSoundBindings();
    const KSoundEnvironment& rEnvironment = KGetSoundEnvironment();
    const bool bGamePaused = rEnvironment.m_pfnGamePaused != nullptr && rEnvironment.m_pfnGamePaused();
    if (a_iMode != IKTime::Paused)
    {
        // Acts only when the game's pause state differs from the remembered one, so Pause and
        // Resume run once per change. In paused mode the state is not compared; a change is picked
        // up by the next frame in another mode.
        if (!m_uPaused && bGamePaused)
        {
            Pause();
            m_uPaused = 1;
        }
        else if (m_uPaused && !bGamePaused)
        {
            Resume();
            m_uPaused = 0;
        }
    }
    if (a_iMode == IKTime::Stopped)
        return;
    if (rEnvironment.m_pfnLoadingSector != nullptr && rEnvironment.m_pfnLoadingSector() != NotLoading)
        return;
    if (a_iMode == IKTime::Running)
    {
        const std::uint8_t uSector = std::uint8_t(CurrentSector() & 0xFF);
        // Sector 0 starts no switch, so the last sector's sounds stay until another sector is
        // entered. Going from 2 to 3 stops the ambient objects of dictionary 2, starts those of
        // dictionary 3 and leaves those of dictionary 0 alone.
        if (uSector != m_uLastSector && uSector != 0)
        {
            // A start or stop may drop the level's lists (the table goes with
            // them: the switch ends) or destroy the manager.
            const oCLifeGuard oManager(m_oLife);
            const oCLifeGuard oLevel(m_oPlayingList);
            for (std::uint32_t i = 0; oLevel.IsAlive() && m_pTable != nullptr && i < m_pTable->GetCount();
                 ++i)
            {
                CSSoundObject* p = m_pTable->GetObject(i);
                if ((p->m_uFlags & CSSoundObject::FlagAmbient) == 0)
                    continue;
                const std::uint32_t uDictionary = KSoundRef::Dictionary(p->m_uSoundRef);
                if (uDictionary == m_uLastSector)
                    StopSound(p);
                else if (uDictionary == uSector)
                    PlaySound(p, false, p->m_afStartParameters[1], true, p->m_fVolume);
            }
            if (!oManager.IsAlive())
                return;
            // Set only after the loop, which needs the old value to find the sounds to stop.
            m_uLastSector = uSector;
        }
    }
    const oCLifeGuard oAlive(m_oLife);
    // Sounds may leave or join the list during the walk, so it goes over a copy; one that joins is
    // first updated in the next frame.
    const std::vector<CSSoundObject*> vPlaying = m_vpPlaying;
    (void)oWalkLifeGuarded(
        vPlaying.data(), std::uint32_t(vPlaying.size()), m_oPlayingList, SoundPlayingPlace,
        [this, a_iMode](CSSoundObject& a_rObject)
        {
            if (!(a_iMode == IKTime::Paused && (a_rObject.m_uFlags & CSSoundObject::FlagHeldPaused) != 0))
            {
                // Its update may stop it (it has left then), destroy it, clear
                // the list or destroy the manager.
                const oCLifeGuard oList(m_oPlayingList);
                const oCLifeGuard oListed(a_rObject.m_oPlayingPlace);
                SoundUpdate(&a_rObject);
                // The object may be destroyed by now, so its flags are read only if both guards
                // still hold.
                if (!oList.IsAlive() || !oListed.IsAlive())
                    return;
            }
            // A sound that ended by itself leaves the list here. This is also checked for sounds
            // whose update was skipped.
            if (!a_rObject.IsPlaying())
                RemovePlaying(a_rObject);
        });
    if (!oAlive.IsAlive())
        return;
    if (!m_pListener)
        return;
    IKBaseClass* pFollowed = m_pListener->m_uFollowCamera == 1 ? m_pListenerObject : m_pListener->m_pAttached;
    float afPosition[3] = {}, afAt[3] = {}, afUp[3] = {};
    // If there is nothing to follow or the frame cannot be had, the listener keeps its last
    // position and the hook is not called.
    if (pFollowed != nullptr && rEnvironment.m_pfnObjectFrame != nullptr &&
        rEnvironment.m_pfnObjectFrame(pFollowed, afPosition, afAt, afUp))
    {
        std::copy(afPosition, afPosition + 3, m_pListener->m_afPosition);
        // The listener's velocity is always given as zero, so its movement is not reported to the
        // sound system.
        const float afVelocity[3] = {};
        if (KGetLegacyGameLayer().m_pfnSetListener != nullptr)
            KGetLegacyGameLayer().m_pfnSetListener(afPosition, afAt, afUp, afVelocity);
    }
    if (m_pStreamPlayer != nullptr)
        m_pStreamPlayer->Advance(a_iMode, a_fFrameTime);
    if (m_pSpeech != nullptr)
        m_pSpeech->UpdateEnd(a_iMode);
}

int CKSoundManager::Init(void* a_pStartParams)
{
    (void)a_pStartParams;
    m_pListener = std::make_unique<CSSoundListener>();
    m_pZones = std::make_unique<CSAmbientZones>();
    // Init may run again without a Shutdown: the previous player and speech manager are deleted
    // before new ones take their place.
    delete m_pStreamPlayer;
    m_pStreamPlayer = new CSStreamPlayer();
    delete m_pSpeech;
    m_pSpeech = new CKSpeechManager();
    m_pSpeech->Init();
    // Speech only borrows these two pointers; the manager remains the owner of the stream player.
    m_pSpeech->m_pSoundManager = this;
    m_pSpeech->m_pStreamPlayer = m_pStreamPlayer;
    m_uBusy = m_uPaused = 0;
    return 1;
}

void CKSoundManager::Shutdown()
{
    // Speech goes first because it holds a pointer to the stream player. The pointers are set to
    // null afterwards, so the destructor can call this again after an explicit Shutdown.
    if (m_pSpeech != nullptr)
        m_pSpeech->Clear();
    delete m_pSpeech;
    m_pSpeech = nullptr;
    delete m_pStreamPlayer;
    m_pStreamPlayer = nullptr;
    m_pZones.reset();
    m_pListener.reset();
}

void CKSoundManager::BeginFrame(IKTime*)
{
    // Marks the time between BeginFrame and EndFrame; a repeated call changes nothing.
    if (!m_uBusy)
        m_uBusy = 1;
}

void CKSoundManager::EndFrame(IKTime*)
{
    if (m_uBusy)
        m_uBusy = 0;
}

void CKSoundManager::PauseStream(int a_iStream)
{
    if (m_pStreamPlayer != nullptr)
        m_pStreamPlayer->PauseSlot(a_iStream);
}
