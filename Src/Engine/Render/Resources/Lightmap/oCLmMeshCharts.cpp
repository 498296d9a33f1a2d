/*
 * Turns a triangle mesh into light-map charts, sets of connected faces with the same dominant
 * axis. AddVertex and AddFace fill the positions' face lists, which FindEdgeFaces intersects to
 * find neighbours. GenerateLightmapUVs then floods faces into islands, starts one chart per face,
 * greedily joins the cheapest pair until no acceptable one is left, gives charts their own
 * vertices and hands over to packing. Faces and charts refer to each other by index. The chart
 * index stored in each face decides what counts as a boundary, so a merge relabels faces only
 * after the joined outline is built.
 */
#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

#include "Kernel/Math/oRandom.h"

#include <cmath>

bool oLmContains(const oCTVector<uint32_t>& a_rvu, uint32_t a_u)
{
    for (uint32_t u : a_rvu)
    {
        if (u == a_u)
            return true;
    }
    return false;
}

void oLmAddUnique(oCTVector<uint32_t>& a_rvu, uint32_t a_u)
{
    if (!oLmContains(a_rvu, a_u))
        a_rvu.Add(a_u);
}

namespace oLmCharts
{
// Squared perimeter over 4 pi times the area: 1 for a circle, larger for ragged or stretched
// outlines. A unit square gives 16 / 12.566 = 1.273.
float Compactness(float a_fPerimeter, float a_fArea)
{
    return a_fPerimeter * a_fPerimeter / (4.0f * 3.14159265358979f * a_fArea);
}
} // namespace oLmCharts

// Compares magnitudes only, then applies the sign. A tie between X and Y goes to Y, and a tie with
// Z goes to Z. For (0.5, -0.8, 0.1) axis 1 wins with a negative component, so the result is -1.
int32_t oLmDominantAxis(const oCVec3& a_v3Normal)
{
    int32_t iAxis = std::fabs(a_v3Normal.m_fX) > std::fabs(a_v3Normal.m_fY) ? 0 : 1;
    if (!(std::fabs(a_v3Normal[iAxis]) > std::fabs(a_v3Normal.m_fZ)))
        iAxis = 2;
    return a_v3Normal[iAxis] < 0.0f ? -iAxis : iAxis;
}

// The mesh owns its groups, and each group deletes its page. A baker group that still points to
// such a page dangles after this.
oCLmMesh::~oCLmMesh()
{
    for (oSLmGroup* pGroup : m_vpGroups)
        delete pGroup;
}

// The remainder is at most 254, so components stay below 0.5 (254 / 512 = 0.496) and the colours
// are dark. Each call advances m_uRandomState, so the colours depend on the number and order of
// earlier draws.
float oCLmMesh::DrawColorComponent()
{
    return float(oRandomDraw(m_uRandomState) % 255) / 512.0f;
}

// Vertices with equal coordinates still get separate positions. Faces added afterwards are
// therefore neighbours only if they use the same vertex indices, not merely the same coordinates.
uint32_t oCLmMesh::AddVertex(const oSLmVertex& a_rVertex)
{
    oSLmVertex* pVertex = m_vVertices.Add(a_rVertex);
    // Taken before the position is appended, so the count is the index that the new position will
    // get.
    pVertex->m_uPosition = m_vPositions.Count();
    oSLmPosition* pPosition = m_vPositions.Add(oSLmPosition());
    pPosition->m_fX = a_rVertex.m_v3Position.m_fX;
    pPosition->m_fY = a_rVertex.m_v3Position.m_fY;
    pPosition->m_fZ = a_rVertex.m_v3Position.m_fZ;
    return m_vVertices.Count() - 1;
}

