#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Physics/oCBulletGhostObjects.h"
#include "Engine/Physics/oCCollisionMesh.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <cstdint>

class oIPhysicWorld;
class oIRigidObject;

// What a collision volume is made of ("Collision volume type", stored as a
// 32-bit integer; a value past ShapeList fails the read).
enum class oSCollisionVolumeType : std::int32_t
{
    // One analytic shape built from the settings.
    Extent = 0,
    // The shapes of a collision mesh resource.
    ShapeList = 1,
};
oMETA_ENUM_DECLARE(oSCollisionVolumeType);

// One penetrating contact of a volume's ghost with another object: the
// other object, its owner and the owner's class, the point on this volume,
// the normal from this volume to the other object, the vector from this
// volume's point to the other's, and the other object's group flags.
using oSCollisionVolumeContact = oSGhostContact;

// The contacts of one owner, in contact order (GetContactsByOwner).
struct oSCollisionVolumeContactGroup
{
    void* m_pOwner = nullptr;
    oIMetaClass* m_pOwnerType = nullptr;
    oCTVector<const oSCollisionVolumeContact*> m_vpContacts;
};

// The settings of a collision volume (class 0x0FA0B75B, 1.15, "Collision
// volume", filed under Physic, sort priority 600, active at start by
// default): the collision filter; the radius picker (Float 1), which
// replaces the sphere's, cylinder's and capsule's radius (at least 1e-7);
// the shape (a box of half extents 1); the placement locator and whether it
// is followed every step; the type (an extent or a collision mesh's shape
// list); whether the extraction priority is used, and its picker (Int 0);
// friction and restitution (0.5 each); the physic user flags; kinematic;
// contacts (a ghost that gathers its overlaps instead of a collider).
//
// Stored form (no member names), after the base part: the filter; from 1.4
// the radius picker; the shape; from 1.14 the locator and the follow flag
// (before, a node-locator settings object copied into the locator, the
// follow flag set when it names a node; a 1.2 file has one more component
// picker after it, dropped); from 1.5 the type and the shape list; from 1.6
// the use-priority flag; from 1.7 the priority picker (1.6: a plain 32-bit
// integer, the picker's default); from 1.8 friction, 1.9 restitution, 1.10
// the user flags, 1.11 kinematic, 1.12 contacts. Files of 1.13 and 1.14
// then store a Vec3 picker whose default is the old scale: its x becomes
// the locator's first scale, and when y or z is not 1 the locator's scale is
// no longer uniform and takes y and z. Older files keep the locator's scale
// (they have no old scale to convert). A 1.10 or older shape-list volume
// is never kinematic.
class oCEntityCpntCollisionVolumeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA0B75B;
    static constexpr std::uint16_t VersionMinor = 15;
    static constexpr std::int32_t SortPriority = 600;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionVolumeSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base notes; a cone shape (no object is made for it); without a game
    // object, the orthogonality note for each live volume of these settings
    // whose object's basis is not orthogonal (a pair's |dot| at least 0.001).
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;
    std::int32_t GetSortPriority() const override { return SortPriority; }
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCPhysicFilter m_oColliderFilter;
    oCEntityCpntValuePicker m_oShapeSizePicker;
    oSVolumeShape m_oShape;
    oCEntity3dLocatorSettings m_oLocator;
    bool m_bFollowEntity = false;
    oSCollisionVolumeType m_eType = oSCollisionVolumeType::Extent;
    oCTResourceRef<oCCollisionMesh> m_rShapeList;
    bool m_bUsePushPriority = false;
    oCEntityCpntValuePicker m_oPushPriorityPicker;
    float m_fFriction = 0.5f;
    float m_fRestitution = 0.5f;
    oCPhysicFlagSet m_oPhysicUserFlags;
    bool m_bKinematic = false;
    bool m_bGhost = false;

private:
    void SetPickerOwners();
};

// The runtime (class 0x0FA0B75E). While active it owns one physics object of
// the scene's world (none without a world, for a cone, or when the world
// makes none): a ghost when the contacts flag is set (sphere, cylinder, or a
// box of the shape's half extents for the other kinds; or a ghost shape
// list), otherwise a static or kinematic collider. The object carries this
// component as its owner and the user flags, and is placed on the locator
// (basis normalised row by row, the lengths, at least 1e-7, as its scale)
// after creation, on every position, orientation or scale change of the
// entity and, with follow, every step (order 200). A radius change rebuilds
// it. Contacts are gathered on demand (RefreshContacts) for a ghost only.
class oCEntityCpntCollisionVolume : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolume);

public:
    static constexpr std::uint32_t ClassId = 0x0FA0B75E;
    static constexpr std::int32_t StepOrder = 200;
    static constexpr float MinRadius = 1e-7f;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCollisionVolume(const oCEntityCpntCollisionVolumeSettings* a_pSettings);
    ~oCEntityCpntCollisionVolume() override;

    // Whether the three basis rows are orthogonal (every pair's |dot| below
    // 0.001).
    static bool IsOrthogonal(const oCMatrix4& a_rm4);
    // The live volumes (made and not yet destroyed), main thread only.
    static const oCTVector<oCEntityCpntCollisionVolume*>& GetLiveVolumes();

    // A ghost made with contacts and enabled: the contacts emptied and
    // gathered again. Otherwise they stay as they are.
    void RefreshContacts();
    // Empties a_rvOut, then appends each contact whose group flags share a
    // bit with a mask, once per matching mask, in contact order.
    void GetContacts(const std::uint16_t* a_pu16Masks, std::uint32_t a_uMaskCount,
                     oCTVector<const oSCollisionVolumeContact*>& a_rvOut) const;
    // Empties a_rvOut, then the contacts that have an owner, grouped by owner
    // in order of first appearance.
    void GetContactsByOwner(oCTVector<oSCollisionVolumeContactGroup>& a_rvOut) const;
    const oCTVector<oSCollisionVolumeContact>& GetContactList() const { return m_vContacts; }

    oIRigidObject* GetObject() const { return m_pObject; }
    const oCEntity3dLocator& GetLocator() const { return m_oLocator; }
    bool UsesPushPriority() const { return Settings().m_bUsePushPriority; }
    std::int32_t GetPushPriority() const { return m_oPriority.GetInt(); }
    // Places the object on the locator (nothing without one).
    void UpdateTransform();
    // When active with the "Physic" debug-draw switch on, or with the
    // settings' switch or either option: the shape (an extent; a shape list
    // is not drawn) in the located frame in its groups' outline colour,
    // each contact (a 0.05 sphere, its normal and penetration) in half that
    // colour, and with an option the located axes.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    void OnStepUpdate(const oSTime& a_rTime) override;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCollisionVolumeSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionVolumeSettings*>(m_pSettings);
    }
    void CreateObject();
    void DestroyObject();
    static void OnRadiusChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnVec3Changed(void* a_pThis, const oCVec3& a_rValue);
    static void OnQuaternionChanged(void* a_pThis, const oCQuaternion& a_rValue);
    void ListenToEntity(bool a_bListen);

    oIRigidObject* m_pObject = nullptr;
    oIPhysicWorld* m_pWorld = nullptr;
    oCEntity3dLocator m_oLocator;
    oCEntityCpntValueListener m_oRadius;
    oCEntityCpntValueListener m_oPriority;
    oCTVector<oSCollisionVolumeContact> m_vContacts;
    bool m_bKinematic = true;
    bool m_bGhost = true;
    bool m_bListening = false;
};
