/*
 * Fills a level of its own from a stored level stream, keeps the objects in it placed relative to
 * the prefab and moves that level into and out of the scene. GameRegister resolves the stream and
 * may call Instantiate, which reads the level and records the placements before ApplyTransform
 * moves anything; Remove takes it all down again. The flags for instantiated, in scene and
 * listening tell how far this has got and let repeated calls return early. Calls into the
 * contained objects can destroy the prefab itself, so life guards decide whether its members may
 * still be touched.
 */
#include "Engine/World/GameObjects/oCMultiGameObject.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Application/oProgress.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/oILibrary.h"

#include <deque>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCMultiGameObjectState, oCMultiGameObjectState::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMultiGameObject, oCMultiGameObject::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oIGoState*)

namespace oMultiGameObjectDetail
{
bool SerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3Value)
{
    return a_rSerializer.SerializeFloat(&a_rv3Value.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rv3Value.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rv3Value.m_fZ, nullptr);
}

bool SerializeQuaternion(oISerializer& a_rSerializer, oCQuaternion& a_rqValue)
{
    return a_rSerializer.SerializeFloat(&a_rqValue.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rqValue.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rqValue.m_fZ, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rqValue.m_fW, nullptr);
}

// A stored flag from the class version that brought it on (always written).
bool SerializeFlagFrom(oISerializer& a_rSerializer, std::uint32_t a_uVersion, std::uint32_t a_uFrom, bool& a_rbFlag)
{
    // Returning true without touching the stream leaves the flag at its current value. With
    // a_uFrom 5, a version 4 file skips the read and a version 5 file performs it.
    return (!a_rSerializer.IsWriting() && a_uVersion < a_uFrom) || a_rSerializer.SerializeBool(&a_rbFlag, nullptr);
}
} // namespace oMultiGameObjectDetail

// --- State ----------------------------------------------------------------------------------

void oCMultiGameObjectState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMultiGameObjectState;
    a_pClass->SetLabel(oSStringRef("Prefab state"));
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, C>(AddedToSceneMemberId, "m_bAddedToScene", oMETA_OFFSETOF(C, m_bAddedToScene));
    oCreateMetaAttribute<oCTVector<oCString>, C>(NamesMemberId, "m_vNames", oMETA_OFFSETOF(C, m_vNames));
    oCreateMetaAttribute<oCTVector<oIGoState*>, C>(StatesMemberId, "m_vpStates", oMETA_OFFSETOF(C, m_vpStates));
}

oCMultiGameObjectState::oCMultiGameObjectState(const oCMultiGameObjectState& a_rOther)
    : oIGoState(a_rOther), m_bAddedToScene(a_rOther.m_bAddedToScene), m_vNames(a_rOther.m_vNames)
{
    // The state owns the states it lists and destroys them in Clear, so a copy needs clones;
    // shared pointers would be destroyed twice.
    oCloneGoStates(a_rOther.m_vpStates, m_vpStates);
}

// Names and states are emptied together because they pair by index.
void oCMultiGameObjectState::Clear()
{
    oDestroyGoStates(m_vpStates);
    m_vNames.Clear();
}

bool oCMultiGameObjectState::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Reading replaces the old content. The flag is reset as well, since a block of minor version
    // 0 does not hold it and would otherwise leave the previous value standing.
    if (!bWriting)
    {
        Clear();
        m_bAddedToScene = false;
    }
    if ((bWriting || a_rSerializer.GetClassVersion(ClassId).m_uMinor != 0) &&
        !a_rSerializer.SerializeBool(&m_bAddedToScene, nullptr))
        return false;
    // States come before names in the stream; swapping the two calls would make existing files
    // unreadable.
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpStates, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_vNames, nullptr))
        return false;
    // Names and states pair by index: a state without its name (or the
    // reverse) would be looked up out of bounds.
    return m_vNames.Count() == m_vpStates.Count();
}

// A linear search in which the first match wins when a name occurs twice. The index is written
// only on success.
bool oCMultiGameObjectState::FindName(const oCString& a_rsName, std::uint32_t& a_ruIndex) const
{
    for (std::uint32_t i = 0; i < m_vNames.Count(); ++i)
        if (m_vNames[i].Equals(a_rsName))
        {
            a_ruIndex = i;
            return true;
        }
    return false;
}

