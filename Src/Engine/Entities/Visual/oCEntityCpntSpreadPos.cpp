/*
 * Spreads a number of points over a layout and gives out a position and a direction for each,
 * within a single activation. The settings carry the pickers and still load older minor versions;
 * the component binds them to its entity when links resolve. _OnActivate fixes the count and both
 * frames, then for each point calls Spread, moves the position with ProjectReachable, publishes
 * the two outputs and requests activation of the linked component. Radius, arc and layout draw
 * from the process's generator, while volume jitter, rotation and cone draw from a state the
 * components share.
 */
#include "Engine/Entities/Visual/oCEntityCpntSpreadPos.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSpreadPosSettings, oCEntityCpntSpreadPosSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSpreadPos, oCEntityCpntSpreadPos::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
constexpr float SpreadTwoPi = 6.2831855f;
constexpr float SpreadPi = 3.1415927f;
constexpr float SpreadDegree = 0.017453292f;
// Below this squared length a direction has none.
constexpr float SpreadDegenerate = 3e-6f;

// One draw of the shared state: 0 to 1.
float SharedDraw(std::uint32_t& a_ruState)
{
    return oRandomUnitFromDraw(oRandomDraw(a_ruState));
}

// One draw of the process's standard generator, as the variations take it.
float StandardDraw()
{
    // The result moves in steps of a thousandth and stops at 0.999: a draw of 1250 leaves 250 and
    // gives 0.25.
    return float(oRand() % 1000) * 0.001f;
}

// A zero vector comes back unchanged, which avoids a division by zero, so the result is not always
// of unit length.
oCVec3 SpreadNormalised(const oCVec3& a_v3)
{
    const float f = a_v3.Length();
    return f > 0.0f ? a_v3 * (1.0f / f) : a_v3;
}

// Rotations about the fixed axes, angles in radians.
oCVec3 SpreadRotateX(const oCVec3& a_v3, float a_fAngle)
{
    // A positive quarter turn takes Y to Z.
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return oCVec3(a_v3.m_fX, a_v3.m_fY * c - a_v3.m_fZ * s, a_v3.m_fY * s + a_v3.m_fZ * c);
}
oCVec3 SpreadRotateY(const oCVec3& a_v3, float a_fAngle)
{
    // A positive quarter turn takes Z to X, hence the minus sign on the other sine than in the X
    // and Z rotations.
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return oCVec3(a_v3.m_fX * c + a_v3.m_fZ * s, a_v3.m_fY, -a_v3.m_fX * s + a_v3.m_fZ * c);
}
oCVec3 SpreadRotateZ(const oCVec3& a_v3, float a_fAngle)
{
    // A positive quarter turn takes X to Y.
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return oCVec3(a_v3.m_fX * c - a_v3.m_fY * s, a_v3.m_fX * s + a_v3.m_fY * c, a_v3.m_fZ);
}
} // namespace

void oCEntityCpntSpreadPosSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spread Pos"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntSpreadPosSettings::oCEntityCpntSpreadPosSettings()
    : m_oActivatedCpnt(this), m_oPathfindingProfile(this, oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass())
{
    // This comes first so that the values set below it are the ones that stand.
    TakeClassDefaults();
    m_oCountPicker.m_oDefaultValue.SetInt(1);
    m_oRadiusPicker.m_oDefaultValue.SetFloat(1.0f);
    m_oRadiusRandomPicker.m_oDefaultValue.SetFloat(0.0f);
    // The arc angle is in radians, whereas Spread reads the direction angle below as degrees.
    m_oArcAnglePicker.m_oDefaultValue.SetFloat(SpreadTwoPi);
    m_oArcAnglePicker.m_oDefaultValue.SetUnit(oSEntityValueUnionDataUnit::Angle);
    m_oArcAngleRandomPicker.m_oDefaultValue.SetFloat(0.0f);
    m_oArcAngleRandomPicker.m_oDefaultValue.SetUnit(oSEntityValueUnionDataUnit::Angle);
    m_oVolumeScalePicker.m_oDefaultValue.SetFloat(1.0f);
    m_oDirectionAnglePicker.m_oDefaultValue.SetFloat(0.0f);
    // A sphere of radius zero makes SampleVolume return a zero offset, so new settings add no
    // jitter until a volume is given.
    m_oVolume.m_iKind = oSVolumeShape::Sphere;
    m_oVolume.m_fSphereRadius = 0.0f;
    m_oVolume.m_v3BoxHalfExtents = oCVec3(1.0f, 1.0f, 1.0f);
    m_oVolume.m_fCylinderRadius = m_oVolume.m_fCylinderHalfHeight = 0.0f;
    m_oVolume.m_fConeHalfHeight = m_oVolume.m_fConeHalfAngle = 0.0f;
    m_oVolume.m_fCapsuleRadius = m_oVolume.m_fCapsuleHeight = 0.0f;
    SetPickerOwners();
}

