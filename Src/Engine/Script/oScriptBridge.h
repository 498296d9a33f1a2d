#pragma once

#include "Platform/Script/oSScriptVar.h"

#include <cstdint>

class oCScriptVm;
class oCScriptVmThread;
class oIMetaClass;
class oIMetaType;

// The bridge through which scripts call the methods of engine objects.
//
// Script types. Every reflected class flagged ScriptExposed becomes a user
// type of the machine, in registry order, named with the class's name, with
// the meta class as the type's user data. The class keeps the type's number
// as an int record of kind oMetaUserDataKinds::ScriptTypeIndex on its own
// meta class (one record, updated when another machine is made; each machine
// makes the types in the same order, so the number stays the same). Its
// ScriptExposed methods whose parameter and result types pass
// oIsScriptConvertible enter the type's method table under their short names
// ("Sc_Show" as "Show"): the class's own methods first, then each base's,
// nearest first; a short name already entered is not entered again, so a
// class's own method hides a base's of the same short name. A method whose
// short name is empty is not entered.
//
// Objects reach scripts as user objects of the nearest class (the object's
// own class, read from the object, then its bases) that has a script type.
// The user object holds a handle of the bridge, one per live object, not the
// object itself: oScriptForgetObject, called by an engine object's destructor,
// empties the handle, and a script that kept the object then gets a script
// exception instead of a call on freed memory. Handles of forgotten objects
// stay (empty) until the machine is reset.
//
// A call (the one dispatcher bound to every method):
// - fewer arguments than parameters: "expecting %d param(s)"; extra ones are
//   ignored;
// - each argument converts to its parameter type, else
//   "can't cast param %d from %s to %s" (index from 0, the script's type name,
//   the parameter type's name) and nothing runs:
//     oInt   an int; a float truncated toward zero when it is finite and
//            in range (NaN or out of range fails)
//     oUInt  an int that is not negative; a float truncated toward zero when
//            finite and from 0 to 4294967295
//     oBool  an int (true when not 0) or a float (true when not 0.0)
//     oFloat an int (converted) or a float; then, when the parameter has two
//            different units, from the second unit into the first
//     oSz    a string's text
//     oCTypedPtr  an object of a script type (its object and the type's class)
//   anything else (null, tables, functions, "array", "Vector3", and every
//   parameter of another type: oCVec3, pointers, references, vectors,
//   classes) fails;
// - a method runs on the object its `this` holds: a `this` that is no object
//   of a script type, an object that is gone, or one whose class is not of
//   the method's class, is a script exception;
// - the result: nothing gives null; oInt an int; oUInt an int (above
//   2147483647 a script exception); oBool int 1 or 0; oSz a new string (a null
//   text gives null); oFloat a float; oCTypedPtr, pointers and references the
//   object pushed as an object of its type; an oCVec3 (by value, reference
//   or pointer) a new "Vector3" holding a copy; a vector of pointers a new
//   table with the elements under 0 .. n-1 (an element of no script type
//   fails the call, the table pushed all the same). Pushing an object of a
//   type that is not a class writes "Return type %s is not a class", of a
//   class none of whose bases has a script type "Return type %s is not
//   existing in script"; both end the call with a script exception, the
//   method's effects kept. A null object gives null. A class returned by
//   value is refused the same way ("Return type %s is returned by value"):
//   the value ends with the call.
// Messages are logged as the machine's run time errors (the entry holds the
// text above).
//
// Main thread only.

// Whether a parameter or result of the type can pass between scripts and a
// method: the null class, oUInt, oInt, oBool, oSz, oFloat, oCTypedPtr and
// oCVec3; plain, reference and pointer types as their inner or pointed type;
// a vector whose elements are pointers; any type flagged ScriptExposed.
bool oIsScriptConvertible(oIMetaType* a_pType);

// Makes the script types and their methods on a new machine, and binds the
// bridge's handles to it (handles of an earlier machine are dropped).
void oInstallScriptBridge(oCScriptVm& a_rVm);
// Drops the handles and the methods' plans; called before the machine is
// reset or deleted, or let go while a run stands on it. A method the rest of
// that run calls fails with "a method called after its script machine was
// let go" (a script exception), the objects it holds read as none, and a
// method that let the machine go while it ran gives the run null.
void oUninstallScriptBridge(oCScriptVm& a_rVm);

// The script type of the class or of its nearest base that has one;
// oSCRIPT_NULL when none has.
std::uint32_t oFindScriptType(const oCScriptVm& a_rVm, oIMetaClass* a_pClass);
// A new user object for the object, as an object of its own class (read from
// the object) or the nearest base with a script type; null when the object
// is null or no class of it has a script type.
oSScriptVar oScriptObjectValue(oCScriptVm& a_rVm, void* a_pObject, oIMetaClass* a_pClass);
// A new user object of the class's script type (or its nearest base's) that
// refers to no object: it is not null to the script, and every method called
// on it is a script exception, as on an object that is gone. Null when no
// class of it has a script type.
oSScriptVar oScriptNoObjectValue(oCScriptVm& a_rVm, oIMetaClass* a_pClass);
// The object a value holds when it is a user object of a script type: its
// object (null once forgotten) and, in *a_ppClass, the type's class. Null
// for any other value, and for any value of a machine the bridge is not
// installed on (one let go while a run stood on it).
void* oScriptHeldObject(const oCScriptVm& a_rVm, const oSScriptVar& a_rValue, oIMetaClass** a_ppClass = nullptr);
// The object is being destroyed: scripts holding it get a script exception
// from then on. Nothing happens for an object scripts never saw.
void oScriptForgetObject(void* a_pObject);