bool oCLmMesh::AddFace(uint32_t a_uA, uint32_t a_uB, uint32_t a_uC, int32_t a_iPartIdA)
{
    const uint32_t uCount = m_vVertices.Count();
    if (a_uA >= uCount || a_uB >= uCount || a_uC >= uCount)
        return false;
    // A corner repeated would put the face twice in one position's list,
    // which the edge searches and the vertex split cannot tell apart.
    if (a_uA == a_uB || a_uB == a_uC || a_uA == a_uC)
        return false;
    const uint32_t uFace = m_vFaces.Count();
    oSLmFace* pFace = m_vFaces.Add(oSLmFace());
    const uint32_t auVertex[3] = {a_uA, a_uB, a_uC};
    for (int k = 0; k < 3; ++k)
    {
        pFace->m_auVertex[k] = auVertex[k];
        pFace->m_auPosition[k] = m_vVertices[auVertex[k]].m_uPosition;
    }
    pFace->m_iPartIdA = a_iPartIdA;
    // These lists are the adjacency data: two faces share an edge when both appear in the lists of
    // its two end positions.
    for (int k = 0; k < 3; ++k)
        m_vPositions[pFace->m_auPosition[k]].m_vuFaces.Add(uFace);
    const oCVec3 v3P0 = m_vVertices[a_uA].m_v3Position;
    // The corner order sets the facing: (0,0,0), (1,0,0), (0,1,0) gives +Z. Islands and charts are
    // separated by this normal, so reversing the order of corners can change the charting.
    oCVec3 v3N = oCVec3::Cross(m_vVertices[a_uB].m_v3Position - v3P0, m_vVertices[a_uC].m_v3Position - v3P0);
    v3N.Normalize();
    m_vFaces[uFace].m_v3Normal = v3N;
    return true;
}

// The order matters: charts copy the island number of their face, merging needs the charts, and
// packing comes after the vertices have been split per chart. CreateCharts appends to m_vCharts
// without clearing it, so a second run would add to the charts of the first.
void oCLmMesh::GenerateLightmapUVs()
{
    BuildIslands();
    CreateCharts();
    MergeCharts();
    PackGroups();
}

// Intersects the face lists of both end positions. One match leaves a_riSecond at -1, and no match
// leaves both at -1. The results follow the order of P's list, so swapping P and Q may swap them.
void oCLmMesh::FindEdgeFaces(uint32_t a_uP, uint32_t a_uQ, int32_t& a_riFirst, int32_t& a_riSecond) const
{
    a_riFirst = -1;
    a_riSecond = -1;
    const oCTVector<uint32_t>& rvuP = m_vPositions[a_uP].m_vuFaces;
    const oCTVector<uint32_t>& rvuQ = m_vPositions[a_uQ].m_vuFaces;
    int iFound = 0;
    for (uint32_t uP : rvuP)
    {
        for (uint32_t uQ : rvuQ)
        {
            if (uP != uQ)
                continue;
            if (iFound == 0)
                a_riFirst = int32_t(uP);
            else if (iFound == 1)
                a_riSecond = int32_t(uP);
            // On an edge with three or more faces only the first two matches are reported, and the
            // search stops at the third.
            if (++iFound == 3)
                return;
        }
    }
}

// Gives -1 when the edge has fewer than two faces, when neither reported face is in the chart,
// when both are, or when the outer face has no chart. The answer comes from the faces' current
// m_iChart, so it changes as soon as faces are relabelled.
int32_t oCLmMesh::ChartAcrossEdge(uint32_t a_uChart, uint32_t a_uP, uint32_t a_uQ) const
{
    int32_t iA;
    int32_t iB;
    FindEdgeFaces(a_uP, a_uQ, iA, iB);
    if (iB == -1)
        return -1;
    int32_t iOuter = -1;
    if (m_vFaces[uint32_t(iA)].m_iChart == int32_t(a_uChart))
        iOuter = iB;
    else if (m_vFaces[uint32_t(iB)].m_iChart == int32_t(a_uChart))
        iOuter = iA;
    if (iOuter < 0 || uint32_t(iOuter) >= m_vFaces.Count())
        return -1;
    const int32_t iChart = m_vFaces[uint32_t(iOuter)].m_iChart;
    return iChart == int32_t(a_uChart) ? -1 : iChart;
}

