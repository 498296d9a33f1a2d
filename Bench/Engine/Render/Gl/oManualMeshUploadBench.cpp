// The line-of-sight view cone as it is rebuilt every frame, on SDL's
// offscreen driver (llvmpipe): a fan of 256 points through the manual mesh
// (lock, fill, unlock, the GLSL module's upload into its GL buffers) beside
// filling the same 257 vertex records and 256 triangles into plain arrays and
// uploading them through one bare vertex buffer and one index buffer.
#include "oGlBenchWindow.h"

#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kUploadFanPoints = 256;

void UploadFanStart()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
}

std::vector<oCVec2> UploadFanPoints()
{
    std::vector<oCVec2> v2Points(kUploadFanPoints);
    for (uint32_t i = 0; i < kUploadFanPoints; ++i)
    {
        const float fAngle = float(i) * 6.2831853f / float(kUploadFanPoints);
        const float fRadius = 10.0f - float(i % 7);
        v2Points[i] = oCVec2(fRadius * std::sin(fAngle), fRadius * std::cos(fAngle));
    }
    return v2Points;
}

void BM_ManualMeshFanUpload256(benchmark::State& a_rState)
{
    UploadFanStart();
    oSGlBenchWindow oBench;
    if (!oBench.Open(a_rState))
        return;
    {
        oCBasic3dGraphNode oRoot;
        oRoot.SetAsSceneRoot();
        oCManualMesh oMesh;
        oMesh.Create(&oRoot, nullptr);
        oMesh.Show();
        const std::vector<oCVec2> v2Points = UploadFanPoints();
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
    const std::vector<oCVec2> v2Points = UploadFanPoints();
    std::vector<oSVertex> vVertices;
    std::vector<uint32_t> vIndices;
    GLuint auBuffers[2] = {0, 0};
    oglGenBuffers(2, auBuffers);
    for (auto _ : a_rState)
    {
        vVertices.resize(kUploadFanPoints + 1);
        vIndices.resize(3 * kUploadFanPoints);
        const float fInv = 1.0f / 20.0f;
        for (uint32_t i = 0; i < kUploadFanPoints; ++i)
        {
            oSVertex& r = vVertices[i];
            r.m_v3Position = oCVec3(v2Points[i].m_fX, 0.0f, v2Points[i].m_fY);
            r.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
            r.m_v2TexCoord = oCVec2(v2Points[i].m_fX * fInv + 0.5f, v2Points[i].m_fY * fInv + 0.5f);
            r.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
            vIndices[3 * i] = kUploadFanPoints;
            vIndices[3 * i + 1] = i;
            vIndices[3 * i + 2] = (i + 1) % kUploadFanPoints;
        }
        vVertices[kUploadFanPoints].m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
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
