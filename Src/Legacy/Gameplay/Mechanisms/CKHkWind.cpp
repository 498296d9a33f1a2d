/*
 * Runs a wind zone as a small state machine whose mode sits in the low bits of m_u32Flags.
 * UpdateBy advances the timer, fades the two sounds and moves to the next mode, while OnMessage
 * can force a mode at any moment; both change it through SetMode, which also sets the fog targets
 * and restarts the timer. In the gust modes BlowOnTorch finds the heroes' torch inside the box and
 * applies the wind to it. Activate starts the loops that UpdateBy then fades, and Deactivate stops
 * them.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkWind.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkWind> s_oWindRegistration(2, CKHkWind::ClassId);

enum : std::uint32_t
{
    WindSoundA = 0,
    WindSoundB = 1,
};

void WindTarget(INodeFx* a_pFx, bool a_bFull)
{
    // An effect that is null or no fog box is skipped. Only the target and rate are set here; the
    // current intensity is not written.
    if (auto* pFog = dynamic_cast<CFogBoxNodeFx*>(a_pFx))
    {
        pFog->m_fTargetIntensity = a_bFull ? pFog->m_fMaxIntensity : 0.0f;
        pFog->m_fIntensitySpeed = 1.0f;
    }
}
} // namespace

bool CKHkWind::HasFogBox() const
{
    return dynamic_cast<const CFogBoxNodeFx*>(m_pEffectA) || dynamic_cast<const CFogBoxNodeFx*>(m_pEffectB);
}

bool CKHkWind::HasParticles() const
{
    return dynamic_cast<const CParticlesNodeFx*>(m_pEffectA) || dynamic_cast<const CParticlesNodeFx*>(m_pEffectB);
}

void CKHkWind::SetMode(int a_iMode)
{
    // Leaving this early also keeps the timer as it was, not just the mode.
    if (HasParticles())
        return;
    WindTarget(m_pEffectA, a_iMode == ModeGustA);
    WindTarget(m_pEffectB, a_iMode == ModeGustB || a_iMode == ModeGustBHeld);
    // Each mode counts from zero, so time run past the end of the previous mode is dropped.
    m_fTimer = 0.0f;
    // The mask keeps the start mode and the put-out bit, which share this word with the current
    // mode.
    m_u32Flags = (m_u32Flags & ~ModeMask) | (std::uint32_t(a_iMode) & ModeMask);
}

int CKHkWind::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    switch (a_iMessage & 0xFFFF)
    {
    case 0x5196:
        SetMode(ModeGustBHeld);
        return 0;
    case 0x5197:
        SetMode(ModeSilent);
        return 0;
    case 0x5198:
        SetMode(ModeCalm);
        return 0;
    case 0x5199:
        SetMode(ModeGustA);
        return 0;
    case 0x519A:
        SetMode(ModeGustB);
        return 0;
    default:
        return 1;
    }
}

int CKHkWind::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    if (a_iKind == KSaveLevel && m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    return 1;
}

int CKHkWind::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pEffectA);
    KWriteObjectRef(a_pFile, m_pEffectB);
    // Load reads these seven floats back by index, so the order must stay the same in both
    // methods.
    const float afValues[7] = {m_fStartTime, m_fCalmTime, m_fGustATime, m_fGustBTime, m_vWind.x, m_vWind.y, m_vWind.z};
    a_pFile->WriteValues(afValues, 4, 7);
    const std::uint16_t auSpare[2] = {m_u16Spare1, m_u16Spare2};
    a_pFile->WriteValues(auSpare, 2, 2);
    return 1;
}

int CKHkWind::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[7] = {};
    std::uint16_t auSpare[2] = {};
    // Seven floats make 28 bytes and two words make 4. The numbers go into locals first, so a
    // short read fails before any time, wind or spare field changes.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pEffectA, INodeFx::ClassWord) || !KReadKindRef(a_pFile, m_pEffectB, INodeFx::ClassWord)
        || a_pFile->ReadValues(afValues, 4, 7) != 28 || a_pFile->ReadValues(auSpare, 2, 2) != 4)
        return 0;
    m_fStartTime = afValues[0];
    m_fCalmTime = afValues[1];
    m_fGustATime = afValues[2];
    m_fGustBTime = afValues[3];
    m_vWind = {afValues[4], afValues[5], afValues[6]};
    m_u16Spare1 = auSpare[0];
    m_u16Spare2 = auSpare[1];
    // Copies bits 3-5 down into bits 0-2. Flags of 0x48 hold start mode 1, so they become 0x49:
    // ModeGustA, with bit 6 untouched.
    m_u32Flags = (m_u32Flags & ~ModeMask) | ((m_u32Flags & StartMask) >> StartShift);
    return 1;
}

CKHkTorch* CKHkWind::BlowOnTorch()
{
    CKHkTorch* pTorch = CKHkTorch::HeldByHeroes();
    if (!pTorch || !KMecaInsideBox(dynamic_cast<const IKBoundingBox*>(m_pNode), KMecaNodePosition(pTorch->m_pNode)))
        return nullptr;
    if (CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
        pCpnt->SetFlameWind(m_vWind);
    // The flag is set even when no Torvik component was found to take the wind.
    pTorch->m_u8Flags = std::uint8_t(pTorch->m_u8Flags | CKHkTorch::FlagSmokeArm);
    return pTorch;
}

void CKHkWind::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkWind::UpdateBy(float a_fDt)
{
    if (!HasFogBox())
        return;
    switch (GetMode())
    {
    case ModeCalm:
        // The sum is tested before it is stored. With a calm time of 2.0, a timer at 1.95 and a
        // frame of 0.1, 2.05 ends the calm, and this frame fades no sound.
        if (m_fTimer + a_fDt >= m_fCalmTime)
        {
            SetMode(ModeGustA);
            return;
        }
        m_fTimer += a_fDt;
        KMecaFadeSound(m_pSounds, WindSoundA, 0.0f, a_fDt);
        KMecaFadeSound(m_pSounds, WindSoundB, 0.0f, a_fDt);
        return;
    case ModeSilent:
        KMecaFadeSound(m_pSounds, WindSoundA, 0.0f, a_fDt);
        KMecaFadeSound(m_pSounds, WindSoundB, 0.0f, a_fDt);
        return;
    case ModeGustA:
        KMecaFadeSound(m_pSounds, WindSoundA, 1.0f, a_fDt);
        KMecaFadeSound(m_pSounds, WindSoundB, 0.0f, a_fDt);
        m_fTimer += a_fDt;
        // The frame that ends wind A hands over to wind B without blowing on the torch; wind B
        // acts from the next update.
        if (m_fTimer >= m_fGustATime)
            SetMode(ModeGustB);
        else
            BlowOnTorch();
        return;
    case ModeGustB:
        if (m_fTimer + a_fDt >= m_fGustBTime)
        {
            SetMode(ModeCalm);
            return;
        }
        m_fTimer += a_fDt;
        // Timed wind B shares the body of the held mode. The held mode skips the timer above, so
        // it lasts until something else sets another mode.
        [[fallthrough]];
    case ModeGustBHeld:
        KMecaFadeSound(m_pSounds, WindSoundA, 0.0f, a_fDt);
        KMecaFadeSound(m_pSounds, WindSoundB, 1.0f, a_fDt);
        // BlowOnTorch is called for its effect on the smoke as well as its result, so an unlit
        // torch still takes the wind but is not put out again.
        if (CKHkTorch* pTorch = BlowOnTorch())
            if (pTorch->GetFlameLevel() != 0)
                pTorch->PutOut((m_u32Flags & FlagPutOutType0) ? 0 : 1);
        return;
    default:
        return;
    }
}

void CKHkWind::OnStart()
{
    if (HasFogBox())
        KMecaShowNode(m_pNode, false);
}

void CKHkWind::Activate()
{
    const KV3d vAt = KMecaNodePosition(m_pNode);
    KMecaPlayLoop(m_pSounds, WindSoundA, &vAt, nullptr, 1.0f);
    KMecaPlayLoop(m_pSounds, WindSoundB, &vAt, nullptr, 1.0f);
    // Setting the same mode again gives the fog boxes their targets. It also zeroes the timer, so
    // the start time has to be stored after it: with a calm time of 5 and a start time of 3, the
    // first calm lasts 2 seconds.
    SetMode(GetMode());
    m_fTimer = m_fStartTime;
    KMecaShowNode(m_pNode, true);
}

void CKHkWind::Deactivate()
{
    // Mode and timer are left alone; a later Activate keeps the mode but puts the timer back to
    // the start time.
    KMecaStopSound(m_pSounds, WindSoundA);
    KMecaStopSound(m_pSounds, WindSoundB);
    KMecaShowNode(m_pNode, false);
}
