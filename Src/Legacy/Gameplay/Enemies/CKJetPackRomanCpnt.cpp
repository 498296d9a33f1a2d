/*
 * Registers the component under 6, 23 and fills its tuning from a level record. Load reads the
 * enemy part first, since the jet-pack fields follow it in the file, then gathers them in locals
 * and assigns the members only once every read has succeeded.
 */
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"

namespace
{
const CKTClassRegistration<CKJetPackRomanCpnt> s_oJetPackRomanCpnt(6, 23);
} // namespace

int CKJetPackRomanCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    // Other kinds read nothing and still count as success.
    if (a_iKind != KSaveLevel)
        return 1;
    if (!LoadEnemyPart(a_pFile))
        return 0;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    // The single bytes split the floats into groups, so the reads must keep this order: 44 + 2 + 4
    // + 1 + 32 = 83 bytes, which is RecordSize.
    float afHead[11] = {};
    std::uint8_t au8Douse[2] = {};
    float fFlame = 0.0f;
    std::uint8_t u8FlameCount = 0;
    float afTail[8] = {};
    if (!oFields.Values(afHead, 4, 11) || !oFields.Values(au8Douse, 1, 2) || !oFields.Values(&fFlame, 4, 1) ||
        !oFields.Values(&u8FlameCount, 1, 1) || !oFields.Values(afTail, 4, 8))
        return 0;
    m_fWanderSpeed = afHead[0];
    m_fFlightSpeed = afHead[1];
    m_fRiseSpeed = afHead[2];
    m_fTumbleSpeed = afHead[3];
    m_fAttackTurnRate = afHead[4];
    m_fFastTurnRate = afHead[5];
    m_fCeilingFraction = afHead[6];
    m_fTumbleTime = afHead[7];
    m_fHearthWait = afHead[8];
    m_afStored[0] = afHead[9];
    m_afStored[1] = afHead[10];
    m_u8DouseNear = au8Douse[0];
    m_u8DouseFar = au8Douse[1];
    m_fFlameStrength = fFlame;
    m_u8FlameCount = u8FlameCount;
    m_fHearthHeight = afTail[0];
    m_fAttackHeight = afTail[1];
    m_fAttackLead = afTail[2];
    m_fFastTurnTime = afTail[3];
    m_fAttackRunTime = afTail[4];
    m_fShotSpeed = afTail[5];
    m_fShotRange = afTail[6];
    m_fShotCooldown = afTail[7];
    return 1;
}
