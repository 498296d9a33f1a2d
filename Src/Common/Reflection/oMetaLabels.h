#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

// Labels derived from member names. Members left without a label at
// registration get one at start-up (hook 3800); an explicit label always
// wins, because only empty labels are filled.

// Appends the words of a_rSource to a_rLabel: the first character upper-
// cased; then every digit preceded by a blank, every upper-case letter
// turned into a blank and its lower-case form, every '_' into a blank, any
// other character copied. Character classes are those of the "C" locale.
// "m_fHalfAngle" from its 'H' gives "Half angle"; "Val1" gives "Val 1".
void oMakeMemberLabel(const oSStringRef& a_rSource, oCTString<char>& a_rLabel);

// a_rText without its editor or script prefix: leading underscores skipped,
// then each of "Ui", "UI", "Sc", "SC" removed once, in this order, when the
// text starts with it, then leading underscores again. The result is a tail
// of the same characters.
oSStringRef oStripAccessorPrefix(const oSStringRef& a_rText);

// The label of an attribute named a_rName: the words of the name from its
// first upper-case letter on; empty when it has none.
void oDeriveAttributeLabel(const oSStringRef& a_rName, oCTString<char>& a_rLabel);

// The label of a property named a_rName. With getter and setter and a '/'
// in the name, the text after the first '/' is used; then the editor or
// script prefix goes, then each of "Is", "Get", "Set" (in this order) when
// the text is longer, starts with it and goes on with an upper-case letter.
// "GetSpeed/UiSetSpeed" gives "Speed".
void oDerivePropertyLabel(const oSStringRef& a_rName, bool a_bGetterAndSetter, oCTString<char>& a_rLabel);

// Hook 3800. Start: for every registered class, in registry order, the
// class's own methods (from their short names), attributes and properties
// whose labels are empty get derived labels. Functions, adapters and aspects
// get none.
void oMetaHookDeriveLabels(bool a_bStart);
