// The program as a user meets it: runs on SDL's offscreen driver over a copy
// of the sample root (or none), with damaged files and with command lines it
// must refuse; each checks the exit code, what the program says and, where
// the frame must stay right, the frame's probes.
//
// The root is given by "-ord=" under a name of its own, so that a sample
// root written beside the program (CI's smoke run writes one there, and the
// program looks beside itself first) is never the one a case reads.
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Process/oOpenRegularFile.h"
#include "oRunProgram.h"
#include "oSampleFrame.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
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
                       const char* a_pProgram = KORVEL_PROGRAM_PATH, bool a_bBounded = false,
                       const std::vector<std::string>& a_vEnvironment = {})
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
    std::vector<std::string> vEnvironment = {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + sUser,
                                             oChildSanitizerOptions()};
    vEnvironment.insert(vEnvironment.end(), a_vEnvironment.begin(), a_vEnvironment.end());
    oResult.m_iExitCode = oRunProgram(a_vArgs, a_sFolder.c_str(), vEnvironment, 0, sOutput.c_str());
    std::ifstream oFile(sOutput);
    oResult.m_sOutput.assign(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
    return oResult;
}

// The environment of a run that plays its sound through SDL's "disk"
// driver: the sound banks are read then (without an audio device the audio
// module starts none). No run's sound is listened to, so it goes to
// /dev/null, at the pace of a sound card (the driver's own wait of one
// period per period): at full speed ("SDL_DISKAUDIODELAY=0") the driver
// mixes as fast as a core goes, about 100 MB of samples a second a run,
// which filled a disk when a few such runs went side by side.
std::vector<std::string> oDiskAudio()
{
    return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};
}

// Copies the folder a_sFrom to a_sTo (which must not exist) with every
// entry's modification time: a copy of a state a run left behaves as that
// state (cooked files newer than their sources, caches newer than what they
// cache).
void oCopyWithTimes(const fs::path& a_oFrom, const fs::path& a_oTo)
{
    fs::copy(a_oFrom, a_oTo, fs::copy_options::recursive);
    for (const fs::directory_entry& rEntry : fs::recursive_directory_iterator(a_oFrom))
        fs::last_write_time(a_oTo / fs::relative(rEntry.path(), a_oFrom), rEntry.last_write_time());
    fs::last_write_time(a_oTo, fs::last_write_time(a_oFrom));
}

// The folder where the states the cases start from (the written sample
// root, the state a first run leaves) are made once and read by every case
// after: under CTest, where each case runs in a process of its own, a
// folder the CTest run shares ("KORVEL_RUN_CACHE", emptied by a fixture
// before the cases); else a folder of this process.
class oCRunStates
{
public:
    explicit oCRunStates(const std::string& a_sFallback)
    {
        const char* pShared = std::getenv("KORVEL_RUN_CACHE");
        m_sFolder = pShared != nullptr && *pShared != '\0' ? std::string(pShared) : a_sFallback;
        fs::create_directories(m_sFolder);
    }

    // The folder of the state named a_sName, made by a_fMake in an empty
    // folder it is given when no process made it yet (one process makes it,
    // the others wait for it under a lock); empty when a_fMake failed
    // (a_fMake says why in its own way, and the next case tries again).
    template <class tMake>
    std::string Made(const std::string& a_sName, tMake&& a_fMake) const
    {
        std::string sKey = a_sName;
        for (char& rChar : sKey)
            if (!std::isalnum(static_cast<unsigned char>(rChar)) && rChar != '-' && rChar != '=')
                rChar = '_';
        const std::string sFolder = m_sFolder + "/" + sKey;
        if (fs::is_directory(sFolder))
            return sFolder;
        const int iLock = ::open((sFolder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (iLock < 0 || ::flock(iLock, LOCK_EX) != 0)
        {
            if (iLock >= 0)
                ::close(iLock);
            return std::string();
        }
        std::string sMade = sFolder;
        if (!fs::is_directory(sFolder))
        {
            // Made under another name and renamed once whole: a process that
            // ends half-way leaves no state another would take for made.
            const std::string sPart = sFolder + ".part";
            std::error_code oError;
            fs::remove_all(sPart, oError);
            fs::create_directories(sPart);
            if (a_fMake(sPart + "/"))
                fs::rename(sPart, sFolder);
            else
                sMade.clear();
        }
        ::close(iLock);
        return sMade;
    }

private:
    std::string m_sFolder;
};

// The sample root is written once for the whole suite (once for every
// process of a CTest run), never run in: each case copies it.
class oProgramRunTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_pPristine = new oCFilesTestFolder;
        s_pStates = new oCRunStates(s_pPristine->Native("states"));
        s_sRoot = s_pStates->Made("SampleRoot", [](const std::string& a_sFolder) {
            s_iWriterExit = oRunProgram({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, a_sFolder}, a_sFolder.c_str(), {}, 1);
            if (s_iWriterExit != 0)
                return false;
            fs::rename(a_sFolder + "Korvel1Resources", a_sFolder + s_pRunRootName);
            return true;
        });
        if (!s_sRoot.empty())
        {
            s_iWriterExit = 0;
            s_sRoot += std::string("/") + s_pRunRootName;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pStates;
        s_pStates = nullptr;
        delete s_pPristine;
        s_pPristine = nullptr;
    }

protected:
    void SetUp() override { ASSERT_EQ(s_iWriterExit, 0); }

    // A fresh copy of the sample root in the folder (the case's by default).
    // Every file of the copy is given one time, an hour back: a copy made
    // in the same second as the writer's files (or across a second) would
    // else make some cooked files older than their sources by chance, and a
    // damage made now is always newer than the rest, as a user's edit is.
    void CopyRoot(const std::string& a_sFolder = std::string()) const
    {
        const std::string sRoot = (a_sFolder.empty() ? m_oFolder.Native() : a_sFolder) + s_pRunRootName;
        fs::copy(s_sRoot, sRoot, fs::copy_options::recursive);
        const fs::file_time_type oBack = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const fs::directory_entry& rEntry : fs::recursive_directory_iterator(sRoot))
            fs::last_write_time(rEntry.path(), oBack);
    }
    std::string InRoot(const std::string& a_sFile) const { return m_oFolder.Native(s_pRunRootName) + "/" + a_sFile; }

    static oCFilesTestFolder* s_pPristine;
    static oCRunStates* s_pStates;
    static std::string s_sRoot;
    static int s_iWriterExit;
    oCFilesTestFolder m_oFolder;
};
oCFilesTestFolder* oProgramRunTest::s_pPristine = nullptr;
oCRunStates* oProgramRunTest::s_pStates = nullptr;
std::string oProgramRunTest::s_sRoot;
int oProgramRunTest::s_iWriterExit = -3;

// The kinds of damage a file of the root meets.
enum class oEDamage
{
    Emptied,
    Halved,
    Flipped, // 16 bytes from the middle on, each inverted
    Folder,  // replaced by an empty folder
    Deleted,
    Pipe,    // replaced by a named pipe no one writes to
    Locked,  // held alone by another program (an exclusive lock) for the run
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
    case oEDamage::Pipe: return "replaced by a named pipe";
    case oEDamage::Locked: return "locked";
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
    case oEDamage::Pipe:
        fs::remove(a_sPath);
        ::mkfifo(a_sPath.c_str(), 0600);
        break;
    case oEDamage::Locked: break; // the lock is taken around the run (oCDamageLock)
    }
}

// The lock of a "Locked" damage: an exclusive lock on the file for as long
// as it lives, as another program holding the file open would have.
class oCDamageLock
{
public:
    oCDamageLock(const std::string& a_sPath, bool a_bTake)
    {
        if (!a_bTake)
            return;
        m_iFd = ::open(a_sPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_iFd >= 0)
            ::flock(m_iFd, LOCK_EX);
    }
    ~oCDamageLock()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    oCDamageLock(const oCDamageLock&) = delete;
    oCDamageLock& operator=(const oCDamageLock&) = delete;

private:
    int m_iFd = -1;
};

// Where a damaged file lives: under the copy of the sample root, or in the
// run's user folder (Korvel's own folder in it).
enum class oEPlace
{
    Root,
    User,
};

// One row: the files (under their place; the first is the one the row is
// named after, the others are damaged the same way in the same run, so
// one program start covers several files of one kind), their damage, the
// exit code, a text the output must hold (empty: none asked for; "{root}"
// and "{user}" stand for the root's and the user folder's paths as the
// program writes them; each further file must be named in the output too)
// and whether the frame's probes must hold. A row that runs first has the
// program run once before the damage (it writes the program cache, the
// cooked files and the profiles and saves); a file to match is one of the
// same place that the damaged file must equal byte for byte after the run.
// A row of the player's files (the user place) checks that nothing of the
// player's was lost: the file's good bytes are still under its name or its
// backup's, or its damaged bytes are kept in a ".damaged" copy beside it.
// The program plays the sample legacy level 1 ("-Level=1") and its frame is
// probed with the level's remaster probes (on their frame); a row of the
// sample scene's program (the lens-flare material, which only the sample
// scene draws) has its frame probed with the sample scene's probes, on the
// first frame unless the row says another.
struct oSDamageCase
{
    std::vector<const char*> m_vpFiles;
    oEDamage m_eDamage;
    int m_iExitCode;
    const char* m_pSaid;
    bool m_bFrameRight;
    oEPlace m_ePlace = oEPlace::Root;
    bool m_bRunFirst = false;
    const char* m_pMatches = nullptr;
    bool m_bSampleScene = false;
    std::uint32_t m_uFrame = 1;
    // The first run's game settings stay (they start the run in the display
    // mode they hold, so the frame is not probed).
    bool m_bKeepSettings = false;
    // Further files damaged the same way in the same start that the output
    // need not name: files the runs never read, or that the run does not
    // reach once the first of them failed (a program whose vertex shader
    // is gone never reads its fragment shader).
    std::vector<const char*> m_vpAlso = {};
    // The run plays its sound (oDiskAudio), so that the sound banks are
    // read.
    bool m_bAudio = false;
    // The run: the sample level ("-Level=1", its probes) unless the row is
    // of the sample scene; the game's own start (no "-Level=", the
    // engagement screen's 10th frame, not probed: the intro video before it
    // plays by the clock, so a frame count would end a run whose frames are
    // drawn quickly inside the video); or a save slot's
    // run (a first run walks level 1's leader through its checkpoint, which
    // writes slot 0; the damaged run presses Return on the engagement screen
    // and ends on the main menu's 10th frame, which reads the slots).
    // A difficulty run presses Return on the engagement screen and on the
    // main menu and ends on the difficulty menu's 15th frame.
    enum class oERun
    {
        Level,
        Start,
        Slot,
        Difficulty,
    } m_eRun = oERun::Level;
};

constexpr const char* s_pSettings = "EngineSettings.ini";
// The game pipeline's deferred compositing, which the program draws the
// sample level's remaster look with.
constexpr const char* s_pCompositing = "@shaders/Q1_DeferredCompositing.gl.px";
// 16 inverted bytes of a shader source are bytes that are not UTF-8 text.
constexpr const char* s_pCompositingInverted = "Q1_DeferredCompositing.gl.px is damaged (a line that is not UTF-8 text)";
constexpr const char* s_pOmniLight = "@shaders/DDPRP/Lights/DDPRP_PBR_OmniLight.gl.px";
// Without a settings file that reads, the archives come from the resource
// cache, which the sample root does not hold.
constexpr const char* s_pNoArchive = "'shaders' archive not found";
// The sample root's cooked lens-flare material (the sample writer cooks it).
constexpr const char* s_pCookedLens = "_Cooking/samples/Lens1.mat.ot.Material.gen";
constexpr const char* s_pProfiles = "Korvel/UserProfiles.ob";
constexpr const char* s_pProfilesBackup = "Korvel/UserProfiles.BACKUP.ob";
// The legacy game's files: the game file, the chosen level's file, its one
// sector and its texts, the front end's level and the global texts.
constexpr const char* s_pGameFile = "GAME.KWN";
constexpr const char* s_pLevelFile = "LVL001/LVL01.KWN";
constexpr const char* s_pSectorFile = "LVL001/STR01_01.KWN";
constexpr const char* s_pLevelTexts = "LVL001/00LLOC01.KWN";
constexpr const char* s_pFrontEndLevel = "LVL000/LVL00.KWN";
constexpr const char* s_pGlobalTexts = "00GLOC.KWN";
// The engine's level of sample level 1 (its sector, and the level that
// holds the sectors) and the game's root level.
constexpr const char* s_pEngineSector = "Levels/01_Zadaz/LVL01_SEC01.level.ot";
constexpr const char* s_pEngineLevel = "Levels/01_Zadaz/LVL01_All.level.ot";
constexpr const char* s_pRootLevel = "Levels/Game/Game_Root.level.ot";
// Cooked files the level draws: a mesh and a texture.
constexpr const char* s_pCookedCrate = "_Cooking/Meshes/Remaster/items!caisse!crate.fbx.Geometry.gen";
constexpr const char* s_pCookedGround = "_Cooking/Textures/Ground/Ground.png.Texture.gen";
// The game's saves in the user folder.
constexpr const char* s_pGameSettings = "Korvel1/Settings.ob";
constexpr const char* s_pGameSettingsBackup = "Korvel1/Settings.BACKUP.ob";
constexpr const char* s_pPlayerProfile = "Korvel1/PlayerProfile.ob";
constexpr const char* s_pPlayerProfileBackup = "Korvel1/PlayerProfile.BACKUP.ob";

const char* const s_pLevelLoaded = "Legacy game: level 1 loaded";
// The keys that drive a start to the difficulty menu.
const char* const s_pToDifficultyMenu = "-keys=oCEngagementGs+10:Return,oCQ1MainMenuGs+15:Return";

