/*
 * Creates an entity from a template when the component activates, places it, and follows it until
 * it despawns. The settings hold the template, the locators and the spawn mode, and convert older
 * stored layouts. Link resolution binds the locators and may list the component's own spawner in
 * the scene context; Spawn then attaches the new entity to that spawner or to the context's
 * default one. m_vpTracked feeds the count output through the despawn signal. Calls into other
 * entities can destroy this component, so life guards are taken before such calls and checked
 * before members are used again.
 */
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntEntitySpawnerSettings, oCEntityCpntEntitySpawnerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntEntitySpawner, oCEntityCpntEntitySpawner::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// Shared by all spawners in the program; it grows when Spawn meets the depth limit and is not
// reset.
std::uint32_t s_uRefusedSpawns = 0;

// Read and dropped: a value of the serializer's own kinds.
bool SkipBool(oISerializer& a_rSerializer)
{
    bool b = false;
    return a_rSerializer.SerializeBool(&b, nullptr);
}
bool SkipFloats(oISerializer& a_rSerializer, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        float f = 0.0f;
        if (!a_rSerializer.SerializeFloat(&f, nullptr))
            return false;
    }
    return true;
}
bool SkipUInt32(oISerializer& a_rSerializer)
{
    std::uint32_t u = 0;
    return a_rSerializer.SerializeUInt32(&u, nullptr);
}
bool SkipValuePickers(oISerializer& a_rSerializer, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        oCEntityCpntValuePicker oPicker;
        if (!a_rSerializer.SerializeObject(&oPicker, nullptr))
            return false;
    }
    return true;
}
} // namespace

void oCEntityCpntEntitySpawnerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Spawner"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntEntitySpawnerSettings::oCEntityCpntEntitySpawnerSettings()
    : m_oLocalNodePicker(this, oFindMetaClassById(oCEntity3dNodeCpntLocatorSettings::NodeSettingsClassId), true),
      m_oLaunchSpeedPicker(this)
{
    m_oEntitySettingsGo.SetRelayTarget(static_cast<oIGoPtrOwner*>(this));
    m_oSpawnLocator.SetOwner(this);
    m_oLaunchLocator.SetOwner(this);
    m_oLaunchSpeedPicker.m_oDefaultValue.SetFloat(0.0f);
    m_bAutoDeactivate = GetDefaultAutoDeactivate();
}

bool oCEntityCpntEntitySpawnerSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest layout; reading follows the version found in the stream. The base
    // part and the template reference come first in both cases, so the split into old layouts
    // happens after them.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !m_oEntitySettingsGo.Serialize(a_rSerializer))
        return false;
    if (uVersion < VersionMinor)
        return SerializeOld(a_rSerializer, uVersion);
    if (!a_rSerializer.SerializeObject(&m_oSpawnLocator, nullptr))
        return false;
    // The mode passes through a signed integer so that a negative or too large stored value is
    // refused before it becomes an enum value. On failure m_eSpawnMode keeps its former value.
    std::int32_t iMode = std::int32_t(m_eSpawnMode);
    if (!a_rSerializer.SerializeInt32(&iMode, nullptr) || iMode < 0 || iMode >= oEntityCpntEntitySpawnerModeCount)
        return false;
    m_eSpawnMode = oSEntityCpntEntitySpawnerMode(iMode);
    return a_rSerializer.SerializeObject(&m_oLocalNodePicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oLaunchLocator, nullptr) &&
           a_rSerializer.SerializeObject(&m_oLaunchSpeedPicker, nullptr);
}

