#pragma once

#include <string>

class oCGameCredits;

// The sample credits: a text table "Texts\\Credits~GAM.xls" (identifiers
// and raw texts) of eight entries under the root (engine path ending with a
// backslash), and the credits lines that name them.
bool oSampleWriteCreditsTable(const std::string& a_sRoot);
// The eight lines of that table (keys "Credits_11_BigTitle" to
// "Credits_18_Name", each typed by its key's last part), appended, with the
// table as the credits' text.
void oSampleFillCredits(oCGameCredits& a_rCredits);
