// Fuzzes the dock layout reader: the first byte chooses a binary or a text
// object file, the rest is the file. A layout that loads is written again
// as binary and read back with the same docks, tabs and names, then applied
// to two docks ("Main", "Side") with a fake kind registry (a factory kind
// "Console" at home in Main and a class kind whose state texts a test
// adapter restores) and fake render windows; capturing the result lists
// every dock, and everything built is destroyed again.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oISaveRestoreAccess.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDockManager.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "Engine/UiToolkit/oCUiDockLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../../Common/Files/oObjectBytesFuzz.h"

// A tool window whose state is one text.
class oCDockFuzzTool : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCDockFuzzTool);

public:
    oMETA_CLASS_VIRTUALS()
    oCString m_sValue;
};
oMETA_CLASS_DEFINE_CONCRETE(oCDockFuzzTool, 0x7E57D0F1, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
class oCDockFuzzAccess : public oISaveRestoreAccess
{
public:
    bool SaveState(oCSubject& a_rSubject, oISerializer& a_rSerializer) override
    {
        return a_rSerializer.SerializeString(&static_cast<oCDockFuzzTool*>(a_rSubject.m_oValue.GetValue())->m_sValue,
                                             "Value");
    }
    bool RestoreState(oCSubject& a_rSubject, oISerializer& a_rSerializer) override
    {
        return a_rSerializer.SerializeString(&static_cast<oCDockFuzzTool*>(a_rSubject.m_oValue.GetValue())->m_sValue,
                                             "Value");
    }
};

std::vector<std::unique_ptr<oCUIDesktop>> s_vpRenderWindows;

void* DockFuzzCreate(void*, int32_t a_iWidth, int32_t a_iHeight, oCUIDesktop** a_ppRoot)
{
    s_vpRenderWindows.push_back(std::make_unique<oCUIDesktop>());
    s_vpRenderWindows.back()->SetSize(a_iWidth, a_iHeight);
    *a_ppRoot = s_vpRenderWindows.back().get();
    return s_vpRenderWindows.back().get();
}
bool DockFuzzGetRect(void*, oCIntRect& a_rRect)
{
    a_rRect = oCIntRect(1, 2, 800, 600);
    return true;
}
void DockFuzzMonitors(oCTVector<oCIntRect>& a_rvRects)
{
    a_rvRects.Add(oCIntRect(0, 0, 1920, 1080));
    a_rvRects.Add(oCIntRect(1920, 0, 1280, 1024));
}
oCUIWindow* DockFuzzConsole(void*)
{
    return new oCUIWindow;
}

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
    static_cast<oCMetaClass*>(oCDockFuzzTool::GetStaticMetaClass())
        ->AddAdapter(oCTMetaAdapterImpl<oISaveRestoreAccess, oCDockFuzzAccess>::Create(), nullptr, 0, oSStringRef());
    oSUIDockWindowCalls oCalls;
    oCalls.m_pfnCreate = &DockFuzzCreate;
    oCalls.m_pfnGetRect = &DockFuzzGetRect;
    oCalls.m_pfnGetMonitors = &DockFuzzMonitors;
    oSetUIDockWindowCalls(&oCalls);
    oCUIDockManager& rManager = oCUIDockManager::Get();
    rManager.RegisterDockable("ConsoleWnd", "Main", &DockFuzzConsole, nullptr, "Console", "");
    rManager.RegisterDockableClass("ToolWnd", "Side", oCDockFuzzTool::GetStaticMetaClass(), "");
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
    {
        oCUIDockManager& rManager = oCUIDockManager::Get();
        oCUIDesktop oDesktop;
        oCUIDockTabWindow* pMain = oDesktop.CreateChild<oCUIDockTabWindow>();
        pMain->SetName("Main");
        oCUIDockTabWindow* pSide = oDesktop.CreateChild<oCUIDockTabWindow>();
        pSide->SetName("Side");
        pSide->AddTab(rManager.CreateWindow(rManager.FindDockable("Console")));
        pSide->GetFirstChild()->SetName("ConsoleWnd");
        rManager.ApplyLayout(oLayout, &oDesktop);
        oCUiDockLayout oCaptured;
        rManager.CaptureLayout(oCaptured);
        DockFuzzCheck(oCaptured.m_vDocks.Count() == rManager.GetDocks().Count());
        DockFuzzCheck(oCaptured.m_vDocks.Count() >= 2);
        for (oCUIDockTabWindow* pDock : rManager.GetDocks())
            pDock->UpkeepHostAndSelection();
        // The floating docks go with their render windows, the others with
        // the desktop.
        s_vpRenderWindows.clear();
    }
    DockFuzzCheck(oCUIDockManager::Get().GetDocks().Count() == 0);
    return 0;
}

#undef DockFuzzCheck
