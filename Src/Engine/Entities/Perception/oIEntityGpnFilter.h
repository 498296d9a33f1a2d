#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntity;
class oCEntityCpntGpn;
class oIDebugDrawer;
class oIEntityCpntSettings;
class oIEntityGpnFilter;

// The stored part of a yes-or-no test on the entity nodes a GPN traverser
// component finds (class 0x124B5E16, "Gpn Filter", 1.0, abstract): the
// enabled picker (Bool true). A filter whose enabled value is false lets
// every candidate pass. Stored under the older name "oIGpnDetectorFilterSettings"
// too.
class oIEntityGpnFilterSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityGpnFilterSettings);

public:
    static constexpr std::uint32_t ClassId = 0x124B5E16;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityGpnFilterSettings() { m_oEnabled.m_oDefaultValue.SetBool(true); }
    oIEntityGpnFilterSettings(const oIEntityGpnFilterSettings& a_rOther) : oISerializable(), m_oEnabled(a_rOther.m_oEnabled)
    {
    }
    oIEntityGpnFilterSettings& operator=(const oIEntityGpnFilterSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The owning component settings own every picker of the filter.
    virtual void SetOwner(oIEntityCpntSettings* a_pOwner);
    // The references held by the pickers' default values.
    virtual void ResolveRefs();
    virtual void ReleaseRefs();
    // A new runtime filter bound to the entity; the caller owns it (Unbind,
    // then delete).
    virtual oIEntityGpnFilter* CreateFilter(oCEntity* a_pEntity) const = 0;

    oCEntityCpntValuePicker m_oEnabled;
};
oCONTAINER_OBJECT_POINTER(oIEntityGpnFilterSettings);

// A filter bound to one spawned entity.
class oIEntityGpnFilter
{
public:
    oIEntityGpnFilter() = default;
    oIEntityGpnFilter(const oIEntityGpnFilter&) = delete;
    oIEntityGpnFilter& operator=(const oIEntityGpnFilter&) = delete;
    virtual ~oIEntityGpnFilter() { m_oEnabledListener.Unbind(); }

    // Stores both and binds the enabled listener; kinds bind their own parts after.
    virtual void Bind(oCEntity* a_pEntity, const oIEntityGpnFilterSettings* a_pSettings);
    // The kinds undo their own binding first.
    virtual void Unbind() { m_oEnabledListener.Unbind(); }
    // Once before a series of Accept calls.
    virtual void Prepare() {}
    // True keeps the candidate.
    virtual bool Accept(oCEntityCpntGpn* a_pCandidate) = 0;
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oCColor& /*a_cColor*/, float /*a_fOffsetX*/,
                           float /*a_fOffsetY*/, float /*a_fOffsetZ*/)
    {
    }

    // The enabled value: false makes the traverser component skip the
    // filter (every candidate passes it).
    bool IsEnabled() const { return m_oEnabledListener.GetBool(); }
    oCEntity* GetEntity() const { return m_pEntity; }

protected:
    oCEntity* m_pEntity = nullptr;
    const oIEntityGpnFilterSettings* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oEnabledListener;
};
