#include "ScriptObjectsTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/Script/oCScriptContext.h"
#include "Engine/Script/oScriptBridge.h"
#include "Engine/Script/oScriptLibraries.h"
#include "../oScriptContextTestRig.h"
#include "Platform/Script/oScriptKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
// A script that notes each of the four functions it is called through.
constexpr const char* s_szLifeScript =
    "this.j = \"<GOPTR>:Journal\";\n"
    "this.GameStart = function() { this.j.Note(\"start\"); };\n"
    "this.GameUpdate = function() { this.j.Note(\"update\");"
    " this.dt = this.time_dt; this.now = this.time_current; };\n"
    "this.GameStop = function() { this.j.Note(\"stop\"); };\n"
    "this.Terminate = function() { this.j.Note(\"terminate\"); };\n";

// The journal pointer the scripts use, overridden to the journal object.
oCScriptParameterGoPtr* JournalParameter()
{
    auto* pParameter = oTCreateSerializable<oCScriptParameterGoPtr>();
    pParameter->m_sName = oCString("j");
    pParameter->m_bOverride = true;
    pParameter->m_pValue.SetPath(oSStringRef("Journal"));
    return pParameter;
}

oSScriptVar TableValue(const oCScriptGoCpt& a_rComponent, const char* a_pName)
{
    const oCScriptTable* pTable = a_rComponent.GetContext().GetTable();
    return pTable ? pTable->Get(a_pName) : oSScriptVar();
}

class oCScriptGoCptTest : public oCScriptSceneTest
{
};
} // namespace

