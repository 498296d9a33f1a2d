/*
 * Turns launch descriptions into platform process calls: texts become standard strings, engine
 * paths become native ones and stream choices become descriptors. One route works through a
 * handle, which oStartProcess creates, the wait and terminate calls use, and oCloseProcess frees;
 * oRunAndWait wraps that route in a single call. oRunAndCapture uses no handle and leaves
 * starting, collecting and waiting to one platform call.
 */
#include "Engine/Application/oProcessExecution.h"

#include "Platform/Files/oPlatformPath.h"
#include "Platform/Process/oPlatformProcess.h"

// The object behind a process handle, allocated by oStartProcess and deleted by oCloseProcess,
// after which the handle must not be used. The flag records a successful oTerminateProcess, so
// that later waits report exit code 0 instead of the platform's.
struct oSProcessHandleData
{
    oSPlatformProcess m_oProcess;
    bool m_bTerminated = false;
};

void oSProcessLaunch::AddVariable(const char* a_pName, const char* a_pValue)
{
    // A null name or value counts as empty text, and the equals sign is added regardless: name "A"
    // with a null value gives "A=".
    oCString sEntry(a_pName ? a_pName : "");
    sEntry.AppendChar('=');
    sEntry.Append(a_pValue ? a_pValue : "");
    m_vEnvironmentAdditions.Add(sEntry);
}

void oSProcessLaunch::AddEnvironmentEntry(const char* a_pText)
{
    m_vEnvironmentAdditions.Add(oCString(a_pText ? a_pText : ""));
}

void oSProcessLaunch::SetStdHandles(int a_iOutput, int a_iError, int a_iInput)
{
    m_iStdOutput = a_iOutput;
    m_iStdError = a_iError;
    m_iStdInput = a_iInput;
    // ProcessSpawnOf reads the three descriptors just when sharing is off, so without this they
    // would have no effect.
    m_bShareStdHandles = false;
}

