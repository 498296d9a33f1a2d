/*
 * Presents a position with rotation, an opening angle and a radius, usually held in reflected
 * fields, as gizmos that can be picked and dragged in 3D. Attaching an aspect to a class leads
 * from SetOwner to RegisterAdapters, which hangs small adapters on that class; an adapter casts
 * its stored aspect back to the concrete type and forwards the call. The aspect then reads its
 * inputs through sources, computes the geometry and stores a changed value through a writer or
 * straight through the field's constraints. No value of the target is cached in the aspect, so one
 * aspect can serve many instances.
 */
#include "Common/Reflection/oCAdditionalMetaAspects.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oScalar.h"
#include "Common/Reflection/o3dAccessAdapters.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <algorithm>
#include <cmath>

template<class T>
T oTAspectSource<T>::Read(const oS3dAccessTarget& a_rTarget) const
{
    // A read function wins outright: the field and the constant are not consulted, whatever it
    // returns.
    if (m_pfnRead)
        return m_pfnRead(a_rTarget);
    if (m_pProperty && a_rTarget.m_pInstance)
    {
        oCVariant oValue;
        m_pProperty->GetValue(a_rTarget.m_pInstance, oValue, -1, 0);
        // The type must match exactly, with no conversion: an integer field read by a float source
        // yields the constant, not the converted number.
        if (oValue.HasValue() && oValue.GetType() == oGetValueMetaType<T>())
            return oValue.As<T>();
    }
    return m_Constant;
}

template<class T>
void oTAspectWriter<T>::Write(const oS3dAccessTarget& a_rTarget, const T& a_rValue) const
{
    // A write function replaces the field store completely, so the field's constraints are not
    // applied on this path.
    if (m_pfnWrite)
    {
        m_pfnWrite(a_rTarget, a_rValue);
        return;
    }
    if (!m_pProperty || !a_rTarget.m_pInstance)
        return;
    oCVariant oValue;
    oValue.SetCopyOf(a_rValue);
    // The handle word tells the setter which handle was dragged; it is unsigned in the target and
    // is cast to the setter's signed argument.
    m_pProperty->SetValueConstrained(a_rTarget.m_pInstance, oValue, -1, static_cast<std::int32_t>(a_rTarget.m_uHandle));
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A source or writer of a further type needs its own line; bool and float have
// a source but no writer.
template struct oTAspectSource<bool>;
template struct oTAspectSource<float>;
template struct oTAspectSource<oCVec3>;
template struct oTAspectSource<oCQuaternion>;
template struct oTAspectWriter<oCVec3>;
template struct oTAspectWriter<oCQuaternion>;

namespace
{
bool oAspectIsFieldId(const oIMetaField* a_pField, std::uint32_t a_uMemberId)
{
    // Accepts null so that callers can pass the field of an unbound source or writer without a
    // check.
    return a_pField && a_pField->GetId() == a_uMemberId;
}

// Stores a float through the field's constraints (index -1, last argument 0).
void oAspectStoreFloat(oIMetaField* a_pField, void* a_pInstance, float a_fValue)
{
    // A drag can produce NaN or infinity from degenerate geometry; such a result is dropped and
    // the field keeps its old value.
    if (!a_pField || !a_pInstance || !std::isfinite(a_fValue))
        return;
    oCVariant oValue;
    oValue.SetCopyOf(a_fValue);
    a_pField->SetValueConstrained(a_pInstance, oValue, -1, 0);
}

// Builds a cube of edge 0.2 about the handle. The handle's coordinates go into the box itself, so
// the transform stays the identity: a handle at (2, 0, 5) gives (1.9, -0.1, 4.9) to (2.1, 0.1,
// 5.1).
void oAspectHandleBox(const oCVec3& a_v3Handle, oSPickBox& a_rBox)
{
    a_rBox.m_m4Transform.SetIdentity();
    const oCVec3 v3Half(0.1f, 0.1f, 0.1f);
    a_rBox.m_b3Box.m_v3Min = a_v3Handle - v3Half;
    a_rBox.m_b3Box.m_v3Max = a_v3Handle + v3Half;
}

// An arrow whose head lines have the given length, drawn with plain lines.
void oAspectDrawArrowLines(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHead,
                    const oCColor& a_cColor)
{
    a_rDrawer.DrawLine(a_v3From, a_v3To, a_cColor, 1.0f);
    oCVec3 v3Back = a_v3From - a_v3To;
    const float fLength = v3Back.Length();
    // Written as a negated test so that a NaN length also stops here. A zero length has no
    // direction, and the division below would fail on it.
    if (!(fLength > 0.0f))
        return;
    v3Back = v3Back * (1.0f / fLength);
    // The head opens in the horizontal plane, or about x for a vertical arrow.
    oCVec3 v3Side = oCVec3::Cross(v3Back, oCVec3(0.0f, 1.0f, 0.0f));
    if (!v3Side.Normalize())
        v3Side = oCVec3(1.0f, 0.0f, 0.0f);
    // The head length is measured along the shaft. With 0.3 both head lines start at the tip and
    // end 0.3 behind it, 0.15 to either side.
    const oCVec3 v3Base = a_v3To + v3Back * a_fHead;
    a_rDrawer.DrawLine(a_v3To, v3Base + v3Side * (a_fHead * 0.5f), a_cColor, 1.0f);
    a_rDrawer.DrawLine(a_v3To, v3Base - v3Side * (a_fHead * 0.5f), a_cColor, 1.0f);
}

// --- Adapters ---------------------------------------------------------------

class _oCPosRotMetaAspectPick3dAdapter final : public oIPick3dAdapterImpl
{
public:
    bool GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) override
    {
        // Passes on false when the half extents leave no box, in which case a_rBox keeps its
        // former content.
        return Aspect()->GetBox(a_rTarget, a_rBox);
    }
    std::int32_t PickSegment(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                             float& a_rfFraction) override
    {
        oSPickBox oBox;
        // Without a box there is nothing to hit, and a_rfFraction is left as the caller set it.
        if (!Aspect()->GetBox(a_rTarget, oBox))
            return Miss;
        return PickSegmentInBox(oBox, a_v3Start, a_v3End, a_rfFraction);
    }

private:
    // The cast is unchecked. It holds because RegisterAdapters passes its own aspect along with
    // the adapter; attaching this adapter to another kind of aspect would be undefined behaviour.
    const oCPosRotMetaAspect* Aspect() const { return static_cast<const oCPosRotMetaAspect*>(m_pAspect); }
};

class _oCPosRotMetaAspectMove3dAdapter final : public oIMove3dAdapterImpl
{
public:
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) override
    {
        static_cast<const oCPosRotMetaAspect*>(m_pAspect)->Move(a_rTarget, a_v3Delta);
    }
};

