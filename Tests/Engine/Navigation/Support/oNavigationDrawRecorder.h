/*
 * Stands in for a real debug drawer and copies the draw calls into memory, so that a test can
 * check afterwards what was drawn. Every override appends the kind of call to one shared order
 * list and the arguments it keeps to the list for that kind. The order list gives the sequence
 * across kinds, while the n-th entry of a kind's own list is the n-th call of that kind. Nothing
 * is emptied between drawings, so a recorder used twice holds both.
 */
#pragma once

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oSVertex.h"

#include <string>
#include <vector>

// Keeps every call the navigation drawing makes on a debug drawer, in
// order (m_vsOrder names the kind of each call).
class oCNavigationDrawRecorder : public oIDebugDrawer
{
public:
    struct oSLine
    {
        oCVec3 m_v3From, m_v3To;
        oCColor m_cColor;
        float m_fWidth;
    };
    struct oSTriangles
    {
        std::vector<oSVertex> m_vVertices;
        bool m_bDepthWrite;
        float m_fWidth;
    };
    // Holds line strips as well as polygons; a strip is stored with m_bFilled false.
    struct oSPolygon
    {
        std::vector<oCVec3> m_vPoints;
        oCColor m_cColor;
        float m_fWidth;
        bool m_bFilled;
    };
    struct oSLabel
    {
        // A copy of the caller's characters; the text passed in must not be null, as std::string
        // is built from it.
        std::string m_sText;
        oCVec3 m_v3Position;
        float m_fSize;
        oCColor m_cColor;
    };
    struct oSBox
    {
        oCBox3 m_b3Box;
        oCColor m_cColor;
    };
    struct oSSphere
    {
        oCVec3 m_v3Centre;
        float m_fRadius;
    };

    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vsOrder.push_back("line");
        m_vLines.push_back({a_v3From, a_v3To, a_cColor, a_fWidth});
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vsOrder.push_back("strip");
        m_vStrips.push_back({std::vector<oCVec3>(a_pv3Points, a_pv3Points + a_uCount), a_cColor, a_fWidth, false});
    }
    // The colour is dropped, so only centre and radius can be checked.
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor&) override
    {
        m_vsOrder.push_back("sphere");
        m_vSpheres.push_back({a_v3Centre, a_fRadius});
    }
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float) override
    {
        m_vsOrder.push_back("box");
        m_vBoxes.push_back({a_rBox, a_cColor});
    }
    // Copies the vertices, so the caller may reuse its array after the call. A count of 0 still
    // records an entry, with an empty list.
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool a_bDepthWrite, float a_fWidth) override
    {
        m_vsOrder.push_back("triangles");
        m_vTriangles.push_back({std::vector<oSVertex>(a_pVertices, a_pVertices + a_uCount), a_bDepthWrite, a_fWidth});
    }
    void DrawConvexPolygon(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float a_fWidth,
                           bool a_bFilled) override
    {
        m_vsOrder.push_back("polygon");
        m_vPolygons.push_back({std::vector<oCVec3>(a_pv3Points, a_pv3Points + a_uCount), a_cColor, a_fWidth, a_bFilled});
    }
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor) override
    {
        m_vsOrder.push_back("label");
        m_vLabels.push_back({a_szText, a_v3Position, a_fSize, a_cColor});
    }

    std::vector<std::string> m_vsOrder;
    std::vector<oSLine> m_vLines;
    std::vector<oSPolygon> m_vStrips;
    std::vector<oSSphere> m_vSpheres;
    std::vector<oSBox> m_vBoxes;
    std::vector<oSTriangles> m_vTriangles;
    std::vector<oSPolygon> m_vPolygons;
    std::vector<oSLabel> m_vLabels;
};
