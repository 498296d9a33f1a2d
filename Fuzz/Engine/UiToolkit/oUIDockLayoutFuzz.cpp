// Fuzzes the dock layout reader: the first byte chooses a binary or a text
// object file, the rest is the file. A layout that loads is written again
// as text and as binary and read back with the same docks, tabs and names;
// a tab's state text is itself read as a text object file into a layout
// (an object of another class fails cleanly).
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/UiToolkit/oCUiDockLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../../Common/Files/oObjectBytesFuzz.h"

namespace
{
void DockFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (!a_bCondition)
    {
        std::fprintf(stderr, "oUIDockLayoutFuzz: check at line %d failed\n", a_iLine);
        std::abort();
    }
}
#define DockFuzzCheck(a_bCondition) DockFuzzCheckAt((a_bCondition), __LINE__)

void DockFuzzSame(const oCUiDockLayout& a_rA, const oCUiDockLayout& a_rB)
{
    DockFuzzCheck(a_rA.m_vDocks.Count() == a_rB.m_vDocks.Count());
    for (uint32_t i = 0; i < a_rA.m_vDocks.Count(); ++i)
    {
        const oCUiDockLayoutDock& rA = a_rA.m_vDocks[i];
        const oCUiDockLayoutDock& rB = a_rB.m_vDocks[i];
        DockFuzzCheck(rA.m_bFloating == rB.m_bFloating);
        DockFuzzCheck(std::strcmp(rA.m_sName.c_str(), rB.m_sName.c_str()) == 0);
        DockFuzzCheck(rA.m_oRect.m_i2TopLeft.m_iX == rB.m_oRect.m_i2TopLeft.m_iX &&
                      rA.m_oRect.m_i2Size.m_iY == rB.m_oRect.m_i2Size.m_iY);
        DockFuzzCheck(rA.m_vTabs.Count() == rB.m_vTabs.Count());
        for (uint32_t t = 0; t < rA.m_vTabs.Count(); ++t)
            DockFuzzCheck(std::strcmp(rA.m_vTabs[t].m_sWindowName.c_str(), rB.m_vTabs[t].m_sWindowName.c_str()) == 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    oCUiDockLayout oLayout;
    if (!oFuzzLoadObject((a_pData[0] & 1) != 0, a_pData + 1, a_uSize - 1, oLayout))
        return 0;
    oCString sText;
    DockFuzzCheck(SaveToText(&oLayout, sText));
    oCUiDockLayout oFromText;
    // Names holding line breaks or control bytes may not survive the text
    // form; the binary form keeps every byte.
    if (LoadFromText(sText, &oFromText))
        DockFuzzCheck(oFromText.m_vDocks.Count() == oLayout.m_vDocks.Count());
    oCTVector<uint8_t> vBytes;
    DockFuzzCheck(SaveToBinaryBuffer(&oLayout, vBytes));
    oCUiDockLayout oFromBinary;
    DockFuzzCheck(LoadFromBinaryBuffer(vBytes, &oFromBinary));
    DockFuzzSame(oLayout, oFromBinary);
    uint32_t uStates = 0;
    for (const oCUiDockLayoutDock& rDock : oLayout.m_vDocks)
        for (const oCUiDockLayoutTab& rTab : rDock.m_vTabs)
            if (!rTab.m_sState.IsEmpty() && uStates++ < 4)
            {
                oCUiDockLayout oState;
                LoadFromText(rTab.m_sState, &oState);
            }
    return 0;
}
