/*
 * Keeps a physics object in step with an entity's located transform, and for ghosts collects what
 * touches it. Activation creates the object from the settings, places it, enables it and connects
 * the listeners; entity changes, radius changes and optional step updates then keep it current
 * until deactivation destroys it. RefreshContacts fills the contact list, which GetContacts,
 * GetContactsByOwner and DebugDraw read without refreshing it. The settings class also converts
 * older stored layouts and reports cones and skewed matrices to the editor. A list of live
 * volumes, kept by CreateObject and DestroyObject, lets that report find volumes without a game
 * object.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Entities/Action/oSplitMatrixScale.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Physics/oCBulletGhostShapeList.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oI3dShape.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeSettings, oCEntityCpntCollisionVolumeSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolume, oCEntityCpntCollisionVolume::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// Serialize bounds the stored type at 1, so a further type needs that bound raised as well as a
// name here.
const char* const s_apszVolumeTypes[] = {"Extent", "ShapeList"};

void RegisterVolumeTypes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSCollisionVolumeType", "Collision volume type", 0x108F33CE,
                           s_apszVolumeTypes);
}

// Holds the volumes that have a physics object at the moment. The static is local to the function,
// so it is built at the first call and does not depend on the start-up order of other files.
oCTVector<oCEntityCpntCollisionVolume*>& LiveVolumes()
{
    static oCTVector<oCEntityCpntCollisionVolume*> s_vp;
    return s_vp;
}

// The mesh's Bullet shapes when it is loaded with content; null otherwise.
oSBulletShapeList* LoadedShapeList(const oCTResourceRef<oCCollisionMesh>& a_rRef)
{
    oCCollisionMesh* pMesh = a_rRef.GetResource();
    // Default content counts as not loaded, so a mesh that has no content of its own gives no
    // shapes.
    if (pMesh == nullptr || pMesh->m_bDefaultContent)
        return nullptr;
    return pMesh->GetShapeList();
}
} // namespace

oMETA_ENUM_DEFINE(oSCollisionVolumeType, 0x108F33CD, &RegisterVolumeTypes)

void oCEntityCpntCollisionVolumeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision volume"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCollisionVolumeSettings::oCEntityCpntCollisionVolumeSettings()
{
    // The class defaults come first, so that the values set below replace them: radius 1, priority
    // 0 and a box of half extents 1, which is 2 units wide on each axis.
    TakeClassDefaults();
    m_oShapeSizePicker.m_oDefaultValue.SetFloat(1.0f);
    m_oPushPriorityPicker.m_oDefaultValue.SetInt(0);
    m_oShape.m_iKind = oSVolumeShape::Box;
    m_oShape.m_v3BoxHalfExtents = oCVec3(1.0f, 1.0f, 1.0f);
    SetPickerOwners();
}

void oCEntityCpntCollisionVolumeSettings::SetPickerOwners()
{
    // Runs from the constructor, from SetOwner and after a read, so that pickers just loaded or
    // copied point back to this object.
    m_oShapeSizePicker.m_pOwner = this;
    m_oPushPriorityPicker.m_pOwner = this;
    m_oLocator.SetOwner(this);
}

bool oCEntityCpntCollisionVolumeSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the newest layout; reading follows the stream's minor version. The blocks below
    // must stay in stored order, because a part skipped or read out of turn shifts everything
    // behind it.
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !m_oColliderFilter.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 4 && !a_rSerializer.SerializeObject(&m_oShapeSizePicker, nullptr))
        return false;
    if (!oSerializeVolumeShape(a_rSerializer, m_oShape))
        return false;
    if (uVersion >= 14)
    {
        if (!a_rSerializer.SerializeObject(&m_oLocator, nullptr) ||
            !a_rSerializer.SerializeBool(&m_bFollowEntity, nullptr))
            return false;
    }
    else
    {
        // Before 1.14 the stream holds another locator type. It is read into a temporary and
        // copied over, and following is derived from it: a component name with a non-zero hash
        // means that the volume follows.
        oCEntity3dNodeCpntLocatorSettings oLegacy;
        if (!a_rSerializer.SerializeObject(&oLegacy, nullptr))
            return false;
        m_oLocator.CopyFrom(oLegacy);
        m_bFollowEntity = oLegacy.m_oCpnt.GetEffectiveName().GetHash() != 0;
        // Minor version 2 alone has one more picker here. Its value is dropped, but it must be
        // read to reach the next part.
        if (uVersion == 2)
        {
            oCEntityCpntPicker oDropped;
            if (!a_rSerializer.SerializeObject(&oDropped, nullptr))
                return false;
        }
    }
    if (uVersion >= 5 && (!oTSerializeBoundedEnum(a_rSerializer, m_eType, 1) || !m_rShapeList.Serialize(a_rSerializer)))
        return false;
    if (uVersion >= 6 && !a_rSerializer.SerializeBool(&m_bUsePushPriority, nullptr))
        return false;
    if (uVersion >= 7)
    {
        if (!a_rSerializer.SerializeObject(&m_oPushPriorityPicker, nullptr))
            return false;
    }
    else if (uVersion == 6)
    {
        // Version 1.6 stored a plain integer, which becomes the picker's default value: a stored 3
        // reads back as a picker whose default is 3.
        std::int32_t iPriority = 0;
        if (!a_rSerializer.SerializeInt32(&iPriority, nullptr))
            return false;
        m_oPushPriorityPicker.m_oDefaultValue.SetInt(iPriority);
    }
    if (uVersion >= 8 && !a_rSerializer.SerializeFloat(&m_fFriction, nullptr))
        return false;
    if (uVersion >= 9 && !a_rSerializer.SerializeFloat(&m_fRestitution, nullptr))
        return false;
    if (uVersion >= 10 && !oSerializePhysicFlagSet(a_rSerializer, m_oPhysicUserFlags))
        return false;
    if (uVersion >= 11 && !a_rSerializer.SerializeBool(&m_bKinematic, nullptr))
        return false;
    if (uVersion >= 12 && !a_rSerializer.SerializeBool(&m_bGhost, nullptr))
        return false;
    // The rest converts old data and applies to reading only.
    if (bWriting)
        return true;
    // Versions 1.13 and 1.14 end with a separate scale, which now lives in the locator's local
    // transform. This must follow the locator's own read or copy, which would otherwise overwrite
    // it.
    if (uVersion == 13 || uVersion == 14)
    {
        oCEntityCpntValuePicker oScale;
        if (!a_rSerializer.SerializeObject(&oScale, nullptr))
            return false;
        const oCVec3 v3 = oScale.m_oDefaultValue.AsVec3();
        oCEntity3dTransformPicker& rLocal = m_oLocator.m_oLocalTransform;
        rLocal.m_oScaleX.m_oDefaultValue.SetFloat(v3.m_fX);
        // A Y or Z other than 1 switches to a scale per axis: (1, 2, 1) clears the uniform flag
        // and sets X to 1, Y to 2 and Z to 1.
        if (v3.m_fY != 1.0f || v3.m_fZ != 1.0f)
        {
            rLocal.m_bUniformScale = false;
            rLocal.m_oScaleY.m_oDefaultValue.SetFloat(v3.m_fY);
            rLocal.m_oScaleZ.m_oDefaultValue.SetFloat(v3.m_fZ);
        }
    }
    // Streams up to 1.10 carry no kinematic flag, so a shape list read from one is set to
    // non-kinematic here instead of keeping the default.
    if (uVersion <= 10 && m_eType == oSCollisionVolumeType::ShapeList)
        m_bKinematic = false;
    SetPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntCollisionVolumeSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionVolume::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionVolumeSettings::CreateCpnt() const
{
    return new oCEntityCpntCollisionVolume(this);
}

void oCEntityCpntCollisionVolumeSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
    m_oShapeSizePicker.ResolveRefs();
    m_oPushPriorityPicker.ResolveRefs();
    m_oLocator.ResolveRefs();
    // The mesh is requested just for the type that uses it, when one is named and it is not
    // already there.
    if (m_eType == oSCollisionVolumeType::ShapeList && !m_rShapeList.IsEmpty() && m_rShapeList.GetResource() == nullptr)
    {
        const std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        m_rShapeList.Resolve(&uFlags);
    }
}

void oCEntityCpntCollisionVolumeSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The mesh and the references go before the base part drops the owner; a later SetOwner
    // resolves them again.
    m_rShapeList.ReleaseResource();
    m_oShapeSizePicker.ReleaseRefs();
    m_oPushPriorityPicker.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// Adds at most one note about the shape, then one for each skewed volume found. The volumes come
// from the spawner's entity when there is one, or else from the live list.
void oCEntityCpntCollisionVolumeSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                              oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    oCString sFullName;
    GetFullName(sFullName, true);
    // Matches CreateObject, which returns without an object for this shape.
    if (m_eType == oSCollisionVolumeType::Extent && m_oShape.m_iKind == oSVolumeShape::Cone)
    {
        oCString sText;
        oFormat(sText, "Collision volume ({}) : a cone is not supported; no collision object is made",
                sFullName.GetText());
        a_rReport.AddEntry(1, sText, 0, a_pObject);
    }
    // A volume whose matrix is not orthogonal is noted, naming the entity
    // by a game object and that object's synchronisation parent, when there
    // are; the note belongs to a_pNoted.
    const auto NoteVolume = [&](const oCEntityCpntCollisionVolume& a_rVolume, const oCGameObject* a_pNamed,
                                oCGameObject* a_pNoted)
    {
        // A volume without a physics object has no matrix to test, so it is passed over.
        if (a_rVolume.GetObject() == nullptr)
            return;
        oCMatrix4 m4;
        a_rVolume.GetObject()->GetTransform(m4);
        // The matrix tested is the one held by the physics object, not one computed anew from the
        // locator.
        if (oCEntityCpntCollisionVolume::IsOrthogonal(m4))
            return;
        const char* pPath = "";
        const char* pName = "";
        if (a_pNamed)
        {
            pName = a_pNamed->GetName().GetText();
            if (const oCGameObject* pParent = a_pNamed->GetSyncParentTarget())
                pPath = pParent->GetName().GetText();
        }
        oCString sText;
        oFormat(sText,
                "The matrix is not orthogonal on the Collision Volume [{}] on the entity [{}/{}].\nA scale on the "
                "parent/spawner of the Collision Volume might break the orthogonality of its matrix, and collisions "
                "problems might occur (note : a uniform scale on the parent/spawner does not break orthogonality).",
                sFullName.GetText(), pPath, pName);
        a_rReport.AddEntry(2, sText, 0, a_pNoted);
    };
    // The template's game object, or else the one examined: a spawner with
    // an entity has that entity's volumes made from these settings checked,
    // the notes its own. Any other examined object passes.
    oCGameObject* pObject = GetOwner() != nullptr ? GetOwner()->GetOwner() : nullptr;
    if (pObject == nullptr)
        pObject = a_pObject;
    // A null pObject, or one of another class, gives a null spawner and falls through to the tests
    // below.
    const auto* pSpawner = dynamic_cast<const oCEntitySpawnerGo*>(pObject);
    if (const oCEntity* pEntity = pSpawner ? pSpawner->GetEntity() : nullptr)
    {
        for (const oIEntityCpnt* pCpnt : pEntity->GetCpnts())
            if (const auto* pVolume = dynamic_cast<const oCEntityCpntCollisionVolume*>(pCpnt);
                pVolume != nullptr && pVolume->GetSettings() == this)
                NoteVolume(*pVolume, pObject, pObject);
        return;
    }
    // The argument is tested here, not pObject: when the template's object is no spawner with an
    // entity and no object was passed in, the search still goes on to the live volumes.
    if (a_pObject != nullptr)
        return;
    // Without any object: every live volume made from these settings, named
    // by its entity's template object.
    for (const oCEntityCpntCollisionVolume* p : oCEntityCpntCollisionVolume::GetLiveVolumes())
    {
        if (p->GetSettings() != this)
            continue;
        // Stays null when the entity, its settings or their object is absent; the note then has
        // empty names.
        const oCGameObject* pNamed = nullptr;
        if (const oCEntity* pEntity = p->GetEntity(); pEntity != nullptr && pEntity->GetSettings() != nullptr)
            pNamed = pEntity->GetSettings()->GetOwner();
        NoteVolume(*p, pNamed, nullptr);
    }
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntCollisionVolume::oCEntityCpntCollisionVolume(const oCEntityCpntCollisionVolumeSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings)
{
}

// Listeners and the physics object go first, so that nothing can call back into a component whose
// pickers are already unbound.
oCEntityCpntCollisionVolume::~oCEntityCpntCollisionVolume()
{
    ListenToEntity(false);
    DestroyObject();
    m_oRadius.Unbind();
    m_oPriority.Unbind();
}

const oCTVector<oCEntityCpntCollisionVolume*>& oCEntityCpntCollisionVolume::GetLiveVolumes() { return LiveVolumes(); }

// Takes the dot product of each pair of axis rows, which is 0 at a right angle. Axis scales pass:
// (2, 0, 0) and (0, 3, 0) give 0. Rows (1, 0, 0) and (0.01, 1, 0) give 0.01 and fail.
bool oCEntityCpntCollisionVolume::IsOrthogonal(const oCMatrix4& a_rm4)
{
    const oCVec3 v3X = a_rm4.GetRow(0), v3Y = a_rm4.GetRow(1), v3Z = a_rm4.GetRow(2);
    // The negated comparison makes a NaN fail as well, which a plain >= test would let pass.
    for (float f : {oCVec3::Dot(v3X, v3Y), oCVec3::Dot(v3X, v3Z), oCVec3::Dot(v3Y, v3Z)})
        if (!(std::fabs(f) < 0.001f))
            return false;
    return true;
}

// Must run before activation, since CreateObject reads the radius and UpdateTransform the locator
// through these bindings.
void oCEntityCpntCollisionVolume::_ResolveLinks()
{
    m_oLocator.Bind(m_pEntity, &Settings().m_oLocator);
    m_oRadius.Bind(m_pEntity, Settings().m_oShapeSizePicker);
    m_oPriority.Bind(m_pEntity, Settings().m_oPushPriorityPicker);
}

void oCEntityCpntCollisionVolume::_UnresolveLinks()
{
    m_oRadius.Unbind();
    m_oPriority.Unbind();
    m_oLocator.Reset();
}

// Makes the object by one of four routes, chosen by type and ghost flag. It can end without one:
// no physics world, a cone, a ghost outside the Bullet world, or a creation call that returns
// null. Callers therefore test m_pObject afterwards.
void oCEntityCpntCollisionVolume::CreateObject()
{
    const oCEntityCpntCollisionVolumeSettings& r = Settings();
    // DestroyObject and RefreshContacts choose their route by this copy of the ghost flag, not by
    // the settings.
    m_bKinematic = r.m_bKinematic;
    m_bGhost = r.m_bGhost;
    m_pWorld = oEntityPhysicWorld(m_pEntity);
    if (m_pWorld == nullptr || m_pObject != nullptr)
        return;
    // Ghosts are made by the Bullet world only; another world makes none.
    oCBulletWorld* pBullet = dynamic_cast<oCBulletWorld*>(m_pWorld);
    const oSStaticOptions oOptions{m_bKinematic, m_bGhost};
    if (r.m_eType == oSCollisionVolumeType::Extent)
    {
        if (r.m_oShape.m_iKind == oSVolumeShape::Cone)
            return;
        oSVolumeShape oShape = r.m_oShape;
        float fRadius = m_oRadius.GetFloat();
        // Written as a negated test so that NaN is raised to the minimum too, along with zero and
        // negative sizes.
        if (!(fRadius > MinRadius))
            fRadius = MinRadius;
        // The picker's size replaces the stored radius of all three round shapes; box extents and
        // heights stay as stored.
        oShape.m_fSphereRadius = oShape.m_fCylinderRadius = oShape.m_fCapsuleRadius = fRadius;
        if (m_bGhost)
        {
            // A ghost is a sphere, a cylinder or a box of the half extents.
            if (oShape.m_iKind != oSVolumeShape::Sphere && oShape.m_iKind != oSVolumeShape::Cylinder)
                oShape.m_iKind = oSVolumeShape::Box;
            if (pBullet != nullptr)
                m_pObject = pBullet->CreateGhost(r.m_oColliderFilter, oShape, &oOptions);
        }
        else
            m_pObject = m_pWorld->CreateStatic(r.m_oColliderFilter, oShape, &oOptions);
    }
    else if (m_bGhost)
    {
        // A mesh that is not loaded passes a null shape list on to the creation call.
        if (pBullet != nullptr)
            m_pObject = pBullet->CreateGhostShapeList(r.m_oColliderFilter, LoadedShapeList(r.m_rShapeList), &oOptions);
    }
    else
        m_pObject = m_pWorld->CreateStaticSharedShapeList(r.m_oColliderFilter, LoadedShapeList(r.m_rShapeList),
                                                          &oOptions);
    if (m_pObject == nullptr)
        return;
    m_pObject->SetFriction(r.m_fFriction);
    m_pObject->SetRestitution(r.m_fRestitution);
    // Tags the object with this component and its class, so that code holding just the physics
    // object can get back to the volume.
    m_pObject->m_pUserObject = this;
    m_pObject->m_pUserType = GetMetaClass();
    m_pObject->m_uUserWord = r.m_oPhysicUserFlags.m_u16Flags;
    // Added only once an object exists, so being in the list and having an object go together;
    // DestroyObject undoes both.
    LiveVolumes().Add(this);
}

void oCEntityCpntCollisionVolume::DestroyObject()
{
    // Makes repeated calls harmless: deactivation destroys the object, and the destructor calls
    // this again.
    if (m_pObject == nullptr)
        return;
    LiveVolumes().Remove(this);
    oIRigidObject* pObject = m_pObject;
    // The member is cleared before the world is called, so nothing reached from that call finds
    // the dying object through this component.
    m_pObject = nullptr;
    if (m_pWorld == nullptr)
        return;
    // The destroy call has to match the one that created the object: Bullet world for ghosts,
    // shared shape list, or plain static.
    if (m_bGhost)
    {
        if (oCBulletWorld* pBullet = dynamic_cast<oCBulletWorld*>(m_pWorld))
            pBullet->DestroyObject(pObject);
    }
    else if (Settings().m_eType == oSCollisionVolumeType::ShapeList)
        m_pWorld->DestroyStaticSharedShapeList(static_cast<oIStaticSharedShapeList*>(pObject));
    else
        m_pWorld->DestroyStatic(pObject);
}

void oCEntityCpntCollisionVolume::UpdateTransform()
{
    if (m_pObject == nullptr)
        return;
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    oCVec3 v3Scale;
    // The scale is taken out of the matrix and handed over separately, so the object's transform
    // carries none.
    oSplitMatrixScale(m4, v3Scale);
    m_pObject->SetTransform(m4);
    m_pObject->SetScale(v3Scale);
}

void oCEntityCpntCollisionVolume::OnStepUpdate(const oSTime&) { UpdateTransform(); }

void oCEntityCpntCollisionVolume::OnVec3Changed(void* a_pThis, const oCVec3&)
{
    // The reported value is ignored; the whole located transform is computed again, since the
    // locator may add an offset of its own.
    static_cast<oCEntityCpntCollisionVolume*>(a_pThis)->UpdateTransform();
}

void oCEntityCpntCollisionVolume::OnQuaternionChanged(void* a_pThis, const oCQuaternion&)
{
    static_cast<oCEntityCpntCollisionVolume*>(a_pThis)->UpdateTransform();
}

// The radius is fixed into the shape at creation, so a change needs a new object. That object
// starts without a place, so it is positioned and then enabled, as at activation. If creation
// gives no object, the volume simply has none until the next change or activation.
void oCEntityCpntCollisionVolume::OnRadiusChanged(void* a_pThis, const oCEntityValueUnion&)
{
    auto* p = static_cast<oCEntityCpntCollisionVolume*>(a_pThis);
    p->DestroyObject();
    p->CreateObject();
    p->UpdateTransform();
    if (p->m_pObject != nullptr && !p->m_pObject->IsEnabled())
        p->m_pObject->SetEnabled(true);
}

void oCEntityCpntCollisionVolume::ListenToEntity(bool a_bListen)
{
    // A request for the state already reached returns here, so handlers are neither connected
    // twice nor disconnected twice.
    if (a_bListen == m_bListening || m_pEntity == nullptr)
        return;
    m_bListening = a_bListen;
    if (a_bListen)
    {
        m_pEntity->m_oPositionListeners.Connect(this, &OnVec3Changed);
        m_pEntity->m_oOrientationListeners.Connect(this, &OnQuaternionChanged);
        m_pEntity->m_oScaleListeners.Connect(this, &OnVec3Changed);
    }
    else
    {
        m_pEntity->m_oPositionListeners.Disconnect(this, &OnVec3Changed);
        m_pEntity->m_oOrientationListeners.Disconnect(this, &OnQuaternionChanged);
        m_pEntity->m_oScaleListeners.Disconnect(this, &OnVec3Changed);
    }
}

void oCEntityCpntCollisionVolume::_OnActivate()
{
    CreateObject();
    // The object is placed before the enabling below, so that it is not switched on at a position
    // it is about to leave.
    UpdateTransform();
    if (m_pObject != nullptr && !m_pObject->IsEnabled())
        m_pObject->SetEnabled(true);
    ListenToEntity(true);
    m_oRadius.SetHandler(this, &OnRadiusChanged);
    // The listeners report the entity's own position, orientation and scale. The step update
    // covers a located transform that changes in other ways, such as through a component that the
    // locator names.
    if (Settings().m_bFollowEntity)
        _RegisterStepUpdate(StepOrder);
}

void oCEntityCpntCollisionVolume::_OnDeactivate()
{
    _UnregisterStepUpdate();
    // The handler and listeners go before the object: a radius change arriving after DestroyObject
    // would build a new one on an inactive volume.
    m_oRadius.ClearHandler();
    ListenToEntity(false);
    if (m_pObject != nullptr && m_pObject->IsEnabled())
        m_pObject->SetEnabled(false);
    DestroyObject();
}

void oCEntityCpntCollisionVolume::RefreshContacts()
{
    // Only an enabled ghost gathers contacts; in other cases the list is left as it was.
    if (!m_bGhost || m_pObject == nullptr || !m_pObject->IsEnabled())
        return;
    m_vContacts.Clear();
    // A shape list ghost gathers its contacts itself; a single-shape ghost goes through Bullet's
    // pair cache below.
    if (auto* pList = dynamic_cast<oCBulletGhostShapeList*>(m_pObject))
    {
        pList->GatherContacts(m_vContacts);
        return;
    }
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    // If the world or the ghost is not of the Bullet type, the list stays empty after the Clear
    // above.
    btPairCachingGhostObject* pGhost = dynamic_cast<btPairCachingGhostObject*>(m_pObject->GetCollisionObject());
    if (pWorld != nullptr && pGhost != nullptr)
        oGatherGhostContacts(*pGhost, *pWorld, m_vContacts);
}

// Lists a contact for each mask that shares at least one bit with the other object's group: group
// 4 matches mask 6, as 4 & 6 = 4, but not mask 3. The pointers lead into m_vContacts, so they hold
// only until the next RefreshContacts.
void oCEntityCpntCollisionVolume::GetContacts(const std::uint16_t* a_pu16Masks, std::uint32_t a_uMaskCount,
                                              oCTVector<const oSCollisionVolumeContact*>& a_rvOut) const
{
    a_rvOut.Clear();
    for (const oSCollisionVolumeContact& r : m_vContacts)
        for (std::uint32_t i = 0; i < a_uMaskCount; ++i)
            if ((r.m_u16OtherGroup & a_pu16Masks[i]) != 0)
                a_rvOut.Add(&r);
}

// Groups the contacts by the other side's user object, in order of first appearance: owners A, B,
// A give group A with two contacts and group B with one. The pointers last until the next
// RefreshContacts, as in GetContacts.
void oCEntityCpntCollisionVolume::GetContactsByOwner(oCTVector<oSCollisionVolumeContactGroup>& a_rvOut) const
{
    a_rvOut.Clear();
    for (const oSCollisionVolumeContact& r : m_vContacts)
    {
        // A contact without a user object has no owner to be grouped under and is left out.
        if (r.m_pOtherUserObject == nullptr)
            continue;
        std::uint32_t uGroup = 0;
        // A linear search; when it runs to the end, uGroup is the index that the new group gets
        // from Add.
        while (uGroup < a_rvOut.Count() && a_rvOut[uGroup].m_pOwner != r.m_pOtherUserObject)
            ++uGroup;
        if (uGroup == a_rvOut.Count())
        {
            oSCollisionVolumeContactGroup oGroup;
            oGroup.m_pOwner = r.m_pOtherUserObject;
            oGroup.m_pOwnerType = r.m_pOtherUserType;
            a_rvOut.Add(oGroup);
        }
        a_rvOut[uGroup].m_vpContacts.Add(&r);
    }
}

void oCEntityCpntCollisionVolume::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    const oCEntityCpntCollisionVolumeSettings& r = Settings();
    // The global flag counts only while the component is active; the settings' own flag and the
    // two options draw an inactive volume too.
    const bool bFlag = IsActive() && oCDebugDrawFlagsMgr::IsFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId);
    if (!bFlag && !r.m_bDebugDraw && !a_bOptionA && !a_bOptionB)
        return;
    oSPhysicDrawParams oOutline, oFill;
    oMakePhysicGroupDrawParams(r.m_oColliderFilter.m_u16Group, oSPhysicDrawParams(), oOutline, oFill);
    const oCColor cWire = oOutline.m_cColour;
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    // Keeps the matrix with its scale for the mesh shapes and the axes; the split below removes
    // the scale from m4 for the simple shapes.
    const oCMatrix4 m4Located = m4;
    oCVec3 v3Scale;
    oSplitMatrixScale(m4, v3Scale);
    float fRadius = m_oRadius.GetFloat();
    // Same minimum as in CreateObject, so the drawn radius is the one the object was made with.
    if (!(fRadius > MinRadius))
        fRadius = MinRadius;
    if (r.m_eType == oSCollisionVolumeType::Extent)
    {
        switch (r.m_oShape.m_iKind)
        {
        case oSVolumeShape::Box:
        {
            const oCVec3& h = r.m_oShape.m_v3BoxHalfExtents;
            // Half extents (1, 1, 1) with a scale of (2, 1, 1) are drawn from (-2, -1, -1) to (2,
            // 1, 1) in the volume's own axes.
            const oCVec3 v3Half(h.m_fX * v3Scale.m_fX, h.m_fY * v3Scale.m_fY, h.m_fZ * v3Scale.m_fZ);
            a_rDrawer.DrawPlacedBox(v3Half * -1.0f, v3Half, m4, cWire);
            break;
        }
        case oSVolumeShape::Sphere:
            // Round shapes take the X scale for their radius and, where they have a height, the Y
            // scale for it: radius 0.5 under a scale of (2, 3, 1) is drawn as 1.
            a_rDrawer.DrawPlacedSphere(m4, fRadius * v3Scale.m_fX, cWire);
            break;
        case oSVolumeShape::Cylinder:
            a_rDrawer.DrawPlacedCylinder(m4, fRadius * v3Scale.m_fX, r.m_oShape.m_fCylinderHalfHeight * v3Scale.m_fY,
                                         cWire);
            break;
        case oSVolumeShape::Capsule:
            a_rDrawer.DrawPlacedCapsule(m4, fRadius * v3Scale.m_fX, r.m_oShape.m_fCapsuleHeight * v3Scale.m_fY, cWire);
            break;
        // A cone ends up here and draws nothing, in line with having no object.
        default:
            break;
        }
    }
    else if (const oCCollisionMesh* pMesh = r.m_rShapeList.GetResource();
             pMesh != nullptr && !pMesh->m_bDefaultContent)
    {
        // Each shape of the list in the located transform, filled, then in
        // wire.
        for (const oI3dShape* pShape : pMesh->GetShapes())
        {
            // The shapes receive the matrix with its scale still in it, since no separate scale is
            // passed.
            pShape->DebugDraw(m4Located, a_rDrawer, oFill);
            pShape->DebugDraw(m4Located, a_rDrawer, oOutline);
        }
    }
    const oCColor cContact(cWire.m_fR * 0.5f, cWire.m_fG * 0.5f, cWire.m_fB * 0.5f, cWire.m_fA);
    // Draws the contacts of the last refresh: a small sphere at the point, a line along the normal
    // and one along the penetration.
    for (const oSCollisionVolumeContact& c : m_vContacts)
    {
        a_rDrawer.DrawSphere(c.m_v3Point, 0.05f, cContact);
        a_rDrawer.DrawLine(c.m_v3Point, c.m_v3Point + c.m_v3Normal, cContact, 0.3f);
        a_rDrawer.DrawLine(c.m_v3Point, c.m_v3Point + c.m_v3Penetration, cContact, 0.1f);
    }
    // The axes are drawn just for the two options, not for the debug flags.
    if (!a_bOptionA && !a_bOptionB)
        return;
    const oCVec3 v3Origin = m4Located.GetTranslation();
    const oCColor acAxes[] = {oCColor(1.0f, 0.0f, 0.0f, 1.0f), oCColor(0.0f, 1.0f, 0.0f, 1.0f),
                              oCColor(0.0f, 0.0f, 1.0f, 1.0f)};
    // The rows are not normalised, so the length of each axis line shows the scale: X red, Y
    // green, Z blue.
    for (int i = 0; i < 3; ++i)
        a_rDrawer.DrawLine(v3Origin, v3Origin + m4Located.GetRow(i), acAxes[i], 0.3f);
}
