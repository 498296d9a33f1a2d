#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/World/Navigation/oSDetourMarkRequest.h"

#include <cstdint>

class oCDetourSceneContext;

// The settings of a navigation area mark (class 0x11EDDC43, filed under
// Path finding): the shape marked around the entity (its kind and size
// block), the area identifier and the mask that applies to it, the base
// area flags (six used: 0x3F) and the Bool that switches the mark to the
// inverse of the base flags. No stored form beyond the base part yet.
class oCEntityCpntDetourMarkAreaSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntDetourMarkAreaSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11EDDC43;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntDetourMarkAreaSettings();

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    std::uint8_t m_u8ShapeKind = 0;
    std::uint8_t m_u8Area = 0;
    std::uint8_t m_u8AreaMask = 0xFF;
    std::uint8_t m_u8BaseFlags = 0;
    std::uint32_t m_au32Size[6] = {};
    // Bool false.
    oCEntityCpntValuePicker m_oToggle;
};

// The runtime (class 0x11EDE1C9). It marks the navigation meshes around
// its entity through the scene's navigation context: the state false marks
// the base flags, true their inverse within the six flags, with the area
// identifier masked by the settings' area mask; each change of state is
// marked and published (0x122FB09B), the same state again only when
// forced. Activation joins the post-update phase at 94, reloads, marks the
// base flags with the loaded area and publishes false; each post update
// takes the state from the toggle. A navigation context that comes later
// gets the current mark again (OnNavigationContextAvailable).
class oCEntityCpntDetourMarkArea : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntDetourMarkArea);

public:
    static constexpr std::uint32_t ClassId = 0x11EDE1C9;
    static constexpr std::uint32_t StateOutputId = 0x122FB09B;
    static constexpr std::int32_t PostPriority = 94;
    // The area Mark replaces by the loaded one.
    static constexpr std::uint8_t LoadedArea = 0xFF;
    static constexpr std::uint8_t FlagsMask = 0x3F;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntDetourMarkArea(const oCEntityCpntDetourMarkAreaSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    // The settings' shape, area and flags copied, the world transform from
    // the entity's position, orientation and scale.
    void Reload();
    // Submits the mark to the navigation context when there is one; the
    // area LoadedArea stands for the loaded one.
    void Mark(std::uint8_t a_u8Flags, std::uint8_t a_u8Area);
    void SetState(bool a_bState, bool a_bForced);
    // Reload, state false, the base flags marked with the loaded area.
    void Reset();
    // The base flags, or their inverse, with the area masked by the loaded
    // one; the state stays.
    void MarkBase(std::uint8_t a_u8Area) { Mark(m_u8BaseFlags, std::uint8_t(a_u8Area & m_u8Area)); }
    void MarkInverse(std::uint8_t a_u8Area) { Mark(InverseFlags(), std::uint8_t(a_u8Area & m_u8Area)); }
    // The current state marked again.
    void OnNavigationContextAvailable() { SetState(m_bState, true); }

    bool GetState() const { return m_bState; }
    const oCMatrix4& GetWorldTransform() const { return m_m4Transform; }

    oCEntityCpntOutput m_oStateOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override { m_oToggle.Unbind(); }
    void _OnActivate() override;
    void _OnDeactivate() override { _UnregisterPostUpdate(); }
    void OnPostUpdate(const oSTime&) override { SetState(m_oToggle.GetBool(), false); }

private:
    const oCEntityCpntDetourMarkAreaSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntDetourMarkAreaSettings*>(m_pSettings);
    }
    std::uint8_t InverseFlags() const { return std::uint8_t(~m_u8BaseFlags & FlagsMask); }
    oCDetourSceneContext* FindNavigationContext() const;

    std::uint8_t m_u8ShapeKind = 0;
    std::uint8_t m_u8Area = 0;
    std::uint8_t m_u8BaseFlags = 0;
    std::uint32_t m_au32Size[6] = {};
    oCMatrix4 m_m4Transform;
    bool m_bState = false;
    oCEntityCpntValueListener m_oToggle;
};
