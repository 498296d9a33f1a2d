#include "Kernel/Time/oCTimer2.h"

#include "Kernel/Time/oCRootTimer.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include <cstring>
#include <vector>

namespace
{
// A subtree in pre-order as it stood when a walk began: for each timer the
// position of its parent (the top's is its own) and the end of its own
// subtree.
struct oSSubtree
{
    std::vector<oCTimer2*> m_vpTimers;
    std::vector<uint32_t> m_vuParent;
    std::vector<uint32_t> m_vuEnd;
};

void Collect(oSSubtree& a_rTree, oCTimer2* a_pTimer, uint32_t a_uParent)
{
    const uint32_t uAt = uint32_t(a_rTree.m_vpTimers.size());
    a_rTree.m_vpTimers.push_back(a_pTimer);
    a_rTree.m_vuParent.push_back(a_uParent);
    a_rTree.m_vuEnd.push_back(0);
    for (oCTimer2* pChild : a_pTimer->GetChildren())
        Collect(a_rTree, pChild, uAt);
    a_rTree.m_vuEnd[uAt] = uint32_t(a_rTree.m_vpTimers.size());
}

// Whether a_uAt still stands where it stood: neither it nor a timer above it
// up to the top was destroyed or unlinked since (each entry is guarded on
// the timer's place under its parent, the top's on what the walk needs of it).
bool StillThere(const oSSubtree& a_rTree, const oCLifeGuardArray& a_rEntries, uint32_t a_uAt)
{
    for (uint32_t u = a_uAt;; u = a_rTree.m_vuParent[u])
    {
        if (!a_rEntries.IsAlive(u))
            return false;
        if (u == 0)
            return true;
    }
}

// Announces a_pTimer and its subtree (pre-order) to a_pRoot's listeners,
// the subtree as it stood when the announce began: a timer a listener
// destroys, unlinks or links again (its own link announces it), or one
// below such a timer, is passed over, and one a listener links waits (its
// link announces it). False once a listener destroyed the root: nothing
// more is announced.
[[nodiscard]] bool Announce(oCRootTimer* a_pRoot, oCTimer2* a_pTimer, bool a_bAdded)
{
    oSSubtree oTree;
    Collect(oTree, a_pTimer, 0);
    oCLifeGuardArray oEntries(uint32_t(oTree.m_vpTimers.size()));
    for (uint32_t u = 0; u < oEntries.Count(); ++u)
        oEntries.Guard(u, oTree.m_vpTimers[u]->GetPlace());
    for (uint32_t u = 0; u < oEntries.Count(); ++u)
    {
        if (!StillThere(oTree, oEntries, u))
            continue;
        oCTimer2* pTimer = oTree.m_vpTimers[u];
        if (!(a_bAdded ? a_pRoot->NotifyAdded(pTimer) : a_pRoot->NotifyRemoved(pTimer)))
            return false;
    }
    return true;
}
} // namespace

oCTimer2::oCTimer2(const oCString& a_sName) : m_sName(a_sName), m_pdFrequency(&oGetCycleFrequencyReference())
{
}

oCTimer2::oCTimer2(const oCString& a_sName, oCTimer2* a_pParent) : oCTimer2(a_sName)
{
    a_pParent->AddChild(this);
}

oCTimer2::~oCTimer2()
{
    if (m_pParent)
        (void)m_pParent->RemoveChild(this); // a teardown goes on
    (void)DetachChildren();                 // a teardown goes on
}

bool oCTimer2::DetachChildren()
{
    // The children are read again after each removal: a listener may link or
    // take out others meanwhile.
    const oCLifeGuard oThis(m_oLife);
    while (!m_oChildren.IsEmpty())
    {
        (void)RemoveChild(m_oChildren.GetFirst()); // its answer is this guard's
        if (!oThis.IsAlive())
            return false;
    }
    return true;
}

void oCTimer2::AddChild(oCTimer2* a_pChild)
{
    oAddHierarchyChild(this, a_pChild);
    if (oCRootTimer* pRoot = GetRoot())
        (void)Announce(pRoot, a_pChild, true); // the last step: nothing follows to skip
}

bool oCTimer2::RemoveChild(oCTimer2* a_pChild)
{
    const oCLifeGuard oThis(m_oLife);
    const oCLifeGuard oChildPlace(a_pChild->m_oPlace);
    if (oCRootTimer* pRoot = GetRoot())
        (void)Announce(pRoot, a_pChild, false); // what went is read from the guards
    if (!oThis.IsAlive())
        return false;
    // A listener that destroyed the child, or took it out (also to link it
    // again), removed it already.
    if (oChildPlace.IsAlive())
    {
        oRemoveHierarchyChild(this, a_pChild);
        a_pChild->m_oPlace.Invalidate();
    }
    return true;
}

oCRootTimer* oCTimer2::GetRoot() const
{
    oCTimer2* pTop = oGetHierarchyRoot(const_cast<oCTimer2*>(this));
    // The flag can be set on any timer; only a root timer has listeners.
    return pTop->IsRoot() ? dynamic_cast<oCRootTimer*>(pTop) : nullptr;
}

void oCTimer2::SetName(const oCString& a_sName)
{
    m_sName = a_sName;
    if (oCRootTimer* pRoot = GetRoot())
        (void)pRoot->NotifyRenamed(this); // the last step: nothing follows to skip
}

