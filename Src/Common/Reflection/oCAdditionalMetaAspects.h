#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/o3dAccessRecords.h"
#include "Common/Reflection/oIMetaAspect.h"

class oIMetaField;
class oIMetaMember;

// Where an aspect reads one value: a function of the target, else a
// reflected field of the target's instance (read through a variant, element
// index -1), else the constant. A field whose value is of another type, or
// a target without instance, gives the constant.
template<class T>
struct oTAspectSource
{
    using oFnRead = T (*)(const oS3dAccessTarget& a_rTarget);

    oFnRead m_pfnRead = nullptr;
    oIMetaField* m_pProperty = nullptr;
    T m_Constant{};

    T Read(const oS3dAccessTarget& a_rTarget) const;
};

// Where an aspect stores one value: a function of the target, else the field
// through its constraints (element index -1), with the target's handle word
// as the setter's last argument. Neither: nothing is stored.
template<class T>
struct oTAspectWriter
{
    using oFnWrite = void (*)(const oS3dAccessTarget& a_rTarget, const T& a_rValue);

    oFnWrite m_pfnWrite = nullptr;
    oIMetaField* m_pProperty = nullptr;

    void Write(const oS3dAccessTarget& a_rTarget, const T& a_rValue) const;
};

using oSAspectBoolSource = oTAspectSource<bool>;
using oSAspectFloatSource = oTAspectSource<float>;
using oSAspectVecSource = oTAspectSource<oCVec3>;
using oSAspectRotSource = oTAspectSource<oCQuaternion>;

// The common base of the aspects that present one editable value of a class
// as a gizmo. Attaching it to a class (SetOwner, through
// oCMetaClass::AddAspect) registers its adapters under it, each with a fresh
// automatic identifier; the class owns and destroys them.
class oIAdditionnalMetaAspect : public oIMetaAspect
{
public:
    oIAdditionnalMetaAspect();

    void SetOwner(oIMetaClass* a_pOwner) override;
    // The used members, by identifier.
    bool HandlesMember(std::uint32_t a_uMemberId) override;

    // The colour to draw in: the third colour (or the default) for the first
    // state flag, the second for the second flag, grey when disabled, else
    // the first colour (or the default). A colour counts only with its flag.
    oCColor GetStateColour(const oS3dAccessTarget& a_rTarget, const oS3dDrawState& a_rState) const;

    oSAspectBoolSource m_oEnabled;
    oCTVector<oIMetaMember*> m_vpUsedMembers;
    oCColor m_acColours[3];
    bool m_abColourSet[3] = {false, false, false};

protected:
    // Creates and registers the adapters on the owner (once).
    virtual void RegisterAdapters(oIMetaClass* a_pOwner) = 0;

private:
    bool m_bAdaptersRegistered = false;
};

// A position with a rotation: picked as the oriented box of its half
// extents, moved in its parent's frame and rotated. Named "PosRot".
class oCPosRotMetaAspect : public oIAdditionnalMetaAspect
{
public:
    oCPosRotMetaAspect();

    bool HandlesMember(std::uint32_t a_uMemberId) override;

    // Position writer and source to the position field, rotation writer and
    // source to the rotation field, half extents to the extents field (or
    // the constant); function parts cleared, constant position zero and
    // rotation identity; the parent sources stay.
    void BindToProperties(oIMetaField* a_pPosition, oIMetaField* a_pRotation, oIMetaField* a_pExtents);
    void BindToPropertiesFixedExtents(oIMetaField* a_pPosition, oIMetaField* a_pRotation, const oCVec3& a_v3Extents);

    // The box; false (not written) unless every half extent is positive.
    bool GetBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) const;
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) const;
    void Rotate(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Axis, float a_fAngle) const;
    void GetRotation(const oS3dAccessTarget& a_rTarget, oCQuaternion& a_rqOut) const;

    oTAspectWriter<oCVec3> m_oPositionWriter;
    oTAspectWriter<oCQuaternion> m_oRotationWriter;
    oSAspectVecSource m_oPosition;
    oSAspectRotSource m_oRotation;
    oSAspectVecSource m_oParentPosition;
    oSAspectRotSource m_oParentRotation;
    oSAspectVecSource m_oHalfExtents;

protected:
    void RegisterAdapters(oIMetaClass* a_pOwner) override;
};

// The arc an angle aspect presents, as the debug drawer draws it: the side
// is its first axis and the forward its second, so that the point at angle
// t is centre + side (radius sin t) + forward (radius cos t).
using oSAspectArc = oSDebugArc;

// An opening angle drawn as an arc about a direction, with a handle at each
// end (handle word 0 the start, else the end). Named "Angle".
class oCAngleMetaAspect : public oIAdditionnalMetaAspect
{
public:
    oCAngleMetaAspect();

    std::int32_t GetElementCount(std::int32_t a_iContext) override;
    bool HandlesMember(std::uint32_t a_uMemberId) override;

    // Takes the angle source; when it names a field the aspect takes the
    // field's name.
    void SetAngle(const oSAspectFloatSource& a_rSource);

    // A zero direction gives forward (0, 0, 1); a direction along the up
    // axis has no side of its own and takes (1, 0, 0).
    oSAspectArc GetArc(const oS3dAccessTarget& a_rTarget) const;
    oCVec3 GetHandlePoint(const oS3dAccessTarget& a_rTarget) const;
    std::int32_t Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer, const oS3dDrawState& a_rState) const;
    // The handle point +/- 0.1 (identity frame).
    void GetHandleBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) const;
    // The new opening angle through the angle field; without one nothing
    // moves.
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) const;

    oSAspectFloatSource m_oAngle;
    oSAspectFloatSource m_oRadius;
    oSAspectVecSource m_oDirection;
    oSAspectVecSource m_oCentre;

protected:
    void RegisterAdapters(oIMetaClass* a_pOwner) override;
};

// A radius drawn as a horizontal circle about the centre, with a handle on
// its +z side. Without a radius field the radius is 0 and nothing moves.
class oCRadiusMetaAspect : public oIAdditionnalMetaAspect
{
public:
    bool HandlesMember(std::uint32_t a_uMemberId) override;

    float GetRadius(const oS3dAccessTarget& a_rTarget) const;
    oCVec3 GetHandlePoint(const oS3dAccessTarget& a_rTarget) const;
    std::int32_t Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer, const oS3dDrawState& a_rState) const;
    void GetHandleBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) const;
    // The line through the segment (not only the segment) against the ring
    // of width 0.2 in the centre's horizontal plane.
    std::int32_t PickRing(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                          float& a_rfFraction) const;
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) const;

    oIMetaField* m_pRadiusProperty = nullptr;
    oSAspectVecSource m_oCentre;

protected:
    void RegisterAdapters(oIMetaClass* a_pOwner) override;
};
