#include "Engine/Game/Texts/oC3dTextGo.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
bool Near(float a_fA, float a_fB)
{
    return std::fabs(a_fA - a_fB) < 1e-4f;
}

bool NearVec(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return Near(a_v3A.m_fX, a_v3B.m_fX) && Near(a_v3A.m_fY, a_v3B.m_fY) && Near(a_v3A.m_fZ, a_v3B.m_fZ);
}

// A font made in code: "A" and "B" advance 10 with 8 x 10 glyphs, "i" 2 with
// a 1 x 10 glyph, "z" has no width at all; line height 20.
oCTResourcePtr<oCFont> MakeFont(std::uint32_t a_uLineHeight = 20)
{
    oCTResourcePtr<oCFont> pFont = oNewDynamicResource(oCFont::GetLibrary(), 0);
    for (const char c : {'A', 'B'})
    {
        oSFontGlyph* pGlyph = pFont->AddGlyph(std::uint32_t(c));
        pGlyph->m_fWidth = 8.0f;
        pGlyph->m_fHeight = 10.0f;
        pGlyph->m_fXAdvance = 10.0f;
        pGlyph->m_fU1 = 0.5f;
        pGlyph->m_fV1 = 0.25f;
    }
    oSFontGlyph* pI = pFont->AddGlyph('i');
    pI->m_fWidth = 1.0f;
    pI->m_fHeight = 10.0f;
    pI->m_fXAdvance = 2.0f;
    pFont->AddGlyph('z');
    pFont->m_oData.m_uLineHeight = a_uLineHeight;
    return pFont;
}

class oC3dTextGoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pFont = MakeFont();
        oC3dTextGo::SetCameraMatrixSource(nullptr);
    }
    void TearDown() override { oC3dTextGo::SetCameraMatrixSource(nullptr); }

    void Prepare(oC3dTextGo& a_rGo, const char* a_pText)
    {
        a_rGo.GetText().m_sText = oCString(a_pText);
        a_rGo.GetText().m_rFont.HoldResource(m_pFont.Get());
        a_rGo.SetScene(&m_oScene);
    }

    oCGameScene m_oScene;
    oCTResourcePtr<oCFont> m_pFont;
};
} // namespace

// The font writes one quad per glyph with a rectangle, advancing the pen.
TEST_F(oC3dTextGoTest, FontWritesGlyphQuads)
{
    oSTriangleMesh oMesh;
    const oCColor cRed(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(3u, m_pFont->WriteTextMesh("AzB\nA", cRed, oMesh)) << "z has no rectangle";
    ASSERT_EQ(12u, oMesh.GetNbVertices());
    EXPECT_EQ(6u, oMesh.GetNbTriangles());
    // The second quad is B after A (10) and z (0); the third is on line two.
    EXPECT_TRUE(NearVec(oCVec3(10.0f, 0.0f, 0.0f), oMesh.m_vVertices[4].m_v3Position));
    EXPECT_TRUE(NearVec(oCVec3(18.0f, -10.0f, 0.0f), oMesh.m_vVertices[6].m_v3Position));
    EXPECT_TRUE(NearVec(oCVec3(0.0f, -20.0f, 0.0f), oMesh.m_vVertices[8].m_v3Position));
    EXPECT_EQ(0.5f, oMesh.m_vVertices[1].m_v2TexCoord.m_fX);
    EXPECT_EQ(0.25f, oMesh.m_vVertices[2].m_v2TexCoord.m_fY);
    EXPECT_EQ(cRed.m_fR, oMesh.m_vVertices[3].m_cColor.m_fR);
    EXPECT_EQ(0.0f, oMesh.m_vVertices[3].m_cColor.m_fG);
}

// Fit: the size is lowered so the text stays within the maximum width; a
// short text, a text of no width and a text without limit keep m_fSize.
TEST_F(oC3dTextGoTest, FitsTheMaximumWidth)
{
    struct oSCase
    {
        const char* m_pText;
        float m_fMaxWidth;
        float m_fSize;
        float m_fExpected;
        float m_fTextWidth;
    };
    const oSCase aCases[] = {
        {"AB", 5.0f, 1.0f, 0.25f, 5.0f}, // 20 wide at size 1
        {"i", 5.0f, 1.0f, 1.0f, 2.0f},   // 2 wide: fits
        {"AB", 0.0f, 1.0f, 1.0f, 20.0f}, // no limit
        {"zz", 5.0f, 3.0f, 3.0f, 0.0f},  // no width: keeps its size
        {"", 5.0f, 2.0f, 2.0f, 0.0f},    // nothing shown
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string("\"") + rCase.m_pText + "\" max " + std::to_string(rCase.m_fMaxWidth));
        oC3dTextGo oGo;
        Prepare(oGo, rCase.m_pText);
        oGo.m_fMaxWidth = rCase.m_fMaxWidth;
        oGo.m_fSize = rCase.m_fSize;
        oGo.GameRegister();
        EXPECT_EQ(rCase.m_fExpected, oGo.GetText().GetSize());
        EXPECT_TRUE(std::isfinite(oGo.GetText().GetSize()));
        EXPECT_TRUE(Near(rCase.m_fTextWidth, oGo.GetTextWidth()));
        EXPECT_EQ(rCase.m_pText[0] != 0 && rCase.m_pText[0] != 'z',
                  oGo.GetText().GetTextMesh() != nullptr &&
                      oGo.GetText().GetTextMesh()->GetNbTriangles() != 0);
        oGo.GameUnregister();
    }
}