float oCLmMesh::ChartArea(uint32_t a_uChart) const
{
    float fArea = 0.0f;
    for (uint32_t uFace : m_vCharts[a_uChart].m_vuFaces)
    {
        const oSLmFace& rFace = m_vFaces[uFace];
        const oCVec3 v3P0 = GetPosition(rFace.m_auPosition[0]);
        fArea += 0.5f *
                 oCVec3::Cross(GetPosition(rFace.m_auPosition[1]) - v3P0, GetPosition(rFace.m_auPosition[2]) - v3P0)
                     .Length();
    }
    return fArea;
}

// Sums the stored edges, so it is the outline length only while edges inside the chart are kept
// out of m_vEdges, as BuildMergedChart does.
float oCLmMesh::ChartPerimeter(uint32_t a_uChart) const
{
    float fLength = 0.0f;
    for (const oSLmEdge& rEdge : m_vCharts[a_uChart].m_vEdges)
        fLength += oCVec3::Distance(GetPosition(rEdge.m_uP), GetPosition(rEdge.m_uQ));
    return fLength;
}

// Matches both directions, because two neighbouring faces with the same winding run along their
// common edge in opposite directions.
int32_t oCLmMesh::FindChartEdge(uint32_t a_uChart, uint32_t a_uP, uint32_t a_uQ) const
{
    const oCTVector<oSLmEdge>& rvEdges = m_vCharts[a_uChart].m_vEdges;
    for (uint32_t i = 0; i < rvEdges.Count(); ++i)
    {
        if ((rvEdges[i].m_uP == a_uP && rvEdges[i].m_uQ == a_uQ) ||
            (rvEdges[i].m_uP == a_uQ && rvEdges[i].m_uQ == a_uP))
            return int32_t(i);
    }
    return -1;
}

bool oCLmMesh::SameChartAxis(uint32_t a_uA, uint32_t a_uB) const
{
    return m_vCharts[a_uA].m_iDominantAxis == m_vCharts[a_uB].m_iDominantAxis;
}

// Depth-first flood from each unvisited face. It crosses an edge only if both faces have the same
// signed axis and the same two part ids. Charts merge only within one island, so these limits hold
// for the final charts too.
void oCLmMesh::BuildIslands()
{
    const uint32_t uFaceCount = m_vFaces.Count();
    oCTVector<uint8_t> vuVisited;
    vuVisited.Resize(uFaceCount);
    // Which island last pushed or visited each face.
    oCTVector<int32_t> viIslandMark;
    viIslandMark.Resize(uFaceCount);
    for (int32_t& ri : viIslandMark)
        ri = -1;
    oCTVector<uint32_t> vuStack;
    int32_t iIsland = 0;
    for (uint32_t uStart = 0; uStart < uFaceCount; ++uStart)
    {
        if (vuVisited[uStart])
            continue;
        float afColor[4];
        for (int c = 0; c < 3; ++c)
            afColor[c] = DrawColorComponent();
        afColor[3] = 1.0f;
        vuStack.Clear();
        vuStack.Add(uStart);
        while (!vuStack.IsEmpty())
        {
            const uint32_t uFace = vuStack.Last();
            vuStack.Truncate(vuStack.Count() - 1);
            vuVisited[uFace] = 1;
            viIslandMark[uFace] = iIsland;
            oSLmFace& rFace = m_vFaces[uFace];
            // A removed face is marked visited but gets no island and is not crossed. If it was
            // the start face, its island number is still used up, so numbers can have gaps.
            if (rFace.m_uRemoved)
                continue;
            for (int c = 0; c < 4; ++c)
                rFace.m_afDebugColor[c] = afColor[c];
            rFace.m_iIsland = iIsland;
            const int32_t iAxis = oLmDominantAxis(rFace.m_v3Normal);
            for (int k = 0; k < 3; ++k)
            {
                int32_t iA;
                int32_t iB;
                FindEdgeFaces(rFace.m_auPosition[k], rFace.m_auPosition[(k + 1) % 3], iA, iB);
                int32_t iCandidate;
                // A face that is not among the two reported for this edge, as can happen when
                // three or more meet there, does not spread across it.
                if (iA == int32_t(uFace))
                    iCandidate = iB;
                else if (iB == int32_t(uFace))
                    iCandidate = iA;
                else
                    continue;
                if (iCandidate < 0 || viIslandMark[uint32_t(iCandidate)] == iIsland)
                    continue;
                const oSLmFace& rOther = m_vFaces[uint32_t(iCandidate)];
                if (oLmDominantAxis(rOther.m_v3Normal) == iAxis && rOther.m_iPartIdA == rFace.m_iPartIdA &&
                    rOther.m_iPartIdB == rFace.m_iPartIdB)
                {
                    // Marked when pushed so that every face enters the stack
                    // at most once per island: the stack stays bounded by the
                    // face count whatever the adjacency.
                    viIslandMark[uint32_t(iCandidate)] = iIsland;
                    vuStack.Add(uint32_t(iCandidate));
                }
            }
        }
        ++iIsland;
    }
}

