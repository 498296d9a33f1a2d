/*
 * Sets up and serializes a value made of two colours and a ramp, and derives the ramp from the
 * colours when the data holds none.
 */
#include "Kernel/Math/oCColorValueCompute.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oVectorSerialize.h"

oCColorValueCompute::oCColorValueCompute(EInit a_eInit)
{
    if (a_eInit == ReflectionInit)
    {
        // Only the first colour needs setting, as the second is white by default.
        m_cFirst.Set(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    m_oRamp.SetRange(0.0f, 1.0f);
    m_oRamp.SetKey(0.0f, oCColor());
    m_oRamp.SetKey(1.0f, oCColor());
}

bool oCColorValueCompute::Serialize(oISerializer& a_rSerializer)
{
    if (!oIValueCompute::Serialize(a_rSerializer))
        return false;
    uint32_t uFormat = 0;
    if (!oSerializeFormatWord(a_rSerializer, 2, 14, uFormat))
        return false;
    if (!oSerializeVec4(a_rSerializer, m_cFirst) || !oSerializeVec4(a_rSerializer, m_cSecond))
        return false;
    // From format 2 on the ramp follows the colours in the data. Below that nothing more is read,
    // and the old keys are cleared so that only the two colours remain, at 0 and 1.
    if (uFormat >= 2)
        return m_oRamp.Serialize(a_rSerializer);
    // Older data had no ramp: build it from the two colours.
    m_oRamp.Clear();
    m_oRamp.SetRange(0.0f, 1.0f);
    m_oRamp.SetKey(0.0f, m_cFirst);
    m_oRamp.SetKey(1.0f, m_cSecond);
    return true;
}
