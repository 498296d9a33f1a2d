#include "Kernel/Math/oCControlPointCurve.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Math/oCTRamp.h"
#include "Kernel/Math/oSControlPointCurveSampler.h"

#include <cmath>
#include <utility>

oCControlPointCurve::oCControlPointCurve(const oCControlPointCurve& a_rOther)
    : m_fLo(a_rOther.m_fLo)
    , m_fHi(a_rOther.m_fHi)
    , m_bClampHandles(true)
    , m_bLinkEnds(a_rOther.m_bLinkEnds)
    , m_vKeys(a_rOther.m_vKeys)
    , m_vSamples(a_rOther.m_vSamples)
    , m_vOutline(a_rOther.m_vOutline)
    , m_fStep(a_rOther.m_fStep)
{
}

void oCControlPointCurve::Assign(const oCControlPointCurve& a_rOther)
{
    if (this == &a_rOther)
        return;
    m_fLo = a_rOther.m_fLo;
    m_fHi = a_rOther.m_fHi;
    m_bLinkEnds = a_rOther.m_bLinkEnds;
    m_fStep = a_rOther.m_fStep;
    m_vKeys.Clear();
    for (uint32_t i = 0; i < a_rOther.m_vKeys.Count(); ++i)
        m_vKeys.Add(a_rOther.m_vKeys[i]); // copies leave the curve pointer null
    m_vSamples = a_rOther.m_vSamples;
    m_vOutline = a_rOther.m_vOutline;
}

void oCControlPointCurve::SetKeys(const oCControlPoint* a_pSource, uint32_t a_uCount)
{
    if (a_pSource == m_vKeys.Data() && a_uCount == m_vKeys.Count())
        return;
    m_vKeys.Assign(a_pSource, a_uCount);
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
        m_vKeys[i].m_pCurve = this;
}

void oCControlPointCurve::InsertKey(const oCControlPoint& a_rKey)
{
    const uint32_t n = m_vKeys.Count();
    uint32_t uAt = 0;
    if (n != 0 && !(a_rKey.m_fX < m_vKeys[0].m_fX))
        uAt = 1 + oFindFloatKeyIndex(a_rKey.m_fX, m_vKeys.Data(), n - 1);
    m_vKeys.Insert(uAt, a_rKey)->m_pCurve = this;
}

void oCControlPointCurve::ResetTo(float a_fYLo, float a_fYHi)
{
    m_vKeys.Clear();
    oCControlPoint oKey(oCVec2(m_fLo, a_fYLo));
    oKey.m_eControl = oSControlPointControl::Linear;
    InsertKey(oKey);
    oKey = oCControlPoint(oCVec2(m_fHi, a_fYHi));
    oKey.m_eControl = oSControlPointControl::Linear;
    InsertKey(oKey);
    m_bLinkEnds = false;
    BakeSamples();
}

void oCControlPointCurve::Reset()
{
    ResetTo(0.0f, 1.0f);
}

void oCControlPointCurve::ResetToZero()
{
    ResetTo(0.0f, 0.0f);
}

void oCControlPointCurve::ResetToOne()
{
    ResetTo(1.0f, 1.0f);
}

void oCControlPointCurve::SetFromPoints(const oCVec2* a_pv2Points, uint32_t a_uCount)
{
    m_vKeys.Clear();
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        oCControlPoint oKey;
        oKey.SetPosition(a_pv2Points[i]);
        oKey.m_eControl = oSControlPointControl::Linear;
        m_vKeys.Add(oKey);
    }
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
        m_vKeys[i].m_pCurve = this;
    // No keys bake to no samples, as a new curve has: none of the old table stays.
    BakeSamples();
}

void oCControlPointCurve::SetRange(float a_fLo, float a_fHi)
{
    if (m_vKeys.Count() == 0)
    {
        m_fLo = a_fLo;
        m_fHi = a_fHi;
        return;
    }
    const float fOldLo = m_fLo;
    const float fOldWidth = m_fHi - m_fLo;
    // An empty old range has no proportion to keep: keys go to the new start.
    const float s = fOldWidth != 0.0f ? (a_fHi - a_fLo) / fOldWidth : 0.0f;
    m_fLo = a_fLo;
    m_fHi = a_fHi;
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
    {
        oCControlPoint& k = m_vKeys[i];
        float fX = (k.m_fX - fOldLo) * s + a_fLo;
        if (k.m_pCurve)
            fX = fX < k.m_pCurve->m_fLo ? k.m_pCurve->m_fLo : (fX > k.m_pCurve->m_fHi ? k.m_pCurve->m_fHi : fX);
        const float fDx = fX - k.m_fX;
        k.m_fX = fX;
        k.m_v2InHandle.m_fX += fDx;
        if (k.m_bLinked)
            k.m_v2OutHandle.Set(2.0f * k.m_fX - k.m_v2InHandle.m_fX, 2.0f * k.m_fY - k.m_v2InHandle.m_fY);
        else
            k.m_v2OutHandle.m_fX += fDx;
    }
    BakeSamples();
}

uint32_t oCControlPointCurve::SampleCount() const
{
    const double dCount = double(std::ceil((m_fHi - m_fLo) / m_fStep)) + 1.0;
    if (!(dCount >= 1.0))
        return 1;
    return dCount > double(MaxSamples) ? MaxSamples : uint32_t(dCount);
}

