/*
 * Draws debug-style shapes in 3D with fixed-function OpenGL along two paths. Plain lines, boxes,
 * cylinders, circles and untextured meshes and quads are appended to a batch chosen by their
 * draw-state flags, and reach the screen only when FlushBatches runs. Arcs, spheres, polygons,
 * points and faces with a texture or material are drawn at once: the state is applied, the
 * vertices are sent, and 2D texturing is turned back on. Many shapes first pass a sphere or box
 * test against the plane set, which also keeps the request and cull counters. Since the two paths
 * interleave, a batched shape can appear after an immediate one that was requested later.
 */
#include "Engine/Render/Gl/oCGlImRenderer.h"

#include "Kernel/Math/oCCylinder.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Engine/Render/Gl/oDrawItems.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Platform/Window/oPlatformGlu.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace oCGlImRendererDetail
{
constexpr float kfTwoPi = 6.2831853f;

// trunc(x) + a_uBase bounded to [a_uMin, 48] without an undefined conversion
// for any x: NaN gives a_uBase, x of 48 or more 48, x of -48 or less (the
// base is below 48) a_uMin; only x in between is converted.
uint32_t Segments(float a_fValue, uint32_t a_uBase, uint32_t a_uMin)
{
    // The comparison is negated so that NaN, which fails every ordered comparison, lands here as
    // well; the self-inequality then tells it from a large value.
    if (!(a_fValue < 48.0f))
        return a_fValue != a_fValue ? a_uBase : 48u;
    if (!(a_fValue > -48.0f))
        return a_uMin;
    // Signed arithmetic keeps a negative sum negative: -30 with base 24 gives -6, which falls to
    // the minimum instead of wrapping to a huge count. A value of 5.5 with base 24 gives 5 + 24 =
    // 29.
    const int32_t iCount = int32_t(a_fValue) + int32_t(a_uBase);
    return iCount < int32_t(a_uMin) ? a_uMin : (iCount > 48 ? 48u : uint32_t(iCount));
}

// Compares raw bytes with a default-constructed matrix, so -0.0 in place of 0.0 counts as a
// difference. A false answer costs DrawPolyline only a redundant transform.
bool IsIdentity(const oCMatrix4& a_m4)
{
    static const oCMatrix4 s_m4Identity;
    return std::memcmp(&a_m4, &s_m4Identity, sizeof(oCMatrix4)) == 0;
}

// Called after a draw so that later code finds 2D texturing on, whatever the draw state did with
// it. It goes through the cache when one is current, because a direct glEnable would leave the
// cache's record out of step with GL.
void EnableTexturing()
{
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
        pCache->Enable2dTexturing();
    else
        glEnable(GL_TEXTURE_2D);
}

// True as soon as one mesh has a buffer; null mesh entries are skipped, and a geometry without
// meshes gives false.
bool HasMeshBuffer(const oCGeometry& a_rGeometry)
{
    for (const oCTResourcePtr<oCMesh>& rpMesh : a_rGeometry.m_vpMeshes)
        if (rpMesh && rpMesh->m_pMeshBuffer)
            return true;
    return false;
}

// Without a current state cache this does nothing, and the draw that follows runs with the GL
// state already in force.
void Apply(const oSImDrawState& a_rState)
{
    if (oSGlStateCache::GetCurrent() != nullptr)
        oApplyImDrawState(a_rState);
}

// One textured face drawn at once in the state's colour with one normal.
void DrawFace(GLenum a_eMode, const oSImVertex* a_pVertices, uint32_t a_uCount, const oCVec3& a_v3Normal,
              const oSImDrawState& a_rState)
{
    Apply(a_rState);
    const oCColor& c = a_rState.m_cColor;
    glColor4f(c.m_fR, c.m_fG, c.m_fB, c.m_fA);
    glBegin(a_eMode);
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const oCVec3& p = a_pVertices[i].m_v3Position;
        // Texture coordinate and normal are current values that glVertex3f picks up, so both must
        // be set before it.
        glTexCoord2f(a_pVertices[i].m_fU, a_pVertices[i].m_fV);
        glNormal3f(a_v3Normal.m_fX, a_v3Normal.m_fY, a_v3Normal.m_fZ);
        glVertex3f(p.m_fX, p.m_fY, p.m_fZ);
    }
    glEnd();
    EnableTexturing();
}

// Growing an empty box by both ends gives ordered bounds whichever way the segment runs; equal
// ends give a box of zero size.
oCBox3 SegmentBox(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    oCBox3 b3 = oCBox3::Empty();
    b3.Grow(a_v3A);
    b3.Grow(a_v3B);
    return b3;
}

// Appends exactly two vertices per call, which keeps the line list even as the GL_LINES pairing in
// FlushBatches needs. The points are stored as given, so a caller that wants the state's transform
// must apply it first. Colour goes into each vertex, so lines of different colours can share a
// batch.
void AddLine(oSImBatch& a_rBatch, const oCVec3& a_v3A, const oCVec3& a_v3B, const oCColor& a_cColor)
{
    oSVertex oVertex;
    oVertex.m_cColor = a_cColor;
    oVertex.m_v3Position = a_v3A;
    a_rBatch.m_vLines.Add(oVertex);
    oVertex.m_v3Position = a_v3B;
    a_rBatch.m_vLines.Add(oVertex);
}

oCVec3 Normalized(const oCVec3& a_v3)
{
    oCVec3 v3 = a_v3;
    v3.Normalize();
    return v3;
}

// The point of a circle at angle t: centre + r (sin t a1 + cos t a2).
oCVec3 CirclePoint(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3A1, const oCVec3& a_v3A2, float a_fT)
{
    // Angle 0 lies on the second axis and a quarter turn on the first: with axes X and Y, radius 2
    // and the centre at the origin, t = 0 gives (0, 2, 0). The radius holds only for unit axes at
    // right angles; other axes give an ellipse.
    return a_v3Centre + (a_v3A1 * std::sin(a_fT) + a_v3A2 * std::cos(a_fT)) * a_fRadius;
}

