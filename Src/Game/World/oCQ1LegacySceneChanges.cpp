/*
 * Turns queued scene changes into ordered batches and hands them to a sink. The queue calls append
 * under the mutex, and Apply moves a frame's share into the batch under that same lock, then takes
 * the entries one by one. A change that must no longer run is erased from its queue or, once in
 * the batch, struck by nulling its object. The batch index parts entries already taken from those
 * that can still be struck, so the cancel, purge and clear calls look only from that index on.
 */
#include "Game/World/oCQ1LegacySceneChanges.h"

#include <algorithm>
#include <cassert>

// Needed before the first Apply when another thread than the constructing one applies, since Apply
// asserts on it.
void oCQ1LegacySceneChanges::SetMainThread(std::thread::id a_Id)
{
    std::lock_guard oLock(m_oMutex);
    m_MainThread = a_Id;
}

void oCQ1LegacySceneChanges::QueueLoad(oELoadKind a_eKind, void* a_pObject)
{
    // The kind indexes the queue array, so a value outside 0 to 2 is dropped here along with a
    // null object.
    if (!a_pObject || a_eKind < 0 || a_eKind >= LoadKindCount)
        return;
    std::lock_guard oLock(m_oMutex);
    std::vector<void*>& rvQueue = m_avLoads[a_eKind];
    // A repeated load keeps its first position. Only the queue is searched: an object already
    // moved into the batch can be queued again and then loads again in a later Apply.
    if (std::find(rvQueue.begin(), rvQueue.end(), a_pObject) == rvQueue.end())
        rvQueue.push_back(a_pObject);
}

void oCQ1LegacySceneChanges::QueueAddition(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone)
{
    if (!a_pChild)
        return;
    std::lock_guard oLock(m_oMutex);
    // Unlike loads, equal links are not merged: two calls give two OnChildAdded calls. A null
    // parent is kept and reaches the sink as null.
    m_vAdditions.push_back({a_pParent, a_pChild, a_uBone});
}

void oCQ1LegacySceneChanges::QueueRemoval(CSGBranch* a_pParent, CSGLeaf* a_pChild)
{
    if (!a_pChild)
        return;
    std::lock_guard oLock(m_oMutex);
    // The bone is only a filler here, as OnChildRemoved takes none.
    m_vRemovals.push_back({a_pParent, a_pChild, 255});
}

void oCQ1LegacySceneChanges::QueueGeometryRelease(CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    std::lock_guard oLock(m_oMutex);
    if (std::find(m_vReleases.begin(), m_vReleases.end(), a_pGeometry) == m_vReleases.end())
        m_vReleases.push_back(a_pGeometry);
}

bool oCQ1LegacySceneChanges::CancelAddition(CSGBranch* a_pParent, CSGLeaf* a_pChild)
{
    std::lock_guard oLock(m_oMutex);
    // The queue comes before the batch because its entries are newer, and both are walked from the
    // end, so the latest matching addition goes first and one call drops just one.
    for (std::size_t i = m_vAdditions.size(); i-- > 0;)
        if (m_vAdditions[i].m_pParent == a_pParent && m_vAdditions[i].m_pChild == a_pChild)
        {
            m_vAdditions.erase(m_vAdditions.begin() + std::ptrdiff_t(i));
            return true;
        }
    // An addition already moved into the running batch but not handed on yet.
    for (std::size_t i = m_vBatch.size(); i-- > m_uBatchNext;)
    {
        oSBatchEntry& rEntry = m_vBatch[i];
        if (rEntry.m_eStep == oEStep::Addition && rEntry.m_pObject && rEntry.m_oLink.m_pParent == a_pParent &&
            rEntry.m_oLink.m_pChild == a_pChild)
        {
            rEntry.m_pObject = nullptr;
            return true;
        }
    }
    return false;
}

