#pragma once

#include "Engine/Entities/oCEntity.h"

#include <cstdint>

// The settings of a despawn component (class 0xFCC3DA1, version 0,
// "Despawn", no editor category). New settings auto-deactivate.
//
// Stored form: the base part only.
class oCEntityCpntDespawnSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntDespawnSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFCC3DA1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntDespawnSettings();

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }
};

// The runtime (class 0xFCC3DB3). Each activation asks for its entity's
// despawn through the scene context's deferred queue (oCEntity::
// RequestDespawn): the entity is never removed during the activation that
// asked, nor during any other component's; it leaves its running state when
// the queue runs and its spawner deletes it afterwards. Without a scene
// context nothing happens.
class oCEntityCpntDespawn : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntDespawn);

public:
    static constexpr std::uint32_t ClassId = 0xFCC3DB3;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntDespawn(const oCEntityCpntDespawnSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

protected:
    void _OnActivate() override;
};
