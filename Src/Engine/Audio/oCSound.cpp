/*
 * Loads sounds held in memory and music streamed from a file, each kind through its own library,
 * and hands both to the one audio module. Loading turns the archive entry into a native path,
 * takes the loop choice (for sounds also the 2D choice) from load flags or marks in the path, then
 * calls the module. Without a module, loading fails and length and position read 0. Music keeps
 * its play state in the object and passes changes on; the destructors take the object out of the
 * module's lists, which hold plain pointers.
 */
#include "Engine/Audio/oCSound.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Platform/Files/oPlatformPath.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCSound, oCSound::kuClassId, oIResource, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMusic, oCMusic::kuClassId, oIResource, oEMetaRoute::Static)

namespace
{
oCTLibrary<oCSound> s_oSoundLibrary;
oCTLibrary<oCMusic> s_oMusicLibrary;

// The order here fixes the indices of GetVideoMusicRef: 0 is Stellic.ogg, 3 is Fmod.ogg.
oCTGlobalResourceRef<oCMusic> s_aoVideoMusic[oCMusic::kuVideoMusicCount] = {
    {oSStringRef("Videos"), oSStringRef("Stellic.ogg")}, {oSStringRef("Videos"), oSStringRef("Vemlo.ogg")},
    {oSStringRef("Videos"), oSStringRef("Trabex.ogg")},  {oSStringRef("Videos"), oSStringRef("Fmod.ogg")},
    {oSStringRef("Videos"), oSStringRef("Intro.ogg")}};

// The entry's file as the file system names it, empty without an entry.
oCString oSoundSourcePath(const oIResource& a_rResource)
{
    if (a_rResource.m_pEntry == nullptr || a_rResource.m_pEntry->m_sSourcePath.IsEmpty())
        return oCString();
    const oCString& rPath = a_rResource.m_pEntry->m_sSourcePath;
    return oCString(oPlatformNativePath(std::string_view(rPath.GetText(), rPath.Length())).c_str());
}

bool oSoundPathHas(const oCString& a_rsPath, const char* a_pMark)
{
    // The mark may stand anywhere in the path, folder names included, and case counts:
    // "Wind~L.ogg" matches "~L", "Wind~l.ogg" does not.
    return std::strstr(a_rsPath.GetText(), a_pMark) != nullptr;
}
} // namespace

oCTLibrary<oCSound>& oGetSoundLibrary() { return s_oSoundLibrary; }
oCTLibrary<oCMusic>& oGetMusicLibrary() { return s_oMusicLibrary; }

// --- sound -----------------------------------------------------------------------

void oCSound::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Sound"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.mp3;*.wav;*.ogg"));
}

oCSound::~oCSound()
{
    // The library resets loaded content before it frees; this covers a sound
    // freed some other way.
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    if (pModule == nullptr)
        return;
    if (m_pAudioSound != nullptr)
        pModule->ReleaseSound(this);
    oCTVector<oCSound*>& rv = pModule->GetLoadedSounds();
    // Going from the end, a removal can only move entries already checked, so no entry is skipped
    // and duplicates go too.
    for (uint32_t i = rv.Count(); i-- > 0;)
        if (rv[i] == this)
            rv.RemoveAt(i);
}

bool oCSound::LoadContent()
{
    // Without an entry the path is empty and holds no mark, so the load flags alone decide; the
    // module still receives the empty path.
    const oCString sPath = oSoundSourcePath(*this);
    // Flag and mark can each switch a choice on, and neither can switch it off: with both flags
    // clear, "Rain~L~2D.wav" still loops and plays flat.
    m_bLoop = (m_uLoadFlags & kuSoundLoadLoop) != 0 || oSoundPathHas(sPath, "~L");
    m_b2d = (m_uLoadFlags & kuSoundLoad2d) != 0 || oSoundPathHas(sPath, "~2D");
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    return pModule != nullptr && pModule->CreateSound(this, sPath);
}

void oCSound::ResetContent()
{
    if (!m_bDefaultContent)
        if (oIAudioModule* pModule = oIAudioModule::GetInstance())
            pModule->ReleaseSound(this);
    oIResource::ResetContent();
}

float oCSound::GetLength() const
{
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    if (pModule == nullptr || pModule->IsSilent())
        return 0.0f;
    return pModule->GetSoundLength(const_cast<oCSound*>(this));
}

