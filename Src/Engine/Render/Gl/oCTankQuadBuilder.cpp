/*
 * Expands a tank's particles into quads that depend on the camera, and tells whether quads built
 * earlier still fit the view. BuildTankQuads picks particles, sorts them if asked and has
 * oBuildParticleQuad write the corners of each. It also stores the view's forward and up vectors
 * in the tank, where NeedsTankRebuild later compares them with the current view. Indices depend on
 * the quad count, not on the particles, so a build can leave them out.
 */
#include "Engine/Render/Gl/oCTankQuadBuilder.h"

#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Vfx/oITank.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace oTankQuadImpl
{
// Below this squared distance the particle sits on the camera for the offset
// towards it, and at or below the second for the orientation axes.
constexpr float kfOffsetNearSq = 1e-7f;
constexpr float kfAxisNearSq = 3e-6f;

// A vector at or below the threshold comes back unchanged, so nothing is divided by a near-zero
// length. The cross product of nearly parallel axes stays tiny and the quad collapses to a sliver.
inline oCVec3 NormalizeIfLong(const oCVec3& a_v3)
{
    const float fSq = a_v3.SquaredLength();
    return fSq > kfAxisNearSq ? a_v3 * (1.0f / std::sqrt(fSq)) : a_v3;
}

inline void Store3(float* a_pfOut, const oCVec3& a_v3)
{
    a_pfOut[0] = a_v3.m_fX;
    a_pfOut[1] = a_v3.m_fY;
    a_pfOut[2] = a_v3.m_fZ;
}
} // namespace oTankQuadImpl

