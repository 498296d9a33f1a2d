#pragma once

#include "Engine/Render/Gl/oCImRenderer.h"

// The renderer that draws nothing: every back-end operation returns at once,
// so the shapes built on them draw nothing either. Clients that must draw
// somewhere but have no view use the process-wide instance.
class oCNullImRenderer : public oCImRenderer
{
public:
    using oCImRenderer::DrawLine;
    using oCImRenderer::DrawSphere;

    // The process-wide instance, built on first use (thread-safe) and
    // destroyed at exit.
    static oCNullImRenderer& GetNullRenderer();

    void DrawSphereMatrix(const oCMatrix4*, float, const oSImDrawState*) override {}
    void DrawSphereLocal(float, const oSImDrawState*) override {}
    void DrawMeshMatrix(const oSTriangleMesh*, const oCMatrix4*, const oSImDrawState*) override {}
    void DrawGeometryMatrix(oCGeometry*, const oCMatrix4*, const oSImDrawState*) override {}
    void DrawCircleAxes(const oCVec3*, float, const oCVec3*, const oCVec3*, const oSImDrawState*) override {}
    void DrawHalfCircleAxes(const oCVec3*, float, const oCVec3*, const oCVec3*, const oSImDrawState*) override {}
    void DrawArc(const oSImArc*) override {}
    void DrawSector(const oSImArc*) override {}
    void DrawCylinderMatrix(const oCCylinder*, const oCMatrix4*, const oSImDrawState*) override {}
    void DrawCylinder(const oCCylinder*, const oSImDrawState*) override {}
    void DrawQuad(const oSImVertex*, const oSImDrawState*) override {}
    void DrawTriangle(const oSImVertex*, const oSImDrawState*) override {}
    void DrawPolygon(const oSImPointList*, const oSImDrawState*) override {}
    void DrawBillboardNamed(const char*, const oCVec3*, float, const oCColor*, bool) override {}
    // Draws nothing either: the null renderer has no icons to show.
    void DrawIcon(oIMetaType*, const oCVec3*, float, uint32_t, bool) override {}
    void DrawLine(const oCVec3*, const oCVec3*, const oSImDrawState*) override {}
    void DrawLineWidth(const oCVec3*, const oCVec3*, float, const oCColor*, const oSImDrawState*) override {}
    void DrawPoints(const oSImPointList*, const oSImDrawState*) override {}
    void DrawBoxMatrix(const oCVec3*, const oCVec3*, const oCMatrix4*, const oSImDrawState*) override {}
    void DrawBox(const oCVec3*, const oCVec3*, const oSImDrawState*) override {}
    void DrawBoxCorners(const oCVec3*, const oCVec3*, float, const oSImDrawState*) override {}
    void DrawText3dColor(const char*, oCFont*, const oCVec3*, float, const oCColor*) override {}
    void DrawText3dColorDefaultFont(const char*, oCFont* const*, const oCVec3*, float, const oCColor*) override {}
    void DrawTextInRect(const char*, const oCVec3*, const oCVec3*, uint32_t, uint32_t, uint32_t, oCFont*, float, bool,
                        const oSImDrawState*) override
    {
    }
    void DrawTextInRectDefaultFont(const char*, const oCVec3*, const oCVec3*, uint32_t, uint32_t, uint32_t,
                                   oCFont* const*, float, bool, const oSImDrawState*) override
    {
    }
};