class _oCPosRotMetaAspectRotate3dAdapter final : public oIRotate3dAdapterImpl
{
public:
    // The unnamed pointer argument is ignored; the target, axis and angle are enough for the
    // aspect.
    void Rotate(const oS3dAccessTarget& a_rTarget, void*, const oCVec3& a_v3Axis, float a_fAngle) override
    {
        static_cast<const oCPosRotMetaAspect*>(m_pAspect)->Rotate(a_rTarget, a_v3Axis, a_fAngle);
    }
    void GetRotation(const oS3dAccessTarget& a_rTarget, oCQuaternion& a_rqOut) override
    {
        static_cast<const oCPosRotMetaAspect*>(m_pAspect)->GetRotation(a_rTarget, a_rqOut);
    }
};

template<class A>
class _oTHandleDraw3dAdapter final : public oIDraw3dAdapterImpl
{
public:
    std::int32_t Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                      const oS3dDrawState& a_rState) override
    {
        // One template serves both the angle and the radius aspect, as their Draw methods share a
        // signature. Each instantiation casts to its own A, so A must be the class that registers
        // it.
        return static_cast<const A*>(m_pAspect)->Draw(a_rTarget, a_rDrawer, a_rState);
    }
};

class _oCAngleMetaAspectPick3dAdapter final : public oIPick3dAdapterImpl
{
public:
    bool GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) override
    {
        // A handle box exists even for a zero radius or angle, so this reports true without a
        // condition.
        static_cast<const oCAngleMetaAspect*>(m_pAspect)->GetHandleBox(a_rTarget, a_rBox);
        return true;
    }
    std::int32_t PickSegment(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                             float& a_rfFraction) override
    {
        oSPickBox oBox;
        GetPickBox(a_rTarget, oBox);
        return PickSegmentInBox(oBox, a_v3Start, a_v3End, a_rfFraction);
    }
};

