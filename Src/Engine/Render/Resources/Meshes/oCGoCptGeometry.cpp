#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"

#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oI3dGraphNode.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptGeometry, oCGoCptGeometry::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oCGoCptGeometry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Geometry component"));
}

bool oCGoCptGeometry::GetBoneMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const
{
    if (!m_bReady)
        return false;
    const auto* pAnimated = dynamic_cast<const oCAnimGraphic3dObject*>(m_pObject);
    const oCSkeleton* pSkeleton = pAnimated ? pAnimated->GetSkeleton() : nullptr;
    if (!pSkeleton)
        return false;
    const oCTVector<oCMatrix4>& rvMatrices = pAnimated->GetBoneMatrices();
    const int32_t iBone = pSkeleton->FindBone(a_rsBone);
    if (iBone < 0 || uint32_t(iBone) >= rvMatrices.Count())
        return false;
    a_rOut = rvMatrices[uint32_t(iBone)];
    return true;
}

bool oCGoCptGeometry::GetBoneWorldMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const
{
    if (!m_pNode)
        return false;
    oCMatrix4 m4Bone;
    if (!GetBoneMatrix(a_rsBone, m4Bone))
        return false;
    a_rOut.Multiply(m_pNode->GetWorldTransform(), m4Bone);
    return true;
}
