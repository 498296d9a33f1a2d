#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Physics/oIPhysicObject.h"

#include <cstdint>

class oCBulletSoftRope;

// One fastened end of a rope: the joint and the two bodies it holds (all
// null while the end is free).
struct oSRopeAttachment
{
    oCBulletSoftRope* m_pRope = nullptr;
    btConeTwistConstraint* m_pJoint = nullptr;
    btRigidBody* m_pRopeBody = nullptr;
    btRigidBody* m_pOtherBody = nullptr;
};

// The rope on Bullet: rigid capsule segments (sharing one shape, friction
// 4, no motion state) linked by point-to-point constraints, each end
// fastened by a cone-twist joint. The rope owns its segments, links and
// joints; each segment answers queries with the rope. Made only by the
// world (no construct or copy operation).
class alignas(16) oCBulletSoftRope : public oISoftRope
{
    oMETA_CLASS_DECLARE(oCBulletSoftRope);

public:
    static constexpr std::uint32_t ClassId = 0x0148C293;
    static constexpr float SegmentFriction = 4.0f;
    static void RegisterMembers(oCMetaClass* a_pClass);

    // a_uSegments segments of mass a_fMass, radius a_fRadius and straight
    // length a_fLength, all at the origin; a count of 0 makes one.
    oCBulletSoftRope(std::uint32_t a_uSegments, float a_fMass, float a_fRadius, float a_fLength);
    // Frees the joints, links and segments (the world detaches first).
    ~oCBulletSoftRope() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::Other; }
    // Segments (Bullet's default group and mask), then the links.
    void AttachToWorld(oIPhysicWorld* a_pWorld) override;
    // Frees both ends, then takes out and deletes the links, then takes out
    // the segments.
    void DetachFromWorld() override;

    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void SetStartTransform(const oCMatrix4& a_m4Transform) override;
    void SetEndTransform(const oCMatrix4& a_m4Transform) override;
    void GetStartTransform(oCMatrix4& a_rm4Transform) const override;
    void GetEndTransform(oCMatrix4& a_rm4Transform) const override;
    float GetRadius() const override { return m_oShape.getRadius(); }
    float GetSegmentLength() const override { return 2.0f * m_oShape.getHalfHeight(); }
    std::uint32_t GetSegmentCount() const override { return m_vpSegments.Count(); }
    void GetSegmentTransforms(oCTVector<oCMatrix4>& a_rvm4Transforms) const override;
    bool AttachStart(oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame) override;
    void DetachStart() override { Detach(m_oStart); }
    bool AttachEnd(oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame) override;
    void DetachEnd() override { Detach(m_oEnd); }

    // The world tells every rope before a body goes: an end fastened to it
    // is freed.
    void OnBodyDestroyed(const btCollisionObject* a_pBody);

    const oSRopeAttachment& GetStart() const { return m_oStart; }
    const oSRopeAttachment& GetEnd() const { return m_oEnd; }
    btRigidBody* GetSegment(std::uint32_t a_uIndex) const { return m_vpSegments[a_uIndex]; }
    std::uint32_t GetLinkCount() const { return m_vpLinks.Count(); }
    // From a segment's centre to its joint along its Y axis.
    float GetPivotDistance() const;

    void* operator new(std::size_t a_uSize) { return btAlignedAlloc(a_uSize, 16); }
    void operator delete(void* a_p) { btAlignedFree(a_p); }

private:
    bool Attach(oSRopeAttachment& a_rEnd, btRigidBody* a_pRopeBody, float a_fJointY, oIPhysicObject* a_pObject,
                const oCMatrix4& a_m4Frame);
    void Detach(oSRopeAttachment& a_rEnd);

    btCapsuleShape m_oShape;
    oCTVector<btRigidBody*> m_vpSegments;
    oCTVector<btPoint2PointConstraint*> m_vpLinks;
    oSRopeAttachment m_oStart;
    oSRopeAttachment m_oEnd;
};
