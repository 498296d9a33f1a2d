/*
 * Checks the reflection data of the math and geometry value types against fixed tables, then uses
 * that data to create, read, write, clone and compare real values. Two table-driven tests cover
 * class identity and members. The others obtain heap instances through oMake and oFree, or reach
 * fields by key through oWriteField and oReadField, and then inspect the plain C++ members to see
 * what the setters really did. The class objects must already be registered when the tests start,
 * because lookups by identifier and by name go to the shared registry.
 */
#include "ReflectionTestEnvironment.h"
#include "ValueMetaTestHelpers.h"

#include "Kernel/Math/oCBezierSpline.h"
#include "Kernel/Math/oCBox2.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCColorInterval.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCColorValueCompute.h"
#include "Kernel/Math/oCCone.h"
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
#include "Kernel/Math/oCVec3ValueCompute.h"
#include "Kernel/Math/oCVec3f.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaRegistry.h"

#include "Kernel/Math/oSTriangle.h"
#include "Kernel/Math/oSVertex.h"
#include "Common/Reflection/oCTMetaItemUserData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Wraps the class lookup in a plain function so that &oClassOf<T> fits the function-pointer
// columns of the tables below. Taking the address calls nothing, so a static table can be
// initialised before the class objects exist; the lookup happens when a test calls the pointer.
template<class T>
oIMetaClass* oClassOf()
{
    return oTMetaClassOf<T>::Get();
}

// Masks for the flag columns of the member rows. They are compile-time constants, so the static
// tables can use them whatever the order of initialisation.
constexpr std::uint32_t oUiVisible = oMetaFlagBit(oEMetaItemFlag::UiVisible);
constexpr std::uint32_t oDefaultAspectReady = oMetaFlagBit(oEMetaItemFlag::DefaultAspectReady);
constexpr std::uint32_t oSavedById = oMetaFlagBit(oEMetaItemFlag::SavedById);

// Every math and geometry class: name, identifier, label, base, abstract.
const oSClassRow s_aMathClasses[] = {
    {"oCBezierSpline", 0xFA8805B, &oClassOf<oCBezierSpline>, "Bezier spline", nullptr, false},
    {"oSTriangle", 0x66E2ED, &oClassOf<oSTriangle>, "", nullptr, false},
    {"oSVertex", 0x66E2CA, &oClassOf<oSVertex>, "", nullptr, false},
    {"oCBox2", 0x10877B89, &oClassOf<oCBox2>, "", nullptr, false},
    {"oCBox3", 0x28498F2, &oClassOf<oCBox3>, "", nullptr, false},
    {"oCColor", 0x10CCA26, &oClassOf<oCColor>, "Color", nullptr, false},
    {"oCColorInterval", 0x10DE29FF, &oClassOf<oCColorInterval>, "", nullptr, false},
    {"oCColorRamp", 0x20D83B2, &oClassOf<oCColorRamp>, "Color ramp", nullptr, false},
    {"oCCone", 0x3A3, &oClassOf<oCCone>, "Cone", nullptr, false},
    {"oCControlPoint", 0x1108B253, &oClassOf<oCControlPoint>, "Control point", nullptr, false},
    {"oCControlPointCurve", 0x1104589A, &oClassOf<oCControlPointCurve>, "Control point curve", nullptr, false},
    {"oCCylinder", 0x377, &oClassOf<oCCylinder>, "", nullptr, false},
    {"oCCylindrical", 0x1CBAE3, &oClassOf<oCCylindrical>, "Cylindrical", nullptr, false},
    {"oCExtentUnion", 0x208A, &oClassOf<oCExtentUnion>, "", nullptr, false},
    {"oCFloatInterval", 0x4DE8660, &oClassOf<oCFloatInterval>, "", nullptr, false},
    {"oCFloatRamp", 0x22BBFBE, &oClassOf<oCFloatRamp>, "Float ramp", nullptr, false},
    {"oCFloatRect", 0xCB975C5, &oClassOf<oCFloatRect>, "", nullptr, false},
    {"oCInt2", 0x1CBAD4, &oClassOf<oCInt2>, "", nullptr, false},
    {"oCIntInterval", 0x11355E9D, &oClassOf<oCIntInterval>, "", nullptr, false},
    {"oCIntRect", 0x1CBAD5, &oClassOf<oCIntRect>, "", nullptr, false},
    {"oCMatrix4", 0x66E2BA, &oClassOf<oCMatrix4>, "", nullptr, false},
    {"oCOBox3", 0x820AE2F, &oClassOf<oCOBox3>, "", nullptr, false},
    {"oCQuaternion", 0x150FB20, &oClassOf<oCQuaternion>, "Quaternion", nullptr, false},
    {"oCSphere", 0x1CBACE, &oClassOf<oCSphere>, "Sphere", nullptr, false},
    {"oCSpherical", 0x1CBADD, &oClassOf<oCSpherical>, "Spherical", nullptr, false},
    {"oCTruncatedCone", 283097885, &oClassOf<oCTruncatedCone>, "TruncatedCone", &oClassOf<oCCone>, false},
    {"oCUInt2", 0x1CBAEA, &oClassOf<oCUInt2>, "", nullptr, false},
    {"oCUIntInterval", 0x114F80B2, &oClassOf<oCUIntInterval>, "", nullptr, false},
    {"oCUIntRect", 0x2E1AE, &oClassOf<oCUIntRect>, "", nullptr, false},
    {"oCVec2", 0x1CBAD2, &oClassOf<oCVec2>, "", nullptr, false},
    {"oCVec2Ramp", 0xFBAEC6D, &oClassOf<oCVec2Ramp>, "Float ramp", nullptr, false},
    {"oCVec3", 0x1CBAD1, &oClassOf<oCVec3>, "3D vector", nullptr, false},
    {"oCVec3f", 0x1CBADB, &oClassOf<oCVec3f>, "", nullptr, false},
    {"oCVec3Interval", 0x10E76116, &oClassOf<oCVec3Interval>, "", nullptr, false},
    {"oCVec3ValueCompute", 0x10E8F002, &oClassOf<oCVec3ValueCompute>, "Color input method", &oClassOf<oIAxisValueCompute>, false},
    {"oCVec4", 0x27EFC2A, &oClassOf<oCVec4>, "Vec4", nullptr, false},
    {"oIAxisValueCompute", 0x10E78DB2, &oClassOf<oIAxisValueCompute>, "", nullptr, true},
};

