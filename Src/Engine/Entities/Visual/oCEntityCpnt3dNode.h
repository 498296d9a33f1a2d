#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

#include <cstdint>

class oCEntityCpnt3dGraphicObject;

// Where a 3D node component hangs its node ("Entity 3d Node Attach Mode",
// stored as a signed 32-bit integer; reflected under class 0x1349036D, value
// v with the identifier 0x1349036E + v and its label as name).
enum class oSEntityCpnt3dNodeAttachMode : std::int32_t
{
    // Child of the reference node, placed by the transform picker.
    LocalAttach = 0,
    // Child of the scene's root node for entities, placed by the locator.
    WorldAttach = 1,
};
oMETA_ENUM_DECLARE(oSEntityCpnt3dNodeAttachMode);
inline constexpr std::int32_t oEntityCpnt3dNodeAttachModeCount = 2;

// The settings of a 3D node component (class 0x1349036C, version 1.2,
// "Entity 3d Node", filed under Graphic, sort priority 1200), by position:
// the base part; the attach mode from 1.1 (older files: Local attach; 2 or
// more fails the read); the node-component locator; the transform picker;
// the locator; the visibility picker (Bool true by default).
class oCEntityCpnt3dNodeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpnt3dNodeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1349036C;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpnt3dNodeSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 1200; }
    void TakeNodePlacement(const oCEntity3dLocatorSettings& a_rLocator) override;

    oSEntityCpnt3dNodeAttachMode m_eAttachMode = oSEntityCpnt3dNodeAttachMode::LocalAttach;
    oCEntity3dNodeCpntLocatorSettings m_oNodeCpntLocator;
    oCEntity3dTransformPicker m_oTransformPicker;
    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntValuePicker m_oVisibilityPicker;

protected:
    // Owner links of every picker the node settings hold.
    void BindPickerOwners();
};

// What a local attach hangs below: the reference node, and on a mesh the
// attach-point matrix and the bone (its index into the palette, -1 for
// none). The palette is the mesh's current one (its external palette when
// it has one), read each update.
struct oSEntityCpnt3dNodeAttachRef
{
    oI3dGraphNode* m_pNode = nullptr;
    oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr;
    const oCMatrix4* m_pAttachPoint = nullptr;
    std::int32_t m_iBone = -1;
    const oCTVector<oCMatrix4>* m_pPalette = nullptr;
};

// The 3D node component (class 0x13490AAF): an entity's node of the scene
// graph, hung below its reference (Local attach: the entity's node, another
// node component's node, or an attach point or bone of that component's
// mesh) or below the scene's root node for entities (World attach). It is
// shown while the entity is enabled in its scene and the visibility value
// is true. Each transform update sets the node's local transform, brings
// its world transform up to date, calls the transform-changed callbacks in
// order and publishes world position, world forward (the world matrix's
// third row) and horizontal forward. Nodes that must follow a bone or the
// locator update every frame (post-update, order 298); the others update
// at activation and when a picked transform value changes.
class oCEntityCpnt3dNode : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpnt3dNode);

public:
    static constexpr std::uint32_t ClassId = 0x13490AAF;
    static constexpr std::uint32_t WorldPositionOutputId = 0x13324D47;
    static constexpr std::uint32_t WorldForwardOutputId = 0x13324D4A;
    static constexpr std::uint32_t HorizontalForwardOutputId = 0x13324D4D;
    static constexpr std::int32_t PostUpdateOrder = 298;
    oMETA_CLASS_VIRTUALS()

    using oFnTransformChanged = void (*)(void* a_pUser, oCEntityCpnt3dNode& a_rCpnt);
    struct oSTransformChangedCallback
    {
        void* m_pUser = nullptr;
        oFnTransformChanged m_pfn = nullptr;
        bool operator==(const oSTransformChangedCallback&) const = default;
    };

    explicit oCEntityCpnt3dNode(const oCEntityCpnt3dNodeSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpnt3dNode() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    oI3dGraphNode* GetLocatorNode() override { return &m_oNode; }
    // Recomputes the node's transform now (also the post-update body);
    // false when a transform callback or a receiver destroyed this component.
    [[nodiscard]] bool UpdateTransform();
    // Whether the transform must be recomputed every frame: World attach,
    // or Local attach to a bone.
    virtual bool NeedsTransformUpdate() const;

    oCBasic3dGraphNode& GetNode() { return m_oNode; }
    const oCBasic3dGraphNode& GetNode() const { return m_oNode; }
    const oCMatrix4& GetWorldMatrix() const { return m_oNode.GetWorldTransform(); }
    const oSEntityCpnt3dNodeAttachRef& GetAttachRef() const { return m_oAttachRef; }
    oI3dGraphNode* GetWorldParent() const { return m_pWorldParent; }
    bool IsInPostUpdate() const { return m_bPostUpdate; }
    bool IsVisible() const { return m_oVisibilityListener.GetBool(); }

    // Followers add themselves while their links are resolved and remove
    // the same pair when unresolved. A callback may add or remove callbacks
    // while called: one removed before its turn is not called, one added
    // waits for the next change.
    void AddTransformChangedCallback(void* a_pUser, oFnTransformChanged a_pfn)
    {
        m_vTransformChanged.Add(oSTransformChangedCallback{a_pUser, a_pfn});
    }
    void RemoveTransformChangedCallback(void* a_pUser, oFnTransformChanged a_pfn)
    {
        m_vTransformChanged.Remove(oSTransformChangedCallback{a_pUser, a_pfn});
    }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void OnPostUpdate(const oSTime& a_rTime) override;
    void _OnActivate() override;
    void _OnDeactivate() override;

    const oCEntityCpnt3dNodeSettings& NodeSettings() const
    {
        return *static_cast<const oCEntityCpnt3dNodeSettings*>(m_pSettings);
    }
    // Resolves the attach reference from the node-component locator: a 3D
    // node component the picker names (its node), else the entity's node.
    void ResolveAttachRef();
    void ApplyVisibility();
    // Clears the enabled flag of the node (its subtree leaves the scene).
    void DisableNode() { m_oNode.SetEnabled(false); }

    oI3dGraphNode* m_pWorldParent = nullptr;
    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    oCEntity3dLocator m_oLocator;
    oSEntityCpnt3dNodeAttachRef m_oAttachRef;
    oCEntity3dTransformListener m_oTransformListener;
    oCEntityCpntValueListener m_oVisibilityListener;
    oCEntityCpntOutput m_oWorldPositionOutput;
    oCEntityCpntOutput m_oWorldForwardOutput;
    oCEntityCpntOutput m_oHorizontalForwardOutput;
    oCTReentrantList<oSTransformChangedCallback> m_vTransformChanged;
    bool m_bPostUpdate = false;

private:
    static void OnVisibilityChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnPickedTransformChanged(void* a_pThis, const oCMatrix4& a_rm4Matrix);
    static void OnEntityEnabledChanged(void* a_pThis, oCEntity& a_rEntity);
    void ComputeLocalMatrix(oCMatrix4& a_rm4Out) const;
};