// --- Prefab ------------------------------------------------------------------------------------

void oCMultiGameObject::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMultiGameObject;
    oSetMetaClassCategory(a_pClass, oGetLevelBuildingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Prefab"));
    // Serialize compares the minor version when reading, and 7 is the one that added the last
    // flag. Another stored field needs a higher number here and its own version test there.
    a_pClass->SetVersion(1, 7);
    oCreateMetaAttribute<bool, C>(0, "m_bIgnoreMerge", oMETA_OFFSETOF(C, m_bIgnoreMerge))
        ->SetCategory(oSStringRef("Cooking"));
    RegisterMethods(a_pClass);
}

oCMultiGameObject::oCMultiGameObject()
{
    // Links the inner level back to the prefab. ContainsItself climbs through this link from a
    // nested prefab to the ones around it.
    m_oLevel.SetOwningObject(this);
    m_oLevel.AddListener({this, &oCMultiGameObject::OnLevelChange});
}

oCMultiGameObject::~oCMultiGameObject()
{
    // Takes the level out of its scene and destroys its objects while the prefab's members still
    // exist.
    Remove(true);
    StopListening();
    m_oLevel.RemoveListener({this, &oCMultiGameObject::OnLevelChange});
}

void oCMultiGameObject::OnLevelChange(void*, oCGameLevel*, oELevelEvent) {}

bool oCMultiGameObject::Serialize(oISerializer& a_rSerializer)
{
    using namespace oMultiGameObjectDetail;
    const bool bWriting = a_rSerializer.IsWriting();
    // A new reference may drop the stream listened to: stop listening first.
    if (!bWriting)
        StopListening();
    // Writing uses the largest number, so the version tests below all choose the current layout:
    // base block and resource reference in, old name and dropped vector out.
    const std::uint32_t uVersion = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 4 && !oCGameObject::Serialize(a_rSerializer))
        return false;
    // Versions 1 and 2 stored a bare name instead of a resource reference. A stored "crypt"
    // becomes "crypt.level.ot" under "dungeon_prefab".
    if (uVersion < 3)
    {
        oCString sName;
        if (!a_rSerializer.SerializeString(&sName, nullptr))
            return false;
        sName.Append(oSStringRef(".level.ot"));
        m_oPrefab.Set(oSStringRef("dungeon_prefab"), sName);
    }
    if (!SerializeVec3(a_rSerializer, m_v3Position) || !SerializeQuaternion(a_rSerializer, m_qRotation))
        return false;
    // Version 1 has three more floats after the rotation. They are read into a temporary so that
    // the stream stands at the right place for the next field.
    if (uVersion == 1)
    {
        oCVec3 v3Dropped;
        if (!SerializeVec3(a_rSerializer, v3Dropped))
            return false;
    }
    if (uVersion >= 3 && !m_oPrefab.Serialize(a_rSerializer))
        return false;
    // Files older than a flag leave it at its present value: a version 5 file sets
    // m_bInstantiateAtRegister and leaves the other two alone.
    return SerializeFlagFrom(a_rSerializer, uVersion, 5, m_bInstantiateAtRegister) &&
           SerializeFlagFrom(a_rSerializer, uVersion, 6, m_bAddToSceneWhenInstantiated) &&
           SerializeFlagFrom(a_rSerializer, uVersion, 7, m_bIgnoreMerge);
}

void oCMultiGameObject::AppendLabel(oCString& a_rsOut) const
{
    if (m_oPrefab.IsEmpty())
        oCGameObject::AppendLabel(a_rsOut);
    else
        a_rsOut = m_oPrefab.GetPath();
}

// --- Life cycle ------------------------------------------------------------------------------

void oCMultiGameObject::GameRegister()
{
    oCGameObject::GameRegister();
    // Objects fresh from the stream stand as they would for a prefab at the origin without
    // rotation, so that is noted as the transform last applied. A prefab at (10, 0, 0) then
    // differs and moves them, while one at the origin has nothing to do.
    m_v3LastPosition = oCVec3(0.0f, 0.0f, 0.0f);
    m_qLastRotation = oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    // Without the resource manager (tools, tests that load levels alone)
    // there is no library to ask: the prefab stays empty.
    if (!m_oPrefab.IsEmpty() && oFindResourceLibrary(oCGameStream::GetStaticMetaClass()))
        m_oPrefab.Resolve();
    // Comes after Resolve, because Instantiate takes the stream from m_oPrefab.
    if (m_bInstantiateAtRegister)
        Instantiate();
}

