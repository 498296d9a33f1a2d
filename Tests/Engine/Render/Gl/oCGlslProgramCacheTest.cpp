/*
 * Checks the cache of linked GLSL programs from two sides. A stub driver with one global state
 * records the calls the cache makes, so file names, header bytes, refusals and folder clean-up can
 * be compared exactly on a temporary root. Two further tests go through the render module and the
 * real driver, drawing a pixel to show that a program from the file, or one compiled after a
 * refusal, works. Fixture tests fill in the setup, call Init, then ask for a path and load or save
 * with it; the path depends on the folder that Init chose.
 */
#include "oGlslTestSupport.h"

#include "Engine/Render/Gl/oCGlslProgramCache.h"

#include <filesystem>
#include <sys/stat.h>
#include <ctime>

namespace
{
// The driver as the cache sees it, recorded.
struct oSGlslCacheStub
{
    // The stub returns this same name for each creation and does not count up, so a successful
    // Load can be recognised by the value 40.
    uint32_t m_uNextProgram = 40;
    // Stays as configured; each binary upload copies it to m_uPendingError, so the error shows up
    // only after an upload and not before.
    uint32_t m_uError = 0;       // raised by ProgramBinary
    int32_t m_iLinkStatus = 1;   // after ProgramBinary
    std::string m_sBinary = "driver-binary";
    uint32_t m_uFormat = 0x8740;
    std::vector<std::string> m_vCalls;
    std::string m_sReceived;
    uint32_t m_uReceivedFormat = 0;
    // Plays the part of GL's error flag: the upload sets it and reading it clears it, so a second
    // GetError in a row returns 0.
    uint32_t m_uPendingError = 0;
};
// The stub's lambdas capture nothing and reach their state through this global. It has to be
// assigned afresh before each test or table row, or calls recorded earlier would count as this
// one's.
oSGlslCacheStub g_oGlslCacheStub;

// Builds the call table that SetCalls receives. Only create, delete and binary are recorded; the
// error and status queries are not, so the expected call lists stay free of how often the cache
// asks for them.
oSGlslBinaryCalls GlslCacheStubCalls()
{
    oSGlslBinaryCalls o;
    o.m_pfnCreateProgram = [] {
        g_oGlslCacheStub.m_vCalls.push_back("create");
        return g_oGlslCacheStub.m_uNextProgram;
    };
    o.m_pfnDeleteProgram = [](uint32_t) { g_oGlslCacheStub.m_vCalls.push_back("delete"); };
    o.m_pfnProgramBinary = [](uint32_t, uint32_t a_uFormat, const void* a_pData, int32_t a_iSize) {
        g_oGlslCacheStub.m_vCalls.push_back("binary");
        g_oGlslCacheStub.m_uReceivedFormat = a_uFormat;
        // Copies the bytes with their explicit size, since a binary may hold zero bytes and the
        // caller's buffer need not outlive the call.
        g_oGlslCacheStub.m_sReceived.assign(static_cast<const char*>(a_pData), size_t(a_iSize));
        g_oGlslCacheStub.m_uPendingError = g_oGlslCacheStub.m_uError;
    };
    o.m_pfnGetError = [] {
        const uint32_t u = g_oGlslCacheStub.m_uPendingError;
        g_oGlslCacheStub.m_uPendingError = 0;
        return u;
    };
    o.m_pfnGetProgramInt = [](uint32_t, uint32_t a_uName) {
        if (a_uName == GL_LINK_STATUS)
            return g_oGlslCacheStub.m_iLinkStatus;
        // Answers only the link status and the binary length. Other names give 0, so a query the
        // stub does not know looks like an empty answer, not like an error.
        return a_uName == GL_PROGRAM_BINARY_LENGTH ? int32_t(g_oGlslCacheStub.m_sBinary.size()) : 0;
    };
    o.m_pfnGetProgramBinary = [](uint32_t, int32_t a_iCapacity, uint32_t* a_puFormat, void* a_pOut) {
        // Clips to the caller's capacity as the real call must, then reports the format and the
        // number of bytes written. With the default binary and enough room that is 13.
        const int32_t iSize = std::min(a_iCapacity, int32_t(g_oGlslCacheStub.m_sBinary.size()));
        std::memcpy(a_pOut, g_oGlslCacheStub.m_sBinary.data(), size_t(iSize));
        *a_puFormat = g_oGlslCacheStub.m_uFormat;
        return iSize;
    };
    return o;
}

// An engine path of the cache in native form, relative to a_rFolder.
std::string GlslCacheRelative(const oCString& a_rsPath, const oCFilesTestFolder& a_rFolder)
{
    // Cuts off as many characters as the folder's path has, without comparing them, so the path
    // must lie under that folder. A root plus "_LocalData\Glsl_x\Lit~UID3.bin" gives
    // "_LocalData/Glsl_x/Lit~UID3.bin". A path shorter than the root, such as the empty one of a
    // cache that is off, makes substr throw.
    std::string s(a_rsPath.GetText());
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s.substr(a_rFolder.Native().size());
}

// A cache file as the header comment gives it, typed out field by field:
// "KGPB", the version, the source key, the format word, the binary.
std::string GlslCacheFileBytes(uint32_t a_uFormat, const std::string& a_sBinary, uint64_t a_uSourceKey = 0x1122,
                               uint32_t a_uVersion = 2, const char* a_pMagic = "KGPB")
{
    // Takes exactly four characters without the terminator, so a_pMagic must have at least four.
    std::string s(a_pMagic, 4);
    // Lowest byte first, whatever the machine's own order: version 2 becomes 02 00 00 00.
    for (int i = 0; i < 4; ++i)
        s += char(a_uVersion >> (8 * i));
    // The default key 0x1122 becomes 22 11 and six zero bytes. Magic, version, key and format take
    // 4 + 4 + 8 + 4 = 20 bytes, and the tests below cut files at that offset.
    for (int i = 0; i < 8; ++i)
        s += char(a_uSourceKey >> (8 * i));
    for (int i = 0; i < 4; ++i)
        s += char(a_uFormat >> (8 * i));
    return s + a_sBinary;
}
// The layout before the source key: the format word, then the binary.
std::string GlslOldCacheFileBytes(uint32_t a_uFormat, const std::string& a_sBinary)
{
    // Only four bytes stand before the binary here, so a reader of the current layout finds the
    // format word where it expects the magic.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(a_uFormat >> (8 * i));
    return s + a_sBinary;
}

// A cache on a temporary root, driven by the stub.
class GlslCacheStubTest : public ::testing::Test
{
protected:
    // Prepares the setup but does not call Init: each test changes the fields it is about first
    // and then starts the cache itself.
    void SetUp() override
    {
        g_oGlslCacheStub = oSGlslCacheStub();
        m_oSetup.m_pVersion = "4.5 (Compatibility Profile) Mesa 22.3.6";
        m_oSetup.m_pRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
        m_oSetup.m_sBuildLabel = "Dev";
        m_oSetup.m_sResourceRoot = oCString(oSStringRef(m_oRoot.Native()));
        // Lies 100 seconds back so that files written during a test are newer than the executable
        // and are not refused for their age.
        m_oSetup.m_iExecutableTime = int64_t(std::time(nullptr)) - 100;
        m_oCache.SetCalls(GlslCacheStubCalls());
    }
    // Declared first and so destroyed last: the cache above it is gone before its folder is.
    oCFilesTestFolder m_oRoot;
    oSGlslCacheSetup m_oSetup;
    oCGlslProgramCache m_oCache;
};
} // namespace

