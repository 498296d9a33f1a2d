#include "Engine/World/Levels/oCGameLevel.h"

#include "Kernel/Containers/oCAddressSet.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCGameLevel, oCGameLevel::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGameLevel::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game level"));
    a_pClass->SetVersion(1, 6);
}

oCGameLevel::oCGameLevel()
{
    m_pGraph = static_cast<oCGoGraph*>(oCreateSerializable(oCGoGraph::GetStaticMetaClass()));
}

oCGameLevel::~oCGameLevel()
{
    DestroyObjects();
    oDestroySerializable(m_pGraph);
    m_pGraph = nullptr;
}

bool oCGameLevel::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? 6 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!bWriting)
    {
        oDestroySerializable(m_pGraph);
        m_pGraph = nullptr;
        if (!m_vpObjects.IsEmpty() || !m_vpOwnedObjects.IsEmpty())
            DestroyObjects();
    }
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpObjects, "m_vpObjects"))
        return false;
    if (bWriting || uMinor > 1)
    {
        oISerializable* pGraph = m_pGraph;
        if (!a_rSerializer.SerializeReference(&pGraph, "m_pGraph"))
            return false;
        if (!bWriting && pGraph)
        {
            // Taken or refused before the class is checked, so that the
            // object has exactly one owner whatever follows.
            if (!a_rSerializer.TakeReference(pGraph))
                return false;
            m_pGraph = dynamic_cast<oCGoGraph*>(pGraph);
            if (!m_pGraph)
            {
                // Not a graph: the read fails. Kept as an owned object so
                // that the failed read's clean-up destroys it exactly once
                // (the loader may still be filling it).
                m_vpOwnedObjects.Add(pGraph);
                return false;
            }
        }
    }
    if ((bWriting || uMinor > 3) && !oTSerializeOwnedVector(a_rSerializer, m_vpOwnedObjects, "m_vpOwnedObjects"))
        return false;
    if (!bWriting && uMinor == 5)
    {
        oCTVector<oISerializable*> vpDropped;
        if (!oTSerializeVector(a_rSerializer, vpDropped, nullptr))
            return false;
    }
    return true;
}

void oCGameLevel::OnLoaded()
{
    for (std::uint32_t i = m_vpObjects.Count(); i-- > 0;)
        if (!m_vpObjects[i])
            m_vpObjects.RemoveAt(i);
    for (std::uint32_t i = m_vpOwnedObjects.Count(); i-- > 0;)
        if (!m_vpOwnedObjects[i])
            m_vpOwnedObjects.RemoveAt(i);
    if (m_pGraph && !m_pGraph->GetNodes().IsEmpty())
    {
        // A node refers to its object without owning it: one whose object is
        // not one of this level's would keep a pointer nothing keeps alive.
        // Looked up by address (levels hold thousands of objects; a sorted
        // copy cost a sort per load): the pointer is compared, never
        // followed, before it is found. Object nodes are told apart by their
        // meta class (a class of their own, with no subclass), not a
        // dynamic_cast per node.
        oCAddressSet oOwnObjects;
        for (const oCGameObject* pObject : m_vpObjects)
            oOwnObjects.Add(pObject);
        oOwnObjects.Build();
        oIMetaClass* const pObjectNodeClass = oCGoGraphNodeObject::GetStaticMetaClass();
        for (oI2dGraphNode* pNode : m_pGraph->GetNodes())
        {
            oCGoGraphNodeObject* pObjectNode = pNode && pNode->GetMetaClass() == pObjectNodeClass
                                                   ? static_cast<oCGoGraphNodeObject*>(pNode)
                                                   : dynamic_cast<oCGoGraphNodeObject*>(pNode);
            if (pObjectNode && pObjectNode->GetObject()
                && !oOwnObjects.Contains(pObjectNode->GetObject()))
                pObjectNode->ForgetObject();
        }
    }
    for (oCGameObject* pObject : m_vpObjects)
        pObject->SetLevel(this);
    Notify(oELevelEvent::Loaded);
}

void oCGameLevel::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    for (oCGameObject* pObject : m_vpObjects)
        pObject->CheckData(a_uLevel, a_rReport);
}