void oBuildParticleQuad(const oSParticle& a_rParticle, const oITank& a_rTank, uint32_t a_uOrientationMode,
                        const oSTankView& a_rView, oSTankVertex* a_pOut)
{
    using namespace oTankQuadImpl;
    const oSParticle& p = a_rParticle;
    // Unit vector from the particle to the camera, and the distance it had.
    const oCVec3 v3ToCamera = a_rView.m_v3CameraPosition - p.m_v3Position;
    const float fDistSq = v3ToCamera.SquaredLength();
    const oCVec3 v3Unit = fDistSq > 0.0f ? v3ToCamera * (1.0f / std::sqrt(fDistSq)) : oCVec3(0.0f, 0.0f, 1.0f);

    oCVec3 v3Offset = a_rView.m_v3Right * a_rTank.m_v2ViewOffset.m_fX + a_rView.m_v3Up * a_rTank.m_v2ViewOffset.m_fY;
    if (a_rTank.m_fCameraDistance != 0.0f)
        v3Offset += (fDistSq < kfOffsetNearSq ? oCVec3(0.0f, 0.0f, 1.0f) : v3Unit) * a_rTank.m_fCameraDistance;

    const oCVec3 t = fDistSq <= kfAxisNearSq ? oCVec3(0.0f, 0.0f, 1.0f) : v3Unit;
    oCVec3 a, b;
    oCVec3 v3Normal = a_rView.m_v3Forward;
    // Modes 1 and 2 keep one particle axis and set the other edge at right angles to the line to
    // the camera. Mode 3 takes both axes as they are and is the one that replaces the normal. Mode
    // 4 faces the camera point: t = (0, 0, 1) and axis Y = (0, 1, 0) give a = (1, 0, 0) and b =
    // (0, 1, 0).
    switch (a_uOrientationMode)
    {
    case 1:
        a = p.m_v3AxisZ;
        b = NormalizeIfLong(oCVec3::Cross(t, a));
        break;
    case 2:
        b = p.m_v3AxisY;
        a = NormalizeIfLong(oCVec3::Cross(b, t));
        break;
    case 3:
        a = p.m_v3AxisZ;
        b = p.m_v3AxisY;
        v3Normal = oCVec3::Cross(a, b);
        break;
    case 4:
        a = NormalizeIfLong(oCVec3::Cross(p.m_v3AxisY, t));
        b = oCVec3::Cross(t, a);
        break;
    default:
        a = a_rView.m_v3Right;
        b = a_rView.m_v3Up;
        break;
    }
    // From here a and b are half edges, as the corners lie one a and one b from the centre: a unit
    // axis with size 1 and factor 1 gives an edge 2 units long.
    a *= p.m_v2Size.m_fX * p.m_v2SizeFactor.m_fX;
    b *= p.m_v2Size.m_fY * p.m_v2SizeFactor.m_fY;

    oCVec3 c = p.m_v3Position + v3Offset;
    // The parameter counts in full edges, so 0.5 moves the centre by one a. This comes before the
    // rotation, so the shift follows the unturned axes and the quad spins about its shifted
    // centre.
    if (p.m_v2Param.m_fX != 0.0f || p.m_v2Param.m_fY != 0.0f)
        c += a * (2.0f * p.m_v2Param.m_fX) + b * (2.0f * p.m_v2Param.m_fY);
    if (p.m_fAngle != 0.0f)
    {
        const float fCos = std::cos(p.m_fAngle);
        const float fSin = std::sin(p.m_fAngle);
        const oCVec3 a2 = a * fCos - b * fSin;
        const oCVec3 b2 = a * fSin + b * fCos;
        a = a2;
        b = b2;
    }

    // Texture corners (u, v) of the four corners, then the atlas frame.
    float afU[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float afV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float fColumns = 1.0f, fRows = 1.0f, fColumn = 0.0f, fRow = 0.0f;
    const bool bAtlas = p.m_fSubImage != FLT_MAX;
    if (bAtlas)
    {
        // A grid of 0 columns or rows is taken as 1; the frame stays a float
        // throughout, so no frame value can overflow an integer.
        fColumns = a_rTank.m_uAtlasColumns != 0 ? float(a_rTank.m_uAtlasColumns) : 1.0f;
        fRows = a_rTank.m_uAtlasRows != 0 ? float(a_rTank.m_uAtlasRows) : 1.0f;
        // Frames run along a row first: with 4 columns and 2 rows, frame 6 is row 1, column 2, and
        // corner 0 (u = 1, v = 0) ends at (0.75, 0.5) when the UV offset is zero.
        const float n = std::floor(p.m_fSubImage);
        fRow = std::floor(n / fColumns);
        fColumn = n - fRow * fColumns;
    }
    // The order runs round the quad and must match afU and afV; the triangle indices rely on it to
    // split the quad between corners 0 and 2.
    const oCVec3 av3Corners[4] = {c + a + b, c - a + b, c - a - b, c + a - b};
    for (int i = 0; i < 4; ++i)
    {
        oSTankVertex& v = a_pOut[i];
        v.m_afColor[0] = p.m_oColor.m_fR;
        v.m_afColor[1] = p.m_oColor.m_fG;
        v.m_afColor[2] = p.m_oColor.m_fB;
        v.m_afColor[3] = p.m_oColor.m_fA;
        Store3(v.m_afNormal, v3Normal);
        float u = afU[i] + p.m_v2UvOffset.m_fX;
        float w = afV[i] + p.m_v2UvOffset.m_fY;
        if (bAtlas)
        {
            u = (u + fColumn) / fColumns;
            w = (w + fRow) / fRows;
        }
        v.m_afUv[0] = u;
        v.m_afUv[1] = w;
        v.m_uPad0 = 0;
        Store3(v.m_afPosition, av3Corners[i]);
        v.m_afUv2[0] = p.m_fRandom;
        v.m_afUv2[1] = 0.0f;
        v.m_uPad1 = 0;
        Store3(v.m_afTangent, a);
        v.m_afBinormal[0] = 0.0f;
        v.m_afBinormal[1] = 1.0f;
        v.m_afBinormal[2] = 0.0f;
    }
}

void oWriteTankIndices(void* a_pIndices, uint32_t a_uIndexSize, uint32_t a_uQuads, bool a_bTriangles)
{
    const uint32_t uPerQuad = a_bTriangles ? 6 : 4;
    uint16_t* pu16 = static_cast<uint16_t*>(a_pIndices);
    uint32_t* pu32 = static_cast<uint32_t*>(a_pIndices);
    for (uint32_t q = 0; q < a_uQuads; ++q)
    {
        const uint32_t b = q * 4;
        const uint32_t auTri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        const uint32_t auQuad[4] = {b, b + 1, b + 2, b + 3};
        const uint32_t* pSource = a_bTriangles ? auTri : auQuad;
        for (uint32_t i = 0; i < uPerQuad; ++i)
        {
            // A size other than 2 writes 32-bit indices. With 2, the limit is 16384 quads, whose
            // last index is 65535.
            if (a_uIndexSize == 2)
                pu16[q * uPerQuad + i] = uint16_t(pSource[i]);
            else
                pu32[q * uPerQuad + i] = pSource[i];
        }
    }
}

uint32_t oCTankQuadBuilder::BuildTankQuads(const oSDrawItem& a_rItem, oSTankVertex* a_pVertices, void* a_pIndices,
                                           uint32_t a_uIndexSize, const oSTankView& a_rView, bool a_bTriangles)
{
    oITank& rTank = *a_rItem.m_pTank;
    const uint32_t uQuads = rTank.m_uQuadCount;
    // Entries past uChosen may still hold record pointers from earlier builds, so only the first
    // uChosen may be read.
    if (m_vSorted.Count() < uQuads)
        m_vSorted.Resize(uQuads); // new pairs zeroed; the array only grows

    // Choose the particles: never more than the quads and the usable records.
    const uint32_t uRecords = rTank.GetUsableRecordCount();
    const oSParticle* pRecords = rTank.m_voParticles.Data();
    const bool bSort = rTank.m_uSortMode == oITank::SortBackToFront;
    uint32_t uChosen = 0;
    // The cut at the quad count comes before the sort: of 100 visible particles for 64 quads, the
    // first 64 in array order stay, even if later ones are nearer.
    for (uint32_t i = 0; i < uRecords && uChosen < uQuads; ++i)
    {
        const oSParticle& rParticle = pRecords[i];
        if (!rTank.m_bAllRecords && !(rParticle.m_fLife > 0.0f))
            continue;
        const float fKey = bSort ? (rParticle.m_v3Position - a_rView.m_v3CameraPosition).SquaredLength() : 0.0f;
        m_vSorted[uChosen++] = oSSorted{&rParticle, fKey};
    }
    // Squared distances sort like distances without the square root. Particles with equal keys may
    // come out in either order.
    if (bSort)
        std::sort(m_vSorted.Data(), m_vSorted.Data() + uChosen,
                  [](const oSSorted& a_rA, const oSSorted& a_rB) { return a_rA.m_fKey > a_rB.m_fKey; });

    rTank.m_v3BuiltForward = a_rView.m_v3Forward;
    rTank.m_v3BuiltUp = a_rView.m_v3Up;

    for (uint32_t q = 0; q < uChosen; ++q)
        oBuildParticleQuad(*m_vSorted[q].m_pParticle, rTank, a_rItem.m_uOrientationMode, a_rView, a_pVertices + q * 4);
    if (uChosen < uQuads)
        std::memset(static_cast<void*>(a_pVertices + uChosen * 4), 0, sizeof(oSTankVertex) * 4 * (uQuads - uChosen));
    if (a_pIndices)
        oWriteTankIndices(a_pIndices, a_uIndexSize, uQuads, a_bTriangles);
    return uChosen;
}

bool oCTankQuadBuilder::NeedsTankRebuild(oITank& a_rTank, const oSTankView& a_rView)
{
    if (a_rTank.m_uRebuildMode == oITank::RebuildAlways)
        return true;
    if (a_rTank.m_uChangeCounter != a_rTank.m_uBuiltChangeCounter)
    {
        // Recording the counter uses the change up: a second call no longer sees it, so a true
        // result must be followed by a build.
        a_rTank.m_uBuiltChangeCounter = a_rTank.m_uChangeCounter;
        return true;
    }
    if (a_rTank.m_uRebuildMode == oITank::RebuildOnChange)
        return false;
    // Squaring drops the threshold's sign. For unit vectors, 0.1 tolerates a turn of about 5.7
    // degrees; 0 falls through to the exact comparison below.
    const float fThresholdSq = a_rTank.m_fRebuildThreshold * a_rTank.m_fRebuildThreshold;
    if (fThresholdSq > 0.0f)
        return (a_rTank.m_v3BuiltForward - a_rView.m_v3Forward).SquaredLength() > fThresholdSq ||
               (a_rTank.m_v3BuiltUp - a_rView.m_v3Up).SquaredLength() > fThresholdSq;
    const oCVec3& f = a_rTank.m_v3BuiltForward;
    const oCVec3& u = a_rTank.m_v3BuiltUp;
    const oCVec3& vf = a_rView.m_v3Forward;
    const oCVec3& vu = a_rView.m_v3Up;
    return f.m_fX != vf.m_fX || f.m_fY != vf.m_fY || f.m_fZ != vf.m_fZ || u.m_fX != vu.m_fX || u.m_fY != vu.m_fY ||
           u.m_fZ != vu.m_fZ;
}
