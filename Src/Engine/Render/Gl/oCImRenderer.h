#pragma once

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Gl/oSImDrawState.h"

#include <cstdint>

class oCCone;
class oCCylinder;
class oCFont;
class oCGeometry;
class oIMetaType;
class oCTexture;
class oCTruncatedCone;
struct oSFrustum;
struct oSPlaneSet;
struct oSTriangleMesh;

// One corner of a textured quad or triangle.
struct oSImVertex
{
    oCVec3 m_v3Position;
    float m_fU = 0.0f;
    float m_fV = 0.0f;
};

// Points handed to polylines, polygons, point and line lists.
struct oSImPointList
{
    uint32_t m_uCount = 0;
    const oCVec3* m_pv3Points = nullptr;
};

// An arc or a pie slice: the point at angle t is
// centre + radius (sin t axis 1 + cos t axis 2).
struct oSImArc
{
    const oSImDrawState* m_pState = nullptr;
    float m_fRadius = 0.0f;
    float m_fStartAngle = 0.0f; // radians
    float m_fEndAngle = 0.0f;
    oCVec3 m_v3Centre;
    oCVec3 m_v3Axis1;
    oCVec3 m_v3Axis2;
    bool m_bSpokes = false; // DrawArc only: lines from the ends to the centre
};

// The layout DrawObjectBox reads: a placement immediately followed by a box.
struct oSImPlacedBox
{
    oCMatrix4 m_m4Placement;
    oCBox3 m_b3Box;
};

// The drawing pen of debug, editor and diagnostic graphics, in world space on
// the view being drawn. About half of the operations are the back end's
// (pure here); the others are built here from them, always through the
// virtual table, so a back end that overrides one (a batched polyline, say)
// changes every composite shape that uses it.
//
// The owner of a renderer (a view's debug-draw pass) fills the camera fields,
// the culling plane set and the render view before the view's debug drawing;
// the renderer only reads them. Angles are radians unless told otherwise;
// points and vectors are passed by pointer and only read during the call.
//
// It is also the kernel's debug drawer, so the kernel's debug shapes reach
// it: their lines and strips in the given colour and width, their spheres
// in the default (wire) state.
//
// Main thread only. The built icosahedron and octahedron keep their point
// tables in process-wide buffers.
class oCImRenderer : public oIDebugDrawer
{
public:
    oCImRenderer() = default;
    oCImRenderer(const oCImRenderer&) = delete;
    oCImRenderer& operator=(const oCImRenderer&) = delete;
    ~oCImRenderer() override;

