// 100 skeletons of 64 nodes advanced by one 60 Hz frame and their node
// matrices computed: the library's interpolators and hierarchies beside the
// same key search, slerp, quaternion-to-matrix conversion and parent
// products written over plain arrays with glm.
// pair: BM_GfxHierarchyAdvance | BM_GlmHierarchyAdvance | <= 1.5
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace
{
constexpr int GfxBenchSkeletons = 100;
constexpr int GfxBenchNodes = 64;
constexpr int GfxBenchKeysPerNode = 4; // at 0, 1/3, 2/3 and 1 s
constexpr float GfxBenchStep = 1.0f / 60.0f;

bool GfxBenchStartAnimation()
{
    // Static so that the address handed to GfxEngineOpen stays valid for the whole run, not just
    // for this call.
    static int s_iWindow = 0;
    // The chain stops at the first step that fails, and its result is kept: later calls neither
    // start the library again nor retry. Both modules are attached after the init and before the
    // open.
    static const bool s_bStarted =
        GfxEngineInit(nullptr) && GfxHierarchyAttach() && GfxAnimModuleAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
    return s_bStarted;
}

// Node n's key k: a turn about a tilted axis and a small move, the same on both sides.
void GfxBenchKey(int a_iNode, int a_iKey, float* a_pfQuat, float* a_pfMove)
{
    // A node's neighbouring keys lie 0.3 radians apart, so each slerp covers the same short arc.
    // Node 63's last key turns by 0.9 + 0.63 = 1.53 radians.
    const float fAngle = 0.3f * float(a_iKey) + 0.01f * float(a_iNode);
    // The length of the axis (0.3, 0.8, 0.5), about 0.99. Dividing by it makes the axis a unit
    // vector, and with the half angle's sine and cosine the quaternion has unit length too.
    const float fLength = std::sqrt(0.09f + 0.64f + 0.25f);
    const float s = std::sin(fAngle * 0.5f), c = std::cos(fAngle * 0.5f);
    a_pfQuat[0] = 0.3f / fLength * s;
    a_pfQuat[1] = 0.8f / fLength * s;
    a_pfQuat[2] = 0.5f / fLength * s;
    // The real part comes last here; the glm side has to reorder it.
    a_pfQuat[3] = c;
    a_pfMove[0] = 0.0f;
    a_pfMove[1] = 1.0f + 0.1f * float(a_iKey);
    a_pfMove[2] = 0.05f * float(a_iNode % 3);
}

// The tree: node 0 and seven chains of nine nodes below it. A chain's head
// pushes node 0 (further chains follow; the last one does not), its tail
// pops back to node 0.
std::int32_t GfxBenchNodeFlags(int n)
{
    if (n == 0)
        return 0;
    // The position within a chain, 0 for its head and 8 for its tail: node 1 gives 0, node 9 gives
    // 8, node 10 gives 0 again. The 63 nodes after node 0 make exactly seven chains.
    const int iInChain = (n - 1) % 9;
    if (iInChain == 8)
        return GfxHierarchyPop;
    return iInChain == 0 && n < GfxBenchNodes - 9 ? GfxHierarchyPush : 0;
}

// Each node's parent index, replaying the flags the way the update does.
std::vector<int> GfxBenchParents()
{
    std::vector<int> vParents(GfxBenchNodes, -1);
    std::vector<int> vStack;
    int iParent = -1;
    for (int n = 0; n < GfxBenchNodes; ++n)
    {
        // Recorded before the node's own flag is looked at, since a flag only changes the parent
        // of the nodes that follow. A parent therefore has a lower index than its child, and -1
        // marks the root.
        vParents[std::size_t(n)] = iParent;
        const std::int32_t iFlags = GfxBenchNodeFlags(n);
        if (iFlags == 0)
            iParent = n;
        else if (iFlags == GfxHierarchyPop)
        {
            iParent = vStack.back();
            vStack.pop_back();
        }
        else if (iFlags == GfxHierarchyPush)
        {
            // Saves the parent of the pushing node, not the node itself. Node 1 stores 0, which
            // node 9's pop brings back, so node 10 hangs from node 0 as well.
            vStack.push_back(iParent);
            iParent = n;
        }
    }
    return vParents;
}

// Fills one animation with all 256 keys, lasting 1 second. The caller destroys it.
GfxAnimation* GfxBenchAnimation()
{
    GfxAnimation* pAnimation = GfxAnimationCreate(GfxAnimStandardType, GfxBenchNodes * GfxBenchKeysPerNode, 0, 1.0f);
    auto* pKeys = static_cast<GfxAnimKeyFrame*>(pAnimation->m_pKeys);
    // Key k of node n stands at k x N + n, which is the library's key order.
    for (int k = 0; k < GfxBenchKeysPerNode; ++k)
        for (int n = 0; n < GfxBenchNodes; ++n)
        {
            GfxAnimKeyFrame& rKey = pKeys[k * GfxBenchNodes + n];
            float afQuat[4], afMove[3];
            GfxBenchKey(n, k, afQuat, afMove);
            // Links to the same node's key one step earlier, which stands 64 entries back; a
            // node's first key has none.
            rKey.m_pPrev = k ? &pKeys[(k - 1) * GfxBenchNodes + n] : nullptr;
            // Divided by 3, so that the last key falls exactly on the animation's duration of 1
            // second.
            rKey.m_fTime = float(k) / float(GfxBenchKeysPerNode - 1);
            rKey.m_qRotation = GfxQuat{afQuat[0], afQuat[1], afQuat[2], afQuat[3]};
            rKey.m_vTranslation = GfxVector3{afMove[0], afMove[1], afMove[2]};
        }
    return pAnimation;
}

void BM_GfxHierarchyAdvance(benchmark::State& a_rState)
{
    if (!GfxBenchStartAnimation())
    {
        a_rState.SkipWithError("the library did not start");
        return;
    }
    // One animation serves all 100 skeletons, so it is destroyed only after the last of them.
    GfxAnimation* pAnimation = GfxBenchAnimation();
    std::vector<GfxHierarchy*> vSkeletons;
    for (int i = 0; i < GfxBenchSkeletons; ++i)
    {
        GfxHierarchy* pHierarchy = GfxHierarchyCreate(GfxBenchNodes, GfxHierarchyLocalSpace, sizeof(GfxAnimInterpFrame));
        for (int n = 0; n < GfxBenchNodes; ++n)
            pHierarchy->m_pNodes[n].m_iFlags = GfxBenchNodeFlags(n);
        GfxAnimInterpolatorSetCurrentAnim(pHierarchy->m_pInterpolator, pAnimation);
        // Staggers the skeletons by 13 ms each, so that they do not all cross a key in the same
        // frame. The glm side uses the same offsets.
        GfxAnimInterpolatorAddTime(pHierarchy->m_pInterpolator, 0.013f * float(i));
        vSkeletons.push_back(pHierarchy);
    }
    for (auto _ : a_rState)
        for (GfxHierarchy* pHierarchy : vSkeletons)
        {
            GfxAnimInterpolatorAddTime(pHierarchy->m_pInterpolator, GfxBenchStep);
            GfxHierarchyUpdateMatrices(pHierarchy);
            benchmark::DoNotOptimize(pHierarchy->m_pMatrices);
        }
    for (GfxHierarchy* pHierarchy : vSkeletons)
        GfxHierarchyDestroy(pHierarchy);
    GfxAnimationDestroy(pAnimation);
}
BENCHMARK(BM_GfxHierarchyAdvance);

struct SGlmKey
{
    float m_fTime;
    glm::quat m_qRotation;
    glm::vec3 m_vMove;
};

// One skeleton's playback state. The remembered segment saves searching from the first key every
// frame; it stays within 0 to 2, so that a following key always exists.
struct SGlmSkeleton
{
    float m_fTime = 0.0f;
    std::vector<int> m_viSegment; // per node: the key at or before the time
    std::vector<glm::mat4> m_vMatrices;
};

void BM_GlmHierarchyAdvance(benchmark::State& a_rState)
{
    // Node n's four keys stand together at 4n to 4n + 3, so a segment's two keys are neighbours in
    // memory.
    std::vector<SGlmKey> vKeys(std::size_t(GfxBenchNodes * GfxBenchKeysPerNode)); // node-major
    for (int n = 0; n < GfxBenchNodes; ++n)
        for (int k = 0; k < GfxBenchKeysPerNode; ++k)
        {
            float afQuat[4], afMove[3];
            GfxBenchKey(n, k, afQuat, afMove);
            // glm's quaternion constructor takes the real part first, hence index 3 before 0, 1
            // and 2.
            vKeys[std::size_t(n * GfxBenchKeysPerNode + k)] =
                SGlmKey{float(k) / float(GfxBenchKeysPerNode - 1), glm::quat(afQuat[3], afQuat[0], afQuat[1], afQuat[2]),
                        glm::vec3(afMove[0], afMove[1], afMove[2])};
        }
    const std::vector<int> vParents = GfxBenchParents();
    std::vector<SGlmSkeleton> vSkeletons(GfxBenchSkeletons);
    for (int i = 0; i < GfxBenchSkeletons; ++i)
    {
        vSkeletons[std::size_t(i)].m_fTime = 0.013f * float(i);
        vSkeletons[std::size_t(i)].m_viSegment.assign(GfxBenchNodes, 0);
        vSkeletons[std::size_t(i)].m_vMatrices.resize(GfxBenchNodes);
    }
    const float fDuration = 1.0f;
    for (auto _ : a_rState)
        for (SGlmSkeleton& rSkeleton : vSkeletons)
        {
            float fTime = rSkeleton.m_fTime + GfxBenchStep;
            // A time of exactly 1 second is not wrapped; it ends on the last key with a blend of
            // 1. Skeleton 99 starts at 1.287 s, so its first frame wraps from about 1.304 to
            // 0.304.
            if (fTime > fDuration)
            {
                fTime = std::fmod(fTime, fDuration);
                // The search below only moves forward, so after a wrap it has to begin again at
                // the first key.
                std::fill(rSkeleton.m_viSegment.begin(), rSkeleton.m_viSegment.end(), 0);
            }
            rSkeleton.m_fTime = fTime;
            for (int n = 0; n < GfxBenchNodes; ++n)
            {
                const SGlmKey* pNode = &vKeys[std::size_t(n * GfxBenchKeysPerNode)];
                int& rSegment = rSkeleton.m_viSegment[std::size_t(n)];
                // Stops at segment 2 at the latest, which keeps key rSegment + 1 in range. At 0.5
                // s it passes the key at 1/3, stops before the one at 2/3, and the blend becomes
                // (0.5 - 1/3) / (1/3) = 0.5.
                while (rSegment + 2 < GfxBenchKeysPerNode && pNode[rSegment + 1].m_fTime <= fTime)
                    ++rSegment;
                const SGlmKey& a = pNode[rSegment];
                const SGlmKey& b = pNode[rSegment + 1];
                const float fAlpha = (fTime - a.m_fTime) / (b.m_fTime - a.m_fTime);
                glm::mat4 m = glm::mat4_cast(glm::slerp(a.m_qRotation, b.m_qRotation, fAlpha));
                // Column 3 holds the translation, which the conversion from the quaternion leaves
                // at zero.
                m[3] = glm::vec4(glm::mix(a.m_vMove, b.m_vMove, fAlpha), 1.0f);
                const int iParent = vParents[std::size_t(n)];
                // The parent's index is lower, so its matrix already belongs to this frame.
                rSkeleton.m_vMatrices[std::size_t(n)] = iParent < 0 ? m : rSkeleton.m_vMatrices[std::size_t(iParent)] * m;
            }
            benchmark::DoNotOptimize(rSkeleton.m_vMatrices.data());
        }
}
BENCHMARK(BM_GlmHierarchyAdvance);
} // namespace
