/*
 * Implements a placed volume with a list of spawners that are switched on and off together. While
 * registered, the sector is listed in the scene's entity context, which counts it and tells it
 * when sectorization changes. The sector's own flag and that switch combine: spawners are told
 * "disabled" only when sectorization is active and the sector is disabled. SetEnabled and
 * ApplySectorization both go through SwitchSpawners, whose callbacks may destroy the sector, so
 * its result decides whether members may still be used. The volume is serialized after the base
 * object's data, and its local box feeds both the bounds and the debug drawing.
 */
#include "Engine/Entities/oCEntitySectorGo.h"

#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySectorGo, oCEntitySectorGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCEntitySectorGo>)

bool oSerializeVolumeShape(oISerializer& a_rSerializer, oSVolumeShape& a_rShape)
{
    // The kind goes first because it decides which floats follow; their number and order are the
    // stream's layout.
    if (!a_rSerializer.SerializeInt32(&a_rShape.m_iKind, nullptr))
        return false;
    // A null second pointer means one float only; a failed first float stops the second from being
    // tried.
    auto Floats = [&](float* a_pfA, float* a_pfB) {
        return a_rSerializer.SerializeFloat(a_pfA, nullptr) &&
               (a_pfB == nullptr || a_rSerializer.SerializeFloat(a_pfB, nullptr));
    };
    switch (a_rShape.m_iKind)
    {
    case oSVolumeShape::Box:
    {
        // The stream holds full sizes, memory holds halves: a half extent of 3 passes as 6 and is
        // stored back as 3. Working on a local leaves the extents untouched when a float fails.
        oCVec3 v3Size = a_rShape.m_v3BoxHalfExtents * 2.0f;
        if (!(Floats(&v3Size.m_fX, &v3Size.m_fY) && Floats(&v3Size.m_fZ, nullptr)))
            return false;
        a_rShape.m_v3BoxHalfExtents = v3Size * 0.5f;
        return true;
    }
    case oSVolumeShape::Sphere:
        return Floats(&a_rShape.m_fSphereRadius, nullptr);
    case oSVolumeShape::Cylinder:
    {
        // Only the height is converted here; the radius passes as it is, and so do both values of
        // the cone and the capsule.
        float fHeight = a_rShape.m_fCylinderHalfHeight * 2.0f;
        if (!Floats(&a_rShape.m_fCylinderRadius, &fHeight))
            return false;
        a_rShape.m_fCylinderHalfHeight = fHeight * 0.5f;
        return true;
    }
    case oSVolumeShape::Cone:
        return Floats(&a_rShape.m_fConeHalfHeight, &a_rShape.m_fConeHalfAngle);
    case oSVolumeShape::Capsule:
        return Floats(&a_rShape.m_fCapsuleRadius, &a_rShape.m_fCapsuleHeight);
    // An unknown kind fails the whole object's Serialize, since the number of floats to consume
    // can't be known.
    default:
        return false;
    }
}

// The box is in the shape's own frame, centred on the origin, with Y as the long axis of cylinder,
// cone and capsule.
oCBox3 oVolumeShapeBounds(const oSVolumeShape& a_rShape)
{
    oCVec3 v3Half;
    switch (a_rShape.m_iKind)
    {
    case oSVolumeShape::Box:
        v3Half = a_rShape.m_v3BoxHalfExtents;
        break;
    case oSVolumeShape::Sphere:
        v3Half = oCVec3(a_rShape.m_fSphereRadius, a_rShape.m_fSphereRadius, a_rShape.m_fSphereRadius);
        break;
    case oSVolumeShape::Cylinder:
        v3Half = oCVec3(a_rShape.m_fCylinderRadius, a_rShape.m_fCylinderHalfHeight, a_rShape.m_fCylinderRadius);
        break;
    case oSVolumeShape::Cone:
    {
        // Full height times the tangent of the half angle (in radians) gives the base radius: half
        // height 2 at 45 degrees gives 2 * 1 * 2 = 4, so the half extents are (4, 2, 4).
        const float fRadius = a_rShape.m_fConeHalfHeight * std::tan(a_rShape.m_fConeHalfAngle) * 2.0f;
        v3Half = oCVec3(fRadius, a_rShape.m_fConeHalfHeight, fRadius);
        break;
    }
    case oSVolumeShape::Capsule:
    {
        // The capsule's height excludes its round caps: height 2 with radius 0.5 reaches 1 + 0.5 =
        // 1.5 from the centre.
        const float fHalf = a_rShape.m_fCapsuleHeight * 0.5f + a_rShape.m_fCapsuleRadius;
        v3Half = oCVec3(a_rShape.m_fCapsuleRadius, fHalf, a_rShape.m_fCapsuleRadius);
        break;
    }
    default:
        break;
    }
    return oCBox3(oCVec3(-v3Half.m_fX, -v3Half.m_fY, -v3Half.m_fZ), v3Half);
}

void oCEntitySectorGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Sector"));
    RegisterMethods(a_pClass);
}

void oCEntitySectorGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCEntitySectorGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCEntitySectorGo");
    oMethods.Add<const C, bool>(&C::Sc_IsEnabled);
    oMethods.Add<const C, bool>(&C::Sc_IsDisabled);
    oMethods.Add<C, void>(&C::Sc_SetEnabled);
    oMethods.Add<C, void>(&C::Sc_SetDisabled);
}

oCEntitySectorGo::oCEntitySectorGo() = default;

oCEntitySectorGo::~oCEntitySectorGo()
{
    // Each spawner forgets the sector too: left with its pointer, it would
    // unlink itself from this freed list later.
    while (!m_oSpawners.IsEmpty())
        m_oSpawners.GetFirst()->ForgetSector();
}

bool oCEntitySectorGo::Serialize(oISerializer& a_rSerializer)
{
    // The base's data precedes the area in the stream; if the base fails, the area is not
    // attempted.
    return oCPosRotGo::Serialize(a_rSerializer) && oSerializeVolumeShape(a_rSerializer, m_oArea);
}

void oCEntitySectorGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    oCGameScene* pScene = GetScene();
    // Null without a scene or while no context is attached to it; the sector then works unlisted
    // and SetEnabled only stores its flag.
    m_pContext = pScene != nullptr ? static_cast<oCEntitySceneContext*>(pScene->m_pEntityContext) : nullptr;
    if (m_pContext == nullptr)
        return;
    m_pContext->AddSector(this);
    m_pContext->PublishSectorStatistics();
}

void oCEntitySectorGo::GameUnregister()
{
    if (m_pContext != nullptr)
    {
        // Leaving the list comes before publishing, so the new figures no longer count this
        // sector. Clearing the pointer afterwards makes a repeated call skip this block.
        m_pContext->RemoveSector(this);
        m_pContext->PublishSectorStatistics();
        m_pContext = nullptr;
    }
    oCPosRotGo::GameUnregister();
}

void oCEntitySectorGo::SetEnabled(bool a_bEnable)
{
    if (a_bEnable == m_bEnabled)
        return;
    // Stored before anything is called out, so a nested call sees the new state, and kept even
    // when the spawners aren't told.
    m_bEnabled = a_bEnable;
    // Unregistered, there is no switch to ask and no statistics to keep.
    if (m_pContext == nullptr)
        return;
    // With sectorization off the spawners stay enabled. The stored flag takes effect later, when
    // ApplySectorization(true) finds the sector disabled and switches them off.
    if (!a_bEnable && !m_pContext->IsSectorizationActive())
        return;
    // False means the sector was destroyed during the walk, so no member may be read after it.
    if (!SwitchSpawners(a_bEnable))
        return;
    m_pContext->PublishSectorStatistics();
}

