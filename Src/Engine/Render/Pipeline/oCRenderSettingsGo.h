#pragma once

#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"
#include "Engine/World/GameObjects/Periphery/oCPlatformProfileSelector.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// A level's render settings: a list of records (owned) that the object
// publishes to the main view's settings stack at full weight, with its own
// priority, while it is registered, enabled and allowed on the current
// platform profile (its profile mask has the profile's bit). A profile
// change attaches or detaches it without re-registering. Without a main view
// it publishes nothing.
//
// Class version 1.3 (the minor number gates): enabled; a stored 1.0 then
// holds an old text that is read and dropped; the records; the profile mask
// from minor 2; the priority from minor 3.
class oCRenderSettingsGo : public oIImmaterialGo, public oIRenderPipelineSettingsOwner
{
    oMETA_CLASS_DECLARE(oCRenderSettingsGo);

public:
    static constexpr std::uint32_t ClassId = 0x0F4DA6D3;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRenderSettingsGo();
    oCRenderSettingsGo(const oCRenderSettingsGo&) = delete;
    oCRenderSettingsGo& operator=(const oCRenderSettingsGo&) = delete;
    // Leaves the profile listeners and the stack, destroys the records.
    ~oCRenderSettingsGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // After the base: AcquireResources of every record, the profile
    // listener, the priority copied into the user, then the membership rule.
    void GameRegister() override;
    // Off the stack, out of the listeners, ReleaseResources of every record,
    // then the base.
    void GameUnregister() override;
    // The base, then each record's check with this object and its name.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    // On the main view's stack when enabled and allowed on the current
    // profile, off it otherwise.
    void ApplyMembership();

    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpSettings; }
    std::int32_t GetPriority() const override { return m_iPriority; }

    // Takes ownership of a record (null is ignored).
    void AddSettings(oIRenderPipelineSettings* a_pSettings);
    const oCRenderPipelineSettingsUser& GetUser() const { return m_oUser; }

    bool m_bEnabled = false;
    std::int32_t m_iPriority = 0;
    oCPlatformProfileSelector m_oPlatformProfiles;

private:
    static void OnProfileChanged(void* a_pObject);
    void DestroySettings();

    oCTVector<oIRenderPipelineSettings*> m_vpSettings;
    oCRenderPipelineSettingsUser m_oUser;
    bool m_bListening = false;
};