// Gives each remaining face a chart of its own, with its three sides as the outline. The chart
// colours replace the island colours set before.
void oCLmMesh::CreateCharts()
{
    for (uint32_t uFace = 0; uFace < m_vFaces.Count(); ++uFace)
    {
        oSLmFace& rFace = m_vFaces[uFace];
        if (rFace.m_uRemoved)
            continue;
        oSLmChart oChart;
        for (int c = 0; c < 3; ++c)
            oChart.m_afColor[c] = DrawColorComponent();
        oChart.m_vuFaces.Add(uFace);
        oChart.m_iIsland = rFace.m_iIsland;
        oChart.m_v3Normal = rFace.m_v3Normal;
        for (int k = 0; k < 3; ++k)
            oChart.m_vEdges.Add(oSLmEdge{rFace.m_auPosition[k], rFace.m_auPosition[(k + 1) % 3]});
        oChart.m_iDominantAxis = oLmDominantAxis(rFace.m_v3Normal);
        const uint32_t uChart = m_vCharts.Count();
        // The chart must be in the list before its area and perimeter are measured, since both
        // methods look it up by index.
        m_vCharts.Add(oChart);
        rFace.m_iChart = int32_t(uChart);
        for (int c = 0; c < 4; ++c)
            rFace.m_afDebugColor[c] = oChart.m_afColor[c];
        m_vCharts[uChart].m_fArea = ChartArea(uChart);
        m_vCharts[uChart].m_fPerimeter = ChartPerimeter(uChart);
    }
    // Runs after the loop because a neighbour is found through its face's m_iChart, which is still
    // -1 for faces not yet reached.
    UpdateAllMergeCandidates();
}

// Appends without clearing a_rvuOut, which lets MergeCharts collect the neighbours of two charts
// in one list without duplicates. Charts of another island are left out.
void oCLmMesh::GetChartNeighbours(uint32_t a_uChart, oCTVector<uint32_t>& a_rvuOut) const
{
    const oSLmChart& rChart = m_vCharts[a_uChart];
    oCTVector<uint32_t> vuExcluded;
    for (const oSLmEdge& rEdge : rChart.m_vEdges)
    {
        const int32_t iChart = ChartAcrossEdge(a_uChart, rEdge.m_uP, rEdge.m_uQ);
        if (iChart < 0)
            continue;
        if (m_vCharts[uint32_t(iChart)].m_iIsland != rChart.m_iIsland)
            oLmAddUnique(vuExcluded, uint32_t(iChart));
        else if (!oLmContains(vuExcluded, uint32_t(iChart)))
            oLmAddUnique(a_rvuOut, uint32_t(iChart));
    }
}

// The search starts at 1e8, the cost ComputeMergeCost gives a forbidden pair, and the comparison
// is strict. A forbidden pair is thus never chosen, and the partner stays -1 if nothing else is
// found. On equal costs the first neighbour wins.
void oCLmMesh::UpdateMergeCandidate(uint32_t a_uChart)
{
    oCTVector<uint32_t> vuNeighbours;
    GetChartNeighbours(a_uChart, vuNeighbours);
    float fBest = 1e8f;
    int32_t iPartner = -1;
    for (uint32_t uOther : vuNeighbours)
    {
        const float fCost = ComputeMergeCost(a_uChart, uOther);
        if (fCost < fBest)
        {
            fBest = fCost;
            iPartner = int32_t(uOther);
        }
    }
    m_vCharts[a_uChart].m_fBestMergeCost = fBest;
    m_vCharts[a_uChart].m_iBestMergePartner = iPartner;
}

