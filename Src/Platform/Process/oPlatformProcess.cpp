/*
 * Starts, waits for, kills and captures child processes with posix_spawn, waitpid and process
 * descriptors. A child's end is taken in by ProcessCollect, which marks the record reaped, so
 * later calls answer from the record and no longer use an id the kernel may have handed to another
 * process. A caller starts, then waits or terminates, then releases; a release passes a child that
 * is still running to the reaper. oPlatformRunAndCapture joins these steps around two pipes and
 * polls pipes and process together under one deadline.
 */
#include "Platform/Process/oPlatformProcess.h"

#include "Kernel/Threads/oChildReaper.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Read from the monotonic clock, so setting the system time neither stretches nor cuts a time-out.
// 3 s and 250000999 ns give 3250000; the odd nanoseconds are dropped.
int64_t ProcessNowMicroseconds()
{
    timespec oNow{};
    ::clock_gettime(CLOCK_MONOTONIC, &oNow);
    return int64_t(oNow.tv_sec) * 1000000 + oNow.tv_nsec / 1000;
}

// Milliseconds to hand to poll until the deadline (-1: none), at least 1
// while time remains, so the loop never spins.
int ProcessPollMilliseconds(int64_t a_i64Deadline)
{
    if (a_i64Deadline < 0)
        return -1;
    const int64_t i64Left = a_i64Deadline - ProcessNowMicroseconds();
    if (i64Left <= 0)
        return 0;
    // Rounded up: 1 µs left gives 1 ms and 1500 µs give 2. Rounded down, the last fraction would
    // give 0, which the callers take as time-out.
    const int64_t i64Ms = (i64Left + 999) / 1000;
    // The cap keeps the value inside an int. The callers loop and ask again, so a longer deadline
    // just takes more rounds.
    return i64Ms > 1000000 ? 1000000 : int(i64Ms);
}

// Exit status 3 gives 3; a process ended by SIGKILL (9) gives 128 + 9 = 137.
int32_t ProcessExitCodeOf(int a_iStatus)
{
    if (WIFEXITED(a_iStatus))
        return WEXITSTATUS(a_iStatus);
    if (WIFSIGNALED(a_iStatus))
        return 128 + WTERMSIG(a_iStatus);
    return -1;
}

