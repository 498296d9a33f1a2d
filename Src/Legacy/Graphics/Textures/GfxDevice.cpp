#include "Legacy/Graphics/Textures/GfxDevice.h"

#include <cstdint>

namespace
{
int GfxDeviceEntryNothing(void*, void*, int)
{
    return 1;
}
int GfxDeviceStandardNone(void*, void*, int)
{
    return 0;
}

GfxDevice s_oGfxBuiltInDevice{1.0f,
                              &GfxDeviceControl,
                              65535.0f,
                              0.0f,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              {nullptr, nullptr, nullptr, nullptr}};
const GfxMemoryFunctions* s_pGfxDeviceMemory = nullptr;
} // namespace

GfxDevice* GfxDeviceGet()
{
    return &s_oGfxBuiltInDevice;
}

int GfxDeviceControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    switch (a_iCode)
    {
    case 0:
    case 1:
    case 2:
    case 3: return 1;
    case 4:
        if (!a_pOut)
            return 0;
        *static_cast<GfxDevice*>(a_pOut) = s_oGfxBuiltInDevice;
        s_pGfxDeviceMemory = static_cast<const GfxMemoryFunctions*>(a_pIn);
        return 1;
    case 11:
    {
        if (!a_pOut)
            return 0;
        auto* pTable = static_cast<GfxStandardFn*>(a_pOut);
        for (int i = 0; i < a_iInteger && i < GfxStandardFunctionCount; ++i)
            pTable[i] = &GfxDeviceStandardNone;
        return 1;
    }
    case 22:
        if (!a_pOut)
            return 0;
        *static_cast<std::uint16_t*>(a_pOut) = 4;
        return 1;
    default: return 0;
    }
}