// The layouts of versions 0 to 8, read only.
bool oCEntityCpntEntitySpawnerSettings::SerializeOld(oISerializer& a_rSerializer, std::uint32_t a_uVersion)
{
    bool bLocal = false;
    if (a_uVersion <= 4)
    {
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        if (a_uVersion == 2 && (!SkipBool(a_rSerializer) || !SkipFloats(a_rSerializer, 3)))
            return false;
        // Values without a use today must still be read, in order, to reach the next one. After
        // the locator, version 2 holds a bool, 3 floats, 2 floats, an integer, 1 float, the local
        // flag and a bool; version 3 holds 2 floats, an integer, the local flag and a bool.
        if (!SkipFloats(a_rSerializer, 2) || !SkipUInt32(a_rSerializer))
            return false;
        if ((a_uVersion == 1 || a_uVersion == 2) && !SkipFloats(a_rSerializer, 1))
            return false;
        if (!a_rSerializer.SerializeBool(&bLocal, nullptr) || !SkipBool(a_rSerializer))
            return false;
        m_eSpawnMode = oSEntityCpntEntitySpawnerMode::LocalSpawn;
    }
    else if (a_uVersion <= 6)
    {
        if (a_uVersion == 5 && !SkipUInt32(a_rSerializer))
            return false;
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oSpawnLocator.CopyFrom(oOld);
        oSVolumeShape oShape;
        bool bKeep = true;
        if (!oSerializeVolumeShape(a_rSerializer, oShape) || !a_rSerializer.SerializeBool(&bLocal, nullptr) ||
            !a_rSerializer.SerializeBool(&bKeep, nullptr))
            return false;
        // A stored false turns automatic deactivation on; a stored true leaves the value set by
        // the constructor.
        if (!bKeep)
            m_bAutoDeactivate = true;
        // Version 6 ends with an integer, 4 pickers, 2 floats and 1 more picker; version 5 lacks
        // that last picker but had an extra integer before the locator.
        if (!SkipUInt32(a_rSerializer) || !SkipValuePickers(a_rSerializer, 4) || !SkipFloats(a_rSerializer, 2) ||
            (a_uVersion == 6 && !SkipValuePickers(a_rSerializer, 1)))
            return false;
        m_eSpawnMode = oSEntityCpntEntitySpawnerMode::LocalSpawn;
    }
    else
    {
        if (!a_rSerializer.SerializeObject(&m_oSpawnLocator, nullptr) ||
            !a_rSerializer.SerializeBool(&bLocal, nullptr))
            return false;
        if (a_uVersion == 8)
        {
            if (!a_rSerializer.SerializeObject(&m_oLaunchLocator, nullptr) ||
                !a_rSerializer.SerializeObject(&m_oLaunchSpeedPicker, nullptr))
                return false;
        }
        else if (!SkipUInt32(a_rSerializer) || !SkipValuePickers(a_rSerializer, 4) || !SkipFloats(a_rSerializer, 2))
            return false;
        m_eSpawnMode = bLocal ? oSEntityCpntEntitySpawnerMode::LocalSpawn : oSEntityCpntEntitySpawnerMode::WorldSpawn;
    }
    // The local node cannot be made while reading, so the flag is kept until the owner's
    // registered callback reaches UpgradeLocalNode.
    m_bLocalNodeUpgradePending = bLocal;
    return true;
}

oIMetaClass* oCEntityCpntEntitySpawnerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntEntitySpawner::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntEntitySpawnerSettings::CreateCpnt() const { return new oCEntityCpntEntitySpawner(this); }

void oCEntityCpntEntitySpawnerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    if (a_pOwner != nullptr)
    {
        const oCEntitySettings::oSRegisteredCallback oStep{this, &OnTemplateRegistered};
        // Removing the callback first leaves a single entry when the same owner is set again.
        a_pOwner->RemoveRegisteredCallback(oStep);
        a_pOwner->AddRegisteredCallback(oStep);
    }
    if (m_oEntitySettingsGo.IsSet() && !m_oEntitySettingsGo.IsLinked())
        m_oEntitySettingsGo.Resolve();
    m_oSpawnLocator.ResolveRefs();
    m_oLaunchLocator.ResolveRefs();
    m_oLaunchSpeedPicker.ResolveRefs();
}

void oCEntityCpntEntitySpawnerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    if (m_oEntitySettingsGo.IsLinked())
        m_oEntitySettingsGo.Unresolve();
    m_oSpawnLocator.ReleaseRefs();
    m_oLaunchLocator.ReleaseRefs();
    m_oLaunchSpeedPicker.ReleaseRefs();
    // A null argument falls back to the stored owner, so this has to run before the base call
    // clears the ownership.
    if (oCEntitySettings* pOwner = a_pOwner != nullptr ? a_pOwner : GetOwner())
        pOwner->RemoveRegisteredCallback({this, &OnTemplateRegistered});
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntEntitySpawnerSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    if (m_oEntitySettingsGo.GetPointer().IsLevelPath())
        return;
    // Resolve is the fallback for a reference that Refresh did not settle and that is set but
    // still unlinked.
    if (!m_oEntitySettingsGo.Refresh() && m_oEntitySettingsGo.IsSet() && !m_oEntitySettingsGo.IsLinked())
        m_oEntitySettingsGo.Resolve();
}

