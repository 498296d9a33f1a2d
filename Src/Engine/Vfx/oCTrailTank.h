#pragma once

#include "Engine/Vfx/oITank.h"
#include "Engine/Vfx/Trails/oSTrail.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdint>

// The trails of one trail object: every trail record with its nodes, in
// creation order, and a pool of released trails that fade out and are
// reused once empty. Its device object is built through CreateTrailTank and
// freed through ReleaseTrailTank. The tank owns every trail; the pool only
// links trails that are in the trails array too.
//
// No lock: the trail steps that use it are serial.
class oCTrailTank : public oITank
{
    oMETA_CLASS_DECLARE(oCTrailTank);
    static void RegisterMembers(oCMetaClass* a_pClass);

public:
    static constexpr uint32_t ClassId = 0x1653;
    oMETA_CLASS_VIRTUALS()

    oCTrailTank() = default;
    oCTrailTank(const oCTrailTank&) = delete;
    oCTrailTank& operator=(const oCTrailTank&) = delete;
    // Gives its device object back to the module that made it.
    ~oCTrailTank() override;

    static oCTLibrary<oCTrailTank>& GetLibrary();

    bool CreateApiObject() override;
    bool ReleaseApiObject() override;

    // The first pooled trail without nodes (unlinked; life time, damping and
    // age reset to 1, 1 and 0), else a new default trail appended.
    oSTrail* AcquireTrail();
    // A new default trail appended, never a pooled one.
    oSTrail* CreateTrail();
    // Age -1, put at the front of the pool; its nodes keep ageing.
    void ReleaseTrail(oSTrail* a_pTrail);
    // Takes the trail out of the tank (and the pool) and frees it.
    void DestroyTrail(oSTrail* a_pTrail);
    // Every trail and node freed, the pool emptied.
    void Clear();

    // Writes the head's node into its trail: a new trail gets a node at the
    // head's origin and one at the head; a head within the segment length
    // of the node before the last moves the last node; past it a new node
    // starts (dropping the oldest once the trail holds the head's maximum).
    static void CommitEmitPoint(oCTrailEmitPoint& a_rPoint);
    // The node edits that keep the trail's box.
    static void AppendNode(oSTrail& a_rTrail, const oSTrailNode& a_rNode);
    static void SetLastNode(oSTrail& a_rTrail, const oSTrailNode& a_rNode);
    static void ShiftAppendNode(oSTrail& a_rTrail, const oSTrailNode& a_rNode);
    static void RemoveOldestNode(oSTrail& a_rTrail);
    static void ComputeBox(oSTrail& a_rTrail);

    // Once a frame before any commit: every trail ages by dt (nodes lose
    // life, move by their damped velocity) and loses its dead nodes from the
    // front. A dead first node stays while the second lives (the ribbon is
    // cut between them); a trail down to two dead nodes is emptied.
    void Age(float a_fDt);

    // Stored form: the box, the trail count, each trail's nodes (position,
    // side, colour, life). A load is read aside and refused whole: a count
    // the bytes left cannot hold, more than a million nodes in a trail, a
    // non-finite value. A refused load leaves the tank as it was.
    bool Serialize(oISerializer& a_rSerializer) override;

    uint32_t GetTrailCount() const { return m_vpTrails.Count(); }
    oSTrail* GetTrail(uint32_t a_uIndex) const { return m_vpTrails[a_uIndex]; }
    const oCTVector<oSTrail*>& GetTrails() const { return m_vpTrails; }
    uint32_t GetPoolCount() const { return m_uPoolCount; }
    oSTrail* GetPoolFirst() const { return m_pPoolFirst; }
    uint32_t GetLoadCount() const { return m_uLoadCount; }

    oCBox3 m_b3Box; // stored; the trail objects do not draw by it

private:
    void Unlink(oSTrail* a_pTrail);

    oCTVector<oSTrail*> m_vpTrails;
    oSTrail* m_pPoolFirst = nullptr;
    uint32_t m_uPoolCount = 0;
    uint32_t m_uLoadCount = 0;
};
