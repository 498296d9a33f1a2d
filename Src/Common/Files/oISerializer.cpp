#include "Kernel/Serialize/oISerializer.h"

#include "Common/Files/oCClassInfoLoaderHarvester.h"
#include "Common/Files/oCDependencyParser.h"
#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <atomic>
#include <vector>

bool oISerializer::RunDependencyPass(oISerializable* a_pRoot)
{
    m_pRoot = a_pRoot;
    oCDependencyParser oParser(*this, a_pRoot);
    return oParser.Run();
}

void oISerializer::AddClassChain(oIMetaClass* a_pClass)
{
    for (oIMetaClass* pClass = a_pClass; pClass && pClass != oMetaClassNotCreated(); pClass = pClass->GetBase())
    {
        if (FindClassEntry(pClass->GetId()))
            return;
        m_vClassTable.Add(oSClassInfo(pClass));
    }
}

void oISerializer::ResetEntryCaches()
{
    m_vpCheckedClasses.Clear();
    m_vpEntryClasses.Clear();
    const uint32_t uCount = m_vClassTable.Count();
    if (uCount == 0)
        return;
    m_vpCheckedClasses.InsertFill(0, nullptr, uCount);
    m_vpEntryClasses.InsertFill(0, oMetaClassNotCreated(), uCount);
}

oIMetaClass* oISerializer::FindEntryClass(uint32_t a_uEntry)
{
    if (a_uEntry >= m_vClassTable.Count())
        return nullptr;
    if (a_uEntry >= m_vpEntryClasses.Count())
        return oFindMetaClassById(m_vClassTable[a_uEntry].m_uId);
    if (m_vpEntryClasses[a_uEntry] == oMetaClassNotCreated())
        m_vpEntryClasses[a_uEntry] = oFindMetaClassById(m_vClassTable[a_uEntry].m_uId);
    return m_vpEntryClasses[a_uEntry];
}

bool oISerializer::CheckClassAgainstEntry(oISerializable* a_pObject, uint32_t a_uEntry)
{
    if (a_uEntry >= m_vClassTable.Count())
        return false;
    oIMetaClass* pClass = a_pObject->GetMetaClass();
    const bool bCacheable = a_uEntry < m_vpCheckedClasses.Count();
    if (bCacheable && pClass && m_vpCheckedClasses[a_uEntry] == pClass)
        return true;
    oCClassInfoLoaderHarvester oHarvester(*this, a_pObject, m_vClassTable[a_uEntry].m_uId);
    if (!oHarvestClassChain(a_pObject, oHarvester))
        return false;
    if (bCacheable && !oHarvester.UsedHook())
        m_vpCheckedClasses[a_uEntry] = pClass;
    return true;
}

bool oISerializer::RunPostLoad()
{
    // Each object is listed once (NotePostLoad), so every object gets the
    // hook once per load, those of the object table included. Every object
    // is guarded before the root's hook runs: that one may destroy listed
    // objects too. What the read destroyed is left out: its guard, stood
    // when it was listed, died with it.
    std::vector<oISerializable*> vpObjects;
    vpObjects.reserve(size_t(m_vpPostLoad.Count()) + 1);
    if (m_pRoot && IsRootAlive() && m_pRoot->NeedsPostLoad())
        vpObjects.push_back(m_pRoot);
    for (uint32_t i = 0; i < m_vpPostLoad.Count(); ++i)
        if (m_oLives.m_oPostLoad.IsAlive(i))
            vpObjects.push_back(m_vpPostLoad[i]);
    return oWalkLifeGuarded(
        vpObjects.data(), uint32_t(vpObjects.size()), m_oLife,
        [](oISerializable& a_rObject) -> const oCLifeAnchor& { return a_rObject.m_oLoadMarks.m_oLife; },
        [this](oISerializable& a_rObject) -> bool
        {
            // A hook that destroyed the root ends the pass (the load fails);
            // one that destroyed the serializer is seen by the walk.
            const oCLifeGuard oSelf(m_oLife);
            a_rObject.OnPostLoad(*this);
            return !oSelf.IsAlive() || IsRootAlive();
        });
}

void oISerializer::BeginLoad(oISerializable* a_pRoot)
{
    m_pRoot = a_pRoot;
    m_oLives.m_oRoot.reset();
    if (a_pRoot)
        m_oLives.m_oRoot.emplace(LoadLife(*a_pRoot));
}

const oCLifeAnchor& oISerializer::LoadLife(const oISerializable& a_rObject)
{
    return a_rObject.m_oLoadMarks.m_oLife;
}

