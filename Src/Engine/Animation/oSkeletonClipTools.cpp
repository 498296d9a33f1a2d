#include "Engine/Animation/oSkeletonClipTools.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include <cmath>
#include <vector>

namespace
{
constexpr float koSkeletonToolsStep = 0.1f;

// Samples clips clamped at a time into a model-space pose of one skeleton.
class oCSkeletonToolsSampler
{
public:
    oCSkeletonToolsSampler(const oCSkeleton& a_rSkeleton, const oCAnimation& a_rClip) : m_rSkeleton(a_rSkeleton)
    {
        m_oNode.BindSkeleton(&a_rSkeleton);
        m_oNode.SetAnimation(&a_rClip);
        m_oNode.m_bLoop = false;
    }
    // False when the pose has no bones.
    bool Sample(float a_fTime)
    {
        // Bones without a track keep what the pose held: their bind
        // transforms here.
        m_oLocal.SetRestPose(&m_rSkeleton);
        m_oNode.SetTime(a_fTime);
        m_oNode.Evaluate(m_oLocal);
        if (m_oLocal.IsEmpty())
        {
            m_oModel.m_vBoneMatrices.Clear();
            return false;
        }
        oSAnimPose::ToModelSpace(m_oLocal, m_rSkeleton, m_oModel);
        return !m_oModel.m_vBoneMatrices.IsEmpty();
    }
    const oSAnimModelPose& GetModel() const { return m_oModel; }

private:
    const oCSkeleton& m_rSkeleton;
    oCAnimPlayNode m_oNode;
    oSAnimPose m_oLocal;
    oSAnimModelPose m_oModel;
};
} // namespace

void oSkeletonDrawClipPose(const oCSkeleton& a_rSkeleton, oIDebugDrawer& a_rDrawer, const oCAnimation& a_rClip,
                           float a_fTime)
{
    oCSkeletonToolsSampler oSampler(a_rSkeleton, a_rClip);
    if (oSampler.Sample(a_fTime))
        a_rSkeleton.DrawPose(a_rDrawer, oSampler.GetModel(), oCMatrix4(), oCColor(1.0f, 0.0f, 0.0f, 1.0f));
}

void oSkeletonDrawClipTrajectories(const oCSkeleton& a_rSkeleton, oIDebugDrawer& a_rDrawer,
                                   const oCMatrix4& a_m4World, const oCAnimation& a_rClip, float a_fStart,
                                   float a_fEnd)
{
    if (!std::isfinite(a_fStart) || !std::isfinite(a_fEnd) || a_fStart >= a_fEnd)
        return;
    const uint32_t uBones = a_rSkeleton.GetBoneCount();
    const double dSteps = std::floor((double(a_fEnd) - double(a_fStart)) / koSkeletonToolsStep) + 2.0;
    const size_t uRoom = size_t(std::min<double>(dSteps, oSkeletonClipToolsMaxSamples));
    std::vector<std::vector<oCVec3>> vPaths(uBones);
    for (std::vector<oCVec3>& rPath : vPaths)
        rPath.reserve(uRoom);
    oCSkeletonToolsSampler oSampler(a_rSkeleton, a_rClip);
    float t = a_fStart;
    for (uint32_t uSample = 0; uSample < oSkeletonClipToolsMaxSamples && t < a_fEnd + koSkeletonToolsStep; ++uSample)
    {
        const float s = std::min(t, a_fEnd);
        if (oSampler.Sample(s))
        {
            const oCTVector<oCMatrix4>& rvMatrices = oSampler.GetModel().m_vBoneMatrices;
            for (uint32_t k = 0; k < uBones && k < rvMatrices.Count(); ++k)
                vPaths[k].push_back(a_m4World.TransformPoint(rvMatrices[k].GetTranslation()));
        }
        if (s == a_fEnd)
            break;
        t += koSkeletonToolsStep;
    }
    const oCColor cMagenta(1.0f, 0.0f, 1.0f, 1.0f);
    for (const std::vector<oCVec3>& rPath : vPaths)
        a_rDrawer.DrawLineStrip(rPath.data(), uint32_t(rPath.size()), cMagenta, 1.0f);
}

void oSkeletonMeasureClipBounds(const oCSkeleton& a_rSkeleton, const oCAnimation& a_rClip, oCBox3& a_rBox)
{
    const float e = a_rClip.m_fDuration + koSkeletonToolsStep;
    if (!(e > 0.0f))
        return;
    oCSkeletonToolsSampler oSampler(a_rSkeleton, a_rClip);
    bool bFirst = true;
    float t = 0.0f;
    uint32_t uSample = 0;
    do
    {
        if (oSampler.Sample(t))
            for (const oCMatrix4& rm4 : oSampler.GetModel().m_vBoneMatrices)
            {
                const oCVec3 v3 = rm4.GetTranslation();
                if (bFirst)
                {
                    a_rBox = oCBox3(v3, v3);
                    bFirst = false;
                }
                else
                    a_rBox.Grow(v3);
            }
        t += koSkeletonToolsStep;
    } while (t < e && ++uSample < oSkeletonClipToolsMaxSamples);
}

void oSkeletonSkinMeshAtTime(const oCSkeleton& a_rSkeleton, const oSTriangleMesh& a_rSource,
                             oSTriangleMesh& a_rTarget, const oCAnimation& a_rClip, float a_fTime)
{
    oSMeshBoneMap oMap;
    oMap.Build(a_rSource, a_rSkeleton); // a mesh bone without match adds nothing
    oCSkeletonToolsSampler oSampler(a_rSkeleton, a_rClip);
    oSampler.Sample(a_fTime);
    a_rSkeleton.SkinVertices(a_rSource, a_rTarget, oSampler.GetModel(), oMap);
}

bool oSolveTwoBoneReach(oSTwoBoneReach& a_rChain)
{
    const oCVec3& A = a_rChain.m_v3A;
    const oCVec3& B = a_rChain.m_v3B;
    const oCVec3& C = a_rChain.m_v3C;
    const oCVec3& G = a_rChain.m_v3Goal;
    const float fLenA = (A - B).Length();
    const float fLenC = (C - B).Length();
    oCVec3 n = oCVec3::Cross(C - A, B - A);
    if (!(n.SquaredLength() > 3e-6f) || !(fLenA > 0.0f) || !(fLenC > 0.0f))
        return false;
    n = n * (1.0f / n.Length());
    const float g = (G - C).Length();
    // A goal at C (or not finite) gives no direction and no triangle.
    if (!(g > 0.0f) || !std::isfinite(g))
        return false;
    const float c = (fLenA * fLenA + g * g - fLenC * fLenC) / (2.0f * fLenA * g);
    if (!(c >= -1.0f && c <= 1.0f))
        return false;
    const float fTheta = std::acos(c);
    const oCVec3 d = (C - G) * (fLenA / g);
    // d turned by +-theta about the unit normal (Rodrigues).
    const auto Turned = [&](float a_fAngle) {
        const float fCos = std::cos(a_fAngle), fSin = std::sin(a_fAngle);
        return d * fCos + oCVec3::Cross(n, d) * fSin + n * (oCVec3::Dot(n, d) * (1.0f - fCos));
    };
    const oCVec3 M1 = G + Turned(fTheta);
    const oCVec3 M2 = G + Turned(-fTheta);
    a_rChain.m_v3Middle = (B - M2).SquaredLength() >= (B - M1).SquaredLength() ? M1 : M2;
    return true;
}
