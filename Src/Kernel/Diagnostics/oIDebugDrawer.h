#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCBox3;
class oCCone;
class oCMatrix4;
struct oSVertex;

// An arc from the start angle to the end angle (radians): the point for
// angle t is centre + first axis * (radius sin t) + second axis * (radius
// cos t), the axes taken normalised.
struct oSDebugArc
{
    float m_fRadius = 0.0f;
    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    oCVec3 m_v3Centre;
    oCVec3 m_v3FirstAxis;
    oCVec3 m_v3SecondAxis;
};

// Where debug shapes send their drawing: the immediate renderer implements
// it with its default render state. The three line operations are the
// drawer's own; the shapes below are built from them here and the immediate
// renderer draws them with its own shapes instead. Placed shapes are given in
// a local frame that the matrix carries into the world (rows: the X, Y and Z
// axes, then the translation).
class oIDebugDrawer
{
public:
    virtual ~oIDebugDrawer() = default;
    virtual void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) = 0;
    // One connected strip through a_uCount points.
    virtual void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor,
                               float a_fWidth) = 0;
    virtual void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) = 0;

    // An axis-aligned box drawn with lines of that width.
    virtual void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth);
    // The box from min to max in the frame of the matrix.
    virtual void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame,
                               const oCColor& a_cColor);
    // A sphere of that radius at the frame's origin.
    virtual void DrawPlacedSphere(const oCMatrix4& a_m4Frame, float a_fRadius, const oCColor& a_cColor);
    // A cylinder along the frame's Y axis from -half height to +half height.
    virtual void DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHalfHeight,
                                    const oCColor& a_cColor);
    // A capsule along the frame's Y axis, centred on its origin; the height
    // is its straight part's.
    virtual void DrawPlacedCapsule(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHeight,
                                   const oCColor& a_cColor);
    virtual void DrawConeShape(const oCCone& a_rCone, const oCColor& a_cColor);
    // An arrow from start to end whose head the drawer sizes (the immediate
    // renderer: by the end's distance from its eye times the factor); here
    // only its shaft.
    virtual void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHeadFactor,
                                 const oCColor& a_cColor, float a_fWidth);
    // A circle about the normal.
    virtual void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                            const oCColor& a_cColor);
    // The arc; answers what the drawer answers for it (0 from every drawer
    // of the engine). Here: a strip of 32 segments; nothing for a radius
    // that is not above 0 or a value that is not finite.
    virtual std::int32_t DrawArcShape(const oSDebugArc& a_rArc, const oCColor& a_cColor);

    // Triangles of three consecutive vertices each (one or two left over are
    // ignored), filled in the vertices' own colours and blended by their
    // alpha; with a_bDepthWrite they also hide what is drawn behind them
    // later. The width is the line width of a wire form. Here: each
    // triangle's three edges in its first vertex's colour.
    virtual void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool a_bDepthWrite,
                                  float a_fWidth);
    // A convex polygon through the points, filled or as its closed outline.
    // Here: the outline.
    virtual void DrawConvexPolygon(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor,
                                   float a_fWidth, bool a_bFilled);
    // A text facing the camera at the point, a_fSize its scale. Here:
    // nothing (the kernel draws no glyphs).
    virtual void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor);
    // The editor icon of that picture ("Editor\\Icon\\...png") facing the
    // camera at the point, of constant size on screen, tinted by the colour.
    // Here: nothing (the kernel loads no pictures).
    virtual void DrawNamedIcon(const char* a_szIcon, const oCVec3& a_v3Position, const oCColor& a_cColor);
};