class _oCAngleMetaAspectMove3dAdapter final : public oIMove3dAdapterImpl
{
public:
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) override
    {
        static_cast<const oCAngleMetaAspect*>(m_pAspect)->Move(a_rTarget, a_v3Delta);
    }
    // Height is locked because the aspect's Move derives the angle from x and z alone; a vertical
    // drag would have no effect on it.
    oSAxisMask GetAllowedAxes(const oS3dAccessTarget&) override { return oSAxisMask{true, false, true}; }
};

class _oCRadiusMetaAspectPick3dAdapter final : public oIPick3dAdapterImpl
{
public:
    bool GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) override
    {
        static_cast<const oCRadiusMetaAspect*>(m_pAspect)->GetHandleBox(a_rTarget, a_rBox);
        return true;
    }
    std::int32_t PickSegment(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                             float& a_rfFraction) override
    {
        // The whole ring can be grabbed, not just the handle, so this does not go through the box
        // that GetPickBox reports.
        return static_cast<const oCRadiusMetaAspect*>(m_pAspect)->PickRing(a_rTarget, a_v3Start, a_v3End, a_rfFraction);
    }
};

class _oCRadiusMetaAspectMove3dAdapter final : public oIMove3dAdapterImpl
{
public:
    void Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) override
    {
        static_cast<const oCRadiusMetaAspect*>(m_pAspect)->Move(a_rTarget, a_v3Delta);
    }
    // The handle sits on the +z side of the centre, so a drag along z is what lengthens or
    // shortens the radius.
    oSAxisMask GetAllowedAxes(const oS3dAccessTarget&) override { return oSAxisMask{false, false, true}; }
};

template<class A>
void oAspectAddAdapter(oCMetaClass* a_pClass, oIMetaAspect* a_pAspect, const char* a_szName)
{
    // The new adapter is handed to the class together with the aspect it serves; this function
    // keeps no pointer to it.
    a_pClass->AddAdapter(oMetaNew<A>(), a_pAspect, oNextAutoMemberId(), oSStringRef(a_szName));
}
} // namespace

// --- Common base ------------------------------------------------------------

oIAdditionnalMetaAspect::oIAdditionnalMetaAspect()
{
    // A bool source starts with the constant false, which would draw an aspect without a bound
    // source in the disabled grey.
    m_oEnabled.m_Constant = true;
}

void oIAdditionnalMetaAspect::SetOwner(oIMetaClass* a_pOwner)
{
    oIMetaAspect::SetOwner(a_pOwner);
    // A null owner leaves the flag clear, so a real owner set later still gets the adapters.
    if (!a_pOwner || m_bAdaptersRegistered)
        return;
    // Set before the call, so that a nested SetOwner during registration cannot add the adapters
    // twice.
    m_bAdaptersRegistered = true;
    RegisterAdapters(a_pOwner);
}

bool oIAdditionnalMetaAspect::HandlesMember(std::uint32_t a_uMemberId)
{
    // The list may hold null entries, which are skipped.
    for (oIMetaMember* pMember : m_vpUsedMembers)
        if (pMember && pMember->GetId() == a_uMemberId)
            return true;
    return false;
}

oCColor oIAdditionnalMetaAspect::GetStateColour(const oS3dAccessTarget& a_rTarget, const oS3dDrawState& a_rState) const
{
    // The order of the tests is the priority: the first flag beats the second, and both beat the
    // disabled grey. A disabled aspect with a state flag therefore still shows that flag's colour.
    if (a_rState.m_bFirst)
        return m_abColourSet[2] ? m_acColours[2] : a_rState.m_cDefault;
    if (a_rState.m_bSecond)
        return m_abColourSet[1] ? m_acColours[1] : a_rState.m_cDefault;
    if (!m_oEnabled.Read(a_rTarget))
        return oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    return m_abColourSet[0] ? m_acColours[0] : a_rState.m_cDefault;
}

// --- Position and rotation --------------------------------------------------

oCPosRotMetaAspect::oCPosRotMetaAspect()
{
    SetName("PosRot");
}

