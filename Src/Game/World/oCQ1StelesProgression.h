#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// The medals of the parkour steles: for each legacy level (row 0 "Intro", 1
// to 6 the chapters, 7 "Map", 8 "Epilogue") the medal won at each of its
// three steles (0 none, 1 bronze, 2 silver, 3 gold). The game scene owns the
// running game's; every save slot keeps a copy.
class oCQ1StelesProgression : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1StelesProgression);

public:
    static constexpr std::uint32_t ClassId = 0x1349B90D;
    static constexpr std::uint32_t LevelCount = 9;
    static constexpr std::uint32_t StelesPerLevel = 3;
    static constexpr std::uint32_t NoMedal = 0, Bronze = 1, Silver = 2, Gold = 3;
    // The time of a stele run that was not completed.
    static constexpr float NotCompleted = -1.0f;
    // The achievements the medals unlock, by their index in the player
    // profile's progression.
    static constexpr std::int32_t CourseAllAchievement = 15, TimeAttackAllAchievement = 17, GoldAllAchievement = 18,
                                  ChallengeAllAchievement = 24;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The 27 medals as unnamed u32 values, row by row, as stored (a save
    // slot's check refuses a medal above gold). A failed value stops the
    // walk; those read before it keep their new contents.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Copies the 27 medals of another progression; nothing else changes.
    void CopyResultsFrom(const oCQ1StelesProgression& a_rOther);

    static bool IsInTable(std::uint32_t a_uLevel, std::uint32_t a_uStele)
    {
        return a_uLevel < LevelCount && a_uStele < StelesPerLevel;
    }
    // 0 outside the table.
    std::uint32_t GetMedal(std::uint32_t a_uLevel, std::uint32_t a_uStele) const
    {
        return IsInTable(a_uLevel, a_uStele) ? m_aauMedals[a_uLevel][a_uStele] : NoMedal;
    }
    // A stele outside the table is ignored (false); a medal above gold is
    // stored as none.
    bool SetMedal(std::uint32_t a_uLevel, std::uint32_t a_uStele, std::uint32_t a_uMedal)
    {
        if (!IsInTable(a_uLevel, a_uStele))
            return false;
        m_aauMedals[a_uLevel][a_uStele] = a_uMedal <= Gold ? a_uMedal : NoMedal;
        return true;
    }
    // Whether every medal is at most gold (a slot's check).
    bool HasValidMedals() const;

    // The result of one stele run of a level: its column, the time achieved
    // (NotCompleted when the run was not completed) and the time limits of
    // gold, silver and bronze.
    struct oSSteleRun
    {
        std::uint32_t m_uStele = 0;
        float m_fTime = NotCompleted;
        float m_fGoldLimit = 0.0f;
        float m_fSilverLimit = 0.0f;
        float m_fBronzeLimit = 0.0f;
    };
    // The medal of the run replaces the level's stored one (a worse result
    // lowers it): none when not completed, else gold, silver or bronze for
    // a time within that limit, else none. Then the chapters' medals (levels
    // 1 to 6, three steles each but two in level 6) are judged: every one
    // gold unlocks "ACH_GOLD_ALL"; every course stele won "ACH_COURSE_ALL";
    // every time-attack stele won (the column a_pfnTimeAttackColumn gives
    // for the level) "ACH_TIME_ATTACK_ALL"; both "ACH_CHALLENGE_ALL". The
    // unlocks go through a_pfnUnlock (null: none). A level or stele
    // outside the table records nothing (false).
    bool RecordSteleResult(std::uint32_t a_uLevel, const oSSteleRun& a_rRun,
                           std::uint32_t (*a_pfnTimeAttackColumn)(std::uint32_t a_uLevel),
                           void (*a_pfnUnlock)(std::int32_t a_iAchievement));

private:
    std::uint32_t m_aauMedals[LevelCount][StelesPerLevel] = {};
};
