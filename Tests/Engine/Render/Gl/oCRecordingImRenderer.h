/*
 * Stores each draw call as an oSImCall in m_vCalls, so that a test can compare names, points and
 * numbers without a graphics context. The overrides pick out the arguments worth checking and hand
 * them to Record, which copies them together with the draw state and appends the entry. Calls then
 * filters the list by name, in the order the calls arrived. DrawPolyline is the one override with
 * a choice: it records the polyline or passes it to the base class, whose drawing comes back
 * through the other overrides.
 */
#pragma once

#include "Kernel/Math/oCCylinder.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <string>
#include <vector>

// One back-end call as the recording renderer saw it.
struct oSImCall
{
    // The method's name without its "Draw" prefix, such as "LineWidth" for DrawLineWidth. Calls
    // matches on this exact text, so a change here must be made in the tests that look it up.
    std::string m_sOp;
    std::vector<oCVec3> m_vPoints; // positions the call names, in argument order
    std::vector<float> m_vValues;  // its numbers (radius, width, sizes, counts)
    // A copy of the state, not a pointer, so the entry stays valid after the caller's state has
    // changed or gone.
    oSImDrawState m_oState;
    oCColor m_cColor; // the colour the call draws in
};

// A back end that records every call instead of drawing; the built shapes of
// oCImRenderer reach it through the virtual table as they reach a real one.
// With m_bRecordPolylines it takes polylines itself (as a batching back end
// does) instead of the built form's line-by-line calls.
class oCRecordingImRenderer : public oCImRenderer
{
public:
    using oCImRenderer::DrawLine;
    using oCImRenderer::DrawSphere;

    // Grows in call order. Nothing in this class empties it, so a test that draws in several steps
    // also sees the entries of the earlier steps unless it clears the list itself.
    std::vector<oSImCall> m_vCalls;
    bool m_bRecordPolylines = false;

    // Compares the text, not the pointer, and returns an empty list when nothing matches. The
    // results point into m_vCalls, so one more draw call can reallocate that vector and leave them
    // dangling: draw first, then ask.
    std::vector<const oSImCall*> Calls(const char* a_szOp) const
    {
        std::vector<const oSImCall*> vFound;
        for (const oSImCall& rCall : m_vCalls)
            if (rCall.m_sOp == a_szOp)
                vFound.push_back(&rCall);
        return vFound;
    }

