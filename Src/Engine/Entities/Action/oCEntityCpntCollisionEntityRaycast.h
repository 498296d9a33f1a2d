#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Physics/oCPhysicFilter.h"

#include <cstdint>

// The settings of an entity move ray cast (class 0x10EB6B98, 1.2,
// "Collision Entity Move Raycast", filed under Physic): the shortest move
// tested (0: every move), the distance kept short of a hit, the collision
// filter and the component activated on a hit.
//
// Stored form (no member names), after the base part: the minimum move;
// from 1.2 the back-off distance; the filter; from 1.1 the target picker.
class oCEntityCpntCollisionEntityRaycastSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionEntityRaycastSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10EB6B98;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionEntityRaycastSettings() : m_oTarget(this) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    float m_fMinimumMove = 0.0f;
    float m_fBackOff = 0.0f;
    oCPhysicFilter m_oFilter;
    oCEntityCpntPicker m_oTarget;
};

// The runtime (class 0x10EB6C9B). While active it hears its entity's
// moves: a move (longer than the minimum, when there is one) whose segment
// hits something in the scene's physics world puts the entity at the hit
// point less the back-off along the move's direction ((0, 0, 1) for a
// degenerate move) and starts the target. The listeners that hear the move
// after it still get the move's first destination.
class oCEntityCpntCollisionEntityRaycast : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionEntityRaycast);

public:
    static constexpr std::uint32_t ClassId = 0x10EB6C9B;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCollisionEntityRaycast(const oCEntityCpntCollisionEntityRaycastSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntCollisionEntityRaycast() override { Leave(); }

    // The move handler: the corrected destination (a_rTo when nothing was hit).
    oCVec3 OnEntityMove(const oCVec3& a_rFrom, const oCVec3& a_rTo);

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override { m_pTarget = nullptr; }
    void _OnActivate() override;
    void _OnDeactivate() override { Leave(); }

private:
    const oCEntityCpntCollisionEntityRaycastSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionEntityRaycastSettings*>(m_pSettings);
    }
    static void OnMoved(void* a_pThis, const oCVec3& a_rOld, const oCVec3& a_rNew);
    void Leave();

    oIEntityCpnt* m_pTarget = nullptr;
    // The entity whose moves it hears (null while it hears none).
    oCEntity* m_pListened = nullptr;
};
