/*
 * Builds the strike and pickup entries for a sound dictionary, and the sound lists (9, 4) that
 * name those entries by reference. The two halves meet only in the reference constants, so a list
 * needs its entry in the level's dictionary.
 */
#include "Tools/LegacyRecords/oLegacySampleActionSounds.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

namespace
{
// Gives every entry the same sound, so indices 0 to a_uCount - 1 are interchangeable.
std::uint32_t AddActionSoundList(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uSound, std::size_t a_uCount)
{
    std::vector<oSLegacySoundObjectRecord> v(a_uCount);
    for (oSLegacySoundObjectRecord& o : v)
        o.m_uRef = a_uSound;
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(v));
}
} // namespace

std::vector<oSLegacySoundEntryRecord> oLegacySampleActionSoundEntries()
{
    oSLegacySoundEntryRecord oStrike, oPickup;
    oStrike.m_uRef = oLegacySampleStrikeSound;
    oStrike.m_sName = oLegacySampleStrikeSoundName;
    oPickup.m_uRef = oLegacySamplePickupSound;
    oPickup.m_sName = oLegacySamplePickupSoundName;
    // Goes through pointers so the range lands in both locals before they are copied into the
    // result.
    for (oSLegacySoundEntryRecord* p : {&oStrike, &oPickup})
    {
        p->m_afRange[0] = 1.0f;
        p->m_afRange[1] = 200.0f;
    }
    return {oStrike, oPickup};
}

std::uint32_t oLegacyAddSampleHeroSounds(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    return AddActionSoundList(a_rLevel, oLegacySampleStrikeSound, 3);
}

std::uint32_t oLegacyAddSamplePickupSounds(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    return AddActionSoundList(a_rLevel, oLegacySamplePickupSound, 1);
}
