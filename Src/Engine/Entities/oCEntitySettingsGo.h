#pragma once

#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// A game object that holds an entity template of its own (class 0xC5E3952,
// "Entity Settings"), so that several users share it through
// oCEntitySettingsGoPtr; templates name their models this way.
//
// Stored form: the position-rotation part, then the template as one
// embedded object. The template is registered after the base and
// unregistered before it, with this object as its owner.
class oCEntitySettingsGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCEntitySettingsGo);

public:
    static constexpr std::uint32_t ClassId = 0xC5E3952;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntitySettingsGo() = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // Leaves the bounds as they are.
    void GetBounds(oCBox3&) const override {}

    oCEntitySettings& GetSettings() { return m_oSettings; }
    const oCEntitySettings& GetSettings() const { return m_oSettings; }

private:
    oCEntitySettings m_oSettings;
};
