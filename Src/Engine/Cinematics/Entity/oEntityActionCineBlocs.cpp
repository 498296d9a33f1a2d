/*
 * Runs the cinematic blocs that act on entities: switching a component on or off, sending a named
 * event, teleporting, and suspending sectorisation. The first three find their entity through a
 * selector that Register binds to the cinematic, that is asked for the entity when the action
 * happens, and that Unregister releases. Events and teleports act directly inside Start, while
 * component requests go through the scene's deferred calls and look up their component only when
 * those run. The sectorisation bloc uses no selector and works on a request flag in the scene's
 * entity context. A missing cinematic, scene or entity turns an action into a no-op rather than an
 * error.
 */
#include "Engine/Cinematics/Entity/oEntityActionCineBlocs.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <iterator>

oMETA_CLASS_DEFINE_CONCRETE(oCActivateEntityCpntCineBloc, oCActivateEntityCpntCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityNamedEventSenderCineBloc, oCEntityNamedEventSenderCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityTeleportCineBloc, oCEntityTeleportCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDisableEntitySectorizationCineBloc, oCDisableEntitySectorizationCineBloc::ClassId,
                            oIDurationCineBloc, oEMetaRoute::Virtual)

namespace
{
// By value: the names the mode is shown and reflected with.
const char* const s_apszActivateModes[] = {"Activate", "Deactivate", "Link"};

// The name array is indexed by mode value, so its order must stay that of the enum: "Link" sits at
// index 2 and gets identifier 0x128BE261 + 2 = 0x128BE263.
void RegisterActivateModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSActivateEntityCpntCineBlocMode", "Activate EntityCpnt CineBloc Mode",
                           0x128BE261, s_apszActivateModes);
}
} // namespace

oMETA_ENUM_DEFINE(oSActivateEntityCpntCineBlocMode, 0x128BE260, &RegisterActivateModes)

oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCPosRotGo>)

namespace
{
oCGameScene* CinematicScene(const oCCinematic* a_pCinematic)
{
    // Null has two causes here, no cinematic or a cinematic whose context holds no scene; callers
    // treat both alike.
    return a_pCinematic != nullptr ? a_pCinematic->GetContext().m_pScene : nullptr;
}

// The first entity component settings among the cinematic's owners.
oIEntityCpntSettings* OwningSettings(const oCCinematic* a_pCinematic)
{
    // The class test is what makes the cast below valid, since an owner is stored as a class and
    // an untyped object pointer. With several matching owners, the earliest in the list wins.
    if (a_pCinematic != nullptr)
        for (const oCCinematic::oSOwner& rOwner : a_pCinematic->GetOwners())
            if (oIsKindOfMetaClass(rOwner.m_pClass, oIEntityCpntSettings::GetStaticMetaClass()))
                return static_cast<oIEntityCpntSettings*>(rOwner.m_pObject);
    return nullptr;
}

oCEntitySceneContext* SceneEntityContext(const oCCinematic* a_pCinematic)
{
    oCGameScene* pScene = CinematicScene(a_pCinematic);
    // Also null when the scene exists but has no entity context, so callers need just one test.
    return pScene != nullptr ? static_cast<oCEntitySceneContext*>(pScene->m_pEntityContext) : nullptr;
}
} // namespace

// --- Activate component ----------------------------------------------------------

const std::uint32_t oCActivateEntityCpntCineBloc::EmptyPickerMessageId = 0x11A9192E;

const char* oGetActivateEntityCpntCineBlocModeName(std::uint32_t a_uMode)
{
    // An out-of-range value such as 3 gives an empty string, never null, so the result can be
    // passed straight to the formatter.
    return a_uMode < std::size(s_apszActivateModes) ? s_apszActivateModes[a_uMode] : "";
}

void oCActivateEntityCpntCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Activate entity cpnt"));
    a_pClass->SetVersion(1, VersionMinor);
}

// Queued calls hold the addresses of this bloc's receiver members, so they have to leave the scene
// before those members are destroyed, even if Unregister was not called.
oCActivateEntityCpntCineBloc::~oCActivateEntityCpntCineBloc() { CancelQueued(); }

bool oCActivateEntityCpntCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing always uses the newest layout; the file's own version matters only when reading.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oICineBloc::Serialize(s))
        return false;
    // The bool of a 1.0 file can yield "Activate" or "Link" but not "Deactivate". Every other
    // case, writing included, goes through the bounded enum.
    if (!bWriting && uVersion == 0)
    {
        bool bActivate = false;
        if (!s.SerializeBool(&bActivate, nullptr))
            return false;
        m_eMode = bActivate ? oSActivateEntityCpntCineBlocMode_Activate : oSActivateEntityCpntCineBlocMode_Link;
    }
    else if (!oTSerializeBoundedEnum(s, m_eMode, oSActivateEntityCpntCineBlocMode_Link))
        return false;
    if (!s.SerializeFloat(&m_fDuration, nullptr) || !s.SerializeObject(&m_oCpntPicker, nullptr))
        return false;
    // A 1.0 or 1.1 file ends here. The selector and component name are left untouched, which for a
    // freshly built bloc means their defaults.
    if (!bWriting && uVersion < 2)
        return true;
    return s.SerializeObject(&m_oSelector, nullptr) && m_oCpntName.Serialize(s);
}

void oCActivateEntityCpntCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    // With the owner entity and a picked component named Door, mode 0 gives "Activate::Door";
    // otherwise the selector's label is added, as in "Activate <selector>::Door". When the name
    // that applies is empty, sLabel stays empty and the base label is used.
    oCTString<char> sSelector;
    m_oSelector.AppendLabel(sSelector);
    oCString sLabel;
    const char* pMode = oGetActivateEntityCpntCineBlocModeName(m_eMode);
    if (m_oSelector.m_bUseOwnerEntity)
    {
        const oCHashId& rPicked = m_oCpntPicker.GetEffectiveName();
        if (rPicked.GetHash() != 0)
            oFormat(sLabel, "{}::{}", pMode, rPicked.GetNameString().GetText());
    }
    else if (m_oCpntName.GetHash() != 0)
        oFormat(sLabel, "{} {}::{}", pMode, sSelector.GetText(), m_oCpntName.GetNameString().GetText());
    if (sLabel.Length() == 0)
        oICineBloc::AppendLabel(a_rOut);
    else
        a_rOut.Append(sLabel);
}

const char* oCActivateEntityCpntCineBloc::GetEditorIcon() const
{
    switch (m_eMode)
    {
    case oSActivateEntityCpntCineBlocMode_Activate:
        return "Editor\\Icon\\icon_power_green_32.png";
    case oSActivateEntityCpntCineBlocMode_Deactivate:
        return "Editor\\Icon\\icon_power_red_32.png";
    default:
        return oICineBloc::GetEditorIcon();
    }
}

void oCActivateEntityCpntCineBloc::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                                             oCGameObject* a_pObject)
{
    m_oSelector.Check(a_uLevel, a_rReport, a_pObject);
    // The picker is used only with the owner entity; for other entities FindCpnt goes by the
    // component name, so the picker checks below would say nothing useful.
    if (!m_oSelector.m_bUseOwnerEntity)
        return;
    oIEntityCpntSettings* pSettings = OwningSettings(m_pCinematic);
    // Null settings force a null entity, so the return below also guarantees that pSettings can be
    // dereferenced further down.
    oCEntity* pEntity = pSettings != nullptr ? m_oSelector.Retrieve() : nullptr;
    if (pEntity == nullptr)
        return;
    if (oCEntitySettings* pTemplate = pEntity->GetSettings())
        m_oCpntPicker.CollectEditionNotes(a_uLevel, a_rReport, *pTemplate);
    // The empty picker is reported at level 0 only, whereas the selector and edition notes are
    // given the level to handle themselves.
    if (a_uLevel != 0 || m_oCpntPicker.m_sSelection.GetHash() != 0)
        return;
    oCString sName;
    pSettings->GetFullName(sName, true);
    oCString sText;
    oFormat(sText, "{}::ActivateEntityCpntCineBloc : cpnt picker is empty", sName.GetText());
    // The source is the address of a static constant, so it stays valid after this call and after
    // the bloc is gone.
    a_rReport.AddEntry(1, sText, 0, a_pObject).m_pSource = &EmptyPickerMessageId;
}

void oCActivateEntityCpntCineBloc::Register()
{
    oICineBloc::Register();
    m_oSelector.Bind(m_pCinematic, this);
    if (oIEntityCpntSettings* pSettings = OwningSettings(m_pCinematic))
        m_oCpntPicker.m_pOwner = pSettings;
    // The receivers carry a raw pointer to this bloc, and Start and Stop queue their addresses;
    // they must be set before either runs.
    m_oActivateReceiver.Set(this, &OnActivate);
    m_oDeactivateReceiver.Set(this, &OnDeactivate);
}

void oCActivateEntityCpntCineBloc::OnPostGameRegister()
{
    // Without a scene the selector is not refreshed.
    if (CinematicScene(m_pCinematic) != nullptr)
        m_oSelector.Refresh();
}

void oCActivateEntityCpntCineBloc::Unregister()
{
    m_oActivateReceiver = oSCallback();
    m_oDeactivateReceiver = oSCallback();
    // Cancelling goes by the receivers' addresses, not their contents, so having emptied them just
    // above does not hide the queued calls.
    CancelQueued();
    m_oSelector.Release();
    m_oCpntPicker.m_pOwner = nullptr;
    oICineBloc::Unregister();
}

