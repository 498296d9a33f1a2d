// Fuzzes every shape of the manual mesh on arbitrary arguments: the first
// byte chooses the shape, the rest fills its numbers (floats and counts) and
// points. Whatever the numbers, the work is bounded and the first part's
// mesh is well formed: every index names a vertex and every layer follows
// the vertices.
#include "oMeshResourceFuzzCommon.h"

#include "Engine/Render/Resources/Meshes/oCManualMesh.h"
#include "../../../../Tests/Engine/Render/Module/oCLeastRenderModule.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// One manual mesh for the whole run, as an owner keeps one and rebuilds its
// shape every frame (heap objects: released at exit before the libraries).
oCManualMesh& ShapeFuzzMesh()
{
    static oCLeastRenderModule* s_pModule = new oCLeastRenderModule();
    static oCManualMesh* s_pMesh = new oCManualMesh();
    (void)s_pModule;
    return *s_pMesh;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oMeshFuzzStart();
    if (!ShapeFuzzMesh().Create(nullptr, nullptr))
        std::abort();
    ShapeFuzzMesh().Show();
    // The libraries are static objects of several files, ended in no fixed
    // order: the mesh and its resources go before any of them.
    std::atexit([] {
        ShapeFuzzMesh().Destroy();
        oMeshFuzzReleaseAll();
    });
    return 0;
}

namespace
{
// Hands out the input's bytes as numbers; zeros once it runs out.
struct oSShapeFuzzInput
{
    const uint8_t* m_pData;
    size_t m_uLeft;

    float Float()
    {
        float f = 0.0f;
        if (m_uLeft >= 4)
        {
            std::memcpy(&f, m_pData, 4);
            m_pData += 4;
            m_uLeft -= 4;
        }
        return f;
    }
    uint32_t Count()
    {
        uint32_t u = 0;
        if (m_uLeft >= 2)
        {
            u = uint32_t(m_pData[0]) | uint32_t(m_pData[1]) << 8;
            m_pData += 2;
            m_uLeft -= 2;
        }
        return u;
    }
    oCVec3 Vec3() { return oCVec3(Float(), Float(), Float()); }
    oCColor Color() { return oCColor(Float(), Float(), Float(), Float()); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 4096)
        return 0;
    {
        oCManualMesh& oMesh = ShapeFuzzMesh();
        oSShapeFuzzInput in{a_pData + 1, a_uSize - 1};
        oCWidthColorMeshSettings oWidthColor;
        oCFlatCircleMeshSettings oCircle;
        oCArcMeshWithBorderSettings oArc;
        switch (a_pData[0] % 18)
        {
        case 0:
        {
            std::vector<oCVec2> v2Points(in.Count() % 512);
            for (oCVec2& rPoint : v2Points)
                rPoint = oCVec2(in.Float(), in.Float());
            oMesh.BuildFan(v2Points.data(), uint32_t(v2Points.size()), in.Float());
            break;
        }
        case 1:
        {
            std::vector<oCVec3> v3Points(in.Count() % 512);
            for (oCVec3& rPoint : v3Points)
                rPoint = in.Vec3();
            oMesh.BuildPolylineRibbon(v3Points.data(), uint32_t(v3Points.size()), in.Color(), in.Float(), in.Float(),
                                      (in.Count() & 1) != 0);
            break;
        }
        case 2:
            oMesh.BuildCurveRibbon(in.Vec3(), in.Vec3(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(),
                                   in.Color());
            break;
        case 3: oMesh.BuildSegmentQuad(in.Vec3(), in.Vec3(), in.Color(), in.Float(), in.Float(), in.Float()); break;
        case 4:
            oWidthColor.m_fWidth = in.Float();
            oMesh.BuildSegment(in.Vec3(), in.Vec3(), oWidthColor, in.Float(), in.Float());
            break;
        case 5: oMesh.BuildSegmentQuadAlongV(in.Vec3(), in.Vec3(), in.Float(), in.Float(), in.Float()); break;
        case 6:
            oWidthColor.m_fWidth = in.Float();
            oMesh.BuildSquare(in.Vec3(), in.Vec3(), oWidthColor);
            break;
        case 7:
            oMesh.BuildHighlightedSegment(in.Vec3(), in.Vec3(), in.Float(), in.Float(), in.Float(), in.Color(), in.Float(),
                                          in.Float(), in.Float(), in.Float());
            break;
        case 8: oMesh.BuildFadedSegment(in.Vec3(), in.Vec3(), in.Float(), in.Color(), in.Float(), in.Float(), in.Float()); break;
        case 9: oMesh.BuildArrow(in.Vec3(), in.Vec3(), in.Float()); break;
        case 10:
            oWidthColor.m_fWidth = in.Float();
            oMesh.BuildCappedSegment(in.Vec3(), in.Vec3(), oWidthColor);
            break;
        case 11:
            oMesh.BuildRing(in.Vec3(), in.Count(), in.Float(), in.Float(), (in.Count() & 1) != 0, in.Float(), in.Color(),
                            in.Color(), in.Float(), in.Float());
            break;
        case 12:
            oMesh.BuildRingBetweenRadii(in.Vec3(), in.Count(), in.Float(), in.Float(), (in.Count() & 1) != 0, in.Float(),
                                        in.Color(), in.Color(), in.Float(), in.Float());
            break;
        case 13:
            oCircle.m_fWidth = in.Float();
            oCircle.m_uCircleDivCount = in.Count();
            oCircle.m_uMatCycleCount = in.Count();
            oMesh.BuildFlatCircle(in.Vec3(), oCircle, in.Float());
            break;
        case 14:
            oMesh.BuildArcBand(in.Vec3(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(),
                               in.Float(), in.Color(), in.Float());
            break;
        case 15:
            oMesh.BuildArcBandBetweenRadii(in.Vec3(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(),
                                           in.Float(), in.Color(), in.Float(), in.Float());
            break;
        case 16:
            oMesh.BuildBorderedArc(in.Vec3(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(),
                                   in.Color(), in.Float(), in.Float());
            break;
        default:
            oArc.m_fArcWidth = in.Float();
            oArc.m_fBorderWidth = in.Float();
            oArc.m_uCircleDivCount = in.Count();
            oMesh.BuildArcWithBorder(in.Vec3(), in.Float(), in.Float(), oArc, in.Float(), in.Float());
            break;
        }
        oMesh.SetVertexColor(in.Color());
        oMeshFuzzCheckBuffer(*oMesh.GetMeshBuffer());
        if (oMesh.GetMeshBuffer()->GetMesh()->GetNbTriangles() > 2 * oCManualMesh::MaxShapeQuads + 8)
            std::abort();
    }
    return 0;
}