TEST_F(oCScriptGoCptTest, RunsTheScriptThroughTheOwnersLife)
{
    WriteScript("Life.gm", s_szLifeScript);
    oCGlobalScriptGo* pGo = NewScript("Life", "Life.gm", false);
    pGo->GetComponent().AddParameter(JournalParameter());
    Join(pGo);
    oCScriptGoCpt& rComponent = pGo->GetComponent();
    ASSERT_TRUE(rComponent.HasLoadedScript());
    EXPECT_TRUE(rComponent.IsRunning());
    EXPECT_TRUE(rComponent.IsInUpdateStep());
    EXPECT_TRUE(HasScriptStep());
    // The owner as its own class (the scene and the level are written too;
    // they have no script type here, so the script sees null).
    EXPECT_TRUE(TableValue(rComponent, "go").IsUser());
    Advance(0.25f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(TableValue(rComponent, "dt").m_fFloat, 0.5f);
    EXPECT_FLOAT_EQ(TableValue(rComponent, "now").m_fFloat, m_oTest.m_oScene.GetGameTime().m_fTotal);
    m_oTest.m_oScene.Stop();
    EXPECT_FALSE(HasScriptStep()) << "the emptied step leaves the scheduler";
    Drop(pGo);
    EXPECT_EQ(ScriptJournal(), "start update update stop terminate ");
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
}

// A script without "GameUpdate" is asked once per start; enabling twice and
// disabling twice change nothing; "go" never becomes a parameter.
TEST_F(oCScriptGoCptTest, EdgeCasesOfTheLifeCycle)
{
    WriteScript("NoUpdate.gm", "this.j = \"<GOPTR>:Journal\"; this.go = 3;"
                               " this.GameStart = function() { this.j.Note(\"start\"); };"
                               " this.Terminate = function() { this.j.Note(\"terminate\"); };");
    oCGlobalScriptGo* pGo = NewScript("NoUpdate", "NoUpdate.gm", false);
    pGo->GetComponent().AddParameter(JournalParameter());
    Join(pGo);
    oCScriptGoCpt& rComponent = pGo->GetComponent();
    EXPECT_TRUE(rComponent.IsUpdateOn());
    Advance(0.1f);
    EXPECT_FALSE(rComponent.IsUpdateOn()) << "no GameUpdate: not asked again";
    Advance(0.1f);
    EXPECT_FALSE(rComponent.IsUpdateOn());
    // Enabling a running script does nothing (no reload, no second start).
    rComponent.SetScriptEnabled(true);
    EXPECT_EQ(ScriptJournal(), "start ");
    rComponent.SetScriptEnabled(false);
    rComponent.SetScriptEnabled(false);
    EXPECT_EQ(ScriptJournal(), "start terminate ");
    EXPECT_FALSE(rComponent.IsRunning());
    // A new start asks for GameUpdate again.
    m_oTest.m_oScene.Stop();
    rComponent.SetScriptEnabled(true);
    m_oTest.m_oScene.Start();
    EXPECT_TRUE(rComponent.IsUpdateOn());
    EXPECT_EQ(ScriptJournal(), "start terminate start ");
    // The refresh never makes a parameter of the four names.
    EXPECT_TRUE(rComponent.RefreshParameters());
    for (const oIScriptParameter* pParameter : rComponent.GetParameters())
        EXPECT_STRNE(pParameter->m_sName.GetText(), "go");
    Drop(pGo);
}

TEST_F(oCScriptGoCptTest, RunsWithoutAScriptWhenThereIsNone)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pFile; // null: no reference
        const char* m_pText; // null: no file written
        bool m_bAcquired;
        // A script named but unreadable or broken is damaged data: said,
        // and the run's exit code is its fault code.
        std::int32_t m_iRunExitCode;
        const char* m_pSaid; // text that what is said holds
    } aCases[] = {
        {"no reference", nullptr, nullptr, false, 0, ""},
        {"missing file", "Missing.gm", nullptr, false, oRunFaultExitCode, "\"Missing.gm\" cannot be read"},
        {"compile error", "Broken.gm", "this.a = ;", false, oRunFaultExitCode, "\"Broken.gm\" does not compile"},
        {"empty file", "Empty.gm", "", false, oRunFaultExitCode, "\"Empty.gm\" is empty"},
        // Inverted bytes in a comment: the compiler would skip them.
        {"a line that is not UTF-8", "Inverted.gm", "// a \xBE\xDF\x8D note\nthis.a = 1;\n", false, oRunFaultExitCode,
         "\"Inverted.gm\" is damaged (line 1: a line that is not UTF-8 text); it does not run"},
        {"a cut sequence on the last line", "Cut.gm", "this.a = 1;\n// \xC3", false, oRunFaultExitCode,
         "\"Cut.gm\" is damaged (line 2: a line that is not UTF-8 text)"},
        // Cut inside its opening comment: nothing is left to run.
        {"only comments", "Comments.gm", "// The sample's script: its\n  /* speed */ // and th", false,
         oRunFaultExitCode, "\"Comments.gm\" holds only comments; it does not run"},
        {"an unended block comment", "Open.gm", "/* a note\nthis.a = 1;", false, oRunFaultExitCode,
         "\"Open.gm\" holds only comments"},
    };
    // Every file before the first script looks: the scripts' folder is
    // listed once, so a file written later would read as missing.
    for (const oSCase& rCase : aCases)
        if (rCase.m_pText)
            WriteScript(rCase.m_pFile, rCase.m_pText);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        oCGlobalScriptGo* pGo = NewScript(rCase.m_pName, rCase.m_pFile);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_NE(sSaid.find(rCase.m_pSaid), std::string::npos) << sSaid;
        EXPECT_EQ(oGetRunExitCode(), rCase.m_iRunExitCode);
        oClearRunExitCode();
        oCScriptGoCpt& rComponent = pGo->GetComponent();
        EXPECT_TRUE(rComponent.IsRunning()) << "running stays set";
        EXPECT_FALSE(rComponent.HasLoadedScript());
        Advance(0.1f);
        rComponent.Sc_ExecuteMethod("GameStart");
        EXPECT_FALSE(rComponent.RefreshParameters());
        Drop(pGo);
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
    }
}