bool oCPosRotMetaAspect::HandlesMember(std::uint32_t a_uMemberId)
{
    // Writers and sources are compared separately because they are public and can be bound to
    // different fields. The fields of the parent sources are not claimed here; they count only if
    // listed among the used members.
    return oIAdditionnalMetaAspect::HandlesMember(a_uMemberId) || oAspectIsFieldId(m_oPositionWriter.m_pProperty, a_uMemberId) ||
           oAspectIsFieldId(m_oRotationWriter.m_pProperty, a_uMemberId) || oAspectIsFieldId(m_oPosition.m_pProperty, a_uMemberId) ||
           oAspectIsFieldId(m_oRotation.m_pProperty, a_uMemberId) || oAspectIsFieldId(m_oHalfExtents.m_pProperty, a_uMemberId);
}

void oCPosRotMetaAspect::BindToProperties(oIMetaField* a_pPosition, oIMetaField* a_pRotation, oIMetaField* a_pExtents)
{
    // Sets a zero constant behind the extents field. If that field is null or does not hold an
    // oCVec3, the zero is read, GetBox returns false and the aspect cannot be picked.
    BindToPropertiesFixedExtents(a_pPosition, a_pRotation, oCVec3(0.0f, 0.0f, 0.0f));
    m_oHalfExtents.m_pProperty = a_pExtents;
}

void oCPosRotMetaAspect::BindToPropertiesFixedExtents(oIMetaField* a_pPosition, oIMetaField* a_pRotation,
                                                      const oCVec3& a_v3Extents)
{
    // Whole records are assigned, not just the field pointers, because a function left over from
    // an earlier binding would take precedence over the new field.
    m_oPositionWriter = {nullptr, a_pPosition};
    m_oRotationWriter = {nullptr, a_pRotation};
    m_oPosition = {nullptr, a_pPosition, oCVec3(0.0f, 0.0f, 0.0f)};
    m_oRotation = {nullptr, a_pRotation, oCQuaternion()};
    m_oHalfExtents = {nullptr, nullptr, a_v3Extents};
}

bool oCPosRotMetaAspect::GetBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) const
{
    const oCVec3 v3Half = m_oHalfExtents.Read(a_rTarget);
    // The negated form also rejects NaN extents.
    if (!(v3Half.m_fX > 0.0f && v3Half.m_fY > 0.0f && v3Half.m_fZ > 0.0f))
        return false;
    oCMatrix4 m4Local;
    m4Local.SetRotationTranslation(m_oPosition.Read(a_rTarget), m_oRotation.Read(a_rTarget));
    oCMatrix4 m4Parent;
    m4Parent.SetRotationTranslation(m_oParentPosition.Read(a_rTarget), m_oParentRotation.Read(a_rTarget));
    // Local first, then the parent.
    a_rBox.m_m4Transform.Multiply(m4Parent, m4Local);
    // The box is symmetric about the origin of the local frame; position and rotation are carried
    // by the transform alone.
    a_rBox.m_b3Box.m_v3Min = oCVec3(-v3Half.m_fX, -v3Half.m_fY, -v3Half.m_fZ);
    a_rBox.m_b3Box.m_v3Max = v3Half;
    return true;
}

void oCPosRotMetaAspect::Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) const
{
    // The world delta taken into the parent's frame (the parent rotation's
    // inverse applied to it).
    const oCQuaternion qParent = m_oParentRotation.Read(a_rTarget);
    // Negating the vector part gives the conjugate, which equals the inverse only for a unit
    // quaternion, so the parent rotation must be normalised. For a parent turned 90 degrees about
    // y, (0, 0.707, 0, 0.707), a delta of (1, 0, 0) makes v3T (0, 0, 1.414) and the local delta
    // (0, 0, 1).
    const oCVec3 v3Q(-qParent.m_fX, -qParent.m_fY, -qParent.m_fZ);
    const oCVec3 v3T = oCVec3::Cross(v3Q, a_v3Delta) * 2.0f;
    const oCVec3 v3Local = a_v3Delta + v3T * qParent.m_fW + oCVec3::Cross(v3Q, v3T);
    // The parent's position plays no part, since a delta is a difference of points and does not
    // change under translation.
    m_oPositionWriter.Write(a_rTarget, m_oPosition.Read(a_rTarget) + v3Local);
}

