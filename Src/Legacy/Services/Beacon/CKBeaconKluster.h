#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"

#include <cstdint>

// A beacon kluster (12, 73; class word 4684): a bounding sphere of a sector
// holding, per kind slot, the index of its set of beacons of that kind (255:
// none). Its sets and kind table are pieces of the arenas the beacon service
// keeps for the sector being read; releasing the kluster while its sector
// is unloaded gives them back.
//
// Record (kind 0 only): the next kluster of the sector (reference), centre,
// radius and one further value (floats), the kind-slot count and the set
// count (16 bits each), then per kind slot a present byte, followed by the
// set's record when it is 1. A kluster that asks for more sets or table
// bytes than its sector declares, more set records than its set count, or
// that is read without a beacon service or a sector being read, fails the
// load.
class CKBeaconKluster : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 73;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t NoSet = 255;

    CKBeaconKluster() = default;
    CKBeaconKluster(const CKBeaconKluster&) = delete;
    CKBeaconKluster& operator=(const CKBeaconKluster&) = delete;
    ~CKBeaconKluster() override = default;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Gives the sets and kind table back to the arenas of the sector being
    // released (nothing when none is, or when they are not that sector's).
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }

    // The kluster's set for a kind slot, or null.
    CSBeaconSet* GetSet(int a_iKindSlot) const
    {
        if (!m_pKindTable || a_iKindSlot < 0 || a_iKindSlot >= m_uSlotCount)
            return nullptr;
        const std::uint8_t uSet = m_pKindTable[a_iKindSlot];
        return uSet != NoSet && uSet < m_uSetCount ? &m_pSets[uSet] : nullptr;
    }

    CKBeaconKluster* m_pNext = nullptr;
    float m_afCentre[3] = {};
    float m_fRadius = 0.0f;
    float m_fSpare = 0.0f;
    CSBeaconSet* m_pSets = nullptr;
    std::uint8_t* m_pKindTable = nullptr;
    std::uint16_t m_uSetCount = 0;
    std::uint16_t m_uSlotCount = 0;
    // The sector whose arenas hold the pieces (-1: none).
    int m_iArenaSector = -1;
    // The query that last walked past this kluster (a list whose links
    // loop is walked once).
    std::uint32_t m_uVisit = 0;
};
