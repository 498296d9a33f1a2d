/*
 * Plays an FMOD event for an entity while its component is active, from settings that can be
 * stored and edited apart from the running voices. The settings load the event once they have an
 * owner and keep one value binding per event parameter; the runtime binds a listener to each of
 * these pickers when its links are resolved. StartOne then takes a pooled holder, places it,
 * starts it and applies the values. Tracked holders report their end back here, which leads to a
 * restart or a deactivation, while one-shot voices run on unobserved. The settings must outlive
 * the runtime, which holds them by reference.
 */
#include "Engine/Audio/Objects/oCEntityCpntFModEvent.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFModEventParamSettings, oCEntityCpntFModEventParamSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFModEventSettings, oCEntityCpntFModEventSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)

void oCEntityCpntFModEventParamSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
    a_pClass->SetLabel(oSStringRef("FModEvent Param"));
}

bool oCEntityCpntFModEventParamSettings::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sName, nullptr) && a_rSerializer.SerializeObject(&m_oPicker, nullptr);
}

void oCEntityCpntFModEventSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 5);
    a_pClass->SetLabel(oSStringRef("FMod Event"));
}

oCEntityCpntFModEventSettings::oCEntityCpntFModEventSettings() : m_oVolumePicker(this)
{
    // A neutral factor: Apply multiplies the picked value by the event's own volume, so an unbound
    // picker at 1.0 leaves an event volume of 0.8 at 0.8.
    m_oVolumePicker.m_oDefaultValue.SetFloat(1.0f);
    m_oLocator.SetOwner(this);
}

oCEntityCpntFModEventSettings::~oCEntityCpntFModEventSettings() { DestroyParams(); }

// Entries may be null here, because SyncParameters blanks the slot of each binding it keeps before
// calling this.
void oCEntityCpntFModEventSettings::DestroyParams()
{
    for (oCEntityCpntFModEventParamSettings* p : m_vpParams)
        oDestroySerializable(p);
    m_vpParams.Clear();
}

bool oCEntityCpntFModEventSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // The 5 must match SetVersion(1, 5). A file of minor 3, for example, holds the restart flag,
    // the older locator, the volume picker and the bindings, but neither the new locator nor the
    // pause flag.
    const std::uint32_t uMinor = bWriting ? 5u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The settings own their bindings, so those from before are destroyed before the list is read
    // anew.
    if (!bWriting)
        DestroyParams();
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oEvent, nullptr))
        return false;
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bRestartWhenFinished, nullptr))
        return false;
    if (!bWriting && uMinor <= 4)
    {
        // For minors 0 and 1 nothing is read into this object, yet it is still copied, so the
        // locator is reset to the converted defaults instead of keeping earlier values.
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (uMinor >= 2 && !a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    if (uMinor >= 5 && !a_rSerializer.SerializeObject(&m_oLocator, nullptr))
        return false;
    if (uMinor >= 3)
    {
        const bool bOk =
            a_rSerializer.SerializeObject(&m_oVolumePicker, nullptr) && oTSerializeOwnedVector(a_rSerializer, m_vpParams, nullptr);
        // Runs before a failure is returned, so even a half-read list holds no null entries
        // afterwards. Slots A, null, B become A, B with uKept at 2, and the order stays.
        if (!bWriting)
        {
            // A read that stopped part way leaves unread (null) slots.
            std::uint32_t uKept = 0;
            for (std::uint32_t i = 0; i < m_vpParams.Count(); ++i)
                if (m_vpParams[i] != nullptr)
                    m_vpParams[uKept++] = m_vpParams[i];
            m_vpParams.Truncate(uKept);
        }
        if (!bOk)
            return false;
    }
    return uMinor < 4 || a_rSerializer.SerializeBool(&m_bPauseWithScene, nullptr);
}

oIEntityCpnt* oCEntityCpntFModEventSettings::CreateCpnt() const
{
    // The runtime reads the settings only; it keeps them by reference.
    return new oCEntityCpntFModEvent(const_cast<oCEntityCpntFModEventSettings&>(*this));
}

// Apply reads the listeners with GetFloat, hence the Float tag on the default value.
void oCEntityCpntFModEventSettings::TakePicker(oCEntityCpntValuePicker& a_rPicker)
{
    a_rPicker.m_pOwner = this;
    a_rPicker.m_oDefaultValue.SetTag(oCEntityValueUnion::oEType::Float);
    a_rPicker.ResolveRefs();
}

void oCEntityCpntFModEventSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // Read from a level, the settings get their owner before the level's
    // references are bound, and their event finds no bank set yet: it is
    // looked up again when the template gets its owner.
    if (!m_oEvent.IsLoaded() || m_oEvent.GetProject() == nullptr)
        m_oEvent.Load();
    TakePicker(m_oVolumePicker);
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    // Placed before the loop below, so that bindings created by this call also get their owner and
    // references.
    SyncParameters();
    for (oCEntityCpntFModEventParamSettings* p : m_vpParams)
        TakePicker(p->m_oPicker);
}

void oCEntityCpntFModEventSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oEvent.Unload();
    m_oVolumePicker.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    for (oCEntityCpntFModEventParamSettings* p : m_vpParams)
        p->m_oPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// Matches the bindings to the event's present parameters. With bindings A and B and an event that
// has B and C, B keeps its picker, C is created and A is destroyed.
void oCEntityCpntFModEventSettings::SyncParameters()
{
    oCTVector<oCEntityCpntFModEventParamSettings*> vpKept;
    for (const oCFModDataDrivenEventParameter& rParameter : m_oEvent.m_vParameters)
    {
        oCEntityCpntFModEventParamSettings* pBinding = nullptr;
        for (oCEntityCpntFModEventParamSettings*& rp : m_vpParams)
            if (rp != nullptr && rp->m_sName == rParameter.m_sName)
            {
                pBinding = rp;
                // Blanking the slot hands the binding over to vpKept: DestroyParams cannot destroy
                // it, and a second parameter of the same name cannot take it again.
                rp = nullptr;
                break;
            }
        if (pBinding == nullptr)
        {
            pBinding = oTCreateSerializable<oCEntityCpntFModEventParamSettings>();
            // A parameter whose binding cannot be created is left out, so the list may be shorter
            // than the event's.
            if (pBinding == nullptr)
                continue;
            pBinding->m_sName = rParameter.m_sName;
        }
        vpKept.Add(pBinding);
    }
    DestroyParams();
    std::stable_sort(vpKept.begin(), vpKept.end(),
                     [](const oCEntityCpntFModEventParamSettings* a, const oCEntityCpntFModEventParamSettings* b) {
                         // Compares the bytes both names share, then the lengths, so "Dark" comes
                         // before "Dark2". Upper-case ASCII letters sort before lower-case ones.
                         const std::uint32_t uA = a->m_sName.Length(), uB = b->m_sName.Length();
                         const int i = std::memcmp(a->m_sName.GetText(), b->m_sName.GetText(), std::min(uA, uB));
                         return i != 0 ? i < 0 : uA < uB;
                     });
    m_vpParams = vpKept;
}

// --- runtime -----------------------------------------------------------------------

// Tracked voices stop at once; untracked (one-shot) ones play on without it.
oCEntityCpntFModEvent::~oCEntityCpntFModEvent() { UnresolveLinks(); }

void oCEntityCpntFModEvent::_ResolveLinks()
{
    m_oLocator.Bind(m_pEntity, &m_rSettings.m_oLocator);
    m_oVolume.BindWithHandler(m_pEntity, this, &OnValueChanged, m_rSettings.m_oVolumePicker);
    // Sized before any binds: the outputs keep the listeners' addresses.
    m_voParams.Clear();
    for (std::uint32_t i = 0; i < m_rSettings.m_vpParams.Count(); ++i)
        m_voParams.Add(oCEntityCpntValueListener());
    // Listener i belongs to binding i; Apply relies on this pairing to send each value under the
    // right name.
    for (std::uint32_t i = 0; i < m_rSettings.m_vpParams.Count(); ++i)
        m_voParams[i].BindWithHandler(m_pEntity, this, &OnValueChanged, m_rSettings.m_vpParams[i]->m_oPicker);
}