// Pins the folder identity built from the driver's two strings. Spaces go as well as separators
// and wildcards, while dots, commas and brackets stay. A missing version also drops the dash after
// it ("CI-R"), but a missing renderer leaves that dash at the end ("CI-abcdefghi-").
TEST(oCGlslProgramCache, IdentityDropsPathAndWildcardCharacters)
{
    struct Case
    {
        const char* m_pVersion;
        const char* m_pRenderer;
        const char* m_pExpected;
    };
    const Case aCases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)",
         "CI-4.5(CompatibilityProfile)Mesa22.3.6-llvmpipe(LLVM15.0.6,256bits)"},
        {"a/b\\c@d?e<f>g|h*i", nullptr, "CI-abcdefghi-"},
        {nullptr, "R", "CI-R"},
        {nullptr, nullptr, "CI-"},
    };
    for (const Case& c : aCases)
    {
        oCString s;
        oCGlslProgramCache::BuildIdentity(c.m_pVersion, c.m_pRenderer, s);
        EXPECT_STREQ(c.m_pExpected, s.GetText());
    }
}

TEST_F(GlslCacheStubTest, FilesAreNamedAfterTheShaderBaseAndTheKey)
{
    m_oCache.Init(m_oSetup);
    // The cache reports its folder with backslashes after the native root, while the folder on
    // disk is looked up with forward slashes; both forms are checked.
    const std::string sFolder = m_oRoot.Native() + "_LocalData\\Glsl_" + m_oCache.GetIdentity().GetText() + "_Dev\\";
    EXPECT_EQ(sFolder, m_oCache.GetFolder().GetText());
    EXPECT_TRUE(std::filesystem::is_directory(m_oRoot.Native("_LocalData/Glsl_") + m_oCache.GetIdentity().GetText() +
                                              "_Dev"));
    struct Case
    {
        const char* m_pShader;
        uint64_t m_uKey;
        const char* m_pFile;
    };
    // The file name keeps the text after the last separator of either kind and drops the
    // extensions, so "Post/Blur.a.b" gives "Blur". The highest key must print as an unsigned
    // number; as a signed one it would read -1. An empty shader name still gives a valid file
    // name.
    const Case aCases[] = {{"Lit.px.ot", 5, "Lit~UID5.bin"},
                           {"Sub\\Lit.px.ot", 6, "Lit~UID6.bin"},
                           {"Post/Blur.a.b", ~0ull, "Blur~UID18446744073709551615.bin"},
                           {"", 0, "~UID0.bin"}};
    for (const Case& c : aCases)
    {
        oCString s;
        m_oCache.GetPath(oCString(c.m_pShader), c.m_uKey, s);
        EXPECT_EQ(sFolder + c.m_pFile, s.GetText());
    }
}

