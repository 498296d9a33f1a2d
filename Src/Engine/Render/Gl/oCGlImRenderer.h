#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oSVertex.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cstdint>

// What one batch of the OpenGL immediate renderer collects: lines (pairs of
// vertices with position and colour) and triangles, all drawn with the key
// state, which is the first request's state without material, texture,
// colour and transform (batched geometry carries its colour in the vertices
// and its placement in the positions).
struct oSImBatch
{
    oSImDrawState m_oKey;
    oSTriangleMesh m_oMesh;
    oCTVector<oSVertex> m_vLines;
};

// The OpenGL back end of the immediate renderer, with the fixed-function
// pipeline on the render module's current view. Lines and solid shapes wait
// in batches keyed by their draw state (cull mode, the six switches and the
// line width) and are drawn by FlushBatches, one GL_LINES block and one mesh
// draw per key; textured shapes, text, spheres, arcs, half circles, point
// lists and a few others are drawn at once, so a batched shape reaches the
// frame after every shape drawn at once before the flush. Shapes outside the
// renderer's plane set are skipped (counted by the frame counters).
//
// Created by the render module for a view's debug-draw pass, which deletes
// it. Needs the current GL context while drawing; main thread only.
class oCGlImRenderer : public oCImRenderer
{
public:
    using oCImRenderer::DrawLine;
    using oCImRenderer::DrawSphere;

    oCGlImRenderer() = default;
    ~oCGlImRenderer() override;

    // The batch of the state's key, made and appended when there is none.
    // Batches live as long as the renderer; flushing only empties them.
    oSImBatch* FindBatch(const oSImDrawState& a_rState);
    // Same cull mode, six switches and line width (floating-point equality).
    static bool SameBatchKey(const oSImDrawState& a_rA, const oSImDrawState& a_rB);
    const oCTVector<oSImBatch*>& GetBatches() const { return m_vpBatches; }

    // Segment counts of the circle-like shapes.
    static uint32_t CircleSegments(float a_fRadius);
    static uint32_t ArcSegments(float a_fStart, float a_fEnd, float a_fRadius);
    static uint32_t SectorSegments(float a_fStart, float a_fEnd, float a_fRadius);
    static uint32_t WireSphereSegments(float a_fRadius) { return a_fRadius < 10.0f ? 48u : 24u; }

    // Per-frame counters of tested drawing requests and of those skipped; the
    // engine zeroes them at the start of each update.
    static uint32_t GetRequestCount() { return s_uRequests; }
    static uint32_t GetCulledCount() { return s_uCulled; }
    static void ResetFrameCounters() { s_uRequests = s_uCulled = 0; }

