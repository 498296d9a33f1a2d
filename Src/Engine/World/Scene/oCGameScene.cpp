#include "Engine/World/Scene/oCGameScene.h"

#include "Engine/Application/oIEngineGame.h"
#include "Engine/World/Scene/oGoPtrSceneScopes.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Application/oProgress.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>
#include <limits>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCGameScene, oCGameScene::ClassId, oIGameScene, oEMetaRoute::Virtual)
// The result type of the scene's script search for every match.
oMETA_COLLECTION_DEFINE(oCGameObject*)

namespace
{
// Removes every element of a_rvpRemove from a_rvpFrom in one pass, the
// others keeping their order: levels hold thousands of objects, so a search
// per object would make loading and unloading quadratic.
// a_piCursor, when given, is the index of the next entry a running walk
// calls: it moves down with each entry removed before it.
void oSceneRemoveAll(oCTVector<oCGameObject*>& a_rvpFrom, const oCTVector<oCGameObject*>& a_rvpRemove,
                     std::int32_t* a_piCursor = nullptr)
{
    if (a_rvpFrom.IsEmpty() || a_rvpRemove.IsEmpty())
        return;
    std::vector<const oCGameObject*> vpSorted(a_rvpRemove.begin(), a_rvpRemove.end());
    std::sort(vpSorted.begin(), vpSorted.end());
    std::uint32_t uKept = 0;
    std::int32_t iRemovedBefore = 0;
    for (std::uint32_t i = 0; i < a_rvpFrom.Count(); ++i)
    {
        if (!std::binary_search(vpSorted.begin(), vpSorted.end(), a_rvpFrom[i]))
            a_rvpFrom[uKept++] = a_rvpFrom[i];
        else if (a_piCursor != nullptr && std::int32_t(i) < *a_piCursor)
            ++iRemovedBefore;
    }
    a_rvpFrom.Truncate(uKept);
    if (a_piCursor != nullptr && *a_piCursor >= 0)
        *a_piCursor -= iRemovedBefore;
}
} // namespace

void oCGameScene::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGameScene;
    a_pClass->SetLabel(oSStringRef("Game scene"));
    oCreateMetaMethod<const C, oCGameObject*, const oCString&>(0, "Sc_FindGo", &C::Sc_FindGo, "Name");
    oCreateMetaMethod<const C, oCTVector<oCGameObject*>, const oCString&, const oCVariant&, float>(
        0, "Sc_FindAllGoContaining", &C::Sc_FindAllGoContaining, "SubName", "Position", "MaxRadius");
    oCreateMetaMethod<const C, oCGameObject*, const oCString&, const oCVariant&, float>(
        0, "Sc_FindNearestGoContaining", &C::Sc_FindNearestGoContaining, "SubName", "Position", "MaxRadius");
}

oCGameScene::oCGameScene(std::uint32_t a_uWord)
    : m_oLevelManager(this)
    , m_oStepModeAction(16, oSInputModifiers{4})
    , m_oSingleStepAction(16, oSInputModifiers{3})
    , m_oFastForwardAction(6, oSInputModifiers{4})
{
    m_auWords[0] = a_uWord;
    m_auWords[1] = a_uWord;
    m_oSceneGraph.SetStepHost(&m_oMainScheduler);
    m_oUpdateStep.SetPriority(UpdatePriority);
    m_oUpdateStep.Bind<&oCGameScene::RunUpdateStep>(this);
    m_oDeferredCallStep.SetPriority(DeferredCallPriority);
    m_oDeferredCallStep.Bind<&oCGameScene::RunDeferredCallStep>(this);
    m_oMainScheduler.AddStep(&m_oSceneGraph);
    m_oMainScheduler.AddStep(&m_oGameCallStep);
    m_oMainScheduler.AddStep(&m_oUpdateStep);
    m_oMainScheduler.AddStep(&m_oDeferredCallStep);
}

oCGameScene::~oCGameScene()
{
    m_oLevelManager.DestroyAll();
    for (oIScheduleStep* pStep : {static_cast<oIScheduleStep*>(&m_oGameCallStep),
                                  static_cast<oIScheduleStep*>(&m_oSceneGraph),
                                  static_cast<oIScheduleStep*>(&m_oUpdateStep),
                                  static_cast<oIScheduleStep*>(&m_oDeferredCallStep)})
        if (pStep->GetScheduler() == &m_oMainScheduler)
            m_oMainScheduler.RemoveStep(pStep);
    for (oSInputAction* pAction : {&m_oStepModeAction, &m_oSingleStepAction, &m_oFastForwardAction})
        if (pAction->IsActive())
            pAction->m_pOwningList->Deactivate(*pAction);
}

