#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Hash/oCHashId.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCGpnSceneContext;

// A named custom flag of a GPN component (class 0x109AEC53, version 1.0,
// "Gpn Custom Flag"), by position: the flag, stored as its name (the hash
// recomputed on reading), then the value picker (Float 0 by default) whose
// Bool value says whether the node carries the flag.
class oCEntityGpnCustomFlagSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityGpnCustomFlagSettings);

public:
    static constexpr std::uint32_t ClassId = 0x109AEC53;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnCustomFlagSettings() { m_oValue.m_oDefaultValue.SetFloat(0.0f); }
    oCEntityGpnCustomFlagSettings(const oCEntityGpnCustomFlagSettings& a_rOther)
        : oISerializable(), m_oFlag(a_rOther.m_oFlag), m_oValue(a_rOther.m_oValue)
    {
    }
    oCEntityGpnCustomFlagSettings& operator=(const oCEntityGpnCustomFlagSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    oCHashId m_oFlag;
    oCEntityCpntValuePicker m_oValue;
};
oCONTAINER_OBJECT_POINTER(oCEntityGpnCustomFlagSettings);

// The settings of the entity GPN component (class 0x0F9B1B9D, version 1.3,
// "Global Positioning Node (GPN)", filed under GPN, sort priority 500), by
// position: the base part; the radius picker (Float 1.0); the GPN Id; the
// locator (from 1.3; older files hold a node-component locator in its
// place, read and converted); the static flag (from 1.2); the custom flag
// bit pickers (from 1.1; entry i gives bit i); the named custom flags
// (from 1.2, owned).
class oCEntityCpntGpnSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F9B1B9D;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnSettings();
    ~oCEntityCpntGpnSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 500; }
    // Sizes the custom flag bit pickers to the bit count the context's
    // world table declares for the GPN Id (added entries: Bool false; no
    // entry, or the default world: none).
    void SizeCustomFlags(const oCGpnSceneContext& a_rContext);
    // Takes a named flag (freed with the settings).
    void AddNamedCustomFlag(oCEntityGpnCustomFlagSettings* a_pFlag) { m_vpNamedCustomFlags.Add(a_pFlag); }

    oCEntityCpntValuePicker m_oRadius;
    std::int32_t m_iGpnId = 0;
    oCEntity3dLocatorSettings m_oLocator;
    bool m_bStatic = false;
    oCTVector<oCEntityCpntValuePicker> m_vCustomFlags;
    oCTVector<oCEntityGpnCustomFlagSettings*> m_vpNamedCustomFlags;
};

// The entity GPN component (class 0x0F9B1B99): while active, the entity's
// node in the GPN world of the settings' Id (through the scene's GPN
// context; without one the node stays unfiled). The node follows the
// locator every step (order 100) unless static, when it takes position and
// direction at activation only. Radius, custom flag bits and named flags
// follow their value pickers at once (the footprint follows the radius at
// the next locator update). Deactivation removes the node (its removal
// listeners fire) and empties its named flags, which come back when links
// are resolved again or when a named flag changes; the bits are kept.
class oCEntityCpntGpn : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpn);

public:
    static constexpr std::uint32_t ClassId = 0x0F9B1B99;
    static constexpr std::int32_t StepOrder = 100;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpn(const oCEntityCpntGpnSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntGpn() override;

    std::int32_t GetGpnId() const { return Settings().m_iGpnId; }
    oSGpnNode& GetNode() { return m_oNode; }
    const oSGpnNode& GetNode() const { return m_oNode; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnStepUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntGpnSettings& Settings() const { return *static_cast<const oCEntityCpntGpnSettings*>(m_pSettings); }
    void UpdateFromLocator();
    void RecomputeBits();
    void RecomputeNamedFlags();
    static void OnRadius(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnBit(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnNamed(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntity3dLocator m_oLocator;
    oCEntityCpntValueListener m_oRadiusListener;
    oSGpnNode m_oNode;
    // Sized once per link resolution, before any is bound (a bound
    // listener must not move).
    oCTVector<oCEntityCpntValueListener> m_vBitListeners;
    oCTVector<oCEntityCpntValueListener> m_vNamedListeners;
};
