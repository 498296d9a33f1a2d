#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

void oCLmMesh::GetPositionRing(uint32_t a_uPosition, oCTVector<uint32_t>& a_rvuOut) const
{
    for (uint32_t uFace : m_vPositions[a_uPosition].m_vuFaces)
    {
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t uCorner = m_vFaces[uFace].m_auPosition[k];
            if (uCorner != a_uPosition)
                oLmAddUnique(a_rvuOut, uCorner);
        }
    }
}

int32_t oCLmMesh::CornerOf(uint32_t a_uFace, uint32_t a_uPosition) const
{
    for (int k = 0; k < 3; ++k)
    {
        if (m_vFaces[a_uFace].m_auPosition[k] == a_uPosition)
            return k;
    }
    return -1;
}

int32_t oCLmMesh::ThirdCorner(uint32_t a_uFace, uint32_t a_uP, uint32_t a_uQ) const
{
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t uCorner = m_vFaces[a_uFace].m_auPosition[k];
        if (uCorner != a_uP && uCorner != a_uQ)
            return int32_t(uCorner);
    }
    return -1;
}

int32_t oCLmMesh::OtherEdgeFace(uint32_t a_uFace, uint32_t a_uP, uint32_t a_uQ) const
{
    int32_t iA;
    int32_t iB;
    FindEdgeFaces(a_uP, a_uQ, iA, iB);
    if (iA == int32_t(a_uFace))
        return iB;
    if (iB == int32_t(a_uFace))
        return iA;
    return -1;
}

void oCLmMesh::DetachFace(uint32_t a_uFace)
{
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t uPosition = m_vFaces[a_uFace].m_auPosition[k];
        if (uPosition >= m_vPositions.Count())
            continue;
        oCTVector<uint32_t>& rvuFaces = m_vPositions[uPosition].m_vuFaces;
        for (uint32_t i = 0; i < rvuFaces.Count(); ++i)
        {
            if (rvuFaces[i] == a_uFace)
            {
                rvuFaces.RemoveAt(i);
                break;
            }
        }
    }
}

float oCLmMesh::FaceArea(uint32_t a_uFace) const
{
    const oSLmFace& rFace = m_vFaces[a_uFace];
    const oCVec3 v3P0 = GetPosition(rFace.m_auPosition[0]);
    return 0.5f *
           oCVec3::Cross(GetPosition(rFace.m_auPosition[1]) - v3P0, GetPosition(rFace.m_auPosition[2]) - v3P0).Length();
}

void oCLmMesh::GetFaceNeighbours(uint32_t a_uFace, oCTVector<uint32_t>& a_rvuOut) const
{
    const oSLmFace& rFace = m_vFaces[a_uFace];
    for (int k = 0; k < 3; ++k)
    {
        const int32_t iOther = OtherEdgeFace(a_uFace, rFace.m_auPosition[k], rFace.m_auPosition[(k + 1) % 3]);
        if (iOther >= 0)
            a_rvuOut.Add(uint32_t(iOther));
    }
}

void oCLmMesh::GetFacesAroundFace(uint32_t a_uFace, oCTVector<uint32_t>& a_rvuOut) const
{
    for (int k = 0; k < 3; ++k)
    {
        for (uint32_t uFace : m_vPositions[m_vFaces[a_uFace].m_auPosition[k]].m_vuFaces)
            oLmAddUnique(a_rvuOut, uFace);
    }
}

void oCLmMesh::RecomputeFaceNormal(uint32_t a_uFace)
{
    oSLmFace& rFace = m_vFaces[a_uFace];
    const oCVec3 v3V0 = m_vVertices[rFace.m_auVertex[0]].m_v3Position;
    oCVec3 v3N = oCVec3::Cross(m_vVertices[rFace.m_auVertex[1]].m_v3Position - v3V0,
                               m_vVertices[rFace.m_auVertex[2]].m_v3Position - v3V0);
    v3N.Normalize();
    rFace.m_v3Normal = v3N;
}

void oCLmMesh::RecomputeNormalsAround(uint32_t a_uPosition)
{
    for (uint32_t uFace : m_vPositions[a_uPosition].m_vuFaces)
        RecomputeFaceNormal(uFace);
}