void oCEntityCpntFModEvent::_UnresolveLinks()
{
    // The listeners are unbound before the list is cleared, because the outputs hold their
    // addresses and would otherwise point at destroyed elements.
    m_oVolume.Unbind();
    for (oCEntityCpntValueListener& r : m_voParams)
        r.Unbind();
    m_voParams.Clear();
    m_oLocator.Reset();
    // The last step: nothing of this component is read after it.
    (void)StopAll(true);
}

void oCEntityCpntFModEvent::_OnActivate()
{
    StartOne();
    if (m_rSettings.m_bPauseWithScene && m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr)
        m_pEntity->m_pSceneContext->AddPauseListener({this, &OnScenePauseThunk});
    _RegisterLastUpdate(LastUpdatePriority);
}

void oCEntityCpntFModEvent::_OnDeactivate()
{
    _UnregisterLastUpdate();
    // The same condition and the same object and function pair as at activation, so the
    // registration made there is the one removed.
    if (m_rSettings.m_bPauseWithScene && m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr)
        m_pEntity->m_pSceneContext->RemovePauseListener({this, &OnScenePauseThunk});
    // One-shot voices were never tracked, so there is nothing to stop for them and they play to
    // their end.
    if (!IsAutoDeactivate())
        (void)StopAll(false); // the last step, as above
}

void oCEntityCpntFModEvent::SendAttributes(oSFModEventInstance& a_rHolder, const oCVec3& a_rPosition) const
{
    a_rHolder.SetPositionAndVelocity(a_rPosition, m_pEntity ? m_pEntity->m_v3Velocity : oCVec3());
}

// Gives up silently without a description, a project or a free holder; activation itself does not
// fail for it.
void oCEntityCpntFModEvent::StartOne()
{
    oCFModDataDrivenEvent& rEvent = m_rSettings.m_oEvent;
    oCFModEventProject* pProject = rEvent.GetProject();
    if (rEvent.GetDescription() == nullptr || pProject == nullptr)
        return;
    oSFModEventInstance* pHolder = pProject->AcquirePooledInstance(1);
    if (pHolder == nullptr)
        return;
    oCAudioEventInstance* pInstance = rEvent.CreateInstance();
    if (pInstance != nullptr)
    {
        pHolder->Attach(pInstance);
        // Checks that the holder really took the instance before the event sets it up.
        if (pHolder->m_pInstance == pInstance)
            rEvent.OnInstanceCreated(*pHolder);
    }
    // Covers a failed creation as well as a failed attach. The holder is already taken from the
    // pool and must go back, or it would stay in use without a voice.
    if (pHolder->m_pInstance == nullptr)
    {
        pProject->GiveBackIdle(pHolder);
        return;
    }
    // An untracked voice gets its position and values once, below; later movement, value changes
    // and scene pauses do not reach it.
    if (!IsAutoDeactivate())
    {
        m_vpTracked.Add(pHolder);
        pHolder->AddListener(Listener());
    }
    // Sent before Start, so the voice does not begin at a position left from elsewhere.
    SendAttributes(*pHolder, m_oLocator.GetWorldPosition());
    pHolder->Start();
    Apply(*pHolder);
}

void oCEntityCpntFModEvent::Apply(oSFModEventInstance& a_rHolder) const
{
    a_rHolder.SetVolume(m_oVolume.GetFloat() * m_rSettings.m_oEvent.m_fVolume);
    // The bindings can be rebuilt while listeners from an earlier resolve still exist. With 3
    // bindings and 2 listeners only the first 2 are sent, and neither list is read past its end.
    const std::uint32_t uCount = std::min<std::uint32_t>(m_rSettings.m_vpParams.Count(), m_voParams.Count());
    for (std::uint32_t i = 0; i < uCount; ++i)
        a_rHolder.SetParameter(m_rSettings.m_vpParams[i]->m_sName.GetText(), m_voParams[i].GetFloat());
}

