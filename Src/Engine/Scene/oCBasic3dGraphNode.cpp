/*
 * Computes local and world transforms for three sorts of scene node and marks a node when its
 * placement is changed. Setters store rotation, scale and translation, or hand out a whole local
 * matrix; the world matrix changes only when UpdateWorldTransform runs. That call reads the
 * parent's world matrix, so the parent must be up to date first. Outside a graph update it also
 * marks the node, while during one it only computes.
 */
#include "Engine/Scene/oCBasic3dGraphNode.h"

#include "Engine/Scene/oCSceneGraph.h"

#include <cmath>

#include <xmmintrin.h>

oMETA_CLASS_DEFINE_CONCRETE(oCBasic3dGraphNode, 5882, oI3dGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMatrix3dGraphNode, 5883, oI3dGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLocalRotation3dGraphNode, 286811054, oCBasic3dGraphNode, oEMetaRoute::Virtual)

namespace
{
// Local x parent (row vectors), the product oCMatrix4::Multiply forms, for a
// local whose last column is (0, 0, 0, 1): rows 0-2 combine the parent's
// rows 0-2 only, row 3 (the translation) all four. The local stays in
// registers.
void oComposeWithParent(const float (&a_afRows)[3][3], const oCVec3& a_v3Translation, const oCMatrix4& a_m4Parent,
                        oCMatrix4& a_rOut)
{
    // The parent's rows are all read before the first store, so the output may be the same matrix
    // as the parent. The unaligned loads and stores put no 16-byte demand on either.
    const __m128 vP0 = _mm_loadu_ps(a_m4Parent.m_afValues + 0);
    const __m128 vP1 = _mm_loadu_ps(a_m4Parent.m_afValues + 4);
    const __m128 vP2 = _mm_loadu_ps(a_m4Parent.m_afValues + 8);
    const __m128 vP3 = _mm_loadu_ps(a_m4Parent.m_afValues + 12);
    // Output row i is the sum of the parent's rows 0-2 weighted by the three values of local row
    // i. The local's last column is 0 here, so the parent's row 3 adds nothing.
    for (int i = 0; i < 3; ++i)
    {
        __m128 vRow = _mm_mul_ps(_mm_set1_ps(a_afRows[i][0]), vP0);
        vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(a_afRows[i][1]), vP1));
        vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(a_afRows[i][2]), vP2));
        _mm_storeu_ps(a_rOut.m_afValues + 4 * i, vRow);
    }
    __m128 vRow = _mm_mul_ps(_mm_set1_ps(a_v3Translation.m_fX), vP0);
    vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(a_v3Translation.m_fY), vP1));
    vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(a_v3Translation.m_fZ), vP2));
    // The local's last element is 1, so the parent's row 3 is added unweighted: this carries the
    // parent's position into the result.
    vRow = _mm_add_ps(vRow, vP3);
    _mm_storeu_ps(a_rOut.m_afValues + 12, vRow);
}

// Rows 0-2 of the local transform without their last column (0): the
// rotation matrix of the quaternion, row i scaled by scale component i.
inline void oLocalRows(const oCQuaternion& a_qRotation, const oCVec3& a_v3Scale, float (&a_afRows)[3][3])
{
    const float x = a_qRotation.m_fX, y = a_qRotation.m_fY, z = a_qRotation.m_fZ, w = a_qRotation.m_fW;
    const float sx = a_v3Scale.m_fX, sy = a_v3Scale.m_fY, sz = a_v3Scale.m_fZ;
    // These formulas give a pure rotation only for a quaternion of unit length. A quarter turn
    // about z, (0, 0, 0.7071, 0.7071), with scale (2, 3, 1) gives about (0, 2, 0), (-3, 0, 0) and
    // (0, 0, 1): each scale component stretches a whole row.
    a_afRows[0][0] = (1.0f - 2.0f * (y * y + z * z)) * sx;
    a_afRows[0][1] = 2.0f * (x * y + w * z) * sx;
    a_afRows[0][2] = 2.0f * (x * z - w * y) * sx;
    a_afRows[1][0] = 2.0f * (x * y - w * z) * sy;
    a_afRows[1][1] = (1.0f - 2.0f * (x * x + z * z)) * sy;
    a_afRows[1][2] = 2.0f * (y * z + w * x) * sy;
    a_afRows[2][0] = 2.0f * (x * z + w * y) * sz;
    a_afRows[2][1] = 2.0f * (y * z - w * x) * sz;
    a_afRows[2][2] = (1.0f - 2.0f * (x * x + y * y)) * sz;
}
} // namespace

