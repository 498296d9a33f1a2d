#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"

#include <cstdint>

class oISerializer;
class oCControlPointCurve;

// How the segment that starts at a key is shaped.
struct oSControlPointControl
{
    enum EType : int32_t
    {
        Manual = 0,   ///< cubic Bezier through the keys and their handles
        Linear = 1,   ///< straight line
        Constant = 2, ///< the key's y held until the next key
        Count
    };
    // Reflection identifier of a value: IdBase + value.
    static constexpr uint32_t IdBase = 0x1280304Du;
};

// A key of a control-point curve with absolute Bezier handles. A linked key
// keeps its handles point-symmetric about itself.
class oCControlPoint
{
public:
    oCControlPoint() : oCControlPoint(oCVec2(0.0f, 0.0f)) {}
    explicit oCControlPoint(const oCVec2& a_v2Point);
    // Copies everything but the owning curve, which stays as it was (null for
    // a new key).
    oCControlPoint(const oCControlPoint& a_rOther);
    oCControlPoint& operator=(const oCControlPoint& a_rOther);

    // Moves the key (x clamped to its curve's range when it has a curve); the
    // in handle follows, the out handle mirrors it when linked, else follows.
    void SetPosition(const oCVec2& a_v2Point);
    oCVec2 GetPosition() const { return {m_fX, m_fY}; }

    // The point at fraction a_fU (in x) of the segment from a_rK0 to a_rK1,
    // shaped by a_rK0's control.
    static oCVec2 EvaluateSegment(float a_fU, const oCControlPoint& a_rK0, const oCControlPoint& a_rK1);
    // A default key (default handles, linked, no curve) with a's control,
    // placed at parameter t of the segment from a to b: x = (1 - t) a.x +
    // t b.x; y follows b linearly (Linear), stays a.y (Constant) or lies on
    // the Bezier a, a's out handle, b's in handle, b at the parameter whose
    // x is that x (Manual). A Manual segment with no change in x is
    // evaluated at the solver's -1.
    static oCControlPoint Interpolate(const oCControlPoint& a_rA, const oCControlPoint& a_rB, float a_fT);

    // x, y, in handle, out handle (floats), linked (bool), control (32-bit;
    // only 0 to 2 are read). Segment cache and curve are not stored. A read
    // coordinate that is not finite fails the load.
    bool Serialize(oISerializer& a_rSerializer);

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    oCVec2 m_v2InHandle;
    oCVec2 m_v2OutHandle;
    float m_fSegmentStep = 0.0f;
    oCTVector<oCVec2> m_vSegmentCache;
    bool m_bLinked = true;
    oSControlPointControl::EType m_eControl = oSControlPointControl::Manual;
    oCControlPointCurve* m_pCurve = nullptr;
};

// The parameter t in [0, 1] at which the cubic Bezier with x control values
// P0..P3 reaches x = a_fX. A curve whose x does not change with t gives -1.
float oSolveBezierParameter(float a_fP0, float a_fP1, float a_fP2, float a_fP3, float a_fX);
