/*
 * Keeps the node of one mesh component at a placed object's current position and rotation.
 * GameRegister and SetPosition update the current position and write it to the node at once. The
 * rotation goes out only through GameUpdate, so without game updates the node never gets it.
 */
#include "Engine/Render/Resources/Meshes/oCPosRotSolidGO.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPosRotSolidGO, oCPosRotSolidGO::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCPosRotSolidGO::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    a_pClass->SetVersion(1, 0);
}

oCPosRotSolidGO::oCPosRotSolidGO()
{
    AddComponent(&m_oMainMesh, oCString("Main Mesh"));
    SetWantsGameUpdate(true);
}

oCPosRotSolidGO::~oCPosRotSolidGO()
{
    // This body runs before the members are destroyed, so the component is taken out while it
    // still exists.
    RemoveComponent(&m_oMainMesh);
}

bool oCPosRotSolidGO::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oMainMesh, nullptr);
}

void oCPosRotSolidGO::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_v3Current = m_v3Position;
    m_qCurrent = m_qRotation;
    PushTransform(false);
}

void oCPosRotSolidGO::GameUpdate(const oSTime& a_rTime)
{
    oCPosRotGo::GameUpdate(a_rTime);
    PushTransform(true);
}

void oCPosRotSolidGO::SetPosition(const oCVec3& a_rv3Position)
{
    oCPosRotGo::SetPosition(a_rv3Position);
    m_v3Current = a_rv3Position;
    PushTransform(false);
}

void oCPosRotSolidGO::PushTransform(bool a_bRotation)
{
    m_oMainMesh.PlaceNode(m_v3Current);
    oCBasic3dGraphNode* pNode = m_oMainMesh.GetNode();
    if (!a_bRotation || !pNode)
        return;
    // The test is exact per component, so a quaternion and its negation count as different
    // although they turn alike.
    const oCQuaternion& qNode = pNode->GetRotation();
    if (qNode.m_fX != m_qCurrent.m_fX || qNode.m_fY != m_qCurrent.m_fY || qNode.m_fZ != m_qCurrent.m_fZ ||
        qNode.m_fW != m_qCurrent.m_fW)
        pNode->SetRotation(m_qCurrent);
}