// Runs at construction, after a successful load and again in SetOwner, so repeated calls must stay
// harmless; it only assigns owners.
void oCEntityCpntSpreadPosSettings::SetPickerOwners()
{
    for (oCEntityCpntValuePicker* p : {&m_oCountPicker, &m_oRadiusPicker, &m_oRadiusRandomPicker, &m_oArcAnglePicker,
                                       &m_oArcAngleRandomPicker, &m_oVolumeScalePicker, &m_oDirectionAnglePicker})
        p->m_pOwner = this;
    m_oActivatedCpnt.m_pOwner = this;
    m_oPathfindingProfile.m_pOwner = this;
    m_oLocator.SetOwner(this);
    m_oDirectionLocator.SetOwner(this);
}

bool oCEntityCpntSpreadPosSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // True for a field present in the data at hand. When loading version 1.3, for example, the arc
    // angle is read but the two random-width pickers, which need 4, are skipped and keep the
    // values they had.
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || uVersion >= a_uVersion; };
    // The order of the calls is the stream's layout for reading and writing alike. Later additions
    // sit between older fields rather than at the end, so a new field needs its own From test at
    // its place.
    if (!oIEntityCpntSettings::Serialize(s) || !s.SerializeObject(&m_oCountPicker, nullptr) ||
        !oTSerializeBoundedEnum(s, m_eShape, 2) || !s.SerializeObject(&m_oLocator, nullptr) ||
        !s.SerializeObject(&m_oRadiusPicker, nullptr))
        return false;
    if (From(4) && !s.SerializeObject(&m_oRadiusRandomPicker, nullptr))
        return false;
    if (From(3) && !s.SerializeObject(&m_oArcAnglePicker, nullptr))
        return false;
    if (From(4) && !s.SerializeObject(&m_oArcAngleRandomPicker, nullptr))
        return false;
    if (!oSerializeVolumeShape(s, m_oVolume) || !s.SerializeObject(&m_oVolumeScalePicker, nullptr))
        return false;
    if (From(2) && !s.SerializeBool(&m_bRegular, nullptr))
        return false;
    if (!oTSerializeBoundedEnum(s, m_eDirection, 3) || !s.SerializeObject(&m_oDirectionLocator, nullptr) ||
        !s.SerializeObject(&m_oDirectionAnglePicker, nullptr) || !oSerializeVec3(s, m_v3RandomRotation) ||
        !s.SerializeFloat(&m_fRandomConeAngle, nullptr) || !s.SerializeObject(&m_oActivatedCpnt, nullptr))
        return false;
    if (From(1) && !s.SerializeObject(&m_oPathfindingProfile, nullptr))
        return false;
    // A loaded picker names its owner again.
    SetPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntSpreadPosSettings::GetCpntMetaClass() const
{
    return oCEntityCpntSpreadPos::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntSpreadPosSettings::CreateCpnt() const { return new oCEntityCpntSpreadPos(this); }

void oCEntityCpntSpreadPosSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // Owners are named before any reference is resolved. The activated component and the
    // pathfinding profile are not resolved here but in the component's _ResolveLinks, against the
    // entity.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
    for (oCEntityCpntValuePicker* p : {&m_oCountPicker, &m_oRadiusPicker, &m_oRadiusRandomPicker, &m_oArcAnglePicker,
                                       &m_oArcAngleRandomPicker, &m_oVolumeScalePicker, &m_oDirectionAnglePicker})
        p->ResolveRefs();
    m_oLocator.ResolveRefs();
    m_oDirectionLocator.ResolveRefs();
}

void oCEntityCpntSpreadPosSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Releases what SetOwner resolved, before the base part lets go of the owner.
    for (oCEntityCpntValuePicker* p : {&m_oCountPicker, &m_oRadiusPicker, &m_oRadiusRandomPicker, &m_oArcAnglePicker,
                                       &m_oArcAngleRandomPicker, &m_oVolumeScalePicker, &m_oDirectionAnglePicker})
        p->ReleaseRefs();
    m_oLocator.ReleaseRefs();
    m_oDirectionLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntSpreadPos::~oCEntityCpntSpreadPos()
{
    m_oRequest.DetachIfAttached();
}

std::uint32_t& oCEntityCpntSpreadPos::SharedState()
{
    // One state serves the whole process, starting at 1. What a component draws therefore depends
    // on how many draws were made before it, by itself or by others.
    static std::uint32_t s_uState = 1;
    return s_uState;
}

oCEntityCpntOutput* oCEntityCpntSpreadPos::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == PositionOutputId)
        return &m_oPositionOutput;
    if (a_uId == DirectionOutputId)
        return &m_oDirectionOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntSpreadPos::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntSpreadPosSettings& r = Settings();
    m_oCount.Bind(m_pEntity, r.m_oCountPicker);
    m_oRadius.Bind(m_pEntity, r.m_oRadiusPicker);
    m_oRadiusRandom.Bind(m_pEntity, r.m_oRadiusRandomPicker);
    m_oArcAngle.Bind(m_pEntity, r.m_oArcAnglePicker);
    m_oArcAngleRandom.Bind(m_pEntity, r.m_oArcAngleRandomPicker);
    m_oVolumeScale.Bind(m_pEntity, r.m_oVolumeScalePicker);
    m_oDirectionAngle.Bind(m_pEntity, r.m_oDirectionAnglePicker);
    m_oLocator.Bind(m_pEntity, &r.m_oLocator);
    m_oDirectionLocator.Bind(m_pEntity, &r.m_oDirectionLocator);
    m_pActivated = r.m_oActivatedCpnt.Resolve(m_pEntity);
    m_pProfile = oResolveEntityCpntPicker<oCEntityCpntPathfindingProfile>(r.m_oPathfindingProfile, m_pEntity);
}

void oCEntityCpntSpreadPos::_UnresolveLinks()
{
    // The request is detached before the profile that supplied its mesh is forgotten; with
    // m_bAttached false and no profile, ProjectReachable returns positions unchanged.
    m_oRequest.DetachIfAttached();
    m_bAttached = false;
    m_pProfile = nullptr;
    for (oCEntityCpntValueListener* p :
         {&m_oCount, &m_oRadius, &m_oRadiusRandom, &m_oArcAngle, &m_oArcAngleRandom, &m_oVolumeScale, &m_oDirectionAngle})
        p->Unbind();
    m_oLocator.Reset();
    m_oDirectionLocator.Reset();
    m_pActivated = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntSpreadPos::_OnActivate()
{
    oCMatrix4 m4Spread, m4Direction;
    // Both frames are taken once, before anything is published, so a receiver that moves a located
    // object does not shift the points still to come.
    m_oLocator.ApplyTransform(m4Spread, true);
    m_oDirectionLocator.ApplyTransform(m4Direction, true);
    // The request is attached for the length of the loop only. Without a profile or a current mesh
    // the points are published where Spread puts them.
    if (m_pProfile != nullptr)
        if (oCDetourNavMeshByTiles* pMesh = m_pProfile->GetCurrentNavMesh())
            m_bAttached = m_oRequest.Attach(pMesh);
    std::int32_t iCount = m_oCount.GetInt();
    if (iCount > MaxCount)
    {
        char ac[128];
        std::snprintf(ac, sizeof(ac), "Spread Pos: a count of %d is cut to %d\n", int(iCount), int(MaxCount));
        oConsolePrint(ac);
        iCount = MaxCount;
    }
    // A count of zero or less publishes nothing and goes straight to the detach below.
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        oCVec3 v3Position, v3Direction;
        Spread(i, iCount, m4Spread, m4Direction, v3Position, v3Direction);
        // The direction is already computed from the unprojected position and is not adjusted to
        // the moved one.
        v3Position = ProjectReachable(v3Position);
        // Receivers and the activated component may destroy this one.
        if (!m_oPositionOutput.PublishVec3(v3Position) || !m_oDirectionOutput.PublishVec3(v3Direction))
            return;
        // Activation is requested after both outputs are published, so the linked component can
        // already find this point's values there.
        if (m_pActivated != nullptr)
        {
            // The guard lives on the stack and can be asked after this object is gone; when it
            // reports that, the function must leave without touching a member, the request
            // included.
            const oCLifeGuard oAlive(GetLife());
            m_pActivated->RequestActivate();
            if (!oAlive.IsAlive())
                return;
        }
    }
    m_oRequest.DetachIfAttached();
    m_bAttached = false;
}

