// The program as a user meets it: runs on SDL's offscreen driver over a copy
// of the sample root (or none), with damaged files and with command lines it
// must refuse; each checks the exit code, what the program says and, where
// the frame must stay right, the frame's probes.
//
// The root is given by "-ord=" under a name of its own, so that a sample
// root written beside the program (CI's smoke run writes one there, and the
// program looks beside itself first) is never the one a case reads.
#include "Common/Files/oFilesTestFolder.h"
#include "oRunProgram.h"
#include "oSampleFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char* s_pRunRootName = "KorvelRunTestRoot";

struct oSRunResult
{
    int m_iExitCode = -3;
    std::string m_sOutput; // standard output and standard error
};

// The user folder (profiles, and the program cache when the root cannot be
// written) of a run in a_sFolder: "user/" in it, never the tester's own.
std::string oUserFolder(const std::string& a_sFolder)
{
    return a_sFolder + "user/";
}

// Runs the program (or the sample scene's program) in the folder.
// With a_bBounded the run is ended after two minutes (timeout's exit code,
// 124): a run that waits for a frame that never comes must not hold the
// suite.
oSRunResult oRunKorvel(const std::string& a_sFolder, std::vector<std::string> a_vArgs,
                       const char* a_pProgram = KORVEL_PROGRAM_PATH, bool a_bBounded = false)
{
    // The game runs without "-cmdline", with which its root state would start
    // no legacy game; the sample scene's program keeps its window hidden.
    if (std::string(a_pProgram) == KORVEL_PROGRAM_PATH)
        a_vArgs.insert(a_vArgs.begin(), {a_pProgram, std::string("-ord=") + s_pRunRootName});
    else
        a_vArgs.insert(a_vArgs.begin(), {a_pProgram, "-cmdline", std::string("-ord=") + s_pRunRootName});
    if (a_bBounded)
        a_vArgs.insert(a_vArgs.begin(), {"/usr/bin/timeout", "120"});
    const std::string sOutput = a_sFolder + "run-output.txt";
    std::string sUser = oUserFolder(a_sFolder);
    fs::create_directories(sUser);
    sUser.pop_back();
    oSRunResult oResult;
    oResult.m_iExitCode = oRunProgram(
        a_vArgs, a_sFolder.c_str(), {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + sUser, oChildSanitizerOptions()},
        0, sOutput.c_str());
    std::ifstream oFile(sOutput);
    oResult.m_sOutput.assign(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
    return oResult;
}

// The sample root written once for the whole suite, never run in: each case
// copies it.
class oProgramRunTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_pPristine = new oCFilesTestFolder;
        s_iWriterExit = oRunProgram({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, s_pPristine->Native()},
                                    s_pPristine->Native().c_str(), {}, 1);
        fs::rename(s_pPristine->Native("Korvel1Resources"), s_pPristine->Native(s_pRunRootName));
    }
    static void TearDownTestSuite()
    {
        delete s_pPristine;
        s_pPristine = nullptr;
    }

protected:
    void SetUp() override { ASSERT_EQ(s_iWriterExit, 0); }

    // A fresh copy of the sample root in the case's folder.
    void CopyRoot() const
    {
        fs::copy(s_pPristine->Native(s_pRunRootName), m_oFolder.Native(s_pRunRootName), fs::copy_options::recursive);
    }
    std::string InRoot(const std::string& a_sFile) const { return m_oFolder.Native(s_pRunRootName) + "/" + a_sFile; }

    static oCFilesTestFolder* s_pPristine;
    static int s_iWriterExit;
    oCFilesTestFolder m_oFolder;
};
oCFilesTestFolder* oProgramRunTest::s_pPristine = nullptr;
int oProgramRunTest::s_iWriterExit = -3;

// The kinds of damage a file of the root meets.
enum class oEDamage
{
    Emptied,
    Halved,
    Flipped, // 16 bytes from the middle on, each inverted
    Folder,  // replaced by an empty folder
    Deleted,
};

const char* oDamageName(oEDamage a_eDamage)
{
    switch (a_eDamage)
    {
    case oEDamage::Emptied: return "emptied";
    case oEDamage::Halved: return "halved";
    case oEDamage::Flipped: return "bytes flipped";
    case oEDamage::Folder: return "replaced by a folder";
    case oEDamage::Deleted: return "deleted";
    }
    return "?";
}

