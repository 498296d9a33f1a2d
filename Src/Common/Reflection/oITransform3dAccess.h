#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/o3dAccessRecords.h"
#include "Common/Reflection/oIAccess.h"

class oIMetaField;

// The gizmo accesses that change a value in the 3D view: the world axes they
// may work along (all three by default).
class oITransform3dAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oITransform3dAccess);

public:
    oMETA_CLASS_VIRTUALS()

    virtual oSAxisMask GetAllowedAxes(const oS3dAccessTarget& a_rTarget);
};

// Moves a value by a world-space displacement. BeginEdit and EndEdit frame a
// drag (nothing by default).
class oIMove3dAccess : public oITransform3dAccess
{
    oMETA_CLASS_DECLARE(oIMove3dAccess);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    virtual void BeginEdit(const oS3dAccessTarget& a_rTarget);
    virtual void EndEdit(const oS3dAccessTarget& a_rTarget);
    virtual void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) = 0;
};

// Rotates a value by an angle in radians about a unit axis. The reference
// word is the front end's; no access of the engine reads it.
class oIRotate3dAccess : public oITransform3dAccess
{
    oMETA_CLASS_DECLARE(oIRotate3dAccess);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    virtual void BeginEdit(const oS3dAccessTarget& a_rTarget);
    virtual void EndEdit(const oS3dAccessTarget& a_rTarget);
    virtual void Rotate(const oS3dAccessTarget& a_rTarget, void* a_pReference, const oCVec3& a_v3Axis,
                        float a_fAngle) = 0;
    // Called by the front end with a value of its own; nothing by default.
    virtual void RotateHook(const oS3dAccessTarget& a_rTarget, void* a_pValue);
    // The value's world rotation; identity by default.
    virtual void GetRotation(const oS3dAccessTarget& a_rTarget, oCQuaternion& a_rqOut);
    // The two axes a rotation gizmo shows; (1, 0, 0) and (0, 1, 0) by default.
    virtual void GetRotationAxes(const oS3dAccessTarget& a_rTarget, oCVec3& a_rv3First, oCVec3& a_rv3Second);
};

// Scales a value. No class of the engine scales through it; a class that
// exposes scaling implements Scale and ScaleAxis.
class oIScale3dAccess : public oITransform3dAccess
{
    oMETA_CLASS_DECLARE(oIScale3dAccess);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    virtual void BeginEdit(const oS3dAccessTarget& a_rTarget);
    virtual void EndEdit(const oS3dAccessTarget& a_rTarget);
    virtual void Scale(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Factors) = 0;
    virtual bool IsScaleUniform(const oS3dAccessTarget& a_rTarget);
    virtual void ScaleAxis(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Axis, float a_fFactor) = 0;
};

// A move access that calls a function (null after construction: nothing
// moves).
class oCFuncMove3dAccess : public oIMove3dAccess
{
    oMETA_CLASS_DECLARE(oCFuncMove3dAccess);

public:
    using oFnMove = void (*)(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta);

    oMETA_CLASS_VIRTUALS()

    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) override;

    oFnMove m_pfnMove = nullptr;
};

// A move access over a reflected oCVec3 field of the target's instance: the
// sum of the field and the delta is stored through the field's constraints,
// which may refuse it (the value then stays).
class oCFieldMove3dAccess : public oIMove3dAccess
{
    oMETA_CLASS_DECLARE(oCFieldMove3dAccess);

public:
    oMETA_CLASS_VIRTUALS()

    // The field holding the oCVec3; a field of another type, or none, moves
    // nothing.
    virtual oIMetaField* GetField() = 0;
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) override;
};