void oCControlPointCurve::BakeSamples()
{
    const uint32_t uKeys = m_vKeys.Count();
    if (uKeys == 0)
    {
        m_vSamples.Resize(0);
        return;
    }
    const bool bStepOk = std::isfinite(m_fStep) && m_fStep > 0.0f;
    const uint32_t n = bStepOk ? SampleCount() : 1;
    m_vSamples.Resize(0);
    m_vSamples.Resize(n);
    m_vSamples[0] = m_vKeys[0].GetPosition();

    const uint32_t uLast = uKeys - 1;
    uint32_t i = 1;
    uint32_t k = 1;
    // k < n bounds the loop whatever the accumulated c does: the table is
    // never written past its last entry.
    for (float c = m_fLo + m_fStep; bStepOk && c < m_fHi && k < n; c += m_fStep, ++k)
    {
        while (i < uLast && c > m_vKeys[i].m_fX)
            ++i;
        if (uKeys == 1 || c > m_vKeys[uLast].m_fX)
        {
            // Past the last key (or a single key): hold its value.
            m_vSamples[k] = oCVec2(c, m_vKeys[uLast].m_fY);
            continue;
        }
        oCControlPoint k0 = m_vKeys[i - 1];
        oCControlPoint k1 = m_vKeys[i];
        if (k1.m_fX == k0.m_fX)
        {
            // Keys of one x (a file's keys past the range start) leave no
            // segment to blend, only a step: the later key's value, not 0 / 0.
            m_vSamples[k] = oCVec2(c, k1.m_fY);
            continue;
        }
        const float u = (c - k0.m_fX) / (k1.m_fX - k0.m_fX);
        if (!(u >= 0.0f) || u > 1.0f)
        {
            // Before the first key (a file's keys that start inside the
            // range) or outside keys out of order: hold the segment's start,
            // as past the last key its value holds; a line drawn on from a
            // short segment would reach far past every key.
            m_vSamples[k] = oCVec2(c, k0.m_fY);
            continue;
        }
        if (m_bClampHandles && k0.m_v2OutHandle.m_fX > k1.m_fX)
        {
            const float f = (k1.m_fX - k0.m_fX) / (k0.m_v2OutHandle.m_fX - k0.m_fX);
            k0.m_v2OutHandle.Set(k1.m_fX, k0.m_fY + (k0.m_v2OutHandle.m_fY - k0.m_fY) * f);
            if (k0.m_bLinked)
                k0.m_v2InHandle.Set(2.0f * k0.m_fX - k0.m_v2OutHandle.m_fX, 2.0f * k0.m_fY - k0.m_v2OutHandle.m_fY);
        }
        if (m_bClampHandles && k1.m_v2InHandle.m_fX < k0.m_fX)
        {
            const float f = (k0.m_fX - k1.m_fX) / (k1.m_v2InHandle.m_fX - k1.m_fX);
            k1.m_v2InHandle.Set(k0.m_fX, k1.m_fY + (k1.m_v2InHandle.m_fY - k1.m_fY) * f);
            if (k1.m_bLinked)
                k1.m_v2OutHandle.Set(2.0f * k1.m_fX - k1.m_v2InHandle.m_fX, 2.0f * k1.m_fY - k1.m_v2InHandle.m_fY);
        }
        m_vSamples[k] = oCControlPoint::EvaluateSegment(u, k0, k1);
    }
    m_vSamples[n - 1] = m_vKeys[uLast].GetPosition();
}

oCVec2 oCControlPointCurve::Evaluate(float a_fX) const
{
    return oSControlPointCurveSampler(*this).Evaluate(a_fX);
}

bool oCControlPointCurve::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    uint32_t uFormat = 0;
    if (bWriting)
    {
        uFormat = 2;
        if (!a_rSerializer.SerializeUInt32(&uFormat, nullptr))
            return false;
    }
    else if (a_rSerializer.GetFormatVersion().m_u16Minor >= 15)
    {
        if (!a_rSerializer.SerializeUInt32(&uFormat, nullptr))
            return false;
    }
    // Read into these first: a refused file leaves the curve as it was.
    oCTVector<oCControlPoint> vReadKeys;
    bool bClampHandles = m_bClampHandles, bLinkEnds = m_bLinkEnds;
    if (!oTSerializeVector(a_rSerializer, bWriting ? m_vKeys : vReadKeys, nullptr))
        return false;
    if (!a_rSerializer.SerializeBool(&bClampHandles, nullptr) || !a_rSerializer.SerializeBool(&bLinkEnds, nullptr))
        return false;
    float fLo = m_fLo, fHi = m_fHi, fStep = m_fStep;
    if (uFormat >= 1 &&
        (!a_rSerializer.SerializeFloat(&fLo, nullptr) || !a_rSerializer.SerializeFloat(&fHi, nullptr)))
        return false;
    if (uFormat >= 2 && !a_rSerializer.SerializeFloat(&fStep, nullptr))
        return false;
    if (bWriting)
        return true;
    // Range and step drive the size of the sample table: refuse what would
    // make it unbounded.
    if (!std::isfinite(fLo) || !std::isfinite(fHi) || !std::isfinite(fStep) || !(fStep > 0.0f))
        return false;
    if ((double(fHi) - double(fLo)) / double(fStep) > double(MaxSamples - 1))
        return false;
    m_vKeys = std::move(vReadKeys);
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
        m_vKeys[i].m_pCurve = this;
    m_bClampHandles = bClampHandles;
    m_bLinkEnds = bLinkEnds;
    m_fLo = fLo;
    m_fHi = fHi;
    m_fStep = fStep;
    // A file of no keys bakes to no samples, as a new curve has.
    BakeSamples();
    return true;
}

void oCControlPointCurve::OnRelocated()
{
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
        if (m_vKeys[i].m_pCurve)
            m_vKeys[i].m_pCurve = this;
}