void oCEntityCpntFModEvent::ApplyValues()
{
    for (oSFModEventInstance* pHolder : m_vpTracked)
        Apply(*pHolder);
}

// One handler serves the volume and the parameters, so the changed value is ignored and the
// listeners are read again for each tracked voice.
void oCEntityCpntFModEvent::OnValueChanged(void* a_pObject, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntFModEvent*>(a_pObject)->ApplyValues();
}

bool oCEntityCpntFModEvent::StopAll(bool a_bImmediate)
{
    // Every holder leaves the list, and hears this component no more, before
    // any stop, so no end notification restarts or deactivates anything;
    // holders not manual release themselves. A stop's listeners or its
    // completion may stop or give back another holder (the pool may build a
    // new one in its storage: another holder, passed over), start voices
    // (tracked, not stopped by this call) or end this component. The holders
    // taken are this call's own: they are all stopped, also when the
    // component went meanwhile (nothing of it is read for that).
    const oCLifeGuard oAlive(GetLife());
    const oCTVector<oSFModEventInstance*> vpTaken = m_vpTracked;
    m_vpTracked.Clear();
    for (oSFModEventInstance* pHolder : vpTaken)
        pHolder->RemoveListener(Listener());
    // A local anchor, not the component's: the walk goes on through the copied list even if the
    // component is destroyed. For the same reason the lambda captures only the flag, not this.
    const oCLifeAnchor oTaken;
    (void)oWalkLifeGuarded(
        vpTaken.Data(), vpTaken.Count(), oTaken,
        [](oSFModEventInstance& a_rHolder) -> const oCLifeAnchor& { return a_rHolder.GetLife(); },
        [a_bImmediate](oSFModEventInstance& a_rHolder) { a_rHolder.Stop(a_bImmediate); });
    return oAlive.IsAlive();
}

void oCEntityCpntFModEvent::OnInstanceEnded(void* a_pObject, oSFModEventInstance* a_pHolder, std::int32_t a_iReason)
{
    oCEntityCpntFModEvent* pThis = static_cast<oCEntityCpntFModEvent*>(a_pObject);
    // The ended holder leaves the list before anything else, so a restart adds its new voice to a
    // list without the finished one.
    pThis->m_vpTracked.Remove(a_pHolder);
    if (pThis->IsAutoDeactivate() || !pThis->IsActive())
        return;
    if (pThis->m_rSettings.m_bRestartWhenFinished)
    {
        // An end for another reason starts nothing and does not ask for deactivation either.
        if (a_iReason == oSFModEventInstance::kiStopped)
            pThis->StartOne();
    }
    else
        pThis->RequestDeactivate();
}

void oCEntityCpntFModEvent::OnScenePauseThunk(void* a_pObject, bool a_bPaused)
{
    static_cast<oCEntityCpntFModEvent*>(a_pObject)->OnScenePause(a_bPaused);
}

void oCEntityCpntFModEvent::OnScenePause(bool a_bPaused)
{
    // Repeated notices of the same state are dropped, so the holders are told only about changes.
    if (a_bPaused == m_bPaused)
        return;
    m_bPaused = a_bPaused;
    for (oSFModEventInstance* pHolder : m_vpTracked)
        pHolder->SetPaused(a_bPaused);
}

void oCEntityCpntFModEvent::OnLastUpdate(const oSTime&)
{
    // Read once per update, so voices tracked together share one position. Holders without an
    // instance are skipped.
    const oCVec3 v3Position = m_oLocator.GetWorldPosition();
    for (oSFModEventInstance* pHolder : m_vpTracked)
        if (pHolder->m_pInstance != nullptr)
            SendAttributes(*pHolder, v3Position);
}
