#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Navigation/oCDetourFlagSet.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCDetourNavMeshByTiles;
class oCDetourOffMeshLink;

// The settings of an entity's off-mesh link (class 0x11D0EBFF, 1.0, "Detour
// Offmesh Link", filed under Path finding; sort priority 200): the start and
// end points (Vec3 pickers, default the origin), the radius (Float picker,
// 1), both ways or one, whether the radius is the link's own, and the link's
// flags.
//
// Stored form (no member names), after the base part: the start, end and
// radius pickers, the two bools, the flags.
class oCEntityCpntDetourOffmeshLinkSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntDetourOffmeshLinkSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11D0EBFF;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntDetourOffmeshLinkSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 200; }

    oCEntityCpntValuePicker m_oStartPicker;
    oCEntityCpntValuePicker m_oEndPicker;
    oCEntityCpntValuePicker m_oRadiusPicker;
    bool m_bBidirectional = false;
    bool m_bUseRadius = false;
    oCDetourFlagSet m_oFlags;
};

// The runtime (class 0x11D0EBFE). Activation makes one link per enabled mesh
// of the scene's navigation world whose agent radius is at most the picked
// radius (the last mesh first); a mesh that refuses it, or whose grid does
// not hold it, is skipped. Any change of the three picked values rebuilds
// them; deactivation takes every link out of its mesh and frees it.
class oCEntityCpntDetourOffmeshLink : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntDetourOffmeshLink);

public:
    static constexpr std::uint32_t ClassId = 0x11D0EBFE;
    oMETA_CLASS_VIRTUALS()

        // As made from settings, without them.
        oCEntityCpntDetourOffmeshLink() = default;
    explicit oCEntityCpntDetourOffmeshLink(const oCEntityCpntDetourOffmeshLinkSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    // The base, the three listeners and the created flag. The links belong
    // to the source: the copy starts without any (and not created), so the
    // two never free the same link.
    oCEntityCpntDetourOffmeshLink(const oCEntityCpntDetourOffmeshLink& a_rOther);
    oCEntityCpntDetourOffmeshLink& operator=(const oCEntityCpntDetourOffmeshLink&) = delete;
    // Its links leave their meshes and are freed.
    ~oCEntityCpntDetourOffmeshLink() override { DestroyLinks(); }

    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    void CreateLinks();
    void DestroyLinks();

    const oCTVector<oCDetourOffMeshLink*>& GetLinks() const { return m_vpLinks; }
    // The meshes the links went into, in the same order.
    const oCTVector<oCDetourNavMeshByTiles*>& GetLinkedMeshes() const { return m_vpMeshes; }
    bool IsCreated() const { return m_bCreated; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntDetourOffmeshLinkSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntDetourOffmeshLinkSettings*>(m_pSettings);
    }
    static void OnValueChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void SetHandlers(bool a_bSet);

    oCTVector<oCDetourOffMeshLink*> m_vpLinks;
    oCTVector<oCDetourNavMeshByTiles*> m_vpMeshes;
    oCEntityCpntValueListener m_oStart;
    oCEntityCpntValueListener m_oEnd;
    oCEntityCpntValueListener m_oRadius;
    bool m_bCreated = false;
};
