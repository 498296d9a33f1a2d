#pragma once

#include "Legacy/Services/Camera/CKCamera.h"

#include <cstdint>

class CSGMovable;
class IKPath;

// The camera tracks: cameras (category 7) that recompute their current eye
// and target every step from the camera service's followed point F. Each
// track's record follows the camera record; the rigid and path tracks read
// and write their fields for every kind, the others write them for every
// kind and read them for kind 0 only. Without a camera service a track's
// update does nothing.

// Fixed offsets from the followed point (7, 2; class word 135): target
// F + target offset, eye target + eye offset. Record: linked object
// (reference, kept), eye offset, target offset.
class CKCameraRigidTrack : public CKCamera
{
public:
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Up and field of view from the initial view, then the offsets.
    void Start() override;
    void Update(IKTime* a_pTime) override;

    void SetLinkedObject(IKBaseClass* a_pObject) { m_pLinkedObject = a_pObject; }

    IKBaseClass* m_pLinkedObject = nullptr;
    GfxVector3 m_vEyeOffset{};
    GfxVector3 m_vTargetOffset{};

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Ref(m_pLinkedObject).Vector(m_vEyeOffset).Vector(m_vTargetOffset);
    }

    void Place();
};

// A fixed eye looking at the followed point raised by the target height
// (7, 6; class word 391), optionally moved along the followed node's right
// and at rows. Record: target height, side offset, forward offset.
class CKCameraFixTrack : public CKCamera
{
public:
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The initial view; with flag 17 the target is computed at once.
    void Start() override;
    void Update(IKTime* a_pTime) override;

    void SetRelative() { m_uRelative = 1; }
    // Side and forward offsets 0, relative flag 1.
    void ResetNodeRelativeOffsets();
    // Adds the offsets along the followed node's rows to the target; false,
    // nothing done, without the relative flag or a followed node.
    bool NodeRelativeStep(GfxVector3& a_rTarget) const;

    float m_fTargetHeight = 0.0f;
    float m_fSideOffset = 0.0f;
    float m_fForwardOffset = 0.0f;
    std::uint8_t m_uRelative = 1;

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Value(m_fTargetHeight).Value(m_fSideOffset).Value(m_fForwardOffset);
    }

    void Aim();
};

// An eye on the line through the followed point and an axis point, at a
// distance from the followed point (7, 7; class word 455). The axis point is
// the axis node's world x and z, or the initial target's without a node.
// Record: axis flags (1 byte; bit 0: the eye on the far side from the axis
// point), target height, eye height, distance, axis node (reference).
class CKCameraAxisTrack : public CKCamera
{
public:
    static constexpr int ClassId = 7;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t AxisAway = 0x01;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Update(IKTime* a_pTime) override;

    CSGMovable* GetAxisNode() const { return m_pAxisNode; }
    void SetAxisNode(CSGMovable* a_pNode) { m_pAxisNode = a_pNode; }

    float m_fTargetHeight = 0.0f;
    float m_fEyeHeight = 0.0f;
    float m_fDistance = 0.0f;
    CSGMovable* m_pAxisNode = nullptr;
    std::uint8_t m_uAxisFlags = 0;

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Value(m_uAxisFlags).Value(m_fTargetHeight).Value(m_fEyeHeight).Value(m_fDistance).Ref(m_pAxisNode);
    }
};

// An eye that moves along a path at a speed (7, 4; class word 263), never
// past its end. Modes (bits 0-1): 0 looks at the followed point, 1 at the
// initial target, 2 keeps the initial offset from eye to target, 3 turns
// that offset with the path's tangent. Record: path (reference), position,
// speed, target height, mode (1 byte).
class CKCameraPathTrack : public CKCamera
{
public:
    static constexpr int ClassId = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Also passes the kind on to the path.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Position 0; the initial eye becomes the path's start.
    void Start() override;
    void Update(IKTime* a_pTime) override;
    void Rewind() override { m_fPosition = 0.0f; }

    std::uint8_t GetMode() const { return m_uMode & 3u; }