bool oCEntitySectorGo::SwitchSpawners(bool a_bEnabled)
{
    // A spawn or a suspension calls out (spawn callbacks, the entities'
    // components), which may make spawners leave or destroy them (passed
    // over, also one built anew in a destroyed one's storage), link others
    // (they wait for the next switch), switch the sector again (walks nest)
    // or destroy it (the walk ends).
    return oWalkLinkedElements(m_oSpawners, GetObjectLife(),
                               [a_bEnabled](oCEntitySpawnerGo& a_rSpawner)
                               {
                                   // The state is set first, also on spawners without a spawn
                                   // wish: those get no OnSectorEnabled, whereas disabling calls
                                   // OnSectorDisabled on each spawner reached.
                                   a_rSpawner.SetSectorEnabled(a_bEnabled);
                                   if (a_bEnabled && a_rSpawner.GetSpawnWish())
                                       a_rSpawner.OnSectorEnabled();
                                   else if (!a_bEnabled)
                                       a_rSpawner.OnSectorDisabled();
                               });
}

// Of the four combinations only active sectorization with a disabled sector gives false; switching
// sectorization off therefore enables the spawners of a disabled sector without changing its own
// flag.
void oCEntitySectorGo::ApplySectorization(bool a_bActive)
{
    // Nothing of the sector follows the walk.
    (void)SwitchSpawners(!(a_bActive && !m_bEnabled));
}

void oCEntitySectorGo::LinkSpawner(oCEntitySpawnerGo* a_pSpawner)
{
    // The link node is part of the spawner, so it can be in one such list at a time: a spawner
    // still linked elsewhere is ignored and must be unlinked there first.
    if (a_pSpawner != nullptr && !oListNodeOf<0>(a_pSpawner).IsLinked())
        oPushListNodeFront(m_oSpawners, a_pSpawner);
}

void oCEntitySectorGo::UnlinkSpawner(oCEntitySpawnerGo* a_pSpawner)
{
    // The check tells that the node is linked, not in which list, so the caller must pass a
    // spawner of this sector.
    if (a_pSpawner != nullptr && oListNodeOf<0>(a_pSpawner).IsLinked())
        oUnlinkListNode(m_oSpawners, a_pSpawner);
}

void oCEntitySectorGo::GetBounds(oCBox3& a_rOut) const
{
    oCBox3 oBox = oVolumeShapeBounds(m_oArea);
    const oCVec3& v3Min = oBox.m_v3Min;
    const oCVec3& v3Max = oBox.m_v3Max;
    // A box without extent on any axis, or with a NaN, is replaced whole by a unit cube: half
    // extents (5, 0, 5) become (0.5, 0.5, 0.5). The negated test is what catches NaN, as its
    // comparisons are false.
    if (!(v3Min.m_fX < v3Max.m_fX && v3Min.m_fY < v3Max.m_fY && v3Min.m_fZ < v3Max.m_fZ))
        oBox = oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f));
    oCMatrix4 m4Frame;
    m4Frame.SetRotationTranslation(GetWorldPosition(), GetWorldRotation());
    a_rOut.Transform(oBox, m4Frame);
}

void oCEntitySectorGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    const oCColor cColor = m_bEnabled ? oCColor(0.5f, 0.0f, 0.0f, 1.0f) : oCColor(0.34f, 0.16f, 0.0f, 1.0f);
    // Game scenes show only enabled sectors.
    if (!m_bEnabled)
        return;
    oCMatrix4 m4Frame;
    m4Frame.SetRotationTranslation(GetWorldPosition(), GetWorldRotation());
    const oCBox3 oBox = oVolumeShapeBounds(m_oArea);
    switch (m_oArea.m_iKind)
    {
    case oSVolumeShape::Sphere:
        a_rDrawer.DrawPlacedSphere(m4Frame, m_oArea.m_fSphereRadius, cColor);
        break;
    case oSVolumeShape::Cylinder:
        a_rDrawer.DrawPlacedCylinder(m4Frame, m_oArea.m_fCylinderRadius, m_oArea.m_fCylinderHalfHeight, cColor);
        break;
    case oSVolumeShape::Capsule:
        a_rDrawer.DrawPlacedCapsule(m4Frame, m_oArea.m_fCapsuleRadius, m_oArea.m_fCapsuleHeight, cColor);
        break;
    default:
        // Boxes and cones are both drawn as their local box, placed by the frame; the unit cube of
        // GetBounds is not substituted here.
        a_rDrawer.DrawPlacedBox(oBox.m_v3Min, oBox.m_v3Max, m4Frame, cColor);
        break;
    }
}
