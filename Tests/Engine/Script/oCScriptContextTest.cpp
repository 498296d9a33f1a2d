#include "Engine/Script/oCScriptContext.h"

#include "Common/Reflection/oKernelMetaTypes.h"
#include "oScriptContextTestRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A folder of its own under the system's temporary folder, removed again.
struct oSScriptTempFolder
{
    oSScriptTempFolder()
    {
        m_oPath = std::filesystem::temp_directory_path() /
                  ("korvel-script-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_oPath);
    }
    ~oSScriptTempFolder()
    {
        std::error_code oError;
        std::filesystem::remove_all(m_oPath, oError);
    }
    std::string Write(const char* a_pName, const std::string& a_rsText) const
    {
        const std::filesystem::path oFile = m_oPath / a_pName;
        std::ofstream(oFile, std::ios::binary) << a_rsText;
        return oFile.string();
    }
    std::filesystem::path m_oPath;
};
} // namespace

TEST(oCScriptContext, TheFirstAcquireMakesTheMachineAndTheLastReleaseDeletesIt)
{
    EXPECT_EQ(oCScriptContext::GetMachine(), nullptr);
    oCScriptContext oA, oB;
    EXPECT_FALSE(oA.IsAcquired());
    oA.AcquireMachine();
    oCScriptVm* pVm = oCScriptContext::GetMachine();
    ASSERT_NE(pVm, nullptr);
    oB.AcquireMachine();
    oB.AcquireMachine(); // once per context
    EXPECT_EQ(oCScriptContext::GetMachine(), pVm);
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 2);
    oA.ReleaseMachine();
    oA.ReleaseMachine(); // not acquired: nothing
    EXPECT_FALSE(oA.IsAcquired());
    EXPECT_EQ(oCScriptContext::GetMachine(), pVm);
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 1);
    oB.ReleaseMachine();
    EXPECT_EQ(oCScriptContext::GetMachine(), nullptr);
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
}

// Mended: a copy used to share the reference and the table, so both
// released the machine; a destroyed context kept its reference for ever.
TEST(oCScriptContext, CopiesStartUnacquiredAndDestructionReleases)
{
    {
        oSScriptContextRig oRig;
        ASSERT_TRUE(oRig.Compile("this.a = 1;"));
        oCScriptContext oCopy(oRig.m_oContext);
        EXPECT_FALSE(oCopy.IsAcquired());
        EXPECT_EQ(oCopy.GetTable(), nullptr);
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 1);
        oCScriptContext oAssigned;
        oAssigned.AcquireMachine();
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 2);
        oAssigned = oRig.m_oContext;
        EXPECT_FALSE(oAssigned.IsAcquired()) << "what it held was given back";
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 1);
        oCopy.ReleaseMachine();
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 1);
        EXPECT_EQ(oRig.GetInt("a"), 1);
        {
            oCScriptContext oScoped;
            oScoped.AcquireMachine();
            EXPECT_EQ(oCScriptContext::GetMachineReferences(), 2);
        }
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 1);
    }
    EXPECT_EQ(oCScriptContext::GetMachine(), nullptr);
}

