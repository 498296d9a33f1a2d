#include "Engine/UiToolkit/oCUIDockManager.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Hash/oSGuid.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oISaveRestoreAccess.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "Engine/UiToolkit/oCUiDockLayout.h"
#include "Engine/UiToolkit/oUIConfirmDestroy.h"

#include <new>

namespace
{
oSUIDockWindowCalls s_oDockWindowCalls;

void DockManagerHook(bool a_bStart)
{
    if (!a_bStart)
        oCUIDockManager::Get().ReleaseDockables();
}
oSInitHook s_oDockManagerHook(&DockManagerHook, 510);

void* DockTexture(const char* a_pPath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    void* pTexture = rCalls.m_pfnFindTexture && a_pPath && *a_pPath ? rCalls.m_pfnFindTexture(a_pPath) : nullptr;
    if (pTexture && rCalls.m_pfnRetainTexture)
        rCalls.m_pfnRetainTexture(pTexture);
    return pTexture;
}

bool IsWindowClass(oIMetaClass* a_pClass)
{
    oIMetaClass* pWindow = oCUIWindow::GetStaticMetaClass();
    return a_pClass && (a_pClass == pWindow || oIsBaseMetaClassOf(a_pClass, pWindow));
}

bool DerivesFrom(const oCUIWindow* a_pWindow, oIMetaClass* a_pClass)
{
    oIMetaClass* pClass = a_pWindow->GetMetaClass();
    return pClass && a_pClass && (pClass == a_pClass || oIsBaseMetaClassOf(pClass, a_pClass));
}
} // namespace

void oSetUIDockWindowCalls(const oSUIDockWindowCalls* a_pCalls)
{
    s_oDockWindowCalls = a_pCalls ? *a_pCalls : oSUIDockWindowCalls();
}

const oSUIDockWindowCalls& oGetUIDockWindowCalls()
{
    return s_oDockWindowCalls;
}

oCUIDockManager& oCUIDockManager::Get()
{
    static oCUIDockManager s_oManager;
    return s_oManager;
}

oCUIDockManager::~oCUIDockManager()
{
    ReleaseDockables();
}

void oCUIDockManager::RegisterDockable(const char* a_pWindowName, const char* a_pHomeDock,
                                       oFnUIDockableFactory a_pfnFactory, void* a_pFactoryData,
                                       const char* a_pKindName, const char* a_pIconPath)
{
    oSUIDockableDesc* pKind = new oSUIDockableDesc;
    pKind->m_sWindowName.AssignCStr(a_pWindowName ? a_pWindowName : "");
    pKind->m_sHomeDock.AssignCStr(a_pHomeDock ? a_pHomeDock : "");
    pKind->m_sKindName.AssignCStr(a_pKindName ? a_pKindName : "");
    pKind->m_pfnFactory = a_pfnFactory;
    pKind->m_pFactoryData = a_pFactoryData;
    pKind->m_pIcon = DockTexture(a_pIconPath);
    m_vpDockables.Add(pKind);
}

void oCUIDockManager::RegisterDockableClass(const char* a_pWindowName, const char* a_pHomeDock,
                                            oIMetaClass* a_pClass, const char* a_pIconPath)
{
    oSUIDockableDesc* pKind = new oSUIDockableDesc;
    pKind->m_sWindowName.AssignCStr(a_pWindowName ? a_pWindowName : "");
    pKind->m_sHomeDock.AssignCStr(a_pHomeDock ? a_pHomeDock : "");
    if (a_pClass)
        pKind->m_sKindName.AssignCStr(a_pClass->GetNameText());
    pKind->m_pMetaClass = a_pClass;
    if (!oGetResourceRootPath().IsEmpty())
        pKind->m_pIcon = DockTexture(a_pIconPath);
    m_vpDockables.Add(pKind);
}

void oCUIDockManager::ReleaseDockables()
{
    // Windows keep their kind in their user data: forget it first.
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        for (oCUIWindow* pTab = pDock->GetFirstChild(); pTab; pTab = pTab->GetNextSibling())
            for (oSUIDockableDesc* pKind : m_vpDockables)
                if (pTab->m_pUserData == pKind)
                    pTab->m_pUserData = nullptr;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    for (oSUIDockableDesc* pKind : m_vpDockables)
    {
        if (pKind->m_pIcon && rCalls.m_pfnReleaseTexture)
            rCalls.m_pfnReleaseTexture(pKind->m_pIcon);
        delete pKind;
    }
    m_vpDockables.Clear();
}

