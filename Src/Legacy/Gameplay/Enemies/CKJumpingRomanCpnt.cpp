/*
 * Registers the component under 6, 12 and loads its tuning from a level record, after the squad
 * seizable part that precedes it in the file. Any other kind succeeds without reading.
 */
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"

namespace
{
const CKTClassRegistration<CKJumpingRomanCpnt> s_oJumpingRomanCpnt(6, 12);
} // namespace

int CKJumpingRomanCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!LoadSquadSeizablePart(a_pFile))
        return 0;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    float afOffset[3] = {};
    float afSpare[SpareCount] = {};
    float afTail[8] = {};
    if (!oFields.Values(&m_fStrikeRadius, 4, 1) || !oFields.Values(&m_u32StrikeBone, 4, 1) ||
        !oFields.Values(afOffset, 4, 3) || !oFields.Values(afSpare, 4, SpareCount) ||
        !oFields.Values(afTail, 4, 8))
        return 0;
    m_v3StrikeOffset = {afOffset[0], afOffset[1], afOffset[2]};
    // Entry i names the member slot for the i-th float of the file: the third one read (i = 2)
    // lands in slot 3 and the fourth in slot 2, the rest keep their place.
    static constexpr int aOrder[SpareCount] = {0, 1, 3, 2, 4, 5, 6, 7};
    for (int i = 0; i < SpareCount; ++i)
        m_afJumpSpare[aOrder[i]] = afSpare[i];
    m_fLeapRange = afTail[0];
    m_fRetreatRange = afTail[1];
    m_fLeapHeight = afTail[2];
    m_fLeapSpeed = afTail[3];
    m_fHiddenTime = afTail[4];
    m_fLandPause = afTail[5];
    m_fLandScatter = afTail[6];
    m_fEngageRange = afTail[7];
    return 1;
}
