// The reflected classes of the math and geometry primitives: one row per
// class (identifier, base, form, route, label, members, construct), then
// the member registrations. Identifiers, names and member keys are stored by
// object files and never change. No registration here opens a category.

#include "Kernel/Math/oCBezierSpline.h"
#include "Common/Reflection/oCAdditionalMetaAspects.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Kernel/Math/oCBox2.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCColorInterval.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCControlPoint.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCCylinder.h"
#include "Kernel/Math/oCCylindrical.h"
#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oCInt2.h"
#include "Kernel/Math/oCIntInterval.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCSphere.h"
#include "Kernel/Math/oCSpherical.h"
#include "Kernel/Math/oCTruncatedCone.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCUIntInterval.h"
#include "Kernel/Math/oCUIntRect.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec2Ramp.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec3Interval.h"
#include "Kernel/Math/oSTriangle.h"
#include "Kernel/Math/oSVertex.h"
#include "Kernel/Math/oCVec3ValueCompute.h"
#include "Kernel/Math/oCVec3f.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oCTFunctionsMetaProperty.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <iterator>
#include <new>

namespace
{
// Each of these is named by exactly one row below. The last two fill enumerations and go with the
// oMETA_ENUM_DEFINE rows; a class without members to register passes nullptr in that column
// instead.
void oRegisterBezierSplineMembers(oIMetaClass* a_pClass);
void oRegisterBox2Members(oIMetaClass* a_pClass);
void oRegisterBox3Members(oIMetaClass* a_pClass);
void oRegisterColorMembers(oIMetaClass* a_pClass);
void oRegisterConeMembers(oIMetaClass* a_pClass);
void oRegisterCylinderMembers(oIMetaClass* a_pClass);
void oRegisterCylindricalMembers(oIMetaClass* a_pClass);
void oRegisterFloatRectMembers(oIMetaClass* a_pClass);
void oRegisterInt2Members(oIMetaClass* a_pClass);
void oRegisterIntRectMembers(oIMetaClass* a_pClass);
void oRegisterOBox3Members(oIMetaClass* a_pClass);
void oRegisterQuaternionMembers(oIMetaClass* a_pClass);
void oRegisterSphereMembers(oIMetaClass* a_pClass);
void oRegisterSphericalMembers(oIMetaClass* a_pClass);
void oRegisterUInt2Members(oIMetaClass* a_pClass);
void oRegisterUIntRectMembers(oIMetaClass* a_pClass);
void oRegisterVec2Members(oIMetaClass* a_pClass);
void oRegisterVec3Members(oIMetaClass* a_pClass);
void oRegisterVec3fMembers(oIMetaClass* a_pClass);
void oRegisterVec4Members(oIMetaClass* a_pClass);
void oRegisterControlPointControlValues(oIMetaClass* a_pClass);
void oRegisterGfxExpandValues(oIMetaClass* a_pClass);

// Reflected defaults that differ from the C++ default constructor.
void* oConstructVec3Interval(void* a_pStorage)
{
    // Builds the object in memory the caller provides and owns; nothing is allocated here. Null
    // storage skips the construction and is returned as null. The default runs from 0 to 1 on each
    // axis, so it is not an empty interval.
    if (a_pStorage)
        ::new (a_pStorage) oCVec3Interval(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(1.0f, 1.0f, 1.0f));
    return a_pStorage;
}

// The missing parentheses after the type matter: oSTriangle() would value-initialise, which zeroes
// a plain struct, while this form leaves the indices untouched. A caller must write the indices
// before reading them.
void* oConstructTriangle(void* a_pStorage)
{
    // Default-initialised: the three indices keep what the storage held.
    if (a_pStorage)
        ::new (a_pStorage) oSTriangle;
    return a_pStorage;
}

// The radius is 1 and not 0 because at radius 0 each longitude and latitude gives the same point,
// so a direction edited on a fresh value would have no effect. The radius is registered in metres
// below, which makes the default 1 m.
void* oConstructSpherical(void* a_pStorage)
{
    // On the unit sphere.
    if (a_pStorage)
        ::new (a_pStorage) oCSpherical(0.0f, 0.0f, 1.0f);
    return a_pStorage;
}

using oSVec3ValueComputeBase = oTMetaExternalGlue<oIAxisValueCompute>;
using oSConeBase = oTMetaExternalGlue<oCCone>;
} // namespace

