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
// window into a level of its own, shown, resized and closed.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Kernel/Process/oSCommandLine.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Threads/oThread.h"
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
    const bool bText = (a_pData[0] & 1) == 0;
    const std::int32_t iWidth = std::int32_t(a_pData[0] >> 1) * 32 + (a_pData[1] & 31);
    const std::int32_t iHeight = std::int32_t(a_pData[1]) * 16;
    const char* pLevel = reinterpret_cast<const char*>(a_pData + 2);
    const std::size_t uLevelSize = a_uSize - 2;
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
            rManager.ReleaseLevel(pAdded);
        UiFuzzCheck(rManager.GetLoadedLevels().IsEmpty());
        UiFuzzCheck(oScene.GetObjects().IsEmpty());
        UiFuzzCheck(oC2dElementStyleMgr::Get().GetStyles().IsEmpty());
        UiFuzzCheck(oC2dElementAnimMgr::Get().GetAnims().IsEmpty());
    }
    oSResourceManager::Get().ReleaseEverything();
    return 0;
}
