#pragma once

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <vector>

// DetourCrowd's side of a walking benchmark: a navigation mesh of a few
// polygons and a crowd of N agents, each walking to and fro between its two
// ends with the legacy walkers' parameters (radius, speed; the same
// acceleration, ranges and avoidance for all). Ends is a type whose static
// Get(i, afStart, afGoal) gives agent i's two ends; their heights are not
// used (the agents walk at height 0).
template<int N, class Ends>
class KDetourBenchCrowd
{
public:
    static constexpr int s_iVertsPerPoly = 6;

    // a_pVerts: a_iVerts vertices, x, y, z in cells of a_fCell above a_pMin;
    // a_pPolys: a_iPolys polygons, each s_iVertsPerPoly vertex indices
    // (0xffff past its last) and then as many neighbours, one an edge
    // (0xffff: a border). Every polygon is walkable, of area 0.
    KDetourBenchCrowd(const unsigned short* a_pVerts, int a_iVerts, const unsigned short* a_pPolys, int a_iPolys,
                      const float* a_pMin, const float* a_pMax, float a_fCell, float a_fRadius, float a_fSpeed,
                      float a_fStep)
        : m_fRadius(a_fRadius), m_fSpeed(a_fSpeed), m_fStep(a_fStep)
    {
        const std::vector<unsigned short> vFlags(std::size_t(a_iPolys), 1);
        const std::vector<unsigned char> vAreas(std::size_t(a_iPolys), 0);
        dtNavMeshCreateParams o;
        std::memset(&o, 0, sizeof(o));
        o.verts = a_pVerts;
        o.vertCount = a_iVerts;
        o.polys = a_pPolys;
        o.polyFlags = vFlags.data();
        o.polyAreas = vAreas.data();
        o.polyCount = a_iPolys;
        o.nvp = s_iVertsPerPoly;
        o.walkableHeight = 2.0f;
        o.walkableRadius = a_fRadius;
        o.walkableClimb = 0.5f;
        dtVcopy(o.bmin, a_pMin);
        dtVcopy(o.bmax, a_pMax);
        o.cs = a_fCell;
        o.ch = a_fCell;
        o.buildBvTree = true;
        unsigned char* pData = nullptr;
        int iSize = 0;
        if (!dtCreateNavMeshData(&o, &pData, &iSize))
            return;
        m_pMesh = dtAllocNavMesh();
        if (!m_pMesh || dtStatusFailed(m_pMesh->init(pData, iSize, DT_TILE_FREE_DATA)))
        {
            dtFree(pData);
            return;
        }
        for (int& i : m_aiAgents)
            i = -1;
        m_pCrowd = dtAllocCrowd();
        m_bStarted = m_pCrowd && m_pCrowd->init(N, a_fRadius, m_pMesh);
    }
    // A mesh of one rectangular polygon over the box's x and z, one unit up
    // (its vertices clockwise seen from above, as the mesh builder lays them).
    static KDetourBenchCrowd Rectangle(const float* a_pMin, const float* a_pMax, float a_fCell, float a_fRadius,
                                       float a_fSpeed, float a_fStep)
    {
        const unsigned short uX = static_cast<unsigned short>((a_pMax[0] - a_pMin[0]) / a_fCell);
        const unsigned short uZ = static_cast<unsigned short>((a_pMax[2] - a_pMin[2]) / a_fCell);
        const unsigned short uY = static_cast<unsigned short>(1.0f / a_fCell);
        const unsigned short auVerts[] = {0, uY, 0, 0, uY, uZ, uX, uY, uZ, uX, uY, 0};
        unsigned short auPolys[2 * s_iVertsPerPoly];
        for (unsigned short& u : auPolys)
            u = 0xffff;
        for (unsigned short i = 0; i < 4; ++i)
            auPolys[i] = i;
        return KDetourBenchCrowd(auVerts, 4, auPolys, 1, a_pMin, a_pMax, a_fCell, a_fRadius, a_fSpeed, a_fStep);
    }
    ~KDetourBenchCrowd()
    {
        dtFreeCrowd(m_pCrowd);
        dtFreeNavMesh(m_pMesh);
    }
    KDetourBenchCrowd(const KDetourBenchCrowd&) = delete;
    KDetourBenchCrowd& operator=(const KDetourBenchCrowd&) = delete;