void oCPosRotMetaAspect::Rotate(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Axis, float a_fAngle) const
{
    // Builds the turn as a quaternion from the half angle and multiplies it onto the left of the
    // current rotation. The axis must have unit length or the result is no longer a unit
    // quaternion. From the identity, 90 degrees about y gives sine and cosine 0.707 and stores (0,
    // 0.707, 0, 0.707).
    const float fSin = std::sin(a_fAngle * 0.5f);
    const oCVec3 v3R = a_v3Axis * fSin;
    const float fRW = std::cos(a_fAngle * 0.5f);
    const oCQuaternion qL = m_oRotation.Read(a_rTarget);
    const oCVec3 v3L(qL.m_fX, qL.m_fY, qL.m_fZ);
    const float fW = fRW * qL.m_fW - oCVec3::Dot(v3R, v3L);
    const oCVec3 v3XYZ = v3L * fRW + v3R * qL.m_fW + oCVec3::Cross(v3R, v3L);
    m_oRotationWriter.Write(a_rTarget, oCQuaternion(v3XYZ.m_fX, v3XYZ.m_fY, v3XYZ.m_fZ, fW));
}

void oCPosRotMetaAspect::GetRotation(const oS3dAccessTarget& a_rTarget, oCQuaternion& a_rqOut) const
{
    // With an identity parent, (0, 0, 0, 1), the terms in v3P vanish and the local rotation comes
    // out unchanged.
    const oCQuaternion qL = m_oRotation.Read(a_rTarget);
    const oCQuaternion qP = m_oParentRotation.Read(a_rTarget);
    const oCVec3 v3L(qL.m_fX, qL.m_fY, qL.m_fZ);
    const oCVec3 v3P(qP.m_fX, qP.m_fY, qP.m_fZ);
    const float fW = qL.m_fW * qP.m_fW - oCVec3::Dot(v3L, v3P);
    const oCVec3 v3XYZ = v3P * qL.m_fW + v3L * qP.m_fW + oCVec3::Cross(v3L, v3P);
    a_rqOut = oCQuaternion(v3XYZ.m_fX, v3XYZ.m_fY, v3XYZ.m_fZ, fW);
}

void oCPosRotMetaAspect::RegisterAdapters(oIMetaClass* a_pOwner)
{
    // AddAdapter is called on oCMetaClass, so an owner of another kind, such as an
    // oCEnumMetaClass, gets no adapters.
    oCMetaClass* pClass = dynamic_cast<oCMetaClass*>(a_pOwner);
    if (!pClass)
        return;
    oAspectAddAdapter<_oCPosRotMetaAspectPick3dAdapter>(pClass, this, "PosRotPick3d");
    oAspectAddAdapter<_oCPosRotMetaAspectMove3dAdapter>(pClass, this, "PosRotMove3d");
    oAspectAddAdapter<_oCPosRotMetaAspectRotate3dAdapter>(pClass, this, "PosRotRotate3d");
}

// --- Angle ------------------------------------------------------------------

oCAngleMetaAspect::oCAngleMetaAspect()
{
    SetName("Angle");
}

std::int32_t oCAngleMetaAspect::GetElementCount(std::int32_t)
{
    return 2;
}

bool oCAngleMetaAspect::HandlesMember(std::uint32_t a_uMemberId)
{
    // Beyond the used members only the angle field is recognised. Fields behind the radius,
    // direction or centre must be listed in m_vpUsedMembers to be reported.
    return oIAdditionnalMetaAspect::HandlesMember(a_uMemberId) || oAspectIsFieldId(m_oAngle.m_pProperty, a_uMemberId);
}

void oCAngleMetaAspect::SetAngle(const oSAspectFloatSource& a_rSource)
{
    m_oAngle = a_rSource;
    // A source without a field leaves the name as it was, including one taken from an earlier
    // field.
    if (m_oAngle.m_pProperty)
        SetName(oSStringRef(m_oAngle.m_pProperty->GetNameText()));
}

