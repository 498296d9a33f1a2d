#pragma once

class oCUIWindow;

// Shows, among the windows below the root, the variant of an element that
// belongs to the game's current language ("GAM" slot) and hides the other
// offered languages' variants; a variant is named after the element,
// ".LOC=" and a language code ("LOGO.LOC=FR"). The element itself stays
// shown only when no variant matched. A hidden variant that held the focus
// gives it up; variants of languages the slot does not offer are left alone.
void oShowLanguageVariant(oCUIWindow* a_pRoot, const char* a_pBaseName);
