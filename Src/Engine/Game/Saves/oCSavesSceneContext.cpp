/*
 * Turns requests for profile, settings and slot saves into work for the save system and reports
 * their start and end to listeners. A file request travels from Request into m_vpQueue, then to
 * m_pCurrent in ProcessNextRequest, and stays there until a finished callback of the save system
 * leads to FinishCurrent; slot operations made through Request skip the queue and run inside the
 * call. OnAttach must have created the saves and records before slot requests are accepted, and
 * OnDetach undoes that work. Listeners may detach or destroy the context during a call, so code
 * that continues after calling out first checks a life guard and m_uDetachCount.
 */
#include "Engine/Game/Saves/oCSavesSceneContext.h"

#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveCopies.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <memory>

oMETA_CLASS_DEFINE_CONCRETE(oCSavesSceneContext, oCSavesSceneContext::ClassId, oIGameSceneContext, oEMetaRoute::Virtual)

namespace oSavesContextDetail
{
// Builds the callback to hand to oRemoveCallback from just the method and the context, so no
// handle to a subscription has to be kept.
template <auto TMethod>
oSCallback Entry(oCSavesSceneContext* a_pContext)
{
    return oSCallback::Bind<TMethod>(a_pContext);
}

// A class hook may answer with a null pointer or with the null metaclass; both mean that no object
// is to be created.
bool IsNullClass(oIMetaClass* a_pClass)
{
    return !a_pClass || a_pClass == oGetNullMetaClass();
}

// False when a listener destroyed the list (with the context).
[[nodiscard]] bool Call(oSCallbackVector& a_rList, oSSaveRequest* a_pRequest)
{
    return oCallAllReentrant(a_rList, a_pRequest);
}
} // namespace oSavesContextDetail

// Load and LoadAll share one text, so code that must tell them apart has to look at m_eKind. The
// result is a literal: the caller does not free it, and an unknown kind gives an empty text, not
// null.
const char* oGetSaveRequestKindName(oESaveRequestKind a_eKind)
{
    switch (a_eKind)
    {
    case oESaveRequestKind::Load:
    case oESaveRequestKind::LoadAll:
        return "Load";
    case oESaveRequestKind::Save:
        return "Save";
    case oESaveRequestKind::Delete:
        return "Delete";
    case oESaveRequestKind::Synchronise:
        return "Synchronise with GameScene";
    case oESaveRequestKind::Apply:
        return "Apply to GameScene";
    default:
        return "";
    }
}

const char* oGetSaveTargetName(oESaveTarget a_eTarget)
{
    switch (a_eTarget)
    {
    case oESaveTarget::Profile:
        return "Profile";
    case oESaveTarget::Settings:
        return "Settings";
    case oESaveTarget::Slot:
        return "Slot";
    default:
        return "";
    }
}

oCSavesSceneContext::oCSavesSceneContext()
{
    m_oStep.Bind<&oCSavesSceneContext::OnStep>(this);
}

// OnDetach runs here as this class defines it, because a derived part is already gone in a base
// destructor. The steps after it serve a context that was never attached: a profile request made
// then still waits in the queue and has to be freed.
oCSavesSceneContext::~oCSavesSceneContext()
{
    if (m_pScene || GetScene())
        OnDetach(GetScene());
    RemovePendingCallbacks();
    DropWaiting();
    delete m_pCurrent;
    m_pCurrent = nullptr;
}

oIMetaClass* oCSavesSceneContext::GetProfileClass() const
{
    return oGetNullMetaClass();
}

oIMetaClass* oCSavesSceneContext::GetSettingsClass() const
{
    return oGetNullMetaClass();
}

oIMetaClass* oCSavesSceneContext::GetSlotClass() const
{
    return oGetNullMetaClass();
}

// --- Attach and detach -------------------------------------------------------------

void oCSavesSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    m_pScene = dynamic_cast<oCGameScene*>(a_pScene);
    // A system given through SetSaveSystem before attaching is kept; the process-wide one only
    // fills the gap.
    if (!m_pSystem)
        m_pSystem = &oSSaveSystem::Get();

    oIMetaClass* pProfileClass = GetProfileClass();
    if (!oSavesContextDetail::IsNullClass(pProfileClass))
    {
        m_pProfile = oCreateSerializable(pProfileClass);
        m_oProfileRecord.Setup(m_pProfile, GetProfileName(), *m_pSystem);
    }
    oIMetaClass* pSettingsClass = GetSettingsClass();
    if (!oSavesContextDetail::IsNullClass(pSettingsClass))
    {
        m_pSettings = oCreateSerializable(pSettingsClass);
        m_oSettingsRecord.Setup(m_pSettings, GetSettingsName(), *m_pSystem);
    }
    oIMetaClass* pSlotClass = GetSlotClass();
    // The kind check is what makes the static_cast below valid. With a class of another kind no
    // slot exists, whatever GetSlotCount says, and slot requests are refused.
    if (!oSavesContextDetail::IsNullClass(pSlotClass) && oIsKindOfMetaClass(pSlotClass, oCGameSave::GetStaticMetaClass()))
    {
        const uint32_t uCount = GetSlotCount();
        for (uint32_t i = 0; i < uCount; ++i)
        {
            oCGameSave* pSlot = static_cast<oCGameSave*>(oCreateSerializable(pSlotClass));
            if (pSlot && m_pScene)
                pSlot->AttachToScene(m_pScene);
            // A slot that could not be created is added as null, so that slots and records keep
            // the same indices. With three slots and a failure at index 1, the third slot is still
            // found at index 2, while requests for slot 1 are refused.
            m_vpSlots.Add(pSlot);
            oSSaveRecord* pRecord = new oSSaveRecord;
            pRecord->Setup(pSlot, GetSlotName(i), *m_pSystem);
            m_vpSlotRecords.Add(pRecord);
        }
    }
    m_oStep.SetPriority(StepPriority);
    a_pScene->GetMainScheduler().AddStep(&m_oStep);
}

