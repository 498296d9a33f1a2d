/*
 * Checks the aspects that let a position, rotation, angle or radius field be edited through 3d
 * handles. Apart from the last two tests, each one builds a small class by hand, attaches an
 * aspect to it and binds the aspect's sources to fields or constants. It then points a target at a
 * plain value struct, looks up a pick, move, rotate or draw access by class and aspect, and calls
 * it. Attaching must come before the lookup, because the adapters that the lookup finds are
 * registered on the class. Results are read back from the struct's fields, or from a drawer that
 * records calls instead of drawing.
 */
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBezierSpline.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/o3dAccessAdapters.h"
#include "Common/Reflection/oCAdditionalMetaAspects.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace
{
constexpr float oAspectTestPi = 3.14159265f;

// The value the aspects edit in these tests.
struct oSAspectTestValue
{
    oCVec3 m_v3Position;
    // Left at its default by every test, and the rotation test needs that default to be no
    // rotation, since it expects the applied turn alone as the result.
    oCQuaternion m_qRotation;
    float m_fAngle = 0.0f;
    float m_fRadius = 0.0f;
};

// A class with the four fields, built by hand (not registered).
struct oSAspectTestClass
{
    oSAspectTestClass()
    {
        // The attaching test asks for this default aspect, to show that adapters of other aspects
        // are not found under it.
        m_oClass.SetupDefaultAspect();
        // The ids 801 to 804 are what the tests pass to HandlesMember, and the offsets tie each
        // field to oSAspectTestValue, so a target's instance must point at that struct.
        m_pPosition = Add<oCVec3>(801, "m_v3Position", offsetof(oSAspectTestValue, m_v3Position));
        m_pRotation = Add<oCQuaternion>(802, "m_qRotation", offsetof(oSAspectTestValue, m_qRotation));
        m_pAngle = Add<float>(803, "m_fAngle", offsetof(oSAspectTestValue, m_fAngle));
        m_pRadius = Add<float>(804, "m_fRadius", offsetof(oSAspectTestValue, m_fRadius));
    }
    // Creates an attribute of type T, places it in the class at the given offset and gives it the
    // value type for T. The result is returned as the base field type, so that fields of different
    // T can be bound to aspects in the same way.
    template<class T>
    oIMetaField* Add(std::uint32_t a_uId, const char* a_szName, std::size_t a_uOffset)
    {
        auto* pField = oMetaNew<oCTMetaAttribute<T>>();
        oAddAttributeAt(&m_oClass, pField, a_uId, a_szName, static_cast<std::uint32_t>(a_uOffset));
        pField->SetValueType(oGetValueMetaType<T>());
        return pField;
    }

    // Held by value, so the class lives as long as the fixture; aspects and accesses obtained from
    // it are used within that scope.
    oCMetaClass m_oClass;
    oIMetaField* m_pPosition = nullptr;
    oIMetaField* m_pRotation = nullptr;
    oIMetaField* m_pAngle = nullptr;
    oIMetaField* m_pRadius = nullptr;
};

// Compares component by component with a tolerance of 1e-5, as the expected points come from
// sines, cosines and square roots. A mismatch is not fatal, so the text has to tell which of
// several checks in a test went wrong.
void oAspectTestExpectNear(const oCVec3& a_v3, const oCVec3& a_v3Expected, const char* a_szWhat)
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-5f) << a_szWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-5f) << a_szWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_szWhat;
}