void oCBasic3dGraphNode::BuildLocalMatrix(oCMatrix4& a_rm4Out) const
{
    float afRows[3][3];
    oLocalRows(m_qRotation, m_v3Scale, afRows);
    float* m = a_rm4Out.m_afValues;
    for (int i = 0; i < 3; ++i)
    {
        m[4 * i + 0] = afRows[i][0];
        m[4 * i + 1] = afRows[i][1];
        m[4 * i + 2] = afRows[i][2];
        m[4 * i + 3] = 0.0f;
    }
    // Elements 12 to 14 are row 3, where row vectors keep the translation.
    m[12] = m_v3Translation.m_fX;
    m[13] = m_v3Translation.m_fY;
    m[14] = m_v3Translation.m_fZ;
    m[15] = 1.0f;
}

void oCBasic3dGraphNode::UpdateWorldTransform()
{
    // A node without a graph counts as outside an update and is marked too.
    if (!(m_pGraph && m_pGraph->IsUpdating()))
        MarkDirtyNode();
    float afRows[3][3];
    oLocalRows(m_qRotation, m_v3Scale, afRows);
    // Row vectors: local first, then the parent's world.
    oComposeWithParent(afRows, m_v3Translation, GetParentWorld(), m_m4World);
}

void oCBasic3dGraphNode::SetTranslation(const oCVec3& a_v3Translation)
{
    // The comparison is exact, without a tolerance, so even the smallest change marks the node.
    if (a_v3Translation.m_fX == m_v3Translation.m_fX && a_v3Translation.m_fY == m_v3Translation.m_fY &&
        a_v3Translation.m_fZ == m_v3Translation.m_fZ)
        return;
    MarkDirtyNode();
    m_v3Translation = a_v3Translation;
}

void oCBasic3dGraphNode::SetRotation(const oCQuaternion& a_qRotation)
{
    if (a_qRotation.m_fX == m_qRotation.m_fX && a_qRotation.m_fY == m_qRotation.m_fY &&
        a_qRotation.m_fZ == m_qRotation.m_fZ && a_qRotation.m_fW == m_qRotation.m_fW)
        return;
    MarkDirtyNode();
    m_qRotation = a_qRotation;
}

oCQuaternion& oCBasic3dGraphNode::EditRotation()
{
    // The mark is made once, at this call. A caller that keeps the reference and writes through it
    // later must have the node marked again.
    MarkDirtyNode();
    return m_qRotation;
}

void oCBasic3dGraphNode::SetUniformScale(float a_fScale)
{
    MarkDirtyNode();
    m_v3Scale = oCVec3(a_fScale, a_fScale, a_fScale);
}

void oCBasic3dGraphNode::SetFromMatrix(const oCMatrix4& a_m4)
{
    oCVec3 av3Rows[3];
    float afLengths[3];
    for (int i = 0; i < 3; ++i)
    {
        av3Rows[i] = a_m4.GetRow(i);
        afLengths[i] = std::sqrt(oCVec3::Dot(av3Rows[i], av3Rows[i]));
        // A row of length zero stays zero instead of being divided by zero, and its scale
        // component becomes 0. A row (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8) with scale
        // 5.
        if (afLengths[i] > 0.0f)
            av3Rows[i] = av3Rows[i] * (1.0f / afLengths[i]);
    }
    m_v3Scale = oCVec3(afLengths[0], afLengths[1], afLengths[2]);
    m_qRotation.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
    m_v3Translation = a_m4.GetRow(3);
    MarkDirtyNode();
}

void oCLocalRotation3dGraphNode::UpdateWorldTransform()
{
    if (!IsGraphUpdating())
        MarkDirtyNode();
    oCMatrix4 m4Local;
    BuildLocalMatrix(m4Local);
    // The parent's position only: its 3x3 replaced by the identity.
    oCMatrix4 m4Parent;
    // With only the position kept, the parent's rotation and scale do not turn or stretch this
    // node's offset. A parent at (10, 0, 0) and a local translation of (1, 2, 3) give a world
    // position of (11, 2, 3), however the parent is turned.
    m4Parent.SetTranslation(GetParentWorld().GetTranslation());
    // Multiply takes the parent first although the product is local x parent; swapping the
    // arguments would apply the parent's offset before the local rotation.
    m_m4World.Multiply(m4Parent, m4Local);
}

void oCMatrix3dGraphNode::UpdateWorldTransform()
{
    if (!IsGraphUpdating())
        MarkDirtyNode();
    m_m4World.Multiply(GetParentWorld(), m_m4Local);
}

oCMatrix4& oCMatrix3dGraphNode::EditRotation()
{
    // What is handed out is the whole local matrix, translation included, and the mark covers only
    // writes made before the next update.
    MarkDirtyNode();
    return m_m4Local;
}