oCGameObject* oCGameLevel::FindGoByName(const oCString& a_rsName) const
{
    if (a_rsName.IsEmpty())
        return nullptr;
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject->GetName().Equals(a_rsName))
            return pObject;
    return nullptr;
}

oCGameObject* oCGameLevel::FindObjectByClassHash(std::uint32_t a_uClassId) const
{
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject->GetClassId() == a_uClassId)
            return pObject;
    return nullptr;
}

void oCGameLevel::AddObject(oCGameObject* a_pObject)
{
    if (!a_pObject)
        return;
    // Put back while its removal runs (from a stop the removal called): the
    // removal is finished first, and the object comes in afresh, last.
    if (a_pObject->GetLevel() == this && m_vpObjects.Find(a_pObject))
    {
        const oCLifeGuard oAlive(m_oLife);
        const oCLifeGuard oObject(a_pObject->GetObjectLife());
        RemoveObject(a_pObject);
        if (!oAlive.IsAlive() || !oObject.IsAlive())
            return;
    }
    a_pObject->LeaveLevelPlace();
    if (m_pOwner)
        a_pObject->SetOwner(m_pOwner);
    a_pObject->SetLevel(this);
    m_vpObjects.Add(a_pObject);
    if (m_pScene)
    {
        // The object's start may destroy this level (a prefab's start that
        // ends the prefab) or the scene.
        const oCLifeGuard oAlive(m_oLife);
        const bool bSceneStands = m_pScene->AddObject(a_pObject);
        if (!oAlive.IsAlive())
            return;
        if (!bSceneStands)
            m_pScene = nullptr;
    }
    Notify(oELevelEvent::ObjectAdded);
}

void oCGameLevel::RemoveObject(oCGameObject* a_pObject)
{
    oCTVector<oCGameObject*> vpOne;
    vpOne.Add(a_pObject);
    RemoveObjects(vpOne, true);
}

void oCGameLevel::RemoveObjects(const oCTVector<oCGameObject*>& a_rvpObjects, bool a_bNotify)
{
    // The scene stops an object that leaves it, and those calls may destroy
    // or remove any of the objects (the leaving one too), put one back, or
    // destroy this level: each object is guarded first (its life, its place
    // in the scene, which ends when it leaves, and its entry here, which ends
    // when a removal finishes or it is put back), so that one that went, or
    // left and came back, meanwhile is passed over and left as the calls
    // left it, and one built in its storage is another.
    const oCTVector<oCGameObject*> vpObjects(a_rvpObjects);
    oCLifeGuardArray oLives(vpObjects.Count());
    oCLifeGuardArray oPlaces(vpObjects.Count());
    oCLifeGuardArray oEntries(vpObjects.Count());
    for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
        if (vpObjects[u] != nullptr && m_vpObjects.Find(vpObjects[u]))
        {
            oLives.Guard(u, vpObjects[u]->GetObjectLife());
            oPlaces.Guard(u, vpObjects[u]->GetScenePlace());
            oEntries.Guard(u, vpObjects[u]->GetLevelPlace());
        }
    const oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < vpObjects.Count(); ++u)
    {
        oCGameObject* pObject = vpObjects[u];
        if (!oLives.IsAlive(u) || !oPlaces.IsAlive(u) || !oEntries.IsAlive(u))
            continue;
        if (m_pScene)
        {
            // Not finished there: a call out ended the scene or the object,
            // or finished its leaving itself; or one ended this level.
            if (!m_pScene->RemoveObject(pObject) || !oAlive.IsAlive())
            {
                if (!oAlive.IsAlive())
                    return;
                if (!oLives.IsAlive(u) || !oEntries.IsAlive(u))
                    continue;
                // Its stop or unregistration took this level out of the
                // scene and registered it again, which took the object back
                // in (and started it): it is left as those calls left it.
                if (m_pScene && pObject->GetScene() == m_pScene)
                    continue;
            }
        }
        // The object is alive and still ours: where it stands now.
        std::uint32_t uIndex = 0;
        if (!m_vpObjects.Find(pObject, &uIndex))
            continue;
        pObject->LeaveLevelPlace();
        pObject->SetLevel(nullptr);
        pObject->SetOwner(nullptr);
        m_vpObjects.RemoveAt(uIndex);
    }
    if (a_bNotify)
        Notify(oELevelEvent::ObjectRemoved);
}