void oCLmMesh::UpdateAllMergeCandidates()
{
    for (uint32_t uChart = 0; uChart < m_vCharts.Count(); ++uChart)
    {
        if (!m_vCharts[uChart].m_vuFaces.IsEmpty())
            UpdateMergeCandidate(uChart);
    }
}

// A shared edge is in both perimeters and becomes interior, so its length is taken off once in
// each loop. Two halves of a unit square have perimeter 3.414 each: 6.828 - 2 * 1.414 = 4.
void oCLmMesh::CombineChartStats(uint32_t a_uA, uint32_t a_uB, float& a_rfArea, float& a_rfPerimeter) const
{
    const oSLmChart& rA = m_vCharts[a_uA];
    const oSLmChart& rB = m_vCharts[a_uB];
    a_rfArea = rA.m_fArea + rB.m_fArea;
    a_rfPerimeter = rA.m_fPerimeter + rB.m_fPerimeter;
    for (const oSLmEdge& rEdge : rA.m_vEdges)
    {
        if (ChartAcrossEdge(a_uA, rEdge.m_uP, rEdge.m_uQ) == int32_t(a_uB))
            a_rfPerimeter -= oCVec3::Distance(GetPosition(rEdge.m_uP), GetPosition(rEdge.m_uQ));
    }
    for (const oSLmEdge& rEdge : rB.m_vEdges)
    {
        if (ChartAcrossEdge(a_uB, rEdge.m_uP, rEdge.m_uQ) == int32_t(a_uA))
            a_rfPerimeter -= oCVec3::Distance(GetPosition(rEdge.m_uP), GetPosition(rEdge.m_uQ));
    }
}

// Lower is better, and negative means the joined shape is rounder than the worse of the two. Two
// flat halves of a unit square have compactness 1.855 each and 1.273 together, so the cost is
// (1.273 - 1.855) / 1.273 = -0.457. The bend term is zero for equal normals and grows with the
// area, so large charts tolerate less bending.
float oCLmMesh::ComputeMergeCost(uint32_t a_uA, uint32_t a_uB) const
{
    if (!SameChartAxis(a_uA, a_uB))
        return 1e8f;
    float fArea;
    float fPerimeter;
    CombineChartStats(a_uA, a_uB, fArea, fPerimeter);
    if (fArea > 3.5e7f)
        return 1e8f;
    const oSLmChart& rA = m_vCharts[a_uA];
    const oSLmChart& rB = m_vCharts[a_uB];
    const float fMerged = oLmCharts::Compactness(fPerimeter, fArea);
    const float fBefore = std::fmax(oLmCharts::Compactness(rA.m_fPerimeter, rA.m_fArea),
                                    oLmCharts::Compactness(rB.m_fPerimeter, rB.m_fArea));
    const float fBend = 1.0f - oCVec3::Dot(rA.m_v3Normal, rB.m_v3Normal);
    return (fMerged - fBefore) / fMerged + fBend * fBend * fArea;
}

// Starts from a copy of A, so the colour, island and axis of A survive. Both outlines are filtered
// through ChartAcrossEdge, so this must run while the faces still carry their old chart numbers.
void oCLmMesh::BuildMergedChart(uint32_t a_uA, uint32_t a_uB, oSLmChart& a_rOut) const
{
    const oSLmChart& rA = m_vCharts[a_uA];
    const oSLmChart& rB = m_vCharts[a_uB];
    a_rOut = rA;
    CombineChartStats(a_uA, a_uB, a_rOut.m_fArea, a_rOut.m_fPerimeter);
    for (uint32_t uFace : rB.m_vuFaces)
        a_rOut.m_vuFaces.Add(uFace);
    a_rOut.m_vEdges.Clear();
    for (const oSLmEdge& rEdge : rA.m_vEdges)
    {
        if (ChartAcrossEdge(a_uA, rEdge.m_uP, rEdge.m_uQ) != int32_t(a_uB))
            a_rOut.m_vEdges.Add(rEdge);
    }
    for (const oSLmEdge& rEdge : rB.m_vEdges)
    {
        if (ChartAcrossEdge(a_uB, rEdge.m_uP, rEdge.m_uQ) != int32_t(a_uA))
            a_rOut.m_vEdges.Add(rEdge);
    }
}

