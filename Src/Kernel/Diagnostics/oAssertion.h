#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

template<typename T>
class oCTString;

// What happens when the engine's own checks fail.
//
// A failed check is described by a failure record and handed to the
// assertion-failure function (process-wide, replaceable); the default one
// shows the generic fatal-error message, and a failure that may not continue
// ends the process with exit code 1000 (which the system reports as 232:
// exit codes are truncated to 8 bits). Beside it stands a list of assertion
// handlers ordered by descending priority, through which oFailAssertion
// passes every failure first.
//
// Nothing here is locked: the function is installed at start-up, and the
// handling flag and the handler list belong to the thread that fails.

enum : uint32_t
{
    oEAssertionKind_Assertion = 0, // must not continue
    oEAssertionKind_Warning = 1,   // may continue
};

struct oSAssertionFailure
{
    const char* m_pcExpression = nullptr; // the failed condition, "a_pfVal == 0"
    const char* m_pcMessage = nullptr;
    const void* m_pReserved0 = nullptr;
    const void* m_pReserved1 = nullptr;
    uint32_t m_uKind = oEAssertionKind_Assertion;
};

// "Assertion" or "Warning".
const char* oGetAssertionKindName(uint32_t a_uKind);

// Returns true to continue.
typedef bool (*oFnAssertionFailed)(const oSAssertionFailure& a_rFailure);

// Installs the failure function. Null is refused: the installed one stays and
// the fatal-error message is shown once.
void oSetAssertionFailedFunction(oFnAssertionFailed a_pfVal);
oFnAssertionFailed oGetAssertionFailedFunction();
// True while a failure is being dispatched.
bool oIsHandlingAssertion();
// Prints failures (expression and message, each on its line, through the
// console) instead of dispatching them. Off by default.
void oSetAssertionPrintOnly(bool a_bPrintOnly);

// Calls the installed function and returns its result. A failure raised
// while another one is dispatched is not dispatched: it traps into the crash
// handler (SIGTRAP).
bool oCallAssertionFailedFunction(const oSAssertionFailure& a_rFailure);
// oCallAssertionFailedFunction; ends the process at once with exit code 1000
// when it returns false.
void oHandleAssertionFailure(const oSAssertionFailure& a_rFailure);
// The default failure function: true for a warning (nothing shown); false
// for an assertion, after showing "A fatal error occurred" captioned
// "Fatal error" (unless message boxes are switched off).
bool oAssertionFailed(const oSAssertionFailure& a_rFailure);

// A handler of failures. Handlers link into one process-wide list by
// descending priority: after every handler of higher priority and after the
// first handler even at equal priority, but ahead of later handlers of equal
// priority.
class oIAssertionHandler : public oCTNodeListNode<oIAssertionHandler>
{
public:
    explicit oIAssertionHandler(int32_t a_iPriority) : m_iPriority(a_iPriority) {}
    virtual ~oIAssertionHandler();
    oIAssertionHandler(const oIAssertionHandler&) = delete;
    oIAssertionHandler& operator=(const oIAssertionHandler&) = delete;

    // Returns true to continue. The base does nothing.
    virtual bool OnAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcTitle, const char* a_pcMessage,
                             const char* a_pcDetails);

    void Link();
    void Unlink();
    // a goes before b when a's priority is higher.
    static bool IsBefore(const oIAssertionHandler& a_rA, const oIAssertionHandler& a_rB)
    {
        return a_rA.m_iPriority > a_rB.m_iPriority;
    }
    static oCTNodeList<oIAssertionHandler>& GetList();
    // Ends when the handler is unlinked or destroyed: a dispatch running
    // meanwhile does not call it (also when it is linked again before its
    // turn).
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }

    int32_t m_iPriority;

private:
    oCLifeAnchor m_oListEntry;
};

// The handler every other one stands ahead of (priority -100000), linked by
// a start-up hook (priority 9999). A warning shows its message (title as
// caption); anything else aborts into the crash handler (SIGABRT).
class oCDefaultAssertionHandler : public oIAssertionHandler
{
public:
    oCDefaultAssertionHandler() : oIAssertionHandler(-100000) {}
    bool OnAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcTitle, const char* a_pcMessage,
                     const char* a_pcDetails) override;
    static oCDefaultAssertionHandler& GetInstance();
};

// Passes the failure to every linked handler in list order, stopping at the
// first that does not continue; true when all continued.
bool oDispatchAssertionHandlers(const oSAssertionFailure& a_rFailure, const char* a_pcTitle, const char* a_pcMessage,
                                const char* a_pcDetails);
// Reports a failure: the handlers first (title = kind name, details = the
// expression and a_pcWhere), then oHandleAssertionFailure; a handler that
// does not continue makes the failure one that ends the process.
void oFailAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcWhere = nullptr);

#define oASSERT_STRINGIFY2(x) #x
#define oASSERT_STRINGIFY(x) oASSERT_STRINGIFY2(x)
// Checks a condition; a failed assertion does not return.
#define oASSERT(a_Condition, a_pcMessage)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(a_Condition))                                                                                            \
        {                                                                                                              \
            oSAssertionFailure oFailure_;                                                                              \
            oFailure_.m_pcExpression = #a_Condition;                                                                   \
            oFailure_.m_pcMessage = a_pcMessage;                                                                       \
            oFailAssertion(oFailure_, __FILE__ ":" oASSERT_STRINGIFY(__LINE__));                                       \
        }                                                                                                              \
    } while (0)
#define oWARNING(a_Condition, a_pcMessage)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(a_Condition))                                                                                            \
        {                                                                                                              \
            oSAssertionFailure oFailure_;                                                                              \
            oFailure_.m_pcExpression = #a_Condition;                                                                   \
            oFailure_.m_pcMessage = a_pcMessage;                                                                       \
            oFailure_.m_uKind = oEAssertionKind_Warning;                                                               \
            oFailAssertion(oFailure_, __FILE__ ":" oASSERT_STRINGIFY(__LINE__));                                       \
        }                                                                                                              \
    } while (0)

// Error texts.
struct oSErrorCodeText
{
    int32_t m_iCode;
    oSStringRef m_sText;
};
// Appends "<code> : <text>" with the text of the first table entry of that
// code, "Unknown error code" when none.
void oFormatErrorCode(int32_t a_iCode, oCTString<char>& a_rsOut, uint32_t a_uCount, const oSErrorCodeText* a_pTable);
oCTString<char> oErrorCodeText(int32_t a_iCode, uint32_t a_uCount, const oSErrorCodeText* a_pTable);
// "Errno = <number> : <system text>" for the current error number.
oCTString<char> oErrnoText();
void oAppendErrnoText(oCTString<char>& a_rsOut);
void oAppendErrnoTextFor(oCTString<char>& a_rsOut, int a_iErrno);
int oGetErrno();
// "code <number>" for the system's last error, in one process-wide string
// valid until the next call (freed by a stop hook at priority 3000).
const char* oGetLastErrorText();
