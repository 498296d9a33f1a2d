/*
 * Keeps the medal table in step with storage and with each finished run. Serialize walks the table
 * through the serializer, and HasValidMedals can then judge the values it read, since the walk
 * does no range check of its own. RecordSteleResult turns a run into a medal, stores it, then
 * rescans the chapters to decide which unlocks to report.
 */
#include "Game/World/oCQ1StelesProgression.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1StelesProgression, oCQ1StelesProgression::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCQ1StelesProgression::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 Steles Progressions");
    a_pClass->SetVersion(1, 0);
}

bool oCQ1StelesProgression::Serialize(oISerializer& a_rSerializer)
{
    // The values carry no names, so their position is their only identity: changing this order or
    // either table size changes how stored data is read.
    for (std::uint32_t uLevel = 0; uLevel < LevelCount; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < StelesPerLevel; ++uStele)
            if (!a_rSerializer.SerializeUInt32(&m_aauMedals[uLevel][uStele], nullptr))
                return false;
    return true;
}

void oCQ1StelesProgression::CopyResultsFrom(const oCQ1StelesProgression& a_rOther)
{
    for (std::uint32_t uLevel = 0; uLevel < LevelCount; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < StelesPerLevel; ++uStele)
            m_aauMedals[uLevel][uStele] = a_rOther.m_aauMedals[uLevel][uStele];
}

bool oCQ1StelesProgression::HasValidMedals() const
{
    // Medals are unsigned, so the upper bound is the only one to test.
    for (const auto& rauRow : m_aauMedals)
        for (std::uint32_t uMedal : rauRow)
            if (uMedal > Gold)
                return false;
    return true;
}

bool oCQ1StelesProgression::RecordSteleResult(std::uint32_t a_uLevel, const oSSteleRun& a_rRun,
                                              std::uint32_t (*a_pfnTimeAttackColumn)(std::uint32_t a_uLevel),
                                              void (*a_pfnUnlock)(std::int32_t a_iAchievement))
{
    if (!IsInTable(a_uLevel, a_rRun.m_uStele))
        return false;
    std::uint32_t uMedal = NoMedal;
    // Limits are tried from gold down and include their own value: with limits 30, 40 and 50, a
    // time of 40 gives silver and 51 gives none.
    if (a_rRun.m_fTime != NotCompleted)
    {
        if (a_rRun.m_fTime <= a_rRun.m_fGoldLimit)
            uMedal = Gold;
        else if (a_rRun.m_fTime <= a_rRun.m_fSilverLimit)
            uMedal = Silver;
        else if (a_rRun.m_fTime <= a_rRun.m_fBronzeLimit)
            uMedal = Bronze;
    }
    // Stored before the scan, so the run just made counts towards the unlocks below.
    m_aauMedals[a_uLevel][a_rRun.m_uStele] = uMedal;

    constexpr std::uint32_t FirstChapter = 1, LastChapter = 6;
    bool bAllGold = true, bCourse = true, bTimeAttack = true;
    for (std::uint32_t uLevel = FirstChapter; uLevel <= LastChapter; ++uLevel)
    {
        const std::uint32_t uTimeAttack = a_pfnTimeAttackColumn ? a_pfnTimeAttackColumn(uLevel) : StelesPerLevel;
        for (std::uint32_t uStele = 0; uStele < StelesPerLevel; ++uStele)
        {
            // The last chapter has two steles.
            if (uLevel == LastChapter && uStele == 2)
                continue;
            // A bronze or silver spoils only the all-gold flag; an empty stele also clears the
            // flag of its own kind, course or time attack.
            const std::uint32_t uLevelMedal = m_aauMedals[uLevel][uStele];
            bAllGold = bAllGold && uLevelMedal == Gold;
            if (uLevelMedal != NoMedal)
                continue;
            if (uStele == uTimeAttack)
                bTimeAttack = false;
            else
                bCourse = false;
        }
    }
    if (!a_pfnUnlock)
        return true;
    // Nothing here remembers earlier unlocks, so a_pfnUnlock is called again for each recorded run
    // while a condition holds.
    if (bAllGold)
        a_pfnUnlock(GoldAllAchievement);
    if (bCourse)
        a_pfnUnlock(CourseAllAchievement);
    if (bTimeAttack)
        a_pfnUnlock(TimeAttackAllAchievement);
    if (bCourse && bTimeAttack)
        a_pfnUnlock(ChallengeAllAchievement);
    return true;
}
