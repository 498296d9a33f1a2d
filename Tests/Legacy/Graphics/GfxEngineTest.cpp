/*
 * Drives the engine through init, open, start, stop, close and term, and checks what it answers
 * when a module, the device or the caller gets in the way. Recording modules log their opens and
 * closes in shared statics, which the tests compare with the expected order. Modules have to be
 * registered between init and open. Other tests put a refusing device under the engine, or have a
 * module call back into the engine while it is starting or stopping. As the engine and the statics
 * are shared by the whole process, the tests end with term and the module tests begin by resetting
 * the log.
 */
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_vGfxModuleCalls;
std::vector<std::int32_t> s_vGfxModuleOffsets;
// Id of the module whose open is to fail; 0 matches none of the modules registered here.
std::uint32_t s_uGfxFailingModule = 0;

// The id is a template argument because the open callback gets no id of its own; each
// instantiation is a separate function. Ids are logged in decimal, so 0x501 shows as "open 1281".
// The call is logged before the answer is chosen, so a failing open is in the log too. A null
// answer is what tells the engine that the open failed.
template <std::uint32_t Id>
void* GfxRecordingOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    s_vGfxModuleCalls.push_back("open " + std::to_string(Id));
    s_vGfxModuleOffsets.push_back(a_iOffset);
    return Id == s_uGfxFailingModule ? nullptr : a_pInstance;
}
template <std::uint32_t Id>
void* GfxRecordingClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    s_vGfxModuleCalls.push_back("close " + std::to_string(Id));
    return a_pInstance;
}

// A device that refuses one control code and passes the others to the
// built-in device.
int s_iGfxRefusedCode = -1;
// Refusing means answering 0 without reaching the built-in device, so the outputs stay untouched.
int GfxRefusingControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    return a_iCode == s_iGfxRefusedCode ? 0 : GfxDeviceControl(a_iCode, a_pOut, a_pIn, a_iInteger);
}

// Keeps the refusal in force for one scope. The destructor puts back GfxDeviceControl itself and
// not a saved pointer, so two of these must not overlap: the first to go would end the refusal for
// both.
class GfxRefusingDevice
{
public:
    explicit GfxRefusingDevice(int a_iCode)
    {
        s_iGfxRefusedCode = a_iCode;
        GfxDeviceGet()->m_pfnControl = &GfxRefusingControl;
    }
    ~GfxRefusingDevice()
    {
        GfxDeviceGet()->m_pfnControl = &GfxDeviceControl;
        s_iGfxRefusedCode = -1;
    }
};

// Clears the failing id along with the logs, so that a test's chosen failure does not reach the
// next one. The nested answer used by the acting callbacks is not touched here.
void GfxResetModuleLog()
{
    s_vGfxModuleCalls.clear();
    s_vGfxModuleOffsets.clear();
    s_uGfxFailingModule = 0;
}
} // namespace

TEST(GfxEngine, ModulesOpenInRegistrationOrderAndCloseInReverseWithStableOffsets)
{
    GfxResetModuleLog();
    int iWindow = 0;
    ASSERT_EQ(1, GfxEngineInit(nullptr));
    EXPECT_EQ(GfxEngineStateInitialised, GfxEngineGetState());
    // Registration answers the module's offset in the engine instance, which is above 0 as the
    // engine's own data come first.
    ASSERT_GT(GfxEngineRegisterModule(4, 0x501, &GfxRecordingOpen<0x501>, &GfxRecordingClose<0x501>), 0);
    ASSERT_GT(GfxEngineRegisterModule(0, 0x502, &GfxRecordingOpen<0x502>, &GfxRecordingClose<0x502>), 0);
    // The second round shows that registrations outlive a close: the same modules open again
    // without being registered anew.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        ASSERT_EQ(1, GfxEngineOpen(&iWindow));
        EXPECT_EQ(1, GfxEngineGetOpenCount());
        ASSERT_EQ(1, GfxEngineStart());
        EXPECT_EQ(1, GfxCountModuleGetOpenCount()); // the core's own modules ran too
        ASSERT_EQ(1, GfxEngineStop());
        EXPECT_EQ(0, GfxCountModuleGetOpenCount());
        ASSERT_EQ(1, GfxEngineClose());
        EXPECT_EQ(0, GfxEngineGetOpenCount());
    }
    EXPECT_EQ((std::vector<std::string>{"open 1281", "open 1282", "close 1282", "close 1281", "open 1281", "open 1282",
                                        "close 1282", "close 1281"}),
              s_vGfxModuleCalls);
    // Two opens in each of two rounds. Entries 0 and 2 belong to module 0x501, 1 and 3 to 0x502,
    // and each pair must agree because a module may keep its offset between rounds.
    ASSERT_EQ(4u, s_vGfxModuleOffsets.size());
    EXPECT_EQ(s_vGfxModuleOffsets[0], s_vGfxModuleOffsets[2]);
    EXPECT_EQ(s_vGfxModuleOffsets[1], s_vGfxModuleOffsets[3]);
    EXPECT_EQ(1, GfxEngineTerm());
    EXPECT_EQ(GfxEngineStateNone, GfxEngineGetState());
    EXPECT_EQ(0x37002u, GfxEngineGetVersion());
}

