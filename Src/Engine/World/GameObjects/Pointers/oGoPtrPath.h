#pragma once

#include "Kernel/Text/oSStringRef.h"

// The grammar of game-object pointer paths: a scope and a name joined by a
// colon, split at the first colon (the name keeps any further colons).
//
//   ""            names nothing
//   "Door"        no colon: the name Door in the scope "scene"
//   "level:"      first colon is the last character: names nothing
//   ":Door"       the empty scope and the name Door
//   "a:b:c"       the scope a and the name b:c
//
// The parts are descriptors into the path's own text (not terminated,
// valid while the path is unchanged), or the literal "scene".

// The scope and name a look-up asks for; false (both left empty) when the
// path names nothing.
bool oSplitGoPtrPath(const oSStringRef& a_rPath, oSStringRef& a_rScope, oSStringRef& a_rName);

// The scope a path shows: "scene", "level" or "sib" for paths starting with
// those words and a colon; otherwise the text before the first colon when
// there is one that is not the first character; otherwise the empty
// descriptor (the caller answers its default scope).
oSStringRef oGoPtrPathScope(const oSStringRef& a_rPath);

// The text after the first colon, or the whole path without one.
oSStringRef oGoPtrPathName(const oSStringRef& a_rPath);

// Whether the path names nothing: empty or ending with a colon.
bool oIsEmptyGoPtrPath(const oSStringRef& a_rPath);

// Whether the path starts with the scope word immediately followed by a colon.
bool oGoPtrPathHasScope(const oSStringRef& a_rPath, const oSStringRef& a_rScope);
