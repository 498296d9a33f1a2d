/*
 * Picks a velocity for one agent that stays close to the desired one while avoiding other agents.
 * CollectObstacles turns the given nodes into obstacles, using the position, radius and preferred
 * velocity set before it, and Solve costs candidates through EvaluateCells on a chain of ever
 * finer grids. A candidate is a point in the world whose offset from the agent's position is the
 * velocity. Obstacles keep pointers to their nodes, which are read again while solving, so the
 * nodes must stay alive until Solve returns.
 */
#include "Engine/Entities/Action/oCRVOResult.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <algorithm>
#include <cmath>

namespace
{
float RvoHorizontalLength(float a_fX, float a_fZ)
{
    return std::sqrt(a_fX * a_fX + a_fZ * a_fZ);
}
// a / b, 0 for a speed too small to divide by.
float RvoOver(float a_fValue, float a_fDivisor)
{
    return a_fDivisor > 1e-7f ? a_fValue / a_fDivisor : 0.0f;
}
} // namespace

// Null settings or a scale of zero or below count as 1, so the getters never divide by zero. With
// a scale of 2, a speed of 3 is stored as 6 and given back as 3. The setters use the scale in
// force when they are called, so values set before a change of scale have to be set again.
float oCRVOResult::Scale() const
{
    return m_pSettings != nullptr && m_pSettings->m_fVelocityScale > 0.0f ? m_pSettings->m_fVelocityScale
                                                                          : 1.0f;
}

// Null settings or a count of 0 still give one grid, so Solve has at least one to work on.
void oCRVOResult::ResizeSamples()
{
    // Edited settings may hold any count: the grids stay within the bounds
    // a file's are brought to.
    const std::uint32_t uCount = m_pSettings != nullptr ? std::clamp(m_pSettings->m_uAdaptiveIteration, 1u,
                                                                     oCRVOSettings::MaxAdaptiveIteration)
                                                        : 1u;
    oRvoResize(m_vSamples, uCount);
}

void oCRVOResult::SetSettings(const oCRVOSettings* a_pSettings)
{
    m_pSettings = a_pSettings;
    ResizeSamples();
}

void oCRVOResult::SetMaxSpeed(float a_fSpeed)
{
    m_fMaxSpeed = a_fSpeed * Scale();
}

float oCRVOResult::GetMaxSpeed() const
{
    return m_fMaxSpeed / Scale();
}

void oCRVOResult::SetVelocity(float a_fX, float a_fY, float a_fZ)
{
    m_v3Velocity = oCVec3(a_fX, a_fY, a_fZ) * Scale();
}

oCVec3 oCRVOResult::GetVelocity() const
{
    return m_v3Velocity * (1.0f / Scale());
}

void oCRVOResult::SetPreferredVelocity(float a_fX, float a_fY, float a_fZ)
{
    m_v3PreferredVelocity = oCVec3(a_fX, a_fY, a_fZ) * Scale();
}

oCVec3 oCRVOResult::GetPreferredVelocity() const
{
    return m_v3PreferredVelocity * (1.0f / Scale());
}

