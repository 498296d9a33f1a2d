/*
 * Turns a stored pair of names into a component of an entity, or into settings of a template.
 * Resolve and FindSettings both start from GetEffectiveName and share one rule: an empty name
 * yields nothing for an optional picker, but matches any name for a mandatory one.
 * SetSelectionText is where an editor's choice is split over the two names. CollectEditionNotes
 * applies the same lookup to a template, to report names that lead nowhere and mandatory pickers
 * left unset.
 */
#include "Engine/Entities/oCEntityCpntPicker.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPicker, oCEntityCpntPicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntityCpntPicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Cpnt Picker"));
    a_pClass->SetVersion(1, VersionMinor);
}

const oCHashId& oCEntityCpntPicker::GetManualNameId()
{
    static const oCHashId s_oId("(Manual Name)");
    return s_oId;
}

const oCHashId& oCEntityCpntPicker::GetFirstFoundId()
{
    static const oCHashId s_oId("(First found)");
    return s_oId;
}

bool oCEntityCpntPicker::Serialize(oISerializer& a_rSerializer)
{
    return m_sSelection.Serialize(a_rSerializer) && m_sManualName.Serialize(a_rSerializer);
}

const oCHashId& oCEntityCpntPicker::GetEffectiveName() const
{
    // With selection "Gun" the manual name is ignored, whatever it holds. If the manual name is
    // chosen but empty, the marker itself is returned, so the result is not an empty name and does
    // not match just any component.
    if (m_sSelection.GetHash() == GetManualNameId().GetHash() && m_sManualName.GetHash() != 0)
        return m_sManualName;
    return m_sSelection;
}

oIEntityCpnt* oCEntityCpntPicker::Resolve(const oCEntity* a_pEntity, oIMetaClass* a_pCpntClass) const
{
    const std::uint32_t uName = GetEffectiveName().GetHash();
    // Only a mandatory picker passes 0 on, and FindCpnt then takes the first component of the
    // class under any name.
    if (a_pEntity == nullptr || (!m_bMandatory && uName == 0))
        return nullptr;
    return a_pEntity->FindCpnt(a_pCpntClass, uName, false);
}

void oCEntityCpntPicker::CopyFrom(const oCEntityCpntPicker& a_rOther)
{
    if (&a_rOther == this)
        return;
    m_sSelection.SetHashAndName(a_rOther.m_sSelection.GetHash(), a_rOther.m_sSelection.GetNameString());
    m_sManualName.SetHashAndName(a_rOther.m_sManualName.GetHash(), a_rOther.m_sManualName.GetNameString());
}

void oCEntityCpntPicker::GetDisplayName(oCString& a_rOut) const
{
    oIMetaClass* pClass = GetMetaClass();
    a_rOut.Reset();
    a_rOut.Append(pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel());
    if (m_pCpntType != nullptr)
        oFormat(a_rOut, " ({0})", m_pCpntType->GetName());
}

oIEntityCpntSettings* oCEntityCpntPicker::FindSettings(oCEntitySettings& a_rTemplate,
                                                       oIMetaClass* a_pSettingsClass) const
{
    const std::uint32_t uName = GetEffectiveName().GetHash();
    if (!m_bMandatory && uName == 0)
        return nullptr;
    return a_rTemplate.FindCpntSettings(uName, a_pSettingsClass != nullptr ? a_pSettingsClass : m_pCpntType,
                                        true);
}

void oCEntityCpntPicker::SetSelectionText(const oCString& a_rsText)
{
    const oSStringRef oText(a_rsText.GetText(), a_rsText.Length(), false, true);
    if (a_rsText == GetFirstFoundId().GetNameString() || a_rsText == oCString(oSStringRef("(None)")))
        m_sSelection.SetHashAndName(0, oSStringRef(""));
    else
        m_sSelection.SetNameString(oText);
    // Keeps the last choice as the starting manual name. Picking "Gun" sets both names to it;
    // picking "(Manual Name)" next changes the selection only, so the effective name is still
    // "Gun". "(First found)" and "(None)" are written to the manual name as well, though they
    // clear the selection.
    if (!(a_rsText == GetManualNameId().GetNameString()))
        m_sManualName.SetNameString(oText);
}

void oCEntityCpntPicker::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                             oCEntitySettings& a_rTemplate) const
{
    if (a_uMode != 0)
        return;
    oCGameObject* pObject = a_rTemplate.GetOwner();
    oCString sFullName;
    if (m_pOwner != nullptr)
        m_pOwner->GetFullName(sFullName, true);
    const bool bManual = m_sSelection.GetHash() == GetManualNameId().GetHash();
    // An optional picker with nothing selected also takes this branch, so the count of candidates
    // further down is made only for a mandatory picker left unset.
    if (m_sSelection.GetHash() != 0 || !m_bMandatory)
    {
        oCString sMissing;
        if (!bManual)
        {
            if (FindSettings(a_rTemplate) != nullptr)
                return;
            sMissing = m_sSelection.GetNameString();
        }
        else if (m_sManualName.GetHash() != 0)
        {
            // A settings game object's template is not checked by hand.
            if (pObject != nullptr &&
                oIsKindOfMetaClass(pObject->GetMetaClass(), oCEntitySettingsGo::GetStaticMetaClass()))
                return;
            // Searches with a null class, so settings of any kind satisfy a manual name, whereas
            // the selection above must match the picker's own kind.
            if (a_rTemplate.FindCpntSettings(m_sManualName.GetHash(), nullptr, true) != nullptr)
                return;
            sMissing = m_sManualName.GetNameString();
        }
        else
        {
            oCString sText;
            oFormat(sText, "{} Manual Name is set but is empty.", sFullName);
            a_rReport.AddEntry(1, sText, 0, pObject);
        }
        // Stays empty when the manual name is missing, so that case gets its own note and not this
        // one too.
        if (!sMissing.IsEmpty())
        {
            oCString sText;
            oFormat(sText, "{} is unable to find a cpnt with name '{}'", sFullName, sMissing);
            a_rReport.AddEntry(1, sText, 0, pObject);
        }
        return;
    }
    oCTVector<oIEntityCpntSettings*> vpFound;
    // Name 0 collects under any name, and a null kind collects all kinds. The fallback to the base
    // settings class on the next line only supplies a type name for the messages.
    a_rTemplate.CollectCpntSettings(vpFound, 0, m_pCpntType, true);
    oIMetaClass* pType = m_pCpntType != nullptr ? m_pCpntType : oIEntityCpntSettings::GetStaticMetaClass();
    const oCString oWhat(oSStringRef("Mandatory component not set in picker"));
    oCString sText;
    // A single candidate leaves no doubt about what the picker will take, so it is noted at
    // severity 1. None, or several, gives severity 2 with the count: with three, the lookup would
    // still take the first, which depends on their order.
    if (vpFound.Count() == 1)
    {
        oFormat(sText, "{} : {} have automatically found a component of type {} ({}).", oWhat, sFullName,
                pType->GetName(), vpFound[0]->GetName());
        a_rReport.AddEntry(1, sText, 0, pObject);
    }
    else if (vpFound.IsEmpty())
    {
        oFormat(sText, "{} : {} need a component of type {} ({} found)", oWhat, sFullName, pType->GetName(),
                vpFound.Count());
        a_rReport.AddEntry(2, sText, 0, pObject);
    }
    else
    {
        oFormat(sText, "{} : {} has found many components of type {} ({} found)", oWhat, sFullName,
                pType->GetName(), vpFound.Count());
        a_rReport.AddEntry(2, sText, 0, pObject);
    }
}
