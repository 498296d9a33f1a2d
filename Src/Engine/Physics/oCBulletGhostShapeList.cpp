#include "Engine/Physics/oCBulletGhostShapeList.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGhostShapeList, oIGhostShapeList::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletGhostShapeList, oCBulletGhostShapeList::ClassId, oIGhostShapeList,
                            oEMetaRoute::Virtual)

namespace
{
constexpr oSStaticOptions s_oGhostListReflectedOptions{false, true};
} // namespace

oCBulletGhostShapeList::oCBulletGhostShapeList() : oCBulletGhostShapeList(&s_oGhostListReflectedOptions) {}

oCBulletGhostShapeList::oCBulletGhostShapeList(const oSStaticOptions* a_pOptions)
{
    m_oSet.m_pOwner = static_cast<oIPhysicObject*>(this);
    m_oSet.m_bKinematic = a_pOptions && a_pOptions->m_bKinematic;
    m_oSet.m_bReserved = a_pOptions && a_pOptions->m_bReserved;
}

void oCBulletGhostShapeList::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld)
        return;
    if (a_bEnabled)
        m_oSet.AddTo(*pWorld, m_oFilter.m_u16Group, m_oFilter.m_u16Mask);
    else
        m_oSet.RemoveFrom(*pWorld);
}

void oCBulletGhostShapeList::SetShapeList(oSBulletShapeList* a_pShapeList)
{
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (m_bEnabled && pWorld)
        m_oSet.RemoveFrom(*pWorld);
    m_oSet.TearDown();
    m_pShapeList = a_pShapeList;
    if (a_pShapeList)
        m_oSet.Build(a_pShapeList, m_m4Transform, m_v3Scale);
    if (m_bEnabled && pWorld)
        m_oSet.AddTo(*pWorld, m_oFilter.m_u16Group, m_oFilter.m_u16Mask);
}

void oCBulletGhostShapeList::SetTransform(const oCMatrix4& a_m4Transform)
{
    m_m4Transform = a_m4Transform;
    m_oSet.Place(m_m4Transform, m_v3Scale);
}

void oCBulletGhostShapeList::SetPosition(const oCVec3& a_v3Position)
{
    float* pf = m_m4Transform.m_afValues;
    const oCVec3 v3Displacement(a_v3Position.m_fX - pf[12], a_v3Position.m_fY - pf[13], a_v3Position.m_fZ - pf[14]);
    pf[12] = a_v3Position.m_fX;
    pf[13] = a_v3Position.m_fY;
    pf[14] = a_v3Position.m_fZ;
    m_oSet.Move(v3Displacement);
}

void oCBulletGhostShapeList::SetScale(const oCVec3& a_v3Scale)
{
    m_v3Scale = a_v3Scale;
    m_oSet.Place(m_m4Transform, m_v3Scale);
}

void oCBulletGhostShapeList::SetFriction(float a_fFriction)
{
    for (std::uint32_t i = 0; i < m_oSet.m_uCount; ++i)
        m_oSet.m_pElements[i].m_oObject.setFriction(a_fFriction);
}

float oCBulletGhostShapeList::GetFriction() const
{
    return m_oSet.m_uCount ? m_oSet.m_pElements[0].m_oObject.getFriction() : 0.0f;
}

void oCBulletGhostShapeList::SetRestitution(float a_fRestitution)
{
    for (std::uint32_t i = 0; i < m_oSet.m_uCount; ++i)
        m_oSet.m_pElements[i].m_oObject.setRestitution(a_fRestitution);
}

float oCBulletGhostShapeList::GetRestitution() const
{
    return m_oSet.m_uCount ? m_oSet.m_pElements[0].m_oObject.getRestitution() : 0.0f;
}

void oCBulletGhostShapeList::GatherContacts(oCTVector<oSGhostContact>& a_rvContacts)
{
    a_rvContacts.Clear();
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld || !m_bEnabled)
        return;
    for (std::uint32_t i = 0; i < m_oSet.m_uCount; ++i)
        oGatherGhostContacts(m_oSet.m_pElements[i].m_oObject, *pWorld, a_rvContacts);
}
