#pragma once

#include <string>
#include <string_view>

// Turns an engine path into the path handed to the operating system.
//
// Engine paths were authored for a case-insensitive file system with
// backslashes, and may carry the long-path prefix "\\?\". The native form
// drops that prefix, uses '/' as separator and, for every component that does
// not exist under its exact name, takes the first entry of the parent folder
// whose name is equal without regard to ASCII case. Components that match
// nothing are kept as given (so a file about to be created gets its name as
// written). A trailing separator is kept.
std::string oPlatformNativePath(std::string_view a_sPath);
// The path with its "\\?\" prefix dropped and every backslash turned into a
// slash, its case as written: what oPlatformNativePath starts from.
std::string oPlatformSlashedPath(std::string_view a_sPath);

// ASCII case-insensitive equality of two names.
bool oPlatformNamesEqualNoCase(std::string_view a_sA, std::string_view a_sB);

// Matches a file name against a folder-listing pattern: '*' is any run of
// characters, '?' any single character, letters compare without regard to
// ASCII case; "*.*" matches every name, as listings of the original platform do.
bool oPlatformMatchWildcard(std::string_view a_sPattern, std::string_view a_sName);
