#pragma once

#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCGameScene;

// Tries the navigation in a running level: keeps a path request between
// two points placed in the object's frame, walks a marker along it at the
// object's speed (looping), and recomputes a probe request every frame so
// that the shown path is refreshed as soon as a change of the mesh, of the
// flags or of the placement moves the path at the marker's distance by
// more than 0.1 m (or makes a path appear or vanish). The mesh is the
// pointed tiled mesh when set, else the first tiled mesh of the scene's
// world with tiles whose bounds meet the start box. Its step runs on the
// scene's main scheduler from GameRegister to GameUnregister.
class oCDetourRequestTestGo : public oCPosRotGo, public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oCDetourRequestTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x4CBEC1D3;
    static constexpr std::uint16_t VersionMinor = 9;
    // Squared distance between the probe path and the marker that refreshes
    // the shown path.
    static constexpr float RefreshDistanceSquared = 0.01f;

    oMETA_CLASS_VIRTUALS()
    // "Detour Request test", category "Detour", version 9; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourRequestTestGo();
    oCDetourRequestTestGo(const oCDetourRequestTestGo&) = delete;
    oCDetourRequestTestGo& operator=(const oCDetourRequestTestGo&) = delete;
    ~oCDetourRequestTestGo() override;

    // The placed object's part, start and end points, speed, the marker's
    // position, two floats kept for older files (written 0, read and
    // dropped), the extents switch, the mesh pointer, then by minor: 1 the
    // state text switch, 9 the distances switch, 2 the six area costs
    // (a longer stored array keeps its first six), 3 include and exclude
    // flags, 4 start and end half extents, 5 polygons, 6 first and last
    // polygon texts, 7 points and resample, 8 start from the marker.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The handle position: reading it answers the handle; setting it moves
    // both path ends by the same offset and recomputes at once.
    const oCVec3& GetPosition() const override { return m_v3Handle; }
    void SetPosition(const oCVec3& a_rv3Position) override;

    // The shown request recomputed, the marker back at the start.
    void Refresh();
    void Sc_Refresh() { Refresh(); }

    // The frame step: the marker walks, the probe is recomputed and
    // compared.
    void Run(const oSTime& a_rTime) override;

    // Editor accessors. Extents with a component below 0 (or not a number)
    // are ignored; every accepted change recomputes.
    const oCVec3& GetStartExtents() const { return m_v3StartExtents; }
    void SetStartExtents(const oCVec3& a_v3Extents);
    const oCVec3& GetEndExtents() const { return m_v3EndExtents; }
    void SetEndExtents(const oCVec3& a_v3Extents);
    const oCVec3& GetStartPoint() const { return m_v3Start; }
    void SetStartPoint(const oCVec3& a_v3Point);
    const oCVec3& GetEndPoint() const { return m_v3End; }
    void SetEndPoint(const oCVec3& a_v3Point);
    void SwapEnds();

    // The mesh the request uses: the pointed one when resolved, else the
    // first of the scene's world (list order) whose bounds meet the start
    // box and, with a_bWithTiles, that has tiles; null when none.
    oCDetourNavMeshByTiles* FindMesh(bool a_bWithTiles) const;
    // Both ends in world units.
    oCVec3 GetWorldStart() const;
    oCVec3 GetWorldEnd() const;

    const oCDetourRequest& GetRequest() const { return m_oRequest; }
    const oCDetourRequest& GetProbeRequest() const { return m_oProbe; }
    const oSDetourPathCursor& GetFollower() const { return m_oFollower; }
    const oCVec3& GetFollowerPosition() const { return m_v3FollowerPosition; }
    float GetTravelled() const { return m_fTravelled; }
    // The number of times the marker reached the path's end and started
    // again since the object was made.
    std::uint32_t GetArrivals() const { return m_uArrivals; }

    bool m_bDrawExtents = true;
    bool m_bDrawStateText = false;
    bool m_bDrawDistances = false;
    bool m_bDrawPolys = false;
    bool m_bShowFirstPoly = false;
    bool m_bShowLastPoly = false;
    bool m_bStartFromFollower = false;
    bool m_bDrawPoints = false;
    bool m_bResample = false;
    float m_fSpeed = 1.0f;
    oCTGoPtrImpl<oCBasicDetourNavMeshByTilesGo> m_oMeshGo;
    oCDetourFlagSet m_oIncludeFlags{0x3F};
    oCDetourFlagSet m_oExcludeFlags{0};
    float m_afAreaCosts[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

private:
    // Detaches the request (resetting the cursor), then, when a mesh with
    // built data is found, attaches it and computes the path from the
    // object's profile; a path found starts the cursor on it.
    void Recompute(oCDetourRequest& a_rRequest, oSDetourPathCursor& a_rCursor);
    oCDetourRequestProfile MakeProfile() const;

    oCVec3 m_v3StartExtents = oCVec3(1, 1, 1);
    oCVec3 m_v3EndExtents = oCVec3(1, 1, 1);
    oCVec3 m_v3Start = oCVec3(-4.85f, 1.2f, -0.05f);
    oCVec3 m_v3End = oCVec3(-0.9f, 1.2f, 3.8f);
    oCVec3 m_v3Handle = oCVec3(0, 0, 0);
    oCDetourRequest m_oRequest;
    oSDetourPathCursor m_oFollower;
    oCVec3 m_v3FollowerPosition = oCVec3(-4.85f, 1.2f, -0.05f);
    float m_fTravelled = 0.0f;
    oCDetourRequest m_oProbe;
    oCGameScene* m_pStepScene = nullptr;
    std::uint32_t m_uArrivals = 0;
};
