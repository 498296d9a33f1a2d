/*
 * Finds the scene node a locator starts from and works out its world matrix. Resolve turns a
 * component picker and a name into an oSEntity3dNodeRef, which borrows pointers to the node, the
 * named locator's matrix and the component that shows the bone. Evaluating that reference later
 * refreshes the node when it or its parent is dirty, then has ApplyInner put the bone and the
 * named locator before it. Serialize and FixupClassName keep older files and class names readable.
 */
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oS3dObjectLocator.h"
#include "Engine/Scene/oI3dGraphNode.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dNodeCpntLocatorSettings, oCEntity3dNodeCpntLocatorSettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)

void oCEntity3dNodeCpntLocatorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Graphic Object Locator"));
    a_pClass->SetVersion(1, VersionMinor);
}

void oSEntity3dNodeRef::RefreshNode() const
{
    // The dirty bits stay for the frame's own update.
    if (m_pNode->GetParent() == nullptr)
        m_pNode->RecomputeNow(false);
    else
        m_pNode->RefreshDirtyChain();
}

void oSEntity3dNodeRef::ApplyInner(oCMatrix4& a_rm4) const
{
    // Row vectors: the bone, then the named locator, come before the node.
    // A bone past the pose in use (the object's skeleton changed) counts as none.
    oI3dGraphNode* pObjectNode = nullptr;
    // The graphic object is asked for again at each evaluation, so the palette is that of the
    // object shown now. With bone 12 and a palette of 10 the bone is skipped, but the named
    // locator below still applies.
    if (m_iBone >= 0 && m_pBoneCpnt != nullptr)
        if (const auto* pAnimated =
                dynamic_cast<const oCAnimGraphic3dObject*>(m_pBoneCpnt->GetLocatorGraphicObject(pObjectNode)))
            if (const oCTVector<oCMatrix4>& rvPalette = pAnimated->GetBoneMatrices();
                std::uint32_t(m_iBone) < rvPalette.Count())
                a_rm4.Multiply(a_rm4, rvPalette[std::uint32_t(m_iBone)]);
    // Both products extend the matrix on the same side, so a point passes through the named
    // locator, then the bone, then the node. Swapping the two steps would change the result.
    if (m_pNamedLocator != nullptr)
        a_rm4.Multiply(a_rm4, *m_pNamedLocator);
}

bool oCEntity3dNodeCpntLocatorSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeObject(&m_oCpnt, nullptr) || !a_rSerializer.SerializeString(&m_sName, nullptr) ||
        !oSerializeMatrix4(a_rSerializer, m_m4Offset))
        return false;
    // The test is for 1.1 exactly, as neither 1.0 nor 1.2 has this bool. It has to be consumed, or
    // whatever the caller reads next would start at the wrong place.
    if (!bWriting && uMinor == 1)
    {
        bool bDropped = false;
        return a_rSerializer.SerializeBool(&bDropped, nullptr);
    }
    return true;
}

bool oCEntity3dNodeCpntLocatorSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    static const char* const s_apszOld[] = {"oCEntity3dNodeLocator", "oC3dGraphicObjectCpntLocator",
                                            "oCAnimaticMeshLocator"};
    // The first old name that matches ends the search; any other name is left to the base class.
    for (const char* pszOld : s_apszOld)
        if (oSClassAlias{pszOld, "oCEntity3dNodeCpntLocatorSettings"}.Match(a_rContext))
            return true;
    return oISerializable::FixupClassName(a_rContext);
}

oSEntity3dNodeRef oCEntity3dNodeCpntLocatorSettings::Resolve(const oCEntity* a_pEntity) const
{
    oSEntity3dNodeRef oRef;
    if (a_pEntity == nullptr)
        return oRef;
    // The reference needs a non-const node, because evaluating it may recompute the node's world
    // matrix.
    oCEntity& rEntity = const_cast<oCEntity&>(*a_pEntity);
    // The entity's own node is the fallback. The steps below replace it with the component's node,
    // then with the graphic object's node, each only when there is one.
    oRef.m_pNode = &rEntity.GetNode();
    // Without the 3D node class registered no component can match.
    if (oIMetaClass* pNodeClass = oFindMetaClassById(NodeCpntClassId))
        if (oIEntityCpnt* pCpnt = m_oCpnt.Resolve(a_pEntity, pNodeClass))
        {
            if (oI3dGraphNode* pNode = pCpnt->GetLocatorNode())
                oRef.m_pNode = pNode;
            oI3dGraphNode* pObjectNode = nullptr;
            if (oCGraphic3dObject* pObject = pCpnt->GetLocatorGraphicObject(pObjectNode))
            {
                if (pObjectNode)
                    oRef.m_pNode = pObjectNode;
                oS3dObjectLocator oPlace;
                oPlace.SetFromObject(pObject, m_sName);
                // The pointer leads to the matrix behind m_pNamedOffset, not into the local
                // oPlace, so it does not dangle when this block ends. The reference does not own
                // that matrix.
                oRef.m_pNamedLocator = oPlace.m_pNamedOffset ? &oPlace.m_pNamedOffset->m_m4Transform : nullptr;
                oRef.m_iBone = oPlace.m_iBone;
                oRef.m_pBoneCpnt = oPlace.m_iBone >= 0 ? pCpnt : nullptr;
            }
        }
    return oRef;
}