TEST_F(GlslCacheStubTest, SetUpDeletesOnlyOtherGlslFoldersAndFollowsNoLink)
{
    m_oRoot.Write("_LocalData/GlslOld/a.bin", "x");
    m_oRoot.Write("_LocalData/Other/keep.txt", "x");
    m_oRoot.Write("Outside/precious.bin", "x");
    // The link's own name begins with "Glsl" like the folders that are cleared away, so a clean-up
    // that followed it would delete the file in Outside.
    std::filesystem::create_directory_symlink(m_oRoot.Native("Outside"), m_oRoot.Native("_LocalData/GlslLinked"));

    // Switched off: nothing is made or deleted.
    m_oSetup.m_bSettingOn = false;
    m_oCache.Init(m_oSetup);
    EXPECT_FALSE(m_oCache.IsOn());
    EXPECT_TRUE(m_oRoot.Exists("_LocalData/GlslOld/a.bin"));
    EXPECT_TRUE(m_oCache.GetFolder().IsEmpty());

    m_oSetup.m_bSettingOn = true;
    // The same cache object is started again with other settings, so each Init has to replace the
    // state of the one before.
    m_oCache.Init(m_oSetup);
    EXPECT_TRUE(m_oCache.IsOn());
    EXPECT_FALSE(m_oRoot.Exists("_LocalData/GlslOld"));
    EXPECT_TRUE(m_oRoot.Exists("_LocalData/Other/keep.txt"));
    EXPECT_TRUE(m_oRoot.Exists("Outside/precious.bin"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_oRoot.Native("_LocalData/GlslLinked")));
    // The current folder survives the next start.
    const std::string sCurrent = std::string("_LocalData/Glsl_") + m_oCache.GetIdentity().GetText() + "_Dev/";
    // Placed in the folder that belongs to the present identity and label. The clean-up in the
    // next Init must leave that one out, or each start would begin with an empty cache.
    m_oRoot.Write(sCurrent + "Lit~UID1.bin", "x");
    m_oCache.Init(m_oSetup);
    EXPECT_TRUE(m_oRoot.Exists(sCurrent + "Lit~UID1.bin"));

    // Missing entry points switch it off as well.
    m_oSetup.m_bEntryPointsPresent = false;
    m_oCache.Init(m_oSetup);
    EXPECT_FALSE(m_oCache.IsOn());
}