void oCRVOResult::CollectObstacles(const oCTVector<const oSGpnNode*>& a_rvpNodes)
{
    m_uObstacleCount = 0;
    for (const oSGpnNode* pNode : a_rvpNodes)
    {
        // The limit cuts by list order, not by distance: usable nodes after the hundredth are
        // dropped however near they are.
        if (m_uObstacleCount >= MaxObstacles)
            break;
        if (pNode == nullptr || !pNode->IsFiled() || !pNode->m_bHasRadius)
            continue;
        const float fDx = pNode->m_v3Position.m_fX - m_v3Position.m_fX;
        const float fDz = pNode->m_v3Position.m_fZ - m_v3Position.m_fZ;
        const float fDistance = RvoHorizontalLength(fDx, fDz);
        // Also keeps the divisions by the distance below away from zero.
        if (fDistance <= 1e-7f)
            continue;
        oCRVOObstacle& r = m_aObstacles[m_uObstacleCount++];
        r.m_pAgent = pNode;
        r.m_fRadiusSum = m_fRadius + pNode->m_fRadius;
        // A radius sum of 1 at distance 2 gives 2 * asin(0.5), a cone of 60 degrees. Overlapping
        // agents have a ratio above 1, which asin cannot take; the clamp turns it into a half
        // plane of 180 degrees.
        r.m_fConeAngle = 2.0f * std::asin(std::clamp(r.m_fRadiusSum / fDistance, -1.0f, 1.0f));
        if (pNode->m_bReciprocal)
        {
            // Apex and other position shift by the same amount, so the offset between them stays
            // that of the two agents.
            const oCVec3 v3Half = (m_v3PreferredVelocity + pNode->m_v3Velocity) * 0.5f;
            r.m_v3Apex = m_v3Position + v3Half;
            r.m_v3OtherPosition = pNode->m_v3Position + v3Half;
        }
        else
        {
            r.m_v3Apex = m_v3Position;
            r.m_v3OtherPosition = pNode->m_v3Position;
        }
        r.m_v3Direction = oCVec3(fDx / fDistance, 0.0f, fDz / fDistance);
        // The direction turned by a quarter on the horizontal plane: (1, 0, 0) gives (0, 0, 1).
        r.m_v3SideAxis = oCVec3(-fDz / fDistance, 0.0f, fDx / fDistance);
        // Tells on which side of the obstacle the preferred velocity already points, seen from the
        // apex. The sign is set to the opposite side, because the side cost falls on candidates
        // heading to the side of the sign; a tie at 0 takes +1.
        const float fSide = oCVec3::Dot((m_v3Position + m_v3PreferredVelocity) - r.m_v3Apex, r.m_v3SideAxis);
        r.m_fSideSign = fSide > 0.0f ? -1.0f : 1.0f;
        r.m_fDistance = fDistance;
    }
}

// Without an order nothing is cut short, so every cell within reach gets its full costs. The
// settings must be set, as EvaluateCells reads them without a null test.
void oCRVOResult::EvaluateSample(oCRVOResultSample& a_rSample) { EvaluateCells(a_rSample, nullptr); }

namespace
{
// What a candidate's costs read of one obstacle, gathered once per grid.
struct oSRvoObstacleTerms
{
    float m_fOtherVx, m_fOtherVz;
    float m_fDx, m_fDz;
    // |other - own|^2 - (radius sum)^2.
    float m_fC;
    float m_fDirX, m_fDirZ;
    float m_fSideX, m_fSideZ, m_fSideFactor;
    bool m_bReciprocal;
};
} // namespace