// Expected members of one class. The rows sit in a vector because the number of members differs
// from class to class, down to none at all.
struct oSMembersOf
{
    // Used to label failures in the member test; the class itself is found through the getter, not
    // through this text.
    const char* m_szClass;
    oIMetaClass* (*m_pfnGet)();
    // Holds attributes, properties and methods together, told apart by the kind in each row. An
    // empty vector is a valid entry and is passed on with a count of zero.
    std::vector<oSMemberRow> m_vRows;
};

// The member tables: keys, identifiers, labels (derived where none is
// registered) and flags.
const std::vector<oSMembersOf>& oAllMembers()
{
    using K = oEMemberKind;
    // Built on the first call and kept until the program ends. A row gives kind, key, identifier
    // and label, then two separate flag masks that may be left out. The two masks are different
    // fields, so position matters: oSavedById stands in the first for oCVec3 but in the second for
    // oCVec3f, and moving it changes what is expected. A property's key is its getter and setter
    // names joined by a slash, and the later tests pass that same string to reach it.
    static const std::vector<oSMembersOf> s_vAll = {
        {"oCVec2", &oClassOf<oCVec2>,
         {{K::Attribute, "m_fX", 0xE41D3F0, "X", 0, oDefaultAspectReady},
          {K::Attribute, "m_fY", 0xE41D3F1, "Y", 0, oDefaultAspectReady}}},
        {"oCInt2", &oClassOf<oCInt2>,
         {{K::Attribute, "m_iX", 0x6414C8, "X", 0, oDefaultAspectReady},
          {K::Attribute, "m_iY", 0x6414C9, "Y", 0, oDefaultAspectReady}}},
        {"oCUInt2", &oClassOf<oCUInt2>,
         {{K::Attribute, "m_uX", 0x1CBAEB, "X", 0, oDefaultAspectReady},
          {K::Attribute, "m_uY", 0x1CBAEC, "Y", 0, oDefaultAspectReady}}},
        {"oCVec3", &oClassOf<oCVec3>,
         {{K::Attribute, "m_fX", 0x641528, "X", oSavedById},
          {K::Attribute, "m_fY", 0x641529, "Y", oSavedById},
          {K::Attribute, "m_fZ", 0x64152A, "Z", oSavedById},
          {K::Method, "GetX", 0x164F597, "Get x"},
          {K::Method, "GetY", 0x164F5AA, "Get y"},
          {K::Method, "GetZ", 0x164F5AC, "Get z"},
          {K::Method, "SetX", 0x164F597, "Set x"},
          {K::Method, "SetY", 0x164F5AA, "Set y"},
          {K::Method, "SetZ", 0x164F5AC, "Set z"},
          {K::Method, "GetNorm", 0x164F5AD, "Get norm"}}},
        {"oCVec3f", &oClassOf<oCVec3f>,
         {{K::Property, "_GetX/_SetX", 0x641528, "X", 0, oSavedById},
          {K::Property, "_GetY/_SetY", 0x641529, "Y", 0, oSavedById},
          {K::Property, "_GetZ/_SetZ", 0x64152A, "Z", 0, oSavedById}}},
        {"oCVec4", &oClassOf<oCVec4>,
         {{K::Attribute, "m_fX", 41876562, "X"},
          {K::Attribute, "m_fY", 41876563, "Y"},
          {K::Attribute, "m_fZ", 41876564, "Z"},
          {K::Attribute, "m_fW", 41876565, "W"}}},
        {"oCBox2", &oClassOf<oCBox2>,
         {{K::Attribute, "m_v2Min", 0x2849913, "Min"},
          {K::Attribute, "m_v2Max", 0x2849914, "Max"},
          {K::Property, "GetCenter/SetCenter", 0x2849915, "Center", oUiVisible},
          {K::Property, "GetExtent/SetExtent", 0x2849916, "Extent", oUiVisible},
          {K::Property, "GetCenterX/SetCenterX", 0x2849939, "CenterX", 0, oUiVisible},
          {K::Property, "GetCenterY/SetCenterY", 0x2849957, "CenterY", 0, oUiVisible},
          {K::Property, "GetExtentX/SetExtentX", 0x284996B, "ExtentX", 0, oUiVisible},
          {K::Property, "GetExtentY/SetExtentY", 0x284996C, "ExtentY", 0, oUiVisible}}},
        {"oCBox3", &oClassOf<oCBox3>,
         {{K::Attribute, "m_v3Min", 0x2849913, "Min"},
          {K::Attribute, "m_v3Max", 0x2849914, "Max"},
          {K::Property, "GetCenter/SetCenter", 0x2849915, "Center", oUiVisible},
          {K::Property, "GetExtent/SetExtent", 0x2849916, "Extent", oUiVisible},
          {K::Property, "GetCenterX/SetCenterX", 0x2849939, "CenterX", 0, oUiVisible},
          {K::Property, "GetCenterY/SetCenterY", 0x2849957, "CenterY", 0, oUiVisible},
          {K::Property, "GetCenterZ/SetCenterZ", 0x2849958, "CenterZ", 0, oUiVisible},
          {K::Property, "GetExtentX/SetExtentX", 0x284996B, "ExtentX", 0, oUiVisible},
          {K::Property, "GetExtentY/SetExtentY", 0x284996C, "ExtentY", 0, oUiVisible},
          {K::Property, "GetExtentZ/SetExtentZ", 0x284996D, "ExtentZ", 0, oUiVisible}}},
        {"oCOBox3", &oClassOf<oCOBox3>,
         {{K::Attribute, "m_b3Box", 0x820ABFE, "Size"},
          {K::Attribute, "m_m4Transform", 0x820AC05, "Orientation"}}},
        {"oCIntRect", &oClassOf<oCIntRect>,
         {{K::Attribute, "m_i2TopLeft", 0x1CBAD6, "Top left"},
          {K::Attribute, "m_i2Size", 0x1CBAD7, "Size"}}},
        {"oCUIntRect", &oClassOf<oCUIntRect>,
         {{K::Attribute, "m_u2TopLeft", 188847, "Top left"},
          {K::Attribute, "m_u2Size", 188848, "Size"}}},
        {"oCFloatRect", &oClassOf<oCFloatRect>,
         {{K::Attribute, "m_v2TopLeft", 239193947, "Left / Top"},
          {K::Attribute, "m_v2Size", 239193948, "Size"},
          {K::Property, "GetBottomRight/Ui_SetBootomRight", 239193949, "Right / Bottom"}}},
        {"oCSphere", &oClassOf<oCSphere>,
         {{K::Attribute, "m_v3Center", 1882831, "Center"},
          {K::Property, "GetRadius/SetRadius", 1882832, "Radius"}}},
        {"oCCylinder", &oClassOf<oCCylinder>,
         {{K::Attribute, "m_v3Center", 0x284991D, "Center"},
          {K::Attribute, "m_fRadius", 0x284991E, "Radius"},
          {K::Attribute, "m_fTop", 0x284991F, "Top"},
          {K::Attribute, "m_fBottom", 0x2849920, "Bottom"}}},
        {"oCCone", &oClassOf<oCCone>,
         {{K::Attribute, "m_v3Apex", 0x3A4, "Apex"},
          {K::Property, "Ui_GetAt/Ui_SetAt", 0x3A5, "At"},
          {K::Attribute, "m_fHeight", 0x3A6, "Height"},
          {K::Attribute, "m_fHalfAngle", 0x3A7, "Half angle"}}},
        {"oCCylindrical", &oClassOf<oCCylindrical>,
         {{K::Attribute, "m_fLongitude", 0x1CBAE4, "Longitude"},
          {K::Attribute, "m_fHeight", 0x1CBAE5, "Height"},
          {K::Attribute, "m_fRadius", 0x1CBAE6, "Radius"}}},
        {"oCSpherical", &oClassOf<oCSpherical>,
         {{K::Attribute, "m_fLongitude", 0x1CBADE, "Longitude"},
          {K::Attribute, "m_fLatitude", 0x1CBADF, "Latitude"},
          {K::Attribute, "m_fRadius", 0x1CBAE0, "Radius"}}},
        {"oCBezierSpline", &oClassOf<oCBezierSpline>,
         {{K::Property, "Ui_GetWorldTargetPos0/Ui_SetWorldTargetPos0", 263722930, "Point 0"},
          {K::Property, "Ui_GetWorldTargetPos1/Ui_SetWorldTargetPos1", 263722931, "Point 1"},
          {K::Property, "Ui_GetWorldTargetPos2/Ui_SetWorldTargetPos2", 263722932, "Point 2"},
          {K::Property, "Ui_GetWorldTargetPos3/Ui_SetWorldTargetPos3", 263722933, "Point 3"}}},
        {"oCMatrix4", &oClassOf<oCMatrix4>, {}},
        {"oCExtentUnion", &oClassOf<oCExtentUnion>, {}},
        {"oCFloatInterval", &oClassOf<oCFloatInterval>, {}},
        {"oCColorInterval", &oClassOf<oCColorInterval>, {}},
        {"oCVec3Interval", &oClassOf<oCVec3Interval>, {}},
    };
    // Identifiers alone do not pin down a member. 0x2849913 belongs to the minimum corner of both
    // box classes, and within oCVec3 the methods GetX and SetX share 0x164F597, so a row has to be
    // read together with its class and key.
    return s_vAll;
}

