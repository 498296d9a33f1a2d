/*
 * Keeps a positioning node in step with an entity, so that the scene's GPN context can hold it
 * with position, direction, velocity, radius and custom flags. The settings store where these
 * values come from and are shared with the component, which reads them while it runs. Resolving
 * links binds the locator and the value listeners, activation files the node in the world the
 * settings name, and step updates move it unless it is static. Radius and flags change through
 * listener handlers instead, so they follow their sources even on a static node.
 */
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnCustomFlagSettings, oCEntityGpnCustomFlagSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnSettings, oCEntityCpntGpnSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpn, oCEntityCpntGpn::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityGpnCustomFlagSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Custom Flag"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityGpnCustomFlagSettings::Serialize(oISerializer& a_rSerializer)
{
    return m_oFlag.Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oValue, nullptr);
}

void oCEntityCpntGpnSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Global Positioning Node (GPN)"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGpnSettings::oCEntityCpntGpnSettings()
{
    m_oRadius.m_oDefaultValue.SetFloat(1.0f);
    m_oLocator.SetOwner(this);
}

// The named flags are held as owned raw pointers, so they are destroyed here one by one; clearing
// the vector alone would leak them.
oCEntityCpntGpnSettings::~oCEntityCpntGpnSettings()
{
    for (std::uint32_t i = 0; i < m_vpNamedCustomFlags.Count(); ++i)
        oMetaDelete(m_vpNamedCustomFlags[i]);
    m_vpNamedCustomFlags.Clear();
}

bool oCEntityCpntGpnSettings::Serialize(oISerializer& a_rSerializer)
{
    // The minor decides which blocks exist. Minor 0 holds the base part, radius, id and old
    // locator; minor 1 adds the custom flags, minor 2 the static switch and the named flags, and
    // minor 3 changes the type of the locator.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oRadius, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iGpnId, nullptr))
        return false;
    if (uVersion >= 3)
    {
        if (!a_rSerializer.SerializeObject(&m_oLocator, nullptr))
            return false;
    }
    else
    {
        // Files before minor 3 hold another locator type. It is read in full into a temporary,
        // which keeps the stream in place for what follows, and then converted.
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    // The switch came with minor 2 but is stored ahead of the minor 1 flags, so this test must
    // stay before the flag vector.
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bStatic, nullptr))
        return false;
    if (uVersion < 1)
        return true;
    if (!oTSerializeVector(a_rSerializer, m_vCustomFlags, nullptr))
        return false;
    if (uVersion < 2)
        return true;
    if (!a_rSerializer.IsWriting())
    {
        // Reading replaces the list, so the flags it owned are freed first. Writing must leave
        // them alone, since they are about to be stored.
        for (std::uint32_t i = 0; i < m_vpNamedCustomFlags.Count(); ++i)
            oMetaDelete(m_vpNamedCustomFlags[i]);
        m_vpNamedCustomFlags.Clear();
    }
    return oTSerializeOwnedVector(a_rSerializer, m_vpNamedCustomFlags, nullptr);
}

oIMetaClass* oCEntityCpntGpnSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpn::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnSettings::CreateCpnt() const
{
    return new oCEntityCpntGpn(this);
}

// Makes the list of pickers as long as the number of flag bits the world declares. With 3 bits, a
// list of 5 loses its last two and a list of 2 gains one that defaults to false; the pickers kept
// hold their values and positions.
void oCEntityCpntGpnSettings::SizeCustomFlags(const oCGpnSceneContext& a_rContext)
{
    const oSGpnWorldEntry* pEntry = a_rContext.FindWorldEntry(m_iGpnId);
    // An id the context does not know counts as a world with no bits, which empties the list.
    const std::uint32_t uCount = pEntry ? pEntry->m_uCustomFlagBitCount : 0;
    // Each picker dropped is destroyed (its value may hold names and texts).
    while (m_vCustomFlags.Count() > uCount)
        m_vCustomFlags.RemoveAt(m_vCustomFlags.Count() - 1);
    while (m_vCustomFlags.Count() < uCount)
    {
        oCEntityCpntValuePicker oPicker(this);
        oPicker.m_oDefaultValue.SetBool(false);
        m_vCustomFlags.Add(oPicker);
    }
}

