#pragma once

#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oCBox3;
class oCColor;
class oI3dGraphNode;
class oIDebugDrawer;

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

    oCString m_sName;
};

// Visits the runtimes of an effect; false ends the visit.
class oIVisualEffectVisitor
{
public:
    virtual ~oIVisualEffectVisitor() = default;
    virtual bool Visit(oIVisualEffect& a_rEffect) = 0;
};

// The runtime of one effect (class 0x81D3E85). Operations in slot order:
// apply settings, attach to the effect's scene node, detach, start, pause,
// stop, debug draw, set context, set position, visit, is busy.
class oIVisualEffect : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oIVisualEffect);

public:
    static constexpr std::uint32_t ClassId = 0x81D3E85;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    virtual void AttachToNode(oI3dGraphNode* a_pNode) { m_pNode = a_pNode; }
    virtual void DetachFromNode() { m_pNode = nullptr; }
    virtual void Start() {}
    virtual void Pause(bool /*a_bPaused*/) {}
    virtual void Stop(bool /*a_bImmediate*/) {}
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oCColor& /*a_cColor*/) {}
    virtual void SetContext(oIVisualEffectContext* /*a_pContext*/) {}
    virtual void SetPosition(const oCVec3& /*a_rPosition*/) {}
    // Whether the visit goes on.
    virtual bool Visit(oIVisualEffectVisitor& a_rVisitor) { return a_rVisitor.Visit(*this); }
    // False lets the owner reuse the effect.
    virtual bool IsBusy() const { return false; }

    oIVisualEffectSetting* GetSettings() const { return static_cast<oIVisualEffectSetting*>(m_pSettings); }
    oI3dGraphNode* GetNode() const { return m_pNode; }
    // The translation of the node's world matrix; zero without a node.
    oCVec3 GetNodeWorldPosition() const;

protected:
    oI3dGraphNode* m_pNode = nullptr;
};