TEST(GfxEngine, AFailingModuleOpenClosesTheEarlierOnesAndLeavesTheEngineOpened)
{
    GfxResetModuleLog();
    int iWindow = 0;
    ASSERT_EQ(1, GfxEngineInit(nullptr));
    GfxEngineRegisterModule(0, 0x501, &GfxRecordingOpen<0x501>, &GfxRecordingClose<0x501>);
    GfxEngineRegisterModule(0, 0x502, &GfxRecordingOpen<0x502>, &GfxRecordingClose<0x502>);
    GfxEngineRegisterModule(0, 0x503, &GfxRecordingOpen<0x503>, &GfxRecordingClose<0x503>);
    // Read when the module opens, so setting it after registration is early enough.
    s_uGfxFailingModule = 0x502;
    ASSERT_EQ(1, GfxEngineOpen(&iWindow));
    EXPECT_EQ(0, GfxEngineStart());
    // The failing 0x502 gets no close, since its open did not succeed, and 0x503 is not reached at
    // all. Only 0x501 has to be undone.
    EXPECT_EQ((std::vector<std::string>{"open 1281", "open 1282", "close 1281"}), s_vGfxModuleCalls);
    EXPECT_EQ(GfxEngineStateOpened, GfxEngineGetState());
    EXPECT_EQ(0, GfxCountModuleGetOpenCount()); // core modules were closed as well
    // A module that refuses to open leaves no error code behind; the 0 from the start is the sole
    // sign.
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);
    EXPECT_EQ(1, GfxEngineClose());
    EXPECT_EQ(1, GfxEngineTerm());
    GfxResetModuleLog();
}

// Walks up and down the states once and tries the calls that do not fit on the way. Errors are
// taken right after the refusals that record one, so that each check sees the code of its own
// call.
TEST(GfxEngine, CallsInTheWrongStateChangeNothing)
{
    int iWindow = 0;
    ASSERT_EQ(1, GfxEngineInit(nullptr));
    // A repeated init is refused by its answer alone; no error is looked for.
    EXPECT_EQ(0, GfxEngineInit(nullptr));
    EXPECT_EQ(0, GfxEngineStart()); // not opened
    EXPECT_EQ(E_GFX_BADENGINESTATE, GfxTakeError().m_uCode);
    EXPECT_EQ(0, GfxEngineOpen(nullptr));
    EXPECT_EQ(E_GFX_NULLP, GfxTakeError().m_uCode);
    // Neither the early start nor the open without a window has moved the state.
    EXPECT_EQ(GfxEngineStateInitialised, GfxEngineGetState());
    ASSERT_EQ(1, GfxEngineOpen(&iWindow));
    GfxEngine* pOpened = g_pGfxEngine;
    // A second init must not swap the open engine for the static instance.
    EXPECT_EQ(0, GfxEngineInit(nullptr));
    EXPECT_EQ(pOpened, g_pGfxEngine);
    EXPECT_EQ(0, GfxEngineOpen(&iWindow));
    EXPECT_EQ(E_GFX_BADENGINESTATE, GfxTakeError().m_uCode);
    EXPECT_EQ(0, GfxEngineStop()); // not started: no module closes twice
    EXPECT_EQ(E_GFX_BADENGINESTATE, GfxTakeError().m_uCode);
    EXPECT_EQ(0, GfxEngineTerm()); // an instance is open: everything stays
    // The answer is -1 here and not 0, as success is an offset. Once an instance is open, its
    // layout can no longer grow.
    EXPECT_EQ(-1, GfxEngineRegisterModule(0, 0x600, nullptr, nullptr));
    EXPECT_EQ(E_GFX_PLUGININIT, GfxTakeError().m_uCode);
    ASSERT_EQ(1, GfxEngineStart());
    EXPECT_EQ(0, GfxEngineClose()); // still started
    ASSERT_EQ(1, GfxEngineStop());
    ASSERT_EQ(1, GfxEngineClose());
    EXPECT_EQ(1, GfxEngineTerm());
    GfxTakeError();
}

