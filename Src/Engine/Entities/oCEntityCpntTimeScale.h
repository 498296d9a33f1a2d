#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityModifiers.h"

#include <cstdint>

// The settings of a time scale (class 0x10821894, version 2, "Time Scale",
// no editor category): each activation scales the time of the whole scene
// by m_fSceneTimeScale for m_fHoldDuration seconds of unscaled time, then
// back to 1 linearly over m_fBlendOutDuration. New settings auto-deactivate.
// Sort priority 1000.
//
// Stored form (no member names): the base part; in version 0 and 1 files a
// Bool that becomes the auto-deactivate flag; the scale (not in version 0
// files, which keep the default), the hold and the blend durations.
class oCEntityCpntTimeScaleSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntTimeScaleSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10821894;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntTimeScaleSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return 1000; }
    bool GetKindFlag() const override { return true; }
    bool GetDefaultAutoDeactivate() const override { return true; }

    float m_fSceneTimeScale = 0.2f;
    float m_fHoldDuration = 0.2f;
    float m_fBlendOutDuration = 0.2f;
};

// The runtime (class 0x10821890). Activation sets its float modifier to the
// scale and (re)starts the timing; a modifier not yet in the scene
// context's time-scale modifiers joins them (their listeners hear of it) and
// the component joins the unscaled phase (priority 1000). Each unscaled
// update counts the unscaled time since the activation: past hold + blend
// the modifier leaves the list and the phase is left; past the hold the
// value rises linearly to 1; before it the value is the scale. Deactivation
// changes nothing (the effect runs to its end); despawn removes the
// modifier at once. Modifiers of the list multiply.
class oCEntityCpntTimeScale : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntTimeScale);

public:
    static constexpr std::uint32_t ClassId = 0x10821890;
    static constexpr std::int32_t UnscaledPriority = 1000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntTimeScale(const oCEntityCpntTimeScaleSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntTimeScale() override { Uninstall(); }

    bool IsInstalled() const { return m_pInstalledIn != nullptr; }
    float GetModifierValue() const { return m_oModifier.m_fValue; }

protected:
    void OnUnscaledUpdate(const oSTime& a_rTime) override;
    void _OnActivate() override;
    void _OnDespawn() override { Uninstall(); }

private:
    const oCEntityCpntTimeScaleSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntTimeScaleSettings*>(m_pSettings);
    }
    void Uninstall();

    oCEntityFloatModifier m_oModifier;
    // Unscaled seconds since the last activation.
    float m_fElapsed = 0.0f;
    // The holder the modifier is in, or null.
    oCEntityModifiersHolder* m_pInstalledIn = nullptr;
};
