#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"
#include "Engine/Vfx/oIVisualEffect.h"

#include <cstdint>
#include <optional>

class oCCameraSceneContext;

// "VFX Camera Shake" (class 276423096): the noise a shake lends the scene's
// camera. Stored form (version 1.1): the base's name, then the noise's own
// twelve floats. The noise's blend kind and time are not stored: they are
// what code gives the setting, and decide how a graceful stop ends (a
// blend kind and a blend time above the cut time fade the shake out over
// that time; anything else cuts it). A failed read leaves the setting as
// it was.
class oCVisualEffectCameraShakeSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCVisualEffectCameraShakeSetting);

public:
    static constexpr std::uint32_t ClassId = 276423096;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override;

    oCNoiseCameraModifier m_oNoise;
};

// "Visual effect camera shake" (class 276422593): while it plays, its own
// copy of the setting's noise stands under the root modifier of the camera
// scene context of its scene, which shakes the frame camera.
//
// Start needs a node and a scene: it copies the setting's noise (the four
// vectors, the blend kind and time), puts it at full weight, and hangs it
// under the scene's camera context once (a second start changes nothing in
// the tree; a start after the scene changed its context moves it). Stop
// does nothing without a scene; otherwise the noise goes inactive and is
// dropped by the tree once faded: at once (weight 0) when immediate or
// when the noise has no fade, else over its blend time. Detaching forgets
// the node and leaves the noise where it is. It is never busy.
//
// The context it hung the noise under is remembered through a liveness
// guard: a context destroyed first is forgotten (its root lets go of the
// noise as it goes), so neither a stop nor the shake's end reaches it.
// Destruction takes the noise out of every tree that holds it. A copy has
// the settings, scene, node, context and noise values of its original; its
// noise hangs in no tree.
class oCVisualEffectCameraShake : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCVisualEffectCameraShake);

public:
    static constexpr std::uint32_t ClassId = 276422593;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oCVisualEffectCameraShake() = default;
    oCVisualEffectCameraShake(const oCVisualEffectCameraShake& a_rOther);
    oCVisualEffectCameraShake& operator=(const oCVisualEffectCameraShake&) = delete;
    ~oCVisualEffectCameraShake() override;

    void Start(const oSTime& a_rTime) override;
    void Stop(bool a_bImmediate) override;
    void SetScene(oCGameScene* a_pScene) override { m_pScene = a_pScene; }
    bool Traverse(oIRsRuntimeTraverser&) override { return false; }

    oCGameScene* GetScene() const { return m_pScene; }
    // The context the noise was hung under, while it lives; else null.
    oCCameraSceneContext* GetCameraContext() const;
    oCNoiseCameraModifier& GetNoise() { return m_oNoise; }

private:
    void Remember(oCCameraSceneContext* a_pContext);

    oCGameScene* m_pScene = nullptr;
    oCCameraSceneContext* m_pContext = nullptr;
    std::optional<oCLifeGuard> m_oContextAlive;
    oCNoiseCameraModifier m_oNoise;
};
