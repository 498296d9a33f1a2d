#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <cstdint>

class oIDynamicBody;
class oIPhysicWorld;

// The settings of a physic volume (class 0x108E1BA6, 1.4, "Physic volume",
// filed under Physic): the body's mass, friction, restitution, linear and
// angular damping, whether it starts asleep, its collision filter, its
// shape (a box of half extents 1 by default), its matrix relative to the
// entity and its rotation locks.
//
// Stored form (no member names), after the base part: the mass; from 1.1
// friction, restitution and the two dampings; from 1.2 the asleep flag; the
// filter; the shape; from 1.4 the local matrix (16 floats), in 1.2 and 1.3
// files a node-locator settings object whose offset matrix is taken; from
// 1.3 the three locks.
//
// A local matrix that cannot be inverted (or holds non-finite values)
// cannot read the body back: the component then keeps the entity's
// transform, and the settings give an edition note.
class oCEntityCpntPhysicVolumeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntPhysicVolumeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x108E1BA6;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPhysicVolumeSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;

    // The inverse of the local matrix; false when it has none.
    bool GetInverseLocal(oCMatrix4& a_rm4Out) const;

    float m_fMass = 1.0f;
    float m_fFriction = 0.5f;
    float m_fRestitution = 0.0f;
    float m_fLinearDamping = 0.0f;
    float m_fAngularDamping = 0.5f;
    bool m_bStartAsleep = false;
    oCPhysicFilter m_oFilter;
    oSVolumeShape m_oShape;
    oCMatrix4 m_m4Local;
    bool m_bLockRotationX = false;
    bool m_bLockRotationY = false;
    bool m_bLockRotationZ = false;
};

// The runtime (class 0x108E1BA4). While active (and the scene has a
// physics world) it owns a dynamic body made from the settings and placed
// at entity x local matrix (basis normalised, its lengths as the body's
// scale; a length below 1e-7 counts as 1e-7); each last update (order
// 1000) puts the entity at body x inverse local matrix. The entity's
// impulses are applied to the body at their point. Deactivation destroys
// the body: velocities are not kept.
//
// Its debug drawing (the "Physic" switch, or its settings asking for it;
// only while it has a body) is the body's own shape in the body's
// transform, in the colour of the filter's group, then again at alpha 0.25.
class oCEntityCpntPhysicVolume : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntPhysicVolume);

public:
    static constexpr std::uint32_t ClassId = 0x108E1BA4;
    static constexpr std::int32_t LastUpdateOrder = 1000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntPhysicVolume(const oCEntityCpntPhysicVolumeSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntPhysicVolume() override;


    void OnLastUpdate(const oSTime& a_rTime) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    oIDynamicBody* GetBody() const { return m_pBody; }

protected:
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntPhysicVolumeSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntPhysicVolumeSettings*>(m_pSettings);
    }
    static void OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3& a_rPoint);
    void DestroyBody();

    oIDynamicBody* m_pBody = nullptr;
    oIPhysicWorld* m_pWorld = nullptr;
    bool m_bListening = false;
};