void oCMultiGameObject::GameUnregister()
{
    // The level's stops and unregistrations may destroy the prefab.
    const oCLifeGuard oAlive(GetObjectLife());
    Remove(true);
    if (oAlive.IsAlive())
        oCGameObject::GameUnregister();
}

// Climbs from the prefab's level to the object owning it, then to that object's level, and so on
// outwards. If A holds B and B holds A again, the inner A meets B first and then the outer A with
// the same reference, and answers true; without this, instantiating would recurse without end.
bool oCMultiGameObject::ContainsItself() const
{
    std::uint32_t uDepth = 0;
    for (const oCGameObject* pAt = m_pLevel ? m_pLevel->GetOwningObject() : nullptr; pAt;
         pAt = pAt->GetLevel() ? pAt->GetLevel()->GetOwningObject() : nullptr)
    {
        // Chains that nest too deep are treated like a cycle, which bounds the climb. Owners that
        // are not prefabs count towards the depth too.
        if (++uDepth >= MaxNesting)
            return true;
        const auto* pOuter = dynamic_cast<const oCMultiGameObject*>(pAt);
        if (pOuter && pOuter->m_oPrefab == m_oPrefab)
            return true;
    }
    return false;
}

void oCMultiGameObject::Instantiate()
{
    if (m_bInstantiated)
        return;
    // Loading screens count prefabs as steps, and may stop the filling.
    const bool bStopped = !m_oPrefab.IsEmpty() && oProgressStep(1.0f) == oProgressAnswerStop;
    oCGameStream* pStream = m_oPrefab.IsEmpty() ? nullptr : m_oPrefab.GetResource();
    // The self-containment test must precede the read, since reading the level may bring in
    // further prefabs.
    if (!bStopped && pStream && pStream->IsContentLoaded() && !ContainsItself())
    {
        m_oLevel.SetOwner(m_pOwner);
        if (m_oLevel.ReadLevelFromStream(*pStream, nullptr, nullptr))
        {
            // Must run before ApplyTransform, which overwrites the positions. A child stored at
            // (1, 0, 0) in a prefab at (10, 0, 0) moves to 11; saved after that, 11 would pass for
            // its relative place and the next move would add the prefab's position again.
            SaveChildPlacements();
            ApplyTransform(m_v3Position, m_qRotation, false);
        }
    }
    // Listening does not depend on the read having worked, so a stream that failed or was not
    // loaded is still watched.
    if (pStream && !m_bListening)
        StartListening();
    m_oLevel.SetOwner(m_pOwner);
    for (oCGameObject* pObject : m_oLevel.GetObjects())
        pObject->SetOwner(m_pOwner);
    // Says that Instantiate has run, not that the level holds objects: it is set even when nothing
    // could be read.
    m_bInstantiated = true;
    // Kept last, because entering the scene may destroy the prefab.
    if (m_bAddToSceneWhenInstantiated)
        AddToScene();
}

void oCMultiGameObject::AddToScene()
{
    if (m_bInScene || !m_pScene)
        return;
    // In the scene from the registration on: the objects it calls may
    // destroy the prefab, which must then take its level out.
    m_bInScene = true;
    const oCLifeGuard oAlive(GetObjectLife());
    m_pScene->RegisterLevel(&m_oLevel, false);
    // SetVisible reaches the contained objects only while they are in the scene, so a prefab
    // hidden earlier passes that on here, after registration.
    if (oAlive.IsAlive() && !IsVisible())
        (void)ForEachObject([](oCGameObject& a_rObject, std::uint32_t) { a_rObject.SetVisible(false); });
}

// False means that the prefab itself was destroyed on the way, and the caller must not touch any
// member after it.
bool oCMultiGameObject::DetachFromScene()
{
    if (!m_bInScene)
        return true;
    if (oCGameScene* pScene = m_oLevel.GetScene())
    {
        // Its level is one of the prefab's members: the level gone, the
        // prefab is gone; the scene gone, the prefab is out of it.
        const oCLifeGuard oAlive(GetObjectLife());
        if (!pScene->UnregisterLevel(&m_oLevel) && !oAlive.IsAlive())
            return false;
    }
    m_bInScene = false;
    return true;
}