// Computes one point of a_iCount. Though const, it advances both random sources, so an additional
// call, for a preview say, changes the points that follow.
void oCEntityCpntSpreadPos::Spread(std::int32_t a_iIndex, std::int32_t a_iCount, const oCMatrix4& a_m4Spread,
                                   const oCMatrix4& a_m4Direction, oCVec3& a_rv3Position,
                                   oCVec3& a_rv3Direction) const
{
    const oCEntityCpntSpreadPosSettings& r = Settings();
    const float fI = float(a_iIndex), fN = float(a_iCount);
    // 1-2. Radius and arc angle with their variations (the draws happen
    // whatever the shape).
    const float fRadiusWidth = m_oRadiusRandom.GetFloat();
    // The variation is centred on the picked radius: 5 with a width of 2 gives 4 up to just under
    // 6. It is drawn anew for each point, so even a regular layout becomes uneven.
    const float fRadius = m_oRadius.GetFloat() + StandardDraw() * fRadiusWidth - fRadiusWidth * 0.5f;
    float fArc = m_oArcAngle.GetFloat();
    // The limit to 0 through a full turn applies before the variation is added, so the final arc
    // can lie somewhat outside it.
    fArc = fArc > 0.0f ? std::min(fArc, SpreadTwoPi) : 0.0f;
    const float fArcWidth = m_oArcAngleRandom.GetFloat();
    fArc = fArc + StandardDraw() * fArcWidth - fArcWidth * 0.5f;

    // 3. The layout.
    const oCVec3 v3X = a_m4Spread.GetRow(0), v3Y = a_m4Spread.GetRow(1), v3Z = a_m4Spread.GetRow(2);
    // The rows are used without normalising, so a scale in the spread frame also scales the layout
    // and the jitter.
    const oCVec3 v3Origin = a_m4Spread.GetTranslation();
    oCVec3 v3P = v3Origin;
    switch (r.m_eShape)
    {
    case oSEntityCpntSpreadShape::Point:
        break;
    case oSEntityCpntSpreadShape::CircleUp:
    {
        float t;
        // A partial arc puts points on both ends: three points over pi/2 give t of 0, 0.5 and 1,
        // or -45, 0 and 45 degrees. A full turn divides by the count instead, because its ends
        // coincide: four points give -180, -90, 0 and 90 degrees. A single point sits in the
        // middle, which also avoids dividing by zero.
        if (r.m_bRegular)
            t = a_iCount == 1 ? 0.5f : fArc < SpreadTwoPi ? fI / (fN - 1.0f) : fI / fN;
        else
            t = StandardDraw();
        const float fTheta = t * fArc - fArc * 0.5f;
        v3P = v3Origin + v3Z * (std::cos(fTheta) * fRadius) + v3X * (std::sin(fTheta) * fRadius);
        break;
    }
    case oSEntityCpntSpreadShape::LineAt:
    {
        float t;
        // Regular points include both ends: five over a radius of 8 lie at 0, 2, 4, 6 and 8 along
        // the forward axis. A lone point stays at the origin.
        if (r.m_bRegular)
            t = a_iCount <= 1 ? 0.0f : fI / (fN - 1.0f);
        else
            t = StandardDraw();
        v3P = v3Origin + v3Z * (t * fRadius);
        break;
    }
    }
    // 4. The volume's jitter, in the spread frame.
    const oCVec3 v = SampleVolume(r.m_oVolume, SharedState());
    v3P = v3P + (v3X * v.m_fX + v3Y * v.m_fY + v3Z * v.m_fZ) * m_oVolumeScale.GetFloat();
    a_rv3Position = v3P;

    // 5. The direction.
    const oCVec3 v3DX = a_m4Direction.GetRow(0), v3DY = a_m4Direction.GetRow(1), v3DZ = a_m4Direction.GetRow(2);
    const oCVec3 v3DOrigin = a_m4Direction.GetTranslation();
    const float w = m_oDirectionAngle.GetFloat();
    oCVec3 v3V;
    switch (r.m_eDirection)
    {
    case oSEntityCpntSpreadDir::Fix:
        v3V = v3DZ;
        break;
    case oSEntityCpntSpreadDir::Epicenter:
    {
        const oCVec3 d = v3P - v3DOrigin;
        // A point closer than about 0.0017 to the direction frame's origin has no usable direction
        // away from it and takes that frame's forward axis.
        v3V = d.SquaredLength() > SpreadDegenerate ? d * (1.0f / d.Length()) : v3DZ;
        break;
    }
    case oSEntityCpntSpreadDir::ArcAroundUp:
    {
        const float t = a_iCount <= 1 ? 0.5f : fI / (fN - 1.0f);
        // Here the picked angle is in degrees and is limited to a full turn. With 90 and three
        // points, the directions stand at -45, 0 and 45 degrees from forward.
        const float a = w > 0.0f ? std::min(w, 360.0f) * SpreadDegree : 0.0f;
        const float fPhi = t * a - a * 0.5f;
        v3V = v3DZ * std::cos(fPhi) + v3DX * std::sin(fPhi);
        break;
    }
    case oSEntityCpntSpreadDir::ConeAlongZ:
    {
        // Dividing by the count keeps the last direction off the first: four points go round at 0,
        // 90, 180 and 270 degrees, starting on the side of the frame's Y axis.
        const float f = a_iCount <= 1 ? 0.0f : fI / fN;
        // The picked angle is the tilt from the forward axis, in degrees, so 90 flattens the cone
        // into a disc.
        const float fPhi = w > 0.0f ? std::min(w, 90.0f) * SpreadDegree : 0.0f;
        const float fPsi = f * SpreadTwoPi;
        v3V = v3DZ * std::cos(fPhi) + v3DY * (std::cos(fPsi) * std::sin(fPhi)) +
              v3DX * (std::sin(fPsi) * std::sin(fPhi));
        break;
    }
    }
    // 6. A frame whose forward axis is the direction.
    if (v3V.SquaredLength() <= SpreadDegenerate)
    {
        // No frame can be built from so short a vector, so it is passed on as it is, and the
        // rotation and cone draws below are not made.
        a_rv3Direction = v3V;
        return;
    }
    // Unit length is needed here, as the test below compares the Y component with 0.999 and the
    // cross products rely on it.
    v3V = SpreadNormalised(v3V);
    oCVec3 v3MX, v3MY;
    const oCVec3 v3MZ = v3V;
    if (std::fabs(v3V.m_fY) < 0.999f)
    {
        v3MX = SpreadNormalised(oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3V));
        v3MY = oCVec3::Cross(v3V, v3MX);
    }
    else
    {
        // Within about 2.6 degrees of vertical, the cross product with world up nearly vanishes,
        // so the direction frame's X axis serves as the reference instead.
        v3MY = SpreadNormalised(oCVec3::Cross(v3V, v3DX));
        v3MX = oCVec3::Cross(v3MY, v3V);
    }
    oCVec3 aAxes[3] = {v3MX, v3MY, v3MZ};
    // 7. The random rotation, X first, about the fixed axes.
    std::uint32_t& ruState = SharedState();
    const oCVec3& rRot = r.m_v3RandomRotation;
    // One component other than zero is enough to cost three draws; an axis whose width is zero
    // still draws but turns by nothing.
    if (rRot.m_fX != 0.0f || rRot.m_fY != 0.0f || rRot.m_fZ != 0.0f)
    {
        const float fX = std::fabs(rRot.m_fX), fY = std::fabs(rRot.m_fY), fZ = std::fabs(rRot.m_fZ);
        // Each component is a full width in radians centred on zero, its sign ignored: 0.5 turns
        // by -0.25 to 0.25.
        const float ax = SharedDraw(ruState) * fX - fX * 0.5f;
        const float ay = SharedDraw(ruState) * fY - fY * 0.5f;
        const float az = SharedDraw(ruState) * fZ - fZ * 0.5f;
        // The side axes turn along with the forward one, so that the cone below opens around the
        // rotated direction.
        for (oCVec3& rAxis : aAxes)
            rAxis = SpreadRotateZ(SpreadRotateY(SpreadRotateX(rAxis, ax), ay), az);
        v3V = aAxes[2];
    }
    // 8. The random cone around the direction.
    const float c = r.m_fRandomConeAngle;
    if (c > 0.0f)
    {
        // The tilt lies between zero and the cone angle, in radians, which makes that angle the
        // half opening of the cone.
        const float fPhi = SharedDraw(ruState) * c;
        const float fPsi = SharedDraw(ruState) * SpreadTwoPi;
        v3V = aAxes[2] * std::cos(fPhi) + aAxes[1] * (std::cos(fPsi) * std::sin(fPhi)) +
              aAxes[0] * (std::sin(fPsi) * std::sin(fPhi));
    }
    a_rv3Direction = v3V;
}