TEST_F(GlslCacheStubTest, BuildLabelNeverMovesTheCacheOutOfTheLocalDataFolder)
{
    m_oRoot.Write("Outside/precious.bin", "x");
    // "Glsl_<identity>_" + label: the first ".." takes back the name's own
    // segment, the next ones climb.
    for (const char* pLabel : {"..\\..\\..\\Outside", "../../../Outside", "x/../../../Outside", "..\\..\\..\\..\\.."})
    {
        // If the path were resolved, the first of these labels would end in this root's own
        // Outside folder, which is why a file waits there to be missed.
        m_oSetup.m_sBuildLabel = pLabel;
        m_oCache.Init(m_oSetup);
        EXPECT_FALSE(m_oCache.IsOn()) << pLabel;
        EXPECT_TRUE(m_oCache.GetFolder().IsEmpty()) << pLabel;
        EXPECT_TRUE(m_oRoot.Exists("Outside/precious.bin")) << pLabel;
        std::error_code oError;
        // Counts the entries: the one file and nothing new beside it. With the error code given, a
        // folder that cannot be opened yields the end iterator and so a count of 0, which fails
        // the check without throwing.
        EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_oRoot.Native("Outside"), oError),
                                   std::filesystem::directory_iterator()))
            << pLabel;
    }
    // A label that stays inside, separators and all, still caches.
    m_oSetup.m_sBuildLabel = "Release/1.2";
    m_oCache.Init(m_oSetup);
    EXPECT_TRUE(m_oCache.IsOn());
    EXPECT_NE(std::string_view::npos, m_oCache.GetFolder().AsStdView().find("_LocalData\\Glsl_"));
}

TEST_F(GlslCacheStubTest, WithoutAnExistingRootNothingIsCachedAnywhere)
{
    // A usable user folder is on offer throughout, so the checks show that a root that is empty or
    // does not exist does not lead to it. Only a root that exists but cannot be written does, as
    // the next test shows.
    oCFilesTestFolder oUser;
    m_oSetup.m_sUserFolder = oCString(oSStringRef(oUser.Native()));
    for (const std::string& sRoot : {std::string(), m_oRoot.Native("missing/")})
    {
        m_oSetup.m_sResourceRoot = oCString(oSStringRef(sRoot));
        m_oCache.Init(m_oSetup);
        EXPECT_FALSE(m_oCache.IsOn()) << sRoot;
        EXPECT_TRUE(m_oCache.GetFolder().IsEmpty()) << sRoot;
        EXPECT_FALSE(oUser.Exists("_LocalData")) << sRoot;
    }
}

TEST_F(GlslCacheStubTest, ReadOnlyRootPutsTheCacheInTheUserFolder)
{
    oCFilesTestFolder oUser;
    m_oSetup.m_sUserFolder = oCString(oSStringRef(oUser.Native()));
    ::chmod(m_oRoot.Native().c_str(), 0555);
    // Mode 0555 takes the write permission off the root for just this call, so _LocalData cannot
    // be made there. The mode is put back at once, before any check can fail.
    m_oCache.Init(m_oSetup);
    ::chmod(m_oRoot.Native().c_str(), 0755);
    // Position 0 means that the folder begins with the user folder's path, not merely that it
    // contains it.
    EXPECT_EQ(0u, m_oCache.GetFolder().AsStdView().find(oUser.Native() + "_LocalData\\Glsl_"));
    EXPECT_TRUE(std::filesystem::is_directory(oUser.Native(GlslCacheRelative(m_oCache.GetFolder(), oUser))));
}