// A saved float parameter without override facing an integer of the script
// becomes an integer parameter; a float turned integer is 0 for a NaN and
// the nearest limit out of range (a plain conversion is undefined there).
TEST_F(oCScriptGoCptTest, RefreshConvertsAndFollowsTheScriptsValues)
{
    WriteScript("Values.gm", "this.speed = 7; this.scale = 3;"
                             " this.ratio = 0.5; this.label = \"door\"; this.target = \"<GOPTR>:level:Door\";"
                             " this.bare = \"<GOPTR>\"; this.kept = 2;");
    oCGlobalScriptGo* pGo = NewScript("Values", "Values.gm", false);
    oCScriptGoCpt& rComponent = pGo->GetComponent();
    auto AddFloat = [&rComponent](const char* a_pName, float a_fValue, bool a_bOverride) {
        auto* pFloat = oTCreateSerializable<oCScriptParameterFloat>();
        pFloat->m_sName = oCString(a_pName);
        pFloat->m_fValue = a_fValue;
        pFloat->m_bOverride = a_bOverride;
        rComponent.AddParameter(pFloat);
    };
    AddFloat("speed", -2.75f, false);
    // Pushed at the start, the override is what the table then holds.
    AddFloat("scale", 9.5f, true);
    auto* pRatio = oTCreateSerializable<oCScriptParameterInt>();
    pRatio->m_sName = oCString("ratio");
    pRatio->m_iValue = 4;
    rComponent.AddParameter(pRatio);
    auto* pGone = oTCreateSerializable<oCScriptParameterString>();
    pGone->m_sName = oCString("gone");
    rComponent.AddParameter(pGone);
    auto* pKept = oTCreateSerializable<oCScriptParameterInt>();
    pKept->m_sName = oCString("kept");
    pKept->m_iValue = 11;
    pKept->m_bOverride = true;
    rComponent.AddParameter(pKept);
    Join(pGo);
    ASSERT_TRUE(rComponent.RefreshParameters());

    struct oSExpected
    {
        const char* m_pName;
        std::uint32_t m_uClass;
        bool m_bOverride;
        double m_dValue; // int or float value; unused for the others
        const char* m_pText; // string value or pointer path
    } aExpected[] = {
        {"speed", oCScriptParameterInt::ClassId, false, 7, nullptr},
        {"scale", oCScriptParameterFloat::ClassId, true, 9.5, nullptr},
        {"ratio", oCScriptParameterFloat::ClassId, false, 0.5, nullptr},
        {"kept", oCScriptParameterInt::ClassId, true, 11, nullptr},
        {"label", oCScriptParameterString::ClassId, false, 0, "door"},
        {"target", oCScriptParameterGoPtr::ClassId, false, 0, "level:Door"},
        {"bare", oCScriptParameterGoPtr::ClassId, false, 0, ""},
    };
    const oCTVector<oIScriptParameter*>& rvParameters = rComponent.GetParameters();
    ASSERT_EQ(rvParameters.Count(), std::size(aExpected));
    // The kept ones in list order ("gone" removed), then the new ones.
    for (std::uint32_t i = 0; i < rvParameters.Count(); ++i)
    {
        const oSExpected& rExpected = aExpected[i];
        const oIScriptParameter* pParameter = rvParameters[i];
        SCOPED_TRACE(rExpected.m_pName);
        EXPECT_STREQ(pParameter->m_sName.GetText(), rExpected.m_pName);
        ASSERT_EQ(pParameter->GetClassId(), rExpected.m_uClass);
        EXPECT_EQ(pParameter->m_bOverride, rExpected.m_bOverride);
        if (rExpected.m_uClass == oCScriptParameterInt::ClassId)
            EXPECT_EQ(static_cast<const oCScriptParameterInt*>(pParameter)->m_iValue, rExpected.m_dValue);
        else if (rExpected.m_uClass == oCScriptParameterFloat::ClassId)
            EXPECT_EQ(static_cast<const oCScriptParameterFloat*>(pParameter)->m_fValue, rExpected.m_dValue);
        else if (rExpected.m_uClass == oCScriptParameterString::ClassId)
            EXPECT_STREQ(static_cast<const oCScriptParameterString*>(pParameter)->m_sValue.GetText(),
                         rExpected.m_pText);
        else
            EXPECT_STREQ(static_cast<const oCScriptParameterGoPtr*>(pParameter)->m_pValue.GetPath().GetText(),
                         rExpected.m_pText);
    }
    EXPECT_FALSE(rComponent.RefreshParameters()) << "nothing left to change";
    Drop(pGo);
}

// Mended: a float parameter turned integer went through a plain
// conversion, undefined for a NaN and out of range.
TEST(oCScriptGoCpt, AFloatTurnedIntegerIsTruncatedZeroForNanAndSaturated)
{
    constexpr std::int32_t iMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t iMin = std::numeric_limits<std::int32_t>::min();
    struct oSCase
    {
        float m_fValue;
        std::int32_t m_iExpected;
    } aCases[] = {
        {-2.75f, -2},
        {2.75f, 2},
        {-0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3.0e9f, iMax},
        {-3.0e9f, iMin},
        {2147483648.0f, iMax},
        {-2147483648.0f, iMin},
        {2147483520.0f, 2147483520},
        {std::numeric_limits<float>::infinity(), iMax},
        {-std::numeric_limits<float>::infinity(), iMin},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oCScriptGoCpt::FloatParameterToInt(rCase.m_fValue), rCase.m_iExpected) << rCase.m_fValue;
}