const oSDamageCase s_aDamageCases[] = {
    {{s_pSettings}, oEDamage::Emptied, 1, s_pNoArchive, false},
    // The first half holds every line that matters; the cut line is a
    // comment.
    {{s_pSettings}, oEDamage::Halved, 0, "", true},
    // The inverted bytes join two lines into one that is not text; what it
    // set keeps its default, which is the sample's value.
    {{s_pSettings}, oEDamage::Flipped, 0, "EngineSettings.ini:28: a line that is not text", true},
    {{s_pSettings}, oEDamage::Folder, 1, "EngineSettings.ini is a folder, not a settings file", false},
    {{s_pSettings}, oEDamage::Deleted, 1, s_pNoArchive, false},
    // A pipe is refused before it is opened, as a folder is: nothing waits.
    {{s_pSettings}, oEDamage::Pipe, 1, "EngineSettings.ini is a named pipe, not a settings file", false},
    {{s_pSettings}, oEDamage::Locked, 1, "EngineSettings.ini is locked by another program and cannot be read", false},
    {{s_pCompositing}, oEDamage::Emptied, 1, "Q1_DeferredCompositing.gl.px is empty", false},
    {{s_pCompositing}, oEDamage::Halved, 1, "GLSL compile failed", false},
    {{s_pCompositing}, oEDamage::Flipped, 1, s_pCompositingInverted, false},
    {{s_pCompositing}, oEDamage::Folder, 1, "Q1_DeferredCompositing.gl.px is a folder", false},
    {{s_pCompositing}, oEDamage::Deleted, 1, "Q1_DeferredCompositing.gl.px does not exist", false},
    {{s_pCompositing}, oEDamage::Pipe, 1, "Q1_DeferredCompositing.gl.px is a named pipe", false},
    // The omni light's shader is read when an omni light is drawn: the
    // sample scene has one, the sample level none.
    {{s_pOmniLight}, oEDamage::Emptied, 1, "DDPRP_PBR_OmniLight.gl.px is empty", false, oEPlace::Root, false, nullptr,
     true},
    {{s_pOmniLight}, oEDamage::Deleted, 1, "DDPRP_PBR_OmniLight.gl.px does not exist", false, oEPlace::Root, false,
     nullptr, true},
    // A first run leaves the shader's linked program in the program cache:
    // the damaged source is still read and refused, not the cached program
    // drawn. The flip keeps the source's size; its time tells it.
    {{s_pCompositing}, oEDamage::Flipped, 1, s_pCompositingInverted, false, oEPlace::Root, true},
    {{s_pCompositing}, oEDamage::Emptied, 1, "Q1_DeferredCompositing.gl.px is empty", false, oEPlace::Root, true},
    // The damaged cooked material is cooked again from its source: the
    // flare keeps its material, and the second frame shows its halo; the
    // damage is said and ends the run with 1.
    {{s_pCookedLens}, oEDamage::Flipped, 1,
     "Warning: the cooked file \"{root}_Cooking\\samples\\Lens1.mat.ot.Material.gen\" is damaged (its checksum does "
     "not match); it is cooked again from \"{root}samples\\Lens1.mat.ot\"",
     true, oEPlace::Root, false, nullptr, true, 2},
    // The profiles read from the main copy, which is written back over the
    // damaged backup.
    {{s_pProfilesBackup}, oEDamage::Flipped, 0,
     "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.BACKUP.ob\" is damaged; the profiles were read "
     "from \"{user}Korvel\\UserProfiles.ob\", which is written back over it",
     true, oEPlace::User, true, s_pProfiles},

    // --- The legacy game's files --------------------------------------------
    {{s_pGameFile}, oEDamage::Emptied, 1, "Legacy game: game file GAME.KWN is damaged; no game is started from it",
     false},
    {{s_pGameFile}, oEDamage::Halved, 1, "Legacy game: game file GAME.KWN is damaged; no game is started from it",
     false},
    // The legacy files carry no checksum: the 16 bytes inverted in the
    // middle of the game file fall in a value its reader takes as it is,
    // and the game runs as before.
    {{s_pGameFile}, oEDamage::Flipped, 0, "", true},
    {{s_pGameFile}, oEDamage::Folder, 1, "Legacy game: game file GAME.KWN cannot be opened; no game is started from it",
     false},
    {{s_pGameFile}, oEDamage::Deleted, 1,
     "Legacy game: game file GAME.KWN cannot be opened; no game is started from it", false},
    {{s_pLevelFile}, oEDamage::Emptied, 1, "Legacy game: level file LVL001\\LVL01.KWN is damaged; no level is loaded",
     false},
    {{s_pLevelFile}, oEDamage::Halved, 1, "Legacy game: level file LVL001\\LVL01.KWN is damaged; no level is loaded",
     false},
    // The bytes inverted in the middle of the level file fall in a node's
    // matrix (the HUD's timer icon), which then holds values that are not
    // finite: the record is damaged, and so is the level.
    {{s_pLevelFile}, oEDamage::Flipped, 1, "Legacy game: level file LVL001\\LVL01.KWN is damaged; no level is loaded",
     false},
    // The legacy file layer finds no file there.
    {{s_pLevelFile}, oEDamage::Folder, 1,
     "Legacy game: -Level=1 is not a level of the game file (LVL001\\LVL01.KWN is missing)", false},
    {{s_pLevelFile}, oEDamage::Deleted, 1,
     "Legacy game: -Level=1 is not a level of the game file (LVL001\\LVL01.KWN is missing)", false},
    {{s_pSectorFile}, oEDamage::Emptied, 1,
     "Legacy game: sector file LVL001\\STR01_01.KWN is damaged; sector 1 is not loaded", false},
    {{s_pSectorFile}, oEDamage::Halved, 1,
     "Legacy game: sector file LVL001\\STR01_01.KWN is damaged; sector 1 is not loaded", false},
    // The 16 bytes inverted in the middle of the sector file fall in the
    // vertices of the hill's ground (its largest record), values its reader
    // takes as they are (the legacy files carry no checksum): a few of the
    // hill's points move, and the level, drawn as before, plays on.
    {{s_pSectorFile}, oEDamage::Flipped, 0, "", true},
    {{s_pSectorFile}, oEDamage::Folder, 1,
     "Legacy game: sector file LVL001\\STR01_01.KWN cannot be opened; sector 1 is not loaded", false},
    {{s_pSectorFile}, oEDamage::Deleted, 1,
     "Legacy game: sector file LVL001\\STR01_01.KWN cannot be opened; sector 1 is not loaded", false},
    // The texts: the level plays on without them.
    {{s_pLevelTexts, s_pGlobalTexts}, oEDamage::Halved, 1,
     "Legacy game: text file LVL001\\00LLOC01.KWN is damaged; its texts are not shown", true},
    {{s_pLevelTexts, s_pGlobalTexts}, oEDamage::Deleted, 1,
     "Legacy game: text file LVL001\\00LLOC01.KWN cannot be opened; its texts are not shown", true},
    {{s_pFrontEndLevel}, oEDamage::Halved, 1,
     "Legacy game: level file LVL000\\LVL00.KWN is damaged; no level is loaded", false},

    // --- The engine's levels -------------------------------------------------
    {{s_pEngineSector}, oEDamage::Emptied, 1, "LVL01_SEC01.level.ot is damaged; it is not loaded", false},
    {{s_pEngineSector}, oEDamage::Halved, 1, "LVL01_SEC01.level.ot is damaged; it is not loaded", false},
    {{s_pEngineSector}, oEDamage::Flipped, 1, "LVL01_SEC01.level.ot is damaged; it is not loaded", false},
    {{s_pEngineSector}, oEDamage::Folder, 1, "LVL01_SEC01.level.ot is a folder; it is not loaded", false},
    {{s_pEngineSector}, oEDamage::Deleted, 1, "LVL01_SEC01.level.ot does not exist; it is not loaded", false},
    {{s_pEngineLevel}, oEDamage::Halved, 1, "LVL01_All.level.ot is damaged; it is not loaded", false},
    {{s_pRootLevel}, oEDamage::Deleted, 1, "Game_Root.level.ot does not exist; it is not loaded", false},

    // --- Cooked files: said with their path, exit code 1 --------------------
    // A mesh cooked from a source this program cannot cook is not loaded.
    // Empty, it holds no seal to check: the reader refuses it.
    {{s_pCookedCrate}, oEDamage::Emptied, 1, "crate.fbx.Geometry.gen\" cannot be read", false},
    {{s_pCookedCrate}, oEDamage::Flipped, 1,
     "crate.fbx.Geometry.gen\" is damaged (its checksum does not match) and cannot be cooked again here; the "
     "resource is not loaded",
     false},
    {{s_pCookedCrate}, oEDamage::Folder, 1, "crate.fbx.Geometry.gen\" is a folder; the resource is not loaded", false},
    {{s_pCookedCrate}, oEDamage::Deleted, 1, "crate.fbx.Geometry.gen\" does not exist; the resource is not loaded",
     false},
    {{s_pCookedGround}, oEDamage::Flipped, 1, "Ground.png.Texture.gen\" is damaged", false},
    {{s_pCookedGround}, oEDamage::Deleted, 1, "Ground.png.Texture.gen\" does not exist", false},

    // --- The game's saves: said with the file, never lost, exit code 0 -----
    {{s_pGameSettings}, oEDamage::Flipped, 0,
     "Warning: the save \"{user}Korvel1\\Settings.ob\" is damaged; it was read from "
     "\"{user}Korvel1\\Settings.BACKUP.ob\", which is written back over it",
     false, oEPlace::User, true, s_pGameSettingsBackup, false, 1, true},
    {{s_pGameSettings}, oEDamage::Emptied, 0, "Warning: the save \"{user}Korvel1\\Settings.ob\" is damaged", false,
     oEPlace::User, true, s_pGameSettingsBackup, false, 1, true},
    {{s_pGameSettings}, oEDamage::Folder, 0, "Warning: the save \"{user}Korvel1\\Settings.ob\" is a folder", false,
     oEPlace::User, true, s_pGameSettingsBackup, false, 1, true},
    {{s_pGameSettings}, oEDamage::Deleted, 0, "Warning: the save \"{user}Korvel1\\Settings.ob\" is missing", false,
     oEPlace::User, true, s_pGameSettingsBackup, false, 1, true},
    {{s_pGameSettings, s_pGameSettingsBackup}, oEDamage::Halved, 0,
     "Warning: the save \"{user}Korvel1\\Settings.ob\" is damaged and has no backup that reads; kept as "
     "\"{user}Korvel1\\Settings.ob.",
     false, oEPlace::User, true, nullptr, false, 1, true},
    {{s_pPlayerProfile}, oEDamage::Flipped, 0,
     "Warning: the save \"{user}Korvel1\\PlayerProfile.ob\" is damaged; it was read from "
     "\"{user}Korvel1\\PlayerProfile.BACKUP.ob\", which is written back over it",
     true, oEPlace::User, true, s_pPlayerProfileBackup},
    {{s_pPlayerProfileBackup}, oEDamage::Halved, 0,
     "Warning: the save \"{user}Korvel1\\PlayerProfile.BACKUP.ob\" is damaged; it was read from "
     "\"{user}Korvel1\\PlayerProfile.ob\", which is written back over it",
     true, oEPlace::User, true, s_pPlayerProfile},
    {{s_pPlayerProfile, s_pPlayerProfileBackup}, oEDamage::Emptied, 0,
     "Warning: the save \"{user}Korvel1\\PlayerProfile.ob\" is damaged and has no backup that reads; kept as",
     true, oEPlace::User, true},
};

