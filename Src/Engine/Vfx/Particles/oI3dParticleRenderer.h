#pragma once

#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <cstdint>

class oCParticleTank;
class oCPartHolder3dObject;
class oIDebugDrawer;
class oIDrawPrimitiveHandler;
class oI3dGraphNode;

// The stored side of a particle renderer (class 0x4BF4881). What every
// renderer kind shares for the effect that runs it: how far its drawn
// shape reaches for a particle, which sets the tank's particle extent. The
// renderer kinds and their stored values come with the renderers.
class oI3dParticleRendererSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dParticleRendererSetting);

public:
    static constexpr uint32_t ClassId = 0x4BF4881;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // How far the drawn shape of a particle of half size a_fSize reaches;
    // the base answers the size itself.
    virtual float GetMaxParticleSize(float a_fSize) const { return a_fSize; }

    // Whether the renderer this setting makes starts active (edited through
    // the reflected "IsActive/UiSetActive").
    bool IsActive() const { return m_bActive; }
    void UiSetActive(bool a_bActive) { m_bActive = a_bActive; }

    bool m_bActive = true;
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
    void SetActive(bool a_bActive) { m_bActive = a_bActive; }
    // Rewritten by the effect before every step.
    bool m_bMergeable = true;

protected:
    bool m_bActive = true;
};