// Stores the result in A and leaves B alone. Areas 3 and 1 with normals X and Z give (3, 0, 1),
// normalised to about (0.949, 0, 0.316).
void oCLmMesh::MergeChartNormals(uint32_t a_uA, uint32_t a_uB)
{
    // Called before the areas change: weights are the areas of the two parts.
    oSLmChart& rA = m_vCharts[a_uA];
    const oSLmChart& rB = m_vCharts[a_uB];
    oCVec3 v3N = rA.m_v3Normal * rA.m_fArea + rB.m_v3Normal * rB.m_fArea;
    v3N.Normalize();
    rA.m_v3Normal = v3N;
}

int32_t oCLmMesh::FindBestMergeChart()
{
    float fBest = 1e8f;
    int32_t iBest = -1;
    for (uint32_t uChart = 0; uChart < m_vCharts.Count(); ++uChart)
    {
        const oSLmChart& rChart = m_vCharts[uChart];
        if (rChart.m_iBestMergePartner != -1 && rChart.m_fBestMergeCost < fBest)
        {
            fBest = rChart.m_fBestMergeCost;
            iBest = int32_t(uChart);
        }
    }
    if (iBest < 0)
        UpdateAllMergeCandidates();
    return iBest;
}

// Joins the best pair in each round, with A absorbing B. B stays in the list as an empty chart, so
// chart indices held by faces and partners remain usable.
void oCLmMesh::MergeCharts()
{
    // Every merge empties one chart, so there are fewer merges than charts.
    for (uint32_t uRound = 0; uRound < m_vCharts.Count(); ++uRound)
    {
        const int32_t iBest = FindBestMergeChart();
        if (iBest < 0)
            break;
        const uint32_t uA = uint32_t(iBest);
        const uint32_t uB = uint32_t(m_vCharts[uA].m_iBestMergePartner);
        // Collected before the merge, while B still has its outline. The list includes charts that
        // had B as partner and would otherwise keep pointing to an emptied chart. It also includes
        // A, as a neighbour of B, so the merged chart gets a new candidate too.
        oCTVector<uint32_t> vuTouched;
        GetChartNeighbours(uA, vuTouched);
        GetChartNeighbours(uB, vuTouched);
        oSLmChart oMerged;
        BuildMergedChart(uA, uB, oMerged);
        MergeChartNormals(uA, uB);
        // The merged chart was copied before the normals were blended, so the new normal is
        // carried over before the copy overwrites A.
        oMerged.m_v3Normal = m_vCharts[uA].m_v3Normal;
        m_vCharts[uA] = oMerged;
        oSLmChart& rA = m_vCharts[uA];
        for (uint32_t uFace : rA.m_vuFaces)
        {
            m_vFaces[uFace].m_iChart = int32_t(uA);
            for (int c = 0; c < 4; ++c)
                m_vFaces[uFace].m_afDebugColor[c] = rA.m_afColor[c];
        }
        m_vCharts[uB].m_vuFaces.Clear();
        m_vCharts[uB].m_vEdges.Clear();
        m_vCharts[uB].m_fBestMergeCost = 1e8f;
        m_vCharts[uB].m_iBestMergePartner = -1;
        for (uint32_t uChart : vuTouched)
        {
            // Skips B, which is in the list as a neighbour of A but has no faces now.
            if (!m_vCharts[uChart].m_vuFaces.IsEmpty())
                UpdateMergeCandidate(uChart);
        }
    }
    UpdateAllMergeCandidates();
    SplitChartVertices();
    // Runs after the split, which has replaced the vertex indices of the faces.
    for (uint32_t uPosition = 0; uPosition < m_vPositions.Count(); ++uPosition)
    {
        if (!m_vPositions[uPosition].m_uRemoved)
            ComputeCollapse(uPosition);
    }
}