// Returns an offset in the volume's own axes; the caller turns it into the spread frame and scales
// it.
oCVec3 oCEntityCpntSpreadPos::SampleVolume(const oSVolumeShape& a_rVolume, std::uint32_t& a_ruState)
{
    // The draws are made before the kind is looked at, so each kind uses up the same number of
    // them.
    const float u1 = SharedDraw(a_ruState);
    const float u2 = SharedDraw(a_ruState);
    const float u3 = SharedDraw(a_ruState);
    switch (a_rVolume.m_iKind)
    {
    case oSVolumeShape::Box:
    {
        const oCVec3& h = a_rVolume.m_v3BoxHalfExtents;
        // Each draw is mapped to both sides of the centre: 0.75 with a half extent of 2 gives 1.
        return oCVec3(u3 * 2.0f * h.m_fX - h.m_fX, u2 * 2.0f * h.m_fY - h.m_fY, u1 * 2.0f * h.m_fZ - h.m_fZ);
    }
    case oSVolumeShape::Sphere:
    {
        const float fAzimuth = u1 * SpreadTwoPi - SpreadPi;
        const float fElevation = u2 * SpreadPi - SpreadPi * 0.5f;
        // The exponent of about a third offsets the growth of volume with radius, so points do not
        // crowd the centre: a draw of 0.125 lands at about half the radius.
        const float fRho = a_rVolume.m_fSphereRadius * std::pow(u3, 0.3333f);
        return oCVec3(std::sin(fAzimuth) * std::cos(fElevation) * fRho, std::sin(fElevation) * fRho,
                      std::cos(fAzimuth) * std::cos(fElevation) * fRho);
    }
    // Any kind other than box and sphere is sampled from the cylinder's radius and half height,
    // with Y as the axis.
    default:
    {
        const float fAzimuth = u1 * SpreadTwoPi - SpreadPi;
        // The square root spreads the points evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float fRho = a_rVolume.m_fCylinderRadius * std::sqrt(u2);
        const float h = a_rVolume.m_fCylinderHalfHeight;
        return oCVec3(std::sin(fAzimuth) * fRho, u3 * 2.0f * h - h, std::cos(fAzimuth) * fRho);
    }
    }
}