    void DrawSphereMatrix(const oCMatrix4* a_pm4, float a_fRadius, const oSImDrawState* a_pState) override;
    void DrawSphereLocal(float a_fRadius, const oSImDrawState* a_pState) override;
    void DrawMeshMatrix(const oSTriangleMesh* a_pMesh, const oCMatrix4* a_pm4, const oSImDrawState* a_pState) override;
    // Nothing for a geometry without mesh buffers or whose bounds through
    // the matrix are outside the planes; otherwise drawn at once with the
    // state's material (the built-in wire-frame one when it has no shader)
    // and "u_color" set to the state's colour, in the render view
    // (m_pRenderView, an oSRenderViewContext).
    void DrawGeometryMatrix(oCGeometry* a_pGeometry, const oCMatrix4* a_pm4, const oSImDrawState* a_pState) override;
    void DrawCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1, const oCVec3* a_pv3Axis2,
                        const oSImDrawState* a_pState) override;
    void DrawHalfCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                            const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState) override;
    void DrawArc(const oSImArc* a_pArc) override;
    void DrawSector(const oSImArc* a_pArc) override;
    void DrawCylinderMatrix(const oCCylinder* a_pCylinder, const oCMatrix4* a_pm4,
                            const oSImDrawState* a_pState) override;
    void DrawCylinder(const oCCylinder* a_pCylinder, const oSImDrawState* a_pState) override;
    void DrawQuad(const oSImVertex* a_pVertices, const oSImDrawState* a_pState) override;
    void DrawTriangle(const oSImVertex* a_pVertices, const oSImDrawState* a_pState) override;
    void DrawPolygon(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) override;
    // The texture is found by its file path under the resource root
    // ("Ui\\Icon.png") through the texture library.
    void DrawBillboardNamed(const char* a_szTexture, const oCVec3* a_pv3Position, float a_fSize,
                            const oCColor* a_pColor, bool a_bWorldSize) override;
    // The icon's texture of the kind (oGetEditorIconTexture), held for the
    // draw and drawn as a white billboard; nothing without one.
    void DrawIcon(oIMetaType* a_pType, const oCVec3* a_pv3Position, float a_fSize, uint32_t a_uKind,
                  bool a_bWorldSize) override;
    void DrawLine(const oCVec3* a_pv3From, const oCVec3* a_pv3To, const oSImDrawState* a_pState) override;
    void DrawLineWidth(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fWidth, const oCColor* a_pColor,
                       const oSImDrawState* a_pState) override;
    void DrawPoints(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) override;
    void DrawBoxMatrix(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oCMatrix4* a_pm4,
                       const oSImDrawState* a_pState) override;
    void DrawBox(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oSImDrawState* a_pState) override;
    void DrawBoxCorners(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, float a_fTick,
                        const oSImDrawState* a_pState) override;
    void DrawText3d(const char* a_szText, oCFont* a_pFont, const oCVec3* a_pv3Position, float a_fSize,
                    const oSImDrawState* a_pState) override;
    void DrawText3dDefaultFont(const char* a_szText, oCFont* const* a_ppFont, const oCVec3* a_pv3Position,
                               float a_fSize, const oSImDrawState* a_pState) override;
    void DrawText3dColor(const char* a_szText, oCFont* a_pFont, const oCVec3* a_pv3Position, float a_fSize,
                         const oCColor* a_pColor) override;
    void DrawText3dColorDefaultFont(const char* a_szText, oCFont* const* a_ppFont, const oCVec3* a_pv3Position,
                                    float a_fSize, const oCColor* a_pColor) override;
    void DrawTextInRect(const char* a_szText, const oCVec3* a_pv3CornerA, const oCVec3* a_pv3CornerB,
                        uint32_t a_uLayout1, uint32_t a_uLayout2, uint32_t a_uIgnored, oCFont* a_pFont, float a_fSize,
                        bool a_bAsIs, const oSImDrawState* a_pState) override;
    void DrawTextInRectDefaultFont(const char* a_szText, const oCVec3* a_pv3CornerA, const oCVec3* a_pv3CornerB,
                                   uint32_t a_uLayout1, uint32_t a_uLayout2, uint32_t a_uIgnored,
                                   oCFont* const* a_ppFont, float a_fSize, bool a_bAsIs,
                                   const oSImDrawState* a_pState) override;
    // A head size of 0 or less: the plain line.
    void DrawArrow(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fHeadSize,
                   const oSImDrawState* a_pState) override;
    // Batched, only in a wireframe state.
    void DrawPolyline(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) override;
    // Batched in the state's colour; the width and colour arguments are not used.
    void DrawLines(const oSImPointList* a_pPoints, float a_fWidth, const oCColor* a_pColor,
                   const oSImDrawState* a_pState) override;
    // Batched, only in a wireframe state.
    void DrawWireSphere(const oCVec3* a_pv3Centre, float a_fRadius, const oSImDrawState* a_pState) override;
    void FlushBatches() override;

protected:
    // True (and counted as culled) when the shape is outside the plane set;
    // every call counts one request.
    bool CullSphere(const oCVec3& a_v3Centre, float a_fRadius);
    bool CullBox(const oCBox3& a_b3Box);
    // Glyph mesh of a text drawn at once with the font's page texture.
    void DrawTextMesh(oCFont* a_pFont, oSTriangleMesh& a_rMesh, const oCMatrix4& a_m4Placement,
                      const oSImDrawState& a_rState);

    oCTVector<oSImBatch*> m_vpBatches;

private:
    static inline uint32_t s_uRequests = 0;
    static inline uint32_t s_uCulled = 0;
};

struct oSTextLayoutParams;

// The glyph mesh of a text in the XY plane (y up): the font's 2D layout at
// (0, 0) with the params, four vertices and two triangles per glyph quad
// with the quad's texture corners, normal +Z and colour. The mesh is
// emptied first.
void oBuildTextMesh(const oCFont& a_rFont, oSTriangleMesh& a_rMesh, const char* a_szText,
                    const oSTextLayoutParams& a_rParams);