    virtual void DrawSphere(const oCVec3* a_pv3Position, float a_fRadius, const oSImDrawState* a_pState);
    virtual void DrawSphereMatrix(const oCMatrix4* a_pm4, float a_fRadius, const oSImDrawState* a_pState) = 0;
    // A sphere at the origin of the state transform.
    virtual void DrawSphereLocal(float a_fRadius, const oSImDrawState* a_pState) = 0;
    virtual void DrawMesh(const oSTriangleMesh* a_pMesh, const oSImDrawState* a_pState);
    // The mesh placed by the matrix, then by the state transform.
    virtual void DrawMeshMatrix(const oSTriangleMesh* a_pMesh, const oCMatrix4* a_pm4, const oSImDrawState* a_pState) = 0;
    virtual void DrawGeometry(oCGeometry* a_pGeometry, const oSImDrawState* a_pState);
    virtual void DrawGeometryMatrix(oCGeometry* a_pGeometry, const oCMatrix4* a_pm4, const oSImDrawState* a_pState) = 0;
    // A circle about the normal. A normal along (1, 1, 1) takes a fallback
    // axis, as DrawArrow does, so the back end never normalises zero axes.
    virtual void DrawCircle(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Normal,
                            const oSImDrawState* a_pState);
    // The back end normalises the axes.
    virtual void DrawCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                                const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState) = 0;
    virtual void DrawHalfCircle(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Normal,
                                const oSImDrawState* a_pState);
    // From +axis 2 over +axis 1 to -axis 2.
    virtual void DrawHalfCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                                    const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState) = 0;
    virtual void DrawArc(const oSImArc* a_pArc) = 0;
    virtual void DrawSector(const oSImArc* a_pArc) = 0;
    virtual void DrawCylinderMatrix(const oCCylinder* a_pCylinder, const oCMatrix4* a_pm4,
                                    const oSImDrawState* a_pState) = 0;
    virtual void DrawCylinder(const oCCylinder* a_pCylinder, const oSImDrawState* a_pState) = 0;
    // Four corners.
    virtual void DrawQuad(const oSImVertex* a_pVertices, const oSImDrawState* a_pState) = 0;
    // Three corners.
    virtual void DrawTriangle(const oSImVertex* a_pVertices, const oSImDrawState* a_pState) = 0;
    // A convex polygon.
    virtual void DrawPolygon(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) = 0;
    // A camera-facing textured square of side a_fSize in world units, or of
    // constant size on screen when not a_bWorldSize. Nothing behind the camera.
    virtual void DrawBillboard(oCTexture* const* a_ppTexture, const oCVec3* a_pv3Position, float a_fSize,
                               const oCColor* a_pColor, bool a_bWorldSize);
    virtual void DrawBillboardNamed(const char* a_szTexture, const oCVec3* a_pv3Position, float a_fSize,
                                    const oCColor* a_pColor, bool a_bWorldSize) = 0;
    // A billboard of the editor icon of a_pType (a reflected class or type):
    // kind 1 its grey form, 2 its silhouette in black, 3 in red, any other
    // kind the icon itself.
    virtual void DrawIcon(oIMetaType* a_pType, const oCVec3* a_pv3Position, float a_fSize, uint32_t a_uKind,
                          bool a_bWorldSize) = 0;
    // World positions: the state transform does not apply.
    virtual void DrawLine(const oCVec3* a_pv3From, const oCVec3* a_pv3To, const oSImDrawState* a_pState) = 0;
    // The width and colour replace the state's.
    virtual void DrawLineWidth(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fWidth, const oCColor* a_pColor,
                               const oSImDrawState* a_pState) = 0;
    virtual void DrawPoints(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) = 0;
    // The placed box; nothing when the box is invalid (a min above its max).
    virtual void DrawObjectBox(const oSImPlacedBox* a_pObject, const oSImDrawState* a_pState);
    virtual void DrawBoxMatrixChecked(const oCBox3* a_pBox, const oCMatrix4* a_pm4, const oSImDrawState* a_pState);
    virtual void DrawBoxMatrix(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oCMatrix4* a_pm4,
                               const oSImDrawState* a_pState) = 0;
    virtual void DrawBoxChecked(const oCBox3* a_pBox, const oSImDrawState* a_pState);
    virtual void DrawBox(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oSImDrawState* a_pState) = 0;
    virtual void DrawBoxCornersChecked(const oCBox3* a_pBox, float a_fTick, const oSImDrawState* a_pState);
    // Three ticks of length a_fTick at each of the eight corners.
    virtual void DrawBoxCorners(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, float a_fTick,
                                const oSImDrawState* a_pState) = 0;
    // Text facing the camera, of constant size on screen. Nothing here.
    virtual void DrawText3d(const char* a_szText, oCFont* a_pFont, const oCVec3* a_pv3Position, float a_fSize,
                            const oSImDrawState* a_pState);
    // DrawText3d with the default font when the reference holds none. Nothing here.
    virtual void DrawText3dDefaultFont(const char* a_szText, oCFont* const* a_ppFont, const oCVec3* a_pv3Position,
                                       float a_fSize, const oSImDrawState* a_pState);
    virtual void DrawText3dColor(const char* a_szText, oCFont* a_pFont, const oCVec3* a_pv3Position, float a_fSize,
                                 const oCColor* a_pColor) = 0;
    virtual void DrawText3dColorDefaultFont(const char* a_szText, oCFont* const* a_ppFont,
                                            const oCVec3* a_pv3Position, float a_fSize, const oCColor* a_pColor) = 0;
    virtual void DrawTextInRect(const char* a_szText, const oCVec3* a_pv3CornerA, const oCVec3* a_pv3CornerB,
                                uint32_t a_uLayout1, uint32_t a_uLayout2, uint32_t a_uIgnored, oCFont* a_pFont,
                                float a_fSize, bool a_bAsIs, const oSImDrawState* a_pState) = 0;
    virtual void DrawTextInRectDefaultFont(const char* a_szText, const oCVec3* a_pv3CornerA,
                                           const oCVec3* a_pv3CornerB, uint32_t a_uLayout1, uint32_t a_uLayout2,
                                           uint32_t a_uIgnored, oCFont* const* a_ppFont, float a_fSize, bool a_bAsIs,
                                           const oSImDrawState* a_pState) = 0;
    // Shaft and a four-sided head at a_pv3To whose length is 2 % of the
    // tip's distance to the camera times a_fHeadSize. Nothing when the tip is
    // within 0.1 of the camera or the arrow has no length.
    virtual void DrawArrow(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fHeadSize,
                           const oSImDrawState* a_pState);
    // Consecutive points joined, in the state's width and colour; the state
    // transform applies. Nothing for fewer than two points.
    virtual void DrawPolyline(const oSImPointList* a_pPoints, const oSImDrawState* a_pState);
    // The matrix's three axes as red, green and blue arrows from its origin.
    virtual void DrawAxes(const oCMatrix4* a_pm4, float a_fLength, float a_fHeadSize, const oSImDrawState* a_pState);
    // A sphere and 18 spokes of length a_fSpoke in the given colour.
    virtual void DrawStar(const oCVec3* a_pv3Position, const oCColor* a_pColor, float a_fSphereRadius, float a_fSpoke,
                          const oSImDrawState* a_pState);
    // One line per pair of points; an odd last point is ignored.
    virtual void DrawLines(const oSImPointList* a_pPoints, float a_fWidth, const oCColor* a_pColor,
                           const oSImDrawState* a_pState);
    // Circles in the XY, XZ and YZ planes.
    virtual void DrawWireSphere(const oCVec3* a_pv3Centre, float a_fRadius, const oSImDrawState* a_pState);
    // A ring in the XZ plane and two arcs over +Y.
    virtual void DrawHemisphere(const oCVec3* a_pv3Centre, float a_fRadius, const oSImDrawState* a_pState);
    // Eight corners: faces 0 1 2 3 and 4 5 6 7, joined 0-4, 1-5, 2-6, 3-7.
    virtual void DrawCorners(const oCVec3* a_pv3Corners, const oSImDrawState* a_pState);
    virtual void DrawFrustum(const oSFrustum* a_pFrustum, const oSImDrawState* a_pState);
    // A 4:3 view pyramid from the eye to the target; the field of view in degrees.
    virtual void DrawViewPyramid(const oCVec3* a_pv3Eye, const oCVec3* a_pv3Target, float a_fFovDegrees,
                                 const oSImDrawState* a_pState);
    // Wire (four spokes and the base circle; without apex spokes a cross on
    // the base) or solid (16 segments).
    virtual void DrawCone(const oCCone* a_pCone, const oSImDrawState* a_pState, bool a_bApexSpokes);
    virtual void DrawSpotCone(const oCTruncatedCone* a_pCone, const oSImDrawState* a_pState, bool a_bUnused);
    // A capsule along the state transform's Y axis, centred on its origin.
    virtual void DrawCapsule(float a_fRadius, float a_fHeight, const oSImDrawState* a_pState);
    // Corners at z = 0; a_pfUv holds the texture coordinates of (a.x, b.y),
    // (b.x, b.y), (b.x, a.y), (a.x, a.y) in that order.
    virtual void DrawTexturedRect2dUv(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, oCTexture* const* a_ppTexture,
                                      const float* a_pfUv, const oSImDrawState* a_pState);
    virtual void DrawTexturedRect2d(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, oCTexture* const* a_ppTexture,
                                    const oSImDrawState* a_pState);
    virtual void DrawRect2d(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, uint32_t a_uWidth,
                            const oSImDrawState* a_pState);
    virtual void DrawLine2d(const oCVec2* a_pv2From, const oCVec2* a_pv2To, uint32_t a_uIgnored,
                            const oSImDrawState* a_pState);
    virtual void DrawArrow2d(const oCVec2* a_pv2From, const oCVec2* a_pv2To, float a_fHeadSize,
                             const oSImDrawState* a_pState);
    // Draws what a batching back end collected. Nothing here.
    virtual void FlushBatches();

    // --- built from the operations above
    // A quad with the texture corners (0, 0), (1, 0), (1, 1), (0, 1).
    void DrawQuadUv01(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3,
                      const oSImDrawState* a_pState);
    void DrawQuadCentred(const oCVec3& a_v3Centre, const oCVec3& a_v3HalfA, const oCVec3& a_v3HalfB,
                         const oSImDrawState* a_pState);
    void DrawQuad2dPoints(const oCVec2& a_v2P0, const oCVec2& a_v2P1, const oCVec2& a_v2P2, const oCVec2& a_v2P3,
                          const oSImDrawState* a_pState);
    void DrawTrianglePositions(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2,
                               const oSImDrawState* a_pState);
    // A closed flat triangle at P with its tip along D, in the plane of N.
    void DrawFlatArrowHead(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, const oCVec3& a_v3Normal,
                           const oSImDrawState* a_pState, float a_fWidth, float a_fLength);
    // A line of length L along D centred on P: the part up to value / total
    // in colour 2, the rest in colour 1.
    void DrawProgressLine(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, float a_fValue, float a_fTotal,
                          float a_fLength, const oCColor& a_cColor1, const oCColor& a_cColor2);
    void DrawCircle2d(const oCVec2& a_v2Centre, float a_fRadius, const oSImDrawState* a_pState);
    void DrawCircleXZ(const oCVec3& a_v3Centre, float a_fRadius, const oSImDrawState* a_pState);
    // The outline of a flat arrow (shaft and triangular head) from a to b in
    // the plane of the normal, in one polyline of eight points.
    void DrawFlatArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCVec3& a_v3Normal,
                       const oSImDrawState* a_pState, float a_fShaftWidth, float a_fHeadWidth, float a_fHeadLength);
    void DrawFlatArrow2d(const oCVec2& a_v2From, const oCVec2& a_v2To, const oCColor& a_cColor, float a_fShaftWidth,
                         float a_fHeadWidth, float a_fHeadLength);
    void DrawCylinderAtOrigin(float a_fRadius, float a_fTop, float a_fBottom, const oSImDrawState* a_pState);
    // The unit icosahedron's 30 edges; only in a wireframe state.
    void DrawWireIcosahedron(const oSImDrawState* a_pState);
    // The octahedron with vertices at +-0.5 on each axis: 12 edges when
    // wireframe, else its eight faces as one mesh.
    void DrawOctahedron(const oSImDrawState* a_pState);

    // --- the kernel's debug drawer
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override;
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float a_fWidth) override;
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override;
    // Its shapes, each through the operation of this renderer that draws it.
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth) override;
    void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame,
                       const oCColor& a_cColor) override;
    void DrawPlacedSphere(const oCMatrix4& a_m4Frame, float a_fRadius, const oCColor& a_cColor) override;
    void DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHalfHeight,
                            const oCColor& a_cColor) override;
    void DrawPlacedCapsule(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHeight,
                           const oCColor& a_cColor) override;
    void DrawConeShape(const oCCone& a_rCone, const oCColor& a_cColor) override;
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                         const oCColor& a_cColor) override;
    // DrawArc (no spokes) with the axes normalised; the arc drawing answers
    // nothing: 0.
    std::int32_t DrawArcShape(const oSDebugArc& a_rArc, const oCColor& a_cColor) override;
    void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHeadFactor, const oCColor& a_cColor,
                         float a_fWidth) override;
    // One mesh of the triangles in a blended, unlit, filled state of that
    // width (depth tested; depth written when asked), in vertex colours.
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool a_bDepthWrite,
                          float a_fWidth) override;
    // DrawPolygon in a state of that colour and width, filled or wire.
    void DrawConvexPolygon(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float a_fWidth,
                           bool a_bFilled) override;
    // DrawText3dColorDefaultFont.
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor) override;
    // DrawBillboardNamed of the picture, size 1, constant on screen.
    void DrawNamedIcon(const char* a_szIcon, const oCVec3& a_v3Position, const oCColor& a_cColor) override;

    // Set by the owner before drawing. The view axis points backwards: P is in
    // front of the camera when view axis . (P - camera position) < 0.
    oCVec3 m_v3CameraPosition;
    oCVec3 m_v3CameraUp;
    oCVec3 m_v3CameraView;
    const oSPlaneSet* m_pPlaneSet = nullptr;
    void* m_pRenderView = nullptr; // handed to the render module for mesh geometry
};