// Two rims of 16 lines and 4 uprights, 36 lines in all. The cylinder's top and bottom are offsets
// from its centre along Y, not absolute heights.
void AddWireCylinder(oSImBatch& a_rBatch, const oCMatrix4& a_m4, const oCCylinder& a_rCylinder, const oCColor& a_cColor)
{
    const uint32_t uSegments = 16;
    const oCVec3& c = a_rCylinder.m_v3Center;
    // Index 16 is a full turn and lands on index 0 again to within rounding, so the rim closes
    // without wrapping the index.
    auto Rim = [&](uint32_t i, float a_fY) {
        const float t = float(i) * kfTwoPi / float(uSegments);
        return a_m4.TransformPoint(
            oCVec3(c.m_fX + a_rCylinder.m_fRadius * std::sin(t), c.m_fY + a_fY, c.m_fZ + a_rCylinder.m_fRadius * std::cos(t)));
    };
    for (uint32_t i = 0; i < uSegments; ++i)
    {
        AddLine(a_rBatch, Rim(i, a_rCylinder.m_fTop), Rim(i + 1, a_rCylinder.m_fTop), a_cColor);
        AddLine(a_rBatch, Rim(i, a_rCylinder.m_fBottom), Rim(i + 1, a_rCylinder.m_fBottom), a_cColor);
    }
    // Rim indices 0, 4, 8 and 12 put the uprights a quarter turn apart, each on a rim vertex.
    for (uint32_t i = 0; i < 4; ++i)
        AddLine(a_rBatch, Rim(i * 4, a_rCylinder.m_fBottom), Rim(i * 4, a_rCylinder.m_fTop), a_cColor);
}

// Each cap has a centre vertex and n + 1 rim vertices, the last repeating the first, and the side
// walls reuse both rims. With 16 segments that makes 36 vertices and 64 triangles: 16 per cap and
// 32 for the wall. The count must be at least 1, because the angle step divides by it.
void AddCylinderTriangles(oSTriangleMesh& a_rMesh, const oCCylinder& a_rCylinder, const oCMatrix4& a_m4,
                          const oCColor& a_cColor, uint32_t a_uSegments)
{
    const uint32_t n = a_uSegments > 48 ? 48 : a_uSegments;
    const oCVec3& c = a_rCylinder.m_v3Center;
    uint32_t auFirst[2] = {};
    const float afY[2] = {a_rCylinder.m_fBottom, a_rCylinder.m_fTop};
    for (uint32_t uCap = 0; uCap < 2; ++uCap)
    {
        // The mesh may already hold other shapes, so triangle indices count from the present
        // vertex total, while the pointer returned for the new vertices is indexed from 0.
        const uint32_t uBase = a_rMesh.m_vVertices.Count();
        auFirst[uCap] = uBase;
        oSVertex* pVertices = a_rMesh.ResizeVertices(n + 2);
        pVertices[0].m_v3Position = a_m4.TransformPoint(oCVec3(c.m_fX, c.m_fY + afY[uCap], c.m_fZ));
        for (uint32_t i = 0; i <= n; ++i)
        {
            const float t = float(i) * kfTwoPi / float(n);
            pVertices[i + 1].m_v3Position = a_m4.TransformPoint(oCVec3(
                c.m_fX + a_rCylinder.m_fRadius * std::sin(t), c.m_fY + afY[uCap], c.m_fZ + a_rCylinder.m_fRadius * std::cos(t)));
        }
        for (uint32_t i = 0; i < n + 2; ++i)
            pVertices[i].m_cColor = a_cColor;
        // A fan round the cap's centre: with 16 segments and base 0 it runs from (0, 1, 2) to (0,
        // 16, 17).
        for (uint32_t k = 2; k < n + 2; ++k)
            a_rMesh.m_vTriangles.Add(oSTriangle{{uBase, uBase + k - 1, uBase + k}});
    }
    // Starts at 1 because index 0 of each cap is its centre. With 16 segments and an empty mesh
    // the caps begin at 0 and 18, so the first wall piece is (1, 2, 20) and (20, 19, 1).
    for (uint32_t i = 1; i <= n; ++i)
    {
        const uint32_t b0 = auFirst[0] + i, b1 = auFirst[0] + i + 1, t0 = auFirst[1] + i, t1 = auFirst[1] + i + 1;
        a_rMesh.m_vTriangles.Add(oSTriangle{{b0, b1, t1}});
        a_rMesh.m_vTriangles.Add(oSTriangle{{t1, t0, b0}});
    }
}

// The eight corners are transformed one by one and then joined, so a rotated or sheared box keeps
// its true shape instead of becoming an axis-aligned one.
void AddWireBox(oSImBatch& a_rBatch, const oCMatrix4& a_m4, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                const oCColor& a_cColor)
{
    oCVec3 av3[8];
    // The bits of the corner index choose the maximum on X, Y and Z in that order, so corner 5 is
    // (max, min, max). The edge list depends on this numbering.
    for (uint32_t i = 0; i < 8; ++i)
        av3[i] = a_m4.TransformPoint(oCVec3((i & 1) ? a_v3Max.m_fX : a_v3Min.m_fX, (i & 2) ? a_v3Max.m_fY : a_v3Min.m_fY,
                                            (i & 4) ? a_v3Max.m_fZ : a_v3Min.m_fZ));
    static const uint8_t s_au8Edges[24] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};
    for (uint32_t e = 0; e < 24; e += 2)
        AddLine(a_rBatch, av3[s_au8Edges[e]], av3[s_au8Edges[e + 1]], a_cColor);
}
} // namespace oCGlImRendererDetail

// The renderer owns the batches that FindBatch allocated. Shapes still queued here are discarded,
// not drawn.
oCGlImRenderer::~oCGlImRenderer()
{
    for (uint32_t i = 0; i < m_vpBatches.Count(); ++i)
        delete m_vpBatches[i];
}

// Compares the settings that hold for a whole batch. Colour is left out because it is stored per
// vertex, and transform, material and texture because FindBatch resets them in the key. A new
// state field that changes how a batch draws must be added here, or shapes that differ in it will
// be drawn with the state of whichever came first.
bool oCGlImRenderer::SameBatchKey(const oSImDrawState& a_rA, const oSImDrawState& a_rB)
{
    return a_rA.m_uCullMode == a_rB.m_uCullMode && a_rA.m_bDepthWrite == a_rB.m_bDepthWrite &&
           a_rA.m_bDepthTest == a_rB.m_bDepthTest && a_rA.m_bAlphaBlend == a_rB.m_bAlphaBlend &&
           a_rA.m_bAlphaTest == a_rB.m_bAlphaTest && a_rA.m_bWireframe == a_rB.m_bWireframe &&
           a_rA.m_bAdditive == a_rB.m_bAdditive && a_rA.m_fLineWidth == a_rB.m_fLineWidth;
}