    // The nearest polygon of a point and the point on it.
    bool Nearest(const float* a_pPoint, dtPolyRef* a_pRef, float* a_pOnMesh) const
    {
        const float afExtents[3] = {1.0f, 2.0f, 1.0f};
        const dtQueryFilter* pFilter = m_pCrowd->getFilter(0);
        return dtStatusSucceed(m_pCrowd->getNavMeshQuery()->findNearestPoly(a_pPoint, afExtents, pFilter, a_pRef, a_pOnMesh))
               && *a_pRef != 0;
    }
    // Every agent removed and added again at (the mesh's point nearest) its
    // start, heading for its goal; the distance walked starts again at 0.
    bool Restart()
    {
        for (int i = 0; i < N; ++i)
            if (m_aiAgents[i] >= 0)
                m_pCrowd->removeAgent(m_aiAgents[i]);
        dtCrowdAgentParams o;
        std::memset(&o, 0, sizeof(o));
        o.radius = m_fRadius;
        o.height = 2.0f;
        o.maxAcceleration = 8.0f;
        o.maxSpeed = m_fSpeed;
        o.collisionQueryRange = 4.0f * m_fRadius;
        o.pathOptimizationRange = 30.0f * m_fRadius;
        o.separationWeight = 2.0f;
        o.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
                        | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        o.obstacleAvoidanceType = 3;
        for (int i = 0; i < N; ++i)
        {
            float afStart[3], afGoal[3];
            Ends::Get(i, afStart, afGoal);
            afStart[1] = 0.0f;
            dtPolyRef uRef = 0;
            float afOn[3];
            if (!Nearest(afStart, &uRef, afOn))
                return false;
            m_aiAgents[i] = m_pCrowd->addAgent(afOn, &o);
            m_abOutward[i] = true;
            if (m_aiAgents[i] < 0 || !Target(i))
                return false;
            dtVcopy(m_aafLast[i], m_pCrowd->getAgent(m_aiAgents[i])->npos);
        }
        m_dWalked = 0.0;
        return true;
    }
    // Sends agent i to the end it is heading for.
    bool Target(int i)
    {
        float afStart[3], afGoal[3];
        Ends::Get(i, afStart, afGoal);
        float* pEnd = m_abOutward[i] ? afGoal : afStart;
        pEnd[1] = 0.0f;
        dtPolyRef uRef = 0;
        float afOn[3];
        if (!Nearest(pEnd, &uRef, afOn))
            return false;
        dtVcopy(m_aafTargets[i], afOn);
        return m_pCrowd->requestMoveTarget(m_aiAgents[i], uRef, afOn);
    }
    // Sends agent i to its other end at once.
    bool Switch(int i)
    {
        m_abOutward[i] = !m_abOutward[i];
        return Target(i);
    }
    // One step of the crowd; an agent within a quarter of a unit of its end
    // turns back (unless m_bTurnBack is cleared: it then waits there).
    void Frame()
    {
        m_pCrowd->update(m_fStep, nullptr);
        for (int i = 0; i < N; ++i)
        {
            const dtCrowdAgent* pAgent = m_pCrowd->getAgent(m_aiAgents[i]);
            m_dWalked += double(dtVdist2D(pAgent->npos, m_aafLast[i]));
            dtVcopy(m_aafLast[i], pAgent->npos);
            if (m_bTurnBack && dtVdist2DSqr(pAgent->npos, m_aafTargets[i]) < 0.25f * 0.25f)
            {
                m_abOutward[i] = !m_abOutward[i];
                Target(i);
            }
        }
    }

    bool m_bStarted = false;
    bool m_bTurnBack = true;
    // The distance all agents walked since the last restart.
    double m_dWalked = 0.0;

private:
    float m_fRadius;
    float m_fSpeed;
    float m_fStep;
    dtNavMesh* m_pMesh = nullptr;
    dtCrowd* m_pCrowd = nullptr;
    int m_aiAgents[N] = {};
    bool m_abOutward[N] = {};
    float m_aafTargets[N][3] = {};
    float m_aafLast[N][3] = {};
};