// Records lines, strips, circles and arcs; an arc is the drawer's own (its
// answer given) unless m_bOwnArc is cleared (the default arc, of a strip).
class oCAspectTestDrawer : public oIDebugDrawer
{
public:
    // With m_bOwnArc cleared, the base class breaks the arc down and comes back through
    // DrawLineStrip, so m_vStrip fills while m_vArcs stays empty. That difference is how the angle
    // test tells the two routes apart.
    std::int32_t DrawArcShape(const oSDebugArc& a_rArc, const oCColor& a_cColor) override
    {
        if (!m_bOwnArc)
            return oIDebugDrawer::DrawArcShape(a_rArc, a_cColor);
        m_vArcs.push_back(a_rArc);
        m_cLast = a_cColor;
        return m_iArcAnswer;
    }
    // Lines are kept in call order, which the radius test relies on when it picks out shafts and
    // head lines by index.
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_cLast = a_cColor;
    }
    // Copies the points, so the caller's array need not outlive the call. A later strip replaces
    // the earlier one.
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float) override
    {
        m_vStrip.assign(a_pv3Points, a_pv3Points + a_uCount);
        m_cLast = a_cColor;
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                         const oCColor& a_cColor) override
    {
        m_v3CircleCentre = a_v3Centre;
        m_fCircleRadius = a_fRadius;
        m_v3CircleNormal = a_v3Normal;
        m_cLast = a_cColor;
    }

    bool m_bOwnArc = true;
    // Differs from the 0 that the default arc answers, so a test can see that the aspect passes on
    // the drawer's answer rather than one of its own.
    std::int32_t m_iArcAnswer = 7;
    std::vector<oSDebugArc> m_vArcs;
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<oCVec3> m_vStrip;
    oCVec3 m_v3CircleCentre, m_v3CircleNormal;
    // Starts at a radius no circle would have, so a circle that was never drawn cannot pass for a
    // drawn one.
    float m_fCircleRadius = -1.0f;
    oCColor m_cLast;
};

// Collects the names of one aspect's adapters in the order of the class's list. Filtering by
// aspect pointer is needed because the angle and radius aspects register adapters of the same
// names.
std::vector<std::string> oAspectTestAdapterNames(oCMetaClass& a_rClass, oIMetaAspect* a_pAspect)
{
    std::vector<std::string> vNames;
    for (oIMetaAdapter* pAdapter : a_rClass.GetAdapters())
        if (pAdapter->m_pAspect == a_pAspect)
            vNames.push_back(pAdapter->GetNameText());
    return vNames;
}
} // namespace

// Three aspects share one class here, so this also shows that their adapters stay apart although
// two of the aspects use equal adapter names.
TEST(oCAdditionalMetaAspects, AttachingRegistersTheAdaptersUnderTheAspectWithFreshIds)
{
    oSAspectTestClass oGizmo;
    auto* pPosRot = oMetaNew<oCPosRotMetaAspect>();
    auto* pAngle = oMetaNew<oCAngleMetaAspect>();
    auto* pRadius = oMetaNew<oCRadiusMetaAspect>();
    oGizmo.m_oClass.AddAspect(pPosRot, 0, oSStringRef());
    oGizmo.m_oClass.AddAspect(pAngle, 0, oSStringRef());
    oGizmo.m_oClass.AddAspect(pRadius, 0, oSStringRef());

    // Aspects keep their own names; the radius aspect has none.
    EXPECT_STREQ(pPosRot->GetNameText(), "PosRot");
    EXPECT_STREQ(pAngle->GetNameText(), "Angle");
    EXPECT_STREQ(pRadius->GetNameText(), "<unnamed aspect>");

    // Newest first in the class's list.
    EXPECT_EQ(oAspectTestAdapterNames(oGizmo.m_oClass, pPosRot),
              (std::vector<std::string>{"PosRotRotate3d", "PosRotMove3d", "PosRotPick3d"}));
    EXPECT_EQ(oAspectTestAdapterNames(oGizmo.m_oClass, pAngle),
              (std::vector<std::string>{"RadiusMove3d", "RadiusPick3d", "RadiusDraw3d"}));
    EXPECT_EQ(oAspectTestAdapterNames(oGizmo.m_oClass, pRadius),
              (std::vector<std::string>{"RadiusMove3d", "RadiusPick3d", "RadiusDraw3d"}));

    // Ids count down by one per adapter, in the table's order.
    std::vector<std::uint32_t> vIds;
    // The list runs newest first while ids are handed out downwards, so they read upwards here: if
    // the newest adapter has id N, the list gives N, N + 1, N + 2.
    for (oIMetaAdapter* pAdapter : oGizmo.m_oClass.GetAdapters())
        if (pAdapter->m_pAspect == pPosRot)
            vIds.push_back(pAdapter->GetId());
    ASSERT_EQ(vIds.size(), 3u);
    EXPECT_EQ(vIds[1], vIds[0] + 1);
    EXPECT_EQ(vIds[2], vIds[1] + 1);
    // Automatic ids have the top bit set, which keeps them clear of small ids given by hand, such
    // as 801.
    EXPECT_GE(vIds[0], 0x80000000u) << "an automatic id";

    // Found by interface and aspect; the position aspect draws nothing.
    EXPECT_NE(oFindPick3dAccess(&oGizmo.m_oClass, pPosRot), nullptr);
    EXPECT_NE(oFindMove3dAccess(&oGizmo.m_oClass, pPosRot), nullptr);
    EXPECT_NE(oFindRotate3dAccess(&oGizmo.m_oClass, pPosRot), nullptr);
    EXPECT_EQ(oFindDraw3dAccess(&oGizmo.m_oClass, pPosRot), nullptr);
    EXPECT_NE(oFindDraw3dAccess(&oGizmo.m_oClass, pAngle), nullptr);
    EXPECT_EQ(oFindRotate3dAccess(&oGizmo.m_oClass, pRadius), nullptr);
    EXPECT_EQ(oFindPick3dAccess(&oGizmo.m_oClass, oGizmo.m_oClass.GetDefaultAspect()), nullptr)
        << "not under the default aspect";

    // Setting the owner again registers nothing more.
    pPosRot->SetOwner(&oGizmo.m_oClass);
    EXPECT_EQ(oAspectTestAdapterNames(oGizmo.m_oClass, pPosRot).size(), 3u);
}