// Linear search that creates a batch on the first use of a key. FlushBatches empties batches but
// keeps them, so their number is bounded by the distinct keys seen, not by the shapes drawn. Each
// batch is its own allocation, so a returned pointer stays good when the list grows; the renderer
// keeps ownership.
oSImBatch* oCGlImRenderer::FindBatch(const oSImDrawState& a_rState)
{
    for (uint32_t i = 0; i < m_vpBatches.Count(); ++i)
        if (SameBatchKey(m_vpBatches[i]->m_oKey, a_rState))
            return m_vpBatches[i];
    oSImBatch* pBatch = new oSImBatch;
    pBatch->m_oKey = a_rState;
    // The key outlives this call, so the caller's material and texture pointers must not stay in
    // it. Colour and transform become neutral because the queued vertices already carry theirs,
    // and applying them again at the flush would count them twice.
    pBatch->m_oKey.m_ppMaterial = nullptr;
    pBatch->m_oKey.m_ppTexture = nullptr;
    pBatch->m_oKey.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    pBatch->m_oKey.m_m4Transform.SetIdentity();
    m_vpBatches.Add(pBatch);
    return pBatch;
}

// 24 segments plus one for each 10 units of radius, up to 48: radius 5 gives 24, radius 100 gives
// 34, and from about 240 the count stays at 48.
uint32_t oCGlImRenderer::CircleSegments(float a_fRadius)
{
    return oCGlImRendererDetail::Segments(a_fRadius * 0.1f, 24, 0);
}

// The radius term is scaled by the share of a full turn that is swept, while the base of 24 stays
// whole. Half a turn at radius 110 gives 5.5, so 29 segments; the full circle has 35.
uint32_t oCGlImRenderer::ArcSegments(float a_fStart, float a_fEnd, float a_fRadius)
{
    return oCGlImRendererDetail::Segments((a_fEnd - a_fStart) * a_fRadius * 0.1f / oCGlImRendererDetail::kfTwoPi, 24, 0);
}

// Like ArcSegments with a base of 12, but never below 1, because DrawSector divides the sweep by
// the result. A quarter turn at radius 100 gives 2.5, so 14; a sweep that runs far backwards gives
// 1.
uint32_t oCGlImRenderer::SectorSegments(float a_fStart, float a_fEnd, float a_fRadius)
{
    return oCGlImRendererDetail::Segments((a_fEnd - a_fStart) * a_fRadius * 0.1f / oCGlImRendererDetail::kfTwoPi, 12, 1);
}

// True means the caller must skip the shape. The request is counted before the test, so it counts
// even when there is no plane set, in which case nothing is culled. Centre and radius must be in
// the space of the planes.
bool oCGlImRenderer::CullSphere(const oCVec3& a_v3Centre, float a_fRadius)
{
    ++s_uRequests;
    if (m_pPlaneSet != nullptr && m_pPlaneSet->IsSphereOutside(a_v3Centre, a_fRadius))
    {
        ++s_uCulled;
        return true;
    }
    return false;
}

// The box counterpart of CullSphere, sharing its counters. One call is one request, so DrawLines
// counts each of its segments separately.
bool oCGlImRenderer::CullBox(const oCBox3& a_b3Box)
{
    ++s_uRequests;
    if (m_pPlaneSet != nullptr && m_pPlaneSet->IsBoxOutside(a_b3Box))
    {
        ++s_uCulled;
        return true;
    }
    return false;
}

void oCGlImRenderer::DrawSphereMatrix(const oCMatrix4* a_pm4, float a_fRadius, const oSImDrawState* a_pState)
{
    if (CullSphere(a_pm4->GetTranslation(), a_fRadius))
        return;
    oCGlImRendererDetail::Apply(*a_pState);
    // Pushed after Apply, so the matrix is laid over whatever Apply left on the stack, and popped
    // so that it does not reach later draws.
    glPushMatrix();
    // GL reads the matrix as it lies in memory, so oCMatrix4 has to be sixteen consecutive floats
    // in GL's column order, translation in the last column.
    glMultMatrixf(reinterpret_cast<const float*>(a_pm4));
    oPlatformGluSphere(a_fRadius, 12, 8, a_pState->m_bWireframe);
    glPopMatrix();
    oCGlImRendererDetail::EnableTexturing();
}

// Has no matrix of its own: the cull test takes the sphere's centre from the translation of the
// state's transform, and nothing is pushed on the GL stack.
void oCGlImRenderer::DrawSphereLocal(float a_fRadius, const oSImDrawState* a_pState)
{
    if (CullSphere(a_pState->m_m4Transform.GetTranslation(), a_fRadius))
        return;
    oCGlImRendererDetail::Apply(*a_pState);
    oPlatformGluSphere(a_fRadius, 12, 8, a_pState->m_bWireframe);
    oCGlImRendererDetail::EnableTexturing();
}

// A mesh with a material or texture is drawn at once through the render module, since batches
// carry neither. Any other mesh is copied into a batch with its placement already applied.
void oCGlImRenderer::DrawMeshMatrix(const oSTriangleMesh* a_pMesh, const oCMatrix4* a_pm4,
                                    const oSImDrawState* a_pState)
{
    oCMatrix4 m4Placement;
    m4Placement.Multiply(a_pState->m_m4Transform, *a_pm4);
    oCBox3 b3World;
    b3World.Transform(a_pMesh->ComputeBounds(), m4Placement);
    if (CullBox(b3World))
        return;
    // White means no override: the mesh keeps its own vertex colours. Any other colour replaces
    // them, and the comparison is exact, so a nearly white colour replaces them too.
    const bool bWhite = a_pState->m_cColor == oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (a_pState->m_ppMaterial != nullptr || a_pState->m_ppTexture != nullptr)
    {
        oCGlImRendererDetail::Apply(*a_pState);
        glPushMatrix();
        glMultMatrixf(reinterpret_cast<const float*>(a_pm4));
        if (oIRenderModule* pModule = oIRenderModule::GetInstance())
            pModule->DrawTriangleMesh(a_pMesh, 1.0f, nullptr, nullptr, nullptr, bWhite ? nullptr : &a_pState->m_cColor);
        // Puts the polygon mode back to 0 through the cache, so that a mode set for this draw does
        // not carry over to the next.
        if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
            pCache->SetPolygonMode(0);
        glPopMatrix();
        oCGlImRendererDetail::EnableTexturing();
        return;
    }
    oSImBatch* pBatch = FindBatch(*a_pState);
    // Taken before the append, so that the recolouring below touches only this mesh's vertices and
    // not those of shapes queued earlier.
    const uint32_t uFirst = pBatch->m_oMesh.m_vVertices.Count();
    pBatch->m_oMesh.AppendTransformed(*a_pMesh, m4Placement, true);
    if (!bWhite)
        for (uint32_t i = uFirst; i < pBatch->m_oMesh.m_vVertices.Count(); ++i)
            pBatch->m_oMesh.m_vVertices[i].m_cColor = a_pState->m_cColor;
}