// Works in two passes: the first resets each cell and gives those within reach their three
// velocity costs, the second adds the obstacle costs and tracks the cheapest. The obstacle terms
// are copied into a local array first, so the inner loop need not follow the node pointers for
// each cell.
std::uint32_t oCRVOResult::EvaluateCells(oCRVOResultSample& a_rSample, const std::uint8_t* a_puOrder)
{
    const oCRVOSettings* pSettings = m_pSettings;
    const std::uint32_t n = a_rSample.m_uSideCount;
    const float fSpeed = m_fMaxSpeed;
    const float fDesiredSpeed = RvoHorizontalLength(m_v3PreferredVelocity.m_fX, m_v3PreferredVelocity.m_fZ);
    oSRvoObstacleTerms aTerms[MaxObstacles];
    const std::uint32_t uObstacles = m_uObstacleCount;
    for (std::uint32_t k = 0; k < uObstacles; ++k)
    {
        // From here on k counts in the given order, so aTerms[k] need not belong to
        // m_aObstacles[k].
        const oCRVOObstacle& rObstacle = m_aObstacles[a_puOrder != nullptr ? a_puOrder[k] : k];
        const oSGpnNode& rOther = *rObstacle.m_pAgent;
        const oCVec3 v3D = rOther.m_v3Position - m_v3Position;
        const float fR = rObstacle.m_fRadiusSum;
        aTerms[k] = oSRvoObstacleTerms{rOther.m_v3Velocity.m_fX,
                                       rOther.m_v3Velocity.m_fZ,
                                       v3D.m_fX,
                                       v3D.m_fZ,
                                       oCVec3::Dot(v3D, v3D) - fR * fR,
                                       rObstacle.m_v3Direction.m_fX,
                                       rObstacle.m_v3Direction.m_fZ,
                                       rObstacle.m_v3SideAxis.m_fX,
                                       rObstacle.m_v3SideAxis.m_fZ,
                                       2.0f * rObstacle.m_fSideSign,
                                       rOther.m_bReciprocal};
    }
    const float fPenetrationWeight = pSettings->m_fPenetrationWeight;
    const float fTOIWeight = pSettings->m_fTOIWeight;
    const float fSideWeight = pSettings->m_fSideWeight;
    // Every cost only grows with each obstacle when no weight is negative:
    // a candidate whose costs so far pass the best total cannot win, and is
    // left with those costs (a lower bound of its total).
    const bool bPrune = a_puOrder != nullptr && uObstacles > 0 && fPenetrationWeight >= 0.0f && fTOIWeight >= 0.0f &&
                        fSideWeight >= 0.0f && pSettings->m_fDVelWeight >= 0.0f &&
                        pSettings->m_fDCurVelWeight >= 0.0f && pSettings->m_fDNormVelWeight >= 0.0f;
    // The bound's factors (its margin covers their rounding).
    const float fTOIScale = fTOIWeight / Horizon;
    // Divided by the full obstacle count from the start, not by the number seen so far; otherwise
    // the partial side cost could fall again and would be no lower bound.
    const float fSideScale = uObstacles > 0 ? fSideWeight / float(uObstacles) : 0.0f;
    const std::uint32_t uCells = a_rSample.m_vCells.Count();
    // The candidates within reach get their velocity costs first; with a
    // bound, the centre cell (the last grid's best, or the scaled desired
    // velocity) is costed in full first, then every other in index order.
    const std::uint32_t uCentre = n == 0 ? uCells : std::uint32_t(a_rSample.CoordsToIndex(0, 0));
    bool bCentreReached = false;
    // The cells' coordinates follow the index order: counted along rather
    // than divided out of each index (IndexToCoords).
    const auto Coords = [&a_rSample, n](std::uint32_t& a_ruColumn, std::uint32_t& a_ruRow,
                                        std::int32_t& a_riColumn, std::int32_t& a_riRow) {
        a_riColumn = n == 0 ? 0 : std::int32_t(a_ruColumn) - a_rSample.m_iCentreColumn;
        a_riRow = n == 0 ? 0 : std::int32_t(a_ruRow) - a_rSample.m_iCentreRow;
        if (++a_ruColumn >= n)
        {
            a_ruColumn = 0;
            ++a_ruRow;
        }
    };
    const float fDVelWeight = pSettings->m_fDVelWeight;
    const float fDCurVelWeight = pSettings->m_fDCurVelWeight;
    const float fDNormVelWeight = pSettings->m_fDNormVelWeight;
    std::uint32_t uColumn = 0, uRow = 0;
    for (std::uint32_t i = 0; i < uCells; ++i)
    {
        oCRVOResultCell& rCell = a_rSample.m_vCells[i];
        rCell.Reset();
        std::int32_t iColumn = 0, iRow = 0;
        Coords(uColumn, uRow, iColumn, iRow);
        const oCVec3 v3P = a_rSample.GetCellPosition(iColumn, iRow);
        const float fPx = v3P.m_fX - m_v3Position.m_fX;
        const float fPz = v3P.m_fZ - m_v3Position.m_fZ;
        // The extra cell size keeps cells on the rim of the speed circle: speed 3 and cell size
        // 0.6 admit offsets up to 3.6. Cells beyond stay as Reset left them.
        if (n == 0 || RvoHorizontalLength(fPx, fPz) > a_rSample.m_fCellSize + fSpeed)
            continue;
        const float fToDesiredX = v3P.m_fX - (m_v3Position.m_fX + m_v3PreferredVelocity.m_fX);
        const float fToDesiredZ = v3P.m_fZ - (m_v3Position.m_fZ + m_v3PreferredVelocity.m_fZ);
        // Two velocities within the maximum speed differ by at most twice that speed, which brings
        // the ratio to about 1 at most. At speed 3, a candidate 3 away from the desired velocity
        // costs half the weight.
        rCell.m_fDVelCost =
            RvoOver(RvoHorizontalLength(fToDesiredX, fToDesiredZ), 2.0f * fSpeed) * fDVelWeight;
        const float fToCurrentX = v3P.m_fX - (m_v3Position.m_fX + m_v3Velocity.m_fX);
        const float fToCurrentZ = v3P.m_fZ - (m_v3Position.m_fZ + m_v3Velocity.m_fZ);
        rCell.m_fDCurVelCost =
            RvoOver(RvoHorizontalLength(fToCurrentX, fToCurrentZ), 2.0f * fSpeed) * fDCurVelWeight;
        rCell.m_fDNormVelCost =
            RvoOver(std::fabs(fDesiredSpeed - RvoHorizontalLength(fPx, fPz)), fSpeed) * fDNormVelWeight;
        // Reached, costs pending.
        rCell.m_fTotal = -1.0f;
        bCentreReached = bCentreReached || i == uCentre;
    }
    // The cell count serves as "no such cell": step 0 of the loop below then does nothing.
    const std::uint32_t uFirst = bPrune && bCentreReached ? uCentre : uCells;
    std::uint32_t uBest = uCells;
    float fBest = 0.0f;
    uColumn = uRow = 0;
    for (std::uint32_t uStep = 0; uStep <= uCells; ++uStep)
    {
        // Step 0 takes the centre cell, and steps 1 to uCells take indices 0 to uCells - 1,
        // passing over the centre when it was done first. A cheap first cell gives a low limit
        // early, so more of the others are cut short.
        const std::uint32_t i = uStep == 0 ? uFirst : uStep - 1;
        std::int32_t iColumn = 0, iRow = 0;
        // Has to run for skipped cells too, or the counted column and row would fall behind the
        // index.
        if (uStep != 0)
            Coords(uColumn, uRow, iColumn, iRow);
        if (i >= uCells || (uStep != 0 && i == uFirst))
            continue;
        oCRVOResultCell& rCell = a_rSample.m_vCells[i];
        // The exact comparison holds because the marker was stored as it is, not computed.
        if (rCell.m_fTotal != -1.0f)
            continue;
        if (uStep == 0)
            a_rSample.IndexToCoords(i, iColumn, iRow);
        const oCVec3 v3P = a_rSample.GetCellPosition(iColumn, iRow);
        const float fPx = v3P.m_fX - m_v3Position.m_fX;
        const float fPz = v3P.m_fZ - m_v3Position.m_fZ;
        const float fBase = rCell.m_fDVelCost + rCell.m_fDCurVelCost + rCell.m_fDNormVelCost;
        const bool bBounded = bPrune && uBest != uCells;
        // Past this the candidate loses (a margin over rounding).
        const float fLimit = fBest * (1.0f + 1e-5f) + 1e-6f;
        // Starting at the horizon means no collision in time, which makes the time cost 0.
        float fTmin = Horizon;
        float fPenetration = 0.0f;
        float fSide = 0.0f;
        bool bComplete = true;
        for (std::uint32_t k = 0; k < uObstacles; ++k)
        {
            const oSRvoObstacleTerms& r = aTerms[k];
            float fVx = fPx;
            float fVz = fPz;
            if (r.m_bReciprocal)
            {
                // An obstacle that avoids too is tested with twice the candidate less both current
                // velocities. Keeping the current velocity v thus gives v minus the other's, the
                // plain relative velocity, and a change of 1 in the candidate counts as 2, so half
                // the turn is enough.
                fVx = 2.0f * fVx - r.m_fOtherVx - m_v3Velocity.m_fX;
                fVz = 2.0f * fVz - r.m_fOtherVz - m_v3Velocity.m_fZ;
            }
            const float fVv = fVx * fVx + fVz * fVz;
            // Slower than 0.01 counts as no motion: it adds no collision or penetration and keeps
            // the divisions by fVv from blowing up.
            if (fVv >= 1e-4f)
            {
                const float fB = fVx * r.m_fDx + fVz * r.m_fDz;
                // Solves |t * v - d| = radius sum for t, the time at which the circles touch. With
                // v = (2, 0), d = (3, 0) and radius sum 1, fVv is 4, fB 6, fC 8 and fDisc 4, so t
                // = (6 - 2) / 4 = 1. A negative value means the path misses the other agent.
                const float fDisc = fB * fB - fVv * r.m_fC;
                if (fDisc >= 0.0f)
                {
                    const float fRoot = std::sqrt(fDisc);
                    // An entry time of 0 or more is a collision ahead, and the earliest one over
                    // all obstacles counts.
                    if (fB - fRoot >= 0.0f)
                        fTmin = std::min(fTmin, (fB - fRoot) / fVv);
                    else if (fB + fRoot > 0.0f)
                        fPenetration += (fB + fRoot) / fVv;
                }
            }
            const float fA1 = 2.0f * (r.m_fDirX * fVx + r.m_fDirZ * fVz);
            const float fA2 = r.m_fSideFactor * (r.m_fSideX * fVx + r.m_fSideZ * fVz);
            // The smaller of the two terms counts, so a candidate pays only when it heads both
            // towards the obstacle and to the side of the sign; moving away or passing on the
            // other side costs nothing.
            fSide += std::clamp(std::min(fA1, fA2), 0.0f, 1.0f);
            if (bBounded && fBase + fPenetrationWeight * fPenetration + (Horizon - fTmin) * fTOIScale +
                                    fSide * fSideScale >
                                fLimit)
            {
                bComplete = false;
                break;
            }
        }
        rCell.m_fPenetrationCost = fPenetrationWeight * fPenetration;
        // A first contact at time 1 with a horizon of 1.5 costs a third of the weight; contact at
        // 0 costs all of it.
        rCell.m_fTOICost = (Horizon - fTmin) / Horizon * fTOIWeight;
        rCell.m_fSideCost = uObstacles > 0 ? fSideWeight * fSide / float(uObstacles) : fSide;
        rCell.m_bUnevaluated = false;
        rCell.m_fTotal = rCell.m_fPenetrationCost + rCell.m_fTOICost + rCell.m_fSideCost + rCell.m_fDVelCost +
                         rCell.m_fDCurVelCost + rCell.m_fDNormVelCost;
        a_rSample.m_fHighestTotal = std::max(a_rSample.m_fHighestTotal, rCell.m_fTotal);
        // A cell cut short holds only part of its costs and must not become the best. The index
        // test settles ties for the lowest index, even when the centre was costed first.
        if (bComplete && (uBest == uCells || rCell.m_fTotal < fBest || (rCell.m_fTotal == fBest && i < uBest)))
        {
            uBest = i;
            fBest = rCell.m_fTotal;
        }
    }
    return uBest;
}

