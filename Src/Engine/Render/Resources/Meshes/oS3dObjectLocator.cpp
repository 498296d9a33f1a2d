/*
 * Resolves a name on a graphic object to a named offset, a bone or both, and composes matrices
 * from them on request. The setters fill the four fields; the matrix methods go through
 * BuildLocal, which reads the object's bone matrices anew on each call, so the result follows the
 * animation without resolving the name again. Multiply(A, B) applies B first, so the inner
 * transform is its second argument throughout.
 */
#include "Engine/Render/Resources/Meshes/oS3dObjectLocator.h"

#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <cmath>

void oS3dObjectLocator::Reset()
{
    m_pNode = nullptr;
    m_pObject = nullptr;
    m_pNamedOffset = nullptr;
    m_iBone = -1;
}

bool oS3dObjectLocator::SetNode(oI3dGraphNode* a_pNode)
{
    Reset();
    m_pNode = a_pNode;
    return true;
}

// a_pObject must not be null. All four fields are written on every path, so nothing of an earlier
// target survives and no Reset is needed.
bool oS3dObjectLocator::SetFromObject(oCGraphic3dObject* a_pObject, const oCString& a_rsName)
{
    m_pNamedOffset = nullptr;
    m_pNode = a_pObject->GetNode();
    if (oCGeometry* pGeometry = a_pObject->GetGeometry())
        m_pNamedOffset = pGeometry->FindLocator(a_rsName);
    oIMetaClass* pAnimClass = oCAnimGraphic3dObject::GetStaticMetaClass();
    // static_cast checks nothing itself, so the object's class is tested before the cast.
    if (pAnimClass && a_pObject->GetMetaClass()->IsKindOf(pAnimClass))
    {
        m_pObject = static_cast<oCAnimGraphic3dObject*>(a_pObject);
        const oCSkeleton* pSkeleton = m_pObject->GetSkeleton();
        // Once an offset is found, only its own bone name counts. If "hand" is an offset with an
        // empty bone name, the bone stays -1 even when the skeleton has a bone called "hand".
        if (m_pNamedOffset)
            m_iBone = m_pNamedOffset->m_sBoneName.IsEmpty() || !pSkeleton
                          ? -1
                          : pSkeleton->FindBone(m_pNamedOffset->m_sBoneName);
        else
            m_iBone = pSkeleton && !a_rsName.IsEmpty() ? pSkeleton->FindBone(a_rsName) : -1;
    }
    else
    {
        m_pObject = nullptr;
        m_iBone = -1;
    }
    // An offset whose bone is not found still counts as success and is then placed without a bone.
    return m_pNamedOffset != nullptr || m_iBone != -1;
}

bool oS3dObjectLocator::BuildLocal(oCMatrix4& a_rOut) const
{
    const oCMatrix4* pBone = nullptr;
    if (m_pObject && m_iBone >= 0)
    {
        const oCTVector<oCMatrix4>& rvMatrices = m_pObject->GetBoneMatrices();
        // A skeleton that changed under the locator leaves an index past the
        // matrices: use no bone rather than read past them.
        if (static_cast<uint32_t>(m_iBone) < rvMatrices.Count())
            pBone = &rvMatrices[static_cast<uint32_t>(m_iBone)];
    }
    if (m_pNamedOffset && pBone)
        a_rOut.Multiply(*pBone, m_pNamedOffset->m_m4Transform);
    else if (m_pNamedOffset)
        a_rOut = m_pNamedOffset->m_m4Transform;
    else if (pBone)
        a_rOut = *pBone;
    else
        return false;
    return true;
}

void oS3dObjectLocator::GetLocalMatrix(oCMatrix4& a_rOut) const
{
    oCMatrix4 m4Local;
    if (BuildLocal(m4Local))
        a_rOut = m4Local;
}

void oS3dObjectLocator::TransformToNodeSpace(oCMatrix4& a_rOut, const oCMatrix4& a_m4) const
{
    oCMatrix4 m4Local;
    if (!BuildLocal(m4Local))
    {
        a_rOut = a_m4;
        return;
    }
    a_rOut.Multiply(m4Local, a_m4);
}

void oS3dObjectLocator::GetWorldMatrix(oCMatrix4& a_rOut) const
{
    GetWorldMatrixOf(a_rOut, oCMatrix4());
}

void oS3dObjectLocator::GetWorldMatrixOf(oCMatrix4& a_rOut, const oCMatrix4& a_m4Local) const
{
    // Without a node the bone and offset are not applied either: the caller's matrix comes back
    // unchanged.
    if (!m_pNode)
    {
        a_rOut = a_m4Local;
        return;
    }
    // Must come before GetWorldTransform, which could otherwise return a transform from before a
    // parent moved.
    m_pNode->RefreshDirtyChain();
    oCMatrix4 m4InNode;
    TransformToNodeSpace(m4InNode, a_m4Local);
    a_rOut.Multiply(m_pNode->GetWorldTransform(), m4InNode);
}

void oS3dObjectLocator::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    oCMatrix4 m4World;
    GetWorldMatrix(m4World);
    const oCVec3 v3Position = m4World.GetTranslation();
    oCVec3 av3Axes[3] = {m4World.GetRow(2), m4World.GetRow(0), m4World.GetRow(1)};
    const oCColor acArrows[3] = {oCColor(0.0f, 0.0f, 0.5f, 1.0f), oCColor(0.5f, 0.0f, 0.0f, 1.0f),
                                 oCColor(0.0f, 0.5f, 0.0f, 1.0f)};
    const oCColor acLines[3] = {oCColor(0.5f, 0.5f, 1.0f, 1.0f), oCColor(1.0f, 0.5f, 0.5f, 1.0f),
                                oCColor(0.5f, 1.0f, 0.5f, 1.0f)};
    // The arrows show the scaled axes, so this loop has to run before the next one normalises
    // av3Axes in place.
    for (uint32_t i = 0; i < 3; ++i)
        a_rDrawer.DrawHeadedArrow(v3Position, v3Position + av3Axes[i], 0.2f, acArrows[i], 1.0f);
    for (oCVec3& v3Axis : av3Axes)
    {
        const float fSquared = v3Axis.SquaredLength();
        // Skips axes shorter than about 0.0017, which keeps the division away from zero. An axis
        // of length 2 has the square 4 and is multiplied by 0.5.
        if (fSquared > 3e-6f)
            v3Axis *= 1.0f / std::sqrt(fSquared);
    }
    for (uint32_t i = 0; i < 3; ++i)
        a_rDrawer.DrawLine(v3Position, v3Position + av3Axes[i], acLines[i], 2.0f);
}
