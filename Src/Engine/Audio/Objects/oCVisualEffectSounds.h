#pragma once

#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/Vfx/oIVisualEffect.h"

// The effects of a visual effect that make sound: a plain sound or an FMOD
// event started at the effect's scene node. Neither follows the node later
// (the position is taken at start), and neither is ever busy, so the owner
// may reuse a finished effect while its sound still fades.

// A plain sound effect's settings (class 0xC26E5F3, "VFX Sound"). Stored
// form: the base's name, then the description as an embedded object; a
// read loads the description's sound, which the settings hold until they go.
class oCVisualEffectSoundSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCVisualEffectSoundSetting);

public:
    static constexpr std::uint32_t ClassId = 0xC26E5F3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVisualEffectSoundSetting() = default;
    oCVisualEffectSoundSetting(const oCVisualEffectSoundSetting&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override;

    oCSoundDesc m_oSoundDesc;
};

// An FMOD event effect's settings (class 0xD1AC5E4, "FMod event VFX"): the
// event is loaded from construction to destruction. Stored form: the base's
// name, then the event as an embedded object (a read unloads it first and
// loads it again after).
class oCFModEventVisualEffectSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCFModEventVisualEffectSetting);

public:
    static constexpr std::uint32_t ClassId = 0xD1AC5E4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventVisualEffectSetting();
    oCFModEventVisualEffectSetting(const oCFModEventVisualEffectSetting&) = delete;
    ~oCFModEventVisualEffectSetting() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override;
    // A loaded 3D event: spheres of its minimum and maximum distance.
    void DrawPreview(const oCVec3& a_rPosition, oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) override;
    // The box becomes a cube of half-size D about its centre: D the
    // override's maximum when on, else the description's for a 3D event,
    // else 0.
    void ExtendBounds(oCBox3& a_rBox) const override;

    oCFModDataDrivenEvent m_oEvent;
};

// A plain sound effect (class 0xC26E5F0): one 3D voice; the start takes the
// context's scene time and, for a 3D sound, the node's world position.
class oCVisualEffectSound : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCVisualEffectSound);

public:
    static constexpr std::uint32_t ClassId = 0xC26E5F0;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    oCVisualEffectSound() = default;
    oCVisualEffectSound(const oCVisualEffectSound&) = delete;

    // While attached: the voice stopped; then the node forgotten.
    void DetachFromNode() override;
    // Nothing without a node or a context.
    void Start(const oSTime& a_rTime) override;
    void Stop(bool a_bImmediate) override;
    // Spheres of the voice's two distances at its position, in (0.5, 0.5, 1, 1).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) override;
    void SetContext(oIVisualEffectContext* a_pContext) override { m_pContext = a_pContext; }
    bool Traverse(oIRsRuntimeTraverser&) override { return false; }

    oIVisualEffectContext* m_pContext = nullptr;
    oSSound3dInstance m_oInstance;
};

// An FMOD event effect (class 0xD1AC5E3): one 3D holder that releases its
// instance when it stops.
class oCFModEventVisualEffect : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCFModEventVisualEffect);

public:
    static constexpr std::uint32_t ClassId = 0xD1AC5E3;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    oCFModEventVisualEffect() = default;
    oCFModEventVisualEffect(const oCFModEventVisualEffect&) = delete;

    // The node forgotten; a held instance stopped at once and released.
    void DetachFromNode() override;
    // A new instance of the settings' event (the previous one released),
    // its volume and parameters applied, at the node's world position.
    void Start(const oSTime& a_rTime) override;
    // The instance stopped (at once, and released, when immediate).
    void Stop(bool a_bImmediate) override;
    // With an instance: spheres of the description's distances at the
    // instance's position.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) override;
    bool Traverse(oIRsRuntimeTraverser&) override { return false; }

    oSFModEventInstance m_oHolder;
};