void oCQ1LegacySceneChanges::PurgeNode(const void* a_pNode)
{
    if (!a_pNode)
        return;
    const auto NamesNode = [a_pNode](const oSLink& a_rLink) {
        return static_cast<const void*>(a_rLink.m_pChild) == a_pNode ||
               static_cast<const void*>(a_rLink.m_pParent) == a_pNode;
    };
    std::lock_guard oLock(m_oMutex);
    std::erase_if(m_vAdditions, NamesNode);
    std::erase_if(m_vRemovals, NamesNode);
    // Starts at 1 to leave the geometry queue alone, which PurgeGeometryLoad handles.
    for (int k = AnimatedClone; k < LoadKindCount; ++k)
        std::erase(m_avLoads[k], a_pNode);
    for (std::size_t i = m_uBatchNext; i < m_vBatch.size(); ++i)
    {
        oSBatchEntry& rEntry = m_vBatch[i];
        // Loads carry an empty link, so they are matched by object. Removals and additions are
        // matched by link, because the object holds only the child and the node may be the parent.
        // Releases name geometries and never match.
        const bool bNames = rEntry.m_eStep == oEStep::Load
                                ? rEntry.m_iKind != Geometry && rEntry.m_pObject == a_pNode
                                : (rEntry.m_eStep != oEStep::Release && NamesNode(rEntry.m_oLink));
        if (bNames)
            rEntry.m_pObject = nullptr;
    }
}

void oCQ1LegacySceneChanges::PurgeGeometryLoad(const CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    const void* pGeometry = a_pGeometry;
    std::lock_guard oLock(m_oMutex);
    std::erase(m_avLoads[Geometry], pGeometry);
    for (std::size_t i = m_uBatchNext; i < m_vBatch.size(); ++i)
    {
        oSBatchEntry& rEntry = m_vBatch[i];
        // The step must be tested too: removals, additions and releases carry kind 0 as a filler,
        // which equals Geometry.
        if (rEntry.m_eStep == oEStep::Load && rEntry.m_iKind == Geometry && rEntry.m_pObject == pGeometry)
            rEntry.m_pObject = nullptr;
    }
}

bool oCQ1LegacySceneChanges::HasPending() const
{
    std::lock_guard oLock(m_oMutex);
    bool bLoads = false;
    for (const std::vector<void*>& rvQueue : m_avLoads)
        bLoads = bLoads || !rvQueue.empty();
    // Struck entries count until Apply has passed over them, so this can still be true right after
    // Clear is called from a sink.
    return bLoads || !m_vRemovals.empty() || !m_vAdditions.empty() || !m_vReleases.empty() ||
           m_uBatchNext < m_vBatch.size();
}

std::size_t oCQ1LegacySceneChanges::GetLoadCount(oELoadKind a_eKind) const
{
    if (a_eKind < 0 || a_eKind >= LoadKindCount)
        return 0;
    std::lock_guard oLock(m_oMutex);
    // Loads already moved into the running batch are not counted.
    return m_avLoads[a_eKind].size();
}

std::size_t oCQ1LegacySceneChanges::GetAdditionCount() const
{
    std::lock_guard oLock(m_oMutex);
    return m_vAdditions.size();
}

