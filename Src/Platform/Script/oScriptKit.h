#pragma once

// The scripting kit: an interpreter of the level-script language, on the
// kernel alone. oCScriptVm is the machine (objects, types, globals, threads,
// log, collection); oCScriptVmThread runs code and is what native functions
// see; oSScriptVar is a value; oScriptObjects.h holds strings, tables,
// functions and user objects.
//
// THE LANGUAGE
//
// Source is bytes; names are ASCII letters, digits and '_' (not first).
// Comments: // to the end of the line, /* ... */ (not nested).
//
//   program    := { statement }
//   statement  := '{' { statement } '}'
//               | ';'
//               | 'if' '(' expr ')' statement [ 'else' statement ]
//               | 'while' '(' expr ')' statement
//               | 'do' statement 'while' '(' expr ')' ';'
//               | 'for' '(' [ simple | 'local' decls ] ';' [ expr ] ';' [ simple ] ')' statement
//               | 'foreach' '(' name [ 'and' name ] 'in' expr ')' statement
//               | 'break' ';' | 'continue' ';'
//               | 'return' [ expr ] ';'
//               | ( 'local' | 'global' ) decls ';'
//               | simple ';'
//   decls      := name [ '=' expr ] { ',' name [ '=' expr ] }
//   simple     := expr [ assignop expr ]
//   assignop   := '=' | '+=' | '-=' | '*=' | '/=' | '%=' | '&=' | '|=' | '^=' | '<<=' | '>>='
//   expr       := binary operators over unary, lowest first:
//                 '||' 'or' ; '&&' 'and' ; '|' ; '^' ; '&' ; '==' '!=' ;
//                 '<' '<=' '>' '>=' ; '<<' '>>' ; '+' '-' ; '*' '/' '%'
//                 (each level left to right)
//   unary      := ( '-' | '!' | '~' | '+' ) unary | postfix
//   postfix    := primary { '.' name | '[' expr ']' | '(' args ')' | ':' name '(' args ')' }
//   primary    := int | float | string | 'null' | 'true' | 'false' | 'this' | name
//               | '(' expr ')'
//               | 'function' '(' [ name { ',' name } ] ')' '{' { statement } '}'
//               | '{' [ item { ( ',' | ';' ) item } [ ',' | ';' ] ] '}'
//   item       := name '=' expr | expr
//
// Literals: ints in decimal or 0x hexadecimal, up to 32 bits (0xFFFFFFFF is
// -1; a larger number is an error); floats with a fraction or an exponent
// (1.5, 2e3, an optional f suffix), read as 32-bit floats independent of the
// locale; "strings" with the escapes \n \t \r \0 \\ \" \' (no line breaks);
// `raw strings` taking every byte up to the next backtick; true is 1 and
// false is 0.
//
// Names. A function's parameters and the names it declares 'local' are its
// locals. A name assigned without a declaration becomes a local of the
// function from that statement on. 'global' names the globals table: a
// name declared global in a function is read and written there from then on,
// and 'global x = e;' writes it. Any other name read is looked up in the
// globals (null when missing). The top level is a function too. Functions
// see no locals of the function they are written in: there are no closures.
//
// Values: null, int (32-bit, wrapping), float (32-bit), string (immutable),
// table, function, and the user types. A function literal is a value; the
// top level runs once, and functions become callable later by being stored,
// for instance 'this.GameUpdate = function() { ... };'.
//
// Tables: keys compare as == does, except that numbers keep their type
// (1 and 1.0 are two keys; 0.0 and -0.0 are one). '{ a = 1, 7 }' makes a table with "a" -> 1 and 0 -> 7 (items
// without a name take the ints 0, 1, ... in order). t.name and t["name"] are
// the same entry; reading a missing key gives null; writing null removes the
// key; null is no key. foreach walks entries in the order their keys were
// first written (a removed and rewritten key moves to the end); the body may
// change the table: removed entries are not visited, added ones are.
//
// Calls. f(a, b) passes the caller's `this`; o.f(a, b) and o:f(a, b) pass o
// as `this`. Missing arguments are null, extra ones dropped. A member of a
// value that is not a table is looked up through its type: its GetDot
// operator, then its method table (a member of null is an error; other
// missing members are null). 'return;' and falling off the end return null.
//
// Truth: null, int 0 and float 0.0 are false; every other value is true.
// Conditions and '!' use it; '&&' and '||' evaluate their right side only
// when the left does not decide, and give the int 1 or 0.
//
// Operators (a run time error ends the thread with a log entry):
//   + - *      int op int: int, wrapping at 32 bits; with a float: float
//              (the int promoted). string + string joins; string + number
//              and number + string join the number's text (ints in decimal,
//              floats in the shortest text that reads back the same).
//   /  %       int op int: truncating division and its remainder; by 0 an
//              error; -2147483648 / -1 wraps to -2147483648, % -1 gives 0.
//              Floats: IEEE division, fmod.
//   & | ^      ints only.
//   << >>      ints only; the count is taken modulo 32; >> keeps the sign.
//   ~          ints only. unary - : ints wrap, floats negate.
//   == !=      numbers by value (mixed: as floats); strings by text;
//              otherwise equal when of one type and the same value or
//              object (tables, functions, user objects by identity).
//   < <= > >=  numbers by value; strings byte by byte; others an error.
//   !          1 when false, else 0.
// Where an operand is not an int or a float (strings, tables, functions,
// user types), a type's operator callback runs first when the left operand's
// type, else the right's, has one for the operator (oEScriptOperator).
//
// Garbage is collected as scripts run, on two triggers: when the memory the
// machine uses has grown since the last collection by as much as that
// collection kept (and by at least oSCRIPT_COLLECT_MIN_BYTES), the run
// collects at its next jump, call or foreach turn, or at the start of the
// next call; and an allocation that would pass the memory cap collects
// first. So the cap counts what is live: a run is refused only when what it
// reaches passes the cap after a collection (the engine then stops that
// script alone, Engine/Script/oCScriptContext.h).
//
// Machine library (every machine has it): sysCollectGarbage() collects now;
// yield() and sleep(seconds) suspend the thread, and nothing resumes it.
// The engine's machines also have the math, number, string, "array" and
// "Vector3" libraries, described where the engine installs them
// (Engine/Script/oScriptLibraries.h).
//
// Limits (oSScriptLimits) end a compile with an error, or a run with a run
// time error, never a crash or a hang: steps per run, time per run (when
// set), call depth, nested runs, compiler nesting, string and table sizes,
// memory, log entries. The step budget bounds time, not only instructions:
// a step is a jump, a call or a foreach turn, and the work done outside the
// instructions counts as steps too (the collector's, the string and table
// builders', comparisons of long strings, and natives' work over their
// inputs; the rates are at oSScriptLimits::m_uStepBudget), so every run
// returns within its budget.
//
// Log entries: compile errors "<file>(<line>): error: <text>", run time
// errors "<file>(<line>): run time error: <text>", each ending "\r\n". The
// first compile error stops the compile (the count of errors is then 1).

#include "Platform/Script/oCScriptVm.h"
#include "Platform/Script/oCScriptVmThread.h"
#include "Platform/Script/oSScriptVar.h"
#include "Platform/Script/oScriptObjects.h"