void oISerializer::DestroyAdoptedObjects()
{
    // A destructor may adopt nothing, but take the list first all the same.
    // One may destroy objects adopted later (an owner taking its part with
    // it) or build another in one's storage: each is guarded before the
    // first goes, and only those still standing are destroyed (an object
    // adopted twice once).
    oCTVector<oISerializable*> vpAdopted(std::move(m_vpAdopted));
    oCLifeGuardArray oAlive(vpAdopted.Count());
    for (uint32_t i = 0; i < vpAdopted.Count(); ++i)
        oAlive.Guard(i, LoadLife(*vpAdopted[i]));
    for (uint32_t i = 0; i < vpAdopted.Count(); ++i)
        if (oAlive.IsAlive(i))
            oDestroySerializable(vpAdopted[i]);
}

void oISerializer::EndLoad()
{
    DestroyAdoptedObjects();
    m_vpObjects.Clear();
    m_vuOwners.Clear();
    m_vHandOuts.Clear();
    m_uReadingTop = NoTableObject;
    m_vpPostLoad.Clear();
    m_oLives.Clear();
    m_uPostLoadStamp = 0;
    while (m_uClassVersionDepth != 0)
        PopClassVersionLevel();
}

void oISerializer::FailLoad()
{
    // A taken object goes with its owner: the caller's root, or an object
    // destroyed here (directly or through its own owner). One a Serialize
    // body or a hook destroyed is gone already.
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
        if ((i >= m_vuOwners.Count() || m_vuOwners[i] == NotOwned) && IsTableObjectAlive(i))
            oDestroySerializable(m_vpObjects[i]);
    EndLoad();
}

bool oISerializer::FinishLoad()
{
    // The objects reachable from the root through handed-out references
    // stay with the root's graph; the rest would be lost: destroy those
    // nobody took.
    const uint32_t uCount = m_vpObjects.Count();
    std::vector<uint8_t> vbReached(uCount, 0);
    std::vector<uint32_t> vuPending;
    for (uint32_t i = 0; i < m_vHandOuts.Count(); ++i)
        if (m_vHandOuts[i].m_uHolder == NoTableObject && !vbReached[m_vHandOuts[i].m_uTarget])
        {
            vbReached[m_vHandOuts[i].m_uTarget] = 1;
            vuPending.push_back(m_vHandOuts[i].m_uTarget);
        }
    if (!vuPending.empty())
    {
        // The targets of each holder, in one flat array: holder h's run
        // from vuFirst[h] to vuFirst[h + 1] (counted, summed, then filled).
        std::vector<uint32_t> vuFirst(size_t(uCount) + 1, 0);
        for (uint32_t i = 0; i < m_vHandOuts.Count(); ++i)
            if (m_vHandOuts[i].m_uHolder < uCount)
                ++vuFirst[m_vHandOuts[i].m_uHolder + 1];
        for (uint32_t i = 0; i < uCount; ++i)
            vuFirst[i + 1] += vuFirst[i];
        std::vector<uint32_t> vuTargets(vuFirst[uCount]);
        std::vector<uint32_t> vuFill(vuFirst.begin(), vuFirst.end() - 1);
        for (uint32_t i = 0; i < m_vHandOuts.Count(); ++i)
            if (m_vHandOuts[i].m_uHolder < uCount)
                vuTargets[vuFill[m_vHandOuts[i].m_uHolder]++] = m_vHandOuts[i].m_uTarget;
        while (!vuPending.empty())
        {
            const uint32_t uHolder = vuPending.back();
            vuPending.pop_back();
            for (uint32_t k = vuFirst[uHolder]; k < vuFirst[uHolder + 1]; ++k)
                if (const uint32_t uTarget = vuTargets[k]; !vbReached[uTarget])
                {
                    vbReached[uTarget] = 1;
                    vuPending.push_back(uTarget);
                }
        }
    }
    // An object the root reaches must not go with an owner that is about to
    // be destroyed (an owner nobody took that the root does not reach): the
    // root would keep a dangling reference. Such a file fails the load.
    // 0 unknown, 1 goes, 2 stays; owner chains have no cycles (TakeReference).
    std::vector<uint8_t> vuFate(uCount, 0);
    std::vector<uint32_t> vuChain;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        uint32_t j = i;
        while (j < uCount && vuFate[j] == 0)
        {
            const uint32_t uOwner = j < m_vuOwners.Count() ? m_vuOwners[j] : NotOwned;
            if (uOwner == NotOwned)
            {
                vuFate[j] = vbReached[j] ? 2 : 1;
                break;
            }
            vuChain.push_back(j);
            j = uOwner;
        }
        // Past the end of the table: the owner is the root, which stays.
        const uint8_t uFate = j < uCount ? vuFate[j] : 2;
        for (uint32_t k : vuChain)
            vuFate[k] = uFate;
        vuChain.clear();
    }
    for (uint32_t i = 0; i < uCount; ++i)
        if (vbReached[i] && vuFate[i] == 1)
        {
            FailLoad();
            return false;
        }
    for (uint32_t i = 0; i < uCount; ++i)
        if (!vbReached[i] && (i >= m_vuOwners.Count() || m_vuOwners[i] == NotOwned) && IsTableObjectAlive(i))
            oDestroySerializable(m_vpObjects[i]);
    EndLoad();
    return true;
}

