#pragma once

#include "Common/Files/oISerializable.h"

// What a spawner hands to a spawnable it attaches (placement and settings
// in derived classes); nothing of its own here.
class oCSpawnData : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSpawnData);

public:
    static constexpr std::uint32_t ClassId = 0xC3A5FAD;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
