#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

class oCEntity;
class oCEntitySettingsGo;
class oCSpawner;
class oCUIWindow;

// Names the template of an entity the game user interface shows (class
// 0x12798483, "GameUi Entity Spawner"). Its users resolve the pointer
// themselves (through this object as the pointer's owner, which asks the
// relay target). Stored form: the pointer's path, nothing else.
class oCEntityGameUiSpawner : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCEntityGameUiSpawner);

public:
    static constexpr std::uint32_t ClassId = 0x12798483;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGameUiSpawner();
    oCEntityGameUiSpawner(const oCEntityGameUiSpawner& a_rOther);
    oCEntityGameUiSpawner& operator=(const oCEntityGameUiSpawner&) = delete;
    // Unlinks the pointer (its owner is told).
    ~oCEntityGameUiSpawner() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // Spawns an entity of the linked template into the spawner at the
    // origin, unrotated, at unit scale; when a window is given, the first
    // game-UI component of the entity gets it. Null without a template.
    oCEntity* Spawn(oCSpawner& a_rSpawner, oCUIWindow* a_pWindow);

    oCTGoPtrImpl<oCEntitySettingsGo> m_oSettings;
};
