// Fuzzes UI levels through window-description holders. The first byte picks
// the form (even: the text file "Menus\\F.level.ot" of the "Ui" archive; odd:
// the same bytes as a binary level copy in memory, added to the scene's level
// manager first) and, with the second, the screen size (0 to 4095 by 0 to
// 4095 pixels); the rest is the level. Two holders load it: they must share
// one level record and build trees of their own (or both fail with nothing
// held). Each tree is laid out again at a second size, searched by name and
// by class, shown and hidden, the descriptions' windows are created, relaid,
// found and destroyed; then both holders unload and nothing may be held,
// registered or listed. A text level is also read by a window-description
// window into a level of its own, shown, resized and closed. A first byte of
// 0xFF makes the level instead: a text level whose elements nest as deep as
// the next two bytes say (up to 3,000: three times the deepest screen shown
// and far more than raw bytes of the fuzzer's length could hold; deeper
// ones only take longer to read), the screen size from the fourth.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oC2dWindowDescWindow.h"
#include "Engine/Ui/Game/oGameUiLevelRoad.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "../../../Common/Files/oFuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
void UiFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

oCResourceRef UiFuzzKey()
{
    return oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\F.level.ot"), oCGameStream::GetStaticMetaClass());
}

std::string UiFuzzNative(std::string a_sPath)
{
    for (char& c : a_sPath)
        if (c == '\\')
            c = '/';
    return a_sPath;
}