// Runs the whole cycle once for each refused control code. The row says which call has to fail and
// where the engine ends: with code 2 the open succeeds, the start answers 0, the stop is skipped,
// and the close still brings the engine back to initialised.
TEST(GfxEngine, DeviceRefusalsAreRecordedAsError24)
{
    const struct
    {
        int m_iCode;
        int m_iOpen, m_iStart, m_iStop, m_iClose; // results; -1: not reached
        std::int32_t m_iStateAfter;
    } aCases[] = {
        {0, 0, -1, -1, -1, GfxEngineStateInitialised},
        {4, 1, 1, 1, 1, GfxEngineStateInitialised}, // the record is missing, but the device opens
        {11, 1, 1, 1, 1, GfxEngineStateInitialised},
        {2, 1, 0, -1, 1, GfxEngineStateInitialised},
        {3, 1, 1, 0, 1, GfxEngineStateInitialised}, // stop closed the modules all the same
        {1, 1, 1, 1, 0, GfxEngineStateOpened},
    };
    for (const auto& rCase : aCases)
    {
        int iWindow = 0;
        ASSERT_EQ(1, GfxEngineInit(nullptr));
        {
            // Made after the init and gone before the cleanup below, so the refusal covers just
            // the calls under test.
            GfxRefusingDevice oDevice(rCase.m_iCode);
            GfxEngine* pStatic = g_pGfxEngine;
            EXPECT_EQ(rCase.m_iOpen, GfxEngineOpen(&iWindow)) << rCase.m_iCode;
            if (rCase.m_iOpen == 0)
            {
                    // A failed open must leave the global pointer at the static instance, not at a
                    // half-opened one.
                    EXPECT_EQ(pStatic, g_pGfxEngine);
            }
            if (rCase.m_iStart >= 0)
            {
                    EXPECT_EQ(rCase.m_iStart, GfxEngineStart()) << rCase.m_iCode;
            }
            if (rCase.m_iStop >= 0)
            {
                    EXPECT_EQ(rCase.m_iStop, GfxEngineStop()) << rCase.m_iCode;
            }
            if (rCase.m_iClose >= 0)
            {
                    EXPECT_EQ(rCase.m_iClose, GfxEngineClose()) << rCase.m_iCode;
            }
            // Taken once, after the last call. This also covers codes 4 and 11, where each call
            // answers 1 and yet error 24 is on record.
            const GfxError oError = GfxTakeError();
            EXPECT_EQ(GfxCorePluginId, oError.m_uPluginId) << rCase.m_iCode;
            EXPECT_EQ(24u, oError.m_uCode) << rCase.m_iCode;
            EXPECT_EQ(rCase.m_iStateAfter, GfxEngineGetState()) << rCase.m_iCode;
            EXPECT_EQ(0, GfxCountModuleGetOpenCount()) << rCase.m_iCode;
        }
        // Refusing code 1 leaves the engine opened. The built-in device is back by now, so this
        // close can succeed, and the term needs it to, as it is refused while an instance is open.
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        EXPECT_EQ(1, GfxEngineTerm());
        GfxTakeError();
    }
}

