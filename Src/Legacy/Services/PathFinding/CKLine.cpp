/*
 * Answers points on a polyline by distance travelled. Load has LoadRecord fill the points and the
 * stored segment lengths; ComputePoint then walks those lengths to find a segment and interpolates
 * between its two end points. The walk trusts the stored lengths, while GetSegmentLength measures
 * the points themselves. ComputeLengths replaces the stored lengths with such measurements but
 * leaves m_fLength as it was.
 */
#include "Legacy/Services/PathFinding/CKLine.h"

#include "Legacy/Core/CKTClassRegistration.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKLine> s_oLineRegistration(12, 30);
}

int CKLine::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (LoadRecord(a_pFile))
        return 1;
    // A path that failed its load answers no point.
    m_vPoints.clear();
    m_vSegmentLengths.clear();
    return 0;
}

bool CKLine::LoadRecord(IKFile* a_pFile)
{
    m_vPoints.clear();
    m_vSegmentLengths.clear();
    if (a_pFile->ReadValues(&m_uSegmentCount, 1, 1) != 1 || a_pFile->ReadValues(&m_fLength, 4, 1) != 4)
        return false;
    const std::uint32_t uSegments = m_uSegmentCount;
    // The count is in 4-byte units: each segment adds a point (3) and a length (1), and the extra
    // point adds 3. Two segments need 2 * 4 + 3 = 11 units, or 44 bytes.
    if (uSegments == 0 || !KPathCountFits(a_pFile, uSegments * 4 + 3, 4))
        return false;
    m_vPoints.resize(uSegments + 1);
    m_vSegmentLengths.resize(uSegments);
    if (a_pFile->ReadValues(m_vPoints.data(), 12, int(uSegments + 1)) != int((uSegments + 1) * 12)
        || a_pFile->ReadValues(m_vSegmentLengths.data(), 4, int(uSegments)) != int(uSegments * 4))
        return false;
    // Evaluation divides by the length of the segment it lands on: a line
    // needs one segment it can run along.
    for (const float fLength : m_vSegmentLengths)
        if (fLength != 0.0f)
            return true;
    return false;
}

void CKLine::ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent)
{
    if (m_vSegmentLengths.empty())
        return;
    // Only the upper end is clamped. A negative distance stays on segment 0 and gives a negative
    // fT there.
    const float fDistance = std::min(a_fDistance, m_fLength);
    const std::uint32_t uLast = std::uint32_t(m_vSegmentLengths.size()) - 1;
    std::uint32_t i = 0;
    float fEnd = m_vSegmentLengths[0];
    // With lengths 2 and 3, distance 2 stays on segment 0 (fT 1), while distance 4 moves fEnd to 5
    // and lands on segment 1 with fT (4 - 2) / 3. The uLast bound keeps the index inside the
    // arrays.
    while (fDistance > fEnd && i < uLast)
        fEnd += m_vSegmentLengths[++i];
    const float fLength = m_vSegmentLengths[i];
    // A zero-length segment is only landed on when the stored total runs
    // past the segments: its start stands for it.
    const float fT = fLength != 0.0f ? (fDistance - (fEnd - fLength)) / fLength : 0.0f;
    const KV3d& rA = m_vPoints[i];
    const KV3d& rB = m_vPoints[i + 1];
    a_rPoint = {rA.x + (rB.x - rA.x) * fT, rA.y + (rB.y - rA.y) * fT, rA.z + (rB.z - rA.z) * fT};
    if (a_pTangent)
        *a_pTangent = GetSegmentDirection(i);
}

KV3d CKLine::GetSegmentDirection(std::uint32_t a_uIndex) const
{
    KV3d vDirection;
    if (std::size_t(a_uIndex) + 1 >= m_vPoints.size())
        return vDirection;
    const KV3d& rA = m_vPoints[a_uIndex];
    const KV3d& rB = m_vPoints[a_uIndex + 1];
    vDirection = {rB.x - rA.x, rB.y - rA.y, rB.z - rA.z};
    V3dNormalize(vDirection);
    return vDirection;
}

float CKLine::GetSegmentLength(std::uint32_t a_uIndex) const
{
    // A failed load empties the points but keeps the count it read, so the count alone does not
    // prove that both points exist.
    if (a_uIndex >= m_uSegmentCount || std::size_t(a_uIndex) + 1 >= m_vPoints.size())
        return 0.0f;
    return V3dDistance(m_vPoints[a_uIndex], m_vPoints[a_uIndex + 1]);
}

float CKLine::ComputeLengths()
{
    float fTotal = 0.0f;
    for (std::uint32_t i = 0; i < m_vSegmentLengths.size(); ++i)
        fTotal += (m_vSegmentLengths[i] = GetSegmentLength(i));
    return fTotal;
}
