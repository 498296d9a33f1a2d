/*
 * Gives a game object a static collision object made from a mesh's shapes, from a box or cylinder
 * measured on that mesh, or from stored sizes. CreateShape builds, tags, places and enables the
 * object; DestroyShape undoes this and lets the mesh go. Every placement passes through
 * SetShapeTransform, which applies scale and offset and moves riders when the component is a
 * platform. A shared shape list also listens to its mesh, so that OnMeshEvent can drop and rebuild
 * the object around a reload. The kind in m_eShape selects the branch in nearly all of these steps
 * and must match the object that exists.
 */
#include "Engine/Physics/Objects/oCGoCptStaticShapeList.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptStaticShapeList, oCGoCptStaticShapeList::ClassId, oITransformedGoCpt,
                            oEMetaRoute::Virtual)

namespace
{
// Indexed by the numeric value of the shape kind, which Serialize also stores: reordering the
// kinds would change both the labels and the meaning of saved data.
constexpr const char* s_apKindLabels[] = {"Auto box",   "Auto sphere", "Auto cylinder",
                                          "Shape list", "Manual box",  "Manual cylinder"};
constexpr std::uint32_t KindCount = 6;

// The mesh's source shapes kept for measuring; its Bullet shapes for a
// shared list.
constexpr std::uint32_t MeasureFlags = oRESOURCE_KEEP_SOURCE;
constexpr std::uint32_t ShapeListFlags = oRESOURCE_CREATE_API_OBJECT;

constexpr oCBox3 EmptyBox()
{
    // Minimum and maximum are swapped to the float limits, so the first point added sets both
    // corners. Left unextended, the box fails IsUsableBox, which is how a mesh without shapes is
    // told from a measured one.
    return oCBox3(oCVec3(3.402823e38f, 3.402823e38f, 3.402823e38f), oCVec3(-3.402823e38f, -3.402823e38f, -3.402823e38f));
}

bool IsUsableBox(const oCBox3& a_rBox)
{
    // The comparisons are strict, so a flat box is refused as well: a minimum and maximum height
    // of 2 give no volume.
    return a_rBox.m_v3Min.m_fX < a_rBox.m_v3Max.m_fX && a_rBox.m_v3Max.m_fY > a_rBox.m_v3Min.m_fY &&
           a_rBox.m_v3Max.m_fZ > a_rBox.m_v3Min.m_fZ;
}

bool IsUsableCylinder(const oSVerticalBounds& a_rCylinder)
{
    return a_rCylinder.m_fRadius > 0.0f && a_rCylinder.m_fBottom < a_rCylinder.m_fTop;
}

// The middle of the cylinder's height on its axis.
oCVec3 CylinderCentre(const oSVerticalBounds& a_rCylinder)
{
    oCVec3 v3Centre = a_rCylinder.m_v3Reference;
    // Top and bottom are heights relative to the reference point. With a reference height of 10, a
    // bottom of -1 and a top of 3 the centre lies at 11.
    v3Centre.m_fY += (a_rCylinder.m_fTop + a_rCylinder.m_fBottom) * 0.5f;
    return v3Centre;
}

bool IsCylinder(oEPhysicShapeKind a_eKind)
{
    return a_eKind == oEPhysicShapeKind::AutoCylinder || a_eKind == oEPhysicShapeKind::ManualCylinder;
}

// A usable mesh: resolved to a file's content, not the library's stand-in.
oCCollisionMesh* UsableMesh(oIResource* a_pResource)
{
    if (!a_pResource || a_pResource->m_bDefaultContent)
        return nullptr;
    return static_cast<oCCollisionMesh*>(a_pResource);
}
} // namespace

const char* oGetPhysicShapeKindLabel(std::uint32_t a_uKind)
{
    // A number outside the table gives null, which the caller has to expect.
    return a_uKind < KindCount ? s_apKindLabels[a_uKind] : nullptr;
}