// Runs against the built-in device. The subsystem queries still get an answer through the
// defaults, as if there were a single subsystem with index 0, while the video mode queries answer
// -1, null or 0 and record error 24.
TEST(GfxEngine, DeviceQueriesFallBackForSubsystemsAndReportRefusals)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    EXPECT_EQ(-1, GfxEngineGetNumVideoModes());
    EXPECT_EQ(24u, GfxTakeError().m_uCode);
    EXPECT_EQ(1, GfxEngineGetNumSubsystems());
    EXPECT_EQ(0, GfxEngineGetCurrentSubsystem());
    char acName[64] = {};
    // Success hands back the caller's own buffer; an index past the single subsystem gives null.
    EXPECT_EQ(acName, GfxEngineGetSubsystemInfo(acName, 0));
    EXPECT_STREQ("Only rendering sub system", acName);
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);
    EXPECT_EQ(nullptr, GfxEngineGetSubsystemInfo(acName, 1));
    EXPECT_EQ(24u, GfxTakeError().m_uCode);
    EXPECT_EQ(1, GfxEngineSetSubsystem(0));
    EXPECT_EQ(0, GfxEngineSetSubsystem(1));
    EXPECT_EQ(24u, GfxTakeError().m_uCode);
    // The three queries have the same signature, which the braced list needs to deduce one pointer
    // type.
    for (auto pfnQuery : {&GfxEngineGetCurrentVideoMode, &GfxEngineGetDeviceValue12, &GfxEngineGetDeviceValue19})
    {
        EXPECT_EQ(-1, pfnQuery());
        EXPECT_EQ(24u, GfxTakeError().m_uCode);
    }
    GfxVideoModeInfo oMode{};
    EXPECT_EQ(nullptr, GfxEngineGetVideoModeInfo(&oMode, 0));
    EXPECT_EQ(0, GfxEngineUseVideoMode());
    // The third refusal in a row; the error is taken once for all three.
    EXPECT_EQ(0, GfxEngineDeviceCommand8(3));
    EXPECT_EQ(24u, GfxTakeError().m_uCode);
    // A pending error stays as it was.
    GfxErrorSetCode(E_GFX_READ);
    EXPECT_EQ(-1, GfxEngineGetNumVideoModes());
    EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);
    // An unregistered id answers -1. The block of 0x40F begins right behind the engine structure,
    // so its offset equals the structure's size.
    EXPECT_EQ(-1, GfxEngineGetExtensionOffset(0x999));
    EXPECT_EQ(std::int32_t(sizeof(GfxEngine)), GfxEngineGetExtensionOffset(0x40F));
}

// Calls the defaults directly, with a device that refuses everything, so that what is answered
// comes from the defaults alone. Code 16 shows the index rule: integer 0 gives 1, integer 1 gives
// 0 without an error. Code 5 has no default and is the one row that records error 24.
TEST(GfxEngine, DeviceControlDefaultsAnswerTheSubsystemCodes)
{
    // The plus sign turns the lambda into a plain function pointer.
    const auto pfnRefuse = +[](int, void*, void*, int) { return 0; };
    const struct
    {
        int m_iCode;
        int m_iInteger;
        int m_iResult;
        std::int32_t m_iOut; // expected out word, or -2 when not written
        bool m_bError;
    } aCases[] = {
        {13, 0, 1, 1, false}, {14, 1, 0, -2, false}, {15, 0, 1, 0, false}, {16, 0, 1, -2, false},
        {16, 1, 0, -2, false}, {17, 0, 1, -2, false}, {18, 0, 1, -2, false}, {5, 0, 0, -2, true},
    };
    for (const auto& rCase : aCases)
    {
        // A value that no row expects to be written, so an untouched word can be told from a
        // written 0 or 1.
        std::int32_t iOut = -2;
        EXPECT_EQ(rCase.m_iResult, GfxEngineDeviceControlDefaults(rCase.m_iCode, pfnRefuse, &iOut, nullptr, rCase.m_iInteger))
            << rCase.m_iCode;
        EXPECT_EQ(rCase.m_iOut, iOut) << rCase.m_iCode;
        EXPECT_EQ(rCase.m_bError ? 24u : E_GFX_NOERROR, GfxTakeError().m_uCode) << rCase.m_iCode;
    }
    // Code 14 with index 0 writes text, which would overrun the table's single word, so it is
    // checked here with a buffer of its own.
    char acName[32] = {};
    EXPECT_EQ(1, GfxEngineDeviceControlDefaults(14, pfnRefuse, acName, nullptr, 0));
    EXPECT_STREQ("Only rendering sub system", acName);
}

