#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/oIGlobalResourceRef.h"

#include <cstdint>

// The game's three global text tables, in the category folder "Texts":
// "Common~GAM.csv" and "Langs~GAM.csv" (read by the game class when it
// becomes active) and "KTexts~GAM.xls" (the root state and the profile and
// settings code). Each follows the "GAM" language slot.
oCTGlobalResourceRef<oCLocalText>& oGetCommonTexts();
oCTGlobalResourceRef<oCLocalText>& oGetLanguageTexts();
oCTGlobalResourceRef<oCLocalText>& oGetGameTexts();

// Resolves a_rTable (one of the three) and, when the resource root holds
// no such table (the file is missing, or a folder stands in its place),
// says it with the file's name as a fault of the run: its texts are not
// shown. A table that is there but does not read is said by its load.
// Answers whether the table was found (it may still hold placeholders).
bool oResolveTextTable(oCTGlobalResourceRef<oCLocalText>& a_rTable);
// The same for any reference to a table (a sentence's, oCLocalSentence) and
// the table it resolved to (null when none): a table the resource root does
// not hold is said once, a fault of the run. Answers whether it is missing.
bool oSayMissingTextTable(const oCResourceRef& a_rRef, oCLocalText* a_pTable);

// A version report of the text files: for every loaded table of the text
// library that has a sentence "FILE_VERSION", appends the table's name, the
// separator and that sentence's text (entries are separated by the
// separator too). Answers how many tables contributed.
std::uint32_t oCollectTextFileVersions(oSStringRef a_Separator, oCString& a_rsOut);

// The start-up hook of the game language: on start the "SYS" slot is
// registered with the detected language (oDetectLanguage); on stop it goes.
inline constexpr std::uint32_t oSystemLanguageHookPriority = 9500;
void oSystemLanguageHook(bool a_bStart);