// clang-format off
//                    class                 identifier  base                     form                       route                 label                  members                          construct
oMETA_EXTERNAL_DEFINE(oCBezierSpline,       0xFA8805B,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Bezier spline",       &oRegisterBezierSplineMembers,   nullptr)
oMETA_EXTERNAL_DEFINE(oCBox2,               0x10877B89, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterBox2Members,           nullptr)
oMETA_EXTERNAL_DEFINE(oCBox3,               0x28498F2,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterBox3Members,           nullptr)
oMETA_EXTERNAL_DEFINE(oCColor,              0x10CCA26,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::None,    "Color",               &oRegisterColorMembers,          nullptr)
oMETA_EXTERNAL_DEFINE(oCColorInterval,      0x10DE29FF, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCColorRamp,          0x20D83B2,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Color ramp",          nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCCone,               0x3A3,      oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Virtual, "Cone",                &oRegisterConeMembers,           nullptr)
oMETA_EXTERNAL_DEFINE(oCControlPoint,       0x1108B253, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Control point",       nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCControlPointCurve,  0x1104589A, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Control point curve", nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCCylinder,           0x377,      oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterCylinderMembers,       nullptr)
oMETA_EXTERNAL_DEFINE(oCCylindrical,        0x1CBAE3,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Cylindrical",         &oRegisterCylindricalMembers,    nullptr)
oMETA_EXTERNAL_DEFINE(oCExtentUnion,        0x208A,     oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCFloatInterval,      0x4DE8660,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCFloatRamp,          0x22BBFBE,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Float ramp",          nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCFloatRect,          0xCB975C5,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterFloatRectMembers,      nullptr)
oMETA_EXTERNAL_DEFINE(oCInt2,               0x1CBAD4,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterInt2Members,           nullptr)
oMETA_EXTERNAL_DEFINE(oCIntInterval,        0x11355E9D, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCIntRect,            0x1CBAD5,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterIntRectMembers,        nullptr)
oMETA_EXTERNAL_DEFINE(oCMatrix4,            0x66E2BA,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCOBox3,              0x820AE2F,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterOBox3Members,          nullptr)
oMETA_EXTERNAL_DEFINE(oCQuaternion,         0x150FB20,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Quaternion",          &oRegisterQuaternionMembers,     nullptr)
oMETA_EXTERNAL_DEFINE(oCSphere,             0x1CBACE,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Sphere",              &oRegisterSphereMembers,         nullptr)
oMETA_EXTERNAL_DEFINE(oCSpherical,          0x1CBADD,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Spherical",           &oRegisterSphericalMembers,      &oConstructSpherical)
oMETA_EXTERNAL_DEFINE(oCTruncatedCone,      283097885,  oSConeBase,              oEMetaClassForm::Concrete, oEMetaRoute::Virtual, "TruncatedCone",       nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCUInt2,              0x1CBAEA,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterUInt2Members,          nullptr)
oMETA_EXTERNAL_DEFINE(oCUIntInterval,       0x114F80B2, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCUIntRect,           0x2E1AE,    oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterUIntRectMembers,       nullptr)
oMETA_EXTERNAL_DEFINE(oCVec2,               0x1CBAD2,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterVec2Members,           nullptr)
oMETA_EXTERNAL_DEFINE(oCVec2Ramp,           0xFBAEC6D,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Float ramp",          nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCVec3,               0x1CBAD1,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "3D vector",           &oRegisterVec3Members,           nullptr)
oMETA_EXTERNAL_DEFINE(oCVec3f,              0x1CBADB,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    &oRegisterVec3fMembers,          nullptr)
oMETA_EXTERNAL_DEFINE(oCVec3Interval,       0x10E76116, oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         &oConstructVec3Interval)
oMETA_EXTERNAL_DEFINE(oCVec3ValueCompute,   0x10E8F002, oSVec3ValueComputeBase,  oEMetaClassForm::Concrete, oEMetaRoute::Virtual, "Color input method",  nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oCVec4,               0x27EFC2A,  oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Vec4",                &oRegisterVec4Members,           nullptr)
oMETA_EXTERNAL_DEFINE(oIAxisValueCompute,   0x10E78DB2, oCNullClass,             oEMetaClassForm::Abstract, oEMetaRoute::Virtual, "",                    nullptr,                         nullptr)
oMETA_EXTERNAL_DEFINE(oSTriangle,           0x66E2ED,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         &oConstructTriangle)
oMETA_EXTERNAL_DEFINE(oSVertex,             0x66E2CA,   oCNullClass,             oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                    nullptr,                         nullptr)

// These two have no identifier of their own in stored data: each takes the
// one before its first enumerator's, as the table-form enumerations do.
//                class                          identifier  enumerators
oMETA_ENUM_DEFINE(oSControlPointControl::EType,  0x1280304C, &oRegisterControlPointControlValues)
oMETA_ENUM_DEFINE(oEGfxExpand,                   319455702,  &oRegisterGfxExpandValues)
// clang-format on

namespace
{
// Units are looked up by quantity and symbol when a registration function asks for them, not in a
// static initialiser of this file. Both strings must match the unit's entry exactly.
const oSUnit* oRadians()
{
    return oSUnit::Find("Angle", "rad");
}

// Used for lengths, as oRadians is for angles; the quantity is named Distance, not Length.
const oSUnit* oMeters()
{
    return oSUnit::Find("Distance", "m");
}

// C is the owning class and T the field's type, the reverse of the order oCreateMetaAttribute
// takes. T cannot be deduced and the offset arrives as a plain number, so the compiler does not
// notice a T that differs from the field. A float registered as std::int32_t would compile and
// have its bits read as an integer.
template<class C, class T>
oIMetaAttribute* oAttribute(std::uint32_t a_uId, const oSStringRef& a_rName, std::uint32_t a_uOffset,
                            const oSStringRef& a_rLabel = oSStringRef())
{
    oIMetaAttribute* pAttribute = oCreateMetaAttribute<T, C>(a_uId, a_rName, a_uOffset);
    // Without a label the attribute keeps the one derived from its name, as the colour channels
    // and the cylinder rely on.
    if (a_rLabel.Length() != 0)
        pAttribute->SetLabel(a_rLabel);
    // Returned so that the caller can go on to add a flag, a constraint or a unit to the same
    // attribute.
    return pAttribute;
}

// The per-axis components of the small vectors are edited inside their
// owner's row, not as fields of their own: DefaultAspectReady is cleared
// before the label is set.
template<class C, class T>
void oComponent(std::uint32_t a_uId, const oSStringRef& a_rName, std::uint32_t a_uOffset, const oSStringRef& a_rLabel)
{
    // Takes the same arguments as oAttribute but the label is mandatory and nothing is returned,
    // so a component cannot be given a constraint or unit afterwards. Use oAttribute where that is
    // needed.
    oIMetaAttribute* pAttribute = oCreateMetaAttribute<T, C>(a_uId, a_rName, a_uOffset);
    pAttribute->SetFlag(oEMetaItemFlag::DefaultAspectReady, false);
    pAttribute->SetLabel(a_rLabel);
}

void oRegisterVec2Members(oIMetaClass*)
{
    // Component identifiers need not follow the class identifier: here they are 0xE41D3F0 and
    // 0xE41D3F1, while oCVec2 itself is 0x1CBAD2.
    oComponent<oCVec2, float>(0xE41D3F0, "m_fX", oMETA_OFFSETOF(oCVec2, m_fX), "X");
    oComponent<oCVec2, float>(0xE41D3F1, "m_fY", oMETA_OFFSETOF(oCVec2, m_fY), "Y");
}

void oRegisterInt2Members(oIMetaClass*)
{
    // The number after oCInt2's own 0x1CBAD4 is 0x1CBAD5, which is oCIntRect, so the components
    // are numbered in another range. Check the rows above before taking a neighbouring number for
    // a new member.
    oComponent<oCInt2, std::int32_t>(0x6414C8, "m_iX", oMETA_OFFSETOF(oCInt2, m_iX), "X");
    oComponent<oCInt2, std::int32_t>(0x6414C9, "m_iY", oMETA_OFFSETOF(oCInt2, m_iY), "Y");
}

void oRegisterUInt2Members(oIMetaClass*)
{
    // Here the numbers do follow the class: 0x1CBAEA for oCUInt2, then 0x1CBAEB for X and 0x1CBAEC
    // for Y.
    oComponent<oCUInt2, std::uint32_t>(0x1CBAEB, "m_uX", oMETA_OFFSETOF(oCUInt2, m_uX), "X");
    oComponent<oCUInt2, std::uint32_t>(0x1CBAEC, "m_uY", oMETA_OFFSETOF(oCUInt2, m_uY), "Y");
}

// Script methods, the components, and the field-list text serialisation.
// The getters and setters share their identifiers pairwise and take their
// labels from their names.
void oRegisterVec3Members(oIMetaClass* a_pClass)
{
    // The class pointer is used here, where most registrations ignore it, because the script flag
    // and the text adapter at the end belong to the class as a whole and not to one member.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // The owner is written const oCVec3 for the getters because they are const member functions;
    // the setters below take the plain type.
    oCreateMetaMethod<const oCVec3, float>(0x164F597, "GetX", &oCVec3::GetX);
    oCreateMetaMethod<const oCVec3, float>(0x164F5AA, "GetY", &oCVec3::GetY);
    oCreateMetaMethod<const oCVec3, float>(0x164F5AC, "GetZ", &oCVec3::GetZ);
    // Same identifier as GetX, 0x164F597, so the number alone does not tell a getter from its
    // setter. Code that looks up one of these methods needs the name or the signature as well.
    oCreateMetaMethod<oCVec3, void, float>(0x164F597, "SetX", &oCVec3::SetX, "X");
    oCreateMetaMethod<oCVec3, void, float>(0x164F5AA, "SetY", &oCVec3::SetY, "Y");
    oCreateMetaMethod<oCVec3, void, float>(0x164F5AC, "SetZ", &oCVec3::SetZ, "Z");
    // The one method here without a setter, and so the one whose identifier is not shared.
    oCreateMetaMethod<const oCVec3, float>(0x164F5AD, "GetNorm", &oCVec3::GetNorm);
    // The components, so that a vector stored field by field (a property of
    // this type, an external value) keeps its value; vectors stored before
    // hold no field and read as they were. They take the identifiers of the
    // components of oCVec3f.
    oAttribute<oCVec3, float>(0x641528, "m_fX", oMETA_OFFSETOF(oCVec3, m_fX), "X");
    oAttribute<oCVec3, float>(0x641529, "m_fY", oMETA_OFFSETOF(oCVec3, m_fY), "Y");
    oAttribute<oCVec3, float>(0x64152A, "m_fZ", oMETA_OFFSETOF(oCVec3, m_fZ), "Z");
    // Text-serialised as a field list.
    static_cast<oCMetaClass*>(a_pClass)->AddAdapter(
        oCTMetaAdapterImpl<oITextSerializationAccess, oCMetaFieldsTextSerializationAccess>::Create(), nullptr, 0,
        oSStringRef());
}

// Registered through accessors and not by offset, so nothing here depends on how the lanes are
// laid out inside oCVec3f. The identifiers 0x641528 to 0x64152A are also those of oCVec3's
// components, which works because a member identifier is read together with its class.
void oRegisterVec3fMembers(oIMetaClass*)
{
    // Properties start without SavedById: the lanes are stored by the
    // owner's own serialisation.
    oCreateMetaProperty<oCVec3f>(0x641528, "_GetX/_SetX", &oCVec3f::_GetX, &oCVec3f::_SetX)->SetLabel("X");
    oCreateMetaProperty<oCVec3f>(0x641529, "_GetY/_SetY", &oCVec3f::_GetY, &oCVec3f::_SetY)->SetLabel("Y");
    oCreateMetaProperty<oCVec3f>(0x64152A, "_GetZ/_SetZ", &oCVec3f::_GetZ, &oCVec3f::_SetZ)->SetLabel("Z");
}

// Unlike the components of oCVec2 and the integer pairs, these go through oAttribute, so
// DefaultAspectReady keeps its initial state. The four identifiers run on without a gap, X at
// 41876562 and W at 41876565.
void oRegisterVec4Members(oIMetaClass*)
{
    oAttribute<oCVec4, float>(41876562, "m_fX", oMETA_OFFSETOF(oCVec4, m_fX), "X");
    oAttribute<oCVec4, float>(41876563, "m_fY", oMETA_OFFSETOF(oCVec4, m_fY), "Y");
    oAttribute<oCVec4, float>(41876564, "m_fZ", oMETA_OFFSETOF(oCVec4, m_fZ), "Z");
    oAttribute<oCVec4, float>(41876565, "m_fW", oMETA_OFFSETOF(oCVec4, m_fW), "W");
}

// Channels red, green, blue, alpha in storage order; hidden from the
// editor's field list (the colour is edited whole), labelled from their
// names.
void oRegisterColorMembers(oIMetaClass*)
{
    // Clearing UiVisible only hides the channel; it stays registered under its identifier. The
    // calls chain because oAttribute returns the new attribute, and the omitted label argument
    // leaves the label alone. Channels take 17842 to 17845, clear of the 17852 to 17855 used by
    // the words of oCUniqueId.
    oAttribute<oCColor, float>(17842, "m_fR", oMETA_OFFSETOF(oCColor, m_fR))->SetFlag(oEMetaItemFlag::UiVisible, false);
    oAttribute<oCColor, float>(17843, "m_fG", oMETA_OFFSETOF(oCColor, m_fG))->SetFlag(oEMetaItemFlag::UiVisible, false);
    oAttribute<oCColor, float>(17844, "m_fB", oMETA_OFFSETOF(oCColor, m_fB))->SetFlag(oEMetaItemFlag::UiVisible, false);
    oAttribute<oCColor, float>(17845, "m_fA", oMETA_OFFSETOF(oCColor, m_fA))->SetFlag(oEMetaItemFlag::UiVisible, false);
}

// Box members: both boxes use the same identifiers for the members they
// share. The per-axis accessors are for scripts and tools, not the editor.
void oRegisterBox2Members(oIMetaClass*)
{
    // Only Min and Max are registered by offset. The centre and extent entries below go through
    // accessors, giving other ways to read and change the same box.
    oAttribute<oCBox2, oCVec2>(0x2849913, "m_v2Min", oMETA_OFFSETOF(oCBox2, m_v2Min), "Min");
    oAttribute<oCBox2, oCVec2>(0x2849914, "m_v2Max", oMETA_OFFSETOF(oCBox2, m_v2Max), "Max");
    oCreateMetaProperty<oCBox2>(0x2849915, "GetCenter/SetCenter", &oCBox2::GetCenter, &oCBox2::SetCenter)->SetLabel("Center");
    oCreateMetaProperty<oCBox2>(0x2849916, "GetExtent/SetExtent", &oCBox2::GetExtent, &oCBox2::SetExtent)->SetLabel("Extent");
    // Collected in an array so that one loop can hide them and another can label them. The order
    // here must match s_aLabels, since the two are paired by index alone.
    oIMetaProperty* apAxes[] = {
        oCreateMetaProperty<oCBox2>(0x2849939, "GetCenterX/SetCenterX", &oCBox2::GetCenterX, &oCBox2::SetCenterX),
        oCreateMetaProperty<oCBox2>(0x2849957, "GetCenterY/SetCenterY", &oCBox2::GetCenterY, &oCBox2::SetCenterY),
        oCreateMetaProperty<oCBox2>(0x284996B, "GetExtentX/SetExtentX", &oCBox2::GetExtentX, &oCBox2::SetExtentX),
        oCreateMetaProperty<oCBox2>(0x284996C, "GetExtentY/SetExtentY", &oCBox2::GetExtentY, &oCBox2::SetExtentY),
    };
    for (oIMetaProperty* pAxis : apAxes)
        pAxis->SetFlag(oEMetaItemFlag::UiVisible, false);
    // Entry i labels apAxes[i], so index 2 is ExtentX here but CenterZ in the three-dimensional
    // box; the table cannot be shared between the two.
    static const oSStringRef s_aLabels[] = {"CenterX", "CenterY", "ExtentX", "ExtentY"};
    // The bound is taken from apAxes, which has four entries. Adding a property without a label
    // would read past s_aLabels.
    for (std::uint32_t i = 0; i < std::size(apAxes); ++i)
        apAxes[i]->SetLabel(s_aLabels[i]);
}

void oRegisterBox3Members(oIMetaClass*)
{
    // The first two identifiers equal those of oCBox2, although the field type is oCVec3 here and
    // oCVec2 there. A reader must therefore settle the class before it interprets a stored member.
    oAttribute<oCBox3, oCVec3>(0x2849913, "m_v3Min", oMETA_OFFSETOF(oCBox3, m_v3Min), "Min");
    oAttribute<oCBox3, oCVec3>(0x2849914, "m_v3Max", oMETA_OFFSETOF(oCBox3, m_v3Max), "Max");
    oCreateMetaProperty<oCBox3>(0x2849915, "GetCenter/SetCenter", &oCBox3::GetCenter, &oCBox3::SetCenter)->SetLabel("Center");
    oCreateMetaProperty<oCBox3>(0x2849916, "GetExtent/SetExtent", &oCBox3::GetExtent, &oCBox3::SetExtent)->SetLabel("Extent");
    // The X and Y entries repeat the identifiers of oCBox2. The Z entries have their own,
    // 0x2849958 for the centre and 0x284996D for the extent. The numbers are not evenly spaced
    // (0x2849939 is followed by 0x2849957), so they are written out and not counted up.
    oIMetaProperty* apAxes[] = {
        oCreateMetaProperty<oCBox3>(0x2849939, "GetCenterX/SetCenterX", &oCBox3::GetCenterX, &oCBox3::SetCenterX),
        oCreateMetaProperty<oCBox3>(0x2849957, "GetCenterY/SetCenterY", &oCBox3::GetCenterY, &oCBox3::SetCenterY),
        oCreateMetaProperty<oCBox3>(0x2849958, "GetCenterZ/SetCenterZ", &oCBox3::GetCenterZ, &oCBox3::SetCenterZ),
        oCreateMetaProperty<oCBox3>(0x284996B, "GetExtentX/SetExtentX", &oCBox3::GetExtentX, &oCBox3::SetExtentX),
        oCreateMetaProperty<oCBox3>(0x284996C, "GetExtentY/SetExtentY", &oCBox3::GetExtentY, &oCBox3::SetExtentY),
        oCreateMetaProperty<oCBox3>(0x284996D, "GetExtentZ/SetExtentZ", &oCBox3::GetExtentZ, &oCBox3::SetExtentZ),
    };
    for (oIMetaProperty* pAxis : apAxes)
        pAxis->SetFlag(oEMetaItemFlag::UiVisible, false);
    // Six labels for six properties, centre axes first and then extents. Moving a line in apAxes
    // without moving its label here would show one axis under another's name.
    static const oSStringRef s_aLabels[] = {"CenterX", "CenterY", "CenterZ", "ExtentX", "ExtentY", "ExtentZ"};
    for (std::uint32_t i = 0; i < std::size(apAxes); ++i)
        apAxes[i]->SetLabel(s_aLabels[i]);
}

// The box is declared before the transform it lies in.
void oRegisterOBox3Members(oIMetaClass*)
{
    // Both fields are reflected types themselves. oCBox3 brings its own members, whereas the row
    // of oCMatrix4 has no member function, so the transform has no named parts. The labels Size
    // and Orientation are display text only; the names in the strings are the stored ones.
    oAttribute<oCOBox3, oCBox3>(0x820ABFE, "m_b3Box", oMETA_OFFSETOF(oCOBox3, m_b3Box), "Size");
    oAttribute<oCOBox3, oCMatrix4>(0x820AC05, "m_m4Transform", oMETA_OFFSETOF(oCOBox3, m_m4Transform), "Orientation");
}

void oRegisterIntRectMembers(oIMetaClass*)
{
    // The fields are oCInt2 values, so their X and Y come from oRegisterInt2Members and are not
    // repeated here. The identifiers are the two after the class's 0x1CBAD5.
    oAttribute<oCIntRect, oCInt2>(0x1CBAD6, "m_i2TopLeft", oMETA_OFFSETOF(oCIntRect, m_i2TopLeft), "Top left");
    oAttribute<oCIntRect, oCInt2>(0x1CBAD7, "m_i2Size", oMETA_OFFSETOF(oCIntRect, m_i2Size), "Size");
}

void oRegisterUIntRectMembers(oIMetaClass*)
{
    // In hexadecimal these are 0x2E1AF and 0x2E1B0, the two after the class's own 0x2E1AE.
    oAttribute<oCUIntRect, oCUInt2>(188847, "m_u2TopLeft", oMETA_OFFSETOF(oCUIntRect, m_u2TopLeft), "Top left");
    oAttribute<oCUIntRect, oCUInt2>(188848, "m_u2Size", oMETA_OFFSETOF(oCUIntRect, m_u2Size), "Size");
}

void oRegisterFloatRectMembers(oIMetaClass*)
{
    oAttribute<oCFloatRect, oCVec2>(239193947, "m_v2TopLeft", oMETA_OFFSETOF(oCFloatRect, m_v2TopLeft), "Left / Top");
    oAttribute<oCFloatRect, oCVec2>(239193948, "m_v2Size", oMETA_OFFSETOF(oCFloatRect, m_v2Size), "Size");
    // The corner is reached through accessors, beside the two fields registered by offset. The
    // name string is a stored key: renaming either accessor in C++ must leave the string as it is.
    oCreateMetaProperty<oCFloatRect>(239193949, "GetBottomRight/Ui_SetBootomRight", &oCFloatRect::GetBottomRight,
                                     &oCFloatRect::Ui_SetBootomRight)
        ->SetLabel("Right / Bottom");
}

void oRegisterSphereMembers(oIMetaClass*)
{
    // 1882831 is 0x1CBACF, one after the class, and the radius takes 0x1CBAD0. The next number,
    // 0x1CBAD1, is oCVec3 itself, so a further member needs a number from elsewhere.
    oAttribute<oCSphere, oCVec3>(1882831, "m_v3Center", oMETA_OFFSETOF(oCSphere, m_v3Center), "Center");
    // Through the accessors, so that the squared radius follows.
    oCreateMetaProperty<oCSphere>(1882832, "GetRadius/SetRadius", &oCSphere::GetRadius, &oCSphere::SetRadius)->SetLabel("Radius");
}

// No labels: they derive from the names.
void oRegisterCylinderMembers(oIMetaClass*)
{
    // The class identifier is 0x377, but the members are numbered 0x284991D to 0x2849920, in the
    // same range as those of the boxes. They must not be renumbered to follow the class.
    oAttribute<oCCylinder, oCVec3>(0x284991D, "m_v3Center", oMETA_OFFSETOF(oCCylinder, m_v3Center));
    oAttribute<oCCylinder, float>(0x284991E, "m_fRadius", oMETA_OFFSETOF(oCCylinder, m_fRadius));
    oAttribute<oCCylinder, float>(0x284991F, "m_fTop", oMETA_OFFSETOF(oCCylinder, m_fTop));
    oAttribute<oCCylinder, float>(0x2849920, "m_fBottom", oMETA_OFFSETOF(oCCylinder, m_fBottom));
}

// The row of oCTruncatedCone names this class as its reflected base and registers no members of
// its own, so a change made here reaches the truncated cone too.
void oRegisterConeMembers(oIMetaClass*)
{
    oAttribute<oCCone, oCVec3>(0x3A4, "m_v3Apex", oMETA_OFFSETOF(oCCone, m_v3Apex), "Apex");
    // The axis is reached only through its accessors, which keep it a unit
    // direction.
    oCreateMetaProperty<oCCone>(0x3A5, "Ui_GetAt/Ui_SetAt", &oCCone::Ui_GetAt, &oCCone::Ui_SetAt)->SetLabel("At");
    oIMetaAttribute* pHeight = oAttribute<oCCone, float>(0x3A6, "m_fHeight", oMETA_OFFSETOF(oCCone, m_fHeight), "Height");
    // Sets a lower bound of 0 and no upper one. The constraint is attached to the reflected
    // attribute; C++ code that assigns m_fHeight directly does not pass through it.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pHeight, 0.0f);
    // A tenth of a radian short of a right angle.
    oIMetaAttribute* pHalfAngle =
        oAttribute<oCCone, float>(0x3A7, "m_fHalfAngle", oMETA_OFFSETOF(oCCone, m_fHalfAngle), "Half angle");
    // The base radius of a cone is its height times the tangent of the half angle, which grows
    // without limit towards a right angle. With the limit at about 1.4708 radians, a cone of
    // height 1 has a base radius of at most about 9.97.
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(pHalfAngle, 0.0f, oCCone::kfMaxHalfAngle);
}

void oRegisterCylindricalMembers(oIMetaClass*)
{
    // The one angle of the three, hence radians; the two lengths below take metres.
    // oSetMetaFieldUnit receives the attribute oAttribute returns, so creation, label and unit fit
    // in one statement. Identifiers are the three after the class's 0x1CBAE3.
    oSetMetaFieldUnit(oAttribute<oCCylindrical, float>(0x1CBAE4, "m_fLongitude", oMETA_OFFSETOF(oCCylindrical, m_fLongitude), "Longitude"), oRadians());
    oSetMetaFieldUnit(oAttribute<oCCylindrical, float>(0x1CBAE5, "m_fHeight", oMETA_OFFSETOF(oCCylindrical, m_fHeight), "Height"), oMeters());
    oSetMetaFieldUnit(oAttribute<oCCylindrical, float>(0x1CBAE6, "m_fRadius", oMETA_OFFSETOF(oCCylindrical, m_fRadius), "Radius"), oMeters());
}

void oRegisterSphericalMembers(oIMetaClass*)
{
    // Two angles and one length, where the cylindrical form has one angle and two lengths. The
    // identifiers 0x1CBADE to 0x1CBAE0 follow the class's 0x1CBADD.
    oSetMetaFieldUnit(oAttribute<oCSpherical, float>(0x1CBADE, "m_fLongitude", oMETA_OFFSETOF(oCSpherical, m_fLongitude), "Longitude"), oRadians());
    oSetMetaFieldUnit(oAttribute<oCSpherical, float>(0x1CBADF, "m_fLatitude", oMETA_OFFSETOF(oCSpherical, m_fLatitude), "Latitude"), oRadians());
    oSetMetaFieldUnit(oAttribute<oCSpherical, float>(0x1CBAE0, "m_fRadius", oMETA_OFFSETOF(oCSpherical, m_fRadius), "Radius"), oMeters());
}

// The rotation is edited as Euler angles in radians; the property has no
// fixed identifier.
void oRegisterQuaternionMembers(oIMetaClass*)
{
    // The four components are not registered; reflection sees the rotation only through this
    // conversion. Euler angles are not unique, so what is read back can differ from what was set:
    // a full turn about one axis gives the same rotation as no turn at all.
    oIMetaProperty* pAngles = oCreateMetaProperty<oCQuaternion>(22084611, "Ui_ComputeEuler/SetFromEuler",
                                                                &oCQuaternion::Ui_ComputeEuler, &oCQuaternion::SetFromEuler);
    pAngles->SetLabel("Angles");
    // A property takes a unit just as an attribute does. Values are in radians on both sides of
    // the accessors, so a half turn is about 3.14159 and not 180.
    oSetMetaFieldUnit(pAngles, oRadians());
}

// The four control points, moved in the editor with a handle. The property's
// identifier tells which point it reaches.
constexpr std::uint32_t oBezierPoint0Id = 263722930;

// One pair of functions serves all four properties, because the call context carries the
// identifier of the member being read. Identifier 263722932 gives 263722932 - 263722930 = 2, the
// third point. The mask keeps the index within 0 to 3 for other identifiers too: 263722934 wraps
// to 0, and one below the base wraps to 3.
oCVec3 oGetBezierPoint(const oSMetaPropertyCallContext* a_pContext, oCBezierSpline* a_pSpline)
{
    return a_pSpline->m_av3Points[(a_pContext->m_uMemberId - oBezierPoint0Id) & 3];
}

// Finds the index as the getter does, but writes through SetControlPoint where the getter reads
// the array directly. Keep the two index expressions alike, or a point would be read from one
// place and written to another.
void oSetBezierPoint(const oSMetaPropertyCallContext* a_pContext, oCBezierSpline* a_pSpline, oCVec3 a_v3Point)
{
    a_pSpline->SetControlPoint((a_pContext->m_uMemberId - oBezierPoint0Id) & 3, a_v3Point);
}

// For each point this creates a property, registers it, and then adds a handle aspect bound to it.
// The order matters: the aspect takes the property's pointer, so the property must exist first.
void oRegisterBezierSplineMembers(oIMetaClass* a_pClass)
{
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // Entry i belongs to point i. The loop below runs to a literal 4, which matches both tables
    // and the mask of 3 in the accessors; the number of points cannot be changed in one of these
    // places alone.
    static const oSStringRef s_aNames[] = {
        "Ui_GetWorldTargetPos0/Ui_SetWorldTargetPos0", "Ui_GetWorldTargetPos1/Ui_SetWorldTargetPos1",
        "Ui_GetWorldTargetPos2/Ui_SetWorldTargetPos2", "Ui_GetWorldTargetPos3/Ui_SetWorldTargetPos3"};
    static const oSStringRef s_aLabels[] = {"Point 0", "Point 1", "Point 2", "Point 3"};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        // A separate property object for each point, all with the same two functions. Only the
        // identifier given in the next step tells them apart.
        auto* pPoint = oMetaNew<oCTFunctionsMetaProperty<oCBezierSpline, oCVec3>>(&oGetBezierPoint, &oSetBezierPoint);
        // The identifier must be the base plus i, because the accessors subtract the base to
        // recover the point. Point 3 is 263722933; any other spacing would send two properties to
        // the same point.
        oRegisterProperty(a_pClass, pPoint, oBezierPoint0Id + i, s_aNames[i]);
        pPoint->SetLabel(s_aLabels[i]);
        // The points are world targets that only the editor moves.
        oAddMetaUserData<std::uint32_t>(pPoint, oMetaUserDataKinds::SyncMode, 2u);
        // The editor moves each point with a handle box of its own.
        auto* pAspect = oMetaNew<oCPosRotMetaAspect>();
        // The handle carries the label of its property, so the two can be matched in the editor.
        pAspect->SetLabel(s_aLabels[i]);
        // The extents are a constant 1 on each axis and not taken from a property, so the handles
        // of all four points have the same size.
        pAspect->BindToPropertiesFixedExtents(pPoint, nullptr, oCVec3(1.0f, 1.0f, 1.0f));
        // Neither the property nor the aspect is deleted here; both stay in use after this
        // function returns, as part of the class description.
        static_cast<oCMetaClass*>(a_pClass)->AddAspect(pAspect, 0, oSStringRef());
    }
}

void oRegisterControlPointControlValues(oIMetaClass* a_pClass)
{
    // The array is sized by Count, so too many names fail to compile, while too few leave null
    // pointers at the end without an error. The order gives the values: Manual is 0, Linear 1 and
    // Constant 2.
    static const char* const s_aszNames[oSControlPointControl::Count] = {"Manual", "Linear", "Constant"};
    oRegisterMetaEnumNames(a_pClass, "oSControlPointControl", "Control point type",
                           oSControlPointControl::IdBase, s_aszNames);
}

// Both the name and the label of each enumerator come from oGetGfxExpandName, which is
// dereferenced without a test and so must return a name for each value in the loop's range.
void oRegisterGfxExpandValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oEGfxExpand");
    pEnum->SetLabel("EGfxExpand");
    // The upper bound is inclusive, because it names the last enumerator and not a count. An
    // enumerator added after oEGfxExpand_Both stays unregistered until the bound is moved, and the
    // loop also expects the values between the two ends to have no gaps.
    for (std::int32_t i = oEGfxExpand_None; i <= oEGfxExpand_Both; ++i)
        pEnum->AddValue(oEGFXEXPAND_ID_BASE + static_cast<std::uint32_t>(i), i, *oGetGfxExpandName(i),
                        *oGetGfxExpandName(i));
}
} // namespace