TEST(oCScriptContext, CompileRunsTheTopLevelOnceIntoAFreshTable)
{
    oSScriptContextRig oRig;
    ASSERT_TRUE(oRig.Compile("global runs; if (!runs) { runs = 0; } runs += 1; this.runs = runs;"
                             "this.GameUpdate = function() { if (!this.calls) { this.calls = 0; } this.calls += 1; };"
                             "global Outside = function() { };"));
    oCScriptTable* pFirst = oRig.m_oContext.GetTable();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(oRig.GetInt("runs"), 1);
    EXPECT_EQ(oRig.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);
    EXPECT_EQ(oRig.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);
    EXPECT_EQ(oRig.GetInt("calls"), 2);
    EXPECT_EQ(oRig.GetInt("runs"), 1);
    // Only the table is searched: a global function of the name is not found.
    EXPECT_EQ(oRig.m_oContext.CallFunction("Outside"), oCScriptContext::oECall::NotFound);
    EXPECT_EQ(oRig.m_oContext.CallFunction("runs"), oCScriptContext::oECall::NotFound) << "not a function";
    EXPECT_EQ(oRig.m_oContext.CallFunction("Missing", true), oCScriptContext::oECall::NotFound);
    ASSERT_EQ(oRig.m_oContext.GetMissingReport().Count(), 1u);
    EXPECT_STREQ(oRig.m_oContext.GetMissingReport()[0].GetText(), "GameUpdate");
    EXPECT_FALSE(oRig.m_oContext.HasFailed());

    // The table survives a collection the script asks for.
    ASSERT_TRUE(oRig.Compile("this.Collect = function() { sysCollectGarbage(); this.after = \"kept\"; };"
                             "this.name = \"n\" + 1;"));
    EXPECT_NE(oRig.m_oContext.GetTable(), pFirst);
    EXPECT_TRUE(oRig.Get("calls").IsNull()) << "a fresh table";
    EXPECT_EQ(oRig.m_oContext.CallFunction("Collect"), oCScriptContext::oECall::Ran);
    EXPECT_EQ(oRig.GetText("name"), "n1");
    EXPECT_EQ(oRig.GetText("after"), "kept");
}

TEST(oCScriptContext, WithoutATableNothingIsCalledOrWritten)
{
    oCScriptContext oContext;
    EXPECT_FALSE(oContext.Compile(oCString("this.a = 1;"), oCString("a.gm"))) << "not acquired";
    EXPECT_EQ(oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::NotFound);
    oContext.AcquireMachine();
    EXPECT_EQ(oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::NotFound);
    oContext.SetInt("a", 1);
    oCTVector<oSScriptNamedValue> vValues;
    oContext.CollectValues(vValues);
    EXPECT_EQ(vValues.Count(), 0u);
    ASSERT_TRUE(oContext.Compile(oCString("this.GameUpdate = function() { };"), oCString("a.gm")));
    oContext.ReleaseMachine();
    EXPECT_EQ(oContext.GetTable(), nullptr);
    EXPECT_EQ(oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::NotFound);
}

TEST(oCScriptContext, SettersWriteAndCollectValuesReadsNumbersAndStrings)
{
    oSScriptContextRig oRig;
    ASSERT_TRUE(oRig.Compile("this.first = 5; this.f = function() { }; this.t = {}; this[3] = \"int key\";"));
    oRig.m_oContext.SetInt("count", -7);
    oRig.m_oContext.SetFloat("speed", 2.5f);
    oRig.m_oContext.SetString("label", "door");
    oRig.m_oContext.SetInt("first", 6);
    oCTVector<oSScriptNamedValue> vValues;
    oRig.m_oContext.CollectValues(vValues);
    ASSERT_EQ(vValues.Count(), 4u);
    EXPECT_STREQ(vValues[0].m_sName.GetText(), "first");
    EXPECT_EQ(vValues[0].m_oValue.As<int>(), 6);
    EXPECT_EQ(vValues[0].m_oValue.GetType(), oTMetaTypeOf<int>::Get());
    EXPECT_STREQ(vValues[1].m_sName.GetText(), "count");
    EXPECT_EQ(vValues[1].m_oValue.As<int>(), -7);
    EXPECT_STREQ(vValues[2].m_sName.GetText(), "speed");
    EXPECT_EQ(vValues[2].m_oValue.As<float>(), 2.5f);
    EXPECT_EQ(vValues[2].m_oValue.GetType(), oTMetaTypeOf<float>::Get());
    EXPECT_STREQ(vValues[3].m_sName.GetText(), "label");
    EXPECT_STREQ(vValues[3].m_oValue.As<oCString>().GetText(), "door");
}