    void DrawSphereMatrix(const oCMatrix4* a_pm4, float a_fRadius, const oSImDrawState* a_pState) override
    {
        // Only the matrix's translation is kept. A rotation or scale in it leaves no trace in the
        // entry.
        Record("SphereMatrix", {a_pm4->GetTranslation()}, {a_fRadius}, a_pState);
    }
    void DrawSphereLocal(float a_fRadius, const oSImDrawState* a_pState) override
    {
        Record("SphereLocal", {}, {a_fRadius}, a_pState);
    }
    void DrawMeshMatrix(const oSTriangleMesh* a_pMesh, const oCMatrix4*, const oSImDrawState* a_pState) override
    {
        // The positions are copied as the mesh stores them. The matrix is not applied, so a test
        // sees local coordinates.
        std::vector<oCVec3> vPoints;
        for (uint32_t u = 0; u < a_pMesh->m_vVertices.Count(); ++u)
            vPoints.push_back(a_pMesh->m_vVertices[u].m_v3Position);
        // The two values are the vertex count and then the triangle count. For a mesh of 8
        // vertices and 12 triangles the entry holds 8 points and the values {8, 12}.
        Record("MeshMatrix", vPoints,
               {float(a_pMesh->m_vVertices.Count()), float(a_pMesh->m_vTriangles.Count())}, a_pState);
    }
    void DrawGeometryMatrix(oCGeometry*, const oCMatrix4*, const oSImDrawState* a_pState) override
    {
        Record("GeometryMatrix", {}, {}, a_pState);
    }
    void DrawCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1, const oCVec3* a_pv3Axis2,
                        const oSImDrawState* a_pState) override
    {
        Record("CircleAxes", {*a_pv3Centre, *a_pv3Axis1, *a_pv3Axis2}, {a_fRadius}, a_pState);
    }
    void DrawHalfCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                            const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState) override
    {
        Record("HalfCircleAxes", {*a_pv3Centre, *a_pv3Axis1, *a_pv3Axis2}, {a_fRadius}, a_pState);
    }
    void DrawArc(const oSImArc* a_pArc) override
    {
        // The values are radius, start angle, end angle and the spokes flag as 1 or 0, since the
        // list holds only floats. The points are the centre and then both axes.
        Record("Arc", {a_pArc->m_v3Centre, a_pArc->m_v3Axis1, a_pArc->m_v3Axis2},
               {a_pArc->m_fRadius, a_pArc->m_fStartAngle, a_pArc->m_fEndAngle, a_pArc->m_bSpokes ? 1.0f : 0.0f},
               a_pArc->m_pState);
    }
    void DrawSector(const oSImArc* a_pArc) override
    {
        // Shorter than the entry of an arc: the axes, angles and spokes flag of the same struct
        // are left out, so only the centre and radius can be checked.
        Record("Sector", {a_pArc->m_v3Centre}, {a_pArc->m_fRadius}, a_pArc->m_pState);
    }
    void DrawCylinderMatrix(const oCCylinder* a_pCylinder, const oCMatrix4*, const oSImDrawState* a_pState) override
    {
        // Unlike the entry of DrawCylinder, this one has no top and bottom values, and the matrix
        // is dropped.
        Record("CylinderMatrix", {a_pCylinder->m_v3Center}, {a_pCylinder->m_fRadius}, a_pState);
    }
    void DrawCylinder(const oCCylinder* a_pCylinder, const oSImDrawState* a_pState) override
    {
        Record("Cylinder", {a_pCylinder->m_v3Center},
               {a_pCylinder->m_fRadius, a_pCylinder->m_fTop, a_pCylinder->m_fBottom}, a_pState);
    }
    void DrawQuad(const oSImVertex* a_pVertices, const oSImDrawState* a_pState) override
    {
        // Expects four vertices. Texture coordinates are stored in pairs, so corner i has its u at
        // index 2i and its v at 2i + 1; corner 3 is at 6 and 7.
        std::vector<oCVec3> vPoints;
        std::vector<float> vUv;
        for (int i = 0; i < 4; ++i)
        {
            vPoints.push_back(a_pVertices[i].m_v3Position);
            vUv.push_back(a_pVertices[i].m_fU);
            vUv.push_back(a_pVertices[i].m_fV);
        }
        Record("Quad", vPoints, vUv, a_pState);
    }
    void DrawTriangle(const oSImVertex* a_pVertices, const oSImDrawState* a_pState) override
    {
        Record("Triangle", {a_pVertices[0].m_v3Position, a_pVertices[1].m_v3Position, a_pVertices[2].m_v3Position}, {},
               a_pState);
    }
    void DrawPolygon(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) override
    {
        Record("Polygon", PointsOf(a_pPoints), {}, a_pState);
    }
    void DrawBillboardNamed(const char*, const oCVec3* a_pv3Position, float a_fSize, const oCColor*, bool) override
    {
        // This call brings no draw state, but Record needs one to copy, so the default state
        // stands in. The entry's colour is therefore the default state's, not the colour argument,
        // which is ignored.
        Record("BillboardNamed", {*a_pv3Position}, {a_fSize}, &oSImDrawState::Default);
    }
    void DrawIcon(oIMetaType*, const oCVec3* a_pv3Position, float a_fSize, uint32_t, bool) override
    {
        Record("Icon", {*a_pv3Position}, {a_fSize}, &oSImDrawState::Default);
    }
    void DrawLine(const oCVec3* a_pv3From, const oCVec3* a_pv3To, const oSImDrawState* a_pState) override
    {
        Record("Line", {*a_pv3From, *a_pv3To}, {}, a_pState);
    }
    void DrawLineWidth(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fWidth, const oCColor* a_pColor,
                       const oSImDrawState* a_pState) override
    {
        Record("LineWidth", {*a_pv3From, *a_pv3To}, {a_fWidth}, a_pState);
        // Record has just filled in the state's colour; the line's own colour replaces it here.
        // This must follow Record, because back() is the entry that Record appended.
        m_vCalls.back().m_cColor = *a_pColor;
    }
    void DrawPoints(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) override
    {
        Record("Points", PointsOf(a_pPoints), {}, a_pState);
    }
    void DrawBoxMatrix(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oCMatrix4*, const oSImDrawState* a_pState) override
    {
        Record("BoxMatrix", {*a_pv3Min, *a_pv3Max}, {}, a_pState);
    }
    void DrawBox(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, const oSImDrawState* a_pState) override
    {
        Record("Box", {*a_pv3Min, *a_pv3Max}, {}, a_pState);
    }
    void DrawBoxCorners(const oCVec3* a_pv3Min, const oCVec3* a_pv3Max, float a_fTick, const oSImDrawState* a_pState) override
    {
        Record("BoxCorners", {*a_pv3Min, *a_pv3Max}, {a_fTick}, a_pState);
    }
    void DrawText3dColor(const char*, oCFont*, const oCVec3* a_pv3Position, float a_fSize, const oCColor*) override
    {
        Record("Text3dColor", {*a_pv3Position}, {a_fSize}, &oSImDrawState::Default);
    }
    void DrawText3dColorDefaultFont(const char*, oCFont* const*, const oCVec3* a_pv3Position, float a_fSize,
                                    const oCColor*) override
    {
        Record("Text3dColorDefaultFont", {*a_pv3Position}, {a_fSize}, &oSImDrawState::Default);
    }
    void DrawTextInRect(const char*, const oCVec3* a_pv3A, const oCVec3* a_pv3B, uint32_t, uint32_t, uint32_t, oCFont*,
                        float, bool, const oSImDrawState* a_pState) override
    {
        // The two points are the rectangle's corners as passed. The text, font and layout
        // arguments are not recorded.
        Record("TextInRect", {*a_pv3A, *a_pv3B}, {}, a_pState);
    }
    void DrawTextInRectDefaultFont(const char*, const oCVec3* a_pv3A, const oCVec3* a_pv3B, uint32_t, uint32_t,
                                   uint32_t, oCFont* const*, float, bool, const oSImDrawState* a_pState) override
    {
        Record("TextInRectDefaultFont", {*a_pv3A, *a_pv3B}, {}, a_pState);
    }
    void DrawPolyline(const oSImPointList* a_pPoints, const oSImDrawState* a_pState) override
    {
        // The qualified base call skips virtual dispatch. A plain DrawPolyline would come straight
        // back here and recurse without end.
        if (m_bRecordPolylines)
            Record("Polyline", PointsOf(a_pPoints), {}, a_pState);
        else
            oCImRenderer::DrawPolyline(a_pPoints, a_pState);
    }

private:
    // Copies m_uCount points, because the list only points at an array owned by the caller. A
    // count of 0 gives an empty vector.
    static std::vector<oCVec3> PointsOf(const oSImPointList* a_pPoints)
    {
        return std::vector<oCVec3>(a_pPoints->m_pv3Points, a_pPoints->m_pv3Points + a_pPoints->m_uCount);
    }
    // The state must not be null, as it is dereferenced twice. The vectors are taken by value so
    // that the overrides can pass brace lists, and are then moved into the entry without a second
    // copy.
    void Record(const char* a_szOp, std::vector<oCVec3> a_vPoints, std::vector<float> a_vValues,
                const oSImDrawState* a_pState)
    {
        oSImCall oCall;
        oCall.m_sOp = a_szOp;
        oCall.m_vPoints = std::move(a_vPoints);
        oCall.m_vValues = std::move(a_vValues);
        oCall.m_oState = *a_pState;
        // Stored beside the state so that a test can read one field for the colour whether it came
        // from the state or, as in DrawLineWidth, from an argument.
        oCall.m_cColor = a_pState->m_cColor;
        m_vCalls.push_back(std::move(oCall));
    }
};
