#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <atomic>
#include <cstdint>

class oCSceneGraph;
class oI3dObject;

// A node of the scene tree: a world transform, a parent, children (newest
// first), attached 3D objects (newest first, owned) and a byte of flags.
//
// Updates are deferred and coarse: a change only marks the node dirty; the
// mark climbs to the node's top-level ancestor (the child of the graph's root
// that heads its branch), which is queued once in its graph's pending list,
// and the graph's frame step recomputes each queued branch whole, top-down.
// RefreshDirtyChain computes a transform at once for code that cannot wait.
//
// Update state: -1 detached (not under a graph's root), 0 the root, 1 a
// top-level node, 2 a nested node whose update root is its top-level
// ancestor. Only top-level nodes are ever queued.
//
// Threads: marking (every setter) may happen on any thread outside the
// graph's frame step; the queue append is locked. Structural edits (add,
// move, remove, enable, attach, detach) are made on one thread at a time
// and never during the frame step.
//
// Edits call out: the objects' hooks (OnAttachToNode, OnAttachToGraph,
// OnDetachFromGraph, OnDetachFromNode) and the graph's listeners. These may
// attach, detach or delete objects, add, move, remove or delete nodes, or
// destroy the graph. A node or object that left what is being walked is
// passed over (by a guard on it, so one built in its storage is another);
// what joined is taken by its own edit, or reached when it lies below a
// node the walk has not reached yet; the edit stops at once when the graph,
// the node it was asked on or the node it moves went. Each such edit says
// so in its answer (false, or AttachObject's null): the
// caller then touches neither node nor the graph again, and stops what it
// was doing. A teardown of what the caller owns (its nodes and objects)
// goes on after a false: a handler may destroy a graph, never delete what
// another owns, so false there means the graph went and the owned nodes
// are free; the teardown releases them and touches no graph.
//
// Preconditions the callers keep (asserted): AddChild is given a node
// without parent; a node is in one child list at most; an object is attached
// to one node at most. Trees are walked with explicit stacks, so their depth
// is bounded by memory only.
class oI3dGraphNode : public oCTNodeListNode<oI3dGraphNode, 0>
{
    oMETA_CLASS_DECLARE(oI3dGraphNode);

public:
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("3d Graph Node")); }

    enum : uint8_t
    {
        FlagDirty = 0x01,          // the world transform must be recomputed
        FlagEnabled = 0x02,        // the node's own switch
        FlagInScene = 0x04,        // enabled and the parent is in scene
        FlagReserved = 0x08,
        FlagCastsShadows = 0x10,   // with the material's mode: primitives cast shadows
        FlagReceivesShadows = 0x20,
        FlagUnlit = 0x40,          // primitives drawn unlit whatever the material says
        FlagRoot = 0x80,
    };
    enum : int32_t
    {
        StateDetached = -1,
        StateRoot = 0,
        StateTopLevel = 1,
        StateNested = 2,
    };

    // A 12-byte entry of the node's extra storage (owned, released with it).
    struct oSExtraEntry
    {
        uint32_t m_auWords[3];
    };

    // A detached node (no graph, no parent), or one of a_pGraph (the root).
    explicit oI3dGraphNode(oCSceneGraph* a_pGraph = nullptr);
    oI3dGraphNode(const oI3dGraphNode&) = delete;
    oI3dGraphNode& operator=(const oI3dGraphNode&) = delete;
    // First tells whatever hangs on it that it goes (its life anchor dies:
    // see oCTGraphNodeRef), then deletes every descendant with its objects
    // (takes out those owned by a member: SetOwnedByMember),
    // then its own objects, then leaves its parent (so the subtree leaves its
    // graph).
    virtual ~oI3dGraphNode();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassHash() const { return StaticClassId; }
    // Called on both nodes around every structural edit.
    virtual void OnTreeEdit() {}
    // Recomputes the world transform from the parent's.
    virtual void UpdateWorldTransform() = 0;
    // Called on each node of a subtree as it enters a graph; the base marks
    // it (MarkDirtyNode). Lights join their graph's light list instead.
    virtual void MarkDirty() { MarkDirtyNode(); }
    // Called on each node as it leaves a graph: drops its pending entry and
    // clears the update state of it and its descendants.
    virtual void ResetGraphLinks();

    // --- structure
    // Every edit below answers false when a hook or a graph listener it ran
    // destroyed the node it was asked on, the child it links, moves or
    // removes, or a graph either of them was in when it was called; the
    // edit then stopped at once. True: those are all alive (hooks may still
    // have moved them elsewhere).
    //
    // Links the child first in the child list; with a graph, the child's
    // subtree enters it. Marks both nodes.
    [[nodiscard]] bool AddChild(oI3dGraphNode* a_pChild);
    // The same for a child that may have a parent or another graph.
    [[nodiscard]] bool MoveToParent(oI3dGraphNode* a_pChild);
    // The child's subtree leaves the graph and gets state -1; it is unlinked.
    // A hook that took this node, the child with it, into another graph
    // meanwhile makes the child leave that graph too.
    [[nodiscard]] bool RemoveChild(oI3dGraphNode* a_pChild);
    // RemoveChild on the parent, this node being the child (true at once
    // without a parent; false also when the parent went).
    [[nodiscard]] bool RemoveFromParent();
    // Removes every descendant, bottom-up, without deleting them (false:
    // this node or its graph went).
    [[nodiscard]] bool RemoveAllChildren();
    // Deletes every descendant with its objects, bottom-up; a descendant
    // owned by a member is taken out instead (false: this node or its graph
    // went).
    [[nodiscard]] bool DeleteAllChildren();

    // --- objects (a node owns what is attached to it)
    // Returns the object; null when a hook or a graph listener detached or
    // deleted it meanwhile (or destroyed the graph, and the node with it),
    // and while a DetachAllObjects or DeleteAllObjects past its bound takes
    // no new object (the object is not attached: the caller keeps it).
    [[nodiscard]] oI3dObject* AttachObject(oI3dObject* a_pObject);
    // The object leaves the graph and the node. False when a hook or a
    // listener deleted the node or destroyed the graph it was in meanwhile
    // (even after the object had left that graph). True also when a hook
    // finished the object's leaving itself (a detach or delete of its own,
    // which told whoever listens): the object is off the node or deleted
    // then (by a hook, which only its owner allows).
    [[nodiscard]] bool DetachObject(oI3dObject* a_pObject);
    // Detach or delete every object (false: this node or its graph went).
    // An object the hooks or listeners attach meanwhile is taken too; past
    // MaxObjectsAttachedMeanwhile takes beyond the objects there at the
    // start (one error line) the node takes no new object until the walk
    // ends, so a hook that attaches one at every detach lets it end.
    [[nodiscard]] bool DetachAllObjects();
    [[nodiscard]] bool DeleteAllObjects();
    static constexpr uint32_t MaxObjectsAttachedMeanwhile = 64;
    // A new graphic object attached to this node; null while no factory is
    // set, and while the node takes no new object. The graphic object belongs to the render resources above this
    // library, which set the factory when they start.
    oI3dObject* CreateGraphicObject();
    using oFnGraphicObjectFactory = oI3dObject* (*)();
    static void SetGraphicObjectFactory(oFnGraphicObjectFactory a_pfnFactory);

    // --- state
    void SetEnabled(bool a_bEnabled);
    bool IsEnabled() const { return (m_uFlags & FlagEnabled) != 0; }
    bool IsDirty() const { return (m_uFlags & FlagDirty) != 0; }
    // Read atomically: workers that update objects mark nodes (MarkDirtyNode's
    // atomic or on the same byte) while others ask for visibility.
    bool IsInScene() const
    {
        return (std::atomic_ref<uint8_t>(const_cast<uint8_t&>(m_uFlags)).load(std::memory_order_relaxed) &
                FlagInScene) != 0;
    }
    // The marking routine: sets the dirty bit and queues the branch.
    void MarkDirtyNode();
    // Appends this node to its graph's pending vector once (locked).
    void QueueUpdate();
    const oCMatrix4& GetWorldTransform() const { return m_m4World; }
    // Marks the node (unless its graph is updating) and hands out the world
    // matrix for writing in place.
    oCMatrix4& EditWorldTransform();
    // Brings this node's world transform up to date now (parents first);
    // returns whether it was recomputed. Dirty bits stay set, so the branch
    // is recomputed by the next frame step as well.
    bool RefreshDirtyChain();
    // UpdateWorldTransform now; the dirty bit becomes !a_bClean.
    void RecomputeNow(bool a_bClean);
    // The root node of the node's graph (null outside a graph).
    oI3dGraphNode* GetGraphRoot() const;

    oI3dGraphNode* GetParent() const { return m_pParent; }
    oCSceneGraph* GetGraph() const { return m_pGraph; }
    const oCTNodeList<oI3dGraphNode, 0>& GetChildren() const { return m_lChildren; }
    const oCTNodeList<oI3dObject, 0>& GetObjects() const { return m_lObjects; }
    int32_t GetUpdateState() const { return m_iUpdateState; }
    // A node that is a member of another object (not made with new): a tree
    // that ends (its graph's, or an ancestor's destructor) takes it out
    // instead of deleting it, after deleting the nodes below it as it does
    // everywhere. Its owner sets this once, before the node enters a tree;
    // the node is then left without parent or graph, as one never added.
    void SetOwnedByMember() { m_bOwnedByMember = true; }
    bool IsOwnedByMember() const { return m_bOwnedByMember; }
    // What code that hangs on the node without owning it builds its guards
    // on: they go dead when the node is deleted (oCTGraphNodeRef wraps one).
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }
    oI3dGraphNode* GetUpdateRoot() const { return m_pUpdateRoot; }
    int32_t GetPendingIndex() const { return m_iPendingIndex; }
    bool IsQueued() const { return m_bQueued; }

    oI3dGraphNode* m_pUpdateRoot = nullptr;
    int32_t m_iUpdateState = StateDetached;
    int32_t m_iPendingIndex = -1;
    bool m_bQueued = false;
    oCSceneGraph* m_pGraph = nullptr;
    oI3dGraphNode* m_pParent = nullptr;
    oCTNodeList<oI3dGraphNode, 0> m_lChildren;
    oCTNodeList<oI3dObject, 0> m_lObjects;
    oCMatrix4 m_m4World;
    uint8_t m_uFlags = FlagEnabled | FlagCastsShadows | FlagReceivesShadows;
    oCTVector<oSExtraEntry> m_vExtraEntries;
    oCLifeAnchor m_oLife;

