#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// In-memory triangle mesh for the light-map tools: charting, packing into
// lumel pages and progressive simplification. Corners refer both to vertices
// (with attributes) and to shared positions; faces find their neighbours only
// through the positions' face lists.

struct oSLmFace
{
    uint32_t m_auPosition[3] = {0, 0, 0};
    uint32_t m_auVertex[3] = {0, 0, 0};
    oCVec3 m_v3Normal;
    int32_t m_iChart = -1;
    float m_afDebugColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_iIsland = -1;
    int32_t m_iPartIdA = 0;
    // The group (part) the face is packed with; set by the caller.
    int32_t m_iPartIdB = 0;
    // Excluded from charting and packing; also set by edge collapses.
    uint8_t m_uRemoved = 0;
};

struct oSLmVertex
{
    oCVec3 m_v3Position;
    oCVec3 m_v3Normal;
    float m_afLightmapUV[2] = {0.0f, 0.0f};
    uint32_t m_auAttributes[6] = {0, 0, 0, 0, 0, 0};
    oCTVector<uint64_t> m_vuAttributes64;
    oCTVector<uint32_t> m_vuAttributesA;
    oCTVector<uint32_t> m_vuAttributesB;
    uint32_t m_uPosition = 0;
};

struct oSLmPosition
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    oCTVector<uint32_t> m_vuFaces;
    float m_fCollapseCost = 0.0f;
    int32_t m_iCollapseTarget = -1;
    uint8_t m_uRemoved = 0;

    oCVec3 Get() const { return {m_fX, m_fY, m_fZ}; }
};

struct oSLmEdge
{
    uint32_t m_uP = 0;
    uint32_t m_uQ = 0;
};

struct oSLmChart
{
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    oCTVector<uint32_t> m_vuFaces;
    oCTVector<oSLmEdge> m_vEdges;
    float m_fArea = 0.0f;
    float m_fPerimeter = 0.0f;
    float m_fBestMergeCost = 1e8f;
    int32_t m_iBestMergePartner = -1;
    int32_t m_iIsland = -1;
    oCVec3 m_v3Normal;
    // Signed axis number: 0, 1, 2, negated for a negative component.
    int32_t m_iDominantAxis = 0;
    float m_fMinU = 0.0f;
    float m_fMinV = 0.0f;
    float m_fMaxU = 0.0f;
    float m_fMaxV = 0.0f;
    int32_t m_iPackedX = 0;
    int32_t m_iPackedY = 0;
};

struct oSLmCollapse
{
    oCTVector<uint32_t> m_vuChangedFaces;
    oCTVector<uint32_t> m_vuOldVertices;
    oCTVector<uint32_t> m_vuNewVertices;
    int32_t m_iRemovedFace1 = -1;
    int32_t m_iRemovedFace2 = -1;
};

struct oSLmFaceRecord
{
    uint32_t m_auVertex[3] = {0, 0, 0};
    int32_t m_iPartIdA = 0;
    int32_t m_iPartIdB = 0;
};

struct oSLmLumel
{
    oCVec3 m_v3Position;
    oCVec3 m_v3Normal;
    uint8_t m_uValid = 0;
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_uFace = 0;
};

// Lumel grid of one group, row by row.
struct oSLmPage
{
    oCTVector<oSLmLumel> m_vLumels;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;

    uint32_t CountValidLumels() const;
};

struct oSLmGroup
{
    oCTVector<uint32_t> m_vuCharts;
    oCTVector<uint32_t> m_vuFaces;
    // One list per face-record list of the mesh (one list).
    oCTVector<oCTVector<oSLmFaceRecord>> m_vvFaceRecords;
    // Null until packed, and when the charts fit no square of side 1004.
    oSLmPage* m_pPage = nullptr;
    int32_t m_iPartIdA = 0;
    int32_t m_iPartIdB = 0;

    oSLmGroup() = default;
    oSLmGroup(const oSLmGroup&) = delete;
    oSLmGroup& operator=(const oSLmGroup&) = delete;
    ~oSLmGroup() { delete m_pPage; }
};

struct oSLmRect
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
};

// Places rectangles in a square area next to or above those already placed,
// keeping one free lumel between any two (touching counts as overlap).
class oCLmRectPacker
{
public:
    oSLmRect m_rArea;
    oCTVector<oSLmRect> m_vPlaced;

    bool FindPlace(int32_t a_iWidth, int32_t a_iHeight, int32_t& a_riX, int32_t& a_riY) const;
    bool Overlaps(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight) const;
    void AddRect(const oSLmRect& a_rRect) { m_vPlaced.Add(a_rRect); }
    void Reset(const oSLmRect& a_rArea);
};

// Linear membership test and append-if-absent on index lists.
bool oLmContains(const oCTVector<uint32_t>& a_rvu, uint32_t a_u);
void oLmAddUnique(oCTVector<uint32_t>& a_rvu, uint32_t a_u);

// Signed dominant axis of a normal (see oSLmChart::m_iDominantAxis).
int32_t oLmDominantAxis(const oCVec3& a_v3Normal);

