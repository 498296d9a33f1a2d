#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <utility>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfxParam, oCScheduledVfxParam::ClassId, oCNullClass,
                            oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfxPool, oCScheduledVfxPool::ClassId, oCNullClass,
                            oEMetaRoute::Virtual)

struct oCScheduledVfxPool::oSCallOut
{
    // a_rAlive stands on the pool: the count is given back only while it lives.
    oSCallOut(oCScheduledVfxPool& a_rPool, const oCLifeGuard& a_rAlive) : m_rPool(a_rPool), m_rAlive(a_rAlive)
    {
        ++m_rPool.m_uCallDepth;
    }
    oSCallOut(const oSCallOut&) = delete;
    oSCallOut& operator=(const oSCallOut&) = delete;
    ~oSCallOut()
    {
        if (m_rAlive.IsAlive())
            --m_rPool.m_uCallDepth;
    }

    oCScheduledVfxPool& m_rPool;
    const oCLifeGuard& m_rAlive;
};

oCScheduledVfxPool::~oCScheduledVfxPool()
{
    // Now, even inside a call out of its own: nothing it owns outlives it.
    // What the end callbacks spawn meanwhile goes too.
    while (!m_vEntries.empty())
        if (!ClearNow())
            return;
}

void oCScheduledVfxPool::Init(const oIScheduledVfxSettings* a_pSettings, oCBasic3dGraphNode* a_pParent,
                              oCGameObject* a_pOwner, oCSceneGraph* a_pGraph)
{
    Bind(a_pOwner, a_pParent, a_pGraph);
    SetSettings(a_pSettings);
}

void oCScheduledVfxPool::StopAll(bool a_bImmediate)
{
    Stop(true, 0, a_bImmediate);
}

void oCScheduledVfxPool::StopAllWithTag(std::uintptr_t a_uTag, bool a_bImmediate)
{
    Stop(false, a_uTag, a_bImmediate);
}

template <class F>
bool oCScheduledVfxPool::WalkCopies(F&& a_fnVisit)
{
    // The copies of now, each by its play: one spawned again meanwhile is
    // another play and is passed over; a handler cannot free a copy without
    // destroying the pool (a Clear waits for the end of the call out).
    const std::vector<oCScheduledVfx*> vpCopies = Copies();
    const oCLifeGuard oAlive(m_oLife);
    const oSCallOut oCall(*this, oAlive);
    return oWalkLifeGuarded(
        vpCopies.data(), std::uint32_t(vpCopies.size()), m_oLife,
        [](oCScheduledVfx& a_rCopy) -> const oCLifeAnchor& { return a_rCopy.GetPlayLife(); }, a_fnVisit);
}

void oCScheduledVfxPool::Stop(bool a_bAll, std::uintptr_t a_uTag, bool a_bImmediate)
{
    if (!WalkCopies([&](oCScheduledVfx& a_rCopy) {
            // A copy that went stops nothing more of it; the walk goes on
            // while the pool lives.
            if (a_bAll || a_rCopy.GetTag() == a_uTag)
                (void)a_rCopy.Stop(a_bImmediate);
        }))
        return;
    if (m_uCallDepth == 0 && m_bClearDeferred)
        Clear();
}

void oCScheduledVfxPool::DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags)
{
    if (!WalkCopies([&](oCScheduledVfx& a_rCopy) { a_rCopy.DebugDraw(a_rDrawer, a_uFlags); }))
        return;
    if (m_uCallDepth == 0 && m_bClearDeferred)
        Clear();
}

std::vector<oCScheduledVfx*> oCScheduledVfxPool::Copies() const
{
    std::vector<oCScheduledVfx*> vpCopies;
    vpCopies.reserve(m_vEntries.size());
    for (const oSEntry& r : m_vEntries)
        vpCopies.push_back(r.m_pInstance);
    return vpCopies;
}

void oCScheduledVfxPool::Reset()
{
    oCLifeGuard oAlive(m_oLife);
    Clear();
    if (!oAlive.IsAlive())
        return;
    Init(nullptr, nullptr, nullptr, nullptr);
    m_pSchedule = nullptr;
}

void oCScheduledVfxPool::Bind(oCGameObject* a_pOwner, oCBasic3dGraphNode* a_pParent, oCSceneGraph* a_pGraph)
{
    m_pOwner = a_pOwner;
    m_oParent.Set(a_pParent);
    m_pGraph = a_pGraph;
}