// Draws real geometry with shaders instead of through a batch. The calls nest and must stay
// paired: shader variant, then material, then one BeginObject and draw per item, then the material
// and the variant ended in reverse order. Geometry without any mesh buffer is left out before it
// counts as a request.
void oCGlImRenderer::DrawGeometryMatrix(oCGeometry* a_pGeometry, const oCMatrix4* a_pm4, const oSImDrawState* a_pState)
{
    if (a_pGeometry == nullptr || !oCGlImRendererDetail::HasMeshBuffer(*a_pGeometry))
        return;
    oCBox3 b3World;
    b3World.Transform(a_pGeometry->m_b3Bounds, *a_pm4);
    if (CullBox(b3World))
        return;
    oCMaterial* pMaterial = a_pState->m_ppMaterial != nullptr ? *a_pState->m_ppMaterial : nullptr;
    // A missing material, or one without a shader, falls back to the built-in wireframe material.
    // That can be null as well, in which case no items are gathered.
    if (pMaterial == nullptr || pMaterial->GetShader() == nullptr)
        pMaterial = oGetRenderBuiltins().m_pWireframeMaterial.Get();
    oCGlImRendererDetail::Apply(*a_pState);
    oSDrawItemList oItems;
    if (pMaterial != nullptr)
        oGatherDrawItems(*a_pGeometry, pMaterial, *a_pm4,
                         oCBox3(oCVec3(-100000.0f, -100000.0f, -100000.0f), oCVec3(100000.0f, 100000.0f, 100000.0f)),
                         oItems);
    oIRenderModule* pModule = oCTSingleton<oIRenderModule>::GetInstance();
    if (oItems.m_pVariant != nullptr && pModule != nullptr)
    {
        oSPassContext oPass;
        oPass.m_pVariant = oItems.m_pVariant;
        pModule->UseShaderVariant(oItems.m_pVariant);
        pModule->BeginMaterial(pMaterial, &oPass);
        // Applied after BeginMaterial, so the state's colour replaces any value the material gave
        // to u_color.
        oCShaderParamSet oColor;
        if (oCVec4ShaderParam* pColor = oColor.AddVec4Param(oCHashId("u_color")))
        {
            const oCColor& c = a_pState->m_cColor;
            pColor->SetValue(oCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA));
        }
        if (!oColor.IsEmpty())
            pModule->ApplyShaderParams(oItems.m_pVariant, &oColor, oSShaderParamsContext());
        // The cast is unchecked: m_pRenderView, when set, must really point to an
        // oSRenderViewContext.
        oSRenderViewContext* pView = static_cast<oSRenderViewContext*>(m_pRenderView);
        for (oSDrawItem& rItem : oItems.m_vItems)
        {
            pModule->BeginObject(pMaterial, &rItem, pView, &oPass);
            pModule->DrawRenderItem(&rItem, nullptr, nullptr);
        }
        pModule->EndMaterial(pMaterial);
        pModule->UnuseShaderVariant(oItems.m_pVariant);
    }
    oCGlImRendererDetail::EnableTexturing();
}

// Queues a ring of n lines in wireframe, otherwise a filled disc of n triangles. Centre and axes
// are in the state's local space, and the points are transformed before they are stored.
void oCGlImRenderer::DrawCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                                    const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState)
{
    // Written as a negated test so that NaN is rejected along with zero and negative radii. Such a
    // circle never reaches CullSphere and is not counted as a request.
    if (!(a_fRadius > 0.0f) || CullSphere(a_pState->m_m4Transform.TransformPoint(*a_pv3Centre), a_fRadius))
        return;
    const uint32_t n = CircleSegments(a_fRadius);
    const oCVec3 v3A1 = oCGlImRendererDetail::Normalized(*a_pv3Axis1);
    const oCVec3 v3A2 = oCGlImRendererDetail::Normalized(*a_pv3Axis2);
    const oCMatrix4& m4 = a_pState->m_m4Transform;
    oSImBatch* pBatch = FindBatch(*a_pState);
    // Index n is a full turn, so the last point meets the first to within rounding and neither
    // ring nor disc needs a wrapped index.
    auto Point = [&](uint32_t i) {
        return m4.TransformPoint(
            oCGlImRendererDetail::CirclePoint(*a_pv3Centre, a_fRadius, v3A1, v3A2, float(i) * oCGlImRendererDetail::kfTwoPi / float(n)));
    };
    if (a_pState->m_bWireframe)
    {
        for (uint32_t i = 0; i < n; ++i)
            oCGlImRendererDetail::AddLine(*pBatch, Point(i), Point(i + 1), a_pState->m_cColor);
        return;
    }
    oSTriangleMesh& rMesh = pBatch->m_oMesh;
    const uint32_t uBase = rMesh.m_vVertices.Count();
    oSVertex* pVertices = rMesh.ResizeVertices(n + 2);
    // The points run from the second axis towards the first, so this order of the cross product
    // makes the normal agree with the winding: with X and Y as axes it points along -Z, from where
    // the fan runs counter-clockwise.
    const oCVec3 v3Normal = oCVec3::Cross(*a_pv3Axis2, *a_pv3Axis1);
    pVertices[0].m_v3Position = m4.TransformPoint(*a_pv3Centre);
    for (uint32_t i = 0; i <= n; ++i)
        pVertices[i + 1].m_v3Position = Point(i);
    for (uint32_t i = 0; i < n + 2; ++i)
    {
        pVertices[i].m_v3Normal = v3Normal;
        pVertices[i].m_cColor = a_pState->m_cColor;
    }
    for (uint32_t k = 2; k < n + 2; ++k)
        rMesh.m_vTriangles.Add(oSTriangle{{uBase, uBase + k - 1, uBase + k}});
}

