/*
 * Implements two components that hold an audio resource while they are registered: GameRegister
 * acquires it and GameUnregister lets it go. The sound component plays through its description,
 * with the scene time as the clock for throttled starts, and reads its older stored layouts
 * through ReadInlineForm. The music component starts and stops a resolved oCMusic; both calls do
 * nothing while no music is resolved.
 */
#include "Engine/Audio/Objects/oCGoCptSound.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptSound, oCGoCptSound::ClassId, oCGoComponent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptMusic, oCGoCptMusic::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oCGoCptSound::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptSound;
    a_pClass->SetLabel(oSStringRef("Sound component"));
    a_pClass->SetVersion(1, 9);
    oCreateMetaAttribute<oCSoundDesc, C>(0x90E8EB7, "m_oSound", oMETA_OFFSETOF(C, m_oSound));
}

bool oCGoCptSound::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGoComponent::Serialize(a_rSerializer))
        return false;
    // Writes use the layout of minor 9, so the stored version is asked for on reads alone.
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? 9u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor >= 9)
        return a_rSerializer.SerializeObject(&m_oSound, nullptr);
    return ReadInlineForm(a_rSerializer, uMinor);
}

bool oCGoCptSound::ReadInlineForm(oISerializer& a_rSerializer, std::uint32_t a_uMinor)
{
    oCSoundDesc oRead;
    bool bDropped = false;
    oSSoundFades oFades;
    // The terms follow the order of the stored data, and each version test skips a field that the
    // file's minor lacks. Minor 0 reads the reference alone. Minor 6 reads the reference, gasp,
    // volume, distances, frequency and spread, skips the bool because 6 > 5, reads the fades, and
    // leaves the 2D and loop flags at their defaults.
    const bool bRead =
        oRead.m_rSound.Serialize(a_rSerializer) &&
        (a_uMinor < 1 || (a_rSerializer.SerializeFloat(&oRead.m_fGaspDuration, nullptr) &&
                          a_rSerializer.SerializeFloat(&oRead.m_fVolume, nullptr))) &&
        (a_uMinor < 3 || (a_rSerializer.SerializeFloat(&oRead.m_fMinDistance, nullptr) &&
                          a_rSerializer.SerializeFloat(&oRead.m_fMaxDistance, nullptr))) &&
        (a_uMinor < 4 || (a_rSerializer.SerializeFloat(&oRead.m_fFrequency, nullptr) &&
                          a_rSerializer.SerializeFloat(&oRead.m_fFrequencyRandom, nullptr))) &&
        (a_uMinor < 2 || a_uMinor > 5 || a_rSerializer.SerializeBool(&bDropped, nullptr)) &&
        (a_uMinor < 5 || (a_rSerializer.SerializeFloat(&oFades.m_fFadeIn, nullptr) &&
                          a_rSerializer.SerializeFloat(&oFades.m_fFadeOut, nullptr))) &&
        (a_uMinor < 7 || a_rSerializer.SerializeBool(&oRead.m_b2d, nullptr)) &&
        (a_uMinor < 8 || a_rSerializer.SerializeBool(&oRead.m_bLoop, nullptr));
    if (!bRead)
        return false;
    // Runs for files below minor 5 too, where oFades still holds its default values.
    oFades.Normalise();
    oRead.m_fFadeIn = oFades.m_fFadeIn;
    oRead.m_fFadeOut = oFades.m_fFadeOut;
    // Everything but the last start time.
    oRead.m_fLastStartTime = m_oSound.m_fLastStartTime;
    m_oSound = oRead;
    return true;
}

void oCGoCptSound::GameRegister()
{
    oCGoComponent::GameRegister();
    m_oSound.LoadSound();
}

void oCGoCptSound::GameUnregister()
{
    oCGoComponent::GameUnregister();
    m_oSound.ReleaseSound();
}

float oCGoCptSound::GetSceneTime() const
{
    const oCGameScene* pScene = GetScene();
    // The component's own scene comes first and the owner's is the fallback; with neither, the
    // time is 0.
    if (pScene == nullptr && GetOwnerObject() != nullptr)
        pScene = GetOwnerObject()->GetScene();
    return pScene ? pScene->GetGameTime().m_fTotal : 0.0f;
}

void oCGoCptSound::Play2d(std::int32_t a_iLoops, oSSoundInstance* a_pInstance)
{
    m_oSound.oPlaySoundThrottled(GetSceneTime(), 1.0f, a_iLoops, a_pInstance);
}

void oCGoCptSound::Play3d(const oCVec3& a_rPosition, std::int32_t a_iLoops, oSSound3dInstance* a_pInstance)
{
    m_oSound.oPlaySound3dThrottled(GetSceneTime(), a_rPosition, a_iLoops, a_pInstance);
}

// --- music ------------------------------------------------------------------------

void oCGoCptMusic::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptMusic;
    a_pClass->SetLabel(oSStringRef("Music component"));
    oCreateMetaProperty<C>(0x21593F1, oSStringRef("UIGetMusicRef/UISetMusicRef"), &C::UIGetMusicRef, &C::UISetMusicRef)
        ->SetLabel("Music");
    oCreateMetaAttribute<float, C>(0x21593ED, "m_fVolumeMultiplier", oMETA_OFFSETOF(C, m_fVolumeMultiplier))
        ->SetLabel("Volume multiplier");
}

bool oCGoCptMusic::Serialize(oISerializer& a_rSerializer)
{
    // No stored version is consulted, so reads and writes share this one fixed order.
    return oCGoComponent::Serialize(a_rSerializer) && m_rMusic.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fVolumeMultiplier, nullptr);
}

void oCGoCptMusic::GameRegister()
{
    oCGoComponent::GameRegister();
    if (!m_rMusic.IsEmpty())
        m_rMusic.Resolve();
}

void oCGoCptMusic::GameUnregister()
{
    m_rMusic.ReleaseResource();
    oCGoComponent::GameUnregister();
}

void oCGoCptMusic::PlayTrack()
{
    oCMusic* pMusic = m_rMusic.GetResource();
    if (pMusic == nullptr)
        return;
    // Play sets playing and clears paused and ended before the module starts it.
    pMusic->Play();
    pMusic->m_fVolume = m_fVolumeMultiplier;
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    // The volume is already stored on the music object; the module is told as well only when the
    // music has a holder, so that a track being played changes at once.
    if (pMusic->m_pHolder != nullptr && pModule != nullptr)
        pModule->SetMusicChannelVolume(pMusic, m_fVolumeMultiplier);
}

void oCGoCptMusic::StopTrack()
{
    oCMusic* pMusic = m_rMusic.GetResource();
    if (pMusic != nullptr)
        pMusic->Stop();
}

void oCGoCptMusic::UISetMusicRef(const oCTResourceRef<oCMusic>& a_rRef)
{
    // The old track must be released before the reference is replaced: after the assignment,
    // GameUnregister would release the new reference instead of the old one.
    GameUnregister();
    m_rMusic = a_rRef;
    GameRegister();
}
