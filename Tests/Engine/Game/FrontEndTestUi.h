#pragma once

#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <functional>
#include <map>
#include <string>

// A UI level road for tests: a description path names a function that
// builds the window tree; loads and releases are counted.
class oCFrontEndTestUi
{
public:
    using oFnBuild = std::function<oCUIWindow*()>;

    oCFrontEndTestUi();
    ~oCFrontEndTestUi();
    oCFrontEndTestUi(const oCFrontEndTestUi&) = delete;
    oCFrontEndTestUi& operator=(const oCFrontEndTestUi&) = delete;

    void Define(const std::string& a_sPath, oFnBuild a_fnBuild) { m_mBuilders[a_sPath] = std::move(a_fnBuild); }

    // Window makers: a named window of a kind, with a size, added to a parent.
    template <class T = oCUIWindow>
    static T* Make(oCUIWindow* a_pParent, const char* a_pcName, int32_t a_iY = 0, int32_t a_iHeight = 0)
    {
        T* pWindow = new T;
        pWindow->SetName(a_pcName);
        pWindow->SetPosition(0, a_iY);
        pWindow->SetSize(0, a_iHeight);
        if (a_pParent)
            a_pParent->AddChild(pWindow);
        return pWindow;
    }

    int m_iLoads = 0;
    int m_iReleases = 0;

private:
    static bool Load(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent,
                     const oCIntRect& a_rScreen, oSLoadedLevel*& a_rpLevel, oC2dElementDesc*& a_rpRootDesc,
                     oCUIWindow*& a_rpRootWindow);
    static void Release(oCGameScene* a_pScene, oSLoadedLevel* a_pLevel);
    static const char* LevelPath(const oSLoadedLevel* a_pLevel);

    std::map<std::string, oFnBuild> m_mBuilders;
    oSUiLevelRoad m_oRoad;
};
