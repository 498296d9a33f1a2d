#include "Engine/Render/Gl/oGlEntryPoints.h"

#include "Kernel/Diagnostics/oIInfoFeedParam.h"
#include "oGlTestContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace
{
// What the fake driver offers, by exact name, and every name it was asked for.
std::map<std::string, void*> g_mapFakeDriver;
std::vector<std::string> g_vAsked;

void* oFakeLoader(const char* a_szName)
{
    g_vAsked.push_back(a_szName);
    const auto it = g_mapFakeDriver.find(a_szName);
    return it != g_mapFakeDriver.end() ? it->second : nullptr;
}

class oGlEntryPointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_mapFakeDriver.clear();
        g_vAsked.clear();
        m_pfnPrevious = oSetGlProcLoader(&oFakeLoader);
    }
    // The pointers go back to the real driver's, not to this fixture's fakes.
    void TearDown() override
    {
        oSetGlProcLoader(m_pfnPrevious);
        oLoadGlEntryPoints();
    }

    oFnGlProcLoader m_pfnPrevious = nullptr;
    int m_aiFunctions[4] = {};
};

// Records entries as "name=value".
class oCRecordingFeedParam : public oIInfoFeedParam
{
public:
    void WriteQuoted(const oCString& a_sName, const oCString& a_sValue) override { Write(a_sName, a_sValue); }
    void Write(const oCString& a_sName, const oCString& a_sValue) override
    {
        m_sEntries += std::string(a_sName.GetText()) + "=" + a_sValue.GetText() + ";";
    }
    std::string m_sEntries;
};
} // namespace

TEST_F(oGlEntryPointsTest, LookupTriesCoreThenArbThenExt)
{
    struct oSCase
    {
        const char* m_szOffered; // the one name the driver has, null for none
        int m_iExpected;         // index of the expected function, -1 for null
        size_t m_uAsked;
    };
    const oSCase aCases[] = {{"glThing", 0, 1}, {"glThingARB", 1, 2}, {"glThingEXT", 2, 3}, {nullptr, -1, 3}};
    for (const oSCase& rCase : aCases)
    {
        g_mapFakeDriver.clear();
        g_vAsked.clear();
        if (rCase.m_szOffered != nullptr)
            g_mapFakeDriver[rCase.m_szOffered] = &m_aiFunctions[rCase.m_iExpected];
        void* pFound = &m_aiFunctions[3];
        oGetGlProcAddress(pFound, "glThing");
        EXPECT_EQ(rCase.m_iExpected < 0 ? nullptr : &m_aiFunctions[rCase.m_iExpected], pFound);
        EXPECT_EQ(rCase.m_uAsked, g_vAsked.size());
    }
    // Core wins over the suffixed names.
    g_mapFakeDriver = {{"glThing", &m_aiFunctions[0]}, {"glThingEXT", &m_aiFunctions[2]}};
    void* pFound = nullptr;
    oGetGlProcAddress(pFound, "glThing");
    EXPECT_EQ(&m_aiFunctions[0], pFound);
}

TEST_F(oGlEntryPointsTest, NamesTooLongForTheSuffixesAreTriedOnce)
{
    const std::string sLong(125, 'g');
    void* pFound = &m_aiFunctions[0];
    oGetGlProcAddress(pFound, sLong.c_str());
    EXPECT_EQ(nullptr, pFound);
    EXPECT_EQ(1u, g_vAsked.size());
}

TEST_F(oGlEntryPointsTest, DriverWithOnlyExtNamesFillsThePointersItHas)
{
    g_mapFakeDriver["glGenFramebuffersEXT"] = &m_aiFunctions[0];
    g_mapFakeDriver["glBlendFunciARB"] = &m_aiFunctions[1];
    oLoadGlEntryPoints();
    EXPECT_EQ(reinterpret_cast<void*>(&m_aiFunctions[0]), reinterpret_cast<void*>(oglGenFramebuffers));
    EXPECT_EQ(reinterpret_cast<void*>(&m_aiFunctions[1]), reinterpret_cast<void*>(oglBlendFunci));
    EXPECT_EQ(nullptr, oglGetProgramiv);
    EXPECT_EQ(nullptr, oglProgramParameteri);
    // Every name in the list is asked for, in order, three times when missing.
    ASSERT_FALSE(g_vAsked.empty());
    EXPECT_EQ("glGetProgramiv", g_vAsked[0]);
    EXPECT_EQ("glGetProgramivARB", g_vAsked[1]);
    EXPECT_EQ("glGetProgramivEXT", g_vAsked[2]);
    EXPECT_EQ("glProgramParameteriEXT", g_vAsked.back());
}