TEST_F(GlslCacheStubTest, LoadRejectsWhatTheDriverCannotUse)
{
    const uint32_t uFormat = 0x8740;
    struct Case
    {
        const char* m_pWhat;
        std::string m_sFile; // empty: no file
        // Seconds by which the executable is newer than now; 0 stands for the usual 100 seconds in
        // the past.
        int64_t m_iExecutableAhead;
        uint32_t m_uError;
        int32_t m_iLinkStatus;
        bool m_bLoaded;
        // The exact sequence expected. An empty list means that the file was refused before the
        // driver was touched.
        std::vector<std::string> m_vCalls;
    };
    // A program that was created for the upload must be deleted again once the driver has refused
    // the binary, or it would leak.
    const std::vector<std::string> vRefused = {"create", "binary", "delete"};
    // Each refused row spoils one thing. The cut header has 12 of its 20 bytes. The earlier layout
    // has 4 + 40 = 44 bytes, long enough for a header, so its length cannot give it away, but it
    // begins with 40 87 00 00 and not with "KGPB". An unknown format is refused after a program
    // was created but before any upload.
    const Case aCases[] = {
        {"no file", "", 0, 0, 1, false, {}},
        {"header only", GlslCacheFileBytes(uFormat, ""), 0, 0, 1, false, {}},
        {"header cut", GlslCacheFileBytes(uFormat, "").substr(0, 12), 0, 0, 1, false, {}},
        // A program built from other sources (an edited or emptied one).
        {"stale source key", GlslCacheFileBytes(uFormat, "bin", 0x1123), 0, 0, 1, false, {}},
        {"earlier layout", GlslOldCacheFileBytes(uFormat, std::string(40, 'b')), 0, 0, 1, false, {}},
        {"other version", GlslCacheFileBytes(uFormat, "bin", 0x1122, 3), 0, 0, 1, false, {}},
        {"damaged magic", GlslCacheFileBytes(uFormat, "bin", 0x1122, 2, "KGPC"), 0, 0, 1, false, {}},
        {"older than the program", GlslCacheFileBytes(uFormat, "bin"), 1000, 0, 1, false, {}},
        {"foreign format", GlslCacheFileBytes(0x1234, "bin"), 0, 0, 1, false, {"create", "delete"}},
        {"driver error", GlslCacheFileBytes(uFormat, "bin"), 0, GL_INVALID_VALUE, 1, false, vRefused},
        // Refused without an error: only the link status tells.
        {"unlinked", GlslCacheFileBytes(uFormat, "bin"), 0, 0, 0, false, vRefused},
        {"good", GlslCacheFileBytes(uFormat, "bin"), 0, 0, 1, true, {"create", "binary"}},
    };
    m_oCache.Init(m_oSetup);
    oCTVector<uint32_t> vuFormats;
    // The wanted format comes second, so the search has to go past the first entry; 0x1234 of the
    // "foreign format" row is in neither place.
    vuFormats.Add(7);
    vuFormats.Add(uFormat);
    m_oCache.SetFormats(vuFormats);
    oCString sPath;
    m_oCache.GetPath(oCString("Lit.px.ot"), 3, sPath);
    for (const Case& c : aCases)
    {
        // The row before may have left its file. Removing one that does not exist is no error, so
        // it does not matter whether Load deleted it.
        std::filesystem::remove(m_oRoot.Native(GlslCacheRelative(sPath, m_oRoot)));
        if (!c.m_sFile.empty())
            m_oRoot.Write(GlslCacheRelative(sPath, m_oRoot), c.m_sFile);
        g_oGlslCacheStub = oSGlslCacheStub();
        g_oGlslCacheStub.m_uError = c.m_uError;
        g_oGlslCacheStub.m_iLinkStatus = c.m_iLinkStatus;
        const int64_t iNow = int64_t(std::time(nullptr));
        // The file has just been written and carries about the present time: an executable 1000
        // seconds ahead makes it too old, one 100 seconds back makes it new enough.
        m_oCache.SetExecutableTime(c.m_iExecutableAhead != 0 ? iNow + c.m_iExecutableAhead : iNow - 100);
        // Asks with the key that GlslCacheFileBytes writes by default, so only the row that gives
        // 0x1123 differs in it.
        const uint32_t uProgram = m_oCache.Load(sPath, 0x1122);
        EXPECT_EQ(c.m_bLoaded ? 40u : 0u, uProgram) << c.m_pWhat;
        EXPECT_EQ(c.m_vCalls, g_oGlslCacheStub.m_vCalls) << c.m_pWhat;
        if (c.m_bLoaded)
        {
            EXPECT_EQ("bin", g_oGlslCacheStub.m_sReceived);
            EXPECT_EQ(uFormat, g_oGlslCacheStub.m_uReceivedFormat);
        }
    }
}

