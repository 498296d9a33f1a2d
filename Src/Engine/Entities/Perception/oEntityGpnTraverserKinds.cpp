/*
 * Turns the values of settings objects into parameters for the engine's GPN traversers, and draws
 * the same areas for debugging. A settings object keeps its values in pickers addressed by index,
 * stores them in index order and creates a traverser bound to an entity, the common settings and
 * itself. Prepare reads the origin transform, passes it to PrepareCommon and writes the current
 * values into m_pEngine; it returns false only for a box whose facing gives no usable frame.
 * DebugDraw starts from the same transform and values but shifts the picture by the caller's
 * offset. Storage, Prepare and DebugDraw all have to agree on what a picker index means.
 */
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCEntityGpnTraverserCommonSettings.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnAroundPositionTraverserSettings,
                            oCEntityGpnAroundPositionTraverserSettings::ClassId, oIEntityGpnTraverserSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnInConeTraverserSettings, oCEntityGpnInConeTraverserSettings::ClassId,
                            oIEntityGpnTraverserSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnInLineTraverserSettings, oCEntityGpnInLineTraverserSettings::ClassId,
                            oIEntityGpnTraverserSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnInBoxTraverserSettings, oCEntityGpnInBoxTraverserSettings::ClassId,
                            oIEntityGpnTraverserSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnClosestTraverserSettings, oCEntityGpnClosestTraverserSettings::ClassId,
                            oIEntityGpnTraverserSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnBestFacingTraverserSettings, oCEntityGpnBestFacingTraverserSettings::ClassId,
                            oIEntityGpnTraverserSettings, oEMetaRoute::Virtual)

namespace
{
// The path by which each kind gets its category, label and version, so the kinds stay grouped
// together. The major version is fixed at 1; a kind changes only its minor one.
void RegisterKind(oCMetaClass* a_pClass, const char* a_pLabel, std::uint16_t a_uMinor)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef(a_pLabel));
    a_pClass->SetVersion(1, a_uMinor);
}

bool SerializePickers(oISerializer& a_rSerializer, oIEntityGpnTraverserSettings& a_rSettings)
{
    // The index order is the stored order, with no names or tags written here. Reordering what
    // GetKindPicker returns would load existing data into the wrong pickers. The first failure
    // ends the loop, leaving the later pickers as they were.
    for (std::uint32_t i = 0; i < a_rSettings.GetKindPickerCount(); ++i)
        if (!a_rSerializer.SerializeObject(&a_rSettings.GetKindPicker(i), nullptr))
            return false;
    return true;
}

void SetFloatDefault(oCEntityCpntValuePicker& a_rPicker, float a_fValue) { a_rPicker.m_oDefaultValue.SetFloat(a_fValue); }

// The horizontal plane's normal, in which circles and arcs are drawn.
const oCVec3 s_v3Up(0.0f, 1.0f, 0.0f);
// Marks the inner limit of the ring and the cone, whatever colour the caller passes for the outer
// one.
const oCColor s_cInner(1.0f, 0.0f, 0.0f, 1.0f);
} // namespace

// --- Around Position -----------------------------------------------------------

void oCEntityGpnAroundPositionTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind(a_pClass, "Gpn Around Position Traverser", VersionMinor);
}

oCEntityGpnAroundPositionTraverserSettings::oCEntityGpnAroundPositionTraverserSettings()
{
    // With both radii at 0 the area is just the position, so the maximum has to be set before the
    // query reaches out from it.
    SetFloatDefault(m_oMinRadius, 0.0f);
    SetFloatDefault(m_oMaxRadius, 0.0f);
}

bool oCEntityGpnAroundPositionTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    // The base part comes first in the stream, and a failure there skips the pickers. No facing
    // data follows, as this kind uses none.
    return oIEntityGpnTraverserSettings::Serialize(a_rSerializer) && SerializePickers(a_rSerializer, *this);
}

bool oCEntityGpnAroundPositionTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The alias is tried first; a name it doesn't match goes on to the base class, which may know
    // others.
    return oSClassAlias{"oCGpnDetectorAroundPositionTraverserSettings",
                        "oCEntityGpnAroundPositionTraverserSettings"}.Match(a_rContext) ||
           oIEntityGpnTraverserSettings::FixupClassName(a_rContext);
}