void oCGameLevel::DestroyTransientObjects()
{
    // The transient objects as they stand, last to first, each guarded: a
    // removal's stops and listeners may destroy objects (one not reached is
    // passed over), add some (they wait), take one back (it stays) or
    // destroy this level (the walk ends).
    oCTVector<oCGameObject*> vpTransient;
    for (std::uint32_t i = m_vpObjects.Count(); i-- > 0;)
        if (m_vpObjects[i]->IsTransient())
            vpTransient.Add(m_vpObjects[i]);
    if (vpTransient.IsEmpty())
        return;
    const oCLifeGuard oAlive(m_oLife);
    oCLifeGuardArray oObjects(vpTransient.Count());
    for (std::uint32_t u = 0; u < vpTransient.Count(); ++u)
        oObjects.Guard(u, vpTransient[u]->GetObjectLife());
    for (std::uint32_t u = 0; u < vpTransient.Count(); ++u)
    {
        oCGameObject* pObject = vpTransient[u];
        if (!oObjects.IsAlive(u) || pObject->GetLevel() != this)
            continue;
        RemoveObject(pObject);
        if (!oAlive.IsAlive())
        {
            // The level went with its graph; the object it let go is still ours.
            if (oObjects.IsAlive(u) && !pObject->GetLevel())
                oDestroySerializable(pObject);
            return;
        }
        if (!oObjects.IsAlive(u) || pObject->GetLevel())
            continue;
        if (m_pGraph)
            m_pGraph->RemoveNodeOf(pObject);
        oDestroySerializable(pObject);
    }
}

void oCGameLevel::DestroyObjects()
{
    m_pScene = nullptr;
    // The graph's nodes point at the objects: emptied first.
    if (m_pGraph)
        m_pGraph->Clear();
    oCTVector<oCGameObject*> vpObjects(std::move(m_vpObjects));
    m_vpObjects.Clear();
    // A read that failed leaves the slots of objects it never joined empty
    // (OnLoaded, which drops them, runs only after a read that succeeds).
    for (std::uint32_t i = vpObjects.Count(); i-- > 0;)
        if (!vpObjects[i])
            vpObjects.RemoveAt(i);
    // Pointers held elsewhere let go while every object is whole: their
    // owners may still read what an object owns. The objects are this
    // call's own now, so they go even when a holder's owner ended the level.
    const oCLifeGuard oAlive(m_oLife);
    oCGameObject::ReleaseGoPtrHolders(vpObjects);
    for (oCGameObject* pObject : vpObjects)
        oDestroySerializable(pObject);
    if (!oAlive.IsAlive())
        return;
    oCTVector<oISerializable*> vpOwned(std::move(m_vpOwnedObjects));
    m_vpOwnedObjects.Clear();
    for (oISerializable* pObject : vpOwned)
        oDestroySerializable(pObject);
    Notify(oELevelEvent::ObjectsDestroyed);
}

void oCGameLevel::SetOwner(oIEngineGame* a_pOwner)
{
    m_pOwner = a_pOwner;
    for (oCGameObject* pObject : m_vpObjects)
        pObject->SetOwner(a_pOwner);
}

void oCGameLevel::SetLoaded(bool a_bLoaded)
{
    m_bLoaded = a_bLoaded;
    // The list's walk survives listeners that add, remove or destroy
    // listeners, or destroy this level (the walk then stops at once).
    // Nothing of the level follows the walk (false: a listener destroyed it).
    (void)m_lLoadedListeners.ForEach(
        [this, a_bLoaded](const oSLoadedListener& a_rListener)
        {
            if (a_rListener.m_pfnNotify != nullptr)
                a_rListener.m_pfnNotify(a_rListener.m_pUser, this, a_bLoaded);
        });
}

void oCGameLevel::AddOwnedObject(oISerializable* a_pObject)
{
    if (a_pObject)
        m_vpOwnedObjects.Add(a_pObject);
}

bool oCGameLevel::RemoveOwnedObject(oISerializable* a_pObject)
{
    return m_vpOwnedObjects.Remove(a_pObject);
}

