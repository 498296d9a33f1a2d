#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Operating-system services of the application shell on Linux. Every
// function reports failure by its result and never runs a shell: programs
// are started with an argument vector, so no text a caller passes is ever
// read as a command.

// Asks for a higher scheduling priority for the whole process (a hint: when
// the system refuses, nothing changes). True when it was granted.
bool oPlatformRaiseProcessPriority();

// Ends the process at once with the exit code (the system keeps its low 8
// bits); no static destructor or exit handler runs.
[[noreturn]] void oPlatformExitProcess(int a_iCode);

// The executable's full path ("/proc/self/exe"); false when unknown.
bool oPlatformGetExecutablePath(std::string& a_sOut);
// The current working folder, without a trailing separator.
bool oPlatformGetCurrentFolder(std::string& a_sOut);

// Environment variables. Get: false when not set. Set: an empty or
// '='-holding name is refused.
bool oPlatformGetEnvironmentVariable(const char* a_pName, std::string& a_sOut);
bool oPlatformSetEnvironmentVariable(const char* a_pName, const char* a_pValue);

// The machine's host name and the name of the user running the process.
bool oPlatformGetComputerName(std::string& a_sOut);
bool oPlatformGetUserName(std::string& a_sOut);

// A one-line description of the operating system, "Linux 6.1.0 (Debian
// GNU/Linux 12 (bookworm)), 64-bit": kernel name and release from uname,
// the distribution's PRETTY_NAME from /etc/os-release when readable.
bool oPlatformGetSystemDescription(std::string& a_sOut);

// Starts a program found on the PATH with the argument vector (argv[0] is
// the program name), without waiting and without a shell; its standard
// streams go to /dev/null. The child is reaped by a detached waiter, so no
// zombie stays. False when it could not be started.
bool oPlatformSpawnDetached(const std::vector<std::string>& a_vArgs, const char* a_pWorkingFolder);

// Dynamic libraries. Load: null and an error text when it fails.
void* oPlatformLoadLibrary(const char* a_pName);
void oPlatformFreeLibrary(void* a_pHandle);

// A process-wide named lock: a lock file in the temporary folder, held with
// an exclusive advisory lock until the process ends. Returns 1 when this
// process created and took it, 0 when another process (or an earlier call of
// this one) already holds the name, -1 when the file could not be opened.
// The name is reduced to letters, digits, '-', '_' and '.' before it becomes
// a file name, so no name reaches outside the folder.
int oPlatformCreateNamedLock(const char* a_pName);

// The processor's CPUID instruction: fills a_auRegs with EAX, EBX, ECX and EDX
// of function a_uLeaf (sub-function 0). False, and zeros, when the processor
// has no CPUID (every processor this builds for has it on x86-64; other
// architectures have none).
bool oPlatformHasCpuid();
bool oPlatformCpuid(std::uint32_t a_uLeaf, std::uint32_t a_auRegs[4]);
