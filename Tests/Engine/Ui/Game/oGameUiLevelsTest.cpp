/*
 * Writes UI levels into a test resource tree, loads them through a holder, a description window,
 * the level manager or a pop-up state, and compares the windows that come out. A fixture test
 * first writes its level files, then calls Start, which mounts the tree and makes the scene, and
 * then loads by the key of the same file. Styles, animations, resources and the UI level road are
 * shared by the whole process, so several tests also check that unloading takes a level's entries
 * out again, and TearDown clears the rest. Two plain tests need no tree: one reads an old stored
 * version, the other checks the installed road.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oC2dWindowDescWindow.h"
#include "Engine/Ui/Game/oGameUiLevelRoad.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "oSampleMainMenu.h"
#include "oSampleControlsScreen.h"
#include "Engine/Ui/oCUICircularGauge.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oCAutoPopDescGs.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/Ui/Game/oCUIVfxWindow.h"
#include "Engine/Ui/Game/oCUIVfxWindowDesc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A window description of a derived class: holders do not take it.
class oCTestDerivedWindowDescGo : public oC2dWindowDescGo
{
    oMETA_CLASS_DECLARE(oCTestDerivedWindowDescGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57D35C;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
};
// Registered as a concrete class so that NewScreen can create it through its meta class; the cast
// to oC2dWindowDescGo there holds because that class is its base.
oMETA_CLASS_DEFINE_CONCRETE(oCTestDerivedWindowDescGo, oCTestDerivedWindowDescGo::ClassId, oC2dWindowDescGo,
                            oEMetaRoute::Virtual)

namespace
{
    // A UI level in the text form whose screen's elements nest a_uDepth deep:
    // the root holds element 1, element k holds element k + 1 (each its own
    // object of the file, named "E<k>"), so the file grows by a few hundred
    // bytes a level and nothing in it bounds the depth.
    std::string UiDeepLevelText(std::uint32_t a_uDepth)
    {
        // The text refers to a class as C followed by its index in this table: C0 is the level, C1
        // its graph, C12 to C15 the links, identifier, file and edition parameters, C16 an element
        // and C17 the screen object. Moving an entry therefore breaks the references written
        // below, and the literal 18 in the header must match the number of entries.
        static const char* const s_apClasses[] = {"oCGameLevel[5776](1.6)<[1941868]",
                                                  "oCGoGraph[5778](1.0)<[5800]",
                                                  "oC2dGraph[5800](1.1)<[103222704]",
                                                  "oIGameObject[6033](1.0)<[45427]",
                                                  "oCGameObject[6034](1.12)<[6033]",
                                                  "oI2dGraphNode[6046](1.2)<[1941868]",
                                                  "oIGameComposite[45427](1.0)<[45428]",
                                                  "oIGameAtom[45428](1.1)<[836570]",
                                                  "oISynchronizable[836570](1.1)<[1941868]",
                                                  "oISerializable[1941868](1.0)",
                                                  "oIImmaterialGo[5488623](1.0)<[6034]",
                                                  "oI2dShaderGraphNode[103222704](1.0)<[6046]",
                                                  "oCGameLevelLinks[105465219](1.1)<[1941868]",
                                                  "oCGameLevelIdentifier[105465426](1.3)<[1941868]",
                                                  "oCGameLevelFile[105465427](1.0)<[1941868]",
                                                  "oC2dElementEditionParam[126037069](1.3)<[1941868]",
                                                  "oC2dElementDesc[126437069](1.12)<[1941868]",
                                                  "oC2dWindowDescGo[126437803](1.5)<[5488623]"};
        // Object 0 is the graph and objects 1 to a_uDepth are the elements, so the screen object
        // comes last: for a depth of 50000 it is object 50001 of 50002 in all.
        const std::uint32_t uGo = a_uDepth + 1;
        std::string s;
        // Room for the whole text at once: at 50,000 levels this is 20,004,096 bytes, so the many
        // appended lines do not make the string grow and copy itself again.
        s.reserve(std::size_t(a_uDepth) * 400 + 4096);
        auto Line = [&s](const std::string& a_sLine) { s += a_sLine + "\r\n"; };
        // An element: every stored field with its defaults, the name, and the
        // one child (object index), or none.
        auto Element = [&Line](const std::string& a_sName, std::uint32_t a_uChild)
        {
            // The values carry the name (null), so a field is told by its place alone: a line
            // added, dropped or moved shifts those after it.
            for (const char* p : {"b|(null)=0", "b|(null)=0", "f|(null)=0.5", "f|(null)=0.5", "b|(null)=0",
                                  "b|(null)=0", "b|(null)=0", "f|(null)=1", "f|(null)=1", "b|(null)=0",
                                  "b|(null)=0", "f|(null)=0.5", "f|(null)=0.5"})
                Line(p);
            Line("s|(null)=" + a_sName);
            for (const char* p :
                 {"b|(null)=1", "b|(null)=0", "f|(null)=0", "s|(null)=", "f|(null)=0", "u|(null)=0"})
                Line(p);
            // 0 can stand for no child because object 0 is the graph and never an element.
            if (a_uChild)
            {
                Line("u|Vector.Length=1");
                Line("Vector[0]=&" + std::to_string(a_uChild));
            }
            else
                Line("u|Vector.Length=0");
            Line("s|(null)=");
            Line("s|(null)=");
        };
        Line("//HALBERON oCTextSaver");
        Line("//V1.15");
        Line("//FLAGS=0");
        Line("*Classes=18");
        for (std::size_t i = 0; i < sizeof(s_apClasses) / sizeof(s_apClasses[0]); ++i)
            Line("*Class" + std::to_string(i) + "=" + s_apClasses[i]);
        Line("*Objects=" + std::to_string(a_uDepth + 2));
        Line("*SingleObject0=C1");
        // The file lists the class of every object before the first body; element k names element
        // k + 1, whose body is still to come at that point.
        for (std::uint32_t k = 1; k <= a_uDepth; ++k)
            Line("*SingleObject" + std::to_string(k) + "=C16");
        Line("*SingleObject" + std::to_string(uGo) + "=C17");
        Line("SingleObject0=C1");
        Line("{");
        for (const char* p : {"u|Vector.Length=0", "u|Vector.Length=0", "f|(null)=0", "f|(null)=0",
                              "f|(null)=160", "f|(null)=100", "s|(null)=GoGraph", "s|(null)=", "u|(null)=0",
                              "u|Vector.Length=0", "u|Vector.Length=0"})
            Line(p);
        Line("}");
        for (std::uint32_t k = 1; k <= a_uDepth; ++k)
        {
            Line("SingleObject" + std::to_string(k) + "=C16");
            Line("{");
            // The last element ends the chain: with a depth of 3, E1 holds object 2, E2 holds
            // object 3 and E3 holds none.
            Element("E" + std::to_string(k), k < a_uDepth ? k + 1 : 0);
            Line("}");
        }
        Line("SingleObject" + std::to_string(uGo) + "=C17");
        Line("{");
        // The screen object's fields. The edition parameters (C15) and the root element (C16) are
        // stored in place as nested blocks, not as numbered objects, and the last line opens the
        // root's block, which Element fills and the line after it closes.
        for (const char* p : {"b|(null)=0",
                              "s|(null)=Screen",
                              "s|(null)=",
                              "b|(null)=0",
                              "b|(null)=1",
                              "b|(null)=1",
                              "b|(null)=0",
                              "u|(null)=0",
                              "u|(null)=0",
                              "b|(null)=0",
                              "s|(null)=",
                              "s|(null)=",
                              "f|(null)=1",
                              "f|(null)=1",
                              "f|(null)=1",
                              "f|(null)=1",
                              "f|=0",
                              "f|=0",
                              "b|=0",
                              "b|=0",
                              "b|(null)=0",
                              "(null)=C15",
                              "{",
                              "u|(null)=1920",
                              "u|(null)=1080",
                              "u|(null)=1920",
                              "u|(null)=1080",
                              "u|(null)=1920",
                              "u|(null)=1080",
                              "b|(null)=0",
                              "f|(null)=0.949999988",
                              "}",
                              "(null)=C16",
                              "{"})
            Line(p);
        // The root is no numbered object and does not count as a level: with a_uDepth elements
        // below it, the nesting depth comes out as a_uDepth.
        Element("ROOT", a_uDepth ? 1 : 0);
        Line("}");
        Line("f|(null)=1");
        Line("}");
        // The file object itself, holding identifier, links and level in place. The level's one
        // object is the screen, and its graph is object 0.
        for (const char* p : {"Object=C14",        "{",
                              "i|Version=1",       "b|bLvlId=1",
                              "b|bLinks=1",        "b|bLevel=1",
                              "*a_pLvlId=C13",     "{",
                              "u|(null)=1",        "s|(null)=",
                              "s|(null)=",         "u|m_u32Val1=0",
                              "u|m_u32Val2=0",     "u|m_u32Val3=0",
                              "u|m_u32Val4=0",     "s|m_sEditorFolder=",
                              "s|m_sShortId=",     "f|(null)=1",
                              "f|(null)=1",        "f|(null)=1",
                              "f|(null)=1",        "}",
                              "*a_pLinks=C12",     "{",
                              "u|Vector.Length=0", "u|Vector.Length=0",
                              "u|Vector.Length=0", "}",
                              "*a_pLevel=C0",      "{",
                              "u|Vector.Length=1"})
            Line(p);
        Line("Vector[0]=&" + std::to_string(uGo));
        for (const char* p : {"m_pGraph=&0", "u|Vector.Length=0", "}", "}"})
            Line(p);
        return s;
    }

// A resource root whose "Ui" archive holds the UI levels a test writes, a
// scene, and the game's level road for holders.
class oCGameUiLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.MakeFolder("Ui/Menus");
        oInstallGameUiLevelRoad();
    }
    // Undoes Start in reverse: the scene with its level manager goes first, then the resources,
    // then the archives. The road is taken away too, as it is a setting of the whole process and
    // would otherwise stay for the next test.
    void TearDown() override
    {
        oSetUiLevelRoad(nullptr);
        m_pScene.reset();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    // Called after the test has written its files, so they are on disk when the tree is mounted.
    void Start()
    {
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        m_pScene = std::make_unique<oCGameScene>();
    }
    // Saves the level's objects as "Ui\Menus\<name>" with an identifier and
    // links, as the level manager wants them.
    void Save(const char* a_pName, oCGameLevel& a_rLevel)
    {
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        // A failed assertion leaves Save only, not the calling test, which runs on without the
        // file.
        ASSERT_TRUE(a_rLevel.SaveLevelText(oCString(oSStringRef(m_oTree.m_oFolder.Engine(std::string("Ui/Menus/") + a_pName))),
                                           0, &oIdentifier, &oLinks));
    }
    static oCResourceRef Key(const char* a_pName)
    {
        // Names the file Save writes, seen from the archive: Ui is the archive and the rest, with
        // a backslash, the path inside it. For Main.level.ot that path is also the text
        // GetLevelName returns.
        return oCResourceRef(oSStringRef("Ui"), oSStringRef((std::string("Menus\\") + a_pName).c_str()),
                             oCGameStream::GetStaticMetaClass());
    }
    // A screen: a panel with a title label; the level may hold a text style
    // object the title names.
    static oC2dWindowDescGo* NewScreen(oIMetaClass* a_pClass = nullptr)
    {
        // a_pClass must be oC2dWindowDescGo or derived from it, or the cast is wrong; null stands
        // for oC2dWindowDescGo itself. The callers pass the object on to a level with AddObject.
        auto* pObject = static_cast<oC2dWindowDescGo*>(
            oCreateSerializable(a_pClass ? a_pClass : oC2dWindowDescGo::GetStaticMetaClass()));
        pObject->SetName(oCString("Screen"));
        oC2dElementDesc& rRoot = pObject->m_oRootElement;
        rRoot.m_sName = oCString("ROOT");
        oC2dElementDesc* pPanel = rRoot.AddNewChild(oC2dElementDesc::GetStaticMetaClass());
        pPanel->m_sName = oCString("PANEL");
        // A fraction of the parent's width: 640 pixels in a 1280 wide root and 320 in a 640 wide
        // one, as the tests below expect.
        pPanel->m_fWidth = 0.5f;
        auto* pTitle = static_cast<oC2dLabelDesc*>(pPanel->AddNewChild(oC2dLabelDesc::GetStaticMetaClass()));
        pTitle->m_sName = oCString("TITLE");
        pTitle->m_sFixedText = oCString("Korvel");
        // Just a name, looked up among the listed styles. Some tests save no style of that name,
        // and the screen is built all the same.
        pTitle->m_sStyleName = oCString("TitleStyle");
        return pObject;
    }

    oCResourcesTestTree m_oTree;
    std::unique_ptr<oCGameScene> m_pScene;
    oCUIWindow m_oParent;
    const oCIntRect m_oScreen{0, 0, 1280, 720};
};
} // namespace

TEST_F(oCGameUiLevelsTest, HoldersShareALevelAndBuildTreesOfTheirOwn)
{
    {
        // Level and objects are built, saved and dropped in a scope of their own, so everything
        // below comes from the file.
        oCGameLevel oLevel;
        auto* pStyle = oTCreateSerializable<oCUITextStyleGo>();
        pStyle->SetName(oCString("TitleStyle"));
        pStyle->m_oStyle.m_fSize = 0.05f;
        oLevel.AddObject(pStyle);
        oLevel.AddObject(NewScreen());
        Save("Main.level.ot", oLevel);
    }
    Start();
    m_oParent.SetSize(1280, 720);
    const oSLevelManager& rManager = m_pScene->GetLevelManager();
    {
        oC2dWindowDescHolder oFirst, oSecond;
        ASSERT_TRUE(oFirst.LoadWindowDesc(m_pScene.get(), Key("Main.level.ot"), &m_oParent, m_oScreen));
        ASSERT_TRUE(oSecond.LoadWindowDesc(m_pScene.get(), Key("Main.level.ot"), &m_oParent, m_oScreen));
        ASSERT_EQ(rManager.GetLoadedLevels().Count(), 1u);
        // Two holders, one loaded level: the second load raised the count from 1 to 2, and the
        // level goes only when both holders have given it back.
        EXPECT_EQ(rManager.GetLoadedLevels()[0]->m_iLoadCount, 2);
        EXPECT_EQ(oFirst.GetRootDesc(), oSecond.GetRootDesc());
        EXPECT_NE(oFirst.GetRootWindow(), oSecond.GetRootWindow());
        EXPECT_STREQ(oFirst.GetLevelName().GetText(), "Menus\\Main.level.ot");
        oCUIWindow* pTitle = oFirst.FindElement("TITLE");
        ASSERT_NE(pTitle, nullptr);
        EXPECT_NE(pTitle, oSecond.FindElement("TITLE"));
        // The search covers what lies below the root window, so the root's own name finds nothing.
        EXPECT_EQ(oFirst.FindElement("ROOT"), nullptr);
        EXPECT_EQ(oFirst.FindElementOfClass(oCUILabel::GetStaticMetaClass()), pTitle);
        EXPECT_STREQ(pTitle->GetText().GetText(), "Korvel");
        // The style of the level's style object reached the title.
        auto* pTitleDesc = static_cast<oC2dLabelDesc*>(oFirst.GetRootDesc()->FindByName("TITLE"));
        // 0.05 was set on the level's style object alone; the title only names the style, so the
        // value came through the lookup by name.
        EXPECT_FLOAT_EQ(pTitleDesc->GetTextStyle().m_fSize, 0.05f);
        EXPECT_EQ(oFirst.GetRootWindow()->FindChild("PANEL")->m_iWidth, 640);
        // A new size: the tree is laid out again.
        oFirst.Rebuild(oCIntRect(0, 0, 640, 360));
        // Two root windows, one of each holder: a rebuild that left the old tree behind would make
        // three.
        EXPECT_EQ(m_oParent.GetChildCount(), 2u);
        oFirst.UnloadWindowDesc();
        // One unload of two: the level, its descriptions and its listed style must stay, as
        // oSecond still shows them.
        EXPECT_EQ(rManager.GetLoadedLevels().Count(), 1u);
        EXPECT_EQ(m_oParent.GetChildCount(), 1u);
        EXPECT_NE(oC2dElementStyleMgr::Get().FindStyle(oCTextStyle::GetStaticMetaClass(), oCString("TitleStyle")),
                  nullptr);
        // The second holder goes with its destructor.
    }
    EXPECT_EQ(rManager.GetLoadedLevels().Count(), 0u);
    EXPECT_EQ(m_oParent.GetChildCount(), 0u);
    EXPECT_EQ(oC2dElementStyleMgr::Get().FindStyle(oCTextStyle::GetStaticMetaClass(), oCString("TitleStyle")), nullptr);
}

// A UI level whose elements nest 50,000 deep (about 18 MB of text) is read,
// refused with a message and released without running the stack out (the
// descriptions' destruction alone went about 105,000 frames deep); one as
// deep as a screen may be is shown and goes.
// An effect window of a UI level: the holder reads its description with the
// pointer's path and builds an effect window for it; a path that names
// nothing in the scene plays nothing.
TEST_F(oCGameUiLevelsTest, AnEffectWindowOfALevelIsReadAndBuilt)
{
    {
        oCGameLevel oLevel;
        oC2dWindowDescGo* pScreen = NewScreen();
        auto* pVfx = static_cast<oCUIVfxWindowDesc*>(
            pScreen->m_oRootElement.AddNewChild(oCUIVfxWindowDesc::GetStaticMetaClass()));
        ASSERT_NE(pVfx, nullptr);
        pVfx->m_sName = oCString("GLOW");
        // The part before the colon picks the scope to search; the test's scene is new and has no
        // object Sparks, so the path stays unanswered.
        pVfx->GetVfxSettingsPtr().SetPath(oSStringRef("scene:Sparks"));
        oLevel.AddObject(pScreen);
        Save("Vfx.level.ot", oLevel);
    }
    Start();
    m_oParent.SetSize(1280, 720);
    oC2dWindowDescHolder oHolder;
    ASSERT_TRUE(oHolder.LoadWindowDesc(m_pScene.get(), Key("Vfx.level.ot"), &m_oParent, m_oScreen));
    // Looked up in the description tree, so the cast shows that the stored class came back and not
    // a plain element.
    auto* pDesc = dynamic_cast<oCUIVfxWindowDesc*>(oHolder.GetRootDesc()->FindByName("GLOW"));
    ASSERT_NE(pDesc, nullptr);
    EXPECT_STREQ(pDesc->GetVfxSettingsPtr().GetPath().GetText(), "scene:Sparks");
    EXPECT_NE(pDesc->GetGoPtrOwner(), nullptr);
    auto* pWindow = dynamic_cast<oCUIVfxWindow*>(oHolder.FindElement("GLOW"));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(oHolder.FindElementOfClass(oCUIVfxWindow::GetStaticMetaClass()), pWindow);
    EXPECT_EQ(pWindow->GetVfxSettings(), nullptr);
    oHolder.UnloadWindowDesc();
    EXPECT_EQ(m_oParent.GetChildCount(), 0u);
}

TEST_F(oCGameUiLevelsTest, ALevelNestedFiftyThousandDeepIsRefusedAndOneAThousandDeepShown)
{
    const std::string sText = UiDeepLevelText(50000);
    // 15 << 20 is 15,728,640 bytes; the check makes sure the text has really grown with the depth
    // before its refusal is tested.
    EXPECT_GT(sText.size(), 15u << 20);
    m_oTree.Write("Ui/Menus/Deep.level.ot", sText);
    // Exactly at the limit, so the test also pins that a depth of MaxShownDepth itself is still
    // shown.
    m_oTree.Write("Ui/Menus/Thousand.level.ot", UiDeepLevelText(oC2dElementDesc::MaxShownDepth));
    Start();
    m_oParent.SetSize(1280, 720);
    {
        // One holder for both loads: after the refusal it must be empty and fit for the next
        // level.
        oC2dWindowDescHolder oHolder;
        testing::internal::CaptureStdout();
        const bool bLoaded =
            oHolder.LoadWindowDesc(m_pScene.get(), Key("Deep.level.ot"), &m_oParent, m_oScreen);
        const std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(bLoaded);
        EXPECT_NE(sOut.find("nests its elements 50000 deep"), std::string::npos) << sOut.substr(0, 400);
        EXPECT_EQ(oHolder.GetRootDesc(), nullptr);
        EXPECT_EQ(m_pScene->GetLevelManager().GetLoadedLevels().Count(), 0u);

        ASSERT_TRUE(oHolder.LoadWindowDesc(m_pScene.get(), Key("Thousand.level.ot"), &m_oParent, m_oScreen));
        EXPECT_EQ(oHolder.GetRootDesc()->GetNestingDepth(), oC2dElementDesc::MaxShownDepth);
        // Element 999 lies 999 levels below the root, so the windows were built down to there and
        // not cut short.
        EXPECT_NE(oHolder.FindElement("E999"), nullptr);
        oHolder.Rebuild(oCIntRect(0, 0, 640, 360));
        oHolder.UnloadWindowDesc();
    }
    EXPECT_EQ(m_pScene->GetLevelManager().GetLoadedLevels().Count(), 0u);
    EXPECT_EQ(m_oParent.GetChildCount(), 0u);
    // A window-description window refuses the deep level the same way.
    auto* pWindow = m_oParent.CreateChild<oC2dWindowDescWindow>();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pWindow->LoadFromReference(Key("Deep.level.ot")));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("nest deeper than a screen"), std::string::npos);
    EXPECT_EQ(pWindow->GetDescObject(), nullptr);
    pWindow->Close();
    delete pWindow;
}

TEST_F(oCGameUiLevelsTest, ALevelWithoutTheExactClassShowsNothing)
{
    {
        oCGameLevel oLevel;
        oLevel.AddObject(NewScreen(oCTestDerivedWindowDescGo::GetStaticMetaClass()));
        Save("Derived.level.ot", oLevel);
        oCGameLevel oEmpty;
        Save("Empty.level.ot", oEmpty);
    }
    Start();
    // Wrong class, no object and no file end alike: the load fails, nothing stays loaded and the
    // holder reports that it has no level.
    for (const char* pName : {"Derived.level.ot", "Empty.level.ot", "Missing.level.ot"})
    {
        oC2dWindowDescHolder oHolder;
        EXPECT_FALSE(oHolder.LoadWindowDesc(m_pScene.get(), Key(pName), &m_oParent, m_oScreen)) << pName;
        // The first two files are written and can be opened, so a level read from them must be
        // given back once no fitting screen is found in it.
        EXPECT_EQ(oHolder.GetLoadedLevel(), nullptr) << pName;
        EXPECT_EQ(m_pScene->GetLevelManager().GetLoadedLevels().Count(), 0u) << pName;
        EXPECT_STREQ(oHolder.GetLevelName().GetText(), "<no level>");
    }
}

TEST_F(oCGameUiLevelsTest, TheWindowDescriptionObjectReadsItsStoredVersionsAndRunsItsMethods)
{
    oC2dWindowDescGo* pSaved = NewScreen();
    pSaved->m_bAutoBuild = true;
    pSaved->m_fShowHideTime = 0.0f;
    pSaved->m_oEditionParams.m_uFirstWidth = 1280;
    {
        oCGameLevel oLevel;
        oLevel.AddObject(pSaved);
        Save("Object.level.ot", oLevel);
    }
    Start();
    // Loaded through the manager, without a holder: the record has to be given back by hand, which
    // ReleaseLevel does at the end.
    oSLoadedLevel* pRecord = nullptr;
    ASSERT_TRUE(m_pScene->GetLevelManager().LoadLevel(Key("Object.level.ot"), pRecord, true));
    oC2dWindowDescGo* pObject = oC2dWindowDescGo::FindInLevel(pRecord->m_oLevel, oCString());
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(oC2dWindowDescGo::FindInLevel(pRecord->m_oLevel, oCString("Screen")), pObject);
    EXPECT_EQ(oC2dWindowDescGo::FindInLevel(pRecord->m_oLevel, oCString("None")), nullptr);
    EXPECT_TRUE(pObject->m_bAutoBuild);
    EXPECT_FLOAT_EQ(pObject->m_fShowHideTime, 0.0f);
    EXPECT_EQ(pObject->m_oEditionParams.m_uFirstWidth, 1280u);
    EXPECT_TRUE(pObject->m_oRootElement.IsLoaded());
    EXPECT_EQ(pObject->m_oRootElement.GetGoPtrOwner(), pObject);

    // Built into a window of the caller; the element methods reach the
    // built windows, the hide-now method destroys them.
    m_oParent.SetSize(1280, 720);
    // pRoot belongs to the object's built tree and is valid until Sc_HideRightNow destroys the
    // windows.
    oCUIWindow* pRoot = pObject->BuildInto(&m_oParent);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_TRUE(pObject->IsBuilt());
    pObject->Sc_SetElementText("TITLE", "Play");
    EXPECT_STREQ(pRoot->FindDescendant("TITLE")->GetText().GetText(), "Play");
    pObject->Sc_SetElementText("TITLE", nullptr);
    EXPECT_STREQ(pRoot->FindDescendant("TITLE")->GetText().GetText(), "");
    pObject->Sc_HideElement("PANEL");
    EXPECT_FALSE(pRoot->FindChild("PANEL")->IsVisible());
    pObject->Sc_ShowElement("PANEL");
    EXPECT_TRUE(pRoot->FindChild("PANEL")->IsVisible());
    // No element has this name: the call has to return without effect. No expectation follows it.
    pObject->Sc_HideElement("NOTHING");
    pObject->Sc_HideRightNow();
    EXPECT_FALSE(pObject->IsBuilt());
    EXPECT_EQ(m_oParent.GetChildCount(), 0u);
    // Without a game the object has no desktop to build under by itself.
    pObject->Sc_Show();
    EXPECT_FALSE(pObject->IsBuilt());
    // pObject belongs to the loaded level, so it must not be used after this.
    EXPECT_TRUE(m_pScene->GetLevelManager().ReleaseLevel(pRecord));
}

TEST(oC2dElementEditionParam, OlderVersionsReadWhatTheyStored)
{
    oC2dElementEditionParam oSaved;
    const std::string sText = oSaveText(&oSaved);
    const std::string sVersion = "oC2dElementEditionParam[126037069](1.3)";
    ASSERT_NE(sText.find(sVersion), std::string::npos) << sText;
    // The text saved by the current class serves as the model: its head up to the opening brace is
    // kept and just the version number in it is changed, so the reader takes the values that
    // follow for version 1.0.
    const std::string sHead = oReplaceFirst(sText.substr(0, sText.find("{\n") + 2), sVersion,
                                            "oC2dElementEditionParam[126037069](1.0)");
    oC2dElementEditionParam oRead;
    // Version 1.0 stored four numbers. They land in the second and third size, 800 x 600 and 640 x
    // 480, while the first size, the flag and the factor keep their defaults 1920 x 1080, false
    // and 0.95.
    ASSERT_TRUE(oLoadText(sHead + "u|(null)=800\nu|(null)=600\nu|(null)=640\nu|(null)=480\n}\n", &oRead));
    EXPECT_EQ(oRead.m_uFirstWidth, 1920u);
    EXPECT_EQ(oRead.m_uFirstHeight, 1080u);
    EXPECT_EQ(oRead.m_uSecondWidth, 800u);
    EXPECT_EQ(oRead.m_uThirdHeight, 480u);
    EXPECT_FALSE(oRead.m_bFlag);
    EXPECT_FLOAT_EQ(oRead.m_fFactor, 0.95f);
    // A copy carries the shown flag.
    oRead.m_bShown = false;
    const oC2dElementEditionParam oCopy(oRead);
    EXPECT_FALSE(oCopy.m_bShown);
}

TEST_F(oCGameUiLevelsTest, TheSampleMainMenuShowsItsPanelTitleAndButtons)
{
    ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
    Start();
    m_oParent.SetSize(1280, 720);
    oC2dWindowDescHolder oHolder;
    ASSERT_TRUE(oHolder.LoadWindowDesc(m_pScene.get(), Key("MainMenu.level.ot"), &m_oParent, m_oScreen));
    oCUIWindow* pPanel = oHolder.FindElement("PANEL");
    ASSERT_NE(pPanel, nullptr);
    // 512 is 0.4 of 1280 and 504 is 0.7 of 720. x = (1280 - 512) / 2 = 384 centres the panel
    // across the screen, while y = 144 lies 36 pixels below the centred position (720 - 504) / 2 =
    // 108.
    EXPECT_EQ(pPanel->m_iWidth, 512);
    EXPECT_EQ(pPanel->m_iHeight, 504);
    EXPECT_EQ(pPanel->m_iX, 384);
    EXPECT_EQ(pPanel->m_iY, 144);
    // Equality would also hold for two null pointers, so the next line rules that out.
    EXPECT_EQ(pPanel->GetFadeAnimation(), oC2dElementAnimMgr::Get().FindAnim(oCString("MenuAppear")));
    EXPECT_NE(pPanel->GetFadeAnimation(), nullptr);
    auto* pTitle = dynamic_cast<oCUILabel*>(oHolder.FindElement("LOGO"));
    ASSERT_NE(pTitle, nullptr);
    EXPECT_STREQ(pTitle->GetText().GetText(), "Korvel");
    ASSERT_NE(pTitle->GetParent(), nullptr);
    EXPECT_EQ(pTitle->GetParent()->GetParent(), pPanel);
    for (const char* pName : {"MAIN_BT_CONTINUE", "MAIN_BT_NEW", "MAIN_BT_LOAD", "MAIN_BT_CHAPTERS", "MAIN_BT_SETTINGS",
                              "MAIN_BT_CREDIT", "MAIN_BT_QUIT", "SELECTOR", "VERSION"})
        EXPECT_NE(oHolder.FindElement(pName), nullptr) << pName;
    // The panel is a nine-slice frame of the cooked sample texture: the
    // 8-texel rim at its corners and edges keeps a band of the screen's
    // height (1.2 % of 720 pixels) whatever the panel's size. The cut lies a
    // texel inside the dark centre, so that the stretched centre never
    // filters in the rim's texels.
    auto* pPanelDesc = dynamic_cast<oCUISplitPictureDesc*>(oHolder.GetRootDesc()->FindChild("PANEL"));
    ASSERT_NE(pPanelDesc, nullptr);
    ASSERT_NE(pPanelDesc->GetSplitStyle().GetTexture(), nullptr);
    EXPECT_EQ(pPanelDesc->GetSplitStyle().GetTexture()->GetWidth(), 64);
    auto* pFrame = dynamic_cast<oCUISplitPicture*>(pPanel);
    ASSERT_NE(pFrame, nullptr);
    // The cut of 9 is the 8-texel rim plus one texel of the centre, and 64 - 9 = 55 on the other
    // side. The border on screen is 0.012 * 720 = 8.64, rounded to 9; the two nines have different
    // sources and need not change together.
    EXPECT_EQ(pFrame->m_iInnerLeft, 9);
    EXPECT_EQ(pFrame->m_iInnerRight, 55);
    EXPECT_EQ(pFrame->m_iBorderWidth, 9);
    EXPECT_EQ(pFrame->m_iBorderHeight, 9);
    oHolder.UnloadWindowDesc();
    EXPECT_EQ(oC2dElementAnimMgr::Get().FindAnim(oCString("MenuAppear")), nullptr);
}

TEST_F(oCGameUiLevelsTest, AWindowDescriptionWindowShowsTheFirstScreenOfItsOwnLevel)
{
    {
        oCGameLevel oLevel;
        oC2dWindowDescGo* pFirst = NewScreen();
        oC2dWindowDescGo* pSecond = NewScreen();
        pSecond->SetName(oCString("Second"));
        pSecond->m_oRootElement.m_sName = oCString("SECOND");
        oLevel.AddObject(pFirst);
        oLevel.AddObject(pSecond);
        Save("Popup.level.ot", oLevel);
    }
    Start();
    oCUIWindow oScreen;
    oScreen.SetSize(1280, 720);
    auto* pWindow = oScreen.CreateChild<oC2dWindowDescWindow>();
    // The size is set before the load: the screen is laid out in the window's 640 x 360, not in
    // the 1280 x 720 of its parent.
    pWindow->SetSize(640, 360);
    EXPECT_FALSE(pWindow->LoadFromReference(Key("Missing.level.ot")));
    ASSERT_TRUE(pWindow->LoadFromReference(Key("Popup.level.ot")));
    ASSERT_NE(pWindow->GetDescObject(), nullptr);
    EXPECT_EQ(pWindow->GetDescObject()->GetName(), oCString("Screen"));
    // Nothing of the level is registered in a scene.
    EXPECT_TRUE(m_pScene->GetObjects().IsEmpty());
    oCUIWindow* pRoot = pWindow->FindChild("ROOT");
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->m_iWidth, 640);
    EXPECT_EQ(pRoot->FindChild("PANEL")->m_iWidth, 320);
    EXPECT_TRUE(pWindow->IsListeningToMenuTexts());
    // A new rectangle lays the screen out again.
    pWindow->SetSize(320, 180);
    // pRoot was fetched before the resize and is still used: the tree is laid out in place, not
    // built anew.
    EXPECT_EQ(pRoot->m_iWidth, 320);
    // Closed without a "MNU" slot: the registration and the description go.
    oC2dWindowDescGo* pObject = pWindow->GetDescObject();
    // pObject is fetched before Close, after which the window no longer gives it out. The object
    // itself has to outlive Close, as it is asked below whether its windows and its loaded state
    // are gone; deleting the window comes last.
    pWindow->Close();
    EXPECT_FALSE(pWindow->IsListeningToMenuTexts());
    EXPECT_EQ(pWindow->GetDescObject(), nullptr);
    EXPECT_FALSE(pObject->IsBuilt());
    EXPECT_FALSE(pObject->m_oRootElement.IsLoaded());
    delete pWindow;
}

// The sample controls screen builds its bar, ring, scroll panel and the two
// prompts inside the panel's scrolling layer.
TEST_F(oCGameUiLevelsTest, TheSampleControlsScreenShowsGaugesAPanelAndPrompts)
{
    ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
    ASSERT_TRUE(oSampleWriteControlsScreen(m_oTree.Root()));
    Start();
    m_oParent.SetSize(1280, 720);
    oC2dWindowDescHolder oHolder;
    ASSERT_TRUE(oHolder.LoadWindowDesc(m_pScene.get(), Key("Controls.level.ot"), &m_oParent, m_oScreen));
    auto* pHealth = dynamic_cast<oCUIGauge*>(oHolder.FindElement("HEALTH"));
    ASSERT_NE(pHealth, nullptr);
    EXPECT_EQ(pHealth->m_iWidth, 512);
    ASSERT_NE(pHealth->GetPicture(oCUIGauge::PictureFill), nullptr);
    EXPECT_FLOAT_EQ(pHealth->m_aoColors[1].m_fR, 0.9f);
    EXPECT_NE(dynamic_cast<oCUICircularGauge*>(oHolder.FindElement("BOOST")), nullptr);
    auto* pList = dynamic_cast<oCUIScrollPanel*>(oHolder.FindElement("LIST"));
    ASSERT_NE(pList, nullptr);
    // 432 is 0.6 of 720; the scroll bar's width is measured against this height, not against the
    // panel's width.
    EXPECT_EQ(pList->m_iHeight, 432);
    EXPECT_EQ(pList->GetScrollBar()->m_iWidth, 22); // 0.05 of 432, rounded
    EXPECT_NE(pList->GetScrollBar()->m_rPictures[1], nullptr);
    auto* pJump = dynamic_cast<oCUIGameInputDisplay*>(oHolder.FindElement("JUMP_PROMPT"));
    auto* pAttack = dynamic_cast<oCUIGameInputDisplay*>(oHolder.FindElement("ATTACK_PROMPT"));
    ASSERT_NE(pJump, nullptr);
    ASSERT_NE(pAttack, nullptr);
    // The prompts hang below the panel's scroll layer, so the panel itself is not their parent.
    EXPECT_EQ(pJump->GetParent(), pList->GetScrollLayer());
    EXPECT_STREQ(pJump->m_sActionName.GetText(), "Jump");
    EXPECT_FLOAT_EQ(pJump->m_oPictureColor.m_fG, 0.95f); // the prompt style's colour
    EXPECT_TRUE(pAttack->m_bPadOnly);
}

// A description pop-up shows the level's first screen in a window filling
// the black background, fades in 1 s, holds 2 s, fades out 1 s and ends; a
// level that cannot be read ends it at once, showing nothing.
TEST_F(oCGameUiLevelsTest, ADescriptionPopUpShowsTheScreenThenEnds)
{
    {
        oCGameLevel oLevel;
        oLevel.AddObject(NewScreen());
        Save("Popup.level.ot", oLevel);
    }
    Start();
    oSUIManager oManager;
    oCUIDesktop oDesktop;
    oDesktop.SetSize(1280, 720);
    oDesktop.SetInsets(0, 0);
    oManager.m_vpDesktops.Add(&oDesktop);
    oIGame oGame;
    oSTime oTime;
    auto* pState = oMetaNew<oCAutoPopDescGs>();
    // The level is set before the state is pushed, as pushing loads it: the content window exists
    // right after.
    pState->SetLevel(Key("Popup.level.ot"));
    oGame.PushState(oTime, pState);
    ASSERT_EQ(oGame.GetStateCount(), 1u);
    auto* pWindow = dynamic_cast<oC2dWindowDescWindow*>(pState->GetContentWindow());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetParent(), pState->GetBackground());
    EXPECT_EQ(pWindow->m_iWidth, 1280);
    ASSERT_NE(pWindow->FindChild("ROOT"), nullptr);
    EXPECT_EQ(pWindow->m_fAlpha, 0.0f);
    oTime.m_fDelta = 1.0f;
    // One update a second: at 1 s the fade-in is complete, 2 s and 3 s are the hold, and at 4 s
    // the fade-out has reached 0. The state is still there then and ends with the update after.
    for (const float fAlpha : {1.0f, 1.0f, 1.0f, 0.0f})
    {
        oTime.m_fTotal += 1.0f;
        oGame.Update(oTime);
        ASSERT_EQ(oGame.GetStateCount(), 1u);
        EXPECT_FLOAT_EQ(pWindow->m_fAlpha, fAlpha) << oTime.m_fTotal;
    }
    oGame.Update(oTime);
    EXPECT_EQ(oGame.GetStateCount(), 0u);
    EXPECT_EQ(oDesktop.GetChildCount(), 0u);

    pState = oMetaNew<oCAutoPopDescGs>();
    pState->SetLevel(Key("Missing.level.ot"));
    oGame.PushState(oTime, pState);
    // One update is enough: there is no screen to fade, so none of the 4 s is waited for.
    oGame.Update(oTime);
    EXPECT_EQ(oGame.GetStateCount(), 0u);
    EXPECT_EQ(oDesktop.GetChildCount(), 0u);
    // The list holds the address of the local oDesktop, which is destroyed before oManager as it
    // was declared after it; emptying the list first leaves the manager no dangling pointer.
    oManager.m_vpDesktops.Clear();
}

TEST(oGameUiLevelRoad, TheStartUpHooksInstallTheRoad)
{
    // The test environment started the hooks; the fixtures above install
    // the road again and take it away, so it is installed here the same way.
    const oSUiLevelRoad* pBefore = oGetUiLevelRoad();
    oInstallGameUiLevelRoad();
    const oSUiLevelRoad* pRoad = oGetUiLevelRoad();
    ASSERT_NE(pRoad, nullptr);
    // The holders reach the level code through these function pointers, so each entry has to be
    // set, not just the table.
    EXPECT_TRUE(pRoad->m_pfnLoad && pRoad->m_pfnRelease && pRoad->m_pfnLevelPath && pRoad->m_pfnBuild &&
                pRoad->m_pfnRelayout);
    // Installing again gives the same table, not a new one. Null is left out of the comparison: a
    // fixture that ran before has taken the road away.
    if (pBefore)
        EXPECT_EQ(pBefore, pRoad);
    // Puts back what was there, null included, so this test does not change what later ones find.
    oSetUiLevelRoad(pBefore);
}

TEST_F(oCGameUiLevelsTest, AScrollBarStyleObjectReadFromALevelListsItsOwnStyle)
{
    {
        oCGameLevel oLevel;
        auto* pStyle = oTCreateSerializable<oCUISplitScrollBarStyleGo>();
        pStyle->SetName(oCString("BarStyle"));
        oLevel.AddObject(pStyle);
        // The holder refuses a level without a screen, so one is needed here although nothing in
        // it uses the bar style.
        oLevel.AddObject(NewScreen());
        Save("Main.level.ot", oLevel);
    }
    Start();
    m_oParent.SetSize(1280, 720);
    // The class of the style, not of the object that carries it: styles are looked up by class and
    // name.
    oIMetaClass* pStyleClass = oCUISplitScrollBarStyle::GetStaticMetaClass();
    {
        oC2dWindowDescHolder oHolder;
        ASSERT_TRUE(oHolder.LoadWindowDesc(m_pScene.get(), Key("Main.level.ot"), &m_oParent, m_oScreen));
        const oI2dElementStyle* pListed = oC2dElementStyleMgr::Get().FindStyle(pStyleClass, oCString("BarStyle"));
        ASSERT_NE(pListed, nullptr);
        EXPECT_EQ(pListed->GetMetaClass(), pStyleClass);
        oHolder.UnloadWindowDesc();
    }
    EXPECT_EQ(oC2dElementStyleMgr::Get().FindStyle(pStyleClass, oCString("BarStyle")), nullptr);
}
