#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCSceneGraph;
class oI3dGraphNode;
class oIDrawPrimitiveHandler;

// Something a scene node carries: a local box and, once attached to a node
// of a graph, world bounds and a visibility. Link 0 is the node's object
// list, link 1 the graph's visibility list the object is in.
//
// Wanted visibility = has bounds, belongs to a graph, node in scene. Applied
// visibility = the list the object is in (a visible list of its kind, or
// the graph's hidden list). The graph makes the applied one follow the
// wanted one: at once on the main thread, through its switch requests on
// other threads (applied by the next frame step).
//
// The node that carries an object owns it; deleting an attached object
// detaches it first.
class oI3dObject : public oCTNodeListNode<oI3dObject, 0>, public oCTNodeListNode<oI3dObject, 1>
{
    oMETA_CLASS_DECLARE(oI3dObject);

public:
    static void RegisterMembers(oCMetaClass*) {}

    oI3dObject() = default;
    oI3dObject(const oI3dObject&) = delete;
    oI3dObject& operator=(const oI3dObject&) = delete;
    virtual ~oI3dObject();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    // The class identifier; it also selects the object's visible list.
    virtual uint32_t GetClassHash() const { return StaticClassId; }
    // Stores the node; bounds dirty; wanted = bounds, graph and node in scene.
    virtual void OnAttachToNode(oI3dGraphNode* a_pNode);
    virtual void OnDetachFromNode();
    // Stores the graph, computes the wanted visibility and the world bounds.
    virtual void OnAttachToGraph(oCSceneGraph* a_pGraph);
    // Leaves the switch requests, empties the world bounds, forgets the graph.
    virtual void OnDetachFromGraph();

    // Queues the object's draw primitives in the handler (appended to its
    // vector) while a view parses the graph; nothing here.
    virtual void InsertPrimitives(oIDrawPrimitiveHandler& /*a_rHandler*/) {}

    // Copies the box; an empty box takes the object out of view at once, a
    // first non-empty one shows it when wanted. Marks the node, so that the
    // next frame step recomputes the world bounds.
    void SetLocalBounds(const oCBox3& a_b3Local);
    // Empties the local box; the object leaves view at once.
    void ClearLocalBounds();
    // The world bounds from the local box and the node's world transform
    // (the empty box without bounds or node).
    void ComputeWorldBounds();
    // Wanted visibility from the current state.
    bool ComputeWantedVisibility() const;

    oCSceneGraph* GetGraph() const { return m_pGraph; }
    oI3dGraphNode* GetNode() const { return m_pNode; }
    // The object's place on its node: ends when it is detached (a later
    // attach is another place) and with the object. The node's walks and
    // the graph's notices stand on it while they call out.
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }
    // What code that holds the object, or hangs on it, builds its guards on:
    // they go dead first thing when the object is deleted (by its owner, by
    // its node's end, by a handler), not when it is detached
    // (oCTGraphNodeRef wraps one).
    const oCLifeAnchor& GetLifeAnchor() const { return m_oObjectLife; }
    bool HasBounds() const { return !m_bNoBounds; }
    const oCBox3& GetLocalBounds() const { return m_b3LocalBounds; }
    const oCBox3& GetWorldBounds() const { return m_b3WorldBounds; }

    oCSceneGraph* m_pGraph = nullptr;
    oI3dGraphNode* m_pNode = nullptr;
    oCBox3 m_b3LocalBounds = oCBox3::Empty();
    oCBox3 m_b3WorldBounds = oCBox3::Empty();
    bool m_bNoBounds = true;
    bool m_bBoundsDirty = false;
    bool m_bWantedVisible = false;
    bool m_bAppliedVisible = false;
    bool m_bSwitchRequested = false;
    // The visible list of the object's kind, chosen when it joins a graph:
    // the class identifier is virtual, and an object deleted while attached
    // leaves its list from the base destructor, where it answers the base's.
    uint8_t m_uVisibleList = 0;

private:
    friend class oI3dGraphNode; // ends the place when the object leaves
    oCLifeAnchor m_oListEntry;
    oCLifeAnchor m_oObjectLife;
    // Set by the destructor: a node deleted while the object's leaving tells
    // whoever listens unlinks it without deleting it again.
    bool m_bDeleting = false;
};
