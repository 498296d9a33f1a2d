#include "Legacy/Cinematics/CKSrvCinematic.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKSrvCinematic> s_oServiceCinematicRegistration(1, CKSrvCinematic::ClassId);
} // namespace

CKSrvCinematic* KGetCinematicService()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<CKSrvCinematic*>(pPages->GetCinematicService()) : nullptr;
}

CKSrvCinematic::CKSrvCinematic()
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetCinematicService(this);
}

CKSrvCinematic::~CKSrvCinematic()
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages(); pPages && pPages->GetCinematicService() == this)
        pPages->SetCinematicService(nullptr);
}

void CKSrvCinematic::ReleaseLevel()
{
    if (KIsCallRecording())
        KRecordCall("Service4.ReleaseLevel");
    m_vScenes.clear();
}

void CKSrvCinematic::AddScene(CKCinematicScene* a_pScene)
{
    if (a_pScene && std::find(m_vScenes.begin(), m_vScenes.end(), a_pScene) == m_vScenes.end())
        m_vScenes.push_back(a_pScene);
}

void CKSrvCinematic::RemoveScene(CKCinematicScene* a_pScene)
{
    m_vScenes.erase(std::remove(m_vScenes.begin(), m_vScenes.end(), a_pScene), m_vScenes.end());
}

void CKSrvCinematic::ResetScenes(int a_iUnused)
{
    (void)a_iUnused;
    for (CKCinematicScene* pScene : m_vScenes)
    {
        pScene->Stop();
        pScene->Restart();
    }
}

bool CKSrvCinematic::IsScenePlaying() const
{
    return std::any_of(m_vScenes.begin(), m_vScenes.end(), [](const CKCinematicScene* p) { return p->IsPlaying(); });
}

bool CKSrvCinematic::HasIntroScene() const
{
    return std::any_of(m_vScenes.begin(), m_vScenes.end(), [](const CKCinematicScene* p) { return p->IsIntro(); });
}
