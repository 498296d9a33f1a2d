/*
 * Asks the platform layer about the running program and turns its system paths into engine paths,
 * which the folder and name functions then cut at the last backslash or dot. The path getters
 * replace the caller's string, while the Append functions and oGetEnvironmentVariable add to what
 * it already holds. The application name, the module name override and the system description are
 * process-wide state without a lock. The description is filled by a start hook, or by the first
 * append if the hook has not succeeded.
 */
#include "Engine/Application/oProcessNames.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Platform/Files/oPlatformFileSystem.h"
#include "Platform/System/oPlatformSystem.h"

#include <cstring>
#include <string>

namespace
{
constexpr uint32_t s_uApplicationNameMax = 64;
constexpr uint32_t s_uEnvironmentValueMax = 250;
constexpr uint32_t s_uSystemDescriptionMax = 255;

char s_acApplicationName[s_uApplicationNameMax + 1] = {};
char s_acSystemDescription[s_uSystemDescriptionMax + 1] = {};
bool s_bSystemDescriptionBuilt = false;

// A function-local static is constructed on first use, so the override can be set even from
// another source file's static initializer. Empty means no override.
oCString& ModuleBaseNameOverride()
{
    static oCString s_sOverride;
    return s_sOverride;
}

// Copies at most a_uMax bytes of a_pText into a_pOut (a_uMax + 1 bytes), not
// splitting a UTF-8 character.
void CopyWholeCharacters(char* a_pOut, const char* a_pText, uint32_t a_uMax)
{
    size_t uLength = std::strlen(a_pText);
    if (uLength > a_uMax)
    {
        // Steps back while the first byte left out is a continuation byte (10xxxxxx). With a limit
        // of 64 and a two-byte character at offsets 63 and 64, the length drops to 63 and the
        // whole character is left out.
        uLength = a_uMax;
        while (uLength > 0 && (static_cast<unsigned char>(a_pText[uLength]) & 0xC0) == 0x80)
            --uLength;
    }
    std::memcpy(a_pOut, a_pText, uLength);
    a_pOut[uLength] = '\0';
}

void SystemDescriptionHook(bool a_bStart)
{
    // The result can be ignored: oAppendSystemDescription tries again as long as the built flag is
    // unset.
    if (a_bStart)
        oBuildSystemDescription();
}

const oSInitHook s_oSystemDescriptionHook(&SystemDescriptionHook, oSystemDescriptionHookPriority);
} // namespace

void oGetExecutablePath(oCString& a_rsOut)
{
    std::string sPath;
    if (oPlatformGetExecutablePath(sPath))
        a_rsOut.AssignCStr(oPlatformToEnginePath(sPath).c_str());
    else
        a_rsOut.AssignCStr("");
}

void oAppendExecutableFolder(oCString& a_rsOut)
{
    oCString sPath;
    oGetExecutablePath(sPath);
    const char* pText = sPath.GetText();
    // For "\bin\game" the last backslash is at offset 4, so 5 bytes, "\bin\", are appended. A path
    // without a backslash appends nothing.
    const char* pLast = std::strrchr(pText, '\\');
    if (pLast)
        a_rsOut.AppendRange(sPath, 0, static_cast<uint32_t>(pLast - pText + 1));
}

void oGetCurrentFolder(oCString& a_rsOut)
{
    std::string sFolder;
    if (!oPlatformGetCurrentFolder(sFolder))
    {
        // Cleared first because the helper appends. If the executable's path is unknown too, the
        // result stays empty.
        a_rsOut.AssignCStr("");
        oAppendExecutableFolder(a_rsOut);
        return;
    }
    sFolder = oPlatformToEnginePath(sFolder);
    // A root folder already ends in a backslash and must not get a second one.
    if (sFolder.empty() || sFolder.back() != '\\')
        sFolder += '\\';
    a_rsOut.AssignCStr(sFolder.c_str());
}

void oAppendModuleBaseName(oCString& a_rsOut)
{
    if (!oHasNoModuleBaseName())
    {
        // The override goes in as it stands; no folder or extension is cut from it.
        a_rsOut.Append(ModuleBaseNameOverride());
        return;
    }
    oCString sPath;
    oGetExecutablePath(sPath);
    const char* pText = sPath.GetText();
    // In "\a.b\game" the last dot (offset 2) lies before the last backslash (offset 4), so the
    // path is kept whole; "\a.b\game.exe" loses only ".exe".
    const char* pDot = std::strrchr(pText, '.');
    const char* pSlash = std::strrchr(pText, '\\');
    // A dot inside a folder name is not an extension.
    if (pDot && (!pSlash || pDot > pSlash))
        a_rsOut.AppendRange(sPath, 0, static_cast<uint32_t>(pDot - pText));
    else
        a_rsOut.Append(sPath);
}

void oSetModuleBaseName(const char* a_pName)
{
    ModuleBaseNameOverride().AssignCStr(a_pName ? a_pName : "");
}

bool oHasNoModuleBaseName()
{
    return ModuleBaseNameOverride().IsEmpty();
}

void oGetOutputFolder(oCString& a_rsOut, const char* a_pName)
{
    // "\bin\game" with a null name gives "\bin\game.Out\", a folder beside the executable.
    oGetExecutablePath(a_rsOut);
    a_rsOut.AppendChar('.');
    a_rsOut.AppendCStr((a_pName && *a_pName) ? a_pName : "Out");
    a_rsOut.AppendChar('\\');
}

bool oIsEditorBuild()
{
    oCString sPath;
    oGetExecutablePath(sPath);
    // The search is case-sensitive and covers the whole path, so a folder named "Editor" counts
    // too.
    return std::strstr(sPath.GetText(), "Editor") != nullptr;
}

void oSetApplicationName(const char* a_pName)
{
    CopyWholeCharacters(s_acApplicationName, a_pName ? a_pName : "", s_uApplicationNameMax);
}

const char* oGetApplicationName()
{
    // Never null. The pointer leads to the static buffer, so a later oSetApplicationName changes
    // the text behind it.
    return s_acApplicationName;
}

void oAppendComputerName(oCString& a_rsOut)
{
    std::string sName;
    if (oPlatformGetComputerName(sName))
        a_rsOut.AppendCStr(sName.c_str());
}

void oAppendUserNameAnsi(oCString& a_rsOut)
{
    std::string sName;
    if (oPlatformGetUserName(sName))
        a_rsOut.AppendCStr(sName.c_str());
}

bool oSetEnvironmentVariable(const char* a_pName, const char* a_pValue)
{
    return oPlatformSetEnvironmentVariable(a_pName, a_pValue);
}

bool oGetEnvironmentVariable(const char* a_pName, oCString& a_rsOut)
{
    std::string sValue;
    if (!oPlatformGetEnvironmentVariable(a_pName, sValue))
        return false;
    char acValue[s_uEnvironmentValueMax + 1];
    CopyWholeCharacters(acValue, sValue.c_str(), s_uEnvironmentValueMax);
    a_rsOut.AppendCStr(acValue);
    return true;
}

bool oBuildSystemDescription()
{
    std::string sDescription;
    if (!oPlatformGetSystemDescription(sDescription))
        return false;
    // Reached only after a successful query; a failed one leaves text and flag as they were.
    CopyWholeCharacters(s_acSystemDescription, sDescription.c_str(), s_uSystemDescriptionMax);
    s_bSystemDescriptionBuilt = true;
    return true;
}

bool oAppendSystemDescription(oCString& a_rsOut)
{
    if (!s_bSystemDescriptionBuilt && !oBuildSystemDescription())
        return false;
    a_rsOut.AppendCStr(s_acSystemDescription);
    return true;
}
