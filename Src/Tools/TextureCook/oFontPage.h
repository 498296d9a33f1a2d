#pragma once

#include <string>

// Where a baked font's page goes: the page name joined to the folder of the
// font file (the working folder when the font path has none). False when the
// name would leave that folder, as written or through a link
// (oResolvePathUnderRoot, the page may not exist yet); a_rsOut then stays
// unchanged. The page is written at a_rsOut, the path that was checked.
bool oBakedFontPagePath(const std::string& a_sFntPath, const std::string& a_sPageName, std::string& a_rsOut);