void oCGameScene::Attach(oIEngineGame* a_pGame)
{
    m_pGame = a_pGame;
    CreateContexts();
}

void oCGameScene::Detach()
{
    DestroyContexts();
    m_pGame = nullptr;
}

bool oCGameScene::FiredThisFrame(const oSInputAction& a_rAction)
{
    return a_rAction.IsActive() && a_rAction.IsJustStroke();
}

void oCGameScene::Frame(const oSTime& a_rRealTime)
{
    Frame(a_rRealTime, oSStepFlags());
}

void oCGameScene::Frame(const oSTime& a_rRealTime, const oSStepFlags& a_rFlags)
{
    if (FiredThisFrame(m_oStepModeAction))
        m_bFrameStepping = !m_bFrameStepping;
    const bool bSingleStep = FiredThisFrame(m_oSingleStepAction);
    const bool bFastForward = m_oFastForwardAction.IsActive() && m_oFastForwardAction.IsPressed();

    float fDelta = a_rRealTime.m_fDelta;
    if (m_bFrameStepping || a_rFlags.m_bForceStepping)
        fDelta = (bSingleStep || a_rFlags.m_bStepNow) ? 1.0f / 60.0f : 0.0f;
    float fScaled = m_fTimeScale * fDelta;
    if (m_bDebugTimeControl && !m_bFrameStepping)
    {
        if (bFastForward)
            fScaled *= 6.0f;
        else if (m_uSpeedAxis != 16)
            fScaled *= 1.0f + 5.0f * (m_pfnReadAxis ? m_pfnReadAxis(m_uSpeedAxis) : 0.0f);
    }
    if (m_bDebugTimeControl)
        m_fEffectiveScale = a_rRealTime.m_fDelta > 0.0f ? fScaled / a_rRealTime.m_fDelta : 1.0f;

    m_oUnscaledTime = a_rRealTime;
    // An unscaled step may end the scene: the frame ends with it.
    const oCLifeGuard oAlive(m_oLife);
    if (m_oUnscaledScheduler.Run(m_oUnscaledTime) && oAlive.IsAlive())
        Update(oSTime{fScaled, a_rRealTime.m_fTotal});
}

void oCGameScene::CallLevelSetSignal(const oCResourceRef& a_rKey)
{
    // A copy of the key: a listener may change the pending level.
    const oCResourceRef oKey(a_rKey);
    // Called last by its callers: nothing of the scene follows the walk (false:
    // a listener ended it).
    (void)m_vLevelSetSignal.ForEach([&oKey](const oSSignalEntry<oFnLevelSetSignal>& a_rEntry) {
        const oSSignalEntry<oFnLevelSetSignal> oEntry = a_rEntry;
        oEntry.m_pfn(oEntry.m_pUser, oKey);
    });
}

void oCGameScene::CallLevelChange()
{
    // Called last by its callers: nothing of the scene follows the walk (false:
    // a listener ended it).
    (void)m_vLevelChange.ForEach([](const oSSignalEntry<oFnLevelChange>& a_rEntry) {
        const oSSignalEntry<oFnLevelChange> oEntry = a_rEntry;
        oEntry.m_pfn(oEntry.m_pUser);
    });
}

void oCGameScene::RemoveLevelChangeListener(oFnLevelChange a_pfn, void* a_pUser)
{
    m_vLevelChange.Remove(oSSignalEntry<oFnLevelChange>{a_pfn, a_pUser});
}

bool oCGameScene::ApplyPendingMasterLevel()
{
    if (!m_bMasterLevelPending)
        return true;
    const oCResourceRef oKey(m_oPendingMasterLevel);
    m_bMasterLevelPending = false;
    m_oPendingMasterLevel.Clear();
    // The loads, unloads and the signal's listeners may end the scene.
    const oCLifeGuard oAlive(m_oLife);
    const oCTVector<oCResourceRef>& rvOrder = m_oLevelManager.GetLoadOrder();
    if (!rvOrder.IsEmpty() && rvOrder[rvOrder.Count() - 1] == oKey)
    {
        CallLevelSetSignal(oKey);
        return oAlive.IsAlive();
    }
    oCTVector<oCResourceRef> vSet(rvOrder);
    if (vSet.IsEmpty())
        vSet.Add(oKey);
    else
        vSet[vSet.Count() - 1] = oKey;
    // A load that fails still ends in the signal; a scene ended does not.
    if (!m_oLevelManager.SetLevelSet(vSet) && !oAlive.IsAlive())
        return false;
    CallLevelSetSignal(oKey);
    return oAlive.IsAlive();
}

