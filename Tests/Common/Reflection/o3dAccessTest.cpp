/*
 * Checks how objects are picked, moved and drawn in 3D through access interfaces. The geometry
 * tests feed boxes, segments and rectangles to the pick functions and compare an answer code: 0
 * for a hit, 1 for a miss, 2 for nothing to pick. Later tests cover the defaults of the
 * interfaces, the forms that forward to a function or a reflected field, the lookup of an adapter
 * under its aspect, and the identity of the access classes. Most of them start from a target that
 * is empty or points at a local variable.
 */
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/o3dAccessAdapters.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oI3dPaintAccess.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oITrackEditionAccess.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// A pick access over a box the test sets.
class oCPickTestBoxPick : public oIPick3dAccess
{
public:
    // Hands out whatever the test last stored in m_oBox, so one object can serve several cases.
    bool GetPickBox(const oS3dAccessTarget&, oSPickBox& a_rBox) override
    {
        a_rBox = m_oBox;
        return true;
    }
    oSPickBox m_oBox;
};

// Sets only the extents; the transform stays at its default, which tests change afterwards when
// they need another frame.
oSPickBox oPickTestBoxOf(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    oSPickBox oBox;
    oBox.m_b3Box = oCBox3(a_v3Min, a_v3Max);
    return oBox;
}

struct oSPickTestSegmentCase
{
    const char* m_szCase;
    oCVec3 m_v3Min, m_v3Max;
    oCVec3 m_v3Start, m_v3End;
    std::int32_t m_iAnswer;
    // Position of the entry point along the segment, from 0 at the start to 1 at the end.
    float m_fFraction; // checked on a hit
};

// The identity view of a 100 x 100 viewport: clip x, y in [-1, 1] map onto
// [0, 100] (y downwards).
oSPickView oPickTestView100()
{
    // The matrix stays at its default. A corner at clip x lands at pixel 50 + 50 * x, and clip y
    // at 50 - 50 * y.
    oSPickView oView;
    oView.m_fViewportWidth = 100.0f;
    oView.m_fViewportHeight = 100.0f;
    return oView;
}
} // namespace