TEST_F(GlslCacheStubTest, SaveWritesTheHeaderWithTheSourceKeyAndNeverRewrites)
{
    m_oCache.Init(m_oSetup);
    oCString sPath;
    m_oCache.GetPath(oCString("Lit.px.ot"), 9, sPath);
    m_oCache.Save(sPath, 40, 0x0102030405060708ull);
    const std::string sRelative = GlslCacheRelative(sPath, m_oRoot);
    // The explicit length keeps the zero bytes inside the literal, which would otherwise end it
    // early: 20 bytes of header and 13 of "driver-binary" make 33. The key's bytes all differ, so
    // a wrong byte order would show.
    const std::string sExpected("KGPB\x02\0\0\0\x08\x07\x06\x05\x04\x03\x02\x01\x40\x87\0\0driver-binary", 33);
    EXPECT_EQ(sExpected, m_oRoot.Read(sRelative));
    g_oGlslCacheStub.m_sBinary = "other";
    // Both the binary and the key differ from the first save, yet the file must stay as it was. To
    // replace a file, it has to be deleted first.
    m_oCache.Save(sPath, 40, 5);
    EXPECT_EQ(sExpected, m_oRoot.Read(sRelative));
    // A driver without a binary writes nothing.
    m_oCache.Delete(sPath);
    EXPECT_FALSE(m_oRoot.Exists(sRelative));
    g_oGlslCacheStub.m_sBinary.clear();
    m_oCache.Save(sPath, 40, 5);
    EXPECT_FALSE(m_oRoot.Exists(sRelative));
}

// File times move in steps of the kernel's coarse clock (a few
// milliseconds): returns once a file written now gets a time other than
// a_rPath's, so that a rewrite in the same test is told apart as it would be
// between two runs.
static void WaitForNewFileTime(const oCFilesTestFolder& a_rRoot, const std::string& a_sPath)
{
    // Compares for "different", not "later". The loop is bounded, so it ends without a report if
    // the clock never moves, and it leaves its "probe" file in the folder.
    const auto oBefore = std::filesystem::last_write_time(a_rRoot.Native(a_sPath));
    for (int i = 0; i < 100000; ++i)
    {
        a_rRoot.Write("probe", "p");
        if (std::filesystem::last_write_time(a_rRoot.Native("probe")) != oBefore)
            return;
    }
}

