/*
 * Connects sounds to the audio module at two levels: instances, which hold a sound and their own
 * playback state, and channel records, which only pass calls on to a channel. Both own a list of
 * animations, linked through the animations themselves. A fade copies its channel from the record,
 * registers with the frame signal step and is then called with the time until it finishes or is
 * destroyed. Instance methods go to the module stored at construction, and channel records make no
 * module call when the module is null or silent.
 */
#include "Engine/Audio/oSSoundInstance.h"

#include "Engine/Audio/oCSound.h"
#include "Engine/Scheduling/oCSignalScheduleStep.h"

#include <cfloat>
#include <cstring>

// --- animation lists -------------------------------------------------------------

void oSSoundAnimList::DestroyAll()
{
    // Each destruction unlinks the head, so the loop ends after m_uCount steps.
    while (m_pHead != nullptr)
    {
        // Unlinking before the delete keeps the list valid while the animation's destructor runs.
        // Because the list deletes its entries, whatever is linked must have been created with
        // new.
        oISoundAnim* pAnim = m_pHead;
        pAnim->Unlink();
        delete pAnim;
    }
}

// Leaving the old list first keeps an animation in at most one list, so it can't be deleted twice.
// It goes in at the head: linking A and then B gives the order B, A.
void oISoundAnim::LinkInto(oSSoundAnimList& a_rList)
{
    Unlink();
    m_pNext = a_rList.m_pHead;
    m_pPrevious = nullptr;
    if (m_pNext != nullptr)
        m_pNext->m_pPrevious = this;
    a_rList.m_pHead = this;
    ++a_rList.m_uCount;
    m_pList = &a_rList;
}

void oISoundAnim::Unlink()
{
    if (m_pList == nullptr)
        return;
    // No predecessor means this is the head, so the list's own pointer has to move instead. The
    // count and links are reset afterwards, and the null m_pList makes a second Unlink do nothing.
    if (m_pPrevious != nullptr)
        m_pPrevious->m_pNext = m_pNext;
    else
        m_pList->m_pHead = m_pNext;
    if (m_pNext != nullptr)
        m_pNext->m_pPrevious = m_pPrevious;
    --m_pList->m_uCount;
    m_pList = nullptr;
    m_pNext = m_pPrevious = nullptr;
}

void oISoundAnim::Finish()
{
    if (m_pList != nullptr)
        Unlink();
}

// --- fade ------------------------------------------------------------------------

oCFadeSoundAnim::oCFadeSoundAnim(oSSoundChannel& a_rRecord, const oSSoundInstance& a_rInstance, const oSTime& a_rTime)
    : m_fTarget(a_rInstance.m_fVolume), m_fFadeIn(a_rInstance.m_oFades.m_fFadeIn),
      m_fFadeOut(a_rInstance.m_oFades.m_fFadeOut), m_fFadeInEnd(-FLT_MAX), m_fFadeOutStart(FLT_MAX)
{
    // Channel and module are copied, so the record must already have its channel when the fade is
    // created; a later change to the record doesn't reach it.
    m_oChannel = a_rRecord.m_oChannel;
    m_pModule = a_rRecord.m_pModule;
    // With a total time of 10 and a fade-in of 2, the ramp ends at 12. Without a fade-in the end
    // stays at -FLT_MAX.
    if (m_fFadeIn > 0.0f)
        m_fFadeInEnd = a_rTime.m_fTotal + m_fFadeIn;
    if (m_fFadeOut > 0.0f)
    {
        const oCSound* pSound = a_rInstance.GetSound();
        const float fLength = pSound != nullptr ? pSound->GetLength() : 0.0f;
        // With a length of 30, a total time of 10 and a fade-out of 5, the start is 35. A missing
        // sound counts as length 0.
        m_fFadeOutStart = fLength + a_rTime.m_fTotal - m_fFadeOut;
    }
    const bool bIn = m_fFadeIn > 0.0f, bOut = m_fFadeOut > 0.0f;
    // The callback is chosen once, here. With both fades set, the two times decide: at time 10
    // with both fades 2 long, a sound of length 3 gives a fade-out start of 11 before the fade-in
    // end of 12, so they overlap. With neither set, the FLT_MAX defaults lead to FadeInThenOut.
    if (bIn && !bOut)
        m_oCallback = oSCallback::Bind<&oCFadeSoundAnim::FadeInOnly>(this);
    else if (!bIn && bOut)
        m_oCallback = oSCallback::Bind<&oCFadeSoundAnim::FadeOutOnly>(this);
    else if (m_fFadeOutStart >= m_fFadeInEnd)
        m_oCallback = oSCallback::Bind<&oCFadeSoundAnim::FadeInThenOut>(this);
    else
        m_oCallback = oSCallback::Bind<&oCFadeSoundAnim::FadesOverlapping>(this);
    if (oCSignalScheduleStep* pStep = oGetFrameSignalStep())
    {
        // The callback carries this object's address, so it has to leave the step before the
        // object dies. The flag records that there is something to remove.
        pStep->AddCallback(m_oCallback);
        m_bRegistered = true;
    }
    LinkInto(a_rRecord.m_oAnims);
}

