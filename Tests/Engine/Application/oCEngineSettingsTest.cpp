/*
 * Tests the engine settings read from EngineSettings.ini: defaults, accepted and refused values,
 * the watch on the file, the cooked variants switch and the search for unreadable lines.
 * ReadSettings fills two places, the values of the settings object and the global particle emitter
 * defaults, so the tests reset both. Asking for the settings file path is also what drives the
 * watch: it looks at the file time and calls the registered readers after a change. The tests move
 * a fake clock and set the file times themselves, so none of them has to wait.
 */
#include "Common/Files/oFilesFakeClock.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// File times later than the file's status change, which the watch also reads.
int32_t oSettingsFutureTime(int32_t a_iOffset)
{
    // Offsets used by the tests lie 1000 seconds apart, so each new file time is later than the
    // last even if the real clock moves on a little between two calls.
    return static_cast<int32_t>(std::time(nullptr)) + 100000 + a_iOffset;
}

// A resource root in a temporary folder, a fake clock, fresh settings and
// particle defaults; the root path and the defaults are restored afterwards.
class oCEngineSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings find their file through this global root, so it has to be set before a test
        // first asks for the path.
        oGetResourceRootPath() = oSStringRef(m_oFolder.Engine());
        oGetParticleEmitterDefaults() = oSParticleEmitterDefaults();
    }
    void TearDown() override
    {
        // Readers added by a test may point to its local objects, which are gone by now, so
        // nothing in this method may ask for the settings path and set off a call to them.
        m_oSettings.Shutdown();
        oGetResourceRootPath().Reset();
        oGetParticleEmitterDefaults() = oSParticleEmitterDefaults();
    }
    void WriteSettings(const std::string& a_sText) { m_oFolder.Write("EngineSettings.ini", a_sText); }
    const oSEngineSettingsValues& ReadWith(const std::string& a_sText)
    {
        WriteSettings(a_sText);
        m_oSettings.ReadSettings(m_oSettings.GetSettingsFilePath());
        return m_oSettings.GetValues();
    }

    // Members are destroyed in reverse order, so the settings go first while the fake clock and
    // the folder still exist. Keep the settings last.
    oCFilesTestFolder m_oFolder;
    oCFilesFakeClock m_oClock;
    oCEngineSettings m_oSettings;
};

// Counts the calls to one reader. A reader is registered as an object pointer with a plain
// function, so Read is static and gets its counter back from the void pointer.
struct oSSettingsReaderCounter
{
    int m_iCalls = 0;
    // Starts as false, so true proves that the reader was called with an accessor that had a file.
    bool m_bLastSet = false;
    static void Read(void* a_pSelf, const oSIniFile& a_rAccessor)
    {
        oSSettingsReaderCounter* pSelf = static_cast<oSSettingsReaderCounter*>(a_pSelf);
        ++pSelf->m_iCalls;
        pSelf->m_bLastSet = a_rAccessor.IsSet();
    }
};
} // namespace

TEST_F(oCEngineSettingsTest, NoFileKeepsEveryDefault)
{
    const oSIniFile& rAccessor = m_oSettings.GetSettingsFilePath();
    EXPECT_FALSE(rAccessor.IsSet());
    // Reading through an accessor without a file is allowed and changes nothing, as the values
    // below show.
    m_oSettings.ReadSettings(rAccessor);
    const oSEngineSettingsValues& r = m_oSettings.GetValues();
    EXPECT_EQ(8, r.m_iLowFps);
    EXPECT_EQ(10, r.m_iSlowMode);
    EXPECT_FALSE(r.m_bShowLoadingProgress);
    EXPECT_TRUE(r.m_bRunIfNoFocus);
    EXPECT_TRUE(r.m_bLastFrameLensFlareQuery);
    EXPECT_TRUE(r.m_bVSync);
    EXPECT_FALSE(r.m_bSimulateLowFps);
    EXPECT_EQ(512, r.m_iShadowMapSize);
    EXPECT_EQ(5, r.m_iFpsIfNoFocus);
    EXPECT_EQ(0, r.m_iMaxFps);
    EXPECT_FALSE(r.m_bWindowsPadDriverHid);
    EXPECT_TRUE(r.m_bWindowsPadDriverWinmm);
    const oSParticleEmitterDefaults& p = oGetParticleEmitterDefaults();
    EXPECT_EQ(1.0f, p.m_afLifeTime[0]);
    EXPECT_EQ(1.0f, p.m_afLifeTime[1]);
    EXPECT_EQ(1, p.m_iBurst);
    EXPECT_EQ(oEParticleEmitterShape::Point, p.m_eShape);
}