void oCGoCptStaticShapeList::RegisterMembers(oCMetaClass* a_pClass)
{
    // The component saves its own values, without member names.
    a_pClass->SetLabel(oSStringRef("Physic shape component"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCGoCptStaticShapeList::oCGoCptStaticShapeList() : m_b3Bounds(EmptyBox())
{
}

oCGoCptStaticShapeList::~oCGoCptStaticShapeList()
{
    DestroyShape();
}

bool oCGoCptStaticShapeList::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest version, so a save takes the current layout throughout; the branches
    // for older layouts run on reading alone. The order of the blocks below is the stored format.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 5 ? !oITransformedGoCpt::Serialize(a_rSerializer) : !oCGoComponent::Serialize(a_rSerializer))
        return false;
    if (!m_rCollisionMesh.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeBool(&m_bActive, nullptr))
        return false;
    // Versions 2 to 5 stored group and mask as two 32-bit words, of which the low 16 bits are
    // kept: 0x00010004 becomes 0x0004. From version 6 the filter reads and writes itself.
    if (!bWriting && uVersion >= 2 && uVersion <= 5)
    {
        std::uint32_t uGroup = 0;
        std::uint32_t uMask = 0;
        if (!a_rSerializer.SerializeUInt32(&uGroup, nullptr) || !a_rSerializer.SerializeUInt32(&uMask, nullptr))
            return false;
        m_oFilter.m_u16Group = static_cast<std::uint16_t>(uGroup);
        m_oFilter.m_u16Mask = static_cast<std::uint16_t>(uMask);
    }
    else if (uVersion >= 6 && !m_oFilter.Serialize(a_rSerializer))
    {
        return false;
    }
    // Version 3 alone has this flag in place of a kind. True selects the auto box; false leaves
    // the kind as it was.
    if (!bWriting && uVersion == 3)
    {
        bool bUseBoundingBox = false;
        if (!a_rSerializer.SerializeBool(&bUseBoundingBox, nullptr))
            return false;
        if (bUseBoundingBox)
            m_eShape = oEPhysicShapeKind::AutoBox;
    }
    if (uVersion >= 4)
    {
        // The number is checked before it is cast back, so an unknown kind such as 6 fails the
        // load and never reaches the switches on m_eShape.
        std::uint32_t uKind = static_cast<std::uint32_t>(m_eShape);
        if (!a_rSerializer.SerializeUInt32(&uKind, nullptr) || uKind >= KindCount)
            return false;
        m_eShape = static_cast<oEPhysicShapeKind>(uKind);
    }
    if (uVersion >= 7 && (!a_rSerializer.SerializeFloat(&m_fRadius, nullptr) ||
                          !a_rSerializer.SerializeFloat(&m_fHalfHeight, nullptr)))
        return false;
    if (uVersion >= 8 && (!a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fX, nullptr) ||
                          !a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fY, nullptr) ||
                          !a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fZ, nullptr)))
        return false;
    if (uVersion >= 9 && (!a_rSerializer.SerializeFloat(&m_v3Offset.m_fX, nullptr) ||
                          !a_rSerializer.SerializeFloat(&m_v3Offset.m_fY, nullptr) ||
                          !a_rSerializer.SerializeFloat(&m_v3Offset.m_fZ, nullptr)))
        return false;
    if (uVersion >= 11 && !oSerializePhysicFlagSet(a_rSerializer, m_oUserFlags))
        return false;
    // A manual cylinder read from version 9 or older is centred on its owner, even though version
    // 9 stored an offset, which has just been read to keep the stream in step. This has to follow
    // the reading of both the kind and the offset. Manual boxes keep theirs.
    if (!bWriting && uVersion <= 9 && m_eShape == oEPhysicShapeKind::ManualCylinder)
        m_v3Offset = oCVec3(0.0f, 0.0f, 0.0f);
    return true;
}

bool oCGoCptStaticShapeList::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oITransformedGoCpt::FixupClassName(a_rContext))
        return true;
    // Goes with the version test in Serialize: data older than version 5 holds the oCGoComponent
    // part where newer data holds that of oITransformedGoCpt.
    return oSClassAlias{"oCGoComponent", "oITransformedGoCpt"}.MatchAndResetVersion(a_rContext);
}

oIPhysicWorld* oCGoCptStaticShapeList::GetWorld() const
{
    // The world of an existing object wins; the owner's is looked up when there is no object yet,
    // as on first creation.
    if (m_pObject && m_pObject->GetWorld())
        return m_pObject->GetWorld();
    return GetOwnerObject() ? oGetPhysicWorldOf(*GetOwnerObject()) : nullptr;
}

