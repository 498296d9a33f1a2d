#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oIntersection.h"

#include <algorithm>
#include <cmath>

namespace oLmPacking
{
// Side of the light-map square the UVs are expressed in, and the largest
// packing side tried (4, 54, ... 1004).
constexpr float UV_SQUARE = 1024.0f;
constexpr int32_t SIDE_FIRST = 4;
constexpr int32_t SIDE_STEP = 50;
constexpr int32_t SIDE_LIMIT = 1024;

int32_t AxisU(int32_t a_iAxis)
{
    return (std::abs(a_iAxis) + 1) % 3;
}

int32_t AxisV(int32_t a_iAxis)
{
    return (std::abs(a_iAxis) + 2) % 3;
}

// Lumels across a snapped extent. Extents are at least five lumels by
// construction; a non-finite or huge one (hostile coordinates) gives a size
// no square can hold.
int32_t LumelCount(float a_fMin, float a_fMax, float a_fSize)
{
    const double dCount = std::ceil((double(a_fMax) - double(a_fMin)) / double(a_fSize));
    if (!(dCount >= 1.0) || dCount > double(SIDE_LIMIT) * 2.0)
        return SIDE_LIMIT * 2;
    return int32_t(dCount);
}
} // namespace oLmPacking

uint32_t oSLmPage::CountValidLumels() const
{
    uint32_t uCount = 0;
    for (const oSLmLumel& rLumel : m_vLumels)
    {
        if (rLumel.m_uValid)
            ++uCount;
    }
    return uCount;
}

void oCLmRectPacker::Reset(const oSLmRect& a_rArea)
{
    m_vPlaced.Clear();
    m_rArea = a_rArea;
}

bool oCLmRectPacker::Overlaps(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight) const
{
    const int64_t iRight = int64_t(a_iX) + a_iWidth;
    const int64_t iTop = int64_t(a_iY) + a_iHeight;
    if (iRight < m_rArea.m_iX || a_iX > int64_t(m_rArea.m_iX) + m_rArea.m_iWidth || iTop < m_rArea.m_iY ||
        a_iY > int64_t(m_rArea.m_iY) + m_rArea.m_iHeight)
        return false;
    for (const oSLmRect& rPlaced : m_vPlaced)
    {
        if (iRight >= rPlaced.m_iX && a_iX <= int64_t(rPlaced.m_iX) + rPlaced.m_iWidth && iTop >= rPlaced.m_iY &&
            a_iY <= int64_t(rPlaced.m_iY) + rPlaced.m_iHeight)
            return true;
    }
    return false;
}

bool oCLmRectPacker::FindPlace(int32_t a_iWidth, int32_t a_iHeight, int32_t& a_riX, int32_t& a_riY) const
{
    if (m_vPlaced.IsEmpty())
    {
        if (a_iWidth > m_rArea.m_iWidth || a_iHeight > m_rArea.m_iHeight)
            return false;
        a_riX = 0;
        a_riY = 0;
        return true;
    }
    const auto fnAccept = [&](int64_t a_iX, int64_t a_iY) {
        return a_iX >= m_rArea.m_iX && a_iX + a_iWidth <= int64_t(m_rArea.m_iX) + m_rArea.m_iWidth &&
               a_iY >= m_rArea.m_iY && a_iY + a_iHeight <= int64_t(m_rArea.m_iY) + m_rArea.m_iHeight &&
               !Overlaps(int32_t(a_iX), int32_t(a_iY), a_iWidth, a_iHeight);
    };
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        for (const oSLmRect& rPlaced : m_vPlaced)
        {
            const int64_t iX = iPass == 0 ? int64_t(rPlaced.m_iX) + rPlaced.m_iWidth + 1 : rPlaced.m_iX;
            const int64_t iY = iPass == 0 ? rPlaced.m_iY : int64_t(rPlaced.m_iY) + rPlaced.m_iHeight + 1;
            if (fnAccept(iX, iY))
            {
                a_riX = int32_t(iX);
                a_riY = int32_t(iY);
                return true;
            }
        }
    }
    return false;
}