// Creates an instance through the class object instead of with new, so the reflected construction
// is what gets tested. The caller owns the result and must hand it to oFree with the same T.
template<class T>
T* oMake()
{
    // CreateInstance yields an untyped pointer, so this cast is right only because the class
    // object and the target type come from the same T.
    return static_cast<T*>(oClassOf<T>()->CreateInstance());
}

// Counterpart of oMake, also used for results of Clone. The value goes back through its class
// object, since that is where its storage came from; a plain delete would bypass it.
template<class T>
void oFree(T* a_pValue)
{
    oDeleteMetaValue(oClassOf<T>(), a_pValue);
}

// Tests the raw bytes, which is stricter than comparing members with zero. Padding bytes count
// too, and a float of -0.0f would fail although it equals 0.0f, because its sign bit is set.
template<class T>
bool oIsAllZero(const T& a_rValue)
{
    // Viewing an object through unsigned char is allowed for any type, so this works for structs
    // of floats and of integers alike.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&a_rValue);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        if (p[i] != 0)
            return false;
    return true;
}
} // namespace

// Besides the row itself, both registry lookups must return the very object the getter returns.
// Comparing pointers exposes clashes: if two classes carried the same identifier, a lookup could
// return just one of them and the row of the other would fail.
TEST(oMathMetaClasses, ClassesCarryTheirFixedIdentityLabelAndBase)
{
    for (const oSClassRow& rRow : s_aMathClasses)
    {
        oExpectClassRow(rRow);
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), rRow.m_pfnGet());
        EXPECT_EQ(oFindMetaClassByName(rRow.m_szName), rRow.m_pfnGet());
    }
}

