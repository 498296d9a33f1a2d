#pragma once

#include "Kernel/Containers/oCTHierarchyNode.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oITimer.h"

#include <cstdint>

// How long the graphics card spends on a stretch of rendering, measured with
// timestamp queries that the render module issues (BeginGpuTimer,
// EndGpuTimer, ResolveGpuTimer; they do nothing unless GPU timing is on).
// Timers form a tree: children are appended in order, and a timer without a
// time of its own reports the sum of its children, recursively, at read
// time (nothing is cached in the parent).
//
// Per measured stretch: Start before the GL commands, Stop after them, and
// later (typically the next frame, so the read does not stall) GetTime.
// Timers are owned by whoever made them; the tree only links them. A timer
// is address-bound while it is in a tree. Main thread only, with the GL
// context current whenever GPU timing is on.
//
// GetTime and ResetTree call the render module for each timer of the
// subtree, and the module may change the tree meanwhile: they walk the
// subtree as it stood when they began, in pre-order, so a timer destroyed,
// unlinked or built in a destroyed one's storage is passed over with what
// lay below it (what was summed before it went stays summed), one linked
// waits for the next walk, and a destroyed top ends the walk.
class oCGpuTimer : public oITimer, public oCTHierarchyNode<oCGpuTimer>
{
public:
    oCGpuTimer() = default;
    explicit oCGpuTimer(const oCString& a_rsName) : m_sName(a_rsName) {}
    // Leaves its parent's children and unlinks every child (they become
    // roots of their subtrees).
    virtual ~oCGpuTimer();
    oCGpuTimer(const oCGpuTimer&) = delete;
    oCGpuTimer& operator=(const oCGpuTimer&) = delete;

    // The timer that exists from start-up, named "Root".
    static oCGpuTimer& GetRoot();

    // Appends a_pChild (without parent) after the last child.
    void AddChild(oCGpuTimer* a_pChild);
    // Unlinks a_pChild, a child of this timer, without destroying it.
    void RemoveChild(oCGpuTimer* a_pChild);

    // The parent's full name and " > " (when there is a parent), then the name.
    void GetFullName(oCString& a_rsOut) const;
    // Milliseconds: the timer's own elapsed time when it is not 0, else the
    // sum of its children's. Resolves pending queries first (which waits for
    // the graphics card to pass the end timestamp). 0 when the module
    // destroyed this timer while it was resolved.
    float GetTime();

    // The timer's own milliseconds (children not summed), resolving pending
    // queries first; a resolved timer answers without asking the module.
    float GetElapsedMs();

    // The render pipeline's operations: issue the start and end timestamps,
    // read them back once (when not yet resolved), and zero the timestamps,
    // queries and elapsed time of this timer and its subtree.
    void Start();
    void Stop();
    void Resolve();
    // Zeroes the timestamps, query names and elapsed time of this timer and
    // of every timer below it; the resolved marks stay. Queries still held
    // (started, not resolved) are released through the render module first,
    // so none is left allocated on the device.
    void ResetTree();

    // --- oITimer
    void AppendPath(oCString& a_rsOut) const override;
    double GetAverageMicroseconds() const override;

    const oCString& GetName() const { return m_sName; }
    void SetName(const oCString& a_rsName) { m_sName = a_rsName; }
    bool IsResolved() const { return m_bResolved; }
    // Ends when the timer leaves its parent (RemoveChild) and when it is
    // destroyed: a walk that guards it passes over a timer that left.
    const oCLifeAnchor& GetPlace() const { return m_oPlace; }

    // Written by the render module.
    uint64_t m_uStartTimestamp = 0; // nanoseconds
    uint64_t m_uEndTimestamp = 0;
    uint32_t m_uStartQuery = 0; // GL query names, 0 when none is pending
    uint32_t m_uEndQuery = 0;
    double m_dElapsed = 0.0; // milliseconds
    bool m_bResolved = false;

private:
    oCString m_sName;
    oCLifeAnchor m_oLife;  // this timer's life
    oCLifeAnchor m_oPlace; // see GetPlace
};
