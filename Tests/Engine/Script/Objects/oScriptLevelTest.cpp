/*
 * Builds a level with script values, a global script and a signal, stores it as text and binary,
 * and cuts the binary bytes down to the layouts of earlier versions. Each form is read into a
 * separate level, checked, moved object by object into a level of the running scene, advanced and
 * unloaded. The names, values and object order set in FillScriptLevel are what the byte searches
 * and the later checks rely on, so they must change together. The second test runs the sample
 * level with its two scripts and follows its counters frame by frame.
 */
#include "ScriptObjectsTestObjects.h"
#include "oSampleScriptLevel.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Engine/Script/Objects/oCGlobalScriptCall.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCCounterGo.h"
#include "Engine/World/GameObjects/Values/oCBoolScriptValueGO.h"
#include "Engine/World/GameObjects/Values/oCFloatScriptValueGO.h"
#include "Engine/World/GameObjects/Values/oCIntScriptValueGO.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// A level holding one object of every class here: the three script values,
// a global script with a parameter of each kind, and a signal whose call
// invokes the script's function. With a_bParameters false the script's
// parameter list is empty (the old forms below cut the fields after the
// script reference).
void FillScriptLevel(oCGameLevel& a_rLevel, bool a_bParameters)
{
    // The order of the objects counts: the load test takes the integer from index 0, the float
    // from 1 and the script from 3.
    auto* pInt = oTCreateSerializable<oCIntScriptValueGO>();
    pInt->SetName(oCString("Frames"));
    // OldForm looks for the raw bytes of -12 and of 2.5 and takes the first hit, so neither
    // pattern may turn up earlier in the saved level.
    pInt->m_InitialValue = -12;
    a_rLevel.AddObject(pInt);
    auto* pFloat = oTCreateSerializable<oCFloatScriptValueGO>();
    pFloat->SetName(oCString("Speed"));
    pFloat->m_InitialValue = 2.5f;
    // Switched off on purpose: a form stored without this flag loads as true, so the two can be
    // told apart.
    pFloat->m_bSavable = false;
    a_rLevel.AddObject(pFloat);
    auto* pBool = oTCreateSerializable<oCBoolScriptValueGO>();
    pBool->SetName(oCString("Open"));
    pBool->m_InitialValue = true;
    a_rLevel.AddObject(pBool);
    auto* pScript = oTCreateSerializable<oCGlobalScriptGo>();
    pScript->SetName(oCString("Script"));
    pScript->GetComponent().m_oScript.Set(oSStringRef("Scripts"), oSStringRef("Seed\\Probe.gm"));
    // Off for the same reason: the component's 1.0 form lacks this field and must load as true,
    // while the later forms must give back false.
    pScript->GetComponent().m_bInitiallyEnabled = false;
    if (a_bParameters)
    {
        auto* pCount = oTCreateSerializable<oCScriptParameterInt>();
        pCount->m_sName = oCString("count");
        pCount->m_iValue = 3;
        pCount->m_bOverride = true;
        pScript->GetComponent().AddParameter(pCount);
        auto* pRatio = oTCreateSerializable<oCScriptParameterFloat>();
        pRatio->m_sName = oCString("ratio");
        pRatio->m_fValue = 0.5f;
        pScript->GetComponent().AddParameter(pRatio);
        auto* pLabel = oTCreateSerializable<oCScriptParameterString>();
        pLabel->m_sName = oCString("label");
        pLabel->m_sValue = oCString("door");
        pScript->GetComponent().AddParameter(pLabel);
        auto* pTarget = oTCreateSerializable<oCScriptParameterGoPtr>();
        pTarget->m_sName = oCString("target");
        pTarget->m_bOverride = true;
        pTarget->m_pValue.SetPath(oSStringRef("Frames"));
        pScript->GetComponent().AddParameter(pTarget);
    }
    a_rLevel.AddObject(pScript);
    auto* pSignal = oTCreateSerializable<oCBasicSignalGo>();
    pSignal->SetName(oCString("Start"));
    pSignal->m_bTriggerSignalOnStart = true;
    auto* pCall = oTCreateSerializable<oCGlobalScriptCall>();
    // Refers by name to the script object added above.
    pCall->m_oDelegate.m_pGo.SetPath(oSStringRef("Script"));
    pCall->m_oDelegate.m_sFunction = oCString("OnStart");
    pSignal->m_oSignal.AddCall(pCall, true);
    a_rLevel.AddObject(pSignal);
}