void oCLmMesh::RecomputeAllFaceNormals()
{
    for (uint32_t uFace = 0; uFace < m_vFaces.Count(); ++uFace)
        RecomputeFaceNormal(uFace);
}

float oCLmMesh::CollapseCost(uint32_t a_uPosition, uint32_t a_uTarget) const
{
    const oCVec3 v3P = GetPosition(a_uPosition);
    const oCVec3 v3T = GetPosition(a_uTarget);
    float fCost = 0.0f;
    for (uint32_t uFace : m_vPositions[a_uPosition].m_vuFaces)
    {
        const oCVec3& rv3N = m_vFaces[uFace].m_v3Normal;
        const float fD = oCVec3::Dot(rv3N, v3T) - oCVec3::Dot(rv3N, v3P);
        fCost += FaceArea(uFace) * fD * fD;
    }
    return fCost;
}

int32_t oCLmMesh::CollapsedVertex(uint32_t a_uFace, uint32_t a_uPosition, uint32_t a_uTarget) const
{
    int32_t iA;
    int32_t iB;
    FindEdgeFaces(a_uPosition, a_uTarget, iA, iB);
    if (iA < 0)
        return -1;
    const int32_t iRef = iB >= 0 ? iB : iA;
    const oSLmFace& rA = m_vFaces[uint32_t(iA)];
    const oSLmFace& rRef = m_vFaces[uint32_t(iRef)];
    const int32_t iCornerF = CornerOf(a_uFace, a_uPosition);
    const int32_t iAP = CornerOf(uint32_t(iA), a_uPosition);
    const int32_t iAT = CornerOf(uint32_t(iA), a_uTarget);
    const int32_t iRP = CornerOf(uint32_t(iRef), a_uPosition);
    const int32_t iRT = CornerOf(uint32_t(iRef), a_uTarget);
    if (iCornerF < 0 || iAP < 0 || iAT < 0 || iRP < 0 || iRT < 0)
        return -1;
    const uint32_t uX = m_vFaces[a_uFace].m_auVertex[iCornerF];
    if (uX == rA.m_auVertex[iAP])
        return int32_t(rA.m_auVertex[iAT]);
    if (uX == rRef.m_auVertex[iRP])
        return int32_t(rRef.m_auVertex[iRT]);
    return -1;
}

bool oCLmMesh::IsCollapseValid(uint32_t a_uPosition, uint32_t a_uTarget) const
{
    int32_t iA;
    int32_t iB;
    FindEdgeFaces(a_uPosition, a_uTarget, iA, iB);
    if (iA < 0 || iB < 0)
        return false;
    oCTVector<uint32_t> vuRing;
    GetPositionRing(a_uPosition, vuRing);
    for (uint32_t uOther : vuRing)
    {
        FindEdgeFaces(a_uPosition, uOther, iA, iB);
        if (iA < 0 || iB < 0)
            return false;
    }
    for (uint32_t uFace : m_vPositions[a_uPosition].m_vuFaces)
    {
        if (CollapsedVertex(uFace, a_uPosition, a_uTarget) < 0)
            return false;
    }
    return true;
}

void oCLmMesh::ComputeCollapse(uint32_t a_uPosition)
{
    oSLmPosition& rPosition = m_vPositions[a_uPosition];
    rPosition.m_iCollapseTarget = -1;
    oCTVector<uint32_t> vuRing;
    GetPositionRing(a_uPosition, vuRing);
    if (vuRing.IsEmpty())
    {
        rPosition.m_fCollapseCost = -0.01f;
        return;
    }
    float fCost = 1e8f;
    for (uint32_t uOther : vuRing)
    {
        if (m_vPositions[uOther].m_uRemoved || !IsCollapseValid(a_uPosition, uOther))
            continue;
        const float fCandidate = CollapseCost(a_uPosition, uOther);
        if (fCandidate < fCost)
        {
            fCost = fCandidate;
            m_vPositions[a_uPosition].m_iCollapseTarget = int32_t(uOther);
        }
    }
    m_vPositions[a_uPosition].m_fCollapseCost = fCost;
}