oCVec3 oCRVOResult::Solve()
{
    // Repeated at each solve so that an iteration count edited in the settings takes effect
    // without another SetSettings.
    ResizeSamples();
    oCVec3 v3Result = m_v3PreferredVelocity;
    // An agent that may not move keeps still (its grids would have no size).
    if (!(m_fMaxSpeed > 0.0f))
        v3Result = oCVec3();
    else if (m_uObstacleCount > 0 && m_pSettings != nullptr)
    {
        const std::uint32_t n =
            std::clamp(m_pSettings->m_uCellSideCount, 1u, oCRVOSettings::MaxCellSideCount);
        const float fBias = m_pSettings->m_fBiasRatio;
        // Nearest surfaces first: with a bound, the costs that stop a
        // candidate come soonest. One order for every grid: a stable
        // insertion sort of the gaps, each gap moved with its index.
        std::uint8_t auOrder[MaxObstacles];
        float afGaps[MaxObstacles];
        for (std::uint32_t k = 0; k < m_uObstacleCount; ++k)
        {
            std::uint32_t j = k;
            const float fGap = m_aObstacles[k].m_fDistance - m_aObstacles[k].m_fRadiusSum;
            for (; j > 0 && afGaps[j - 1] > fGap; --j)
            {
                auOrder[j] = auOrder[j - 1];
                afGaps[j] = afGaps[j - 1];
            }
            // An index fits in a byte as long as MaxObstacles is at most 256. Gaps of 3, 1 and 2
            // end as the order 1, 2, 0.
            auOrder[j] = std::uint8_t(k);
            afGaps[j] = fGap;
        }
        for (std::uint32_t uSample = 0; uSample < m_vSamples.Count(); ++uSample)
        {
            oCRVOResultSample& rSample = m_vSamples[uSample];
            if (uSample == 0)
            {
                rSample.SetSideCount(n);
                // The grid is n cells wide and spans 2 * speed * bias. Speed 3, 10 cells and bias
                // 1 give cells of 0.6 around the agent's own position; bias 0.5 gives cells of 0.3
                // around half the preferred velocity.
                rSample.m_fCellSize = 2.0f * m_fMaxSpeed / float(n) * fBias;
                rSample.m_v3Origin = m_v3Position + m_v3PreferredVelocity * (1.0f - fBias);
            }
            // EvaluateCells only ever raises this maximum, so the last solve's value has to go
            // first.
            rSample.m_fHighestTotal = 0.0f;
            EvaluateCells(rSample, auOrder);
            std::uint32_t uBest = 0;
            float fBest = 0.0f;
            bool bFound = false;
            for (std::uint32_t i = 0; i < rSample.m_vCells.Count(); ++i)
            {
                const oCRVOResultCell& rCell = rSample.m_vCells[i];
                // Cells cut short are scanned too, but their partial total already lies above the
                // best one and cannot win.
                if (!rCell.m_bUnevaluated && (!bFound || rCell.m_fTotal < fBest))
                {
                    uBest = i;
                    fBest = rCell.m_fTotal;
                    bFound = true;
                }
            }
            std::int32_t iColumn = 0, iRow = 0;
            rSample.IndexToCoords(uBest, iColumn, iRow);
            const oCVec3 v3P = rSample.GetCellPosition(iColumn, iRow);
            // The grids lie on the horizontal plane: the velocity has no
            // vertical part, whatever the agent's height.
            v3Result = oCVec3(v3P.m_fX - m_v3Position.m_fX, 0.0f, v3P.m_fZ - m_v3Position.m_fZ);
            if (uSample + 1 < m_vSamples.Count())
            {
                oCRVOResultSample& rNext = m_vSamples[uSample + 1];
                rNext.SetSideCount(n);
                // The next grid has as many cells at half the size, centred on this best cell: 0.6
                // becomes 0.3, then 0.15.
                rNext.m_fCellSize = rSample.m_fCellSize * 0.5f;
                rNext.m_v3Origin = oCVec3(v3P.m_fX, 0.0f, v3P.m_fZ);
            }
        }
    }
    // The grids work in scaled velocities; the result goes back to the caller's units.
    m_v3Result = v3Result * (1.0f / Scale());
    return m_v3Result;
}

