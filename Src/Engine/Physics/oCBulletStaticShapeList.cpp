/*
 * Keeps one static or kinematic collision object whose compound shape is filled with boxes at run
 * time. AddBox allocates a child and hands its pointer to the compound, and Clear, also run by the
 * destructor, takes the children out and deletes them. Placement is stored in the collision
 * object's world transform, and scaling is left to the compound.
 */
#include "Engine/Physics/oCBulletStaticShapeList.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticShapeList, oCBulletStaticShapeList::ClassId, oIStaticShapeList,
                            oEMetaRoute::Virtual)

namespace
{
constexpr oSStaticOptions s_oShapeListReflectedOptions{false, true};
} // namespace

oCBulletStaticShapeList::oCBulletStaticShapeList() : oCBulletStaticShapeList(&s_oShapeListReflectedOptions) {}

oCBulletStaticShapeList::oCBulletStaticShapeList(const oSStaticOptions* a_pOptions) : m_oCompound(false)
{
    m_pCollisionObject = &m_oCollisionObject;
    m_oCollisionObject.setCollisionShape(&m_oCompound);
    m_oCollisionObject.setUserPointer(static_cast<oIPhysicObject*>(this));
    // Null options mean a plain static object.
    const bool bKinematic = a_pOptions && a_pOptions->m_bKinematic;
    m_oCollisionObject.setCollisionFlags(bKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                    : btCollisionObject::CF_STATIC_OBJECT);
}

oCBulletStaticShapeList::~oCBulletStaticShapeList()
{
    // The compound does not own its children; boxes not cleared would leak.
    Clear();
}

void oCBulletStaticShapeList::SetEnabled(bool a_bEnabled)
{
    // The flag is kept even outside a world; the object is put into or taken out of Bullet's list
    // only while it is in one.
    m_bEnabled = a_bEnabled;
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld)
        return;
    if (a_bEnabled)
        pWorld->addCollisionObject(&m_oCollisionObject, m_oFilter.m_u16Group, m_oFilter.m_u16Mask);
    else
        pWorld->removeCollisionObject(&m_oCollisionObject);
}

void oCBulletStaticShapeList::SetPosition(const oCVec3& a_v3Position)
{
    // Only the origin changes; the rotation stays.
    if (oSPhysicGuard::Vector(*this, "a position", a_v3Position))
        m_oCollisionObject.getWorldTransform().setOrigin(
            btVector3(a_v3Position.m_fX, a_v3Position.m_fY, a_v3Position.m_fZ));
}

void oCBulletStaticShapeList::SetTransform(const oCMatrix4& a_m4Transform)
{
    if (oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
        oToBulletTransform(a_m4Transform, m_oCollisionObject.getWorldTransform());
}

void oCBulletStaticShapeList::GetTransform(oCMatrix4& a_rm4Transform) const
{
    oFromBulletTransform(m_oCollisionObject.getWorldTransform(), a_rm4Transform);
}

void oCBulletStaticShapeList::SetScale(const oCVec3& a_v3Scale)
{
    if (!oSPhysicGuard::Vector(*this, "a scale", a_v3Scale))
        return;
    m_v3Scale = a_v3Scale;
    // Bullet passes a compound's scaling on to the children it holds, sizes and offsets alike.
    m_oCompound.setLocalScaling(btVector3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fZ));
}

void oCBulletStaticShapeList::AddBox(const oSPhysicBoxDescription& a_rBox)
{
    const oCVec3& rA = a_rBox.m_v3CornerA;
    const oCVec3& rB = a_rBox.m_v3CornerB;
    // All inputs are checked before the allocation, so a refused box leaves neither a child nor
    // memory behind.
    if (!oSPhysicGuard::Transform(*this, "a box's transform", a_rBox.m_m4Transform) ||
        !oSPhysicGuard::Vector(*this, "a box's corner", rA) || !oSPhysicGuard::Vector(*this, "a box's corner", rB))
        return;
    // The absolute difference lets the corners come in either order. Corners (3, 0, 0) and (1, 2,
    // 4) give half extents (1, 1, 2) and the centre (2, 1, 2).
    btBoxShape* pBox = new btBoxShape(btVector3(std::fabs(rB.m_fX - rA.m_fX) * 0.5f, std::fabs(rB.m_fY - rA.m_fY) * 0.5f,
                                                std::fabs(rB.m_fZ - rA.m_fZ) * 0.5f));
    btTransform oPlacement;
    oToBulletTransform(a_rBox.m_m4Transform, oPlacement);
    const btVector3 v3Centre((rA.m_fX + rB.m_fX) * 0.5f, (rA.m_fY + rB.m_fY) * 0.5f, (rA.m_fZ + rB.m_fZ) * 0.5f);
    // A btBoxShape is centred on its own origin, so the child's origin becomes the box centre
    // carried through the description's transform; the rotation is unchanged.
    oPlacement.setOrigin(oPlacement * v3Centre);
    m_oCompound.addChildShape(oPlacement, pBox);
}

void oCBulletStaticShapeList::Clear()
{
    // Going from the last child down keeps the remaining indices valid, as Bullet fills a removed
    // child's slot with the last one.
    for (int i = m_oCompound.getNumChildShapes(); i-- > 0;)
    {
        // The pointer is fetched first, because after the removal the compound no longer knows the
        // child.
        btCollisionShape* pChild = m_oCompound.getChildShape(i);
        m_oCompound.removeChildShapeByIndex(i);
        delete pChild;
    }
}
