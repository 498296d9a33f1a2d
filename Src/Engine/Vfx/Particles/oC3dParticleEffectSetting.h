#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

// The emitter settings of a particle effect, in order (class 0x4BCC42B).
class oCParticleEmittersSettings : public oCTRsSettingsGroup<oI3dParticleEmitterSetting>
{
    oMETA_CLASS_DECLARE(oCParticleEmittersSettings);

public:
    static constexpr uint32_t ClassId = 0x4BCC42B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The effector settings of a particle effect; they act in this order
// (class 0x4BC3640).
class oCParticleModifiersSettings : public oCTRsSettingsGroup<oI3dParticleEffectorSetting>
{
    oMETA_CLASS_DECLARE(oCParticleModifiersSettings);

public:
    static constexpr uint32_t ClassId = 0x4BC3640;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The renderer settings of a particle effect, in order (class 0x4BF47AA).
class oCParticleRenderersSettings : public oCTRsSettingsGroup<oI3dParticleRendererSetting>
{
    oMETA_CLASS_DECLARE(oCParticleRenderersSettings);

public:
    static constexpr uint32_t ClassId = 0x4BF47AA;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// Where an effect's particles live: World (0), in world coordinates with
// the holder on the scene root; Local (1), in the coordinates of the
// effect's node with the holder on that node. Reflected as "3d Particle
// Effect Simulation Space" (identifier 0x4DD7300, its values 0x4DD7301 +
// value).
enum class oS3dParticleEffectSimulationSpace : int32_t
{
    World = 0,
    Local = 1,
};
oMETA_ENUM_DECLARE(oS3dParticleEffectSimulationSpace);

// The stored description of a particle effect (class 0x4DD72FD, version
// 1.7, "Particle setting"): its emitters, effectors and renderers and how
// the effect runs them; it makes an oC3dParticleEffect.
//
// Stored form, keyless: at minor 0 a dropped flag; the effectors, the
// emitters, the renderers (objects); only-when-visible from minor 2; the
// seed from minor 3; the simulation space from minor 5 (i32, 0 or 1 only;
// at minor 4 a bool, true meaning Local; Local before); at minor 6 either
// the batchable flag or the target position, by the product's minor-6
// layout (SetMinor6Layout); batchable and target position from minor 7.
// A read stops at the first value that fails or a space other than 0 or 1.
class oC3dParticleEffectSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectSetting);

public:
    static constexpr uint32_t ClassId = 0x4DD72FD;
    static constexpr uint16_t VersionMinor = 7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // What minor-6 files of this product hold in their eighth value: the
    // batchable flag (this product's files, the default) or the target
    // position. A product setting, not guessed from folder names.
    enum class EMinor6Layout
    {
        BatchableFlag,
        TargetPosition,
    };
    static void SetMinor6Layout(EMinor6Layout a_eLayout);
    static EMinor6Layout GetMinor6Layout();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // What editors and owners put in a new setting: a general emitter with
    // its defaults and a billboard drawing the sample soft dot
    // ("samples", "Materials\\default_particle.mat.ot"), resolved.
    void CreateDefaultContent();

    oCParticleEmittersSettings m_oEmitters;
    oCParticleModifiersSettings m_oModifiers;
    oCParticleRenderersSettings m_oRenderers;
    // Not updated or started while undrawn for more than PauseFrames render
    // frames; prewarmed whenever scheduled.
    bool m_bOnlyWhenVisible = false;
    bool m_bBatchable = true;
    oCVec3 m_v3TargetPosition;
    oS3dParticleEffectSimulationSpace m_eSimulationSpace = oS3dParticleEffectSimulationSpace::Local;
    // 0: the shared generators; else each start reseeds the effect's own.
    uint32_t m_uRandomSeed = 0;
};