void oCRVOResult::ResetSamples()
{
    for (oCRVOResultSample& rSample : m_vSamples)
        rSample.Reset();
}

void oCRVOResult::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    for (std::uint32_t i = 0; i < m_vSamples.Count(); ++i)
        m_vSamples[i].DebugDraw(a_rDrawer, -0.1f + 0.02f * float(i));
    a_rDrawer.DrawHeadedArrow(m_v3Position, m_v3Position + m_v3PreferredVelocity, 0.5f, oCColor(0, 1, 1, 1),
                              0.05f);
    a_rDrawer.DrawHeadedArrow(m_v3Position, m_v3Position + m_v3Result, 0.5f, oCColor(1, 0, 0, 1), 0.05f);
    a_rDrawer.DrawCircleAbout(m_v3Position, m_fMaxSpeed, oCVec3(0, 1, 0), oCColor(1, 1, 1, 1));
}

void oCRVOResult::DebugDrawObstacle(oIDebugDrawer& a_rDrawer, const oCRVOObstacle& a_rObstacle) const
{
    const oCColor cRed(1, 0, 0, 1);
    const float fHalf = a_rObstacle.m_fConeAngle * 0.5f;
    const float fCos = std::cos(fHalf);
    const float fSin = std::sin(fHalf);
    const oCVec3& n = a_rObstacle.m_v3Direction;
    // The cone's two edges: the direction turned by half the opening each way.
    const oCVec3 v3Left(n.m_fX * fCos - n.m_fZ * fSin, 0.0f, n.m_fX * fSin + n.m_fZ * fCos);
    // With a cone of 60 degrees along (1, 0, 0), the edges are about (0.87, 0, 0.5) and (0.87, 0,
    // -0.5). Neither has a vertical part, so both lines stay at the height of the apex.
    const oCVec3 v3Right(n.m_fX * fCos + n.m_fZ * fSin, 0.0f, -n.m_fX * fSin + n.m_fZ * fCos);
    a_rDrawer.DrawLine(a_rObstacle.m_v3Apex, a_rObstacle.m_v3Apex + v3Left * 100.0f, cRed, 1.0f);
    a_rDrawer.DrawLine(a_rObstacle.m_v3Apex, a_rObstacle.m_v3Apex + v3Right * 100.0f, cRed, 1.0f);
    a_rDrawer.DrawCircleAbout(a_rObstacle.m_v3OtherPosition, a_rObstacle.m_fRadiusSum, oCVec3(0, 1, 0), cRed);
}