// The overridden parameters are written before "GameStart"; a pointer that
// finds nothing is an object of no object (a method called on it is a
// script error), not null.
TEST_F(oCScriptGoCptTest, PushesTheOverriddenParametersBeforeGameStart)
{
    WriteScript("Push.gm", "this.j = \"<GOPTR>\"; this.count = 1; this.speed = 1.5; this.label = \"a\";"
                           " this.lost = \"<GOPTR>:Nowhere\"; this.plain = 4;"
                           " this.GameStart = function() { this.j.Note(\"start\"); this.seen = this.count;"
                           " this.lostIsNull = (this.lost == null); };"
                           " this.Touch = function() { this.lost.GetPos(); this.j.Note(\"never\"); };");
    oCGlobalScriptGo* pGo = NewScript("Push", "Push.gm", false);
    oCScriptGoCpt& rComponent = pGo->GetComponent();
    rComponent.AddParameter(JournalParameter());
    auto* pCount = oTCreateSerializable<oCScriptParameterInt>();
    pCount->m_sName = oCString("count");
    pCount->m_iValue = 42;
    pCount->m_bOverride = true;
    rComponent.AddParameter(pCount);
    auto* pSpeed = oTCreateSerializable<oCScriptParameterFloat>();
    pSpeed->m_sName = oCString("speed");
    pSpeed->m_fValue = -0.25f;
    pSpeed->m_bOverride = true;
    rComponent.AddParameter(pSpeed);
    auto* pLabel = oTCreateSerializable<oCScriptParameterString>();
    pLabel->m_sName = oCString("label");
    pLabel->m_sValue = oCString("door");
    pLabel->m_bOverride = true;
    rComponent.AddParameter(pLabel);
    auto* pLost = oTCreateSerializable<oCScriptParameterGoPtr>();
    pLost->m_sName = oCString("lost");
    pLost->m_pValue.SetPath(oSStringRef("Nowhere"));
    pLost->m_bOverride = true;
    rComponent.AddParameter(pLost);
    auto* pPlain = oTCreateSerializable<oCScriptParameterInt>();
    pPlain->m_sName = oCString("plain");
    pPlain->m_iValue = 99; // not overridden: the script keeps its 4
    rComponent.AddParameter(pPlain);
    Join(pGo);
    EXPECT_EQ(ScriptJournal(), "start ");
    EXPECT_EQ(TableValue(rComponent, "seen").m_iInt, 42);
    EXPECT_FLOAT_EQ(TableValue(rComponent, "speed").m_fFloat, -0.25f);
    EXPECT_STREQ(TableValue(rComponent, "label").ToText(), "door");
    EXPECT_EQ(TableValue(rComponent, "plain").m_iInt, 4);
    // An object of the game-object script type that refers to nothing: not
    // null to the script, and a game-object method called on it is the
    // error of an object that is gone.
    const oSScriptVar oLost = TableValue(rComponent, "lost");
    ASSERT_TRUE(oLost.IsUser());
    EXPECT_EQ(oLost.m_uType, oFindScriptType(*oCScriptContext::GetMachine(), oCGameObject::GetStaticMetaClass()));
    EXPECT_EQ(TableValue(rComponent, "lostIsNull").m_iInt, 0);
    EXPECT_FALSE(rComponent.GetContext().HasFailed());
    oCScriptConsoleCapture oCapture;
    rComponent.Sc_ExecuteMethod("Touch");
    EXPECT_TRUE(rComponent.GetContext().HasFailed()) << "a method of no object is a script error";
    EXPECT_NE(oCapture.Text().find("GetPos called on an object that is gone"), std::string::npos) << oCapture.Text();
    EXPECT_EQ(ScriptJournal(), "start ");
    Drop(pGo);
}