TEST(oCAdditionalMetaAspects, PosRotPicksTheBoxOfPositiveHalfExtentsOnly)
{
    oSAspectTestClass oGizmo;
    auto* pAspect = oMetaNew<oCPosRotMetaAspect>();
    oGizmo.m_oClass.AddAspect(pAspect, 0, oSStringRef());
    oSAspectTestValue oValue;
    oValue.m_v3Position = oCVec3(10, 0, 0);
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oValue;
    oIPick3dAccess* pPick = oFindPick3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pPick, nullptr);

    struct oSCase
    {
        oCVec3 m_v3Extents;
        // 0 means a hit, with the fraction written; 1 means a miss.
        std::int32_t m_iAnswer;
    } aCases[] = {{{1, 1, 1}, 0}, {{1, 1, 0}, 1}, {{0, 0, 0}, 1}, {{-1, 1, 1}, 1}};
    for (const oSCase& rCase : aCases)
    {
        // Binding again replaces the extents of the previous case, so one attached aspect and one
        // pick access serve all the cases.
        pAspect->BindToPropertiesFixedExtents(oGizmo.m_pPosition, oGizmo.m_pRotation, rCase.m_v3Extents);
        float fFraction = -1.0f;
        EXPECT_EQ(pPick->PickSegment(oTarget, {0, 0, 0}, {20, 0, 0}, fFraction), rCase.m_iAnswer)
            << rCase.m_v3Extents.m_fZ;
        // The box is centred at x = 10 with half extent 1, so the segment from x = 0 to 20 enters
        // it at x = 9, a fraction of 9 / 20 = 0.45.
        if (rCase.m_iAnswer == 0)
            EXPECT_NEAR(fFraction, 9.0f / 20.0f, 1e-6f);
    }

    // The box: local frame then the parent's.
    pAspect->BindToPropertiesFixedExtents(oGizmo.m_pPosition, oGizmo.m_pRotation, {1, 2, 3});
    pAspect->m_oParentPosition.m_Constant = oCVec3(0, 5, 0);
    oSPickBox oBox;
    EXPECT_TRUE(pPick->GetPickBox(oTarget, oBox));
    EXPECT_EQ(oBox.m_b3Box.m_v3Min, oCVec3(-1, -2, -3));
    EXPECT_EQ(oBox.m_b3Box.m_v3Max, oCVec3(1, 2, 3));
    // The box keeps its own extents around the origin, and the placement is all in the matrix,
    // with the translation in row 3: local (10, 0, 0) plus parent (0, 5, 0) gives (10, 5, 0).
    EXPECT_FLOAT_EQ(oBox.m_m4Transform.At(3, 0), 10.0f);
    EXPECT_FLOAT_EQ(oBox.m_m4Transform.At(3, 1), 5.0f);
    // Rect picking uses the default test on that box.
    oSPickView oView;
    oView.m_fViewportWidth = 100.0f;
    oView.m_fViewportHeight = 100.0f;
    EXPECT_EQ(pPick->PickRect(oTarget, {0, 0, 100, 100}, oView, false), 1) << "projected far outside";
}