protected:
    // Set by the destructor: an ancestor deleted meanwhile (by a hook the
    // node's end runs) unlinks the node without deleting it again.
    bool m_bDeleting = false;
    bool m_bOwnedByMember = false;
    // Set by a DetachAllObjects or DeleteAllObjects past its bound:
    // AttachObject and CreateGraphicObject attach nothing.
    bool m_bTakesNoObject = false;

    // Whether the graph is inside its update (then transforms do not mark).
    bool IsGraphUpdating() const;
    // The parent's world transform, identity without parent.
    const oCMatrix4& GetParentWorld() const { return m_pParent ? m_pParent->m_m4World : IdentityMatrix(); }
    static const oCMatrix4& IdentityMatrix();

private:
    friend class oCSceneGraph;
    // DetachObject's work. Returns the object that followed it in the list
    // (the end marker at the end); null when a hook or listener finished the
    // object's leaving itself or deleted this node (so an object it answers
    // for is off the node and left to the caller, whatever became of the
    // graph).
    [[nodiscard]] oI3dObject* TakeObject(oI3dObject* a_pObject);
    void LinkChild(oI3dGraphNode* a_pChild);
    void UnlinkChild(oI3dGraphNode* a_pChild);
    // Update states of the child's subtree from a_pParent's.
    static void AssignUpdateState(oI3dGraphNode* a_pParent, oI3dGraphNode* a_pChild);
    static void ClearUpdateState(oI3dGraphNode* a_pNode);
    // The subtree's nodes and objects join or leave the graph (its hooks and
    // listeners told). False when a hook or a listener destroyed the graph:
    // the caller touches nothing of the tree then.
    [[nodiscard]] static bool EnterGraph(oI3dGraphNode* a_pNode, oCSceneGraph* a_pGraph);
    [[nodiscard]] static bool LeaveGraph(oI3dGraphNode* a_pNode, oCSceneGraph* a_pGraph);
    void AttachSubtreeToScene();
    void DetachSubtreeFromScene();
    void NotifySubtreeChanged();
};

// The root every scene graph embeds: its transform stays the identity.
class oC3dRootNode : public oI3dGraphNode
{
    oMETA_CLASS_DECLARE(oC3dRootNode);

public:
    static void RegisterMembers(oCMetaClass*) {}

    explicit oC3dRootNode(oCSceneGraph* a_pGraph = nullptr);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    void UpdateWorldTransform() override {}
};