// Attaches the settings to their template. Sizing comes before the loops below, so pickers it has
// just added also get their owner and have their references resolved.
void oCEntityCpntGpnSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The bits the settings' world declares in the GPN context of the scene
    // the template's game object is in; without one they stay as stored.
    const oCGameObject* pObject = a_pOwner ? a_pOwner->GetOwner() : nullptr;
    const oCGameLevel* pLevel = pObject ? pObject->GetLevel() : nullptr;
    const oIGameScene* pScene = pLevel ? pLevel->GetScene() : nullptr;
    if (pScene && pScene->m_pGpnContext)
        SizeCustomFlags(*pScene->m_pGpnContext);
    // The owner is set before the references are resolved, here and for the pickers below.
    m_oRadius.m_pOwner = this;
    m_oRadius.ResolveRefs();
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    for (std::uint32_t i = 0; i < m_vCustomFlags.Count(); ++i)
    {
        m_vCustomFlags[i].m_pOwner = this;
        m_vCustomFlags[i].ResolveRefs();
    }
    // Entries may be null, so they are tested before use.
    for (std::uint32_t i = 0; i < m_vpNamedCustomFlags.Count(); ++i)
        if (m_vpNamedCustomFlags[i])
        {
            m_vpNamedCustomFlags[i]->m_oValue.m_pOwner = this;
            m_vpNamedCustomFlags[i]->m_oValue.ResolveRefs();
        }
}

// Undoes SetOwner in the opposite order: the references of the values go first, while the base
// class still has its owner.
void oCEntityCpntGpnSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oRadius.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    for (std::uint32_t i = 0; i < m_vCustomFlags.Count(); ++i)
        m_vCustomFlags[i].ReleaseRefs();
    for (std::uint32_t i = 0; i < m_vpNamedCustomFlags.Count(); ++i)
        if (m_vpNamedCustomFlags[i])
            m_vpNamedCustomFlags[i]->m_oValue.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntGpn::~oCEntityCpntGpn()
{
    // Being destroyed: no listener can destroy the component again.
    (void)m_oNode.RemoveFromWorld();
    // Unbinding here covers a component destroyed while its links are still resolved, so that no
    // listener is left pointing at it.
    m_oRadiusListener.Unbind();
    for (std::uint32_t i = 0; i < m_vBitListeners.Count(); ++i)
        m_vBitListeners[i].Unbind();
    for (std::uint32_t i = 0; i < m_vNamedListeners.Count(); ++i)
        m_vNamedListeners[i].Unbind();
}

void oCEntityCpntGpn::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // The owner pointer and its class travel with the node, so code that finds the node can get
    // back to this component.
    m_oNode.m_pOwner = this;
    m_oNode.m_pOwnerClass = oCEntityCpntGpn::GetStaticMetaClass();
    m_oNode.m_bHasPosition = true;
    // The entity's own position serves until the locator is bound.
    m_oNode.m_v3Position = a_rEntity.GetPosition();
}

// Connects the component to the values its settings name and takes their current state. The
// locator is bound before its position is read, and the listeners before the flags are computed
// from them.
void oCEntityCpntGpn::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntGpnSettings& rSettings = Settings();
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    m_oNode.m_bHasPosition = true;
    m_oNode.m_v3Position = m_oLocator.GetWorldPosition();
    m_oRadiusListener.BindWithHandler(m_pEntity, this, &oCEntityCpntGpn::OnRadius, rSettings.m_oRadius);
    m_oNode.m_bHasRadius = true;
    // The current value is read directly, so the node has its radius without waiting for a change.
    m_oNode.m_fRadius = m_oRadiusListener.GetFloat();
    // Both arrays take their final size before any listener binds.
    m_vBitListeners.Clear();
    m_vBitListeners.InsertDefault(0, rSettings.m_vCustomFlags.Count());
    for (std::uint32_t i = 0; i < m_vBitListeners.Count(); ++i)
        m_vBitListeners[i].BindWithHandler(m_pEntity, this, &oCEntityCpntGpn::OnBit, rSettings.m_vCustomFlags[i]);
    RecomputeBits();
    m_vNamedListeners.Clear();
    m_vNamedListeners.InsertDefault(0, rSettings.m_vpNamedCustomFlags.Count());
    // A null entry leaves its listener unbound but in place, so the listener index still matches
    // the settings index, which RecomputeNamedFlags depends on.
    for (std::uint32_t i = 0; i < m_vNamedListeners.Count(); ++i)
        if (const oCEntityGpnCustomFlagSettings* pFlag = rSettings.m_vpNamedCustomFlags[i])
            m_vNamedListeners[i].BindWithHandler(m_pEntity, this, &oCEntityCpntGpn::OnNamed, pFlag->m_oValue);
    RecomputeNamedFlags();
}