oCTimer2* oCTimer2::FindByName(const oSStringRef& a_Name)
{
    if (m_sName.Length() == a_Name.Length() && std::memcmp(m_sName.GetText(), a_Name.GetText(), a_Name.Length()) == 0)
        return this;
    for (oCTimer2* pChild : m_oChildren)
        if (oCTimer2* pFound = pChild->FindByName(a_Name))
            return pFound;
    return nullptr;
}

int oCTimer2::Visit(oFnVisitor a_pfnVisitor, void* a_pContext)
{
    oSSubtree oTree;
    Collect(oTree, this, 0);
    oCLifeGuardArray oEntries(uint32_t(oTree.m_vpTimers.size()));
    oEntries.Guard(0, m_oLife); // the top may leave its parent: its subtree is walked all the same
    for (uint32_t u = 1; u < oEntries.Count(); ++u)
        oEntries.Guard(u, oTree.m_vpTimers[u]->GetPlace());
    for (uint32_t u = 0; u < oEntries.Count();)
    {
        if (!StillThere(oTree, oEntries, u))
        {
            u = oTree.m_vuEnd[u];
            continue;
        }
        const int iResult = a_pfnVisitor(oTree.m_vpTimers[u], a_pContext);
        if (iResult == 1)
            u = oTree.m_vuEnd[u];
        else if (iResult != 0)
            return 2;
        else
            ++u;
    }
    return 0;
}

void oCTimer2::AddSample(uint64_t a_uCycles)
{
    if (m_uSampleLimit >= m_uCount)
    {
        m_uTotal = a_uCycles;
        m_uCount = 1;
        m_uMinimum = a_uCycles;
        m_uMaximum = a_uCycles;
        return;
    }
    m_uTotal += a_uCycles;
    m_uCount += 1;
    if (a_uCycles < m_uMinimum)
        m_uMinimum = a_uCycles;
    if (a_uCycles > m_uMaximum)
        m_uMaximum = a_uCycles;
}

double oCTimer2::GetAverageMicroseconds() const
{
    return TicksToMicroseconds(GetAverageTicks());
}

double oCTimer2::TicksToMicroseconds(uint64_t a_uTicks) const
{
    return static_cast<double>(a_uTicks) / *m_pdFrequency * 1000000.0;
}

void oCTimer2::SetFromTotal(uint64_t a_uTotal, uint32_t a_uCount)
{
    m_uCount = a_uCount;
    m_uTotal = a_uTotal;
    m_uMinimum = m_uMaximum = a_uCount ? a_uTotal / a_uCount : 0;
}

void oCTimer2::SetFromAverage(uint64_t a_uAverage, uint32_t a_uCount)
{
    m_uCount = a_uCount;
    m_uTotal = a_uAverage * a_uCount;
    m_uMinimum = m_uMaximum = a_uAverage;
}

void oCTimer2::Reset()
{
    m_uCount = 0;
    m_uTotal = 0;
    m_uMinimum = ~uint64_t(0);
    m_uMaximum = 0;
}

void oCTimer2::ResetTree()
{
    Reset();
    for (oCTimer2* pChild : m_oChildren)
        pChild->ResetTree();
}

void oCTimer2::AppendPath(oCString& a_rsOut) const
{
    if (m_pParent)
    {
        m_pParent->AppendPath(a_rsOut);
        a_rsOut.Append(">");
    }
    a_rsOut.Append(m_sName);
}

void oCTimer2::Dump(oCString& a_rsOut, const char* a_pCsv) const
{
    const bool bCsv = a_pCsv && a_pCsv[0] != 0;
    DumpLevel(a_rsOut, bCsv, static_cast<uint32_t>(GetAverageMicroseconds()), 0);
}

void oCTimer2::DumpLevel(oCString& a_rsOut, bool a_bCsv, uint32_t a_uReference, uint32_t a_uDepth) const
{
    const double dMicroseconds = GetAverageMicroseconds();
    const uint32_t uMicroseconds = static_cast<uint32_t>(dMicroseconds);
    if (a_bCsv)
    {
        if (a_uDepth == 0)
            a_rsOut.Append("Name;Time (us);Percent;Count\n");
        AppendPath(a_rsOut);
        const float fFraction =
            a_uReference ? static_cast<float>(dMicroseconds) / static_cast<float>(a_uReference) : 0.0f;
        a_rsOut.AppendFormat(";%5d;%f;%4d\n", static_cast<int>(uMicroseconds), static_cast<double>(fFraction),
                             static_cast<int>(m_uCount));
    }
    else
    {
        for (uint32_t u = 0; u < a_uDepth; ++u)
            a_rsOut.Append("    ");
        if (m_pParent)
        {
            const uint64_t uParentAverage = m_pParent->GetAverageTicks();
            if (uParentAverage == 0)
                a_rsOut.Append("(   %)");
            else
                a_rsOut.AppendFormat("(% 3d%%)", static_cast<int>(GetAverageTicks() * 100 / uParentAverage));
        }
        a_rsOut.Append(m_sName);
        a_rsOut.AppendFormat("(% 5d us)(% 4d) : \r\n", static_cast<int>(uMicroseconds), static_cast<int>(m_uCount));
    }
    for (const oCTimer2* pChild : m_oChildren)
        pChild->DumpLevel(a_rsOut, a_bCsv, a_uReference, a_uDepth + 1);
}