// Binary mode keeps line ends as they are stored, which matters because offsets into these bytes
// are computed later. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> FileBytes(const std::string& a_sPath)
{
    std::ifstream oFile(a_sPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

// Gives the offset of the first match, or npos. The cast matters where char is signed: the byte
// 0xBB is 187, but the same char would compare as -69 and not match.
std::size_t Find(const std::vector<uint8_t>& a_rv, const std::string& a_s)
{
    const auto it = std::search(a_rv.begin(), a_rv.end(), a_s.begin(), a_s.end(),
                                [](uint8_t a_u8, char a_c) { return a_u8 == static_cast<uint8_t>(a_c); });
    return it == a_rv.end() ? std::string::npos : static_cast<std::size_t>(it - a_rv.begin());
}

// The binary level as stored by a writer of the script component's version
// 1.a_uMinor (or, for a_bValueOneZero, of the script value's 1.0): the
// class's minor word set and the fields that version lacks taken out.
std::vector<uint8_t> OldForm(const std::vector<uint8_t>& a_rvSaved, std::uint32_t a_uMinor, bool a_bValueOneZero)
{
    const std::string sClass = a_bValueOneZero ? "oIScriptValueGO" : "oCScriptGoCpt";
    const std::size_t uName = Find(a_rvSaved, sClass);
    EXPECT_NE(uName, std::string::npos);
    // The minor version is a four-byte word that starts eight bytes after the end of the class
    // name. For "oCScriptGoCpt", 13 characters long, that is 21 bytes after the place where the
    // name was found.
    const std::size_t uMinorWord = uName + sClass.size() + 8;
    // Offsets refer to the saved bytes, not to the output, so one cut does not shift the next.
    std::vector<std::pair<std::size_t, std::size_t>> vCuts; // [begin, end) taken out
    if (a_bValueOneZero)
    {
        // Each value's save flag stands right before its initial value:
        // the float's (false) before 2.5, the integer's (true) before -12.
        for (const float fInitial : {2.5f, -12.0f})
        {
            // Sized to four up front because the value's bytes may include zeros, which would end
            // a C string early.
            std::string sValue(4, '\0');
            if (fInitial == 2.5f)
                std::memcpy(sValue.data(), &fInitial, 4);
            else
            {
                // The loop lists -12 as a float so that both values share one type, but the level
                // stores an integer; its pattern must come from an int32, as the bytes of -12.0f
                // are different ones.
                const std::int32_t iInitial = -12;
                std::memcpy(sValue.data(), &iInitial, 4);
            }
            const std::size_t uValue = Find(a_rvSaved, sValue);
            EXPECT_NE(uValue, std::string::npos);
            // A flag can be 0 or 1 alone, so any other byte here means the search hit the wrong
            // place.
            EXPECT_LE(a_rvSaved[uValue - 1], 1u) << "the save flag before the initial value at " << uValue;
            vCuts.push_back({uValue - 1, uValue});
        }
        // The boolean's flag and initial value (true each) end its record.
        const std::size_t uOpen = Find(a_rvSaved, "Open");
        // The search runs on a copy that begins at "Open", so uEnd counts from there and uOpen has
        // to be added back. With the end mark 20 bytes after uOpen, the flag is at uOpen + 18 and
        // the initial value at uOpen + 19.
        const std::size_t uEnd = Find(std::vector<uint8_t>(a_rvSaved.begin() + static_cast<std::ptrdiff_t>(uOpen),
                                                           a_rvSaved.end()),
                                      std::string("\x22\x22\xBB\xAA", 4));
        EXPECT_NE(uEnd, std::string::npos);
        const std::size_t uFlag = uOpen + uEnd - 2;
        EXPECT_EQ(a_rvSaved[uFlag], 1u);
        vCuts.push_back({uFlag, uFlag + 1});
    }
    else
    {
        // After the script reference's path: initially enabled (one byte),
        // the parameter count (an empty list, one word) and the saved flag
        // (one byte).
        const std::string sPath = "Seed\\Probe.gm";
        const std::size_t uTail = Find(a_rvSaved, sPath) + sPath.size();
        // Six bytes follow the path: 1 for initially enabled, 4 for the count, 1 for the saved
        // flag. Version 1.0 keeps none of them, 1.1 keeps the first, 1.2 keeps five; for 1.1 the
        // cut is [uTail + 1, uTail + 6). This holds for an empty parameter list, since entries
        // would follow the count.
        const std::size_t uKeep = a_uMinor == 0 ? 0 : a_uMinor == 1 ? 1 : 5;
        vCuts.push_back({uTail + uKeep, uTail + 6});
    }
    // The copy below moves forward through the bytes, but the cuts were collected with the float
    // first, although the integer is stored before it.
    std::sort(vCuts.begin(), vCuts.end());
    oCBinaryFileBuilder oOld;
    std::size_t uAt = 0;
    // Copies the saved bytes from uAt up to a_uEnd and swaps the minor word on the way if it lies
    // in that stretch. With the word at 100 and a cut [250, 251), it copies 0 to 100, writes the
    // new word, and copies 104 to 250. Afterwards uAt is past the word, so it is written once.
    auto CopyTo = [&](std::size_t a_uEnd) {
        if (uAt < uMinorWord && uMinorWord < a_uEnd)
        {
            oOld.Raw(a_rvSaved.data() + uAt, uMinorWord - uAt).Word(a_bValueOneZero ? 0 : a_uMinor);
            uAt = uMinorWord + 4;
        }
        oOld.Raw(a_rvSaved.data() + uAt, a_uEnd - uAt);
        uAt = a_uEnd;
    };
    for (const auto& rCut : vCuts)
    {
        CopyTo(rCut.first);
        // Jumping to the end of the cut is what leaves its bytes out.
        uAt = rCut.second;
    }
    CopyTo(a_rvSaved.size());
    return oOld.Bytes();
}
} // namespace

// Every class here, at every stored version, in a level read into a
// started scene and run.
TEST_F(oCScriptSceneTest, LevelsOfEveryScriptClassAndVersionLoadAndRun)
{
    oCFilesTestFolder oFolder;
    struct oSForm
    {
        // Shown in the trace, and also used to choose a case: a name that contains "oCGoCptScript"
        // makes the text branch rename the class before loading.
        const char* m_pName;
        std::vector<uint8_t> m_vBytes; // binary form; empty: the text file
        // The three flags are what the loaded level must show; they differ where a form lacks a
        // field and the default takes its place.
        bool m_bParameters;
        bool m_bInitiallyEnabled;
        bool m_bFloatSavable;
    };
    std::vector<oSForm> vForms;
    {
        oCGameLevel oSource;
        FillScriptLevel(oSource, true);
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        ASSERT_TRUE(oSource.SaveLevelText(oCString(oSStringRef(oFolder.Engine("Script.level.ot"))), 0, &oIdentifier,
                                          &oLinks));
        ASSERT_TRUE(oSource.SaveLevelBinary(oCString(oSStringRef(oFolder.Engine("Script.level.ob"))), 0,
                                            &oIdentifier, &oLinks));
        vForms.push_back({"text 1.3", {}, true, false, false});
        vForms.push_back({"text, the component stored as oCGoCptScript", {}, true, false, false});
        vForms.push_back({"binary 1.3", FileBytes(oFolder.Native("Script.level.ob")), true, false, false});
        oCGameLevel oBare;
        // The older forms start from a level without parameters, because OldForm counts on the
        // list being a single word.
        FillScriptLevel(oBare, false);
        ASSERT_TRUE(oBare.SaveLevelBinary(oCString(oSStringRef(oFolder.Engine("Bare.level.ob"))), 0, &oIdentifier,
                                          &oLinks));
    }
    const std::vector<uint8_t> vBare = FileBytes(oFolder.Native("Bare.level.ob"));
    // Without its enabled field the component loads as enabled; from 1.1 on the stored false comes
    // through.
    vForms.push_back({"component 1.0", OldForm(vBare, 0, false), false, true, false});
    vForms.push_back({"component 1.1", OldForm(vBare, 1, false), false, false, false});
    vForms.push_back({"component 1.2", OldForm(vBare, 2, false), false, false, false});
    // The 3 is not used here: with the last argument true, OldForm sets the script value's minor
    // word to 0 and leaves the component as it was saved, hence still not enabled.
    vForms.push_back({"script value 1.0", OldForm(vBare, 3, true), false, false, true});
    for (const oSForm& rForm : vForms)
    {
        SCOPED_TRACE(rForm.m_pName);
        oCGameLevel oLevel;
        if (rForm.m_vBytes.empty())
        {
            std::string sFile = "Script.level.ot";
            if (std::strstr(rForm.m_pName, "oCGoCptScript"))
            {
                const std::vector<uint8_t> vText = FileBytes(oFolder.Native("Script.level.ot"));
                std::string sText(vText.begin(), vText.end());
                // The bracket makes the search hit the name where one follows directly; the
                // replaced length leaves it out, so it stays in the text.
                const std::size_t uClass = sText.find("oCScriptGoCpt[");
                ASSERT_NE(uClass, std::string::npos);
                sText.replace(uClass, std::strlen("oCScriptGoCpt"), "oCGoCptScript");
                sFile = "Renamed.level.ot";
                // The stream is a temporary that closes at the end of this statement, so the file
                // is complete before it is read below. The binary branch relies on the same thing.
                std::ofstream(oFolder.Native(sFile), std::ios::binary) << sText;
            }
            ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString(oSStringRef(oFolder.Engine(sFile))), nullptr, nullptr));
        }
        else
        {
            const std::string sPath = oFolder.Native("Old.level.ob");
            std::ofstream(sPath, std::ios::binary)
                .write(reinterpret_cast<const char*>(rForm.m_vBytes.data()),
                       static_cast<std::streamsize>(rForm.m_vBytes.size()));
            ASSERT_TRUE(oLevel.ReadLevelFromBinaryFile(oCString(oSStringRef(oFolder.Engine("Old.level.ob"))),
                                                       nullptr, nullptr));
        }
        // Stops this test before the fixed indices below could reach past the list.
        ASSERT_EQ(oLevel.GetObjects().Count(), 5u);
        auto* pInt = dynamic_cast<oCIntScriptValueGO*>(oLevel.GetObjects()[0]);
        auto* pFloat = dynamic_cast<oCFloatScriptValueGO*>(oLevel.GetObjects()[1]);
        auto* pScript = dynamic_cast<oCGlobalScriptGo*>(oLevel.GetObjects()[3]);
        ASSERT_TRUE(pInt && pFloat && pScript);
        EXPECT_EQ(pInt->m_InitialValue, -12);
        EXPECT_TRUE(pInt->m_bSavable);
        EXPECT_EQ(pFloat->m_InitialValue, 2.5f);
        EXPECT_EQ(pFloat->m_bSavable, rForm.m_bFloatSavable);
        EXPECT_STREQ(pScript->GetComponent().m_oScript.GetPath().GetText(), "Seed\\Probe.gm");
        EXPECT_EQ(pScript->GetComponent().m_bInitiallyEnabled, rForm.m_bInitiallyEnabled);
        EXPECT_EQ(pScript->GetComponent().GetParameters().Count(), rForm.m_bParameters ? 4u : 0u);
        // Run: the values start, the script (no file) runs without a script.
        oSLoadedLevel* pRecord = m_oTest.NewLevel("Seed");
        // Taking index 0 until the list is empty keeps the order while the list shrinks. Each
        // object leaves one level before it joins the other, and since the objects themselves
        // move, pInt is still good for the check after Advance.
        while (oLevel.GetObjects().Count() != 0)
        {
            oCGameObject* pObject = oLevel.GetObjects()[0];
            oLevel.RemoveObject(pObject);
            pRecord->m_oLevel.AddObject(pObject);
        }
        Advance(0.1f);
        EXPECT_EQ(pInt->Sc_GetCurrent(), -12);
        // Unloaded within the loop, so each form gets its own "Seed" level in a scene that no
        // longer holds the previous one.
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadLevel(pRecord->m_oKey));
    }
}