// Mended: every drain saw every entry ever logged, so one script's error
// failed every context that drained after it.
TEST(oCScriptContext, OnlyTheContextWhoseScriptLoggedFails)
{
    oSScriptContextRig oBroken;
    oSScriptContextRig oSound;
    ASSERT_TRUE(oSound.Compile("this.GameUpdate = function() { this.ok = 1; };"));
    EXPECT_FALSE(oBroken.Compile("this.a = ;"));
    EXPECT_TRUE(oBroken.m_oContext.HasFailed());
    // (The later rig's capture is the one the console writes to.)
    EXPECT_NE(oSound.m_oCapture.Text().find("WARN"), std::string::npos);
    EXPECT_NE(oSound.m_oCapture.Text().find("rig.gm(1): error"), std::string::npos) << oSound.m_oCapture.Text();
    EXPECT_EQ(oSound.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);
    EXPECT_FALSE(oSound.m_oContext.HasFailed());
    // An error while a function runs fails its context at the end of the call.
    ASSERT_TRUE(oSound.Compile("this.GameUpdate = function() { x = null; x.y = 1; };"));
    EXPECT_EQ(oSound.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);
    EXPECT_TRUE(oSound.m_oContext.HasFailed());
    // The next compile clears it.
    ASSERT_TRUE(oSound.Compile("this.a = 1;"));
    EXPECT_FALSE(oSound.m_oContext.HasFailed());
    EXPECT_EQ(oBroken.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::NotFound);
}

// Mended: a compile without compile errors left the log undrained, so a
// run-time error of its top level was said only by the next context that
// drained, which it failed in place of the one whose script erred.
TEST(oCScriptContext, ARunTimeErrorOfTheTopLevelFailsItsOwnContext)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pTopLevel;
        bool m_bErrs;
    };
    const oSCase aCases[] = {
        {"a clean top level", "this.a = 1;", false},
        {"a call of null", "local f = null; f();", true},
        {"a member of null", "x = null; x.y = 1;", true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSScriptContextRig oErring;
        oSScriptContextRig oNext;
        const std::string sBefore = oNext.m_oCapture.Text();
        EXPECT_TRUE(oErring.Compile(rCase.m_pTopLevel));
        EXPECT_EQ(oErring.m_oContext.HasFailed(), rCase.m_bErrs);
        // (The later rig's capture is the one the console writes to.)
        const std::string sSaid = oNext.m_oCapture.Text().substr(sBefore.size());
        EXPECT_EQ(sSaid.find("Script: rig.gm(") != std::string::npos, rCase.m_bErrs) << sSaid;
        EXPECT_TRUE(oNext.Compile("this.Run = function() { this.ok = 1; };"));
        EXPECT_EQ(oNext.m_oContext.CallFunction("Run"), oCScriptContext::oECall::Ran);
        EXPECT_FALSE(oNext.m_oContext.HasFailed());
    }
}