// DestroyAll may delete a fade in the middle of its ramp, so the destructor takes the callback off
// the step.
oCFadeSoundAnim::~oCFadeSoundAnim() { Unregister(); }

void oCFadeSoundAnim::Unregister()
{
    if (!m_bRegistered)
        return;
    if (oCSignalScheduleStep* pStep = oGetFrameSignalStep())
        pStep->RemoveCallback(m_oCallback);
    m_bRegistered = false;
}

void oCFadeSoundAnim::Finish()
{
    // Done ramping: off the signal step; the record keeps it (and frees it
    // at its Stop or end), so a finished fade is never left unowned.
    Unregister();
}

void oCFadeSoundAnim::FadeInOnly(const oSTime& a_rTime)
{
    const bool bSilent = m_pModule == nullptr || m_pModule->IsSilent();
    // Past the end the exact target is set once, since the last ramp step usually falls short of
    // it. When silent, no volume is sent but time still counts, so the fade finishes all the same.
    if (a_rTime.m_fTotal > m_fFadeInEnd)
    {
        if (!bSilent)
            m_pModule->SetChannelVolume(m_oChannel, m_fTarget);
        Finish();
        return;
    }
    // With end 12, fade-in 2 and target 0.8, time 11 gives (1 - 1/2) * 0.8 = 0.4. The division
    // relies on m_fFadeIn being above 0, which holds whenever this callback is bound.
    if (!bSilent)
        m_pModule->SetChannelVolume(m_oChannel, (1.0f - (m_fFadeInEnd - a_rTime.m_fTotal) / m_fFadeIn) * m_fTarget);
}

void oCFadeSoundAnim::FadeOutOnly(const oSTime&) {}
void oCFadeSoundAnim::FadeInThenOut(const oSTime&) {}
void oCFadeSoundAnim::FadesOverlapping(const oSTime&) {}

// --- playing sounds --------------------------------------------------------------

oSSoundInstance::oSSoundInstance() : m_pModule(oIAudioModule::GetInstance()) {}

oSSoundInstance::oSSoundInstance(oCSound* a_pSound) : oSSoundInstance() { m_pSound.Assign(a_pSound); }

oSSoundInstance::oSSoundInstance(oCSound* a_pSound, const oSAudioChannel& a_rChannel) : oSSoundInstance(a_pSound)
{
    m_oChannel = a_rChannel;
}

oSSoundInstance::oSSoundInstance(oIAudioModule* a_pModule, oCSound* a_pSound, const oSAudioChannel& a_rChannel)
    : m_pModule(a_pModule), m_oChannel(a_rChannel)
{
    m_pSound.Assign(a_pSound);
}

// Copies only the sound. Module, channel, volume and flags start as in a new instance, so the copy
// doesn't control the other's channel.
oSSoundInstance::oSSoundInstance(const oSSoundInstance& a_rOther) : oSSoundInstance()
{
    m_pSound = a_rOther.m_pSound;
}

oSSoundInstance::~oSSoundInstance()
{
    // The module is told while the instance is still whole, before its animations and sound go.
    if (m_pModule != nullptr)
        m_pModule->DetachInstance(this);
    m_oAnims.DestroyAll();
    m_pSound.Release();
}

// Detaches and drops the sound as the destructor does, but leaves animations, channel and flags in
// place.
void oSSoundInstance::LetGo()
{
    if (m_pModule != nullptr)
        m_pModule->DetachInstance(this);
    m_pSound.Release();
}

oCSound* oSSoundInstance::GetSound() const { return m_pSound.Get(); }

void oSSoundInstance::Play()
{
    if (m_pModule != nullptr)
        m_pModule->PlaySound(this);
    // The flags record the request: PlaySound reports no result, and they change even without a
    // module.
    m_bStopped = false;
    m_bPlaying = true;
}