// A strip over half a turn, from the second axis through the first to the opposite of the second.
// It uses the segment count of a full circle, so its steps are half as long. The points are sent
// to GL untransformed, unlike the stored points of DrawCircleAxes.
void oCGlImRenderer::DrawHalfCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                                        const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState)
{
    if (!(a_fRadius > 0.0f) || CullSphere(a_pState->m_m4Transform.TransformPoint(*a_pv3Centre), a_fRadius))
        return;
    const uint32_t n = CircleSegments(a_fRadius);
    const oCVec3 v3A1 = oCGlImRendererDetail::Normalized(*a_pv3Axis1);
    const oCVec3 v3A2 = oCGlImRendererDetail::Normalized(*a_pv3Axis2);
    oCGlImRendererDetail::Apply(*a_pState);
    glBegin(GL_LINE_STRIP);
    for (uint32_t i = 0; i <= n; ++i)
    {
        const oCVec3 v3 = oCGlImRendererDetail::CirclePoint(*a_pv3Centre, a_fRadius, v3A1, v3A2,
                                                            float(i) * 3.14159265f / float(n));
        glVertex3f(v3.m_fX, v3.m_fY, v3.m_fZ);
    }
    glEnd();
    oCGlImRendererDetail::EnableTexturing();
}

// Takes centre and axes as given: the axes are not normalised, so their length scales the arc. An
// end angle below the start angle runs the arc backwards.
void oCGlImRenderer::DrawArc(const oSImArc* a_pArc)
{
    if (!(a_pArc->m_fRadius > 0.0f) || CullSphere(a_pArc->m_v3Centre, a_pArc->m_fRadius))
        return;
    const uint32_t n = ArcSegments(a_pArc->m_fStartAngle, a_pArc->m_fEndAngle, a_pArc->m_fRadius);
    oCGlImRendererDetail::Apply(*a_pArc->m_pState);
    glBegin(GL_LINE_STRIP);
    for (uint32_t i = 0; i <= n; ++i)
    {
        const float f = float(i) / float(n);
        // Interpolating this way makes the last point, where f is 1, fall exactly on the end
        // angle, in line with the second spoke.
        const float t = (1.0f - f) * a_pArc->m_fStartAngle + f * a_pArc->m_fEndAngle;
        const oCVec3 v3 = oCGlImRendererDetail::CirclePoint(a_pArc->m_v3Centre, a_pArc->m_fRadius, a_pArc->m_v3Axis1,
                                                            a_pArc->m_v3Axis2, t);
        glVertex3f(v3.m_fX, v3.m_fY, v3.m_fZ);
    }
    glEnd();
    // The spokes form one open strip from the start direction through the centre to the end
    // direction, reaching a fifth beyond the arc: 12 units at radius 10.
    if (a_pArc->m_bSpokes)
    {
        const float fR = a_pArc->m_fRadius * 1.2f;
        const oCVec3 v3A = oCGlImRendererDetail::CirclePoint(a_pArc->m_v3Centre, fR, a_pArc->m_v3Axis1,
                                                             a_pArc->m_v3Axis2, a_pArc->m_fStartAngle);
        const oCVec3 v3B = oCGlImRendererDetail::CirclePoint(a_pArc->m_v3Centre, fR, a_pArc->m_v3Axis1,
                                                             a_pArc->m_v3Axis2, a_pArc->m_fEndAngle);
        glBegin(GL_LINE_STRIP);
        glVertex3f(v3A.m_fX, v3A.m_fY, v3A.m_fZ);
        glVertex3f(a_pArc->m_v3Centre.m_fX, a_pArc->m_v3Centre.m_fY, a_pArc->m_v3Centre.m_fZ);
        glVertex3f(v3B.m_fX, v3B.m_fY, v3B.m_fZ);
        glEnd();
    }
    oCGlImRendererDetail::EnableTexturing();
}

// Outlines a pie slice without filling it. Unlike DrawArc it normalises the axes, so only the
// radius sets the size.
void oCGlImRenderer::DrawSector(const oSImArc* a_pArc)
{
    if (!(a_pArc->m_fRadius > 0.0f) || CullSphere(a_pArc->m_v3Centre, a_pArc->m_fRadius))
        return;
    const uint32_t n = SectorSegments(a_pArc->m_fStartAngle, a_pArc->m_fEndAngle, a_pArc->m_fRadius);
    const oCVec3 v3A1 = oCGlImRendererDetail::Normalized(a_pArc->m_v3Axis1);
    const oCVec3 v3A2 = oCGlImRendererDetail::Normalized(a_pArc->m_v3Axis2);
    // For a quarter turn at radius 100 there are 14 segments of about 0.112 radians, hence 15 rim
    // points and the centre.
    const float fStep = (a_pArc->m_fEndAngle - a_pArc->m_fStartAngle) / float(n);
    oCGlImRendererDetail::Apply(*a_pArc->m_pState);
    glBegin(GL_LINE_LOOP);
    for (uint32_t i = 0; i <= n; ++i)
    {
        const oCVec3 v3 = oCGlImRendererDetail::CirclePoint(a_pArc->m_v3Centre, a_pArc->m_fRadius, v3A1, v3A2,
                                                            a_pArc->m_fStartAngle + fStep * float(i));
        glVertex3f(v3.m_fX, v3.m_fY, v3.m_fZ);
    }
    // The centre comes last, so the line loop supplies both straight sides: from the last rim
    // point to the centre, and from the centre back to the first.
    glVertex3f(a_pArc->m_v3Centre.m_fX, a_pArc->m_v3Centre.m_fY, a_pArc->m_v3Centre.m_fZ);
    glEnd();
    oCGlImRendererDetail::EnableTexturing();
}

// Combines the matrix with the transform in a copy, leaving the caller's state untouched. Batch
// keys ignore the transform, so cylinders placed differently still share a batch.
void oCGlImRenderer::DrawCylinderMatrix(const oCCylinder* a_pCylinder, const oCMatrix4* a_pm4,
                                        const oSImDrawState* a_pState)
{
    oSImDrawState oState(*a_pState);
    oState.m_m4Transform.Multiply(a_pState->m_m4Transform, *a_pm4);
    DrawCylinder(a_pCylinder, &oState);
}

