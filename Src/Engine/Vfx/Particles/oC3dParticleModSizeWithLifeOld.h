#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// An earlier effector that sizes particles by the life they have left,
// carrying its own values without settings (class 0x000016B3; only made by
// identifier): each update the width is life left x size x scale, the
// height the width times the aspect.
class oC3dParticleModSizeWithLifeOld : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleModSizeWithLifeOld);

public:
    static constexpr std::uint32_t ClassId = 0x000016B3;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;

    float m_fScale = 1.0f;
    float m_fAspect = 1.0f;
    float m_fSize = 1.0f;
};
