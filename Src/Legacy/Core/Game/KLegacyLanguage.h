#pragma once

// Changes the legacy game's language to language a_iLanguage (0-99): nothing
// happens when it is the localisation manager's selected language. Otherwise,
// with the cross-thread call queue held for the time of the switch, the 2D
// fonts are cleared, the localisation manager's texts are freed, the global
// localisation file of the language ("nnGLOC.KWN", kind 3) and the current
// level's localisation file ("LVLnnn\nnLLOCnn.KWN", kind 2) are read, the
// language becomes the selected one and the 2D nodes are told the fonts
// changed. False when there is no localisation manager, the number is out of
// range or the global file cannot be read (the language is then not
// selected and the manager holds no texts).
bool SwitchLegacyLanguage(int a_iLanguage);