// --- Every other file of the sample root, by kind ---------------------------
// The files of one kind are read by one code path: each of the five damages
// is a row that damages them all in one start, and each is said in its own
// line (the row's line with the file it names put for each other). Files no
// run of the table opens (NoRunOpensAFileTheTableCallsUnread watches the
// runs' opened paths: the sample's entity templates, the other language's
// voice bank, editor files, the legacy graphics library's files, the world
// map and the intro, shader descriptions, the gallery, the video's
// material source, cheat saves, collision files, the cooked meshes no level
// draws, the sample arm's packed clip, the merge-mesh sample before its
// cook, and the sources of the difficulty menu's pictures) are damaged in
// one start of their own: nothing is said, and the level's frame stays
// right.
const std::vector<const char*> s_vpUnreadFiles = {
    "Levels/terrain_sample.level.ot", "@shaders/Terrain.px.ot", "@shaders/Grass_GS.px.ot", "@shaders/Particle.px.ot",
    "Entities/Chaser.ot", "Entities/Perceived.ot", "Entities/Pillar.ot", "Entities/Shown.ot", "Entities/Pickup.ot",
    "Entities/SpikeTrap.ot", "Entities/TopDownCamera.ot", "Entities/Player.ot", "Entities/Arrow.ot",
    "Entities/Spreader.ot", "Entities/Spawner.ot", "Entities/Tester.ot", "Entities/Plate.ot",
    "Entities/CratePiece.ot", "Entities/Flow.ot", "Entities/Grass.ot", "Entities/Guard.ot", "Entities/Crate.ot",
    "Entities/SightArea.ot", "Entities/SpawnedChild.ot", "Entities/Walker.ot", "Entities/Dice.ot",
    "Entities/Archer.ot", "Audio/Bank/Voice_FR.bank", "Editor/Icon/16-clear-X.png", "Editor/Icon/16-arrow-down.png",
    "Editor/Icon/16-arrow-right.png",
    "Editor/Icon/16-white.png", "Editor/Layouts/Sample.layout.ot", "Editor/Ui/SliderBg.png",
    "_Cooking/Editor/Icon/16-arrow-right.png.Texture.gen", "_Cooking/Editor/Icon/16-arrow-down.png.Texture.gen",
    "_Cooking/Editor/Icon/16-white.png.Texture.gen", "_Cooking/Editor/Icon/16-clear-X.png.Texture.gen",
    "_Cooking/Editor/Ui/SliderBg.png.Texture.gen", "LegacyGfx/Sample.player", "LegacyGfx/Sample.atomic",
    "LegacyGfx/Sample.clones", "LegacyGfx/Sample.anim", "LegacyGfx/Sample.world", "LegacyGfx/Sample.brush",
    "LegacyGfx/Sample.font", "LegacyGfx/Sample.path", "LegacyGfx/Sample.textures", "LegacyGfx/Sample.model",
    "LegacyGfx/Sample.particles", "LegacyGfx/SampleCompressed.anim", "fonts/Sample.met", "LVL007/00LLOC07.KWN",
    "LVL007/LVL07.KWN", "Levels/00_Intro/LVL00_SEC00.level.ot", "Levels/07_Map/LVL07_SEC00.level.ot",
    "LVL001/01LLOC01.KWN", "01GLOC.KWN", "Levels/Navigation.level.ot", "Levels/Physics.level.ot",
    "@shaders/DeferredGBuffer.px.ot", "@shaders/DirectCopy.px.ot", "@shaders/DoFInfo.px.ot", "@shaders/Lit.px.ot",
    "@shaders/16bBloomDownSample.px.ot", "@shaders/DoFCompo.px.ot", "@shaders/SsaoBlurFx.px.ot",
    "@shaders/u_DiffuseVxColor.px.ot", "@shaders/Directional_Gaussian_Blur.px.ot",
    "@shaders/Lights/Q1_PBR_DirectionnalLight.px.ot", "@shaders/Lights/Q1_PBR_AmbLight.px.ot",
    "@shaders/Lights/Q1_PBR_SpotLight.px.ot", "@shaders/Lights/Q1_PBR_OmniLight.px.ot", "@shaders/shadow.px.ot",
    "@shaders/DoFMask.px.ot", "@shaders/SsgiFx.px.ot", "@shaders/Q1_TransitionEffect.px.ot",
    "@shaders/PostProcess/Q1_SsaoBlurFx_RawN.px.ot", "@shaders/PostProcess/Q1_SsgiTemporalFilteringFx_RawN.px.ot",
    "@shaders/PostProcess/Q1_SsgiRayFx_RawN.px.ot", "@shaders/PostProcess/Q1_SsaoFx_RawN.px.ot",
    "@shaders/PostProcess/Q1_EdgeAware_Directional_Gaussian_Blur.px.ot",
    "@shaders/PostProcess/Q1_16bBloomBrightPass.px.ot", "@shaders/PostProcess/Q1_SsgiHistory.px.ot",
    "@shaders/IbCombinePass16.px.ot", "@shaders/LitTextured.px.ot", "@shaders/DDPRP/Lights/DDPRP_PBR_AmbLight.px.ot",
    "@shaders/DDPRP/Lights/DDPRP_PBR_OmniLight.px.ot", "@shaders/DDPRP/Lights/DDPRP_PBR_DirectionnalLight.px.ot",
    "@shaders/DDPRP/Lights/DDPRP_PBR_SpotLight.px.ot", "@shaders/DDPRP/PostProcess/DDPRP_DeferredCompositing.px.ot",
    "@shaders/DDPRP/PostProcess/DDPRP_SsgiTemporalFilteringFx_RawN.px.ot",
    "@shaders/DDPRP/PostProcess/DDPRP_SsgiHistory.px.ot", "@shaders/DDPRP/PostProcess/DDPRP_SsaoFx_RawN.px.ot",
    "@shaders/DDPRP/PostProcess/DDPRP_EdgeAware_Directional_Gaussian_Blur.px.ot",
    "@shaders/DDPRP/PostProcess/DDPRP_16bBloomBrightPass.px.ot",
    "@shaders/DDPRP/PostProcess/DDPRP_FinalCompositing.px.ot", "@shaders/Q1_FinalCompositing.px.ot",
    "@shaders/DeferredGBufferTextured.px.ot", "@shaders/LensFlare.px.ot", "@shaders/DoFOnePass.px.ot",
    "@shaders/Q1_DeferredCompositing.px.ot", "@shaders/u_EmissiveColor.px.ot", "Galery1/Gal01_00.PNG",
    "Galery1/Gal02_00.PNG", "_Cheat_Saves/Chapter_2", "_Cheat_Saves/Chapter_1",
    "Collision/arch.ot", "Collision/crate.ot", "SAMPLEPIC.PNG",
    "_Cooking/Meshes/Origin/items!vieux!tonneau.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/_remaster!item_ambiance_only_remaster!crabe!ia_crabe01.fbx.Geometry.gen",
    "_Cooking/Meshes/Samples/TwoBones.ogeo.Geometry.gen", "_Cooking/Meshes/Samples/Walker.ogeo.Geometry.gen",
    "_Cooking/Meshes/Remaster/personnages!amis!villageois banquet!torvik.fbx.Geometry.gen",
    "Animations/Samples/wave_packed.oanim", "_Cooking/Animations/Samples/wave_packed.oanim.Animation.gen",
    "Ui/Menus/DifficultyEasy.png", "Ui/Menus/DifficultyNormal.png",
    "Ui/Menus/DifficultyHard.png", "Ui/Menus/DifficultyExtreme.png", "Ui/Menus/DifficultyLocked.png",
    "Videos/VideoDecode.mat.ot", "@shaders/VideoDecode.px.ot",
    "ShaderBlocks/TintBlock.sb.ot",
    "ShaderBlocks/GraphTint.px.ot", "ShaderNodes/inverse.shnode", "@shaders/GraphProgram.gl.pxt",
    "ShaderBlocks/GraphTint.gl.px",
    // The merge-mesh sample before its cook: its level, its prefab and its
    // cubes (the runs read the cooked level, which shows the merged files).
    "Levels/Merge/Merge.level.ot", "Levels/Merge/MergePair.level.ot",
    "Meshes/Samples/MergeRed.ogeo", "Meshes/Samples/MergeBlue.ogeo",
    "_Cooking/Meshes/Samples/MergeRed.ogeo.Geometry.gen", "_Cooking/Meshes/Samples/MergeBlue.ogeo.Geometry.gen",
};
const std::vector<const char*> s_vpOtherMenus = {
    "Ui/Menus/Cheat_SaveSelectMenu.level.ot", "Ui/Menus/CollectionMenu.level.ot", "Ui/Menus/ComboMenu.level.ot",
    "Ui/Menus/Controls.level.ot", "Ui/Menus/CreditsBigTitleUiDesc.level.ot", "Ui/Menus/CreditsNameUiDesc.level.ot",
    "Ui/Menus/CreditsTitleUiDesc.level.ot", "Ui/Menus/CreditsUiDesc.level.ot",
    "Ui/Menus/DifficultySelectMenu.level.ot", "Ui/Menus/EngagementModalUiDesc.level.ot",
    "Ui/Menus/LevelSelectorMenu.level.ot", "Ui/Menus/MainMenu.level.ot",
    "Ui/Menus/OptionMenuGaugeElementUiDesc.level.ot", "Ui/Menus/OptionMenuKeyBindingElementUiDesc.level.ot",
    "Ui/Menus/OptionMenuStringElementUiDesc.level.ot", "Ui/Menus/OptionMenuToggleElementUiDesc.level.ot",
    "Ui/Menus/OptionMenuUiDesc.level.ot", "Ui/Menus/PauseMenu.level.ot", "Ui/Menus/SaveMenu.level.ot",
    "Ui/Menus/ShopMenuUiDesc.level.ot", "Ui/Menus/SystemMessageUiDesc.level.ot", "Ui/Menus/TutorialUiDesc.level.ot",
};
const std::vector<const char*> s_vpPlayUi = {
    "Ui/InGame/HUD.level.ot", "Ui/InGame/MessageBoxHudUiDesc.level.ot", "Ui/Menus/LoadingScreen.level.ot",
    "Ui/Menus/NowSavingUiDesc.level.ot",
};
// The game's text tables (the first is the row's) and their raw columns.
const std::vector<const char*> s_vpTexts = {
    "Texts/Common~GAM.csv", "Texts/KTexts~GAM.xls", "Texts/Credits~GAM.xls", "Texts/Challenges~GAM.xls",
};
const std::vector<const char*> s_vpTextColumns = {
    "Texts/Common~GAM.csv.RAW", "Texts/Challenges~GAM.xls.RAW", "Texts/KTexts~GAM.xls.RAW", "Texts/Credits~GAM.xls.RAW",
};
const std::vector<const char*> s_vpLevelParts = {
    "Levels/01_Zadaz/LVL01_Agents.level.ot", "Levels/01_Zadaz/LVL01_Checkpoint.level.ot",
    "Levels/01_Zadaz/LVL01_Cinematic.level.ot", "Levels/01_Zadaz/LVL01_SEC00.level.ot",
    "Levels/01_Zadaz/LVL01_Cameras.level.ot", "Levels/01_Zadaz/LVL01_Notes.level.ot",
    "Levels/01_Zadaz/LVL01_Script.level.ot", "Levels/Merge/Merge.cooked.level.ot",
};
// The merge-mesh sample's merged geometries in their cooked form, which the
// cooked merge level (a part of level 1's sector 1) shows behind the
// sector's white cube, where no probe of the level's frame looks.
const std::vector<const char*> s_vpMergedMeshes = {
    "_Cooking/MergedMesh/Levels/Merge!Merge!Mesh_0_0.ogeo.Geometry.gen",
    "_Cooking/MergedMesh/Levels/Merge!Merge!Mesh_1_0.ogeo.Geometry.gen",
};
// Level 1's terrain, far east of the walk, which no probed frame sees: its
// level (its height layers are numbers that inverted bytes leave numbers),
// its cooked materials and rock, their sources and the two shaders.
const char* const s_pLevel1Terrain = "Levels/01_Zadaz/LVL01_Terrain.level.ot";
// Level 1's chasers, east of the heroes' start, which no probed frame of
// these runs sees (their tiles' blocks are numbers that inverted bytes may
// leave numbers).
const char* const s_pLevel1Chase = "Levels/01_Zadaz/LVL01_Chase.level.ot";
const std::vector<const char*> s_vpTerrainAlso = {
    "_Cooking/Levels/TestHeightMap/terrain.mat.ot.Material.gen",
    "_Cooking/Levels/TestHeightMap/grass.mat.ot.Material.gen",
    "Levels/TestHeightMap/terrain.mat.ot", "Levels/TestHeightMap/grass.mat.ot", "@shaders/Terrain.gl.px",
    "@shaders/Terrain.gl.vx", "@shaders/Grass_GS.gl.px", "@shaders/Grass_GS.gl.vx", "@shaders/Grass_GS.gl.gs",
};
const std::vector<const char*> s_vpEffectLevels = {
    "Levels/01_Zadaz/LVL01_All.level.ot",
    "Levels/FxCommon.level.ot", "Levels/FxLvl01.level.ot", "Levels/01_Zadaz/LVL01_Sounds.level.ot",
};
const std::vector<const char*> s_vpCookedTextures = {
    "_Cooking/Textures/Ground/Ground.png.Texture.gen",
    "_Cooking/samples/Materials/default_particle.png.Texture.gen",
    "_Cooking/samples/Materials/smoke.png.Texture.gen",
    "_Cooking/@shaders/HDR_L_0.png.Texture.gen", "_Cooking/@shaders/Lights/Q1_Env_zadaz_Ir.tga.Texture.gen",
    "_Cooking/@shaders/Lights/Q1_Env_zadaz_Test.tga.Texture.gen", "_Cooking/@shaders/RGBTable16x1.png.Texture.gen",
    "_Cooking/Textures/Decals/Splash.png.Texture.gen", "_Cooking/Textures/Loading/Loading.png.Texture.gen",
    "_Cooking/Textures/Sky/Sky.png.Texture.gen", "_Cooking/Ui/Controls/ButtonControlsPcMouseKeyboard.png.Texture.gen",
    "_Cooking/Ui/Controls/ButtonControlsPs4.png.Texture.gen",
    "_Cooking/Ui/Controls/ButtonControlsSwitch.png.Texture.gen",
    "_Cooking/Ui/Controls/ButtonControlsXOne.png.Texture.gen", "_Cooking/Ui/InGame/HudWhite.png.Texture.gen",
    "_Cooking/Ui/Menus/MenuPanel.png.Texture.gen", "_Cooking/Ui/SystemFont_0.png.Texture.gen",
    "_Cooking/Ui/UI.png.Texture.gen",
};
const std::vector<const char*> s_vpCookedMeshes = {
    "_Cooking/Meshes/Remaster/items!caisse!crate.fbx.Geometry.gen",
    "_Cooking/Meshes/Origin/decors!ciel!sky.fbx.Geometry.gen",
    "_Cooking/Meshes/Origin/decors!sol!ground.fbx.Geometry.gen",
    "_Cooking/Meshes/Origin/items!caisse!crate.fbx.Geometry.gen",
    "_Cooking/Meshes/Origin/personnages!trio!grumbo!grumbo.fbx.Geometry.gen",
    "_Cooking/Meshes/Origin/personnages!trio!torvik!torvik.fbx.Geometry.gen",
    "_Cooking/Meshes/Origin/personnages!trio!wuffel!wuffel.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/decors!ciel!sky.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/decors!sol!ground.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/personnages!trio!grumbo!grumbo.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/personnages!trio!torvik!torvik.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/personnages!trio!wuffel!wuffel.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/fx!ombres!spot.fbx.Geometry.gen",
    "_Cooking/Meshes/Samples/Cube.ogeo.Geometry.gen", "_Cooking/Meshes/Samples/Floor.ogeo.Geometry.gen",
    "_Cooking/Meshes/Samples/arm.ogeo.Geometry.gen",
    "_Cooking/Animations/Samples/wave.oanim.Animation.gen",
    // Level 1's chase and the story's taunting enemy.
    "_Cooking/Meshes/Samples/ChaseCrate.ogeo.Geometry.gen", "_Cooking/Meshes/Samples/ChaseGround.ogeo.Geometry.gen",
    "_Cooking/Meshes/Samples/Chaser.ogeo.Geometry.gen",
    "_Cooking/Meshes/Remaster/personnages!ennemis!taunter!taunter.fbx.Geometry.gen",
    "_Cooking/Animations/Samples/taunt.oanim.Animation.gen",
    // The guarded post's soldiers.
    "_Cooking/Meshes/Origin/personnages!ennemis!soldat!soldat.fbx.Geometry.gen",
    "_Cooking/Meshes/Remaster/personnages!ennemis!soldat!soldat.fbx.Geometry.gen",
};
const std::vector<const char*> s_vpDifficultyPictures = {
    "_Cooking/Ui/Menus/DifficultyEasy.png.Texture.gen", "_Cooking/Ui/Menus/DifficultyNormal.png.Texture.gen",
    "_Cooking/Ui/Menus/DifficultyHard.png.Texture.gen", "_Cooking/Ui/Menus/DifficultyExtreme.png.Texture.gen",
    "_Cooking/Ui/Menus/DifficultyLocked.png.Texture.gen",
};
// The level's cooked materials, whose sources this program cooks again:
// the cooked file is a cache of its source.
const std::vector<const char*> s_vpCookedMaterials = {
    "_Cooking/Meshes/Samples/Title.mat.ot.Material.gen",
    "_Cooking/samples/Materials/default_particle.mat.ot.Material.gen",
    "_Cooking/samples/Materials/smoke.mat.ot.Material.gen",
};
const std::vector<const char*> s_vpLevelShaders = {
    "@shaders/PostProcess/Q1_SsaoBlurFx_RawN.gl.px",
    "@shaders/16bBloomDownSample.gl.px", "@shaders/DeferredGBuffer.gl.px", "@shaders/DeferredGBuffer.gl.vx",
    "@shaders/DeferredGBufferTextured.gl.px", "@shaders/DeferredGBufferTextured.gl.vx",
    "@shaders/Directional_Gaussian_Blur.gl.px", "@shaders/IbCombinePass16.gl.px",
    "@shaders/Lights/Q1_PBR_AmbLight.gl.px", "@shaders/Lights/Q1_PBR_DirectionnalLight.gl.px",
    "@shaders/Lights/Q1_PBR_OmniLight.gl.px", "@shaders/Lights/Q1_PBR_SpotLight.gl.px", "@shaders/Lit.gl.px",
    "@shaders/Lit.gl.vx", "@shaders/LitTextured.gl.px", "@shaders/LitTextured.gl.vx",
    "@shaders/PostProcess/Q1_16bBloomBrightPass.gl.px",
    "@shaders/PostProcess/Q1_EdgeAware_Directional_Gaussian_Blur.gl.px", "@shaders/PostProcess/Q1_SsaoFx_RawN.gl.px",
    "@shaders/PostProcess/Q1_SsgiHistory.gl.px", "@shaders/PostProcess/Q1_SsgiRayFx_RawN.gl.px",
    "@shaders/PostProcess/Q1_SsgiTemporalFilteringFx_RawN.gl.px", "@shaders/Q1_FinalCompositing.gl.px",
    "@shaders/Q1_TransitionEffect.gl.px", "@shaders/shadow.gl.px", "@shaders/u_DiffuseVxColor.gl.px",
    "@shaders/Particle.gl.vx", "@shaders/Particle.gl.px",
};
const std::vector<const char*> s_vpSceneShaders = {
    "@shaders/DDPRP/Lights/DDPRP_PBR_OmniLight.gl.px",
    "@shaders/DDPRP/Lights/DDPRP_PBR_AmbLight.gl.px", "@shaders/DDPRP/Lights/DDPRP_PBR_DirectionnalLight.gl.px",
    "@shaders/DDPRP/Lights/DDPRP_PBR_SpotLight.gl.px", "@shaders/DDPRP/PostProcess/DDPRP_16bBloomBrightPass.gl.px",
    "@shaders/DDPRP/PostProcess/DDPRP_DeferredCompositing.gl.px",
    "@shaders/DDPRP/PostProcess/DDPRP_EdgeAware_Directional_Gaussian_Blur.gl.px",
    "@shaders/DDPRP/PostProcess/DDPRP_FinalCompositing.gl.px", "@shaders/DDPRP/PostProcess/DDPRP_SsaoFx_RawN.gl.px",
    "@shaders/DDPRP/PostProcess/DDPRP_SsgiHistory.gl.px",
    "@shaders/DDPRP/PostProcess/DDPRP_SsgiTemporalFilteringFx_RawN.gl.px", "@shaders/DirectCopy.gl.px",
    "@shaders/DoFCompo.gl.px", "@shaders/DoFInfo.gl.px", "@shaders/DoFMask.gl.px", "@shaders/DoFOnePass.gl.px",
    "@shaders/LensFlare.gl.px", "@shaders/SsaoBlurFx.gl.px", "@shaders/SsgiFx.gl.px",
};
const std::vector<const char*> s_vpSources = {
    "Ui/Controls/ButtonControlsPcMouseKeyboard.png", "Ui/Controls/ButtonControlsPs4.png", "Ui/Controls/ButtonControlsSwitch.png",
    "Ui/Controls/ButtonControlsXOne.png", "Ui/InGame/HudWhite.png", "Ui/Menus/MenuPanel.png", "Ui/SystemFont_0.png", "Ui/UI.png",
    "Meshes/Origin/personnages/trio/torvik/torvik.fbx", "Meshes/Origin/personnages/trio/grumbo/grumbo.fbx",
    "Meshes/Origin/personnages/trio/wuffel/wuffel.fbx", "Meshes/Origin/items/caisse/crate.fbx",
    "Meshes/Origin/items/vieux/tonneau.fbx", "Meshes/Origin/decors/sol/ground.fbx",
    "Meshes/Origin/decors/ciel/sky.fbx", "Meshes/Samples/Floor.ogeo", "Meshes/Samples/Walker.ogeo",
    "Meshes/Samples/Cube.ogeo", "Meshes/Samples/TwoBones.ogeo", "Meshes/Samples/Title.mat.ot", "Meshes/Samples/Rock.ogeo",
    "Meshes/Samples/arm.ogeo", "Animations/Samples/wave.oanim",
    "samples/Materials/default_particle.png", "samples/Materials/default_particle.mat.ot",
    "samples/Materials/smoke.png", "samples/Materials/smoke.mat.ot",
    "Meshes/Remaster/personnages/amis/villageois banquet/torvik.fbx",
    "Meshes/Remaster/personnages/trio/torvik/torvik.fbx", "Meshes/Remaster/personnages/trio/grumbo/grumbo.fbx",
    "Meshes/Remaster/personnages/trio/wuffel/wuffel.fbx",
    "Meshes/Remaster/_remaster/item_ambiance_only_remaster/crabe/ia_crabe01.fbx",
    "Meshes/Remaster/items/caisse/crate.fbx", "Meshes/Remaster/decors/sol/ground.fbx",
    "Meshes/Remaster/decors/ciel/sky.fbx", "Meshes/Remaster/fx/ombres/spot.fbx", "Textures/Loading/Loading.png", "Textures/Sky/Sky.png",
    "Textures/Decals/Splash.png", "Textures/Ground/Ground.png", "@shaders/HDR_L_0.png", "@shaders/RGBTable16x1.png",
    "@shaders/Lights/Q1_Env_zadaz_Ir.tga", "@shaders/Lights/Q1_Env_zadaz_Test.tga",
    "MergedMesh/Levels/Merge/Merge/Mesh_0_0.ogeo", "MergedMesh/Levels/Merge/Merge/Mesh_1_0.ogeo",
    "Meshes/Samples/ChaseGround.ogeo", "Meshes/Samples/Chaser.ogeo", "Meshes/Samples/ChaseCrate.ogeo",
    "Meshes/Remaster/personnages/ennemis/taunter/taunter.fbx", "Animations/Samples/taunt.oanim",
    "Meshes/Origin/personnages/ennemis/soldat/soldat.fbx", "Meshes/Remaster/personnages/ennemis/soldat/soldat.fbx",
};