void oCLmMesh::ComputeAllCollapses()
{
    for (uint32_t uPosition = 0; uPosition < m_vPositions.Count(); ++uPosition)
    {
        if (!m_vPositions[uPosition].m_uRemoved)
            ComputeCollapse(uPosition);
    }
}

int32_t oCLmMesh::FindCheapestCollapse() const
{
    int32_t iBest = -1;
    float fBest = 0.0f;
    for (uint32_t uPosition = 0; uPosition < m_vPositions.Count(); ++uPosition)
    {
        const oSLmPosition& rPosition = m_vPositions[uPosition];
        if (rPosition.m_uRemoved || rPosition.m_iCollapseTarget < 0)
            continue;
        if (iBest < 0 || rPosition.m_fCollapseCost < fBest)
        {
            iBest = int32_t(uPosition);
            fBest = rPosition.m_fCollapseCost;
        }
    }
    return iBest;
}

void oCLmMesh::UpdateCollapsesAround(uint32_t a_uPosition)
{
    oCTVector<uint32_t> vuList;
    GetPositionRing(a_uPosition, vuList);
    oLmAddUnique(vuList, a_uPosition);
    const uint32_t uFirst = vuList.Count();
    for (uint32_t i = 0; i < uFirst; ++i)
        GetPositionRing(vuList[i], vuList);
    for (uint32_t uPosition : vuList)
        ComputeCollapse(uPosition);
}

bool oCLmMesh::Collapse(uint32_t a_uPosition, uint32_t a_uTarget)
{
    oSLmCollapse oRecord;
    FindEdgeFaces(a_uPosition, a_uTarget, oRecord.m_iRemovedFace1, oRecord.m_iRemovedFace2);
    oSLmPosition& rPosition = m_vPositions[a_uPosition];
    for (uint32_t uFace : rPosition.m_vuFaces)
    {
        if (int32_t(uFace) == oRecord.m_iRemovedFace1 || int32_t(uFace) == oRecord.m_iRemovedFace2)
            continue;
        const int32_t iCorner = CornerOf(uFace, a_uPosition);
        const int32_t iNew = CollapsedVertex(uFace, a_uPosition, a_uTarget);
        // Only valid collapses are made, so both are found; the test keeps a
        // caller's direct call from writing an invalid index.
        if (iCorner < 0 || iNew < 0)
            continue;
        oRecord.m_vuChangedFaces.Add(uFace);
        oRecord.m_vuOldVertices.Add(m_vFaces[uFace].m_auVertex[iCorner]);
        oRecord.m_vuNewVertices.Add(uint32_t(iNew));
        m_vFaces[uFace].m_auVertex[iCorner] = uint32_t(iNew);
    }
    if (oRecord.m_iRemovedFace1 >= 0)
    {
        DetachFace(uint32_t(oRecord.m_iRemovedFace1));
        m_vFaces[uint32_t(oRecord.m_iRemovedFace1)].m_uRemoved = 1;
    }
    if (oRecord.m_iRemovedFace2 >= 0)
    {
        DetachFace(uint32_t(oRecord.m_iRemovedFace2));
        m_vFaces[uint32_t(oRecord.m_iRemovedFace2)].m_uRemoved = 1;
    }
    const oCTVector<uint32_t> vuMoved = m_vPositions[a_uPosition].m_vuFaces;
    for (uint32_t uFace : vuMoved)
    {
        const int32_t iCorner = CornerOf(uFace, a_uPosition);
        if (iCorner >= 0)
            m_vFaces[uFace].m_auPosition[iCorner] = a_uTarget;
        m_vPositions[a_uTarget].m_vuFaces.Add(uFace);
    }
    m_vPositions[a_uPosition].m_uRemoved = 1;
    RecomputeNormalsAround(a_uTarget);
    UpdateCollapsesAround(a_uTarget);
    m_vCollapses.InsertDefault(0, 1);
    m_vCollapses[0] = oRecord;
    return true;
}