void oDamageFile(const std::string& a_sPath, oEDamage a_eDamage)
{
    const std::uintmax_t uSize = fs::file_size(a_sPath);
    switch (a_eDamage)
    {
    case oEDamage::Emptied: fs::resize_file(a_sPath, 0); break;
    case oEDamage::Halved: fs::resize_file(a_sPath, uSize / 2); break;
    case oEDamage::Flipped:
    {
        std::fstream oFile(a_sPath, std::ios::in | std::ios::out | std::ios::binary);
        std::string sBytes((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
        for (std::size_t i = sBytes.size() / 2; i < sBytes.size() && i < sBytes.size() / 2 + 16; ++i)
            sBytes[i] = char(~sBytes[i]);
        oFile.seekp(0);
        oFile.write(sBytes.data(), std::streamsize(sBytes.size()));
        break;
    }
    case oEDamage::Folder:
        fs::remove(a_sPath);
        fs::create_directory(a_sPath);
        break;
    case oEDamage::Deleted: fs::remove(a_sPath); break;
    }
}

// Where a damaged file lives: under the copy of the sample root, or in the
// run's user folder (Korvel's own folder in it).
enum class oEPlace
{
    Root,
    User,
};

// One row: the file (under its place), its damage, the exit code, a text
// the output must hold (empty: none asked for; "{root}" and "{user}" stand
// for the root's and the user folder's paths as the program writes them)
// and whether the frame's probes must hold. A row that runs first has the
// program run once before the damage (it writes the program cache, the
// cooked files and the profiles); a file to match is one of the same place
// that the damaged file must equal byte for byte after the run. The program
// plays the sample legacy level 1 ("-Level=1") and its frame is probed with
// the level's remaster probes (on their frame); a row of the sample scene's
// program (the lens-flare material, which only the sample scene draws) has
// its frame probed with the sample scene's probes, on the first frame unless
// the row says another.
struct oSDamageCase
{
    const char* m_pFile;
    oEDamage m_eDamage;
    int m_iExitCode;
    const char* m_pSaid;
    bool m_bFrameRight;
    oEPlace m_ePlace = oEPlace::Root;
    bool m_bRunFirst = false;
    const char* m_pMatches = nullptr;
    bool m_bSampleScene = false;
    std::uint32_t m_uFrame = 1;
};

constexpr const char* s_pSettings = "EngineSettings.ini";
// The game pipeline's deferred compositing, which the program draws the
// sample level's remaster look with.
constexpr const char* s_pCompositing = "@shaders/Q1_DeferredCompositing.gl.px";
constexpr const char* s_pOmniLight = "@shaders/DDPRP/Lights/DDPRP_PBR_OmniLight.gl.px";
// Without a settings file that reads, the archives come from the resource
// cache, which the sample root does not hold.
constexpr const char* s_pNoArchive = "'shaders' archive not found";
// The sample root's cooked lens-flare material (the sample writer cooks it).
constexpr const char* s_pCookedLens = "_Cooking/samples/Lens1.mat.ot.Material.gen";
constexpr const char* s_pProfiles = "Korvel/UserProfiles.ob";
constexpr const char* s_pProfilesBackup = "Korvel/UserProfiles.BACKUP.ob";

const oSDamageCase s_aDamageCases[] = {
    {s_pSettings, oEDamage::Emptied, 1, s_pNoArchive, false},
    // The first half holds every line that matters; the cut line is a
    // comment.
    {s_pSettings, oEDamage::Halved, 0, "", true},
    // The inverted bytes join two lines into one that is not text; what it
    // set keeps its default, which is the sample's value.
    {s_pSettings, oEDamage::Flipped, 0, "EngineSettings.ini:28: a line that is not text", true},
    {s_pSettings, oEDamage::Folder, 1, "EngineSettings.ini is a folder, not a settings file", false},
    {s_pSettings, oEDamage::Deleted, 1, s_pNoArchive, false},
    {s_pCompositing, oEDamage::Emptied, 1, "Q1_DeferredCompositing.gl.px is empty", false},
    {s_pCompositing, oEDamage::Halved, 1, "GLSL compile failed", false},
    {s_pCompositing, oEDamage::Flipped, 1, "GLSL compile failed", false},
    {s_pCompositing, oEDamage::Folder, 1, "Q1_DeferredCompositing.gl.px is a folder", false},
    {s_pCompositing, oEDamage::Deleted, 1, "Q1_DeferredCompositing.gl.px does not exist", false},
    // The omni light's shader is read when an omni light is drawn: the
    // sample scene has one, the sample level none.
    {s_pOmniLight, oEDamage::Emptied, 1, "DDPRP_PBR_OmniLight.gl.px is empty", false, oEPlace::Root, false, nullptr,
     true},
    {s_pOmniLight, oEDamage::Deleted, 1, "DDPRP_PBR_OmniLight.gl.px does not exist", false, oEPlace::Root, false,
     nullptr, true},
    // A first run leaves the shader's linked program in the program cache:
    // the damaged source is still read and refused, not the cached program
    // drawn. The flip keeps the source's size; its time tells it.
    {s_pCompositing, oEDamage::Flipped, 1, "GLSL compile failed", false, oEPlace::Root, true},
    {s_pCompositing, oEDamage::Emptied, 1, "Q1_DeferredCompositing.gl.px is empty", false, oEPlace::Root, true},
    // The damaged cooked material is cooked again from its source: the
    // flare keeps its material, and the second frame shows its halo.
    {s_pCookedLens, oEDamage::Flipped, 0,
     "Warning: the cooked file \"{root}_Cooking\\samples\\Lens1.mat.ot.Material.gen\" is damaged (its checksum does "
     "not match); it is cooked again from \"{root}samples\\Lens1.mat.ot\"",
     true, oEPlace::Root, false, nullptr, true, 2},
    // The profiles read from the main copy, which is written back over the
    // damaged backup.
    {s_pProfilesBackup, oEDamage::Flipped, 0,
     "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.BACKUP.ob\" is damaged; the profiles were read "
     "from \"{user}Korvel\\UserProfiles.ob\", which is written back over it",
     true, oEPlace::User, true, s_pProfiles},
};

// a_sText with "{root}" and "{user}" replaced.
std::string oWithPaths(std::string a_sText, const std::string& a_sRoot, const std::string& a_sUser)
{
    for (const auto& [sName, sValue] : {std::pair<std::string, std::string>{"{root}", a_sRoot}, {"{user}", a_sUser}})
        for (std::size_t uAt = a_sText.find(sName); uAt != std::string::npos; uAt = a_sText.find(sName, uAt))
        {
            a_sText.replace(uAt, sName.size(), sValue);
            uAt += sValue.size();
        }
    return a_sText;
}

// A path as the program writes it: with backslashes.
std::string oEnginePath(std::string a_sPath)
{
    for (char& rChar : a_sPath)
        if (rChar == '/')
            rChar = '\\';
    return a_sPath;
}

std::string oFileBytes(const std::string& a_sPath)
{
    std::ifstream oFile(a_sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}
} // namespace

// Each row of the table is a test of its own ("Rows/oProgramDamageTest.
// EachDamagedFileIsSaidAndEndsTheRunAsItMust/<row>"), so that the rows' runs
// go side by side.
class oProgramDamageTest : public oProgramRunTest, public testing::WithParamInterface<std::size_t>
{
};

TEST_P(oProgramDamageTest, EachDamagedFileIsSaidAndEndsTheRunAsItMust)
{
    std::vector<oSProbe> vSceneProbes, vLevelProbes;
    std::string sError;
    ASSERT_TRUE(oReadProbes(KORVEL_FRAME_PROBES, vSceneProbes, sError)) << sError;
    ASSERT_TRUE(oReadProbes((std::string(KORVEL_LEVEL_PROBES_DIR) + "oLevel1RemasterProbes.txt").c_str(), vLevelProbes,
                            sError))
        << sError;
    ASSERT_FALSE(vLevelProbes.empty());
    {
        const oSDamageCase& rCase = s_aDamageCases[GetParam()];
        SCOPED_TRACE(std::string(rCase.m_pFile) + " " + oDamageName(rCase.m_eDamage));
        const char* pProgram = rCase.m_bSampleScene ? KORVEL_SAMPLE_SCENE_PATH : KORVEL_PROGRAM_PATH;
        const std::vector<oSProbe>& rvProbes = rCase.m_bSampleScene ? vSceneProbes : vLevelProbes;
        const std::uint32_t uFrame = rCase.m_bSampleScene ? rCase.m_uFrame : vLevelProbes[0].m_uFrame;
        std::vector<std::string> vArgs;
        if (!rCase.m_bSampleScene)
            vArgs.push_back("-Level=1");
        fs::remove_all(m_oFolder.Native(s_pRunRootName));
        fs::remove_all(oUserFolder(m_oFolder.Native()));
        CopyRoot();
        const std::string sFrame = m_oFolder.Native("frame.png");
        if (rCase.m_bRunFirst)
        {
            std::vector<std::string> vFirst = vArgs;
            vFirst.push_back("-saveframe=" + sFrame);
            const oSRunResult oFirst = oRunKorvel(m_oFolder.Native(), vFirst, pProgram);
            ASSERT_EQ(oFirst.m_iExitCode, 0) << oFirst.m_sOutput;
            // The game's settings the first run wrote would start the second
            // one in their display mode (full screen at the desktop size), not
            // in the window the level's probes were taken in.
            for (const char* pSettings : {"Korvel1/Settings.ob", "Korvel1/Settings.BACKUP.ob"})
                fs::remove(oUserFolder(m_oFolder.Native()) + pSettings);
        }
        const std::string sPlace = rCase.m_ePlace == oEPlace::Root ? InRoot("") : oUserFolder(m_oFolder.Native());
        ASSERT_TRUE(fs::exists(sPlace + rCase.m_pFile)) << sPlace + rCase.m_pFile;
        oDamageFile(sPlace + rCase.m_pFile, rCase.m_eDamage);
        fs::remove(sFrame);
        vArgs.push_back("-saveframe=" + sFrame);
        vArgs.push_back("-saveframeat=" + std::to_string(uFrame));
        const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), vArgs, pProgram);
        EXPECT_EQ(oRun.m_iExitCode, rCase.m_iExitCode) << oRun.m_sOutput;
        const std::string sSaid =
            oWithPaths(rCase.m_pSaid, oEnginePath(InRoot("")), oEnginePath(oUserFolder(m_oFolder.Native())));
        EXPECT_NE(oRun.m_sOutput.find(sSaid), std::string::npos) << sSaid << "\n" << oRun.m_sOutput;
        if (rCase.m_pMatches != nullptr)
        {
            EXPECT_EQ(oFileBytes(sPlace + rCase.m_pFile), oFileBytes(sPlace + rCase.m_pMatches));
        }
        if (rCase.m_iExitCode == 0)
        {
            EXPECT_EQ(oRun.m_sOutput.find("Could not save"), std::string::npos) << oRun.m_sOutput;
        }
        // A missing archive is followed by the line that says where the
        // root was looked for and how to write it.
        if (oRun.m_sOutput.find(s_pNoArchive) != std::string::npos)
        {
            EXPECT_NE(oRun.m_sOutput.find("The resource root looked in is " + m_oFolder.Native(s_pRunRootName)),
                      std::string::npos)
                << oRun.m_sOutput;
            EXPECT_NE(oRun.m_sOutput.find("write the sample root with: "), std::string::npos) << oRun.m_sOutput;
        }
        if (!rCase.m_bFrameRight)
            return;
        oSFrame oFrame;
        ASSERT_TRUE(oReadFrame(sFrame, oFrame)) << sFrame;
        for (const std::string& rFailed : oFailedProbes(oFrame, rvProbes, uFrame))
            ADD_FAILURE() << rFailed;
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, oProgramDamageTest, testing::Range<std::size_t>(0, std::size(s_aDamageCases)));

// Without its resource root the program says which root it looked for,
// where, and the command that writes the sample root; the run ends with 1.
TEST_F(oProgramRunTest, WithoutItsResourceRootTheRunSaysWhereItLookedAndFails)
{
    // "-cmdline" says the message in one line, not in a message box.
    const oSRunResult oRun =
        oRunKorvel(m_oFolder.Native(), {"-cmdline", "-saveframe=" + m_oFolder.Native("frame.png")});
    EXPECT_EQ(oRun.m_iExitCode, 1) << oRun.m_sOutput;
    const std::size_t uMessage = oRun.m_sOutput.find(s_pNoArchive);
    ASSERT_NE(uMessage, std::string::npos) << oRun.m_sOutput;
    const std::size_t uLine = oRun.m_sOutput.find('\n', uMessage);
    ASSERT_NE(uLine, std::string::npos);
    std::string sWork = m_oFolder.Native();
    sWork.pop_back();
    const std::string sNext = oRun.m_sOutput.substr(uLine + 1, oRun.m_sOutput.find('\n', uLine + 1) - uLine - 1);
    EXPECT_EQ(sNext.rfind(std::string("The resource root looked in is ") + s_pRunRootName + " in ", 0), 0u) << sNext;
    EXPECT_NE(sNext.find(" or in " + sWork + " "), std::string::npos) << sNext;
    EXPECT_NE(sNext.find("none of them exists"), std::string::npos) << sNext;
    EXPECT_NE(sNext.find("SampleDataWriter "), std::string::npos) << sNext;
}

// A frame that cannot be written (its folder does not exist) is said and
// ends the run with 1.
TEST_F(oProgramRunTest, AFrameThatCannotBeSavedEndsTheRunWithOne)
{
    CopyRoot();
    const std::string sFrame = m_oFolder.Native("no-such-folder/frame.png");
    const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), {"-saveframe=" + sFrame});
    EXPECT_EQ(oRun.m_iExitCode, 1) << oRun.m_sOutput;
    EXPECT_NE(oRun.m_sOutput.find("Could not save the frame to " + sFrame), std::string::npos) << oRun.m_sOutput;
}

