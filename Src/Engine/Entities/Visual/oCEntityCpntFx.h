#pragma once

#include "Engine/Entities/Visual/oCEntityCpntFxSetup.h"
#include "Engine/Entities/Visual/oCEntityCpntFxSetupRt.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// The settings of an Fx component (class 0x0CCCFC8E, version 1.3, "Fx",
// filed under Graphic, sort priority -100; auto-deactivate by default):
// whether deactivation kills the effects, the set-ups (owned), whether
// unresolving kills them. Stored form, by position: the base part; in files
// of 1.0 and 1.1 one more bool, the base's auto-deactivate flag; the kill on
// deactivation flag from 1.1; the set-ups as a vector of objects; the kill on
// unresolve flag from 1.3.
class oCEntityCpntFxSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFxSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0CCCFC8E;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFxSettings() = default;
    ~oCEntityCpntFxSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // Every set-up's pointers forward here; effects with a path are linked.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // Every effect looked up again.
    void LateResolveLinks() override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return -100; }
    bool GetDefaultAutoDeactivate() const override { return true; }

    // A set-up appended (owned from now on).
    void AddSetup(oCEntityCpntFxSetup* a_pSetup);

    bool m_bKillOnDeactivate = false;
    oCTVector<oCEntityCpntFxSetup*> m_vpSetups;
    bool m_bKillOnUnresolve = false;
};

// Plays the set-ups' effects (class 0x0CCCFE12): activation spawns one
// instance per set-up and joins the last-update phase (order 90), where the
// instances follow their locators; when none is left the component asks to
// be deactivated and leaves the phase. Deactivation (unless the settings
// auto-deactivate) kills the effects, sends them "end" or stops them softly
// (see oCEntityCpntFxSetupRt::StopAll).
class oCEntityCpntFx : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntFx);

public:
    static constexpr std::uint32_t ClassId = 0x0CCCFE12;
    static constexpr std::int32_t LastUpdateOrder = 90;
    static constexpr std::uint32_t DebugDrawFlagId = 0x10A0DA99;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntFx(const oCEntityCpntFxSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntFx() override;

    // Joins the last-update phase unless it is in it.
    void EnsureRegistered();
    bool IsRegistered() const { return m_bRegistered; }
    std::uint32_t GetSetupRtCount() const { return m_vpSetupRts.Count(); }
    oCEntityCpntFxSetupRt* GetSetupRt(std::uint32_t a_uIndex) const { return m_vpSetupRts[a_uIndex]; }
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

protected:
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void OnLastUpdate(const oSTime& a_rTime) override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntFxSettings& Settings() const { return *static_cast<const oCEntityCpntFxSettings*>(m_pSettings); }
    void DestroySetupRts();

    oCTVector<oCEntityCpntFxSetupRt*> m_vpSetupRts;
    bool m_bRegistered = false;
};
