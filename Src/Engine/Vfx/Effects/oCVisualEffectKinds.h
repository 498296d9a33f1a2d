#pragma once

#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/oIVisualEffect.h"

#include <cstdint>

// The effect kinds that wrap one of the engine's effect runtimes, so that
// effect lists treat particles, trails and beams alike. Each setting stores
// the base's name, then its effect setting (version 1.1); each runtime owns
// its effect and drives it with the setting's effect setting.

// "VFX Particle" (class 136134406).
class oCVisualEffectParticleSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCVisualEffectParticleSetting);

public:
    static constexpr std::uint32_t ClassId = 136134406;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override;

    oC3dParticleEffectSetting m_oEffectSetting;
};

// "Visual effect particle" (class 136134523). Pausing ends the emission
// (particles live on) and resuming gives back the emission it had.
class oCVisualEffectParticle : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCVisualEffectParticle);

public:
    static constexpr std::uint32_t ClassId = 136134523;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oCVisualEffectParticle() = default;
    oCVisualEffectParticle(const oCVisualEffectParticle&) = delete;
    oCVisualEffectParticle& operator=(const oCVisualEffectParticle&) = delete;

    void AttachToNode(oI3dGraphNode* a_pNode) override;
    void DetachFromNode() override;
    // Emitting on (scheduling the effect) when it was off, the effect's
    // burst, and the current render frame taken as drawn.
    void Start(const oSTime& a_rTime) override;
    void SetPaused(bool a_bPaused) override;
    void Stop(bool a_bImmediate) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) override;
    void SetScene(oCGameScene* a_pScene) override { m_oEffect.m_pScene = a_pScene; }
    // The effect takes its setting's target again at each start.
    void SetTarget(const oCVec3& a_rTarget) override { m_oEffect.m_v3TargetPosition = a_rTarget; }
    // Itself, then the effect's effectors, emitters and renderers.
    bool Traverse(oIRsRuntimeTraverser& a_rTraverser) override;
    // Until the effect finished (it leaves its step).
    bool IsAlive() const override { return m_oEffect.IsScheduled(); }

    oC3dParticleEffect& GetEffect() { return m_oEffect; }
    bool IsPaused() const { return m_bPaused; }

protected:
    void OnSettingsSet() override;
    void OnSettingsCleared() override;

private:
    oC3dParticleEffect m_oEffect;
    bool m_bPaused = false;
    bool m_bEmittingAtPause = false;
};

// "VFX Trail" (class 290417036).
class oCVisualEffectTrailSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCVisualEffectTrailSetting);

public:
    static constexpr std::uint32_t ClassId = 290417036;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override;

    oC3dTrailEffectSetting m_oEffectSetting;
};

// "Visual effect trail" (class 290417032).
class oCVisualEffectTrail : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCVisualEffectTrail);

public:
    static constexpr std::uint32_t ClassId = 290417032;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oCVisualEffectTrail() = default;
    oCVisualEffectTrail(const oCVisualEffectTrail&) = delete;
    oCVisualEffectTrail& operator=(const oCVisualEffectTrail&) = delete;

    void AttachToNode(oI3dGraphNode* a_pNode) override;
    void DetachFromNode() override;
    void Start(const oSTime& a_rTime) override { m_oEffect.Start(a_rTime); }
    void SetPaused(bool a_bPaused) override { m_oEffect.SetPaused(a_bPaused); }
    void Stop(bool a_bImmediate) override { m_oEffect.Stop(a_bImmediate); }
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) override;
    // The effect's owner word.
    void SetScene(oCGameScene* a_pScene) override { m_oEffect.SetScene(a_pScene); }
    // Itself, then the effect's effectors and emitters.
    bool Traverse(oIRsRuntimeTraverser& a_rTraverser) override;
    bool IsAlive() const override { return m_oEffect.IsScheduled(); }

    oC3dTrailEffect& GetEffect() { return m_oEffect; }

protected:
    void OnSettingsSet() override;
    void OnSettingsCleared() override { m_oEffect.ApplySettings(nullptr); }

private:
    oC3dTrailEffect m_oEffect;
};

// "VFX Beam" (class 306591036).
class oCVisualEffectBeamSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCVisualEffectBeamSetting);

public:
    static constexpr std::uint32_t ClassId = 306591036;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override;

    oC3dBeamEffectSetting m_oEffectSetting;
};

// "Visual effect beam" (class 306590970).
class oCVisualEffectBeam : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCVisualEffectBeam);

public:
    static constexpr std::uint32_t ClassId = 306590970;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oCVisualEffectBeam() = default;
    oCVisualEffectBeam(const oCVisualEffectBeam&) = delete;
    oCVisualEffectBeam& operator=(const oCVisualEffectBeam&) = delete;

    void AttachToNode(oI3dGraphNode* a_pNode) override;
    void DetachFromNode() override;
    void Start(const oSTime& a_rTime) override { m_oEffect.Start(a_rTime); }
    void SetPaused(bool a_bPaused) override { m_oEffect.SetPaused(a_bPaused); }
    void Stop(bool a_bImmediate) override { m_oEffect.Stop(a_bImmediate); }
    void SetTarget(const oCVec3& a_rTarget) override { m_oEffect.SetTarget(a_rTarget); }
    // The effect's drawing: its active renderers' last geometry.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) override;
    // Itself, then the effect's effectors and emitters (never its renderers).
    bool Traverse(oIRsRuntimeTraverser& a_rTraverser) override;
    bool IsAlive() const override { return m_oEffect.IsScheduled(); }

    oC3dBeamEffect& GetEffect() { return m_oEffect; }

protected:
    void OnSettingsSet() override;
    void OnSettingsCleared() override { m_oEffect.ApplySettings(nullptr); }

private:
    oC3dBeamEffect m_oEffect;
};
