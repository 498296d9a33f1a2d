#pragma once

#include "Common/Files/oCFloatPerformanceProfileValue.h"
#include "Common/Files/oCIntPerformanceProfileValue.h"
#include "Common/Files/oIApplicationSettingsSection.h"

// The render section of the application settings: the largest values the
// screen-space ambient occlusion and bloom effects may use, per performance
// profile. Defaults: SSAO radius 1000, SSAO kernel size 32, bloom size 32.
// Version 1.2: the kernel size is stored from minor 1 on, the bloom size
// from minor 2 on; values an older file lacks keep their defaults.
class oCRenderApplicationSettingsSection : public oIApplicationSettingsSection
{
    oMETA_CLASS_DECLARE(oCRenderApplicationSettingsSection);

public:
    static constexpr std::uint32_t ClassId = 1941662;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRenderApplicationSettingsSection();

    // The section's own fields, then the radius, the kernel size and the
    // bloom size, each as an inline object.
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCFloatPerformanceProfileValue& UI_GetSSaoRadiusMax() const { return m_oSSaoRadiusMax; }
    void UI_SetSSaoRadiusMax(const oCFloatPerformanceProfileValue& a_rValue) { m_oSSaoRadiusMax = a_rValue; }
    const oCIntPerformanceProfileValue& UI_GetSSaoKernelSizeMax() const { return m_oSSaoKernelSizeMax; }
    void UI_SetSSaoKernelSizeMax(const oCIntPerformanceProfileValue& a_rValue) { m_oSSaoKernelSizeMax = a_rValue; }
    const oCIntPerformanceProfileValue& UI_GetBloomSizeMax() const { return m_oBloomSizeMax; }
    void UI_SetBloomSizeMax(const oCIntPerformanceProfileValue& a_rValue) { m_oBloomSizeMax = a_rValue; }

    oCFloatPerformanceProfileValue m_oSSaoRadiusMax;
    oCIntPerformanceProfileValue m_oSSaoKernelSizeMax;
    oCIntPerformanceProfileValue m_oBloomSizeMax;
};