TEST(oCAdditionalMetaAspects, PosRotMovesInTheParentFrameAndRotates)
{
    oSAspectTestClass oGizmo;
    auto* pAspect = oMetaNew<oCPosRotMetaAspect>();
    oGizmo.m_oClass.AddAspect(pAspect, 0, oSStringRef());
    pAspect->BindToPropertiesFixedExtents(oGizmo.m_pPosition, oGizmo.m_pRotation, {1, 1, 1});
    oSAspectTestValue oValue;
    oValue.m_v3Position = oCVec3(1, 2, 3);
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oValue;

    oIMove3dAccess* pMove = oFindMove3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pMove, nullptr);
    pMove->Move(oTarget, {1, 0, 0});
    oAspectTestExpectNear(oValue.m_v3Position, {2, 2, 3}, "no parent");

    // A parent turned 90 degrees about y: world +x is its local +z.
    const float fHalf = std::sqrt(0.5f);
    // In x, y, z, w order this is sin 45 degrees on y and cos 45 degrees in w; both equal
    // sqrt(0.5). The world delta (1, 0, 0) becomes (0, 0, 1) in this frame, so the position goes
    // from (2, 2, 3) to (2, 2, 4).
    pAspect->m_oParentRotation.m_Constant = oCQuaternion(0, fHalf, 0, fHalf);
    pMove->Move(oTarget, {1, 0, 0});
    oAspectTestExpectNear(oValue.m_v3Position, {2, 2, 4}, "in the parent's frame");

    oIRotate3dAccess* pRotate = oFindRotate3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pRotate, nullptr);
    // Unlike the delta of Move, the axis is not turned into the parent's frame. The parent is
    // still turned 90 degrees about y, yet the field ends as a half turn about z, (0, 0, 1, 0),
    // and not about x.
    pRotate->Rotate(oTarget, nullptr, {0, 0, 1}, oAspectTestPi);
    EXPECT_NEAR(oValue.m_qRotation.m_fZ, 1.0f, 1e-6f);
    EXPECT_NEAR(oValue.m_qRotation.m_fW, 0.0f, 1e-6f);
    // World rotation: the local one then the parent's.
    oCQuaternion qWorld;
    pRotate->GetRotation(oTarget, qWorld);
    EXPECT_NEAR(qWorld.m_fW, 0.0f, 1e-6f);
    // The sign of x is what proves the order of the product: combining the two rotations the other
    // way round gives the same z and w but +fHalf here.
    EXPECT_NEAR(qWorld.m_fX, -fHalf, 1e-6f);
    EXPECT_NEAR(qWorld.m_fZ, fHalf, 1e-6f);
    const oSAxisMask oAxes = pRotate->GetAllowedAxes(oTarget);
    EXPECT_TRUE(oAxes.m_bX && oAxes.m_bY && oAxes.m_bZ);
}

