#pragma once

#include "Kernel/Math/oCControlPoint.h"

// The editable curve y = f(x) of effect settings. Keys (sorted by x, spanning
// [lo, hi]) are baked into a table of samples one step apart whenever keys or
// range change; Evaluate then costs one index and one blend.
//
// Each key points back to the curve that holds it, so the curve's address
// matters: when an engine vector moves a curve as raw bytes, its relocation
// hook (OnRelocated) points the keys at the new address. A record that holds
// a curve by value and is itself kept in an engine vector forwards the hook.
class oCControlPointCurve
{
public:
    static constexpr float DefaultStep = 1.0f / 60.0f;
    // Largest sample table a curve builds; a saved step or range that would
    // need more is refused when loaded.
    static constexpr uint32_t MaxSamples = 1000000u;

    // Range [0, 1], no keys: evaluates to (0, 0) until reset or loaded.
    oCControlPointCurve() = default;
    // Copies range, link-ends flag, step, keys (their curve left null),
    // samples and outline; the new curve clamps handles.
    oCControlPointCurve(const oCControlPointCurve& a_rOther);
    oCControlPointCurve& operator=(const oCControlPointCurve& a_rOther)
    {
        Assign(a_rOther);
        return *this;
    }
    // The same copy; this curve's clamp-handles flag is kept.
    void Assign(const oCControlPointCurve& a_rOther);
    // The curve's bytes moved (engine vector growth, insertion or removal):
    // points every key back at this curve.
    void OnRelocated();

    // Two Linear keys at the range ends: (lo, 0)-(hi, 1), (lo, 0)-(hi, 0) or
    // (lo, 1)-(hi, 1). Each clears link ends and bakes.
    void Reset();
    void ResetToZero();
    void ResetToOne();
    // Sets the keys to copies of the a_uCount source keys: the first ones are
    // assigned in place, the others copy-constructed after them, keys beyond
    // a_uCount destroyed with the storage shrunk by the vector's rule (0 frees
    // it). Every key then belongs to this curve. Does not bake.
    void SetKeys(const oCControlPoint* a_pSource, uint32_t a_uCount);
    void SetKeys(const oCTVector<oCControlPoint>& a_rSource) { SetKeys(a_rSource.Data(), a_rSource.Count()); }
    // One Linear key per point, in the given order, then bakes: no points
    // leave no samples, as a new curve has.
    void SetFromPoints(const oCVec2* a_pv2Points, uint32_t a_uCount);
    // Moves the keys' x proportionally into the new range (handles translated,
    // not scaled), then bakes.
    void SetRange(float a_fLo, float a_fHi);
    void BakeSamples();
    // The (x, y) of the curve at x: the first key at or below lo, the last at
    // or above hi, else a blend of the two samples around x.
    oCVec2 Evaluate(float a_fX) const;

    // Format word (2; read only from object files of minor version 15 and
    // later, older data being format 0), keys, clamp handles, link ends, then
    // range (format 1+) and step (format 2+). A loaded step that is not finite
    // or not positive, a non-finite range, or a range and step needing more
    // than MaxSamples samples fail the load, as does a key that fails (one
    // with a coordinate that is not finite, say). A failed load leaves the
    // curve as it was. Bakes after loading: a file of no keys leaves no
    // samples, and the curve answers as a new empty one.
    bool Serialize(oISerializer& a_rSerializer);

    float GetLo() const { return m_fLo; }
    float GetHi() const { return m_fHi; }
    float GetStep() const { return m_fStep; }
    uint32_t GetKeyCount() const { return m_vKeys.Count(); }
    const oCTVector<oCControlPoint>& GetKeys() const { return m_vKeys; }
    const oCControlPoint& GetKey(uint32_t a_uIndex) const { return m_vKeys[a_uIndex]; }
    oCControlPoint& GetKey(uint32_t a_uIndex) { return m_vKeys[a_uIndex]; }
    const oCTVector<oCVec2>& GetSamples() const { return m_vSamples; }

    float m_fLo = 0.0f;
    float m_fHi = 1.0f;
    bool m_bClampHandles = true;
    bool m_bLinkEnds = false;
    oCTVector<oCControlPoint> m_vKeys;
    oCTVector<oCVec2> m_vSamples;
    oCTVector<oCVec2> m_vOutline;
    float m_fStep = DefaultStep;

private:
    void ResetTo(float a_fYLo, float a_fYHi);
    // Inserts after the last key whose x is not above the new one's.
    void InsertKey(const oCControlPoint& a_rKey);
    uint32_t SampleCount() const;
};