void oCMultiGameObject::Remove(bool a_bStopListening)
{
    // Stands before the early return so that a prefab that was never instantiated stops listening
    // too. Passing false keeps the listener for a rebuild.
    if (a_bStopListening)
        StopListening();
    if (!m_bInstantiated)
        return;
    if (!DetachFromScene())
        return;
    m_oLevel.DestroyObjects();
    // Placements pair with objects by index and mean nothing once the objects are gone.
    m_vChildPlacements.Clear();
    m_bInstantiated = false;
}

void oCMultiGameObject::Reinstantiate()
{
    const oCLifeGuard oAlive(GetObjectLife());
    // Clears m_bInstantiated, without which Instantiate would return at once, and leaves the
    // listener in place.
    Remove(false);
    if (!oAlive.IsAlive())
        return;
    Instantiate();
}

void oCMultiGameObject::StartListening()
{
    oCGameStream* pStream = m_oPrefab.GetResource();
    if (!pStream || m_bListening)
        return;
    pStream->AddListener({this, &oCMultiGameObject::OnResourceEvent});
    // The stream is remembered apart from m_oPrefab, which may refer to another resource by the
    // time listening stops.
    m_pListenedResource = pStream;
    m_bListening = true;
}

void oCMultiGameObject::StopListening()
{
    // The pair of object and function has to equal the one given to AddListener for the entry to
    // be found.
    if (m_bListening && m_pListenedResource)
        m_pListenedResource->RemoveListener({this, &oCMultiGameObject::OnResourceEvent});
    m_pListenedResource = nullptr;
    m_bListening = false;
}

void oCMultiGameObject::OnResourceEvent(void* a_pObject, const oSResourceEvent& a_rEvent)
{
    auto* pThis = static_cast<oCMultiGameObject*>(a_pObject);
    // Once the prefab has started, changes to its stream no longer rebuild it.
    if (pThis->IsStarted())
        return;
    // The library tells 1 before a reload and 3 after it: the prefab keeps
    // listening across the reload, or it would never be rebuilt.
    if (a_rEvent.m_uEvent == 1 || a_rEvent.m_uEvent == 2)
    {
        pThis->Remove(false);
    }
    else if (a_rEvent.m_uEvent == 3)
    {
        pThis->Instantiate();
        if (pThis->m_pScene)
            pThis->m_pScene->RunPostRegisterPass();
    }
}

// --- Visibility and transform ----------------------------------------------------------------

