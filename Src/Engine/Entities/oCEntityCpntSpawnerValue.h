#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntityCpntEntitySpawner;

// The settings of a spawner value (class 0x1175F2EE, version 1, "Spawner
// Value", filed under Value): while active, every entity that the watched
// entity spawner of this entity spawns gets this component's value on the
// output of its constant value component named m_sCpntName, when that
// constant holds the type of m_oValue's default. New settings are
// activated on start.
//
// Stored form (no member names): the base part, the spawner picker, the
// constant's name, the value picker.
class oCEntityCpntSpawnerValueSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSpawnerValueSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1175F2EE;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSpawnerValueSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    // Mandatory: without a name the entity's first spawner.
    oCEntityCpntPicker m_oSpawner;
    oCString m_sCpntName;
    oCEntityCpntValuePicker m_oValue;
};

// The runtime (class 0x1175F3BE). Activation joins the spawner's spawned
// relays, deactivation leaves them; each new entity gets the value current
// at its spawn, once (later changes reach no entity already spawned).
// Without a spawner nothing happens.
class oCEntityCpntSpawnerValue : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntSpawnerValue);

public:
    static constexpr std::uint32_t ClassId = 0x1175F3BE;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSpawnerValue(const oCEntityCpntSpawnerValueSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntSpawnerValue() override { Leave(); }

    oCEntityCpntEntitySpawner* GetSpawner() const { return m_pSpawner; }
    // Pushes the current value into the entity's named constant.
    void PushInto(oCEntity& a_rEntity) const;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override { Leave(); }

private:
    const oCEntityCpntSpawnerValueSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntSpawnerValueSettings*>(m_pSettings);
    }
    static void OnSpawned(void* a_pThis, oCEntity& a_rEntity);
    void Leave();

    oCEntityCpntEntitySpawner* m_pSpawner = nullptr;
    oCEntityCpntValueListener m_oValue;
    bool m_bJoined = false;
};
