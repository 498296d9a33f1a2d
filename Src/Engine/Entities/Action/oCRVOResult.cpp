#include "Engine/Entities/Action/oCRVOResult.h"

#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Kernel/Math/oCColor.h"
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

float oCRVOResult::Scale() const
{
    return m_pSettings != nullptr && m_pSettings->m_fVelocityScale > 0.0f ? m_pSettings->m_fVelocityScale
                                                                          : 1.0f;
}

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
        if (m_uObstacleCount >= MaxObstacles)
            break;
        if (pNode == nullptr || !pNode->IsFiled() || !pNode->m_bHasRadius)
            continue;
        const float fDx = pNode->m_v3Position.m_fX - m_v3Position.m_fX;
        const float fDz = pNode->m_v3Position.m_fZ - m_v3Position.m_fZ;
        const float fDistance = RvoHorizontalLength(fDx, fDz);
        if (fDistance <= 1e-7f)
            continue;
        oCRVOObstacle& r = m_aObstacles[m_uObstacleCount++];
        r.m_pAgent = pNode;
        r.m_fRadiusSum = m_fRadius + pNode->m_fRadius;
        r.m_fConeAngle = 2.0f * std::asin(std::clamp(r.m_fRadiusSum / fDistance, -1.0f, 1.0f));
        if (pNode->m_bReciprocal)
        {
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
        r.m_v3SideAxis = oCVec3(-fDz / fDistance, 0.0f, fDx / fDistance);
        const float fSide = oCVec3::Dot((m_v3Position + m_v3PreferredVelocity) - r.m_v3Apex, r.m_v3SideAxis);
        r.m_fSideSign = fSide > 0.0f ? -1.0f : 1.0f;
        r.m_fDistance = fDistance;
    }
}

void oCRVOResult::EvaluateSample(oCRVOResultSample& a_rSample)
{
    const oCRVOSettings* pSettings = m_pSettings;
    const std::uint32_t n = a_rSample.m_uSideCount;
    const float fSpeed = m_fMaxSpeed;
    const float fDesiredSpeed = RvoHorizontalLength(m_v3PreferredVelocity.m_fX, m_v3PreferredVelocity.m_fZ);
    for (std::uint32_t i = 0; i < a_rSample.m_vCells.Count(); ++i)
    {
        oCRVOResultCell& rCell = a_rSample.m_vCells[i];
        rCell.Reset();
        std::int32_t iColumn = 0, iRow = 0;
        a_rSample.IndexToCoords(i, iColumn, iRow);
        const oCVec3 v3P = a_rSample.GetCellPosition(iColumn, iRow);
        const float fPx = v3P.m_fX - m_v3Position.m_fX;
        const float fPz = v3P.m_fZ - m_v3Position.m_fZ;
        if (n == 0 || RvoHorizontalLength(fPx, fPz) > a_rSample.m_fCellSize + fSpeed)
            continue;
        float fTmin = Horizon;
        float fPenetration = 0.0f;
        float fSide = 0.0f;
        for (std::uint32_t k = 0; k < m_uObstacleCount; ++k)
        {
            const oCRVOObstacle& rObstacle = m_aObstacles[k];
            const oSGpnNode& rOther = *rObstacle.m_pAgent;
            float fVx = fPx;
            float fVz = fPz;
            if (rOther.m_bReciprocal)
            {
                fVx = 2.0f * fVx - rOther.m_v3Velocity.m_fX - m_v3Velocity.m_fX;
                fVz = 2.0f * fVz - rOther.m_v3Velocity.m_fZ - m_v3Velocity.m_fZ;
            }
            const float fVv = fVx * fVx + fVz * fVz;
            if (fVv >= 1e-4f)
            {
                const oCVec3 v3D = rOther.m_v3Position - m_v3Position;
                const float fB = fVx * v3D.m_fX + fVz * v3D.m_fZ;
                const float fR = rObstacle.m_fRadiusSum;
                const float fDisc = fB * fB - fVv * (oCVec3::Dot(v3D, v3D) - fR * fR);
                if (fDisc >= 0.0f)
                {
                    const float fRoot = std::sqrt(fDisc);
                    const float fT1 = (fB - fRoot) / fVv;
                    const float fT2 = (fB + fRoot) / fVv;
                    if (fT1 >= 0.0f)
                        fTmin = std::min(fTmin, fT1);
                    else if (fT2 > 0.0f)
                        fPenetration += fT2;
                }
            }
            const float fA1 =
                2.0f * (rObstacle.m_v3Direction.m_fX * fVx + rObstacle.m_v3Direction.m_fZ * fVz);
            const float fA2 = 2.0f * rObstacle.m_fSideSign *
                              (rObstacle.m_v3SideAxis.m_fX * fVx + rObstacle.m_v3SideAxis.m_fZ * fVz);
            fSide += std::clamp(std::min(fA1, fA2), 0.0f, 1.0f);
        }
        rCell.m_fPenetrationCost = pSettings->m_fPenetrationWeight * fPenetration;
        rCell.m_fTOICost = (Horizon - fTmin) / Horizon * pSettings->m_fTOIWeight;
        rCell.m_fSideCost =
            m_uObstacleCount > 0 ? pSettings->m_fSideWeight * fSide / float(m_uObstacleCount) : fSide;
        const float fToDesiredX = v3P.m_fX - (m_v3Position.m_fX + m_v3PreferredVelocity.m_fX);
        const float fToDesiredZ = v3P.m_fZ - (m_v3Position.m_fZ + m_v3PreferredVelocity.m_fZ);
        rCell.m_fDVelCost =
            RvoOver(RvoHorizontalLength(fToDesiredX, fToDesiredZ), 2.0f * fSpeed) * pSettings->m_fDVelWeight;
        const float fToCurrentX = v3P.m_fX - (m_v3Position.m_fX + m_v3Velocity.m_fX);
        const float fToCurrentZ = v3P.m_fZ - (m_v3Position.m_fZ + m_v3Velocity.m_fZ);
        rCell.m_fDCurVelCost = RvoOver(RvoHorizontalLength(fToCurrentX, fToCurrentZ), 2.0f * fSpeed) *
                               pSettings->m_fDCurVelWeight;
        rCell.m_fDNormVelCost = RvoOver(std::fabs(fDesiredSpeed - RvoHorizontalLength(fPx, fPz)), fSpeed) *
                                pSettings->m_fDNormVelWeight;
        rCell.m_bUnevaluated = false;
        rCell.m_fTotal = rCell.m_fPenetrationCost + rCell.m_fTOICost + rCell.m_fSideCost + rCell.m_fDVelCost +
                         rCell.m_fDCurVelCost + rCell.m_fDNormVelCost;
        a_rSample.m_fHighestTotal = std::max(a_rSample.m_fHighestTotal, rCell.m_fTotal);
    }
}