class oCLmMesh
{
public:
    oCTVector<oSLmFace> m_vFaces;
    oCTVector<oSLmVertex> m_vVertices;
    oCTVector<oSLmPosition> m_vPositions;
    oCTVector<oSLmChart> m_vCharts;
    // Newest first: index 0 is the last collapse made.
    oCTVector<oSLmCollapse> m_vCollapses;
    oCTVector<oSLmGroup*> m_vpGroups;
    int32_t m_iLodIndex = 0;
    // Edge of one lumel in mesh units; may be changed before GenerateLightmapUVs.
    float m_fLumelSize = 0.05f;
    uint32_t m_uFaceRecordListCount = 0;
    // State of the generator for the debug colours of islands and charts.
    uint32_t m_uRandomState = 1;

    oCLmMesh() = default;
    oCLmMesh(const oCLmMesh&) = delete;
    oCLmMesh& operator=(const oCLmMesh&) = delete;
    ~oCLmMesh();

    // --- input
    // Appends a copy with a position of its own; returns the vertex index.
    uint32_t AddVertex(const oSLmVertex& a_rVertex);
    // False, and nothing added, when a vertex index is out of range.
    bool AddFace(uint32_t a_uA, uint32_t a_uB, uint32_t a_uC, int32_t a_iPartIdA);
    // Islands, charts, merging, vertex split per chart, then packing. Run once.
    void GenerateLightmapUVs();

    // --- charting
    void BuildIslands();
    void CreateCharts();
    void MergeCharts();
    void UpdateAllMergeCandidates();
    void UpdateMergeCandidate(uint32_t a_uChart);
    int32_t FindBestMergeChart();
    void GetChartNeighbours(uint32_t a_uChart, oCTVector<uint32_t>& a_rvuOut) const;
    float ComputeMergeCost(uint32_t a_uA, uint32_t a_uB) const;
    void CombineChartStats(uint32_t a_uA, uint32_t a_uB, float& a_rfArea, float& a_rfPerimeter) const;
    void BuildMergedChart(uint32_t a_uA, uint32_t a_uB, oSLmChart& a_rOut) const;
    void MergeChartNormals(uint32_t a_uA, uint32_t a_uB);
    void SplitChartVertices();

    void FindEdgeFaces(uint32_t a_uP, uint32_t a_uQ, int32_t& a_riFirst, int32_t& a_riSecond) const;
    int32_t ChartAcrossEdge(uint32_t a_uChart, uint32_t a_uP, uint32_t a_uQ) const;
    float ChartArea(uint32_t a_uChart) const;
    float ChartPerimeter(uint32_t a_uChart) const;
    int32_t FindChartEdge(uint32_t a_uChart, uint32_t a_uP, uint32_t a_uQ) const;
    bool SameChartAxis(uint32_t a_uA, uint32_t a_uB) const;

    // --- packing
    void PackGroups();
    void PackGroup(oSLmGroup& a_rGroup);
    void SnapChartBounds(uint32_t a_uChart);
    void ComputeChartUVs(uint32_t a_uChart);
    void RasterizeChart(uint32_t a_uChart, oSLmPage& a_rPage);

    // --- progressive mesh
    void BuildProgressiveMesh();
    // Undo one collapse (more detail) / re-apply one (less detail); false and
    // no change when there is none left in that direction.
    bool RefineStep();
    bool CoarsenStep();
    void ComputeCollapse(uint32_t a_uPosition);
    void ComputeAllCollapses();
    int32_t FindCheapestCollapse() const;
    bool Collapse(uint32_t a_uPosition, uint32_t a_uTarget);
    float CollapseCost(uint32_t a_uPosition, uint32_t a_uTarget) const;
    int32_t CollapsedVertex(uint32_t a_uFace, uint32_t a_uPosition, uint32_t a_uTarget) const;
    bool IsCollapseValid(uint32_t a_uPosition, uint32_t a_uTarget) const;
    void UpdateCollapsesAround(uint32_t a_uPosition);

    void GetPositionRing(uint32_t a_uPosition, oCTVector<uint32_t>& a_rvuOut) const;
    int32_t CornerOf(uint32_t a_uFace, uint32_t a_uPosition) const;
    int32_t ThirdCorner(uint32_t a_uFace, uint32_t a_uP, uint32_t a_uQ) const;
    int32_t OtherEdgeFace(uint32_t a_uFace, uint32_t a_uP, uint32_t a_uQ) const;
    void DetachFace(uint32_t a_uFace);
    float FaceArea(uint32_t a_uFace) const;
    void GetFaceNeighbours(uint32_t a_uFace, oCTVector<uint32_t>& a_rvuOut) const;
    void GetFacesAroundFace(uint32_t a_uFace, oCTVector<uint32_t>& a_rvuOut) const;
    oCVec3 GetPosition(uint32_t a_uPosition) const { return m_vPositions[a_uPosition].Get(); }
    void RecomputeFaceNormal(uint32_t a_uFace);
    void RecomputeNormalsAround(uint32_t a_uPosition);
    void RecomputeAllFaceNormals();

private:
    float DrawColorComponent();
    void UndoCollapse(const oSLmCollapse& a_rRecord);
    void RedoCollapse(const oSLmCollapse& a_rRecord);
};
