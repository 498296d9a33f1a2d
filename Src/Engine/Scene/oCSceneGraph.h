#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTPooledNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oCCriticalSection.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Scene/oSPrimitiveBatch.h"

#include <atomic>
#include <cstdint>

class oC3dOmniLight;
class oC3dSpotLight;
class oC3dDirectionalLight;
class oC3dAmbientLight;

// What a graph listener hears: an object attached to (1) or detached from
// (0) a node of the graph.
struct oSGraphObjectEvent
{
    oCSceneGraph* m_pGraph;
    oI3dObject* m_pObject;
    uint8_t m_uAttached;
};

// The objects and lights of a graph, sorted for the renderer.
struct oSSceneVisibilityLists
{
    enum : uint32_t
    {
        ListTrails = 0,
        ListSkinned = 1,
        ListGraphic = 2,
        ListParticles = 3,
        ListInstances = 4,
        ListBeams = 5,
        VisibleListCount = 6,
    };
    // The visible list of a class identifier.
    static uint32_t ListOfClass(uint32_t a_uClassHash);

    oSSceneVisibilityLists() = default;
    oSSceneVisibilityLists(const oSSceneVisibilityLists&) = delete;
    oSSceneVisibilityLists& operator=(const oSSceneVisibilityLists&) = delete;

    // Edited only through the graph (attach, detach, visibility moves),
    // which keeps the visit order below in step.
    oCTNodeList<oI3dObject, 1> m_alVisible[VisibleListCount];
    oCTNodeList<oI3dObject, 1> m_lHidden;
    // The objects of the visible lists in the order the parser visits them
    // (see oCSceneGraph::InsertVisibleObjects), rebuilt from the lists at the
    // first visit after they changed: the visit reads addresses ahead from
    // an array instead of following each object's links in turn.
    oCTVector<oI3dObject*> m_vpVisitOrder;
    std::atomic<bool> m_bVisitOrderStale{true};
    oCCriticalSection m_oVisitOrderLock;
    // Objects whose visibility changed off the main thread; each at most once.
    oCTVector<oI3dObject*> m_vpSwitchRequests;
    oCCriticalSection m_oSwitchLock;
    oCTNodeList<oC3dOmniLight, 0> m_lOmniLights;
    oCTNodeList<oC3dSpotLight, 0> m_lSpotLights;
    oCTNodeList<oC3dDirectionalLight, 0> m_lDirectionalLights;
    oCTNodeList<oC3dAmbientLight, 0> m_lAmbientLights;
    bool m_bSwitching = false;
};

// One tree of scene nodes under an embedded root, with what the renderer
// needs without walking it: the attached objects in visibility lists by
// kind, the lights in one list per kind and the primitive batches of effect
// renderers. It is a frame step (priority
// -20000): once a frame it applies the visibility changes asked for off the
// main thread and recomputes every branch queued since the last frame, with
// the world bounds of its objects.
//
// The step host is the scheduler on which the graph's objects register
// their own steps (skinned objects share one array step there): a game
// scene sets its scheduler; a standalone owner sets the nested scheduler,
// which the graph then runs at the start of its own step.
//
// Main thread: the step, structural edits and list moves. Any thread
// outside the step: marking nodes (locked appends to the pending vector)
// and visibility changes of objects (queued). Marking during the step from
// another thread is not allowed (asserted): the step walks the pending
// vector without the lock.
class oCSceneGraph : public oIScheduleStep
{
public:
    static constexpr int32_t Priority = -20000;

    using oFnListener = void (*)(void* a_pReceiver, const oSGraphObjectEvent& a_rEvent);
    struct oSListener
    {
        void* m_pReceiver;
        oFnListener m_pfnCallback;
        bool operator==(const oSListener& a_rOther) const
        {
            return m_pReceiver == a_rOther.m_pReceiver && m_pfnCallback == a_rOther.m_pfnCallback;
        }
    };

    oCSceneGraph();
    oCSceneGraph(const oCSceneGraph&) = delete;
    oCSceneGraph& operator=(const oCSceneGraph&) = delete;
    // Destroys every node still in the tree with its objects (listeners are
    // not told), then the lists and locks.
    ~oCSceneGraph() override;

    // The frame step: the nested scheduler when it is the step host, the
    // switch requests, then the pending branches.
    void Run(const oSTime& a_rTime) override;
    // The same sequence for owners that drive the graph from a step of their
    // own (the nested scheduler always runs).
    void RunOwned(const oSTime& a_rTime);

    // The root's AddChild and RemoveChild: false when a hook or listener
    // destroyed this graph or the node.
    [[nodiscard]] bool AddNode(oI3dGraphNode* a_pNode) { return m_oRoot.AddChild(a_pNode); }
    [[nodiscard]] bool RemoveNode(oI3dGraphNode* a_pNode) { return m_oRoot.RemoveChild(a_pNode); }
    oC3dRootNode& GetRoot() { return m_oRoot; }

    // Marks every top-level node, so that the next step recomputes the
    // whole tree (after content was loaded or replaced wholesale).
    void OnContentChanged();

    // The applied visibility follows the wanted one: at once on the main
    // thread, else by a switch request.
    void ShowObject(oI3dObject* a_pObject) { SwitchObject(a_pObject); }
    void HideObject(oI3dObject* a_pObject) { SwitchObject(a_pObject); }
    bool IsSwitchRequested(const oI3dObject* a_pObject) const;
    // Drops an object's switch request (locked).
    void RemoveSwitchRequest(oI3dObject* a_pObject);
    // Nulls a pending entry; false when the index is past the end.
    bool ClearPendingEntry(int32_t a_iIndex);