void oCGameScene::Update(const oSTime& a_rTime)
{
    if (!ApplyPendingMasterLevel())
        return;
    if (m_bPaused || m_bFrozen)
        return;
    m_oGameTime.m_fDelta = a_rTime.m_fDelta;
    m_oGameTime.m_fTotal += a_rTime.m_fDelta;
    // The last step: nothing of the scene follows a step that ended it.
    (void)m_oMainScheduler.Run(m_oGameTime);
}

namespace
{
// A guard per object on its place in the scene, before a walk calls anything.
void GuardGameScenePlaces(const oCTVector<oCGameObject*>& a_rvpObjects, oCLifeGuardArray& a_rPlaces)
{
    for (std::uint32_t u = 0; u < a_rvpObjects.Count(); ++u)
        a_rPlaces.Guard(u, a_rvpObjects[u]->GetScenePlace());
}
} // namespace

oCTVector<oCGameObject*> oCGameScene::LevelObjects() const
{
    oCTVector<oCGameObject*> vpObjects;
    for (const oCGameLevel* pLevel : m_lLevels)
        for (oCGameObject* pObject : pLevel->GetObjects())
            vpObjects.Add(pObject);
    return vpObjects;
}

void oCGameScene::Start()
{
    m_bStarted = true;
    m_fTimeScale = 1.0f;
    m_oGameTime = oSTime();
    m_oUnscaledTime = oSTime();
    oSInputActionList& rActive = oGetActiveInputActions();
    for (oSInputAction* pAction : {&m_oStepModeAction, &m_oSingleStepAction, &m_oFastForwardAction})
        if (!pAction->IsActive())
        {
            pAction->m_uPriority = rActive.m_uHighestPriority + 1;
            rActive.Activate(*pAction);
        }
    // Contexts, levels and objects may leave or join the scene, or end it,
    // from inside any of these calls. The objects are taken now, the scene
    // being started: one that joins from here on is started by its joining,
    // not by this pass (see StartObjects).
    const oCTVector<oCGameObject*> vpObjects = LevelObjects();
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    if (!CallContexts(&oIGameSceneContext::OnSceneStarting))
        return;
    if (!CallObjects(vpObjects, oPlaces, &oCGameObject::GameNotify) || !StartObjects(vpObjects, oPlaces))
        return;
    CallContexts(&oIGameSceneContext::OnSceneStarted);
}

void oCGameScene::Stop()
{
    if (m_bPaused)
        SetPaused(false);
    m_bFrameStepping = false;
    ClearDeferredCalls();
    if (!CallContexts(&oIGameSceneContext::OnSceneStopping))
        return;
    // Taken as the scene stops: one that joins from here on was never
    // started, and is not stopped.
    m_bStarted = false;
    const oCTVector<oCGameObject*> vpObjects = LevelObjects();
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    if (!StopObjects(vpObjects, oPlaces))
        return;
    m_oGameCallStep.Clear();
    if (!CallObjects(vpObjects, oPlaces, &oCGameObject::GameNotify))
        return;
    if (!CallContexts(&oIGameSceneContext::OnSceneStopped))
        return;
    for (oSInputAction* pAction : {&m_oStepModeAction, &m_oSingleStepAction, &m_oFastForwardAction})
        if (pAction->IsActive())
            pAction->m_pOwningList->Deactivate(*pAction);
}

void oCGameScene::SetPaused(bool a_bPaused)
{
    m_bPaused = a_bPaused;
    // Nothing of the scene follows the walk (false: a listener ended it).
    (void)m_vPauseSignal.ForEach([a_bPaused](const oSSignalEntry<oFnPauseSignal>& a_rEntry) {
        const oSSignalEntry<oFnPauseSignal> oEntry = a_rEntry;
        oEntry.m_pfn(oEntry.m_pUser, a_bPaused);
    });
}

void oCGameScene::RunUpdateStep(const oSTime& a_rTime)
{
    // By a cursor that removals move (an update may take objects off the
    // list, itself included, and none is skipped); objects added meanwhile
    // run in the same pass. An update may end the scene.
    const oCLifeGuard oAlive(m_oLife);
    const std::int32_t iOuter = m_iUpdateCursor;
    for (m_iUpdateCursor = 0; std::uint32_t(m_iUpdateCursor) < m_vpUpdateList.Count();)
    {
        oCGameObject* pObject = m_vpUpdateList[std::uint32_t(m_iUpdateCursor++)];
        pObject->GameUpdate(a_rTime);
        if (!oAlive.IsAlive())
            return;
    }
    m_iUpdateCursor = iOuter;
}

