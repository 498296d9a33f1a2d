/*
 * Places a scene graph node for an entity component, under another component's node, the entity's
 * own node or the scene root, and keeps its transform, visibility and published outputs current.
 * The settings store the attach mode and the pickers, and tie the pickers' references to the time
 * they have an owner. The component turns those settings into a parent and listeners in
 * _ResolveLinks, then starts following them in _OnActivate. From there, changes arrive through the
 * transform callback, the visibility and entity signals, or a post-update step for placements that
 * need a fresh look every frame. UpdateTransform is the common path for movement, and it can end
 * with the component gone, so its result decides whether a caller may go on.
 */
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Render/Resources/Meshes/oS3dObjectLocator.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpnt3dNodeSettings, oCEntityCpnt3dNodeSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpnt3dNode, oCEntityCpnt3dNode::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

namespace
{
const char* const s_apszAttachModes[] = {"Local Attach", "World Attach"};

void RegisterAttachModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityCpnt3dNodeAttachMode", "Entity 3d Node Attach Mode", 0x1349036E,
                           s_apszAttachModes);
}
} // namespace

oMETA_ENUM_DEFINE(oSEntityCpnt3dNodeAttachMode, 0x1349036D, &RegisterAttachModes)

static_assert(oCEntity3dNodeCpntLocatorSettings::NodeSettingsClassId == oCEntityCpnt3dNodeSettings::ClassId &&
                  oCEntity3dNodeCpntLocatorSettings::NodeCpntClassId == oCEntityCpnt3dNode::ClassId,
              "locators find 3D node components by these identifiers");

void oCEntityCpnt3dNodeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Entity 3d Node"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpnt3dNodeSettings::oCEntityCpnt3dNodeSettings()
{
    m_oVisibilityPicker.m_oDefaultValue.SetBool(true);
    // The picker filters by the settings class, not by the component class it finally resolves to.
    m_oNodeCpntLocator.m_oCpnt.m_pCpntType = oCEntityCpnt3dNodeSettings::GetStaticMetaClass();
    BindPickerOwners();
}

// Points the pickers back at this object. It runs again after the constructor, in SetOwner and
// after a picker is overwritten as a whole, so the back pointers hold whatever the assignment
// brought along.
void oCEntityCpnt3dNodeSettings::BindPickerOwners()
{
    m_oNodeCpntLocator.m_oCpnt.m_pOwner = this;
    m_oTransformPicker.SetOwner(this);
    m_oLocator.SetOwner(this);
    m_oVisibilityPicker.m_pOwner = this;
}

bool oCEntityCpnt3dNodeSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the current minor version, reading the one stored with the data. With stored
    // minor 0, for example, no mode is read and the node becomes a local attach.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion >= 1)
    {
        // The mode goes through a plain integer so that its range is checked before it becomes an
        // enum value; a rejected value leaves m_eAttachMode as it was.
        std::int32_t iMode = std::int32_t(m_eAttachMode);
        if (!a_rSerializer.SerializeInt32(&iMode, nullptr))
            return false;
        // A negative mode is no attach mode either.
        if (iMode < 0 || iMode >= oEntityCpnt3dNodeAttachModeCount)
            return false;
        m_eAttachMode = oSEntityCpnt3dNodeAttachMode(iMode);
    }
    else if (!a_rSerializer.IsWriting())
        m_eAttachMode = oSEntityCpnt3dNodeAttachMode::LocalAttach;
    // This order is the stored layout, and the first failure stops the rest. A new member needs a
    // higher minor version and a test on uVersion, as the mode has.
    return a_rSerializer.SerializeObject(&m_oNodeCpntLocator, nullptr) &&
           a_rSerializer.SerializeObject(&m_oTransformPicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oLocator, nullptr) &&
           a_rSerializer.SerializeObject(&m_oVisibilityPicker, nullptr);
}

// Takes the placement from a separate locator: its position reference becomes the parent to attach
// to, its local transform the offset from that parent. The mode is forced to local, since the
// copied reference has no part in a world attach.
void oCEntityCpnt3dNodeSettings::TakeNodePlacement(const oCEntity3dLocatorSettings& a_rLocator)
{
    m_eAttachMode = oSEntityCpnt3dNodeAttachMode::LocalAttach;
    m_oNodeCpntLocator.m_oCpnt.CopyFrom(a_rLocator.m_oPositionRef.m_oCpnt);
    m_oNodeCpntLocator.m_sName = a_rLocator.m_oPositionRef.m_sName;
    // The copy's references are taken as the owner's were.
    m_oTransformPicker.ReleaseRefs();
    m_oTransformPicker = a_rLocator.m_oLocalTransform;
    BindPickerOwners();
    // Without an owner the references stay unresolved here; SetOwner resolves them later.
    if (GetOwner() != nullptr)
        m_oTransformPicker.ResolveRefs();
}