oCVec3 oCEntityCpntSpreadPos::ProjectReachable(const oCVec3& a_v3Position)
{
    if (m_pProfile == nullptr || !m_bAttached || m_oRequest.GetMesh() == nullptr || m_pEntity == nullptr)
        return a_v3Position;
    const oCVec3 v3From = m_pEntity->GetPosition();
    // The path runs from the entity to the wanted point, and its last point replaces that point,
    // also when the target itself can't be reached. With no path the result is the entity's own
    // position, so several points may fall together there.
    switch (m_oRequest.Compute(v3From, a_v3Position, m_pProfile->GetRequestProfile(), false))
    {
    case oEDetourRequestState::PathFound:
    case oEDetourRequestState::PathFoundNearEndNode:
    case oEDetourRequestState::PathFoundCantReach:
        return m_oRequest.HasPath() ? m_oRequest.GetLastPoint() : v3From;
    default:
        return v3From;
    }
}

void oCEntityCpntSpreadPos::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    const oCEntityCpntSpreadPosSettings& r = Settings();
    // The path shows with either the global flag or the component's own setting; the rest of the
    // drawing needs the latter.
    if ((oCDebugDrawFlagsMgr::IsFlagEnabled(PathFindersDebugFlagId) || r.m_bDebugDraw) && m_oRequest.HasPath())
        m_oRequest.DebugDraw(a_rDrawer, false, false, false);
    if (!r.m_bDebugDraw || m_pEntity == nullptr)
        return;
    oCMatrix4 m4Spread, m4Direction;
    // The frames are taken again at each draw, so the picture follows the locators and may differ
    // from the frames of the last activation.
    m_oLocator.ApplyTransform(m4Spread, true);
    m_oDirectionLocator.ApplyTransform(m4Direction, true);
    const oCColor cBlue(0.0f, 0.0f, 1.0f, 1.0f), cWhite(1.0f, 1.0f, 1.0f, 1.0f);
    const auto Triad = [&](const oCMatrix4& a_m4, float a_fWidth, const oCColor& a_cColor)
    {
        const oCVec3 o = a_m4.GetTranslation();
        for (int i = 0; i < 3; ++i)
            a_rDrawer.DrawLine(o, o + SpreadNormalised(a_m4.GetRow(i)) * 0.5f, a_cColor, a_fWidth);
        a_rDrawer.DrawSphere(o, 0.1f, a_cColor);
    };
    Triad(m4Spread, 0.1f, cBlue);
    Triad(m4Direction, 0.2f, cWhite);
    const oCVec3 o = m4Spread.GetTranslation();
    const oCVec3 v3X = m4Spread.GetRow(0), v3Y = m4Spread.GetRow(1), v3Z = m4Spread.GetRow(2);
    // The drawn radius and arc leave out the random variations, and no random draw is made, so
    // debug drawing does not disturb the sequences.
    const float fRadius = m_oRadius.GetFloat();
    switch (r.m_eShape)
    {
    case oSEntityCpntSpreadShape::CircleUp:
    {
        const float fArc = m_oArcAngle.GetFloat();
        if (fArc >= SpreadTwoPi)
        {
            a_rDrawer.DrawCircleAbout(o, fRadius, SpreadNormalised(v3Y), cBlue);
            break;
        }
        constexpr int Steps = 32;
        oCVec3 av3Points[Steps + 1];
        for (int i = 0; i <= Steps; ++i)
        {
            // The same centring and axes as in Spread, so the strip follows the curve on which the
            // points are placed. Its 33 points make 32 segments.
            const float fTheta = float(i) / float(Steps) * fArc - fArc * 0.5f;
            av3Points[i] = o + v3Z * (std::cos(fTheta) * fRadius) + v3X * (std::sin(fTheta) * fRadius);
        }
        a_rDrawer.DrawLineStrip(av3Points, Steps + 1, cBlue, 1.0f);
        break;
    }
    case oSEntityCpntSpreadShape::LineAt:
        a_rDrawer.DrawLine(o, o + v3Z * fRadius, cBlue, 1.0f);
        break;
    case oSEntityCpntSpreadShape::Point:
    {
        // The volume at the spread frame, its axes scaled.
        oCMatrix4 m4 = m4Spread;
        const float fScale = m_oVolumeScale.GetFloat();
        // Scaling the three axis rows applies the volume scale while the shape keeps its own
        // dimensions; the translation copied from the spread frame is untouched.
        for (int i = 0; i < 3; ++i)
        {
            const oCVec3 a = m4Spread.GetRow(i) * fScale;
            m4.At(i, 0) = a.m_fX;
            m4.At(i, 1) = a.m_fY;
            m4.At(i, 2) = a.m_fZ;
        }
        const oSVolumeShape& rV = r.m_oVolume;
        if (rV.m_iKind == oSVolumeShape::Box)
            a_rDrawer.DrawPlacedBox(rV.m_v3BoxHalfExtents * -1.0f, rV.m_v3BoxHalfExtents, m4, cBlue);
        else if (rV.m_iKind == oSVolumeShape::Sphere)
            a_rDrawer.DrawPlacedSphere(m4, rV.m_fSphereRadius, cBlue);
        else
            a_rDrawer.DrawPlacedCylinder(m4, rV.m_fCylinderRadius, rV.m_fCylinderHalfHeight, cBlue);
        break;
    }
    }
}