oCMatrix4 oCGoCptStaticShapeList::OwnerMatrix() const
{
    oCMatrix4 m4Matrix;
    if (const oCGameObject* pOwner = GetOwnerObject())
        m4Matrix.SetRotationTranslation(pOwner->GetPosition(), pOwner->GetRotation());
    return m4Matrix;
}

void oCGoCptStaticShapeList::GameRegister()
{
    oITransformedGoCpt::GameRegister();
    // Registration resets the run-time switch to the saved one, so an earlier SetCollisionActive
    // does not survive it. m_bActive decides whether an object is made at all, m_bCollisionActive
    // whether an existing one is enabled.
    m_bCollisionActive = m_bActive;
    if (m_bActive)
        CreateShape(true, false);
}

void oCGoCptStaticShapeList::GameUnregister()
{
    // The object goes while the component is still registered, the reverse of the order in
    // GameRegister.
    DestroyShape();
    oITransformedGoCpt::GameUnregister();
}

void oCGoCptStaticShapeList::Refresh(bool a_bRecompute)
{
    if (!IsRegistered())
        return;
    // Read before the object is destroyed, because it decides the placement. A replaced object
    // returns to the last transform given to SetShapeTransform, unless the component follows its
    // owner; a first object is placed on the owner.
    const bool bHadObject = m_pObject != nullptr;
    if (bHadObject)
        DestroyShape();
    if (m_bActive)
        CreateShape(!bHadObject, a_bRecompute);
}

bool oCGoCptStaticShapeList::MeasureMesh(oCBox3* a_pBox, oSVerticalBounds* a_pCylinder)
{
    // On either failure the outputs stay untouched, so callers must test the result before reading
    // them.
    if (m_rCollisionMesh.IsEmpty())
        return false;
    oCTResourcePtr<oIResource> pHolder;
    // Resolves into a local holder and not into the member's own reference, so measuring does not
    // make the component hold the mesh. The flags ask for the source shapes, which the extent
    // functions below walk.
    oCResourceRef::Resolve(m_rCollisionMesh, oCCollisionMesh::GetStaticMetaClass(), pHolder, &MeasureFlags);
    const oCCollisionMesh* pMesh = UsableMesh(pHolder.Get());
    if (!pMesh)
        return false;
    if (a_pBox)
    {
        *a_pBox = EmptyBox();
        oExtendShapeListBounds(pMesh->GetShapes(), *a_pBox);
    }
    if (a_pCylinder)
    {
        a_pCylinder->Reset();
        oExtendShapeListCylinderBounds(pMesh->GetShapes(), *a_pCylinder);
    }
    return true;
}

oIRigidObject* oCGoCptStaticShapeList::CreateSharedList(oIPhysicWorld& a_rWorld)
{
    // Takes the mesh the reference already holds and does not resolve it. CreateShape therefore
    // resolves first, and OnMeshEvent relies on the mesh still being held.
    oCCollisionMesh* pMesh = UsableMesh(m_rCollisionMesh.GetResource());
    if (!pMesh || !pMesh->GetShapeList())
        return nullptr;
    const oSStaticOptions oOptions = oLevelStaticOptions();
    return a_rWorld.CreateStaticSharedShapeList(m_oFilter, pMesh->GetShapeList(), &oOptions);
}

