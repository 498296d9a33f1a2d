// The graphic synchronisation's scene walk over 10,000 mirrored legacy nodes
// (each frame's local matrix turned, scaled and moved, split into the
// engine node's translation, rotation and scale) against glm's decompose of
// the same 10,000 matrices into translation, rotation and scale records.
// pair: BM_Q1SynchroniseMirroredNodes | BM_GlmDecomposeMatrices | <= 1.5
#include "Kernel/Time/oSTime.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CNode.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t s_uSyncNodeCount = 10000;

// Node i's local matrix: a turn about an axis that varies with i, a scale
// from 0.5 to 2 per axis and a position in a 200 x 20 x 200 box (rows
// right, up, at, position).
GfxMatrix SyncNodeMatrix(std::uint32_t a_uIndex)
{
    const float fAngle = float(a_uIndex % 360) * 0.0174533f;
    // The fixed 1 in the middle keeps the length at 1 or more, so the division below is never by
    // zero. Index 7 gives (1.5, 1, 0), length about 1.803, normalised to about (0.832, 0.555, 0).
    float afAxis[3] = {float(a_uIndex % 3) + 0.5f, 1.0f, float(a_uIndex % 5) - 2.0f};
    const float fLength = std::sqrt(afAxis[0] * afAxis[0] + afAxis[1] * afAxis[1] + afAxis[2] * afAxis[2]);
    for (float& rf : afAxis)
        rf /= fLength;
    const float c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
    const float x = afAxis[0], y = afAxis[1], z = afAxis[2];
    // Axis-angle rotation laid out for row vectors: each row is where a local axis ends up. For
    // the axis (0, 0, 1) the first row is (c, s, 0), so x turns towards y. The transposed layout
    // would turn the other way.
    const float afRotation[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                                    {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                                    {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
    // All factors are positive, so no matrix is mirrored or flattened. Index 7 gives 0.5 + 3 * 0.5
    // = 2, 1 + 1 * 0.25 = 1.25 and 2.
    const float afScale[3] = {0.5f + float(a_uIndex % 4) * 0.5f, 1.0f + float(a_uIndex % 3) * 0.25f, 2.0f};
    GfxMatrix m{};
    GfxVector3* apRows[3] = {&m.m_vRight, &m.m_vUp, &m.m_vAt};
    // A whole row takes one factor, so the rows stay at right angles and each row's length is its
    // scale. That lets the matrix split into translation, rotation and scale without skew.
    for (int r = 0; r < 3; ++r)
        *apRows[r] = {afRotation[r][0] * afScale[r], afRotation[r][1] * afScale[r], afRotation[r][2] * afScale[r]};
    m.m_vPos = {float(a_uIndex % 100) * 2.0f - 100.0f, float(a_uIndex % 7) * 3.0f - 9.0f,
                float((a_uIndex / 100) % 100) * 2.0f - 100.0f};
    return m;
}

// The graphics library started for the legacy nodes' frames.
struct oSSyncBenchGraphics
{
    oSSyncBenchGraphics()
    {
        // The && chain runs each step only if the one before it succeeded, and m_bStarted is true
        // only when all three did.
        m_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
    }
    ~oSSyncBenchGraphics()
    {
        // The engine's own state decides what to undo, not m_bStarted, so a start that failed
        // halfway is unwound as well. The state is read again after the stop, so an engine that is
        // then in the opened state also gets closed.
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    int m_iWindow = 0;
    bool m_bStarted = false;
};

// The scene root query below is a lambda without captures, so it can reach the benchmark's local
// root only through a variable at namespace scope.
CSGLeaf* s_pSyncBenchRoot = nullptr;

void BM_Q1SynchroniseMirroredNodes(benchmark::State& a_rState)
{
    // Declared outside the inner block, so the nodes and the root are gone before the destructor
    // stops the graphics library.
    oSSyncBenchGraphics oGraphics;
    if (!oGraphics.m_bStarted)
    {
        a_rState.SkipWithError("the legacy graphics library did not start");
        return;
    }
    {
        CSGBranch oRoot;
        oCQ1LegacySceneMirror& rMirror = oGetQ1LegacySceneMirror();
        // The mirror is installed and knows the root before the first node is made and added. The
        // check after the loop reports an error if the first node has no mirror data.
        rMirror.Install();
        rMirror.SetSceneRoot(&oRoot);
        // The vector owns the nodes, while the root is only given raw pointers to them.
        std::vector<std::unique_ptr<CNode>> vpNodes;
        vpNodes.reserve(s_uSyncNodeCount);
        for (std::uint32_t i = 0; i < s_uSyncNodeCount; ++i)
        {
            vpNodes.push_back(std::make_unique<CNode>());
            CNode& rNode = *vpNodes.back();
            if (GfxFrame* pFrame = rNode.GetFrame())
                pFrame->m_oModel = SyncNodeMatrix(i);
            oRoot.AddChild(&rNode);
        }
        if (!vpNodes.front()->GetFrame() || !oCQ1LegacySceneMirror::DataOf(vpNodes.front().get()))
            a_rState.SkipWithError("the legacy nodes have no frame or are not mirrored");
        oCQ1GraphicSynchronisation oSync;
        oCQ1GraphicSynchronisation::oSQueries oQueries;
        s_pSyncBenchRoot = &oRoot;
        oQueries.m_pfnSceneRoot = [] { return s_pSyncBenchRoot; };
        oQueries.m_pfnLookFactor = [] { return 1.0f; };
        oSync.SetQueries(oQueries);
        // The walk reaches the nodes: one of them takes its matrix's position.
        oSync.SynchroniseLegacyScene();
        const GfxVector3 vPosition = SyncNodeMatrix(7).m_vPos;
        const oCVec3 v3Mirrored = oCQ1LegacySceneMirror::DataOf(vpNodes[7].get())->m_oNode.GetTranslation();
        // Exact comparison works because the position is made of small whole numbers that float
        // holds exactly: node 7 is expected at (-86, -9, -100). After SkipWithError the loop over
        // the state does not run its body, so control goes on to the teardown.
        if (!(v3Mirrored == oCVec3(vPosition.x, vPosition.y, vPosition.z)))
            a_rState.SkipWithError("the synchronisation did not move the mirrored nodes");
        // The frames' matrices are left unchanged between passes, so each pass starts from the
        // same input.
        for (auto _ : a_rState)
        {
            oSync.SynchroniseLegacyScene();
            benchmark::ClobberMemory();
        }
        // The root lets go of its children before the vector frees them, otherwise it would be
        // left with dangling pointers. The mirror is uninstalled only after the nodes are gone,
        // and the static pointer is reset before the root leaves scope.
        oRoot.Clear();
        vpNodes.clear();
        rMirror.Uninstall();
        s_pSyncBenchRoot = nullptr;
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uSyncNodeCount);
}
BENCHMARK(BM_Q1SynchroniseMirroredNodes)->Unit(benchmark::kMicrosecond);

void BM_GlmDecomposeMatrices(benchmark::State& a_rState)
{
    struct oSGlmTransform
    {
        glm::vec3 m_v3Translation;
        glm::quat m_qRotation;
        glm::vec3 m_v3Scale;
    };
    std::vector<glm::mat4> vMatrices(s_uSyncNodeCount);
    for (std::uint32_t i = 0; i < s_uSyncNodeCount; ++i)
    {
        const GfxMatrix m = SyncNodeMatrix(i);
        const GfxVector3* apRows[4] = {&m.m_vRight, &m.m_vUp, &m.m_vAt, &m.m_vPos};
        // Indexing a glm matrix gives a column, so each row of the legacy matrix becomes a glm
        // column. The fourth component is 1 for the position and 0 for the three axes, which makes
        // it an affine matrix in glm's convention.
        for (int r = 0; r < 4; ++r)
            vMatrices[i][r] = glm::vec4(apRows[r]->x, apRows[r]->y, apRows[r]->z, r == 3 ? 1.0f : 0.0f);
    }
    std::vector<oSGlmTransform> vTransforms(s_uSyncNodeCount);
    for (auto _ : a_rState)
    {
        for (std::uint32_t i = 0; i < s_uSyncNodeCount; ++i)
        {
            // decompose demands these two outputs, but they are not kept, since the records hold
            // only translation, rotation and scale. Note that its output order is scale, rotation,
            // translation, unlike the record's member order.
            glm::vec3 v3Skew;
            glm::vec4 v4Perspective;
            oSGlmTransform& r = vTransforms[i];
            glm::decompose(vMatrices[i], r.m_v3Scale, r.m_qRotation, r.m_v3Translation, v3Skew, v4Perspective);
        }
        benchmark::DoNotOptimize(vTransforms.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uSyncNodeCount);
}
BENCHMARK(BM_GlmDecomposeMatrices)->Unit(benchmark::kMicrosecond);
} // namespace
