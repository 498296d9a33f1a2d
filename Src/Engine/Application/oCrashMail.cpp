/*
 * Sends a mail by launching one of two command-line mail programs and waiting for it to end. Each
 * public sender hands MailSend its program name and the matching builder; MailSend resolves the
 * folder, checks the inputs, has the builder fill an oSProcessLaunch, then starts, waits and
 * closes the handle. Both builders begin with MailStart, which sets the program path, working
 * folder and password variable, and then append their own program's options in order. No state is
 * kept between calls.
 */
#include "Engine/Application/oCrashMail.h"

#include "Common/Files/oFileSystem.h"
#include "Engine/Application/oProcessExecution.h"
#include "Engine/Application/oProcessNames.h"

#include <cstring>

namespace
{
// One call adds one argument, so an option and its value take two calls and a subject with spaces
// stays a single argument without quoting.
void MailAdd(oSProcessLaunch& a_rLaunch, const oSStringRef& a_Text)
{
    a_rLaunch.m_vArguments.Add(oCString(a_Text));
}

// Joins without spaces: recipients a, b and c give "a,b,c", and a count of 0 gives an empty
// string. The array must hold at least m_uRecipientCount entries.
oCString MailRecipientList(const oSMailParams& a_rParams)
{
    oCString sList;
    for (uint32_t i = 0; i < a_rParams.m_uRecipientCount; ++i)
    {
        if (i)
            sList.AppendChar(',');
        sList.Append(a_rParams.m_pRecipients[i]);
    }
    return sList;
}

void MailStart(const oCString& a_rsProgram, const char* a_pFolder, const oSMailParams& a_rParams,
               oSProcessLaunch& a_rOut)
{
    // The reset drops arguments and variables left in a reused launch. It must come before any
    // MailAdd, because the program path has to be the first argument.
    a_rOut = oSProcessLaunch();
    a_rOut.m_vArguments.Add(a_rsProgram);
    a_rOut.m_sWorkingFolder = a_pFolder ? a_pFolder : "";
    // The password goes by the environment, never among the arguments.
    oCString sPassword(a_rParams.m_sPassword);
    a_rOut.AddVariable(oMailPasswordVariable, sPassword.GetText());
}

bool MailSend(const oSMailParams& a_rParams, const char* a_pFolder, const char* a_pProgramName,
              void (*a_pfnBuild)(const oCString&, const char*, const oSMailParams&, oSProcessLaunch&))
{
    oCString sFolder;
    if (a_pFolder)
        sFolder = a_pFolder;
    else
        oAppendExecutableFolder(sFolder);
    const oCString sProgram(sFolder, oCString(a_pProgramName));
    // Tested before the builder runs, since the builder reads the recipient array without checking
    // the pointer.
    if (!oFileExists(sProgram) || a_rParams.m_uRecipientCount == 0 || !a_rParams.m_pRecipients)
        return false;
    oSProcessLaunch oLaunch;
    a_pfnBuild(sProgram, sFolder.GetText(), a_rParams, oLaunch);
    oHProcess hProcess = nullptr;
    if (!oStartProcess(oLaunch, &hProcess))
        return false;
    bool bEnded = false;
    const bool bWaited = oWaitProcessFor(hProcess, &bEnded, oMailWaitMicroseconds, nullptr);
    // Closed on both outcomes of the wait, as the handle belongs to this function once the start
    // has succeeded.
    oCloseProcess(hProcess);
    return bWaited && bEnded;
}
} // namespace

void oBuildMailsendLaunch(const oCString& a_rsProgram, const char* a_pFolder, const oSMailParams& a_rParams,
                          oSProcessLaunch& a_rOut)
{
    MailStart(a_rsProgram, a_pFolder, a_rParams, a_rOut);
    MailAdd(a_rOut, "-from");
    MailAdd(a_rOut, a_rParams.m_sSender);
    MailAdd(a_rOut, "-ssl");
    MailAdd(a_rOut, "-port");
    MailAdd(a_rOut, a_rParams.m_sPort);
    MailAdd(a_rOut, "-auth-plain");
    MailAdd(a_rOut, "+cc");
    MailAdd(a_rOut, "+bc");
    MailAdd(a_rOut, "-smtp");
    MailAdd(a_rOut, a_rParams.m_sServer);
    MailAdd(a_rOut, "-user");
    MailAdd(a_rOut, a_rParams.m_sUser);
    MailAdd(a_rOut, "-sub");
    MailAdd(a_rOut, a_rParams.m_sSubject);
    MailAdd(a_rOut, "-to");
    a_rOut.m_vArguments.Add(MailRecipientList(a_rParams));
    if (!a_rParams.m_sMessage.IsEmpty())
    {
        MailAdd(a_rOut, "-M");
        MailAdd(a_rOut, a_rParams.m_sMessage);
    }
    else if (!a_rParams.m_sBodyFile.IsEmpty())
    {
        MailAdd(a_rOut, "-mime-type");
        MailAdd(a_rOut, "text/plain");
        MailAdd(a_rOut, "-msg-body");
        MailAdd(a_rOut, a_rParams.m_sBodyFile);
    }
}

void oBuildBlatLaunch(const oCString& a_rsProgram, const char* a_pFolder, const oSMailParams& a_rParams,
                      oSProcessLaunch& a_rOut)
{
    MailStart(a_rsProgram, a_pFolder, a_rParams, a_rOut);
    MailAdd(a_rOut, "-f");
    MailAdd(a_rOut, a_rParams.m_sSender);
    MailAdd(a_rOut, "-ssl");
    MailAdd(a_rOut, "-port");
    MailAdd(a_rOut, a_rParams.m_sPort);
    MailAdd(a_rOut, "-server");
    MailAdd(a_rOut, a_rParams.m_sServer);
    MailAdd(a_rOut, "-u");
    MailAdd(a_rOut, a_rParams.m_sUser);
    MailAdd(a_rOut, "-subject");
    MailAdd(a_rOut, a_rParams.m_sSubject);
    MailAdd(a_rOut, "-to");
    a_rOut.m_vArguments.Add(MailRecipientList(a_rParams));
    if (!a_rParams.m_sMessage.IsEmpty())
    {
        MailAdd(a_rOut, "-body");
        MailAdd(a_rOut, a_rParams.m_sMessage);
    }
    else if (!a_rParams.m_sBodyFile.IsEmpty())
    {
        MailAdd(a_rOut, "-attachi");
        MailAdd(a_rOut, a_rParams.m_sBodyFile);
    }
}

bool oSendMailMailsend(const oSMailParams& a_rParams, const char* a_pFolder)
{
    return MailSend(a_rParams, a_pFolder, oMailsendProgramName, &oBuildMailsendLaunch);
}

bool oSendMailBlat(const oSMailParams& a_rParams, const char* a_pFolder)
{
    return MailSend(a_rParams, a_pFolder, oBlatProgramName, &oBuildBlatLaunch);
}

bool oIsMailAddress(const char* a_pText)
{
    if (!a_pText || std::strlen(a_pText) <= 2)
        return false;
    // Only the first at sign counts: "a@b" passes with 3 characters, "@a@b" is refused although a
    // later one follows, and "ab@" passes because nothing after the sign is examined.
    const char* pAt = std::strchr(a_pText, '@');
    return pAt && pAt != a_pText;
}