// Mended: the machine's cap counted garbage and nothing collected it, so a
// script making garbage every frame reached it in the end, and from then on
// every script of the machine was refused. Now garbage is collected as the
// scripts run; a script that truly holds more than the cap is stopped alone:
// its context drops its table and says so, and the others run on.
TEST(oCScriptContext, AScriptHoldingMoreThanTheCapIsStoppedAlone)
{
    oSScriptContextRig oHoarder;
    oSScriptContextRig oSound;
    oCScriptVm* pVm = oCScriptContext::GetMachine();
    ASSERT_NE(pVm, nullptr);
    const oSScriptLimits oSaved = pVm->GetLimits();
    oSScriptLimits oLimits = oSaved;
    oLimits.m_uMemoryBytes = std::size_t(6) << 20;
    pVm->SetLimits(oLimits);
    ASSERT_TRUE(oSound.Compile("this.n = 0; this.GameUpdate = function() { g = {}; "
                               "for (i = 0; i < 100; i += 1) { g[i] = \"garbage\" + i; } this.n += 1; };"));
    ASSERT_TRUE(oHoarder.m_oContext.Compile(
        oCString("this.t = {}; this.k = 0; this.GameUpdate = function() { for (i = 0; i < 20000; i += 1) { "
                 "this.t[this.k] = \"kept\" + this.k; this.k += 1; } };"),
        oCString("hoarder.gm")));
    // A few frames: the hoarder grows by 20,000 strings a frame until the cap
    // refuses it; the sound script's garbage never counts against it.
    bool bStopped = false;
    for (int iFrame = 0; iFrame < 40; ++iFrame)
    {
        EXPECT_EQ(oSound.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);
        EXPECT_FALSE(oSound.m_oContext.HasFailed()) << oSound.m_oCapture.Text();
        if (!bStopped)
        {
            EXPECT_EQ(oHoarder.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);
            bStopped = oHoarder.m_oContext.HasFailed();
        }
    }
    ASSERT_TRUE(bStopped);
    EXPECT_EQ(oHoarder.m_oContext.GetTable(), nullptr);
    EXPECT_EQ(oHoarder.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::NotFound);
    EXPECT_EQ(oSound.GetInt("n"), 40);
    const std::string sLog = oSound.m_oCapture.Text();
    EXPECT_NE(sLog.find("Script: hoarder.gm: stopped: it holds more than the memory cap"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("memory limit of 6291456 bytes reached"), std::string::npos) << sLog;
    EXPECT_LT(pVm->GetMemoryUsed(), oLimits.m_uMemoryBytes);
    pVm->SetLimits(oSaved);
}

// Mended: a function that yielded or slept left its thread on the machine
// for ever (one more each frame).
TEST(oCScriptContext, AFunctionThatSuspendsIsEndedAfterTheCall)
{
    oSScriptContextRig oRig;
    ASSERT_TRUE(oRig.Compile("this.Wait = function() { this.before = 1; yield(); this.after = 1; };"
                             "this.Nap = function() { sleep(1.0); };"));
    oCScriptVm& rVm = *oCScriptContext::GetMachine();
    const std::uint32_t uThreads = rVm.GetThreadCount();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(oRig.m_oContext.CallFunction("Wait"), oCScriptContext::oECall::Ran);
        EXPECT_EQ(oRig.m_oContext.CallFunction("Nap"), oCScriptContext::oECall::Ran);
    }
    EXPECT_EQ(rVm.GetThreadCount(), uThreads);
    EXPECT_EQ(oRig.GetInt("before"), 1);
    EXPECT_TRUE(oRig.Get("after").IsNull());

    // A top level that suspends keeps its thread until the context releases.
    oSScriptContextRig oOther;
    ASSERT_TRUE(oOther.Compile("this.a = 1; yield();"));
    EXPECT_EQ(rVm.GetThreadCount(), uThreads + 1);
    oOther.m_oContext.ReleaseMachine();
    EXPECT_EQ(rVm.GetThreadCount(), uThreads);
}