namespace
{
// What the second module's close does, on its first call.
enum class EGfxCloseAct
{
    StopsAgain,
    ClosesTheEngine,
    Terminates,
};
EGfxCloseAct s_eGfxCloseAct = EGfxCloseAct::StopsAgain;
// What the engine answered to the call made from inside a module callback; -1 means that none has
// been made yet. Shared by the acting close and the acting open.
int s_iGfxNestedAnswer = -1;
std::uint32_t s_uGfxNestedError = E_GFX_NOERROR;

// Stands in for the close of module 0x502 and logs the same text as the recording one would. The
// answer stored by the first call makes later ones plain closes, so the engine can be stopped
// again normally.
void* GfxActingClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    s_vGfxModuleCalls.push_back("close 1282");
    if (s_iGfxNestedAnswer != -1)
        return a_pInstance;
    switch (s_eGfxCloseAct)
    {
    case EGfxCloseAct::StopsAgain: s_iGfxNestedAnswer = GfxEngineStop(); break;
    case EGfxCloseAct::ClosesTheEngine: s_iGfxNestedAnswer = GfxEngineClose(); break;
    case EGfxCloseAct::Terminates: s_iGfxNestedAnswer = GfxEngineTerm(); break;
    }
    // Taken at once, so that the error of the nested call is kept apart from that of the outer
    // stop.
    s_uGfxNestedError = GfxTakeError().m_uCode;
    return a_pInstance;
}
} // namespace

// A module's close that stops, closes or terminates the engine while the
// modules are being closed is refused: every module closes once, and the
// engine ends opened.
TEST(GfxEngine, AModuleCloseThatStopsTheEngineAgainIsRefused)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxCloseAct m_eAct;
        // Terminating is refused without an error code, unlike the other two.
        std::uint32_t m_uError;
    };
    const SCase aCases[] = {
        {"stops it again", EGfxCloseAct::StopsAgain, E_GFX_BADENGINESTATE},
        {"closes it", EGfxCloseAct::ClosesTheEngine, E_GFX_BADENGINESTATE},
        {"terminates it", EGfxCloseAct::Terminates, E_GFX_NOERROR},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxResetModuleLog();
        s_eGfxCloseAct = c.m_eAct;
        // Has to go back to -1 for each case, or the acting close would only log and the old
        // answer would be compared.
        s_iGfxNestedAnswer = -1;
        int iWindow = 0;
        ASSERT_EQ(1, GfxEngineInit(nullptr));
        GfxEngineRegisterModule(0, 0x501, &GfxRecordingOpen<0x501>, &GfxRecordingClose<0x501>);
        GfxEngineRegisterModule(0, 0x502, &GfxRecordingOpen<0x502>, &GfxActingClose);
        GfxEngineRegisterModule(0, 0x503, &GfxRecordingOpen<0x503>, &GfxRecordingClose<0x503>);
        ASSERT_EQ(1, GfxEngineOpen(&iWindow));
        ASSERT_EQ(1, GfxEngineStart());
        // The refusal concerns the nested call alone; the outer stop carries on and succeeds.
        EXPECT_EQ(1, GfxEngineStop());
        EXPECT_EQ(0, s_iGfxNestedAnswer);
        EXPECT_EQ(c.m_uError, s_uGfxNestedError);
        EXPECT_EQ((std::vector<std::string>{"open 1281", "open 1282", "open 1283", "close 1283", "close 1282", "close 1281"}),
                  s_vGfxModuleCalls);
        EXPECT_EQ(0, GfxCountModuleGetOpenCount());
        EXPECT_EQ(GfxEngineStateOpened, GfxEngineGetState());
        // Started and stopped again as usual.
        s_vGfxModuleCalls.clear();
        // The nested answer is 0 by now, so 0x502 acts as an ordinary module in this round.
        ASSERT_EQ(1, GfxEngineStart());
        EXPECT_EQ(1, GfxEngineStop());
        EXPECT_EQ((std::vector<std::string>{"open 1281", "open 1282", "open 1283", "close 1283", "close 1282", "close 1281"}),
                  s_vGfxModuleCalls);
        EXPECT_EQ(1, GfxEngineClose());
        EXPECT_EQ(1, GfxEngineTerm());
        GfxTakeError();
    }
    GfxResetModuleLog();
}