// The made text material samples the font's page: its "u_diffuse"
// parameter holds the page (a material made new has no parameter to set).
TEST_F(oC3dTextGoTest, TheMadeMaterialTakesTheFontsPage)
{
    oCTResourcePtr<oCTexture> pPage = oNewDynamicResource(oCTexture::GetLibrary(), 0);
    ASSERT_TRUE(pPage);
    m_pFont->m_rPage.Assign(pPage.Get());
    oC3dTextGo oGo;
    Prepare(oGo, "AB");
    oGo.GameRegister();
    oCMaterial* pMaterial = oGo.GetText().GetMaterial();
    ASSERT_NE(nullptr, pMaterial);
    EXPECT_EQ(2u, pMaterial->m_eBlendMode);
    auto* pDiffuse = dynamic_cast<oCTextureShaderParam*>(pMaterial->m_oParams.FindParam(oCHashId("u_diffuse")));
    ASSERT_NE(nullptr, pDiffuse);
    EXPECT_TRUE(pDiffuse->m_bValueSet);
    EXPECT_EQ(pPage.Get(), pDiffuse->m_tValue.Get());
    oGo.GameUnregister();
    m_pFont->m_rPage.Release();
}

// The built text sits under the scene's root, scaled by size / 100 and
// centred across and down on the position, moved by the offset; it follows
// the setters, the visibility, and goes at unregistration. Without text the
// bounds are the small box at the position.
TEST_F(oC3dTextGoTest, PlacesCentresAndReleases)
{
    oC3dTextGo oEmpty;
    Prepare(oEmpty, "");
    oEmpty.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oEmpty.GameRegister();
    EXPECT_FALSE(oEmpty.GetText().IsBuilt());
    EXPECT_EQ(0u, m_oScene.GetSceneGraph().GetRoot().GetChildren().GetCount());
    oCBox3 b3;
    oEmpty.GetBounds(b3);
    EXPECT_TRUE(NearVec(oCVec3(0.75f, 1.75f, 2.75f), b3.m_v3Min));
    EXPECT_TRUE(NearVec(oCVec3(1.25f, 2.25f, 3.25f), b3.m_v3Max));
    oEmpty.GameUnregister();

    oC3dTextGo oGo;
    Prepare(oGo, "AB");
    oGo.m_fSize = 200.0f; // scale 2
    oGo.GetText().m_v3Offset = oCVec3(0.0f, 0.0f, 1.0f);
    oGo.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oGo.GameRegister();
    ASSERT_TRUE(oGo.GetText().IsBuilt());
    oCMatrix3dGraphNode* pNode = oGo.GetText().GetNode();
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(&m_oScene.GetSceneGraph().GetRoot(), pNode->GetParent());
    ASSERT_NE(nullptr, oGo.GetText().GetMaterial());
    // The box is 18 x 10: half of 18 across, half of 10 up, times 2.
    const oCMatrix4& m4 = pNode->GetLocalMatrix();
    EXPECT_TRUE(NearVec(oCVec3(2.0f, 0.0f, 0.0f), m4.GetRow(0)));
    EXPECT_TRUE(NearVec(oCVec3(1.0f - 18.0f, 2.0f + 10.0f, 4.0f), m4.GetTranslation()));
    oGo.GetBounds(b3);
    EXPECT_TRUE(NearVec(oCVec3(-17.0f, -8.0f, 4.0f), b3.m_v3Min));
    EXPECT_TRUE(NearVec(oCVec3(19.0f, 12.0f, 4.0f), b3.m_v3Max));

    // A quarter turn about z: across becomes up.
    const float fHalf = std::sqrt(0.5f);
    oGo.SetRotation(oCQuaternion(0.0f, 0.0f, fHalf, fHalf));
    EXPECT_TRUE(NearVec(oCVec3(0.0f, 2.0f, 0.0f), pNode->GetLocalMatrix().GetRow(0)));
    oGo.SetWorldPosition(oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(NearVec(oCVec3(0.0f, 0.0f, 0.0f), oGo.GetWorldPosition()));
    EXPECT_TRUE(NearVec(oCVec3(1.0f, 2.0f, 3.0f), oGo.GetPosition())) << "the stored position stays";

    oGo.SetVisible(false);
    EXPECT_FALSE(pNode->IsEnabled());
    oGo.SetVisible(true);
    EXPECT_TRUE(pNode->IsEnabled());

    // A new text is built again.
    const std::uint32_t uBuilds = oGo.GetText().GetBuildCount();
    oGo.GetText().SetText(oCString("A"));
    EXPECT_EQ(uBuilds + 1, oGo.GetText().GetBuildCount());
    EXPECT_EQ(2u, oGo.GetText().GetTextMesh()->GetNbTriangles());

    oGo.GameUnregister();
    EXPECT_FALSE(oGo.GetText().IsBuilt());
    EXPECT_EQ(nullptr, oGo.GetText().GetNode());
    EXPECT_EQ(0u, m_oScene.GetSceneGraph().GetRoot().GetChildren().GetCount());
}

// Facing the camera the text takes the camera's axes, not its own rotation,
// renewed by its frame step; SetWorldPosition moves it at once.
TEST_F(oC3dTextGoTest, FacesTheCamera)
{
    oC3dTextGo::SetCameraMatrixSource(
        [](oCGameScene*, oCMatrix4& a_rm4)
        {
            a_rm4.SetIdentity();
            a_rm4.SetRow(0, oCVec3(0.0f, 0.0f, -1.0f));
            a_rm4.SetRow(2, oCVec3(1.0f, 0.0f, 0.0f));
            a_rm4.SetRow(3, oCVec3(50.0f, 50.0f, 50.0f));
            return true;
        });
    oC3dTextGo oGo;
    Prepare(oGo, "A");
    oGo.m_bFaceCamera = true;
    oGo.m_fSize = 100.0f;
    oGo.SetRotation(oCQuaternion(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
    oGo.GameRegister();
    EXPECT_EQ(&m_oScene.GetMainScheduler(), oGo.GetScheduler());
    EXPECT_EQ(oC3dTextGo::StepPriority, oGo.m_iPriority);
    const oCMatrix3dGraphNode* pNode = oGo.GetText().GetNode();
    ASSERT_NE(nullptr, pNode);
    EXPECT_TRUE(NearVec(oCVec3(0.0f, 0.0f, -1.0f), pNode->GetLocalMatrix().GetRow(0)));
    // An 8 x 10 glyph: 4 back along the camera's across axis, 5 up.
    oGo.SetWorldPosition(oCVec3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(NearVec(oCVec3(1.0f, 6.0f, 5.0f), pNode->GetLocalMatrix().GetTranslation()));
    oGo.SetPosition(oCVec3(7.0f, 7.0f, 7.0f));
    EXPECT_TRUE(NearVec(oCVec3(1.0f, 6.0f, 5.0f), pNode->GetLocalMatrix().GetTranslation()))
        << "facing the camera, a stored move waits for the step";
    oGo.Run(oSTime());
    EXPECT_TRUE(NearVec(oCVec3(7.0f, 12.0f, 11.0f), pNode->GetLocalMatrix().GetTranslation()));
    oGo.GameUnregister();
    EXPECT_EQ(nullptr, oGo.GetScheduler());
}

// Labels and data checks.
TEST_F(oC3dTextGoTest, LabelAndChecks)
{
    oC3dTextGo oGo;
    Prepare(oGo, "two\nlines");
    oCString sLabel;
    oGo.AppendLabel(sLabel);
    EXPECT_STREQ("two lines", sLabel.GetText());
    oSCheckReport oReport;
    oGo.CheckData(0, oReport);
    ASSERT_EQ(1u, oReport.GetEntries().Count());
    EXPECT_STREQ("two lines : Max width not set.", oReport.GetEntries()[0]->m_sText.GetText());
    EXPECT_EQ(1u, oReport.GetEntries()[0]->m_uSeverity);
    oGo.m_fMaxWidth = 3.0f;
    oSCheckReport oClean;
    oGo.CheckData(0, oClean);
    EXPECT_EQ(0u, oClean.GetEntries().Count());

    oC3dTextGo oNamed;
    oNamed.SetName(oCString("Sign"));
    sLabel = oCString();
    oNamed.AppendLabel(sLabel);
    EXPECT_STREQ("Sign", sLabel.GetText());

    // A sentence that names a table and an index replaces the plain text,
    // placeholder and all.
    oCGoCpt3dText oText;
    oText.m_sText = oCString("plain");
    EXPECT_STREQ("plain", oText.GetDisplayedText().GetText());
    oText.m_oSentence.Set(oSStringRef("Texts"), oSStringRef("Signs.csv"));
    EXPECT_STREQ("plain", oText.GetDisplayedText().GetText()) << "index -1";
    oText.m_oSentence.SetIndex(4);
    EXPECT_STREQ(oCLocalSentence::NotLoadedText, oText.GetDisplayedText().GetText());

    // Its data check names the sentence and the owner; an empty sentence
    // passes.
    oC3dTextGo oOwner;
    oOwner.m_fMaxWidth = 1.0f;
    oOwner.GetText().m_oSentence.Set(oSStringRef("Texts"), oSStringRef("Signs.csv"));
    oSCheckReport oSentenceReport;
    oOwner.CheckData(0, oSentenceReport);
    ASSERT_EQ(1u, oSentenceReport.GetEntries().Count());
    EXPECT_STREQ("Text Signs.csv error : Sentence ID is empty",
                 oSentenceReport.GetEntries()[0]->m_sText.GetText());
    EXPECT_EQ(&oOwner, oSentenceReport.GetEntries()[0]->m_pObject);
    oSCheckReport oLevelOne;
    oOwner.CheckData(1, oLevelOne);
    EXPECT_EQ(0u, oLevelOne.GetEntries().Count());
}

// Every stored minor of both classes; sizes of the older unit convert by the
// font's pixel size (line height 20), and a font of pixel size 0 converts
// nothing.
TEST_F(oC3dTextGoTest, ReadsEveryStoredMinor)
{
    oC3dTextGo oSource;
    oSource.GetText().m_sText = oCString("Hello");
    oSource.GetText().m_fSize = 4.0f;
    oSource.GetText().m_cColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    oSource.GetText().m_rMaterial.Set(oSStringRef("Materials"), oSStringRef("Sign"));
    oSource.GetText().m_v3Offset = oCVec3(0.0f, 1.0f, 0.0f);
    oSource.m_bFaceCamera = true;
    oSource.m_fMaxWidth = 6.0f;
    oSource.m_fSize = 3.0f;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    const std::string sCurrent = sText.GetText();
    const std::string sGoClass = "oC3dTextGo[105202593](1.3)";
    const std::string sTextClass = "oCGoCpt3dText[105202886](1.4)";
    ASSERT_NE(std::string::npos, sCurrent.find(sGoClass)) << sCurrent;
    ASSERT_NE(std::string::npos, sCurrent.find(sTextClass)) << sCurrent;
    {
        oC3dTextGo oRead;
        ASSERT_TRUE(LoadFromText(sText, &oRead)) << sCurrent;
        EXPECT_STREQ("Hello", oRead.GetText().m_sText.GetText());
        EXPECT_EQ(4.0f, oRead.GetText().m_fSize);
        EXPECT_EQ(0.25f, oRead.GetText().m_cColor.m_fB);
        EXPECT_STREQ("Sign", oRead.GetText().m_rMaterial.GetPath().GetText());
        EXPECT_EQ(1.0f, oRead.GetText().m_v3Offset.m_fY);
        EXPECT_TRUE(oRead.m_bFaceCamera);
        EXPECT_EQ(6.0f, oRead.m_fMaxWidth);
        EXPECT_EQ(3.0f, oRead.m_fSize);
    }

    // Cut the lines of one block: the text component's block ends with the
    // offset (3 lines) after the sentence; the object's ends with face
    // camera, max width and size.
    auto Replace = [](std::string a_s, const std::string& a_sFrom, const std::string& a_sTo)
    {
        const std::size_t u = a_s.find(a_sFrom);
        if (u != std::string::npos)
            a_s.replace(u, a_sFrom.size(), a_sTo);
        return a_s;
    };
    const std::string sTail = "b|(null)=1\nf|(null)=6\nf|(null)=3\n";
    ASSERT_NE(std::string::npos, sCurrent.find(sTail)) << sCurrent;
    const std::string sOffset = "f|(null)=0\nf|(null)=1\nf|(null)=0\n}";
    ASSERT_NE(std::string::npos, sCurrent.find(sOffset)) << sCurrent;
    struct oSCase
    {
        int m_iGoMinor;
        int m_iTextMinor;
        std::uint32_t m_uLineHeight;
        float m_fTextSize;
        float m_fGoSize;
        float m_fMaxWidth;
        float m_fOffsetY;
    };
    const oSCase aCases[] = {
        {3, 4, 20, 4.0f, 3.0f, 6.0f, 1.0f},    {3, 3, 20, 20.0f, 3.0f, 6.0f, 1.0f}, // 4 x 100 / 20
        {2, 3, 20, 20.0f, 20.0f, 30.0f, 1.0f}, // the object takes the text's size; 6 x 100 / 20
        {1, 4, 20, 4.0f, 4.0f, 0.0f, 1.0f},    // nothing stored: the text's size, no width
        {0, 2, 0, 4.0f, 4.0f, 0.0f, 0.0f},     // pixel size 0: nothing converted
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE("object minor " + std::to_string(rCase.m_iGoMinor) + ", text minor " +
                     std::to_string(rCase.m_iTextMinor));
        std::string s =
            Replace(sCurrent, sGoClass, "oC3dTextGo[105202593](1." + std::to_string(rCase.m_iGoMinor) + ")");
        s = Replace(s, sTextClass, "oCGoCpt3dText[105202886](1." + std::to_string(rCase.m_iTextMinor) + ")");
        if (rCase.m_iTextMinor < 3)
            s = Replace(s, sOffset, "}");
        if (rCase.m_iGoMinor < 2)
            s = Replace(s, sTail, rCase.m_iGoMinor == 0 ? "b|(null)=0\nb|(null)=1\n" : "b|(null)=1\n");
        oCTResourcePtr<oCFont> pFont = MakeFont(rCase.m_uLineHeight);
        oC3dTextGo oRead;
        oRead.GetText().m_rFont.HoldResource(pFont.Get());
        ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oRead)) << s;
        EXPECT_TRUE(oRead.m_bFaceCamera);
        EXPECT_EQ(rCase.m_fTextSize, oRead.GetText().m_fSize);
        EXPECT_EQ(rCase.m_fGoSize, oRead.m_fSize);
        EXPECT_EQ(rCase.m_fMaxWidth, oRead.m_fMaxWidth);
        EXPECT_EQ(rCase.m_fOffsetY, oRead.GetText().m_v3Offset.m_fY);
    }
}

// A level file holding 3D texts, saved with its identifier and links, reads
// back whole: the texts keep their stored values.
TEST_F(oC3dTextGoTest, ALevelFileKeepsItsTexts)
{
    oCFilesTestFolder oFolder;
    const oCString sPath(oSStringRef(oFolder.Engine("Texts.level.ot")));
    {
        oCGameLevel oSource;
        auto* pPlain = static_cast<oC3dTextGo*>(oCreateSerializable(oC3dTextGo::GetStaticMetaClass()));
        pPlain->SetName(oCString("Sign"));
        pPlain->GetText().m_sText = oCString("Welcome");
        pPlain->m_fMaxWidth = 2.0f;
        pPlain->SetPosition(oCVec3(0.0f, 1.5f, -2.0f));
        oSource.AddObject(pPlain);
        auto* pFacing = static_cast<oC3dTextGo*>(oCreateSerializable(oC3dTextGo::GetStaticMetaClass()));
        pFacing->GetText().m_sText = oCString("Look");
        pFacing->GetText().m_v3Offset = oCVec3(0.0f, 0.5f, 0.0f);
        pFacing->m_bFaceCamera = true;
        oSource.AddObject(pFacing);
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        ASSERT_TRUE(oSource.SaveLevelText(sPath, 0, &oIdentifier, &oLinks));
    }
    oCGameLevel oRead;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oRead.ReadLevelFromFile(sPath, &oIdentifier, &oLinks));
    ASSERT_EQ(2u, oRead.GetObjects().Count());
    auto* pPlain = static_cast<oC3dTextGo*>(oRead.GetObjects()[0]);
    auto* pFacing = static_cast<oC3dTextGo*>(oRead.GetObjects()[1]);
    ASSERT_EQ(oC3dTextGo::GetStaticMetaClass(), pPlain->GetMetaClass());
    EXPECT_STREQ("Welcome", pPlain->GetText().m_sText.GetText());
    EXPECT_EQ(2.0f, pPlain->m_fMaxWidth);
    EXPECT_EQ(1.5f, pPlain->GetPosition().m_fY);
    EXPECT_STREQ("Text", pPlain->GetText().GetName().GetText());
    EXPECT_EQ(pPlain, pPlain->GetText().GetOwnerObject());
    EXPECT_TRUE(pFacing->m_bFaceCamera);
    EXPECT_EQ(0.5f, pFacing->GetText().m_v3Offset.m_fY);
}

// The text's node and object hang in the scene's graph, whose listeners may
// delete them as the object is attached, and whose end deletes them: the
// text forgets them, and what follows (shown, bounds, released twice)
// neither uses nor deletes again what went.
TEST_F(oC3dTextGoTest, WhatAListenerOrTheGraphsEndDeletedIsForgotten)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bBuilt;
        bool m_bNodeStands;
    };
    const oSCase aCases[] = {
        {"removes the node from its parent", true, true},
        {"adds another object to the node", true, true},
        {"deletes the object", false, true},
        {"deletes the node", false, false},
        {"rebuilds the node in its storage", false, false},
        {"destroys the scene", false, false},
        {"the scene ends after the registration", true, false},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = c.m_pWhat;
        auto* pScene = new oCGameScene();
        oCMatrix3dGraphNode* pRebuilt = nullptr;
        oCGraphic3dObject* pAdded = nullptr;
        oSActAtAttach oListener;
        if (sWhat != "the scene ends after the registration")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            { oActOnAttachedObject(sWhat, a_rObject, pScene, pAdded, pRebuilt); };
        pScene->GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        {
            oC3dTextGo oGo;
            oGo.GetText().m_sText = oCString("AB");
            oGo.GetText().m_rFont.HoldResource(m_pFont.Get());
            oGo.SetScene(pScene);
            oGo.GameRegister();
            EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told";
            EXPECT_EQ(c.m_bBuilt, oGo.GetText().IsBuilt()) << sWhat;
            if (sWhat == "the scene ends after the registration")
            {
                ASSERT_NE(nullptr, oGo.GetText().GetNode()) << sWhat;
                delete pScene;
                pScene = nullptr;
            }
            EXPECT_EQ(c.m_bNodeStands, oGo.GetText().GetNode() != nullptr) << sWhat;
            if (pRebuilt)
                EXPECT_NE(pRebuilt, oGo.GetText().GetNode()) << sWhat;
            oGo.SetVisible(false);
            oCBox3 b3;
            oGo.GetBounds(b3);
            if (!pScene)
                oGo.SetScene(nullptr);
            oGo.GameUnregister();
            EXPECT_EQ(nullptr, oGo.GetText().GetNode()) << sWhat;
            oGo.GameUnregister();
        }
        if (pScene)
            EXPECT_EQ(0u, pScene->GetSceneGraph().GetRoot().GetChildren().GetCount()) << sWhat;
        delete pRebuilt;
        delete pScene;
        // The release detaches every object of its node: one another
        // attached is left to it.
        delete pAdded;
    }
}