void oCSavesSceneContext::OnDetach(oIGameScene* a_pScene)
{
    // Counted before anything is torn down. A method further up the call stack compares the count
    // with the value it noted before calling out, and so learns that its request and slots are
    // gone even though the context itself still lives.
    ++m_uDetachCount;
    if (m_oStep.GetScheduler())
        m_oStep.GetScheduler()->RemoveStep(&m_oStep);
    // A batch still running in the save system must not call back into a
    // context that is going away.
    RemovePendingCallbacks();
    DropWaiting();
    delete m_pCurrent;
    m_pCurrent = nullptr;
    // A batch waiting for its delay, or queued behind one, must not reach
    // records that go now (the slots' are deleted, the others are reset and
    // go with the context).
    if (m_pSystem)
    {
        // The save system has to let go of the records while they still exist; the loop further
        // down deletes those of the slots.
        m_pSystem->Forget(&m_oProfileRecord);
        m_pSystem->Forget(&m_oSettingsRecord);
        for (oSSaveRecord* pRecord : m_vpSlotRecords)
            m_pSystem->Forget(pRecord);
    }

    // Each record is reset before the object it was set up with is destroyed, so it does not refer
    // to a destroyed save in between. The slots below follow the same order.
    m_oProfileRecord.Reset();
    oDestroySerializable(m_pProfile);
    m_pProfile = nullptr;
    m_oSettingsRecord.Reset();
    oDestroySerializable(m_pSettings);
    m_pSettings = nullptr;
    for (uint32_t i = 0; i < m_vpSlots.Count(); ++i)
    {
        if (i < m_vpSlotRecords.Count())
        {
            m_vpSlotRecords[i]->Reset();
            delete m_vpSlotRecords[i];
        }
        if (m_vpSlots[i])
        {
            m_vpSlots[i]->DetachFromScene();
            oDestroySerializable(m_vpSlots[i]);
        }
    }
    m_vpSlots.Clear();
    m_vpSlotRecords.Clear();
    m_pScene = nullptr;
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCSavesSceneContext::OnSceneStopped()
{
    DropWaiting();
}

void oCSavesSceneContext::DropWaiting()
{
    // The queue owns its requests. Those dropped here were not announced as started, and the
    // finished listeners are not told of them either.
    for (uint32_t i = 0; i < m_vpQueue.Count(); ++i)
        delete m_vpQueue[i];
    m_vpQueue.Clear();
}

void oCSavesSceneContext::RemovePendingCallbacks()
{
    // Without a save system nothing can have been subscribed, since ProcessNextRequest returns
    // early in that case.
    if (!m_pSystem)
        return;
    oRemoveCallback(m_pSystem->m_vReadFinished, oSavesContextDetail::Entry<&oCSavesSceneContext::OnReadFinished>(this));
    oRemoveCallback(m_pSystem->m_vWriteFinished, oSavesContextDetail::Entry<&oCSavesSceneContext::OnWriteFinished>(this));
    oRemoveCallback(m_pSystem->m_vDeleteFinished,
                    oSavesContextDetail::Entry<&oCSavesSceneContext::OnDeleteFinished>(this));
}

// --- Requests ----------------------------------------------------------------------

void oCSavesSceneContext::ClearSlots()
{
    for (uint32_t i = 0; i < m_vpSlots.Count(); ++i)
        if (m_vpSlots[i])
            m_vpSlots[i]->Clear();
}

void oCSavesSceneContext::LoadSlots()
{
    // The first load may start at once, and only waiting requests are checked for duplicates. With
    // three slots and an idle context, one call leaves slot 0 running and 1 and 2 waiting; a
    // second call during that read adds 0 again and drops the other two, giving the order 1, 2, 0.
    for (uint32_t i = 0; i < GetSlotCount(); ++i)
        Request(oESaveTarget::Slot, oESaveRequestKind::Load, int32_t(i));
}

bool oCSavesSceneContext::HasAnySlot() const
{
    for (uint32_t i = 0; i < m_vpSlotRecords.Count(); ++i)
        if (m_vpSlotRecords[i]->m_bOk)
            return true;
    return false;
}

bool oCSavesSceneContext::IsSlotOk(uint32_t a_uSlot) const
{
    return a_uSlot < m_vpSlotRecords.Count() && m_vpSlotRecords[a_uSlot]->m_bOk;
}

bool oCSavesSceneContext::Request(oESaveTarget a_eTarget, oESaveRequestKind a_eKind, int32_t a_iSlot)
{
    if (!m_bAcceptingRequests)
    {
        ProcessNextRequest();
        return false;
    }
    // A slot request names a slot that exists; the slot operations need one
    // whatever the target says.
    const bool bSlotOperation = a_eKind == oESaveRequestKind::Synchronise || a_eKind == oESaveRequestKind::Apply;
    // With two slots only 0 and 1 pass. The default index of -1 is refused here, and so is a slot
    // whose object is null.
    if ((a_eTarget == oESaveTarget::Slot || bSlotOperation) &&
        (a_iSlot < 0 || uint32_t(a_iSlot) >= m_vpSlots.Count() || !m_vpSlots[uint32_t(a_iSlot)]))
        return false;
    // None and values beyond it must not get further: RunSlotOperation treats whatever is not
    // Synchronise as Apply.
    if (uint32_t(a_eKind) > uint32_t(oESaveRequestKind::Apply))
        return false;

    oSSaveRequest* pRequest = new oSSaveRequest;
    pRequest->m_eTarget = a_eTarget;
    pRequest->m_eKind = a_eKind;
    pRequest->m_iSlot = a_iSlot;
    // An Apply requested here therefore reloads the levels, since this value is passed on to
    // ApplyToGameScene.
    pRequest->m_bArgument = true;
    // These run even while a file request is in progress, because neither the queue nor m_pCurrent
    // is involved. The returned true means that the request was taken; whether it succeeded is in
    // m_bDone when the finished listeners are called.
    if (bSlotOperation)
    {
        // The request is this call's own, and it was taken and run whether
        // or not the context lived through it.
        const std::unique_ptr<oSSaveRequest> pOwned(pRequest);
        if (!RunSlotOperation(*pOwned))
            return true; // the context went: nothing of it is touched
        return true;
    }
    // The running request is not compared. A save asked for while the same save is being written
    // is queued, and so runs once more afterwards.
    for (uint32_t i = 0; i < m_vpQueue.Count(); ++i)
    {
        const oSSaveRequest& rWaiting = *m_vpQueue[i];
        if (rWaiting.m_eTarget == a_eTarget && rWaiting.m_eKind == a_eKind && rWaiting.m_iSlot == a_iSlot &&
            rWaiting.m_bArgument)
        {
            delete pRequest;
            return false;
        }
    }
    m_vpQueue.Add(pRequest);
    // A started listener may destroy the context inside this call, so no member is read after it.
    ProcessNextRequest();
    return true;
}

bool oCSavesSceneContext::TellStarted(oSSaveRequest& a_rRequest)
{
    const oCLifeGuard oAlive(m_oLife);
    const uint32_t uDetaches = m_uDetachCount;
    // The order of the tests matters: m_uDetachCount is a member and may be read only once the
    // guard has shown that the context still exists.
    return oSavesContextDetail::Call(m_vRequestStarted, &a_rRequest) && oAlive.IsAlive() &&
           uDetaches == m_uDetachCount;
}

bool oCSavesSceneContext::RunSlotOperation(oSSaveRequest& a_rRequest)
{
    if (!TellStarted(a_rRequest))
        return false;
    oCGameSave* pSlot = GetSlot(uint32_t(a_rRequest.m_iSlot));
    bool bResult = pSlot != nullptr;
    // The slot's operation calls out: a handler may detach the context
    // (which ends the current request and the slot with it) or destroy it.
    const oCLifeGuard oAlive(m_oLife);
    const uint32_t uDetaches = m_uDetachCount;
    if (pSlot && a_rRequest.m_eKind == oESaveRequestKind::Synchronise)
        bResult = pSlot->SynchroniseWithGameScene();
    else if (pSlot)
        bResult = pSlot->ApplyToGameScene(a_rRequest.m_bArgument);
    if (!oAlive.IsAlive() || uDetaches != m_uDetachCount)
        return false;
    a_rRequest.m_bDone = bResult;
    return oSavesContextDetail::Call(m_vRequestFinished, &a_rRequest);
}

// Gives null for the target None and for a slot index without a record. LoadAll uses None and
// collects its records itself.
oSSaveRecord* oCSavesSceneContext::RecordOf(const oSSaveRequest& a_rRequest) const
{
    switch (a_rRequest.m_eTarget)
    {
    case oESaveTarget::Profile:
        return const_cast<oSSaveRecord*>(&m_oProfileRecord);
    case oESaveTarget::Settings:
        return const_cast<oSSaveRecord*>(&m_oSettingsRecord);
    case oESaveTarget::Slot:
        return GetSlotRecord(uint32_t(a_rRequest.m_iSlot));
    default:
        return nullptr;
    }
}

void oCSavesSceneContext::ProcessNextRequest()
{
    // m_pCurrent is the lock that keeps file requests one at a time. It stays set while the
    // finished listeners run, so a request made by one of them only waits.
    if (m_vpQueue.IsEmpty() || m_pCurrent || !m_pSystem)
        return;
    m_pCurrent = m_vpQueue[0];
    m_vpQueue.RemoveAt(0);
    oSSaveRequest& rRequest = *m_pCurrent;
    oSSaveRecord* pRecord = RecordOf(rRequest);

    switch (rRequest.m_eKind)
    {
    case oESaveRequestKind::LoadAll:
    {
        oCTVector<oSSaveRecord*> vpBatch;
        vpBatch.Add(&m_oSettingsRecord);
        vpBatch.Add(&m_oProfileRecord);
        for (uint32_t i = 0; i < m_vpSlotRecords.Count(); ++i)
            vpBatch.Add(m_vpSlotRecords[i]);
        oSubscribeCallback(m_pSystem->m_vReadFinished, this,
                           &oSCallback::CallMethod<&oCSavesSceneContext::OnReadFinished, oCSavesSceneContext>);
        // The batch holds plain pointers to records that a detach deletes, so it is handed over
        // only when the started listeners left the context attached.
        if (TellStarted(rRequest))
            m_pSystem->Read(vpBatch);
        return;
    }
    case oESaveRequestKind::Load:
    case oESaveRequestKind::Save:
    case oESaveRequestKind::Delete:
        break;
    default:
    {
        // Slot operations reach the queue only through a derived context.
        if (RunSlotOperation(rRequest))
        {
            // If a finished listener detached the context, m_pCurrent is already null here and the
            // delete has no effect.
            delete m_pCurrent;
            m_pCurrent = nullptr;
        }
        return;
    }
    }
    // For example, a Load with target None passes the checks in Request. It ends here with a
    // result of false, and no callback was subscribed for it.
    if (!pRecord)
    {
        // A target without a record (none): nothing to read or write.
        if (TellStarted(rRequest))
            FinishCurrent(false);
        return;
    }
    if (rRequest.m_eKind == oESaveRequestKind::Load)
    {
        // The subscription comes before the read, so that a read ending inside the call would
        // still be heard. If a started listener detaches the context, RemovePendingCallbacks takes
        // the subscription out again.
        oSubscribeCallback(m_pSystem->m_vReadFinished, this,
                           &oSCallback::CallMethod<&oCSavesSceneContext::OnReadFinished, oCSavesSceneContext>);
        if (TellStarted(rRequest))
            m_pSystem->Read(pRecord);
    }
    else if (rRequest.m_eKind == oESaveRequestKind::Save)
    {
        oSubscribeCallback(m_pSystem->m_vWriteFinished, this,
                           &oSCallback::CallMethod<&oCSavesSceneContext::OnWriteFinished, oCSavesSceneContext>);
        if (TellStarted(rRequest))
            m_pSystem->Write(pRecord, 0.0f);
    }
    else
    {
        oSubscribeCallback(m_pSystem->m_vDeleteFinished, this,
                           &oSCallback::CallMethod<&oCSavesSceneContext::OnDeleteFinished, oCSavesSceneContext>);
        if (TellStarted(rRequest))
            m_pSystem->Delete(pRecord, 0.0f);
    }
}

void oCSavesSceneContext::FinishCurrent(bool a_bResult)
{
    oSSaveRequest* pRequest = m_pCurrent;
    if (!pRequest)
        return;
    pRequest->m_bDone = a_bResult;
    // A finished listener may detach the context (which deletes the current
    // request) or destroy it: nothing of either is touched then.
    const oCLifeGuard oAlive(m_oLife);
    const uint32_t uDetaches = m_uDetachCount;
    if (!oSavesContextDetail::Call(m_vRequestFinished, pRequest) || !oAlive.IsAlive() ||
        uDetaches != m_uDetachCount)
        return;
    // Reached only when no listener detached the context; after a detach the request has already
    // been deleted, and this would free it a second time.
    delete pRequest;
    m_pCurrent = nullptr;
}

void oCSavesSceneContext::OnReadFinished(bool a_bResult)
{
    // Each request subscribes anew. A callback left in the list would let a later read end
    // whatever request is current by then, such as a save.
    oRemoveCallback(m_pSystem->m_vReadFinished, oSavesContextDetail::Entry<&oCSavesSceneContext::OnReadFinished>(this));
    // Before the listeners hear of the read: a damaged file is repaired from
    // the other copy or moved aside (and said) before a listener writes a
    // fresh save over it.
    if (m_pCurrent && m_pCurrent->m_eKind == oESaveRequestKind::LoadAll)
    {
        oTendSaveCopies(*m_pSystem, m_oSettingsRecord);
        oTendSaveCopies(*m_pSystem, m_oProfileRecord);
        for (uint32_t i = 0; i < m_vpSlotRecords.Count(); ++i)
            oTendSaveCopies(*m_pSystem, *m_vpSlotRecords[i]);
    }
    else if (oSSaveRecord* pRecord = m_pCurrent ? RecordOf(*m_pCurrent) : nullptr)
        oTendSaveCopies(*m_pSystem, *pRecord);
    FinishCurrent(a_bResult);
}

void oCSavesSceneContext::OnWriteFinished(bool a_bResult)
{
    oRemoveCallback(m_pSystem->m_vWriteFinished, oSavesContextDetail::Entry<&oCSavesSceneContext::OnWriteFinished>(this));
    FinishCurrent(a_bResult);
}

void oCSavesSceneContext::OnDeleteFinished(bool a_bResult)
{
    oRemoveCallback(m_pSystem->m_vDeleteFinished,
                    oSavesContextDetail::Entry<&oCSavesSceneContext::OnDeleteFinished>(this));
    FinishCurrent(a_bResult);
}

void oCSavesSceneContext::OnStep(const oSTime&)
{
    // Starts at most one request per step. FinishCurrent frees the place but starts nothing
    // itself, so the next waiting request begins here or with the next call of Request.
    ProcessNextRequest();
}