template <class F> bool oCMultiGameObject::ForEachObject(F&& a_fnVisit)
{
    // Visits a snapshot, because a visit may add, remove or destroy objects in the level's own
    // list. Returns false when the prefab was destroyed during a visit, and then touches none of
    // its members.
    const oCLifeGuard oAlive(GetObjectLife());
    // One guard per object (a deque builds them in place, never moves them).
    std::vector<oCGameObject*> vpObjects(m_oLevel.GetObjects().begin(), m_oLevel.GetObjects().end());
    std::deque<oCLifeGuard> aAlive;
    for (oCGameObject* pObject : vpObjects)
        aAlive.emplace_back(pObject->GetObjectLife());
    // The index passed on is the place in the snapshot, so it stays stable: if visiting object 0
    // destroys object 1, object 2 is still visited as 2 and finds its own placement.
    for (std::uint32_t u = 0; u < vpObjects.size(); ++u)
    {
        // The guard is asked first, since the pointer may dangle. An object that has meanwhile
        // gone to another level is passed over.
        if (!aAlive[u].IsAlive() || vpObjects[u]->GetLevel() != &m_oLevel)
            continue;
        a_fnVisit(*vpObjects[u], u);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oCMultiGameObject::SetVisible(bool a_bVisible)
{
    oCGameObject::SetVisible(a_bVisible);
    if (m_bInScene)
        (void)ForEachObject([a_bVisible](oCGameObject& a_rObject, std::uint32_t) { a_rObject.SetVisible(a_bVisible); });
}

void oCMultiGameObject::GetBounds(oCBox3& a_rOut) const
{
    a_rOut = oCBox3::Empty();
    oCTVector<const oCGameObject*> vpCounted;
    for (const oCGameObject* pObject : m_oLevel.GetObjects())
        if (pObject->GetStoppedVisibility() && !pObject->IsLevelOwned())
            vpCounted.Add(pObject);
    // A single object gives its box unchanged, even a flat one, which the size test below would
    // leave out.
    if (vpCounted.Count() == 1)
    {
        vpCounted[0]->GetBounds(a_rOut);
        return;
    }
    for (const oCGameObject* pObject : vpCounted)
    {
        oCBox3 oBox;
        pObject->GetBounds(oBox);
        // Boxes without extent on some axis are left out of the union, such as a plane whose
        // lowest and highest Y are equal. If nothing qualifies, the result stays the empty box.
        if (oBox.m_v3Max.m_fX > oBox.m_v3Min.m_fX && oBox.m_v3Max.m_fY > oBox.m_v3Min.m_fY &&
            oBox.m_v3Max.m_fZ > oBox.m_v3Min.m_fZ)
            a_rOut.Union(oBox);
    }
}

void oCMultiGameObject::Translate(const oCVec3& a_rDelta)
{
    // A handler of a move may destroy other objects of the prefab, or it.
    (void)ForEachObject([&a_rDelta](oCGameObject& a_rObject, std::uint32_t) { a_rObject.Translate(a_rDelta); });
}

void oCMultiGameObject::SetPosition(const oCVec3& a_rPosition)
{
    m_v3Position = a_rPosition;
    ApplyTransform(m_v3Position, m_qRotation, false);
}

void oCMultiGameObject::SetRotation(const oCQuaternion& a_rRotation)
{
    m_qRotation = a_rRotation;
    ApplyTransform(m_v3Position, m_qRotation, false);
}

void oCMultiGameObject::ForcePosition(const oCVec3& a_rPosition)
{
    m_v3Position = a_rPosition;
    // Forcing places the objects again even when the prefab has not moved, which returns any that
    // were shifted on their own to their recorded place and rotation.
    ApplyTransform(m_v3Position, m_qRotation, true);
}

void oCMultiGameObject::ApplyTransform(const oCVec3& a_rPosition, const oCQuaternion& a_rRotation, bool a_bForce)
{
    const bool bMoved = a_bForce || !(a_rPosition == m_v3LastPosition);
    // Compares the components exactly, so a quaternion and its negative count as different
    // although they describe the same rotation.
    const bool bTurned = a_bForce || a_rRotation.m_fX != m_qLastRotation.m_fX ||
                         a_rRotation.m_fY != m_qLastRotation.m_fY || a_rRotation.m_fZ != m_qLastRotation.m_fZ ||
                         a_rRotation.m_fW != m_qLastRotation.m_fW;
    if (!bMoved && !bTurned)
        return;
    m_v3LastPosition = a_rPosition;
    m_qLastRotation = a_rRotation;
    // The placements follow the objects' order at the start; the moves and
    // the listeners may destroy objects of the prefab, or the prefab.
    const oCVec3 v3Position = a_rPosition;
    // Position and rotation are copied because callers pass the prefab's own members by reference,
    // and those vanish if a visit destroys the prefab.
    const oCQuaternion qRotation = a_rRotation;
    (void)ForEachObject([&](oCGameObject& a_rObject, std::uint32_t a_uIndex) {
        // Objects that joined the level after SaveChildPlacements may have no entry and stay where
        // they are, as do those owned by the level.
        if (a_uIndex >= m_vChildPlacements.Count() || a_rObject.IsLevelOwned())
            return;
        const oSPrefabPlacement oPlacement = m_vChildPlacements[a_uIndex];
        // Nothing of the prefab is touched past this point.
        const oCLifeGuard oObjectAlive(a_rObject.GetObjectLife());
        // The recorded position is turned first and then offset. With a prefab at (10, 0, 0)
        // turned by 180 degrees about Y, a child recorded at (1, 0, 0) turns to (-1, 0, 0) and
        // lands at (9, 0, 0).
        a_rObject.SetPosition(v3Position + qRotation.Rotate(oPlacement.m_v3Position));
        if (!oObjectAlive.IsAlive())
            return;
        // A turn alone still sets the position above, since it swings the objects around the
        // prefab. A move alone ends here and leaves their rotation untouched.
        if (!a_rObject.NotifyTransformListeners(PositionChanged) || !bTurned)
            return;
        // The prefab's rotation stands on the left; quaternion products depend on the order.
        a_rObject.SetRotation(qRotation * oPlacement.m_qRotation);
        if (oObjectAlive.IsAlive())
            (void)a_rObject.NotifyTransformListeners(RotationChanged); // the last thing done
    });
}

void oCMultiGameObject::SaveChildPlacements()
{
    const oCTVector<oCGameObject*>& rvpObjects = m_oLevel.GetObjects();
    m_vChildPlacements.Clear();
    for (oCGameObject* pObject : rvpObjects)
        m_vChildPlacements.Add({pObject->GetRotation(), pObject->GetPosition()});
}

// --- States ------------------------------------------------------------------------------------

oIMetaClass* oCMultiGameObject::GetSaveStateClass() const
{
    return oCMultiGameObjectState::GetStaticMetaClass();
}

void oCMultiGameObject::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked, so the state must be of the class that GetSaveStateClass returns.
    auto* pState = static_cast<oCMultiGameObjectState*>(a_pState);
    pState->Clear();
    pState->m_bAddedToScene = m_bInScene;
    // Outside the scene just the flag is saved, and the lists stay empty.
    if (!m_bInScene)
        return;
    (void)ForEachObject([pState](oCGameObject& a_rObject, std::uint32_t) {
        // LoadState finds states by name, so one saved for a nameless object could never be
        // matched again.
        if (a_rObject.GetName().IsEmpty())
            return;
        oIGoState* pObjectState = oCreateGoState(a_rObject.GetSaveStateClass());
        if (!pObjectState)
            return;
        // Handed to the owning list, with its name, before the object fills it, so the pair is
        // complete whatever SaveState does.
        pState->m_vpStates.Add(pObjectState);
        pState->m_vNames.Add(a_rObject.GetName());
        a_rObject.SaveState(pObjectState);
    });
}

void oCMultiGameObject::LoadState(oIGoState* a_pState)
{
    const auto* pState = static_cast<const oCMultiGameObjectState*>(a_pState);
    // Scene membership is restored first, because the states of the objects are applied only while
    // the prefab is in the scene.
    if (pState->m_bAddedToScene != m_bInScene)
    {
        // Entering or leaving the scene calls the objects, which may destroy
        // the prefab.
        const oCLifeGuard oAlive(GetObjectLife());
        if (pState->m_bAddedToScene)
            Sc_AddToScene();
        else
            Sc_RemoveFromScene();
        if (!oAlive.IsAlive())
            return;
    }
    if (!m_bInScene)
        return;
    // A LoadState may destroy objects of the prefab not restored yet, or
    // the prefab itself.
    (void)ForEachObject([pState](oCGameObject& a_rObject, std::uint32_t) {
        oIMetaClass* pClass = a_rObject.GetSaveStateClass();
        std::uint32_t uIndex = 0;
        if (oIsNoGoStateClass(pClass) || a_rObject.GetName().IsEmpty() ||
            !pState->FindName(a_rObject.GetName(), uIndex))
            return;
        oIGoState* pSaved = pState->m_vpStates[uIndex];
        // The saved class must match exactly, as LoadState may cast without checking, the way this
        // class does. On a mismatch the object keeps its present state.
        if (pSaved && pSaved->GetMetaClass() == pClass)
            a_rObject.LoadState(pSaved);
    });
}

// --- Script methods ------------------------------------------------------------------------------

oCGameObject* oCMultiGameObject::Sc_FindGo(const char* a_szName)
{
    if (!a_szName || !*a_szName)
        return nullptr;
    // Searches the prefab's own level, not the one the prefab stands in.
    return m_oLevel.FindGoByName(oCString(a_szName));
}

void oCMultiGameObject::Sc_AddToScene()
{
    if (m_bInScene || !m_pScene)
        return;
    // Its objects, told to hide, may destroy the prefab.
    const oCLifeGuard oAlive(GetObjectLife());
    AddToScene();
    // AddToScene leaves the post-register pass to its caller, so a call from a script has to run
    // it here.
    if (oAlive.IsAlive())
        m_pScene->RunPostRegisterPass();
}

void oCMultiGameObject::Sc_RemoveFromScene()
{
    (void)DetachFromScene(); // the last step: nothing follows
}