// A UI level in the text form whose screen's elements nest a_uDepth deep:
// the root holds element 1, element k holds element k + 1 (each its own
// object of the file, named "E<k>"), so the file grows by a few hundred
// bytes a level and nothing in it bounds the depth.
std::string UiDeepLevelText(std::uint32_t a_uDepth)
{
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
    const std::uint32_t uGo = a_uDepth + 1;
    std::string s;
    s.reserve(std::size_t(a_uDepth) * 400 + 4096);
    auto Line = [&s](const std::string& a_sLine) { s += a_sLine + "\r\n"; };
    // An element: every stored field with its defaults, the name, and the
    // one child (object index), or none.
    auto Element = [&Line](const std::string& a_sName, std::uint32_t a_uChild)
    {
        for (const char* p : {"b|(null)=0", "b|(null)=0", "f|(null)=0.5", "f|(null)=0.5", "b|(null)=0",
                              "b|(null)=0", "b|(null)=0", "f|(null)=1", "f|(null)=1", "b|(null)=0",
                              "b|(null)=0", "f|(null)=0.5", "f|(null)=0.5"})
            Line(p);
        Line("s|(null)=" + a_sName);
        for (const char* p :
             {"b|(null)=1", "b|(null)=0", "f|(null)=0", "s|(null)=", "f|(null)=0", "u|(null)=0"})
            Line(p);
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
        Element("E" + std::to_string(k), k < a_uDepth ? k + 1 : 0);
        Line("}");
    }
    Line("SingleObject" + std::to_string(uGo) + "=C17");
    Line("{");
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
    Element("ROOT", a_uDepth ? 1 : 0);
    Line("}");
    Line("f|(null)=1");
    Line("}");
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

// Walks the description tree (bounded by its size) creating, laying out and
// finding what it names.
void UiFuzzExercise(oC2dElementDesc& a_rRoot, oCUIWindow& a_rParent, const oCIntRect& a_rScreen)
{
    a_rRoot.CreateWindows(&a_rParent);
    a_rRoot.Relayout(a_rScreen);
    std::uint32_t uVisited = 0;
    for (oC2dElementDesc* pChild : a_rRoot.GetChildren())
    {
        if (++uVisited > 64)
            break;
        // Names are looked up as C strings: one with a zero byte inside is
        // found by its first part, if at all.
        const oCString& rsName = pChild->m_sName;
        oC2dElementDesc* pFound = a_rRoot.FindByName(rsName.GetText());
        UiFuzzCheck(pFound != nullptr || std::strlen(rsName.GetText()) != rsName.Length());
        pChild->SetAnchorX(pChild->m_fAnchorX + 0.125f);
        (void)pChild->GetTreeRow();
    }
    a_rRoot.DestroyWindows(false);
    UiFuzzCheck(a_rRoot.GetWindow() == nullptr);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    const std::string sRoot = oFuzzResourceRoot();
    std::filesystem::create_directories(UiFuzzNative(sRoot + "Ui/Menus"));
    oFuzzWriteFile(UiFuzzNative(sRoot + "Ui/Menus/F.level.ot"), "", 0);
    static const char* s_apArgs[] = {"fuzz", "-usenocache", "-UseNoCookEntries"};
    static oSCommandLine s_oArgs;
    s_oArgs.Set(3, s_apArgs);
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    rArchives.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), s_oArgs);
    rArchives.ChooseCookingMode(oSStringRef(), s_oArgs);
    rArchives.LoadArchives(oSStringRef(sRoot.c_str()));
    oSResourceManager::Get().Start();
    oInstallGameUiLevelRoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 2)
        return 0;
    std::string sGenerated;
    const bool bDeep = a_pData[0] == 0xFF && a_uSize >= 4;
    if (bDeep)
        sGenerated = UiDeepLevelText((std::uint32_t(a_pData[1]) | std::uint32_t(a_pData[2]) << 8) % 3001u);
    const bool bText = bDeep || (a_pData[0] & 1) == 0;
    const std::uint8_t uSize = bDeep ? a_pData[3] : a_pData[1];
    const std::int32_t iWidth = std::int32_t(bDeep ? 40 : a_pData[0] >> 1) * 32 + (uSize & 31);
    const std::int32_t iHeight = std::int32_t(uSize) * 16;
    const char* pLevel = bDeep ? sGenerated.data() : reinterpret_cast<const char*>(a_pData + 2);
    const std::size_t uLevelSize = bDeep ? sGenerated.size() : a_uSize - 2;
    oFuzzWriteFile(UiFuzzNative(oFuzzResourceRoot() + "Ui/Menus/F.level.ot"), pLevel, bText ? uLevelSize : 0);
    {
        oCGameScene oScene;
        oSLevelManager& rManager = oScene.GetLevelManager();
        oSLoadedLevel* pAdded = nullptr;
        if (!bText)
        {
            oCMemoryBinaryStream oStream;
            const std::uint32_t uWord = 16;
            oStream.Write(&uWord, sizeof uWord);
            oStream.Write(pLevel, static_cast<std::uint32_t>(uLevelSize));
            oStream.Rewind();
            if (!rManager.AddLevelFromStream(UiFuzzKey(), oStream, pAdded))
                pAdded = nullptr;
        }
        oCUIWindow oParent;
        oParent.SetSize(iWidth, iHeight);
        const oCIntRect oScreen(0, 0, iWidth, iHeight);
        oC2dWindowDescHolder oFirst, oSecond;
        const bool bFirst = oFirst.LoadWindowDesc(&oScene, UiFuzzKey(), &oParent, oScreen);
        const bool bSecond = oSecond.LoadWindowDesc(&oScene, UiFuzzKey(), &oParent, oScreen);
        UiFuzzCheck(bFirst == bSecond);
        if (bFirst)
        {
            UiFuzzCheck(oFirst.GetLoadedLevel() == oSecond.GetLoadedLevel());
            UiFuzzCheck(oFirst.GetRootDesc() == oSecond.GetRootDesc());
            UiFuzzCheck(!oFirst.GetRootWindow() || oFirst.GetRootWindow() != oSecond.GetRootWindow());
            const oCIntRect oSecondSize(0, 0, iHeight, iWidth);
            oFirst.Rebuild(oSecondSize);
            (void)oFirst.FindElement("TITLE");
            (void)oSecond.FindElementOfClass(oCUILabel::GetStaticMetaClass());
            oFirst.SetShown(false, true);
            oSecond.SetShown(true, false);
            oFirst.BringToFront();
            if (oC2dElementDesc* pRoot = oFirst.GetRootDesc())
                UiFuzzExercise(*pRoot, oParent, oSecondSize);
        }
        oFirst.UnloadWindowDesc();
        oSecond.UnloadWindowDesc();
        UiFuzzCheck(oParent.GetChildCount() == 0);
        // A window-description window reads the text file into its own
        // level, shows it, is resized and closed.
        if (bText)
        {
            auto* pWindow = oParent.CreateChild<oC2dWindowDescWindow>();
            pWindow->SetSize(iWidth, iHeight);
            if (pWindow->LoadFromReference(UiFuzzKey()))
            {
                UiFuzzCheck(pWindow->GetDescObject() != nullptr);
                pWindow->SetSize(iHeight, iWidth);
            }
            pWindow->Close();
            UiFuzzCheck(pWindow->GetDescObject() == nullptr);
            delete pWindow;
        }
        if (pAdded)
            UiFuzzCheck(rManager.ReleaseLevel(pAdded));
        UiFuzzCheck(rManager.GetLoadedLevels().IsEmpty());
        UiFuzzCheck(oScene.GetObjects().IsEmpty());
        UiFuzzCheck(oC2dElementStyleMgr::Get().GetStyles().IsEmpty());
        UiFuzzCheck(oC2dElementAnimMgr::Get().GetAnims().IsEmpty());
    }
    oSResourceManager::Get().ReleaseEverything();
    return 0;
}
