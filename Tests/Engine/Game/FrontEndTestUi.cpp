/*
 * Installs static functions as the UI level road for the lifetime of one object. They receive no
 * instance, so they reach its builders and counters through a file-wide pointer; only one such
 * object may live at a time.
 */
#include "FrontEndTestUi.h"

#include "Engine/Resources/oCResourceRef.h"

namespace
{
oCFrontEndTestUi* s_pFrontEndTestUi = nullptr;
} // namespace

oCFrontEndTestUi::oCFrontEndTestUi()
{
    m_oRoad.m_pfnLoad = &oCFrontEndTestUi::Load;
    m_oRoad.m_pfnRelease = &oCFrontEndTestUi::Release;
    m_oRoad.m_pfnLevelPath = &oCFrontEndTestUi::LevelPath;
    s_pFrontEndTestUi = this;
    oSetUiLevelRoad(&m_oRoad);
}

oCFrontEndTestUi::~oCFrontEndTestUi()
{
    oSetUiLevelRoad(nullptr);
    s_pFrontEndTestUi = nullptr;
}

bool oCFrontEndTestUi::Load(oCGameScene*, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent, const oCIntRect&,
                            oSLoadedLevel*& a_rpLevel, oC2dElementDesc*&, oCUIWindow*& a_rpRootWindow)
{
    const auto itBuilder = s_pFrontEndTestUi->m_mBuilders.find(a_rLevel.GetPath().GetText());
    if (itBuilder == s_pFrontEndTestUi->m_mBuilders.end())
        return false;
    ++s_pFrontEndTestUi->m_iLoads;
    // Just a non-null token, not a real level: Release and LevelPath ignore it, and nothing may
    // read fields through it.
    a_rpLevel = reinterpret_cast<oSLoadedLevel*>(s_pFrontEndTestUi);
    a_rpRootWindow = itBuilder->second();
    if (a_pParent)
        a_pParent->AddChild(a_rpRootWindow);
    return true;
}

void oCFrontEndTestUi::Release(oCGameScene*, oSLoadedLevel*)
{
    ++s_pFrontEndTestUi->m_iReleases;
}

const char* oCFrontEndTestUi::LevelPath(const oSLoadedLevel*)
{
    return "<test level>";
}
