// The placed game objects: what each kind's transform setters change, the
// extent object's volume (stored form, bounds, scaling, drawing) and the
// dummy's older stored versions, renames and bounds.

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Periphery/oCDynMatrixGo.h"
#include "Engine/World/GameObjects/Periphery/oCExtentGo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oPlacedGoTest
{
const oCQuaternion s_qQuarterY(0.0f, 0.70710677f, 0.0f, 0.70710677f);

void ExpectNear(const oCVec3& a_rGot, const oCVec3& a_rWanted)
{
    EXPECT_NEAR(a_rGot.m_fX, a_rWanted.m_fX, 1e-5f);
    EXPECT_NEAR(a_rGot.m_fY, a_rWanted.m_fY, 1e-5f);
    EXPECT_NEAR(a_rGot.m_fZ, a_rWanted.m_fZ, 1e-5f);
}

bool SameRotation(const oCQuaternion& a_rA, const oCQuaternion& a_rB)
{
    return std::fabs(a_rA.m_fX - a_rB.m_fX) < 1e-6f && std::fabs(a_rA.m_fY - a_rB.m_fY) < 1e-6f &&
           std::fabs(a_rA.m_fZ - a_rB.m_fZ) < 1e-6f && std::fabs(a_rA.m_fW - a_rB.m_fW) < 1e-6f;
}

// Static kinds keep their world transform on the stored one and ignore the
// world setters; dynamic kinds move only their current transform.
TEST(oPlacedGo, WorldSettersMoveOnlyDynamicKinds)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<oCGameObject*()> m_fnMake;
        bool m_bDynamic;
    };
    const oSCase aCases[] = {
        {"position-rotation", [] { return new oCPosRotGo; }, false},
        {"matrix", [] { return new oCMatrixGo; }, false},
        {"extent", [] { return new oCExtentGo; }, false},
        {"dynamic position-rotation", [] { return new oCDynPosRotGo; }, true},
        {"dynamic matrix", [] { return new oCDynMatrixGo; }, true},
        {"dummy", [] { return new oCDummyGo; }, true},
    };
    const oCVec3 v3Placed(1.0f, 2.0f, 3.0f), v3Moved(-4.0f, 5.0f, 6.0f);
    const oCQuaternion qMoved(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::unique_ptr<oCGameObject> pObject(rCase.m_fnMake());
        pObject->SetPosition(v3Placed);
        pObject->SetRotation(s_qQuarterY);
        ExpectNear(pObject->GetWorldPosition(), v3Placed);
        EXPECT_TRUE(SameRotation(pObject->GetWorldRotation(), s_qQuarterY));

        pObject->SetWorldPosition(v3Moved);
        pObject->SetWorldRotation(qMoved);
        ExpectNear(pObject->GetPosition(), v3Placed);
        EXPECT_TRUE(SameRotation(pObject->GetRotation(), s_qQuarterY));
        ExpectNear(pObject->GetWorldPosition(), rCase.m_bDynamic ? v3Moved : v3Placed);
        EXPECT_TRUE(SameRotation(pObject->GetWorldRotation(), rCase.m_bDynamic ? qMoved : s_qQuarterY));
        // A stop brings a moved dynamic object back to its placed transform.
        pObject->GameStop();
        ExpectNear(pObject->GetWorldPosition(), v3Placed);
        EXPECT_TRUE(SameRotation(pObject->GetWorldRotation(), s_qQuarterY));
    }
}

// --- Extent ---------------------------------------------------------------------------------

// Records the shapes drawn.
class oCShapeRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { m_vsShapes.push_back("line"); }
    void DrawLineStrip(const oCVec3*, uint32_t a_uCount, const oCColor&, float) override
    {
        m_vsShapes.push_back("strip" + std::to_string(a_uCount));
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { m_vsShapes.push_back("sphere"); }
    void DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHalfHeight,
                            const oCColor& a_cColor) override
    {
        m_vsShapes.push_back("cylinder");
        m_m4Frame = a_m4Frame;
        m_fRadius = a_fRadius;
        m_fHalfHeight = a_fHalfHeight;
        m_cColor = a_cColor;
    }
    void DrawCircleAbout(const oCVec3&, float a_fRadius, const oCVec3&, const oCColor&) override
    {
        m_vsShapes.push_back("circle");
        m_fRadius = a_fRadius;
    }

    std::vector<std::string> m_vsShapes;
    oCMatrix4 m_m4Frame;
    float m_fRadius = 0.0f;
    float m_fHalfHeight = 0.0f;
    oCColor m_cColor;
};