TEST(oMathMetaClasses, MembersCarryTheirKeysIdentifiersLabelsAndFlags)
{
    for (const oSMembersOf& rClass : oAllMembers())
    {
        // The comparison happens inside a shared helper, so without this trace a failure would not
        // say which class was being checked.
        SCOPED_TRACE(rClass.m_szClass);
        oExpectMembers(rClass.m_pfnGet(), rClass.m_vRows.data(), rClass.m_vRows.size());
    }
}

// The flag is tested in both directions. oCVec2 serves as the counterexample, so a build that set
// the flag on all classes would not pass.
TEST(oMathMetaClasses, ScriptedClassesArePublishedToScripts)
{
    EXPECT_TRUE(oClassOf<oCVec3>()->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_TRUE(oClassOf<oCBezierSpline>()->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_FALSE(oClassOf<oCVec2>()->HasFlag(oEMetaItemFlag::ScriptExposed));
}

// Covers types whose default is not simply zero, plus two that are built in storage the test
// supplies. Heap instances come from oMake and each is released before the next block begins.
TEST(oMathMetaClasses, ConstructWritesTheReflectedDefaults)
{
    oCSpherical* pSpherical = oMake<oCSpherical>();
    EXPECT_EQ(pSpherical->m_fLongitude, 0.0f);
    EXPECT_EQ(pSpherical->m_fLatitude, 0.0f);
    EXPECT_EQ(pSpherical->m_fRadius, 1.0f);
    oFree(pSpherical);

    oCOBox3* pOBox = oMake<oCOBox3>();
    EXPECT_TRUE(pOBox->m_m4Transform == oCMatrix4());
    // Elements 0 and 15 are the first and last on the diagonal and element 1 lies off it. They tie
    // the expected matrix to the identity in plain numbers, so the comparison above does not rest
    // on oCMatrix4's own constructor alone.
    EXPECT_EQ(pOBox->m_m4Transform.m_afValues[0], 1.0f);
    EXPECT_EQ(pOBox->m_m4Transform.m_afValues[15], 1.0f);
    EXPECT_EQ(pOBox->m_m4Transform.m_afValues[1], 0.0f);
    EXPECT_TRUE(oIsAllZero(pOBox->m_b3Box));
    oFree(pOBox);

    oCQuaternion* pQuaternion = oMake<oCQuaternion>();
    EXPECT_EQ(pQuaternion->m_fX, 0.0f);
    EXPECT_EQ(pQuaternion->m_fW, 1.0f);
    oFree(pQuaternion);

    oCVec3Interval* pInterval = oMake<oCVec3Interval>();
    EXPECT_EQ(pInterval->m_v3Min, oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pInterval->m_v3Max, oCVec3(1.0f, 1.0f, 1.0f));
    oFree(pInterval);

    oCColorInterval* pColors = oMake<oCColorInterval>();
    EXPECT_EQ(pColors->m_cMin, oCColor(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pColors->m_cMax, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    oFree(pColors);

    // A triangle's construction writes nothing; a vertex is zero but its
    // colour, which is opaque white.
    oIMetaClass* pTriangleClass = oClassOf<oSTriangle>();
    // The values 7, 8 and 9 are markers. Construct must leave them in place, so finding 7 and 9
    // afterwards shows that it wrote to neither end of the triangle.
    oSTriangle oTriangle = {{7u, 8u, 9u}};
    pTriangleClass->Construct(&oTriangle);
    EXPECT_EQ(oTriangle.m_au32[0], 7u);
    EXPECT_EQ(oTriangle.m_au32[2], 9u);
    // Raw storage for one vertex, filled with 5.0f so that a float which Construct fails to write
    // stands out. Afterwards floats 0 to 7 must be 0 and floats 8 to 11 must be 1; the loop index
    // is printed with a failure to show which one is off.
    float afVertex[12];
    for (float& f : afVertex)
        f = 5.0f;
    oClassOf<oSVertex>()->Construct(afVertex);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(afVertex[i], i < 8 ? 0.0f : 1.0f) << i;
    // Ties the array length to the type. If the vertex grew, Construct would write past the twelve
    // floats, and this stops the build before that can happen.
    static_assert(sizeof(oSVertex) == 12 * sizeof(float));

    oCExtentUnion* pExtent = oMake<oCExtentUnion>();
    EXPECT_EQ(pExtent->m_v3Extent, oCVec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pExtent->m_uKind, 0u);
    oFree(pExtent);
}

// Complements the test above with the types whose whole storage must be zero after construction.
// All instances are alive at the same time, and the checks are EXPECT rather than ASSERT, so a
// failed one does not return early and the frees at the end are still reached.
TEST(oMathMetaClasses, PlainValueTypesConstructToZero)
{
    oCVec2* pVec2 = oMake<oCVec2>();
    oCVec3* pVec3 = oMake<oCVec3>();
    oCVec3f* pVec3f = oMake<oCVec3f>();
    oCVec4* pVec4 = oMake<oCVec4>();
    oCInt2* pInt2 = oMake<oCInt2>();
    oCUInt2* pUInt2 = oMake<oCUInt2>();
    oCBox2* pBox2 = oMake<oCBox2>();
    oCBox3* pBox3 = oMake<oCBox3>();
    oCIntRect* pIntRect = oMake<oCIntRect>();
    oCUIntRect* pUIntRect = oMake<oCUIntRect>();
    oCFloatRect* pFloatRect = oMake<oCFloatRect>();
    oCSphere* pSphere = oMake<oCSphere>();
    oCCylinder* pCylinder = oMake<oCCylinder>();
    // Its radius starts at zero like the rest, unlike that of oCSpherical, which starts at 1. The
    // two look alike but belong in different tests.
    oCCylindrical* pCylindrical = oMake<oCCylindrical>();
    oCFloatInterval* pFloatInterval = oMake<oCFloatInterval>();
    oCIntInterval* pIntInterval = oMake<oCIntInterval>();
    oCUIntInterval* pUIntInterval = oMake<oCUIntInterval>();
    EXPECT_TRUE(oIsAllZero(*pVec2));
    EXPECT_TRUE(oIsAllZero(*pVec3));
    EXPECT_TRUE(oIsAllZero(*pVec3f));
    EXPECT_TRUE(oIsAllZero(*pVec4));
    EXPECT_TRUE(oIsAllZero(*pInt2));
    EXPECT_TRUE(oIsAllZero(*pUInt2));
    EXPECT_TRUE(oIsAllZero(*pBox2));
    EXPECT_TRUE(oIsAllZero(*pBox3));
    EXPECT_TRUE(oIsAllZero(*pIntRect));
    EXPECT_TRUE(oIsAllZero(*pUIntRect));
    EXPECT_TRUE(oIsAllZero(*pFloatRect));
    EXPECT_TRUE(oIsAllZero(*pSphere));
    EXPECT_TRUE(oIsAllZero(*pCylinder));
    EXPECT_TRUE(oIsAllZero(*pCylindrical));
    EXPECT_TRUE(oIsAllZero(*pFloatInterval));
    EXPECT_TRUE(oIsAllZero(*pIntInterval));
    EXPECT_TRUE(oIsAllZero(*pUIntInterval));
    oFree(pVec2);
    oFree(pVec3);
    oFree(pVec3f);
    oFree(pVec4);
    oFree(pInt2);
    oFree(pUInt2);
    oFree(pBox2);
    oFree(pBox3);
    oFree(pIntRect);
    oFree(pUIntRect);
    oFree(pFloatRect);
    oFree(pSphere);
    oFree(pCylinder);
    oFree(pCylindrical);
    oFree(pFloatInterval);
    oFree(pIntInterval);
    oFree(pUIntInterval);
}

TEST(oMathMetaClasses, ConeConstraintsClampValuesSetThroughReflection)
{
    oIMetaClass* pClass = oClassOf<oCCone>();
    oCCone oCone;
    oWriteField(pClass, &oCone, "m_fHeight", -1.0f);
    EXPECT_EQ(oCone.m_fHeight, 0.0f);
    oWriteField(pClass, &oCone, "m_fHalfAngle", 2.0f);
    EXPECT_EQ(oCone.m_fHalfAngle, 1.4707963f);
    // A value inside the range must come through unchanged. It also shows that the field can still
    // be written after an earlier value was clamped.
    oWriteField(pClass, &oCone, "m_fHalfAngle", 0.5f);
    EXPECT_EQ(oCone.m_fHalfAngle, 0.5f);
}

// The axis is a property with its own setter, so a write may change the value or drop it. Here (0,
// 0, 5) has length 5 and is stored as (0, 0, 1).
TEST(oMathMetaClasses, ConeAxisIsNormalisedAndAZeroAxisIsIgnored)
{
    oIMetaClass* pClass = oClassOf<oCCone>();
    oCCone oCone;
    oWriteField(pClass, &oCone, "Ui_GetAt/Ui_SetAt", oCVec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(oCone.m_v3At, oCVec3(0.0f, 0.0f, 1.0f));
    // A zero vector has no direction and dividing by its length is impossible, so the setter must
    // keep the previous axis. The check depends on the write above having left (0, 0, 1) in place.
    oWriteField(pClass, &oCone, "Ui_GetAt/Ui_SetAt", oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(oCone.m_v3At, oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(oReadField<oCVec3>(pClass, &oCone, "Ui_GetAt/Ui_SetAt"), oCVec3(0.0f, 0.0f, 1.0f));
}

// Asks the base class for the type of an object known only as oCCone. The answer must follow the
// object, not the class that was asked: the truncated cone reports its own class and the plain one
// reports oCCone.
TEST(oMathMetaClasses, ConeValuesKeepTheirRunTimeClass)
{
    oCTruncatedCone oTruncated;
    const oCCone& rCone = oTruncated;
    EXPECT_EQ(oClassOf<oCCone>()->GetDynamicType(&rCone), oClassOf<oCTruncatedCone>());
    oCCone oPlain;
    EXPECT_EQ(oClassOf<oCCone>()->GetDynamicType(&oPlain), oClassOf<oCCone>());
    // Made through the cone's class, a cone has its virtual table.
    oCCone* pMade = oMake<oCCone>();
    // 931 is 0x3A3, the identifier of oCCone in the class table, here written in decimal.
    EXPECT_EQ(pMade->GetClassId(), 931u);
    oFree(pMade);
}

// Centre and extent are derived from the two stored corners, so setting one has to move the
// corners while keeping the other. The extent is the full size, not half of it: a box from 0 to 2
// has extent 2 and centre 1.
TEST(oMathMetaClasses, BoxExtentSetByNameKeepsTheCentre)
{
    oIMetaClass* pClass = oClassOf<oCBox2>();
    oCBox2 oBox(oCVec2(0.0f, 0.0f), oCVec2(2.0f, 2.0f));
    // In x, the centre 1 with the new extent 4 gives 1 - 2 = -1 and 1 + 2 = 3. In y, the extent 2
    // is what the box already had, so 0 and 2 stay.
    oWriteField(pClass, &oBox, "GetExtent/SetExtent", oCVec2(4.0f, 2.0f));
    EXPECT_EQ(oBox.m_v2Min, oCVec2(-1.0f, 0.0f));
    EXPECT_EQ(oBox.m_v2Max, oCVec2(3.0f, 2.0f));
    EXPECT_EQ(oReadField<oCVec2>(pClass, &oBox, "GetCenter/SetCenter"), oCVec2(1.0f, 1.0f));

    oIMetaClass* pClass3 = oClassOf<oCBox3>();
    oCBox3 oBox3(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(2.0f, 2.0f, 2.0f));
    // Changes one axis alone. The z extent stays 2, so the corners become 5 - 1 = 4 and 5 + 1 = 6,
    // while x and y keep their old range.
    oWriteField(pClass3, &oBox3, "GetCenterZ/SetCenterZ", 5.0f);
    EXPECT_EQ(oBox3.m_v3Min, oCVec3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(oBox3.m_v3Max, oCVec3(2.0f, 2.0f, 6.0f));
    EXPECT_EQ(oReadField<float>(pClass3, &oBox3, "GetExtentZ/SetExtentZ"), 2.0f);
}

// Calls script methods through their reflected descriptions. They are found by name because an
// identifier is shared between a getter and its setter, which the counter confirms by finding
// exactly two methods for 0x164F597.
TEST(oMathMetaClasses, VectorScriptMethodsGetSetAndMeasure)
{
    oIMetaClass* pClass = oClassOf<oCVec3>();
    oCVec3 oVector(3.0f, 4.0f, 0.0f);
    oIMetaMethod* pNorm = nullptr;
    oIMetaMethod* pSetZ = nullptr;
    std::uint32_t uWithGetXId = 0;
    for (oIMetaMethod* pMethod : pClass->GetMethods())
    {
        if (std::strcmp(pMethod->GetNameText(), "GetNorm") == 0)
            pNorm = pMethod;
        if (std::strcmp(pMethod->GetNameText(), "SetZ") == 0)
            pSetZ = pMethod;
        if (pMethod->GetId() == 0x164F597)
            ++uWithGetXId;
    }
    EXPECT_EQ(uWithGetXId, 2u);
    // These must be ASSERT checks: both pointers are dereferenced below, and a missing method
    // would otherwise crash the test program.
    ASSERT_NE(pNorm, nullptr);
    ASSERT_NE(pSetZ, nullptr);
    oCVariant oResult;
    // GetNorm takes no arguments, so the list is null and the result arrives in the variant. For
    // (3, 4, 0) that is the square root of 9 + 16, exactly 5.
    pNorm->Invoke(&oVector, nullptr, &oResult);
    EXPECT_EQ(oResult.As<float>(), 5.0f);
    EXPECT_TRUE(pNorm->IsConst());
    ASSERT_EQ(pSetZ->GetArgumentCount(), 1u);
    EXPECT_STREQ(pSetZ->GetArgument(0).GetNameText(), "Z");
    oCTVector<oCVariant> vArguments;
    // The argument is stored as a copy the variant owns. The literal is a temporary that ends with
    // this statement, so a reference to it would dangle by the time Invoke reads it.
    vArguments.Add(oCVariant())->SetCopyOf(12.0f);
    // The result pointer is null because SetZ has nothing to return; its effect is read from the
    // vector itself.
    pSetZ->Invoke(&oVector, &vArguments, nullptr);
    EXPECT_EQ(oVector.m_fZ, 12.0f);
}

// The type has a fourth float that its three properties do not expose. It is set to 9 as a marker,
// so a setter that rewrote all four lanes at once would be caught when only y should change.
TEST(oMathMetaClasses, SixteenByteVectorLanesAreSetWithoutTouchingTheFourth)
{
    oIMetaClass* pClass = oClassOf<oCVec3f>();
    oCVec3f oVector(1.0f, 2.0f, 3.0f);
    oVector.m_fW = 9.0f;
    oWriteField(pClass, &oVector, "_GetY/_SetY", 7.0f);
    EXPECT_EQ(oVector.m_fY, 7.0f);
    EXPECT_EQ(oVector.m_fW, 9.0f);
    EXPECT_EQ(oReadField<float>(pClass, &oVector, "_GetZ/_SetZ"), 3.0f);
    // Storage for this type has to start on a 16-byte boundary, so code that supplies its own
    // buffer must respect the alignment reported here.
    EXPECT_EQ(pClass->GetSizeAlign()->m_uAlign, 16u);
}

// The sphere stores its radius and the square of it, and the two must agree. That is why the
// radius is reflected as a property with a setter and not as a bare attribute: writing 3 to the
// field alone would leave the square stale instead of making it 9.
TEST(oMathMetaClasses, SphereRadiusSetByNameKeepsItsSquare)
{
    oIMetaClass* pClass = oClassOf<oCSphere>();
    oCSphere oSphere;
    oWriteField(pClass, &oSphere, "GetRadius/SetRadius", 3.0f);
    EXPECT_EQ(oSphere.m_fRadius, 3.0f);
    EXPECT_EQ(oSphere.m_fSquaredRadius, 9.0f);
}

// Pairs members with the symbol of the unit attached to them: angles in radians, lengths in
// metres. The Euler property of the quaternion is included, so callers must pass it radians.
TEST(oMathMetaClasses, AngularMembersCarryTheirUnits)
{
    struct oSUnitRow
    {
        oIMetaClass* (*m_pfnGet)();
        const char* m_szMember;
        const char* m_szSymbol;
    };
    const oSUnitRow aRows[] = {
        {&oClassOf<oCSpherical>, "m_fLongitude", "rad"}, {&oClassOf<oCSpherical>, "m_fLatitude", "rad"},
        {&oClassOf<oCSpherical>, "m_fRadius", "m"},      {&oClassOf<oCCylindrical>, "m_fLongitude", "rad"},
        {&oClassOf<oCCylindrical>, "m_fHeight", "m"},    {&oClassOf<oCCylindrical>, "m_fRadius", "m"},
        {&oClassOf<oCQuaternion>, "Ui_ComputeEuler/SetFromEuler", "rad"},
    };
    for (const oSUnitRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_szMember);
        const oIMetaField* pField = oFindFieldByName(rRow.m_pfnGet(), rRow.m_szMember);
        // A failed ASSERT leaves the whole test, not just this pass of the loop, so the remaining
        // rows are not checked. That is the price of not following a null field or unit pointer.
        ASSERT_NE(pField, nullptr);
        ASSERT_NE(pField->m_pUnit, nullptr);
        EXPECT_TRUE(pField->m_pUnit->m_sSymbol.EqualsCStr(rRow.m_szSymbol));
    }
}

// The quaternion stores no angles; the property converts to and from them. The trigonometry
// rounds, so 0.5 is compared within 1e-5 and not exactly. The label and identifier are checked
// here because oCQuaternion has no entry in the member table.
TEST(oMathMetaClasses, QuaternionAnglesRoundTripThroughTheProperty)
{
    oIMetaClass* pClass = oClassOf<oCQuaternion>();
    oCQuaternion oRotation;
    oWriteField(pClass, &oRotation, "Ui_ComputeEuler/SetFromEuler", oCVec3(0.0f, 0.5f, 0.0f));
    const oCVec3 v3Angles = oReadField<oCVec3>(pClass, &oRotation, "Ui_ComputeEuler/SetFromEuler");
    EXPECT_NEAR(v3Angles.m_fY, 0.5f, 1e-5f);
    EXPECT_NEAR(v3Angles.m_fX, 0.0f, 1e-5f);
    oIMetaField* pAngles = oFindFieldByName(pClass, "Ui_ComputeEuler/SetFromEuler");
    ASSERT_NE(pAngles, nullptr);
    EXPECT_STREQ(pAngles->GetLabelText(), "Angles");
    EXPECT_EQ(pAngles->GetId(), 22084611u); // the key object files store the angles under
}

// Four properties stand for the four elements of one array, so the number in the key must match
// the index. Point 2 is written and then seen both in the array and through its own getter.
TEST(oMathMetaClasses, BezierPointPropertiesReachTheirControlPoint)
{
    oIMetaClass* pClass = oClassOf<oCBezierSpline>();
    oCBezierSpline oSpline;
    oWriteField(pClass, &oSpline, "Ui_GetWorldTargetPos2/Ui_SetWorldTargetPos2", oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(oSpline.m_av3Points[2], oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(oReadField<oCVec3>(pClass, &oSpline, "Ui_GetWorldTargetPos2/Ui_SetWorldTargetPos2"),
              oCVec3(1.0f, 2.0f, 3.0f));
    // Reading another point guards against getters that all lead to the same element.
    EXPECT_EQ(oReadField<oCVec3>(pClass, &oSpline, "Ui_GetWorldTargetPos0/Ui_SetWorldTargetPos0"),
              oSpline.m_av3Points[0]);
}

// The four point properties have consecutive identifiers, so the loop reaches point 3 as 263722930
// + 3 = 263722933. Each must carry the user data stored under key 218548872 with the value 2.
TEST(oMathMetaClasses, BezierPointsAreSynchronisedAsEditorOnlyTargets)
{
    oIMetaClass* pClass = oClassOf<oCBezierSpline>();
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        oIMetaField* pPoint = pClass->FindPropertyById(263722930 + i, false);
        ASSERT_NE(pPoint, nullptr);
        const std::uint32_t* pMode = oFindMetaUserData<std::uint32_t>(pPoint, 218548872);
        ASSERT_NE(pMode, nullptr);
        EXPECT_EQ(*pMode, 2u);
    }
}

// A variant either owns a copy or points at somebody else's object. One variant is reused for
// several types, so each new content must replace the type, the value and the ownership of the
// previous one.
TEST(oMathMetaClasses, VariantsCopyAndReferToMathValues)
{
    oCColor oColor(0.5f, 0.25f, 0.125f, 1.0f);
    oCVariant oCopy;
    oCopy.SetCopyOf(oColor);
    EXPECT_TRUE(oCopy.IsOwned());
    EXPECT_EQ(oCopy.GetType(), oClassOf<oCColor>());
    // Changing the source after the copy shows that the two are separate: the variant must still
    // hold 0.5.
    oColor.m_fR = 0.0f;
    EXPECT_EQ(oCopy.As<oCColor>().m_fR, 0.5f);

    oCQuaternion oRotation;
    oCopy.SetCopyOf(oRotation);
    EXPECT_EQ(oCopy.GetType(), oClassOf<oCQuaternion>());
    EXPECT_EQ(oCopy.As<oCQuaternion>().m_fW, 1.0f);

    oCFloatRamp oRamp;
    // A reference keeps the address of the ramp and leaves ownership with the caller, so the ramp
    // must outlive any use of the variant.
    oCopy.SetRefTo(oRamp);
    EXPECT_FALSE(oCopy.IsOwned());
    EXPECT_EQ(oCopy.GetValue(), &oRamp);
    EXPECT_EQ(oCopy.GetType(), oClassOf<oCFloatRamp>());

    oCVec3 oVector(1.0f, 2.0f, 3.0f);
    // Building a variant from a pointer and a class also refers to the object instead of copying
    // it, which the equal addresses show.
    oCVariant oReference(&oVector, oClassOf<oCVec3>());
    EXPECT_EQ(&oReference.As<oCVec3>(), &oVector);
}

// Clones types that hold more than a few plain numbers. Results are compared with the source, not
// with fixed values, so the test does not depend on how a ramp interpolates or which shape Reset
// gives the curve.
TEST(oMathMetaClasses, RampsAndCurvesAreCopiedDeeplyThroughTheirClass)
{
    oCFloatRamp oRamp;
    oRamp.SetKey(0.0f, 1.0f);
    oRamp.SetKey(1.0f, 3.0f);
    oIMetaClass* pClass = oClassOf<oCFloatRamp>();
    oCFloatRamp* pCopy = static_cast<oCFloatRamp*>(pClass->Clone(&oRamp));
    EXPECT_EQ(pCopy->GetKeyCount(), 2u);
    EXPECT_EQ(pCopy->Evaluate(0.5f), oRamp.Evaluate(0.5f));
    // The copy is released while the original is still alive, so the two must not share key
    // storage that both would release.
    oFree(pCopy);

    oCControlPointCurve oCurve;
    oCurve.Reset();
    oCControlPointCurve* pCurveCopy = static_cast<oCControlPointCurve*>(oClassOf<oCControlPointCurve>()->Clone(&oCurve));
    EXPECT_EQ(pCurveCopy->Evaluate(0.25f).m_fY, oCurve.Evaluate(0.25f).m_fY);
    oFree(pCurveCopy);
}

// The count is exact, so adding another class directly below one of these bases, anywhere in the
// test program, means updating this test.
TEST(oMathMetaClasses, BasesListExactlyTheirDerivedValueClasses)
{
    struct oSBaseRow
    {
        const char* m_szBase;
        oIMetaClass* (*m_pfnBase)();
        oIMetaClass* (*m_pfnDerived)();
    };
    const oSBaseRow aRows[] = {
        {"oIValueCompute", &oClassOf<oIValueCompute>, &oClassOf<oCColorValueCompute>},
        {"oIAxisValueCompute", &oClassOf<oIAxisValueCompute>, &oClassOf<oCVec3ValueCompute>},
        {"oCCone", &oClassOf<oCCone>, &oClassOf<oCTruncatedCone>},
    };
    for (const oSBaseRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_szBase);
        oCMetaClassList& rDerived = rRow.m_pfnBase()->GetDerivedClasses();
        // With the count fixed at one, the loop below runs exactly once. Without this check an
        // empty list would skip the loop and pass unnoticed.
        ASSERT_EQ(rDerived.GetCount(), 1u);
        for (oCKindMetaClass* pDerived : rDerived)
            EXPECT_EQ(static_cast<oIMetaClass*>(pDerived), rRow.m_pfnDerived());
    }
}