void oSSoundInstance::SetPaused(bool a_bPaused)
{
    if (m_pModule != nullptr)
        m_pModule->SetInstancePaused(this, a_bPaused);
    m_bPlaying = !a_bPaused;
}

bool oSSoundInstance::Stop()
{
    // Without a channel this counts as success and changes nothing, so the sound stays assigned.
    if (m_oChannel.IsNull())
        return true;
    // The module must be called before the channel is cleared, because it gets the channel through
    // this instance. The state below is reset even if the module answers false. The sound is
    // dropped too, so assign one again before the next Play.
    const bool bResult = m_pModule != nullptr && m_pModule->StopInstance(this);
    m_oChannel = oSAudioChannel();
    m_pSound.Release();
    m_bStopped = true;
    m_bPlaying = false;
    return bResult;
}

bool oSSoundInstance::SetVolume(float a_fVolume)
{
    // The volume is stored only once the module accepts it, so a refused call or one without a
    // channel leaves m_fVolume unchanged. SetFrequency follows the same rule.
    if (m_oChannel.IsNull() || m_pModule == nullptr || !m_pModule->SetInstanceVolume(this, a_fVolume))
        return false;
    m_fVolume = a_fVolume;
    return true;
}

bool oSSoundInstance::SetFrequency(float a_fRatio)
{
    if (m_oChannel.IsNull() || m_pModule == nullptr || !m_pModule->SetInstanceFrequency(this, a_fRatio))
        return false;
    m_fFrequencyRatio = a_fRatio;
    return true;
}

// Only stores the values; a channel already playing isn't told.
void oSSoundInstance::SetSound(oCSound* a_pSound, float a_fVolume)
{
    m_pSound.Assign(a_pSound);
    m_fVolume = a_fVolume;
}

void oSSound3dInstance::Setup3d(float a_fVolume, float a_fMinDistance, oCSound* a_pSound, float a_fMaxDistance,
                                const oCVec3& a_rPosition)
{
    m_fVolume = a_fVolume;
    m_fMinDistance = a_fMinDistance;
    m_pSound.Assign(a_pSound);
    m_fMaxDistance = a_fMaxDistance;
    m_v3Position = a_rPosition;
    m_v3Velocity = oCVec3();
}

void oSSound3dInstance::SetDistances(float a_fMin, float a_fMax)
{
    // Unlike the volume, distances are kept even without a channel, so they can be set before
    // Play3d. SetPosition works the same way.
    m_fMinDistance = a_fMin;
    m_fMaxDistance = a_fMax;
    if (!m_oChannel.IsNull() && m_pModule != nullptr)
        m_pModule->SetInstanceDistances(this, a_fMin, a_fMax);
}

void oSSound3dInstance::SetPosition(const oCVec3& a_rPosition)
{
    m_v3Position = a_rPosition;
    if (!m_oChannel.IsNull() && m_pModule != nullptr)
        m_pModule->SetInstancePosition(this, a_rPosition);
}

void oSSound3dInstance::Play3d()
{
    if (m_pModule != nullptr)
        m_pModule->PlaySound3d(this);
    m_bStopped = false;
    m_bPlaying = true;
}

// --- channel records -------------------------------------------------------------

namespace
{
bool oSoundChannelSkips(const oIAudioModule* a_pModule) { return a_pModule == nullptr || a_pModule->IsSilent(); }
} // namespace

void oSSoundChannel::Play(oSSoundInstance* a_pInstance)
{
    // The module comes from the instance, not from this record; the singleton steps in when the
    // instance is null or has no module.
    oIAudioModule* pModule = a_pInstance != nullptr && a_pInstance->m_pModule != nullptr ? a_pInstance->m_pModule
                                                                                          : oIAudioModule::GetInstance();
    if (!oSoundChannelSkips(pModule))
        pModule->PlaySoundChannel(a_pInstance, this);
}

void oSSoundChannel::SetVolume(float a_fVolume)
{
    if (!oSoundChannelSkips(m_pModule))
        m_pModule->SetChannelVolume(m_oChannel, a_fVolume);
}

void oSSoundChannel::SetPaused(bool a_bPaused)
{
    if (!oSoundChannelSkips(m_pModule))
        m_pModule->SetChannelPaused(m_oChannel, a_bPaused);
}

void oSSoundChannel::Stop()
{
    if (oSoundChannelSkips(m_pModule))
        return;
    // Fades go first, so none of them sends a volume to the channel after it has stopped.
    m_oAnims.DestroyAll();
    m_pModule->StopChannel(m_oChannel);
}