bool oCEntityCpntEntitySpawnerSettings::IsResolved() const
{
    if (!m_oEntitySettingsGo.IsSet())
        return true;
    const oCEntitySettings* pTemplate = m_oEntitySettingsGo.GetSettings();
    // Settings that are not available do not hold the owner back. A template that is the owner
    // itself counts as resolved, so the owner's state is not asked for in order to answer for it.
    return pTemplate == nullptr || pTemplate == GetOwner() || pTemplate->IsResolved();
}

void oCEntityCpntEntitySpawnerSettings::OnTemplateRegistered(void* a_pThis, oCEntitySettings& a_rTemplate)
{
    static_cast<oCEntityCpntEntitySpawnerSettings*>(a_pThis)->UpgradeLocalNode(a_rTemplate);
}

void oCEntityCpntEntitySpawnerSettings::UpgradeLocalNode(oCEntitySettings& a_rTemplate)
{
    if (!m_bLocalNodeUpgradePending)
        return;
    // Cleared before the work starts, so the conversion is tried once even if no node can be made.
    m_bLocalNodeUpgradePending = false;
    m_eSpawnMode = oSEntityCpntEntitySpawnerMode::LocalSpawn;
    // Without the 3D node kind in the program no node can be added: the
    // spawner then hangs its entities below its own entity's node.
    oIMetaClass* pNodeClass = oFindMetaClassById(oCEntity3dNodeCpntLocatorSettings::NodeSettingsClassId);
    oIEntityCpntSettings* pNode = pNodeClass != nullptr ? a_rTemplate.CreateCpntSettings(pNodeClass) : nullptr;
    if (pNode == nullptr)
        return;
    oCString sName(GetName());
    sName.AppendCStr(" Local Node");
    pNode->SetUniqueName(sName);
    pNode->TakeNodePlacement(m_oSpawnLocator);
    // The name is read back from the node because SetUniqueName may have had to alter it: a
    // spawner called Gate asks for "Gate Local Node", and the picker must hold the name actually
    // given.
    m_oLocalNodePicker.SetSelectionText(pNode->GetName());
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntEntitySpawner::~oCEntityCpntEntitySpawner()
{
    // Spawn may still be running further up the stack. Its records are chained from the innermost
    // call outwards, and each new entity that is still alive must lose its handlers, which carry a
    // pointer to this component.
    for (const oSSpawning* p = m_pSpawning; p != nullptr; p = p->m_pOuter)
        if (p->m_pAlive->IsAlive())
        {
            p->m_pEntity->m_oPostCreateListeners.Disconnect(this, &OnEntityCreated);
            p->m_pEntity->m_oEnabledSignal.Disconnect(this, &OnEntitySpawned);
        }
    // Tracking ends before the despawns, so their signals do not call back into a component being
    // destroyed. The second call drops anything tracked while the despawns ran.
    ForgetTracked();
    m_oSpawner.DespawnAll();
    ForgetTracked();
    if (m_pListedIn != nullptr)
        m_pListedIn->RemoveSpawner(&m_oSpawner);
}

std::uint32_t oCEntityCpntEntitySpawner::GetRefusedSpawnCount() { return s_uRefusedSpawns; }

oCEntityCpntOutput* oCEntityCpntEntitySpawner::GetOutput(std::uint32_t a_uId)
{
    return a_uId == CountOutputId ? &m_oCountOutput : oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntEntitySpawner::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (m_pEntity == nullptr || !(a_bOptionA || a_bOptionB || Settings().m_bDebugDraw))
        return;
    static const oCColor s_acAxes[3] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    oCMatrix4 m4World;
    m_oSpawnLocatorRt.ApplyTransform(m4World);
    const oCVec3 v3Origin = m4World.GetTranslation();
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        oCVec3 v3Axis = m4World.GetRow(iAxis);
        // A degenerate axis (a scale of 0) draws nothing rather than a NaN.
        const float fLength = v3Axis.Length();
        // The negated comparison also rejects a length that is itself NaN.
        if (!(fLength > 1e-6f))
            continue;
        // Dividing by the length cancels the locator's scale: an axis of length 4 is multiplied by
        // DebugAxisLength / 4, so the arrow is DebugAxisLength long.
        a_rDrawer.DrawHeadedArrow(v3Origin, v3Origin + v3Axis * (DebugAxisLength / fLength), DebugAxisHeadSize,
                                  s_acAxes[iAxis], 1.0f);
    }
}