bool oCSound::LoadFromPcm(const oSAudioPcmDesc& a_rPcm)
{
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    return pModule != nullptr && pModule->CreateSoundFromPcm(this, a_rPcm);
}

void oCSound::PlayOnce()
{
    oSSoundInstance oInstance(this);
    oInstance.Play();
    // The instance is a local, so the module has to let go of it before it leaves scope.
    if (oInstance.m_pModule != nullptr)
        oInstance.m_pModule->DetachInstance(&oInstance);
}

void oCSound::FindOrCreate(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder, const uint32_t* a_puFlags)
{
    s_oSoundLibrary.FindOrCreateTyped(a_rRef, a_puFlags, a_rHolder);
}

// --- music -----------------------------------------------------------------------

void oCMusic::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Music"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.ogg;*.wav;*.mp3"));
}

oCMusic::~oCMusic()
{
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    if (pModule == nullptr)
    {
        // Stop works through the module, so without one the holder is freed directly.
        delete m_pHolder;
        return;
    }
    // A stream still open (also one started without Play) goes with it.
    if (m_bPlaying || m_pHolder != nullptr)
        Stop();
    // Relies on StopMusic clearing m_pHolder if it frees the holder itself; a pointer left
    // dangling would be deleted twice here. Deleting null does nothing.
    delete m_pHolder; // group settings without a stream
    m_pHolder = nullptr;
    oCTVector<oCMusic*>& rv = pModule->GetOpenMusic();
    for (uint32_t i = rv.Count(); i-- > 0;)
        if (rv[i] == this)
            rv.RemoveAt(i);
}

bool oCMusic::LoadContent()
{
    // The path is kept in the object, unlike a sound's, because the stream opens from it later, at
    // Play.
    m_sPath = oSoundSourcePath(*this);
    m_bLoop = (m_uLoadFlags & kuSoundLoadLoop) != 0 || oSoundPathHas(m_sPath, "~L");
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    return pModule != nullptr && pModule->PrepareMusic(this);
}

void oCMusic::ResetContent()
{
    if (!m_bDefaultContent)
        if (oIAudioModule* pModule = oIAudioModule::GetInstance())
            pModule->StopMusicIfPlaying(this);
    oIResource::ResetContent();
}

void oCMusic::Play()
{
    // The state is set before the module is called, so PlayMusic already sees a music that is
    // playing. Clearing the pause also lets a later SetPaused(true) count as a change.
    m_bPlaying = true;
    m_bPaused = false;
    m_bEnded = false;
    if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        pModule->PlayMusic(this);
}

void oCMusic::Stop()
{
    // The module runs first, while m_bPlaying still holds its old value. m_bEnded is left as it
    // is; Play clears it.
    if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        pModule->StopMusic(this);
    m_bPlaying = false;
    m_bPaused = false;
}

void oCMusic::SetVolume(float a_fVolume)
{
    m_fVolume = a_fVolume;
    // Without an open stream the value just waits in m_fVolume.
    if (m_pHolder != nullptr)
        if (oIAudioModule* pModule = oIAudioModule::GetInstance())
            pModule->SetMusicChannelVolume(this, a_fVolume);
}

void oCMusic::SetPaused(bool a_bPaused)
{
    // Repeating the current state never reaches the module. A change made without a stream is
    // still recorded.
    if (a_bPaused == m_bPaused)
        return;
    m_bPaused = a_bPaused;
    if (m_pHolder != nullptr)
        if (oIAudioModule* pModule = oIAudioModule::GetInstance())
            pModule->SetMusicPaused(this, a_bPaused);
}

float oCMusic::GetPosition() const
{
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    if (pModule == nullptr)
        return 0.0f;
    // The module counts in milliseconds: 2500 becomes 2.5 seconds.
    return static_cast<float>(pModule->GetMusicPosition(const_cast<oCMusic*>(this))) / 1000.0f;
}

void oCMusic::FindOrCreate(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder, const uint32_t* a_puFlags)
{
    s_oMusicLibrary.FindOrCreateTyped(a_rRef, a_puFlags, a_rHolder);
}

oCTGlobalResourceRef<oCMusic>& oCMusic::GetVideoMusicRef(uint32_t a_uIndex)
{
    // An index out of range falls back to the first entry, so 7 gives Stellic.ogg; a negative
    // argument turns into a large unsigned value and does the same.
    return s_aoVideoMusic[a_uIndex < kuVideoMusicCount ? a_uIndex : 0];
}
