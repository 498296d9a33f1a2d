/*
 * Wraps a DetourCrowd simulation that runs on the main navigation mesh of its host. Init must
 * succeed before agents can be added; Update then advances them all. Callers hold handles made of
 * the crowd and an agent index, where -1 means no agent, and each method checks the index before
 * it reaches the crowd. Move targets are first snapped to the mesh with a query of their own.
 */
#include "Engine/Navigation/oCDetourCrowd.h"

#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"
#include "Engine/Navigation/oCDetourNavMesh.h"
#include "Engine/Navigation/oDetourTileData.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

namespace
{
// The sampling pattern of one obstacle avoidance slot: directions per ring, rings, and refinement
// passes.
struct oSCrowdPreset
{
    std::uint8_t m_u8Divisions;
    std::uint8_t m_u8Rings;
    std::uint8_t m_u8Depth;
};
// Cost and quality rise with the slot: slot 0 tries 5 * 2 = 10 ring samples in one pass, slot 3
// tries 7 * 3 = 21 in each of three passes.
constexpr oSCrowdPreset CrowdPresets[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
// Half extents: a target finds polygons up to 5 units away on each axis, a box 10 a side.
constexpr float CrowdMoveExtents[3] = {5.0f, 5.0f, 5.0f};

// Detour allocates queries with its own allocator, so they must go back through dtFreeNavMeshQuery
// and not through delete.
struct oSCrowdQueryDeleter
{
    void operator()(dtNavMeshQuery* a_pQuery) const { dtFreeNavMeshQuery(a_pQuery); }
};
} // namespace

oCDetourCrowd::oCDetourCrowd(oIDetourCrowdHost* a_pWorld) : m_pWorld(a_pWorld) {}

oCDetourCrowd::~oCDetourCrowd() = default;

bool oCDetourCrowd::Init(const oCDetourCrowdAgentSettings* a_pSettings)
{
    // Set before the checks, so the settings and the limit remain even when Init returns false.
    // The settings are read again by the AddAgent overload that takes none.
    m_pSettings = a_pSettings;
    m_iAgentLimit = MaxAgents;
    oCDetourNavMesh* pMain = m_pWorld ? m_pWorld->GetMainNavMesh() : nullptr;
    dtNavMesh* pNavMesh = pMain ? pMain->GetDetourMesh() : nullptr;
    if (!pNavMesh || !a_pSettings)
        return false;
    if (!m_oCrowd.init(MaxAgents, a_pSettings->GetRadius(), pNavMesh))
        return false;
    // An agent picks one of these slots by its avoidance type; slots above 3 keep the library's
    // defaults.
    for (int i = 0; i < 4; ++i)
    {
        // DetourCrowd's default preset, as its own init sets every slot.
        dtObstacleAvoidanceParams oParams = *m_oCrowd.getObstacleAvoidanceParams(i);
        oParams.velBias = 0.5f;
        oParams.adaptiveDivs = CrowdPresets[i].m_u8Divisions;
        oParams.adaptiveRings = CrowdPresets[i].m_u8Rings;
        oParams.adaptiveDepth = CrowdPresets[i].m_u8Depth;
        m_oCrowd.setObstacleAvoidanceParams(i, &oParams);
    }
    return true;
}

void oCDetourCrowd::Clear()
{
    // Only the settings and the limit are reset; the crowd object itself is not touched.
    m_pSettings = nullptr;
    m_iAgentLimit = 0;
}

void oCDetourCrowd::Update(float a_fDeltaTime)
{
    if (IsInitialised())
        m_oCrowd.update(a_fDeltaTime, nullptr);
}

void oCDetourCrowd::AddAgent(oSDetourCrowdAgentHandle& a_rHandle, const oCDetourCrowdAgentSettings& a_rSettings,
                             const oCVec3& a_v3Position)
{
    const float afPosition[3] = {a_v3Position.m_fX, a_v3Position.m_fY, a_v3Position.m_fZ};
    // A copy, so the limit applied below does not alter the caller's settings.
    dtCrowdAgentParams oParams = a_rSettings.GetParams();
    // A larger (or not a number) range would keep every update walking
    // DetourCrowd's grid for ever.
    if (!(oParams.collisionQueryRange <= oCDetourCrowdAgentSettings::MaxCollisionQueryRange))
        oParams.collisionQueryRange = oCDetourCrowdAgentSettings::MaxCollisionQueryRange;
    a_rHandle.m_pCrowd = this;
    // addAgent also answers -1 when the table is full, so callers test the index to learn whether
    // the agent exists.
    a_rHandle.m_iAgent = IsInitialised() ? m_oCrowd.addAgent(afPosition, &oParams) : -1;
}

void oCDetourCrowd::AddAgent(oSDetourCrowdAgentHandle& a_rHandle, const oCVec3& a_v3Position)
{
    if (!m_pSettings)
    {
        a_rHandle.m_pCrowd = this;
        a_rHandle.m_iAgent = -1;
        return;
    }
    AddAgent(a_rHandle, *m_pSettings, a_v3Position);
}

void oCDetourCrowd::RemoveAgent(oSDetourCrowdAgentHandle& a_rHandle)
{
    // getAgentCount is the size of the agent table, not the number of active agents. A handle
    // outside it is left unchanged.
    if (a_rHandle.m_iAgent < 0 || a_rHandle.m_iAgent >= m_oCrowd.getAgentCount())
        return;
    m_oCrowd.removeAgent(a_rHandle.m_iAgent);
    // The index of -1 makes a second removal through the same handle do nothing.
    a_rHandle.m_pCrowd = nullptr;
    a_rHandle.m_iAgent = -1;
}

const dtCrowdAgent* oCDetourCrowd::GetAgent(const oSDetourCrowdAgentHandle& a_rHandle)
{
    if (a_rHandle.m_iAgent < 0 || a_rHandle.m_iAgent >= m_oCrowd.getAgentCount())
        return nullptr;
    // An index in range gives its slot whether or not an agent is active there, so the caller
    // checks the active flag.
    return m_oCrowd.getAgent(a_rHandle.m_iAgent);
}

bool oCDetourCrowd::RequestMoveTarget(oSDetourCrowdAgentHandle& a_rHandle, const oCVec3& a_v3Target)
{
    oCDetourNavMesh* pMain = m_pWorld ? m_pWorld->GetMainNavMesh() : nullptr;
    dtNavMesh* pNavMesh = pMain ? pMain->GetDetourMesh() : nullptr;
    if (!pNavMesh)
        return false;
    // The query lives for this call only and is freed on each return.
    std::unique_ptr<dtNavMeshQuery, oSCrowdQueryDeleter> pQuery(dtAllocNavMeshQuery());
    if (!pQuery || dtStatusFailed(pQuery->init(pNavMesh, MoveQueryNodes)))
        return false;
    const dtQueryFilter oFilter;
    const float afTarget[3] = {a_v3Target.m_fX, a_v3Target.m_fY, a_v3Target.m_fZ};
    dtPolyRef uRef = 0;
    float afNearest[3] = {0.0f, 0.0f, 0.0f};
    // The box is checked first, and the search runs only if it passes. A search that finds no
    // polygon still succeeds with uRef 0, which requestMoveTarget then refuses.
    if (!oDetourQueryBoxIsBounded(*pNavMesh, afTarget, CrowdMoveExtents) ||
        !dtStatusSucceed(pQuery->findNearestPoly(afTarget, CrowdMoveExtents, &oFilter, &uRef, afNearest)))
        return false;
    // A handle whose last request was accepted only has its flag cleared by this call and gets
    // false; the next call can set a new target.
    if (a_rHandle.m_bMoveRequested)
    {
        a_rHandle.m_bMoveRequested = false;
        return false;
    }
    // An index outside the table is refused here as DetourCrowd would.
    const bool bInTable = a_rHandle.m_iAgent >= 0 && a_rHandle.m_iAgent < m_oCrowd.getAgentCount();
    a_rHandle.m_bMoveRequested = bInTable && m_oCrowd.requestMoveTarget(a_rHandle.m_iAgent, uRef, afNearest);
    return a_rHandle.m_bMoveRequested;
}
