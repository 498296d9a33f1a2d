/*
 * Takes a failed check through two stages. oFailAssertion first offers it to the linked handlers
 * in priority order, then gives it to the installed failure function, and the process exits if
 * that function refuses to continue. While the default handler is linked, an assertion that
 * reaches it aborts there, so it does not get to the second stage. The handling flag covers the
 * second stage only. The remaining functions turn error codes and errno into text.
 */
#include "Kernel/Diagnostics/oAssertion.h"

#include "Kernel/Containers/oNodeListWalk.h"

#include "Kernel/Text/oCTString.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Diagnostics/oUserMessage.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace
{
oFnAssertionFailed s_pfnFailed = &oAssertionFailed;
bool s_bHandling = false;
bool s_bPrintOnly = false;

void DefaultHandlerHook(bool a_bStart)
{
    oCDefaultAssertionHandler& rHandler = oCDefaultAssertionHandler::GetInstance();
    if (a_bStart)
    {
        if (!rHandler.IsLinked())
            rHandler.Link();
    }
    else if (rHandler.IsLinked())
    {
        rHandler.Unlink();
    }
}
oSInitHook s_oDefaultHandlerHook(&DefaultHandlerHook, 9999);

oCTString<char>& LastErrorText()
{
    static oCTString<char> s_sText;
    return s_sText;
}

void LastErrorTextHook(bool a_bStart)
{
    if (!a_bStart)
        LastErrorText().Reset();
}
oSInitHook s_oLastErrorTextHook(&LastErrorTextHook, 3000);
} // namespace

const char* oGetAssertionKindName(uint32_t a_uKind)
{
    return a_uKind == oEAssertionKind_Warning ? "Warning" : "Assertion";
}

void oSetAssertionFailedFunction(oFnAssertionFailed a_pfVal)
{
    if (!a_pfVal)
    {
        // Reported by a direct call, not through oHandleAssertionFailure: the false result is
        // dropped, so a null pointer shows the message but does not end the process.
        oSAssertionFailure oFailure;
        oFailure.m_pcExpression = "a_pfVal == 0";
        oFailure.m_pcMessage = "Given assertion failure function pointer is null";
        oAssertionFailed(oFailure);
        return;
    }
    s_pfnFailed = a_pfVal;
}

oFnAssertionFailed oGetAssertionFailedFunction()
{
    return s_pfnFailed;
}

bool oIsHandlingAssertion()
{
    return s_bHandling;
}

void oSetAssertionPrintOnly(bool a_bPrintOnly)
{
    s_bPrintOnly = a_bPrintOnly;
}

bool oCallAssertionFailedFunction(const oSAssertionFailure& a_rFailure)
{
    if (s_bHandling)
    {
        // A failure inside the handling of another: hand it to the crash handler.
        std::raise(SIGTRAP);
        return false;
    }
    // Set before the console or the installed function runs, as either may itself fail a check;
    // cleared once they return so that the next failure is dispatched.
    s_bHandling = true;
    bool bContinue;
    if (s_bPrintOnly)
    {
        oConsolePrint(a_rFailure.m_pcExpression ? a_rFailure.m_pcExpression : "");
        oConsolePrint("\n");
        oConsolePrint(a_rFailure.m_pcMessage ? a_rFailure.m_pcMessage : "");
        oConsolePrint("\n");
        // Printing replaces the decision too: a warning continues, any other kind returns false
        // and ends the process in oHandleAssertionFailure.
        bContinue = a_rFailure.m_uKind == oEAssertionKind_Warning;
    }
    else
    {
        bContinue = s_pfnFailed(a_rFailure);
    }
    s_bHandling = false;
    return bContinue;
}

void oHandleAssertionFailure(const oSAssertionFailure& a_rFailure)
{
    // _exit skips atexit functions and static destructors, and does not flush what stdio still
    // holds in its buffers.
    if (!oCallAssertionFailedFunction(a_rFailure))
        _exit(1000); // the system reports 1000 & 0xFF = 232
}

bool oAssertionFailed(const oSAssertionFailure& a_rFailure)
{
    if (a_rFailure.m_uKind != oEAssertionKind_Assertion)
        return true;
    oShowUserMessage("A fatal error occurred", "Fatal error", oEUserMessage_Information);
    return false;
}

oIAssertionHandler::~oIAssertionHandler()
{
    if (IsLinked())
        Unlink();
}

bool oIAssertionHandler::OnAssertion(const oSAssertionFailure&, const char*, const char*, const char*)
{
    return true;
}

oCTNodeList<oIAssertionHandler>& oIAssertionHandler::GetList()
{
    static oCTNodeList<oIAssertionHandler> s_oList;
    return s_oList;
}