// A null m_pQueueScene means there is nothing to cancel, which makes repeated calls harmless, as
// when Unregister is followed by the destructor. The life guard is tested before the scene pointer
// is used, and both are cleared together.
void oCActivateEntityCpntCineBloc::CancelQueued()
{
    if (m_pQueueScene == nullptr)
        return;
    if (m_oQueueSceneAlive && m_oQueueSceneAlive->IsAlive())
    {
        m_pQueueScene->CancelDeferredCalls(&m_oActivateReceiver);
        m_pQueueScene->CancelDeferredCalls(&m_oDeactivateReceiver);
    }
    m_oQueueSceneAlive.reset();
    m_pQueueScene = nullptr;
}

// Takes the receiver by reference because its address is what gets queued: pass only one of the
// two members, never a temporary, or CancelQueued would not find it.
void oCActivateEntityCpntCineBloc::Queue(oSCallback& a_rReceiver)
{
    oCGameScene* pScene = CinematicScene(m_pCinematic);
    if (pScene == nullptr)
        return;
    // One scene at a time holds the calls: a cinematic moved to another
    // scene leaves none behind.
    if (m_pQueueScene != pScene || !m_oQueueSceneAlive || !m_oQueueSceneAlive->IsAlive())
    {
        // The same address with a dead guard is a different scene in reused storage, so the
        // pointer comparison alone is not enough. CancelQueued then skips the dead scene, and a
        // new guard is taken.
        CancelQueued();
        m_pQueueScene = pScene;
        m_oQueueSceneAlive.emplace(pScene->GetLife());
    }
    pScene->QueueDeferredCall(&RunReceiver, &a_rReceiver);
}

void oCActivateEntityCpntCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // "Activate" and "Link" start the same way; they differ only in Stop.
    Queue(m_eMode == oSActivateEntityCpntCineBlocMode_Deactivate ? m_oDeactivateReceiver : m_oActivateReceiver);
}

void oCActivateEntityCpntCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    // In "Activate" and "Deactivate" modes the component keeps its state after the bloc stops.
    if (m_eMode == oSActivateEntityCpntCineBlocMode_Link)
        Queue(m_oDeactivateReceiver);
}

// Runs when the deferred call executes, not at Start, so it sees the entity the selector gives at
// that moment. An empty component name returns null instead of searching for hash 0.
oIEntityCpnt* oCActivateEntityCpntCineBloc::FindCpnt() const
{
    oCEntity* pEntity = m_oSelector.Retrieve();
    if (pEntity == nullptr)
        return nullptr;
    if (m_oSelector.m_bUseOwnerEntity)
        return m_oCpntPicker.Resolve(pEntity);
    if (m_oCpntName.GetHash() == 0)
        return nullptr;
    return pEntity->FindCpntByName(m_oCpntName.GetHash());
}

// Adapter between the scene's deferred calls, which take a plain function and a pointer, and
// oSCallback. The pointer must be one that Queue passed; the argument bytes are unused.
void oCActivateEntityCpntCineBloc::RunReceiver(void* a_pReceiver, const std::uint8_t*)
{
    static_cast<const oSCallback*>(a_pReceiver)->Invoke(nullptr);
}

intptr_t oCActivateEntityCpntCineBloc::OnActivate(void* a_pThis, void*)
{
    // The request refuses an entity being destroyed.
    oRequestEntityCpntActivate(static_cast<oCActivateEntityCpntCineBloc*>(a_pThis)->FindCpnt());
    return 0;
}

intptr_t oCActivateEntityCpntCineBloc::OnDeactivate(void* a_pThis, void*)
{
    oRequestEntityCpntDeactivate(static_cast<oCActivateEntityCpntCineBloc*>(a_pThis)->FindCpnt());
    return 0;
}

// --- Named event sender ------------------------------------------------------------

void oCEntityNamedEventSenderCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity named event sender"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityNamedEventSenderCineBloc::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first failure, and its order is the stored order, so swapping
    // operands would break existing files.
    return oICineBloc::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSelector, nullptr) &&
           a_rSerializer.SerializeString(&m_sEventName, nullptr);
}

void oCEntityNamedEventSenderCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_sEventName.Length() == 0)
    {
        oICineBloc::AppendLabel(a_rOut);
        return;
    }
    oCTString<char> sSelector;
    m_oSelector.AppendLabel(sSelector);
    oCString sLabel;
    oFormat(sLabel, "Send {} event to {}", m_sEventName.GetText(), sSelector.GetText());
    a_rOut.Append(sLabel);
}

void oCEntityNamedEventSenderCineBloc::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                                                 oCGameObject* a_pObject)
{
    m_oSelector.Check(a_uLevel, a_rReport, a_pObject);
    // An empty name is only reported; Start does not test for it and still sends the event.
    if (a_uLevel == 0 && m_sEventName.Length() == 0)
        a_rReport.AddEntry(1, oCString("EventName is empty"), 0, a_pObject);
}

