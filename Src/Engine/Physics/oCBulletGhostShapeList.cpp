/*
 * Collects the contacts of a group of ghost objects into one caller-owned vector, going through
 * the set's elements in index order.
 */
#include "Engine/Physics/oCBulletGhostShapeList.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGhostShapeList, oIGhostShapeList::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletGhostShapeList, oCBulletGhostShapeList::ClassId, oIGhostShapeList,
                            oEMetaRoute::Virtual)

namespace
{
constexpr oSStaticOptions s_oGhostListReflectedOptions{false, true};
} // namespace

oCBulletGhostShapeList::oCBulletGhostShapeList() : oCBulletGhostShapeList(&s_oGhostListReflectedOptions) {}

void oCBulletGhostShapeList::GatherContacts(oCTVector<oSGhostContact>& a_rvContacts)
{
    // Cleared before the world and enabled checks, so a detached or disabled list yields an empty
    // vector, not old contacts.
    a_rvContacts.Clear();
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld || !m_bEnabled)
        return;
    for (std::uint32_t i = 0; i < m_oSet.m_uCount; ++i)
        oGatherGhostContacts(m_oSet.m_pElements[i].m_oObject, *pWorld, a_rvContacts);
}