void oCGoCptStaticShapeList::CreateShape(bool a_bUseOwnerPlacement, bool a_bRecompute)
{
    oIPhysicWorld* pWorld = GetWorld();
    // An existing object is left alone, so a change of kind, mesh or size needs the old object
    // destroyed first, as Refresh does.
    if (!pWorld || m_pObject)
        return;
    const oSStaticOptions oOptions = oLevelStaticOptions();
    switch (m_eShape)
    {
    case oEPhysicShapeKind::AutoBox:
    {
        oCBox3 b3Box;
        // The auto kinds are measured again at every creation. A box from (-1, 0, -2) to (3, 2, 2)
        // gives the centre (1, 1, 0) and the half extent (2, 1, 2). The physics box is built
        // around its own origin, so the centre is kept for SetShapeTransform to add.
        if (MeasureMesh(&b3Box, nullptr) && IsUsableBox(b3Box))
        {
            m_v3AutoCentre = b3Box.GetCenter();
            m_v3AutoHalfExtent = (b3Box.m_v3Max - b3Box.m_v3Min) * 0.5f;
            m_pObject = pWorld->CreateStaticBox(m_oFilter, m_v3AutoHalfExtent, &oOptions);
        }
        else
        {
            // No usable mesh means no object for the auto kinds; zeroing keeps sizes from an
            // earlier mesh from lingering.
            m_v3AutoCentre = oCVec3(0.0f, 0.0f, 0.0f);
            m_v3AutoHalfExtent = oCVec3(0.0f, 0.0f, 0.0f);
        }
        break;
    }
    case oEPhysicShapeKind::AutoCylinder:
    {
        oSVerticalBounds oCylinder;
        if (MeasureMesh(nullptr, &oCylinder) && IsUsableCylinder(oCylinder))
        {
            m_v3AutoCentre = CylinderCentre(oCylinder);
            m_fAutoRadius = oCylinder.m_fRadius;
            // Half the height: a bottom of -1 and a top of 3 give 2.
            m_fAutoHalfHeight = (oCylinder.m_fTop - oCylinder.m_fBottom) * 0.5f;
            m_pObject = pWorld->CreateStaticCylinder(m_oFilter, m_fAutoRadius, m_fAutoHalfHeight, &oOptions);
        }
        else
        {
            m_v3AutoCentre = oCVec3(0.0f, 0.0f, 0.0f);
            m_fAutoRadius = 0.0f;
            m_fAutoHalfHeight = 0.0f;
        }
        break;
    }
    case oEPhysicShapeKind::ShapeList:
    {
        if (m_rCollisionMesh.IsEmpty())
            break;
        m_rCollisionMesh.Resolve(&ShapeListFlags);
        if (oCCollisionMesh* pMesh = UsableMesh(m_rCollisionMesh.GetResource()))
        {
            m_pObject = CreateSharedList(*pWorld);
            // The listener is added even when no object could be made, so a later mesh event can
            // still create one. The flag is kept apart from m_pObject because the object may go
            // while the listener stays.
            pMesh->AddListener({this, &OnMeshEvent});
            m_bListening = true;
        }
        break;
    }
    case oEPhysicShapeKind::ManualBox:
    {
        // Stored sizes win over the mesh unless all three are unset or the caller asks for a
        // recompute. What is measured goes into the saved members, so later creations reuse it
        // without measuring.
        if ((m_v3HalfExtent.m_fX == Unset && m_v3HalfExtent.m_fY == Unset && m_v3HalfExtent.m_fZ == Unset) ||
            a_bRecompute)
        {
            oCBox3 b3Box;
            if (MeasureMesh(&b3Box, nullptr) && IsUsableBox(b3Box))
            {
                m_v3Offset = b3Box.GetCenter();
                m_v3HalfExtent = (b3Box.m_v3Max - b3Box.m_v3Min) * 0.5f;
            }
            else
            {
                // Without a usable mesh the box gets a half extent of 1, so 2 units along each
                // side, and the offset stays as it was. On a recompute this replaces the sizes set
                // before.
                m_v3HalfExtent = oCVec3(1.0f, 1.0f, 1.0f);
            }
        }
        m_pObject = pWorld->CreateStaticBox(m_oFilter, m_v3HalfExtent, &oOptions);
        break;
    }
    case oEPhysicShapeKind::ManualCylinder:
    {
        // The radius alone tells whether the cylinder has been set; the half height is always
        // replaced together with it.
        if (m_fRadius == Unset || a_bRecompute)
        {
            oSVerticalBounds oCylinder;
            if (MeasureMesh(nullptr, &oCylinder) && IsUsableCylinder(oCylinder))
            {
                m_v3Offset = CylinderCentre(oCylinder);
                m_fRadius = oCylinder.m_fRadius;
                m_fHalfHeight = (oCylinder.m_fTop - oCylinder.m_fBottom) * 0.5f;
            }
            else
            {
                m_fRadius = 1.0f;
                m_fHalfHeight = 1.0f;
            }
        }
        m_pObject = pWorld->CreateStaticCylinder(m_oFilter, m_fRadius, m_fHalfHeight, &oOptions);
        break;
    }
    case oEPhysicShapeKind::AutoSphere:
        break;
    }
    if (m_pObject)
    {
        // Contacts and queries answer the owner game object.
        m_pObject->m_pUserObject = GetOwnerObject();
        m_pObject->m_pUserType = oCGameObject::GetStaticMetaClass();
        m_pObject->m_uUserWord = m_oUserFlags.m_u16Flags;
    }
    // Set even when no object was made, so the attach point never keeps the pointer of an earlier
    // one.
    m_oAttachPoint.m_pPlatformBody = m_pObject;
    // Placed before it enters the world, as the level's other static objects:
    // a platform's new object meets no rider on its way there.
    SetShapeTransform(GetFollowTransform() || a_bUseOwnerPlacement ? OwnerMatrix() : m_m4Transform, m_v3Scale);
    // A new object takes the run-time switch, so collision turned off earlier stays off across a
    // Refresh.
    if (m_pObject)
        m_pObject->UpdateEnabled(m_bCollisionActive);
    // Comes last because the box is computed from the sizes and the mesh settled above, and stays
    // empty without an object.
    UpdateBounds();
}

