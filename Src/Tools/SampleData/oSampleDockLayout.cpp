/*
 * Builds a small editor dock layout in memory and saves it as a text object file.
 * oSampleWriteDockLayout makes the layout, has oSampleFillDockLayout fill it, then creates the
 * folder before saving, and returns false if either step fails.
 */
#include "oSampleDockLayout.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Text/oSStringRef.h"
#include "Engine/UiToolkit/oCUiDockLayout.h"
#include "Common/Files/oFileSystem.h"

void oSampleFillDockLayout(oCUiDockLayout& a_rLayout)
{
    // Clearing first makes a repeated fill give the same two docks instead of four.
    a_rLayout.m_vDocks.Clear();
    oCUiDockLayoutDock oMain;
    oMain.m_sName.AssignCStr("MainDock");
    oCUiDockLayoutTab oTab;
    oTab.m_sKindName.AssignCStr("Outliner");
    oTab.m_sWindowName.AssignCStr("OutlinerWnd");
    oTab.m_sState.AssignCStr("//HALBERON oCTextSaver\n//V1.15\n");
    oMain.m_vTabs.Add(oTab);
    oCUiDockLayoutTab oByName;
    oByName.m_sWindowName.AssignCStr("Console");
    oMain.m_vTabs.Add(oByName);
    // The dock goes in after both its tabs, since changes to the local oMain after this would not
    // reach the layout.
    a_rLayout.m_vDocks.Add(oMain);
    oCUiDockLayoutDock oFloating;
    oFloating.m_sName.AssignCStr("FLT~{0123abcd-0000-0000-0000-000000000000}");
    oFloating.m_bFloating = true;
    oFloating.m_oRect = oCIntRect(40, 50, 800, 600);
    a_rLayout.m_vDocks.Add(oFloating);
}

bool oSampleWriteDockLayout(const std::string& a_sRoot)
{
    oCUiDockLayout oLayout;
    oSampleFillDockLayout(oLayout);
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Editor\\Layouts\\"), false) &&
           SaveObjectFile(&oLayout, oCString(oSStringRef(a_sRoot + "Editor\\Layouts\\Sample.layout.ot")), false);
}