TEST_F(oCEngineSettingsTest, KeysOfTheTable)
{
    struct oSCase
    {
        const char* m_pText;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        bool (*m_pfnCheck)(const oSEngineSettingsValues&, const oSParticleEmitterDefaults&);
    };
    using V = const oSEngineSettingsValues&;
    using P = const oSParticleEmitterDefaults&;
    // A value that cannot be used leaves the default: "fast" keeps LowFPS at 8 and "no" keeps
    // VSync on. FpsIfNoFocus differs, as 0 is raised to 1 and does not fall back to 5. Values with
    // several numbers are taken whole or not at all, so DefaultLifeTime=2.5 with its second number
    // absent keeps 1. The shape "sphere" in small letters leaves Point.
    const oSCase aCases[] = {
        {"[Render]\nLowFPS=12\nSlowMode=4\n", [](V r, P) { return r.m_iLowFps == 12 && r.m_iSlowMode == 4; }},
        {"[Render]\nLowFPS=fast\n", [](V r, P) { return r.m_iLowFps == 8; }},
        {"[Render]\nFpsIfNoFocus=0\n", [](V r, P) { return r.m_iFpsIfNoFocus == 1; }},
        {"[Render]\nFpsIfNoFocus=30\nMaxFps=60\nShadowMapSize=2048\n",
         [](V r, P) { return r.m_iFpsIfNoFocus == 30 && r.m_iMaxFps == 60 && r.m_iShadowMapSize == 2048; }},
        {"[Render]\nShadowMapSize=-16\n", [](V r, P) { return r.m_iShadowMapSize == 512; }},
        {"[Render]\nRunIfNoFocus=2\n", [](V r, P) { return r.m_bRunIfNoFocus; }},
        {"[Render]\nRunIfNoFocus=0\nVSync=0\nShowLoadingProgress=1\nSimulateLowFps=1\nLastFrameLensFlareQuery=0\n",
         [](V r, P) {
             return !r.m_bRunIfNoFocus && !r.m_bVSync && r.m_bShowLoadingProgress && r.m_bSimulateLowFps
                 && !r.m_bLastFrameLensFlareQuery;
         }},
        {"[Render]\nVSync=no\n", [](V r, P) { return r.m_bVSync; }},
        {"[Input]\nWindowsPadDriverHid=1\nWindowsPadDriverWinmm=0\n",
         [](V r, P) { return r.m_bWindowsPadDriverHid && !r.m_bWindowsPadDriverWinmm; }},
        {"[ParticleEmitterSettings]\nDefaultLifeTime=2.5 0.5\nDefaultEmissionRate=3\nDefaultEmissionBurst=4\n"
         "DefaultEmissionBurstBias=2\nDefaultInfiniteLifeTime=1\n",
         [](V, P p) {
             return p.m_afLifeTime[0] == 2.5f && p.m_afLifeTime[1] == 0.5f && p.m_fEmissionRate == 3.0f
                 && p.m_iBurst == 4 && p.m_iBurstBias == 2 && p.m_bInfiniteLifeTime;
         }},
        {"[ParticleEmitterSettings]\nDefaultLifeTime=2.5\n", [](V, P p) { return p.m_afLifeTime[0] == 1.0f; }},
        {"[ParticleEmitterSettings]\nDefaultShapeType=Vertex color\n",
         [](V, P p) { return p.m_eShape == oEParticleEmitterShape::Point; }},
        {"[ParticleEmitterSettings]\nDefaultShapeType=sphere\n",
         [](V, P p) { return p.m_eShape == oEParticleEmitterShape::Point; }},
        {"[ParticleEmitterSettings]\nDefaultShapeType=Hemisphere\n",
         [](V, P p) { return p.m_eShape == oEParticleEmitterShape::Hemisphere; }},
        {"[ParticleEmitterSettings]\nDefaultSpeedMean=1 2 3\nDefaultSpeedBias=1 2\n",
         [](V, P p) {
             return p.m_afSpeedMean[0] == 1.0f && p.m_afSpeedMean[2] == 3.0f && p.m_afSpeedBias[0] == 0.0f;
         }},
    };
    for (const oSCase& rCase : aCases)
    {
        // Keys that a file does not name keep their current value, so both targets go back to
        // their defaults before each case.
        m_oSettings.GetValues() = oSEngineSettingsValues();
        oGetParticleEmitterDefaults() = oSParticleEmitterDefaults();
        WriteSettings(rCase.m_pText);
        // The accessor is built by hand, so that the read depends neither on the watch nor on the
        // clock.
        oSIniFile oAccessor;
        oAccessor.Path = oSStringRef(m_oFolder.Engine("EngineSettings.ini"));
        m_oSettings.ReadSettings(oAccessor);
        EXPECT_TRUE(rCase.m_pfnCheck(m_oSettings.GetValues(), oGetParticleEmitterDefaults())) << rCase.m_pText;
    }
}