void oCGlImRenderer::DrawCylinder(const oCCylinder* a_pCylinder, const oSImDrawState* a_pState)
{
    const oCVec3& c = a_pCylinder->m_v3Center;
    // Top and bottom are added to the centre's Y: centre 5, bottom -2 and top 3 give a box from 3
    // to 8.
    const oCBox3 b3Local{oCVec3(c.m_fX - a_pCylinder->m_fRadius, c.m_fY + a_pCylinder->m_fBottom, c.m_fZ - a_pCylinder->m_fRadius),
                         oCVec3(c.m_fX + a_pCylinder->m_fRadius, c.m_fY + a_pCylinder->m_fTop, c.m_fZ + a_pCylinder->m_fRadius)};
    oCBox3 b3World;
    b3World.Transform(b3Local, a_pState->m_m4Transform);
    if (CullBox(b3World))
        return;
    oSImBatch* pBatch = FindBatch(*a_pState);
    if (a_pState->m_bWireframe)
        oCGlImRendererDetail::AddWireCylinder(*pBatch, a_pState->m_m4Transform, *a_pCylinder, a_pState->m_cColor);
    else
        oCGlImRendererDetail::AddCylinderTriangles(pBatch->m_oMesh, *a_pCylinder, a_pState->m_m4Transform,
                                                   a_pState->m_cColor, 16);
}

// Expects four corners in order round the outline. The cull test and the batched path take the
// positions as they are, without the state's transform.
void oCGlImRenderer::DrawQuad(const oSImVertex* a_pVertices, const oSImDrawState* a_pState)
{
    const oCVec3& q0 = a_pVertices[0].m_v3Position;
    // Corners 1 and 2 must both be clear of corner 0, because their offsets from it form the cross
    // product for the normal.
    if ((a_pVertices[1].m_v3Position - q0).SquaredLength() <= oDegenerateSquaredLength ||
        (a_pVertices[2].m_v3Position - q0).SquaredLength() <= oDegenerateSquaredLength)
        return;
    oCBox3 b3 = oCBox3::Empty();
    for (uint32_t i = 0; i < 4; ++i)
        b3.Grow(a_pVertices[i].m_v3Position);
    if (CullBox(b3))
        return;
    if (a_pState->m_ppMaterial == nullptr && a_pState->m_ppTexture == nullptr)
    {
        oSImBatch* pBatch = FindBatch(*a_pState);
        if (a_pState->m_bWireframe)
        {
            // The mask takes corner 3 back to corner 0, closing the outline with the fourth line.
            for (uint32_t i = 0; i < 4; ++i)
                oCGlImRendererDetail::AddLine(*pBatch, a_pVertices[i].m_v3Position,
                                              a_pVertices[(i + 1) & 3].m_v3Position, a_pState->m_cColor);
            return;
        }
        oSVertex* pVertices = pBatch->m_oMesh.AddQuadVertices();
        for (uint32_t i = 0; i < 4; ++i)
        {
            pVertices[i].m_v3Position = a_pVertices[i].m_v3Position;
            pVertices[i].m_v2TexCoord = oCVec2(a_pVertices[i].m_fU, a_pVertices[i].m_fV);
            pVertices[i].m_cColor = a_pState->m_cColor;
        }
        return;
    }
    const oCVec3 v3Normal =
        oCGlImRendererDetail::Normalized(oCVec3::Cross(a_pVertices[1].m_v3Position - q0, a_pVertices[2].m_v3Position - q0));
    oCGlImRendererDetail::DrawFace(GL_QUADS, a_pVertices, 4, v3Normal, *a_pState);
}

// Drawn at once even without a texture, with no cull test and no count. All three sides are
// checked, so a triangle with any two corners together is dropped before its normal is computed.
void oCGlImRenderer::DrawTriangle(const oSImVertex* a_pVertices, const oSImDrawState* a_pState)
{
    const oCVec3& t0 = a_pVertices[0].m_v3Position;
    const oCVec3& t1 = a_pVertices[1].m_v3Position;
    const oCVec3& t2 = a_pVertices[2].m_v3Position;
    if ((t1 - t0).SquaredLength() <= oDegenerateSquaredLength || (t2 - t0).SquaredLength() <= oDegenerateSquaredLength ||
        (t2 - t1).SquaredLength() <= oDegenerateSquaredLength)
        return;
    const oCVec3 v3Normal = oCGlImRendererDetail::Normalized(oCVec3::Cross(t1 - t0, t2 - t0));
    oCGlImRendererDetail::DrawFace(GL_TRIANGLES, a_pVertices, 3, v3Normal, *a_pState);
}

// GL_POLYGON needs the points in order round a flat, convex outline; with fewer than three GL
// draws nothing. There is no cull test, and colour is left to the applied state.
void oCGlImRenderer::DrawPolygon(const oSImPointList* a_pPoints, const oSImDrawState* a_pState)
{
    oCGlImRendererDetail::Apply(*a_pState);
    glBegin(GL_POLYGON);
    for (uint32_t i = 0; i < a_pPoints->m_uCount; ++i)
        glVertex3f(a_pPoints->m_pv3Points[i].m_fX, a_pPoints->m_pv3Points[i].m_fY, a_pPoints->m_pv3Points[i].m_fZ);
    glEnd();
    oCGlImRendererDetail::EnableTexturing();
}

void oCGlImRenderer::DrawBillboardNamed(const char* a_szTexture, const oCVec3* a_pv3Position, float a_fSize,
                                        const oCColor* a_pColor, bool a_bWorldSize)
{
    if (a_szTexture == nullptr || a_szTexture[0] == 0)
        return;
    // Held for the draw only; the library keeps what it loaded.
    oCTResourcePtr<oCTexture> pTexture;
    oLoadTextureByName(pTexture, oSStringRef(a_szTexture), nullptr);
    if (pTexture)
    {
        // DrawBillboard takes the address of a texture pointer, so a raw local stands in for the
        // resource pointer, which keeps its reference until the call returns.
        oCTexture* pRaw = pTexture.Get();
        DrawBillboard(&pRaw, a_pv3Position, a_fSize, a_pColor, a_bWorldSize);
    }
}
// Goes from the type to its icon data, and from there to the texture for the requested kind; if
// either is not found, nothing is drawn.
void oCGlImRenderer::DrawIcon(oIMetaType* a_pType, const oCVec3* a_pv3Position, float a_fSize, uint32_t a_uKind,
                              bool a_bWorldSize)
{
    oCIconMetaItemUserData* pIcon = oFindEditorIcon(a_pType);
    if (pIcon == nullptr)
        return;
    oCTResourcePtr<oCTexture> pTexture;
    oGetEditorIconTexture(*pIcon, a_uKind, pTexture);
    oCTexture* pDrawn = pTexture.Get();
    if (pDrawn == nullptr)
        return;
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f);
    DrawBillboard(&pDrawn, a_pv3Position, a_fSize, &cWhite, a_bWorldSize);
}

