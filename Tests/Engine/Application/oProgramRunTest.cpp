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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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
    {{s_pCompositing}, oEDamage::Flipped, 1, "GLSL compile failed", false},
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
    {{s_pCompositing}, oEDamage::Flipped, 1, "GLSL compile failed", false, oEPlace::Root, true},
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
    {{s_pSectorFile}, oEDamage::Flipped, 1,
     "Legacy game: sector file LVL001\\STR01_01.KWN is damaged; sector 1 is not loaded", false},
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

std::string oDamageCaseName(const testing::TestParamInfo<oSDamageCase>& a_rInfo)
{
    std::string sName = std::to_string(a_rInfo.index) + "_" + a_rInfo.param.m_vpFiles[0] + "_" +
                        oDamageName(a_rInfo.param.m_eDamage);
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
    std::string sBackup = a_sPath;
    sBackup.replace(sBackup.size() - 3, 3, ".BACKUP.ob");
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
    const char* pProgram = rCase.m_bSampleScene ? KORVEL_SAMPLE_SCENE_PATH : KORVEL_PROGRAM_PATH;
    const std::vector<oSProbe>& rvProbes = rCase.m_bSampleScene ? vSceneProbes : vLevelProbes;
    const std::uint32_t uFrame = rCase.m_bSampleScene ? rCase.m_uFrame : vLevelProbes[0].m_uFrame;
    std::vector<std::string> vArgs;
    if (!rCase.m_bSampleScene)
        vArgs.push_back("-Level=1");
    CopyRoot();
    const std::string sFrame = m_oFolder.Native("frame.png");
    if (rCase.m_bRunFirst)
    {
        // Far enough for the saves, whose files the damage needs: the game
        // writes them once they loaded (the settings after the first frame,
        // the legacy player profile after the second). This run's frame is
        // not looked at, so it ends at frame 10 rather than the probes'.
        std::vector<std::string> vFirst = vArgs;
        vFirst.push_back("-saveframe=" + sFrame);
        vFirst.push_back("-saveframeat=10");
        const oSRunResult oFirst = oRunKorvel(m_oFolder.Native(), vFirst, pProgram, true);
        ASSERT_EQ(oFirst.m_iExitCode, 0) << oFirst.m_sOutput;
        // The game's settings the first run wrote would start the second
        // one in their display mode (full screen at the desktop size), not
        // in the window the level's probes were taken in.
        if (!rCase.m_bKeepSettings)
            for (const char* pSettings : {s_pGameSettings, s_pGameSettingsBackup})
                fs::remove(oUserFolder(m_oFolder.Native()) + pSettings);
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
    fs::remove(sFrame);
    vArgs.push_back("-saveframe=" + sFrame);
    vArgs.push_back("-saveframeat=" + std::to_string(uFrame));
    oSRunResult oRun;
    {
        const oCDamageLock oLock(sPlace + rCase.m_vpFiles[0], rCase.m_eDamage == oEDamage::Locked);
        // A run that waits on a file would hold the suite: bounded.
        oRun = oRunKorvel(m_oFolder.Native(), vArgs, pProgram, true);
    }
    EXPECT_EQ(oRun.m_iExitCode, rCase.m_iExitCode) << oRun.m_sOutput;
    const std::string sSaid =
        oWithPaths(rCase.m_pSaid, oEnginePath(InRoot("")), oEnginePath(oUserFolder(m_oFolder.Native())));
    EXPECT_NE(oRun.m_sOutput.find(sSaid), std::string::npos) << sSaid << "\n" << oRun.m_sOutput;
    for (std::size_t i = 1; i < rCase.m_vpFiles.size(); ++i)
    {
        const std::string sName = fs::path(rCase.m_vpFiles[i]).filename().string();
        EXPECT_NE(oRun.m_sOutput.find(sName), std::string::npos) << sName << "\n" << oRun.m_sOutput;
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

INSTANTIATE_TEST_SUITE_P(Rows, oProgramDamageTest, testing::ValuesIn(s_aDamageCases), oDamageCaseName);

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