oIEntityGpnTraverser* oCEntityGpnAroundPositionTraverserSettings::CreateTraverser(
    oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon) const
{
    auto* p = new oCEntityGpnAroundPositionTraverser();
    // The traverser gets the settings object itself, not a set of values, so later changes to the
    // pickers can reach the next Prepare. The caller receives a newly allocated object.
    p->Bind(a_pEntity, a_pCommon, this);
    return p;
}

oCEntityCpntValuePicker& oCEntityGpnAroundPositionTraverserSettings::GetKindPicker(std::uint32_t a_uIndex)
{
    // There is no range check: any index other than 0 gives the maximum radius.
    return a_uIndex == 0 ? m_oMinRadius : m_oMaxRadius;
}

bool oCEntityGpnAroundPositionTraverser::Prepare()
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    PrepareCommon(m4);
    // The cast is unchecked and relies on this kind's m_pEngine being the around-position
    // traverser. The same holds for the cast in each Prepare below.
    auto& r = static_cast<oCGpnAroundPosTraverser&>(*m_pEngine);
    // Above 0 this also selects the engine's ring test, which refuses nodes without a position; at
    // 0 the plain disc test runs.
    r.m_fMinRadius = GetKindValue(0);
    r.m_fMaxRadius = GetKindValue(1);
    return true;
}

void oCEntityGpnAroundPositionTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor,
                                                   float a_fOffsetX, float a_fOffsetY, float a_fOffsetZ)
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    const oCVec3 v3Centre = m4.GetTranslation() + oCVec3(a_fOffsetX, a_fOffsetY, a_fOffsetZ);
    // A minimum of 0 leaves no hole in the area, so there is no inner circle to show.
    if (GetKindValue(0) > 0.0f)
        a_rDrawer.DrawCircleAbout(v3Centre, GetKindValue(0), s_v3Up, s_cInner);
    a_rDrawer.DrawCircleAbout(v3Centre, GetKindValue(1), s_v3Up, DrawColour(a_cColor));
}

// --- In Cone -------------------------------------------------------------------

void oCEntityGpnInConeTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind(a_pClass, "Gpn In Cone Traverser", VersionMinor);
}

oCEntityGpnInConeTraverserSettings::oCEntityGpnInConeTraverserSettings()
{
    SetFloatDefault(m_oMinDistance, 0.0f);
    SetFloatDefault(m_oMaxDistance, 0.0f);
    SetFloatDefault(m_oAngle, 0.0f);
}

bool oCEntityGpnInConeTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain is the stream order: base, pickers, then the legacy facing. It stops at the first
    // part that fails, so the parts can't be swapped without changing the stored layout.
    return oIEntityGpnTraverserSettings::Serialize(a_rSerializer) && SerializePickers(a_rSerializer, *this) &&
           SerializeLegacyFacing(a_rSerializer, ClassId);
}

bool oCEntityGpnInConeTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorInConeTraverserSettings",
                        "oCEntityGpnInConeTraverserSettings"}.Match(a_rContext) ||
           oIEntityGpnTraverserSettings::FixupClassName(a_rContext);
}

oIEntityGpnTraverser* oCEntityGpnInConeTraverserSettings::CreateTraverser(
    oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon) const
{
    auto* p = new oCEntityGpnInConeTraverser();
    p->Bind(a_pEntity, a_pCommon, this);
    return p;
}

oCEntityCpntValuePicker& oCEntityGpnInConeTraverserSettings::GetKindPicker(std::uint32_t a_uIndex)
{
    // Index 2 is the full opening angle; any higher index gives it as well.
    return a_uIndex == 0 ? m_oMinDistance : a_uIndex == 1 ? m_oMaxDistance : m_oAngle;
}

bool oCEntityGpnInConeTraverser::Prepare()
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    PrepareCommon(m4);
    auto& r = static_cast<oCGpnInConeTraverser&>(*m_pEngine);
    // The engine takes both the apex and the axis from the origin transform, the axis being row 2,
    // which DebugDraw uses as its facing too.
    r.m_m4Frame = m4;
    r.m_fMinDistance = GetKindValue(0);
    r.m_fMaxDistance = GetKindValue(1);
    // The picker holds the full opening in radians while the engine tests against the half: 1.5708
    // (90 degrees) becomes 0.7854 to either side of the axis.
    r.m_fHalfAngle = GetKindValue(2) * 0.5f;
    return true;
}

void oCEntityGpnInConeTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX,
                                           float a_fOffsetY, float a_fOffsetZ)
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    const oCVec3 v3Centre = m4.GetTranslation() + oCVec3(a_fOffsetX, a_fOffsetY, a_fOffsetZ);
    const oCVec3 v3Facing = m4.GetRow(2);
    if (GetKindValue(0) > 0.0f)
        DrawArcOrCircle(a_rDrawer, v3Centre, v3Facing, s_cInner, GetKindValue(0), GetKindValue(2));
    // The arc helper is given the full angle, unlike the engine, so the value must not be halved
    // here.
    DrawArcOrCircle(a_rDrawer, v3Centre, v3Facing, DrawColour(a_cColor), GetKindValue(1), GetKindValue(2));
}

// --- In Line -------------------------------------------------------------------

void oCEntityGpnInLineTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind(a_pClass, "Gpn In Line Traverser", VersionMinor);
}

oCEntityGpnInLineTraverserSettings::oCEntityGpnInLineTraverserSettings()
{
    SetFloatDefault(m_oWidth, 0.0f);
    SetFloatDefault(m_oLength, 0.0f);
}

bool oCEntityGpnInLineTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityGpnTraverserSettings::Serialize(a_rSerializer) && SerializePickers(a_rSerializer, *this) &&
           SerializeLegacyFacing(a_rSerializer, ClassId);
}

bool oCEntityGpnInLineTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorInLineTraverserSettings",
                        "oCEntityGpnInLineTraverserSettings"}.Match(a_rContext) ||
           oIEntityGpnTraverserSettings::FixupClassName(a_rContext);
}

oIEntityGpnTraverser* oCEntityGpnInLineTraverserSettings::CreateTraverser(
    oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon) const
{
    auto* p = new oCEntityGpnInLineTraverser();
    p->Bind(a_pEntity, a_pCommon, this);
    return p;
}

oCEntityCpntValuePicker& oCEntityGpnInLineTraverserSettings::GetKindPicker(std::uint32_t a_uIndex)
{
    // Width comes before length, so index 0 is the size across the band and index 1 the size along
    // it.
    return a_uIndex == 0 ? m_oWidth : m_oLength;
}

bool oCEntityGpnInLineTraverser::Prepare()
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    PrepareCommon(m4);
    auto& r = static_cast<oCGpnInLineTraverser&>(*m_pEngine);
    // Row 2 is used as it stands, so its length scales the band. From position (1, 0, 2) with row
    // 2 (0, 0, 1) and a length of 5, the end is (1, 0, 7).
    r.m_v3End = m4.GetTranslation() + m4.GetRow(2) * GetKindValue(1);
    r.m_fWidth = GetKindValue(0);
    return true;
}

void oCEntityGpnInLineTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX,
                                           float a_fOffsetY, float a_fOffsetZ)
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    const oCVec3 v3Centre = m4.GetTranslation() + oCVec3(a_fOffsetX, a_fOffsetY, a_fOffsetZ);
    const oCVec3 v3Facing = m4.GetRow(2);
    const oCVec3 v3Flat(v3Facing.m_fX, 0.0f, v3Facing.m_fZ);
    const float fSquared = v3Flat.SquaredLength();
    // A facing with no horizontal part has no direction on the ground, and dividing by its length
    // below would fail. Written as a negated comparison, the test also stops on NaN.
    if (!(fSquared > oDegenerateSquaredLength))
        return;
    const oCVec3 v3Unit = v3Flat / std::sqrt(fSquared);
    // Swapping X and Z and negating one turns the unit vector a quarter turn on the ground. For
    // (0, 0, 1) and a width of 2 the side is (1, 0, 0), half the width to each side.
    const oCVec3 v3Side = oCVec3(v3Unit.m_fZ, 0.0f, -v3Unit.m_fX) * (GetKindValue(0) * 0.5f);
    // Scales the flat facing rather than the unit one, to match the length the query has on X-Z:
    // facing (0, 0.6, 0.8) with a length of 10 covers 8 on the ground.
    const oCVec3 v3End = v3Centre + v3Flat * GetKindValue(1);
    const oCColor c = DrawColour(a_cColor);
    // The corners run round the outline, so that joining each to the next, and the last to the
    // first, draws four sides and no diagonal.
    const oCVec3 av3[4] = {v3Centre + v3Side, v3End + v3Side, v3End - v3Side, v3Centre - v3Side};
    for (int i = 0; i < 4; ++i)
        a_rDrawer.DrawLine(av3[i], av3[(i + 1) % 4], c, 1.0f);
}