void oCGameScene::RunDeferredCallStep(const oSTime&)
{
    (void)RunDeferredCalls(); // the step's last work: nothing of the scene is read after it
}

void oCGameScene::RegisterObject(oCGameObject* a_pObject)
{
    a_pObject->GameRegister();
}

bool oCGameScene::RegisterObjects(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    // Multi game objects first: their sub-objects are in place before the
    // other objects register. A registration may remove or destroy objects
    // (itself included), unregister levels or end the scene: an object that
    // left is not followed, and the walk ends with the scene.
    const oCLifeGuard oAlive(m_oLife);
    const oCTVector<oCGameObject*> vpObjects(a_rvpObjects);
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    // Each object's kind is asked once, in the first pass, while it stands
    // (an object that stands in the second pass is the same object).
    oCTVector<std::uint8_t> vuSecond;
    vuSecond.AppendZeroed(vpObjects.Count());
    for (const bool bMulti : {true, false})
        for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
        {
            if (!oPlaces.IsAlive(u))
                continue;
            oCGameObject* pObject = vpObjects[u];
            if (bMulti && dynamic_cast<oCMultiGameObject*>(pObject) == nullptr)
                vuSecond[u] = 1;
            if (bMulti == (vuSecond[u] != 0))
                continue;
            RegisterObject(pObject);
            if (!oAlive.IsAlive())
                return false;
        }
    return true;
}

void oCGameScene::RegisterLevel(oCGameLevel* a_pLevel, bool a_bPostRegister)
{
    if (!a_pLevel || a_pLevel->GetList() != nullptr)
        return;
    // Its objects' pointers look names up through indexes until it is started.
    const oCGoNameIndexPass oPass(this);
    ++m_iRegisteringDepth;
    a_pLevel->SetScene(this);
    oPushListNodeFront(m_lLevels, a_pLevel);
    for (oCGameObject* pObject : a_pLevel->GetObjects())
    {
        pObject->SetScene(this);
        m_vpObjects.Add(pObject);
    }
    oDropGoNameIndexes(this);
    a_pLevel->SetOwner(m_pGame);
    // The registrations may unregister this level or end the scene.
    const oCLifeGuard oAlive(m_oLife);
    if (!RegisterObjects(a_pLevel->GetObjects()))
        return;
    --m_iRegisteringDepth;
    if (a_bPostRegister)
    {
        RunPostRegisterPass();
        if (!oAlive.IsAlive())
            return;
    }
    if (m_bStarted && a_pLevel->GetList() == &m_lLevels)
    {
        // One that joined the level meanwhile (added, put back or built in
        // another's storage by a registration) was started by its joining.
        oCTVector<oCGameObject*> vpToStart;
        for (oCGameObject* pObject : a_pLevel->GetObjects())
            if (!pObject->IsStartedByScene())
                vpToStart.Add(pObject);
        StartObjects(vpToStart);
        if (!oAlive.IsAlive())
            return;
    }
    m_oSceneGraph.OnContentChanged();
    CallLevelChange();
}

