#pragma once

#include "Kernel/Containers/oCTHierarchyNode.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oCycleCounter.h"
#include "Kernel/Time/oITimer.h"

#include <cstdint>

class oCRootTimer;

// A profiling timer in a tree of timers. Start and Stop read the cycle
// counter; the figures (count, total, minimum, maximum in cycles) convert to
// microseconds through the process-wide cycle frequency. Each Stop replaces
// the figures by the last sample while the count is within the sample limit
// (1000); only figures set above the limit (SetFromTotal, SetFromAverage)
// accumulate. Timers are owned by whoever made them; the tree only links
// them. A tree under a root timer announces additions, removals and renames
// to the root's listeners. No lock: one thread measures and reports a tree.
class oCTimer2 : public oITimer, public oCTHierarchyNode<oCTimer2, 0>
{
public:
    // A top timer ("Unnamed" without a name).
    explicit oCTimer2(const oCString& a_sName = oCString("Unnamed"));
    // A timer added to a_pParent (which must be given).
    oCTimer2(const oCString& a_sName, oCTimer2* a_pParent);
    // Leaves its parent, detaches its children (they survive as tops of their
    // subtrees) and leaves the root list.
    virtual ~oCTimer2();
    oCTimer2(const oCTimer2&) = delete;
    oCTimer2& operator=(const oCTimer2&) = delete;

    // Links a_pChild (without parent) in front of the children; a root above
    // hears of every timer of the child's subtree.
    void AddChild(oCTimer2* a_pChild);
    // Unlinks a_pChild (a child of this timer) without destroying it; a root
    // above hears of every timer of its subtree first. A listener may destroy
    // or take out the child meanwhile (then nothing more is done to it), or
    // destroy this timer (the root): false, this timer is gone.
    [[nodiscard]] bool RemoveChild(oCTimer2* a_pChild);

    // The top of the tree when it is a root timer, else null.
    oCRootTimer* GetRoot() const;
    bool IsRoot() const { return m_abFlags[0] != 0; }
    void SetRoot(bool a_bRoot) { m_abFlags[0] = a_bRoot ? 1 : 0; }

    const oCString& GetName() const { return m_sName; }
    void SetName(const oCString& a_sName);
    // Pre-order search (this timer, then children newest first) for the
    // first timer of the name; null when none.
    oCTimer2* FindByName(const oSStringRef& a_Name);

    // Visitor result: 0 go on into the children, 1 skip them, other values
    // stop the walk. Returns 0 when the walk completed or was only pruned, 2
    // when it was stopped. The subtree is walked as it stood at the start:
    // a visitor may destroy, unlink or link timers (this one too); a timer
    // that went or left its parent is passed over with what lay below it, one
    // linked waits for the next walk, and the walk ends when this timer is
    // destroyed.
    typedef int (*oFnVisitor)(oCTimer2* a_pTimer, void* a_pContext);
    int Visit(oFnVisitor a_pfnVisitor, void* a_pContext);

    void Start() { m_uStart = oReadCycleCounter(); }
    void Stop() { AddSample(oReadCycleCounter() - m_uStart); }
    // Accumulates one sample of a_uCycles (what Stop does).
    void AddSample(uint64_t a_uCycles);

    uint64_t GetAverageTicks() const { return m_uCount ? m_uTotal / m_uCount : 0; }
    double GetAverageMicroseconds() const override;
    double TicksToMicroseconds(uint64_t a_uTicks) const;
    void SetFromTotal(uint64_t a_uTotal, uint32_t a_uCount);
    void SetFromAverage(uint64_t a_uAverage, uint32_t a_uCount);
    void Reset();
    void ResetTree();

    void AppendPath(oCString& a_rsOut) const override;
    // Appends the report of this timer and its subtree: an empty (or null)
    // a_pCsv selects the indented text, anything else the
    // "Name;Time (us);Percent;Count" table.
    void Dump(oCString& a_rsOut, const char* a_pCsv) const;

    uint32_t GetCount() const { return m_uCount; }
    uint64_t GetTotal() const { return m_uTotal; }
    uint64_t GetMinimum() const { return m_uMinimum; }
    uint64_t GetMaximum() const { return m_uMaximum; }
    uint64_t GetSampleLimit() const { return m_uSampleLimit; }

    // Ends with the timer's place under its parent: when it is unlinked from
    // it (RemoveChild) and when it is destroyed.
    const oCLifeAnchor& GetPlace() const { return m_oPlace; }

protected:
    // Removes every child (RemoveChild); false when a listener destroyed
    // this timer meanwhile.
    [[nodiscard]] bool DetachChildren();

private:
    void DumpLevel(oCString& a_rsOut, bool a_bCsv, uint32_t a_uReference, uint32_t a_uDepth) const;

    oCString m_sName;
    oCString m_sSecondName; // kept empty
    const double* m_pdFrequency;
    uint32_t m_uCount = 0;
    uint64_t m_uTotal = 0;
    uint64_t m_uMinimum = ~uint64_t(0);
    uint64_t m_uMaximum = 0;
    uint64_t m_uStart = 0;

protected:
    uint8_t m_abFlags[4] = {0, 1, 1, 0}; // is-root, two flags set, one clear

private:
    uint64_t m_uSampleLimit = 1000;
    oCLifeAnchor m_oLife;  // this timer's life
    oCLifeAnchor m_oPlace; // see GetPlace
};
