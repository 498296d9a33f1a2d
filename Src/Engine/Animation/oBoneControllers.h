#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>

class oI3dGraphNode;
struct oSAnimModelPose;

// Overrides the matrix of one bone of a skeleton after the clips were
// evaluated: it reads a model-space pose and returns a replacement matrix
// for its bone, kept in the controller until the next compute. The caller
// sets the skeleton (held), the bone and the kind's fields, calls SetTime
// once a frame and ComputeMatrix when it needs the matrix; nothing in the
// engine applies controllers itself. A bone outside the skeleton (or past
// the pose's matrices), a missing skeleton and, for the kinds that read
// one, a missing reference node give the identity.
class oIBoneCtrl
{
    oMETA_CLASS_DECLARE(oIBoneCtrl);

public:
    static constexpr std::uint32_t ClassId = 0x1DA196;
    static void RegisterMembers(oCMetaClass*) {}

    oIBoneCtrl() = default;
    oIBoneCtrl(const oIBoneCtrl&) = delete;
    oIBoneCtrl& operator=(const oIBoneCtrl&) = delete;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    // Releases the skeleton.
    virtual ~oIBoneCtrl();
    // Whether the matrix is relative to the parent bone (else model space).
    virtual bool IsLocalSpace() const { return true; }
    // Whether the compute reads the controlled bone's own pose matrix.
    virtual bool ReadsOwnBoneMatrix() const { return false; }
    virtual const oCMatrix4* ComputeMatrix(const oSAnimModelPose& a_rPose) = 0;
    virtual void SetTime(const oSTime&) {}

    void SetSkeleton(oCSkeleton* a_pSkeleton) { m_pSkeleton.Assign(a_pSkeleton); }
    oCSkeleton* GetSkeleton() const { return m_pSkeleton.Get(); }

    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    std::int32_t m_iBone = 0;

protected:
    // Whether the bone lies in the skeleton and, when a_bPose, in the pose.
    bool HasBone(const oSAnimModelPose& a_rPose, bool a_bPose) const;
    // The identity, as the result of a compute that cannot be made.
    const oCMatrix4* Identity();

    oCMatrix4 m_m4Result;
};

// The bone placed at a fixed orientation (the matrix's rotation) at its
// parent's position plus the third row of the reference node's world matrix
// (elements 8 to 10, not its translation); a root bone returns the matrix
// unchanged. Model space.
class oCFixedBoneCtrl : public oIBoneCtrl
{
    oMETA_CLASS_DECLARE(oCFixedBoneCtrl);

public:
    static constexpr std::uint32_t ClassId = 0x160A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool IsLocalSpace() const override { return false; }
    const oCMatrix4* ComputeMatrix(const oSAnimModelPose& a_rPose) override;

    oCMatrix4 m_m4Matrix;
    // Not owned: once it is deleted the controller acts as without one.
    oCGraphNodeRef m_oReferenceNode;
};

// The bone wobbling about its own z axis: 0.3 cos(15 t) radians at the total
// time t of the last SetTime, applied before its local bind matrix. Relative
// to the parent bone.
class oCRotateBoneCtrl : public oIBoneCtrl
{
    oMETA_CLASS_DECLARE(oCRotateBoneCtrl);

public:
    static constexpr std::uint32_t ClassId = 0x160E;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    const oCMatrix4* ComputeMatrix(const oSAnimModelPose& a_rPose) override;
    void SetTime(const oSTime& a_rTime) override { m_fTime = a_rTime.m_fTotal; }

    oCQuaternion m_qRotation;
    float m_fTime = 0.0f;
};

// The bone turned so that its z axis points at the target (a world point,
// brought into model space by the inverse of the reference node's world
// matrix) and its x axis stays horizontal; it keeps its pose position.
// Model space. A target at the bone gives the z axis (0, 0, 1); a singular
// reference matrix gives the identity.
class oCBoneCtrlLookAt : public oIBoneCtrl
{
    oMETA_CLASS_DECLARE(oCBoneCtrlLookAt);

public:
    static constexpr std::uint32_t ClassId = 0x1611;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool IsLocalSpace() const override { return false; }
    bool ReadsOwnBoneMatrix() const override { return true; }
    const oCMatrix4* ComputeMatrix(const oSAnimModelPose& a_rPose) override;

    // Not owned: once it is deleted the controller acts as without one.
    oCGraphNodeRef m_oReferenceNode;
    oCVec3 m_v3Target;
};
