#include "Engine/Render/Module/oCGpuTimer.h"

#include "Engine/Render/Module/oIRenderModule.h"

#include "Kernel/Memory/oCLifeGuardArray.h"

#include <vector>

namespace
{
// A subtree in pre-order as it stood when a walk began: for each timer the
// position of its parent (the top's is its own) and the end of its own
// subtree.
struct oSGpuSubtree
{
    std::vector<oCGpuTimer*> m_vpTimers;
    std::vector<uint32_t> m_vuParent;
    std::vector<uint32_t> m_vuEnd;

    explicit oSGpuSubtree(oCGpuTimer* a_pTop) { Collect(a_pTop, 0); }
    void Collect(oCGpuTimer* a_pTimer, uint32_t a_uParent)
    {
        const uint32_t uAt = uint32_t(m_vpTimers.size());
        m_vpTimers.push_back(a_pTimer);
        m_vuParent.push_back(a_uParent);
        m_vuEnd.push_back(0);
        for (oCGpuTimer* pChild : a_pTimer->GetChildren())
            Collect(pChild, uAt);
        m_vuEnd[uAt] = uint32_t(m_vpTimers.size());
    }
    uint32_t Count() const { return uint32_t(m_vpTimers.size()); }
    // Guards the top on its life (a_rTopLife) and every other timer on its
    // place under its parent.
    void Guard(oCLifeGuardArray& a_rEntries, const oCLifeAnchor& a_rTopLife) const
    {
        a_rEntries.Guard(0, a_rTopLife);
        for (uint32_t u = 1; u < Count(); ++u)
            a_rEntries.Guard(u, m_vpTimers[u]->GetPlace());
    }
    // Whether a_uAt still stands where it stood: neither it nor a timer
    // above it up to the top was destroyed or unlinked since.
    bool StillThere(const oCLifeGuardArray& a_rEntries, uint32_t a_uAt) const
    {
        for (uint32_t u = a_uAt;; u = m_vuParent[u])
        {
            if (!a_rEntries.IsAlive(u))
                return false;
            if (u == 0)
                return true;
        }
    }
};
} // namespace

oCGpuTimer::~oCGpuTimer()
{
    if (m_pParent != nullptr)
        m_pParent->RemoveChild(this);
    while (!m_oChildren.IsEmpty())
        RemoveChild(m_oChildren.GetFirst());
}

oCGpuTimer& oCGpuTimer::GetRoot()
{
    static oCGpuTimer s_oRoot(oCString("Root"));
    return s_oRoot;
}

void oCGpuTimer::AddChild(oCGpuTimer* a_pChild)
{
    a_pChild->m_pParent = this;
    oPushListNodeBack(m_oChildren, a_pChild);
}

void oCGpuTimer::RemoveChild(oCGpuTimer* a_pChild)
{
    oRemoveHierarchyChild(this, a_pChild);
    a_pChild->m_oPlace.Invalidate();
}

void oCGpuTimer::GetFullName(oCString& a_rsOut) const
{
    if (m_pParent != nullptr)
    {
        m_pParent->GetFullName(a_rsOut);
        a_rsOut.AppendCStr(" > ");
    }
    a_rsOut.Append(m_sName);
}

float oCGpuTimer::GetTime()
{
    // Each timer is resolved top down (a timer with a time of its own is
    // not gone into), then the sums are made bottom up from what was read,
    // child by child in order: a timer that went after its time was read
    // stays summed.
    const oSGpuSubtree oTree(this);
    oCLifeGuardArray oEntries(oTree.Count());
    oTree.Guard(oEntries, m_oLife);
    std::vector<float> vfTime(oTree.Count(), 0.0f);
    std::vector<bool> vbSummed(oTree.Count(), false);
    for (uint32_t u = 0; u < oTree.Count();)
    {
        if (!oTree.StillThere(oEntries, u))
        {
            u = oTree.m_vuEnd[u];
            continue;
        }
        oCGpuTimer* pTimer = oTree.m_vpTimers[u];
        pTimer->Resolve();
        if (!oTree.StillThere(oEntries, u))
        {
            u = oTree.m_vuEnd[u];
            continue;
        }
        if (pTimer->m_dElapsed != 0.0)
        {
            vfTime[u] = float(pTimer->m_dElapsed);
            u = oTree.m_vuEnd[u];
            continue;
        }
        vbSummed[u] = true;
        ++u;
    }
    for (uint32_t u = oTree.Count(); u-- > 0;)
        if (vbSummed[u])
            for (uint32_t uChild = u + 1; uChild < oTree.m_vuEnd[u]; uChild = oTree.m_vuEnd[uChild])
                vfTime[u] += vfTime[uChild];
    return vfTime[0];
}

float oCGpuTimer::GetElapsedMs()
{
    Resolve();
    return float(m_dElapsed);
}

void oCGpuTimer::Start()
{
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->BeginGpuTimer(this);
}

void oCGpuTimer::Stop()
{
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->EndGpuTimer(this);
}

void oCGpuTimer::Resolve()
{
    if (!m_bResolved)
        if (oIRenderModule* pModule = oIRenderModule::GetInstance())
            pModule->ResolveGpuTimer(this);
}

void oCGpuTimer::ResetTree()
{
    const oSGpuSubtree oTree(this);
    oCLifeGuardArray oEntries(oTree.Count());
    oTree.Guard(oEntries, m_oLife);
    for (uint32_t u = 0; u < oTree.Count();)
    {
        if (!oTree.StillThere(oEntries, u))
        {
            u = oTree.m_vuEnd[u];
            continue;
        }
        oCGpuTimer* pTimer = oTree.m_vpTimers[u];
        if (pTimer->m_uStartQuery != 0 || pTimer->m_uEndQuery != 0)
            if (oIRenderModule* pModule = oIRenderModule::GetInstance())
            {
                pModule->ReleaseGpuTimer(pTimer);
                if (!oTree.StillThere(oEntries, u))
                {
                    u = oTree.m_vuEnd[u];
                    continue;
                }
            }
        pTimer->m_uStartTimestamp = 0;
        pTimer->m_uEndTimestamp = 0;
        pTimer->m_uStartQuery = 0;
        pTimer->m_uEndQuery = 0;
        pTimer->m_dElapsed = 0.0;
        ++u;
    }
}

void oCGpuTimer::AppendPath(oCString& a_rsOut) const
{
    GetFullName(a_rsOut);
}

double oCGpuTimer::GetAverageMicroseconds() const
{
    // The last times read, without waiting for pending queries.
    double dSum = m_dElapsed;
    if (dSum == 0.0)
        for (oCGpuTimer* pChild : m_oChildren)
            dSum += pChild->GetAverageMicroseconds() / 1000.0;
    return dSum * 1000.0;
}