namespace
{
// An engine folder as the system opens it, without a trailing separator.
std::string ProcessSystemFolder(const oCString& a_rsFolder)
{
    if (a_rsFolder.Length() == 0)
        return std::string();
    std::string sFolder = oPlatformNativePath(std::string_view(a_rsFolder.GetText(), a_rsFolder.Length()));
    // The size test keeps the root folder "/" whole; stripped to nothing, it would read as "use
    // the caller's folder".
    while (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
    return sFolder;
}

std::vector<std::string> ProcessToStd(const oCTVector<oCString>& a_rvTexts)
{
    std::vector<std::string> vOut;
    for (uint32_t i = 0; i < a_rvTexts.Count(); ++i)
        vOut.emplace_back(a_rvTexts[i].GetText(), a_rvTexts[i].Length());
    return vOut;
}

// A program named by an engine path (it holds a backslash) is started by its
// system path; a bare name is searched on the PATH.
void ProcessNativeProgram(std::vector<std::string>& a_rvArguments)
{
    // Only the program entry is converted: a backslash in a later argument reaches the child as it
    // stands. An empty list is left for the platform call to deal with.
    if (!a_rvArguments.empty() && a_rvArguments[0].find('\\') != std::string::npos)
        a_rvArguments[0] = oPlatformNativePath(a_rvArguments[0]);
}

oSPlatformSpawn ProcessSpawnOf(const oSProcessLaunch& a_rLaunch)
{
    oSPlatformSpawn oSpawn;
    oSpawn.m_vArguments = ProcessToStd(a_rLaunch.m_vArguments);
    ProcessNativeProgram(oSpawn.m_vArguments);
    oSpawn.m_sWorkingFolder = ProcessSystemFolder(a_rLaunch.m_sWorkingFolder);
    oSpawn.m_vEnvironmentAdditions = ProcessToStd(a_rLaunch.m_vEnvironmentAdditions);
    if (!a_rLaunch.m_bShareStdHandles)
    {
        // The output descriptor decides for all three streams. Output 4, error 5 and input -1 give
        // the child the null stream, 4 and 5; with output -1 an error descriptor of 5 is dropped
        // as well, and all three get the null stream.
        const bool bGiven = a_rLaunch.m_iStdOutput >= 0;
        oSpawn.m_aiStandardFds[0] = bGiven && a_rLaunch.m_iStdInput >= 0 ? a_rLaunch.m_iStdInput : oPlatformNullStream;
        oSpawn.m_aiStandardFds[1] = bGiven ? a_rLaunch.m_iStdOutput : oPlatformNullStream;
        oSpawn.m_aiStandardFds[2] = bGiven && a_rLaunch.m_iStdError >= 0 ? a_rLaunch.m_iStdError : oPlatformNullStream;
    }
    return oSpawn;
}
} // namespace

bool oStartProcess(const oSProcessLaunch& a_rLaunch, oHProcess* a_phOut)
{
    if (a_phOut)
        *a_phOut = nullptr;
    oSProcessHandleData* pData = new oSProcessHandleData;
    if (!oPlatformStartProcess(ProcessSpawnOf(a_rLaunch), pData->m_oProcess))
    {
        delete pData;
        return false;
    }
    // With nowhere to store the handle nobody could close it later, so it is closed at once; the
    // program itself runs on.
    if (a_phOut)
        *a_phOut = pData;
    else
        oCloseProcess(pData);
    return true;
}

bool oWaitProcessFor(oHProcess a_hProcess, bool* a_pbEnded, int64_t a_i64TimeoutMicroseconds, int32_t* a_piExitCode)
{
    if (a_pbEnded)
        *a_pbEnded = false;
    if (!a_hProcess)
        return false;
    const int iResult = oPlatformWaitProcess(a_hProcess->m_oProcess, a_i64TimeoutMicroseconds);
    // A negative result is a failure and 1 means the process ended. Any other result counts as a
    // time-out: the call still returns true, the ended flag stays false and the exit code variable
    // is not written.
    if (iResult < 0)
        return false;
    if (iResult == 1)
    {
        if (a_pbEnded)
            *a_pbEnded = true;
        if (a_piExitCode)
            *a_piExitCode = a_hProcess->m_bTerminated ? 0 : a_hProcess->m_oProcess.m_iExitCode;
    }
    return true;
}

bool oWaitProcess(oHProcess a_hProcess, int32_t* a_piExitCode)
{
    bool bEnded = false;
    // A true result alone does not prove the process ended, so the flag is checked too. The -1
    // asks for a wait without limit.
    return oWaitProcessFor(a_hProcess, &bEnded, -1, a_piExitCode) && bEnded;
}

bool oTerminateProcess(oHProcess a_hProcess)
{
    // The flag is set just after the platform call succeeded; a failed attempt leaves the real
    // exit code readable.
    if (!a_hProcess || !oPlatformTerminateProcess(a_hProcess->m_oProcess))
        return false;
    a_hProcess->m_bTerminated = true;
    return true;
}

void oCloseProcess(oHProcess a_hProcess)
{
    if (!a_hProcess)
        return;
    // The platform release works on data inside the handle, so it has to come before the delete.
    oPlatformReleaseProcess(a_hProcess->m_oProcess);
    delete a_hProcess;
}

bool oRunAndWait(const char* a_pProgram, const oCTVector<oCString>& a_rvArguments, int64_t a_i64TimeoutMicroseconds)
{
    oSProcessLaunch oLaunch;
    oLaunch.m_vArguments.Add(oCString(a_pProgram ? a_pProgram : ""));
    for (uint32_t i = 0; i < a_rvArguments.Count(); ++i)
        oLaunch.m_vArguments.Add(a_rvArguments[i]);
    oHProcess hProcess = nullptr;
    if (!oStartProcess(oLaunch, &hProcess))
        return false;
    bool bEnded = false;
    // oWaitProcessFor hands its time-out on unchanged, so the "zero or less means no limit" rule
    // is applied here: 0 becomes -1, while 5000000 stays five seconds.
    const bool bWaited = oWaitProcessFor(hProcess, &bEnded, a_i64TimeoutMicroseconds > 0 ? a_i64TimeoutMicroseconds : -1, nullptr);
    // Closed whatever the wait returned, so a time-out or a failed wait does not leak the handle.
    oCloseProcess(hProcess);
    return bWaited && bEnded;
}

bool oRunAndCapture(const oCTVector<oCString>& a_rvArguments, const char* a_pWorkingFolder,
                    int64_t a_i64TimeoutMicroseconds, uint32_t a_uMaxOutputBytes, oCString& a_rsOutput,
                    oCString& a_rsError, int32_t* a_piExitCode, int32_t* a_piProcessId)
{
    a_rsOutput = "";
    a_rsError = "";
    oSPlatformSpawn oSpawn;
    oSpawn.m_vArguments = ProcessToStd(a_rvArguments);
    ProcessNativeProgram(oSpawn.m_vArguments);
    oSpawn.m_sWorkingFolder = ProcessSystemFolder(oCString(a_pWorkingFolder ? a_pWorkingFolder : ""));
    oSPlatformCapture oCapture;
    // The limit is lowered to what an oCString can hold, so the captured texts fit the conversion
    // below.
    const bool bOk = oPlatformRunAndCapture(
        oSpawn, a_i64TimeoutMicroseconds,
        a_uMaxOutputBytes < oCString::MaxCapacity ? a_uMaxOutputBytes : oCString::MaxCapacity, oCapture);
    // The texts are handed over even when the call failed, but the exit code and process id are
    // written on success alone, so on failure the caller's variables keep their old values.
    a_rsOutput = oCString(oSStringRef(oCapture.m_sOutput));
    a_rsError = oCString(oSStringRef(oCapture.m_sError));
    if (bOk)
    {
        if (a_piExitCode)
            *a_piExitCode = oCapture.m_iExitCode;
        if (a_piProcessId)
            *a_piProcessId = oCapture.m_iProcessId;
    }
    return bOk;
}
