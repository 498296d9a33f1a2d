#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/World/GameObjects/Periphery/oCSpawnData.h"

#include <cstdint>

// Where and how an entity is placed when it spawns (class 0x2B1AB60, "Entity
// Spawn Data", version 1.4): world position, orientation, scale, and the
// source in which its components find their saved state (never stored; a
// spawner game object passes itself and a function returning its records).
//
// Stored form, unnamed floats: position (x, y, z); orientation (x, y, z, w);
// scale (x, y, z). Older files: before 1.2 three floats stand in place of the
// orientation, which keeps its default; 1.0 has three more floats after
// them; before 1.3 a container of references follows, read and dropped;
// before 1.4 there is no scale (it stays 1, 1, 1). All dropped values are
// read and checked like kept ones: any failed value fails the record.
class oCEntitySpawnData : public oCSpawnData
{
    oMETA_CLASS_DECLARE(oCEntitySpawnData);

public:
    static constexpr std::uint32_t ClassId = 0x2B1AB60;
    static constexpr std::uint16_t VersionMinor = 4;
    // Answers the source's list of saved component states (null for none);
    // the list stays the source's and must live while the entity does.
    using oFnPersistentData = const oCEntityCpntPersistentDataList* (*)(void* a_pSource);

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntitySpawnData() = default;
    oCEntitySpawnData(const oCEntitySpawnData&) = delete;
    oCEntitySpawnData& operator=(const oCEntitySpawnData&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    oCVec3 m_v3Position;
    oCQuaternion m_qOrientation;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    void* m_pPersistentDataSource = nullptr;
    oFnPersistentData m_pfnPersistentData = nullptr;
};
