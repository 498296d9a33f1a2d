#pragma once

#include "Kernel/Text/oCTString.h"

class oIMetaClass;

// The file filter of a resource class: a ';'-separated pattern list held as
// the class's own user data of kind oMetaUserDataKinds::ResourceText (file
// choosers offer it).
//
// Two writers meet here: the importer hook (priority 6999) appends the
// importers' patterns right after the meta classes exist, and each resource
// class states its own patterns in its member registration (priority 4000),
// which runs later. oSetResourceFileFilter therefore puts the class's own
// patterns in front of what the hook appended, so neither is lost and the
// filter reads as if the class's patterns had been there first.

// The class's own filter text, or null when it has none (bases not searched).
oCString* oFindResourceFileFilter(oIMetaClass* a_pClass);

// When the class has a filter: appends ';' and a_Patterns (the ';' also when
// a_Patterns is empty). Otherwise attaches a filter holding a_Patterns.
void oAddToFileFilter(oIMetaClass* a_pClass, oSStringRef a_Patterns);

// A resource class's own patterns: the filter becomes a_Patterns when it
// has none, else a_Patterns + ";" + what it held.
void oSetResourceFileFilter(oIMetaClass* a_pClass, oSStringRef a_Patterns);