namespace
{
// Stamps of the loads that list objects for OnPostLoad, in the order they
// start listing (0 is no stamp).
std::atomic<uint32_t> s_uPostLoadStamps{0};
} // namespace

void oISerializer::NotePostLoad(oISerializable* a_pObject)
{
    if (!a_pObject || a_pObject == m_pRoot || !a_pObject->NeedsPostLoad() || IsListedForPostLoad(a_pObject))
        return;
    while (m_uPostLoadStamp == 0)
        m_uPostLoadStamp = s_uPostLoadStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    a_pObject->m_oLoadMarks.m_uPostLoadStamp = m_uPostLoadStamp;
    m_vpPostLoad.Add(a_pObject);
    m_oLives.m_oPostLoad.Add(a_pObject->m_oLoadMarks.m_oLife);
}

bool oISerializer::IsListedForPostLoad(const oISerializable* a_pObject) const
{
    if (!a_pObject || m_uPostLoadStamp == 0)
        return false;
    const uint32_t uStamp = a_pObject->m_oLoadMarks.m_uPostLoadStamp;
    if (uStamp == m_uPostLoadStamp)
        return true;
    // Stamps older than this load's are marks of finished loads.
    if (uStamp == 0 || int32_t(uStamp - m_uPostLoadStamp) < 0)
        return false;
    return ScanPostLoadList(a_pObject);
}

bool oISerializer::TakeReference(oISerializable* a_pObject)
{
    if (IsWriting() || !a_pObject)
        return true;
    const uint32_t uTarget = FindTableEntry(a_pObject);
    if (uTarget == NoTableObject)
        return false;
    if (m_vuOwners[uTarget] != NotOwned)
        return false;
    // The chain of owners above the taker ends at the root or at an
    // object nobody took; the target must not be on it.
    for (uint32_t uHolder = m_uReadingTop; uHolder != NoTableObject && uHolder != NotOwned;
         uHolder = m_vuOwners[uHolder])
        if (uHolder == uTarget)
            return false;
    m_vuOwners[uTarget] = m_uReadingTop;
    m_vHandOuts.Add({m_uReadingTop, uTarget});
    return true;
}

uint32_t oISerializer::FindTableEntry(const oISerializable* a_pObject) const
{
    const uint32_t uEntry = a_pObject->m_oLoadMarks.m_uTableEntry;
    return uEntry < m_vpObjects.Count() && m_vpObjects[uEntry] == a_pObject && IsTableObjectAlive(uEntry)
               ? uEntry
               : NoTableObject;
}

oISerializable* oISerializer::CreateTableObject(oIMetaClass* a_pClass)
{
    oISerializable* pObject = oCreateSerializable(a_pClass);
    if (!pObject)
        return nullptr;
    pObject->m_oLoadMarks.m_uTableEntry = m_vpObjects.Count();
    m_vpObjects.Add(pObject);
    m_vuOwners.Add(NotOwned);
    m_oLives.m_oObjects.Add(pObject->m_oLoadMarks.m_oLife);
    return pObject;
}

bool oISerializer::ResolveTableReference(uint32_t a_uIndex, oISerializable** a_ppObject)
{
    // An object of the table that a Serialize body or a hook destroyed
    // cannot be handed out: the file's reference to it fails the load.
    if (a_uIndex >= m_vpObjects.Count() || !IsTableObjectAlive(a_uIndex))
        return false;
    *a_ppObject = m_vpObjects[a_uIndex];
    if (m_uReadingTop != a_uIndex)
        m_vHandOuts.Add({m_uReadingTop, a_uIndex});
    return true;
}
