#pragma once

#include "Engine/Resources/oIResourceCooker.h"

// Copies a bank set and the banks it names into the cooked tree. A bank
// path of a "B=" line is taken relative to the bank set's folder on both
// sides ('/' or '\\'; "[LOC]" becomes the current language code and
// "[PLATFORM]" "Win32"); a path that is absolute or climbs out with ".." is
// refused, so a cook never writes outside the target's folder. Besides the
// first line "[BANKSET]" and "B=" lines only empty lines and lines starting
// with ';' or 'L' are accepted. A cooking tool's class: the game never
// obtains it.
class oCFModEventCooker : public oIResourceCooker
{
public:
    oCFModEventCooker();

    // The entry's source against the context's cooked path and settings files.
    bool IsUpToDate(const oCResourceRef& a_rRef, const oSCookContext& a_rContext) const override;
    bool Cook(const oCResourceRef& a_rRef, oSCookContext& a_rContext) override;

    // False when the bank set or one of its banks is not up to date
    // (IsUpToDateWithPaths), when the source cannot be read or does not
    // start with "[BANKSET]", or for an unexpected line.
    bool IsRequestUpToDate(oSStringRef a_Source, oSStringRef a_Target, const oCTVector<oCString>& a_rvDependencies) const;
    // Copies the bank set when the target is missing or older than the
    // source or a dependency, then each bank likewise (creating its folder);
    // false on a missing source or bank, a failed copy or an unexpected line,
    // leaving what was already copied.
    bool CookRequest(oSStringRef a_Source, oSStringRef a_Target, const oCTVector<oCString>& a_rvDependencies);
};