oSAspectArc oCAngleMetaAspect::GetArc(const oS3dAccessTarget& a_rTarget) const
{
    oSAspectArc oArc;
    const oCVec3 v3Direction = m_oDirection.Read(a_rTarget);
    const float fLengthSq = v3Direction.SquaredLength();
    // The limit is on the squared length, so directions shorter than about 0.0017 count as zero
    // and are not normalised.
    if (fLengthSq > 3e-6f)
    {
        oArc.m_v3SecondAxis = v3Direction * (1.0f / std::sqrt(fLengthSq));
        // Up crossed with forward gives the side: forward (0, 0, 1) yields (1, 0, 0), the same
        // pair of axes as the fallback below.
        oArc.m_v3FirstAxis = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), oArc.m_v3SecondAxis);
        // Along the up axis the cross product vanishes: take x as the side.
        if (!oArc.m_v3FirstAxis.Normalize())
            oArc.m_v3FirstAxis = oCVec3(1.0f, 0.0f, 0.0f);
    }
    else
    {
        oArc.m_v3SecondAxis = oCVec3(0.0f, 0.0f, 1.0f);
        oArc.m_v3FirstAxis = oCVec3(1.0f, 0.0f, 0.0f);
    }
    const float fAngle = m_oAngle.Read(a_rTarget);
    // The opening is split evenly about the direction: an angle of 1.0 runs from -0.5 to 0.5. Move
    // relies on this when it doubles.
    oArc.m_fStartAngle = -fAngle * 0.5f;
    oArc.m_fEndAngle = fAngle * 0.5f;
    oArc.m_fRadius = m_oRadius.Read(a_rTarget);
    oArc.m_v3Centre = m_oCentre.Read(a_rTarget);
    return oArc;
}

oCVec3 oCAngleMetaAspect::GetHandlePoint(const oS3dAccessTarget& a_rTarget) const
{
    const oSAspectArc oArc = GetArc(a_rTarget);
    // With centre 0, forward +z, radius 2 and an opening of 1.571, handle 0 has angle -0.785 and
    // lies at (-1.414, 0, 1.414).
    const float fTheta = a_rTarget.m_uHandle == 0 ? oArc.m_fStartAngle : oArc.m_fEndAngle;
    return oArc.m_v3Centre + oArc.m_v3FirstAxis * (oArc.m_fRadius * std::sin(fTheta)) +
           oArc.m_v3SecondAxis * (oArc.m_fRadius * std::cos(fTheta));
}

std::int32_t oCAngleMetaAspect::Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                                     const oS3dDrawState& a_rState) const
{
    return a_rDrawer.DrawArcShape(GetArc(a_rTarget), GetStateColour(a_rTarget, a_rState));
}

void oCAngleMetaAspect::GetHandleBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) const
{
    oAspectHandleBox(GetHandlePoint(a_rTarget), a_rBox);
}

void oCAngleMetaAspect::Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) const
{
    if (!m_oAngle.m_pProperty)
        return;
    const oSAspectArc oArc = GetArc(a_rTarget);
    // The dragged handle is taken relative to the centre, and its heading and that of the
    // direction are both measured from +z towards x, so they can be compared.
    const oCVec3 v3 = GetHandlePoint(a_rTarget) + a_v3Delta - oArc.m_v3Centre;
    const float fForward = std::atan2(oArc.m_v3SecondAxis.m_fX, oArc.m_v3SecondAxis.m_fZ);
    const float fHandle = std::atan2(v3.m_fX, v3.m_fZ);
    // The handle marks half the opening, hence the factor 2: with forward +z, an end handle
    // dragged to (1, 0, 1) from the centre is 0.785 off, for an opening of 1.571. Both ends follow
    // from the one angle, so dragging one moves the other too.
    oAspectStoreFloat(m_oAngle.m_pProperty, a_rTarget.m_pInstance, 2.0f * oAngleDifference(fForward, fHandle));
}

void oCAngleMetaAspect::RegisterAdapters(oIMetaClass* a_pOwner)
{
    oCMetaClass* pClass = dynamic_cast<oCMetaClass*>(a_pOwner);
    if (!pClass)
        return;
    oAspectAddAdapter<_oTHandleDraw3dAdapter<oCAngleMetaAspect>>(pClass, this, "RadiusDraw3d");
    oAspectAddAdapter<_oCAngleMetaAspectPick3dAdapter>(pClass, this, "RadiusPick3d");
    oAspectAddAdapter<_oCAngleMetaAspectMove3dAdapter>(pClass, this, "RadiusMove3d");
}

// --- Radius -----------------------------------------------------------------

bool oCRadiusMetaAspect::HandlesMember(std::uint32_t a_uMemberId)
{
    return oIAdditionnalMetaAspect::HandlesMember(a_uMemberId) || oAspectIsFieldId(m_pRadiusProperty, a_uMemberId);
}

