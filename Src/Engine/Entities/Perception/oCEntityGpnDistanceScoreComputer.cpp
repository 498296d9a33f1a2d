/*
 * Scores GPN candidates by how far they lie, on the ground plane, from a point given by a locator.
 * The settings create a computer and bind it to their two distances and their locator. Prepare
 * must run before a round of ComputeScore calls, which all measure from the point it stored, while
 * the two distances are fetched again for each candidate.
 */
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnDistanceScoreComputerSettings, oCEntityGpnDistanceScoreComputerSettings::ClassId,
                            oIEntityGpnScoreComputerSettings, oEMetaRoute::Virtual)

void oCEntityGpnDistanceScoreComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Distance Score Computer"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityGpnDistanceScoreComputerSettings::oCEntityGpnDistanceScoreComputerSettings()
{
    // By default farther is better: a node 4 away scores 0.4, and one at 10 or more scores 1.
    m_oFullScoreDistance.m_oDefaultValue.SetFloat(10.0f);
    m_oZeroScoreDistance.m_oDefaultValue.SetFloat(0.0f);
}

bool oCEntityGpnDistanceScoreComputerSettings::Serialize(oISerializer& a_rSerializer)
{
    // This order is the stored layout, so moving a member would misread existing data. The chain
    // stops at the first failure.
    return oIEntityGpnScoreComputerSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oFullScoreDistance, nullptr) &&
           a_rSerializer.SerializeObject(&m_oZeroScoreDistance, nullptr) &&
           a_rSerializer.SerializeObject(&m_oLocator, nullptr);
}

void oCEntityGpnDistanceScoreComputerSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    oIEntityGpnScoreComputerSettings::SetOwner(a_pOwner);
    m_oFullScoreDistance.m_pOwner = a_pOwner;
    m_oZeroScoreDistance.m_pOwner = a_pOwner;
    m_oLocator.SetOwner(a_pOwner);
}

void oCEntityGpnDistanceScoreComputerSettings::ResolveRefs()
{
    oIEntityGpnScoreComputerSettings::ResolveRefs();
    m_oFullScoreDistance.ResolveRefs();
    m_oZeroScoreDistance.ResolveRefs();
    m_oLocator.ResolveRefs();
}

void oCEntityGpnDistanceScoreComputerSettings::ReleaseRefs()
{
    oIEntityGpnScoreComputerSettings::ReleaseRefs();
    m_oFullScoreDistance.ReleaseRefs();
    m_oZeroScoreDistance.ReleaseRefs();
    m_oLocator.ReleaseRefs();
}

oIEntityGpnScoreComputer* oCEntityGpnDistanceScoreComputerSettings::CreateScoreComputer(oCEntity* a_pEntity) const
{
    // The computer comes back already bound and nothing here keeps it, so it belongs to the
    // caller.
    auto* pComputer = new oCEntityGpnDistanceScoreComputer();
    pComputer->Bind(a_pEntity, this);
    return pComputer;
}

void oCEntityGpnDistanceScoreComputer::Bind(oCEntity* a_pEntity, const oIEntityGpnScoreComputerSettings* a_pSettings)
{
    oIEntityGpnScoreComputer::Bind(a_pEntity, a_pSettings);
    // The settings are used without a null test: callers must pass a valid object of this class.
    const auto& rSettings = *static_cast<const oCEntityGpnDistanceScoreComputerSettings*>(a_pSettings);
    m_oFullScoreListener.Bind(a_pEntity, rSettings.m_oFullScoreDistance);
    m_oZeroScoreListener.Bind(a_pEntity, rSettings.m_oZeroScoreDistance);
    m_oLocator.Bind(a_pEntity, &rSettings.m_oLocator);
}

void oCEntityGpnDistanceScoreComputer::Unbind()
{
    // The destructor calls this too, so it also runs on a computer that was never bound or is
    // already unbound.
    m_oFullScoreListener.Unbind();
    m_oZeroScoreListener.Unbind();
    m_oLocator.Reset();
    oIEntityGpnScoreComputer::Unbind();
}

void oCEntityGpnDistanceScoreComputer::Prepare()
{
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    // Only the position is kept; the locator's rotation has no effect on the score.
    m_v3Origin = m4.GetTranslation();
}

float oCEntityGpnDistanceScoreComputer::ComputeScore(oCEntityCpntGpn* a_pCandidate)
{
    if (a_pCandidate == nullptr)
        return 0.0f;
    const oCVec3& v3Node = a_pCandidate->GetNode().m_v3Position;
    const float fDx = v3Node.m_fX - m_v3Origin.m_fX;
    const float fDz = v3Node.m_fZ - m_v3Origin.m_fZ;
    // Height is left out: offsets of 3 in x and 4 in z give 5, however far above or below the node
    // is.
    const float fDistance = std::sqrt(fDx * fDx + fDz * fDz);
    const float fFull = m_oFullScoreListener.GetFloat();
    const float fZero = m_oZeroScoreListener.GetFloat();
    // Keeps the division below from a zero or tiny divisor. The negated form also returns 0 when
    // either distance is NaN, for which a plain <= test would be false.
    if (!(std::fabs(fFull - fZero) > 1e-7f))
        return 0.0f;
    // The full distance may be the smaller one, which favours near nodes. With full 2 and zero 12,
    // a node at 7 scores (7 - 12) / (2 - 12) = 0.5, one at 20 gets -0.8 and is raised to 0, and
    // one at 0 gets 1.2 and is cut to 1.
    const float fScore = (fDistance - fZero) / (fFull - fZero);
    return fScore <= 0.0f ? 0.0f : std::min(1.0f, fScore);
}
