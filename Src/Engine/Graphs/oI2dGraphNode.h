#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oC2dGraph;
class oCResourceRef;
class oCTexture;
class oI2dGraphPlug;
struct oSShaderGenContext;

// One node of a 2D node graph: two plug lists (inputs first), a position,
// a size, a display name and a documentation link. The node owns its plugs
// (stored objects of their own classes) and destroys them with itself; every
// plug of the input list has direction 0 and this node as owner, every plug
// of the output list direction 1 (kept so by the attach operations and after
// a load). A node belongs to at most one graph, which owns it (oC2dGraph).
class oI2dGraphNode : public oISerializable
{
    oMETA_CLASS_DECLARE(oI2dGraphNode);

public:
    static constexpr std::uint32_t ClassId = 6046;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oI2dGraphNode() = default;
    // Every field, each plug duplicated (the copy owns its own plugs, with
    // itself as their owner); the copy is in no graph.
    oI2dGraphNode(const oI2dGraphNode& a_rSource);
    oI2dGraphNode& operator=(const oI2dGraphNode&) = delete;
    // Destroys every plug of both lists.
    ~oI2dGraphNode() override;

    // Keyless, in order: input plugs, output plugs (object-pointer vectors),
    // position, size, name, and the documentation link from class version
    // 1.2 on (1.0 data holds one more string, read and dropped). A plug read
    // into a list gets this node as owner and the list's direction. A stored
    // null plug, or a position or size that is not placeable, refuses the
    // read.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Graph coordinates beyond this no longer hold whole units in a float
    // and, scaled by the editor's zoom, leave the integers its drawing
    // works in.
    static constexpr float MaxCoordinate = 1.0e7f;
    // Both components finite and within +-MaxCoordinate.
    static bool IsPlaceable(const oCVec2& a_v2);
    // The point held to what a file may hold: each component clamped to
    // +-MaxCoordinate, NaN read as 0. What an edit makes (a drag, a fitted
    // rectangle) goes through it, so a saved graph loads again.
    static oCVec2 Placed(const oCVec2& a_v2);

    virtual void SetPosition(const oCVec2& a_v2Position) { m_v2Position = a_v2Position; }
    virtual void SetSize(const oCVec2& a_v2Size) { m_v2Size = a_v2Size; }
    // Whether the editor offers resizing.
    virtual bool IsResizable() const { return true; }
    // Picking priority among overlapping nodes: the higher layer wins.
    virtual int32_t GetLayer() const { return 0; }
    virtual oCColor GetColor() const { return oCColor(1.0f, 1.0f, 1.0f, 1.0f); }
    // Called after the order of the plugs changed.
    virtual void OnPlugsChanged() {}
    // Adds references to the shader files the node's code depends on.
    virtual void CollectDependencies(oCTVector<oCResourceRef>& a_rvDependencies) { (void)a_rvDependencies; }
    // The icon the editor draws in the node, or null.
    virtual oCTexture* GetIcon() const { return nullptr; }

    // --- Shader code, appended to the context's code text. A graph calls
    // Prepare on each node it emits before any function is written and
    // Finish on each after; WriteShaderFunction writes the node's whole
    // function, WriteShaderBody its statements. Nodes that write no code
    // (here: the generic node and notes) keep these empty.
    virtual void PrepareShaderCode(oSShaderGenContext& a_rContext) { (void)a_rContext; }
    virtual void FinishShaderCode(oSShaderGenContext& a_rContext) { (void)a_rContext; }
    virtual void WriteShaderFunction(oSShaderGenContext& a_rContext) { (void)a_rContext; }
    virtual void WriteShaderBody(oSShaderGenContext& a_rContext) { (void)a_rContext; }

    // Destroys every plug of both lists and empties them.
    void ClearPlugs();
    // Empties both lists without destroying the plugs: they were handed to
    // another node.
    void ForgetPlugs()
    {
        m_vpPlugsIn.Clear();
        m_vpPlugsOut.Clear();
    }
    // Appends a plug (taken over: the node destroys it) to the input or the
    // output list, setting its direction, its name (when not null) and its
    // owner. Returns the plug.
    oI2dGraphPlug* AttachInputPlug(oI2dGraphPlug* a_pPlug, const char* a_pName = nullptr);
    oI2dGraphPlug* AttachOutputPlug(oI2dGraphPlug* a_pPlug, const char* a_pName = nullptr);
    // Takes the plug out of the input list, or else the output list, without
    // destroying it; false when it is in neither.
    bool RemovePlug(oI2dGraphPlug* a_pPlug);
    // Swaps the plug with the next (previous) one of its list, the input list
    // searched first, then OnPlugsChanged; false, nothing changed, when it is
    // the last (first) of its list or in neither list.
    bool MovePlugDown(oI2dGraphPlug* a_pPlug);
    bool MovePlugUp(oI2dGraphPlug* a_pPlug);

    const oCTVector<oI2dGraphPlug*>& GetInputPlugs() const { return m_vpPlugsIn; }
    const oCTVector<oI2dGraphPlug*>& GetOutputPlugs() const { return m_vpPlugsOut; }
    const oCVec2& GetPosition() const { return m_v2Position; }
    const oCVec2& GetSize() const { return m_v2Size; }
    const oCString& GetDocLink() const { return m_sDocLink; }
    void SetDocLink(const oCString& a_rsLink) { m_sDocLink = a_rsLink; }
    oC2dGraph* GetParentGraph() const { return m_pParentGraph; }
    void SetParentGraph(oC2dGraph* a_pGraph) { m_pParentGraph = a_pGraph; }
    // For code that calls out while it stands on the node (an editor's
    // listener may remove and so destroy it).
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

    // A copy of the object through its meta class (its class's copy
    // constructor), or null when the class cannot be built or copied.
    static oISerializable* CopyObject(const oISerializable* a_pSource);

    oCString m_sName;
    // The header comment a shader file gives the node; not stored by the
    // node itself.
    oCString m_sHeader;
    // The editor's category text of the node; not stored.
    oCString m_sCategory;

protected:
    // Gives every listed plug this node as owner and its list's direction.
    void AdoptPlugs();
    bool MovePlug(oI2dGraphPlug* a_pPlug, bool a_bDown);
    oI2dGraphPlug* AttachPlug(oCTVector<oI2dGraphPlug*>& a_rvpList, std::uint32_t a_uDirection, oI2dGraphPlug* a_pPlug,
                              const char* a_pName);

    oCTVector<oI2dGraphPlug*> m_vpPlugsIn;
    oCTVector<oI2dGraphPlug*> m_vpPlugsOut;
    oCVec2 m_v2Position{0.0f, 0.0f};
    oCVec2 m_v2Size{160.0f, 100.0f};
    oCString m_sDocLink;
    oC2dGraph* m_pParentGraph = nullptr;

private:
    oCLifeAnchor m_oLife;
};

oCONTAINER_OBJECT_POINTER(oI2dGraphNode);
