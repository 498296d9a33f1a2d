#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Scene/oSVolumeShape.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

class oCEntitySpawnerGo;

// The volume shape's stored form: the kind (Int32), then the sizes of that
// kind: a box its full size (three floats), a sphere its radius, a
// cylinder its radius and height, a cone its half height and half angle, a
// capsule its radius and height. An unknown kind fails the read.
bool oSerializeVolumeShape(oISerializer& a_rSerializer, oSVolumeShape& a_rShape);
// The shape's box in its own frame.
oCBox3 oVolumeShapeBounds(const oSVolumeShape& a_rShape);

// An area of a level that switches the entities of its spawners (class
// 0xF77D292, "Entity Sector"). Spawners whose sector pointer resolves to
// the sector join its list (newest first) in their post-registration and
// take its enabled flag then; enabling spawns or resumes the entities the
// spawners wish, disabling suspends them. While the entity context's
// sectorization is off, spawners behave as enabled whatever the sector
// says (ApplySectorization). A sector starts disabled; the flag is not
// stored.
//
// Stored form: the position-rotation part, then the area (see
// oSerializeVolumeShape).
class oCEntitySectorGo : public oCPosRotGo, public oIEntitySector
{
    oMETA_CLASS_DECLARE(oCEntitySectorGo);

public:
    static constexpr std::uint32_t ClassId = 0xF77D292;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    static void RegisterMethods(oCMetaClass* a_pClass);

    oCEntitySectorGo();
    oCEntitySectorGo(const oCEntitySectorGo&) = delete;
    oCEntitySectorGo& operator=(const oCEntitySectorGo&) = delete;
    // Spawners still listed leave the list and forget the sector, so that
    // none unlinks itself later from a freed list.
    ~oCEntitySectorGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The area's box (the unit box for a degenerate one) in the world frame
    // when the world-bounds state is set, else in the local one.
    void GetBounds(oCBox3& a_rOut) const override;

    // Does nothing when the flag is already a_bEnable. Without a scene
    // context only the flag changes; a disable while sectorization is off
    // changes only the flag too.
    void SetEnabled(bool a_bEnable);
    bool IsEnabled() const { return m_bEnabled; }

    bool Sc_IsEnabled() const { return m_bEnabled; }
    bool Sc_IsDisabled() const { return !m_bEnabled; }
    void Sc_SetEnabled() { SetEnabled(true); }
    void Sc_SetDisabled() { SetEnabled(false); }

    // oIEntitySector.
    bool IsSectorActive() const override { return m_bEnabled; }
    std::uint32_t GetSectorObjectCount() const override { return m_oSpawners.GetCount(); }
    void ApplySectorization(bool a_bActive) override;

    // The spawner joins at the head, or leaves (nothing when it is not in).
    void LinkSpawner(oCEntitySpawnerGo* a_pSpawner);
    void UnlinkSpawner(oCEntitySpawnerGo* a_pSpawner);
    const oCTNodeList<oCEntitySpawnerGo, 0>& GetSpawners() const { return m_oSpawners; }
    oCEntitySceneContext* GetContext() const { return m_pContext; }

    oSVolumeShape m_oArea;

private:
    // Each spawner of the list, from the head, takes the flag; a wished one
    // spawns or resumes when enabled, each suspends when disabled. False
    // when a spawner's entity destroyed this sector: touch nothing of it.
    [[nodiscard]] bool SwitchSpawners(bool a_bEnabled);

    oCEntitySceneContext* m_pContext = nullptr;
    bool m_bEnabled = false;
    oCTNodeList<oCEntitySpawnerGo, 0> m_oSpawners;
};
