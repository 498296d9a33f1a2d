/*
 * Publishes the one current application and drives its life: the constructor announces the object
 * and its command line, Init reads the switches and starts the hooks, and Exit stops them.
 * SetArguments has to come before Init, which is where the switches are read. Init and Exit each
 * choose the hook list anew, so it must not be exchanged between them.
 */
#include "Engine/Application/oIApplication.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Text/oSStringRef.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oERunMode.h"
#include "Engine/Application/oCPlatformFault.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oSystemServices.h"

namespace
{
// Initialised at compile time, so an application built as a static object elsewhere can set it
// with no later initialiser overwriting it.
constinit oIApplication* s_pCurrentApplication = nullptr;
constinit bool s_bCommandLineMode = false;
constinit uint32_t s_uMainThreadAffinityRequest = 0;
} // namespace

oIApplication::oIApplication()
{
    s_pCurrentApplication = this;
    oSetCommandLine(&m_oCommandLine);
    m_bInitialised = false;
    oIApplication::SetName("");
}

oIApplication::~oIApplication()
{
    oSetApplicationName("");
    if (oGetCommandLine() == &m_oCommandLine)
        oSetCommandLine(nullptr);
    if (s_pCurrentApplication == this)
        s_pCurrentApplication = nullptr;
}

bool oIApplication::IsKindOf(uint32_t a_uType) const
{
    return a_uType == TypeApplication;
}

void oIApplication::SetName(const char* a_pName)
{
    oSetApplicationName((a_pName && *a_pName) ? a_pName : "Trabex application");
}

void oIApplication::Init()
{
    oASSERT(!m_bInitialised, "The application is initialised once");
    if (m_bInitialised)
        return;
    InitCommon();
    // Set only once InitCommon has returned: when a hook or the test crash throws, the application
    // stays uninitialised.
    m_bInitialised = true;
}

void oIApplication::Exit()
{
    oASSERT(m_bInitialised, "Exit follows Init");
    if (!m_bInitialised)
        return;
    (m_pInitHooks ? *m_pInitHooks : oGetInitHookList()).Run(false);
    m_bInitialised = false;
}

void oIApplication::Frame()
{
    oASSERT(m_bInitialised, "Frames run between Init and Exit");
}

bool oIApplication::IsQuitRequested() const
{
    return true;
}

void oIApplication::ReleaseUnusedResources()
{
}

void oIApplication::SetArguments(int a_iArgCount, const char* const* a_ppArgs)
{
    m_oCommandLine.Set(a_iArgCount, a_ppArgs);
}

void oIApplication::InitCommon()
{
    oSetMainThreadId(oGetCurrentThreadId());
    oApplyRunModeSwitches(m_oCommandLine);

    s_bCommandLineMode = m_oCommandLine.HasArg("-cmdline");
    oSetUnattended(s_bCommandLineMode);
    oSetMessageBoxesDisabled(s_bCommandLineMode);

    uint32_t uMask = 0;
    if (const char* pValue = m_oCommandLine.GetValue("-tam="))
        uMask = oReadAffinityMask(pValue);
    // Read second, so it replaces a mask from "-tam=": 6 becomes 1.
    if (m_oCommandLine.HasArg("-pt="))
        uMask = 1;
    if (uMask != 0)
    {
        s_uMainThreadAffinityRequest = uMask;
        oSetCurrentThreadAffinity(uMask);
    }

    oSetProcessDpiAware();

    oSInitHookList& rHooks = m_pInitHooks ? *m_pInitHooks : oGetInitHookList();
    // Hooks register from static objects, whose order across files the language leaves open, so
    // the list is sorted before the first one runs.
    rHooks.Sort();
    rHooks.Run(true);

    if (m_oCommandLine.HasArg("-crash"))
        oRaiseTestCrash();
}

oIApplication* oGetApplication()
{
    return s_pCurrentApplication;
}

bool oIsCommandLineMode()
{
    return s_bCommandLineMode;
}

uint32_t oReadAffinityMask(const char* a_pValue)
{
    bool bRead = false;
    const int64_t iValue = oSStringRef(a_pValue).ParseInt64(&bRead);
    // 4294967295 is returned as it is, while 4294967296, 0 and -1 give 1. The result is therefore
    // never 0, which InitCommon takes as no request.
    if (!bRead || iValue <= 0 || iValue > int64_t(UINT32_MAX))
        return 1;
    return static_cast<uint32_t>(iValue);
}

uint32_t oGetMainThreadAffinityRequest()
{
    return s_uMainThreadAffinityRequest;
}
