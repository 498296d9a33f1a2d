#include "Engine/Ui/Game/oGameUiLevelRoad.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <string>

namespace
{
bool GameUiLoad(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent, const oCIntRect& a_rScreen,
                oSLoadedLevel*& a_rpLevel, oC2dElementDesc*& a_rpRootDesc, oCUIWindow*& a_rpRootWindow)
{
    if (!a_pScene)
        return false;
    oSLevelManager& rManager = a_pScene->GetLevelManager();
    oSLoadedLevel* pLevel = nullptr;
    if (!rManager.LoadUiLevel(a_rLevel, pLevel) || !pLevel)
        return false;
    oC2dWindowDescGo* pObject = oC2dWindowDescGo::FindInLevel(pLevel->m_oLevel, oCString());
    if (!pObject)
    {
        (void)rManager.ReleaseLevel(pLevel); // a teardown goes on: the load fails either way
        return false;
    }
    // The toolkit's windows cost their depth in every change (each walks up
    // to its root): a screen nested deeper than a screen can be is refused.
    const std::uint32_t uDepth = pObject->m_oRootElement.GetNestingDepth();
    if (uDepth > oC2dElementDesc::MaxShownDepth)
    {
        const std::string sLine = std::string("Warning: UI level ") + a_rLevel.GetPath().GetText() +
                                  " nests its elements " + std::to_string(uDepth) + " deep (more than " +
                                  std::to_string(oC2dElementDesc::MaxShownDepth) + "); it is not shown\n";
        oConsolePrint(sLine.c_str());
        (void)rManager.ReleaseLevel(pLevel); // a teardown goes on: the load fails either way
        return false;
    }
    a_rpLevel = pLevel;
    a_rpRootDesc = &pObject->m_oRootElement;
    a_rpRootWindow = a_rpRootDesc->Build(a_pParent, a_rScreen);
    return true;
}

void GameUiRelease(oCGameScene* a_pScene, oSLoadedLevel* a_pLevel)
{
    if (a_pScene && a_pLevel)
        (void)a_pScene->GetLevelManager().ReleaseLevel(a_pLevel); // the last thing done
}

const char* GameUiLevelPath(const oSLoadedLevel* a_pLevel)
{
    return a_pLevel ? a_pLevel->m_oKey.GetPath().GetText() : "";
}

oCUIWindow* GameUiBuild(oC2dElementDesc* a_pDesc, oCUIWindow* a_pParent, const oCIntRect& a_rScreen)
{
    return a_pDesc->Build(a_pParent, a_rScreen);
}

bool GameUiRelayout(oC2dElementDesc* a_pDesc, oCUIWindow* a_pRoot, const oCIntRect& a_rScreen)
{
    const bool bBound = a_pDesc->BindWindows(a_pRoot);
    if (bBound)
        a_pDesc->Relayout(a_rScreen);
    a_pDesc->ForgetWindows();
    return bBound;
}

constinit const oSUiLevelRoad s_oGameUiLevelRoad{&GameUiLoad, &GameUiRelease, &GameUiLevelPath, &GameUiBuild,
                                                 &GameUiRelayout};

// A program that has the game's screens has their road from the start; the
// stop takes it away again unless another one replaced it.
void GameUiLevelRoadHook(bool a_bStart)
{
    if (a_bStart)
    {
        if (!oGetUiLevelRoad())
            oInstallGameUiLevelRoad();
    }
    else if (oGetUiLevelRoad() == &s_oGameUiLevelRoad)
        oSetUiLevelRoad(nullptr);
}

const oSInitHook s_oGameUiLevelRoadHook(&GameUiLevelRoadHook, 500);
} // namespace

void oInstallGameUiLevelRoad()
{
    oSetUiLevelRoad(&s_oGameUiLevelRoad);
}
