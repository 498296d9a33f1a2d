/*
 * Simulates a rope as a chain of capsule rigid bodies joined by ball-like links, with a cone-twist
 * joint for each fastened end. The constructor makes the segments, AttachToWorld puts them into
 * the Bullet world and then builds the links between them, and DetachFromWorld undoes both in
 * reverse. The end joints exist only between a successful Attach and the matching Detach, and
 * their records also let OnBodyDestroyed find an end that holds a dying body. Placement is read
 * from and written to the segments' own world transforms, since no motion state stands between
 * them and Bullet.
 */
#include "Engine/Physics/oCBulletSoftRope.h"

#include "Engine/Physics/oCBulletDynamicBodies.h"

#include <new>

oMETA_CLASS_DEFINE_ABSTRACT(oCBulletSoftRope, oCBulletSoftRope::ClassId, oISoftRope, oEMetaRoute::Virtual)

void oCBulletSoftRope::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
}

namespace
{
// Joint limits in radians, as Bullet takes them: 45 degrees for the first swing axis, 90 for the
// second and 90 for the twist.
constexpr float RopeSwingSpan1 = 0.7853982f;
constexpr float RopeSwingSpan2 = 1.5707964f;
constexpr float RopeTwistSpan = 1.5707964f;

btRigidBody* NewSegment(float a_fMass, btCollisionShape* a_pShape, const btVector3& a_v3Inertia)
{
    // With a null motion state the body's own world transform is the one source of placement,
    // which the transform setters and getters here rely on.
    const btRigidBody::btRigidBodyConstructionInfo oInfo(a_fMass, nullptr, a_pShape, a_v3Inertia);
    // Placement new into btAlignedAlloc memory means a plain delete must not be used on a segment;
    // DeleteSegment is the matching release.
    void* pMemory = btAlignedAlloc(sizeof(btRigidBody), 64);
    btRigidBody* pBody = ::new (pMemory) btRigidBody(oInfo);
    pBody->setFriction(oCBulletSoftRope::SegmentFriction);
    return pBody;
}

void DeleteSegment(btRigidBody* a_pBody)
{
    // The destructor is called by hand because btAlignedFree returns only the memory.
    a_pBody->~btRigidBody();
    btAlignedFree(a_pBody);
}
} // namespace

oCBulletSoftRope::oCBulletSoftRope(std::uint32_t a_uSegments, float a_fMass, float a_fRadius, float a_fLength)
    : m_oShape(a_fRadius, a_fLength)
{
    m_oStart.m_pRope = this;
    m_oEnd.m_pRope = this;
    // One inertia serves the whole rope because every segment has the same mass and shares
    // m_oShape.
    btVector3 v3Inertia(0.0f, 0.0f, 0.0f);
    m_oShape.calculateLocalInertia(a_fMass, v3Inertia);
    // A rope is at least one segment.
    const std::uint32_t uSegments = a_uSegments == 0 ? 1 : a_uSegments;
    m_vpSegments.SetCapacity(uSegments);
    for (std::uint32_t i = 0; i < uSegments; ++i)
    {
        btRigidBody* pBody = NewSegment(a_fMass, &m_oShape, v3Inertia);
        // Queries and contacts report the rope.
        pBody->setUserPointer(static_cast<oIPhysicObject*>(this));
        m_vpSegments.Add(pBody);
    }
}

oCBulletSoftRope::~oCBulletSoftRope()
{
    // Out of the world already: what is left is only memory.
    for (oSRopeAttachment* pEnd : {&m_oStart, &m_oEnd})
    {
        // Joints and links hold references to segment bodies, so they are deleted before the
        // segments. The shared shape is a member and outlives this destructor's body, so it is
        // still there while the segments go.
        delete pEnd->m_pJoint;
        pEnd->m_pJoint = nullptr;
    }
    for (btPoint2PointConstraint* pLink : m_vpLinks)
        delete pLink;
    m_vpLinks.Clear();
    for (btRigidBody* pBody : m_vpSegments)
        DeleteSegment(pBody);
    m_vpSegments.Clear();
}

float oCBulletSoftRope::GetPivotDistance() const
{
    // Half the straight part, plus the round cap, plus 5% of the radius as a gap. Radius 0.1 and
    // length 1 give 0.5 + 0.1 + 0.005 = 0.605, so the centres of neighbours in a straight rope are
    // 1.21 apart and their caps clear each other by 0.01.
    const float fRadius = m_oShape.getRadius();
    return m_oShape.getHalfHeight() + fRadius + 0.05f * fRadius;
}

