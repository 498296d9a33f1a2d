// The line-of-sight view cone as it is rebuilt every frame, on SDL's
// offscreen driver (llvmpipe): a fan of 256 points through the manual mesh
// (lock, fill, unlock, the GLSL module's upload into its GL buffers) beside
// filling the same 257 vertex records and 256 triangles into plain arrays and
// uploading them through one bare vertex buffer and one index buffer.
// pair: BM_ManualMeshFanUpload256 | BM_BareFanUpload256 | <= 1.5
#include "oGlBenchWindow.h"
#include "../oFanBench.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <vector>

namespace
{
constexpr uint32_t kUploadFanPoints = 256;

void BM_ManualMeshFanUpload256(benchmark::State& a_rState)
{
    oRenderBenchStart();
    oSGlBenchWindow oBench;
    if (!oBench.Open(a_rState))
        return;
    {
        oCSceneGraph oGraph;
        oC3dRootNode& oRoot = oGraph.GetRoot();
        oCManualMesh oMesh;
        if (!oMesh.Create(&oRoot, nullptr))
        {
            a_rState.SkipWithError("the mesh was not created");
            return;
        }
        oMesh.Show();
        const std::vector<oCVec2> v2Points = oFanBenchPoints(kUploadFanPoints, 0);
        for (auto _ : a_rState)
        {
            oMesh.BuildFan(v2Points.data(), kUploadFanPoints, 10.0f);
            benchmark::DoNotOptimize(oMesh.GetMeshBuffer()->m_b3Bounds);
        }
        glFinish();
        if (oMesh.GetMeshBuffer()->m_pDeviceData == nullptr)
            a_rState.SkipWithError("the fan was not uploaded");
        oMesh.Destroy();
    }
    oReleaseMeshResourceLibraries();
}
BENCHMARK(BM_ManualMeshFanUpload256);

// The same vertex records and triangles written into plain arrays, then
// uploaded as they are with glBufferData.
void BM_BareFanUpload256(benchmark::State& a_rState)
{
    oSGlBenchWindow oBench;
    if (!oBench.Open(a_rState))
        return;
    const std::vector<oCVec2> v2Points = oFanBenchPoints(kUploadFanPoints, 0);
    std::vector<oSVertex> vVertices;
    std::vector<uint32_t> vIndices;
    GLuint auBuffers[2] = {0, 0};
    oglGenBuffers(2, auBuffers);
    for (auto _ : a_rState)
    {
        oFanBenchFillBare(v2Points, vVertices, vIndices);
        oglBindBuffer(GL_ARRAY_BUFFER, auBuffers[0]);
        oglBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vVertices.size() * sizeof(oSVertex)), vVertices.data(),
                     GL_DYNAMIC_DRAW);
        oglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, auBuffers[1]);
        oglBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(vIndices.size() * sizeof(uint32_t)), vIndices.data(),
                     GL_DYNAMIC_DRAW);
        oglBindBuffer(GL_ARRAY_BUFFER, 0);
        oglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    glFinish();
    oglDeleteBuffers(2, auBuffers);
}
BENCHMARK(BM_BareFanUpload256);
} // namespace