oISerializable* oCGameLevel::FindOwnedObjectOfClass(oIMetaClass* a_pClass) const
{
    for (oISerializable* pObject : m_vpOwnedObjects)
    {
        oIMetaClass* pObjectClass = pObject->GetMetaClass();
        if (pObjectClass == a_pClass || oIsBaseMetaClassOf(pObjectClass, a_pClass))
            return pObject;
    }
    return nullptr;
}

void oCGameLevel::GetStreamPath(oCString& a_rsOut) const
{
    a_rsOut.Reset();
    if (!m_pScene)
        return;
    if (const oSLoadedLevel* pRecord = m_pScene->GetLevelManager().FindRecordOfLevel(this))
        a_rsOut = pRecord->m_oKey.GetPath();
}

void oCGameLevel::AppendLevelName(const oCString& a_rsPath, oCString& a_rsOut)
{
    constexpr std::uint32_t uSuffix = 9; // ".level.ot"
    if (a_rsPath.Length() <= uSuffix)
        return;
    a_rsOut.Append(oSStringRef(a_rsPath.GetText(), a_rsPath.Length() - uSuffix, false, true));
}

void oCGameLevel::AppendLevelName(oCString& a_rsOut) const
{
    oCString sPath;
    GetStreamPath(sPath);
    AppendLevelName(sPath, a_rsOut);
}

bool oCGameLevel::IsNameTaken(const oCString& a_rsName, const oCGameObject* a_pExcept) const
{
    for (oCGameObject* pObject : m_vpObjects)
        if (pObject != a_pExcept && pObject->GetName().Equals(a_rsName))
            return true;
    return false;
}

namespace
{
// Adds one to a run of decimal digits in place; a carry out of the first
// digit puts a "1" in front (so the width grows only then).
void oLevelIncrementDigits(std::string& a_rsDigits)
{
    for (std::size_t i = a_rsDigits.size(); i-- > 0;)
    {
        if (a_rsDigits[i] != '9')
        {
            ++a_rsDigits[i];
            return;
        }
        a_rsDigits[i] = '0';
    }
    a_rsDigits.insert(a_rsDigits.begin(), '1');
}
} // namespace

bool oCGameLevel::RenameObject(oCGameObject* a_pObject, const oCString& a_rsName, bool a_bMakeUnique)
{
    if (!a_pObject)
        return false;
    if (a_pObject->GetName().Equals(a_rsName))
        return true;
    if (!IsNameTaken(a_rsName, nullptr))
    {
        a_pObject->SetName(a_rsName);
        Notify(oELevelEvent::ObjectRenamed);
        return true;
    }
    if (!a_bMakeUnique)
        return false;
    const std::string sName(a_rsName.GetText(), a_rsName.Length());
    std::size_t uDigitsAt = sName.size();
    while (uDigitsAt > 0 && sName[uDigitsAt - 1] >= '0' && sName[uDigitsAt - 1] <= '9')
        --uDigitsAt;
    const std::string sBase = sName.substr(0, uDigitsAt);
    // Kept as text: a stored name may hold more digits than any integer.
    std::string sNumber = uDigitsAt < sName.size() ? sName.substr(uDigitsAt) : std::string("0");
    const bool bNoDigits = uDigitsAt == sName.size();
    const char* pSeparator = bNoDigits && !sBase.empty() && sBase.back() != '_' ? "_" : "";
    std::string sCandidate;
    // Each candidate is new, so at most one more than the object count.
    for (std::uint32_t uTry = 0; uTry <= m_vpObjects.Count(); ++uTry)
    {
        oLevelIncrementDigits(sNumber);
        sCandidate = sBase + pSeparator + sNumber;
        if (!IsNameTaken(oCString(oSStringRef(sCandidate)), nullptr))
            break;
    }
    a_pObject->SetName(oCString(oSStringRef(sCandidate)));
    Notify(oELevelEvent::ObjectRenamed);
    return true;
}

void oCGameLevel::Notify(oELevelEvent a_eEvent)
{
    // Each notice is the last thing its callers here do: nothing of the level
    // follows the walk (false: a listener destroyed it).
    (void)m_lListeners.ForEach([this, a_eEvent](const oSListener& a_rListener)
                         { a_rListener.m_pfnNotify(a_rListener.m_pUser, this, a_eEvent); });
}
