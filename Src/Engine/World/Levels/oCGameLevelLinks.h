#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/World/Levels/oCResourceUniqueId.h"

// The levels a level needs loaded with it: dependencies (loaded together
// with it; they load their own sub-levels but not their own dependencies)
// and sub-levels (loaded recursively with all their links). A third list is
// stored and sorted like the others and used by nothing here. The lists are
// kept sorted (oCompareResourceUniqueIds) after every read and write.
class oCGameLevelLinks : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameLevelLinks);

public:
    static constexpr std::uint32_t ClassId = 105465219;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The three lists as vectors of references, then each list sorted.
    bool Serialize(oISerializer& a_rSerializer) override;
    void SortLists();

    oCTVector<oCResourceUniqueId> m_vDependencies;
    oCTVector<oCResourceUniqueId> m_vSubLevels;
    oCTVector<oCResourceUniqueId> m_vThird;
};
