#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityValueUnion.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// The id of the value output of a kind that publishes one value of a
// chosen type: this plus the value's type index (Float itself, Ptr + 8).
inline constexpr std::uint32_t oEntityValueOutputId = 0x0FD2C964;
inline constexpr std::uint32_t oEntityValueOutputIdOf(oCEntityValueUnion::oEType a_eType)
{
    return oEntityValueOutputId + std::uint32_t(a_eType);
}

// The settings of a constant value (class 0xFD2B4D6, version 1.0, "Constant
// Value", filed under Value): one value of any of the nine types that the
// component hands to its value output at every activation. New settings
// are activated on start.
//
// Stored form: the base part, then the value embedded. The value's
// references (texture, game object) are taken when the owner is set and
// released when it is cleared.
class oCEntityCpntConstantValueSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntConstantValueSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFD2B4D6;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCEntityValueUnion m_oValue;
};

// The runtime (class 0xFD2B4DB): the value output answers only the id of
// the value's current type (oEntityValueOutputIdOf); every activation sends
// the settings' value itself to it. No phase, no inputs.
class oCEntityCpntConstantValue : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntConstantValue);

public:
    static constexpr std::uint32_t ClassId = 0xFD2B4DB;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntConstantValue(const oCEntityCpntConstantValueSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // Sends a_rValue to the value output when its type is the constant's;
    // otherwise nothing. The constant itself does not change. False when a
    // receiver destroyed the component.
    [[nodiscard]] bool PushValue(const oCEntityValueUnion& a_rValue);
    const oCEntityValueUnion& GetValue() const;

protected:
    void _OnActivate() override;

private:
    oCEntityCpntOutput m_oValueOutput;
};