void oIAssertionHandler::Link()
{
    oCTNodeList<oIAssertionHandler>& rList = GetList();
    if (rList.IsEmpty() || rList.GetFirst()->m_iPriority < m_iPriority)
    {
        oPushListNodeFront(rList, this);
        return;
    }
    oIAssertionHandler* pAt = rList.GetFirst();
    for (;;)
    {
        oIAssertionHandler* pNext = pAt->GetNext();
        // Stopping at an equal priority puts the new handler ahead of it. With 10 and 5 in the
        // list, a new 5 stops at the 10 and gives 10, new 5, old 5. With a single 5 in the list
        // the new one goes behind it, since an equal priority does not displace the first handler.
        if (pNext == oListEnd<oIAssertionHandler>() || pNext->m_iPriority <= m_iPriority)
            break;
        pAt = pNext;
    }
    // When the loop stopped at the end of the list, GetNext gives the end marker and this insert
    // appends.
    oInsertListNodeBefore(rList, this, pAt->GetNext());
}

void oIAssertionHandler::Unlink()
{
    oUnlinkListNode(GetList(), this);
    m_oListEntry.Invalidate();
}

bool oCDefaultAssertionHandler::OnAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcTitle,
                                            const char* a_pcMessage, const char*)
{
    if (a_rFailure.m_uKind == oEAssertionKind_Warning)
    {
        oShowUserMessage(a_pcMessage, a_pcTitle, oEUserMessage_Warning);
        return true;
    }
    std::abort();
}

oCDefaultAssertionHandler& oCDefaultAssertionHandler::GetInstance()
{
    static oCDefaultAssertionHandler s_oHandler;
    return s_oHandler;
}

bool oDispatchAssertionHandlers(const oSAssertionFailure& a_rFailure, const char* a_pcTitle, const char* a_pcMessage,
                                const char* a_pcDetails)
{
    // A handler may unlink, destroy or link handlers (itself too): one that
    // went before its turn is not called, one linked waits for the next
    // failure. The list lives as long as the program.
    static const oCLifeAnchor s_oListLife;
    bool bContinue = true;
    (void)oWalkLinkedElements(oIAssertionHandler::GetList(), s_oListLife, [&](oIAssertionHandler& a_rHandler) {
        // The walk itself is not cut short: after a refusal bContinue is false and the remaining
        // handlers are passed over without a call.
        if (bContinue && !a_rHandler.OnAssertion(a_rFailure, a_pcTitle, a_pcMessage, a_pcDetails))
            bContinue = false;
    }); // the list is never destroyed
    return bContinue;
}

void oFailAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcWhere)
{
    oCTString<char> sDetails(a_rFailure.m_pcExpression ? a_rFailure.m_pcExpression : "");
    if (a_pcWhere)
    {
        sDetails.AppendCStr("\n");
        sDetails.AppendCStr(a_pcWhere);
    }
    const char* pcMessage = a_rFailure.m_pcMessage ? a_rFailure.m_pcMessage : "";
    // A refused warning becomes an assertion in this copy, so the default failure function returns
    // false and the process exits; the handlers are given the caller's own record.
    oSAssertionFailure oFailure = a_rFailure;
    if (!oDispatchAssertionHandlers(a_rFailure, oGetAssertionKindName(a_rFailure.m_uKind), pcMessage,
                                    sDetails.GetText()))
        oFailure.m_uKind = oEAssertionKind_Assertion; // a handler refused to continue
    oHandleAssertionFailure(oFailure);
}

void oFormatErrorCode(int32_t a_iCode, oCTString<char>& a_rsOut, uint32_t a_uCount, const oSErrorCodeText* a_pTable)
{
    // The number is written before the search, so it appears for unknown codes too: code 5 with a
    // count of 0 gives "5 : Unknown error code", and the table is not read.
    a_rsOut.AppendFormat("%i", a_iCode);
    a_rsOut.Append(" : ");
    for (uint32_t u = 0; u < a_uCount; ++u)
    {
        if (a_pTable[u].m_iCode == a_iCode)
        {
            a_rsOut.Append(a_pTable[u].m_sText);
            return;
        }
    }
    a_rsOut.Append("Unknown error code");
}

oCTString<char> oErrorCodeText(int32_t a_iCode, uint32_t a_uCount, const oSErrorCodeText* a_pTable)
{
    oCTString<char> sText;
    oFormatErrorCode(a_iCode, sText, a_uCount, a_pTable);
    return sText;
}

void oAppendErrnoTextFor(oCTString<char>& a_rsOut, int a_iErrno)
{
    char acMessage[256];
    // The GNU form of strerror_r may return a pointer to its own text and leave the buffer unused,
    // so the returned pointer is printed, not acMessage.
    const char* pcMessage = strerror_r(a_iErrno, acMessage, sizeof(acMessage));
    a_rsOut.AppendFormat("Errno = %d : %s", a_iErrno, pcMessage);
}

void oAppendErrnoText(oCTString<char>& a_rsOut)
{
    oAppendErrnoTextFor(a_rsOut, errno);
}

oCTString<char> oErrnoText()
{
    // Saved first, because building the string may allocate and change errno.
    const int iErrno = errno;
    oCTString<char> sText;
    oAppendErrnoTextFor(sText, iErrno);
    return sText;
}

int oGetErrno()
{
    return errno;
}

const char* oGetLastErrorText()
{
    // Read before LastErrorText, whose first call builds the string and could change errno.
    const int iErrno = errno;
    oCTString<char>& rsText = LastErrorText();
    rsText.Printf("code %d", iErrno);
    return rsText.GetText();
}