void oCLmMesh::UndoCollapse(const oSLmCollapse& a_rRecord)
{
    for (uint32_t i = 0; i < a_rRecord.m_vuChangedFaces.Count(); ++i)
    {
        oSLmFace& rFace = m_vFaces[a_rRecord.m_vuChangedFaces[i]];
        for (int k = 0; k < 3; ++k)
        {
            if (rFace.m_auVertex[k] == a_rRecord.m_vuNewVertices[i])
            {
                rFace.m_auVertex[k] = a_rRecord.m_vuOldVertices[i];
                break;
            }
        }
    }
    if (a_rRecord.m_iRemovedFace1 >= 0)
        m_vFaces[uint32_t(a_rRecord.m_iRemovedFace1)].m_uRemoved = 0;
    if (a_rRecord.m_iRemovedFace2 >= 0)
        m_vFaces[uint32_t(a_rRecord.m_iRemovedFace2)].m_uRemoved = 0;
}

void oCLmMesh::RedoCollapse(const oSLmCollapse& a_rRecord)
{
    for (uint32_t i = 0; i < a_rRecord.m_vuChangedFaces.Count(); ++i)
    {
        oSLmFace& rFace = m_vFaces[a_rRecord.m_vuChangedFaces[i]];
        for (int k = 0; k < 3; ++k)
        {
            if (rFace.m_auVertex[k] == a_rRecord.m_vuOldVertices[i])
            {
                rFace.m_auVertex[k] = a_rRecord.m_vuNewVertices[i];
                break;
            }
        }
    }
    if (a_rRecord.m_iRemovedFace1 >= 0)
        m_vFaces[uint32_t(a_rRecord.m_iRemovedFace1)].m_uRemoved = 1;
    if (a_rRecord.m_iRemovedFace2 >= 0)
        m_vFaces[uint32_t(a_rRecord.m_iRemovedFace2)].m_uRemoved = 1;
}

void oCLmMesh::BuildProgressiveMesh()
{
    oCTVector<uint32_t> vuSaved;
    for (const oSLmFace& rFace : m_vFaces)
    {
        for (int k = 0; k < 3; ++k)
            vuSaved.Add(rFace.m_auPosition[k]);
    }
    ComputeAllCollapses();
    // Every collapse removes a position for good, so there are at most as
    // many collapses as positions.
    for (uint32_t uRound = 0; uRound < m_vPositions.Count(); ++uRound)
    {
        const int32_t iBest = FindCheapestCollapse();
        if (iBest < 0)
            break;
        Collapse(uint32_t(iBest), uint32_t(m_vPositions[uint32_t(iBest)].m_iCollapseTarget));
    }
    for (m_iLodIndex = 0; m_iLodIndex < int32_t(m_vCollapses.Count()); ++m_iLodIndex)
        UndoCollapse(m_vCollapses[uint32_t(m_iLodIndex)]);
    for (uint32_t uFace = 0; uFace < m_vFaces.Count(); ++uFace)
    {
        for (int k = 0; k < 3; ++k)
            m_vFaces[uFace].m_auPosition[k] = vuSaved[uFace * 3 + k];
    }
    // The index names the next record a coarsen step re-applies, starting at
    // the oldest one (the last of the array); a coarsen step then moves it
    // down. A refine step moves it back up and undoes the record there, so a
    // coarsen step followed by a refine step restores the mesh exactly. As in
    // the rest of the engine, a coarsen step refuses at index 0: the newest
    // collapse is never re-applied.
    m_iLodIndex = m_vCollapses.IsEmpty() ? 0 : int32_t(m_vCollapses.Count()) - 1;
    RecomputeAllFaceNormals();
}

bool oCLmMesh::CoarsenStep()
{
    if (m_vCollapses.IsEmpty() || m_iLodIndex < 1 || m_iLodIndex >= int32_t(m_vCollapses.Count()))
        return false;
    RedoCollapse(m_vCollapses[uint32_t(m_iLodIndex)]);
    --m_iLodIndex;
    return true;
}

bool oCLmMesh::RefineStep()
{
    if (m_vCollapses.IsEmpty() || m_iLodIndex + 1 >= int32_t(m_vCollapses.Count()))
        return false;
    ++m_iLodIndex;
    UndoCollapse(m_vCollapses[uint32_t(m_iLodIndex)]);
    return true;
}
