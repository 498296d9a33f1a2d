#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/UiToolkit/oCUIWindow.h"

class oIMetaClass;

// Makes a window of a dockable kind; called with the factory's user data.
typedef oCUIWindow* (*oFnUIDockableFactory)(void* a_pUserData);

// One registered kind of tool window: its name (stored in dock layouts), the
// name its windows take, the dock it belongs in (empty: none), how its
// windows are made (a meta class, else the factory) and its 16 x 16 tab icon.
struct oSUIDockableDesc
{
    oCString m_sKindName;
    oCString m_sWindowName;
    oCString m_sHomeDock;
    oIMetaClass* m_pMetaClass = nullptr;
    void* m_pFactoryData = nullptr;
    oFnUIDockableFactory m_pfnFactory = nullptr;
    // A render-side texture handle, or null.
    void* m_pIcon = nullptr;
};