bool oCGameScene::UnregisterLevel(oCGameLevel* a_pLevel)
{
    // A level points to the scene from its registration until it has left
    // (it is unlinked first): one that points here but is unlinked is
    // leaving, an unregistration of it runs, and a stop or unregistration of
    // that one called this again. This call then takes the objects that have
    // not left yet out at once (the running one passes over them), so that
    // whoever called it (a prefab's destructor) may destroy the level after.
    if (!a_pLevel || a_pLevel->GetScene() != this)
        return true;
    oCTVector<oCGameObject*> vpObjects;
    for (oCGameObject* pObject : a_pLevel->GetObjects())
        if (pObject->GetScene() == this)
            vpObjects.Add(pObject);
    // Walks running pass over its objects from now on; those the scene
    // started are stopped by their leaving (see StartObjects). They leave the
    // objects vector and their deferred calls go at once: a stop or an
    // unregistration may destroy any of them, or the level, and nothing of a
    // destroyed object is read again.
    for (oCGameObject* pObject : vpObjects)
        pObject->LeaveScenePlace();
    ++m_iRegisteringDepth;
    const bool bLinked = a_pLevel->GetList() == &m_lLevels;
    if (bLinked)
        oUnlinkListNode(m_lLevels, a_pLevel);
    oDropGoNameIndexes(this);
    oSceneRemoveAll(m_vpObjects, vpObjects);
    for (oCGameObject* pObject : vpObjects)
        CancelDeferredCalls(pObject);
    // Each object's life, and its place: left again, it was taken out
    // meanwhile (RemoveObject, or this called again, finished its leaving),
    // and one put back in the leaving level does not join the scene again
    // (see AddObject).
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oLevel(a_pLevel->GetLife());
    oCLifeGuardArray oLives(vpObjects.Count());
    oCLifeGuardArray oHere(vpObjects.Count());
    for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
    {
        oLives.Guard(u, vpObjects[u]->GetObjectLife());
        oHere.Guard(u, vpObjects[u]->GetScenePlace());
    }
    const auto Leaving = [&](std::uint32_t a_u) { return oLives.IsAlive(a_u) && oHere.IsAlive(a_u); };
    {
        const oCTVector<oCGameObject*> vpStarted = StartedOnes(vpObjects);
        oCLifeGuardArray oPlaces(vpStarted.Count());
        GuardGameScenePlaces(vpStarted, oPlaces);
        if (!StopObjects(vpStarted, oPlaces))
            return false;
    }
    for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
    {
        // Once: an unregistration that ends the level calls this again for
        // the objects after it.
        if (!Leaving(u) || !vpObjects[u]->IsRegistered())
            continue;
        vpObjects[u]->GameUnregister();
        if (!oAlive.IsAlive())
            return false;
    }
    oCTVector<oCGameObject*> vpLeft;
    for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
        if (Leaving(u))
            vpLeft.Add(vpObjects[u]);
    for (oCGameObject* pObject : vpLeft)
    {
        // A stop or an unregistration may have queued calls again.
        CancelDeferredCalls(pObject);
        pObject->SetScene(nullptr);
    }
    oSceneRemoveAll(m_vpUpdateList, vpLeft, &m_iUpdateCursor);
    if (oLevel.IsAlive())
        a_pLevel->SetScene(nullptr);
    m_oSceneGraph.OnContentChanged();
    --m_iRegisteringDepth;
    // Pointers held elsewhere let go of the objects that left; their owners
    // may end the scene or the level.
    oCGameObject::ReleaseGoPtrHolders(vpLeft);
    if (!oAlive.IsAlive())
        return false;
    // The list changed once: told by the call that unlinked the level.
    if (bLinked)
        CallLevelChange();
    return oAlive.IsAlive() && oLevel.IsAlive();
}

void oCGameScene::RunPostRegisterPass()
{
    // A pass may remove or destroy objects, unregister levels or end the
    // scene: the objects are taken first, each guarded on its place (one
    // that left is passed over, one that joined waits for the next pass),
    // and the walk ends with the scene.
    const oCGoNameIndexPass oPass(this);
    const oCLifeGuard oAlive(m_oLife);
    const oCTVector<oCGameObject*> vpObjects = LevelObjects();
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
    {
        if (!oPlaces.IsAlive(u) || !vpObjects[u]->IsRegistered())
            continue;
        vpObjects[u]->OnPostGameRegister();
        if (!oAlive.IsAlive())
            return;
    }
}

bool oCGameScene::AddObject(oCGameObject* a_pObject)
{
    if (!a_pObject)
        return true;
    oCGameLevel* pLevel = a_pObject->GetLevel();
    // A level that is leaving (UnregisterLevel runs its stops) takes what is
    // added to it along: the object does not join.
    if (pLevel && pLevel->GetScene() == this && pLevel->GetList() != &m_lLevels)
        return true;
    a_pObject->SetScene(this);
    m_vpObjects.Add(a_pObject);
    oDropGoNameIndexes(this);
    // Its registration may destroy it, take it out again, or end the scene:
    // an object that left is not started.
    const oCLifeGuard oAlive(m_oLife);
    oCTVector<oCGameObject*> vpOne;
    vpOne.Add(a_pObject);
    oCLifeGuardArray oPlace(1);
    GuardGameScenePlaces(vpOne, oPlace);
    if (pLevel && pLevel->GetScene() == this)
    {
        RegisterObject(a_pObject);
        if (!oAlive.IsAlive())
            return false;
    }
    if (m_bStarted && !StartObjects(vpOne, oPlace))
        return false;
    return true;
}

