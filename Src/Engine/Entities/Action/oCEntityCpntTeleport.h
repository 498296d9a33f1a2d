#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"

#include <cstdint>

// The settings of a teleport (class 0x12392479, version 1.0, "Teleport",
// filed under Move): the destination, a located transform. New settings
// deactivate by themselves, so that each activation teleports once.
// Stored form (no member names), after the base part: the destination.
class oCEntityCpntTeleportSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntTeleportSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12392479;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntTeleportSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultAutoDeactivate() const override { return true; }

    oCEntity3dLocatorSettings m_oDestinationLocator;
};

// The teleport (class 0x12392477): at activation the entity is put at
// once at the destination's world transform (its translation and the
// rotation of its axes); the entity's teleport listeners are told.
class oCEntityCpntTeleport : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntTeleport);

public:
    static constexpr std::uint32_t ClassId = 0x12392477;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntTeleport(const oCEntityCpntTeleportSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntTeleportSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntTeleportSettings*>(m_pSettings);
    }

    oCEntity3dLocator m_oLocator;
};
