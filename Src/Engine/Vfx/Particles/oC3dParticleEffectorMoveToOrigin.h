#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Move to origin" (class 0x0BCEDF38, version 1.0): puts every particle at
// the runtime's origin. Stored form: the active flag alone.
class oC3dParticleEffectorMoveToOriginSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorMoveToOriginSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0BCEDF38;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
};

// The runtime (class 0x0BCEDF37). The origin is (0, 0, 0) until a caller
// sets it.
class oC3dParticleEffectorMoveToOrigin : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorMoveToOrigin);

public:
    static constexpr std::uint32_t ClassId = 0x0BCEDF37;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    // The origin becomes the matrix's translation.
    void SetOrigin(const oCMatrix4& a_m4Origin) { m_v3Origin = a_m4Origin.GetTranslation(); }
    const oCVec3& GetOrigin() const { return m_v3Origin; }

private:
    oCVec3 m_v3Origin;
};