bool oCGameScene::RemoveObject(oCGameObject* a_pObject)
{
    if (!a_pObject)
        return true;
    // Walks running pass over it from now on; one the scene started is
    // stopped and told by its leaving (see StartObjects).
    a_pObject->LeaveScenePlace();
    // Ends when a call out takes the object out again (its leaving finished
    // there, whether it came back after or not).
    const oCLifeGuard oHere(a_pObject->GetScenePlace());
    if (a_pObject->IsStartedByScene())
    {
        // Its stop and notice may end it or the scene, or finish its leaving
        // themselves: nothing is left to do here then.
        const oCLifeGuard oAlive(m_oLife);
        const oCLifeGuard oObject(a_pObject->GetObjectLife());
        oCTVector<oCGameObject*> vpOne;
        vpOne.Add(a_pObject);
        StopObjects(vpOne);
        if (!oAlive.IsAlive() || !oObject.IsAlive() || !oHere.IsAlive())
            return false;
        NotifyObjects(vpOne);
        if (!oAlive.IsAlive() || !oObject.IsAlive() || !oHere.IsAlive() || a_pObject->GetScene() != this)
            return false;
    }
    // Once: an unregistration that takes the object out again from inside
    // its own unregistration (a leaving level's) has nothing more to do.
    if (a_pObject->GetLevel() && a_pObject->GetLevel()->GetScene() == this && a_pObject->IsRegistered())
    {
        const oCLifeGuard oAlive(m_oLife);
        const oCLifeGuard oObject(a_pObject->GetObjectLife());
        a_pObject->GameUnregister();
        if (!oAlive.IsAlive() || !oObject.IsAlive() || !oHere.IsAlive())
            return false;
    }
    CancelDeferredCalls(a_pObject);
    std::uint32_t uIndex = 0;
    if (m_vpUpdateList.Find(a_pObject, &uIndex))
    {
        m_vpUpdateList.RemoveAt(uIndex);
        if (std::int32_t(uIndex) < m_iUpdateCursor)
            --m_iUpdateCursor;
    }
    m_vpObjects.Remove(a_pObject);
    a_pObject->SetScene(nullptr);
    oDropGoNameIndexes(this);
    // Pointers held elsewhere let go of it; the last step here, so an owner
    // that destroys the object or the scene ends nothing (false then).
    return a_pObject->ReleaseGoPtrHolders();
}

bool oCGameScene::CallObjects(const oCTVector<oCGameObject*>& a_rvpObjects, void (oCGameObject::*a_pfnCall)())
{
    const oCTVector<oCGameObject*> vpObjects(a_rvpObjects);
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    return CallObjects(vpObjects, oPlaces, a_pfnCall);
}

bool oCGameScene::CallObjects(const oCTVector<oCGameObject*>& a_rvpObjects, const oCLifeGuardArray& a_rPlaces,
                              void (oCGameObject::*a_pfnCall)(), oEStartRecord a_eRecord)
{
    const oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < a_rvpObjects.Count(); ++u)
    {
        if (!a_rPlaces.IsAlive(u))
            continue;
        oCGameObject* pObject = a_rvpObjects[u];
        // Before the call: an object that leaves from inside its own start
        // is stopped by its leaving, one that leaves from inside its own stop
        // is not stopped again.
        if (a_eRecord != oEStartRecord::Keep)
            pObject->SetStartedByScene(a_eRecord == oEStartRecord::Started);
        (pObject->*a_pfnCall)();
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

oCTVector<oCGameObject*> oCGameScene::StartedOnes(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    oCTVector<oCGameObject*> vpStarted;
    for (oCGameObject* pObject : a_rvpObjects)
        if (pObject->IsStartedByScene())
            vpStarted.Add(pObject);
    return vpStarted;
}

bool oCGameScene::CallContexts(void (oIGameSceneContext::*a_pfnCall)())
{
    // A context leaves through RemoveContext (the base class's, not logged),
    // which ends its list entry: the walk tells contexts apart by identity.
    return oWalkLinkedElements(m_lContexts, m_oLife, [a_pfnCall](oIGameSceneContext& r) { (r.*a_pfnCall)(); });
}

void oCGameScene::NotifyObjects(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    CallObjects(a_rvpObjects, &oCGameObject::GameNotify);
}

void oCGameScene::StartObjects(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    const oCTVector<oCGameObject*> vpObjects(a_rvpObjects);
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    (void)StartObjects(vpObjects, oPlaces); // nothing follows
}

bool oCGameScene::StartObjects(const oCTVector<oCGameObject*>& a_rvpObjects, const oCLifeGuardArray& a_rPlaces)
{
    if (!CallObjects(a_rvpObjects, a_rPlaces, &oCGameObject::GameStart, oEStartRecord::Started))
        return false;
    std::vector<const oCGameObject*> vpListed(m_vpUpdateList.begin(), m_vpUpdateList.end());
    std::sort(vpListed.begin(), vpListed.end());
    for (std::uint32_t u = 0; u < a_rvpObjects.Count(); ++u)
    {
        oCGameObject* pObject = a_rvpObjects[u];
        if (a_rPlaces.IsAlive(u) && pObject->WantsGameUpdate() &&
            !std::binary_search(vpListed.begin(), vpListed.end(), pObject))
            m_vpUpdateList.Add(pObject);
    }
    return true;
}

void oCGameScene::StopObjects(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    const oCTVector<oCGameObject*> vpObjects(a_rvpObjects);
    oCLifeGuardArray oPlaces(vpObjects.Count());
    GuardGameScenePlaces(vpObjects, oPlaces);
    (void)StopObjects(vpObjects, oPlaces); // nothing follows
}

bool oCGameScene::StopObjects(const oCTVector<oCGameObject*>& a_rvpObjects, const oCLifeGuardArray& a_rPlaces)
{
    // Only those still in their place leave the update list: another object
    // may stand at the address of one that left.
    oCTVector<oCGameObject*> vpStaying;
    for (std::uint32_t u = 0; u < a_rvpObjects.Count(); ++u)
        if (a_rPlaces.IsAlive(u))
            vpStaying.Add(a_rvpObjects[u]);
    oSceneRemoveAll(m_vpUpdateList, vpStaying, &m_iUpdateCursor);
    return CallObjects(a_rvpObjects, a_rPlaces, &oCGameObject::GameStop, oEStartRecord::Stopped);
}

void oCGameScene::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    if (m_pGame != nullptr)
        m_pGame->CheckSceneData(this, a_uLevel, a_rReport);
    for (oCGameLevel* pLevel : m_lLevels)
        pLevel->CheckData(a_uLevel, a_rReport);
    for (oIGameSceneContext* pContext : m_lContexts)
        pContext->CheckData(a_uLevel, a_rReport);
}

