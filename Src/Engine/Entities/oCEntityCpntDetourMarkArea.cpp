/*
 * Writes navigation flags inside an entity's box and flips them with a Bool input. Resolving
 * registers a mark record and a rebuild listener in the navigation world and follows the entity's
 * movement, with Refresh keeping the record and its matrix current. ApplyMark does the writing:
 * activation calls it with the full mask, UpdateToggle with the mask narrowed by the invert mask,
 * on a changed input or after a rebuild. The world and the entity hold pointers into this object,
 * so LeaveWorld and ListenToEntity(false) must run before it goes.
 */
#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oEntityNavigation.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDetourMarkAreaSettings, oCEntityCpntDetourMarkAreaSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDetourMarkArea, oCEntityCpntDetourMarkArea::ClassId, oIEntityCpnt,
                                oEMetaRoute::Virtual)

        void oCEntityCpntDetourMarkAreaSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPathFindingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour Mark Area"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntDetourMarkAreaSettings::oCEntityCpntDetourMarkAreaSettings() : m_oInvertPicker(this)
{
    m_oInvertPicker.m_oDefaultValue.SetBool(false);
}

bool oCEntityCpntDetourMarkAreaSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // A newer minor version is refused, since its layout is unknown here and fields could be read
    // out of step.
    if (uVersion > VersionMinor)
        return false;
    if (uVersion == 0)
    {
        // A dropped field must still be read, or the box after it would start at the wrong place.
        // Writing uses the current version, so it is not written back.
        std::int32_t iDropped = 0;
        if (!s.SerializeInt32(&iDropped, nullptr))
            return false;
    }
    if (!m_oBox.Serialize(s))
        return false;
    if (uVersion <= 1)
    {
        bool bDropped = false;
        if (!s.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if (!s.SerializeBool(&m_bMarkOption, nullptr) || !m_oMaskFlags.Serialize(s) || !m_oFlags.Serialize(s) ||
        !s.SerializeObject(&m_oInvertPicker, nullptr))
        return false;
    if (uVersion >= 4)
        return m_oInvertMaskFlags.Serialize(s);
    // Older files have one mask for both states. With this copy the AND in UpdateToggle gives the
    // mask itself, so the switch touches every flag the mark does.
    m_oInvertMaskFlags = m_oMaskFlags;
    return true;
}

oIMetaClass* oCEntityCpntDetourMarkAreaSettings::GetCpntMetaClass() const
{
    return oCEntityCpntDetourMarkArea::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntDetourMarkAreaSettings::CreateCpnt() const
{
    return new oCEntityCpntDetourMarkArea(this);
}

void oCEntityCpntDetourMarkAreaSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oInvertPicker.ResolveRefs();
}

void oCEntityCpntDetourMarkAreaSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oInvertPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntDetourMarkArea::oCEntityCpntDetourMarkArea()
{
    m_oMark.m_pTransform = &m_m4Transform;
}

oCEntityCpntDetourMarkArea::oCEntityCpntDetourMarkArea(const oCEntityCpntDetourMarkAreaSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings)
{
    m_oMark.m_pTransform = &m_m4Transform;
}

// The context pointer and the listening and marked flags are not copied and keep their defaults.
// The copy is thus in no world and on no listener list, and its destructor has nothing to take
// out.
oCEntityCpntDetourMarkArea::oCEntityCpntDetourMarkArea(const oCEntityCpntDetourMarkArea& a_rOther)
    : oIEntityCpnt(a_rOther.m_pSettings), m_oMark(a_rOther.m_oMark), m_bToggleState(a_rOther.m_bToggleState),
      m_m4Transform(a_rOther.m_m4Transform), m_oInvert(a_rOther.m_oInvert)
{
    // The record places its box with this component's own matrix.
    m_oMark.m_pTransform = &m_m4Transform;
}

oCEntityCpntDetourMarkArea::~oCEntityCpntDetourMarkArea()
{
    // The world's list must not keep the record of a component that is gone.
    LeaveWorld();
    ListenToEntity(false);
}

oCEntityCpntOutput* oCEntityCpntDetourMarkArea::GetOutput(std::uint32_t a_uId)
{
    return a_uId == StateOutputId ? &m_oStateOutput : oIEntityCpnt::GetOutput(a_uId);
}

oCDetourSceneContext* oCEntityCpntDetourMarkArea::FindNavigationContext() const
{
    return oFindEntityNavigationContext(m_pEntity);
}

void oCEntityCpntDetourMarkArea::Refresh()
{
    if (m_pSettings != nullptr)
    {
        const oCEntityCpntDetourMarkAreaSettings& r = Settings();
        // The record is changed in place because the world holds its address once links are
        // resolved. Refresh itself writes no navigation flags; that takes an ApplyMark call.
        m_oMark.m_oBox = r.m_oBox;
        m_oMark.m_bExpandByAgentRadius = r.m_bMarkOption;
        m_oMark.m_oMask = r.m_oMaskFlags;
        m_oMark.m_oValue = r.m_oFlags;
    }
    if (m_pEntity != nullptr)
        m_m4Transform.Compose(m_pEntity->GetPosition(), m_pEntity->GetOrientation(), m_pEntity->GetScale());
    else
        m_m4Transform.SetIdentity();
    m_oMark.m_pTransform = &m_m4Transform;
}

void oCEntityCpntDetourMarkArea::ApplyMark(oCDetourFlagSet a_oFlags, oCDetourFlagSet a_oMask)
{
    // m_bMarked is set only past this test, so a call outside a world does not count as a marking.
    if (m_pContext == nullptr)
        return;
    oSDetourFlagApplyParams oParams;
    oParams.m_bContainedOnly = true;
    oParams.m_bIncludeDisabledMeshes = false;
    oParams.m_bExpandByAgentRadius = m_oMark.m_bExpandByAgentRadius;
    oParams.m_oValue = a_oFlags;
    oParams.m_oMask = a_oMask;
    m_pContext->GetWorld().ApplyFlagsInOrientedBox(m_m4Transform, m_oMark.m_oBox, oParams);
    m_bMarked = true;
}

bool oCEntityCpntDetourMarkArea::UpdateToggle(bool a_bValue, bool a_bForce)
{
    // The post update calls this each time, so an unchanged input must neither write flags nor
    // publish again.
    if (a_bValue == m_bToggleState && !a_bForce)
        return true;
    m_bToggleState = a_bValue;
    const std::uint8_t u8Flags = m_oMark.m_oValue.m_u8Value;
    // Only flags in both masks are written: mask 7 with invert mask 5 gives 5, so bit 2 is left
    // alone in both states. True writes the complement of the flags and false the flags
    // themselves. Without settings the mask is 0.
    const std::uint8_t u8InvertMask = m_pSettings != nullptr ? Settings().m_oInvertMaskFlags.m_u8Value : 0;
    ApplyMark(oCDetourFlagSet(a_bValue ? std::uint8_t(~u8Flags & oCDetourFlagSet::AllFlags) : u8Flags),
              oCDetourFlagSet(std::uint8_t(u8InvertMask & m_oMark.m_oMask.m_u8Value)));
    return m_oStateOutput.PublishBool(a_bValue);
}

void oCEntityCpntDetourMarkArea::ListenToEntity(bool a_bListen)
{
    // The entity must still be set when listening ends, or nothing is disconnected. m_bListening
    // keeps repeated calls from connecting twice.
    if (m_pEntity == nullptr || a_bListen == m_bListening)
        return;
    m_bListening = a_bListen;
    if (a_bListen)
    {
        m_pEntity->m_oPositionListeners.Connect(this, &OnMoved);
        m_pEntity->m_oScaleListeners.Connect(this, &OnMoved);
        m_pEntity->m_oTeleportListeners.Connect(this, &OnTeleported);
        return;
    }
    m_pEntity->m_oPositionListeners.Disconnect(this, &OnMoved);
    m_pEntity->m_oScaleListeners.Disconnect(this, &OnMoved);
    m_pEntity->m_oTeleportListeners.Disconnect(this, &OnTeleported);
}

void oCEntityCpntDetourMarkArea::OnMoved(void* a_pUser, const oCVec3&)
{
    static_cast<oCEntityCpntDetourMarkArea*>(a_pUser)->Refresh();
}

void oCEntityCpntDetourMarkArea::OnTeleported(void* a_pUser, oCEntity&)
{
    static_cast<oCEntityCpntDetourMarkArea*>(a_pUser)->Refresh();
}

void oCEntityCpntDetourMarkArea::OnRebuilt(void* a_pUser, oCDetourNavMeshByTiles*)
{
    // The update below is forced because the state has not changed, only the tiles.
    auto* pThis = static_cast<oCEntityCpntDetourMarkArea*>(a_pUser);
    // Rebuilt tiles come back with their built flags: the current marking
    // goes on them again.
    if (pThis->m_bMarked)
        (void)pThis->UpdateToggle(pThis->m_bToggleState, true); // nothing follows
}

void oCEntityCpntDetourMarkArea::_ResolveLinks()
{
    // Done before the record enters the world, so its box, flags and matrix are filled in by then.
    Refresh();
    m_pContext = FindNavigationContext();
    if (m_pContext != nullptr)
    {
        oCDetourWorld& rWorld = m_pContext->GetWorld();
        rWorld.AddAreaMark(&m_oMark);
        rWorld.AddRebuildListener(oSDetourWorldListener{this, &OnRebuilt});
    }
    ListenToEntity(true);
    if (m_pSettings != nullptr)
        m_oInvert.Bind(m_pEntity, Settings().m_oInvertPicker);
    // Scenes here have no folders: the label of the template's owner object
    // names the mark.
    oCGameObject* pOwner = m_pEntity != nullptr && m_pEntity->GetSettings() != nullptr
                               ? m_pEntity->GetSettings()->GetOwner()
                               : nullptr;
    oCString sLabel;
    if (pOwner != nullptr)
        pOwner->AppendLabel(sLabel);
    // An owner labelled Door gives the name /Door [Entity].
    m_oMark.m_sName = oCString(("/" + std::string(sLabel.GetText()) + " [Entity]").c_str());
    m_oMark.m_pOwner = pOwner;
}

void oCEntityCpntDetourMarkArea::LeaveWorld()
{
    // The context pointer doubles as the in-world flag. It is cleared below, so the destructor can
    // call this again after _UnresolveLinks.
    if (m_pContext == nullptr)
        return;
    oCDetourWorld& rWorld = m_pContext->GetWorld();
    rWorld.RemoveRebuildListener(oSDetourWorldListener{this, &OnRebuilt});
    rWorld.RemoveAreaMark(&m_oMark);
    m_pContext = nullptr;
}

void oCEntityCpntDetourMarkArea::_UnresolveLinks()
{
    m_oMark.m_sName = oCString();
    m_oMark.m_pOwner = nullptr;
    m_oInvert.Unbind();
    ListenToEntity(false);
    Refresh();
    LeaveWorld();
}

void oCEntityCpntDetourMarkArea::_OnActivate()
{
    _RegisterPostUpdate(PostPriority);
    Refresh();
    // The state is reset and the plain flags go on under the full mask, not the narrowed one. An
    // invert input that is already true then counts as a change at the next post update and is
    // applied there.
    m_bToggleState = false;
    ApplyMark(m_oMark.m_oValue, m_oMark.m_oMask);
    (void)m_oStateOutput.PublishBool(false); // nothing follows
}

void oCEntityCpntDetourMarkArea::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    const bool bAsked = m_pSettings != nullptr && m_pSettings->m_bDebugDraw;
    if (!bAsked && !a_bOptionA && !a_bOptionB &&
        !oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::EnvironmentDrawFlagId))
        return;
    const bool bSecond = m_pSettings != nullptr && Settings().m_bDrawSecondPass;
    // A second pass happens only with settings present, so Settings() can be read in it. With the
    // default factor 0.3 an alpha of 1 becomes 0.3.
    for (int iPass = 0; iPass < (bSecond ? 2 : 1); ++iPass)
    {
        oCColor cColor;
        oGetDetourFlagsMgr().GetFlagsColor(cColor, m_oMark.m_oValue, m_oMark.m_oMask.m_u8Value);
        // The second drawing is fainter, by the settings' factor.
        if (iPass == 1)
            cColor.m_fA *= Settings().m_fSecondPassFactor;
        a_rDrawer.DrawPlacedBox(m_oMark.m_oBox.m_v3Min, m_oMark.m_oBox.m_v3Max, m_m4Transform, cColor);
    }
}