TEST(oCExtentGo, StoresItsVolumeAfterTheMatrix)
{
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCExtentGo oSource;
        oSource.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
        oSource.SetRotation(s_qQuarterY);
        oSource.m_oExtent.SetCylinder(0.5f, 2.0f);
        oSource.m_oExtent.m_fSphereRadius = 7.0f; // another kind's size: not stored
        oCExtentGo oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSource, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        }
        EXPECT_EQ(oRead.m_oExtent.m_uKind, std::uint32_t(oCExtentUnion::Cylinder));
        EXPECT_EQ(oRead.m_oExtent.m_fCylinderRadius, 0.5f);
        EXPECT_EQ(oRead.m_oExtent.m_fCylinderHalfHeight, 2.0f);
        EXPECT_EQ(oRead.m_oExtent.m_fSphereRadius, 0.0f);
        ExpectNear(oRead.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(SameRotation(oRead.GetRotation(), s_qQuarterY));
    }
}

// The bounds are the volume's box carried by the matrix, its scale included.
TEST(oCExtentGo, BoundsFollowTheMatrixAndTheVolume)
{
    oCExtentGo oExtent;
    oExtent.m_oExtent.SetBox(oCVec3(1.0f, 2.0f, 3.0f));
    oExtent.SetRotation(s_qQuarterY); // X goes to -Z, Z to X
    oExtent.SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
    oCBox3 oBounds;
    oExtent.GetBounds(oBounds);
    ExpectNear(oBounds.m_v3Min, oCVec3(7.0f, -2.0f, -1.0f));
    ExpectNear(oBounds.m_v3Max, oCVec3(13.0f, 2.0f, 1.0f));

    // Rows with scale: the Y axis doubled.
    oCExtentGo oScaled;
    oScaled.m_oExtent.SetSphere(1.0f);
    oCMatrix4& rMatrix = const_cast<oCMatrix4&>(oScaled.GetMatrix());
    rMatrix.SetRow(1, oCVec3(0.0f, 2.0f, 0.0f));
    oScaled.GetBounds(oBounds);
    ExpectNear(oBounds.m_v3Min, oCVec3(-1.0f, -2.0f, -1.0f));
    ExpectNear(oBounds.m_v3Max, oCVec3(1.0f, 2.0f, 1.0f));
}

TEST(oCExtentGo, ScaleExtentScalesTheCurrentKindOnly)
{
    oCExtentGo oExtent;
    oExtent.m_oExtent.SetCylinder(1.0f, 1.0f);
    oExtent.m_oExtent.m_v3Extent.Set(1.0f, 1.0f, 1.0f);
    oExtent.ScaleExtent(oCVec3(2.0f, 1.0f, 3.0f));
    EXPECT_FLOAT_EQ(oExtent.m_oExtent.m_fCylinderRadius, 3.0f);
    EXPECT_FLOAT_EQ(oExtent.m_oExtent.m_fCylinderHalfHeight, 1.0f);
    ExpectNear(oExtent.m_oExtent.m_v3Extent, oCVec3(1.0f, 1.0f, 1.0f));
}

