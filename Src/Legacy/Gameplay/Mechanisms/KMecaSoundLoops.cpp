/*
 * Starts, stops, fades and queries looping entries of a mechanism's sound list. The functions keep
 * no state of their own: each looks its entry up again by list and index, while the attachment,
 * position, flags and volume live in the shared sound object. A loop is placed or attached before
 * it goes to the sound manager, which is fetched anew for the call and may be absent. Fading works
 * out one step and passes it to the volume setter.
 */
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <string>

namespace
{
CKSoundManager* LoopSoundModule()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}
} // namespace

void KMecaPlayLoop(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, const KV3d* a_pPosition,
                   IKBaseClass* a_pAttached, float a_fPitch)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr;
    if (!pSound)
        return;
    if (KIsCallRecording())
        KRecordCall("Loop(" + std::to_string(a_uIndex) + ")");
    // The attached object wins over a position; with neither, the entry keeps the place it had.
    // The attachment is a bare pointer, so the object must outlive it or be unbound first.
    if (a_pAttached)
    {
        pSound->m_pAttached = a_pAttached;
        pSound->m_uFlags |= CSSoundObject::FlagAttached;
    }
    else if (a_pPosition)
    {
        pSound->m_afPosition[0] = a_pPosition->x;
        pSound->m_afPosition[1] = a_pPosition->y;
        pSound->m_afPosition[2] = a_pPosition->z;
        pSound->m_uFlags &= ~CSSoundObject::FlagAttached;
    }
    if (CKSoundManager* pManager = LoopSoundModule())
        pManager->PlaySound(pSound, true, 0.0f, false, a_fPitch);
}

void KMecaStopSound(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr;
    if (!pSound)
        return;
    if (KIsCallRecording())
        KRecordCall("StopSound(" + std::to_string(a_uIndex) + ")");
    if (CKSoundManager* pManager = LoopSoundModule())
        pManager->StopSound(pSound);
}

bool KMecaSoundPlaying(const CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex)
{
    const CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr;
    return pSound && pSound->IsPlaying();
}

void KMecaFadeSound(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, float a_fTarget, float a_fStep)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr;
    if (!pSound)
        return;
    const float fNow = pSound->m_fVolume;
    // Clamping prevents overshoot: with target 1.0 and step 0.3, a volume of 0.5 becomes 0.8 and
    // then 1.0. A negative step would move the volume away from the target.
    const float fVolume = fNow < a_fTarget   ? (fNow + a_fStep < a_fTarget ? fNow + a_fStep : a_fTarget)
                          : fNow > a_fTarget ? (fNow - a_fStep > a_fTarget ? fNow - a_fStep : a_fTarget)
                                             : fNow;
    KMecaSetSoundVolume(a_pSounds, a_uIndex, fVolume);
}

void KMecaSetSoundVolume(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, float a_fVolume)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr;
    if (!pSound)
        return;
    if (CKSoundManager* pManager = LoopSoundModule())
        pManager->SetVolume(pSound, a_fVolume);
    else
        pSound->m_fVolume = a_fVolume;
}