void oCEntityCpntEntitySpawner::_OnDespawn() {}

void oCEntityCpntEntitySpawner::_ResolveLinks()
{
    const oCEntityCpntEntitySpawnerSettings& rSettings = Settings();
    m_oSpawnLocatorRt.Bind(m_pEntity, &rSettings.m_oSpawnLocator);
    m_pLocalNode = nullptr;
    // The lookup is made when the picker is mandatory or names something. A null result is
    // allowed: Spawn then uses the node of the spawner's own entity.
    if (rSettings.m_oLocalNodePicker.m_bMandatory || rSettings.m_oLocalNodePicker.GetEffectiveName().GetHash() != 0)
        if (oIMetaClass* pNodeClass = oFindMetaClassById(oCEntity3dNodeCpntLocatorSettings::NodeCpntClassId))
            m_pLocalNode = m_pEntity != nullptr
                               ? m_pEntity->FindCpnt(pNodeClass, rSettings.m_oLocalNodePicker.GetEffectiveName().GetHash(),
                                                     false)
                               : nullptr;
    m_oLaunchLocatorRt.Bind(m_pEntity, &rSettings.m_oLaunchLocator);
    m_oLaunchSpeed.Bind(m_pEntity, rSettings.m_oLaunchSpeedPicker);
    // In this combination Spawn hands its entities to the context's default spawner, so the
    // component's own spawner is not listed. The test must stay in step with the choice of rOwner
    // in Spawn.
    if (rSettings.m_eSpawnMode == oSEntityCpntEntitySpawnerMode::WorldSpawn && rSettings.m_bAutoDeactivate)
        return;
    oCEntitySceneContext* pContext = m_pEntity != nullptr ? m_pEntity->m_pSceneContext.Get() : nullptr;
    if (pContext == nullptr)
        return;
    m_oSpawner.SetScene(m_pEntity->GetScene());
    pContext->AddSpawner(&m_oSpawner);
    // Remembered so that removal goes to the context that holds the entry, whatever the entity
    // points to by then.
    m_pListedIn = pContext;
}

void oCEntityCpntEntitySpawner::_UnresolveLinks()
{
    // The children's despawn handlers may take this component with them.
    const oCLifeGuard oAlive(GetLife());
    m_oSpawner.DespawnAll();
    if (!oAlive.IsAlive())
        return;
    if (m_pListedIn != nullptr)
        m_pListedIn->RemoveSpawner(&m_oSpawner);
    m_pListedIn = nullptr;
    // Entities attached to the default spawner outlive DespawnAll above, so their despawn signals
    // must be disconnected here.
    ForgetTracked();
    m_oLaunchSpeed.Unbind();
    m_pLocalNode = nullptr;
    m_oSpawnLocatorRt.Reset();
    m_oLaunchLocatorRt.Reset();
}

void oCEntityCpntEntitySpawner::_OnActivate() { Spawn(); }

void oCEntityCpntEntitySpawner::_OnDeactivate()
{
    // With automatic deactivation the spawned entities stay when the spawner switches off.
    if (!IsAutoDeactivate())
        DespawnOwned();
}

