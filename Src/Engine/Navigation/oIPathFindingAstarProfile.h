#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCPathFindingAstarNode;
class oIDebugDrawer;
class oIPathFindingAstarProfile;
class oIPathFindingAstarWorld;

// One path wanted from a start node to an end node of an A* world, in the
// request list of the profile whose costs the search uses. The world's
// search fills the path (start node first) and the cost.
class oCPathFindingAstarRequest
{
public:
    enum class oEState : std::uint32_t
    {
        Idle = 0,
        Queued = 1,
        PathFound = 2,
        // No start or no end node, or the end cannot be reached.
        Failed = 3,
    };

    oCPathFindingAstarRequest() = default;
    // Joins the profile's request list at its head.
    explicit oCPathFindingAstarRequest(oIPathFindingAstarProfile* a_pProfile);
    // A copy takes the state, cost, path, profile pointer, end nodes and
    // colour, but joins no list.
    oCPathFindingAstarRequest(const oCPathFindingAstarRequest& a_rOther);
    oCPathFindingAstarRequest& operator=(const oCPathFindingAstarRequest&) = delete;
    // Withdrawn, then out of its profile's list.
    ~oCPathFindingAstarRequest();

    // The nodes nearest both positions within the distance, through the
    // profile's world; without either (or without a world) the request
    // fails at once. Else a queued request is withdrawn and the new one
    // queued.
    void StartFromPositions(const oCVec3& a_v3Start, const oCVec3& a_v3End, float a_fMaxDistance);
    void StartFromNodes(oCPathFindingAstarNode* a_pStart, oCPathFindingAstarNode* a_pEnd);
    // The profile told when queued, the end nodes cleared, idle again;
    // nothing more when the profile's handler destroyed the request.
    void Withdraw();
    // The profile's world, or null.
    oIPathFindingAstarWorld* GetWorld() const;

    // Intrusive list of the profile's requests: pushed at the head; removed
    // with the count kept and the profile pointer cleared.
    void AddToProfile(oIPathFindingAstarProfile* a_pProfile);
    void RemoveFromProfile();

    // The found path as lines between consecutive nodes, lifted by 1.
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

    // What the search writes: the path and its cost, then the state.
    void SetResult(oEState a_eState, float a_fCost);

    oEState GetState() const { return m_eState; }
    float GetCost() const { return m_fCost; }
    const oCTVector<oCPathFindingAstarNode*>& GetPath() const { return m_vpPath; }
    oCTVector<oCPathFindingAstarNode*>& GetPathForWriting() { return m_vpPath; }
    oIPathFindingAstarProfile* GetProfile() const { return m_pProfile; }
    oCPathFindingAstarNode* GetStartNode() const { return m_pStartNode; }
    oCPathFindingAstarNode* GetEndNode() const { return m_pEndNode; }
    oCPathFindingAstarRequest* GetNextInProfile() const { return m_pNext; }
    bool IsInProfileList() const { return m_bListed; }

    oCColor m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);

private:
    friend class oIPathFindingAstarWorld;

    // The profile and the world told that the queued request is no more;
    // false when the profile's handler destroyed the request (touch nothing
    // of it then).
    [[nodiscard]] bool TellWithdrawn();

    oEState m_eState = oEState::Idle;
    float m_fCost = -1.0f;
    oCTVector<oCPathFindingAstarNode*> m_vpPath;
    oCPathFindingAstarRequest* m_pNext = nullptr;
    oCPathFindingAstarRequest* m_pPrevious = nullptr;
    oIPathFindingAstarProfile* m_pProfile = nullptr;
    oCPathFindingAstarNode* m_pStartNode = nullptr;
    oCPathFindingAstarNode* m_pEndNode = nullptr;
    bool m_bListed = false;
    // The request's place in its profile's list: ended when it leaves the
    // list, and with the request (the walks of the list stand on it).
    oCLifeAnchor m_oProfilePlace;
    // Ended with the request: code standing on it across a call out.
    oCLifeAnchor m_oLife;
};

// How a world searches for a set of requests: the cost of a link and the
// estimate toward the goal (both the distance between the nodes by
// default), named so that requests find their profile in the world.
// Requests join its list; the world keeps the profiles it was given.
class oIPathFindingAstarProfile
{
    oMETA_CLASS_DECLARE(oIPathFindingAstarProfile);

public:
    static constexpr std::uint32_t ClassId = 0x015FA338;
    using oFnCost = float (*)(const oCPathFindingAstarNode& a_rA, const oCPathFindingAstarNode& a_rB);

    oIPathFindingAstarProfile() = default;
    oIPathFindingAstarProfile(const oIPathFindingAstarProfile&) = delete;
    oIPathFindingAstarProfile& operator=(const oIPathFindingAstarProfile&) = delete;
    // Its requests leave its list (withdrawn), then it leaves its world.
    virtual ~oIPathFindingAstarProfile();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return ClassId; }
    virtual void OnRequestQueued(oCPathFindingAstarRequest* /*a_pRequest*/) {}
    virtual void OnRequestWithdrawn(oCPathFindingAstarRequest* /*a_pRequest*/) {}

    // The distance between the two nodes' positions.
    static float Distance(const oCPathFindingAstarNode& a_rA, const oCPathFindingAstarNode& a_rB);

    std::uint32_t GetRequestCount() const { return m_uRequestCount; }
    oCPathFindingAstarRequest* GetFirstRequest() const { return m_pFirstRequest; }
    oIPathFindingAstarWorld* GetWorld() const { return m_pWorld; }
    oIPathFindingAstarProfile* GetNextProfile() const { return m_pNextProfile; }

    oCString m_sName;
    oFnCost m_fnCost = &Distance;
    oFnCost m_fnHeuristic = &Distance;

private:
    friend class oCPathFindingAstarRequest;
    friend class oIPathFindingAstarWorld;

    oIPathFindingAstarProfile* m_pNextProfile = nullptr;
    oCPathFindingAstarRequest* m_pFirstRequest = nullptr;
    oIPathFindingAstarWorld* m_pWorld = nullptr;
    std::uint32_t m_uRequestCount = 0;
    // The profile's place in its world's list: ended when it leaves the
    // world, and with the profile.
    oCLifeAnchor m_oWorldPlace;
};