TEST(oCAdditionalMetaAspects, AngleArcHandlesAndMoves)
{
    oSAspectTestClass oGizmo;
    auto* pAspect = oMetaNew<oCAngleMetaAspect>();
    oGizmo.m_oClass.AddAspect(pAspect, 0, oSStringRef());
    oSAspectFloatSource oAngle;
    oAngle.m_pProperty = oGizmo.m_pAngle;
    pAspect->SetAngle(oAngle);
    EXPECT_STREQ(pAspect->GetNameText(), "m_fAngle") << "named after its angle field";
    // The two elements are the ends of the arc; m_uHandle 0 selects the start and 1 the end.
    EXPECT_EQ(pAspect->GetElementCount(0), 2);
    EXPECT_TRUE(pAspect->HandlesMember(803));
    // The radius comes from a constant in this test, so the radius field 804 is not one of the
    // aspect's members.
    EXPECT_FALSE(pAspect->HandlesMember(804));
    pAspect->m_oRadius.m_Constant = 2.0f;

    oSAspectTestValue oValue;
    oValue.m_fAngle = oAspectTestPi / 2.0f;
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oValue;

    // A zero direction: forward z, side x. A direction along up: side x too.
    struct oSCase
    {
        // The forward axis is the direction brought to length 1, so (3, 0, 0) gives (1, 0, 0). The
        // side is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). Along up that product is
        // zero, which is why x has to step in.
        const char* m_szCase;
        oCVec3 m_v3Direction;
        oCVec3 m_v3Forward;
        oCVec3 m_v3Side;
    } aCases[] = {
        {"zero direction", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"along x", {3, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {"along up", {0, 2, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const oSCase& rCase : aCases)
    {
        pAspect->m_oDirection.m_Constant = rCase.m_v3Direction;
        const oSAspectArc oArc = pAspect->GetArc(oTarget);
        oAspectTestExpectNear(oArc.m_v3SecondAxis, rCase.m_v3Forward, rCase.m_szCase);
        oAspectTestExpectNear(oArc.m_v3FirstAxis, rCase.m_v3Side, rCase.m_szCase);
        // The angle is split evenly about the forward axis, so pi / 2 runs from -pi / 4 to pi / 4.
        EXPECT_FLOAT_EQ(oArc.m_fStartAngle, -oAspectTestPi / 4.0f);
        EXPECT_FLOAT_EQ(oArc.m_fEndAngle, oAspectTestPi / 4.0f);
    }
    // Back to forward z and side x, which all the handle points below assume.
    pAspect->m_oDirection.m_Constant = oCVec3(0, 0, 0);

    // A point on the arc is radius * (sin a * first axis + cos a * second axis). At a = -pi / 4
    // and radius 2 that is about (-1.414, 0, 1.414), and the end handle mirrors it in x.
    const float fR = 2.0f * std::sqrt(0.5f);
    oTarget.m_uHandle = 0;
    oAspectTestExpectNear(pAspect->GetHandlePoint(oTarget), {-fR, 0, fR}, "start handle");
    oTarget.m_uHandle = 1;
    oAspectTestExpectNear(pAspect->GetHandlePoint(oTarget), {fR, 0, fR}, "end handle");

    oIPick3dAccess* pPick = oFindPick3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pPick, nullptr);
    float fFraction = -1.0f;
    EXPECT_EQ(pPick->PickSegment(oTarget, {fR, -1, fR}, {fR, 1, fR}, fFraction), 0);
    // The handle box reaches 0.1 to each side, so a segment from y = -1 to 1 meets it after 0.9 of
    // its length of 2, which is 0.45.
    EXPECT_NEAR(fFraction, 0.45f, 1e-5f) << "entering the handle box at y -0.1";
    EXPECT_EQ(pPick->PickSegment(oTarget, {-fR, -1, fR}, {-fR, 1, fR}, fFraction), 1) << "the other handle";

    // Moving a handle by nothing: the start keeps the angle, the end negates it.
    oIMove3dAccess* pMove = oFindMove3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pMove, nullptr);
    oTarget.m_uHandle = 0;
    // The new angle is minus twice the angle at which the dragged handle lies. The start lies at
    // -pi / 4, which gives pi / 2 again; the end lies at pi / 4, which gives -pi / 2.
    pMove->Move(oTarget, {0, 0, 0});
    EXPECT_NEAR(oValue.m_fAngle, oAspectTestPi / 2.0f, 1e-5f);
    oTarget.m_uHandle = 1;
    pMove->Move(oTarget, {0, 0, 0});
    EXPECT_NEAR(oValue.m_fAngle, -oAspectTestPi / 2.0f, 1e-5f);
    const oSAxisMask oAxes = pMove->GetAllowedAxes(oTarget);
    // The arc lies in the plane across the up axis, so y is not offered for dragging.
    EXPECT_TRUE(oAxes.m_bX && !oAxes.m_bY && oAxes.m_bZ);

    // The move goes through the field's constraints.
    oGizmo.m_pAngle->AddConstraint(oMetaNew<oCTClampMetaConstraint<float>>(0.0f, 1.0f));
    // The field still holds -pi / 2 from the previous move, so the start handle now lies at +pi /
    // 4 and the move yields -pi / 2 before the constraint applies.
    oTarget.m_uHandle = 0;
    pMove->Move(oTarget, {0, 0, 0});
    EXPECT_FLOAT_EQ(oValue.m_fAngle, 0.0f) << "-pi/2 clamped";

    // Drawn as the drawer's arc of the radius between the two ends, answering
    // what the drawer answers; a drawer's default arc is a strip between them.
    oValue.m_fAngle = oAspectTestPi / 2.0f;
    oCAspectTestDrawer oDrawer;
    oIDraw3dAccess* pDraw = oFindDraw3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pDraw, nullptr);
    EXPECT_EQ(pDraw->Draw(oTarget, oDrawer, oS3dDrawState()), 7);
    ASSERT_EQ(oDrawer.m_vArcs.size(), 1u);
    const oSDebugArc& rArc = oDrawer.m_vArcs[0];
    EXPECT_NEAR(rArc.m_fStartAngle, -oAspectTestPi / 4.0f, 1e-6f);
    EXPECT_NEAR(rArc.m_fEndAngle, oAspectTestPi / 4.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rArc.m_fRadius, 2.0f);
    oAspectTestExpectNear(rArc.m_v3Centre, {0, 0, 0}, "arc centre");
    oAspectTestExpectNear(rArc.m_v3FirstAxis, {1, 0, 0}, "arc side");
    oAspectTestExpectNear(rArc.m_v3SecondAxis, {0, 0, 1}, "arc forward");
    EXPECT_TRUE(oDrawer.m_vStrip.empty());
    oCAspectTestDrawer oDefault;
    oDefault.m_bOwnArc = false;
    EXPECT_EQ(pDraw->Draw(oTarget, oDefault, oS3dDrawState()), 0);
    // The number of points is left to the drawer; two are enough for the strip to have a separate
    // start and end, and the check has to stop the test before front() is called on an empty
    // strip.
    ASSERT_GE(oDefault.m_vStrip.size(), 2u);
    oAspectTestExpectNear(oDefault.m_vStrip.front(), {-fR, 0, fR}, "arc start");
    oAspectTestExpectNear(oDefault.m_vStrip.back(), {fR, 0, fR}, "arc end");
}

// A constant source can be read but has no field to write to, so moving must leave the value
// struct alone.
TEST(oCAdditionalMetaAspects, UnboundAngleOrRadiusMovesNothing)
{
    oSAspectTestClass oGizmo;
    auto* pAngle = oMetaNew<oCAngleMetaAspect>();
    auto* pRadius = oMetaNew<oCRadiusMetaAspect>();
    oGizmo.m_oClass.AddAspect(pAngle, 0, oSStringRef());
    oGizmo.m_oClass.AddAspect(pRadius, 0, oSStringRef());
    // Non-zero constants give the angle aspect a real arc with handles, so the move is not skipped
    // merely because the shape is empty.
    pAngle->m_oAngle.m_Constant = 1.0f;
    pAngle->m_oRadius.m_Constant = 1.0f;
    oSAspectTestValue oValue;
    oValue.m_fAngle = 0.25f;
    oValue.m_fRadius = 0.5f;
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oValue;
    oFindMove3dAccess(&oGizmo.m_oClass, pAngle)->Move(oTarget, {1, 0, 0});
    oFindMove3dAccess(&oGizmo.m_oClass, pRadius)->Move(oTarget, {0, 0, 3});
    EXPECT_EQ(oValue.m_fAngle, 0.25f);
    EXPECT_EQ(oValue.m_fRadius, 0.5f);
    // Without a bound field the radius reads as 0, even though the struct holds 0.5.
    EXPECT_EQ(pRadius->GetRadius(oTarget), 0.0f);
}

TEST(oCAdditionalMetaAspects, RadiusRingPickDrawAndMove)
{
    oSAspectTestClass oGizmo;
    auto* pAspect = oMetaNew<oCRadiusMetaAspect>();
    oGizmo.m_oClass.AddAspect(pAspect, 0, oSStringRef());
    pAspect->m_pRadiusProperty = oGizmo.m_pRadius;
    // Puts the ring in the plane y = 1, which the crossing fractions and handle positions below
    // depend on.
    pAspect->m_oCentre.m_Constant = oCVec3(0, 1, 0);
    EXPECT_TRUE(pAspect->HandlesMember(804));
    oSAspectTestValue oValue;
    oValue.m_fRadius = 2.0f;
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oValue;
    oIPick3dAccess* pPick = oFindPick3dAccess(&oGizmo.m_oClass, pAspect);
    ASSERT_NE(pPick, nullptr);

    struct oSCase
    {
        const char* m_szCase;
        oCVec3 m_v3Start, m_v3End;
        std::int32_t m_iAnswer;
        // Compared for hits alone; the zeros in the missing cases are never looked at.
        float m_fFraction;
    } aCases[] = {
        {"down through the ring", {2, 3, 0}, {2, -1, 0}, 0, 0.5f},
        {"inside the band's inner edge", {1.95f, 3, 0}, {1.95f, -1, 0}, 0, 0.5f},
        {"inside the circle", {1, 3, 0}, {1, -1, 0}, 1, 0},
        {"line crosses the plane beyond the segment", {0, 5, 2}, {0, 3, 2}, 0, 2.0f},
        {"parallel to the plane", {-3, 1, 2}, {3, 1, 2}, 1, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        float fFraction = -1.0f;
        EXPECT_EQ(pPick->PickSegment(oTarget, rCase.m_v3Start, rCase.m_v3End, fFraction), rCase.m_iAnswer)
            << rCase.m_szCase;
        if (rCase.m_iAnswer == 0)
            EXPECT_NEAR(fFraction, rCase.m_fFraction, 1e-5f) << rCase.m_szCase;
    }

    oSPickBox oBox;
    pPick->GetPickBox(oTarget, oBox);
    // The pick box surrounds the handle and not the whole ring: the handle lies at the centre plus
    // the radius along z, (0, 1, 2), with 0.1 to each side.
    oAspectTestExpectNear(oBox.m_b3Box.m_v3Min, {-0.1f, 0.9f, 1.9f}, "handle box min");
    oAspectTestExpectNear(oBox.m_b3Box.m_v3Max, {0.1f, 1.1f, 2.1f}, "handle box max");

    oCAspectTestDrawer oDrawer;
    oFindDraw3dAccess(&oGizmo.m_oClass, pAspect)->Draw(oTarget, oDrawer, oS3dDrawState());
    EXPECT_EQ(oDrawer.m_v3CircleCentre, oCVec3(0, 1, 0));
    EXPECT_EQ(oDrawer.m_fCircleRadius, 2.0f);
    EXPECT_EQ(oDrawer.m_v3CircleNormal, oCVec3(0, 1, 0));
    ASSERT_EQ(oDrawer.m_vLines.size(), 6u) << "two arrows of a shaft and two head lines";
    oAspectTestExpectNear(oDrawer.m_vLines[0].second, {0, 1, 2}, "to the handle");
    oAspectTestExpectNear(oDrawer.m_vLines[3].second, {0, 1, 0}, "back to the centre");
    // Head size min(radius / 4, 0.3): the head lines end 0.3 back from the tip.
    EXPECT_NEAR(oDrawer.m_vLines[1].second.m_fZ, 2.0f - 0.3f, 1e-5f);

    // Every component of the delta counts.
    oIMove3dAccess* pMove = oFindMove3dAccess(&oGizmo.m_oClass, pAspect);
    pMove->Move(oTarget, {0, 0, 1});
    EXPECT_FLOAT_EQ(oValue.m_fRadius, 3.0f);
    // The new radius is the distance of the moved handle from the centre, not a sum: the handle at
    // z = 3 moved by 4 along x gives sqrt(9 + 16) = 5.
    pMove->Move(oTarget, {4, 0, 0});
    EXPECT_FLOAT_EQ(oValue.m_fRadius, 5.0f);
    const oSAxisMask oAxes = pMove->GetAllowedAxes(oTarget);
    // The mask offers z alone, but Move does not enforce it, as the sideways move above shows.
    EXPECT_TRUE(!oAxes.m_bX && !oAxes.m_bY && oAxes.m_bZ);
}

// The first flag wins over everything, then the second; only with neither set does a disabled
// aspect turn grey. Colours 2, 1 and 0 stand for first, second and plain, and one that is not set
// gives way to the state's default.
TEST(oCAdditionalMetaAspects, StateColourFollowsTheDrawStateFlags)
{
    oCRadiusMetaAspect oAspect;
    oAspect.m_acColours[0] = oCColor(1, 0, 0, 1);
    oAspect.m_acColours[1] = oCColor(0, 1, 0, 1);
    oAspect.m_acColours[2] = oCColor(0, 0, 1, 1);
    // Kept different from the grey below, so that a fallback to the default cannot be mistaken for
    // the disabled colour.
    const oCColor cDefault(0.2f, 0.2f, 0.2f, 1);
    const oCColor cGrey(0.5f, 0.5f, 0.5f, 1);
    // Has no instance, which is enough here because the enabled source is a constant and the
    // aspect belongs to no class.
    const oS3dAccessTarget oTarget;
    struct oSCase
    {
        bool m_bFirst, m_bSecond, m_bEnabled, m_bColourSet;
        oCColor m_cExpected;
    } aCases[] = {
        {true, false, true, true, {0, 0, 1, 1}},   {true, true, true, true, {0, 0, 1, 1}},
        {false, true, true, true, {0, 1, 0, 1}},   {false, false, true, true, {1, 0, 0, 1}},
        {false, false, false, true, cGrey},        {true, false, false, true, {0, 0, 1, 1}},
        {false, true, false, false, cDefault},     {false, false, true, false, cDefault},
        {false, false, false, false, cGrey},
    };
    for (const oSCase& rCase : aCases)
    {
        oAspect.m_oEnabled.m_Constant = rCase.m_bEnabled;
        for (bool& rbSet : oAspect.m_abColourSet)
            rbSet = rCase.m_bColourSet;
        oS3dDrawState oState;
        oState.m_bFirst = rCase.m_bFirst;
        oState.m_bSecond = rCase.m_bSecond;
        oState.m_cDefault = cDefault;
        EXPECT_EQ(oAspect.GetStateColour(oTarget, oState), rCase.m_cExpected)
            << rCase.m_bFirst << rCase.m_bSecond << rCase.m_bEnabled << rCase.m_bColourSet;
    }
}

TEST(oCAdditionalMetaAspects, BezierPointsCarryAPositionAspectEach)
{
    // This is the spline's registered class, so the aspects are already attached and the test just
    // reads them.
    oIMetaClass* pClass = oTMetaClassOf<oCBezierSpline>::Get();
    std::vector<oCPosRotMetaAspect*> vpAspects;
    // The order of the list matters: entry i is matched below with the label "Point i" and with
    // control point i.
    for (oIMetaAspect* pAspect : pClass->GetAspects())
        if (auto* pPosRot = dynamic_cast<oCPosRotMetaAspect*>(pAspect))
            vpAspects.push_back(pPosRot);
    ASSERT_EQ(vpAspects.size(), 4u);
    oCBezierSpline oSpline;
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        const std::string sLabel = "Point " + std::to_string(i);
        EXPECT_STREQ(vpAspects[i]->GetLabelText(), sLabel.c_str());
        EXPECT_STREQ(vpAspects[i]->GetNameText(), "PosRot");
        ASSERT_NE(vpAspects[i]->m_oPosition.m_pProperty, nullptr);
        EXPECT_TRUE(vpAspects[i]->HandlesMember(vpAspects[i]->m_oPosition.m_pProperty->GetId()));
        EXPECT_EQ(vpAspects[i]->m_oHalfExtents.m_Constant, oCVec3(1, 1, 1));

        // Moving the handle moves that control point.
        oS3dAccessTarget oTarget;
        oTarget.m_pInstance = &oSpline;
        oIMove3dAccess* pMove = oFindMove3dAccess(pClass, vpAspects[i]);
        ASSERT_NE(pMove, nullptr);
        const oCVec3 v3Before = oSpline.m_av3Points[i];
        // The step is i + 1 so that point 0 moves too and each point moves by a different amount.
        pMove->Move(oTarget, {0, static_cast<float>(i + 1), 0});
        oAspectTestExpectNear(oSpline.m_av3Points[i], v3Before + oCVec3(0, static_cast<float>(i + 1), 0), sLabel.c_str());
        float fFraction = -1.0f;
        // Read again after the move, since the pick box follows the point.
        const oCVec3 v3Point = oSpline.m_av3Points[i];
        EXPECT_EQ(oFindPick3dAccess(pClass, vpAspects[i])
                      ->PickSegment(oTarget, v3Point - oCVec3(0, 0, 2), v3Point + oCVec3(0, 0, 2), fFraction),
                  0);
        // The segment runs from 2 before the point to 2 after it along z and meets the box of half
        // extent 1 after 1 of its 4 units.
        EXPECT_NEAR(fFraction, 0.25f, 1e-5f);
    }
}
