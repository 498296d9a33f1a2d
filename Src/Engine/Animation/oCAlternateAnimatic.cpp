#include "Engine/Animation/oCAlternateAnimatic.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCAnimaticsGroup.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAlternateAnimatic, oCAlternateAnimatic::ClassId, oCAnimatic, oEMetaRoute::Virtual)

void oCAlternateAnimatic::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAlternateAnimatic;
    a_pClass->SetLabel(oSStringRef("Animatic"));
    a_pClass->SetVersion(1, 0);
    auto* pProbability = oCreateMetaProperty<C>(DefaultProbabilityMemberId,
                                                "_Ui_GetDefaultProbability/_Ui_SetDefaultProbability",
                                                &C::_Ui_GetDefaultProbability, &C::_Ui_SetDefaultProbability);
    pProbability->SetLabel("Probability");
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pProbability, 0.0f);
}

oCAlternateAnimatic::oCAlternateAnimatic(const oCAlternateAnimatic& a_rOther)
    : oCAnimatic(a_rOther), m_fAlternateProbability(a_rOther.m_fAlternateProbability)
{
}

oCAlternateAnimatic& oCAlternateAnimatic::operator=(const oCAlternateAnimatic& a_rOther)
{
    if (this != &a_rOther)
    {
        CopyAnimaticFrom(a_rOther);
        m_fAlternateProbability = a_rOther.m_fAlternateProbability;
    }
    return *this;
}

bool oCAlternateAnimatic::Serialize(oISerializer& a_rSerializer)
{
    float fProbability = m_fAlternateProbability;
    if (!oCAnimatic::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&fProbability, nullptr))
        return false;
    // A group of an older layout takes its weights from here.
    if (!a_rSerializer.IsWriting() && !std::isfinite(fProbability))
        return false;
    m_fAlternateProbability = fProbability;
    return true;
}

void oCAlternateAnimatic::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_pGroup)
        a_rOut.Append(m_pGroup->m_sName);
    a_rOut.AppendChar('(');
    a_rOut.Append(m_rAnimation.GetPath());
    a_rOut.AppendChar(')');
}

void oCAlternateAnimatic::AppendName(oCTString<char>& a_rOut) const
{
    if (m_pGroup)
    {
        a_rOut.Append(m_pGroup->m_sName);
        a_rOut.AppendChar(':');
    }
    a_rOut.Append(m_rAnimation.GetPath());
}

bool oCAlternateAnimatic::ReplaceClipReference(const oCResourceRef& a_rReference)
{
    const bool bHeld = GetClip() != nullptr;
    if (bHeld && !Deactivate())
        return false;
    m_rAnimation = a_rReference;
    return bHeld && Activate();
}

float oCAlternateAnimatic::_Ui_GetDefaultProbability() const
{
    const std::int32_t i = m_pGroup ? m_pGroup->IndexOfAlternate(this) : -1;
    return i >= 0 ? m_pGroup->m_vfDefaultProbabilities[std::uint32_t(i)] : 1.0f;
}

void oCAlternateAnimatic::_Ui_SetDefaultProbability(float a_fValue)
{
    const std::int32_t i = m_pGroup ? m_pGroup->IndexOfAlternate(this) : -1;
    if (i >= 0)
        m_pGroup->m_vfDefaultProbabilities[std::uint32_t(i)] = a_fValue;
}
