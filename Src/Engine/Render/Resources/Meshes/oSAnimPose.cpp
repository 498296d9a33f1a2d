/*
 * Blends parent-relative poses and converts them to model space. Blend and BlendMasked share
 * BlendBones for the bones and BlendRoot for the root motion, which is kept apart from the bones
 * and can take a different weight. ToModelSpace then walks the skeleton's evaluation order and
 * multiplies each bone by the matrix already computed for its parent. The blends allow the output
 * to be one of the inputs, which is why counts are read before resizing and results are computed
 * before they are written.
 */
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <xmmintrin.h>

namespace
{
// The bone's model matrix: its rotation and translation (as
// SetRotationTranslation builds them: the quaternion's axes as rows, the
// translation as the fourth row) times its parent's model matrix, when it
// has one. Unrolled, with the zero column of the local matrix left out of
// the products: the conversion runs once per bone per frame.
inline void ModelMatrix(const oSBoneTransform& a_rBone, const oCMatrix4* a_pParent, oCMatrix4& a_rm4Out)
{
    const float x = a_rBone.m_qRotation.m_fX, y = a_rBone.m_qRotation.m_fY;
    const float z = a_rBone.m_qRotation.m_fZ, w = a_rBone.m_qRotation.m_fW;
    // Three values per row, and the quaternion must have unit length for the rows to be a pure
    // rotation. A quarter turn about Z (z = w = 0.7071) gives the first row (0, 1, 0) and the
    // second (-1, 0, 0).
    const float afLocal[12] = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w),
                               2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w),
                               2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y),
                               a_rBone.m_v3Translation.m_fX, a_rBone.m_v3Translation.m_fY,
                               a_rBone.m_v3Translation.m_fZ};
    float* p = a_rm4Out.m_afValues;
    // Without a parent the local matrix is the model matrix; only the left-out column 0, 0, 0, 1
    // has to be put back.
    if (!a_pParent)
    {
        for (int r = 0; r < 4; ++r)
        {
            p[4 * r + 0] = afLocal[3 * r + 0];
            p[4 * r + 1] = afLocal[3 * r + 1];
            p[4 * r + 2] = afLocal[3 * r + 2];
            p[4 * r + 3] = r == 3 ? 1.0f : 0.0f;
        }
        return;
    }
    const float* q = a_pParent->m_afValues;
    const __m128 v0 = _mm_loadu_ps(q + 0);
    const __m128 v1 = _mm_loadu_ps(q + 4);
    const __m128 v2 = _mm_loadu_ps(q + 8);
    const __m128 v3 = _mm_loadu_ps(q + 12);
    __m128 av[4];
    for (int r = 0; r < 4; ++r)
    {
        // Each result row is the sum of the parent's rows weighted by the local row. Only the
        // translation row has a 1 in the left-out column, so only it adds the parent's fourth row.
        // A bone at (1, 2, 3) under an unrotated parent at (10, 0, 0) ends at (11, 2, 3).
        __m128 v = _mm_mul_ps(_mm_set1_ps(afLocal[3 * r + 0]), v0);
        v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(afLocal[3 * r + 1]), v1));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(afLocal[3 * r + 2]), v2));
        av[r] = r == 3 ? _mm_add_ps(v, v3) : v;
    }
    for (int r = 0; r < 4; ++r)
        _mm_storeu_ps(p + 4 * r, av[r]);
}
} // namespace

// Entries that remain keep their values. Growing may move the array, so pointers from Data() must
// be taken again afterwards.
void oSAnimPose::Resize(uint32_t a_uCount)
{
    if (a_uCount < m_vBones.Count())
    {
        m_vBones.SetCount(a_uCount);
        return;
    }
    if (m_vBones.Capacity() < a_uCount)
        m_vBones.SetCapacity(a_uCount);
    while (m_vBones.Count() < a_uCount)
        m_vBones.Add(oSBoneTransform{});
}

