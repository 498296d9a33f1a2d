#pragma once

#include <string>

class oCQ1RootSettingsGo;

// The game's common text table "Texts\\Common~GAM.csv" (identifiers and raw
// texts, which every language falls back to): one sentence for each of the
// game's common keys (pop-ups, option titles and values, difficulties, save
// menu words, level names, controls), so that no menu row of the sample is
// left without its title or value. Written under the root (engine path
// ending with a backslash).
bool oSampleWriteCommonTexts(const std::string& a_sRoot);
// The challenge names the level selector shows: "Texts\\Challenges~GAM.xls",
// three sentences for each of the six chapters.
bool oSampleWriteChallengeTexts(const std::string& a_sRoot);
// The root settings' challenge names, naming that table's sentences.
void oSampleFillChallengeNames(oCQ1RootSettingsGo& a_rSettings);
// The text of a common key as the sample writes it (null for a key it
// does not hold).
const char* oSampleCommonText(const char* a_pKey);
