/*
 * Turns engine paths into names that the case-sensitive file system accepts, and matches names
 * against listing patterns. A path is first stripped of its prefix and given slashes; if that
 * exact entry exists it is returned at once, otherwise it is rebuilt from the left, reading a
 * folder only where a component is missing. No state is kept between calls, so each call sees the
 * disk as it is then. Folding covers only A to Z, so bytes of UTF-8 sequences must be equal to
 * match.
 */
#include "Platform/Files/oPlatformPath.h"

#include <dirent.h>
#include <sys/stat.h>

namespace
{
char FoldAscii(char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') ? char(a_c - 'A' + 'a') : a_c;
}

bool EntryExists(const std::string& a_sPath)
{
    // lstat looks at the link itself, so a dangling symbolic link counts as existing and keeps its
    // exact name.
    struct stat oSt;
    return ::lstat(a_sPath.c_str(), &oSt) == 0;
}

// Finds in folder a_sFolder an entry named a_sName without regard to case.
bool FindNoCase(const std::string& a_sFolder, std::string_view a_sName, std::string& a_sFound)
{
    // An empty folder means a relative path whose first component is being looked up, hence the
    // current directory.
    DIR* pDir = ::opendir(a_sFolder.empty() ? "." : a_sFolder.c_str());
    if (!pDir)
        return false;
    bool bFound = false;
    while (dirent* pEntry = ::readdir(pDir))
    {
        if (oPlatformNamesEqualNoCase(pEntry->d_name, a_sName))
        {
            a_sFound = pEntry->d_name;
            bFound = true;
            break;
        }
    }
    ::closedir(pDir);
    return bFound;
}
} // namespace

bool oPlatformNamesEqualNoCase(std::string_view a_sA, std::string_view a_sB)
{
    if (a_sA.size() != a_sB.size())
        return false;
    for (size_t i = 0; i < a_sA.size(); ++i)
        if (FoldAscii(a_sA[i]) != FoldAscii(a_sB[i]))
            return false;
    return true;
}

std::string oPlatformSlashedPath(std::string_view a_sPath)
{
    if (a_sPath.substr(0, 4) == "\\\\?\\" || a_sPath.substr(0, 4) == "//?/")
        a_sPath.remove_prefix(4);

    std::string sPath(a_sPath);
    for (char& c : sPath)
        if (c == '\\')
            c = '/';
    return sPath;
}

std::string oPlatformNativePath(std::string_view a_sPath)
{
    std::string sPath = oPlatformSlashedPath(a_sPath);
    // An exact hit skips the folder scans below; doubled slashes are then left as they are.
    if (sPath.empty() || EntryExists(sPath))
        return sPath;

    // Rebuild component by component, resolving case where the exact name is missing.
    std::string sOut;
    size_t uPos = 0;
    if (sPath[0] == '/')
    {
        sOut = "/";
        uPos = 1;
    }
    // Once one component is missing nothing below it can exist, so the rest is appended as written
    // without touching the disk.
    bool bParentExists = true;
    // The bound is inclusive so that a path ending in a slash gets one last, empty component.
    while (uPos <= sPath.size())
    {
        size_t uEnd = sPath.find('/', uPos);
        if (uEnd == std::string::npos)
            uEnd = sPath.size();
        std::string_view sComponent(sPath.data() + uPos, uEnd - uPos);
        if (!sComponent.empty())
        {
            std::string sCandidate = sOut + std::string(sComponent);
            if (bParentExists && !EntryExists(sCandidate))
            {
                std::string sFound;
                if (sComponent != "." && sComponent != ".." && FindNoCase(sOut, sComponent, sFound))
                    sCandidate = sOut + sFound;
                else
                    bParentExists = false;
            }
            // With "data/foo.ini" on disk, "Data/Foo.INI" grows here to "data/" and then to
            // "data/foo.ini".
            sOut = sCandidate;
            if (uEnd < sPath.size())
                sOut += '/';
        }
        else if (uEnd < sPath.size() && !sOut.empty() && sOut.back() != '/')
            sOut += '/';
        uPos = uEnd + 1;
    }
    return sOut;
}

bool oPlatformMatchWildcard(std::string_view a_sPattern, std::string_view a_sName)
{
    if (a_sPattern == "*.*" || a_sPattern == "*")
        return true;
    // Iterative matcher with one back-tracking point for the last '*'.
    size_t p = 0, n = 0, uStarP = std::string_view::npos, uStarN = 0;
    while (n < a_sName.size())
    {
        if (p < a_sPattern.size() && (a_sPattern[p] == '?' || FoldAscii(a_sPattern[p]) == FoldAscii(a_sName[n])))
        {
            ++p;
            ++n;
        }
        else if (p < a_sPattern.size() && a_sPattern[p] == '*')
        {
            uStarP = p++;
            uStarN = n;
        }
        else if (uStarP != std::string_view::npos)
        {
            // On a mismatch the last '*' swallows one more character and matching resumes behind
            // it. For "*.ini" and "a.b.ini", the '.' at index 1 matches but 'b' fails against 'i',
            // so the search moves on until ".ini" fits at index 3.
            p = uStarP + 1;
            n = ++uStarN;
        }
        else
            return false;
    }
    while (p < a_sPattern.size() && a_sPattern[p] == '*')
        ++p;
    return p == a_sPattern.size();
}
