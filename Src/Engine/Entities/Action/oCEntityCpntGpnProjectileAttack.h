#pragma once

#include "Engine/Entities/Action/oCEntityHitList.h"
#include "Engine/Entities/Perception/oCGpnFilter.h"
#include "Engine/Entities/Perception/oCGpnFlagTester.h"
#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Physics/oCPhysicFilter.h"

#include <cstdint>

class oCEntityCpntBasicDamage;
class oCEntityDamageRecord;

// The settings of a GPN projectile attack (class 0x12241FF6, 1.4, "Gpn
// Projectile Attack", filed under Attack; files naming the class
// "oCEntityCpntGpnRayAttackSettings" are read as this class): the width of
// the band swept each step (Float 0), whether nodes count as points, the
// GPN world and conditions of the nodes attacked, their damage and the
// component started for each; the physics filter of the obstacle ray; the
// conditions of the nodes that stop the projectile (in the same world
// only), the components started on a GPN or physics stop and the damage
// dealt to a stopping node. Damage pickers link only when named.
//
// Stored form (no member names), after the base part: (1.0 only: a 3D
// locator settings object, dropped) the width picker, the ignore-radius
// flag, the GPN filter, the damage and hit pickers; from 1.3 the physics
// filter; from 1.2 the collision GPN filter and the GPN-stop picker; from
// 1.4 the physics-stop picker and the collision damage picker.
class oCEntityCpntGpnProjectileAttackSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnProjectileAttackSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12241FF6;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnProjectileAttackSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntValuePicker m_oAttackWidth;
    bool m_bIgnoreGpnRadius = false;
    oCGpnFilter m_oGpnFilter;
    oCEntityCpntPicker m_oDamageSettingsCpnt;
    oCEntityCpntPicker m_oActivateOnHitCpnt;
    oCPhysicFilter m_oPhysicCollisionFilter;
    oCGpnFilter m_oGpnCollisionFilter;
    oCEntityCpntPicker m_oActivateOnGpnCollisionCpnt;
    oCEntityCpntPicker m_oActivateOnPhysicCollisionCpnt;
    oCEntityCpntPicker m_oCollisionDamageSettingsCpnt;

private:
    void SetPickerOwners();
};

// The runtime (class 0x12241FFA). From activation on, each step (order 50)
// it sweeps the band from where its entity was to where it is: a physics
// ray finds the first obstacle; the nodes in the band (sorted by their
// horizontal distance from the start minus their radius) are hit once in
// the component's life each, up to the obstacle; a node that meets the
// collision conditions in the same world stops the projectile there
// (moved to the point of the path level with the node) and takes the
// collision damage; otherwise an obstacle moves the entity to its hit
// point. The own entity is never hit. Without a GPN world it finds no node.
class oCEntityCpntGpnProjectileAttack : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnProjectileAttack);

public:
    static constexpr std::uint32_t ClassId = 0x12241FFA;
    static constexpr std::uint32_t HitPositionOutputId = 0x0FF0DBEC;
    static constexpr std::uint32_t HitDirectionOutputId = 0x0FF0DBE9;
    static constexpr std::int32_t StepOrder = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpnProjectileAttack(const oCEntityCpntGpnProjectileAttackSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntGpnProjectileAttack() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // With the settings' draw switch only (the options are ignored): the
    // band's segment, or its outline for a width above 0, in red.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    // The sweep of one segment over the nodes found in its band.
    void Sweep(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCGpnNodeArray& a_rvpNodes);
    const oCGpnInLineTraverser& GetTraverser() const { return m_oTraverser; }
    const oCEntityHitList& GetHitList() const { return m_oHitList; }

    oCEntityCpntOutput m_oHitPositionOutput;
    oCEntityCpntOutput m_oHitDirectionOutput;

protected:
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntGpnProjectileAttackSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGpnProjectileAttackSettings*>(m_pSettings);
    }
    // One hit with a record of that damage (nothing once its component
    // died); the hit may destroy this component.
    void Deliver(oCEntity* a_pTarget, const oCEntityDamageRecord& a_rDamage, const oCVec3& a_v3Position,
                 const oCVec3& a_v3Normal, const oCMatrix4& a_rm4Attacker);

    oCEntityCpntValueListener m_oWidth;
    oCEntityCpntBasicDamage* m_pDamage = nullptr;
    oCEntityCpntBasicDamage* m_pCollisionDamage = nullptr;
    oIEntityCpnt* m_pOnHit = nullptr;
    oIEntityCpnt* m_pOnGpnCollision = nullptr;
    oIEntityCpnt* m_pOnPhysicCollision = nullptr;
    oCGpnInLineTraverser m_oTraverser;
    oCGpnFlagTester m_oCollisionTester;
    oCVec3 m_v3PreviousEnd{0.0f, 0.0f, 0.0f};
    oCEntityHitList m_oHitList;
};
