#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The process's arguments as the application holds them: a count and one
// pointer per argument into the run time's argument vector (the texts are not
// copied, so they must outlive the command line; the process's own argv
// does). Every argument is kept, however many there are. The executable path
// is the first argument.
//
// Every subsystem reads switches through the current command line
// (oGetCommandLine) with the four queries below. All of them compare the
// beginning of each argument with the switch, as many characters as the
// switch has, case-sensitively, and scan the arguments in order, the
// executable path included.
struct oSCommandLine
{
    // Count 0.
    oSCommandLine() = default;

    // Takes the a_iArgCount pointers (a negative count or a null vector takes
    // none), replacing what the line held. A null pointer is held as the
    // empty text.
    void Set(int a_iArgCount, const char* const* a_ppArgs);

    // True for the first argument that begins with the switch when the
    // switch itself ends with '=', or the argument ends right after the
    // switch, or goes on with '='. "-devx" is not "-dev"; "-dev=1" is.
    bool HasArg(const char* a_pSwitch) const;

    // The rest of the first argument that begins with the switch ("6" for
    // "-tam=" in "-tam=6"); null when none begins with it. The rest points
    // into the argument itself.
    const char* GetValue(const char* a_pSwitch) const;

    // Scans the arguments that begin with the switch: one that ends right
    // after it answers true; one that goes on with '=' answers false when the
    // next character is 'n' or 'N' and true otherwise ("-x=no" false,
    // "-x=0", "-x=yes", "-x=" true). Others are skipped. False when none
    // decides.
    bool GetBool(const char* a_pSwitch) const;

    // Appends the rest of every argument that begins with the switch, in order.
    void GetValues(const char* a_pSwitch, oCTVector<oCString>& a_rvOut) const;

    uint32_t GetArgCount() const { return m_vpArgs.Count(); }
    // The argument at the index (never null); the empty text past the count.
    const char* GetArg(uint32_t a_uIndex) const { return a_uIndex < m_vpArgs.Count() ? m_vpArgs[a_uIndex] : ""; }

private:
    oCTVector<const char*> m_vpArgs; // never null
};

// The command line every subsystem reads (the current application's); null
// while no application exists. The application registers its own command
// line when it is built and clears it when it goes.
const oSCommandLine* oGetCommandLine();
void oSetCommandLine(const oSCommandLine* a_pCommandLine);

// The queries on the current command line; false, null or nothing while
// there is none.
bool oHasCommandLineArg(const char* a_pSwitch);
const char* oGetCommandLineValue(const char* a_pSwitch);
