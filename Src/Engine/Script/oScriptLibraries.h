#pragma once

#include "Platform/Script/oSScriptVar.h"

class oCScriptVm;

// The libraries every script machine of the engine has, installed after the
// bridge's types (oInstallScriptLibraries). A function given an argument of
// the wrong kind ends the script with a run time error naming the function;
// a string result longer than the machine's string limit does too.
//
// Math (globals). Numbers are ints or floats; "x" is either.
//   abs(x)          int for an int (abs(-2147483648) stays), else float
//   sqrt(x) power(x, y) log(x) (natural)  float results
//   floor(x) ceil(x) round(x)   an int stays; a float gives a float (round:
//                               halves away from zero)
//   degtorad(x) radtodeg(x) cos sin tan acos asin atan (radians), atan2(y, x)
//   min(a, b) max(a, b)         ints when both are ints, else floats
//   clamp(x, lo, hi)            x limited to [lo, hi]; ints when all three are
//   randint(a, b)   an int from a up to b - 1 (a when b <= a)
//   randfloat(a, b) a float from a to b
//   randseed(n)     seeds the engine's generator (oRand) with n
//
// Ints and floats: x.String() (ints in decimal, floats in the shortest text
// that reads back), x.Float(), x.Int() (floats truncated toward zero,
// saturated, NaN gives 0).
//
// Strings. s[i] is the code (0 to 255) of the byte at i, null out of range.
// a / b joins two strings as path parts: "a" / "b" is "a\b", with no second
// separator when a ends with '\' or '/', and b alone when a is empty.
// Methods (strings never change; every method answers a new value):
//   IsEmpty() 1 or 0; Length(); Left(n) Right(n) the first or last n bytes;
//   RightAt(i) from i to the end; Mid(i, n) n bytes from i (n < 0: to the
//   end); Compare(t) CompareNoCase(t) -1, 0 or 1 (bytes; ASCII letters
//   folded); Int() Float() the number at the start of the text (0 when none;
//   ints saturate); String() the string; Upper() Lower() (ASCII);
//   SpanIncluding(set) SpanExcluding(set) the leading bytes in (not in) set;
//   AppendPath(t) as s / t; ReplaceCharsInSet(set, t) each byte found in set
//   replaced by t's first byte (removed when t is empty); Find(t [, i]) the
//   first index of t from i, -1 when absent; Reverse(); ReverseFind(t) the
//   last index of t, -1 when absent; GetAt(i) as s[i]; SetAt(i, code) the
//   string with byte i replaced (unchanged out of range); TrimLeft([set])
//   TrimRight([set]) without the leading (trailing) bytes in set (default
//   space, tab, CR, LF). Paths ('\' and '/' both separate): GetFilename() the
//   part after the last separator; GetFilenameNoExt() that part without its
//   last extension; GetExtension() the text after the file name's last '.'
//   (empty when none); SetExtension(e) the path with its extension replaced
//   (or added; e given with or without its dot, empty removes it); GetPath()
//   the part before the last separator (empty when none).
//
// array: array(n) makes an array of n nulls (0 <= n <= the machine's table
// entry limit). a[i] reads element i (null out of range), a[i] = v writes it
// (a script exception out of range). Methods: Size(); Resize(n) grows with
// nulls or drops the tail; Shift(k) moves every element k places toward the
// end (k < 0: toward the start), nulls coming in and elements going out at
// the ends; Move(from, to, n) copies n elements from index from to index to
// as if through a temporary (both ranges inside the array, else a script
// exception). An array keeps what it holds alive.
//
// Vector3: Vector3([x, y, z]) makes one (missing components 0); v.x, v.y, v.z
// read and write the components; v + w, v - w, v * k, k * v and -v give new
// vectors; == compares identity. Methods (in place ones answer the vector):
//   DominantAxis() 0, 1 or 2: the component of largest magnitude (the first
//   on ties); Dot(w); Length(); LengthSquared(); Cross(w) new; Normalize() in
//   place (a zero vector stays zero); Clone() new; Set(x, y, z) or Set(w) in
//   place; SetAdd(a, b) in place to a + b; Add(w) in place to v + w;
//   ProjectFrom(start, direction, distance) in place to start + direction *
//   distance; LerpToPoint(p, t) new: v + (p - v) * t; SlerpToVector(w, t)
//   new: the direction turned from v's toward w's by the fraction t of the
//   angle between them, its length lerped (a plain lerp when either is zero
//   or they are parallel); RotateAxisAngle(axis, angle) RotateX(angle)
//   RotateY(angle) RotateZ(angle) in place, radians, counter-clockwise
//   looking down the axis toward the origin (a zero axis leaves v as it is).
void oInstallScriptLibraries(oCScriptVm& a_rVm);

// A new Vector3 of the machine; null when the machine has no Vector3 type.
oSScriptVar oScriptNewVector3(oCScriptVm& a_rVm, float a_fX, float a_fY, float a_fZ);
// The components of a Vector3 value; false for any other value.
bool oScriptGetVector3(const oCScriptVm& a_rVm, const oSScriptVar& a_rValue, float a_afOut[3]);