    // Recomputes a branch: the node, its children first to last, then its
    // objects' world bounds.
    void UpdateSubtree(oI3dGraphNode* a_pNode);
    // Every queued branch in order, then the storage is released, then the
    // objects on the root whose bounds are dirty.
    void ProcessPending();
    void ApplySwitchRequests();

    // The visit of a view's parser, on the thread that renders the view:
    // every object of the visible lists (trails, skinned, instances and
    // other kinds, graphic objects, particles, beams; each list from first
    // to last) queues its primitives in the handler; then every queued
    // primitive is shared with the handler's dependants in order, then
    // every one inserted in order (all shadow insertions of the frame come
    // before any pass insertion); then the handler finishes what it put
    // off, and its queue is emptied (the storage kept).
    void InsertVisibleObjects(oIDrawPrimitiveHandler& a_rHandler);
    // The objects InsertVisibleObjects visits, in its order (the lists'
    // order as they stand; rebuilt first when they changed).
    const oCTVector<oI3dObject*>& GetVisitOrder();

    // --- primitive batches (effect renderers add theirs; each view resets
    // them before it parses the graph and submits them after)
    // A new inactive batch at the head of the list: a spare one when there
    // is one (its item storage kept), else one from the pool.
    oSPrimitiveBatch* AddPrimitiveBatch();
    // Takes the batch (of this graph) off the list and keeps it as a spare.
    void RemovePrimitiveBatch(oSPrimitiveBatch* a_pBatch);
    // Every batch's Reset.
    void ResetPrimitiveBatches();
    // Each active batch's primitive, newest batch first, through
    // HandlePrimitive; returns the number handed.
    uint32_t SubmitPrimitiveBatches(oIDrawPrimitiveHandler& a_rHandler);
    // Every batch, listed or spare, back to the pool.
    void ClearPrimitiveBatches();
    const oCTNodeList<oSPrimitiveBatch, 0>& GetPrimitiveBatches() const { return m_oBatches.m_oList; }
    const oCTNodeList<oSPrimitiveBatch, 0>& GetSpareBatches() const { return m_lSpareBatches; }

    // Listeners are told in the order they were added. A listener may add
    // listeners (told from the next notice on), remove any (one not told yet
    // is not told), detach, delete or attach objects, edit the tree or
    // destroy the graph: the notice stops then, and so does the edit that
    // made it (see oI3dGraphNode). Removing an entry added twice removes the
    // first.
    void AddListener(void* a_pReceiver, oFnListener a_pfnCallback);
    void RemoveListener(void* a_pReceiver, oFnListener a_pfnCallback);
    // Ends with the graph: the node edits stand on it while they call out.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

    bool IsUpdating() const { return m_bUpdating; }
    // For a walk of the pending branches by other means (the parallel form):
    // the flag that keeps transforms from marking, and the release of the
    // vector once every entry was processed.
    void SetUpdating(bool a_bUpdating) { m_bUpdating = a_bUpdating; }
    void ReleasePending() { m_vpPending.Clear(); }
    const oCTVector<oI3dGraphNode*>& GetPending() const { return m_vpPending; }
    oSSceneVisibilityLists& GetLists() { return m_oLists; }
    const oCTNodeList<oI3dObject, 1>& GetVisibleList(uint32_t a_uList) const { return m_oLists.m_alVisible[a_uList]; }
    const oCTNodeList<oI3dObject, 1>& GetHiddenList() const { return m_oLists.m_lHidden; }
    oSScheduler& GetNestedScheduler() { return m_oNestedScheduler; }
    // Sets the scheduler on which the graph's objects register their steps.
    void SetStepHost(oSScheduler* a_pHost) { m_pStepHost = a_pHost; }
    oSScheduler* GetStepHost() const { return m_pStepHost; }

private:
    friend class oI3dGraphNode;
    void SwitchObject(oI3dObject* a_pObject);
    // Moves the object to the list of its new applied visibility.
    void MoveObject(oI3dObject* a_pObject, bool a_bVisible);
    // Listeners, then the object joins the visible list of its kind (when
    // wanted) or the hidden list, unless a listener took it off its node
    // meanwhile. Nothing for an object not joining this graph now (one a
    // hook made leave, or join by a nested attach, already). False when a listener destroyed the graph (the tree and the
    // object went with it).
    [[nodiscard]] bool OnObjectAttached(oI3dObject* a_pObject);
    // Listeners, then the object leaves its list, unless a listener
    // finished its leaving (detached or deleted it, or made it leave this
    // graph). False when a listener destroyed the graph.
    [[nodiscard]] bool OnObjectDetached(oI3dObject* a_pObject);
    // The object leaves the list of this graph it is in (none: nothing).
    void UnlistObject(oI3dObject* a_pObject);
    // False when a listener destroyed the graph.
    [[nodiscard]] bool CallListeners(oI3dObject* a_pObject, bool a_bAttached);
    void AppendPending(oI3dGraphNode* a_pNode);

    oSScheduler* m_pStepHost = nullptr;
    oSScheduler m_oNestedScheduler;
    oSSceneVisibilityLists m_oLists;
    oC3dRootNode m_oRoot;
    oCTVector<oI3dGraphNode*> m_vpPending;
    oCCriticalSection m_oPendingLock;
    bool m_bUpdating = false;
    oCTReentrantList<oSListener> m_vListeners;
    // Subtree leave walks running (nested ones counted each): while one
    // runs, a node moved inside the graph may have left it in part.
    uint32_t m_uLeaveWalks = 0;
    oCTPooledNodeList<oSPrimitiveBatch> m_oBatches;
    // Batches taken off the list, kept for the next AddPrimitiveBatch.
    oCTNodeList<oSPrimitiveBatch, 0> m_lSpareBatches;
    oCLifeAnchor m_oLife;
};
