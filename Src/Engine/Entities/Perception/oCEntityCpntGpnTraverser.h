#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/Perception/oCEntityGpnTraverserCommonSettings.h"
#include "Engine/Entities/Perception/oIEntityGpnFilter.h"
#include "Engine/Entities/Perception/oIEntityGpnTraverser.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oIDebugDrawer;

// The settings of a GPN traverser component (class 0x0DD74CE8, version
// 1.18, "Gpn Traverser", filed under GPN), by position after the base part:
// the common settings (embedded), the traversers and the filters (vectors
// of owned objects, in the order they run). Older files name it
// "oCEntityCpntGpnDetectorSettings".
//
// Older layouts read: 1.15 and 1.16 store no filters (an old line-of-sight
// switch that is on or names an output becomes one line-of-sight filter
// whose enabled picker takes it over), and 1.15 files keep the traversers'
// origin in the common settings (converted into each traverser's locator).
// Files before 1.15 hold one traverser of a kind (0 Around Position, 1 In
// Cone, 2 In Line, 3 Closest, 4 Best Facing; any other kind fails the read)
// with its dimensions and the common settings as separate values; their
// origin and line-of-sight switch are converted as for 1.15 files.
class oCEntityCpntGpnTraverserSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0DD74CE8;
    static constexpr std::uint16_t VersionMinor = 18;
    // The last kind of the old single-traverser layout.
    static constexpr std::int32_t LastOldKind = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnTraverserSettings();
    ~oCEntityCpntGpnTraverserSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The common settings, then each traverser and each filter, take these
    // settings as owner and resolve their references.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    // Takes the object (freed with the settings).
    void AddTraverser(oIEntityGpnTraverserSettings* a_pTraverser) { m_vpTraversers.Add(a_pTraverser); }
    void AddFilter(oIEntityGpnFilterSettings* a_pFilter) { m_vpFilters.Add(a_pFilter); }

    oCEntityGpnTraverserCommonSettings m_oCommon;
    oCTVector<oIEntityGpnTraverserSettings*> m_vpTraversers;
    oCTVector<oIEntityGpnFilterSettings*> m_vpFilters;

private:
    void DeleteAll();
    bool SerializeOldLayout(oISerializer& a_rSerializer, std::uint32_t a_uMinor);
    // An old line-of-sight switch that is on or names an output becomes a
    // line-of-sight filter.
    void ConvertLegacyLineOfSight();
};

// Answers the other components of its entity which GPN nodes lie in its
// regions now (class 0x0DD74CE5). Its traversers are made when links
// resolve and attached, while it is active, to the GPN world of the common
// filter's Id in the scene's GPN context (none: they stay detached and find
// nothing). It runs no query by itself and keeps no result.
class oCEntityCpntGpnTraverser : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTraverser);

public:
    static constexpr std::uint32_t ClassId = 0x0DD74CE5;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpnTraverser(const oCEntityCpntGpnTraverserSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntGpnTraverser() override;

    // Appends to the list every node the enabled, attached traversers find
    // and AcceptNode accepts (each node once; what the list held stays).
    // The requester is not used. Calls must not overlap.
    void Traverse(oCGpnNodeArray& a_rvpList, const oIEntityCpnt* a_pRequester);
    // Every traverser (at both ends of the height range when it uses one),
    // then every filter.
    void DrawTraversers(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor);
    // The only traverser's origin frame; with none or several, the entity's
    // rotation and position (the other elements left as given).
    void GetOriginTransform(oCMatrix4& a_rm4Out) const;
    // The regions in blue when the settings' debug switch or an option is set.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // Inside Traverse: refuses the own entity's nodes (when the common
    // settings say so) and nodes already listed; a node of no entity GPN
    // component passes; the others must pass every enabled filter in order
    // (a disabled filter lets every candidate pass).
    virtual bool AcceptNode(oSGpnNode* a_pNode);

    std::uint32_t GetTraverserCount() const { return m_vpTraversers.Count(); }
    oIEntityGpnTraverser* GetTraverser(std::uint32_t a_uIndex) const { return m_vpTraversers[a_uIndex]; }
    std::uint32_t GetFilterCount() const { return m_vpFilters.Count(); }
    oIEntityGpnFilter* GetFilter(std::uint32_t a_uIndex) const { return m_vpFilters[a_uIndex]; }
    bool IsDebugDrawOn() const { return m_pSettings != nullptr && m_pSettings->m_bDebugDraw; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntGpnTraverserSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGpnTraverserSettings*>(m_pSettings);
    }
    static bool OnNode(void* a_pThis, oSGpnNode* a_pNode);
    void DestroyAll();

    oCGpnNodeArray* m_pvpList = nullptr;
    oCTVector<oIEntityGpnTraverser*> m_vpTraversers;
    oCTVector<oIEntityGpnFilter*> m_vpFilters;
};

// The entity GPN component that owns the node, or null.
class oCEntityCpntGpn;
oCEntityCpntGpn* oGetEntityGpnOwner(const oSGpnNode* a_pNode);
