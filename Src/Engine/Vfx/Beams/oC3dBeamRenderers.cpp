/*
 * Turns the points of each beam into triangles, either a flat ribbon turned to the camera or a
 * tube, and reads and writes the settings of both. A Draw call needs a resolved material before it
 * hands the beams to RenderBeams; the ribbon's Draw first stores the camera axes that its geometry
 * depends on. Each BuildBeamGeometry appends one beam behind what the mesh already holds, so its
 * indices start at the mesh's current vertex count. A beam that does not fit below the vertex cap
 * is left out whole.
 */
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dBillboardBeamRendererSetting, oC3dBillboardBeamRendererSetting::ClassId,
                            oI3dBeamRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dBillboardBeamRenderer, oC3dBillboardBeamRenderer::ClassId, oI3dBeamRenderer,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dMeshBeamRendererSetting, oC3dMeshBeamRendererSetting::ClassId,
                            oI3dBeamRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dMeshBeamRenderer, oC3dMeshBeamRenderer::ClassId, oI3dBeamRenderer,
                            oEMetaRoute::Virtual)

namespace
{
void ResolveAfterReading(oCTResourceRef<oCMaterial>& a_rMaterial)
{
    // The release comes first and without condition, so a reference that was read as empty does
    // not go on holding the resource it had before the read.
    a_rMaterial.ReleaseResource();
    if (!a_rMaterial.IsEmpty())
        a_rMaterial.Resolve();
}

// Room for a_uVertices more vertices below the renderers' cap.
bool HasRoom(const oSTriangleMesh& a_rMesh, std::uint64_t a_uVertices)
{
    // The sum is taken in 64 bits, so a large request cannot wrap around and pass the test.
    // Landing exactly on the cap still fits.
    return std::uint64_t(a_rMesh.GetNbVertices()) + a_uVertices <= oI3dBeamRenderer::MaxVertices;
}
} // namespace

float oBeamPointU(const oSBeam& a_rBeam, float a_fDistance)
{
    // With a uv length of 2, a point at distance 5 gets u = 2.5, so the texture repeats.
    if (a_rBeam.m_bTileUv)
        return a_rBeam.m_fUvLength > 0.0f ? a_fDistance / a_rBeam.m_fUvLength : 0.0f;
    // The last point's distance stands for the beam's length: a point at distance 5 on a beam of
    // length 20 gets u = 0.25.
    const float D = a_rBeam.m_voPoints.IsEmpty() ? 0.0f : a_rBeam.m_voPoints[a_rBeam.m_voPoints.Count() - 1].m_fDistance;
    return D > 0.0f ? a_fDistance / D : 0.0f;
}

void oC3dBillboardBeamRendererSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Billboard"));
}

oIMetaClass* oC3dBillboardBeamRendererSetting::GetRuntimeMetaClass() const
{
    return oC3dBillboardBeamRenderer::GetStaticMetaClass();
}

bool oC3dBillboardBeamRendererSetting::Serialize(oISerializer& a_rSerializer)
{
    if (!oI3dBeamRendererSetting::Serialize(a_rSerializer) || !m_rMaterial.Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.IsWriting())
        ResolveAfterReading(m_rMaterial);
    return true;
}

bool oC3dBillboardBeamRenderer::Draw(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
                                     oSBeamBoundsAccumulator& a_rBounds)
{
    if (const oCCamera* pCamera = a_rView.GetCamera())
    {
        oCMatrix4 m4Placement;
        pCamera->GetPlacementMatrix(m4Placement);
        // Both axes must be in place before RenderBeams, as BuildBeamGeometry reads them from the
        // members and is not passed the camera.
        m_v3CameraAxis = m4Placement.GetRow(2);
        m_v3FallbackSide = m4Placement.GetRow(0);
    }
    const auto* pSetting = static_cast<const oC3dBillboardBeamRendererSetting*>(m_pSettings);
    if (oCMaterial* pMaterial = pSetting ? pSetting->m_rMaterial.GetResource() : nullptr)
        RenderBeams(a_rView, a_rObject, a_rBounds, pMaterial);
    // The result is true even when a missing setting or material meant that nothing was drawn.
    return true;
}

