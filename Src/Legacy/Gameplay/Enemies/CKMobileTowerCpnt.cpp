/*
 * Registers the component under 6, 26 and loads its tuning from a level record: the enemy part
 * first, then a mix of floats and single bytes read strictly in file order. Other kinds return 1
 * with nothing read.
 */
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"

namespace
{
const CKTClassRegistration<CKMobileTowerCpnt> s_oMobileTowerCpnt(6, 26);
} // namespace

int CKMobileTowerCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!LoadEnemyPart(a_pFile))
        return 0;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    std::uint8_t u8Threshold = 0;
    float afTuning[14] = {};
    std::uint8_t au8Bytes[5] = {};
    std::uint8_t au8Codes[4] = {};
    if (!oFields.Values(&u8Threshold, 1, 1) || !oFields.Values(afTuning, 4, 14) ||
        !oFields.Values(&m_u8Volleys, 1, 1) || !oFields.Values(&m_fVolleyPause, 4, 1) ||
        !oFields.Values(au8Bytes, 1, 5) || !oFields.Values(&m_fSpinRate, 4, 1) || !oFields.Values(au8Codes, 1, 4))
        return 0;
    // A threshold above the limit fails the whole load, before it or the values held in locals
    // reach the members.
    if (u8Threshold > MaxSideThreshold)
        return 0;
    m_u8SideThreshold = u8Threshold;
    // Listed in file order, as position alone pairs value and member: afTuning[9] goes to
    // m_fRaiseAngle. Swapping two entries would swap their values unnoticed.
    float* apTuning[14] = {&m_fShockRadius, &m_fShockGrowth, &m_fRingLength, &m_fRingSpeed, &m_fRingHeight,
                           &m_fTurnRate,    &m_fRaiseSpeed,  &m_fLowerSpeed, &m_fArmAccel,  &m_fRaiseAngle,
                           &m_fLowerAngle,  &m_fLowerHold,   &m_fArmEndReach, &m_fBodyReach};
    for (int i = 0; i < 14; ++i)
        *apTuning[i] = afTuning[i];
    m_u8DebrisCount = au8Bytes[0];
    m_u8HeavyDamage = au8Bytes[1];
    m_u8KillThreshold = au8Bytes[2];
    m_u8StrongDamage = au8Bytes[3];
    m_u8TowerFlags = au8Bytes[4];
    // Of the four code bytes, the first three belong to the pieces and the last to the side.
    for (int i = 0; i < 3; ++i)
        m_au8PieceCodes[i] = au8Codes[i];
    m_u8SideCode = au8Codes[3];
    return 1;
}