TEST(oCGlslProgramCache, SourceKeyChangesWithEveryWriteToASource)
{
    oCFilesTestFolder oRoot;
    const std::string sFragment = "void main() {}\n";
    const std::string sVertex = "in vec3 p;\n";
    const oCString asPaths[2] = {oCString(oSStringRef(oRoot.Native("a.px"))),
                                 oCString(oSStringRef(oRoot.Native("a.vx")))};
    struct Case
    {
        const char* m_pWhat;
        std::string m_sFragment; // "-" removes the file, "/" makes it a folder
        std::string m_sVertex;
        bool m_bRestoreTime; // the fragment's old modification time is put back
    };
    // In the first row "\r" takes the place of "\n", so the size stays at 15 bytes. In the last
    // row the newline moves from the end of the fragment to the start of the vertex source, so the
    // two texts joined are the same and only the place where they are divided differs.
    const Case aCases[] = {
        {"one byte changed, same size", "void main() {}\r", sVertex, false},
        {"same bytes written again", sFragment, sVertex, false},
        {"older time put back", "void main() {}\r", sVertex, true},
        {"emptied", "", sVertex, false},
        {"removed", "-", sVertex, false},
        {"a folder", "/", sVertex, false},
        {"a byte moved across files", "void main() {}", "\nin vec3 p;\n", false},
    };
    for (const Case& c : aCases)
    {
        // Uses remove_all because the row before may have left a folder under this name, which a
        // write could not replace.
        std::filesystem::remove_all(oRoot.Native("a.px"));
        oRoot.Write("a.px", sFragment);
        oRoot.Write("a.vx", sVertex);
        const auto oOldTime = std::filesystem::last_write_time(oRoot.Native("a.px"));
        const uint64_t uKey = oCGlslProgramCache::HashSources(asPaths, 2);
        // An untouched pair of files must give the same key again, otherwise nothing would ever be
        // loaded from the cache.
        EXPECT_EQ(uKey, oCGlslProgramCache::HashSources(asPaths, 2)) << c.m_pWhat;
        WaitForNewFileTime(oRoot, "a.px");
        std::filesystem::remove_all(oRoot.Native("a.px"));
        if (c.m_sFragment == "/")
            std::filesystem::create_directory(oRoot.Native("a.px"));
        else if (c.m_sFragment != "-")
            oRoot.Write("a.px", c.m_sFragment);
        if (c.m_bRestoreTime)
            std::filesystem::last_write_time(oRoot.Native("a.px"), oOldTime);
        // Written in each row, even with the same text, after the wait for the fragment's new
        // time.
        oRoot.Write("a.vx", c.m_sVertex);
        EXPECT_NE(uKey, oCGlslProgramCache::HashSources(asPaths, 2)) << c.m_pWhat;
    }
    // Emptied and removed are told apart too.
    std::filesystem::remove_all(oRoot.Native("a.px"));
    const uint64_t uRemoved = oCGlslProgramCache::HashSources(asPaths, 2);
    oRoot.Write("a.px", "");
    EXPECT_NE(uRemoved, oCGlslProgramCache::HashSources(asPaths, 2));
}

// The real driver: a linked program comes back from its file on the next
// creation; a short, stale or forged file is deleted, the variant compiled
// from source and the file written again.
TEST_F(oCGlslModuleTest, ProgramsRoundTripThroughTheBinaryCache)
{
    oCGlslProgramCache& rCache = m_pModule->GetProgramCache();
    oSGlslCacheSetup oSetup;
    oSetup.m_sResourceRoot = oCString(oSStringRef(m_oFolder.Native()));
    oSetup.m_pVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    oSetup.m_pRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    oSetup.m_iExecutableTime = int64_t(std::time(nullptr)) - 100;
    rCache.Init(oSetup);
    // Comes after Init and fills the format list that the skip below depends on: a driver may
    // support the calls and still offer no format.
    rCache.QueryFormats();
    if (rCache.GetFormats().IsEmpty())
        GTEST_SKIP() << "the driver offers no program-binary format";
    const uint32_t uFormat = rCache.GetFormats()[0];

    oCShaderVariant* pVariant = MakeVariant("Flat", 12);
    oCString sPath;
    // Asked for only after Init, as the path contains the folder chosen there.
    m_pModule->GetBinaryCachePath(pVariant, sPath);
    const std::string sRelative = GlslCacheRelative(sPath, m_oFolder);
    oCShaderParamSet oParams;
    oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(0.0f, 1.0f, 0.0f, 1.0f));

    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    // A compiled program keeps its shader objects in the record while one loaded from a binary has
    // none, so this field tells the two ways apart throughout the test.
    EXPECT_NE(0u, pVariant->m_pDeviceProgram->m_uVertexShader); // compiled
    const std::string sSaved = m_oFolder.Read(sRelative);
    ASSERT_GT(sSaved.size(), 20u);
    EXPECT_EQ("KGPB", sSaved.substr(0, 4));
    // With an empty binary the helper returns just the 20 header bytes, and from offset 16 on only
    // the format word is left.
    EXPECT_EQ(GlslCacheFileBytes(uFormat, "").substr(16), sSaved.substr(16, 4));

    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    EXPECT_EQ(0u, pVariant->m_pDeviceProgram->m_uVertexShader); // loaded: no shaders
    // The parameters have to be reflected for a loaded program too, or the colour could not be
    // uploaded for the draw below.
    EXPECT_NE(nullptr, pVariant->m_oParams.FindParam(oCHashId("u_color")));
    EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(pVariant, &oParams));

    struct Case
    {
        const char* m_pWhat;
        std::string m_sFile;
        int64_t m_iExecutableTime;
    };
    const int64_t iNow = int64_t(std::time(nullptr));
    // The rows are made from the file really saved. The forged one keeps a header that matches in
    // full, so only the driver can refuse its 256 bytes; the stale one differs from a good file in
    // the key alone.
    const Case aCases[] = {
        {"header only", sSaved.substr(0, 20), iNow - 100},
        {"older than the program", sSaved, iNow + 1000},
        {"forged binary", sSaved.substr(0, 20) + std::string(256, 'z'), iNow - 100},
        {"earlier layout", GlslOldCacheFileBytes(uFormat, sSaved.substr(20)), iNow - 100},
        {"stale source key", GlslCacheFileBytes(uFormat, sSaved.substr(20), 0x1122), iNow - 100},
    };
    for (const Case& c : aCases)
    {
        m_oFolder.Write(sRelative, c.m_sFile);
        rCache.SetExecutableTime(c.m_iExecutableTime);
        ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant)) << c.m_pWhat;
        EXPECT_NE(0u, pVariant->m_pDeviceProgram->m_uVertexShader) << c.m_pWhat;
        EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(pVariant, &oParams)) << c.m_pWhat;
        // Only the header is compared byte for byte. Of the binary it is enough that there is one,
        // since a driver need not return the same bytes for each link.
        EXPECT_EQ(sSaved.substr(0, 20), m_oFolder.Read(sRelative).substr(0, 20)) << c.m_pWhat;
        EXPECT_GT(m_oFolder.Read(sRelative).size(), 20u) << c.m_pWhat;
    }
    // A binary the driver refused raises a GL error, which must have been read by now and not be
    // left for unrelated code to find.
    EXPECT_EQ(0u, glGetError());
}

