#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// The settings of a navigation-mesh rebuilder (class 0x0FB87CD0, 1.1,
// "NavMesh Rebuilder", filed under Path finding; sort priority 600, deactivated
// again after each activation by default): the half size of the box whose
// tiles are rebuilt, the node it is placed on and the transform from that
// node.
//
// Stored form (no member names), after the base part: from version 1 the
// half size, the node locator and the transform picker; a version-0 file
// holds one locator of the older kind instead, kept and used in place of
// the node and transform, with a half size of (1, 1, 1).
class oCEntityCpntNavMeshRebuilderSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntNavMeshRebuilderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FB87CD0;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntNavMeshRebuilderSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 600; }
    bool GetDefaultAutoDeactivate() const override { return true; }

    oCVec3 m_v3HalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
    oCEntity3dNodeCpntLocatorSettings m_oLocator;
    oCEntity3dTransformPicker m_oTransformPicker;
    // Read from version-0 files only.
    oCEntity3dLocatorSettings m_oLegacyLocator;
    bool m_bLegacyLocatorInUse = false;
};

// The runtime (class 0x0FB87CD3). Resolving finds the node and follows the
// transform picker; each activation asks the scene's navigation world to
// rebuild every tile the world box of the settings' box touches, placed by
// the node's world transform after the picked one (each mesh grows it by its
// agent radius). Nothing without a navigation context.
class oCEntityCpntNavMeshRebuilder : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntNavMeshRebuilder);

public:
    static constexpr std::uint32_t ClassId = 0x0FB87CD3;
    oMETA_CLASS_VIRTUALS()

        // As made from settings, without them.
        oCEntityCpntNavMeshRebuilder() = default;
    explicit oCEntityCpntNavMeshRebuilder(const oCEntityCpntNavMeshRebuilderSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    // The base only: the copy starts with no node and its own listener.
    oCEntityCpntNavMeshRebuilder(const oCEntityCpntNavMeshRebuilder& a_rOther)
        : oIEntityCpnt(a_rOther.m_pSettings)
    {
    }
    oCEntityCpntNavMeshRebuilder& operator=(const oCEntityCpntNavMeshRebuilder&) = delete;

    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // The node's world transform after the picked one (or the older
    // locator's placement).
    oCMatrix4 ComputeTransform() const;
    // The world box of the settings' box under that transform.
    oCBox3 ComputeWorldBox() const;
    // The tiles queued by the last activation.
    std::uint32_t GetLastQueuedCount() const { return m_uLastQueued; }
    const oSEntity3dNodeRef& GetNode() const { return m_oNode; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntNavMeshRebuilderSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntNavMeshRebuilderSettings*>(m_pSettings);
    }

    oSEntity3dNodeRef m_oNode;
    oCEntity3dTransformListener m_oTransform;
    std::uint32_t m_uLastQueued = 0;
};
