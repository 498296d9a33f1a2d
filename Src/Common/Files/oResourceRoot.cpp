#include "Common/Files/oResourceRoot.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Diagnostics/oConsole.h"

#include <cstdarg>
#include <string>
#include <string_view>

oCString& oGetResourceRootPath()
{
    static oCString s_sRoot;
    return s_sRoot;
}

namespace
{
// The normalised engine form of a path: '/' read as '\\', then the routine
// that every file open applies.
std::string oRootNormalise(std::string_view a_sPath)
{
    std::string s(a_sPath);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    oCString sOut;
    oToSystemPath(oSStringRef(s), sOut);
    return std::string(sOut.GetText(), sOut.Length());
}
} // namespace

bool oJoinUnderRoot(oSStringRef a_Root, oSStringRef a_Relative, oCString& a_sOut)
{
    a_sOut.Reset();
    const std::string_view sRelative(a_Relative.GetText(), a_Relative.Length());
    if (!sRelative.empty() && (sRelative.front() == '\\' || sRelative.front() == '/'))
        return false;
    if (sRelative.find(':') != std::string_view::npos)
        return false;
    std::string sRoot = oRootNormalise(std::string_view(a_Root.GetText(), a_Root.Length()));
    if (sRoot.empty())
        return false;
    if (sRoot.back() != '\\')
        sRoot += '\\';
    std::string sJoined = sRoot;
    sJoined += sRelative;
    const std::string sPath = oRootNormalise(sJoined);
    // Climbing out of the root eats its components, so the prefix no longer
    // matches; the root itself, without its final separator, is accepted.
    const bool bIsRoot = sPath.size() + 1 == sRoot.size() && sRoot.compare(0, sPath.size(), sPath) == 0;
    if (!bIsRoot && sPath.compare(0, sRoot.size(), sRoot) != 0)
        return false;
    // Below the root, links are followed the way an open follows them: a
    // link inside the root that leads out of it is refused as well.
    oCString sResolved;
    if (sPath.size() > sRoot.size() && !oResolvePathUnderRoot(oSStringRef(sRoot), a_Relative, sResolved, true))
        return false;
    a_sOut = oSStringRef(sPath);
    return true;
}

void oResourceWarning(const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    oCString sText = oCString::FormatV(a_pFormat, oArgs);
    va_end(oArgs);
    std::string sLine = "Warning: ";
    sLine.append(sText.GetText(), sText.Length());
    sLine += '\n';
    oConsolePrint(sLine.c_str());
}