    IKPath* m_pPath = nullptr;
    float m_fPosition = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fTargetHeight = 0.0f;
    std::uint8_t m_uMode = 0;

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Ref(m_pPath).Value(m_fPosition).Value(m_fSpeed).Value(m_fTargetHeight).Value(m_uMode);
    }
};

// An eye that slides along a path to keep the followed point within a band
// of horizontal distances (7, 10; class word 647), pulled by a spring. Mode
// 3 stands on the sampled spline's point nearest the target; at start mode 0
// takes the nearer path end, modes 1 and 3 the projection of the target,
// mode 2 that of the previous camera's eye. The bands are squared
// distances. Record: path (reference), target height, far band, near band,
// stiffness, damping, speed limit, mode (1 byte).
class CKCameraPassivePathTrack : public CKCamera
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // A coasting camera slower than this stops.
    static constexpr float StopSpeed = 0.2f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Also passes the kind on to the path.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Update(IKTime* a_pTime) override;

    std::uint8_t GetMode() const { return m_uMode & 3u; }

    float m_fPosition = 0.0f;
    float m_fSpeed = 0.0f;
    IKPath* m_pPath = nullptr;
    float m_fTargetHeight = 0.0f;
    float m_fFarBand = 0.0f;
    float m_fNearBand = 0.0f;
    float m_fStiffness = 0.0f;
    float m_fDamping = 0.0f;
    float m_fSpeedLimit = 0.0f;
    std::uint8_t m_uMode = 0;

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Ref(m_pPath)
            .Value(m_fTargetHeight)
            .Value(m_fFarBand)
            .Value(m_fNearBand)
            .Value(m_fStiffness)
            .Value(m_fDamping)
            .Value(m_fSpeedLimit)
            .Value(m_uMode);
    }

    // The distance along the path nearest a point (a sampled spline's
    // projection), limited to the path; the position kept for other paths.
    float Project(const GfxVector3& a_rPoint) const;
    void StandAt(float a_fPosition);
};

// A point that approaches a goal at a speed that an acceleration changes,
// held at a limit.
struct KCameraMover
{
    GfxVector3 m_vGoal{};
    GfxVector3 m_vPosition{};
    float m_fLimit = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
};
// One step: nothing at the goal; otherwise the speed changes by the
// acceleration (held at the limit once it passes it in the acceleration's
// direction) and the position moves by speed x dt towards the goal, landing
// on it when closer.
void KCameraMoverStep(KCameraMover& a_rMover, float a_fDt);

// A camera steered by the player's camera actions (7, 8; class word 519):
// actions 0 and 1 move target and eye along z, 2 and 3 along x, 4 follows
// the followed node, 5 and 6 go to the zoom-in and zoom-out heights; the eye
// stands above the target at the current height, pitched. Record: zoom-out
// height, zoom-in height, follow speed, move speed, slow-down percent, pitch
// (degrees).
class CKCameraSpyTrack : public CKCamera
{
public:
    static constexpr int ClassId = 8;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Update(IKTime* a_pTime) override;

    float m_fZoomOutHeight = 0.0f;
    float m_fZoomInHeight = 0.0f;
    float m_fFollowSpeed = 0.0f;
    float m_fMoveSpeed = 0.0f;
    float m_fSlowDownPercent = 0.0f;
    float m_fPitch = 0.0f;
    float m_fTargetSlowDown = 0.0f;
    float m_fEyeSlowDown = 0.0f;
    float m_fHeightGoal = 0.0f;
    float m_fHeightRate = 0.0f;
    float m_fHeight = 0.0f;
    KCameraMover m_oTargetMover;
    KCameraMover m_oEyeMover;
    // Set when following starts; read by nothing else.
    float m_afFollowSpeeds[3] = {};
    GfxVector3 m_vPlannedNodePosition{};
    GfxVector3 m_vPlannedEyeGoal{};
    GfxVector3 m_vPlanDirection{};

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Value(m_fZoomOutHeight)
            .Value(m_fZoomInHeight)
            .Value(m_fFollowSpeed)
            .Value(m_fMoveSpeed)
            .Value(m_fSlowDownPercent)
            .Value(m_fPitch);
    }

    // The eye above a point at the current height, pitched.
    GfxVector3 Pitched(const GfxVector3& a_rPoint) const;
};