oIMetaClass* oCEntityCpnt3dNodeSettings::GetCpntMetaClass() const
{
    return oCEntityCpnt3dNode::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpnt3dNodeSettings::CreateCpnt() const
{
    // The component keeps reading these settings while it lives, up to its deactivation, so they
    // must outlive it.
    return new oCEntityCpnt3dNode(this);
}

// The base call comes first and the pickers are bound before their references are resolved, so
// that resolving finds the owner in place. ClearOwner goes the other way: references are released
// while the owner is still set.
void oCEntityCpnt3dNodeSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    BindPickerOwners();
    m_oTransformPicker.ResolveRefs();
    m_oLocator.ResolveRefs();
    m_oVisibilityPicker.ResolveRefs();
}

void oCEntityCpnt3dNodeSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oTransformPicker.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    m_oVisibilityPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpnt3dNode::~oCEntityCpnt3dNode()
{
    // The listeners are unbound first, so no change can reach the component while its node is
    // being taken apart.
    m_oTransformListener.Unbind();
    m_oVisibilityListener.Unbind();
    // The nodes of other components still hanging below this one (an
    // entity destroyed without unresolving its components) belong to them:
    // they leave it rather than being freed with it.
    while (!m_oNode.GetChildren().IsEmpty())
        (void)m_oNode.RemoveChild(m_oNode.GetChildren().GetFirst()); // a teardown goes on
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
}

oCEntityCpntOutput* oCEntityCpnt3dNode::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case WorldPositionOutputId:
        return &m_oWorldPositionOutput;
    case WorldForwardOutputId:
        return &m_oWorldForwardOutput;
    case HorizontalForwardOutputId:
        return &m_oHorizontalForwardOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

// Tells whether the node must be recomputed every frame. A local attach without a bone (index -1)
// needs no step: its parent carries it along, and a change of the picked matrix arrives by
// callback. A bone moves with the animation without such a callback, and a world attach is
// computed afresh from its locator.
bool oCEntityCpnt3dNode::NeedsTransformUpdate() const
{
    switch (NodeSettings().m_eAttachMode)
    {
    case oSEntityCpnt3dNodeAttachMode::WorldAttach:
        return true;
    case oSEntityCpnt3dNodeAttachMode::LocalAttach:
        return m_oAttachRef.m_iBone != -1;
    }
    return false;
}

void oCEntityCpnt3dNode::ComputeLocalMatrix(oCMatrix4& a_rm4Out) const
{
    const oCMatrix4& rm4Picked = m_oTransformListener.GetMatrix();
    const oSEntityCpnt3dNodeAttachRef& r = m_oAttachRef;
    // A bone past the palette (a mesh whose skeleton changed) places the
    // node as if it named no bone.
    // The palette the mesh draws with now (it takes an external one once
    // its animation is applied).
    const oCTVector<oCMatrix4>* pPalette = r.m_pPalette;
    // The palette is looked up at each call rather than taken from the attach reference, whose
    // pointer dates from the time the links were resolved and serves when the object is not a
    // skinned one.
    if (r.m_pGraphicObject && r.m_iBone >= 0)
        if (auto* pAnimated = dynamic_cast<const oCAnimGraphic3dObject*>(r.m_pGraphicObject->GetGraphicObject()))
            pPalette = &pAnimated->GetBoneMatrices();
    const oCMatrix4* pBone = nullptr;
    // With a palette of 5 matrices, bone 4 is used, while bone 5 leaves pBone null and the attach
    // point, if there is one, applies alone.
    if (r.m_iBone >= 0 && pPalette && std::uint32_t(r.m_iBone) < pPalette->Count())
        pBone = &(*pPalette)[std::uint32_t(r.m_iBone)];
    // Row vectors: the picked matrix first, then the attach point, then
    // the bone.
    oCMatrix4 m4Reference;
    if (r.m_pAttachPoint && pBone)
        m4Reference.Multiply(*pBone, *r.m_pAttachPoint);
    else if (r.m_pAttachPoint)
        m4Reference = *r.m_pAttachPoint;
    else if (pBone)
        m4Reference = *pBone;
    else
    {
        a_rm4Out = rm4Picked;
        return;
    }
    a_rm4Out.Multiply(m4Reference, rm4Picked);
}

