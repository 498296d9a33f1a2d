#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <cstdint>

class oCTrailEmitPoint;
class oCTrailTank;
class oI3dGraphNode;
class oIDebugDrawer;
struct oSTrail;
struct oSTrailPoint;

// What a trail effector is given each frame beside the tank.
struct oSTrailEffectorContext
{
    // Effectors use its delta (zero while the effect is paused).
    oSTime m_oTime;
    oI3dGraphNode* m_pNode = nullptr;
    // From the effectors' coordinates into the nodes' space: the node's
    // world transform in World space, the identity in Local space.
    oCMatrix4 m_m4Emit;
};

// Calls a_fn(trail, node) on every node of every trail of the tank (released
// trails too), trails in the tank's order, nodes oldest first. The tank's
// and trails' headers are the caller's to include.
template <class TTank, class F> void oForEachTrailNode(TTank& a_rTank, F&& a_fn)
{
    for (auto* pTrail : a_rTank.GetTrails())
        for (auto& rNode : pTrail->m_vNodes)
            a_fn(*pTrail, rNode);
}

// The stored description of a trail effector (abstract, class 290416923):
// the active flag, stored keyless first by every kind but the noise and the
// smooth draw (which store none and load active).
class oI3dTrailEffectorSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dTrailEffectorSetting);

public:
    static constexpr uint32_t ClassId = 290416923;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool GetActive() const { return m_bActive; }
    void UiSetActive(bool a_bActive) { m_bActive = a_bActive; }

    bool m_bActive = true;
};

// A trail effector at run time (abstract, class 290416928). Its effect
// calls, on enabled effectors only: OnEmitPointStarted for each new trail
// (what it writes into the head becomes every node's first value), Apply
// once a frame over every node of every trail (released ones too), and
// DebugDraw.
//
// The effector follows its record's active flag only when a different
// record is applied: an edit of the record it holds changes nothing.
class oI3dTrailEffector : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dTrailEffector);

public:
    static constexpr uint32_t ClassId = 290416928;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    bool IsEnabled() const { return m_bEnabled; }
    // An emitter of the effect started a trail with this head.
    virtual void OnEmitPointStarted(oCTrailEmitPoint& /*a_rPoint*/) {}
    // Once a frame, after the emitters moved and before the trail object
    // ages and moves the nodes.
    virtual void Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext) = 0;
    // The editor's drawing, with the node and the emit matrix; nothing here.
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/, const oI3dGraphNode* /*a_pNode*/,
                           const oCMatrix4& /*a_m4Emit*/) const
    {
    }
    // The effect's own random state, or null for the shared effector state.
    void SetRandomState(uint32_t* a_puState);
    uint32_t* GetRandomState() const { return m_puRandomState; }
    // One draw of the effects' generator: 0 to 32767.
    uint32_t DrawRaw()
    {
        uint32_t& ruState = *m_puRandomState;
        ruState = ruState * 214013u + 2531011u;
        return (ruState >> 16) & 0x7FFFu;
    }
    // One draw as a number in [0, 1].
    float DrawUnit() { return float(DrawRaw()) * 3.0518509e-5f; }

    // The state the trail effectors share when their effect has no seed
    // (1 at program start).
    static uint32_t* GetSharedRandomState();

    // Where over-age curves are sampled for a node of a trail: 0 for a node
    // just laid, 1 at the end of its life. A life time of 0 or below (or a
    // quotient that is not a number) samples at 1.
    static float NodeAge(float a_fLife, float a_fLifeTime)
    {
        const float t = a_fLife / a_fLifeTime;
        if (!(a_fLifeTime > 0.0f) || !(t > 0.0f))
            return 1.0f;
        return 1.0f - (t < 1.0f ? t : 1.0f);
    }

protected:
    // Takes the record's active flag.
    void OnSettingsSet() override;

    bool m_bEnabled = true;
    uint32_t* m_puRandomState = GetSharedRandomState();
};
