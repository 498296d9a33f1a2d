/*
 * Swaps an entity's "Base" graphic object for its "Atlas" one whenever the switcher activates. The
 * two are found by name hash and class, at run time on the entity and beforehand on its template,
 * where the settings report the ones that are absent. Both sides use the same two name constants,
 * so the check and the switch look for the same names.
 */
#include "Game/World/oCQ1EntityCpntAtlasSwitcher.h"

#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntAtlasSwitcherSettings, oCQ1EntityCpntAtlasSwitcherSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntAtlasSwitcher, oCQ1EntityCpntAtlasSwitcher::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

const char* const oCQ1EntityCpntAtlasSwitcherSettings::BaseName = "Base";
const char* const oCQ1EntityCpntAtlasSwitcherSettings::AtlasName = "Atlas";

void oCQ1EntityCpntAtlasSwitcherSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Q1 Atlas Switcher"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oCQ1EntityCpntAtlasSwitcherSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntAtlasSwitcher::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntAtlasSwitcherSettings::CreateCpnt() const { return new oCQ1EntityCpntAtlasSwitcher(this); }

void oCQ1EntityCpntAtlasSwitcherSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                              oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    // The template can only be searched through the owner, so settings without one add nothing
    // beyond the base's notes.
    if (a_uMode != 0 || GetOwner() == nullptr)
        return;
    oCString sName;
    GetFullName(sName, false);
    for (const char* pGraphic : {BaseName, AtlasName})
    {
        // Name and class must both match: a component called "Atlas" that is not a 3d graphic
        // object still gets a note. A template with only a proper "Base" gets one note, for
        // "Atlas".
        if (GetOwner()->FindCpntSettings(oCHashId(oSStringRef(pGraphic)).GetHash(),
                                         oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass(), true))
            continue;
        oCString sText;
        oFormat(sText, "{} : no 3d graphic object named \"{}\": the switch goes without it.", sName, pGraphic);
        a_rReport.AddEntry(UnresolvedNoteSeverity, sText, 0, a_pObject);
    }
}

void oCQ1EntityCpntAtlasSwitcher::_OnActivate()
{
    if (m_pEntity == nullptr)
        return;
    using oSSettings = oCQ1EntityCpntAtlasSwitcherSettings;
    // Both pointers are looked up afresh at each activation, before either request goes out, so
    // nothing found in an earlier activation is reused.
    m_pBaseGraphic =
        m_pEntity->FindCpnt<oCEntityCpnt3dGraphicObject>(oCHashId(oSStringRef(oSSettings::BaseName)).GetHash());
    m_pAtlasGraphic =
        m_pEntity->FindCpnt<oCEntityCpnt3dGraphicObject>(oCHashId(oSStringRef(oSSettings::AtlasName)).GetHash());
    // The first switch may destroy this component.
    const oCLifeGuard oAlive(GetLife());
    // The atlas is requested before the base is dropped. The base is asked to deactivate even when
    // no atlas was found.
    oRequestEntityCpntActivate(m_pAtlasGraphic);
    // m_pBaseGraphic is a member, so it may be read only while this component still exists.
    if (oAlive.IsAlive())
        oRequestEntityCpntDeactivate(m_pBaseGraphic);
}