TEST(o3dAccess, SegmentPickAnswersAsTheSlabTestOfTheBox)
{
    const oCVec3 v0(0, 0, 0);
    // Expected fractions come from the entry point: from x = -3 to 1 the segment is 4 long and
    // meets the face at -1 after 2, giving 0.5. From -3 to 3 it is 2 / 6, one third. A start
    // inside the box gives 0. In the case passing beside the box, x and y are inside for fractions
    // 1/3 to 2/3, but z = 5t leaves the box at 0.2, so the ranges never overlap.
    const oSPickTestSegmentCase aCases[] = {
        {"six zeros: nothing to pick", v0, v0, {-1, 0, 0}, {1, 0, 0}, 2, 0},
        {"inverted x: nothing", {1, -1, -1}, {-1, 1, 1}, {-2, 0, 0}, {2, 0, 0}, 2, 0},
        {"inverted z: nothing", {-1, -1, 1}, {1, 1, -1}, {-2, 0, 0}, {2, 0, 0}, 2, 0},
        {"point box not all zero is a box", {1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {2, 1, 1}, 0, 0.5f},
        {"through the middle", {-1, -1, -1}, {1, 1, 1}, {-3, 0, 0}, {1, 0, 0}, 0, 0.5f},
        {"backwards through it", {-1, -1, -1}, {1, 1, 1}, {3, 0, 0}, {-1, 0, 0}, 0, 0.5f},
        {"inside from start to end", {-1, -1, -1}, {1, 1, 1}, {-0.5f, 0, 0}, {0.5f, 0, 0}, 0, 0.0f},
        {"stops short", {-1, -1, -1}, {1, 1, 1}, {-5, 0, 0}, {-2, 0, 0}, 1, 0},
        {"parallel to y inside the slab", {-1, -1, -1}, {1, 1, 1}, {-3, 0.5f, 0}, {3, 0.5f, 0}, 0, 1.0f / 3.0f},
        {"parallel to y outside the slab", {-1, -1, -1}, {1, 1, 1}, {-3, 1.5f, 0}, {3, 1.5f, 0}, 1, 0},
        {"parallel on the slab's face", {-1, -1, -1}, {1, 1, 1}, {-3, 1, 0}, {3, 1, 0}, 0, 1.0f / 3.0f},
        {"passes beside it", {-1, -1, -1}, {1, 1, 1}, {-3, -3, 0}, {3, 3, 5}, 1, 0},
        {"flat box hit across", {-1, 0, -1}, {1, 0, 1}, {0, -1, 0}, {0, 1, 0}, 0, 0.5f},
        {"zero length inside", {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 0, 0.0f},
    };
    for (const oSPickTestSegmentCase& rCase : aCases)
    {
        // Lies outside the range 0 to 1, so an unchanged -1 proves that a miss or an empty box
        // wrote nothing.
        float fFraction = -1.0f;
        const std::int32_t iAnswer =
            oIPick3dAccess::PickSegmentInBox(oPickTestBoxOf(rCase.m_v3Min, rCase.m_v3Max), rCase.m_v3Start, rCase.m_v3End, fFraction);
        EXPECT_EQ(iAnswer, rCase.m_iAnswer) << rCase.m_szCase;
        // The tolerance absorbs rounding in the division; the untouched value below is compared
        // exactly.
        if (rCase.m_iAnswer == 0)
            EXPECT_NEAR(fFraction, rCase.m_fFraction, 1e-6f) << rCase.m_szCase;
        else
            EXPECT_EQ(fFraction, -1.0f) << rCase.m_szCase << ": nothing written";
    }
}

TEST(o3dAccess, SegmentPickWorksInTheBoxFrameWithScaledAxes)
{
    // Axes scaled by 2 and moved to (10, 0, 0): the local box [-1, 1] covers
    // world x 8 to 12.
    oSPickBox oBox = oPickTestBoxOf({-1, -1, -1}, {1, 1, 1});
    oBox.m_m4Transform.At(0, 0) = 2.0f;
    oBox.m_m4Transform.At(1, 1) = 2.0f;
    oBox.m_m4Transform.At(2, 2) = 2.0f;
    // The translation sits in row 3, after the three axis rows.
    oBox.m_m4Transform.At(3, 0) = 10.0f;
    float fFraction = 0.0f;
    // The segment is 16 long and enters at world x = 8, hence the fraction 0.5.
    EXPECT_EQ(oIPick3dAccess::PickSegmentInBox(oBox, {0, 0, 0}, {16, 0, 0}, fFraction), 0);
    EXPECT_NEAR(fFraction, 0.5f, 1e-6f);
    // Ends at x = 6, short of the box's near face at 8, so this is a miss and not an empty box.
    EXPECT_EQ(oIPick3dAccess::PickSegmentInBox(oBox, {0, 0, 0}, {6, 0, 0}, fFraction), 1);
}

// A degenerate frame used to divide by a zero axis length and test with
// non-finite local coordinates.
TEST(o3dAccess, ZeroBoxAxisIsNothingToPick)
{
    oSPickBox oBox = oPickTestBoxOf({-1, -1, -1}, {1, 1, 1});
    // Row 1 is the box's y axis, cleared in all three components. The extents are still valid and
    // the segment runs through the origin, so the answer 2 can come only from the frame.
    oBox.m_m4Transform.At(1, 0) = 0.0f;
    oBox.m_m4Transform.At(1, 1) = 0.0f;
    oBox.m_m4Transform.At(1, 2) = 0.0f;
    float fFraction = -1.0f;
    EXPECT_EQ(oIPick3dAccess::PickSegmentInBox(oBox, {-3, 0, 0}, {3, 0, 0}, fFraction), 2);
    EXPECT_EQ(fFraction, -1.0f);
}

TEST(o3dAccess, RectPickCountsCornersStrictlyInside)
{
    oCPickTestBoxPick oPick;
    const oS3dAccessTarget oTarget;
    const oSPickView oView = oPickTestView100();
    // The box [-0.2, 0.2]^3 projects onto pixels 40 to 60.
    oPick.m_oBox = oPickTestBoxOf({-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f});
    // A rectangle is x, y, width and height: {50, 30, 40, 40} covers x from 50 to 90. Of the
    // projected corners at x = 40 and 60 only those at 60 are inside, so the whole test misses
    // while the any test hits. {55, 55, 10, 10} catches just the corner at (60, 60).
    struct oSCase
    {
        const char* m_szCase;
        oSPickRect m_oRect;
        bool m_bWhole;
        std::int32_t m_iAnswer;
    } aCases[] = {
        {"around it, whole", {30, 30, 40, 40}, true, 0},
        {"straddling the edge, whole", {50, 30, 40, 40}, true, 1},
        {"straddling the edge, any", {50, 30, 40, 40}, false, 0},
        {"one corner inside, any", {55, 55, 10, 10}, false, 0},
        {"corners on the border are outside", {40, 40, 20, 20}, false, 1},
        {"beside it", {0, 0, 20, 20}, false, 1},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oPick.PickRect(oTarget, rCase.m_oRect, oView, rCase.m_bWhole), rCase.m_iAnswer) << rCase.m_szCase;

    // A default box, and below it one inverted in x, answer 2 even for a rectangle over the full
    // viewport. That keeps having no box distinct from a box that was missed.
    oPick.m_oBox = oSPickBox();
    EXPECT_EQ(oPick.PickRect(oTarget, {0, 0, 100, 100}, oView, false), 2);
    oPick.m_oBox = oPickTestBoxOf({1, 0, 0}, {0, 1, 1});
    EXPECT_EQ(oPick.PickRect(oTarget, {0, 0, 100, 100}, oView, false), 2);
}

// Dividing by w of a corner behind the eye mirrored it into the view: the
// corner then counted as inside.
TEST(o3dAccess, RectPickCornerBehindTheEyeIsOutside)
{
    // w = -z: the box at z in [1, 2] lies behind the eye, and its corners
    // divided by w would land at pixel 50 - 50 x / z, inside the rectangle.
    oSPickView oView = oPickTestView100();
    // Vectors multiply from the left, so this entry feeds -z into w, and clearing the next one
    // removes the constant 1. At z = 1 this gives w = -1: a corner at x = 0.1 divided by it would
    // land at pixel 45.
    oView.m_m4ViewProjection.At(2, 3) = -1.0f;
    oView.m_m4ViewProjection.At(3, 3) = 0.0f;
    const oSPickBox oBehind = oPickTestBoxOf({-0.1f, -0.1f, 1.0f}, {0.1f, 0.1f, 2.0f});
    // Both modes must miss: no corner counts as inside, so even the looser any test finds none.
    EXPECT_EQ(oIPick3dAccess::PickRectInBox(oBehind, {0, 0, 100, 100}, oView, false), 1);
    EXPECT_EQ(oIPick3dAccess::PickRectInBox(oBehind, {0, 0, 100, 100}, oView, true), 1);
    // The same box in front of the eye is inside.
    const oSPickBox oFront = oPickTestBoxOf({-0.1f, -0.1f, -2.0f}, {0.1f, 0.1f, -1.0f});
    // Here w runs from 1 to 2, and the corners stay within pixels 45 to 55, so the stricter whole
    // test passes.
    EXPECT_EQ(oIPick3dAccess::PickRectInBox(oFront, {0, 0, 100, 100}, oView, true), 0);
}

TEST(o3dAccess, DefaultsOfTheInterfaces)
{
    oCPickTestBoxPick oPick;
    const oS3dAccessTarget oTarget;
    EXPECT_TRUE(oPick.IsPickable(oTarget));
    EXPECT_FALSE(oPick.IsPickPriority());

    oCFuncMove3dAccess oMove;
    const oSAxisMask oAxes = oMove.GetAllowedAxes(oTarget);
    EXPECT_TRUE(oAxes.m_bX && oAxes.m_bY && oAxes.m_bZ);
    oMove.Move(oTarget, {1, 2, 3}); // null function: nothing happens

    // Supplies Rotate alone, so the two queries below reach the interface's own defaults.
    struct oCRotate : oIRotate3dAccess
    {
        void Rotate(const oS3dAccessTarget&, void*, const oCVec3&, float) override {}
    } oRotate;
    // Starts from a value other than the identity, so the check shows that the default really
    // overwrites it.
    oCQuaternion qRotation(1, 2, 3, 4);
    oRotate.GetRotation(oTarget, qRotation);
    EXPECT_EQ(qRotation, oCQuaternion(0, 0, 0, 1));
    oCVec3 v3First, v3Second;
    oRotate.GetRotationAxes(oTarget, v3First, v3Second);
    EXPECT_EQ(v3First, oCVec3(1, 0, 0));
    EXPECT_EQ(v3Second, oCVec3(0, 1, 0));

    // Empty on purpose: the paint interface can be instantiated without overriding anything.
    struct oCPaint : oI3dPaintAccess
    {
    } oPaint;
    std::uint32_t uStatus = 0;
    oPaint.GetPaintStatus(oTarget, uStatus);
    EXPECT_EQ(uStatus, 2u);
    // Cleared again so that the erase check cannot pass on the value left by the paint query.
    uStatus = 0;
    oPaint.GetEraseStatus(oTarget, uStatus);
    EXPECT_EQ(uStatus, 2u);
    EXPECT_FALSE(oPaint.IsPainting(oTarget));
    EXPECT_EQ(oPaint.GetBrushRange(oTarget).m_uFirst, 0u);
    EXPECT_EQ(oPaint.GetBrushRange(oTarget).m_uSecond, 0u);
}

TEST(o3dAccess, FunctionAccessesCallTheirFunction)
{
    // Static because the lambdas below have no captures and can still name variables of static
    // storage.
    static oCVec3 s_v3Moved;
    static void* s_pInstance = nullptr;
    // Only its address matters: it marks the target so the callback can be seen to receive the
    // same instance.
    int iValue = 0;
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &iValue;

    oCFuncPick3dAccess oPick;
    float fFraction = 0.0f;
    // With no function set there is no box, so the answer is 2 rather than a miss.
    EXPECT_EQ(oPick.PickSegment(oTarget, {-1, 0, 0}, {1, 0, 0}, fFraction), 2) << "no function, no box";
    oPick.m_pfnGetPickBox = [](const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) {
        s_pInstance = a_rTarget.m_pInstance;
        a_rBox.m_b3Box = oCBox3({-1, -1, -1}, {1, 1, 1});
        // Reports that a box was supplied; the base's segment test then works on it.
        return true;
    };
    EXPECT_EQ(oPick.PickSegment(oTarget, {-3, 0, 0}, {1, 0, 0}, fFraction), 0);
    EXPECT_EQ(s_pInstance, &iValue);

    oCFuncMove3dAccess oMove;
    oMove.m_pfnMove = [](const oS3dAccessTarget&, const oCVec3& a_v3Delta) { s_v3Moved = a_v3Delta; };
    oMove.Move(oTarget, {1, 2, 3});
    // The delta arrives unchanged, since this access only forwards it.
    EXPECT_EQ(s_v3Moved, oCVec3(1, 2, 3));

    // Gives the drawing functions empty bodies, because the test looks at the return value and not
    // at any output.
    struct oCNullDrawer : oIDebugDrawer
    {
        void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
        void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
        void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    } oDrawer;
    oCFuncDraw3dAccess oDraw;
    EXPECT_EQ(oDraw.Draw(oTarget, oDrawer, oS3dDrawState()), 0) << "no function";
    // The result depends on m_bFirst, so 7 shows both that the state reached the function and that
    // its return value came back.
    oDraw.m_pfnDraw = [](const oS3dAccessTarget&, oIDebugDrawer&, const oS3dDrawState& a_rState) {
        return a_rState.m_bFirst ? 7 : 3;
    };
    oS3dDrawState oState;
    oState.m_bFirst = true;
    EXPECT_EQ(oDraw.Draw(oTarget, oDrawer, oState), 7);
}

TEST(o3dAccess, FieldMoveAddsTheDeltaThroughTheFieldsConstraints)
{
    // The offsets registered below follow this layout: the position at 0 and the float directly
    // after it at sizeof(oCVec3). Reordering the fields would make the attributes address the
    // wrong memory.
    struct oSValue
    {
        oCVec3 m_v3Position;
        float m_fOther = 0.0f;
    };
    oCMetaClass oClass;
    auto* pField = oMetaNew<oCTMetaAttribute<oCVec3>>();
    oAddAttributeAt(&oClass, pField, 700, "m_v3Position", 0);
    // The value type is what lets the move tell a vector field from the float registered next.
    pField->SetValueType(oGetValueMetaType<oCVec3>());
    auto* pOther = oMetaNew<oCTMetaAttribute<float>>();
    oAddAttributeAt(&oClass, pOther, 701, "m_fOther", sizeof(oCVec3));
    pOther->SetValueType(oGetValueMetaType<float>());

    // Returns a pointer the test can swap, so one object covers a missing field, a vector field
    // and a field of another type.
    struct oCMove : oCFieldMove3dAccess
    {
        oIMetaField* GetField() override { return m_pField; }
        oIMetaField* m_pField = nullptr;
    } oMove;
    oSValue oValue;
    oValue.m_v3Position = oCVec3(1, 2, 3);
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oValue;

    oMove.Move(oTarget, {1, 1, 1}); // no field: nothing
    EXPECT_EQ(oValue.m_v3Position, oCVec3(1, 2, 3));
    oMove.m_pField = pField;
    oMove.Move(oTarget, {0.5f, -2, 10});
    // Added per component to the old (1, 2, 3): 1 + 0.5, 2 - 2 and 3 + 10.
    EXPECT_EQ(oValue.m_v3Position, oCVec3(1.5f, 0, 13));
    // A field of another type moves nothing (it is not read as a vector).
    oMove.m_pField = pOther;
    // No component of the delta is zero, so a write to either field would show in the checks
    // below.
    oMove.Move(oTarget, {1, 1, 1});
    EXPECT_EQ(oValue.m_fOther, 0.0f);
    EXPECT_EQ(oValue.m_v3Position, oCVec3(1.5f, 0, 13));
}

TEST(o3dAccess, NoPickAdapterIsFoundUnderItsAspectAndPicksNothing)
{
    // Two aspects on one class let the test show that the lookup depends on the aspect and not
    // just on the class.
    oCMetaClass oClass;
    oCBasicMetaAspect* pAspect = oCBasicMetaAspect::Create();
    oClass.AddAspect(pAspect, 0, "Gizmo");
    oCBasicMetaAspect* pOther = oCBasicMetaAspect::Create();
    oClass.AddAspect(pOther, 0, "Other");
    EXPECT_EQ(oFindPick3dAccess(&oClass, pAspect), nullptr) << "no pick adapter yet";

    // Binds the adapter to the first aspect only; the lookup under it now succeeds where it
    // returned null before.
    oClass.AddAdapter(oMetaNew<oCNoPick3dAdapter>(), pAspect, 0, "NoPick");
    oIPick3dAccess* pPick = oFindPick3dAccess(&oClass, pAspect);
    // Stops the test on null, since the pointer is dereferenced further down.
    ASSERT_NE(pPick, nullptr);
    EXPECT_EQ(oFindPick3dAccess(&oClass, pOther), nullptr) << "only under its own aspect";
    // A pick adapter does not answer for another kind of access, even under the same aspect.
    EXPECT_EQ(oFindMove3dAccess(&oClass, pAspect), nullptr);

    const oS3dAccessTarget oTarget;
    float fFraction = -1.0f;
    EXPECT_EQ(pPick->PickSegment(oTarget, {-1, 0, 0}, {1, 0, 0}, fFraction), 2);
    EXPECT_EQ(pPick->PickRect(oTarget, {0, 0, 100, 100}, oPickTestView100(), false), 2);
    // Pickable is still true: the adapter prevents picking by answering 2, not by refusing the
    // target.
    EXPECT_TRUE(pPick->IsPickable(oTarget));
    EXPECT_FALSE(pPick->IsPickPriority());
    oSPickBox oBox;
    pPick->GetPickBox(oTarget, oBox);
    // Minimum at the largest float and maximum at its negative: inverted on all axes, which marks
    // the box as empty.
    EXPECT_EQ(oBox.m_b3Box.m_v3Min, oCVec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    EXPECT_EQ(oBox.m_b3Box.m_v3Max, oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f));
    // The empty box the default tests are given answers nothing to pick too.
    EXPECT_EQ(oIPick3dAccess::PickSegmentInBox(oBox, {-1, 0, 0}, {1, 0, 0}, fFraction), 2);
}

TEST(o3dAccess, AccessClassesHaveTheirIdentityAndCannotBeCreated)
{
    // Each row pairs a class with its expected name, id, base and label. Changing any of these in
    // an access class means changing its row too.
    struct oSRow
    {
        oIMetaClass* m_pClass;
        const char* m_szName;
        std::uint32_t m_uId;
        oIMetaClass* m_pBase;
        const char* m_szLabel;
    } aRows[] = {
        {oIPick3dAccess::GetStaticMetaClass(), "oIPick3dAccess", 0x001F70A2, oIAccess::GetStaticMetaClass(), ""},
        {oCFuncPick3dAccess::GetStaticMetaClass(), "oCFuncPick3dAccess", 0x001F70A3, oIPick3dAccess::GetStaticMetaClass(), ""},
        {oIDraw3dAccess::GetStaticMetaClass(), "oIDraw3dAccess", 0x002054ED, oIAccess::GetStaticMetaClass(), ""},
        {oCFuncDraw3dAccess::GetStaticMetaClass(), "oCFuncDraw3dAccess", 0x002054EE, oIDraw3dAccess::GetStaticMetaClass(), ""},
        {oITransform3dAccess::GetStaticMetaClass(), "oITransform3dAccess", 0x01D2AF75, oIAccess::GetStaticMetaClass(), ""},
        {oIMove3dAccess::GetStaticMetaClass(), "oIMove3dAccess", 0x001C5256, oITransform3dAccess::GetStaticMetaClass(), "Move"},
        {oIRotate3dAccess::GetStaticMetaClass(), "oIRotate3dAccess", 0x001C5254, oITransform3dAccess::GetStaticMetaClass(), "Rotate"},
        {oIScale3dAccess::GetStaticMetaClass(), "oIScale3dAccess", 0x001C5255, oITransform3dAccess::GetStaticMetaClass(), "Scale"},
        {oCFuncMove3dAccess::GetStaticMetaClass(), "oCFuncMove3dAccess", 0x003BFE61, oIMove3dAccess::GetStaticMetaClass(), ""},
        {oCFieldMove3dAccess::GetStaticMetaClass(), "oCFieldMove3dAccess", 0x029A9AA0, oIMove3dAccess::GetStaticMetaClass(), ""},
        {oI3dPaintAccess::GetStaticMetaClass(), "oI3dPaintAccess", 0x10723296, oIAccess::GetStaticMetaClass(), ""},
        {oITrackEditionAccess::GetStaticMetaClass(), "oITrackEditionAccess", 0x06BC0A2E, oIAccess::GetStaticMetaClass(), ""},
    };
    for (const oSRow& rRow : aRows)
    {
        // An assertion rather than an expectation, because the lines after it dereference the
        // pointer.
        ASSERT_NE(rRow.m_pClass, nullptr) << rRow.m_szName;
        EXPECT_STREQ(rRow.m_pClass->GetNameText(), rRow.m_szName);
        EXPECT_EQ(rRow.m_pClass->GetId(), rRow.m_uId) << rRow.m_szName;
        // Compares pointers, so the base must be the very meta class object its own class returns.
        EXPECT_EQ(rRow.m_pClass->GetBase(), rRow.m_pBase) << rRow.m_szName;
        EXPECT_STREQ(rRow.m_pClass->GetLabel().c_str(), rRow.m_szLabel) << rRow.m_szName;
    }
    // The pick interface and its function form are kind classes: nothing is
    // built through them.
    EXPECT_NE(dynamic_cast<oCKindMetaClass*>(oIPick3dAccess::GetStaticMetaClass()), nullptr);
    // A kind meta class is not an oCMetaClass, so this cast has to give null.
    EXPECT_EQ(dynamic_cast<oCMetaClass*>(oIPick3dAccess::GetStaticMetaClass()), nullptr);
    EXPECT_EQ(dynamic_cast<oCMetaClass*>(oCFuncPick3dAccess::GetStaticMetaClass()), nullptr);
    // The move classes are checked by flag instead of by the type of their meta class.
    EXPECT_TRUE(oIMove3dAccess::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Abstract));
    EXPECT_TRUE(oCFieldMove3dAccess::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Abstract));

    // An instance answers its own class.
    oCFuncMove3dAccess oMove;
    // Asked through the base interface, so the answers must come from virtual dispatch and not
    // from the static type.
    const oIAccess& rAccess = oMove;
    EXPECT_EQ(rAccess.GetMetaClass(), oCFuncMove3dAccess::GetStaticMetaClass());
    EXPECT_EQ(rAccess.GetClassId(), 0x003BFE61u);
}