// One damage of a kind: the exit code, the text said (for the first named
// file; "" for none) and whether the frame's probes hold.
struct oSKindDamage
{
    int m_iExitCode;
    const char* m_pSaid;
    bool m_bFrameRight;
    // The copy (of the same place) the damaged file must equal after the
    // run, or null.
    const char* m_pMatches = nullptr;
};
// A kind: its named files, its further files, the run and the five damages
// (emptied, halved, flipped, folder, deleted).
struct oSDamageKind
{
    std::vector<const char*> m_vpFiles;
    std::vector<const char*> m_vpAlso;
    oSDamageCase::oERun m_eRun;
    bool m_bSampleScene;
    std::array<oSKindDamage, 5> m_aDamages;
    oEPlace m_ePlace = oEPlace::Root;
    bool m_bRunFirst = false;
    bool m_bKeepSettings = false;
    bool m_bAudio = false;
};

constexpr oEDamage s_aeFiveDamages[5] = {oEDamage::Emptied, oEDamage::Halved, oEDamage::Flipped, oEDamage::Folder,
                                         oEDamage::Deleted};

std::vector<oSDamageKind> oDamageKinds()
{
    using oERun = oSDamageCase::oERun;
    const char* const pLevelDamaged = "Level {root}Levels\\01_Zadaz\\LVL01_Agents.level.ot is damaged; it is not loaded";
    const char* const pHudDamaged = "Level {root}Ui\\InGame\\HUD.level.ot is damaged; it is not loaded";
    const char* const pEngagement = "Level {root}Ui\\Menus\\EngagementUiDesc.level.ot is damaged; it is not loaded";
    const char* const pSampleLevel = "Level {root}Levels\\Sample.level.ot is damaged; it is not loaded";
    const char* const pFont = "SystemFont.fnt.Font.gen\" cannot be read";
    const char* const pTexture = "HDR_L_0.png.Texture.gen\" cannot be read";
    const char* const pTextureFlipped =
        "HDR_L_0.png.Texture.gen\" is damaged (its checksum does not match) and cannot be cooked again here";
    const char* const pMesh = "items!caisse!crate.fbx.Geometry.gen\" cannot be read";
    const char* const pMeshFlipped =
        "items!caisse!crate.fbx.Geometry.gen\" is damaged (its checksum does not match) and cannot be cooked again here";
    const char* const pLevelTexts = "Legacy game: text file LVL000\\00LLOC00.KWN is damaged; its texts are not shown";
    const char* const pLevelTextsGone = "Legacy game: text file LVL000\\00LLOC00.KWN cannot be opened; its texts are not shown";
    const char* const pTable = "the text table \"{root}Texts\\Common~GAM.csv\" cannot be read; its texts are not shown";
    const char* const pTableGone =
        "the text table \"Texts\\Common~GAM.csv\" is not in the resource root; its texts are not shown";
    const char* const pLensSource = "Warning: the source \"{root}samples\\Lens1.mat.ot\" cannot be read; the cooked file "
                                    "\"{root}_Cooking\\samples\\Lens1.mat.ot.Material.gen\" is used";
    const char* const pTitleSource = "Warning: the source \"{root}Meshes\\Samples\\Title.mat.ot\" cannot be read; the "
                                     "cooked file \"{root}_Cooking\\Meshes\\Samples\\Title.mat.ot.Material.gen\" is used";
    const char* const pHdrGone = "Warning: the source of the cooked file \"{root}_Cooking\\@shaders\\HDR_L_0.png.Texture.gen\" "
                                 "is gone (\"{root}@shaders\\HDR_L_0.png\")";
    const char* const pFontGone = "Warning: the source of the cooked file \"{root}_Cooking\\Ui\\SystemFont.fnt.Font.gen\" is "
                                  "gone (\"{root}Ui\\SystemFont.fnt\")";
    const char* const pLensGone = "Warning: the source of the cooked file \"{root}_Cooking\\samples\\Lens1.mat.ot.Material.gen\" "
                                  "is gone (\"{root}samples\\Lens1.mat.ot\")";
    const char* const pLensCooked = "Lens1.png.Texture.gen\" cannot be read";
    const char* const pLegacyTexts = "Legacy game: text file LVL001\\00LLOC01.KWN is damaged; its texts are not shown";
    const char* const pLegacyTextsGone =
        "Legacy game: text file LVL001\\00LLOC01.KWN cannot be opened; its texts are not shown";
    const char* const pFrontEnd = "Legacy game: level file LVL000\\LVL00.KWN is damaged; no level is loaded";
    const char* const pFrontEndGone = "Legacy game: level 0 cannot be loaded (LVL000\\LVL00.KWN is missing)";
    const char* const pRootLevel = "Level {root}Levels\\Game\\Game_Root.level.ot is damaged; it is not loaded";
    const char* const pTitleCut =
        "Warning: the cooked file \"{root}_Cooking\\Meshes\\Samples\\Title.mat.ot.Material.gen\" has no checksum (an "
        "earlier format); it is cooked again from";
    const char* const pVideoMaterialOld =
        "Warning: the cooked file \"{root}_Cooking\\Videos\\VideoDecode.mat.ot.Material.gen\" has no checksum (an "
        "earlier format); it is cooked again from";
    const char* const pArm =
        "Sample animatic arm: {root}Meshes\\Samples\\ArmAnimatics.ot is damaged; the arm is not shown";
    const char* const pBank = "Audio: the sound bank {root}Audio\\Bank\\Sample.bank is damaged";
    const char* const pBankSetGone =
        "Audio\\Bank\\Korvel1.bankset is not in the resource root; none of its sounds is played";
    const char* const pIntroCut =
        "Video {root}Videos\\Intro_934x694_30FPS_Q5.ogv is damaged; the rest of the video is skipped";
    const char* const pHumDamaged = "Audio: the sound bank {root}Audio\\Bank\\Sample.bank is damaged (sound "
                                    "Tones/hum.ogg: The file is damaged or is not a supported sound or bank file.)";
    const char* const pHumGone = "Audio: the sound bank {root}Audio\\Bank\\Sample.bank is damaged (sound "
                                 "Tones/hum.ogg: File not found.)";
    // The player's files, each damaged alone after a first run wrote them.
    const char* const pProfiles = "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.ob\" is damaged; the "
                                  "profiles were read from \"{user}Korvel\\UserProfiles.BACKUP.ob\", which is written "
                                  "back over it";
    const char* const pProfilesBackup = "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.BACKUP.ob\" is "
                                        "damaged; the profiles were read from \"{user}Korvel\\UserProfiles.ob\", which "
                                        "is written back over it";
    const char* const pPlayer = "Warning: the save \"{user}Korvel1\\PlayerProfile.ob\" is damaged; it was read from "
                                "\"{user}Korvel1\\PlayerProfile.BACKUP.ob\", which is written back over it";
    const char* const pPlayerBackup = "Warning: the save \"{user}Korvel1\\PlayerProfile.BACKUP.ob\" is damaged; it was "
                                      "read from \"{user}Korvel1\\PlayerProfile.ob\", which is written back over it";
    const char* const pSlotBackup = "Warning: the save \"{user}Korvel1\\GameSlot_0.BACKUP.ob\" is damaged; it was read "
                                    "from \"{user}Korvel1\\GameSlot_0.ob\", which is written back over it";
    const char* const pSettingsBackup = "Warning: the save \"{user}Korvel1\\Settings.BACKUP.ob\" is damaged; it was "
                                        "read from \"{user}Korvel1\\Settings.ob\", which is written back over it";
    const char* const pSlot = "Warning: the save \"{user}Korvel1\\GameSlot_0.ob\" is damaged; it was read from "
                              "\"{user}Korvel1\\GameSlot_0.BACKUP.ob\", which is written back over it";
    return {
        {{}, s_vpUnreadFiles, oERun::Level, false, {{{0, "", true}, {0, "", true}, {0, "", true}, {0, "", true}, {0, "", true}}}},
        // The HID pad models are read at start from every "PadHid*.ini" of
        // the input folder, whatever the driver settings; a model that does
        // not read is said, and the level plays on. A deleted model leaves
        // nothing to name: the models are whatever the folder holds.
        {{"Input/PadHidGeneric.ini"}, {}, oERun::Level, false,
         {{{1, "Warning: the pad model \"{root}Input\\PadHidGeneric.ini\" cannot be read", true},
           {1, "Warning: the pad model \"{root}Input\\PadHidGeneric.ini\" is damaged (line 35: a line that is neither",
            true},
           {1, "Warning: the pad model \"{root}Input\\PadHidGeneric.ini\" is damaged (line 35: a line that is not text",
            true},
           {1, "Warning: the pad model \"{root}Input\\PadHidGeneric.ini\" is a folder, not a pad model", true},
           {0, "", true}}}},
        // The UI levels of the play state: the level plays on without them.
        {s_vpPlayUi, {}, oERun::Level, false,
         {{{1, pHudDamaged, true},
           {1, pHudDamaged, true},
           {1, pHudDamaged, true},
           {1, "Level {root}Ui\\InGame\\HUD.level.ot is a folder; it is not loaded", true},
           {1, "Level {root}Ui\\InGame\\HUD.level.ot does not exist; it is not loaded", true}}}},
        // The menus: the engagement screen is the one a start reads first;
        // the others are read when their menu opens.
        {{"Ui/Menus/EngagementUiDesc.level.ot"}, s_vpOtherMenus, oERun::Start, false,
         {{{1, pEngagement, false},
           {1, pEngagement, false},
           {1, pEngagement, false},
           {1, "Level {root}Ui\\Menus\\EngagementUiDesc.level.ot is a folder; it is not loaded", false},
           {1, "Level {root}Ui\\Menus\\EngagementUiDesc.level.ot does not exist; it is not loaded", false}}}},
        // The other levels of level 1. The level that holds the sectors is
        // named by "LVL01_SEC00" alone: once that one failed the run cannot
        // know of it, so it is damaged in a row of its own.
        {s_vpLevelParts, {s_pLevel1Terrain, s_pLevel1Chase}, oERun::Level, false,
         {{{1, pLevelDamaged, false},
           {1, pLevelDamaged, false},
           {1, pLevelDamaged, false},
           {1, "Level {root}Levels\\01_Zadaz\\LVL01_Agents.level.ot is a folder; it is not loaded", false},
           {1, "Level {root}Levels\\01_Zadaz\\LVL01_Agents.level.ot does not exist; it is not loaded", false}}}},
        // The merged meshes of the merge-mesh sample: each is said, and the
        // level plays on without them (no probe of the level's frame looks
        // at them).
        {s_vpMergedMeshes, {}, oERun::Level, false,
         {{{1, "Merge!Merge!Mesh_0_0.ogeo.Geometry.gen\" cannot be read", true},
           {1, "Merge!Merge!Mesh_0_0.ogeo.Geometry.gen\" cannot be read", true},
           {1, "Merge!Merge!Mesh_0_0.ogeo.Geometry.gen\" is damaged (its checksum does not match) and cannot be "
               "cooked again here",
            true},
           {1, "Merge!Merge!Mesh_0_0.ogeo.Geometry.gen\" is a folder; the resource is not loaded", true},
           {1, "Merge!Merge!Mesh_0_0.ogeo.Geometry.gen\" does not exist; the resource is not loaded", true}}}},
        // The terrain's cooked rock, with its cooked materials, their sources
        // and its shaders: the rock is said, and the level plays on (no
        // probed frame sees the terrain). (Materials that are gone, cooked
        // file and source both, are not said.)
        {{"_Cooking/Meshes/Samples/Rock.ogeo.Geometry.gen"}, s_vpTerrainAlso, oERun::Level, false,
         {{{1, "Rock.ogeo.Geometry.gen", true},
           {1, "Rock.ogeo.Geometry.gen", true},
           {1, "Rock.ogeo.Geometry.gen", true},
           {1, "Rock.ogeo.Geometry.gen\" is a folder; the resource is not loaded", true},
           {1, "Rock.ogeo.Geometry.gen\" does not exist; the resource is not loaded", true}}}},
        // A level's scripts: an object whose script cannot be read, is empty,
        // is not UTF-8 text or does not compile plays on without it, said.
        {{"Scripts/Sample/FrameCounter.gm"}, {"Scripts/Sample/Greeter.gm", "Scripts/Sample/Story.gm"}, oERun::Level, false,
         {{{1, "Warning: the script \"Sample\\FrameCounter.gm\" is empty; it does not run", true},
           {1, "Warning: the script \"Sample\\FrameCounter.gm\" does not compile; it does not run", true},
           {1,
            "Warning: the script \"Sample\\FrameCounter.gm\" is damaged (line 7: a line that is not UTF-8 text); it does "
            "not run",
            true},
           {1, "Warning: the script \"Sample\\FrameCounter.gm\" cannot be read; it does not run", true},
           {1, "Warning: the script \"Sample\\FrameCounter.gm\" cannot be read; it does not run", true}}}},
        // The level that holds the sectors (its lights and sky), the effect
        // levels and the level's sounds, with the parts whole: each is said,
        // the level plays on without it.
        {s_vpEffectLevels, {}, oERun::Level, false,
         {{{1, "Level {root}Levels\\01_Zadaz\\LVL01_All.level.ot is damaged; it is not loaded", false},
           {1, "Level {root}Levels\\01_Zadaz\\LVL01_All.level.ot is damaged; it is not loaded", false},
           {1, "Level {root}Levels\\01_Zadaz\\LVL01_All.level.ot is damaged; it is not loaded", false},
           {1, "Level {root}Levels\\01_Zadaz\\LVL01_All.level.ot is a folder; it is not loaded", false},
           {1, "Level {root}Levels\\01_Zadaz\\LVL01_All.level.ot does not exist; it is not loaded", false}}}},
        {{"LVL000/00LLOC00.KWN"}, {}, oERun::Level, false,
         {{{1, pLevelTexts, true}, {1, pLevelTexts, true}, {1, pLevelTexts, true}, {1, pLevelTextsGone, true},
           {1, pLevelTextsGone, true}}}},
        {s_vpCookedTextures, {}, oERun::Level, false,
         {{{1, pTexture, false},
           {1, pTexture, false},
           {1, pTextureFlipped, false},
           {1, "HDR_L_0.png.Texture.gen\" is a folder; the resource is not loaded", false},
           {1, "HDR_L_0.png.Texture.gen\" does not exist; the resource is not loaded", false}}}},
        {s_vpCookedMeshes, {}, oERun::Level, false,
         {{{1, pMesh, false},
           {1, pMesh, false},
           {1, pMeshFlipped, false},
           {1, "items!caisse!crate.fbx.Geometry.gen\" is a folder; the resource is not loaded", false},
           {1, "items!caisse!crate.fbx.Geometry.gen\" does not exist; the resource is not loaded", false}}}},
        // The difficulty menu's cooked pictures, read when the menu opens.
        {s_vpDifficultyPictures, {}, oERun::Difficulty, false,
         {{{1, "Warning: the cooked file \"{root}_Cooking\\Ui\\Menus\\DifficultyEasy.png.Texture.gen\" cannot be read",
            false},
           {1, "Warning: the cooked file \"{root}_Cooking\\Ui\\Menus\\DifficultyEasy.png.Texture.gen\" cannot be read",
            false},
           {1,
            "Warning: the cooked file \"{root}_Cooking\\Ui\\Menus\\DifficultyEasy.png.Texture.gen\" is damaged (its "
            "checksum does not match) and cannot be cooked again here; the resource is not loaded",
            false},
           {1,
            "Warning: the cooked file \"{root}_Cooking\\Ui\\Menus\\DifficultyEasy.png.Texture.gen\" is a folder; the "
            "resource is not loaded",
            false},
           {1,
            "Warning: the cooked file \"{root}_Cooking\\Ui\\Menus\\DifficultyEasy.png.Texture.gen\" does not exist; "
            "the resource is not loaded",
            false}}}},
        // The cooked materials: cut, one is taken for an earlier format and
        // cooked again from its source (a cache made again, said, exit 0);
        // damaged or a folder, it is made from its source, said as a fault.
        {s_vpCookedMaterials, {}, oERun::Level, false,
         {{{0, pTitleCut, false},
           {0, pTitleCut, false},
           {1,
            "Warning: the cooked file \"{root}_Cooking\\Meshes\\Samples\\Title.mat.ot.Material.gen\" is damaged (its "
            "checksum does not match); it is cooked again from",
            false},
           {1,
            "Warning: the cooked file \"{root}_Cooking\\Meshes\\Samples\\Title.mat.ot.Material.gen\" is a folder; the "
            "resource is made from",
            false},
           {1, "Title.mat.ot.Material.gen\" does not exist; the resource is not loaded", false}}}},
        {{"_Cooking/Ui/SystemFont.fnt.Font.gen"}, {}, oERun::Level, false,
         {{{1, pFont, true},
           {1, pFont, true},
           {1, pFont, true},
           {1, "SystemFont.fnt.Font.gen\" is a folder; the resource is not loaded", true},
           {1, "SystemFont.fnt.Font.gen\" does not exist; the resource is not loaded", true}}}},
        // The font's source: the cooked font is whole and newer, and read
        // alone. A source that is gone (or a folder) leaves the cooked font in
        // use, and is said.
        {{"Ui/SystemFont.fnt"}, {}, oERun::Level, false,
         {{{0, "", true},
           {0, "", true},
           {0, "", true},
           {1, pFontGone, true},
           {1, pFontGone, true}}}},
        // The level's shaders: the vertex shader every program takes is
        // read first; a program that fails reads no more of its sources.
        {{"@shaders/_default_vx.gl.vx"}, s_vpLevelShaders, oERun::Level, false,
         {{{1, "@shaders/_default_vx.gl.vx is empty", false},
           {1, "GLSL compile failed", false},
           {1, "@shaders/_default_vx.gl.vx is damaged (a line that is not UTF-8 text)", false},
           {1, "@shaders/_default_vx.gl.vx is a folder", false},
           {1, "@shaders/_default_vx.gl.vx does not exist", false}}}},
        {{"@shaders/u_EmissiveColor.gl.px"}, s_vpSceneShaders, oERun::Level, true,
         {{{1, "@shaders/u_EmissiveColor.gl.px is empty", false},
           {1, "@shaders/u_EmissiveColor.gl.px is empty", false},
           {1, "@shaders/u_EmissiveColor.gl.px is damaged (a line that is not UTF-8 text)", false},
           {1, "@shaders/u_EmissiveColor.gl.px is a folder", false},
           {1, "@shaders/u_EmissiveColor.gl.px does not exist", false}}}},
        {{"Levels/Sample.level.ot"}, {"Levels/SampleSub.level.ot"}, oERun::Level, true,
         {{{1, pSampleLevel, false},
           {1, pSampleLevel, false},
           {1, pSampleLevel, false},
           {1, "Level {root}Levels\\Sample.level.ot is a folder; it is not loaded", false},
           {1, "Level {root}Levels\\Sample.level.ot does not exist; it is not loaded", false}}}},
        // The game's text tables: one that does not read holds
        // placeholders; one the root does not hold (a folder in its place,
        // or gone) is said by its name.
        {s_vpTexts, s_vpTextColumns, oERun::Level, false,
         {{{1, pTable, true}, {1, pTable, true}, {1, pTable, true}, {1, pTableGone, true}, {1, pTableGone, true}}}},
        // The level's legacy texts. The legacy files carry no checksum, and
        // the 16 inverted bytes in the middle fall in values the format takes
        // whatever they hold: in the level's file, pixels of its localised
        // shadow image; in the global file, the font's table of characters
        // without a glyph (-1), which read inverted as glyph 0, a valid
        // entry. Nothing in either file can tell: the run goes on, unsaid.
        {{s_pLevelTexts, s_pGlobalTexts}, {}, oERun::Level, false,
         {{{1, pLegacyTexts, true},
           {1, pLegacyTexts, true},
           {0, "", true},
           {1, pLegacyTextsGone, true},
           {1, pLegacyTextsGone, true}}}},
        {{s_pFrontEndLevel}, {}, oERun::Level, false,
         {{{1, pFrontEnd, true}, {1, pFrontEnd, true}, {1, pFrontEnd, true}, {1, pFrontEndGone, true},
           {1, pFrontEndGone, true}}}},
        {{s_pRootLevel}, {}, oERun::Level, false,
         {{{1, pRootLevel, false},
           {1, pRootLevel, false},
           {1, pRootLevel, false},
           {1, "Level {root}Levels\\Game\\Game_Root.level.ot is a folder; it is not loaded", false},
           {1, "Level {root}Levels\\Game\\Game_Root.level.ot does not exist; it is not loaded", false}}}},
        // The sources of cooked files: a cooked file newer than its source
        // is read alone; a damaged source is newer, and one this program
        // can cook again (an object text file) is read, does not read, and
        // leaves the whole cooked file in use, said. A source that is gone
        // (or a folder) leaves its cooked file unlisted by the archives; the
        // cooked file is used all the same, and the gone source is said. The
        // level's legacy models are found by the remaster bridge among the
        // "Meshes" archive's entries, which are its FBX sources: without
        // them the models are not drawn, so the frame is not the level's.
        {{}, s_vpSources, oERun::Level, false,
         {{{1, pTitleSource, true}, {1, pTitleSource, true}, {1, pTitleSource, true}, {1, pHdrGone, false},
           {1, pHdrGone, false}}}},
        {{"samples/Lens1.mat.ot"}, {"samples/Lens1.png"}, oERun::Level, true,
         {{{1, pLensSource, true}, {1, pLensSource, true}, {1, pLensSource, true}, {1, pLensGone, true},
           {1, pLensGone, true}}}},
        // The sample scene's cooked texture (and its material, cooked again
        // from its source when it can be).
        {{"_Cooking/samples/Lens1.png.Texture.gen"}, {"_Cooking/samples/Lens1.mat.ot.Material.gen"}, oERun::Level, true,
         {{{1, pLensCooked, false},
           {1, pLensCooked, false},
           {1, "Lens1.png.Texture.gen\" is damaged (its checksum does not match) and cannot be cooked again here", false},
           {1, "Lens1.png.Texture.gen\" is a folder; the resource is not loaded", false},
           {1, "Lens1.png.Texture.gen\" does not exist; the resource is not loaded", false}}}},
        // The sample arm's animatics: said, the level plays on without the
        // arm (which stands clear of the probes).
        {{"Meshes/Samples/ArmAnimatics.ot"}, {}, oERun::Level, false,
         {{{1, pArm, true},
           {1, pArm, true},
           {1, pArm, true},
           {1, "Sample animatic arm: {root}Meshes\\Samples\\ArmAnimatics.ot is a folder; the arm is not shown", true},
           {1, "Sample animatic arm: {root}Meshes\\Samples\\ArmAnimatics.ot does not exist; the arm is not shown",
            true}}}},
        // The sound banks (read when the run plays its sound): each is said,
        // the level plays on without its sounds.
        {{"Audio/Bank/Sample.bank", "Audio/Bank/Voice_EN.bank"}, {}, oERun::Level, false,
         {{{1, pBank, true},
           {1, pBank, true},
           {1, pBank, true},
           {1, "Audio: the sound bank {root}Audio\\Bank\\Sample.bank is a folder; its sounds are not played", true},
           {1, "Audio: the sound bank \"Sample.bank\" of the bank set {root}Audio\\Bank\\Korvel1.bankset is not in "
               "the resource root; its sounds are not played",
            true}}},
         oEPlace::Root, false, false, true},
        // A bank's sounds: a bank stops at its first sound that does not
        // read (the hum comes before the music and the voices), said with
        // the sound.
        {{"Audio/Bank/Tones/hum.ogg"},
         {"Audio/Bank/Tones/music.ogg", "Audio/Bank/Tones/voice_en.wav", "Audio/Bank/Tones/voice_fr.wav",
          "Audio/Bank/Tones/ambience.ogg", "Audio/Bank/Tones/strike.wav", "Audio/Bank/Tones/pickup.wav"},
         oERun::Level, false,
         {{{1, pHumDamaged, true},
           {1, pHumDamaged, true},
           {1, pHumDamaged, true},
           {1, pHumGone, true},
           {1, pHumGone, true}}},
         oEPlace::Root, false, false, true},
        // A WAV file's samples carry no checksum and a cut one plays the
        // samples it holds: halved or inverted in the middle, the chirp
        // sounds otherwise, unsaid.
        {{"Audio/Bank/Tones/switch.wav"}, {}, oERun::Level, false,
         {{{1,
            "Audio: the sound bank {root}Audio\\Bank\\Sample.bank is damaged (sound Tones/switch.wav: The file is "
            "damaged",
            true},
           {0, "", true},
           {0, "", true},
           {1, "(sound Tones/switch.wav: File not found.)", true},
           {1, "(sound Tones/switch.wav: File not found.)", true}}},
         oEPlace::Root, false, false, true},
        // The game's bank set. Its inverted bytes are a line that is not
        // UTF-8 text, skipped and said. A set that is a folder or gone is
        // not in the archives: the run plays without sound, said.
        {{"Audio/Bank/Korvel1.bankset"}, {}, oERun::Level, false,
         {{{1, "Audio: the bank set {root}Audio\\Bank\\Korvel1.bankset is damaged; none of its sounds is played",
            true},
           {1, "Audio: the bank set {root}Audio\\Bank\\Korvel1.bankset names no bank; none of its sounds is played",
            true},
           {1, "Audio: the bank set {root}Audio\\Bank\\Korvel1.bankset is damaged (line ", true},
           {1, pBankSetGone, true},
           {1, pBankSetGone, true}}},
         oEPlace::Root, false, false, true},
        // The intro video, which every start plays after the splash videos
        // (the sample ships no other): one that does not open is said and
        // skipped; one cut short or with a page that fails its checksum is
        // said where the decoder finds it, and the rest is skipped. A video
        // the root does not hold is skipped unsaid, as the four splash
        // videos the sample does not ship are.
        {{"Videos/Intro_934x694_30FPS_Q5.ogv"}, {}, oERun::Start, false,
         {{{1, "Video {root}Videos\\Intro_934x694_30FPS_Q5.ogv is damaged; the video is skipped", false},
           {1, pIntroCut, false},
           {1, pIntroCut, false},
           {1, "Video {root}Videos\\Intro_934x694_30FPS_Q5.ogv is a folder; the video is skipped", false},
           {0, "", false}}}},
        // Its music (with sound, so that it streams): a folder is said and
        // skips the video; one whose stream does not open is said and the
        // video plays without it; one cut short or with a page that fails its
        // checksum is said where its stream breaks off, and the video plays
        // on without the rest; gone, it is skipped as a music the root does
        // not hold.
        {{"Videos/Intro.ogg"}, {}, oERun::Start, false,
         {{{1, "Audio: the music {root}Videos\\Intro.ogg is damaged; it is not played", false},
           {1, "Audio: the music {root}Videos\\Intro.ogg is damaged; the rest of it is not played", false},
           {1, "Audio: the music {root}Videos\\Intro.ogg is damaged; the rest of it is not played", false},
           {1, "The video's music {root}Videos\\Intro.ogg is a folder; the video is skipped", false},
           {0, "", false}}},
         oEPlace::Root, false, false, true},
        // The video's picture shader, compiled when its first picture is
        // drawn.
        {{"@shaders/VideoDecode.gl.px"}, {}, oERun::Start, false,
         {{{1, "@shaders/VideoDecode.gl.px is empty", false},
           {1, "GLSL compile failed", false},
           {1, "@shaders/VideoDecode.gl.px is damaged (a line that is not UTF-8 text)", false},
           {1, "@shaders/VideoDecode.gl.px is a folder", false},
           {1, "@shaders/VideoDecode.gl.px does not exist", false}}}},
        // The video's cooked material: a cut one is taken for an earlier
        // format and cooked again from its source, said; a damaged one is
        // cooked again, said, and ends the run with 1.
        {{"_Cooking/Videos/VideoDecode.mat.ot.Material.gen"}, {}, oERun::Start, false,
         {{{0, pVideoMaterialOld, false},
           {0, pVideoMaterialOld, false},
           {1,
            "Warning: the cooked file \"{root}_Cooking\\Videos\\VideoDecode.mat.ot.Material.gen\" is damaged (its "
            "checksum does not match); it is cooked again from",
            false},
           {1, "Warning: the cooked file \"{root}_Cooking\\Videos\\VideoDecode.mat.ot.Material.gen\" is a folder; the "
               "resource is made from",
            false},
           {1, "Warning: the cooked file \"{root}_Cooking\\Videos\\VideoDecode.mat.ot.Material.gen\" does not exist; "
               "the resource is not loaded",
            false}}}},
        // Files read for optional values (the sample's editor ini, whose
        // config-entry object reads one value; the audio module's ini): a
        // damaged one answers as a missing one does, and the defaults are
        // the sample's values.
        {{}, {"Sample.ini", "oFMod.ini"}, oERun::Level, false,
         {{{0, "", true}, {0, "", true}, {0, "", true}, {0, "", true}, {0, "", true}}},
         oEPlace::Root, false, false, true},
        // --- The player's files: said, never lost, exit code 0 ---------
        {{s_pProfiles}, {}, oERun::Level, false,
         {{{0, pProfiles, true, s_pProfilesBackup},
           {0, pProfiles, true, s_pProfilesBackup},
           {0, pProfiles, true, s_pProfilesBackup},
           {0, "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.ob\" is a folder; the profiles were read "
               "from \"{user}Korvel\\UserProfiles.BACKUP.ob\"",
            true},
           {0, "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.ob\" is missing; the profiles were read "
               "from \"{user}Korvel\\UserProfiles.BACKUP.ob\", which is written back over it",
            true, s_pProfilesBackup}}},
         oEPlace::User, true},
        // A missing backup is left alone: it is written with the next save.
        {{s_pProfilesBackup}, {}, oERun::Level, false,
         {{{0, pProfilesBackup, true, s_pProfiles},
           {0, pProfilesBackup, true, s_pProfiles},
           {0, pProfilesBackup, true, s_pProfiles},
           {0, "Warning: the user profiles copy \"{user}Korvel\\UserProfiles.BACKUP.ob\" is a folder; the profiles were "
               "read from \"{user}Korvel\\UserProfiles.ob\"",
            true},
           {0, "", true}}},
         oEPlace::User, true},
        {{s_pPlayerProfile}, {}, oERun::Level, false,
         {{{0, pPlayer, true, s_pPlayerProfileBackup},
           {0, pPlayer, true, s_pPlayerProfileBackup},
           {0, pPlayer, true, s_pPlayerProfileBackup},
           {0, "Warning: the save \"{user}Korvel1\\PlayerProfile.ob\" is a folder; it was read from "
               "\"{user}Korvel1\\PlayerProfile.BACKUP.ob\"",
            true},
           {0, "Warning: the save \"{user}Korvel1\\PlayerProfile.ob\" is missing; it was read from "
               "\"{user}Korvel1\\PlayerProfile.BACKUP.ob\", which is written back over it",
            true, s_pPlayerProfileBackup}}},
         oEPlace::User, true},
        {{s_pPlayerProfileBackup}, {}, oERun::Level, false,
         {{{0, pPlayerBackup, true, s_pPlayerProfile},
           {0, pPlayerBackup, true, s_pPlayerProfile},
           {0, pPlayerBackup, true, s_pPlayerProfile},
           {0, "Warning: the save \"{user}Korvel1\\PlayerProfile.BACKUP.ob\" is a folder; it was read from "
               "\"{user}Korvel1\\PlayerProfile.ob\"",
            true},
           {0, "", true}}},
         oEPlace::User, true},
        // Slot 0, written when level 1's checkpoint is reached; the main
        // menu reads it.
        {{"Korvel1/GameSlot_0.ob"}, {}, oERun::Slot, false,
         {{{0, pSlot, false, "Korvel1/GameSlot_0.BACKUP.ob"},
           {0, pSlot, false, "Korvel1/GameSlot_0.BACKUP.ob"},
           {0, pSlot, false, "Korvel1/GameSlot_0.BACKUP.ob"},
           {0, "Warning: the save \"{user}Korvel1\\GameSlot_0.ob\" is a folder; it was read from "
               "\"{user}Korvel1\\GameSlot_0.BACKUP.ob\"",
            false},
           {0, "Warning: the save \"{user}Korvel1\\GameSlot_0.ob\" is missing; it was read from "
               "\"{user}Korvel1\\GameSlot_0.BACKUP.ob\", which is written back over it",
            false, "Korvel1/GameSlot_0.BACKUP.ob"}}},
         oEPlace::User, true},
        {{"Korvel1/GameSlot_0.BACKUP.ob"}, {}, oERun::Slot, false,
         {{{0, pSlotBackup, false, "Korvel1/GameSlot_0.ob"},
           {0, pSlotBackup, false, "Korvel1/GameSlot_0.ob"},
           {0, pSlotBackup, false, "Korvel1/GameSlot_0.ob"},
           {0, "Warning: the save \"{user}Korvel1\\GameSlot_0.BACKUP.ob\" is a folder; it was read from "
               "\"{user}Korvel1\\GameSlot_0.ob\"",
            false},
           {0, "", false}}},
         oEPlace::User, true},
        // The settings' backup alone; the first run's settings stay (the
        // damaged run starts in their display mode, so its frame is not
        // probed).
        {{s_pGameSettingsBackup}, {}, oERun::Level, false,
         {{{0, pSettingsBackup, false, s_pGameSettings},
           {0, pSettingsBackup, false, s_pGameSettings},
           {0, pSettingsBackup, false, s_pGameSettings},
           {0, "Warning: the save \"{user}Korvel1\\Settings.BACKUP.ob\" is a folder; it was read from "
               "\"{user}Korvel1\\Settings.ob\"",
            false},
           {0, "", false}}},
         oEPlace::User, true, true},
    };
}

