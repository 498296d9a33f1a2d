#pragma once

#include "Engine/Entities/Action/oCRVOObstacle.h"
#include "Engine/Entities/Action/oCRVOResultSample.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCRVOSettings;
class oIDebugDrawer;
struct oSGpnNode;

// The local-avoidance solver of one agent on the horizontal plane: the
// other agents (GPN nodes) become velocity obstacles, candidate velocities
// on square grids get six weighted costs (penetration, time to collision
// within 1.5 s, passing side, distance to the desired and current
// velocities, speed difference), and the cheapest cell is refined on grids
// of half the cell size around it. An obstacle that avoids too takes half
// the avoidance. Velocities and the speed are kept times the settings'
// velocity scale, and given back divided by it.
//
// The caller sets the position and radius, then SetSettings before the
// first solve; every frame the velocities and speed, CollectObstacles and
// Solve. Once the grids have their size a solve allocates nothing.
class oCRVOResult
{
public:
    static constexpr std::uint32_t MaxObstacles = 100;
    static constexpr float Horizon = 1.5f;

    oCRVOResult() = default;
    oCRVOResult(const oCRVOResult&) = default;
    oCRVOResult& operator=(const oCRVOResult&) = default;
    virtual ~oCRVOResult() = default;

    // The settings (not owned) and one grid per refinement step.
    void SetSettings(const oCRVOSettings* a_pSettings);
    const oCRVOSettings* GetSettings() const { return m_pSettings; }
    void SetMaxSpeed(float a_fSpeed);
    float GetMaxSpeed() const;
    void SetVelocity(float a_fX, float a_fY, float a_fZ);
    oCVec3 GetVelocity() const;
    void SetPreferredVelocity(float a_fX, float a_fY, float a_fZ);
    oCVec3 GetPreferredVelocity() const;

    // The obstacles, from the nodes in order (at most MaxObstacles): a node
    // counts when it is filed and has a radius, and lies farther than 1e-7
    // on the horizontal plane (so the agent's own node is left out).
    void CollectObstacles(const oCTVector<const oSGpnNode*>& a_rvpNodes);
    // The velocity to take; the desired one without obstacles.
    oCVec3 Solve();
    // Every cell of every grid unevaluated, highest totals 0.
    void ResetSamples();

    // The grids (from 0.1 below the position, each 0.02 higher), arrows to
    // the desired velocity (cyan) and to the result (red), the circle of
    // the maximum speed (white).
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;
    // The cone (length 100) and the circle of the radius sum, in red.
    void DebugDrawObstacle(oIDebugDrawer& a_rDrawer, const oCRVOObstacle& a_rObstacle) const;

    std::uint32_t GetObstacleCount() const { return m_uObstacleCount; }
    const oCRVOObstacle& GetObstacle(std::uint32_t a_uIndex) const { return m_aObstacles[a_uIndex]; }
    const oCTVector<oCRVOResultSample>& GetSamples() const { return m_vSamples; }
    const oCVec3& GetResult() const { return m_v3Result; }
    // One grid's costs, as Solve gives them (exposed for checks).
    void EvaluateSample(oCRVOResultSample& a_rSample);

    oCVec3 m_v3Position;
    float m_fRadius = 0.0f;

private:
    float Scale() const;
    void ResizeSamples();
    // Costs the grid's cells within reach; given an order of the obstacles
    // (each index once), takes them in that order and stops a cell once it
    // cannot beat the best so far (keeping its costs so far); without one,
    // costs every cell in full. Answers the cheapest fully costed cell
    // (lowest index among equals), or the cell count when none.
    std::uint32_t EvaluateCells(oCRVOResultSample& a_rSample, const std::uint8_t* a_puOrder);

    const oCRVOSettings* m_pSettings = nullptr;
    oCVec3 m_v3Velocity;
    oCVec3 m_v3PreferredVelocity;
    float m_fMaxSpeed = 0.0f;
    oCVec3 m_v3Result;
    std::uint32_t m_uObstacleCount = 0;
    oCRVOObstacle m_aObstacles[MaxObstacles];
    oCTVector<oCRVOResultSample> m_vSamples;
};