// The sample's script level, written by the sample writer with the sample
// scripts, run in a started scene: the global script counts the frames into
// the integer value and counts its counter up at the 30th, the second script
// reads its overridden parameter, the start signal calls a script function,
// and no script fails.
TEST_F(oCScriptSceneTest, TheSampleScriptLevelCountsReadsAndAnswersItsSignal)
{
    for (const char* pScript : {"FrameCounter.gm", "Greeter.gm"})
    {
        std::ifstream oSource(std::string(KORVEL_DATA_DIR) + "Scripts/Sample/" + pScript, std::ios::binary);
        ASSERT_TRUE(oSource.good()) << pScript;
        // The scripts are copied byte for byte under the same "Sample/" folder before the level
        // goes into the scene.
        WriteScript((std::string("Sample/") + pScript).c_str(),
                    std::string(std::istreambuf_iterator<char>(oSource), std::istreambuf_iterator<char>()));
    }
    ASSERT_TRUE(oSampleWriteScriptLevel(m_oTree.Root()));
    oCGameLevel oLevel;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(
        oCString(oSStringRef(m_oTree.Root() + "Levels\\01_Zadaz\\LVL01_Script.level.ot")), nullptr, nullptr));
    oSLoadedLevel* pRecord = m_oTest.NewLevel("Sample");
    while (oLevel.GetObjects().Count() != 0)
    {
        oCGameObject* pObject = oLevel.GetObjects()[0];
        oLevel.RemoveObject(pObject);
        pRecord->m_oLevel.AddObject(pObject);
    }
    // Within this test the name stands for a lookup in the scene by object name, and hides the
    // byte search above.
    auto Find = [this](const char* a_pName) { return m_oTest.m_oScene.FindGoByName(oCString(a_pName)); };
    auto* pFrames = dynamic_cast<oCIntScriptValueGO*>(Find("ScriptFrames"));
    auto* pCounted = dynamic_cast<oCCounterGo*>(Find("ScriptFramesCounted"));
    ASSERT_NE(pFrames, nullptr);
    ASSERT_NE(pCounted, nullptr);
    // Stops one frame short of the 30th, so the counter can be seen at 0 with 29 frames counted.
    for (int i = 0; i < 29; ++i)
        Advance(1.0f / 60.0f);
    EXPECT_EQ(pFrames->Sc_GetCurrent(), 29);
    EXPECT_EQ(pCounted->Sc_GetCurrent(), 0);
    // Two more frames: the 30th has to raise the counter and the 31st must not raise it again.
    Advance(1.0f / 60.0f);
    Advance(1.0f / 60.0f);
    EXPECT_EQ(pFrames->Sc_GetCurrent(), 31);
    EXPECT_EQ(pCounted->Sc_GetCurrent(), 1) << "counted up once, at the 30th frame";
    EXPECT_EQ(dynamic_cast<oCCounterGo*>(Find("ScriptParameterRead"))->Sc_GetCurrent(), 1);
    EXPECT_EQ(dynamic_cast<oCCounterGo*>(Find("ScriptSignalCalled"))->Sc_GetCurrent(), 1);
    for (const char* pName : {"FrameCounter", "Greeter"})
    {
        auto* pGo = dynamic_cast<oCGlobalScriptGo*>(Find(pName));
        ASSERT_NE(pGo, nullptr) << pName;
        // An object can also run without a script, as in the test above, so the failure check is
        // paired with proof that a script was loaded.
        EXPECT_TRUE(pGo->GetComponent().HasLoadedScript()) << pName;
        EXPECT_FALSE(pGo->GetComponent().GetContext().HasFailed()) << pName;
    }
    EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadLevel(pRecord->m_oKey));
}