// Stores the end points as given, without the state's transform, so they must already be in the
// space of the cull planes.
void oCGlImRenderer::DrawLine(const oCVec3* a_pv3From, const oCVec3* a_pv3To, const oSImDrawState* a_pState)
{
    if (CullBox(oCGlImRendererDetail::SegmentBox(*a_pv3From, *a_pv3To)))
        return;
    oCGlImRendererDetail::AddLine(*FindBatch(*a_pState), *a_pv3From, *a_pv3To, a_pState->m_cColor);
}

void oCGlImRenderer::DrawLineWidth(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fWidth,
                                   const oCColor* a_pColor, const oSImDrawState* a_pState)
{
    if (CullBox(oCGlImRendererDetail::SegmentBox(*a_pv3From, *a_pv3To)))
        return;
    oCGlImRendererDetail::Apply(*a_pState);
    // Set after Apply so that the colour and width passed in win over the state's. The width must
    // also come before glBegin, since GL rejects glLineWidth inside a primitive.
    glColor4f(a_pColor->m_fR, a_pColor->m_fG, a_pColor->m_fB, a_pColor->m_fA);
    glLineWidth(a_fWidth);
    glBegin(GL_LINES);
    glVertex3f(a_pv3From->m_fX, a_pv3From->m_fY, a_pv3From->m_fZ);
    glVertex3f(a_pv3To->m_fX, a_pv3To->m_fY, a_pv3To->m_fZ);
    glEnd();
    oCGlImRendererDetail::EnableTexturing();
}

// Counts a request like the culled shapes do, although the points are never tested.
void oCGlImRenderer::DrawPoints(const oSImPointList* a_pPoints, const oSImDrawState* a_pState)
{
    ++s_uRequests;
    oCGlImRendererDetail::Apply(*a_pState);
    glBegin(GL_POINTS);
    for (uint32_t i = 0; i < a_pPoints->m_uCount; ++i)
        glVertex3f(a_pPoints->m_pv3Points[i].m_fX, a_pPoints->m_pv3Points[i].m_fY, a_pPoints->m_pv3Points[i].m_fZ);
    glEnd();
    oCGlImRendererDetail::EnableTexturing();
}

void oCGlImRenderer::DrawBoxMatrix(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oCMatrix4* a_pm4,
                                   const oSImDrawState* a_pState)
{
    oCBox3 b3World;
    b3World.Transform(oCBox3{*a_pv3Min, *a_pv3Max}, *a_pm4);
    if (CullBox(b3World))
        return;
    oCMatrix4 m4Placement;
    m4Placement.Multiply(a_pState->m_m4Transform, *a_pm4);
    oSImBatch* pBatch = FindBatch(*a_pState);
    // Wire boxes go to the batch's line list and solid ones to its mesh. The colour is stored in
    // the vertices, so boxes of different colours can share a batch.
    if (a_pState->m_bWireframe)
        oCGlImRendererDetail::AddWireBox(*pBatch, m4Placement, *a_pv3Min, *a_pv3Max, a_pState->m_cColor);
    else
        pBatch->m_oMesh.AddFacetedBox(*a_pv3Min, *a_pv3Max, a_pState->m_cColor, &m4Placement);
}

// Like DrawBoxMatrix, but the state's transform alone places the box, both for the cull test and
// for the stored vertices.
void oCGlImRenderer::DrawBox(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oSImDrawState* a_pState)
{
    oCBox3 b3World;
    b3World.Transform(oCBox3{*a_pv3Min, *a_pv3Max}, a_pState->m_m4Transform);
    if (CullBox(b3World))
        return;
    oSImBatch* pBatch = FindBatch(*a_pState);
    if (a_pState->m_bWireframe)
        oCGlImRendererDetail::AddWireBox(*pBatch, a_pState->m_m4Transform, *a_pv3Min, *a_pv3Max, a_pState->m_cColor);
    else
        pBatch->m_oMesh.AddFacetedBox(*a_pv3Min, *a_pv3Max, a_pState->m_cColor, &a_pState->m_m4Transform);
}

// Marks each of the eight corners with three short lines along the edges that meet there, 24 lines
// in all, drawn at once.
void oCGlImRenderer::DrawBoxCorners(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, float a_fTick,
                                    const oSImDrawState* a_pState)
{
    if (CullBox(oCBox3{*a_pv3Min, *a_pv3Max}))
        return;
    oCGlImRendererDetail::Apply(*a_pState);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (uint32_t i = 0; i < 8; ++i)
    {
        const float afCorner[3] = {(i & 1) ? a_pv3Max->m_fX : a_pv3Min->m_fX, (i & 2) ? a_pv3Max->m_fY : a_pv3Min->m_fY,
                                   (i & 4) ? a_pv3Max->m_fZ : a_pv3Min->m_fZ};
        for (uint32_t uAxis = 0; uAxis < 3; ++uAxis)
        {
            float afTip[3] = {afCorner[0], afCorner[1], afCorner[2]};
            // A corner at the maximum of an axis steps back and one at the minimum steps forward,
            // so ticks point into the box. For a box from 0 to 10 with tick 2, the corner (10, 0,
            // 0) gets tips at X = 8, Y = 2 and Z = 2.
            afTip[uAxis] += (i & (1u << uAxis)) ? -a_fTick : a_fTick;
            glVertex3fv(afCorner);
            glVertex3fv(afTip);
        }
    }
    glEnd();
    oCGlImRendererDetail::EnableTexturing();
}

// A positive head size hands the whole arrow to the base class; zero, negative or NaN leaves just
// the shaft.
void oCGlImRenderer::DrawArrow(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fHeadSize,
                               const oSImDrawState* a_pState)
{
    if (a_fHeadSize > 0.0f)
    {
        oCImRenderer::DrawArrow(a_pv3From, a_pv3To, a_fHeadSize, a_pState);
        return;
    }
    const oCVec3 av3Points[2] = {*a_pv3From, *a_pv3To};
    const oSImPointList oList{2, av3Points};
    // The qualified name calls the base class directly, so the wireframe condition of this class's
    // own DrawPolyline does not apply to the shaft here.
    oCImRenderer::DrawPolyline(&oList, a_pState);
}

