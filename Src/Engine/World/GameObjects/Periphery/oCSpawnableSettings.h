#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

class oCGameObject;
class oCSpawnable;
class oCSpawnData;

// The data something is spawned from (class 0xC3A5FB0, "Spawnable
// Settings"). The game object that holds it is its owner: game-object
// pointers the settings hold ask the owner's pointer part through the relay.
// The base stores nothing; the spawnables it creates keep a pointer to it,
// so it must outlive them.
class oCSpawnableSettings : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCSpawnableSettings);

public:
    static constexpr std::uint32_t ClassId = 0xC3A5FB0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSpawnableSettings() = default;
    // Copies the owner and the relay target.
    oCSpawnableSettings(const oCSpawnableSettings& a_rOther);
    oCSpawnableSettings& operator=(const oCSpawnableSettings&) = delete;
    ~oCSpawnableSettings() override = default;

    bool Serialize(oISerializer&) override { return true; }

    // Stores the owner and its pointer part as the relay target (none for
    // null).
    virtual void SetOwner(oCGameObject* a_pOwner);
    // A new unlinked spawnable made from these settings, owned by the caller
    // (freed with oMetaDelete, as spawners do).
    virtual oCSpawnable* CreateSpawnable();
    // New default spawn data of the kind these settings' spawnables read,
    // owned by the caller.
    virtual oCSpawnData* CreateSpawnData();
    // The owner's registration steps: GameRegister, OnPostGameRegister,
    // GameUnregister. Nothing here.
    virtual void Register() {}
    virtual void LateRegister() {}
    virtual void Unregister() {}

    oCGameObject* GetOwner() const { return m_pOwnerGo; }

protected:
    oCGameObject* m_pOwnerGo = nullptr;
};
