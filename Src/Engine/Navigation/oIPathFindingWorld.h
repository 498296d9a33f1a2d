#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCPathFindingAstarGraph;
class oCPathFindingAstarNode;
class oCPathFindingAstarRequest;
class oCVec3;
class oIDebugDrawer;
class oIPathFindingAstarProfile;
class oIPathFindingRequest;

// The path-finding world of a scene as the reflection system and the
// objects that only need to find it see it: abstract, no members. The
// Detour world (oCDetourWorld) is its implementation.
class oIPathFindingWorld
{
    oMETA_CLASS_DECLARE(oIPathFindingWorld);

public:
    static constexpr std::uint32_t ClassId = 0x015FA333;

    oIPathFindingWorld() = default;
    oIPathFindingWorld(const oIPathFindingWorld&) = delete;
    oIPathFindingWorld& operator=(const oIPathFindingWorld&) = delete;
    virtual ~oIPathFindingWorld() = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return ClassId; }
    // A new request, the caller's until it hands it back to DestroyRequest.
    virtual oIPathFindingRequest* CreateRequest() = 0;
    virtual void DestroyRequest(oIPathFindingRequest* a_pRequest) { (void)a_pRequest; }
};

// The worlds of A* graphs: the graphs attached to it and the profiles it
// keeps, told of every node and link change of its graphs, answering the
// nearest node; a concrete world searches the queued requests of its
// profiles (oCPathFindingAstarWorld). Main thread only.
class oIPathFindingAstarWorld : public oIPathFindingWorld
{
    oMETA_CLASS_DECLARE(oIPathFindingAstarWorld);

public:
    static constexpr std::uint32_t ClassId = 0x015FA334;
    oMETA_CLASS_VIRTUALS()

    oIPathFindingAstarWorld() = default;
    // Every graph detached, every profile deleted.
    ~oIPathFindingAstarWorld() override;

    // These worlds make no navigation-mesh requests.
    oIPathFindingRequest* CreateRequest() override { return nullptr; }

    // Takes the profile out of the world (its requests stay in its list).
    virtual void RemoveProfile(oIPathFindingAstarProfile* a_pProfile) { UnlinkProfile(a_pProfile); }
    virtual oCPathFindingAstarNode* FindNearestNode(const oCVec3& a_v3Position, float a_fMaxDistance)
    {
        return FindNearestNodeOfGraphs(a_v3Position, a_fMaxDistance);
    }
    virtual void OnNodeAdded(oCPathFindingAstarNode* /*a_pNode*/) {}
    // Before the node leaves its graph and is deleted: requests that start,
    // end or pass there must let go of it. A withdrawal's handler may take
    // requests or profiles out, add some, destroy them or the world: those
    // that left are passed over, those added wait, the world's end ends it.
    virtual void OnNodeRemoved(oCPathFindingAstarNode* a_pNode);
    virtual void OnNodeMoved(oCPathFindingAstarNode* /*a_pNode*/, const oCVec3& /*a_v3Position*/) {}
    virtual void OnLinkAdded(oCPathFindingAstarNode* /*a_pA*/, oCPathFindingAstarNode* /*a_pB*/) {}
    virtual void OnLinkRemoved(oCPathFindingAstarNode* /*a_pA*/, oCPathFindingAstarNode* /*a_pB*/) {}
    // A queued request was withdrawn, started again or left its profile:
    // a search running for it stops.
    virtual void OnRequestWithdrawn(oCPathFindingAstarRequest* /*a_pRequest*/) {}

    // The graph joins (once) the attached graphs and takes this world.
    void AttachGraph(oCPathFindingAstarGraph* a_pGraph);
    // Its nodes let go of (OnNodeRemoved), then it leaves the world.
    void DetachGraph(oCPathFindingAstarGraph* a_pGraph);
    const oCTVector<oCPathFindingAstarGraph*>& GetGraphs() const { return m_vpGraphs; }

    // The nearest node of all attached graphs strictly within the distance,
    // graphs skipped by their bounds; null when none.
    oCPathFindingAstarNode* FindNearestNodeOfGraphs(const oCVec3& a_v3Position, float a_fMaxDistance) const;
    // The first profile of that name (bytes compared), or null.
    oIPathFindingAstarProfile* FindProfile(const oSStringRef& a_rName) const;
    // At the head of the list; a profile of another world leaves it first.
    void AddProfile(oIPathFindingAstarProfile* a_pProfile);
    void UnlinkProfile(oIPathFindingAstarProfile* a_pProfile);
    // RemoveProfile, then the profile destroyed.
    void DeleteProfile(oIPathFindingAstarProfile* a_pProfile);
    std::uint32_t GetProfileCount() const { return m_uProfileCount; }
    oIPathFindingAstarProfile* GetFirstProfile() const { return m_pFirstProfile; }

    // Every graph, then the found paths of every profile's requests.
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

private:
    oCTVector<oCPathFindingAstarGraph*> m_vpGraphs;
    oIPathFindingAstarProfile* m_pFirstProfile = nullptr;
    std::uint32_t m_uProfileCount = 0;
    // Ended with the world: the walks of its profiles stand on it.
    oCLifeAnchor m_oLife;
};