// "-saveframeat=" takes a number from 1 to 1000 alone; anything else is
// refused before the program starts, with exit code 2 and no frame.
TEST_F(oProgramRunTest, ASaveFrameAtOutsideItsRangeIsRefused)
{
    CopyRoot();
    for (const char* pValue : {"0", "1001", "-1", "", "x", "2x", " 2", "+2", "99999999999999999999"})
    {
        SCOPED_TRACE(pValue);
        const std::string sFrame = m_oFolder.Native("frame.png");
        const oSRunResult oRun =
            oRunKorvel(m_oFolder.Native(), {"-saveframe=" + sFrame, std::string("-saveframeat=") + pValue});
        EXPECT_EQ(oRun.m_iExitCode, 2) << oRun.m_sOutput;
        EXPECT_NE(oRun.m_sOutput.find(std::string("-saveframeat=") + pValue +
                                      " is refused: the frame to save is a number from 1 to 1000"),
                  std::string::npos)
            << oRun.m_sOutput;
        EXPECT_FALSE(fs::exists(sFrame));
    }
}

// A switch after a dozen others is read: the frame is saved where the last
// argument says, and the run ends with 0.
TEST_F(oProgramRunTest, ASwitchLateOnALongCommandLineIsRead)
{
    CopyRoot();
    std::vector<std::string> vArgs;
    for (int i = 0; i < 14; ++i)
        vArgs.push_back("-unused" + std::to_string(i));
    const std::string sFrame = m_oFolder.Native("late.png");
    vArgs.push_back("-saveframe=" + sFrame);
    const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), vArgs);
    EXPECT_EQ(oRun.m_iExitCode, 0) << oRun.m_sOutput;
    oSFrame oFrame;
    EXPECT_TRUE(oReadFrame(sFrame, oFrame)) << oRun.m_sOutput;
}

