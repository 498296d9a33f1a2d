#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntity.h"

#include <cstdint>

// The settings of a reflection probe (class 0x1171D341, 1.1, "Reflection
// probe", filed under Graphic): where a reflection capture is taken from
// and what it makes, kept and edited with the template: the folder and
// base name of the captured picture, the side of the square capture target
// in pixels (512), the near (0.1) and far (500) distances of the capture
// camera. No operation here reads them.
//
// Stored form (no member names): the base part, the folder, the name; a
// 1.0 file then holds two unsigned integers that are read and dropped; from
// 1.1 the size; the near and far distances.
class oCEntityCpntReflectionProbeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntReflectionProbeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1171D341;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntReflectionProbeSettings() = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCString m_sFolder;
    oCString m_sName;
    std::uint32_t m_uSize = 512;
    float m_fNear = 0.1f;
    float m_fFar = 500.0f;
};

// The runtime (class 0x1171D342): activation and deactivation do nothing.
class oCEntityCpntReflectionProbe : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntReflectionProbe);

public:
    static constexpr std::uint32_t ClassId = 0x1171D342;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntReflectionProbe(const oCEntityCpntReflectionProbeSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
};
