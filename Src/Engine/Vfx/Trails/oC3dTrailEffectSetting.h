#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Vfx/Trails/oI3dTrailEffector.h"
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include <cstdint>

// The emitter settings of a trail effect, in order (class 290416996).
class oCTrailEmittersSettings : public oCTRsSettingsGroup<oI3dTrailEmitterSetting>
{
    oMETA_CLASS_DECLARE(oCTrailEmittersSettings);

public:
    static constexpr uint32_t ClassId = 0x114F6964;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The effector settings of a trail effect; they act in this order
// (class 290417000).
class oCTrailModifiersSettings : public oCTRsSettingsGroup<oI3dTrailEffectorSetting>
{
    oMETA_CLASS_DECLARE(oCTrailModifiersSettings);

public:
    static constexpr uint32_t ClassId = 0x114F6968;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// Where a trail effect's nodes live: World (0), in world coordinates with
// the trail object on the scene root; Local (1), in the coordinates of the
// effect's node with the trail object on that node.
enum class oS3dTrailEffectSimulationSpace : int32_t
{
    World = 0,
    Local = 1,
};

// The stored description of a trail effect (class 290417004, version 1.1,
// "Trail setting"); it makes an oC3dTrailEffect. Stored keyless: the
// effectors and the emitters (objects), the space (a bool, true Local), the
// seed, the material reference, and from minor 1 the emission speed
// thresholds. The material is resolved after a read.
class oC3dTrailEffectSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectSetting);

public:
    static constexpr uint32_t ClassId = 290417004;
    static constexpr uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCTrailEmittersSettings m_oEmitters;
    oCTrailModifiersSettings m_oModifiers;
    oS3dTrailEffectSimulationSpace m_eSimulationSpace = oS3dTrailEffectSimulationSpace::World;
    // 0: the shared generators; else each start reseeds the effect's own.
    uint32_t m_uRandomSeed = 0;
    oCTResourceRef<oCMaterial> m_oMaterial;
    // An emitting emitter slower than x stops its trail; a stopped one
    // faster than y starts a new one.
    oCVec2 m_v2SpeedThresholds{1.0f, 5.0f};
};
