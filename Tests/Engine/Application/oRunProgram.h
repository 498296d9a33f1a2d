#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <cstdlib>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// Runs a program (the first argument names it) as a child process and
// returns its exit status: -1 when it did not exit normally, -2 when it
// could not start. In the folder when one is given; the environment is this
// process's with the given "NAME=value" entries replacing their names; the
// silenced stream (1 standard output, 2 standard error, 0 none) goes to
// /dev/null; with an output file (a path the child opens, absolute or
// relative to its folder) both streams go there instead.
inline int oRunProgram(const std::vector<std::string>& a_vArgs, const char* a_pFolder = nullptr,
                       const std::vector<std::string>& a_vEnvironment = {}, int a_iSilenced = 0,
                       const char* a_pOutputFile = nullptr)
{
    std::vector<std::string> vArgs = a_vArgs;
    std::vector<char*> vArgv;
    for (std::string& rArg : vArgs)
        vArgv.push_back(rArg.data());
    vArgv.push_back(nullptr);
    std::vector<std::string> vEnvironment = a_vEnvironment;
    for (char** ppVariable = environ; *ppVariable != nullptr; ++ppVariable)
    {
        const std::string sVariable(*ppVariable);
        bool bReplaced = false;
        for (const std::string& rEntry : a_vEnvironment)
            bReplaced = bReplaced || sVariable.compare(0, rEntry.find('=') + 1, rEntry, 0, rEntry.find('=') + 1) == 0;
        if (!bReplaced)
            vEnvironment.push_back(sVariable);
    }
    std::vector<char*> vEnvp;
    for (std::string& rVariable : vEnvironment)
        vEnvp.push_back(rVariable.data());
    vEnvp.push_back(nullptr);
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    if (a_pFolder != nullptr)
        posix_spawn_file_actions_addchdir_np(&oActions, a_pFolder);
    if (a_iSilenced != 0)
        posix_spawn_file_actions_addopen(&oActions, a_iSilenced, "/dev/null", 1 /* O_WRONLY */, 0);
    if (a_pOutputFile != nullptr)
    {
        posix_spawn_file_actions_addopen(&oActions, 1, a_pOutputFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&oActions, 1, 2);
    }
    pid_t iChild = 0;
    const int iSpawned = posix_spawn(&iChild, vArgv[0], &oActions, nullptr, vArgv.data(), vEnvp.data());
    posix_spawn_file_actions_destroy(&oActions);
    if (iSpawned != 0)
        return -2;
    int iStatus = 0;
    if (waitpid(iChild, &iStatus, 0) != iChild || !WIFEXITED(iStatus))
        return -1;
    return WEXITSTATUS(iStatus);
}

// "ASAN_OPTIONS=" for a sanitised program the tests start: this process's
// options with intercept_tls_get_addr=0. GCC 12's leak checker guesses the
// bounds of dynamic TLS blocks from a header glibc no longer writes, and a
// block that starts 16 bytes into a page makes the leak check abort at exit
// ("Tracer caught signal 11"); without the interception it keeps no such
// bounds, and the blocks stay reachable as the heap blocks they are.
inline std::string oChildSanitizerOptions()
{
    const char* pOptions = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (pOptions != nullptr && *pOptions != '\0' ? std::string(pOptions) + ":" : "") +
           "intercept_tls_get_addr=0";
}
