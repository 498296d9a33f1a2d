/*
 * Writes a level of editor test objects together with the small ini file that one of those objects
 * checks. The function first creates the level's folder, then writes the ini file at the root,
 * then fills the level object by object and saves it last. Each object gets its name and fields
 * before it is added. A failure at any of the file steps returns false at once and leaves whatever
 * was written before it on disk.
 */
#include "oSampleEditorLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Editor/oCAnimTesterGO.h"
#include "Engine/Editor/oCConfigFileEntryGo.h"
#include "Engine/Editor/oCEditionNoteGo.h"
#include "Engine/Editor/oCFrustumTestGo.h"
#include "Engine/Editor/oCGeomtryIntersectTestGo.h"
#include "Engine/Editor/oCGoReaderTestGo.h"
#include "Engine/Editor/oCGpnTestGo.h"
#include "Engine/Editor/oCLine3dTestGo.h"
#include "Engine/Editor/oCLocalTestGo.h"
#include "Engine/Editor/oCRampTestGo.h"
#include "Engine/Editor/oCSphericalTestGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include <fstream>

bool oSampleWriteEditorLevel(const std::string& a_sRoot)
{
    // This comes first because SaveLevelText at the end needs the folder. Creating it recursively
    // also means the root is there when Sample.ini is opened.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    {
        std::string sIni = a_sRoot + "Sample.ini";
        // The standard stream gets the path as it stands, and outside Windows a backslash is an
        // ordinary file name character. Forward slashes work on both, so "Data\Sample.ini" becomes
        // "Data/Sample.ini".
        for (char& c : sIni)
            if (c == '\\')
                c = '/';
        // Binary mode keeps the "\r\n" line ends as written; in text mode Windows would turn each
        // "\n" into "\r\n" and give "\r\r\n". The enclosing block closes the file before the level
        // is built.
        std::ofstream oIni(sIni, std::ios::binary);
        oIni << "[Sample]\r\nGreeting=Hello\r\n";
        // A failed open leaves the stream in its failed state and the write does nothing, so this
        // one test after the write also covers the open.
        if (!oIni)
            return false;
    }
    oCGameLevel oLevel;
    auto* pNote = oTCreateSerializable<oCEditionNoteGo>();
    pNote->SetName(oCString("StartNote"));
    pNote->GetText().m_sText = oCString("Edition note:\nthe start");
    pNote->GetText().m_fSize = 2.0f;
    pNote->GetText().m_cColor = oCColor(0.6f, 0.9f, 1.0f, 1.0f);
    // The title's material: it names the remaster look's blended pass.
    pNote->GetText().m_rMaterial.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Title.mat.ot"));
    pNote->m_sDescription = oCString("Where the walk of level 1 begins");
    pNote->m_bFaceCamera = true;
    pNote->SetPosition(oCVec3(2.2f, 1.1f, 6.0f));
    oLevel.AddObject(pNote);
    auto* pEntry = oTCreateSerializable<oCConfigFileEntryGo>();
    pEntry->SetName(oCString("SampleGreeting"));
    // These four values repeat what was written to Sample.ini above: section "Sample", key
    // "Greeting", value "Hello". Change both places together, or the entry no longer finds what it
    // expects.
    pEntry->m_sFileName = oCString("Sample.ini");
    pEntry->m_sSection = oCString("Sample");
    pEntry->m_sEntry = oCString("Greeting");
    pEntry->m_sExpectedValue = oCString("Hello");
    oLevel.AddObject(pEntry);
    // One of each geometry test object, a little aside from the start, drawn
    // by the debug drawing while its switches are on.
    auto* pFrustum = oTCreateSerializable<oCFrustumTestGo>();
    pFrustum->SetName(oCString("FrustumTest"));
    // Eye, quad and tested point lie on one line, each a step of (-1, -1, -1) from the last; the
    // next step, (-6, -1, 6), is a corner of the tested box. The positions are given directly, so
    // no SetPosition is needed.
    pFrustum->m_v3EyePos = oCVec3(-3.0f, 2.0f, 9.0f);
    pFrustum->m_v3QuadPos = oCVec3(-4.0f, 1.0f, 8.0f);
    pFrustum->m_v3InsideTestedPoint = oCVec3(-5.0f, 0.0f, 7.0f);
    pFrustum->m_b3InsideTestedBox = oCBox3(oCVec3(-6.0f, -1.0f, 5.0f), oCVec3(-5.0f, 0.0f, 6.0f));
    oLevel.AddObject(pFrustum);
    auto* pIntersection = oTCreateSerializable<oCGeomtryIntersectTestGo>();
    pIntersection->SetName(oCString("IntersectionTest"));
    pIntersection->m_oCone1.m_v3Apex = oCVec3(6.0f, 1.0f, 8.0f);
    // The sphere's centre is about 0.71 from the cone's apex (0.5 in x and 0.5 in z), so with a
    // radius of 0.5 the apex itself stays outside the sphere.
    pIntersection->m_oSphere2 = oCSphere(oCVec3(5.5f, 1.0f, 8.5f), 0.5f);
    pIntersection->m_bDisplayBoundingSphere1 = true;
    oLevel.AddObject(pIntersection);
    auto* pSpherical = oTCreateSerializable<oCSphericalTestGo>();
    pSpherical->SetName(oCString("SphericalTest"));
    pSpherical->SetPosition(oCVec3(0.0f, 1.0f, 10.0f));
    pSpherical->m_oVal = oCSpherical(0.5f, 0.25f, 1.0f);
    oLevel.AddObject(pSpherical);
    auto* pLine = oTCreateSerializable<oCLine3dTestGo>();
    pLine->SetName(oCString("LineTest"));
    pLine->SetPosition(oCVec3(3.0f, 0.5f, 10.0f));
    oLevel.AddObject(pLine);
    auto* pFloatRamp = oTCreateSerializable<oCFloatRampTestGo>();
    pFloatRamp->SetName(oCString("FloatRampTest"));
    oLevel.AddObject(pFloatRamp);
    auto* pColorRamp = oTCreateSerializable<oCColorRampTestGo>();
    pColorRamp->SetName(oCString("ColorRampTest"));
    oLevel.AddObject(pColorRamp);
    // The animation tester holds the waving arm at half its clip; its mesh
    // stays hidden (the level's frames do not change), its debug drawing
    // shows the skeletons, the pose box and the clip's trajectories.
    auto* pTester = oTCreateSerializable<oCAnimTesterGO>();
    pTester->SetName(oCString("AnimationTester"));
    pTester->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    pTester->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
    pTester->m_bUseFixedTime = true;
    pTester->m_fFixedTime = 0.5f;
    pTester->m_bDrawPoseBox = true;
    pTester->m_bDrawTrajectory = true;
    // Both switches are needed to keep the mesh hidden, one for the playing state and one for the
    // stopped state.
    pTester->SetPlayVisibility(false);
    pTester->SetStoppedVisibility(false);
    pTester->SetPosition(oCVec3(-2.0f, 0.0f, 12.0f));
    oLevel.AddObject(pTester);
    // A sentence of the common table, drawn above the object.
    auto* pLocal = oTCreateSerializable<oCLocalTestGo>();
    pLocal->SetName(oCString("LocalisationTest"));
    pLocal->m_oSentence.Set(oSStringRef("Texts"), oSStringRef("Common~GAM.csv"));
    pLocal->m_oSentence.SetId(oSStringRef("Controls_Jump"));
    oLevel.AddObject(pLocal);
    auto* pReader = oTCreateSerializable<oCGoReaderTestGo>();
    pReader->SetName(oCString("ReaderTest"));
    oLevel.AddObject(pReader);
    // The finder test scatters its nodes at start and shows its cone query.
    auto* pFinder = oTCreateSerializable<oCGpnTestGo>();
    pFinder->SetName(oCString("FinderTest"));
    pFinder->m_iGpnTestId = 1;
    pFinder->m_uGpnCount = 12;
    pFinder->SetPosition(oCVec3(2.0f, 0.0f, 12.0f));
    oLevel.AddObject(pFinder);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    // The identifier and links are saved with their default contents. When this save fails, the
    // result is false although Sample.ini has already been written.
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Notes.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