TEST_F(oCEngineSettingsTest, NumbersOutOfRangeAreRefusedWithAWarningNamingTheKey)
{
    struct oSCase
    {
        const char* m_pText;
        const char* m_pKey; // named by the warning; null: no warning
        bool (*m_pfnCheck)(const oSEngineSettingsValues&, const oSParticleEmitterDefaults&);
    };
    using V = const oSEngineSettingsValues&;
    using P = const oSParticleEmitterDefaults&;
    // VSync=4294967296 is 2 to the power of 32: cut to 32 bits it would become 0 and switch VSync
    // off, so it has to be refused. 1e39 lies above the largest float, about 3.4e38. One infinite
    // number refuses all three of DefaultSpeedMean. FpsIfNoFocus=-2147483648 falls back to 5 and
    // is not raised to 1 as a plain 0 is. LowFPS=1000 is accepted and must print nothing.
    const oSCase aCases[] = {
        {"[Render]\nLowFPS=99999999999\n", "LowFPS", [](V r, P) { return r.m_iLowFps == 8; }},
        {"[Render]\nLowFPS=-1\n", "LowFPS", [](V r, P) { return r.m_iLowFps == 8; }},
        {"[Render]\nLowFPS=1000\n", nullptr, [](V r, P) { return r.m_iLowFps == 1000; }},
        {"[Render]\nSlowMode=-5\n", "SlowMode", [](V r, P) { return r.m_iSlowMode == 10; }},
        {"[Render]\nMaxFps=-60\n", "MaxFps", [](V r, P) { return r.m_iMaxFps == 0; }},
        {"[Render]\nFpsIfNoFocus=-2147483648\n", "FpsIfNoFocus", [](V r, P) { return r.m_iFpsIfNoFocus == 5; }},
        {"[Render]\nShadowMapSize=0\n", "ShadowMapSize", [](V r, P) { return r.m_iShadowMapSize == 512; }},
        {"[Render]\nShadowMapSize=1048576\n", "ShadowMapSize", [](V r, P) { return r.m_iShadowMapSize == 512; }},
        {"[Render]\nVSync=4294967296\n", "VSync", [](V r, P) { return r.m_bVSync; }},
        {"[ParticleEmitterSettings]\nDefaultEmissionBurst=99999999999\n", "DefaultEmissionBurst",
         [](V, P p) { return p.m_iBurst == 1; }},
        {"[ParticleEmitterSettings]\nDefaultEmissionRate=inf\n", "DefaultEmissionRate",
         [](V, P p) { return p.m_fEmissionRate == 0.0f; }},
        {"[ParticleEmitterSettings]\nDefaultEmissionRate=1e39\n", "DefaultEmissionRate",
         [](V, P p) { return p.m_fEmissionRate == 0.0f; }},
        {"[ParticleEmitterSettings]\nDefaultLifeTime=nan 1\n", "DefaultLifeTime",
         [](V, P p) { return p.m_afLifeTime[0] == 1.0f; }},
        {"[ParticleEmitterSettings]\nDefaultSpeedMean=1 inf 3\n", "DefaultSpeedMean",
         [](V, P p) { return p.m_afSpeedMean[0] == 0.0f && p.m_afSpeedMean[2] == 0.0f; }},
    };
    for (const oSCase& rCase : aCases)
    {
        m_oSettings.GetValues() = oSEngineSettingsValues();
        oGetParticleEmitterDefaults() = oSParticleEmitterDefaults();
        WriteSettings(rCase.m_pText);
        oSIniFile oAccessor;
        oAccessor.Path = oSStringRef(m_oFolder.Engine("EngineSettings.ini"));
        // The capture surrounds only the read, so the output checked below comes from nothing
        // else. Each capture has to be fetched before the next one starts.
        testing::internal::CaptureStdout();
        m_oSettings.ReadSettings(oAccessor);
        const std::string sOutput = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(rCase.m_pfnCheck(m_oSettings.GetValues(), oGetParticleEmitterDefaults())) << rCase.m_pText;
        if (rCase.m_pKey)
        {
            // The quotes are part of the search, so the warning has to give the exact key and not
            // just a longer word that contains it.
            EXPECT_NE(std::string::npos, sOutput.find(std::string("\"") + rCase.m_pKey + "\"")) << rCase.m_pText << sOutput;
        }
        else
        {
            EXPECT_EQ("", sOutput) << rCase.m_pText;
        }
    }
}