// Every row: the table above, then five of each kind.
std::vector<oSDamageCase> oAllDamageCases()
{
    std::vector<oSDamageCase> vCases(std::begin(s_aDamageCases), std::end(s_aDamageCases));
    for (const oSDamageKind& rKind : oDamageKinds())
        for (std::size_t i = 0; i < 5; ++i)
        {
            const oSKindDamage& rDamage = rKind.m_aDamages[i];
            oSDamageCase oCase{rKind.m_vpFiles, s_aeFiveDamages[i], rDamage.m_iExitCode, rDamage.m_pSaid,
                               rDamage.m_bFrameRight, rKind.m_ePlace, rKind.m_bRunFirst, rDamage.m_pMatches,
                               rKind.m_bSampleScene};
            oCase.m_bKeepSettings = rKind.m_bKeepSettings;
            oCase.m_bAudio = rKind.m_bAudio;
            oCase.m_vpAlso = rKind.m_vpAlso;
            oCase.m_eRun = rKind.m_eRun;
            if (rKind.m_bSampleScene)
                oCase.m_uFrame = 2;
            vCases.push_back(oCase);
        }
    return vCases;
}

std::string oDamageCaseName(const testing::TestParamInfo<oSDamageCase>& a_rInfo)
{
    const oSDamageCase& rCase = a_rInfo.param;
    const char* pFirst = !rCase.m_vpFiles.empty() ? rCase.m_vpFiles[0] : rCase.m_vpAlso[0];
    std::string sName = std::to_string(a_rInfo.index) + "_" + pFirst + "_" + oDamageName(rCase.m_eDamage);
    for (char& rChar : sName)
        if (!std::isalnum(static_cast<unsigned char>(rChar)))
            rChar = '_';
    return sName;
}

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

