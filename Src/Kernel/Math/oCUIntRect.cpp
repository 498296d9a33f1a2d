#include "Kernel/Math/oCUIntRect.h"

#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oRectSpans.h"
#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Truncation toward zero of a float into the 32-bit pattern a C cast on the
// original platform gave for values in the signed range; a value outside it
// (or not a number) gives 0 here rather than undefined behaviour.
uint32_t TruncatedBits(float a_f)
{
    if (!(a_f > -2147483649.0f && a_f < 2147483648.0f))
        return 0;
    return uint32_t(int32_t(a_f));
}

oSTRectSpan<uint32_t> UIntSpan(const oCUIntRect& a_r)
{
    return {a_r.m_u2TopLeft.m_uX, a_r.m_u2TopLeft.m_uY, a_r.m_u2Size.m_uX, a_r.m_u2Size.m_uY};
}

bool SerializeAsInt32(oISerializer& a_rSerializer, uint32_t& a_ru)
{
    int32_t i = int32_t(a_ru);
    if (!a_rSerializer.SerializeInt32(&i, nullptr))
        return false;
    a_ru = uint32_t(i);
    return true;
}
} // namespace

oCUIntRect oCUIntRect::FromFloatRect(const oCFloatRect& a_fr)
{
    return oCUIntRect(TruncatedBits(a_fr.m_v2TopLeft.m_fX), TruncatedBits(a_fr.m_v2TopLeft.m_fY),
                      TruncatedBits(a_fr.m_v2Size.m_fX), TruncatedBits(a_fr.m_v2Size.m_fY));
}

void oCUIntRect::Inflate(uint32_t a_uDx, uint32_t a_uDy)
{
    m_u2TopLeft.m_uX -= a_uDx;
    m_u2TopLeft.m_uY -= a_uDy;
    m_u2Size.m_uX += 2u * a_uDx;
    m_u2Size.m_uY += 2u * a_uDy;
}

void oCUIntRect::Union(const oCUIntRect& a_rA, const oCUIntRect& a_rB, oCUIntRect& a_rOut)
{
    oRectUnion(a_rA, a_rB, a_rOut, UIntSpan);
}

bool oCUIntRect::Intersect(const oCUIntRect& a_rA, const oCUIntRect& a_rB, oCUIntRect& a_rOut)
{
    return oRectIntersect(a_rA, a_rB, a_rOut, UIntSpan);
}

oCUIntRect oCUIntRect::Blend(const oCUIntRect& a_rA, const oCUIntRect& a_rB, float a_fT)
{
    const auto Mix = [a_fT](uint32_t a_uA, uint32_t a_uB) {
        return TruncatedBits(float(int32_t(a_uA)) * (1.0f - a_fT) + float(int32_t(a_uB)) * a_fT);
    };
    return oCUIntRect(Mix(a_rA.m_u2TopLeft.m_uX, a_rB.m_u2TopLeft.m_uX), Mix(a_rA.m_u2TopLeft.m_uY, a_rB.m_u2TopLeft.m_uY),
                      Mix(a_rA.m_u2Size.m_uX, a_rB.m_u2Size.m_uX), Mix(a_rA.m_u2Size.m_uY, a_rB.m_u2Size.m_uY));
}

oCString oCUIntRect::ToText() const
{
    char acText[96];
    std::snprintf(acText, sizeof(acText), "[[%ld,%ld]|[%ld,%ld]]", long(int32_t(m_u2TopLeft.m_uX)),
                  long(int32_t(m_u2TopLeft.m_uY)), long(int32_t(m_u2Size.m_uX)), long(int32_t(m_u2Size.m_uY)));
    return oCString(acText);
}

oCWString oCUIntRect::ToWideText() const
{
    const oCString sNarrow = ToText();
    oCWString sWide;
    for (uint32_t i = 0; i < sNarrow.Length(); ++i)
        sWide.AppendChar(char16_t(sNarrow.GetText()[i]));
    return sWide;
}

bool oCUIntRect::Serialize(oISerializer& a_rSerializer)
{
    a_rSerializer.Comment("typeof(oCUIntRect)");
    return SerializeAsInt32(a_rSerializer, m_u2TopLeft.m_uX) && SerializeAsInt32(a_rSerializer, m_u2TopLeft.m_uY) &&
           SerializeAsInt32(a_rSerializer, m_u2Size.m_uX) && SerializeAsInt32(a_rSerializer, m_u2Size.m_uY);
}