namespace
{
// What the second module's open does, on its first call.
enum class EGfxOpenAct
{
    StartsAgain,
    StopsIt,
    ClosesTheEngine,
    Terminates,
};
EGfxOpenAct s_eGfxOpenAct = EGfxOpenAct::StartsAgain;

// The counterpart of GfxActingClose, with the same first-call rule. It returns the instance
// whatever the nested call answered, so the open itself succeeds and the start can go on to 0x503.
void* GfxActingOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    s_vGfxModuleCalls.push_back("open 1282");
    if (s_iGfxNestedAnswer != -1)
        return a_pInstance;
    switch (s_eGfxOpenAct)
    {
    case EGfxOpenAct::StartsAgain: s_iGfxNestedAnswer = GfxEngineStart(); break;
    case EGfxOpenAct::StopsIt: s_iGfxNestedAnswer = GfxEngineStop(); break;
    case EGfxOpenAct::ClosesTheEngine: s_iGfxNestedAnswer = GfxEngineClose(); break;
    case EGfxOpenAct::Terminates: s_iGfxNestedAnswer = GfxEngineTerm(); break;
    }
    s_uGfxNestedError = GfxTakeError().m_uCode;
    return a_pInstance;
}
} // namespace

// A module's open that starts, stops, closes or terminates the engine while
// the modules are being opened is refused: every module opens once, and the
// engine ends started.
TEST(GfxEngine, AModuleOpenThatStartsTheEngineAgainIsRefused)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxOpenAct m_eAct;
        std::uint32_t m_uError;
    };
    const SCase aCases[] = {
        {"starts it again", EGfxOpenAct::StartsAgain, E_GFX_BADENGINESTATE},
        {"stops it", EGfxOpenAct::StopsIt, E_GFX_BADENGINESTATE},
        {"closes it", EGfxOpenAct::ClosesTheEngine, E_GFX_BADENGINESTATE},
        {"terminates it", EGfxOpenAct::Terminates, E_GFX_NOERROR},
    };
    // The closes are the opens in reverse; both lists hold for each of the four cases.
    const std::vector<std::string> vOpens = {"open 1281", "open 1282", "open 1283"};
    const std::vector<std::string> vCloses = {"close 1283", "close 1282", "close 1281"};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxResetModuleLog();
        s_eGfxOpenAct = c.m_eAct;
        s_iGfxNestedAnswer = -1;
        int iWindow = 0;
        ASSERT_EQ(1, GfxEngineInit(nullptr));
        GfxEngineRegisterModule(0, 0x501, &GfxRecordingOpen<0x501>, &GfxRecordingClose<0x501>);
        GfxEngineRegisterModule(0, 0x502, &GfxActingOpen, &GfxRecordingClose<0x502>);
        GfxEngineRegisterModule(0, 0x503, &GfxRecordingOpen<0x503>, &GfxRecordingClose<0x503>);
        ASSERT_EQ(1, GfxEngineOpen(&iWindow));
        ASSERT_EQ(1, GfxEngineStart());
        // Starting from -1, a 0 proves both that the open made its call and that the engine
        // refused it.
        EXPECT_EQ(0, s_iGfxNestedAnswer);
        EXPECT_EQ(c.m_uError, s_uGfxNestedError);
        EXPECT_EQ(vOpens, s_vGfxModuleCalls);
        EXPECT_EQ(GfxEngineStateStarted, GfxEngineGetState());
        // Emptied so that the stop's closes can be compared without the opens before them.
        s_vGfxModuleCalls.clear();
        EXPECT_EQ(1, GfxEngineStop());
        EXPECT_EQ(vCloses, s_vGfxModuleCalls);
        // The core's own modules have to come down with the registered ones.
        EXPECT_EQ(0, GfxCountModuleGetOpenCount());
        EXPECT_EQ(1, GfxEngineClose());
        EXPECT_EQ(1, GfxEngineTerm());
        GfxTakeError();
    }
    // Leaves no log entries or failing id for a later test.
    GfxResetModuleLog();
}