// A run driven without anyone watching: "-keys=" presses a key once a game
// state has been on top a number of frames, "-saveframeat=<state>+<n>"
// saves the n-th frame of a state on top and ends the run. A switch that
// names no game state or no key of the keyboard is refused with 2 and no
// frame; a step never reached by the end of the run is said and ends it
// with 2. (Without a "-Level=" the root state shows the engagement screen,
// then the game's main menu; Return there presses "New game", which opens
// the difficulty menu, and Return there starts level 1, whose play state's
// frame must be the level's.)
namespace
{
// The cases of the key-driven runs, each a test of its own
// ("Keys/oProgramKeysTest...<n>"), so that their runs go side by side;
// "{play frame}" stands for the play state's frame of the level's probes.
struct oSKeysCase
{
    std::vector<std::string> m_vArgs;
    int m_iExitCode;
    const char* m_pSaid;
    bool m_bFrameSaved;
    bool m_bLevelFrame;
};
const oSKeysCase s_aKeysCases[] = {
    {{"-keys=oCEngagementGs+10:Return,oCQ1MainMenuGs+30:Return,oCQ1DifficultySelectMenuGs+10:Return", "{play frame}"},
     0,
     "Saved a ",
     true,
     true},
    {{"-keys=oCEngagementGs+10:Return,oCQ1MainMenuGs+10:Return,+5:Escape", "-saveframeat=oCQ1MainMenuGs+5"},
     2,
     "-keys=oCEngagementGs+10:Return,oCQ1MainMenuGs+10:Return,+5:Escape: step 2 (oCQ1MainMenuGs+10:Return) was "
     "never reached",
     true,
     false},
    // The number form stays the engine's: the run ends on its frame.
    {{"-keys=oCQ1PlayGs+1:Return", "-saveframeat=20"},
     2,
     "-keys=oCQ1PlayGs+1:Return: step 1 (oCQ1PlayGs+1:Return) was never reached",
     true,
     false},
    {{"-saveframeat=oCNoSuchGs+10"},
     2,
     "-saveframeat= is refused: oCNoSuchGs is not a game state (a game-state class or Loading)",
     false,
     false},
    {{"-keys=oCQ1MainMenuGs+10:Nope"},
     2,
     "-keys= is refused: step 1: \"Nope\" is not the name of a key of the keyboard",
     false,
     false},
    {{"-keys=+10:Return"}, 2, "-keys= is refused: step 1: the first step names a state", false, false},
    {{"-saveframeat=oCQ1MainMenuGs+x"},
     2,
     "-saveframeat=oCQ1MainMenuGs+x is refused: the frame to save is a number from 1 to 1000 or <state>[#k]+<n>",
     false,
     false},
};
} // namespace