void oCEntityCpntEntitySpawner::Spawn()
{
    const oCEntityCpntEntitySpawnerSettings& rSettings = Settings();
    oCEntitySettings* pTemplate = rSettings.GetTemplate();
    oCEntitySceneContext* pContext = m_pEntity != nullptr ? m_pEntity->m_pSceneContext.Get() : nullptr;
    if (pTemplate == nullptr || pContext == nullptr)
        return;
    // AttachSpawned can activate another spawner inside the new entity, so a template that
    // contains itself would recurse without end. The depth belongs to the context and counts
    // across spawners: the outermost call sees 0, and a call that sees MaxSpawnDepth is refused.
    if (pContext->m_uSpawnDepth >= MaxSpawnDepth)
    {
        ++s_uRefusedSpawns;
        oCString sName;
        rSettings.GetFullName(sName, true);
        char ac[512];
        // The name is cut at 300 characters, which leaves 212 bytes of the buffer for the label,
        // the text and the terminator.
        std::snprintf(ac, sizeof ac,
                      "%sEntity spawner [%.300s]: spawn refused, %u spawns nested (a template that spawns itself?)\n",
                      oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), sName.GetText(), unsigned(pContext->m_uSpawnDepth));
        oConsolePrint(ac);
        return;
    }
    const bool bLocal = rSettings.m_eSpawnMode == oSEntityCpntEntitySpawnerMode::LocalSpawn;
    // Local spawns, and world spawns without automatic deactivation, go to the component's own
    // spawner, which can despawn them later. World spawns with automatic deactivation go to the
    // default spawner.
    oCSpawner& rOwner = (!rSettings.m_bAutoDeactivate || bLocal) ? m_oSpawner : pContext->GetDefaultSpawner();

    oCEntitySpawnData oData;
    // A local spawn keeps the default placement, since it is hung below a parent node later. A
    // world spawn takes position and orientation from the locator; no scale is copied.
    if (!bLocal)
    {
        oCMatrix4 m4World;
        m_oSpawnLocatorRt.ApplyTransform(m4World);
        oData.m_v3Position = m4World.GetTranslation();
        oData.m_qOrientation.SetFromMatrix(m4World);
    }
    oCEntity* pNew = pContext->CreateEntity(pTemplate);
    if (pNew == nullptr)
        return;
    pNew->m_pSceneContext = pContext;
    // Both handlers must be in place before AttachSpawned, because the start-up it runs raises
    // these signals. They are removed once it returns.
    pNew->m_oPostCreateListeners.Connect(this, &OnEntityCreated);
    pNew->m_oEnabledSignal.Connect(this, &OnEntitySpawned);
    // The new entity's start-up runs its components, and they may act on
    // this spawner, on the new entity or on the whole scene: switch the
    // spawner off (deleting the entity), remove the entity from its spawner,
    // despawn the scene (deleting this component too). Each is learnt here.
    // The context may go too: the local is not read after that, and the
    // spawn stops.
    const oCLifeGuard oSelfAlive(GetLife());
    const oCLifeGuard oNewAlive(pNew->GetLife());
    const oCLifeGuard oContextAlive(pContext->GetLife());
    {
        // The record lives on this stack frame and lets the destructor find the entity being
        // started. If this component spawns again during the start-up, the inner record points to
        // this one through m_pOuter.
        oSSpawning oSpawning{pNew, &oNewAlive, m_pSpawning};
        m_pSpawning = &oSpawning;
        ++pContext->m_uSpawnDepth;
        rOwner.AttachSpawned(pNew, &oData);
        if (oContextAlive.IsAlive())
            --pContext->m_uSpawnDepth;
        // Unlinked before the record leaves scope, or m_pSpawning would dangle. If the component
        // is gone, its destructor has already walked the chain.
        if (oSelfAlive.IsAlive())
            m_pSpawning = oSpawning.m_pOuter;
    }
    if (!oNewAlive.IsAlive())
        return;
    pNew->m_oPostCreateListeners.Disconnect(this, &OnEntityCreated);
    pNew->m_oEnabledSignal.Disconnect(this, &OnEntitySpawned);
    if (!oSelfAlive.IsAlive() || !oContextAlive.IsAlive())
        return;
    if (bLocal)
    {
        oI3dGraphNode* pParent = m_pLocalNode != nullptr ? m_pLocalNode->GetLocatorNode() : nullptr;
        if (pParent == nullptr)
            pParent = &m_pEntity->GetNode();
        // The node leaves its present parent before it joins the new one. If either step fails,
        // the entity is neither tracked nor counted.
        oCBasic3dGraphNode& rNode = pNew->GetNode();
        if (!rNode.RemoveFromParent())
            return;
        if (!pParent->AddChild(&rNode))
            return;
    }
    const float fSpeed = m_oLaunchSpeed.GetFloat();
    // A speed of 0, the default, means no launch. Otherwise the impulse follows the third row of
    // the launch matrix: speed 5 with a row of (0, 0, 1) gives (0, 0, 5), applied at the locator's
    // position.
    if (!bLocal && fSpeed > 0.0f)
    {
        oCMatrix4 m4Launch;
        m_oLaunchLocatorRt.ApplyTransform(m4Launch);
        pNew->ApplyImpulse(m4Launch.GetRow(2) * fSpeed, m4Launch.GetTranslation());
        if (!oSelfAlive.IsAlive() || !oNewAlive.IsAlive())
            return;
    }
    // Tracking comes last, so an entity that died or could not be placed does not reach the count.
    // With two entities tracked before, the output publishes 3.
    pNew->m_oDespawnedSignal.Connect(this, &OnTrackedDespawned);
    m_vpTracked.Add(pNew);
    (void)m_oCountOutput.PublishInt(std::int32_t(m_vpTracked.Count())); // nothing follows
}