void oCBulletSoftRope::AttachToWorld(oIPhysicWorld* a_pWorld)
{
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(a_pWorld);
    if (!pWorld || !m_vpLinks.IsEmpty())
        return;
    for (btRigidBody* pBody : m_vpSegments)
        pWorld->addRigidBody(pBody);
    const float fPivot = GetPivotDistance();
    // The constructor makes at least one segment, so this unsigned subtraction cannot wrap. Five
    // segments need four links.
    m_vpLinks.SetCapacity(m_vpSegments.Count() - 1);
    for (std::uint32_t i = 0; i + 1 < m_vpSegments.Count(); ++i)
    {
        // The pivot at +Y of one segment meets the pivot at -Y of the next, so the rope runs along
        // +Y from its first segment to its last.
        btPoint2PointConstraint* pLink = new btPoint2PointConstraint(
            *m_vpSegments[i], *m_vpSegments[i + 1], btVector3(0.0f, fPivot, 0.0f), btVector3(0.0f, -fPivot, 0.0f));
        // False leaves collisions between the two linked segments on; the gap in the pivot
        // distance keeps a straight rope from touching itself at the links.
        pWorld->addConstraint(pLink, false);
        m_vpLinks.Add(pLink);
    }
}

void oCBulletSoftRope::DetachFromWorld()
{
    // The world comes from m_pWorld, so that member must still be set when this is called.
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld)
        return;
    // The end joints hold rope segments: they go before the segments do.
    Detach(m_oStart);
    Detach(m_oEnd);
    for (btPoint2PointConstraint* pLink : m_vpLinks)
    {
        // The world holds a raw pointer to the link, which must be out of its list before the
        // delete.
        pWorld->removeConstraint(pLink);
        delete pLink;
    }
    // An empty link list is also what lets a later AttachToWorld build the links again. The
    // segments stay owned by the rope and are only taken out of the world.
    m_vpLinks.Clear();
    for (btRigidBody* pBody : m_vpSegments)
        pWorld->removeRigidBody(pBody);
}

