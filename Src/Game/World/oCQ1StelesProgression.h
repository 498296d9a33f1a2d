#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// The stele results of a run: for each legacy level (row 0 "Intro", 1 to 6
// the chapters, 7 "Map", 8 "Epilogue") the medal rank reached at each of its
// three steles (0 no medal, 1 to 3 the rank, 3 the best). The game scene owns
// the running game's; every save slot keeps a copy.
class oCQ1StelesProgression : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1StelesProgression);

public:
    static constexpr std::uint32_t ClassId = 0x1349B90D;
    static constexpr std::uint32_t LevelCount = 9;
    static constexpr std::uint32_t StelesPerLevel = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The 27 results as unnamed 32-bit integers, row by row; a stored rank
    // outside 0 to 3 reads 0. A failed value stops the walk; those read
    // before it keep their new contents.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Copies the 27 results of another progression (a save slot's copy of
    // the running game's); nothing else of either object changes.
    void CopyResultsFrom(const oCQ1StelesProgression& a_rOther);

    static constexpr std::int32_t BestRank = 3;

    // A rank from 0 to 3: another reads 0 (a damaged save).
    static std::int32_t ValidRank(std::int32_t a_iRank) { return a_iRank >= 0 && a_iRank <= BestRank ? a_iRank : 0; }
    static bool IsInTable(std::uint32_t a_uLevel, std::uint32_t a_uStele)
    {
        return a_uLevel < LevelCount && a_uStele < StelesPerLevel;
    }
    // 0 outside the table.
    std::int32_t GetResult(std::uint32_t a_uLevel, std::uint32_t a_uStele) const
    {
        return IsInTable(a_uLevel, a_uStele) ? m_aaiResults[a_uLevel][a_uStele] : 0;
    }
    // A stele outside the table is refused (false, nothing changes); a rank
    // outside 0 to 3 is stored as 0.
    bool SetResult(std::uint32_t a_uLevel, std::uint32_t a_uStele, std::int32_t a_iRank)
    {
        if (!IsInTable(a_uLevel, a_uStele))
            return false;
        m_aaiResults[a_uLevel][a_uStele] = ValidRank(a_iRank);
        return true;
    }

private:
    std::int32_t m_aaiResults[LevelCount][StelesPerLevel] = {};
};
