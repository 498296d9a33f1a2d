#pragma once

#include "Kernel/Containers/oCTReentrantList.h"

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oCDetourRequest.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCDetourNavMeshByTiles;
class oCDetourSceneContext;

// The settings of an entity's path-finding profile (class 0x10171CDE, 1.0,
// "Pathfinding Profile", filed under Path finding; sort priority 200): the
// agent size (Float picker, 0.5) that chooses the navigation mesh, the size
// of the box the mesh is searched in around the entity (25), the flags a
// path may cross (all six) and those it never crosses (none), and a cost per
// area kind (1 each).
//
// Stored form (no member names), after the base part: the size picker, the
// search size, the two flag sets, the costs as a counted array (at most six
// items read; surplus items are dropped).
class oCEntityCpntPathfindingProfileSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntPathfindingProfileSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10171CDE;
    static constexpr std::uint32_t AreaCount = 6;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPathfindingProfileSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 200; }
    // After the base notes, for the template (no game object) only, over the
    // flags the flag manager names, at severity 1: "<flag> flag is in
    // included and excluded flag lists" for each flag in both lists, then
    // "All Include Flags are false, no path will be found" when none is
    // included and "All Exclude Flags are true, no path will be found" when
    // all are excluded.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;

    oCEntityCpntValuePicker m_oAgentSizePicker;
    float m_fSearchExtent = 25.0f;
    oCDetourFlagSet m_oIncludeFlags = oCDetourFlagSet(oCDetourFlagSet::AllFlags);
    oCDetourFlagSet m_oExcludeFlags;
    float m_afAreaCosts[AreaCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// The runtime (class 0x10171CE0): the entity's request profile (half the
// search size on every axis at both ends, the flags and the costs) and the
// navigation mesh it uses. Resolving fills the profile, listens to the world's
// mesh set and to the agent size, and selects a mesh at the entity's
// position; every change of the selection is told to the change listeners in
// the order they came (also when it becomes none). Activation does nothing.
class oCEntityCpntPathfindingProfile : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntPathfindingProfile);

public:
    static constexpr std::uint32_t ClassId = 0x10171CE0;
    oMETA_CLASS_VIRTUALS()

        using oFnNavMeshChanged = void(*)(void* a_pUser, oCDetourNavMeshByTiles* a_pMesh);
    struct oSChangeListener
    {
        void* m_pUser = nullptr;
        oFnNavMeshChanged m_pfn = nullptr;
        bool operator==(const oSChangeListener&) const = default;
    };

    // As made from settings, without them.
    oCEntityCpntPathfindingProfile() = default;
    explicit oCEntityCpntPathfindingProfile(const oCEntityCpntPathfindingProfileSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    // The base, the listener and the profile; no mesh and no change
    // listeners (they registered with the source).
    oCEntityCpntPathfindingProfile(const oCEntityCpntPathfindingProfile& a_rOther);
    oCEntityCpntPathfindingProfile& operator=(const oCEntityCpntPathfindingProfile&) = delete;
    ~oCEntityCpntPathfindingProfile() override { ListenToWorld(false); }

    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // The current mesh while its bounds, grown by the search half size, hold
    // the position; otherwise a new selection there.
    oCDetourNavMeshByTiles* GetNavMesh(const oCVec3& a_v3Position);
    oCDetourNavMeshByTiles* GetNavMesh();
    oCDetourNavMeshByTiles* GetCurrentNavMesh() const { return m_pNavMesh; }
    // Among the enabled meshes around the position whose agent radius is at
    // least the agent size, the smallest; a change is told to the listeners.
    oCDetourNavMeshByTiles* SelectNavMesh(const oCVec3& a_v3Position);
    oCDetourNavMeshByTiles* SelectNavMesh();

    const oCDetourRequestProfile& GetRequestProfile() const { return m_oProfile; }
    // A pair is added once. A listener told may remove or add listeners: one
    // removed before its turn is not told, one added (also one removed and
    // added again) is told from the next change on. It may not end this
    // component: the selection goes on after the listeners.
    void AddChangeListener(const oSChangeListener& a_rListener)
    {
        if (!m_vListeners.Contains(a_rListener))
            m_vListeners.Add(a_rListener);
    }
    void RemoveChangeListener(const oSChangeListener& a_rListener) { m_vListeners.Remove(a_rListener); }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;

private:
    const oCEntityCpntPathfindingProfileSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntPathfindingProfileSettings*>(m_pSettings);
    }
    void FillProfile();
    void SetNavMesh(oCDetourNavMeshByTiles* a_pMesh);
    void ListenToWorld(bool a_bListen);
    oCVec3 HalfExtents() const;
    oCVec3 EntityPosition() const;
    static void OnMeshSetChanged(void* a_pUser, oCDetourNavMeshByTiles* a_pMesh);
    static void OnAgentSizeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oAgentSize;
    oCDetourRequestProfile m_oProfile;
    oCDetourNavMeshByTiles* m_pNavMesh = nullptr;
    oCTReentrantList<oSChangeListener> m_vListeners;
    oCDetourSceneContext* m_pContext = nullptr;
};