void oCEntityNamedEventSenderCineBloc::Register()
{
    oICineBloc::Register();
    m_oSelector.Bind(m_pCinematic, this);
}

void oCEntityNamedEventSenderCineBloc::OnPostGameRegister()
{
    if (CinematicScene(m_pCinematic) != nullptr)
        m_oSelector.Refresh();
}

void oCEntityNamedEventSenderCineBloc::Unregister()
{
    m_oSelector.Release();
    oICineBloc::Unregister();
}

void oCEntityNamedEventSenderCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oCEntity* pEntity = m_oSelector.Retrieve();
    if (pEntity == nullptr)
        return;
    // All writes to the bloc's members are done before the send, and nothing may touch them after
    // it.
    m_oEvent = oCGameNamedEvent(m_sEventName);
    // A copy of the name: a receiver may destroy the cinematic and this bloc.
    const oCString sName(m_sEventName);
    pEntity->SendNamedEvent(sName);
}

// --- Teleport ---------------------------------------------------------------------

void oCEntityTeleportCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity teleport"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityTeleportCineBloc::Serialize(oISerializer& a_rSerializer)
{
    return oICineBloc::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSelector, nullptr) &&
           m_pTarget.Serialize(a_rSerializer);
}

void oCEntityTeleportCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    const oCGameObject* pTarget = m_pTarget.GetTarget();
    if (pTarget == nullptr)
    {
        oICineBloc::AppendLabel(a_rOut);
        return;
    }
    oCTString<char> sSelector;
    m_oSelector.AppendLabel(sSelector);
    oCString sLabel;
    oFormat(sLabel, "Teleport '{}' to '{}'", sSelector.GetText(), pTarget->GetName().GetText());
    a_rOut.Append(sLabel);
}

void oCEntityTeleportCineBloc::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    m_oSelector.Check(a_uLevel, a_rReport, a_pObject);
    if (a_uLevel == 0)
        m_pTarget.ReportEmpty(a_rReport, oSStringRef("TeleportCineBloc"), a_pObject);
}

void oCEntityTeleportCineBloc::Register()
{
    oICineBloc::Register();
    m_oSelector.Bind(m_pCinematic, this);
    // Linking here is the first half of the pointer's setup; OnPostGameRegister resolves it.
    m_pTarget.Link(oEGoPtrLinkReason::Link);
}

void oCEntityTeleportCineBloc::OnPostGameRegister() { m_pTarget.Resolve(); }

void oCEntityTeleportCineBloc::Unregister()
{
    // Undoes Register in reverse order: target, selector, then the base bloc.
    m_pTarget.Unlink();
    m_oSelector.Release();
    oICineBloc::Unregister();
}

void oCEntityTeleportCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oCEntity* pEntity = m_oSelector.Retrieve();
    const oCGameObject* pTarget = m_pTarget.GetTarget();
    if (pEntity == nullptr || pTarget == nullptr)
        return;
    // Position and rotation are both copied before the move, so a target that moves along with the
    // entity cannot alter the destination halfway.
    const oCQuaternion qRotation = pTarget->GetRotation();
    const oCVec3 v3Position = pTarget->GetPos();
    (void)pEntity->Teleport(v3Position, qRotation); // the last step: nothing follows
}

// --- Sectorisation ------------------------------------------------------------------

void oCDisableEntitySectorizationCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Disable sectorization"));
    a_pClass->SetVersion(1, 0);
}

void oCDisableEntitySectorizationCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oIDurationCineBloc::Start(a_rTime);
    oCEntitySceneContext* pContext = SceneEntityContext(m_pCinematic);
    using E = oCEntitySceneContext::oESectorizationRequest;
    // An already set request is left alone, so an overlapping second bloc changes nothing at its
    // start.
    if (pContext == nullptr || pContext->IsSectorizationDisabled(E::Cinematic))
        return;
    pContext->SetSectorizationDisabled(E::Cinematic, true);
}

// The request is a flag, not a count. With one bloc spanning 0 to 5 s and another 3 to 8 s, the
// stop at 5 s clears it, and the stop at 8 s finds it clear and returns.
void oCDisableEntitySectorizationCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oIDurationCineBloc::Stop(a_rTime);
    oCEntitySceneContext* pContext = SceneEntityContext(m_pCinematic);
    using E = oCEntitySceneContext::oESectorizationRequest;
    if (pContext == nullptr || !pContext->IsSectorizationDisabled(E::Cinematic))
        return;
    // The state follows the other request: it stays off while the game's holds.
    pContext->SetSectorizationDisabled(E::Cinematic, false);
}