TEST(oCScriptContext, LoadFromFileReadsExistingFilesOnly)
{
    oSScriptTempFolder oFolder;
    const std::string sGood = oFolder.Write("good.gm", "this.GameUpdate = function() { this.n = 1; };");
    const std::string sEmpty = oFolder.Write("empty.gm", "");
    const std::string sBad = oFolder.Write("bad.gm", "\nthis.a = ;");
    oSScriptContextRig oRig;

    EXPECT_TRUE(oRig.m_oContext.LoadFromFile(oCString(sGood.c_str())));
    oCScriptTable* pTable = oRig.m_oContext.GetTable();
    ASSERT_NE(pTable, nullptr);
    struct oSCase
    {
        std::string m_sPath;
        bool m_bResult;
    };
    const oSCase aCases[] = {
        {sEmpty, true},                                  // nothing compiled, the table kept
        {(oFolder.m_oPath / "missing.gm").string(), false},
        {oFolder.m_oPath.string(), false},              // a folder
        {"", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_sPath);
        EXPECT_EQ(oRig.m_oContext.LoadFromFile(oCString(rCase.m_sPath.c_str())), rCase.m_bResult);
        EXPECT_EQ(oRig.m_oContext.GetTable(), pTable);
        EXPECT_FALSE(oRig.m_oContext.HasFailed());
    }
    EXPECT_EQ(oRig.m_oContext.CallFunction("GameUpdate"), oCScriptContext::oECall::Ran);

    // The compiler names the file by the part after the last backslash, or
    // by the whole path when it has none.
    EXPECT_FALSE(oRig.m_oContext.LoadFromFile(oCString(sBad.c_str())));
    EXPECT_TRUE(oRig.m_oContext.HasFailed());
    EXPECT_NE(oRig.m_oCapture.Text().find(sBad + "(2): error"), std::string::npos) << oRig.m_oCapture.Text();
    const std::string sBackslashed = oFolder.m_oPath.string() + "\\bad.gm";
    EXPECT_FALSE(oRig.m_oContext.LoadFromFile(oCString(sBackslashed.c_str())));
    EXPECT_NE(oRig.m_oCapture.Text().find("Script: bad.gm(2): error"), std::string::npos)
        << oRig.m_oCapture.Text();

    // A NUL byte reaches the compiler with the rest of the file: the text
    // after it is not cut off (the function below it would then be missing,
    // and a cut inside a string would compile a different script).
    const std::string sNul = oFolder.Write("nul.gm", std::string("this.a = 1;\n\0\nthis.b = 2;", 24));
    EXPECT_FALSE(oRig.m_oContext.LoadFromFile(oCString(sNul.c_str())));
    EXPECT_TRUE(oRig.m_oContext.HasFailed());
    EXPECT_NE(oRig.m_oCapture.Text().find("nul.gm(2): error"), std::string::npos) << oRig.m_oCapture.Text();

    // A fresh context loading an empty file stays without a table.
    oSScriptContextRig oFresh;
    EXPECT_TRUE(oFresh.m_oContext.LoadFromFile(oCString(sEmpty.c_str())));
    EXPECT_EQ(oFresh.m_oContext.GetTable(), nullptr);
}

namespace
{
// What the native "Act" does to the context whose script calls it.
enum class oEScriptNativeAct
{
    Nothing,
    ReleaseOwn,        // its context's reference: the last one
    ReleaseOwnShared,  // its context's reference while another context holds one
    ReleaseAndAcquire, // the last reference, then a new machine for the context
    CompileAgain,      // the context's table built again in place
    DestroyContext,    // the context (the last reference) goes
};

struct oSScriptNativeActCase
{
    const char* m_pName;
    oEScriptNativeAct m_eAct;
    bool m_bMachineLeft; // a machine is held after the call
};

struct oSScriptNativeActRig
{
    oEScriptNativeAct m_eAct = oEScriptNativeAct::Nothing;
    oCScriptContext* m_pContext = nullptr;
    int m_iActs = 0;
};

int ScriptTestAct(oCScriptVmThread* a_pThread)
{
    oSScriptNativeActRig& rRig = *static_cast<oSScriptNativeActRig*>(a_pThread->GetUserData());
    if (rRig.m_iActs++ != 0)
        return 0; // once: a nested compile calls it again
    switch (rRig.m_eAct)
    {
    case oEScriptNativeAct::Nothing: break;
    case oEScriptNativeAct::ReleaseOwn:
    case oEScriptNativeAct::ReleaseOwnShared: rRig.m_pContext->ReleaseMachine(); break;
    case oEScriptNativeAct::ReleaseAndAcquire:
        rRig.m_pContext->ReleaseMachine();
        rRig.m_pContext->AcquireMachine();
        break;
    case oEScriptNativeAct::CompileAgain:
        EXPECT_TRUE(rRig.m_pContext->Compile(oCString("this.again = 1;"), oCString("again.gm")));
        break;
    case oEScriptNativeAct::DestroyContext:
        delete rRig.m_pContext;
        rRig.m_pContext = nullptr;
        break;
    }
    return 0;
}
} // namespace

