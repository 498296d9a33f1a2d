#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Input/oSInputAction.h"

#include <cstdint>

// The settings of a key controller (class 0x0FF13986, version 1, "Key
// Controller", no editor category): while active, a stroke of the key
// activates the target component and its release deactivates it. The
// default key, 94, is the first pad's bottom face button. Sort priority
// 1000.
//
// Stored form (no member names): the base part, the key code (u32), the
// target picker.
class oCEntityCpntKeyControllerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntKeyControllerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FF13986;
    static constexpr std::uint32_t DefaultKey = 94;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntKeyControllerSettings() : m_oTargetPicker(this) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return 1000; }

    std::uint32_t m_uKey = DefaultKey;
    oCEntityCpntPicker m_oTargetPicker;
};

// The runtime (class 0x0FF13983). Link resolution binds its input action's
// first key slot to the key (a modifier key with its own modifier bit; a
// code outside the key table binds nothing). Activation puts the action on
// top of the active ones and joins the pre-update phase (1000); each
// pre-update reads the action's stroke and release flags (which are false
// while it is masked, consumed or disabled by the input mode) and asks the
// target to activate or deactivate. Deactivation leaves the phase and the
// active list; the target keeps its state.
class oCEntityCpntKeyController : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntKeyController);

public:
    static constexpr std::uint32_t ClassId = 0x0FF13983;
    static constexpr std::int32_t PrePriority = 1000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntKeyController(const oCEntityCpntKeyControllerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    const oSInputAction& GetAction() const { return m_oAction; }
    oIEntityCpnt* GetTarget() const { return m_pTarget; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPreUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntKeyControllerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntKeyControllerSettings*>(m_pSettings);
    }

    oSInputAction m_oAction;
    oIEntityCpnt* m_pTarget = nullptr;
};
