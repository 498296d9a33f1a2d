#pragma once

#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <cfloat>
#include <cstdint>

class oCParticleTank;
class oCPartHolder3dObject;
class oIDebugDrawer;
class oIDrawPrimitiveHandler;
class oI3dGraphNode;
struct oSClassRenameContext;

// The stored side of a particle renderer (class 0x4BF4881, version 1.2):
// whether the renderer is active, and whether and from how far away it stops
// drawing. Every renderer kind stores these first, keyless: the active flag,
// then (from minor 2 of this class) the culling flag and the distance. A
// non-finite distance fails the read.
class oI3dParticleRendererSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dParticleRendererSetting);

public:
    static constexpr uint32_t ClassId = 0x4BF4881;
    static constexpr uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // How far the drawn shape of a particle of half size a_fSize reaches;
    // the base answers the size itself.
    virtual float GetMaxParticleSize(float a_fSize) const { return a_fSize; }
    // The setting's editor drawing; nothing here.
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/, oI3dGraphNode* /*a_pNode*/) {}

    bool IsActive() const { return m_bActive; }
    void UiSetActive(bool a_bActive) { m_bActive = a_bActive; }
    bool IsMaxDistanceEnabled() const { return m_bMaxDistanceEnabled; }
    void UiSetMaxDistanceEnabled(bool a_bEnabled) { m_bMaxDistanceEnabled = a_bEnabled; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    void UiSetMaxDistance(float a_fDistance) { m_fMaxDistance = a_fDistance; }

    bool m_bActive = true;
    bool m_bMaxDistanceEnabled = false;
    float m_fMaxDistance = 0.0f;
};

// The running side of a particle renderer (class 0x4BF487F), as its effect
// calls it. Active renderers take the holder's parser visits (Render) and
// the effect's steps; every renderer hears the effect stop.
class oI3dParticleRenderer : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dParticleRenderer);

public:
    static constexpr uint32_t ClassId = 0x4BF487F;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // One parser visit of the holder for a view (only while the tank holds
    // live particles); true when the renderer drew, which marks the effect
    // drawn.
    virtual bool Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder) = 0;
    // After the tank update of a step that leaves particles or keeps
    // emitting, and once after a prewarm.
    virtual bool OnStepDone(oCPartHolder3dObject& /*a_rHolder*/) { return false; }
    // Each step after the effectors, before the tank update.
    virtual void OnStep(oCParticleTank& /*a_rTank*/, const oSTime& /*a_rTime*/) {}
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/, oI3dGraphNode* /*a_pNode*/) {}
    // The effect stopped (with its particles cleared when a_bClear).
    virtual void OnEffectStop(bool /*a_bClear*/) {}
    // Whether the effect's update may run on a worker thread.
    virtual bool IsParallelSafe() const { return true; }

    bool IsActive() const { return m_bActive; }
    // The setting's distance when its culling is on, else FLT_MAX.
    float GetMaxDrawDistance() const { return m_fMaxDrawDistance; }
    const oI3dParticleRendererSetting* GetRendererSetting() const
    {
        return static_cast<const oI3dParticleRendererSetting*>(m_pSettings);
    }
    // Rewritten by the effect before every step.
    bool m_bMergeable = true;

protected:
    // Follows the setting's activity (OnActivated or OnDeactivated when it
    // changes) and takes its drawing distance.
    void OnSettingsSet() override;
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

    float m_fMaxDrawDistance = FLT_MAX;
    bool m_bActive = true;
};
