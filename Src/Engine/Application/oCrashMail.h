#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

struct oSProcessLaunch;

// Mail through an external command-line mail program placed beside the
// executable: "mailsend1.18.exe" or "blat.exe". Each sender starts the
// program in the executable's folder with an argument vector built from the
// parameters and waits at most 5 seconds for it; a program still running
// then is left running.
//
// The password never appears among the arguments (any user of the machine
// can read a process's arguments): the program receives it in its
// environment, as SMTP_USER_PASS, which only the same user can read.

// The parameters: views the record does not own.
struct oSMailParams
{
    oSStringRef m_sServer;
    oSStringRef m_sPort;
    oSStringRef m_sUser;
    oSStringRef m_sPassword;
    uint32_t m_uRecipientCount = 0; // at least one is required
    const oSStringRef* m_pRecipients = nullptr;
    oSStringRef m_sSender;
    oSStringRef m_sSubject;
    oSStringRef m_sMessage;  // takes precedence over the body file
    oSStringRef m_sBodyFile; // path of a text file holding the body
};

constexpr const char* oMailsendProgramName = "mailsend1.18.exe";
constexpr const char* oBlatProgramName = "blat.exe";
constexpr const char* oMailPasswordVariable = "SMTP_USER_PASS";
constexpr int64_t oMailWaitMicroseconds = 5000000;

// Send through the program in a_pFolder (an engine folder ending with a
// separator; null: the executable's folder). False when the program is
// missing or is a folder, when no recipient is given, when it cannot be
// started or did not end within 5 seconds. Its exit code is not examined.
bool oSendMailMailsend(const oSMailParams& a_rParams, const char* a_pFolder = nullptr);
bool oSendMailBlat(const oSMailParams& a_rParams, const char* a_pFolder = nullptr);

// The launches the senders use (program path as the first argument, the
// password in the environment, the working folder a_pFolder).
// mailsend: -from S -ssl -port P -auth-plain +cc +bc -smtp H -user U -sub T
//           -to R1,R2,... then -M message, or -mime-type text/plain
//           -msg-body file, or nothing.
// blat:     -f S -ssl -port P -server H -u U -subject T -to R1,R2,... then
//           -body message, or -attachi file, or nothing.
void oBuildMailsendLaunch(const oCString& a_rsProgram, const char* a_pFolder, const oSMailParams& a_rParams,
                          oSProcessLaunch& a_rOut);
void oBuildBlatLaunch(const oCString& a_rsProgram, const char* a_pFolder, const oSMailParams& a_rParams,
                      oSProcessLaunch& a_rOut);

// Longer than 2 characters and holding an at sign whose first occurrence is
// not the first character.
bool oIsMailAddress(const char* a_pText);