void oCLmMesh::PackGroups()
{
    m_uFaceRecordListCount = 1;
    oCTVector<oSLmFaceRecord> vRecords;
    for (const oSLmFace& rFace : m_vFaces)
    {
        if (rFace.m_uRemoved)
            continue;
        oSLmFaceRecord oRecord;
        for (int k = 0; k < 3; ++k)
            oRecord.m_auVertex[k] = rFace.m_auVertex[k];
        oRecord.m_iPartIdA = rFace.m_iPartIdA;
        oRecord.m_iPartIdB = rFace.m_iPartIdB;
        vRecords.Add(oRecord);
    }
    const auto fnFindGroup = [this](int32_t a_iPartIdB) -> oSLmGroup* {
        for (oSLmGroup* pGroup : m_vpGroups)
        {
            if (pGroup->m_iPartIdB == a_iPartIdB)
                return pGroup;
        }
        return nullptr;
    };
    for (uint32_t uFace = 0; uFace < m_vFaces.Count(); ++uFace)
    {
        const oSLmFace& rFace = m_vFaces[uFace];
        oSLmGroup* pGroup = fnFindGroup(rFace.m_iPartIdB);
        if (pGroup == nullptr)
        {
            pGroup = new oSLmGroup;
            pGroup->m_vvFaceRecords.InsertDefault(0, m_uFaceRecordListCount);
            pGroup->m_iPartIdA = rFace.m_iPartIdA;
            pGroup->m_iPartIdB = rFace.m_iPartIdB;
            m_vpGroups.Add(pGroup);
        }
        if (rFace.m_iChart >= 0)
            oLmAddUnique(pGroup->m_vuCharts, uint32_t(rFace.m_iChart));
        pGroup->m_vuFaces.Add(uFace);
    }
    // Records go to the group of their part id, found by id: part ids need
    // not be numbered in the order they first appear.
    for (const oSLmFaceRecord& rRecord : vRecords)
    {
        if (oSLmGroup* pGroup = fnFindGroup(rRecord.m_iPartIdB))
            pGroup->m_vvFaceRecords[0].Add(rRecord);
    }
    for (oSLmGroup* pGroup : m_vpGroups)
    {
        if (!pGroup->m_vuFaces.IsEmpty())
            PackGroup(*pGroup);
    }
}

void oCLmMesh::SnapChartBounds(uint32_t a_uChart)
{
    oSLmChart& rChart = m_vCharts[a_uChart];
    const int32_t iU = oLmPacking::AxisU(rChart.m_iDominantAxis);
    const int32_t iV = oLmPacking::AxisV(rChart.m_iDominantAxis);
    float fMinU = 1e8f;
    float fMinV = 1e8f;
    float fMaxU = -1e8f;
    float fMaxV = -1e8f;
    for (uint32_t uFace : rChart.m_vuFaces)
    {
        for (int k = 0; k < 3; ++k)
        {
            const oCVec3 v3P = GetPosition(m_vFaces[uFace].m_auPosition[k]);
            fMinU = std::min(fMinU, v3P[iU]);
            fMinV = std::min(fMinV, v3P[iV]);
            fMaxU = std::max(fMaxU, v3P[iU]);
            fMaxV = std::max(fMaxV, v3P[iV]);
        }
    }
    const double dSize = m_fLumelSize;
    fMinU = float(std::floor(fMinU / dSize) * dSize);
    fMinV = float(std::floor(fMinV / dSize) * dSize);
    fMaxU = float(std::ceil(fMaxU / dSize) * dSize);
    fMaxV = float(std::ceil(fMaxV / dSize) * dSize);
    if (fMaxU == fMinU)
        fMaxU = fMinU + m_fLumelSize;
    if (fMaxV == fMinV)
        fMaxV = fMinV + m_fLumelSize;
    rChart.m_fMinU = fMinU - 2.0f * m_fLumelSize;
    rChart.m_fMinV = fMinV - 2.0f * m_fLumelSize;
    rChart.m_fMaxU = fMaxU + 2.0f * m_fLumelSize;
    rChart.m_fMaxV = fMaxV + 2.0f * m_fLumelSize;
}

