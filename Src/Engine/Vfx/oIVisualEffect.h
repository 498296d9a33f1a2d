#pragma once

#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cfloat>
#include <cstdint>

class oCBox3;
class oCColor;
class oCGameScene;
class oI3dGraphNode;
class oIDebugDrawer;

// What an effect covers: a box in the space of a transform. The empty box
// has its minimum at +FLT_MAX and its maximum at -FLT_MAX on every axis.
struct oSVfxBounds
{
    oCMatrix4 m_m4Transform;
    oCVec3 m_v3Min{FLT_MAX, FLT_MAX, FLT_MAX};
    oCVec3 m_v3Max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    bool IsEmpty() const
    {
        return m_v3Min.m_fX > m_v3Max.m_fX || m_v3Min.m_fY > m_v3Max.m_fY || m_v3Min.m_fZ > m_v3Max.m_fZ;
    }
};

// The settings and runtime of visual effects: an effect is a list of
// settings, each of which makes a runtime that the effect's owner attaches
// to the effect's scene node, starts, stops, detaches and asks whether it
// is busy. Both sides are the render-settings framework's.

class oIVisualEffect;

// What an effect owner hands its runtimes: the scene time they start at.
class oIVisualEffectContext
{
public:
    virtual ~oIVisualEffectContext() = default;
    virtual float GetSceneTime() const = 0;
};

// The settings of one effect of a visual effect (class 0x81D3E2A): its name
// is also its label. Stored form: the name, present from this class's minor
// 1 on (always written).
class oIVisualEffectSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oIVisualEffectSetting);

public:
    static constexpr std::uint32_t ClassId = 0x81D3E2A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The name.
    void AppendLabel(oCTString<char>& a_rOut) const override { a_rOut.Append(m_sName); }

    // The runtime class these settings make, and a new runtime of it with
    // these settings applied (the caller owns it).
    oIMetaClass* GetRuntimeMetaClass() const override = 0;
    virtual oIVisualEffect* CreateRuntime() = 0;
    // The editor's preview at a position; nothing here.
    virtual void DrawPreview(const oCVec3& /*a_rPosition*/, oIDebugDrawer& /*a_rDrawer*/, const oCColor& /*a_cColor*/) {}
    // Widens a_rBox by what the effect covers; nothing here.
    virtual void ExtendBounds(oCBox3& /*a_rBox*/) const {}
    // Fills the record with what the effect covers at the transform; kinds
    // that cover nothing leave the record as the caller prepared it.
    virtual void ComputeBounds(const oCMatrix4& /*a_rm4Transform*/, oSVfxBounds& /*a_rBounds*/) const {}
    // The effect's gizmos at the transform; nothing here.
    virtual void DebugDraw(const oCMatrix4& /*a_rm4Transform*/, oIDebugDrawer& /*a_rDrawer*/, std::uint32_t /*a_uFlags*/) {}

    oCString m_sName;
};

// The runtime of one effect (class 0x81D3E85). Operations in slot order:
// apply settings, attach to the effect's scene node, detach, start, pause,
// stop, debug draw, set scene, set target, traverse, is alive. A runtime is
// made by a pool applying a list (oCVisualEffectRtPool) and handed the
// pool's node and scene at once.
class oIVisualEffect : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oIVisualEffect);

public:
    static constexpr std::uint32_t ClassId = 0x81D3E85;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    virtual void AttachToNode(oI3dGraphNode* a_pNode) { m_oNode.Set(a_pNode); }
    virtual void DetachFromNode() { m_oNode.Reset(); }
    // The time record is the frame's (delta, total).
    virtual void Start(const oSTime& /*a_rTime*/) {}
    virtual void SetPaused(bool /*a_bPaused*/) {}
    virtual void Stop(bool /*a_bImmediate*/) {}
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oCColor& /*a_cColor*/) {}
    // The game scene that owns the effect (null when it leaves it).
    virtual void SetScene(oCGameScene* /*a_pScene*/) {}
    // Where the sounds take their start time from.
    virtual void SetContext(oIVisualEffectContext* /*a_pContext*/) {}
    // The effect's second point (where beams and emitters aim).
    virtual void SetTarget(const oCVec3& /*a_rTarget*/) {}
    // Visits this runtime (kinds that own runtimes visit those next); false
    // as soon as the traverser answers false.
    virtual bool Traverse(oIRsRuntimeTraverser& a_rTraverser) { return a_rTraverser.Visit(this); }
    // Whether something it started still shows; false lets the owner reuse it.
    virtual bool IsAlive() const { return false; }

    oIVisualEffectSetting* GetSettings() const { return static_cast<oIVisualEffectSetting*>(m_pSettings); }
    // Null once the node was deleted (the node is not owned).
    oI3dGraphNode* GetNode() const { return m_oNode.Get(); }
    // The translation of the node's world matrix; zero without a node.
    oCVec3 GetNodeWorldPosition() const;

protected:
    oCGraphNodeRef m_oNode;
};