// Every game object has a script type (a plain game object's own class has
// none but its base's): a script sees it as an object, calls its methods,
// and gets the "gone" error once it is destroyed.
TEST_F(oCScriptGoCptTest, APlainGameObjectReachesScriptsAsAGameObject)
{
    oCScriptContext oContext;
    oContext.AcquireMachine();
    ASSERT_TRUE(oContext.Compile(oCString("this.Where = function() { this.isNull = this.go == null; this.pos = this.go.GetPos(); };"),
                                 oCString("plain.gm")));
    {
        oCGameObject oPlain;
        oContext.SetObject("go", oCTypedPtr(&oPlain, oPlain.GetMetaClass()));
        EXPECT_TRUE(oContext.GetTable()->Get("go").IsUser());
        EXPECT_EQ(oContext.CallFunction("Where"), oCScriptContext::oECall::Ran);
        EXPECT_FALSE(oContext.HasFailed());
        EXPECT_EQ(oContext.GetTable()->Get("isNull").m_iInt, 0);
        float afPos[3] = {1.0f, 1.0f, 1.0f};
        EXPECT_TRUE(oScriptGetVector3(*oCScriptContext::GetMachine(), oContext.GetTable()->Get("pos"), afPos));
        EXPECT_EQ(afPos[0] + afPos[1] + afPos[2], 0.0f);
    }
    oCScriptConsoleCapture oCapture;
    EXPECT_EQ(oContext.CallFunction("Where"), oCScriptContext::oECall::Ran);
    EXPECT_TRUE(oContext.HasFailed());
    EXPECT_NE(oCapture.Text().find("GetPos called on an object that is gone"), std::string::npos) << oCapture.Text();
    oContext.ReleaseMachine();
}

// Mended: a script component is scriptable without being a game object,
// and it never forgot its handle: a script that kept it called a method on
// freed memory. Now it is gone to the script, as a game object is.
TEST_F(oCScriptGoCptTest, ADestroyedComponentIsGoneToTheScriptsThatKeptIt)
{
    oCScriptContext oContext;
    oContext.AcquireMachine();
    ASSERT_TRUE(oContext.Compile(oCString("this.Poke = function() { this.cpt.ExecuteMethod(\"Nothing\"); };"),
                                 oCString("poke.gm")));
    auto* pComponent = new oCScriptGoCpt();
    oContext.SetObject("cpt", oCTypedPtr(pComponent, pComponent->GetMetaClass()));
    EXPECT_EQ(oContext.CallFunction("Poke"), oCScriptContext::oECall::Ran);
    EXPECT_FALSE(oContext.HasFailed());
    delete pComponent;
    oCScriptConsoleCapture oCapture;
    EXPECT_EQ(oContext.CallFunction("Poke"), oCScriptContext::oECall::Ran);
    EXPECT_TRUE(oContext.HasFailed());
    EXPECT_NE(oCapture.Text().find("ExecuteMethod called on an object that is gone"), std::string::npos)
        << oCapture.Text();
    oContext.ReleaseMachine();
}

// A failed script hears no "GameUpdate" or "GameStop" until it is loaded
// again; "Terminate" still runs.
TEST_F(oCScriptGoCptTest, AFailedScriptIsSilencedButTerminated)
{
    WriteScript("Fails.gm", "this.j = \"<GOPTR>\"; this.GameStart = function() { this.j.Note(\"start\"); this.x = null;"
                            " this.x.y(); };"
                            " this.GameUpdate = function() { this.j.Note(\"update\"); };"
                            " this.GameStop = function() { this.j.Note(\"stop\"); };"
                            " this.Terminate = function() { this.j.Note(\"terminate\"); };");
    oCGlobalScriptGo* pGo = NewScript("Fails", "Fails.gm", false);
    pGo->GetComponent().AddParameter(JournalParameter());
    Join(pGo);
    EXPECT_TRUE(pGo->GetComponent().GetContext().HasFailed());
    Advance(0.1f);
    m_oTest.m_oScene.Stop();
    Drop(pGo);
    EXPECT_EQ(ScriptJournal(), "start terminate ");
}

TEST_F(oCScriptGoCptTest, ExecuteMethodCallsANamedFunctionFromScripts)
{
    WriteScript("Exec.gm", "this.j = \"<GOPTR>\"; this.Hello = function() { this.j.Note(\"hello\"); };");
    oCGlobalScriptGo* pGo = NewScript("Exec", "Exec.gm", false);
    pGo->GetComponent().AddParameter(JournalParameter());
    Join(pGo);
    pGo->GetComponent().Sc_ExecuteMethod("Hello");
    pGo->GetComponent().Sc_ExecuteMethod("Missing");
    EXPECT_FALSE(pGo->GetComponent().GetContext().HasFailed()) << "a missing function is not reported";
    Drop(pGo);
    EXPECT_EQ(ScriptJournal(), "hello ");
}

