#pragma once

class oIMetaType;

// Classes registered without a copy callback are never copied (the game
// objects that own trees, lines, agents or steering records among them). A
// copy request of such a value is refused: nothing is built, nothing at the
// destination is destroyed or written, and one line names the class on the
// standard error stream ("Reflection: copy refused: ..."). Every copy path
// of the reflection system asks oMetaCanCopy before it touches the
// destination: oCMetaClass::CopyConstruct, oIMetaType::Clone (null), the
// field, attribute and buffer element setters (nothing set) and the
// variant's copy (left empty).

// False for the meta class of a reflected class (exactly oCMetaClass) that
// has no copy callback, or a plain type over one; true for every other type.
bool oMetaCanCopy(oIMetaType* a_pType);
// The error line of a refused copy of a value of a_pType.
void oMetaReportCopyRefused(oIMetaType* a_pType);
// Both: false after reporting when a_pType cannot copy.
bool oMetaCheckCopy(oIMetaType* a_pType);