class oProgramKeysTest : public oProgramRunTest, public testing::WithParamInterface<std::size_t>
{
};

TEST_P(oProgramKeysTest, ARunIsDrivenByKeysAndSavesTheFrameOfAState)
{
    std::vector<oSProbe> vLevelProbes;
    std::string sError;
    ASSERT_TRUE(oReadProbes((std::string(KORVEL_LEVEL_PROBES_DIR) + "oLevel1RemasterProbes.txt").c_str(), vLevelProbes,
                            sError))
        << sError;
    ASSERT_FALSE(vLevelProbes.empty());
    const std::string sPlayFrame = "-saveframeat=oCQ1PlayGs+" + std::to_string(vLevelProbes[0].m_uFrame);
    CopyRoot();
    {
        const oSKeysCase& rCase = s_aKeysCases[GetParam()];
        std::string sLine;
        for (const std::string& rArg : rCase.m_vArgs)
            sLine += rArg + " ";
        SCOPED_TRACE(sLine);
        fs::remove_all(oUserFolder(m_oFolder.Native()));
        const std::string sFrame = m_oFolder.Native("driven.png");
        fs::remove(sFrame);
        std::vector<std::string> vArgs = rCase.m_vArgs;
        for (std::string& rArg : vArgs)
            if (rArg == "{play frame}")
                rArg = sPlayFrame;
        vArgs.push_back("-saveframe=" + sFrame);
        const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), vArgs, KORVEL_PROGRAM_PATH, true);
        EXPECT_EQ(oRun.m_iExitCode, rCase.m_iExitCode) << oRun.m_sOutput;
        EXPECT_NE(oRun.m_sOutput.find(rCase.m_pSaid), std::string::npos) << oRun.m_sOutput;
        EXPECT_EQ(fs::exists(sFrame), rCase.m_bFrameSaved) << oRun.m_sOutput;
        if (!rCase.m_bLevelFrame)
            return;
        oSFrame oFrame;
        ASSERT_TRUE(oReadFrame(sFrame, oFrame)) << sFrame;
        for (const std::string& rFailed : oFailedProbes(oFrame, vLevelProbes, vLevelProbes[0].m_uFrame))
            ADD_FAILURE() << rFailed;
    }
}
INSTANTIATE_TEST_SUITE_P(Keys, oProgramKeysTest, testing::Range<std::size_t>(0, std::size(s_aKeysCases)));