oCUIDockTabWindow* oCUIDockManager::FindDock(const char* a_pName) const
{
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        if (pDock->HasName(a_pName ? a_pName : ""))
            return pDock;
    return nullptr;
}

oSUIDockableDesc* oCUIDockManager::FindDockable(const char* a_pKindName) const
{
    for (oSUIDockableDesc* pKind : m_vpDockables)
        if (pKind->m_sKindName == (a_pKindName ? a_pKindName : ""))
            return pKind;
    return nullptr;
}

oSUIDockableDesc* oCUIDockManager::GetDockable(oCUIWindow* a_pWindow) const
{
    if (!a_pWindow)
        return nullptr;
    // The cache is trusted only while it names a registered kind.
    for (oSUIDockableDesc* pKind : m_vpDockables)
        if (a_pWindow->m_pUserData == pKind)
            return pKind;
    if (a_pWindow->m_pUserData || a_pWindow->GetName().IsEmpty())
        return nullptr;
    for (oSUIDockableDesc* pKind : m_vpDockables)
        if (pKind->m_sWindowName == a_pWindow->GetName())
        {
            a_pWindow->m_pUserData = pKind;
            return pKind;
        }
    return nullptr;
}

oCUIWindow* oCUIDockManager::FindWindowByName(const char* a_pName) const
{
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        for (oCUIWindow* pTab = pDock->GetFirstChild(); pTab; pTab = pTab->GetNextSibling())
            if (pTab->HasName(a_pName ? a_pName : ""))
                return pTab;
    return nullptr;
}

oCUIWindow* oCUIDockManager::FindWindowOfKind(const oSUIDockableDesc* a_pKind) const
{
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        for (oCUIWindow* pTab = pDock->GetFirstChild(); pTab; pTab = pTab->GetNextSibling())
            if (a_pKind && GetDockable(pTab) == a_pKind)
                return pTab;
    return nullptr;
}

oCUIWindow* oCUIDockManager::FindWindowOfClass(oIMetaClass* a_pClass) const
{
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        for (oCUIWindow* pTab = pDock->GetFirstChild(); pTab; pTab = pTab->GetNextSibling())
            if (DerivesFrom(pTab, a_pClass))
                return pTab;
    return nullptr;
}

void oCUIDockManager::CollectWindowsOfClass(oIMetaClass* a_pClass, oCTVector<oCUIWindow*>& a_rvpOut) const
{
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        for (oCUIWindow* pTab = pDock->GetFirstChild(); pTab; pTab = pTab->GetNextSibling())
            if (DerivesFrom(pTab, a_pClass))
                a_rvpOut.Add(pTab);
}