void oCQ1LegacySceneChanges::Apply(oIQ1LegacySceneChangeSink& a_rSink)
{
    assert(IsMainThread());
    {
        std::lock_guard oLock(m_oMutex);
        // A sink that applies again from inside a change would hand on the
        // running batch twice: the nested call does nothing.
        if (m_bApplying)
            return;
        m_bApplying = true;
        m_vBatch.clear();
        m_uBatchNext = 0;
        bool bLoadsLeft = false;
        for (int k = 0; k < LoadKindCount; ++k)
        {
            std::vector<void*>& rvQueue = m_avLoads[k];
            // With 50 loads of one kind queued, three Apply calls take 20, 20 and 10, the last
            // queued first.
            for (std::size_t n = 0; n < LoadsPerFrame && !rvQueue.empty(); ++n)
            {
                m_vBatch.push_back({oEStep::Load, k, rvQueue.back(), {}});
                rvQueue.pop_back();
            }
            // One kind with loads left is enough to hold back the additions of all: in the case of
            // 50 loads, they wait for the third Apply.
            bLoadsLeft = bLoadsLeft || !rvQueue.empty();
        }
        // Removals precede additions, so a child moved between parents within one frame is
        // unlinked before it is linked again.
        for (const oSLink& rLink : m_vRemovals)
            m_vBatch.push_back({oEStep::Removal, 0, rLink.m_pChild, rLink});
        m_vRemovals.clear();
        // A node is linked only once the models of its sector are resolved.
        if (!bLoadsLeft)
        {
            for (const oSLink& rLink : m_vAdditions)
                m_vBatch.push_back({oEStep::Addition, 0, rLink.m_pChild, rLink});
            m_vAdditions.clear();
        }
        for (CGeometry* pGeometry : m_vReleases)
            m_vBatch.push_back({oEStep::Release, 0, pGeometry, {}});
        m_vReleases.clear();
    }

    // Each entry is read under the lock when its turn comes, so one struck
    // meanwhile is passed over; the guard ends the step when a change's
    // sink destroyed these changes.
    const oCLifeGuard oAlive(m_oLife);
    for (;;)
    {
        oSBatchEntry oEntry;
        {
            std::lock_guard oLock(m_oMutex);
            if (m_uBatchNext >= m_vBatch.size())
                break;
            // Copied and counted as taken in one locked step: from here on no purge can strike
            // this entry, and the sink can run without the lock.
            oEntry = m_vBatch[m_uBatchNext++];
        }
        if (!oEntry.m_pObject)
            continue;
        switch (oEntry.m_eStep)
        {
        case oEStep::Load:
            if (oEntry.m_iKind == Geometry)
                a_rSink.OnGeometryLoaded(static_cast<CGeometry*>(oEntry.m_pObject));
            else if (oEntry.m_iKind == AnimatedClone)
                a_rSink.OnAnimatedCloneLoaded(static_cast<CNode*>(oEntry.m_pObject));
            else
                a_rSink.OnCloneLoaded(static_cast<CNode*>(oEntry.m_pObject));
            break;
        case oEStep::Removal:
            a_rSink.OnChildRemoved(oEntry.m_oLink.m_pParent, oEntry.m_oLink.m_pChild);
            break;
        case oEStep::Addition:
            a_rSink.OnChildAdded(oEntry.m_oLink.m_pParent, oEntry.m_oLink.m_pChild, oEntry.m_oLink.m_uBone);
            break;
        case oEStep::Release:
            a_rSink.OnGeometryReleased(static_cast<CGeometry*>(oEntry.m_pObject));
            break;
        }
        // Must come before the loop locks the mutex again, as that mutex is a member and goes with
        // the object.
        if (!oAlive.IsAlive())
            return;
    }
    std::lock_guard oLock(m_oMutex);
    m_vBatch.clear();
    m_uBatchNext = 0;
    m_bApplying = false;
}

void oCQ1LegacySceneChanges::Clear()
{
    std::lock_guard oLock(m_oMutex);
    for (std::vector<void*>& rvQueue : m_avLoads)
        rvQueue.clear();
    m_vRemovals.clear();
    m_vAdditions.clear();
    m_vReleases.clear();
    // Entries are struck in place instead of erased, so the index of a running Apply stays valid
    // and Apply itself empties the batch at its end.
    for (std::size_t i = m_uBatchNext; i < m_vBatch.size(); ++i)
        m_vBatch[i].m_pObject = nullptr;
}

void oCQ1LegacySceneChanges::ClearCloneLoads()
{
    std::lock_guard oLock(m_oMutex);
    m_avLoads[AnimatedClone].clear();
    m_avLoads[Clone].clear();
    // Removals and additions in the batch stay, so links already due this frame are still handed
    // on.
    for (std::size_t i = m_uBatchNext; i < m_vBatch.size(); ++i)
        if (m_vBatch[i].m_eStep == oEStep::Load && m_vBatch[i].m_iKind != Geometry)
            m_vBatch[i].m_pObject = nullptr;
}