// The line a file of a row says: the row's line (a_pSaid) with the file
// of the row it names (by its path in the program's form, else by its
// name) put for a_pFile in the same form. A line that names no file of the
// row ("GLSL compile failed") stands for each as it is.
std::string oOwnLine(const std::string& a_sSaid, const std::vector<const char*>& a_rvpFiles, const char* a_pFile)
{
    const auto Forms = [](const char* a_pPath) {
        return std::array<std::string, 3>{oEnginePath(a_pPath), a_pPath, fs::path(a_pPath).filename().string()};
    };
    const std::array<std::string, 3> aOwn = Forms(a_pFile);
    for (std::size_t uForm = 0; uForm < aOwn.size(); ++uForm)
        for (const char* pNamed : a_rvpFiles)
        {
            const std::string sNamed = Forms(pNamed)[uForm];
            const std::size_t uAt = a_sSaid.find(sNamed);
            if (uAt != std::string::npos)
                return std::string(a_sSaid).replace(uAt, sNamed.size(), aOwn[uForm]);
        }
    return a_sSaid;
}

bool oSameTextNoCase(const std::string& a_sA, const std::string& a_sB)
{
    return a_sA.size() == a_sB.size() &&
           std::equal(a_sA.begin(), a_sA.end(), a_sB.begin(), [](char a_cA, char a_cB) {
               return std::tolower(static_cast<unsigned char>(a_cA)) == std::tolower(static_cast<unsigned char>(a_cB));
           });
}

