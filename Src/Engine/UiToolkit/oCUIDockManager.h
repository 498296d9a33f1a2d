#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCIntRect.h"
#include "Engine/UiToolkit/oSUIDockableDesc.h"

#include <cstdint>

class oCUiDockLayout;
class oCUIDesktop;
class oCUIDockTabWindow;
class oCUIWindow;
class oIMetaClass;
struct oSUIDragData;

// What floating docks ask of the engine's render windows, installed by the
// UI manager (the toolkit knows no render window). Any may be null; without
// a create call no dock floats.
struct oSUIDockWindowCalls
{
    // A new render window of the size with an empty title for the owner (the
    // UI manager when null); its root window is handed back. Null on failure.
    void* (*m_pfnCreate)(void* a_pOwner, int32_t a_iWidth, int32_t a_iHeight, oCUIDesktop** a_ppRoot) = nullptr;
    void (*m_pfnSetTitle)(void* a_pWindow, const char* a_pTitle) = nullptr;
    // The engine closes the window (its close notices follow).
    void (*m_pfnRequestClose)(void* a_pWindow) = nullptr;
    void (*m_pfnActivate)(void* a_pWindow) = nullptr;
    bool (*m_pfnGetRect)(void* a_pWindow, oCIntRect& a_rRect) = nullptr;
    void (*m_pfnSetRect)(void* a_pWindow, const oCIntRect& a_rRect) = nullptr;
    // The display monitors' rectangles.
    void (*m_pfnGetMonitors)(oCTVector<oCIntRect>& a_rvRects) = nullptr;
    // The UI manager's drag payload (its items are the manager's): made the
    // single dragged window, with the description and the drag icon; and
    // the window dragged when the payload holds exactly one window, else
    // null.
    void (*m_pfnSetDragWindow)(oSUIDragData* a_pPayload, oCUIWindow* a_pWindow, const char* a_pDescription,
                               void* a_pIcon) = nullptr;
    oCUIWindow* (*m_pfnGetDragWindow)(const oSUIDragData* a_pPayload) = nullptr;
};
void oSetUIDockWindowCalls(const oSUIDockWindowCalls* a_pCalls);
const oSUIDockWindowCalls& oGetUIDockWindowCalls();

// Every dock and every registered dockable kind (one process-wide manager,
// made on first use). Windows of a kind cache their kind in m_pUserData.
class oCUIDockManager
{
public:
    static oCUIDockManager& Get();

    void AddDock(oCUIDockTabWindow* a_pDock) { m_vpDocks.Add(a_pDock); }
    void RemoveDock(oCUIDockTabWindow* a_pDock) { m_vpDocks.Remove(a_pDock); }
    const oCTVector<oCUIDockTabWindow*>& GetDocks() const { return m_vpDocks; }

    // The icon is looked up by name when a path is given.
    void RegisterDockable(const char* a_pWindowName, const char* a_pHomeDock, oFnUIDockableFactory a_pfnFactory,
                          void* a_pFactoryData, const char* a_pKindName, const char* a_pIconPath);
    // The kind is named after the meta class; its windows are made through it.
    void RegisterDockableClass(const char* a_pWindowName, const char* a_pHomeDock, oIMetaClass* a_pClass,
                               const char* a_pIconPath);
    // Frees every kind (the start/stop hook does it when the hooks stop).
    void ReleaseDockables();
    uint32_t GetDockableCount() const { return m_vpDockables.Count(); }

    oCUIDockTabWindow* FindDock(const char* a_pName) const;
    oSUIDockableDesc* FindDockable(const char* a_pKindName) const;
    // The window's kind: the cached one, else the first kind whose window
    // name is the window's (cached); null for a window without a name.
    oSUIDockableDesc* GetDockable(oCUIWindow* a_pWindow) const;
    oCUIWindow* FindWindowByName(const char* a_pName) const;
    oCUIWindow* FindWindowOfKind(const oSUIDockableDesc* a_pKind) const;
    oCUIWindow* FindWindowOfClass(oIMetaClass* a_pClass) const;
    void CollectWindowsOfClass(oIMetaClass* a_pClass, oCTVector<oCUIWindow*>& a_rvpOut) const;
    // Through the kind's meta class or factory; null with neither.
    oCUIWindow* CreateWindow(oSUIDockableDesc* a_pKind) const;
    // The existing window of the kind brought to the front, else a new one
    // in its home dock or floating; null for an unknown kind, or when a
    // handler run meanwhile destroyed the window.
    [[nodiscard]] oCUIWindow* OpenWindow(const char* a_pKindName);
    void BringToFront(oCUIWindow* a_pWindow);
    bool CloseWindow(oCUIWindow* a_pWindow);
    // Every tab of every dock agrees to be destroyed.
    bool ConfirmDestroyAll() const;
    // A dock named "FLT~{guid}" filling a new render window; null when the
    // engine gives none.
    oCUIDockTabWindow* CreateFloatingDock(void* a_pOwner, int32_t a_iWidth, int32_t a_iHeight);
    // The window moved into a new floating dock (answered; null without one,
    // or when a handler destroyed the dock meanwhile).
    [[nodiscard]] oCUIDockTabWindow* FloatWindow(oCUIWindow* a_pWindow, int32_t a_iWidth, int32_t a_iHeight);
    // The render window's notices for its floating dock: a close request
    // (false when a tab refuses), the closing (every tab closed), and the
    // third notice (the dock's desktop change).
    static bool OnFloatingCloseRequest(oCUIDockTabWindow* a_pDock);
    static void OnFloatingClosing(oCUIDockTabWindow* a_pDock);
    static void OnFloatingDesktopNotice(oCUIDockTabWindow* a_pDock);

    void CaptureLayout(oCUiDockLayout& a_rLayout);
    void ApplyLayout(const oCUiDockLayout& a_rLayout, void* a_pDesktop);

private:
    oCUIDockManager() = default;
    ~oCUIDockManager();

    oCTVector<oCUIDockTabWindow*> m_vpDocks;
    // Owned.
    oCTVector<oSUIDockableDesc*> m_vpDockables;
};
