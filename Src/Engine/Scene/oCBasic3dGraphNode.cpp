#include "Engine/Scene/oCBasic3dGraphNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCBasic3dGraphNode, 5882, oI3dGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMatrix3dGraphNode, 5883, oI3dGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLocalRotation3dGraphNode, 286811054, oCBasic3dGraphNode, oEMetaRoute::Virtual)

void oCBasic3dGraphNode::BuildLocalMatrix(oCMatrix4& a_rm4Out) const
{
    const float x = m_qRotation.m_fX, y = m_qRotation.m_fY, z = m_qRotation.m_fZ, w = m_qRotation.m_fW;
    const float sx = m_v3Scale.m_fX, sy = m_v3Scale.m_fY, sz = m_v3Scale.m_fZ;
    float* m = a_rm4Out.m_afValues;
    m[0] = (1.0f - 2.0f * (y * y + z * z)) * sx;
    m[1] = 2.0f * (x * y + w * z) * sx;
    m[2] = 2.0f * (x * z - w * y) * sx;
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y - w * z) * sy;
    m[5] = (1.0f - 2.0f * (x * x + z * z)) * sy;
    m[6] = 2.0f * (y * z + w * x) * sy;
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z + w * y) * sz;
    m[9] = 2.0f * (y * z - w * x) * sz;
    m[10] = (1.0f - 2.0f * (x * x + y * y)) * sz;
    m[11] = 0.0f;
    m[12] = m_v3Translation.m_fX;
    m[13] = m_v3Translation.m_fY;
    m[14] = m_v3Translation.m_fZ;
    m[15] = 1.0f;
}

void oCBasic3dGraphNode::UpdateWorldTransform()
{
    if (!IsGraphUpdating())
        MarkDirtyNode();
    oCMatrix4 m4Local;
    BuildLocalMatrix(m4Local);
    // Row vectors: local first, then the parent's world.
    m_m4World.Multiply(GetParentWorld(), m4Local);
}

void oCBasic3dGraphNode::SetTranslation(const oCVec3& a_v3Translation)
{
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
    m4Parent.SetTranslation(GetParentWorld().GetTranslation());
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
    MarkDirtyNode();
    return m_m4Local;
}