oCUIWindow* oCUIDockManager::CreateWindow(oSUIDockableDesc* a_pKind) const
{
    if (!a_pKind)
        return nullptr;
    oCUIWindow* pWindow = nullptr;
    if (a_pKind->m_pMetaClass)
    {
        // Windows go with delete (the tree deletes its children): the storage
        // comes from operator new, the construction from the meta class.
        oIMetaClass* pClass = a_pKind->m_pMetaClass;
        const oSMetaSizeAlign* pSize = pClass->GetSizeAlign();
        if (!IsWindowClass(pClass) || pClass->HasFlag(oEMetaItemFlag::Abstract) || !pSize ||
            pSize->m_uSize < sizeof(oCUIWindow) || pSize->m_uAlign > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return nullptr;
        void* pStorage = ::operator new(pSize->m_uSize);
        if (!pClass->Construct(pStorage))
        {
            ::operator delete(pStorage);
            return nullptr;
        }
        pWindow = static_cast<oCUIWindow*>(pStorage);
    }
    else if (a_pKind->m_pfnFactory)
        pWindow = a_pKind->m_pfnFactory(a_pKind->m_pFactoryData);
    if (pWindow)
        pWindow->m_pUserData = a_pKind;
    return pWindow;
}

oCUIWindow* oCUIDockManager::OpenWindow(const char* a_pKindName)
{
    oSUIDockableDesc* pKind = FindDockable(a_pKindName);
    if (!pKind)
        return nullptr;
    // The selection's, the tree's and the resize handlers may destroy the
    // window: null then.
    if (oCUIWindow* pExisting = FindWindowOfKind(pKind))
    {
        oCLifeGuard oAlive(pExisting->GetLifeAnchor());
        BringToFront(pExisting);
        return oAlive.IsAlive() ? pExisting : nullptr;
    }
    oCUIWindow* pWindow = CreateWindow(pKind);
    if (!pWindow)
        return nullptr;
    pWindow->SetName(pKind->m_sWindowName.c_str());
    oCLifeGuard oAlive(pWindow->GetLifeAnchor());
    oCUIDockTabWindow* pHome = pKind->m_sHomeDock.IsEmpty() ? nullptr : FindDock(pKind->m_sHomeDock.c_str());
    if (pHome)
        pHome->AddTab(pWindow);
    else if (!FloatWindow(pWindow, 800, 600) && oAlive.IsAlive() && !pWindow->GetParent())
    {
        // Nowhere to show it.
        delete pWindow;
        return nullptr;
    }
    return oAlive.IsAlive() ? pWindow : nullptr;
}

void oCUIDockManager::BringToFront(oCUIWindow* a_pWindow)
{
    oCUIDockTabWindow* pDock = a_pWindow ? dynamic_cast<oCUIDockTabWindow*>(a_pWindow->GetParent()) : nullptr;
    if (!pDock)
        return;
    oCLifeGuard oDockAlive(pDock->GetLifeAnchor());
    if (!a_pWindow->IsVisible())
        pDock->SelectTab(a_pWindow);
    if (oDockAlive.IsAlive() && pDock->m_bFloating && pDock->m_pRenderWindow && s_oDockWindowCalls.m_pfnActivate)
        s_oDockWindowCalls.m_pfnActivate(pDock->m_pRenderWindow);
}

bool oCUIDockManager::CloseWindow(oCUIWindow* a_pWindow)
{
    oCUIDockTabWindow* pDock = a_pWindow ? dynamic_cast<oCUIDockTabWindow*>(a_pWindow->GetParent()) : nullptr;
    if (!pDock)
        return false;
    pDock->CloseTab(a_pWindow);
    return true;
}

bool oCUIDockManager::ConfirmDestroyAll() const
{
    oCTVector<oCUIWindow*> vpDocks;
    for (oCUIDockTabWindow* pDock : m_vpDocks)
        vpDocks.Add(pDock);
    // The confirmations may destroy docks: the list walk guards each.
    return oUIConfirmDestroyWindows(vpDocks);
}

oCUIDockTabWindow* oCUIDockManager::CreateFloatingDock(void* a_pOwner, int32_t a_iWidth, int32_t a_iHeight)
{
    oCUIDesktop* pRoot = nullptr;
    void* pRenderWindow =
        s_oDockWindowCalls.m_pfnCreate ? s_oDockWindowCalls.m_pfnCreate(a_pOwner, a_iWidth, a_iHeight, &pRoot) : nullptr;
    if (!pRenderWindow || !pRoot)
        return nullptr;
    pRoot->m_oBackgroundColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    oCUIDockTabWindow* pDock = new oCUIDockTabWindow;
    pRoot->AddChild(pDock);
    pDock->m_bFloating = true;
    pDock->m_pRenderWindow = pRenderWindow;
    oSGuid oGuid;
    oGuid.Create();
    char acGuid[oSGuid::BracesTextLength + 1];
    oGuid.ToText(acGuid);
    oCString sName;
    sName.AssignCStr("FLT~");
    sName.AppendCStr(acGuid);
    pDock->SetName(sName.c_str());
    pDock->FillParent(true);
    return pDock;
}

oCUIDockTabWindow* oCUIDockManager::FloatWindow(oCUIWindow* a_pWindow, int32_t a_iWidth, int32_t a_iHeight)
{
    oCUIDockTabWindow* pDock = CreateFloatingDock(nullptr, a_iWidth, a_iHeight);
    if (!pDock || !a_pWindow)
        return pDock;
    // The tree's and the resize handlers may destroy either: null then.
    oCLifeGuard oDockAlive(pDock->GetLifeAnchor()), oWindowAlive(a_pWindow->GetLifeAnchor());
    if (oCUIWindow* pParent = a_pWindow->GetParent())
        pParent->RemoveChild(a_pWindow);
    if (!oDockAlive.IsAlive() || !oWindowAlive.IsAlive() || a_pWindow->GetParent())
        return oDockAlive.IsAlive() ? pDock : nullptr;
    pDock->AddChild(a_pWindow);
    if (oWindowAlive.IsAlive() && a_pWindow->GetParent() == pDock)
        a_pWindow->FillParent(true);
    return oDockAlive.IsAlive() ? pDock : nullptr;
}

bool oCUIDockManager::OnFloatingCloseRequest(oCUIDockTabWindow* a_pDock)
{
    if (!a_pDock)
        return true;
    oSUIConfirmDestroyResult oResult;
    oUIConfirmDestroyChildren(a_pDock, oResult);
    return !oResult.m_bRefused;
}

void oCUIDockManager::OnFloatingClosing(oCUIDockTabWindow* a_pDock)
{
    if (!a_pDock)
        return;
    // A closed tab leaves (or moves to its home dock), and the close
    // delegates and the tabs' close handlers may delete other tabs or the
    // dock: a tree walk visits each tab that is still here when its turn
    // comes, once, even when a close delegate keeps it here.
    oCUIWindowWalk oWalk(*a_pDock);
    for (oCUIWindow* pTab = oWalk.Next(); pTab; pTab = oWalk.Next())
    {
        const oSUIDockableDesc* pKind = Get().GetDockable(pTab);
        if (pKind && !pKind->m_sHomeDock.IsEmpty() && a_pDock->HasName(pKind->m_sHomeDock.c_str()))
        {
            // Its home is this dock, which goes: it goes too.
            oCLifeGuard oTabAlive(pTab->GetLifeAnchor());
            pTab->Close();
            if (oTabAlive.IsAlive())
                delete pTab;
            continue;
        }
        a_pDock->CloseTab(pTab);
    }
    if (oWalk.IsRootAlive())
        a_pDock->m_pRenderWindow = nullptr;
}

void oCUIDockManager::OnFloatingDesktopNotice(oCUIDockTabWindow* a_pDock)
{
    if (a_pDock)
        a_pDock->OnDesktopChanged(a_pDock->GetDesktop());
}

void oCUIDockManager::CaptureLayout(oCUiDockLayout& a_rLayout)
{
    a_rLayout.m_vDocks.Clear();
    for (oCUIDockTabWindow* pDock : m_vpDocks)
    {
        oCUiDockLayoutDock oDock;
        oDock.m_sName = pDock->GetName();
        oDock.m_bFloating = pDock->m_pRenderWindow != nullptr;
        if (oDock.m_bFloating && s_oDockWindowCalls.m_pfnGetRect)
            s_oDockWindowCalls.m_pfnGetRect(pDock->m_pRenderWindow, oDock.m_oRect);
        for (oCUIWindow* pTab = pDock->GetFirstChild(); pTab; pTab = pTab->GetNextSibling())
        {
            oCUiDockLayoutTab oTab;
            if (const oSUIDockableDesc* pKind = GetDockable(pTab))
                oTab.m_sKindName = pKind->m_sKindName;
            oTab.m_sWindowName = pTab->GetName();
            oCRecSubject oSubject(oCVariant(pTab, pTab->GetMetaClass()), nullptr, 0, nullptr, -1);
            if (oISaveRestoreAccess* pAccess = oGetSubjectAccess<oISaveRestoreAccess>(oSubject, true))
            {
                oCMemoryTextStream oStream;
                oCTextSaver oSaver;
                if (oSaver.WriteHeader(oStream) && pAccess->SaveState(oSubject, oSaver))
                    oTab.m_sState = oStream.Text;
            }
            oDock.m_vTabs.Add(oTab);
        }
        a_rLayout.m_vDocks.Add(oDock);
    }
}

void oCUIDockManager::ApplyLayout(const oCUiDockLayout& a_rLayout, void* a_pDesktop)
{
    oCTVector<oCIntRect> vMonitors;
    if (s_oDockWindowCalls.m_pfnGetMonitors)
        s_oDockWindowCalls.m_pfnGetMonitors(vMonitors);
    for (const oCUiDockLayoutDock& rDock : a_rLayout.m_vDocks)
    {
        oCUIDockTabWindow* pDock = rDock.m_sName.IsEmpty() ? nullptr : FindDock(rDock.m_sName.c_str());
        if (!pDock)
        {
            pDock = CreateFloatingDock(a_pDesktop, 800, 600);
            if (!pDock)
                continue;
            if (!rDock.m_sName.IsEmpty())
                pDock->SetName(rDock.m_sName.c_str());
            // Placed only inside one monitor (both corners).
            const int64_t iRight = int64_t(rDock.m_oRect.m_i2TopLeft.m_iX) + rDock.m_oRect.m_i2Size.m_iX;
            const int64_t iBottom = int64_t(rDock.m_oRect.m_i2TopLeft.m_iY) + rDock.m_oRect.m_i2Size.m_iY;
            for (const oCIntRect& rMonitor : vMonitors)
            {
                const int64_t iLeft = rMonitor.m_i2TopLeft.m_iX, iTop = rMonitor.m_i2TopLeft.m_iY;
                const int64_t iMonitorRight = iLeft + rMonitor.m_i2Size.m_iX;
                const int64_t iMonitorBottom = iTop + rMonitor.m_i2Size.m_iY;
                const auto Inside = [&](int64_t a_iX, int64_t a_iY) {
                    return a_iX >= iLeft && a_iX <= iMonitorRight && a_iY >= iTop && a_iY <= iMonitorBottom;
                };
                if (Inside(rDock.m_oRect.m_i2TopLeft.m_iX, rDock.m_oRect.m_i2TopLeft.m_iY) && Inside(iRight, iBottom))
                {
                    if (s_oDockWindowCalls.m_pfnSetRect)
                        s_oDockWindowCalls.m_pfnSetRect(pDock->m_pRenderWindow, rDock.m_oRect);
                    break;
                }
            }
        }
        // Adding a tab runs the tree's notices, which may destroy the dock or
        // the tab: the dock's remaining tabs are then not placed.
        oCLifeGuard oDockAlive(pDock->GetLifeAnchor());
        for (const oCUiDockLayoutTab& rTab : rDock.m_vTabs)
        {
            if (!oDockAlive.IsAlive())
                break;
            oCUIWindow* pWindow = nullptr;
            if (!rTab.m_sKindName.IsEmpty())
            {
                oSUIDockableDesc* pKind = FindDockable(rTab.m_sKindName.c_str());
                pWindow = pKind ? CreateWindow(pKind) : nullptr;
                if (!pWindow)
                    continue;
                pWindow->SetName(rTab.m_sWindowName.c_str());
                oCLifeGuard oWindowAlive(pWindow->GetLifeAnchor());
                pDock->AddTab(pWindow);
                if (!oWindowAlive.IsAlive())
                    continue;
            }
            else if (!rTab.m_sWindowName.IsEmpty())
            {
                pWindow = FindWindowByName(rTab.m_sWindowName.c_str());
                if (pWindow && pWindow->GetParent() != pDock && !pWindow->IsAncestorOf(pDock))
                {
                    oCLifeGuard oWindowAlive(pWindow->GetLifeAnchor());
                    if (oCUIWindow* pParent = pWindow->GetParent())
                        pParent->RemoveChild(pWindow);
                    if (!oDockAlive.IsAlive() || !oWindowAlive.IsAlive())
                        continue;
                    pDock->AddTab(pWindow);
                    if (!oWindowAlive.IsAlive())
                        continue;
                }
            }
            if (!pWindow || rTab.m_sState.IsEmpty())
                continue;
            oCRecSubject oSubject(oCVariant(pWindow, pWindow->GetMetaClass()), nullptr, 0, nullptr, -1);
            oISaveRestoreAccess* pAccess = oGetSubjectAccess<oISaveRestoreAccess>(oSubject, true);
            if (!pAccess)
                continue;
            oCMemoryTextStream oStream;
            oStream.Text.Assign(oSStringRef(rTab.m_sState.c_str(), rTab.m_sState.Length(), false, true));
            oCTextLoader oLoader;
            if (oLoader.ReadHeader(oStream))
                pAccess->RestoreState(oSubject, oLoader);
        }
    }
}