// Recomputes the local matrix, refreshes the world transform, then tells the callbacks and the
// outputs. False means that one of those receivers ended the component: the caller must return
// without touching any member.
bool oCEntityCpnt3dNode::UpdateTransform()
{
    oCMatrix4 m4Local;
    switch (NodeSettings().m_eAttachMode)
    {
    case oSEntityCpnt3dNodeAttachMode::LocalAttach:
        ComputeLocalMatrix(m4Local);
        break;
    case oSEntityCpnt3dNodeAttachMode::WorldAttach:
        m_oLocator.ApplyTransform(m4Local, true);
        break;
    }
    // The node is marked only when its local transform changes.
    oCMatrix4 m4Current;
    // The comparison is byte for byte, so 0.0 against -0.0 counts as a change; that costs a
    // recomputation but does not alter the placement.
    m_oNode.BuildLocalMatrix(m4Current);
    if (std::memcmp(&m4Current, &m4Local, sizeof(oCMatrix4)) != 0)
        m_oNode.SetFromMatrix(m4Local);
    // Parents first, then the node, when it or any of them changed. A node
    // without children below clean parents is recomputed alone (the graph's
    // chain refresh collects the chain on the heap first).
    if (m_oNode.GetParent())
    {
        // The flag starts false for a node with children, which therefore takes the chain refresh
        // even below clean parents. The walk up stops at the first dirty parent.
        bool bParentsClean = m_oNode.GetChildren().IsEmpty();
        for (const oI3dGraphNode* p = m_oNode.GetParent(); bParentsClean && p->GetParent(); p = p->GetParent())
            bParentsClean = !p->IsDirty();
        if (!bParentsClean)
            m_oNode.RefreshDirtyChain();
        else if (m_oNode.IsDirty())
            m_oNode.RecomputeNow(false);
    }
    // Callbacks and receivers may despawn the component's entity: each is
    // followed by a liveness test.
    const oCLifeGuard oAlive(GetLife());
    const bool bListAlive = m_vTransformChanged.ForEach([this](const oSTransformChangedCallback& a_rCallback) {
        // A copy: the call may remove the pair.
        const oSTransformChangedCallback oCallback = a_rCallback;
        oCallback.m_pfn(oCallback.m_pUser, *this);
    });
    // Both tests come before any further member access, because the outputs below belong to the
    // component too.
    if (!bListAlive || !oAlive.IsAlive())
        return false; // the callback list is the component's own
    // A copy of the matrix, since a receiver of the first output may destroy the node before the
    // next value is read from it.
    const oCMatrix4 m4World = m_oNode.GetWorldTransform();
    // The chain stops at the first publish that returns false, so no later output is touched once
    // the component is gone.
    return m_oWorldPositionOutput.PublishVec3(m4World.GetTranslation()) &&
           m_oWorldForwardOutput.PublishVec3(m4World.GetRow(2)) &&
           m_oHorizontalForwardOutput.PublishVec3(oEntityFlatForward(m4World.GetRow(2)));
}

// Finds what a local attach hangs from: the picked component's node, its mesh node when it has a
// graphic object, or the entity's node when nothing is picked. A component that picks itself also
// gets the entity's node, as a node cannot be its own parent.
void oCEntityCpnt3dNode::ResolveAttachRef()
{
    // Starts from an empty reference, so an early return leaves no bone or attach point from a
    // previous resolve.
    m_oAttachRef = oSEntityCpnt3dNodeAttachRef{};
    const oCEntity3dNodeCpntLocatorSettings& rLocator = NodeSettings().m_oNodeCpntLocator;
    if (oCEntityCpnt3dNode* pCpnt = oResolveEntityCpntPicker<oCEntityCpnt3dNode>(rLocator.m_oCpnt, m_pEntity);
        pCpnt && pCpnt != this)
    {
        m_oAttachRef.m_pNode = &pCpnt->m_oNode;
        // On a mesh: the node that carries it, and the attach name resolved
        // on it (a named attach point, a bone of a skinned mesh).
        auto* pGraphic = dynamic_cast<oCEntityCpnt3dGraphicObject*>(pCpnt);
        oCGraphic3dObject* pObject = pGraphic ? pGraphic->GetGraphicObject() : nullptr;
        if (!pObject)
            return;
        m_oAttachRef.m_pGraphicObject = pGraphic;
        m_oAttachRef.m_pNode = &pGraphic->GetMeshNode();
        oS3dObjectLocator oPlace;
        oPlace.SetFromObject(pObject, rLocator.m_sName);
        // This points into the mesh's own data instead of copying it, so the reference holds only
        // while that object stands; _UnresolveLinks empties it.
        m_oAttachRef.m_pAttachPoint = oPlace.m_pNamedOffset ? &oPlace.m_pNamedOffset->m_m4Transform : nullptr;
        m_oAttachRef.m_iBone = oPlace.m_iBone;
        if (oPlace.m_pObject)
            m_oAttachRef.m_pPalette = &oPlace.m_pObject->GetBoneMatrices();
        return;
    }
    if (m_pEntity)
        m_oAttachRef.m_pNode = &m_pEntity->GetNode();
}