float oCRadiusMetaAspect::GetRadius(const oS3dAccessTarget& a_rTarget) const
{
    // A temporary source reuses the null and type checks of Read, with 0 as the fallback.
    const oSAspectFloatSource oSource{nullptr, m_pRadiusProperty, 0.0f};
    return oSource.Read(a_rTarget);
}

oCVec3 oCRadiusMetaAspect::GetHandlePoint(const oS3dAccessTarget& a_rTarget) const
{
    return m_oCentre.Read(a_rTarget) + oCVec3(0.0f, 0.0f, GetRadius(a_rTarget));
}

std::int32_t oCRadiusMetaAspect::Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                                      const oS3dDrawState& a_rState) const
{
    const oCColor cColour = GetStateColour(a_rTarget, a_rState);
    const float fRadius = GetRadius(a_rTarget);
    const oCVec3 v3Centre = m_oCentre.Read(a_rTarget);
    const oCVec3 v3Handle = v3Centre + oCVec3(0.0f, 0.0f, fRadius);
    a_rDrawer.DrawCircleAbout(v3Centre, fRadius, oCVec3(0.0f, 1.0f, 0.0f), cColour);
    // The head grows with the circle up to a cap: radius 1 gives 0.25, radius 4 gives 0.3.
    const float fHead = std::min(fRadius * 0.25f, 0.3f);
    oAspectDrawArrowLines(a_rDrawer, v3Centre, v3Handle, fHead, cColour);
    // The second arrow runs back along the same line, which puts a head at both ends.
    oAspectDrawArrowLines(a_rDrawer, v3Handle, v3Centre, fHead, cColour);
    return 0;
}

void oCRadiusMetaAspect::GetHandleBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) const
{
    oAspectHandleBox(GetHandlePoint(a_rTarget), a_rBox);
}

std::int32_t oCRadiusMetaAspect::PickRing(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start,
                                          const oCVec3& a_v3End, float& a_rfFraction) const
{
    const oCVec3 v3Centre = m_oCentre.Read(a_rTarget);
    const float fH0 = a_v3Start.m_fY;
    const float fH1 = a_v3End.m_fY;
    // A segment of nearly constant height has no usable crossing with the plane, and the division
    // below would blow up; NaN heights fail the test as well.
    if (!(std::fabs(fH1 - fH0) >= 1e-6f))
        return oIPick3dAccess::Miss;
    // Linear interpolation in height: from y 10 to y 0 with the centre at y 2, fT is 0.8.
    const float fT = (v3Centre.m_fY - fH0) / (fH1 - fH0);
    const oCVec3 v3P = a_v3Start * (1.0f - fT) + a_v3End * fT;
    const float fDistSq = (v3P - v3Centre).SquaredLength();
    const float fRadius = GetRadius(a_rTarget);
    const float fInner = fRadius - 0.1f;
    const float fOuter = fRadius + 0.1f;
    // Squared distances save a square root. For radius 2 the accepted range is 3.61 to 4.41. The
    // fraction is written only on a hit.
    if (fInner * fInner <= fDistSq && fDistSq <= fOuter * fOuter)
    {
        a_rfFraction = fT;
        return oIPick3dAccess::Hit;
    }
    return oIPick3dAccess::Miss;
}

void oCRadiusMetaAspect::Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta) const
{
    if (!m_pRadiusProperty)
        return;
    const oCVec3 v3Handle = GetHandlePoint(a_rTarget) + a_v3Delta;
    // A distance cannot be negative: with radius 2, a drag of -3 along z puts the handle at -1 and
    // stores 1.
    oAspectStoreFloat(m_pRadiusProperty, a_rTarget.m_pInstance, oCVec3::Distance(m_oCentre.Read(a_rTarget), v3Handle));
}

void oCRadiusMetaAspect::RegisterAdapters(oIMetaClass* a_pOwner)
{
    oCMetaClass* pClass = dynamic_cast<oCMetaClass*>(a_pOwner);
    if (!pClass)
        return;
    oAspectAddAdapter<_oTHandleDraw3dAdapter<oCRadiusMetaAspect>>(pClass, this, "RadiusDraw3d");
    oAspectAddAdapter<_oCRadiusMetaAspectPick3dAdapter>(pClass, this, "RadiusPick3d");
    oAspectAddAdapter<_oCRadiusMetaAspectMove3dAdapter>(pClass, this, "RadiusMove3d");
}
