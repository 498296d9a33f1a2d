#pragma once

#include "Engine/Navigation/oIPathFindingAstarProfile.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One A* request of its game object and the way along its path: the
// waypoints are the start position, the path's nodes, then the end
// position. Registered in a scene with an A* context, the request joins the
// profile of its stored name when the world has one; unregistered, it is
// withdrawn and leaves its profile.
class oCGoCptPfAstarRequest : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptPfAstarRequest);

public:
    static constexpr std::uint32_t ClassId = 0x0163A112;
    oMETA_CLASS_VIRTUALS()
    // "Pathfinding A* request component".
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptPfAstarRequest() = default;
    oCGoCptPfAstarRequest(const oCGoCptPfAstarRequest&) = delete;
    oCGoCptPfAstarRequest& operator=(const oCGoCptPfAstarRequest&) = delete;
    ~oCGoCptPfAstarRequest() override = default;

    // The component's part, the maximum distance, the profile name.
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;

    // Both positions kept; the request started between the nodes nearest
    // them (any distance).
    void Start(const oCVec3& a_v3Start, const oCVec3& a_v3End);
    void Withdraw() { m_oRequest.Withdraw(); }

    void NextWaypoint() { ++m_uWaypoint; }
    // Node i's position while i is below the path's length, else the end.
    oCVec3 GetWaypoint() const;
    // The start at 0, the end one past the path, else node i - 1.
    oCVec3 GetPreviousWaypoint() const;
    bool IsLastWaypoint() const { return m_uWaypoint + 1 == m_oRequest.GetPath().Count(); }
    std::uint32_t GetWaypointCount() const { return m_oRequest.GetPath().Count() + 2; }
    std::uint32_t GetWaypointIndex() const { return m_uWaypoint; }

    oCPathFindingAstarRequest& GetRequest() { return m_oRequest; }
    const oCPathFindingAstarRequest& GetRequest() const { return m_oRequest; }

    float m_fMaxDistance = 3.402823e38f;
    oCString m_sProfileName;

private:
    oCPathFindingAstarRequest m_oRequest;
    oCVec3 m_v3Start = oCVec3(0.0f, 0.0f, 0.0f);
    oCVec3 m_v3End = oCVec3(0.0f, 0.0f, 0.0f);
    std::uint32_t m_uWaypoint = 0;
};