// Mended: a native that released the last reference had its machine reset
// refused and then deleted under the run it was called from.
TEST(oCScriptContext, ANativeChangingItsOwnContextOrMachineLeavesTheRunWhole)
{
    const oSScriptNativeActCase aCases[] = {
        {"nothing", oEScriptNativeAct::Nothing, true},
        {"release own", oEScriptNativeAct::ReleaseOwn, false},
        {"release own, another holds", oEScriptNativeAct::ReleaseOwnShared, true},
        {"release and acquire", oEScriptNativeAct::ReleaseAndAcquire, true},
        {"compile again", oEScriptNativeAct::CompileAgain, true},
        {"destroy the context", oEScriptNativeAct::DestroyContext, false},
    };
    for (const oSScriptNativeActCase& rCase : aCases)
        for (const bool bFromCompile : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bFromCompile ? ", from the top level" : ", from a call"));
            ASSERT_EQ(oCScriptContext::GetMachine(), nullptr);
            oSScriptNativeActRig oRig;
            oRig.m_eAct = rCase.m_eAct;
            oRig.m_pContext = new oCScriptContext();
            oRig.m_pContext->AcquireMachine();
            oCScriptContext oOther;
            if (rCase.m_eAct == oEScriptNativeAct::ReleaseOwnShared)
                oOther.AcquireMachine();
            oCScriptVm* pVm = oCScriptContext::GetMachine();
            const oSScriptNativeEntry aNatives[] = {{"Act", &ScriptTestAct, &oRig}};
            pVm->RegisterFunctions(aNatives, 1);
            // The run goes on after the native: it makes and writes a table
            // of the machine it runs on.
            const char* pRest = "local t = { x = 1 }; this.after = t;";
            bool bCompiled = false;
            if (bFromCompile)
                bCompiled = oRig.m_pContext->Compile(oCString((std::string("Act(); ") + pRest).c_str()),
                                                     oCString("act.gm"));
            else
            {
                ASSERT_TRUE(oRig.m_pContext->Compile(
                    oCString((std::string("this.Run = function() { Act(); ") + pRest + " };").c_str()),
                    oCString("act.gm")));
                EXPECT_EQ(oRig.m_pContext->CallFunction("Run"), rCase.m_eAct == oEScriptNativeAct::DestroyContext
                                                                     ? oCScriptContext::oECall::Gone
                                                                     : oCScriptContext::oECall::Ran);
            }
            EXPECT_EQ(oRig.m_iActs, 1);
            EXPECT_EQ(oCScriptContext::GetMachine() != nullptr, rCase.m_bMachineLeft);
            if (oRig.m_pContext)
            {
                oCScriptContext& rContext = *oRig.m_pContext;
                const bool bKept = rCase.m_eAct == oEScriptNativeAct::Nothing ||
                                   rCase.m_eAct == oEScriptNativeAct::CompileAgain;
                EXPECT_EQ(rContext.IsAcquired(), rCase.m_eAct != oEScriptNativeAct::ReleaseOwn &&
                                                     rCase.m_eAct != oEScriptNativeAct::ReleaseOwnShared);
                EXPECT_EQ(rContext.GetTable() != nullptr, bKept);
                if (bFromCompile)
                    EXPECT_EQ(bCompiled, rCase.m_eAct == oEScriptNativeAct::Nothing);
                if (rCase.m_eAct == oEScriptNativeAct::CompileAgain)
                    EXPECT_EQ(rContext.GetTable()->Get("again").m_iInt, 1);
                if (rCase.m_eAct == oEScriptNativeAct::Nothing && !bFromCompile)
                    EXPECT_TRUE(rContext.GetTable()->Get("after").IsTable());
                // The context works on after it.
                if (rContext.IsAcquired())
                {
                    EXPECT_TRUE(rContext.Compile(oCString("this.Later = function() { this.later = 2; };"),
                                                 oCString("later.gm")));
                    EXPECT_EQ(rContext.CallFunction("Later"), oCScriptContext::oECall::Ran);
                    EXPECT_EQ(rContext.GetTable()->Get("later").m_iInt, 2);
                }
                delete oRig.m_pContext;
            }
            oOther.ReleaseMachine();
            EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
        }
}

