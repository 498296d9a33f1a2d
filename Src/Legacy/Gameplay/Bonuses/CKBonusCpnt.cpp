/*
 * Reads the tuning of two bonus kinds from the level file and, for one of them, turns total time
 * into a shared matrix. Both Load methods check the record size and take the common head through
 * LoadHead before their own floats, so the order of reads is the file layout. CKBonusCpnt must be
 * loaded before its animation calls have any effect, since Load sets the matrix pointer they write
 * through.
 */
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKBonusCpnt> s_oBonusCpntRegistration(IKComponent::Category, CKBonusCpnt::ClassId);
const CKTClassRegistration<CKWildBoarCpnt> s_oWildBoarCpntRegistration(IKComponent::Category, CKWildBoarCpnt::ClassId);

constexpr float BonusTwoPi = 6.2831855f;

// Floor, unlike truncation, keeps negative input on the same cycle: -0.25 gives 0.75.
float BonusFraction(float a_fValue)
{
    return a_fValue - std::floor(a_fValue);
}
} // namespace

int IKBonusCpnt::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    KRegisterForSave(this);
    if (a_iKind == KSaveLevel && m_pSounds)
        m_pSounds->DeclareSave(KSaveLevel);
    return 1;
}

bool IKBonusCpnt::LoadHead(IKFile* a_pFile)
{
    // The chain fixes the read order and stops at the first failure, leaving fields already read
    // overwritten.
    return KReadValue(a_pFile, m_fAttractRange) && KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
           && KReadValue(a_pFile, m_fLifetime);
}

int CKBonusCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize) || !LoadHead(a_pFile))
        return 0;
    float afValues[11];
    // Eleven 4-byte values make 44 bytes; with the 12-byte head and the mode byte that is
    // RecordSize, 57.
    if (a_pFile->ReadValues(afValues, 4, 11) != 44 || !KReadValue(a_pFile, m_u8CollectMode))
        return 0;
    m_fSpinFreq = afValues[0];
    m_fBaseHeight = afValues[1];
    m_fBobAmp = afValues[2];
    m_fBobFreq = afValues[3];
    m_fJumpSpeed = afValues[4];
    m_fAttractAccel = afValues[5];
    m_fAttractSmoothing = afValues[6];
    m_fAttractLaunch = afValues[7];
    m_fBonusSpare = afValues[8];
    m_fScale = afValues[9];
    m_fRestHeight = afValues[10];
    GfxMatrixSetIdentity(&m_oAnimMatrix);
    // Points into this object, so Clear only drops the pointer and nothing is freed.
    m_pAnimMatrix = &m_oAnimMatrix;
    return 1;
}

void CKBonusCpnt::UpdateAnimation(IKTime* a_pTime)
{
    const CKTime* pTime = KCastRef<const CKTime>(a_pTime);
    UpdateAnimationAt(pTime ? pTime->GetTotal() : 0.0f);
}

void CKBonusCpnt::UpdateAnimationAt(float a_fTotalTime)
{
    if (!m_pAnimMatrix)
        return;
    // Whole turns are dropped to keep the angle small: 0.5 turns per second at 3 s gives 1.5, so
    // half a turn.
    const float a = BonusFraction(m_fSpinFreq * a_fTotalTime) * BonusTwoPi;
    const float c = std::cos(a) * m_fScale;
    const float s = std::sin(a) * m_fScale;
    GfxMatrix& r = *m_pAnimMatrix;
    r.m_vRight = {c, 0.0f, -s};
    r.m_vUp = {0.0f, m_fScale, 0.0f};
    r.m_vAt = {s, 0.0f, c};
    r.m_vPos = {0.0f, std::sin(BonusFraction(m_fBobFreq * a_fTotalTime) * BonusTwoPi) * m_fBobAmp + m_fBaseHeight,
                0.0f};
    // With scale and translation written, type flags describing an identity would be wrong.
    r.m_uFlags &= ~GfxMatrixTypeMask;
}

int CKWildBoarCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[3];
    // The three fields change only after the size, the head and all 12 bytes succeed.
    if (!KRecordHolds(a_pFile, RecordSize) || !LoadHead(a_pFile) || a_pFile->ReadValues(afValues, 4, 3) != 12)
        return 0;
    m_fRunSpeed = afValues[0];
    m_fRunTime = afValues[1];
    m_fVolumeOffTime = afValues[2];
    return 1;
}