void oCGoCptStaticShapeList::DestroyObject()
{
    // A platform without a body carries nothing.
    // Detach calls nothing out: the walk cannot lose the list.
    (void)m_oAttachPoint.m_vpCarried.ForEach(
        [this](oIPlatformAttachable* a_pRider) { m_oAttachPoint.Detach(a_pRider); });
    m_oAttachPoint.m_pPlatformBody = nullptr;
    if (!m_pObject)
        return;
    // Asks the object and not the owner, since it must be destroyed by the world that holds it. If
    // it reports no world, the pointer is just dropped.
    oIPhysicWorld* pWorld = m_pObject->GetWorld();
    if (pWorld)
    {
        // The kind picks both the cast and the destroy call, so m_eShape must still be the kind
        // the object was created with.
        switch (m_eShape)
        {
        case oEPhysicShapeKind::AutoBox:
        case oEPhysicShapeKind::ManualBox:
            pWorld->DestroyStaticBox(static_cast<oIStaticBox*>(m_pObject));
            break;
        case oEPhysicShapeKind::AutoCylinder:
        case oEPhysicShapeKind::ManualCylinder:
            pWorld->DestroyStaticCylinder(static_cast<oIStaticCylinder*>(m_pObject));
            break;
        case oEPhysicShapeKind::ShapeList:
            pWorld->DestroyStaticSharedShapeList(static_cast<oIStaticSharedShapeList*>(m_pObject));
            break;
        case oEPhysicShapeKind::AutoSphere:
            break;
        }
    }
    m_pObject = nullptr;
}

void oCGoCptStaticShapeList::DestroyShape()
{
    // The object goes first: a shared list uses the shapes of the mesh, which is released further
    // down.
    DestroyObject();
    if (m_eShape == oEPhysicShapeKind::AutoBox || m_eShape == oEPhysicShapeKind::AutoCylinder)
    {
        m_v3AutoCentre = oCVec3(0.0f, 0.0f, 0.0f);
        m_v3AutoHalfExtent = oCVec3(0.0f, 0.0f, 0.0f);
        m_fAutoRadius = 0.0f;
        m_fAutoHalfHeight = 0.0f;
    }
    // The listener is removed before the release, while the reference still gives the mesh it was
    // added to. The pair passed must equal the one given to AddListener.
    if (m_bListening)
    {
        if (oIResource* pMesh = m_rCollisionMesh.GetResource())
            pMesh->RemoveListener({this, &OnMeshEvent});
        m_bListening = false;
    }
    m_rCollisionMesh.ReleaseResource();
    m_b3Bounds = EmptyBox();
}

