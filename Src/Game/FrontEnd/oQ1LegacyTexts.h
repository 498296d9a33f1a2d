#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCLocalText;
struct oSQ1NamedValue;

// The legacy game's texts by number: the localised table "KTexts~GAM.xls"
// (category "Texts", following the "GAM" language), whose row of text
// number n has the key n in decimal. Placeholders "%name%" in a row are
// filled from the legacy game manager's named values. Main thread only.
namespace oQ1LegacyTexts
{
// The longest placeholder name that is filled in; a longer one stays in
// the text as written.
inline constexpr std::uint32_t MaxPlaceholderName = 299;

// Resolves the table's global reference; true when the table is there.
bool LoadLegacyTexts();
// Drops the reference (the table goes when nothing else holds it).
void ReleaseLegacyTexts();

// The text of a number: empty for -1; "KTexts not loaded" without the
// table; "Text #<n> not found in KTexts" without its row; else the row's
// text of the current language with its placeholders filled from the
// current legacy interface's named values.
oCString GetLegacyText(std::int32_t a_iNumber);
// The same over a given table (null: not loaded) and named values.
oCString GetLegacyText(std::int32_t a_iNumber, const oCLocalText* a_pTable, const oSQ1NamedValue* a_pValues,
                       std::uint32_t a_uValueCount);

// The key of a placeholder name: character j XORed into byte j mod 4 of a
// word that starts at 0, byte 0 the least significant.
std::uint32_t PlaceholderKey(const char* a_pName, std::uint32_t a_uLength);
// The text with each "%name%" replaced by the decimal digits of the first
// named value with the name's key (0 without one); the scan resumes after
// the digits. A percent sign without a closing one ends the scan (the
// rest stays as it is); a name longer than MaxPlaceholderName stays as
// written and the scan goes on after it.
oCString FillPlaceholders(const char* a_pText, std::uint32_t a_uLength, const oSQ1NamedValue* a_pValues,
                          std::uint32_t a_uValueCount);

// The subtitle operations of the legacy cinematics on the current HUD
// (nothing while it has no subtitle boxes): the text of the number shown;
// stamped, then shown; hidden.
void ShowSubtitle(std::int32_t a_iNumber);
void ShowTimedSubtitle(std::int32_t a_iNumber);
void HideSubtitles();
} // namespace oQ1LegacyTexts
