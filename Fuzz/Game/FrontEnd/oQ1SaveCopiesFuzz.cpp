// The game's saves read through the save system from their two files (the
// main file and its backup), then tended as a run tends them: each file is
// read into a fresh object first and the live object only from a file
// accepted whole; a damaged copy beside a good one is rewritten from it,
// and copies of which neither reads are moved aside, never lost.
//
// The input: byte 0 the kind (0 the settings profile, 1 the player profile,
// 2 a save slot), byte 1 what stands at the paths (bit 0: no main file,
// bit 1: a folder as the main file, bit 2: no backup, bit 3: a folder as the
// backup; bit 4: the main part is sealed here, bit 5: the backup part is),
// bytes 2 and 3 the length of the main part (little-endian), then the main
// part and the backup part. A sealed part is the object graph of a save
// image: the image's header and checksum, as the kind's default image has
// them, are put before it, so the object reader is reached. A slot's part
// is compact: its first byte n, the n bytes before the picture's length
// word, then the rest after the picture, which is filled here (a slot file
// does not fit the fuzzer's inputs).
//
// Checked: a read that fails leaves the live object's bytes as they were;
// after the tending, a repaired save has two equal files, copies moved aside
// hold the bytes that stood at the paths, and held writes are marked.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// each kind's default and changed images, whole in both files, damaged in
// one, damaged in both, and the main file missing.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Hash/oHash.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveCopies.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A named namespace: the replay program may build the folder's targets as
// one source.
namespace oQ1SaveCopiesFuzz
{
namespace fs = std::filesystem;
using oTBytes = std::vector<std::uint8_t>;

constexpr std::uint32_t ImageSize = oCQ1GameSaveSlot::ImageSize;

void CopiesCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::string& FolderNative()
{
    static std::string s_sFolder;
    return s_sFolder;
}

oSSaveSystem& System()
{
    static oSSaveSystem* s_pSystem = new oSSaveSystem();
    return *s_pSystem;
}

std::unique_ptr<oISerializable> MakeObject(std::uint32_t a_uKind)
{
    switch (a_uKind)
    {
    case 0: return std::make_unique<oCQ1SettingsProfile>();
    case 1: return std::make_unique<oCQ1PlayerProfile>();
    default:
    {
        auto pSlot = std::make_unique<oCQ1GameSaveSlot>();
        pSlot->ResetSave();
        return pSlot;
    }
    }
}

// The live object as a run holds it: not the defaults.
void Change(std::uint32_t a_uKind, oISerializable& a_rObject)
{
    if (a_uKind == 0)
    {
        auto& r = static_cast<oCQ1SettingsProfile&>(a_rObject);
        r.m_uLanguage = 3;
        r.m_bWindowed = true;
    }
    else if (a_uKind == 1)
    {
        auto& r = static_cast<oCQ1PlayerProfile&>(a_rObject);
        r.m_uLastSlot = 2;
        r.GetProgression().AddUInt(5, 9);
    }
    else
    {
        auto& r = static_cast<oCQ1GameSaveSlot&>(a_rObject);
        r.m_oSteles.SetMedal(1, 2, 1);
        r.m_afChapterTimes[1] = 12.5f;
    }
}

oTBytes Serialised(oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    CopiesCheck(SaveToBinaryBuffer(&a_rObject, v));
    return oTBytes(v.begin(), v.end());
}

oTBytes ImageOf(oISerializable& a_rObject)
{
    oCMemoryBinaryStream oImage;
    CopiesCheck(oBuildSaveImage(&a_rObject, oImage));
    return oTBytes(oImage.Bytes.begin(), oImage.Bytes.end());
}

// Where the checksum word of an image stands: the first offset whose word
// is the CRC-32 of every byte after it. The image's size when none is.
std::size_t ChecksumAt(const oTBytes& a_rvImage)
{
    for (std::size_t u = 4; u + 4 <= a_rvImage.size(); ++u)
    {
        std::uint32_t uWord = 0;
        std::memcpy(&uWord, &a_rvImage[u], 4);
        if (oCrc32Long(a_rvImage.data() + u + 4, a_rvImage.size() - u - 4) == uWord)
            return u;
    }
    return a_rvImage.size();
}

// The header of the kind's default image, up to its checksum word.
const oTBytes& Header(std::uint32_t a_uKind)
{
    static oTBytes s_avHeaders[3];
    oTBytes& rHeader = s_avHeaders[a_uKind];
    if (rHeader.empty())
    {
        std::unique_ptr<oISerializable> pObject = MakeObject(a_uKind);
        const oTBytes vImage = ImageOf(*pObject);
        const std::size_t uAt = ChecksumAt(vImage);
        CopiesCheck(uAt < vImage.size());
        rHeader.assign(vImage.begin(), vImage.begin() + std::ptrdiff_t(uAt));
    }
    return rHeader;
}

oTBytes Sealed(std::uint32_t a_uKind, const oTBytes& a_rvGraph)
{
    oTBytes v = Header(a_uKind);
    const std::uint32_t uCrc = oCrc32Long(a_rvGraph.data(), a_rvGraph.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(&uCrc);
    v.insert(v.end(), p, p + 4);
    v.insert(v.end(), a_rvGraph.begin(), a_rvGraph.end());
    return v;
}

// A slot's bytes from their compact form (see the top).
oTBytes Expanded(const oTBytes& a_rvCompact)
{
    if (a_rvCompact.empty())
        return a_rvCompact;
    std::size_t uBefore = a_rvCompact[0];
    if (uBefore > a_rvCompact.size() - 1)
        uBefore = a_rvCompact.size() - 1;
    const auto itBefore = a_rvCompact.begin() + 1;
    oTBytes v(itBefore, itBefore + std::ptrdiff_t(uBefore));
    const auto* pLength = reinterpret_cast<const std::uint8_t*>(&ImageSize);
    v.insert(v.end(), pLength, pLength + 4);
    v.resize(v.size() + ImageSize, 0x5A);
    v.insert(v.end(), itBefore + std::ptrdiff_t(uBefore), a_rvCompact.end());
    return v;
}

// The compact form of a slot's object graph (the part before the picture's
// length word at most 255 bytes); empty when the picture is not found.
oTBytes Compact(const oTBytes& a_rvGraph)
{
    const auto* pLength = reinterpret_cast<const std::uint8_t*>(&ImageSize);
    for (std::size_t u = 0; u <= 255 && u + 4 + ImageSize <= a_rvGraph.size(); ++u)
        if (std::memcmp(&a_rvGraph[u], pLength, 4) == 0)
        {
            oTBytes v(1, std::uint8_t(u));
            v.insert(v.end(), a_rvGraph.begin(), a_rvGraph.begin() + std::ptrdiff_t(u));
            v.insert(v.end(), a_rvGraph.begin() + std::ptrdiff_t(u + 4 + ImageSize), a_rvGraph.end());
            return v;
        }
    return {};
}

oTBytes FileBytes(const std::string& a_sPath)
{
    std::ifstream oFile(a_sPath, std::ios::binary);
    return oTBytes(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& a_sPath, const oTBytes& a_rv)
{
    std::ofstream oFile(a_sPath, std::ios::binary | std::ios::trunc);
    oFile.write(reinterpret_cast<const char*>(a_rv.data()), std::streamsize(a_rv.size()));
}

void ClearFolder()
{
    std::error_code oError;
    for (const fs::directory_entry& rEntry : fs::directory_iterator(FolderNative(), oError))
        fs::remove_all(rEntry.path(), oError);
}

// What stood at one path before the read: nothing, a folder or bytes.
struct oSStood
{
    bool m_bFile = false;
    bool m_bFolder = false;
    oTBytes m_vBytes;
};

// Whether the bytes are in one of the ".damaged" copies of the folder.
bool KeptAside(const oTBytes& a_rvBytes)
{
    for (const fs::directory_entry& rEntry : fs::directory_iterator(FolderNative()))
        if (rEntry.path().extension() == ".damaged" && rEntry.is_regular_file() &&
            FileBytes(rEntry.path().string()) == a_rvBytes)
            return true;
    return false;
}

void RunOne(std::uint32_t a_uKind, std::uint8_t a_uFlags, const oTBytes& a_rvMain, const oTBytes& a_rvBackup)
{
    ClearFolder();
    std::unique_ptr<oISerializable> pLive = MakeObject(a_uKind);
    Change(a_uKind, *pLive);
    const oTBytes vLiveBefore = Serialised(*pLive);
    oSSaveRecord oRecord;
    static const char* const s_apNames[3] = {"Settings", "PlayerProfile", "GameSlot_0"};
    oRecord.Setup(pLive.get(), oCString(s_apNames[a_uKind]), System());
    if (a_uKind == 2)
        oRecord.m_pfnValidate = [](oISerializable* a_pObject, const oCTVector<oSObjectFileFlag>&) {
            const auto* pSlot = dynamic_cast<const oCQ1GameSaveSlot*>(a_pObject);
            return pSlot != nullptr && pSlot->HasValidValues();
        };
    const std::string sMain = FolderNative() + s_apNames[a_uKind] + ".ob";
    const std::string sBackup = FolderNative() + s_apNames[a_uKind] + ".BACKUP.ob";
    oSStood aStood[2];
    const std::string* apPaths[2] = {&sMain, &sBackup};
    const oTBytes* apParts[2] = {&a_rvMain, &a_rvBackup};
    for (int i = 0; i < 2; ++i)
    {
        const std::uint8_t uMissing = std::uint8_t(i == 0 ? 0x01 : 0x04);
        const std::uint8_t uFolder = std::uint8_t(i == 0 ? 0x02 : 0x08);
        const std::uint8_t uSeal = std::uint8_t(i == 0 ? 0x10 : 0x20);
        if (a_uFlags & uMissing)
            continue;
        if (a_uFlags & uFolder)
        {
            fs::create_directory(*apPaths[i]);
            aStood[i].m_bFolder = true;
            continue;
        }
        oTBytes vPart = a_uKind == 2 ? Expanded(*apParts[i]) : *apParts[i];
        if (a_uFlags & uSeal)
            vPart = Sealed(a_uKind, vPart);
        WriteBytes(*apPaths[i], vPart);
        aStood[i].m_bFile = true;
        aStood[i].m_vBytes = vPart;
    }

    System().Read(&oRecord);
    if (!oRecord.m_bOk)
        CopiesCheck(Serialised(*pLive) == vLiveBefore);
    const oESaveCopies eCopies = oTendSaveCopies(System(), oRecord);
    switch (eCopies)
    {
    case oESaveCopies::Repaired:
        CopiesCheck(fs::is_regular_file(sMain) && fs::is_regular_file(sBackup) &&
                    FileBytes(sMain) == FileBytes(sBackup));
        break;
    case oESaveCopies::MovedAside:
        CopiesCheck(!fs::exists(sMain) && !fs::exists(sBackup));
        for (const oSStood& rStood : aStood)
            if (rStood.m_bFile)
                CopiesCheck(KeptAside(rStood.m_vBytes));
        break;
    case oESaveCopies::Held: CopiesCheck(oRecord.m_bWriteHeld); break;
    case oESaveCopies::Whole:
    case oESaveCopies::Missing:
    case oESaveCopies::NotRepaired:
        // Nothing was moved: what stood at the paths stands there still.
        for (int i = 0; i < 2; ++i)
            if (aStood[i].m_bFile && eCopies != oESaveCopies::NotRepaired)
                CopiesCheck(FileBytes(*apPaths[i]) == aStood[i].m_vBytes);
        break;
    }
    oRecord.Reset();
}

oTBytes Input(std::uint8_t a_uKind, std::uint8_t a_uFlags, const oTBytes& a_rvMain, const oTBytes& a_rvBackup)
{
    oTBytes v = {a_uKind, a_uFlags, std::uint8_t(a_rvMain.size() & 0xFF), std::uint8_t(a_rvMain.size() >> 8)};
    v.insert(v.end(), a_rvMain.begin(), a_rvMain.end());
    v.insert(v.end(), a_rvBackup.begin(), a_rvBackup.end());
    return v;
}

void WriteSeed(const char* a_pFolder, const std::string& a_sName, const oTBytes& a_rv)
{
    WriteBytes(std::string(a_pFolder) + "/" + a_sName, a_rv);
}

void WriteSeeds(const char* a_pFolder)
{
    for (std::uint8_t uKind = 0; uKind < 3; ++uKind)
        for (const bool bChanged : {false, true})
        {
            std::unique_ptr<oISerializable> pObject = MakeObject(uKind);
            if (bChanged)
                Change(uKind, *pObject);
            const oTBytes vImage = ImageOf(*pObject);
            const std::size_t uAt = ChecksumAt(vImage);
            if (uAt >= vImage.size())
                continue;
            oTBytes vGraph(vImage.begin() + std::ptrdiff_t(uAt + 4), vImage.end());
            if (uKind == 2)
                vGraph = Compact(vGraph);
            if (vGraph.empty() || vGraph.size() > 0xFFFF)
                continue;
            oTBytes vDamaged = vGraph;
            for (std::size_t u = vDamaged.size() / 2; u < vDamaged.size() && u < vDamaged.size() / 2 + 16; ++u)
                vDamaged[u] = std::uint8_t(~vDamaged[u]);
            const std::string sName = std::string(uKind == 0 ? "settings" : uKind == 1 ? "profile" : "slot") +
                                      (bChanged ? "-changed" : "-default");
            WriteSeed(a_pFolder, sName + "-both-whole", Input(uKind, 0x30, vGraph, vGraph));
            // Damaged past the seal: the checksum refuses it.
            WriteSeed(a_pFolder, sName + "-main-flipped", Input(uKind, 0x20, vDamaged, vGraph));
            // Sealed over the damage: the object reader meets it.
            WriteSeed(a_pFolder, sName + "-backup-flipped-sealed", Input(uKind, 0x30, vGraph, vDamaged));
            WriteSeed(a_pFolder, sName + "-both-halved",
                      Input(uKind, 0x30, oTBytes(vGraph.begin(), vGraph.begin() + std::ptrdiff_t(vGraph.size() / 2)),
                            oTBytes(vGraph.begin(), vGraph.begin() + std::ptrdiff_t(vGraph.size() / 2))));
            WriteSeed(a_pFolder, sName + "-main-missing", Input(uKind, 0x21, {}, vGraph));
            WriteSeed(a_pFolder, sName + "-main-folder-backup-damaged", Input(uKind, 0x22, {}, vDamaged));
        }
}
} // namespace oQ1SaveCopiesFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    char acFolder[] = "/tmp/korvel-save-copies-XXXXXX";
    using namespace oQ1SaveCopiesFuzz;
    CopiesCheck(::mkdtemp(acFolder) != nullptr);
    FolderNative() = std::string(acFolder) + "/";
    // The folder goes with the process (each fork-mode worker makes one).
    std::atexit([] {
        std::error_code oError;
        fs::remove_all(FolderNative(), oError);
    });
    std::string sEngine = FolderNative();
    for (char& rChar : sEngine)
        if (rChar == '/')
            rChar = '\\';
    System().SetSaveFolder(oCString(sEngine.c_str()));
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteSeeds(pFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    using namespace oQ1SaveCopiesFuzz;
    if (a_uSize < 4 || a_uSize > 65536)
        return 0;
    const std::uint32_t uKind = a_pData[0] % 3;
    const std::uint8_t uFlags = a_pData[1];
    std::size_t uMain = std::size_t(a_pData[2]) | (std::size_t(a_pData[3]) << 8);
    if (uMain > a_uSize - 4)
        uMain = a_uSize - 4;
    const oTBytes vMain(a_pData + 4, a_pData + 4 + uMain);
    const oTBytes vBackup(a_pData + 4 + uMain, a_pData + a_uSize);
    RunOne(uKind, uFlags, vMain, vBackup);
    return 0;
}