void oCLmMesh::PackGroup(oSLmGroup& a_rGroup)
{
    // A lumel size that is not a positive finite number makes every extent
    // meaningless: the group gets no page.
    if (!(m_fLumelSize > 0.0f) || !std::isfinite(m_fLumelSize))
        return;
    oCTVector<uint32_t> vuSorted;
    for (uint32_t uChart : a_rGroup.m_vuCharts)
    {
        if (!m_vCharts[uChart].m_vuFaces.IsEmpty())
            vuSorted.Add(uChart);
    }
    std::stable_sort(vuSorted.begin(), vuSorted.end(),
                     [this](uint32_t a_uA, uint32_t a_uB) { return m_vCharts[a_uA].m_fArea > m_vCharts[a_uB].m_fArea; });
    for (uint32_t uChart : vuSorted)
        SnapChartBounds(uChart);

    int32_t iUnionRight = 0;
    int32_t iUnionTop = 0;
    bool bPlaced = false;
    oCLmRectPacker oPacker;
    for (int32_t iSide = oLmPacking::SIDE_FIRST; iSide <= oLmPacking::SIDE_LIMIT; iSide += oLmPacking::SIDE_STEP)
    {
        oPacker.Reset(oSLmRect{0, 0, iSide, iSide});
        iUnionRight = 0;
        iUnionTop = 0;
        bPlaced = true;
        for (uint32_t uChart : vuSorted)
        {
            oSLmChart& rChart = m_vCharts[uChart];
            const int32_t iW = oLmPacking::LumelCount(rChart.m_fMinU, rChart.m_fMaxU, m_fLumelSize);
            const int32_t iH = oLmPacking::LumelCount(rChart.m_fMinV, rChart.m_fMaxV, m_fLumelSize);
            int32_t iX;
            int32_t iY;
            if (!oPacker.FindPlace(iW, iH, iX, iY))
            {
                bPlaced = false;
                break;
            }
            oPacker.AddRect(oSLmRect{iX, iY, iW, iH});
            rChart.m_iPackedX = iX;
            rChart.m_iPackedY = iY;
            iUnionRight = std::max(iUnionRight, iX + iW);
            iUnionTop = std::max(iUnionTop, iY + iH);
        }
        if (bPlaced)
            break;
    }
    if (!bPlaced)
        return;
    oSLmPage* pPage = new oSLmPage;
    pPage->m_iWidth = iUnionRight;
    pPage->m_iHeight = iUnionTop;
    pPage->m_vLumels.InsertDefault(0, uint32_t(iUnionRight) * uint32_t(iUnionTop));
    a_rGroup.m_pPage = pPage;
    for (uint32_t uChart : vuSorted)
    {
        ComputeChartUVs(uChart);
        RasterizeChart(uChart, *pPage);
    }
}

void oCLmMesh::ComputeChartUVs(uint32_t a_uChart)
{
    const oSLmChart& rChart = m_vCharts[a_uChart];
    const int32_t iU = oLmPacking::AxisU(rChart.m_iDominantAxis);
    const int32_t iV = oLmPacking::AxisV(rChart.m_iDominantAxis);
    const float fW = float(oLmPacking::LumelCount(rChart.m_fMinU, rChart.m_fMaxU, m_fLumelSize));
    const float fH = float(oLmPacking::LumelCount(rChart.m_fMinV, rChart.m_fMaxV, m_fLumelSize));
    for (uint32_t uFace : rChart.m_vuFaces)
    {
        const oSLmFace& rFace = m_vFaces[uFace];
        for (int k = 0; k < 3; ++k)
        {
            const oCVec3 v3P = GetPosition(rFace.m_auPosition[k]);
            oSLmVertex& rVertex = m_vVertices[rFace.m_auVertex[k]];
            rVertex.m_afLightmapUV[0] =
                (((v3P[iU] - rChart.m_fMinU) / (rChart.m_fMaxU - rChart.m_fMinU)) * fW + 0.5f + float(rChart.m_iPackedX)) /
                oLmPacking::UV_SQUARE;
            rVertex.m_afLightmapUV[1] =
                (((v3P[iV] - rChart.m_fMinV) / (rChart.m_fMaxV - rChart.m_fMinV)) * fH + 0.5f + float(rChart.m_iPackedY)) /
                oLmPacking::UV_SQUARE;
        }
    }
}

