/*
 * Finds the path of a font page named in a .fnt file by resolving the name against that file's
 * folder; on failure a_rsOut stays as it was.
 */
#include "Tools/TextureCook/oFontPage.h"

#include "Common/Files/oFileSystem.h"

bool oBakedFontPagePath(const std::string& a_sFntPath, const std::string& a_sPageName, std::string& a_rsOut)
{
    const std::size_t uSlash = a_sFntPath.find_last_of("/\\");
    // "Fonts/a.fnt" gives "Fonts/", separator included; a bare "a.fnt" gives ".".
    const std::string sFolder = uSlash == std::string::npos ? std::string(".") : a_sFntPath.substr(0, uSlash + 1);
    oCString sResolved;
    if (!oResolvePathUnderRoot(oSStringRef(sFolder.c_str()), oSStringRef(a_sPageName.c_str()), sResolved, true))
        return false;
    a_rsOut.assign(sResolved.GetText(), sResolved.Length());
    return true;
}
