// The dynamic matrix object: its current transform beside the stored one.

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Periphery/oCDynMatrixGo.h"
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oDynMatrixGoTest
{
// Reaches the stored matrix, as a placed file's scaled rows would.
class oCScaledDynMatrixGo : public oCDynMatrixGo
{
public:
    // Writes the stored matrix directly, past SetPosition and SetRotation, so the current
    // transform does not follow this change.
    void ScaleStoredRowForTest(int a_iRow, float a_fScale) { m_m4Matrix.SetRow(a_iRow, m_m4Matrix.GetRow(a_iRow) * a_fScale); }
};

// Compares each component with an absolute tolerance, because rows built from a quaternion carry
// rounding errors.
bool SameRow(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return std::fabs(a_v3A.m_fX - a_v3B.m_fX) < 1e-5f && std::fabs(a_v3A.m_fY - a_v3B.m_fY) < 1e-5f &&
           std::fabs(a_v3A.m_fZ - a_v3B.m_fZ) < 1e-5f;
}

// A quarter turn about y: x maps to -z.
const oCQuaternion s_qQuarter(0.0f, 0.70710678f, 0.0f, 0.70710678f);

TEST(oCDynMatrixGo, RotationReplacesScaledRowsAndKeepsTheTranslation)
{
    oCScaledDynMatrixGo oObject;
    oObject.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oObject.ScaleStoredRowForTest(0, 3.0f);
    // Confirms that the scale really is in place; otherwise the check after SetRotation would
    // prove nothing.
    ASSERT_TRUE(SameRow(oObject.GetMatrix().GetRow(0), oCVec3(3.0f, 0.0f, 0.0f)));
    // Rebuilds the three rotation rows at unit length: row 0 goes from (3, 0, 0) to (0, 0, -1),
    // and the factor 3 is lost. Row 3, the translation, stays.
    oObject.SetRotation(s_qQuarter);
    EXPECT_TRUE(SameRow(oObject.GetMatrix().GetRow(0), oCVec3(0.0f, 0.0f, -1.0f)));
    EXPECT_TRUE(SameRow(oObject.GetMatrix().GetRow(3), oCVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(oObject.GetRotation(), s_qQuarter);
    // The stored transform is copied into the current one.
    EXPECT_EQ(oObject.GetWorldRotation(), s_qQuarter);
    EXPECT_TRUE(SameRow(oObject.GetCurrentMatrix().GetRow(0), oCVec3(0.0f, 0.0f, -1.0f)));
    EXPECT_TRUE(SameRow(oObject.GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f)));
}

TEST(oCDynMatrixGo, WorldChangesStayOffTheStoredTransformAndStopResetsThem)
{
    oCDynMatrixGo oObject;
    oObject.SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    oObject.GameRegister();
    oObject.GameStart();
    // From here on only the current transform changes. The stored one keeps x = 1 and no rotation,
    // which is what the stop goes back to.
    oObject.SetWorldRotation(s_qQuarter);
    oObject.SetWorldPosition(oCVec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(oObject.GetWorldRotation(), s_qQuarter);
    EXPECT_TRUE(SameRow(oObject.GetCurrentMatrix().GetRow(0), oCVec3(0.0f, 0.0f, -1.0f)));
    EXPECT_TRUE(SameRow(oObject.GetWorldPosition(), oCVec3(5.0f, 0.0f, 0.0f)));
    // The plain getters answer the stored transform and the World getters the current one, so the
    // two now disagree.
    EXPECT_EQ(oObject.GetRotation(), oCQuaternion());
    EXPECT_TRUE(SameRow(oObject.GetMatrix().GetRow(0), oCVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(SameRow(oObject.GetPosition(), oCVec3(1.0f, 0.0f, 0.0f)));
    // Stopping copies the stored transform over the current one: x goes from 5 back to 1 and the
    // quarter turn is gone.
    oObject.GameStop();
    EXPECT_EQ(oObject.GetWorldRotation(), oCQuaternion());
    EXPECT_TRUE(SameRow(oObject.GetWorldPosition(), oCVec3(1.0f, 0.0f, 0.0f)));
    // Balances GameRegister before the object goes out of scope.
    oObject.GameUnregister();
}

// A read copies nothing: the current transform is the identity until the
// object registers.
TEST(oCDynMatrixGo, AReadObjectAnswersTheIdentityUntilItRegisters)
{
    oCDynMatrixGo oSource;
    oSource.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    oSource.SetRotation(s_qQuarter);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    oCDynMatrixGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    // The stored transform is there as soon as the load returns.
    EXPECT_TRUE(SameRow(oRead.GetPosition(), oCVec3(4.0f, 5.0f, 6.0f)));
    EXPECT_EQ(oRead.GetRotation(), s_qQuarter);
    // Between load and registration the world getters still answer the origin, not (4, 5, 6). Code
    // that needs the placed position in that gap has to ask GetPosition.
    EXPECT_TRUE(SameRow(oRead.GetWorldPosition(), oCVec3(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(oRead.GetWorldRotation(), oCQuaternion());
    // Registration is the step that brings the loaded transform into the current one.
    oRead.GameRegister();
    EXPECT_TRUE(SameRow(oRead.GetWorldPosition(), oCVec3(4.0f, 5.0f, 6.0f)));
    EXPECT_EQ(oRead.GetWorldRotation(), s_qQuarter);
    oRead.GameUnregister();
}
} // namespace oDynMatrixGoTest

namespace oDynMatrixGoTest
{
// The dynamic position-rotation object: moved by play, back at its placed
// transform once it stops; placed again, moved at once in both.
TEST(oCDynPosRotGo, PlayMovesOnlyTheCurrentTransformUntilTheObjectStops)
{
    oCDynPosRotGo oObject;
    oObject.SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    oObject.GameRegister();
    oObject.GameStart();
    // Moves the current position to x = 7 while the stored one stays at 1, so the stop below has
    // something to undo.
    oObject.SetWorldPosition(oCVec3(7.0f, 0.0f, 0.0f));
    oObject.SetWorldRotation(s_qQuarter);
    EXPECT_TRUE(SameRow(oObject.GetWorldPosition(), oCVec3(7.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(SameRow(oObject.GetPosition(), oCVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(oObject.GetRotation(), oCQuaternion());
    oObject.GameStop();
    EXPECT_TRUE(SameRow(oObject.GetWorldPosition(), oCVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(oObject.GetWorldRotation(), oCQuaternion());
    // Placing the object while it is stopped, though still registered, updates both transforms at
    // once. No new start is needed for the world position to become x = 2.
    oObject.SetPosition(oCVec3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(SameRow(oObject.GetWorldPosition(), oCVec3(2.0f, 0.0f, 0.0f)));
    oObject.GameUnregister();
}
} // namespace oDynMatrixGoTest