// --- In Box --------------------------------------------------------------------

void oCEntityGpnInBoxTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind(a_pClass, "Gpn Detector In Box Traverser", VersionMinor);
}

oCEntityGpnInBoxTraverserSettings::oCEntityGpnInBoxTraverserSettings()
{
    // These are half sizes, so the default is a box of 1 x 1 x 1 centred on the origin, where the
    // other kinds start with no reach.
    SetFloatDefault(m_oHalfSizeX, 0.5f);
    SetFloatDefault(m_oHalfSizeY, 0.5f);
    SetFloatDefault(m_oHalfSizeZ, 0.5f);
}

bool oCEntityGpnInBoxTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityGpnTraverserSettings::Serialize(a_rSerializer) && SerializePickers(a_rSerializer, *this) &&
           SerializeLegacyFacing(a_rSerializer, ClassId);
}

bool oCEntityGpnInBoxTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorInBoxTraverserSettings", "oCEntityGpnInBoxTraverserSettings"}.Match(a_rContext) ||
           oIEntityGpnTraverserSettings::FixupClassName(a_rContext);
}

oIEntityGpnTraverser* oCEntityGpnInBoxTraverserSettings::CreateTraverser(
    oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon) const
{
    auto* p = new oCEntityGpnInBoxTraverser();
    p->Bind(a_pEntity, a_pCommon, this);
    return p;
}

oCEntityCpntValuePicker& oCEntityGpnInBoxTraverserSettings::GetKindPicker(std::uint32_t a_uIndex)
{
    return a_uIndex == 0 ? m_oHalfSizeX : a_uIndex == 1 ? m_oHalfSizeY : m_oHalfSizeZ;
}

namespace
{
// The box frame of a facing: rows R, U, Fn and the translation.
bool InBoxFrame(const oCMatrix4& a_rm4Origin, oCMatrix4& a_rm4Out)
{
    // Works on a copy, since Normalize changes the vector and the facing must have unit length for
    // the cross products. Whenever the function returns false, a_rm4Out has not been written.
    oCVec3 v3Facing = a_rm4Origin.GetRow(2);
    if (!v3Facing.Normalize())
        return false;
    const oCVec3 v3Cross = oCVec3::Cross(s_v3Up, v3Facing);
    // The cross product with the up vector vanishes for a facing straight up or down, which leaves
    // the right axis undefined.
    const float fSquared = v3Cross.SquaredLength();
    if (!(fSquared > 0.0f))
        return false;
    // A tilted facing gives a cross product shorter than 1, so it needs its own normalisation.
    // Facing (0, 0.6, 0.8) gives (0.8, 0, 0), which becomes (1, 0, 0).
    const oCVec3 v3Right = v3Cross / std::sqrt(fSquared);
    a_rm4Out.SetIdentity();
    a_rm4Out.SetRow(0, v3Right);
    // Both factors are unit vectors at right angles, so the result needs no normalising. In the
    // example above it is (0, 0.8, -0.6): the box tilts with the facing but does not roll.
    a_rm4Out.SetRow(1, oCVec3::Cross(v3Facing, v3Right));
    a_rm4Out.SetRow(2, v3Facing);
    a_rm4Out.SetTranslationPart(a_rm4Origin.GetTranslation());
    return true;
}
} // namespace

bool oCEntityGpnInBoxTraverser::Prepare()
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    // The facing's own vertical part, as the locator gives it (NaN fails too).
    if (!(std::fabs(double(m4.GetRow(2).m_fY)) < VerticalLimit))
        return false;
    oCMatrix4 m4Frame;
    if (!InBoxFrame(m4, m4Frame))
        return false;
    // Comes after both refusals, so a facing that can't be used leaves the engine traverser with
    // its former parameters.
    PrepareCommon(m4);
    auto& r = static_cast<oCGpnInExtentTraverser&>(*m_pEngine);
    r.m_oExtent.SetBox(oCVec3(GetKindValue(0), GetKindValue(1), GetKindValue(2)));
    // The rebuilt frame is used instead of the origin transform because its axes have unit length;
    // any scale in the origin would otherwise change the size of the box.
    r.m_oExtent.m_m4Transform = m4Frame;
    return true;
}

void oCEntityGpnInBoxTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX,
                                          float a_fOffsetY, float a_fOffsetZ)
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    if (!(m4.GetRow(2).SquaredLength() > oDegenerateSquaredLength))
        return;
    oCMatrix4 m4Frame;
    if (!InBoxFrame(m4, m4Frame))
        return;
    // Only the drawn copy of the frame moves by the offset; the axes stay those of the query.
    m4Frame.SetTranslationPart(m4.GetTranslation() + oCVec3(a_fOffsetX, a_fOffsetY, a_fOffsetZ));
    const oCVec3 v3Half(GetKindValue(0), GetKindValue(1), GetKindValue(2));
    a_rDrawer.DrawPlacedBox(oCVec3() - v3Half, v3Half, m4Frame, DrawColour(a_cColor));
}

// --- Closest -------------------------------------------------------------------

void oCEntityGpnClosestTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind(a_pClass, "Gpn Detector Closest Traverser", VersionMinor);
}

oCEntityGpnClosestTraverserSettings::oCEntityGpnClosestTraverserSettings() { SetFloatDefault(m_oMaxDistance, 0.0f); }

bool oCEntityGpnClosestTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityGpnTraverserSettings::Serialize(a_rSerializer) && SerializePickers(a_rSerializer, *this);
}

bool oCEntityGpnClosestTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorClosestTraverserSettings",
                        "oCEntityGpnClosestTraverserSettings"}.Match(a_rContext) ||
           oIEntityGpnTraverserSettings::FixupClassName(a_rContext);
}

oIEntityGpnTraverser* oCEntityGpnClosestTraverserSettings::CreateTraverser(
    oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon) const
{
    auto* p = new oCEntityGpnClosestTraverser();
    p->Bind(a_pEntity, a_pCommon, this);
    return p;
}

// With a single picker the index is ignored.
oCEntityCpntValuePicker& oCEntityGpnClosestTraverserSettings::GetKindPicker(std::uint32_t) { return m_oMaxDistance; }

bool oCEntityGpnClosestTraverser::Prepare()
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    PrepareCommon(m4);
    // The distance is the only parameter of this kind's own; no facing is passed on, so the choice
    // does not depend on where the origin looks.
    static_cast<oCClosestGpnTraverser&>(*m_pEngine).m_fMaxDistance = GetKindValue(0);
    return true;
}

void oCEntityGpnClosestTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX,
                                            float a_fOffsetY, float a_fOffsetZ)
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    a_rDrawer.DrawCircleAbout(m4.GetTranslation() + oCVec3(a_fOffsetX, a_fOffsetY, a_fOffsetZ), GetKindValue(0), s_v3Up,
                              DrawColour(a_cColor));
}

// --- Best Facing ---------------------------------------------------------------

void oCEntityGpnBestFacingTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind(a_pClass, "Gpn Detector Best Facing Traverser", VersionMinor);
}

oCEntityGpnBestFacingTraverserSettings::oCEntityGpnBestFacingTraverserSettings()
{
    SetFloatDefault(m_oMaxDistance, 0.0f);
    SetFloatDefault(m_oAngle, 0.0f);
}

bool oCEntityGpnBestFacingTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    // The two weights are plain floats rather than pickers, so SerializePickers doesn't cover
    // them. They follow the legacy facing in the stream, angle weight first.
    return oIEntityGpnTraverserSettings::Serialize(a_rSerializer) && SerializePickers(a_rSerializer, *this) &&
           SerializeLegacyFacing(a_rSerializer, ClassId) && a_rSerializer.SerializeFloat(&m_fAngleWeight, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fDistanceWeight, nullptr);
}

bool oCEntityGpnBestFacingTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorFacingTraverserSettings",
                        "oCEntityGpnBestFacingTraverserSettings"}.Match(a_rContext) ||
           oIEntityGpnTraverserSettings::FixupClassName(a_rContext);
}

oIEntityGpnTraverser* oCEntityGpnBestFacingTraverserSettings::CreateTraverser(
    oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon) const
{
    auto* p = new oCEntityGpnBestFacingTraverser();
    p->Bind(a_pEntity, a_pCommon, this);
    return p;
}

oCEntityCpntValuePicker& oCEntityGpnBestFacingTraverserSettings::GetKindPicker(std::uint32_t a_uIndex)
{
    // The distance is index 0 here, whereas the cone has its minimum distance there and its angle
    // at index 2.
    return a_uIndex == 0 ? m_oMaxDistance : m_oAngle;
}

