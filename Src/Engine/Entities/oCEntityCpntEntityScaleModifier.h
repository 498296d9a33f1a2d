#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of an entity scale modifier (class 0x11510D7B, version 0,
// "Entity Scale Modifier", no editor category). Sort priority 1000.
//
// Stored form (no member names): the base part, then the factor picker
// (default Float 1).
class oCEntityCpntEntityScaleModifierSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntEntityScaleModifierSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11510D7B;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntEntityScaleModifierSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner, then the picker default's references; clearing releases
    // them first.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 1000; }
    bool GetKindFlag() const override { return true; }

    oCEntityCpntValuePicker m_oScaleFactorPicker;
};

// The runtime (class 0x11510D7C). Link resolution captures the entity's
// scale as the base scale. While active, the entity's scale is the base
// scale times the picked factor, following every change of the factor;
// deactivation puts the base scale back.
class oCEntityCpntEntityScaleModifier : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntEntityScaleModifier);

public:
    static constexpr std::uint32_t ClassId = 0x11510D7C;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntEntityScaleModifier(const oCEntityCpntEntityScaleModifierSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    const oCVec3& GetBaseScale() const { return m_v3BaseScale; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntEntityScaleModifierSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntEntityScaleModifierSettings*>(m_pSettings);
    }
    static void OnFactorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void ApplyFactor(float a_fFactor);

    oCVec3 m_v3BaseScale{1.0f, 1.0f, 1.0f};
    oCEntityCpntValueListener m_oFactor;
};