TEST_F(oCEngineSettingsTest, TouchingTheFileCallsEveryReaderOnceAfterTwoSeconds)
{
    WriteSettings("[Render]\nLowFPS=12\n");
    // The file gets its time before the first request, so that request notes this time as the
    // known state.
    oSetFileTime(oSStringRef(m_oFolder.Engine("EngineSettings.ini")), oSettingsFutureTime(1000));
    oSSettingsReaderCounter oFirst, oSecond;
    m_oSettings.AddReader({&oFirst, &oSSettingsReaderCounter::Read});
    m_oSettings.AddReader({&oSecond, &oSSettingsReaderCounter::Read});
    EXPECT_TRUE(m_oSettings.GetSettingsFilePath().IsSet());
    EXPECT_EQ(0, oFirst.m_iCalls); // the first read is no change

    // The time changes at once but is noticed only when the clock allows a new look: at 1000 ms
    // nothing is called, at 2000 ms each reader is called once.
    oSetFileTime(oSStringRef(m_oFolder.Engine("EngineSettings.ini")), oSettingsFutureTime(2000));
    m_oClock.AdvanceMilliseconds(1000);
    m_oSettings.GetSettingsFilePath(); // one second: no look at the file
    EXPECT_EQ(0, oFirst.m_iCalls);
    m_oClock.AdvanceMilliseconds(1000);
    EXPECT_TRUE(m_oSettings.GetSettingsFilePath().IsSet());
    EXPECT_EQ(1, oFirst.m_iCalls);
    EXPECT_EQ(1, oSecond.m_iCalls);
    EXPECT_TRUE(oFirst.m_bLastSet);

    // Five seconds are enough for another look, so the count stays at 1 because the file time is
    // the same, not because the look was skipped.
    m_oClock.AdvanceMilliseconds(5000);
    m_oSettings.GetSettingsFilePath(); // unchanged file
    EXPECT_EQ(1, oFirst.m_iCalls);

    // A reader is found by its object and function together. Both readers share the function Read,
    // so the object pointer decides which one goes.
    EXPECT_TRUE(m_oSettings.RemoveReader({&oSecond, &oSSettingsReaderCounter::Read}));
    oSetFileTime(oSStringRef(m_oFolder.Engine("EngineSettings.ini")), oSettingsFutureTime(3000));
    m_oClock.AdvanceMilliseconds(2000);
    m_oSettings.GetSettingsFilePath();
    // The remaining reader hears the third file time while the removed one stays at 1.
    EXPECT_EQ(2, oFirst.m_iCalls);
    EXPECT_EQ(1, oSecond.m_iCalls);
}

