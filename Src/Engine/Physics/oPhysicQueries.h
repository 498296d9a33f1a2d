#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oIPhysicObject;

// A ray filter with exclusion bits: an object is tested when its group meets
// the group, its mask meets the mask, and its group has none of the
// exclusion bits.
struct oSPhysicMaskFilter
{
    std::uint16_t m_u16Group = 0;
    std::uint16_t m_u16Exclusion = 0;
    std::uint16_t m_u16Mask = 0;

    oSPhysicMaskFilter() = default;
    oSPhysicMaskFilter(std::uint16_t a_u16Group, std::uint16_t a_u16Mask) : m_u16Group(a_u16Group), m_u16Mask(a_u16Mask) {}
    bool operator==(const oSPhysicMaskFilter& a_rOther) const
    {
        return m_u16Group == a_rOther.m_u16Group && m_u16Mask == a_rOther.m_u16Mask &&
               m_u16Exclusion == a_rOther.m_u16Exclusion;
    }
    bool operator!=(const oSPhysicMaskFilter& a_rOther) const { return !(*this == a_rOther); }
};

// What the queries report, per hit (the fraction is the place along the path,
// 0 at its start, 1 at its end; the normal is Bullet's, unchanged).
using oFnPhysicRayHit = void (*)(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction,
                                 void* a_pContext);
using oFnPhysicSweepHit = void (*)(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction,
                                   const oCVec3& a_v3Point, void* a_pContext);
using oFnPhysicAabbHit = void (*)(oIPhysicObject* a_pObject, void* a_pContext);
using oFnPhysicContact = void (*)(oIPhysicObject* a_pOther, const oCVec3& a_v3Point, const oCVec3& a_v3Normal,
                                  void* a_pContext);

struct oSClosestRayHit
{
    float m_fFraction = 3.4028235e38f;
    oCVec3 m_v3Normal{0.0f, 0.0f, 0.0f};
    oIPhysicObject* m_pObject = nullptr;
};

struct oSClosestSweepHit
{
    float m_fFraction = 3.4028235e38f;
    oCVec3 m_v3Normal{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Point{0.0f, 0.0f, 0.0f};
    oIPhysicObject* m_pObject = nullptr;
};

// A closest-hit record with the objects to pass over.
struct oSClosestRayHitIgnoring
{
    oSClosestRayHit m_oHit;
    const oCTVector<oIPhysicObject*>* m_pvIgnored = nullptr;
};

// Keep the nearest hit (of two equal fractions, the first reported) in the
// record given as context.
void oKeepClosestRayHit(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction, void* a_pRecord);
void oKeepClosestSweepHit(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction,
                          const oCVec3& a_v3Point, void* a_pRecord);
// As oKeepClosestRayHit with an oSClosestRayHitIgnoring: ignored objects are
// passed over.
void oKeepClosestRayHitIgnoring(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction,
                                void* a_pRecord);