void oC3dBillboardBeamRenderer::BuildBeamGeometry(oSTriangleMesh& a_rMesh, const oSBeam& a_rBeam)
{
    const std::uint32_t n = a_rBeam.m_voPoints.Count();
    // A single point spans no segment, so a ribbon needs at least two.
    if (n < 2 || !HasRoom(a_rMesh, 2ull * n))
        return;
    const std::uint32_t b = a_rMesh.GetNbVertices();
    const std::uint32_t uFirstTriangle = a_rMesh.GetNbTriangles();
    a_rMesh.m_vVertices.SetCount(b + 2 * n);
    a_rMesh.m_vTriangles.SetCount(uFirstTriangle + 2 * (n - 1));
    oSTriangle* pTriangle = a_rMesh.m_vTriangles.Data() + uFirstTriangle;
    for (std::uint32_t i = 0; i + 1 < n; ++i)
    {
        // Point i owns vertices k and k + 1, and the quad to the next point shares its edge. With
        // b = 0 and three points the triangles are (0,1,2), (2,1,3), (2,3,4) and (4,3,5).
        const std::uint32_t k = b + 2 * i;
        *pTriangle++ = oSTriangle{{k, k + 1, k + 2}};
        *pTriangle++ = oSTriangle{{k + 2, k + 1, k + 3}};
    }
    oSVertex* pVertex = a_rMesh.m_vVertices.Data() + b;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const oCBeamPoint& r = a_rBeam.m_voPoints[i];
        oCVec3 v3Side = oCVec3::Cross(r.m_v3Direction, m_v3CameraAxis);
        const float fSquared = v3Side.SquaredLength();
        // For unit vectors the squared length is the squared sine of the angle between them, so
        // the fallback takes over below about 0.1 degrees, where the cross product is too short to
        // give a steady side.
        v3Side = fSquared > 3e-6f ? v3Side * (1.0f / std::sqrt(fSquared)) : m_v3FallbackSide;
        const float h = r.m_fSize * 0.5f;
        // For a unit direction this points along the part of the camera axis that is perpendicular
        // to the beam, which lights the ribbon as a surface facing the camera.
        const oCVec3 N = oCVec3::Cross(v3Side, r.m_v3Direction);
        const float u = oBeamPointU(a_rBeam, r.m_fDistance) + r.m_v2UvOffset.m_fX;
        const oCColor c{r.m_afColour[0], r.m_afColour[1], r.m_afColour[2], r.m_afColour[3]};
        *pVertex++ = oSVertex{r.m_v3Position - v3Side * h, N, oCVec2(u, 1.0f + r.m_v2UvOffset.m_fY), c};
        *pVertex++ = oSVertex{r.m_v3Position + v3Side * h, N, oCVec2(u, r.m_v2UvOffset.m_fY), c};
    }
}

void oC3dMeshBeamRendererSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mesh"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oC3dMeshBeamRendererSetting::GetRuntimeMetaClass() const
{
    return oC3dMeshBeamRenderer::GetStaticMetaClass();
}

bool oC3dMeshBeamRendererSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oI3dBeamRendererSetting::Serialize(s) || !m_rMaterial.Serialize(s))
        return false;
    // The count is read into a local, so a failed read leaves m_uSegmentCount as it was.
    std::uint32_t uCount = m_uSegmentCount;
    if (!bWriting && s.GetClassVersion(ClassId).m_uMinor == 0)
    {
        std::int32_t iCount = std::int32_t(m_uSegmentCount);
        if (!s.SerializeInt32(&iCount, nullptr) || iCount < 0)
            return false;
        uCount = std::uint32_t(iCount);
    }
    else if (!s.SerializeUInt32(&uCount, nullptr))
        return false;
    // Writing ends here: the limit below applies to counts that were read, and the material needs
    // no resolving.
    if (bWriting)
        return true;
    if (uCount > MaxSegmentCount)
        return false;
    m_uSegmentCount = uCount;
    ResolveAfterReading(m_rMaterial);
    return true;
}

