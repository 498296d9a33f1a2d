#pragma once

#include "Engine/Entities/oCEntitySpawnData.h"

#include <cstdint>

class IKBaseClass;

// Spawn data of a remaster entity that also names the legacy object (a
// hook, a node effect, a shadow spot) that spawns it (class 0xF84BF39,
// "Korvel1 entity spawn data", 1.0). The legacy object is not owned and
// never stored: the stored form is oCEntitySpawnData's, unchanged, and a
// read leaves the legacy object null.
class oCQ1EntitySpawnData : public oCEntitySpawnData
{
    oMETA_CLASS_DECLARE(oCQ1EntitySpawnData);

public:
    static constexpr std::uint32_t ClassId = 0xF84BF39;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntitySpawnData() = default;

    IKBaseClass* m_pLegacyObject = nullptr;
};