TEST(oGlExtensions, WholeNamesOnly)
{
    const char* szList = "GL_ARB_multitexture GL_EXT_texture_filter_anisotropic GL_ARB_sync";
    struct oSCase
    {
        const char* m_szList;
        const char* m_szName;
        bool m_bExpected;
    };
    const oSCase aCases[] = {
        {szList, "GL_ARB_multitexture", true},
        {szList, "GL_ARB_sync", true},
        {szList, "GL_EXT_texture_filter_anisotropic", true},
        {szList, "GL_ARB_multi", false},        // first part of a longer name
        {szList, "ARB_sync", false},            // last part of a longer name
        {szList, "GL_EXT_texture", false},
        {"GL_ARB_sync_x GL_ARB_sync", "GL_ARB_sync", true}, // a later whole hit counts
        {"", "GL_ARB_sync", false},
        {nullptr, "GL_ARB_sync", false},
        {szList, "", false},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(rCase.m_bExpected, oExtensionListHas(rCase.m_szList, rCase.m_szName)) << rCase.m_szName;
}

TEST(oGlErrors, Descriptions)
{
    struct oSCase
    {
        uint32_t m_uCode;
        const char* m_szPrefix;
    };
    const oSCase aCases[] = {
        {1282, "GL_INVALID_OPERATION (1282) "},
        {1280, "GL_INVALID_ENUM (1280) "},
        {1286, "GL_INVALID_FRAMEBUFFER_OPERATION (1286) "},
        {32817, "GL_TABLE_TOO_LARGE (32817) "},
        {100902, "GLU_OUT_OF_MEMORY (100902) "},
        {7, "<unknown error value> (7) "},
    };
    for (const oSCase& rCase : aCases)
    {
        oCString sText("before: ");
        oDescribeGlError(rCase.m_uCode, sText);
        const std::string s = sText.GetText();
        const std::string sPrefix = std::string("before: ") + rCase.m_szPrefix;
        ASSERT_EQ(sPrefix, s.substr(0, sPrefix.size())) << s;
        EXPECT_GT(s.size(), sPrefix.size()) << "a GLU text or its stand-in follows";
    }
    oCString sText;
    oDescribeGlError(1282, sText);
    EXPECT_STREQ("GL_INVALID_OPERATION (1282) invalid operation", sText.GetText());
    sText = oCString();
    oDescribeGlError(7, sText);
    EXPECT_STREQ("<unknown error value> (7) <GLU provides no GL error text>", sText.GetText());
}

TEST_F(oCGlContextTest, RealContextLoadsEntryPointsAndSwapControl)
{
    EXPECT_NE(nullptr, oglBlendFunci);
    EXPECT_NE(nullptr, oglGenFramebuffers);
    EXPECT_NE(nullptr, oglProgramBinary);
    EXPECT_TRUE(oHasWglSwapControl());
    EXPECT_NE(nullptr, oglSwapInterval);
    EXPECT_TRUE(oHasAnisotropicFiltering());
    EXPECT_TRUE(oHasGlExtension("GL_EXT_texture_filter_anisotropic"));
    EXPECT_FALSE(oHasGlExtension("GL_EXT_texture_filter"));
}

TEST_F(oCGlContextTest, LastErrorIsKeptUntilCleared)
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
    oClearLastGlError();
    oCString sText;
    EXPECT_FALSE(oCheckLastGlError(sText));
    glEnable(0xFFFF);
    EXPECT_EQ(1280u, oGetGlErrorOnce());
    EXPECT_EQ(1280u, oGetLastGlError());
    EXPECT_TRUE(oCheckLastGlError(sText));
    EXPECT_EQ(0, std::strncmp("GL_INVALID_ENUM (1280) ", sText.GetText(), 23));
    oClearLastGlError();
    EXPECT_EQ(0u, oGetLastGlError());
}

TEST_F(oCGlContextTest, ReportsDriverStrings)
{
    oCRecordingFeedParam oParam;
    oReportGlString(GL_VENDOR, oParam, "Vendor");
    oReportGlString(0x1234, oParam, "Nothing");
    while (glGetError() != GL_NO_ERROR)
    {
    }
    EXPECT_EQ(0u, oParam.m_sEntries.find("Vendor="));
    EXPECT_NE(std::string::npos, oParam.m_sEntries.find(";Nothing=NULL;"));
    EXPECT_EQ(std::string::npos, oParam.m_sEntries.find("Vendor=NULL"));
}