void oCGoCptStaticShapeList::OnMeshEvent(void* a_pObject, const oSResourceEvent& a_rEvent)
{
    auto* pThis = static_cast<oCGoCptStaticShapeList*>(a_pObject);
    // Event 1 drops the object but keeps the mesh and the listener, since event 3 needs both to
    // build the next one. DestroyShape would let go of them.
    if (a_rEvent.m_uEvent == 1)
    {
        // The mesh's Bullet shapes go with the reload.
        pThis->DestroyObject();
    }
    else if (a_rEvent.m_uEvent == 3 && pThis->m_bActive && !pThis->m_pObject)
    {
        // Rebuilds by hand what CreateShape would set up: attach point, user data, placement and
        // enabled state. Calling CreateShape here would resolve the mesh again and add a second
        // listener.
        oIPhysicWorld* pWorld = pThis->GetWorld();
        pThis->m_pObject = pWorld ? pThis->CreateSharedList(*pWorld) : nullptr;
        pThis->m_oAttachPoint.m_pPlatformBody = pThis->m_pObject;
        if (!pThis->m_pObject)
            return;
        pThis->m_pObject->m_pUserObject = pThis->GetOwnerObject();
        pThis->m_pObject->m_pUserType = oCGameObject::GetStaticMetaClass();
        pThis->m_pObject->m_uUserWord = pThis->m_oUserFlags.m_u16Flags;
        // Uses the last stored transform and scale, so the object comes back where it stood before
        // the reload.
        pThis->SetShapeTransform(pThis->m_m4Transform, pThis->m_v3Scale);
        pThis->m_pObject->UpdateEnabled(pThis->m_bCollisionActive);
    }
}

const oCVec3* oCGoCptStaticShapeList::GetOffset() const
{
    // Boxes and cylinders are created around their own origin and need the offset to reach their
    // place. The shapes of a list already carry their positions, so that kind answers null.
    switch (m_eShape)
    {
    case oEPhysicShapeKind::AutoBox:
    case oEPhysicShapeKind::AutoCylinder:
        return &m_v3AutoCentre;
    case oEPhysicShapeKind::ManualBox:
    case oEPhysicShapeKind::ManualCylinder:
        return &m_v3Offset;
    default:
        return nullptr;
    }
}

void oCGoCptStaticShapeList::SetShapeTransform(const oCMatrix4& a_m4Transform, const oCVec3& a_v3Scale)
{
    // Without an object nothing is stored either: a scale or transform passed now is lost, not
    // kept for the next creation.
    if (!m_pObject)
        return;
    m_v3Scale = a_v3Scale;
    m_v3EffectiveScale = a_v3Scale;
    // A cylinder has to stay round, so the wider of the two horizontal scales is used for both:
    // (2, 1, 3) becomes (3, 1, 3). m_v3Scale keeps the requested value.
    if (IsCylinder(m_eShape))
    {
        const float fWidest = std::max(a_v3Scale.m_fX, a_v3Scale.m_fZ);
        m_v3EffectiveScale.m_fX = fWidest;
        m_v3EffectiveScale.m_fZ = fWidest;
    }
    m_pObject->SetScale(m_v3EffectiveScale);

    oCMatrix4 m4Shape = a_m4Transform;
    if (const oCVec3* pOffset = GetOffset())
    {
        // The offset is scaled first and then turned by the matrix rows. At (5, 0, 0) without
        // rotation, an offset of (0, 1, 0) with a scale of (1, 2, 1) puts the shape at (5, 2, 0).
        const oCVec3 v3Moved = a_m4Transform.GetRow(3) + a_m4Transform.GetRow(0) * (pOffset->m_fX * m_v3EffectiveScale.m_fX) +
                               a_m4Transform.GetRow(1) * (pOffset->m_fY * m_v3EffectiveScale.m_fY) +
                               a_m4Transform.GetRow(2) * (pOffset->m_fZ * m_v3EffectiveScale.m_fZ);
        m4Shape.SetRow(3, v3Moved);
    }
    if (m_bIsPlatform)
    {
        // The step is the difference from the object's present place, so it must be taken before
        // SetTransform. Riders are moved by it first, then the platform itself.
        oCMatrix4 m4Current;
        m_pObject->GetTransform(m4Current);
        const oCVec3 v3Delta = m4Shape.GetRow(3) - m4Current.GetRow(3);
        // The riders' contact tests and moves may end this component (the
        // point is a member): nothing of it is touched then.
        if (!m_oAttachPoint.RefreshCarried() || !m_oAttachPoint.MoveCarried(v3Delta))
            return;
    }
    m_pObject->SetTransform(m4Shape);
    // Keeps the matrix without the offset. Storing m4Shape would add the offset again each time
    // the kept transform is passed back in, as SetShapePosition and Refresh do.
    m_m4Transform = a_m4Transform;
}