// Changes the bones only; the root index and root deltas keep their former values.
void oSAnimPose::SetRestPose(const oCSkeleton* a_pSkeleton)
{
    const uint32_t uBones = a_pSkeleton ? a_pSkeleton->GetBoneCount() : 0;
    Resize(uBones);
    for (uint32_t i = 0; i < uBones; ++i)
    {
        const oCBone& rBone = a_pSkeleton->GetBone(i);
        m_vBones[i].m_qRotation = rBone.m_qRotation;
        m_vBones[i].m_v3Translation = rBone.m_v3Translation;
    }
}

void oSAnimPose::ToModelSpace(const oSAnimPose& a_rPose, const oCSkeleton& a_rSkeleton, oSAnimModelPose& a_rOut)
{
    const oSSkeletonOrder& rOrder = a_rSkeleton.GetOrder();
    const uint32_t uCount = a_rPose.m_vBones.Count();
    // The loop below indexes the pose and both order arrays with the same count, so all three must
    // agree. There is no return value: empty matrices are how a caller sees the failure.
    if (uCount == 0 || uCount != rOrder.m_viEvaluationOrder.Count() || uCount != rOrder.m_viParents.Count())
    {
        a_rOut.m_vBoneMatrices.Clear();
        return;
    }
    oCTVector<oCMatrix4>& rvOut = a_rOut.m_vBoneMatrices;
    // The output gets its full size before the loop, because the loop holds references to its
    // elements. Memory from an earlier call is reused.
    if (rvOut.Count() > uCount)
        rvOut.SetCount(uCount);
    if (rvOut.Capacity() < uCount)
        rvOut.SetCapacity(uCount);
    while (rvOut.Count() < uCount)
        rvOut.Add(oCMatrix4());
    // The bounds grow by each bone's translation row (its fourth lane, 1,
    // is not read back).
    const oCBox3 b3Empty = oCBox3::Empty();
    __m128 vMin = _mm_setr_ps(b3Empty.m_v3Min.m_fX, b3Empty.m_v3Min.m_fY, b3Empty.m_v3Min.m_fZ, 0.0f);
    __m128 vMax = _mm_setr_ps(b3Empty.m_v3Max.m_fX, b3Empty.m_v3Max.m_fY, b3Empty.m_v3Max.m_fZ, 0.0f);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const int32_t iBone = rOrder.m_viEvaluationOrder[i];
        // An index out of range is skipped, so it neither writes a matrix nor widens the box.
        if (iBone < 0 || uint32_t(iBone) >= uCount)
            continue;
        oCMatrix4& rm4 = rvOut[uint32_t(iBone)];
        // The parent's matrix is read as finished, so a parent has to come before its children in
        // the evaluation order; otherwise the child would use a matrix left from an earlier
        // conversion. A negative parent marks a bone without one.
        const int32_t iParent = rOrder.m_viParents[uint32_t(iBone)];
        // Row vectors: the bone's own transform first, then its parent's.
        ModelMatrix(a_rPose.m_vBones[uint32_t(iBone)],
                    iParent >= 0 && uint32_t(iParent) < uCount ? &rvOut[uint32_t(iParent)] : nullptr, rm4);
        const __m128 vTranslation = _mm_loadu_ps(rm4.m_afValues + 12);
        vMin = _mm_min_ps(vMin, vTranslation);
        vMax = _mm_max_ps(vMax, vTranslation);
    }
    alignas(16) float afMin[4];
    alignas(16) float afMax[4];
    _mm_store_ps(afMin, vMin);
    _mm_store_ps(afMax, vMax);
    a_rOut.m_b3Bounds = oCBox3(oCVec3(afMin[0], afMin[1], afMin[2]), oCVec3(afMax[0], afMax[1], afMax[2]));
    a_rOut.m_m4Transform.SetRotationTranslation(a_rPose.m_v3RootTranslationDelta, a_rPose.m_qRootRotationDelta);
}