void oCLmMesh::RasterizeChart(uint32_t a_uChart, oSLmPage& a_rPage)
{
    const oSLmChart& rChart = m_vCharts[a_uChart];
    const int32_t iU = oLmPacking::AxisU(rChart.m_iDominantAxis);
    const int32_t iV = oLmPacking::AxisV(rChart.m_iDominantAxis);
    const int32_t iW = oLmPacking::LumelCount(rChart.m_fMinU, rChart.m_fMaxU, m_fLumelSize);
    const int32_t iH = oLmPacking::LumelCount(rChart.m_fMinV, rChart.m_fMaxV, m_fLumelSize);
    const float fStepU = (rChart.m_fMaxU - rChart.m_fMinU) / float(iW);
    const float fStepV = (rChart.m_fMaxV - rChart.m_fMinV) / float(iH);
    const float fHalfU = fStepU * 0.5f;
    const float fHalfV = fStepV * 0.5f;
    const int32_t iPageW = a_rPage.m_iWidth;
    const auto fnLumel = [&](int32_t a_iI, int32_t a_iJ) -> oSLmLumel& {
        return a_rPage.m_vLumels[uint32_t((rChart.m_iPackedY + a_iJ) * iPageW + rChart.m_iPackedX + a_iI)];
    };
    for (int32_t j = 0; j < iH; ++j)
    {
        for (int32_t i = 0; i < iW; ++i)
        {
            oSLmLumel& rLumel = fnLumel(i, j);
            float fBest = 10000.0f;
            const oCVec2 v2S(rChart.m_fMinU + float(i) * fStepU, rChart.m_fMinV + float(j) * fStepV);
            for (uint32_t uFace : rChart.m_vuFaces)
            {
                const oSLmFace& rFace = m_vFaces[uFace];
                oCVec3 av3P[3];
                oCVec2 av2P[3];
                for (int k = 0; k < 3; ++k)
                {
                    av3P[k] = GetPosition(rFace.m_auPosition[k]);
                    av2P[k] = oCVec2(av3P[k][iU], av3P[k][iV]);
                }
                if (!oOverlapRectTriangle2d(v2S.m_fX - fHalfU, v2S.m_fY - fHalfV, v2S.m_fX + fHalfU, v2S.m_fY + fHalfV,
                                            av2P[0], av2P[1], av2P[2]))
                    continue;
                const oCVec2 v2E1 = av2P[1] - av2P[0];
                const oCVec2 v2E2 = av2P[2] - av2P[0];
                const oCVec2 v2D = v2S - av2P[0];
                const float fDen = v2E1.m_fX * v2E2.m_fY - v2E2.m_fX * v2E1.m_fY;
                if (fDen == 0.0f)
                    continue;
                const float fB1 = (v2D.m_fX * v2E2.m_fY - v2E2.m_fX * v2D.m_fY) / fDen;
                const float fB2 = (v2E1.m_fX * v2D.m_fY - v2D.m_fX * v2E1.m_fY) / fDen;
                const float fB0 = 1.0f - fB1 - fB2;
                const oCVec2 v2Q = av2P[0] * fB0 + av2P[1] * fB1 + av2P[2] * fB2;
                const float fD = (v2Q - v2S).Length();
                if (!(fD < fBest))
                    continue;
                fBest = fD;
                rLumel.m_v3Position = av3P[0] * fB0 + av3P[1] * fB1 + av3P[2] * fB2;
                oCVec3 v3N = m_vVertices[rFace.m_auVertex[0]].m_v3Normal * fB0 +
                             m_vVertices[rFace.m_auVertex[1]].m_v3Normal * fB1 +
                             m_vVertices[rFace.m_auVertex[2]].m_v3Normal * fB2;
                v3N.Normalize();
                rLumel.m_v3Normal = v3N;
                rLumel.m_uValid = 1;
                for (int c = 0; c < 4; ++c)
                    rLumel.m_afColor[c] = rChart.m_afColor[c];
                rLumel.m_uFace = uFace;
            }
        }
    }
    for (int32_t j = 0; j < iH; ++j)
    {
        for (int32_t i = 0; i < iW; ++i)
        {
            oSLmLumel& rLumel = fnLumel(i, j);
            if (rLumel.m_uValid)
                continue;
            if (i + 1 < iW && fnLumel(i + 1, j).m_uValid)
                rLumel = fnLumel(i + 1, j);
            if (!rLumel.m_uValid && i > 0 && fnLumel(i - 1, j).m_uValid)
            {
                rLumel = fnLumel(i - 1, j);
                ++i;
            }
        }
    }
    for (int32_t i = 0; i < iW; ++i)
    {
        for (int32_t j = 0; j < iH; ++j)
        {
            oSLmLumel& rLumel = fnLumel(i, j);
            if (rLumel.m_uValid)
                continue;
            if (j + 1 < iH && fnLumel(i, j + 1).m_uValid)
                rLumel = fnLumel(i, j + 1);
            if (!rLumel.m_uValid && j > 0 && fnLumel(i, j - 1).m_uValid)
            {
                rLumel = fnLumel(i, j - 1);
                ++j;
            }
        }
    }
}
