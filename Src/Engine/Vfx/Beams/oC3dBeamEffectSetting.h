#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/Beams/oI3dBeamEffector.h"
#include "Engine/Vfx/Beams/oI3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oI3dBeamRenderer.h"

#include <cstdint>

// The emitter settings of a beam effect, in order (class 306572878).
class oCBeamEmittersSettings : public oCTRsSettingsGroup<oI3dBeamEmitterSetting>
{
    oMETA_CLASS_DECLARE(oCBeamEmittersSettings);

public:
    static constexpr std::uint32_t ClassId = 306572878;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The effector settings of a beam effect, applied in order (class 306572883).
class oCBeamModifiersSettings : public oCTRsSettingsGroup<oI3dBeamEffectorSetting>
{
    oMETA_CLASS_DECLARE(oCBeamModifiersSettings);

public:
    static constexpr std::uint32_t ClassId = 306572883;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The renderer settings of a beam effect, drawn in order (class 307217463).
class oCBeamRenderersSettings : public oCTRsSettingsGroup<oI3dBeamRendererSetting>
{
    oMETA_CLASS_DECLARE(oCBeamRenderersSettings);

public:
    static constexpr std::uint32_t ClassId = 307217463;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The stored description of a beam effect (class 306572909, "Beam
// setting"): its emitters, effectors and renderers, a random seed (0: the
// shared random states) and the target the effect takes when the setting is
// applied; it makes an oC3dBeamEffect. Stored form, keyless and without a
// version: the effectors, the emitters, the renderers (objects), the seed
// (u32), the target (three floats).
class oC3dBeamEffectSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectSetting);

public:
    static constexpr std::uint32_t ClassId = 306572909;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCBeamEmittersSettings m_oEmitters;
    oCBeamModifiersSettings m_oEffectors;
    oCBeamRenderersSettings m_oRenderers;
    std::uint32_t m_uRandomSeed = 0;
    oCVec3 m_v3TargetPosition;
};
