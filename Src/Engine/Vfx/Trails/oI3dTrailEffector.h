#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <cstdint>

class oCTrailEmitPoint;
class oCTrailTank;
class oI3dGraphNode;
class oIDebugDrawer;

// What a trail effector is given each frame beside the tank.
struct oSTrailEffectorContext
{
    oSTime m_oTime;
    oI3dGraphNode* m_pNode = nullptr;
    oCMatrix4 m_m4Emit;
};

// The stored description of a trail effector (abstract, class 290416891).
// This base stores nothing; the effectors store their own values.
class oI3dTrailEffectorSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dTrailEffectorSetting);

public:
    static constexpr uint32_t ClassId = 0x114F691B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool Serialize(oISerializer&) override { return true; }
};

// A trail effector at run time (abstract, class 290416896): the calls the
// trail effect makes. The trail effect's own effectors come with their
// settings; this base does nothing.
class oI3dTrailEffector : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dTrailEffector);

public:
    static constexpr uint32_t ClassId = 0x114F6920;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // Disabled effectors are skipped by the effect.
    virtual bool IsEnabled() const { return true; }
    // An emitter of the effect started a trail with this head.
    virtual void OnEmitPointStarted(oCTrailEmitPoint& /*a_rPoint*/) {}
    // Once a frame, after the emitters moved.
    virtual void Apply(oCTrailTank& /*a_rTank*/, const oSTrailEffectorContext& /*a_rContext*/) {}
    // The editor's drawing, with the node and the emit matrix; nothing here.
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/, const oI3dGraphNode* /*a_pNode*/,
                           const oCMatrix4& /*a_m4Emit*/) const
    {
    }
    // The effect's own random state, or null for the shared effector state.
    void SetRandomState(uint32_t* a_puState);
    uint32_t* GetRandomState() const { return m_puRandomState; }

    // The state the trail effectors share when their effect has no seed
    // (1 at program start).
    static uint32_t* GetSharedRandomState();

protected:
    uint32_t* m_puRandomState = GetSharedRandomState();
};