// Rebuilds the vertex array so that no two charts share a vertex, which lets each chart have its
// own light-map coordinates. Corners of one chart that shared a vertex still share its copy: a
// vertex used by charts 2 and 5 becomes two. Vertices used by no face are dropped, while the
// positions and their face lists stay as they are.
void oCLmMesh::SplitChartVertices()
{
    oCTVector<oSLmVertex> vNew;
    oCTVector<uint32_t> vuPositions;
    oCTVector<uint32_t> vuCopiedFrom;
    oCTVector<uint32_t> vuCopiedTo;
    // Corners given a vertex of the new array, three bits per face.
    oCTVector<uint8_t> vuDone;
    vuDone.Resize(m_vFaces.Count());
    for (uint32_t uChart = 0; uChart < m_vCharts.Count(); ++uChart)
    {
        const oSLmChart& rChart = m_vCharts[uChart];
        if (rChart.m_vuFaces.IsEmpty() || rChart.m_vEdges.IsEmpty())
            continue;
        // Cleared for each chart: the copy map must not carry over, or a later chart would reuse a
        // vertex of an earlier one.
        vuPositions.Clear();
        vuCopiedFrom.Clear();
        vuCopiedTo.Clear();
        for (uint32_t uFace : rChart.m_vuFaces)
        {
            for (int k = 0; k < 3; ++k)
                oLmAddUnique(vuPositions, m_vFaces[uFace].m_auPosition[k]);
        }
        for (uint32_t uPosition : vuPositions)
        {
            for (uint32_t uFace : m_vPositions[uPosition].m_vuFaces)
            {
                oSLmFace& rFace = m_vFaces[uFace];
                // The position's list also holds faces of neighbouring charts, whose corners are
                // handled in their own chart's turn.
                if (rFace.m_iChart != int32_t(uChart))
                    continue;
                for (int k = 0; k < 3; ++k)
                {
                    if (rFace.m_auPosition[k] != uPosition)
                        continue;
                    // Still an index into the old array, because each corner is rewritten once.
                    // After the rewrite it refers to vNew and must not be used to look up
                    // m_vVertices.
                    const uint32_t uOld = rFace.m_auVertex[k];
                    uint32_t uNew = UINT32_MAX;
                    for (uint32_t i = 0; i < vuCopiedFrom.Count(); ++i)
                    {
                        if (vuCopiedFrom[i] == uOld)
                        {
                            uNew = vuCopiedTo[i];
                            break;
                        }
                    }
                    if (uNew == UINT32_MAX)
                    {
                        uNew = vNew.Count();
                        vNew.Add(m_vVertices[uOld]);
                        vuCopiedFrom.Add(uOld);
                        vuCopiedTo.Add(uNew);
                    }
                    rFace.m_auVertex[k] = uNew;
                    // Bit k stands for corner k, so corners 0 and 2 done give 5 and a finished
                    // face gives 7.
                    vuDone[uFace] = uint8_t(vuDone[uFace] | (1u << k));
                    break;
                }
            }
        }
    }
    // Faces outside every split chart (removed faces, charts without
    // boundary) keep their own copies, so that every vertex index of every
    // face stays valid for the progressive mesh.
    for (uint32_t uFace = 0; uFace < m_vFaces.Count(); ++uFace)
    {
        for (int k = 0; k < 3; ++k)
        {
            if (vuDone[uFace] & (1u << k))
                continue;
            const uint32_t uNew = vNew.Count();
            vNew.Add(m_vVertices[m_vFaces[uFace].m_auVertex[k]]);
            m_vFaces[uFace].m_auVertex[k] = uNew;
        }
    }
    // Replaced only now, since both passes copy from the old array. From here on the corner
    // indices match the array again.
    m_vVertices = vNew;
}