// The post-registration pass refreshes the parameters when the scene asks.
TEST_F(oCScriptGoCptTest, TheScenesRefreshFlagRefreshesAtPostRegistration)
{
    WriteScript("Refresh.gm", "this.speed = 3;");
    for (const bool bFlag : {false, true})
    {
        SCOPED_TRACE(bFlag);
        m_oTest.m_oScene.SetRefreshFlag(bFlag);
        oCGlobalScriptGo* pGo = NewScript("Refresh", "Refresh.gm", false);
        oSLoadedLevel* pLevel = m_oTest.NewLevel(bFlag ? "R1" : "R0");
        pLevel->m_oLevel.AddObject(pGo);
        m_oTest.m_oScene.RunPostRegisterPass();
        EXPECT_EQ(pGo->GetComponent().GetParameters().Count(), bFlag ? 1u : 0u);
        pLevel->m_oLevel.RemoveObject(pGo);
        oDestroySerializable(pGo);
    }
    m_oTest.m_oScene.SetRefreshFlag(false);
}

// Mended: destroying a started, running component left it in the scene's
// step (the next frame called a freed component) and, before the contexts
// released on destruction, the machine held.
TEST_F(oCScriptGoCptTest, DestroyingARunningComponentStopsItAndLeavesTheStep)
{
    WriteScript("Run.gm", "this.GameUpdate = function() { this.n = 1; };");
    oCGlobalScriptGo* pOther = NewScript("Other", "Run.gm");
    auto* pComponent = oTCreateSerializable<oCScriptGoCpt>();
    pComponent->m_oScript.Set(oSStringRef("Scripts"), oSStringRef("Run.gm"));
    m_pJournal->AddComponent(pComponent, oCString("script"));
    // The owner's scene comes with its next registration: given here.
    pComponent->SetContext(m_pJournal->GetOwner(), m_pJournal->GetScene());
    pComponent->GameStart();
    ASSERT_TRUE(pComponent->IsInUpdateStep());
    ASSERT_TRUE(pComponent->HasLoadedScript());
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 2);
    // Taken off without its owner's stop, then destroyed.
    m_pJournal->RemoveComponent(pComponent);
    oDestroySerializable(pComponent);
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 1);
    Advance(0.1f);
    Drop(pOther);
    EXPECT_FALSE(HasScriptStep());
}

