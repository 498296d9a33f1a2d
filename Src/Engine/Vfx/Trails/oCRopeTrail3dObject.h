#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"

#include <cstdint>

// One rope: a trail of its object's tank between two end points.
struct oSRope
{
    float m_fLength = 10.0f; // rest length
    oSTrail* m_pTrail = nullptr; // owned by the tank
    uint32_t m_uNodeCount = 0;
    // Copied into the first and the last node every frame.
    oCVec3 m_v3Start;
    oCVec3 m_v3End;
};

// Ropes drawn as ribbons (class 82212200): each rope's inner nodes relax
// towards the line between its end points a little every frame, the looser
// the rope the slower. Nodes neither age nor move by velocity. Updated from
// a serial step of its node's scene (priority -12100, keyed by its class).
class oCRopeTrail3dObject : public oITrailGraphic3dObject
{
    oMETA_CLASS_DECLARE(oCRopeTrail3dObject);

public:
    static constexpr uint32_t ClassId = 82212200;
    static void RegisterMembers(oCMetaClass*) {}

    oCRopeTrail3dObject() = default;
    // Leaves the step; every rope and its trail freed.
    ~oCRopeTrail3dObject() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // A rope of a_uNodes nodes (two when fewer are asked) on a new trail of
    // life time 2: the start at life 0, the end at life 1, the inner nodes
    // between them, bunched towards the end.
    oSRope* AddRope(const oCVec3& a_v3Start, const oCVec3& a_v3End, uint32_t a_uNodes);
    // The rope and its trail freed; nothing for a rope not held.
    void RemoveRope(oSRope* a_pRope);
    uint32_t GetRopeCount() const { return m_vpRopes.Count(); }
    oSRope* GetRope(uint32_t a_uIndex) const { return m_vpRopes[a_uIndex]; }

    // The step's call: ends placed, inner nodes relaxed and sided, boxes
    // and mesh rebuilt.
    void _UpdateNodeCallback(const oSTime& a_rTime);

private:
    void Schedule() override;
    void Unschedule() override;
    void Relax(oSRope& a_rRope, float a_fDt);

    oCTVector<oSRope*> m_vpRopes;
};