// Collects the process when it has ended (a_bBlock: waits for it).
bool ProcessCollect(oSPlatformProcess& a_rProcess, bool a_bBlock)
{
    // Once collected, the id no longer belongs to this child, so waitpid must not see it again.
    if (a_rProcess.m_bReaped)
        return true;
    int iStatus = 0;
    for (;;)
    {
        const pid_t iResult = ::waitpid(a_rProcess.m_iProcessId, &iStatus, a_bBlock ? 0 : WNOHANG);
        if (iResult == a_rProcess.m_iProcessId)
        {
            a_rProcess.m_bReaped = true;
            a_rProcess.m_iExitCode = ProcessExitCodeOf(iStatus);
            return true;
        }
        // With WNOHANG 0 means the child still runs. A real error such as ECHILD also returns
        // false below, with m_bReaped left false, so false alone does not prove that the process
        // is alive.
        if (iResult == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// Names are compared by full length, so an addition for PATH leaves PATHEXT alone. An entry
// without '=' counts as all name.
size_t ProcessNameLength(const std::string& a_sEntry)
{
    const size_t uEquals = a_sEntry.find('=');
    return uEquals == std::string::npos ? a_sEntry.size() : uEquals;
}

// The -1 makes a second close do nothing. oPlatformRunAndCapture counts on this when it closes
// both reading ends at its end, whether or not a drain closed them before.
void ProcessCloseFd(int& a_riFd)
{
    if (a_riFd >= 0)
        ::close(a_riFd);
    a_riFd = -1;
}
} // namespace

std::vector<std::string> oPlatformChildEnvironment(const std::vector<std::string>& a_rAdditions)
{
    std::vector<std::string> vEnvironment;
    for (char** ppEntry = environ; ppEntry && *ppEntry; ++ppEntry)
        vEnvironment.emplace_back(*ppEntry);
    // Additions are applied in order to the list built so far: "A=1" followed by "A=2" leaves a
    // single entry, "A=2".
    for (const std::string& rAddition : a_rAdditions)
    {
        if (rAddition.empty())
            continue;
        const size_t uName = ProcessNameLength(rAddition);
        bool bReplaced = false;
        for (std::string& rEntry : vEnvironment)
        {
            if (ProcessNameLength(rEntry) == uName && rEntry.compare(0, uName, rAddition, 0, uName) == 0)
            {
                rEntry = rAddition;
                bReplaced = true;
                break;
            }
        }
        if (!bReplaced)
            vEnvironment.push_back(rAddition);
    }
    return vEnvironment;
}

bool oPlatformStartProcess(const oSPlatformSpawn& a_rSpawn, oSPlatformProcess& a_rOut)
{
    a_rOut = oSPlatformProcess();
    if (a_rSpawn.m_vArguments.empty() || a_rSpawn.m_vArguments[0].empty())
        return false;
    // The pointers borrow the strings of a_rSpawn, which outlive the spawn call; the closing null
    // ends the vector.
    std::vector<char*> vArgv;
    for (const std::string& rArg : a_rSpawn.m_vArguments)
        vArgv.push_back(const_cast<char*>(rArg.c_str()));
    vArgv.push_back(nullptr);

    std::vector<std::string> vEnvironment;
    std::vector<char*> vEnvp;
    char** ppEnvironment = environ;
    if (!a_rSpawn.m_vEnvironmentAdditions.empty())
    {
        // Pointers are taken once vEnvironment is complete, since a growing vector would move its
        // strings. Both vectors live until the spawn is done. Without additions the caller's own
        // environ is passed on.
        vEnvironment = oPlatformChildEnvironment(a_rSpawn.m_vEnvironmentAdditions);
        for (std::string& rEntry : vEnvironment)
            vEnvp.push_back(rEntry.data());
        vEnvp.push_back(nullptr);
        ppEnvironment = vEnvp.data();
    }

    posix_spawn_file_actions_t oActions;
    if (::posix_spawn_file_actions_init(&oActions) != 0)
        return false;
    bool bActionsOk = true;
    for (int iStream = 0; iStream < 3; ++iStream)
    {
        // A value of -1 adds no action, so the child inherits that stream.
        const int iFd = a_rSpawn.m_aiStandardFds[iStream];
        if (iFd >= 0)
            bActionsOk &= ::posix_spawn_file_actions_adddup2(&oActions, iFd, iStream) == 0;
        else if (iFd == oPlatformNullStream)
            bActionsOk &= ::posix_spawn_file_actions_addopen(&oActions, iStream, "/dev/null",
                                                             iStream == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
    }
    // The folder changes in the child before the program is loaded, so a relative program path
    // containing '/' is looked up from the new folder.
    if (!a_rSpawn.m_sWorkingFolder.empty())
        bActionsOk &= ::posix_spawn_file_actions_addchdir_np(&oActions, a_rSpawn.m_sWorkingFolder.c_str()) == 0;
    pid_t iChild = -1;
    // Stays in place when an action could not be added: no spawn is tried and the result reads as
    // a failure, after the actions were destroyed.
    int iResult = ENOMEM;
    if (bActionsOk)
    {
        const bool bSearchPath = a_rSpawn.m_vArguments[0].find('/') == std::string::npos;
        iResult = bSearchPath ? ::posix_spawnp(&iChild, vArgv[0], &oActions, nullptr, vArgv.data(), ppEnvironment)
                              : ::posix_spawn(&iChild, vArgv[0], &oActions, nullptr, vArgv.data(), ppEnvironment);
    }
    ::posix_spawn_file_actions_destroy(&oActions);
    if (iResult != 0)
        return false;
    a_rOut.m_iProcessId = iChild;
    // Gives -1 where the kernel has no such call; the waits then look at intervals instead. A
    // child that has already ended keeps its id until it is collected, so the id still names it
    // here.
    a_rOut.m_iPidFd = int(::syscall(SYS_pidfd_open, iChild, 0));
    return true;
}

int oPlatformWaitProcess(oSPlatformProcess& a_rProcess, int64_t a_i64TimeoutMicroseconds)
{
    if (a_rProcess.m_iProcessId <= 0)
        return -1;
    if (a_rProcess.m_bReaped)
        return 1;
    if (a_i64TimeoutMicroseconds < 0)
        return ProcessCollect(a_rProcess, true) ? 1 : -1;
    const int64_t i64Deadline = ProcessNowMicroseconds() + a_i64TimeoutMicroseconds;
    for (;;)
    {
        // Looked at before the deadline, so a time-out of 0 is one plain check: 1 when the child
        // has ended, else 0.
        if (ProcessCollect(a_rProcess, false))
            return 1;
        const int iWait = ProcessPollMilliseconds(i64Deadline);
        if (iWait == 0)
            return 0;
        if (a_rProcess.m_iPidFd >= 0)
        {
            // The poll just wakes the loop; the exit status comes from ProcessCollect on the next
            // turn, which also follows an interrupted poll.
            pollfd oPoll{a_rProcess.m_iPidFd, POLLIN, 0};
            if (::poll(&oPoll, 1, iWait) < 0 && errno != EINTR)
                return -1;
        }
        else
        {
            // No process descriptor: look again every millisecond.
            const timespec oStep{0, 1000000};
            ::nanosleep(&oStep, nullptr);
        }
    }
}

bool oPlatformTerminateProcess(oSPlatformProcess& a_rProcess)
{
    // An empty record holds -1, and kill with -1 would signal every process the caller may signal,
    // with 0 its whole process group.
    if (a_rProcess.m_iProcessId <= 0)
        return false;
    if (a_rProcess.m_bReaped)
        return true;
    // ESRCH goes on to the collecting step. SIGKILL cannot be caught or ignored, so the blocking
    // wait below does not depend on the program's cooperation.
    if (::kill(a_rProcess.m_iProcessId, SIGKILL) != 0 && errno != ESRCH)
        return false;
    return ProcessCollect(a_rProcess, true);
}

void oPlatformReleaseProcess(oSPlatformProcess& a_rProcess)
{
    ProcessCloseFd(a_rProcess.m_iPidFd);
    // One last look without blocking; a child that still runs goes to the reaper by id. The reset
    // below makes a second release do nothing.
    if (a_rProcess.m_iProcessId > 0 && !a_rProcess.m_bReaped && !ProcessCollect(a_rProcess, false))
    {
        oStartChildReaper(a_rProcess.m_iProcessId);
    }
    a_rProcess = oSPlatformProcess();
}

namespace
{
// What one pass over a pipe reads at most, so a writer that never pauses
// cannot hold the reader in one pass.
constexpr size_t kuProcessDrainBudget = size_t(1) << 20;

// Reads what the pipe holds now (at most kuProcessDrainBudget bytes) into
// a_rsOut, which keeps at most a_uMaxBytes: the rest is dropped and
// a_rbCut set. False at its end (or on an error): the descriptor is then
// closed.
bool ProcessDrainPipe(int& a_riFd, std::string& a_rsOut, size_t a_uMaxBytes, bool& a_rbCut)
{
    char acChunk[32767];
    for (size_t uRead = 0; uRead < kuProcessDrainBudget;)
    {
        const ssize_t iRead = ::read(a_riFd, acChunk, sizeof(acChunk));
        if (iRead > 0)
        {
            uRead += size_t(iRead);
            // With a limit of 100, 90 bytes held and 30 read, the room is 10: 10 are kept and the
            // cut flag is set. The comparison comes first because the unsigned subtraction would
            // wrap for a full text.
            const size_t uRoom = a_rsOut.size() < a_uMaxBytes ? a_uMaxBytes - a_rsOut.size() : 0;
            const size_t uKept = size_t(iRead) < uRoom ? size_t(iRead) : uRoom;
            a_rsOut.append(acChunk, uKept);
            if (uKept < size_t(iRead))
                a_rbCut = true;
            continue;
        }
        if (iRead < 0 && errno == EINTR)
            continue;
        // Empty for now but still open. This relies on O_NONBLOCK, without which the read would
        // block instead.
        if (iRead < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        ProcessCloseFd(a_riFd);
        return false;
    }
    // The budget is used up; what remains is read after the next poll.
    return true;
}
} // namespace

bool oPlatformRunAndCapture(const oSPlatformSpawn& a_rSpawn, int64_t a_i64TimeoutMicroseconds, size_t a_uMaxBytes,
                            oSPlatformCapture& a_rOut)
{
    a_rOut = oSPlatformCapture();
    int aiOut[2] = {-1, -1};
    int aiErr[2] = {-1, -1};
    // O_CLOEXEC keeps the original pipe ends out of the started program, which gets just the
    // copies made on streams 1 and 2.
    if (::pipe2(aiErr, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(aiOut, O_CLOEXEC) != 0)
    {
        ProcessCloseFd(aiErr[0]);
        ProcessCloseFd(aiErr[1]);
        return false;
    }
    oSPlatformSpawn oSpawn = a_rSpawn;
    // The copy's output and error are replaced whatever the caller asked for; its standard input
    // is kept.
    oSpawn.m_aiStandardFds[1] = aiOut[1];
    oSpawn.m_aiStandardFds[2] = aiErr[1];
    oSPlatformProcess oProcess;
    const bool bStarted = oPlatformStartProcess(oSpawn, oProcess);
    // The writing ends belong to the child now: the pipes end when it does.
    ProcessCloseFd(aiOut[1]);
    ProcessCloseFd(aiErr[1]);
    if (!bStarted)
    {
        ProcessCloseFd(aiOut[0]);
        ProcessCloseFd(aiErr[0]);
        return false;
    }
    a_rOut.m_iProcessId = oProcess.m_iProcessId;
    ::fcntl(aiOut[0], F_SETFL, ::fcntl(aiOut[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(aiErr[0], F_SETFL, ::fcntl(aiErr[0], F_GETFL) | O_NONBLOCK);

    const int64_t i64Deadline =
        a_i64TimeoutMicroseconds > 0 ? ProcessNowMicroseconds() + a_i64TimeoutMicroseconds : -1;
    bool bOk = true;
    const auto DrainBoth = [&](bool a_bOut, bool a_bErr) {
        if (a_bOut && aiOut[0] >= 0)
            ProcessDrainPipe(aiOut[0], a_rOut.m_sOutput, a_uMaxBytes, a_rOut.m_bOutputCut);
        if (a_bErr && aiErr[0] >= 0)
            ProcessDrainPipe(aiErr[0], a_rOut.m_sError, a_uMaxBytes, a_rOut.m_bErrorCut);
    };
    // Both pipes are read until both end, the program ends or the time runs
    // out. A process the program started may inherit the pipes and keep them
    // open after the program ended: its end, not the pipes', ends the wait.
    while (aiOut[0] >= 0 || aiErr[0] >= 0)
    {
        const int iWait = ProcessPollMilliseconds(i64Deadline);
        if (iWait == 0)
        {
            // A last look: a program that ended just at the deadline counts as finished, and the
            // wait further down returns at once.
            a_rOut.m_bTimedOut = !ProcessCollect(oProcess, false);
            break;
        }
        // Without a process descriptor the end is looked for every 10 ms.
        const int iPollWait = oProcess.m_iPidFd >= 0 ? iWait : (iWait < 0 || iWait > 10 ? 10 : iWait);
        // poll skips negative descriptors and sets their revents to 0, so a closed pipe or a
        // missing process descriptor needs no case of its own.
        pollfd aPoll[3] = {{aiOut[0], POLLIN, 0}, {aiErr[0], POLLIN, 0}, {oProcess.m_iPidFd, POLLIN, 0}};
        const int iReady = ::poll(aPoll, 3, iPollWait);
        if (iReady < 0)
        {
            if (errno == EINTR)
                continue;
            bOk = false;
            break;
        }
        // Any event counts, not just POLLIN: a hang-up without data needs a read too, which finds
        // the end and closes the pipe.
        DrainBoth(aPoll[0].revents != 0, aPoll[1].revents != 0);
        if ((oProcess.m_iPidFd < 0 || aPoll[2].revents != 0) && ProcessCollect(oProcess, false))
        {
            // Everything the program wrote is in the pipes by now.
            DrainBoth(true, true);
            break;
        }
    }
    if (a_rOut.m_bTimedOut)
    {
        oPlatformTerminateProcess(oProcess);
        // Whatever the program wrote before it was stopped.
        DrainBoth(true, true);
        // Keeps the 137 of the kill from passing for the program's own exit code.
        a_rOut.m_iExitCode = 0;
    }
    else
    {
        // The pipes ended: the program has ended or is about to.
        int64_t i64Left = -1;
        if (i64Deadline >= 0)
        {
            i64Left = i64Deadline - ProcessNowMicroseconds();
            if (i64Left < 0)
                i64Left = 0;
        }
        // Returns at once when the loop has collected the program. One that closed its pipes early
        // and runs on gets what is left of the same deadline.
        const int iWaited = oPlatformWaitProcess(oProcess, i64Left);
        if (iWaited == 1)
            a_rOut.m_iExitCode = oProcess.m_iExitCode;
        else
        {
            a_rOut.m_bTimedOut = true;
            oPlatformTerminateProcess(oProcess);
            a_rOut.m_iExitCode = 0;
        }
    }
    ProcessCloseFd(aiOut[0]);
    ProcessCloseFd(aiErr[0]);
    oPlatformReleaseProcess(oProcess);
    return bOk;
}