// The volume is drawn in the matrix with the request's colour: solid when
// the request asks for bounds or selection, its outline otherwise.
TEST(oCExtentGo, DrawsItsVolumeInItsMatrix)
{
    oCExtentGo oExtent;
    oExtent.m_oExtent.SetCylinder(0.5f, 2.0f);
    oExtent.SetPosition(oCVec3(3.0f, 0.0f, 0.0f));
    oSDebugDrawContext oOptions;
    oOptions.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    {
        oCShapeRecorder oDrawer;
        oExtent.DebugDraw(oDrawer, oOptions);
        ASSERT_EQ(oDrawer.m_vsShapes, std::vector<std::string>{"circle"});
        EXPECT_EQ(oDrawer.m_fRadius, 0.5f);
    }
    for (int iFlag = 0; iFlag < 2; ++iFlag)
    {
        SCOPED_TRACE(iFlag);
        oSDebugDrawContext oHighlighted = oOptions;
        (iFlag == 0 ? oHighlighted.m_u8DrawBounds : oHighlighted.m_u8Selected) = 1;
        oCShapeRecorder oDrawer;
        oExtent.DebugDraw(oDrawer, oHighlighted);
        ASSERT_EQ(oDrawer.m_vsShapes, std::vector<std::string>{"cylinder"});
        ExpectNear(oDrawer.m_m4Frame.GetRow(3), oCVec3(3.0f, 0.0f, 0.0f));
        EXPECT_EQ(oDrawer.m_fHalfHeight, 2.0f);
        EXPECT_EQ(oDrawer.m_cColor.m_fB, 0.75f);
    }
}

// --- Dummy ------------------------------------------------------------------------------------

// A dummy's text file at another minor version, with the given lines put
// after its stored fields.
std::string DummyTextAt(const oCDummyGo& a_rDummy, char a_cMinor, const std::string& a_sLegacyLines)
{
    oCString sText;
    EXPECT_TRUE(SaveToText(const_cast<oCDummyGo*>(&a_rDummy), sText));
    std::string sFile(sText.GetText());
    const std::string sClass = "oCDummyGo[104859708](1.5)";
    const std::size_t uClass = sFile.find(sClass);
    EXPECT_NE(uClass, std::string::npos) << sFile;
    if (uClass == std::string::npos)
        return sFile;
    sFile[uClass + sClass.size() - 2] = a_cMinor;
    // The rotation's w is the dummy's last stored value.
    const std::size_t uLast = sFile.rfind("\nf|");
    const std::size_t uEnd = sFile.find('\n', uLast + 1);
    sFile.insert(uEnd == std::string::npos ? sFile.size() : uEnd + 1, a_sLegacyLines);
    return sFile;
}

TEST(oCDummyGo, ReadsAndDropsTheFieldsOfMinorVersionsOneToThree)
{
    const std::string sResource = "s|(null)=Meshes\ns|(null)=dummy.msh\n";
    const std::string sFourFloats = "f|(null)=1\nf|(null)=2\nf|(null)=3\nf|(null)=4\n";
    struct oSCase
    {
        char m_cMinor;
        std::string m_sLegacy;
        bool m_bReads;
    };
    const oSCase aCases[] = {
        {'0', "", true},
        {'1', sResource + sFourFloats, true},
        {'2', sResource + sFourFloats + "f|(null)=5\n", true},
        {'3', sResource + sFourFloats + "f|(null)=5\nb|(null)=1\n", true},
        {'4', "", true},
        {'5', "", true},
        // A version-1 file cut before its fourth float.
        {'1', sResource + "f|(null)=1\nf|(null)=2\nf|(null)=3\n", false},
        // A version-3 file without its bool.
        {'3', sResource + sFourFloats + "f|(null)=5\n", false},
    };
    oCDummyGo oSource;
    oSource.SetName(oCString("Marker"));
    oSource.SetPosition(oCVec3(1.0f, -2.0f, 0.5f));
    oSource.SetRotation(s_qQuarterY);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string("minor ") + rCase.m_cMinor + " " + rCase.m_sLegacy);
        const std::string sFile = DummyTextAt(oSource, rCase.m_cMinor, rCase.m_sLegacy);
        oCDummyGo oRead;
        ASSERT_EQ(LoadFromText(oCString(sFile.c_str()), &oRead), rCase.m_bReads) << sFile;
        if (!rCase.m_bReads)
            continue;
        EXPECT_EQ(std::string(oRead.GetName().GetText()), "Marker");
        ExpectNear(oRead.GetPosition(), oCVec3(1.0f, -2.0f, 0.5f));
        // The current transform is reset from the stored one by the read.
        ExpectNear(oRead.GetWorldPosition(), oCVec3(1.0f, -2.0f, 0.5f));
        EXPECT_TRUE(SameRotation(oRead.GetWorldRotation(), s_qQuarterY));
    }
}