// Draws only for wireframe states and needs at least two points. The line stays open: n points
// give n - 1 segments, so a closed outline must repeat its first point.
void oCGlImRenderer::DrawPolyline(const oSImPointList* a_pPoints, const oSImDrawState* a_pState)
{
    if (!a_pState->m_bWireframe || a_pPoints->m_uCount < 2)
        return;
    oCBox3 b3 = oCBox3::Empty();
    for (uint32_t i = 0; i < a_pPoints->m_uCount; ++i)
        b3.Grow(a_pPoints->m_pv3Points[i]);
    oCBox3 b3World;
    b3World.Transform(b3, a_pState->m_m4Transform);
    if (CullBox(b3World))
        return;
    // Checked once for the whole list, so that under an identity transform the points are copied
    // as they are instead of being multiplied twice per segment.
    const bool bPlace = !oCGlImRendererDetail::IsIdentity(a_pState->m_m4Transform);
    oSImBatch* pBatch = FindBatch(*a_pState);
    for (uint32_t i = 1; i < a_pPoints->m_uCount; ++i)
    {
        const oCVec3& a = a_pPoints->m_pv3Points[i - 1];
        const oCVec3& b = a_pPoints->m_pv3Points[i];
        if (bPlace)
            oCGlImRendererDetail::AddLine(*pBatch, a_pState->m_m4Transform.TransformPoint(a),
                                          a_pState->m_m4Transform.TransformPoint(b), a_pState->m_cColor);
        else
            oCGlImRendererDetail::AddLine(*pBatch, a, b, a_pState->m_cColor);
    }
}

// Width and colour arguments are ignored; both come from the state. Points are taken in separate
// pairs, so five points give two lines and the last is dropped. Testing i + 1 < count also keeps
// an empty list from wrapping below zero.
void oCGlImRenderer::DrawLines(const oSImPointList* a_pPoints, float, const oCColor*, const oSImDrawState* a_pState)
{
    oSImBatch* pBatch = nullptr;
    for (uint32_t i = 0; i + 1 < a_pPoints->m_uCount; i += 2)
    {
        if (CullBox(oCGlImRendererDetail::SegmentBox(a_pPoints->m_pv3Points[i], a_pPoints->m_pv3Points[i + 1])))
            continue;
        // Looked up at the first visible segment: a fully culled list creates no batch, and the
        // search runs at most once per call.
        if (pBatch == nullptr)
            pBatch = FindBatch(*a_pState);
        oCGlImRendererDetail::AddLine(*pBatch, a_pPoints->m_pv3Points[i], a_pPoints->m_pv3Points[i + 1],
                                      a_pState->m_cColor);
    }
}

// Three great circles about the local X, Y and Z axes, 3n lines in all. They turn and scale with
// the state's transform, since each point is transformed before it is stored.
void oCGlImRenderer::DrawWireSphere(const oCVec3* a_pv3Centre, float a_fRadius, const oSImDrawState* a_pState)
{
    if (!(a_fRadius > 0.0f) || !a_pState->m_bWireframe ||
        CullSphere(a_pState->m_m4Transform.TransformPoint(*a_pv3Centre), a_fRadius))
        return;
    const uint32_t n = WireSphereSegments(a_fRadius);
    const oCMatrix4& m4 = a_pState->m_m4Transform;
    const oCVec3& c = *a_pv3Centre;
    oSImBatch* pBatch = FindBatch(*a_pState);
    for (uint32_t i = 0; i < n; ++i)
    {
        const float t0 = float(i) * oCGlImRendererDetail::kfTwoPi / float(n);
        const float t1 = float(i + 1) * oCGlImRendererDetail::kfTwoPi / float(n);
        const float s0 = std::sin(t0) * a_fRadius, c0 = std::cos(t0) * a_fRadius;
        const float s1 = std::sin(t1) * a_fRadius, c1 = std::cos(t1) * a_fRadius;
        oCGlImRendererDetail::AddLine(*pBatch, m4.TransformPoint(c + oCVec3(0.0f, s0, c0)),
                                      m4.TransformPoint(c + oCVec3(0.0f, s1, c1)), a_pState->m_cColor);
        oCGlImRendererDetail::AddLine(*pBatch, m4.TransformPoint(c + oCVec3(s0, 0.0f, c0)),
                                      m4.TransformPoint(c + oCVec3(s1, 0.0f, c1)), a_pState->m_cColor);
        oCGlImRendererDetail::AddLine(*pBatch, m4.TransformPoint(c + oCVec3(s0, c0, 0.0f)),
                                      m4.TransformPoint(c + oCVec3(s1, c1, 0.0f)), a_pState->m_cColor);
    }
}

// Draws batch by batch in the order the batches were created, lines before triangles, not in the
// order the shapes were requested. Empty lists are skipped, so an idle batch causes no state
// change. Must run with the GL context current.
void oCGlImRenderer::FlushBatches()
{
    for (uint32_t b = 0; b < m_vpBatches.Count(); ++b)
    {
        oSImBatch& rBatch = *m_vpBatches[b];
        if (rBatch.m_vLines.Count() != 0)
        {
            oCGlImRendererDetail::Apply(rBatch.m_oKey);
            glBegin(GL_LINES);
            for (uint32_t i = 0; i < rBatch.m_vLines.Count(); ++i)
            {
                const oSVertex& rVertex = rBatch.m_vLines[i];
                glColor4f(rVertex.m_cColor.m_fR, rVertex.m_cColor.m_fG, rVertex.m_cColor.m_fB, rVertex.m_cColor.m_fA);
                glVertex3f(rVertex.m_v3Position.m_fX, rVertex.m_v3Position.m_fY, rVertex.m_v3Position.m_fZ);
            }
            glEnd();
            oCGlImRendererDetail::EnableTexturing();
            rBatch.m_vLines.Clear();
        }
        if (rBatch.m_oMesh.m_vTriangles.Count() != 0)
        {
            // Applied again for the triangles, because the line branch may have run and ended by
            // turning texturing back on.
            oCGlImRendererDetail::Apply(rBatch.m_oKey);
            if (oIRenderModule* pModule = oIRenderModule::GetInstance())
                pModule->DrawTriangleMesh(&rBatch.m_oMesh, 1.0f, nullptr, nullptr, nullptr, nullptr);
            if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
                pCache->SetPolygonMode(0);
            oCGlImRendererDetail::EnableTexturing();
            // Vertices and triangles must be cleared together: triangles hold absolute vertex
            // indices, and clearing one without the other would make later shapes index the wrong
            // vertices. This also happens when there is no render module, so queued triangles
            // never pile up.
            rBatch.m_oMesh.m_vVertices.Clear();
            rBatch.m_oMesh.m_vTriangles.Clear();
            rBatch.m_oMesh.DeleteLayers();
        }
    }
}