oCVec3 oCRVOResult::Solve()
{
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
        for (std::uint32_t uSample = 0; uSample < m_vSamples.Count(); ++uSample)
        {
            oCRVOResultSample& rSample = m_vSamples[uSample];
            if (uSample == 0)
            {
                rSample.SetSideCount(n);
                rSample.m_fCellSize = 2.0f * m_fMaxSpeed / float(n) * fBias;
                rSample.m_v3Origin = m_v3Position + m_v3PreferredVelocity * (1.0f - fBias);
            }
            rSample.m_fHighestTotal = 0.0f;
            EvaluateSample(rSample);
            std::uint32_t uBest = 0;
            bool bFound = false;
            for (std::uint32_t i = 0; i < rSample.m_vCells.Count(); ++i)
            {
                const oCRVOResultCell& rCell = rSample.m_vCells[i];
                if (!rCell.m_bUnevaluated && (!bFound || rCell.m_fTotal < rSample.m_vCells[uBest].m_fTotal))
                {
                    uBest = i;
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
                rNext.m_fCellSize = rSample.m_fCellSize * 0.5f;
                rNext.m_v3Origin = oCVec3(v3P.m_fX, 0.0f, v3P.m_fZ);
            }
        }
    }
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
    const oCVec3 v3Right(n.m_fX * fCos + n.m_fZ * fSin, 0.0f, -n.m_fX * fSin + n.m_fZ * fCos);
    a_rDrawer.DrawLine(a_rObstacle.m_v3Apex, a_rObstacle.m_v3Apex + v3Left * 100.0f, cRed, 1.0f);
    a_rDrawer.DrawLine(a_rObstacle.m_v3Apex, a_rObstacle.m_v3Apex + v3Right * 100.0f, cRed, 1.0f);
    a_rDrawer.DrawCircleAbout(a_rObstacle.m_v3OtherPosition, a_rObstacle.m_fRadiusSum, oCVec3(0, 1, 0), cRed);
}