// The readers are called while a reader removes, frees or adds readers (a
// module that reconfigures itself, say).
TEST_F(oCEngineSettingsTest, ReadersChangeWhileTheyAreCalled)
{
    for (const oSListenerWalkCase& r : g_aListenerWalkCases)
    {
        SCOPED_TRACE(r.m_pName);
        // Each case begins with settings that have been shut down, so the request below counts as
        // a first read again and calls nobody.
        m_oSettings.Shutdown();
        WriteSettings("[Render]\n");
        int32_t iTime = 1000;
        oSetFileTime(oSStringRef(m_oFolder.Engine("EngineSettings.ini")), oSettingsFutureTime(iTime));
        ASSERT_TRUE(m_oSettings.GetSettingsFilePath().IsSet());
        // Adding and removing use this same lambda, because a reader is only found again by an
        // equal function pointer.
        const auto Read = [](void* a_pCell, const oSIniFile&) { static_cast<oSListenerCell*>(a_pCell)->Heard(); };
        const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_r) {
            m_oSettings.AddReader({&a_r, Read});
        };
        const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_r) {
            m_oSettings.RemoveReader({&a_r, Read});
        };
        // One walk is one noticed change. It needs both a new file time and two seconds on the
        // clock; without either of them the request would call no reader.
        const std::function<bool()> fnWalk = [&] {
            iTime += 1000;
            oSetFileTime(oSStringRef(m_oFolder.Engine("EngineSettings.ini")), oSettingsFutureTime(iTime));
            m_oClock.AdvanceMilliseconds(2000);
            m_oSettings.GetSettingsFilePath();
            return true;
        };
        // The case's action runs while the readers are being called, and the record of who heard
        // the call is compared with the expected text of the case.
        EXPECT_EQ(oRunListenerWalkCase(r.m_eAct, fnAdd, fnRemove, fnWalk), r.m_pHeard);
        // No reader may stay registered after a case, as the cells it points to belong to that
        // case.
        EXPECT_EQ(m_oSettings.GetReaderCount(), 0u);
    }
}

TEST_F(oCEngineSettingsTest, AccessorFollowsTheFile)
{
    // This request finds no file. The clock is not moved before the next one, so a file that
    // appears is taken at once, without the two seconds that a change to a known file has to wait.
    EXPECT_FALSE(m_oSettings.GetSettingsFilePath().IsSet());
    WriteSettings("[Render]\n");
    // A file that appears is taken on the next request.
    EXPECT_EQ(m_oFolder.Engine("EngineSettings.ini"),
              std::string(m_oSettings.GetSettingsFilePath().Path.GetText()));
}