bool oC3dMeshBeamRenderer::Draw(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
                                oSBeamBoundsAccumulator& a_rBounds)
{
    const auto* pSetting = static_cast<const oC3dMeshBeamRendererSetting*>(m_pSettings);
    if (oCMaterial* pMaterial = pSetting ? pSetting->m_rMaterial.GetResource() : nullptr)
        RenderBeams(a_rView, a_rObject, a_rBounds, pMaterial);
    return true;
}

void oC3dMeshBeamRenderer::BuildBeamGeometry(oSTriangleMesh& a_rMesh, const oSBeam& a_rBeam)
{
    const auto* pSetting = static_cast<const oC3dMeshBeamRendererSetting*>(m_pSettings);
    const std::uint32_t k = pSetting ? pSetting->m_uSegmentCount : 0;
    const std::uint32_t n = a_rBeam.m_voPoints.Count();
    if (n <= 1 || k == 0 || !HasRoom(a_rMesh, std::uint64_t(n) * (k + 1)))
        return;
    // The ring depends on the segment count alone, so beams and frames with the same count reuse
    // it.
    if (m_vRing.Count() != k)
    {
        m_vRing.Clear();
        for (std::uint32_t j = 0; j < k; ++j)
        {
            const float fTheta = float(j) * (6.28318530717958647692f / float(k));
            // Radius 0.5 makes a point's size the tube's diameter. Four segments give (0.5, 0),
            // (0, 0.5), (-0.5, 0) and (0, -0.5).
            m_vRing.Add(oCVec3(0.5f * std::cos(fTheta), 0.5f * std::sin(fTheta), 0.0f));
        }
    }
    const std::uint32_t b = a_rMesh.GetNbVertices();
    const std::uint32_t uFirstTriangle = a_rMesh.GetNbTriangles();
    // Three points with six segments take 3 * 7 = 21 vertices and 2 * 2 * 6 = 24 triangles.
    a_rMesh.m_vVertices.SetCount(b + n * (k + 1));
    a_rMesh.m_vTriangles.SetCount(uFirstTriangle + 2 * (n - 1) * k);
    oSTriangle* pTriangle = a_rMesh.m_vTriangles.Data() + uFirstTriangle;
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        for (std::uint32_t j = 0; j < k; ++j)
        {
            // Here a is vertex j of ring i and c the same vertex one ring on. With b = 0 and k =
            // 6, i = 1 and j = 2 give a = 9 and c = 16. The last j reaches the seam vertex through
            // a + 1, so no index has to wrap.
            const std::uint32_t a = b + i * (k + 1) + j, c = a + k + 1;
            *pTriangle++ = oSTriangle{{a, a + 1, c}};
            *pTriangle++ = oSTriangle{{a + 1, c + 1, c}};
        }
    oSVertex* pVertex = a_rMesh.m_vVertices.Data() + b;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const oCBeamPoint& r = a_rBeam.m_voPoints[i];
        const oSBeamLookFrame oFrame = oSBeamLookFrame::Of(r.m_v3Direction);
        const float u = oBeamPointU(a_rBeam, r.m_fDistance) + r.m_v2UvOffset.m_fX;
        const oCColor c{r.m_afColour[0], r.m_afColour[1], r.m_afColour[2], r.m_afColour[3]};
        for (std::uint32_t j = 0; j <= k; ++j)
        {
            // The seam vertex repeats ring point 0 at the same position but with v one higher, so
            // the texture closes without running backwards over the last segment.
            const oCVec3 v3Out = oFrame(m_vRing[j == k ? 0 : j]) * r.m_fSize;
            // The offset from the centre, normalised, is the normal; a point of size 0 gets a zero
            // normal instead of a division by zero.
            const float fLength = v3Out.Length();
            *pVertex++ = oSVertex{r.m_v3Position + v3Out, fLength > 0.0f ? v3Out * (1.0f / fLength) : oCVec3(),
                                  oCVec2(u, float(j) / float(k) + r.m_v2UvOffset.m_fY), c};
        }
    }
}