void oCEntityCpntEntitySpawner::OnEntityCreated(void* a_pThis, oCEntity& a_rEntity)
{
    auto* pThis = static_cast<oCEntityCpntEntitySpawner*>(a_pThis);
    // A relay may destroy the spawner (its entity despawned) or despawn the
    // new entity: the link is not made then.
    const oCLifeGuard oCreatedAlive(a_rEntity.GetLife());
    if (pThis->m_oCreatedRelays.Emit(a_rEntity) && oCreatedAlive.IsAlive())
        a_rEntity.SetParentEntity(pThis->m_pEntity);
}

void oCEntityCpntEntitySpawner::OnEntitySpawned(void* a_pThis, oCEntity& a_rEntity)
{
    auto* pThis = static_cast<oCEntityCpntEntitySpawner*>(a_pThis);
    (void)pThis->m_oSpawnedRelays.Emit(a_rEntity); // the last step: nothing follows
}

void oCEntityCpntEntitySpawner::OnTrackedDespawned(void* a_pThis, oCEntity& a_rEntity)
{
    static_cast<oCEntityCpntEntitySpawner*>(a_pThis)->Untrack(a_rEntity);
}

void oCEntityCpntEntitySpawner::Untrack(oCEntity& a_rEntity)
{
    a_rEntity.m_oDespawnedSignal.Disconnect(this, &OnTrackedDespawned);
    std::uint32_t uIndex = 0;
    // An entity that is not in the list changes nothing, so no count is published.
    if (!m_vpTracked.Find(&a_rEntity, &uIndex))
        return;
    // Removal comes before publishing, so receivers get the new number: losing one of three sends
    // 2.
    m_vpTracked.RemoveAt(uIndex);
    (void)m_oCountOutput.PublishInt(std::int32_t(m_vpTracked.Count())); // nothing follows
}

void oCEntityCpntEntitySpawner::ForgetTracked()
{
    // Unlike Untrack, this publishes no count; it serves teardown, where the listeners are dropped
    // as a group.
    for (oCEntity* p : m_vpTracked)
        p->m_oDespawnedSignal.Disconnect(this, &OnTrackedDespawned);
    m_vpTracked.Clear();
}

void oCEntityCpntEntitySpawner::DespawnOwned()
{
    // Newest first by the tracked order; a despawn may take others with it,
    // so each is looked for in the spawner's list before it is removed.
    const oCLifeGuard oAlive(GetLife());
    while (m_oSpawner.GetCount() != 0)
    {
        oCSpawnable* pVictim = nullptr;
        // Entities held by the default spawner are passed over. With A, B and C tracked and C held
        // elsewhere, B is chosen; the next round searches from the end again because the list may
        // have changed.
        for (std::uint32_t i = m_vpTracked.Count(); i-- > 0 && pVictim == nullptr;)
            if (m_vpTracked[i]->GetSpawner() == &m_oSpawner)
                pVictim = m_vpTracked[i];
        // The own spawner can hold an entity that is not tracked, such as one whose node could not
        // be moved in Spawn. Those are despawned together, which also keeps the loop from running
        // on without a victim.
        if (pVictim == nullptr)
        {
            m_oSpawner.DespawnAll();
            return;
        }
        // A despawn's handlers may take this component with them.
        pVictim->RemoveFromSpawner();
        if (!oAlive.IsAlive())
            return;
    }
}