oCGameObject* oCGameScene::FindGoByName(const oCString& a_rsName) const
{
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject->GetName().Equals(a_rsName))
            return pObject;
    return nullptr;
}

void oCGameScene::FindAllGoContaining(const oCString& a_rsSubName, oCTVector<oCGameObject*>& a_rvpOut) const
{
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject->GetName().Contains(a_rsSubName))
            a_rvpOut.Add(pObject);
}

oCTVector<oCGameObject*> oCGameScene::Sc_FindAllGoContaining(const oCString& a_rsSubName,
                                                             const oCVariant& a_rPosition, float a_fMaxRadius) const
{
    oCTVector<oCGameObject*> vpFound;
    oCVec3 v3Position;
    if (!oGetGoScriptTarget(a_rPosition, v3Position))
        return vpFound;
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject->GetName().Contains(a_rsSubName) &&
            (pObject->GetWorldPosition() - v3Position).Length() <= a_fMaxRadius)
            vpFound.Add(pObject);
    return vpFound;
}

oCGameObject* oCGameScene::Sc_FindNearestGoContaining(const oCString& a_rsSubName, const oCVariant& a_rPosition,
                                                      float a_fMaxRadius) const
{
    oCVec3 v3Position;
    if (!oGetGoScriptTarget(a_rPosition, v3Position))
        return nullptr;
    // The radius shrinks to each accepted distance: of equal distances the
    // later object wins.
    oCGameObject* pNearest = nullptr;
    float fRadius = a_fMaxRadius;
    for (oCGameObject* pObject : m_vpObjects)
    {
        if (!pObject->GetName().Contains(a_rsSubName))
            continue;
        const float fDistance = (pObject->GetWorldPosition() - v3Position).Length();
        if (fDistance <= fRadius)
        {
            pNearest = pObject;
            fRadius = fDistance;
        }
    }
    return pNearest;
}

oCGameObject* oCGameScene::FindFModEventGo(const oCString& a_rsName) const
{
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject->GetClassId() == FModEventGoClassId && pObject->GetName().Equals(a_rsName))
            return pObject;
    return nullptr;
}

oCGameObject* oCGameScene::FindObject(const oITTester<oCGameObject>& a_rTester) const
{
    for (oCGameObject* pObject : m_vpObjects)
        if (a_rTester.Test(pObject))
            return pObject;
    return nullptr;
}

void oCGameScene::RegisterNamedObject(const oCString& a_rsName, void* a_pObject, std::uint32_t a_uType)
{
    m_vsNamedObjectNames.Add(a_rsName);
    m_vNamedObjects.Add({a_pObject, a_uType});
}

void oCGameScene::UnregisterNamedObject(const void* a_pObject)
{
    for (std::uint32_t i = 0; i < m_vNamedObjects.Count(); ++i)
        if (m_vNamedObjects[i].m_pObject == a_pObject)
        {
            m_vNamedObjects.RemoveAt(i);
            m_vsNamedObjectNames.RemoveAt(i);
            return;
        }
}