// Writing adds nothing after the dynamic base's fields.
TEST(oCDummyGo, WritesOnlyTheDynamicBasesFields)
{
    oCDummyGo oDummy;
    oCDynPosRotGo oPlain;
    oCTVector<uint8_t> vDummy, vPlain;
    ASSERT_TRUE(SaveToBinaryBuffer(&oDummy, vDummy));
    ASSERT_TRUE(SaveToBinaryBuffer(&oPlain, vPlain));
    // The dummy's file has one class more in its table ("oCDummyGo", its id,
    // version, parent: 9 + 4 + 4 + 4 + 4 + 4 bytes) and the same data.
    EXPECT_EQ(vDummy.Count(), vPlain.Count() + 29u);
}

// Older files: the dummy stored before the dynamic base existed (its class
// names "oCPosRotGo" as its parent), and the base's old name "oCPosRotGO".
TEST(oCDummyGo, ReadsTheOlderClassChains)
{
    oCDummyGo oSource;
    oSource.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    const std::string sFile(sText.GetText());
    auto Replaced = [](std::string a_sFile, const std::string& a_sFrom, const std::string& a_sTo)
    {
        const std::size_t uAt = a_sFile.find(a_sFrom);
        EXPECT_NE(uAt, std::string::npos) << a_sFrom << " in " << a_sFile;
        if (uAt != std::string::npos)
            a_sFile.replace(uAt, a_sFrom.size(), a_sTo);
        return a_sFile;
    };
    // Without the dynamic class: the dummy's parent is the static base, the
    // class table one entry shorter.
    std::string sWithoutDynamic = Replaced(sFile, "*Classes=9", "*Classes=8");
    sWithoutDynamic = Replaced(sWithoutDynamic, "oCDummyGo[104859708](1.5)<[120071811]", "oCDummyGo[104859708](1.5)<[5488622]");
    sWithoutDynamic = Replaced(sWithoutDynamic, "*Class8=oCDynPosRotGo[120071811](1.0)<[5488622]\n", "");
    const std::string sOldName = Replaced(sFile, "oCPosRotGo[5488622]", "oCPosRotGO[5488622]");
    for (const std::string* pFile : {static_cast<const std::string*>(&sWithoutDynamic), &sOldName})
    {
        oCDummyGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(pFile->c_str()), &oRead)) << *pFile;
        ExpectNear(oRead.GetPosition(), oCVec3(4.0f, 5.0f, 6.0f));
        ExpectNear(oRead.GetWorldPosition(), oCVec3(4.0f, 5.0f, 6.0f));
    }
}

// The bounds follow the stored transform, not the current one.
TEST(oCDummyGo, BoundsFollowTheStoredTransformAndNothingIsDrawn)
{
    oCDummyGo oDummy;
    oDummy.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oDummy.SetRotation(oCQuaternion(0.0f, 0.0f, 0.38268343f, 0.92387953f)); // 45 degrees about Z
    oDummy.SetWorldPosition(oCVec3(50.0f, 0.0f, 0.0f));
    oCBox3 oBounds;
    oDummy.GetBounds(oBounds);
    const float fDiagonal = 0.2f * std::sqrt(2.0f);
    ExpectNear(oBounds.m_v3Min, oCVec3(1.0f - fDiagonal, 2.0f - fDiagonal, 2.8f));
    ExpectNear(oBounds.m_v3Max, oCVec3(1.0f + fDiagonal, 2.0f + fDiagonal, 3.2f));

    oCShapeRecorder oDrawer;
    oSDebugDrawContext oOptions;
    oOptions.m_u8Selected = 1;
    oDummy.DebugDraw(oDrawer, oOptions);
    EXPECT_TRUE(oDrawer.m_vsShapes.empty());
    EXPECT_EQ(oCDummyGo::GetStaticMetaClass()->GetVersion(), 1u | (5u << 16));
}
} // namespace oPlacedGoTest
