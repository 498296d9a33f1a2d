#pragma once

#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oEntityEventTargets.h"

#include <cstdint>

class oCEntityCpntEntitySpawner;

// The entities an entity spawner of the sending entity tracks when the
// event is sent, in spawn order ("Spawned Entity Event", class 0x1326629A).
// The picker (reflected member 0x0DC46843) names the spawner; it takes the
// first spawner only when its first-match flag is set.
//
// Stored form: the value picker, then the spawner picker.
class oCEntityEventTargetSpawnedEntitySettings : public oIEntityEventTargetSettings
{
    oMETA_CLASS_DECLARE(oCEntityEventTargetSpawnedEntitySettings);

public:
    static constexpr std::uint32_t ClassId = 0x1326629A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityEventTargetSpawnedEntitySettings();
    oCEntityEventTargetSpawnedEntitySettings(const oCEntityEventTargetSpawnedEntitySettings& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // Also the picker's owner.
    void SetOwner(oIEntityCpntSettings* a_pOwner) override;
    oIMetaClass* GetTargetMetaClass() const override;

    oCEntityCpntPicker m_oEntitySpawner;
};

// The runtime (class 0x132662AB): the spawner is looked up when the target
// is bound (active or not); without one nothing is delivered.
class oCEntityEventTargetSpawnedEntity : public oIEntityEventTarget
{
    oMETA_CLASS_DECLARE(oCEntityEventTargetSpawnedEntity);

public:
    static constexpr std::uint32_t ClassId = 0x132662AB;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    void Bind(oCEntity* a_pEntity, const oIEntityEventTargetSettings* a_pSettings) override;
    void Unbind() override;
    bool Send(const oCGameNamedEvent& a_rEvent) override;

    oCEntityCpntEntitySpawner* GetSpawner() const { return m_pSpawner; }

private:
    oCEntityCpntEntitySpawner* m_pSpawner = nullptr;
};