TEST_F(oCEngineSettingsTest, CookedVariantsFromSettingAndSwitches)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bEnable, m_bDisable, m_bExpected;
    };
    // Without a file the variants are on. The disable switch overrides a setting of 1 and the
    // enable switch a setting of 0; if both switches are given, enable wins, as the last case
    // shows.
    const oSCase aCases[] = {
        {nullptr, false, false, true},
        {"[Debug]\nEnableCookedVariants=0\n", false, false, false},
        {"[Debug]\nEnableCookedVariants=0\n", true, false, true},
        {"[Debug]\nEnableCookedVariants=1\n", false, true, false},
        {nullptr, true, true, true},
    };
    for (const oSCase& rCase : aCases)
    {
        // Stays without a path when the case has no text, which stands for an absent settings
        // file. The file written by an earlier case may still be on disk, but it is not looked at.
        oSIniFile oAccessor;
        if (rCase.m_pText)
        {
            WriteSettings(rCase.m_pText);
            oAccessor.Path = oSStringRef(m_oFolder.Engine("EngineSettings.ini"));
        }
        EXPECT_EQ(rCase.m_bExpected, oReadCookedVariantsSetting(oAccessor, rCase.m_bEnable, rCase.m_bDisable));
        // The read also stores its result for the whole process, so the getter has to agree with
        // the returned value.
        EXPECT_EQ(rCase.m_bExpected, oAreCookedVariantsEnabled());
    }
    // The stored state outlives this test, so it is left on for those that follow.
    oSetCookedVariantsEnabled(true);
}

// The lines of a settings file the ini reader cannot read, with their
// numbers; readable lines (entries, sections, comments, blank lines, UTF-8
// text, CR LF ends) are not listed.
TEST(oCEngineSettingsLines, UnreadableLinesAreFoundWithTheirNumbers)
{
    struct oSCase
    {
        std::string m_sText;
        // Line numbers count from 1, and blank lines and comments count too.
        std::vector<std::uint32_t> m_vLines;
    };
    // The longest line that still reads: 4 characters for "Key=" and 506 more make 510. The last
    // case adds one character and gets the line reported.
    const std::string sLong = "Key=" + std::string(506, 'x'); // 510 characters
    const oSCase aCases[] = {
        {"", {}},
        {"; comment\r\n# comment\n\n   \t\n[Render]\nLowFPS=8\nName: value\n[Caf\xC3\xA9]\nK=\xE2\x82\xAC\n", {}},
        {"[Render]\ngarbage line\nLowFPS=8\n[Unclosed\n", {2, 4}},
        {"A=1\nB=\x01" "2\nC=3\x7F\n", {2, 3}},
        // Bytes that are not UTF-8: a lone continuation byte, a cut sequence.
        {"A=\x80\nB=\xC3\nC=\xE2\x82\n", {1, 2, 3}},
        {"last line without end", {1}},
        {sLong + "\nA=1\n", {}},
        {sLong + "x\ngarbage\n", {1}},
    };
    for (const oSCase& rCase : aCases)
    {
        // Only the first 40 characters go into the trace, so that the cases with over 500
        // characters do not flood a failure message.
        SCOPED_TRACE(rCase.m_sText.substr(0, 40));
        oCTVector<oSUnreadableSettingsLine> vLines;
        oFindUnreadableSettingsLines(reinterpret_cast<const std::uint8_t*>(rCase.m_sText.data()),
                                     std::uint32_t(rCase.m_sText.size()), vLines);
        // The numbers are copied into a std::vector, so that one comparison checks count, order
        // and values, and gtest can print both sides.
        std::vector<std::uint32_t> vFound;
        for (std::uint32_t i = 0; i < vLines.Count(); ++i)
            vFound.push_back(vLines[i].m_uLine);
        EXPECT_EQ(vFound, rCase.m_vLines);
    }
    oCTVector<oSUnreadableSettingsLine> vNone;
    // A null pointer gives no lines even when the size says 10, so the size must not be trusted
    // before the pointer is checked.
    oFindUnreadableSettingsLines(nullptr, 10, vNone);
    EXPECT_EQ(vNone.Count(), 0u);
}