void oCBulletSoftRope::SetTransform(const oCMatrix4& a_m4Transform)
{
    // A refused transform leaves the whole rope where it was.
    if (!oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
        return;
    btTransform oPlacement;
    oToBulletTransform(a_m4Transform, oPlacement);
    const float* pf = a_m4Transform.m_afValues;
    // The last segment lies the rope's length along the Y axis: it must stay
    // within the bound too.
    const float fLength = 2.0f * GetPivotDistance() * float(m_vpSegments.Count());
    // Elements 12 to 14 are the origin and 4 to 6 the Y axis. Ten segments spaced 1.21 apart are
    // checked 12.1 along Y, one step beyond the last centre.
    const oCVec3 v3Far(pf[12] + pf[4] * fLength, pf[13] + pf[5] * fLength, pf[14] + pf[6] * fLength);
    if (!oSPhysicGuard::Vector(*this, "a transform (its far end)", v3Far))
        return;
    // The step is two pivot distances, so with a unit Y axis the facing pivots of neighbours land
    // on the same point and the links start without strain.
    const btVector3 v3Step = btVector3(pf[4], pf[5], pf[6]) * (2.0f * GetPivotDistance());
    for (btRigidBody* pBody : m_vpSegments)
    {
        // Every segment gets the same rotation; only the origin advances.
        pBody->setWorldTransform(oPlacement);
        oPlacement.setOrigin(oPlacement.getOrigin() + v3Step);
    }
}

void oCBulletSoftRope::SetStartTransform(const oCMatrix4& a_m4Transform)
{
    // Only the first segment is placed. The rest keep their transforms until the links pull them
    // along during simulation.
    if (oSPhysicGuard::Transform(*this, "a start transform", a_m4Transform))
        oToBulletTransform(a_m4Transform, m_vpSegments[0]->getWorldTransform());
}

void oCBulletSoftRope::SetEndTransform(const oCMatrix4& a_m4Transform)
{
    if (oSPhysicGuard::Transform(*this, "an end transform", a_m4Transform))
        oToBulletTransform(a_m4Transform, m_vpSegments[m_vpSegments.Count() - 1]->getWorldTransform());
}

void oCBulletSoftRope::GetStartTransform(oCMatrix4& a_rm4Transform) const
{
    oFromBulletTransform(m_vpSegments[0]->getWorldTransform(), a_rm4Transform);
}

void oCBulletSoftRope::GetEndTransform(oCMatrix4& a_rm4Transform) const
{
    // In a rope of one segment this is the same body that GetStartTransform reads.
    oFromBulletTransform(m_vpSegments[m_vpSegments.Count() - 1]->getWorldTransform(), a_rm4Transform);
}

void oCBulletSoftRope::GetSegmentTransforms(oCTVector<oCMatrix4>& a_rvm4Transforms) const
{
    // The vector grows but never shrinks: entries past the segment count keep their old contents,
    // so callers go by GetSegmentCount.
    while (a_rvm4Transforms.Count() < m_vpSegments.Count())
        a_rvm4Transforms.Add(oCMatrix4());
    for (std::uint32_t i = 0; i < m_vpSegments.Count(); ++i)
        oFromBulletTransform(m_vpSegments[i]->getWorldTransform(), a_rvm4Transforms[i]);
}

bool oCBulletSoftRope::AttachStart(oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame)
{
    // The joint sits at the end of the straight part, which is the centre of the cap: the -Y end
    // for the start and the +Y end in AttachEnd.
    return Attach(m_oStart, m_vpSegments[0], -m_oShape.getHalfHeight(), a_pObject, a_m4Frame);
}

bool oCBulletSoftRope::AttachEnd(oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame)
{
    return Attach(m_oEnd, m_vpSegments[m_vpSegments.Count() - 1], m_oShape.getHalfHeight(), a_pObject, a_m4Frame);
}

bool oCBulletSoftRope::Attach(oSRopeAttachment& a_rEnd, btRigidBody* a_pRopeBody, float a_fJointY,
                              oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame)
{
    if (!a_pObject)
        return false;
    const std::uint32_t uClass = a_pObject->GetMetaClass()->GetId();
    // The class id must match exactly. The cast to oIRigidObject below depends on this test.
    if (uClass != oCBulletDynamicBox::ClassId && uClass != oCBulletDynamicSphere::ClassId)
        return false;
    btRigidBody* pOther = btRigidBody::upcast(static_cast<oIRigidObject*>(a_pObject)->GetCollisionObject());
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    // Each refusal comes before the Detach below, so a failed call leaves an existing fastening in
    // place.
    if (!pOther || !pWorld)
        return false;
    // Each end holds one joint: a second fastening frees the first.
    Detach(a_rEnd);
    // Both frames are local to their bodies: the rope's is unrotated and shifted along Y, the
    // other is the caller's a_m4Frame.
    btTransform oRopeFrame(btQuaternion::getIdentity(), btVector3(0.0f, a_fJointY, 0.0f));
    btTransform oOtherFrame;
    oToBulletTransform(a_m4Frame, oOtherFrame);
    btConeTwistConstraint* pJoint = new btConeTwistConstraint(*a_pRopeBody, *pOther, oRopeFrame, oOtherFrame);
    pJoint->setLimit(RopeSwingSpan1, RopeSwingSpan2, RopeTwistSpan, 0.0f, 0.3f, 1.0f);
    // True turns off collisions between the end segment and the body it is fastened to, which may
    // overlap at the joint.
    pWorld->addConstraint(pJoint, true);
    // Bullet keeps states 4 and 5 itself.
    a_pRopeBody->setActivationState(DISABLE_DEACTIVATION);
    // Detach needs these records to undo the joint, and OnBodyDestroyed compares m_pOtherBody.
    a_rEnd.m_pJoint = pJoint;
    a_rEnd.m_pRopeBody = a_pRopeBody;
    a_rEnd.m_pOtherBody = pOther;
    return true;
}

void oCBulletSoftRope::Detach(oSRopeAttachment& a_rEnd)
{
    // A free end has no joint, which makes a repeated Detach harmless.
    if (!a_rEnd.m_pJoint)
        return;
    if (btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld))
        pWorld->removeConstraint(a_rEnd.m_pJoint);
    // Bullet leaves a body fastened before excluded from deactivation.
    a_rEnd.m_pRopeBody->setActivationState(ACTIVE_TAG);
    delete a_rEnd.m_pJoint;
    a_rEnd.m_pJoint = nullptr;
    a_rEnd.m_pRopeBody = nullptr;
    a_rEnd.m_pOtherBody = nullptr;
}

void oCBulletSoftRope::OnBodyDestroyed(const btCollisionObject* a_pBody)
{
    // Both ends are tested independently, because they may be fastened to the same body.
    if (m_oStart.m_pOtherBody == a_pBody)
        Detach(m_oStart);
    if (m_oEnd.m_pOtherBody == a_pBody)
        Detach(m_oEnd);
}
