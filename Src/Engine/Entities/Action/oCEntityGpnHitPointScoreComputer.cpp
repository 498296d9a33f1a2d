/*
 * Scores a candidate by where its entity's hit-point ratio lies between two configurable ratios.
 * The settings object holds the stored form: it passes serializing, owner and reference calls on
 * to both value pickers and creates the computer that uses them. The computer binds one listener
 * to each picker and reads both again at every score, so Bind has to come before ComputeScore.
 */
#include "Engine/Entities/Action/oCEntityGpnHitPointScoreComputer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Action/oCEntityGpnHitPointFilter.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnHitPointScoreComputerSettings, oCEntityGpnHitPointScoreComputerSettings::ClassId,
                            oIEntityGpnScoreComputerSettings, oEMetaRoute::Virtual)

void oCEntityGpnHitPointScoreComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Hit Point Score Computer"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityGpnHitPointScoreComputerSettings::oCEntityGpnHitPointScoreComputerSettings()
{
    // With these defaults the score is the hit-point ratio itself, held in [0, 1].
    m_oFullScoreRatio.m_oDefaultValue.SetFloat(1.0f);
    m_oZeroScoreRatio.m_oDefaultValue.SetFloat(0.0f);
}

bool oCEntityGpnHitPointScoreComputerSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored layout: base part, full ratio, zero ratio. The first failure skips
    // the rest and answers false.
    return oIEntityGpnScoreComputerSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oFullScoreRatio, nullptr) &&
           a_rSerializer.SerializeObject(&m_oZeroScoreRatio, nullptr);
}

void oCEntityGpnHitPointScoreComputerSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    oIEntityGpnScoreComputerSettings::SetOwner(a_pOwner);
    m_oFullScoreRatio.m_pOwner = a_pOwner;
    m_oZeroScoreRatio.m_pOwner = a_pOwner;
}

void oCEntityGpnHitPointScoreComputerSettings::ResolveRefs()
{
    oIEntityGpnScoreComputerSettings::ResolveRefs();
    m_oFullScoreRatio.ResolveRefs();
    m_oZeroScoreRatio.ResolveRefs();
}

void oCEntityGpnHitPointScoreComputerSettings::ReleaseRefs()
{
    oIEntityGpnScoreComputerSettings::ReleaseRefs();
    m_oFullScoreRatio.ReleaseRefs();
    m_oZeroScoreRatio.ReleaseRefs();
}

oIEntityGpnScoreComputer* oCEntityGpnHitPointScoreComputerSettings::CreateScoreComputer(oCEntity* a_pEntity) const
{
    auto* pComputer = new oCEntityGpnHitPointScoreComputer();
    // The computer is handed over already bound; nothing here keeps the pointer, so freeing it
    // falls to the caller.
    pComputer->Bind(a_pEntity, this);
    return pComputer;
}

void oCEntityGpnHitPointScoreComputer::Bind(oCEntity* a_pEntity, const oIEntityGpnScoreComputerSettings* a_pSettings)
{
    oIEntityGpnScoreComputer::Bind(a_pEntity, a_pSettings);
    // The cast is unchecked: the settings must be of this class, as they are when
    // CreateScoreComputer passes itself.
    const auto& r = *static_cast<const oCEntityGpnHitPointScoreComputerSettings*>(a_pSettings);
    m_oFullListener.Bind(a_pEntity, r.m_oFullScoreRatio);
    m_oZeroListener.Bind(a_pEntity, r.m_oZeroScoreRatio);
}

void oCEntityGpnHitPointScoreComputer::Unbind()
{
    m_oFullListener.Unbind();
    m_oZeroListener.Unbind();
    oIEntityGpnScoreComputer::Unbind();
}

float oCEntityGpnHitPointScoreComputer::ComputeScore(oCEntityCpntGpn* a_pCandidate)
{
    float fRatio = 0.0f;
    if (a_pCandidate == nullptr || !oEntityHitPointRatio(a_pCandidate->GetEntity(), fRatio))
        return 0.0f;
    const float fFull = m_oFullListener.GetFloat();
    const float fZero = m_oZeroListener.GetFloat();
    // Written as a negated test so that a NaN ratio also ends in a score of 0.
    if (!(std::fabs(fFull - fZero) > 1e-7f))
        return 0.0f;
    // Full 1, zero 0.2 and a ratio of 0.6 give 0.4 / 0.8 = 0.5. Full may lie below zero: full 0,
    // zero 1 and a ratio of 0.25 give -0.75 / -1 = 0.75, so the more wounded score higher.
    const float fScore = (fRatio - fZero) / (fFull - fZero);
    return fScore > 0.0f ? std::min(1.0f, fScore) : 0.0f;
}