void oCGoCptStaticShapeList::SetShapePosition(const oCVec3& a_v3Position)
{
    if (!m_pObject)
        return;
    // The position is that of the transform, not of the shape's centre: the offset is added
    // afterwards. Rotation and scale stay as last set, and riders are carried as in any other
    // move.
    oCMatrix4 m4Transform = m_m4Transform;
    m4Transform.SetRow(3, a_v3Position);
    SetShapeTransform(m4Transform, m_v3Scale);
}

void oCGoCptStaticShapeList::SetCollisionActive(bool a_bActive)
{
    if (m_bCollisionActive == a_bActive)
        return;
    // Remembered without an object too, and applied when CreateShape makes one.
    m_bCollisionActive = a_bActive;
    if (m_pObject)
        m_pObject->UpdateEnabled(a_bActive);
}

void oCGoCptStaticShapeList::SetPlatform(bool a_bPlatform)
{
    m_bIsPlatform = a_bPlatform;
    if (!a_bPlatform)
        return;
    // The context is found through the owner, so a component that has none yet gets null and needs
    // this call again once it is attached.
    m_oAttachPoint.m_pContext = GetOwnerObject() ? oFindPlatformingContext(*GetOwnerObject()) : nullptr;
    m_oAttachPoint.m_pPlatformBody = m_pObject;
}

void oCGoCptStaticShapeList::SetCollisionMesh(const oCResourceRef& a_rRef)
{
    // A shared list reads the held mesh's Bullet shapes: it goes before the
    // mesh is let go.
    if (m_eShape == oEPhysicShapeKind::ShapeList && (m_pObject || m_bListening))
    {
        // This takes down the object, the listener and the bounds but builds nothing from the new
        // reference; that waits for a Refresh. As no object is left by then, Refresh places the
        // new one on the owner. The other kinds keep their object and its measured size until they
        // are rebuilt.
        DestroyObject();
        if (m_bListening)
        {
            if (oIResource* pMesh = m_rCollisionMesh.GetResource())
                pMesh->RemoveListener({this, &OnMeshEvent});
            m_bListening = false;
        }
        m_b3Bounds = EmptyBox();
    }
    m_rCollisionMesh = a_rRef;
}

void oCGoCptStaticShapeList::UpdateBounds()
{
    // The box is in the component's own space, before scale and transform, so moving or scaling
    // the object needs no update. Without an object it stays inverted and empty.
    m_b3Bounds = EmptyBox();
    if (!m_pObject)
        return;
    switch (m_eShape)
    {
    case oEPhysicShapeKind::AutoBox:
        m_b3Bounds = oCBox3(m_v3AutoCentre - m_v3AutoHalfExtent, m_v3AutoCentre + m_v3AutoHalfExtent);
        break;
    case oEPhysicShapeKind::ManualBox:
        m_b3Bounds = oCBox3(m_v3Offset - m_v3HalfExtent, m_v3Offset + m_v3HalfExtent);
        break;
    case oEPhysicShapeKind::AutoCylinder:
    {
        // The radius spans X and Z and the half height Y: a radius of 0.5 and a half height of 1
        // give a box of 1 by 2 by 1 around the offset.
        const oCVec3 v3Half(m_fAutoRadius, m_fAutoHalfHeight, m_fAutoRadius);
        m_b3Bounds = oCBox3(m_v3AutoCentre - v3Half, m_v3AutoCentre + v3Half);
        break;
    }
    case oEPhysicShapeKind::ManualCylinder:
    {
        const oCVec3 v3Half(m_fRadius, m_fHalfHeight, m_fRadius);
        m_b3Bounds = oCBox3(m_v3Offset - v3Half, m_v3Offset + v3Half);
        break;
    }
    case oEPhysicShapeKind::ShapeList:
        if (const oCCollisionMesh* pMesh = UsableMesh(m_rCollisionMesh.GetResource()))
            oExtendShapeListBounds(pMesh->GetShapes(), m_b3Bounds);
        break;
    case oEPhysicShapeKind::AutoSphere:
        break;
    }
}

void oCGoCptStaticShapeList::OnOwnerTransformChanged(std::uint32_t /*a_uFlags*/, bool /*a_bTransform*/)
{
    const oCGameObject* pOwner = GetOwnerObject();
    if (!pOwner)
        return;
    oCMatrix4 m4Matrix;
    // The world placement is read once the component has started; before that the plain position
    // and rotation are used, the same pair as in OwnerMatrix.
    if (IsStarted())
        m4Matrix.SetRotationTranslation(pOwner->GetWorldPosition(), pOwner->GetWorldRotation());
    else
        m4Matrix.SetRotationTranslation(pOwner->GetPosition(), pOwner->GetRotation());
    SetShapeTransform(m4Matrix, m_v3Scale);
}