oCGameScene::oSNamedObject oCGameScene::FindNamedObject(const oCString& a_rsName) const
{
    for (std::uint32_t i = 0; i < m_vsNamedObjectNames.Count(); ++i)
        if (m_vsNamedObjectNames[i].Equals(a_rsName))
            return m_vNamedObjects[i];
    return {};
}

void oCGameScene::SetMasterLevel(const oCResourceRef& a_rKey)
{
    if (m_bMasterLevelPending && m_oPendingMasterLevel == a_rKey)
        return;
    m_oPendingMasterLevel = a_rKey;
    m_bMasterLevelPending = true;
}

void oCGameScene::SetMasterLevelOf(const oCGameLevel* a_pLevel)
{
    if (const oSLoadedLevel* pRecord = m_oLevelManager.FindRecordOfLevel(a_pLevel))
        SetMasterLevel(pRecord->m_oKey);
}

void oCGameScene::QueueGameCall(float a_fDelay, oCGameCallScheduleStep::oFnInvoke a_pfnInvoke, void* a_pCall,
                                const void* a_pArgs, std::uint32_t a_uArgBytes)
{
    m_oGameCallStep.Queue(m_oGameTime.m_fTotal + a_fDelay, a_pfnInvoke, a_pCall, a_pArgs, a_uArgBytes);
}

bool oIsBinaryObjectPath(const oCString& a_rsPath)
{
    const std::uint32_t uLength = a_rsPath.Length();
    return !(uLength >= 3 && a_rsPath.GetText()[uLength - 3] == '.' && a_rsPath.GetText()[uLength - 2] == 'o'
             && a_rsPath.GetText()[uLength - 1] == 't');
}

namespace
{
struct oCSceneLoadProgress
{
    oCSceneLoadProgress() { oProgressBegin(std::numeric_limits<float>::lowest()); }
    ~oCSceneLoadProgress() { oProgressEnd(); }
    oCSceneLoadProgress(const oCSceneLoadProgress&) = delete;
    oCSceneLoadProgress& operator=(const oCSceneLoadProgress&) = delete;
};

bool oSceneRegisterRead(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, bool a_bRead,
                        bool a_bPostRegister)
{
    if (!a_bRead)
        return false;
    a_rLevel.SetOwner(a_pOwner);
    a_rScene.RegisterLevel(&a_rLevel, a_bPostRegister);
    return true;
}
} // namespace

bool oLoadLevelFile(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, const oCString& a_rsPath,
                    bool a_bPostRegister, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
{
    oCSceneLoadProgress oProgress;
    const bool bRead = oIsBinaryObjectPath(a_rsPath)
        ? a_rLevel.ReadLevelFromBinaryFile(a_rsPath, a_pIdentifier, a_pLinks)
        : a_rLevel.ReadLevelFromFile(a_rsPath, a_pIdentifier, a_pLinks);
    return oSceneRegisterRead(a_rScene, a_pOwner, a_rLevel, bRead, a_bPostRegister);
}

bool oLoadLevelFile(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, oCMemoryBinaryStream& a_rStream,
                    bool a_bPostRegister, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
{
    oCSceneLoadProgress oProgress;
    const bool bRead = a_rLevel.ReadLevelFromMemory(a_rStream, a_pIdentifier, a_pLinks);
    return oSceneRegisterRead(a_rScene, a_pOwner, a_rLevel, bRead, a_bPostRegister);
}

bool oLoadLevelFile(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, oCGameStream& a_rStream,
                    bool a_bPostRegister, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
{
    oCSceneLoadProgress oProgress;
    const bool bRead = a_rStream.IsContentLoaded() && a_rLevel.ReadLevelFromStream(a_rStream, a_pIdentifier, a_pLinks);
    return oSceneRegisterRead(a_rScene, a_pOwner, a_rLevel, bRead, a_bPostRegister);
}

void oUnloadLevelFile(oCGameScene& a_rScene, oCGameLevel& a_rLevel)
{
    const bool bWasRegistered = a_rLevel.GetScene() == &a_rScene;
    // The level's stops may end it (then nothing is left to do) or the scene
    // (then no pass runs).
    const oCLifeGuard oLevel(a_rLevel.GetLife());
    if (!a_rScene.UnregisterLevel(&a_rLevel))
    {
        if (oLevel.IsAlive())
            a_rLevel.DestroyObjects();
        return;
    }
    // The other levels' pointers into this one let their targets go while
    // the targets still exist.
    if (bWasRegistered)
    {
        a_rScene.RunPostRegisterPass();
        if (!oLevel.IsAlive())
            return;
    }
    a_rLevel.DestroyObjects();
}
