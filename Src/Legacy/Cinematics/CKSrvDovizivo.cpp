#include "Legacy/Cinematics/CKSrvDovizivo.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"

#include <utility>

namespace
{
const CKTClassRegistration<CKSrvDovizivo> s_oServiceSequenceRegistration(1, CKSrvDovizivo::ClassId);
} // namespace

CKSrvDovizivo* KGetSequenceService()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<CKSrvDovizivo*>(pPages->GetSequenceService()) : nullptr;
}

CKSrvDovizivo::CKSrvDovizivo()
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetSequenceService(this);
}

CKSrvDovizivo::~CKSrvDovizivo()
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages(); pPages && pPages->GetSequenceService() == this)
        pPages->SetSequenceService(nullptr);
}

void CKSrvDovizivo::Clear()
{
    m_vSequences.clear();
    m_iCurrent = -1;
}

void CKSrvDovizivo::SetSequences(std::vector<CKZadude*> a_vSequences)
{
    m_vSequences = std::move(a_vSequences);
    m_iCurrent = -1;
}

CKZadude* CKSrvDovizivo::GetSequence(int a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < int(m_vSequences.size()) ? m_vSequences[std::size_t(a_iIndex)] : nullptr;
}

IKNode2d* CKSrvDovizivo::GetCurrentTextNode() const
{
    const CKZadude* pSequence = GetCurrent();
    const CManager2d* pManager = KGetManager2d();
    const CScene2d* pList = pManager ? pManager->GetMainScene() : nullptr;
    if (!pSequence || !pList || pSequence->m_uCurrentLine == LineOver)
        return nullptr;
    return pList->GetNode2dAt(pSequence->m_uCurrentLine);
}

bool CKSrvDovizivo::StartSequence(int a_iSequence)
{
    CKZadude* pSequence = GetSequence(a_iSequence);
    if (!pSequence)
        return false;
    m_iCurrent = a_iSequence;
    pSequence->m_uCurrentLine = 0;
    return true;
}

void CKSrvDovizivo::StopSequence()
{
    if (CKZadude* pSequence = GetCurrent())
        pSequence->m_uCurrentLine = LineOver;
    m_iCurrent = -1;
}

void CKSrvDovizivo::ResetSequences(int a_iUnused)
{
    (void)a_iUnused;
    for (CKZadude* pSequence : m_vSequences)
        if (pSequence)
            pSequence->m_uCurrentLine = LineOver;
    m_iCurrent = -1;
}