namespace
{
// Bones both poses have are blended, and a's remaining bones are taken over. With a table weight
// of 0.5 and a_fWeight 0.6, w is 0.3, so translations 0 and 10 give 3.
void BlendBones(oSAnimPose& a_rOut, const oSAnimPose& a_rA, const oSAnimPose& a_rB, float a_fWeight,
                const float* a_pfWeights, uint32_t a_uWeights)
{
    const uint32_t uA = a_rA.m_vBones.Count();
    const uint32_t uB = a_rB.m_vBones.Count();
    // Sizing a_rOut may move a or b when it is one of them: their counts
    // are taken first and their entries read after.
    a_rOut.Resize(uA);
    const uint32_t uCommon = uA < uB ? uA : uB;
    oSBoneTransform* pOut = a_rOut.m_vBones.Data();
    const oSBoneTransform* pA = a_rA.m_vBones.Data();
    const oSBoneTransform* pB = a_rB.m_vBones.Data();
    for (uint32_t i = 0; i < uCommon; ++i)
    {
        const float w = a_pfWeights && i < a_uWeights ? a_pfWeights[i] * a_fWeight : a_fWeight;
        // Both results are computed before either is stored, since pOut may be the same array as
        // pA or pB.
        oCQuaternion q;
        q.Slerp(pA[i].m_qRotation, pB[i].m_qRotation, w);
        const oCVec3 v3 = pA[i].m_v3Translation * (1.0f - w) + pB[i].m_v3Translation * w;
        pOut[i].m_qRotation = q;
        pOut[i].m_v3Translation = v3;
    }
    // With five bones in a and three in b, bones 3 and 4 are copied from a. When the output is a
    // itself they are already in place.
    if (pOut != pA)
        for (uint32_t i = uCommon; i < uA; ++i)
            pOut[i] = pA[i];
}

void BlendRoot(oSAnimPose& a_rOut, const oSAnimPose& a_rA, const oSAnimPose& a_rB, float a_fWeight)
{
    oCQuaternion q;
    q.Slerp(a_rA.m_qRootRotationDelta, a_rB.m_qRootRotationDelta, a_fWeight);
    a_rOut.m_v3RootTranslationDelta =
        a_rA.m_v3RootTranslationDelta * (1.0f - a_fWeight) + a_rB.m_v3RootTranslationDelta * a_fWeight;
    a_rOut.m_qRootRotationDelta = q;
}
} // namespace

void oSAnimPose::Blend(oSAnimPose& a_rOut, float a_fWeight, const oSAnimPose& a_rA, const oSAnimPose& a_rB)
{
    BlendBones(a_rOut, a_rA, a_rB, a_fWeight, nullptr, 0);
    BlendRoot(a_rOut, a_rA, a_rB, a_fWeight);
}

void oSAnimPose::BlendMasked(oSAnimPose& a_rOut, float a_fWeight, const oSAnimPose& a_rA, const oSAnimPose& a_rB,
                             const float* a_pfWeights, uint32_t a_uWeights)
{
    // a_fWeight does not enter the root weight. With a_fWeight 0.5 and a table weight of 0.25, the
    // root bone blends at 0.125 but the root deltas at 0.25. If the table does not reach the root
    // bone, the weight is 1 and the deltas are b's.
    const int32_t iRoot = a_rA.m_iRootBoneIndex;
    const bool bRoot = iRoot >= 0 && iRoot == a_rB.m_iRootBoneIndex;
    const float fRootWeight = bRoot && a_pfWeights && uint32_t(iRoot) < a_uWeights ? a_pfWeights[iRoot] : 1.0f;
    BlendBones(a_rOut, a_rA, a_rB, a_fWeight, a_pfWeights, a_uWeights);
    if (bRoot)
        BlendRoot(a_rOut, a_rA, a_rB, fRootWeight);
}

void oSAnimPose::Assign(oSAnimPose& a_rOut, const oSAnimPose& a_rSource)
{
    if (&a_rOut == &a_rSource)
        return;
    a_rOut.m_vBones = a_rSource.m_vBones;
    a_rOut.m_qRootRotationDelta = a_rSource.m_qRootRotationDelta;
    a_rOut.m_v3RootTranslationDelta = a_rSource.m_v3RootTranslationDelta;
}