bool oCEntityGpnBestFacingTraverser::Prepare()
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    PrepareCommon(m4);
    // The weights have no picker index and are read from the settings directly, which relies on
    // the bound settings being of this kind.
    const auto& rSettings = *static_cast<const oCEntityGpnBestFacingTraverserSettings*>(m_pSettings);
    auto& r = static_cast<oCBestFacingGpnTraverser&>(*m_pEngine);
    r.m_v3Facing = m4.GetRow(2);
    r.m_fMaxDistance = GetKindValue(0);
    // Halved as for the cone: the picker gives the full opening, the engine takes the largest
    // deviation to one side.
    r.m_fMaxAngle = GetKindValue(1) * 0.5f;
    r.m_fAngleWeight = rSettings.m_fAngleWeight;
    r.m_fDistanceWeight = rSettings.m_fDistanceWeight;
    return true;
}

void oCEntityGpnBestFacingTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX,
                                               float a_fOffsetY, float a_fOffsetZ)
{
    oCMatrix4 m4;
    GetOriginTransform(m4);
    const oCVec3 v3Centre = m4.GetTranslation() + oCVec3(a_fOffsetX, a_fOffsetY, a_fOffsetZ);
    const oCVec3 v3Facing = m4.GetRow(2);
    const oCColor c = DrawColour(a_cColor);
    const float fDistance = GetKindValue(0);
    const float fAngle = GetKindValue(1);
    DrawArcOrCircle(a_rDrawer, v3Centre, v3Facing, c, fDistance, fAngle);
    const auto& rSettings = *static_cast<const oCEntityGpnBestFacingTraverserSettings*>(m_pSettings);
    const float wA = rSettings.m_fAngleWeight;
    const float wD = rSettings.m_fDistanceWeight;
    // The curve below divides by the distance weight and needs a facing to start from. Without
    // either, the arc already drawn is the whole picture.
    if (!(std::fabs(wD) > 1e-7f) || !(v3Facing.SquaredLength() > oDegenerateSquaredLength))
        return;
    constexpr float s_fPi = 3.14159265358979f;
    // X comes first, so yaw 0 is +Z and grows towards +X; the points below use sine for X and
    // cosine for Z to match.
    float fYaw = std::atan2(v3Facing.m_fX, v3Facing.m_fZ);
    if (std::fabs(v3Facing.m_fZ) < 1e-6f)
        fYaw = v3Facing.m_fX >= 0.0f ? s_fPi * 0.5f : -s_fPi * 0.5f;
    // Sixteen steps cover half the opening on each side. The cap at pi lets the two sides meet
    // behind the centre but not overlap; a full angle of 1.5708 gives steps of about 0.049.
    const float fStep = std::min(fAngle * 0.5f, s_fPi) / 16.0f;
    oCVec3 v3Right = v3Centre + v3Facing * fDistance;
    oCVec3 v3Left = v3Right;
    for (int k = 1; k <= 16; ++k)
    {
        // Solves wA * k/16 + wD * r/fDistance = wD for r, so each point has the same weighted sum
        // as the one straight ahead at full distance. With wA 0.5, wD 1 and a distance of 10, r is
        // 7.5 at k = 8 and 5 at k = 16.
        float r = (1.0f - wA * float(k) / 16.0f / wD) * fDistance;
        // Keeps the curve between the centre and the arc. With wA 2 and wD 1, r reaches 0 at k = 8
        // and stays there; weights of opposite sign would push it past the distance. NaN also ends
        // up as 0.
        r = r > 0.0f ? std::min(r, fDistance) : 0.0f;
        const float fA = fYaw + float(k) * fStep;
        const float fB = fYaw - float(k) * fStep;
        const oCVec3 v3NewRight = v3Centre + oCVec3(std::sin(fA), 0.0f, std::cos(fA)) * r;
        const oCVec3 v3NewLeft = v3Centre + oCVec3(std::sin(fB), 0.0f, std::cos(fB)) * r;
        a_rDrawer.DrawLine(v3Right, v3NewRight, c, 1.0f);
        a_rDrawer.DrawLine(v3Left, v3NewLeft, c, 1.0f);
        // Each side continues from its own last point, so the two polylines stay separate after
        // their common start.
        v3Right = v3NewRight;
        v3Left = v3NewLeft;
    }
}