// Handlers: a script that disables its own object while its function runs
// is stopped once the call returns; one that destroys another running
// script's object or adds a new one mid-frame leaves the frame sound.
TEST_F(oCScriptGoCptTest, ScriptsThatStopDestroyAndAddDuringTheirCalls)
{
    WriteScript("Quit.gm", "this.j = \"<GOPTR>\"; this.GameUpdate = function() { this.j.Note(\"quit\");"
                           " this.go.EnableScript(false); this.j.Note(\"after\"); };"
                           " this.Terminate = function() { this.j.Note(\"terminate\"); };");
    WriteScript("Killer.gm", "this.j = \"<GOPTR>\"; this.GameUpdate = function() { this.j.Destroy(\"Victim\");"
                             " this.j.AddScript(\"Newcomer\", \"Plain.gm\"); this.j.Note(\"killed\"); };");
    WriteScript("Plain.gm", "this.ran = 0; this.GameUpdate = function() { this.ran = this.ran + 1; };");
    // The archive lists its files when a script is first looked up.
    WriteScript("Again.gm", "this.j = \"<GOPTR>:Journal\"; this.k = 0;"
                            " this.GameUpdate = function() { this.k = this.k + 1; this.j.Note(\"again\");"
                            " this.go.EnableScript(false); this.go.EnableScript(true); };");
    WriteScript("Self.gm", "this.j = \"<GOPTR>:Journal\";"
                           " this.GameUpdate = function() { this.j.Destroy(\"Self\"); this.j.Note(\"gone\"); };");
    oCGlobalScriptGo* pQuit = NewScript("Quit", "Quit.gm", false);
    pQuit->GetComponent().AddParameter(JournalParameter());
    Join(pQuit);
    oCGlobalScriptGo* pKiller = NewScript("Killer", "Killer.gm", false);
    pKiller->GetComponent().AddParameter(JournalParameter());
    Join(pKiller);
    NewScript("Victim", "Plain.gm");
    Advance(0.1f);
    EXPECT_FALSE(pQuit->GetComponent().IsRunning());
    EXPECT_FALSE(pQuit->GetComponent().HasLoadedScript());
    EXPECT_EQ(m_pLevel->m_oLevel.GetObjects().Count(), 4u) << "journal, quit, killer, newcomer";
    oCGameObject* pNewcomer = m_oTest.m_oScene.FindGoByName(oCString("Newcomer"));
    ASSERT_NE(pNewcomer, nullptr);
    ScriptJournal().clear();
    Advance(0.1f);
    EXPECT_EQ(ScriptJournal(), "killed ");
    // Added during the killer's call, it joined the step: called this frame
    // at the latest.
    EXPECT_GE(static_cast<oCGlobalScriptGo*>(pNewcomer)->Sc_GetIntScriptValue("ran"), 1);
    // Restarting from within a call reloads once the call has returned.
    oCGlobalScriptGo* pAgain = NewScript("Again", "Again.gm", false);
    pAgain->GetComponent().AddParameter(JournalParameter());
    Join(pAgain);
    ScriptJournal().clear();
    Advance(0.1f);
    EXPECT_NE(ScriptJournal().find("again "), std::string::npos) << ScriptJournal();
    EXPECT_TRUE(pAgain->GetComponent().IsRunning());
    EXPECT_TRUE(pAgain->GetComponent().HasLoadedScript());
    EXPECT_EQ(TableValue(pAgain->GetComponent(), "k").m_iInt, 0) << "reloaded: the counter starts again";
    // A script that destroys its own object while it runs goes on to its
    // end; its context is deleted once the call returns.
    oCGlobalScriptGo* pSelf = NewScript("Self", "Self.gm", false);
    pSelf->GetComponent().AddParameter(JournalParameter());
    Join(pSelf);
    ScriptJournal().clear();
    Advance(0.1f);
    EXPECT_EQ(m_oTest.m_oScene.FindGoByName(oCString("Self")), nullptr);
    EXPECT_NE(ScriptJournal().find("gone "), std::string::npos) << ScriptJournal();
    Drop(pAgain);
    Drop(pKiller);
    Drop(pQuit);
}

TEST(oCScriptGoCpt, StoredFormsOfEveryVersionRead)
{
    oCScriptGoCpt oSource;
    oSource.m_oScript.Set(oSStringRef("Scripts"), oSStringRef("A\\B.gm"));
    oSource.m_bInitiallyEnabled = false;
    oSource.m_bSavedFlag = true;
    auto* pFloat = oTCreateSerializable<oCScriptParameterFloat>();
    pFloat->m_sName = oCString("speed");
    pFloat->m_fValue = 2.5f;
    pFloat->m_bOverride = true;
    oSource.AddParameter(pFloat);
    auto* pString = oTCreateSerializable<oCScriptParameterString>();
    pString->m_sName = oCString("label");
    pString->m_sValue = oCString("door");
    oSource.AddParameter(pString);
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary);
        oCScriptGoCpt oRead;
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
        EXPECT_STREQ(oRead.m_oScript.GetPath().GetText(), "A\\B.gm");
        EXPECT_FALSE(oRead.m_bInitiallyEnabled);
        EXPECT_TRUE(oRead.m_bSavedFlag);
        ASSERT_EQ(oRead.GetParameters().Count(), 2u);
        EXPECT_EQ(oRead.GetParameters()[0]->GetClassId(), oCScriptParameterFloat::ClassId);
        EXPECT_STREQ(oRead.GetParameters()[0]->m_sName.GetText(), "speed");
        EXPECT_TRUE(oRead.GetParameters()[0]->m_bOverride);
        EXPECT_EQ(static_cast<const oCScriptParameterFloat*>(oRead.GetParameters()[0])->m_fValue, 2.5f);
        EXPECT_EQ(oRead.GetParameters()[1]->GetClassId(), oCScriptParameterString::ClassId);
        EXPECT_FALSE(oRead.GetParameters()[1]->m_bOverride);
        EXPECT_STREQ(static_cast<const oCScriptParameterString*>(oRead.GetParameters()[1])->m_sValue.GetText(),
                     "door");
    }
}
