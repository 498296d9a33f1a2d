/*
 * Makes the engine's value types and enumerations known to the reflection templates, without
 * pulling in the full definition of each class. Forward declarations introduce most of the types,
 * and one declaration macro per type then announces its glue, which a source file completes with a
 * matching define row. Code that names a type through oTMetaExternalGlue, as the rows with a
 * reflected base do, needs the declaration from here first. A new reflected type therefore needs
 * both a line here and a row in a source file.
 */
#pragma once

// The reflection glue of the kernel and math value types and of the kernel's
// enumerations. Include it wherever a member, variant or call refers to one
// of these types through reflection; the meta classes themselves are
// defined in oKernelMetaClasses.cpp and oMathMetaClasses.cpp.

#include "Kernel/Math/oCControlPoint.h"
#include "Kernel/Math/oEGfxExpand.h"
#include "Kernel/Math/oEasing.h"
#include "Kernel/Math/oIValueCompute.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Text/oSPlatform.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Common/Reflection/oMetaExternalGlue.h"

// Names alone are enough for the macros below, which keeps this widely included header light.
// oCControlPoint and oIAxisValueCompute are not in this list, so their declarations have to come
// from the headers included above.
class oCHashId;
class oCFloatEaseCurve;
class oCVec2EaseCurve;
class oCUniqueId;
class oCColor;
class oCUnitConvert;
class oCTriBool;
class oCFloatRamp;
class oCColorRamp;
class oCVec2Ramp;
class oCColorValueCompute;
class oCVec2;
class oCVec3;
class oCVec3f;
class oCVec4;
class oCInt2;
class oCUInt2;
class oCBox2;
class oCBox3;
class oCOBox3;
class oCIntRect;
class oCUIntRect;
class oCFloatRect;
class oCSphere;
class oCCylinder;
class oCCone;
class oCTruncatedCone;
class oCCylindrical;
class oCSpherical;
class oCMatrix4;
class oCQuaternion;
class oCFloatInterval;
class oCIntInterval;
class oCUIntInterval;
class oCVec3Interval;
class oCColorInterval;
class oCExtentUnion;
class oCBezierSpline;
class oCControlPointCurve;
class oCVec3ValueCompute;
class oCFlagSet;
struct oSTriangle;
struct oSVertex;

// Engine kernel.
oMETA_EXTERNAL_DECLARE(oCFlagSet);
oMETA_EXTERNAL_DECLARE(oCHashId);
oMETA_EXTERNAL_DECLARE(oCFloatEaseCurve);
oMETA_EXTERNAL_DECLARE(oCVec2EaseCurve);
oMETA_EXTERNAL_DECLARE(oCUniqueId);
oMETA_EXTERNAL_DECLARE(oCTriBool);
// The three ramps are grouped with the kernel types here, but their rows are in
// oMathMetaClasses.cpp.
oMETA_EXTERNAL_DECLARE(oCFloatRamp);
oMETA_EXTERNAL_DECLARE(oCColorRamp);
oMETA_EXTERNAL_DECLARE(oCVec2Ramp);
oMETA_EXTERNAL_DECLARE(oIValueCompute);
oMETA_EXTERNAL_DECLARE(oCColorValueCompute);
// The forward declarations above introduce no enumeration, so these lines depend on the included
// headers for their types. Removing one of those includes breaks this block and not the class
// declarations.
oMETA_ENUM_DECLARE(oSLogLevel::EType);
oMETA_ENUM_DECLARE(oSEase::EType);
oMETA_ENUM_DECLARE(oSPlatform::EType);
oMETA_ENUM_DECLARE(oSWinDistrib::EType);
oMETA_ENUM_DECLARE(oSPs4Distrib::EType);
oMETA_ENUM_DECLARE(oSMacDistrib::EType);

// Math and geometry primitives.
oMETA_EXTERNAL_DECLARE(oCColor);
oMETA_EXTERNAL_DECLARE(oCVec2);
oMETA_EXTERNAL_DECLARE(oCVec3);
oMETA_EXTERNAL_DECLARE(oCVec3f);
oMETA_EXTERNAL_DECLARE(oCVec4);
oMETA_EXTERNAL_DECLARE(oCInt2);
oMETA_EXTERNAL_DECLARE(oCUInt2);
oMETA_EXTERNAL_DECLARE(oCBox2);
oMETA_EXTERNAL_DECLARE(oCBox3);
oMETA_EXTERNAL_DECLARE(oCOBox3);
oMETA_EXTERNAL_DECLARE(oCIntRect);
oMETA_EXTERNAL_DECLARE(oCUIntRect);
oMETA_EXTERNAL_DECLARE(oCFloatRect);
oMETA_EXTERNAL_DECLARE(oCSphere);
oMETA_EXTERNAL_DECLARE(oCCylinder);
oMETA_EXTERNAL_DECLARE(oCCone);
oMETA_EXTERNAL_DECLARE(oCTruncatedCone);
oMETA_EXTERNAL_DECLARE(oCCylindrical);
oMETA_EXTERNAL_DECLARE(oCSpherical);
oMETA_EXTERNAL_DECLARE(oCMatrix4);
oMETA_EXTERNAL_DECLARE(oCQuaternion);
oMETA_EXTERNAL_DECLARE(oCFloatInterval);
oMETA_EXTERNAL_DECLARE(oCIntInterval);
oMETA_EXTERNAL_DECLARE(oCUIntInterval);
oMETA_EXTERNAL_DECLARE(oCVec3Interval);
oMETA_EXTERNAL_DECLARE(oCColorInterval);
oMETA_EXTERNAL_DECLARE(oCExtentUnion);
oMETA_EXTERNAL_DECLARE(oCBezierSpline);
oMETA_EXTERNAL_DECLARE(oCControlPoint);
oMETA_EXTERNAL_DECLARE(oCControlPointCurve);
oMETA_EXTERNAL_DECLARE(oIAxisValueCompute);
oMETA_EXTERNAL_DECLARE(oCVec3ValueCompute);
oMETA_EXTERNAL_DECLARE(oSTriangle);
oMETA_EXTERNAL_DECLARE(oSVertex);
// These two differ in form: the first is an enumeration inside oSControlPointControl, the second
// stands at namespace scope. Each must be spelled exactly as in its define row.
oMETA_ENUM_DECLARE(oSControlPointControl::EType);
oMETA_ENUM_DECLARE(oEGfxExpand);

// Reflection members.
oMETA_EXTERNAL_DECLARE(oCUnitConvert);