// A source edited after its program was cached: the program comes from the
// new text even though the cached file is newer than the executable; an
// emptied source is not served from the cache at all.
TEST_F(oCGlslModuleTest, EditedOrEmptiedSourceIsNeverServedFromTheCache)
{
    oCGlslProgramCache& rCache = m_pModule->GetProgramCache();
    oSGlslCacheSetup oSetup;
    oSetup.m_sResourceRoot = oCString(oSStringRef(m_oFolder.Native()));
    oSetup.m_pVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    oSetup.m_pRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Remains 100 seconds back for the whole test, so the age check lets the cached file pass and
    // only the source key can refuse it.
    oSetup.m_iExecutableTime = int64_t(std::time(nullptr)) - 100;
    rCache.Init(oSetup);
    rCache.QueryFormats();
    if (rCache.GetFormats().IsEmpty())
        GTEST_SKIP() << "the driver offers no program-binary format";
    oCShaderVariant* pVariant = MakeVariant("Flat", 12);
    oCString sPath;
    m_pModule->GetBinaryCachePath(pVariant, sPath);
    const std::string sRelative = GlslCacheRelative(sPath, m_oFolder);
    oCShaderParamSet oParams;
    oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    ASSERT_TRUE(m_oFolder.Exists(sRelative));
    EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(pVariant, &oParams));

    // Replaces the green source by a constant red one. A program served from the old file would
    // still draw the parameter's green.
    WriteShader("Flat", "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    EXPECT_NE(0u, pVariant->m_pDeviceProgram->m_uVertexShader); // compiled, not loaded
    EXPECT_EQ(0xFF0000FFu, DrawAndReadCentre(pVariant, &oParams));

    WriteShader("Flat", "");
    EXPECT_FALSE(m_pModule->CreateShaderVariant(pVariant));
    // Accepts either outcome of the failure, no record at all or one marked unusable, as long as
    // the earlier program is not offered for drawing.
    EXPECT_TRUE(pVariant->m_pDeviceProgram == nullptr || !pVariant->m_pDeviceProgram->IsUsable());
    // GL hands out one error flag per call, so they are read until none is left and the next test
    // starts without one.
    while (glGetError() != 0)
    {
    }
}
