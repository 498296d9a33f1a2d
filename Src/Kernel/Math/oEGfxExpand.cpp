#include "Kernel/Math/oEGfxExpand.h"

#include "Kernel/Serialize/oISerializer.h"

namespace
{
const oSStringRef g_aExpandNames[4] = {"None", "Min", "Max", "Both"};
const oSStringRef g_aHorizontalNames[3] = {"Left", "Center", "Right"};
const oSStringRef g_aVerticalNames[3] = {"Top", "Center", "Bottom"};
const float g_afAlignmentFactors[3] = {0.0f, 0.5f, 1.0f};
} // namespace

const oSStringRef* oGetGfxExpandName(int32_t a_iValue)
{
    return (a_iValue >= 0 && a_iValue < 4) ? &g_aExpandNames[a_iValue] : nullptr;
}

const oSStringRef* oGetHorizontalAlignName(int32_t a_iValue)
{
    return (a_iValue >= 0 && a_iValue < 3) ? &g_aHorizontalNames[a_iValue] : nullptr;
}

const oSStringRef* oGetVerticalAlignName(int32_t a_iValue)
{
    return (a_iValue >= 0 && a_iValue < 3) ? &g_aVerticalNames[a_iValue] : nullptr;
}

float oAlignmentFactor(int32_t a_iAlignment)
{
    return (a_iAlignment >= 0 && a_iAlignment < 3) ? g_afAlignmentFactors[a_iAlignment] : 0.0f;
}

bool oSerializeGfxExpand(oISerializer& a_rSerializer, oEGfxExpand& a_reValue, const char* a_pKey)
{
    int32_t iValue = a_reValue;
    if (!a_rSerializer.SerializeInt32(&iValue, a_pKey))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (iValue < 0 || iValue > 3)
        return false;
    a_reValue = oEGfxExpand(iValue);
    return true;
}