namespace
{
// What the native "Change" does, once, to the contexts of the run.
enum class oEScriptCallChange
{
    Nothing,
    ReleaseOwn,       // the last reference: the machine is let go
    AcquireAnother,   // the last reference, then a new machine for the context
    CompileAgain,     // the context's table built again in place
    DestroyOther,     // another context goes
    Destroy,          // the context called goes
    RebuildInStorage, // the context called goes, another is built in its storage
    DestroyFromInner, // a call nested in the run destroys the context
};

struct oSScriptCallChangeRig
{
    oEScriptCallChange m_eChange = oEScriptCallChange::Nothing;
    oCScriptContext* m_pContext = nullptr;
    oCScriptContext* m_pOther = nullptr;
    int m_iChanges = 0;
    std::vector<oCScriptContext::oECall> m_veInner; // the answers of nested calls
};

int ScriptTestChange(oCScriptVmThread* a_pThread)
{
    oSScriptCallChangeRig& rRig = *static_cast<oSScriptCallChangeRig*>(a_pThread->GetUserData());
    if (rRig.m_iChanges++ != 0)
        return 0;
    oCScriptContext* pContext = rRig.m_pContext;
    switch (rRig.m_eChange)
    {
    case oEScriptCallChange::Nothing: break;
    case oEScriptCallChange::ReleaseOwn: pContext->ReleaseMachine(); break;
    case oEScriptCallChange::AcquireAnother:
        pContext->ReleaseMachine();
        pContext->AcquireMachine();
        break;
    case oEScriptCallChange::CompileAgain:
        EXPECT_TRUE(pContext->Compile(oCString("this.again = 1;"), oCString("again.gm")));
        break;
    case oEScriptCallChange::DestroyOther:
        delete rRig.m_pOther;
        rRig.m_pOther = nullptr;
        break;
    case oEScriptCallChange::Destroy:
        delete pContext;
        rRig.m_pContext = nullptr;
        break;
    case oEScriptCallChange::RebuildInStorage:
        pContext->~oCScriptContext();
        new (pContext) oCScriptContext();
        break;
    case oEScriptCallChange::DestroyFromInner:
        rRig.m_iChanges = 0;
        rRig.m_eChange = oEScriptCallChange::Destroy;
        rRig.m_veInner.push_back(pContext->CallFunction("Inner"));
        break;
    }
    return 0;
}
} // namespace