void oCEntityCpnt3dNode::ApplyVisibility()
{
    const bool bEntityEnabled = m_pEntity && !m_pEntity->IsDisabled();
    // Both conditions are read again at each call, so it does not matter which of the two changed
    // or in what order the signals came.
    m_oNode.SetEnabled(bEntityEnabled && m_oVisibilityListener.GetBool());
}

void oCEntityCpnt3dNode::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // The node stays hidden from the spawn until _OnActivate has placed it and applied the
    // visibility.
    DisableNode();
}

void oCEntityCpnt3dNode::_OnDespawn()
{
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpnt3dNode::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpnt3dNodeSettings& rSettings = NodeSettings();
    m_pWorldParent = m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetRootNode() : nullptr;
    // The attach reference must be resolved before the parent is chosen below, which reads its
    // node.
    ResolveAttachRef();
    m_oTransformListener.Bind(m_pEntity, &rSettings.m_oTransformPicker);
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    m_oVisibilityListener.Bind(m_pEntity, rSettings.m_oVisibilityPicker);
    oI3dGraphNode* pParent = nullptr;
    switch (rSettings.m_eAttachMode)
    {
    case oSEntityCpnt3dNodeAttachMode::LocalAttach:
        pParent = m_oAttachRef.m_pNode;
        break;
    case oSEntityCpnt3dNodeAttachMode::WorldAttach:
        pParent = m_pWorldParent;
        break;
    }
    // A node already under the right parent is left alone, so resolving twice does not detach and
    // attach it again. Otherwise it leaves its old parent first, and a false from either call ends
    // the work without touching the component further.
    if (pParent && m_oNode.GetParent() != pParent)
    {
        if (!m_oNode.RemoveFromParent())
            return;
        if (!pParent->AddChild(&m_oNode))
            return;
    }
}

void oCEntityCpnt3dNode::_UnresolveLinks()
{
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
    // Cleared before the other components go, as it points at their nodes and mesh data.
    m_oAttachRef = oSEntityCpnt3dNodeAttachRef{};
    m_oTransformListener.Unbind();
    m_oLocator.Reset();
    m_oVisibilityListener.Unbind();
    oIEntityCpnt::_UnresolveLinks();
    m_pWorldParent = nullptr;
}

void oCEntityCpnt3dNode::OnPostUpdate(const oSTime&)
{
    (void)UpdateTransform(); // nothing follows
}

void oCEntityCpnt3dNode::_OnActivate()
{
    m_oVisibilityListener.SetHandler(this, &OnVisibilityChanged);
    if (m_pEntity)
    {
        m_pEntity->m_oEnabledSignal.Connect(this, &OnEntityEnabledChanged);
        m_pEntity->m_oDisabledSignal.Connect(this, &OnEntityEnabledChanged);
    }
    // The node is placed before it is made visible, so it does not show at a stale position. On
    // false the component is gone, and neither the visibility nor the callback may be set.
    if (!UpdateTransform())
        return;
    ApplyVisibility();
    if (NodeSettings().m_eAttachMode == oSEntityCpnt3dNodeAttachMode::LocalAttach)
        m_oTransformListener.SetChangeCallback(this, &OnPickedTransformChanged);
    if (NeedsTransformUpdate())
    {
        // Remembers the registration itself, so that _OnDeactivate undoes exactly what was done
        // here even if the answer of NeedsTransformUpdate has changed since.
        m_bPostUpdate = true;
        _RegisterPostUpdate(PostUpdateOrder);
    }
}

void oCEntityCpnt3dNode::_OnDeactivate()
{
    if (m_bPostUpdate)
    {
        m_bPostUpdate = false;
        _UnregisterPostUpdate();
    }
    if (NodeSettings().m_eAttachMode == oSEntityCpnt3dNodeAttachMode::LocalAttach)
        m_oTransformListener.SetChangeCallback(nullptr, nullptr);
    // Hides the node without asking the visibility picker; the next activation works the state out
    // again.
    DisableNode();
    m_oVisibilityListener.ClearHandler();
    if (m_pEntity)
    {
        m_pEntity->m_oEnabledSignal.Disconnect(this, &OnEntityEnabledChanged);
        m_pEntity->m_oDisabledSignal.Disconnect(this, &OnEntityEnabledChanged);
    }
}

void oCEntityCpnt3dNode::OnVisibilityChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpnt3dNode*>(a_pThis)->ApplyVisibility();
}

void oCEntityCpnt3dNode::OnPickedTransformChanged(void* a_pThis, const oCMatrix4&)
{
    (void)static_cast<oCEntityCpnt3dNode*>(a_pThis)->UpdateTransform(); // nothing follows
}

// Serves both the enabled and the disabled signal, as ApplyVisibility reads the entity's state
// itself.
void oCEntityCpnt3dNode::OnEntityEnabledChanged(void* a_pThis, oCEntity&)
{
    static_cast<oCEntityCpnt3dNode*>(a_pThis)->ApplyVisibility();
}
