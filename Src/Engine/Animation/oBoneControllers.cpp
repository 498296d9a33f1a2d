#include "Engine/Animation/oBoneControllers.h"

#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIBoneCtrl, oIBoneCtrl::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFixedBoneCtrl, oCFixedBoneCtrl::ClassId, oIBoneCtrl, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCRotateBoneCtrl, oCRotateBoneCtrl::ClassId, oIBoneCtrl, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCBoneCtrlLookAt, oCBoneCtrlLookAt::ClassId, oIBoneCtrl, oEMetaRoute::Static)

oIBoneCtrl::~oIBoneCtrl()
{
    m_pSkeleton.Release();
}

bool oIBoneCtrl::HasBone(const oSAnimModelPose& a_rPose, bool a_bPose) const
{
    if (!m_pSkeleton || m_iBone < 0 || std::uint32_t(m_iBone) >= m_pSkeleton->GetBoneCount())
        return false;
    return !a_bPose || std::uint32_t(m_iBone) < a_rPose.m_vBoneMatrices.Count();
}

const oCMatrix4* oIBoneCtrl::Identity()
{
    m_m4Result.SetIdentity();
    return &m_m4Result;
}

const oCMatrix4* oCFixedBoneCtrl::ComputeMatrix(const oSAnimModelPose& a_rPose)
{
    if (!HasBone(a_rPose, false))
        return Identity();
    const std::int32_t iParent = m_pSkeleton->GetBone(std::uint32_t(m_iBone)).m_iParentIndex;
    if (iParent == -1)
        return &m_m4Matrix;
    const oI3dGraphNode* pReference = m_oReferenceNode.Get();
    if (!pReference || iParent < 0 || std::uint32_t(iParent) >= a_rPose.m_vBoneMatrices.Count())
        return Identity();
    const oCMatrix4& rm4Node = pReference->GetWorldTransform();
    const oCVec3 v3Offset(rm4Node.m_afValues[8], rm4Node.m_afValues[9], rm4Node.m_afValues[10]);
    m_m4Matrix.SetTranslationPart(a_rPose.m_vBoneMatrices[std::uint32_t(iParent)].GetTranslation() + v3Offset);
    return &m_m4Matrix;
}

const oCMatrix4* oCRotateBoneCtrl::ComputeMatrix(const oSAnimModelPose& a_rPose)
{
    if (!HasBone(a_rPose, false))
        return Identity();
    const float fAngle = 0.3f * std::cos(15.0f * m_fTime);
    m_qRotation.SetFromEuler(oCVec3(0.0f, 0.0f, fAngle));
    oCMatrix4 m4Turn;
    m4Turn.SetRotation(m_qRotation);
    // The turn about the bone's own axis first, then its bind transform.
    m_m4Result.Multiply(m_pSkeleton->GetBone(std::uint32_t(m_iBone)).m_m4LocalBind, m4Turn);
    return &m_m4Result;
}

const oCMatrix4* oCBoneCtrlLookAt::ComputeMatrix(const oSAnimModelPose& a_rPose)
{
    const oI3dGraphNode* pReference = m_oReferenceNode.Get();
    if (!HasBone(a_rPose, true) || !pReference)
        return Identity();
    const oCMatrix4& rm4Node = pReference->GetWorldTransform();
    const float fDeterminant = rm4Node.GetDeterminant();
    if (!(std::fabs(fDeterminant) > 0.0f) || !std::isfinite(fDeterminant))
        return Identity();
    oCMatrix4 m4ToModel;
    m4ToModel.SetInverse(fDeterminant, rm4Node);
    const oCMatrix4& rm4Bone = a_rPose.m_vBoneMatrices[std::uint32_t(m_iBone)];
    const oCVec3 v3Direction = m4ToModel.TransformPoint(m_v3Target) - rm4Bone.GetTranslation();
    m_m4Result = rm4Bone;
    oCQuaternion q;
    q.SetFromDirectionAndUp(v3Direction, oCVec3(0.0f, 1.0f, 0.0f));
    m_m4Result.SetRotation(q);
    return &m_m4Result;
}