// Mended: a call whose native destroyed its context answered true, as if
// the context stood.
TEST(oCScriptContext, TheAnswerOfACallSaysWhetherANativeOfItsRunDestroyedTheContext)
{
    using oECall = oCScriptContext::oECall;
    struct oSCase
    {
        const char* m_pName;
        oEScriptCallChange m_eChange;
        oECall m_eAnswer;
        bool m_bContextStands; // the context called (or the one built in its storage)
    };
    const oSCase aCases[] = {
        {"nothing", oEScriptCallChange::Nothing, oECall::Ran, true},
        {"release own", oEScriptCallChange::ReleaseOwn, oECall::Ran, true},
        {"acquire another machine", oEScriptCallChange::AcquireAnother, oECall::Ran, true},
        {"compile again", oEScriptCallChange::CompileAgain, oECall::Ran, true},
        {"destroy another context", oEScriptCallChange::DestroyOther, oECall::Ran, true},
        {"destroy", oEScriptCallChange::Destroy, oECall::Gone, false},
        {"rebuild in its storage", oEScriptCallChange::RebuildInStorage, oECall::Gone, true},
        {"destroy from a nested call", oEScriptCallChange::DestroyFromInner, oECall::Gone, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_EQ(oCScriptContext::GetMachine(), nullptr);
        oSScriptCallChangeRig oRig;
        oRig.m_eChange = rCase.m_eChange;
        oRig.m_pContext = new oCScriptContext();
        oRig.m_pContext->AcquireMachine();
        oRig.m_pOther = new oCScriptContext();
        oCScriptVm* pVm = oCScriptContext::GetMachine();
        const oSScriptNativeEntry aNatives[] = {{"Change", &ScriptTestChange, &oRig}};
        pVm->RegisterFunctions(aNatives, 1);
        // The run goes on after the native: it makes and writes a table.
        ASSERT_TRUE(oRig.m_pContext->Compile(
            oCString("this.Run = function() { Change(); local t = { x = 1 }; this.after = t; };"
                     "this.Inner = function() { Change(); this.inner = 1; };"),
            oCString("change.gm")));
        const oECall eAnswer = oRig.m_pContext->CallFunction("Run");
        EXPECT_EQ(eAnswer, rCase.m_eAnswer);
        EXPECT_EQ(oRig.m_iChanges, 1);
        if (rCase.m_eChange == oEScriptCallChange::DestroyFromInner)
            EXPECT_EQ(oRig.m_veInner, std::vector<oECall>{oECall::Gone});
        EXPECT_EQ(oRig.m_pContext != nullptr, rCase.m_bContextStands);
        if (oRig.m_pContext && eAnswer == oECall::Ran)
        {
            oCScriptContext& rContext = *oRig.m_pContext;
            if (rCase.m_eChange == oEScriptCallChange::Nothing || rCase.m_eChange == oEScriptCallChange::DestroyOther)
                EXPECT_TRUE(rContext.GetTable()->Get("after").IsTable());
            if (rCase.m_eChange == oEScriptCallChange::CompileAgain)
                EXPECT_EQ(rContext.GetTable()->Get("again").m_iInt, 1);
            EXPECT_FALSE(rContext.HasFailed());
        }
        // The one built in the storage is a context of its own: unacquired,
        // without a table.
        if (rCase.m_eChange == oEScriptCallChange::RebuildInStorage)
        {
            EXPECT_FALSE(oRig.m_pContext->IsAcquired());
            EXPECT_EQ(oRig.m_pContext->GetTable(), nullptr);
        }
        delete oRig.m_pContext;
        delete oRig.m_pOther;
        EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
    }
}

// Mended: what a run logged after its native let the machine go (or
// destroyed the context) went unsaid, freed with the machine's log.
TEST(oCScriptContext, WhatARunLogsAfterItsMachineOrContextWentIsSaid)
{
    const std::pair<const char*, oEScriptNativeAct> aActs[] = {
        {"release own", oEScriptNativeAct::ReleaseOwn},
        {"release and acquire", oEScriptNativeAct::ReleaseAndAcquire},
        {"destroy the context", oEScriptNativeAct::DestroyContext},
    };
    for (const auto& [pName, eAct] : aActs)
        for (const bool bFromCompile : {false, true})
        {
            SCOPED_TRACE(std::string(pName) + (bFromCompile ? ", from the top level" : ", from a call"));
            ASSERT_EQ(oCScriptContext::GetMachine(), nullptr);
            oCScriptConsoleCapture oCapture;
            oSScriptNativeActRig oRig;
            oRig.m_eAct = eAct;
            oRig.m_pContext = new oCScriptContext();
            oRig.m_pContext->AcquireMachine();
            const oSScriptNativeEntry aNatives[] = {{"Act", &ScriptTestAct, &oRig}};
            oCScriptContext::GetMachine()->RegisterFunctions(aNatives, 1);
            // A call of null after the native is a run time error.
            const char* pRest = "local f = null; f();";
            if (bFromCompile)
                EXPECT_FALSE(oRig.m_pContext->Compile(oCString((std::string("Act(); ") + pRest).c_str()),
                                                      oCString("late.gm")));
            else
            {
                ASSERT_TRUE(oRig.m_pContext->Compile(
                    oCString((std::string("this.Run = function() { Act(); ") + pRest + " };").c_str()),
                    oCString("late.gm")));
                EXPECT_EQ(oRig.m_pContext->CallFunction("Run"), eAct == oEScriptNativeAct::DestroyContext
                                                                    ? oCScriptContext::oECall::Gone
                                                                    : oCScriptContext::oECall::Ran);
            }
            EXPECT_NE(oCapture.Text().find("Script: late.gm("), std::string::npos) << oCapture.Text();
            if (oRig.m_pContext)
                EXPECT_TRUE(oRig.m_pContext->HasFailed());
            delete oRig.m_pContext;
            EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
        }
}