void oCGoCptStaticShapeList::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    // An empty reference is not an error, and levels other than 0 check nothing.
    if (a_uLevel != 0 || m_rCollisionMesh.IsEmpty())
        return;
    oCTResourcePtr<oIResource> pHolder;
    const std::uint32_t uFlags = ShapeListFlags;
    // Resolves with the flags a shared list uses, into a local holder, so the check leaves the
    // component's own reference as it was. Default content counts as not found.
    oCResourceRef::Resolve(m_rCollisionMesh, oCCollisionMesh::GetStaticMetaClass(), pHolder, &uFlags);
    if (UsableMesh(pHolder.Get()))
        return;
    oCString sText;
    sText.AppendCStr("Collision ");
    sText.AppendCStr(m_rCollisionMesh.GetPath().GetText());
    sText.AppendCStr(" not found");
    a_rReport.AddEntry(1, sText, 0, nullptr).m_pObject = GetOwnerObject();
}

void oCGoCptStaticShapeList::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    if (!m_pObject || !oCDebugDrawFlagsMgr::IsFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId))
        return;
    oCColor cWire = oGetPhysicGroupColour(m_oFilter.m_u16Group);
    oCColor cFill = cWire;
    // Derived from the group colour's own alpha, so it must come before the wire colour is made
    // opaque.
    cFill.m_fA = cWire.m_fA * 0.25f;
    cWire.m_fA = 1.0f;
    oCMatrix4 m4Frame;
    m_pObject->GetTransform(m4Frame);
    // The object's matrix already contains the offset but is drawn here with unscaled sizes, so
    // the rows take the effective scale. For cylinders that is the widened one, matching the
    // collision.
    m4Frame.SetRow(0, m4Frame.GetRow(0) * m_v3EffectiveScale.m_fX);
    m4Frame.SetRow(1, m4Frame.GetRow(1) * m_v3EffectiveScale.m_fY);
    m4Frame.SetRow(2, m4Frame.GetRow(2) * m_v3EffectiveScale.m_fZ);
    switch (m_eShape)
    {
    case oEPhysicShapeKind::AutoBox:
    case oEPhysicShapeKind::ManualBox:
    {
        const oCVec3& v3Half = m_eShape == oEPhysicShapeKind::AutoBox ? m_v3AutoHalfExtent : m_v3HalfExtent;
        a_rDrawer.DrawPlacedBox(v3Half * -1.0f, v3Half, m4Frame, cFill);
        a_rDrawer.DrawPlacedBox(v3Half * -1.0f, v3Half, m4Frame, cWire);
        break;
    }
    case oEPhysicShapeKind::AutoCylinder:
    case oEPhysicShapeKind::ManualCylinder:
    {
        const bool bAuto = m_eShape == oEPhysicShapeKind::AutoCylinder;
        const float fRadius = bAuto ? m_fAutoRadius : m_fRadius;
        const float fHalfHeight = bAuto ? m_fAutoHalfHeight : m_fHalfHeight;
        a_rDrawer.DrawPlacedCylinder(m4Frame, fRadius, fHalfHeight, cFill);
        a_rDrawer.DrawPlacedCylinder(m4Frame, fRadius, fHalfHeight, cWire);
        break;
    }
    case oEPhysicShapeKind::ShapeList:
        if (const oCCollisionMesh* pMesh = UsableMesh(m_rCollisionMesh.GetResource()))
        {
            oSPhysicDrawParams oFill;
            oFill.m_u8Flags = oSPhysicDrawParams::FlagFill;
            oFill.m_cColour = cFill;
            oSPhysicDrawParams oWire;
            oWire.m_cColour = cWire;
            for (const oI3dShape* pShape : pMesh->GetShapes())
            {
                pShape->DebugDraw(m4Frame, a_rDrawer, oFill);
                pShape->DebugDraw(m4Frame, a_rDrawer, oWire);
            }
        }
        break;
    case oEPhysicShapeKind::AutoSphere:
        break;
    }
}