oCScheduledVfx* oCScheduledVfxPool::Spawn(const oCScheduledVfxParam& a_rSpawn)
{
    std::size_t uEntry = m_vEntries.size();
    for (std::size_t u = 0; u < m_vEntries.size(); ++u)
    {
        const oCScheduledVfx& r = *m_vEntries[u].m_pInstance;
        if (!r.IsPlaying() && !r.HasLiveRuntime() && !r.IsActive())
        {
            uEntry = u;
            break;
        }
    }
    const bool bMade = uEntry == m_vEntries.size();
    if (bMade)
        m_vEntries.push_back(oSEntry{oCTGraphNodeRef<oCBasic3dGraphNode>(), new oCScheduledVfx(m_pOwner)});
    oSEntry& rEntry = m_vEntries[uEntry];
    if (!rEntry.m_oNode.Get())
    {
        // New, or its node went with the parent: a node of its own again.
        auto* pNode = new oCBasic3dGraphNode();
        if (oCBasic3dGraphNode* pParent = m_oParent.Get())
            if (!pParent->AddChild(pNode))
                return nullptr;
        rEntry.m_oNode.Set(pNode);
    }
    oCScheduledVfx& rInstance = *rEntry.m_pInstance;
    oCBasic3dGraphNode& rNode = *rEntry.m_oNode.Get();
    // A reused instance keeps nothing of its former player.
    rInstance.SetInstanceOwner(nullptr);
    rInstance.SetTag(0);
    rInstance.NoteSpawn();
    rInstance.SetOwner(a_rSpawn.m_pAttachment ? a_rSpawn.m_pAttachment : m_pOwner);
    rNode.m_v3Translation = a_rSpawn.m_v3Position;
    rNode.m_qRotation = a_rSpawn.m_qRotation;
    rNode.m_v3Scale = a_rSpawn.m_v3Scale;
    rNode.MarkDirty();
    {
        // From here on the instance's runtimes, blocs and handlers run. While
        // the pool lives, so does the instance: a Clear waits for the end.
        const oCLifeGuard oAlive(m_oLife);
        const oSCallOut oCall(*this, oAlive);
        rInstance.SetSettings(m_pSettings);
        if (!rInstance.SyncPool() || !oAlive.IsAlive())
            return nullptr;
        if (rInstance.GetNode() != &rNode && !rInstance.Attach(&rNode))
            return nullptr;
        if (!oAlive.IsAlive())
            return nullptr;
        if (!rInstance.SetTargetPosition(a_rSpawn.m_v3Target) || !oAlive.IsAlive())
            return nullptr;
        rInstance.SetLoopMode(a_rSpawn.m_iStartMode);
        if (bMade && m_pSchedule)
            rInstance.ApplyScheduleSettings(m_pSchedule, a_rSpawn.m_iStartMode);
        if (!oAlive.IsAlive())
            return nullptr;
        rInstance.GetEffects().SetTarget(a_rSpawn.m_v3Target);
        if (!rInstance.Play(m_pGraph) || !oAlive.IsAlive())
            return nullptr;
        if (rInstance.GetScheduleSettings())
            rInstance.Play();
        if (!oAlive.IsAlive())
            return nullptr;
    }
    if (m_uCallDepth == 0 && m_bClearDeferred)
    {
        Clear();
        return nullptr;
    }
    return &rInstance;
}

void oCScheduledVfxPool::Clear()
{
    if (m_uCallDepth > 0)
    {
        m_bClearDeferred = true;
        return;
    }
    // A Clear asked for by the end callbacks clears what they spawned.
    do
    {
        m_bClearDeferred = false;
        if (!ClearNow())
            return;
    } while (m_bClearDeferred);
}

bool oCScheduledVfxPool::ClearNow()
{
    // Taken out first: what the end callbacks spawn is new and stays, and
    // the instances being freed are out of any handler's reach.
    std::vector<oSEntry> vGoing;
    vGoing.swap(m_vEntries);
    const oCLifeGuard oAlive(m_oLife);
    const oSCallOut oCall(*this, oAlive);
    // Stopped first, all of them: an end callback may ask about the others.
    // One that a runtime destroyed meanwhile is not freed again.
    for (oSEntry& r : vGoing)
        if (!r.m_pInstance->Stop(true))
            r.m_pInstance = nullptr;
    Free(vGoing);
    return oAlive.IsAlive();
}

void oCScheduledVfxPool::Free(std::vector<oSEntry>& a_rvEntries)
{
    for (oSEntry& r : a_rvEntries)
    {
        // One that a runtime destroyed meanwhile is not freed again.
        if (r.m_pInstance && r.m_pInstance->Detach())
            delete r.m_pInstance;
        // Gone already when a handler deleted the parent.
        if (oCBasic3dGraphNode* pNode = r.m_oNode.Get())
        {
            (void)pNode->RemoveFromParent(); // a teardown goes on
            delete pNode;
        }
    }
    a_rvEntries.clear();
}