// Releases in reverse what _ResolveLinks bound, with the base class last. The listeners are
// unbound before their arrays are cleared.
void oCEntityCpntGpn::_UnresolveLinks()
{
    for (std::uint32_t i = 0; i < m_vBitListeners.Count(); ++i)
        m_vBitListeners[i].Unbind();
    m_vBitListeners.Clear();
    for (std::uint32_t i = 0; i < m_vNamedListeners.Count(); ++i)
        m_vNamedListeners[i].Unbind();
    m_vNamedListeners.Clear();
    m_oRadiusListener.Unbind();
    m_oLocator.Reset();
    oIEntityCpnt::_UnresolveLinks();
}

// Copies the locator's world transform into the node: the translation as position and the third
// row, its forward axis, as direction. The box is refreshed last, once both are in place.
void oCEntityCpntGpn::UpdateFromLocator()
{
    oCMatrix4 m4World;
    m_oLocator.ApplyTransform(m4World, true);
    m_oNode.m_bHasPosition = true;
    m_oNode.m_v3Position = m4World.GetTranslation();
    m_oNode.m_bHasDirection = true;
    m_oNode.m_v3Direction = m4World.GetRow(2);
    m_oNode.UpdateBox();
}

void oCEntityCpntGpn::OnStepUpdate(const oSTime&)
{
    if (m_pEntity)
        m_oNode.SetVelocity(m_pEntity->GetVelocity());
    UpdateFromLocator();
}

// The node gets its current place before it is filed, so it does not enter the world with an
// outdated position. The filed test prevents adding it twice.
void oCEntityCpntGpn::_OnActivate()
{
    UpdateFromLocator();
    oIGameScene* pScene = m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetScene() : nullptr;
    if (pScene && pScene->m_pGpnContext && !m_oNode.IsFiled())
        pScene->m_pGpnContext->AddNode(Settings().m_iGpnId, &m_oNode);
    // A static node gets no step updates and keeps the position and direction taken just above.
    if (!Settings().m_bStatic)
    {
        if (m_pEntity)
            m_oNode.SetVelocity(m_pEntity->GetVelocity());
        _RegisterStepUpdate(StepOrder);
    }
}

void oCEntityCpntGpn::_OnDeactivate()
{
    // Step updates end first, so none can move the node after it has left the world.
    _UnregisterStepUpdate();
    // On false this object no longer exists, so no member may be touched after the return.
    if (!m_oNode.RemoveFromWorld())
        return; // a removal listener destroyed the component
    m_oNode.ClearCustomFlagIds();
}

// Builds the flag word anew from the listeners, with listener i giving bit i: true, false, true
// yields 1 + 4 = 5. The mask keeps the shift below 32, as a 32-bit shift requires.
void oCEntityCpntGpn::RecomputeBits()
{
    std::uint32_t uBits = 0;
    for (std::uint32_t i = 0; i < m_vBitListeners.Count(); ++i)
        if (m_vBitListeners[i].GetBool())
            uBits |= 1u << (i & 31u);
    m_oNode.m_uCustomFlags = uBits;
}

void oCEntityCpntGpn::RecomputeNamedFlags()
{
    // Starting from an empty list is what removes a flag whose value has turned false.
    m_oNode.ClearCustomFlagIds();
    const oCEntityCpntGpnSettings& rSettings = Settings();
    // The null test comes first because the entry is dereferenced for its hash.
    for (std::uint32_t i = 0; i < m_vNamedListeners.Count(); ++i)
        if (rSettings.m_vpNamedCustomFlags[i] && m_vNamedListeners[i].GetBool())
            m_oNode.AddCustomFlagId(rSettings.m_vpNamedCustomFlags[i]->m_oFlag.GetHash());
}

void oCEntityCpntGpn::OnRadius(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // The handlers are static, and the untyped pointer is the component that was passed when the
    // listener was bound.
    oCEntityCpntGpn& r = *static_cast<oCEntityCpntGpn*>(a_pThis);
    r.m_oNode.m_bHasRadius = true;
    r.m_oNode.m_fRadius = a_rValue.AsFloat();
}

// The call does not say which bit changed, so the whole word is rebuilt from the listeners.
void oCEntityCpntGpn::OnBit(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntGpn*>(a_pThis)->RecomputeBits();
}

void oCEntityCpntGpn::OnNamed(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntGpn*>(a_pThis)->RecomputeNamedFlags();
}
