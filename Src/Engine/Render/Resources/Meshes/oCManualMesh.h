#pragma once

#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oProceduralMeshSettings.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>

class oCGraphic3dObject;

// Geometry that code computes at run time, drawn under a node of its owner:
// Create makes a dynamic mesh buffer, mesh and geometry, a child node
// (disabled: nothing is drawn until Show) and a graphic object on it. The
// owner fills the mesh buffer (Lock, GetMesh, Unlock) or calls one of the
// shape operations, then RefreshBounds or Show. Destroy (also run by the
// destructor) is safe twice and on a mesh never created. The mesh forgets a
// node or object that something else deleted (a handler during Create, the
// end of the graph the node is in): Destroy then leaves it alone.
//
// The shapes lie in the horizontal plane and replace the first part of the
// mesh buffer (fields a shape does not write keep what reused vertices
// held). Inputs that would divide by zero, take the arc sine of more than 1,
// run without end or ask for more than MaxShapeQuads quads build an empty
// shape and print a warning. Without Create the shapes do nothing.
class oCManualMesh
{
    oMETA_CLASS_DECLARE(oCManualMesh);

public:
    static constexpr std::uint32_t ClassId = 0x0C61C713;
    static constexpr std::uint32_t MaxShapeQuads = 1u << 16;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCManualMesh() = default;
    oCManualMesh(const oCManualMesh&) = delete;
    oCManualMesh& operator=(const oCManualMesh&) = delete;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return ClassId; }
    virtual ~oCManualMesh();

    // a_pMaterial: the material of the owner's settings record (null: the
    // mesh has none). False when a node hook or a graph listener destroyed
    // a_pParent, the mesh's node or object, a graph they were in, or this
    // mesh (with its holder) during the edits: Create then stopped at once,
    // and the caller touches none of them.
    [[nodiscard]] bool Create(oI3dGraphNode* a_pParent, oCMaterial* a_pMaterial);
    void Destroy();
    void Show();
    void Hide();
    void RefreshBounds();
    // Replaces the mesh's material when a material is given.
    void SetMaterial(oCMaterial* a_pMaterial);
    // Every vertex of the first part gets the colour.
    void SetVertexColor(const oCColor& a_rColor);

    void BuildFan(const oCVec2* a_pv2Points, std::uint32_t a_uCount, float a_fRadius);
    void BuildPolylineRibbon(const oCVec3* a_pv3Points, std::uint32_t a_uCount, const oCColor& a_rColor, float a_fWidth,
                             float a_fULength, bool a_bSwapUV);
    void BuildCurveRibbon(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fHeight, float a_fTension, float a_fEnd,
                          float a_fWidth, float a_fULength, float a_fStep, const oCColor& a_rColor);
    void BuildSegmentQuad(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCColor& a_rColor, float a_fU0, float a_fU1,
                          float a_fWidth);
    void BuildSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCWidthColorMeshSettings& a_rSettings, float a_fU0,
                      float a_fU1);
    void BuildSegmentQuadAlongV(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fV0, float a_fV1, float a_fWidth);
    void BuildSquare(const oCVec3& a_v3Centre, const oCVec3& a_v3Forward, const oCWidthColorMeshSettings& a_rSettings);
    void BuildHighlightedSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fFade, float a_fStart, float a_fEnd,
                                 const oCColor& a_rColor, float a_fEndAlpha, float a_fV0, float a_fV1, float a_fWidth);
    void BuildFadedSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fFade, const oCColor& a_rColor, float a_fV0,
                           float a_fV1, float a_fWidth);
    void BuildArrow(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fWidth);
    void BuildCappedSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCWidthColorMeshSettings& a_rSettings);
    void BuildRing(const oCVec3& a_v3Centre, std::uint32_t a_uSegments, float a_fStartAngle, float a_fUPeriod, bool a_bClampU,
                   float a_fVOffset, const oCColor& a_rInner, const oCColor& a_rOuter, float a_fRadius, float a_fWidth);
    void BuildRingBetweenRadii(const oCVec3& a_v3Centre, std::uint32_t a_uSegments, float a_fStartAngle, float a_fUPeriod,
                               bool a_bClampU, float a_fVOffset, const oCColor& a_rInner, const oCColor& a_rOuter,
                               float a_fInnerRadius, float a_fOuterRadius);
    void BuildFlatCircle(const oCVec3& a_v3Centre, const oCFlatCircleMeshSettings& a_rSettings, float a_fRadius);
    void BuildArcBand(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle, float a_fWidth, float a_fDivisions,
                      float a_fDirection, float a_fULength, float a_fCapLength, float a_fCapURatio, const oCColor& a_rColor,
                      float a_fRadius);
    void BuildArcBandBetweenRadii(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle, float a_fDivisions,
                                  float a_fDirection, float a_fULength, float a_fCapLength, float a_fCapURatio,
                                  const oCColor& a_rColor, float a_fInnerRadius, float a_fOuterRadius);
    void BuildBorderedArc(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle, float a_fArcWidth,
                          float a_fArcVLength, float a_fBorderWidth, float a_fBorderULength, float a_fDivisions,
                          const oCColor& a_rColor, float a_fRadius, float a_fBorderRadius);
    void BuildArcWithBorder(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle,
                            const oCArcMeshWithBorderSettings& a_rSettings, float a_fRadius, float a_fBorderRadius);

    // Null once deleted (see the class comment).
    oI3dGraphNode* GetNode() const { return m_oNode.Get(); }
    oCGraphic3dObject* GetGraphicObject() const { return m_oGraphicObject.Get(); }
    oCMeshBuffer* GetMeshBuffer() const { return m_pMeshBuffer.Get(); }
    oCGeometry* GetGeometry() const { return m_pGeometry.Get(); }
    oCMesh* GetMesh() const { return m_pMesh.Get(); }

private:
    // The common frame: lock the buffer and give its first part's mesh
    // (created with an identity part when there is none); null without a
    // buffer. EndShape marks every change, unlocks and refreshes the bounds.
    struct oSTriangleMesh* BeginShape();
    void EndShape();
    // Empties the shape and prints why.
    void EmptyShape(struct oSTriangleMesh* a_pMesh, const char* a_pWhy);

    oCGraphNodeRef m_oNode;
    oCTGraphNodeRef<oCGraphic3dObject> m_oGraphicObject;
    oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTResourcePtr<oCMesh> m_pMesh;
};