std::string oFileBytes(const std::string& a_sPath)
{
    std::ifstream oFile(a_sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}
// The player's file at a_sPath (its backup beside it) after a run: its good
// bytes are still under its name or its backup's, or the damaged bytes are
// kept in a ".damaged" copy beside it.
bool oPlayerFileKept(const std::string& a_sPath, const std::string& a_sGood, const std::string& a_sDamaged)
{
    const fs::path oPath(a_sPath);
    // The other copy: the backup of a main file, the main file of a backup.
    std::string sBackup = a_sPath;
    const std::string sBackupEnd = ".BACKUP.ob";
    const std::size_t uEnd = sBackup.size() - std::min(sBackup.size(), sBackupEnd.size());
    if (sBackup.size() > sBackupEnd.size() && sBackup.compare(uEnd, sBackupEnd.size(), sBackupEnd) == 0)
        sBackup.replace(sBackup.size() - sBackupEnd.size(), sBackupEnd.size(), ".ob");
    else
        sBackup.replace(sBackup.size() - 3, 3, sBackupEnd);
    for (const std::string& rCopy : {a_sPath, sBackup})
        if (fs::is_regular_file(rCopy) && oFileBytes(rCopy) == a_sGood)
            return true;
    for (const fs::directory_entry& rEntry : fs::directory_iterator(oPath.parent_path()))
    {
        const std::string sName = rEntry.path().filename().string();
        if (sName.rfind(oPath.filename().string() + ".", 0) == 0 && rEntry.path().extension() == ".damaged" &&
            (a_sDamaged.empty() || oFileBytes(rEntry.path().string()) == a_sDamaged))
            return true;
    }
    return false;
}

class oProgramDamageTest : public oProgramRunTest, public testing::WithParamInterface<oSDamageCase>
{
};

// Whether a level row's frame is probed in the original look: when none of
// its files is one the remaster look draws with (its shaders, cooked files,
// sources, materials, engine levels, the sample's files) or the engine
// settings, which step that run's frames. A damaged save, profile, text
// table, UI level, input model, script or legacy file leaves the level
// drawing the same in either look, and a frame of the original look costs
// about a seventh of one of the remaster look's.
bool oProbedInTheOriginalLook(const oSDamageCase& a_rCase)
{
    if (!a_rCase.m_bFrameRight || a_rCase.m_bSampleScene || a_rCase.m_eRun != oSDamageCase::oERun::Level ||
        a_rCase.m_bKeepSettings)
        return false;
    for (const std::vector<const char*>* pvFiles : {&a_rCase.m_vpFiles, &a_rCase.m_vpAlso})
        for (const char* pFile : *pvFiles)
        {
            const std::string sFile(pFile);
            for (const char* pRemaster : {"@shaders/", "_Cooking/", "samples/", "Levels/", "Meshes/", "Textures/",
                                          "Materials/", s_pSettings})
                if (sFile.rfind(pRemaster, 0) == 0)
                    return false;
        }
    return true;
}

// Whether a row's frames are stepped (oStepRootFrames): a level row whose
// frame is probed, in a root whose engine settings are whole.
bool oStepsRootFrames(const oSDamageCase& a_rCase)
{
    if (!a_rCase.m_bFrameRight || a_rCase.m_bSampleScene || a_rCase.m_eRun != oSDamageCase::oERun::Level)
        return false;
    for (const std::vector<const char*>* pvFiles : {&a_rCase.m_vpFiles, &a_rCase.m_vpAlso})
        for (const char* pFile : *pvFiles)
            if (std::string(pFile) == s_pSettings)
                return false;
    return true;
}

// The frame a stepped row saves: 3 s of the clock. In either look the
// loading screen's fade has gone from frame 17 on (frame 16 still shows it
// over the level, alpha 232), and the legacy camera has settled behind the
// crate; the remaster look's frames cost about 0.2 CPU-s each in the
// sanitised build, so the 30 frames spare most of a run to the probe files'
// frame 60 (a count meant for frames paced at 60 a second or slower).
constexpr std::uint32_t s_uSteppedFrame = 30;

// Steps the copied root's frames by a tenth of a second each, on any
// machine ("SimulateLowFps" at "LowFPS" 10 of its engine settings): a frame
// quicker than that waits for the rest, and the engine and the legacy game
// count no frame as longer (both cap a frame at 0.1 s). The legacy camera,
// the loading screen's fade and the fog go by that clock, so frame n of a
// stepped run shows the level n/10 s in, however fast or slow the frames
// are drawn (unstepped, a sanitised remaster frame lasts the cap and an
// original one far less).
bool oStepRootFrames(const std::string& a_sSettingsPath)
{
    std::string sText = oFileBytes(a_sSettingsPath);
    for (const auto& [pKey, pValue] :
         {std::pair<const char*, const char*>{"\nSimulateLowFps=", "1"}, {"\nLowFPS=", "10"}})
    {
        const std::string sKey = pKey;
        const std::size_t uAt = sText.find(sKey);
        const std::size_t uEnd = uAt == std::string::npos ? uAt : sText.find('\n', uAt + sKey.size());
        if (uEnd == std::string::npos)
            return false;
        sText.replace(uAt + sKey.size(), uEnd - uAt - sKey.size(), pValue);
    }
    std::ofstream oOut(a_sSettingsPath, std::ios::binary | std::ios::trunc);
    oOut << sText;
    return static_cast<bool>(oOut);
}
} // namespace

// Each row of the table is its own test, so the rows run side by side.
TEST_P(oProgramDamageTest, EachDamagedFileIsSaidAndEndsTheRunAsItMust)
{
    const oSDamageCase& rCase = GetParam();
    std::vector<oSProbe> vSceneProbes, vLevelProbes;
    std::string sError;
    ASSERT_TRUE(oReadProbes(KORVEL_FRAME_PROBES, vSceneProbes, sError)) << sError;
    ASSERT_TRUE(oReadProbes((std::string(KORVEL_LEVEL_PROBES_DIR) + "oLevel1RemasterProbes.txt").c_str(), vLevelProbes,
                            sError))
        << sError;
    ASSERT_FALSE(vLevelProbes.empty());
    const bool bOriginal = oProbedInTheOriginalLook(rCase);
    if (bOriginal)
    {
        vLevelProbes.clear();
        ASSERT_TRUE(oReadProbes((std::string(KORVEL_LEVEL_PROBES_DIR) + "oLevel1OriginalProbes.txt").c_str(),
                                vLevelProbes, sError))
            << sError;
        ASSERT_FALSE(vLevelProbes.empty());
    }
    using oERun = oSDamageCase::oERun;
    const char* pProgram = rCase.m_bSampleScene ? KORVEL_SAMPLE_SCENE_PATH : KORVEL_PROGRAM_PATH;
    const std::vector<oSProbe>& rvProbes = rCase.m_bSampleScene ? vSceneProbes : vLevelProbes;
    // The probes' frame (their section of the probe file), and the frame
    // the run saves.
    const std::uint32_t uFrame = rCase.m_bSampleScene ? rCase.m_uFrame : vLevelProbes[0].m_uFrame;
    const bool bStepped = oStepsRootFrames(rCase);
    const std::uint32_t uSaveAt = bStepped ? s_uSteppedFrame : uFrame;
    std::vector<std::string> vArgs;
    if (!rCase.m_bSampleScene && rCase.m_eRun == oERun::Level)
        vArgs.push_back("-Level=1");
    if (bOriginal)
        vArgs.push_back("-Look=original");
    // A level row whose frame is not probed ends at frame 10: the program
    // reads the damaged file (a save, a level, a shader, a cooked file) at
    // start or for its first frame, says it and ends with its code; the
    // frames up to the probes' (the legacy camera settling) would be most of
    // a sanitised run's time.
    const bool bShortRun = !rCase.m_bFrameRight && rCase.m_eRun == oERun::Level && !rCase.m_bSampleScene;
    const std::string sFrameAt = rCase.m_eRun == oERun::Start        ? "-saveframeat=oCEngagementGs+10"
                                 : rCase.m_eRun == oERun::Slot       ? "-saveframeat=oCQ1MainMenuGs+10"
                                 : rCase.m_eRun == oERun::Difficulty ? "-saveframeat=oCQ1DifficultySelectMenuGs+15"
                                 : bShortRun                   ? "-saveframeat=10"
                                                               : "-saveframeat=" + std::to_string(uSaveAt);
    if (rCase.m_eRun == oERun::Slot)
        vArgs.push_back("-keys=oCEngagementGs+10:Return");
    if (rCase.m_eRun == oERun::Difficulty)
        vArgs.push_back(s_pToDifficultyMenu);
    const std::string sFrame = m_oFolder.Native("frame.png");
    if (rCase.m_bRunFirst)
    {
        // Far enough for the saves, whose files the damage needs: the game
        // writes them once they loaded (the settings after the first frame,
        // the legacy player profile after the second). This run's frame is
        // not looked at, so it ends at frame 3 for the player's files (frame
        // 10 for a shader's program cache) rather than the probes'. A
        // slot's first run walks the leader through level 1's checkpoint (D
        // held from the play state's second frame; the checkpoint is
        // reached within 25 frames of it), which saves the run into slot 0
        // and its backup; it ends as the key is let go.
        std::vector<std::string> vFirst = vArgs;
        if (rCase.m_eRun == oERun::Slot)
            vFirst = {"-Level=1", "-keys=oCQ1PlayGs+2:D*40"};
        vFirst.push_back(rCase.m_eRun == oERun::Slot             ? std::string("-saveframeat=oCQ1PlayGs+42")
                         : rCase.m_ePlace == oEPlace::User ? std::string("-saveframeat=3")
                                                           : std::string("-saveframeat=10"));
        // Every row of the same first run starts from the same state (the
        // root and the user folder that run leaves): it is made once, by the
        // first row that needs it, and copied with its files' times.
        std::string sName = fs::path(pProgram).filename().string();
        for (const std::string& rArg : vFirst)
            sName += "_" + rArg;
        std::string sFirstOutput;
        const std::string sState = s_pStates->Made(sName, [&](const std::string& a_sFolder) {
            CopyRoot(a_sFolder);
            std::vector<std::string> vRun = vFirst;
            vRun.push_back("-saveframe=" + a_sFolder + "frame.png");
            const oSRunResult oFirst = oRunKorvel(a_sFolder, vRun, pProgram, true);
            sFirstOutput = "first run: exit code " + std::to_string(oFirst.m_iExitCode) + "\n" + oFirst.m_sOutput;
            fs::remove(a_sFolder + "frame.png");
            fs::remove(a_sFolder + "run-output.txt");
            return oFirst.m_iExitCode == 0;
        });
        ASSERT_FALSE(sState.empty()) << sFirstOutput;
        oCopyWithTimes(sState + "/" + s_pRunRootName, m_oFolder.Native(s_pRunRootName));
        oCopyWithTimes(sState + "/user", oUserFolder(m_oFolder.Native()));
        // The game's settings the first run wrote would start the second
        // one in their display mode (full screen at the desktop size), not
        // in the window the level's probes were taken in.
        if (!rCase.m_bKeepSettings)
            for (const char* pSettings : {s_pGameSettings, s_pGameSettingsBackup})
                fs::remove(oUserFolder(m_oFolder.Native()) + pSettings);
    }
    else
        CopyRoot();
    if (bStepped)
    {
        ASSERT_TRUE(oStepRootFrames(InRoot(s_pSettings))) << InRoot(s_pSettings);
    }
    const std::string sPlace = rCase.m_ePlace == oEPlace::Root ? InRoot("") : oUserFolder(m_oFolder.Native());
    std::vector<std::string> vGood, vDamaged;
    for (const char* pFile : rCase.m_vpFiles)
    {
        ASSERT_TRUE(fs::exists(sPlace + pFile)) << sPlace + pFile;
        vGood.push_back(oFileBytes(sPlace + pFile));
        oDamageFile(sPlace + pFile, rCase.m_eDamage);
        vDamaged.push_back(fs::is_regular_file(sPlace + pFile) ? oFileBytes(sPlace + pFile) : std::string());
    }
    for (const char* pFile : rCase.m_vpAlso)
    {
        ASSERT_TRUE(fs::exists(sPlace + pFile)) << sPlace + pFile;
        oDamageFile(sPlace + pFile, rCase.m_eDamage);
    }
    fs::remove(sFrame);
    vArgs.push_back("-saveframe=" + sFrame);
    vArgs.push_back(sFrameAt);
    oSRunResult oRun;
    {
        const oCDamageLock oLock(rCase.m_eDamage == oEDamage::Locked ? sPlace + rCase.m_vpFiles[0] : std::string(),
                                 rCase.m_eDamage == oEDamage::Locked);
        // A run that waits on a file would hold the suite: bounded.
        oRun = oRunKorvel(m_oFolder.Native(), vArgs, pProgram, true,
                          rCase.m_bAudio ? oDiskAudio() : std::vector<std::string>());
    }
    EXPECT_EQ(oRun.m_iExitCode, rCase.m_iExitCode) << oRun.m_sOutput;
    const std::string sSaid =
        oWithPaths(rCase.m_pSaid, oEnginePath(InRoot("")), oEnginePath(oUserFolder(m_oFolder.Native())));
    EXPECT_NE(oRun.m_sOutput.find(sSaid), std::string::npos) << sSaid << "\n" << oRun.m_sOutput;
    // A damage that is said is said of every file of the row. A root file
    // in its own line, the row's line with the file it names put for each
    // other: each reaches the run's fault report alone, as the first does.
    // The player's two copies of one save are said in one line, which names
    // both. (A damage that is not said, as a legacy file's inverted bytes
    // that read as values, names none.)
    for (std::size_t i = 0; *rCase.m_pSaid != '\0' && i < rCase.m_vpFiles.size(); ++i)
    {
        const std::string sOwn =
            rCase.m_ePlace == oEPlace::Root
                ? oWithPaths(oOwnLine(rCase.m_pSaid, rCase.m_vpFiles, rCase.m_vpFiles[i]), oEnginePath(InRoot("")),
                             oEnginePath(oUserFolder(m_oFolder.Native())))
                : fs::path(rCase.m_vpFiles[i]).filename().string();
        EXPECT_NE(oRun.m_sOutput.find(sOwn), std::string::npos) << sOwn << "\n" << oRun.m_sOutput;
    }
    if (rCase.m_pMatches != nullptr)
    {
        EXPECT_EQ(oFileBytes(sPlace + rCase.m_vpFiles[0]), oFileBytes(sPlace + rCase.m_pMatches));
    }
    if (rCase.m_ePlace == oEPlace::User)
        for (std::size_t i = 0; i < rCase.m_vpFiles.size(); ++i)
            EXPECT_TRUE(oPlayerFileKept(sPlace + rCase.m_vpFiles[i], vGood[i], vDamaged[i])) << rCase.m_vpFiles[i];
    if (rCase.m_iExitCode == 0)
    {
        EXPECT_EQ(oRun.m_sOutput.find("Could not save"), std::string::npos) << oRun.m_sOutput;
    }
    // "level 1 loaded" is said only when the legacy level loaded.
    if (!rCase.m_bSampleScene && oRun.m_sOutput.find("level file LVL001") != std::string::npos)
    {
        EXPECT_EQ(oRun.m_sOutput.find(s_pLevelLoaded), std::string::npos) << oRun.m_sOutput;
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

INSTANTIATE_TEST_SUITE_P(Rows, oProgramDamageTest, testing::ValuesIn(oAllDamageCases()), oDamageCaseName);

// Each file the sample writer puts in the root is damaged by some row: a
// file the writer gains without a row would never be checked for what a
// damaged copy does to a run.
TEST_F(oProgramRunTest, EachFileOfTheSampleRootIsDamagedBySomeRow)
{
    std::vector<std::string> vNamed;
    for (const oSDamageCase& rCase : oAllDamageCases())
        if (rCase.m_ePlace == oEPlace::Root)
        {
            vNamed.insert(vNamed.end(), rCase.m_vpFiles.begin(), rCase.m_vpFiles.end());
            vNamed.insert(vNamed.end(), rCase.m_vpAlso.begin(), rCase.m_vpAlso.end());
        }
    std::sort(vNamed.begin(), vNamed.end());
    const fs::path oRoot = s_sRoot;
    std::string sMissing;
    for (const fs::directory_entry& rEntry : fs::recursive_directory_iterator(oRoot))
        if (rEntry.is_regular_file())
        {
            const std::string sFile = fs::relative(rEntry.path(), oRoot).generic_string();
            if (!std::binary_search(vNamed.begin(), vNamed.end(), sFile))
                sMissing += sFile + "\n";
        }
    EXPECT_EQ(sMissing, "");
}

// The files the table calls unread are opened by no run the table makes:
// the level run in each look, the game's start, the start driven to the
// difficulty menu and the sample scene's, each with its sound played, are watched through the file layer's log of the
// paths it is asked to open (the developer switch oOpenedFilesLogVariable),
// so the list is checked against what the program does, not by hand.
TEST_F(oProgramRunTest, NoRunOpensAFileTheTableCallsUnread)
{
    struct oSWatch
    {
        const char* m_pProgram;
        std::vector<std::string> m_vArgs;
    };
    const oSWatch aWatches[] = {
        {KORVEL_PROGRAM_PATH, {"-Level=1", "-saveframeat=10"}},
        {KORVEL_PROGRAM_PATH, {"-Level=1", "-Look=original", "-saveframeat=10"}},
        {KORVEL_PROGRAM_PATH, {"-saveframeat=60"}},
        {KORVEL_PROGRAM_PATH, {s_pToDifficultyMenu, "-saveframeat=oCQ1DifficultySelectMenuGs+15"}},
        {KORVEL_SAMPLE_SCENE_PATH, {"-saveframeat=2"}},
    };
    CopyRoot();
    const std::string sRoot = fs::canonical(InRoot("")).string() + "/";
    std::vector<std::string> vOpened;
    for (const oSWatch& rWatch : aWatches)
    {
        const std::string sLog = m_oFolder.Native("opened.txt");
        fs::remove(sLog);
        std::vector<std::string> vArgs = rWatch.m_vArgs;
        vArgs.push_back("-saveframe=" + m_oFolder.Native("frame.png"));
        std::vector<std::string> vEnvironment = oDiskAudio();
        vEnvironment.push_back(std::string(oOpenedFilesLogVariable) + "=" + sLog);
        const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), vArgs, rWatch.m_pProgram, true, vEnvironment);
        ASSERT_EQ(oRun.m_iExitCode, 0) << rWatch.m_vArgs.back() << "\n" << oRun.m_sOutput;
        std::ifstream oLog(sLog);
        std::string sLine;
        std::size_t uLines = 0;
        while (std::getline(oLog, sLine))
        {
            ++uLines;
            std::error_code oError;
            const fs::path oPath = fs::weakly_canonical(sLine, oError);
            const std::string sPath = oError ? sLine : oPath.string();
            if (sPath.compare(0, sRoot.size(), sRoot) == 0)
                vOpened.push_back(sPath.substr(sRoot.size()));
        }
        EXPECT_GT(uLines, 0u) << "the switch logs nothing";
    }
    std::string sOpened;
    for (const char* pUnread : s_vpUnreadFiles)
        for (const std::string& rOpened : vOpened)
            if (oSameTextNoCase(rOpened, pUnread))
            {
                sOpened += std::string(pUnread) + "\n";
                break;
            }
    EXPECT_EQ(sOpened, "") << "files a run opens in the list of files no run reads";
}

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

// Command lines the program must refuse or warn about, each in one start:
// a frame switch given twice with a bad second value and a look it does not
// know are refused before the first frame (exit 2, no frame); a switch no
// library reads gets one warning line and the run goes on. (A state's frame
// whose state never comes ends the run after 1000 frames without it: a
// thousand frames take minutes in the sanitised build, so the run driver's
// own test holds that bound.)
TEST_F(oProgramRunTest, RefusedAndUnknownSwitchesAreSaidAsTheyMust)
{
    struct oSCase
    {
        std::vector<std::string> m_vArgs;
        int m_iExitCode;
        const char* m_pSaid;
        bool m_bFrameSaved;
    };
    const oSCase aCases[] = {
        {{"-saveframeat=1", "-saveframeat=abc"}, 2, "-saveframeat=abc is refused", false},
        {{"-Level=1", "-Look=sepia"}, 2, "-Look=sepia is refused: the look is original or remaster", false},
        {{"-Level=1", "-Lvel=2"}, 0, "Warning: the switch -Lvel=2 is not one the program knows; it is ignored\n", true},
    };
    CopyRoot();
    for (const oSCase& rCase : aCases)
    {
        std::string sLine;
        for (const std::string& rArg : rCase.m_vArgs)
            sLine += rArg + " ";
        SCOPED_TRACE(sLine);
        fs::remove_all(oUserFolder(m_oFolder.Native()));
        const std::string sFrame = m_oFolder.Native("switches.png");
        fs::remove(sFrame);
        std::vector<std::string> vArgs = rCase.m_vArgs;
        vArgs.push_back("-saveframe=" + sFrame);
        const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), vArgs, KORVEL_PROGRAM_PATH, true);
        EXPECT_EQ(oRun.m_iExitCode, rCase.m_iExitCode) << oRun.m_sOutput;
        const std::size_t uAt = oRun.m_sOutput.find(rCase.m_pSaid);
        EXPECT_NE(uAt, std::string::npos) << oRun.m_sOutput;
        // Said once.
        EXPECT_EQ(oRun.m_sOutput.find(rCase.m_pSaid, uAt + 1), std::string::npos) << oRun.m_sOutput;
        EXPECT_EQ(fs::exists(sFrame), rCase.m_bFrameSaved) << oRun.m_sOutput;
    }
}

// A save folder the game cannot write is said once at start; the run plays
// on and its exit code is not touched.
TEST_F(oProgramRunTest, ASaveFolderThatCannotBeWrittenIsSaidOnceAtStart)
{
    CopyRoot();
    // A file where the game's save folder should be: nothing can be made
    // below it, whoever runs the test.
    fs::create_directories(oUserFolder(m_oFolder.Native()));
    {
        std::ofstream oBlock(oUserFolder(m_oFolder.Native()) + "Korvel1", std::ios::binary);
        oBlock << "not a folder";
    }
    const std::string sFrame = m_oFolder.Native("saves.png");
    const oSRunResult oRun = oRunKorvel(m_oFolder.Native(), {"-Level=1", "-saveframe=" + sFrame}, KORVEL_PROGRAM_PATH,
                                        true);
    EXPECT_EQ(oRun.m_iExitCode, 0) << oRun.m_sOutput;
    const std::string sSaid =
        "Warning: the save folder \"" + oEnginePath(oUserFolder(m_oFolder.Native())) + "Korvel1\\\" cannot be written";
    const std::size_t uAt = oRun.m_sOutput.find(sSaid);
    EXPECT_NE(uAt, std::string::npos) << sSaid << "\n" << oRun.m_sOutput;
    EXPECT_EQ(oRun.m_sOutput.find(sSaid, uAt + 1), std::string::npos) << oRun.m_sOutput;
    EXPECT_TRUE(fs::exists(sFrame));
}
