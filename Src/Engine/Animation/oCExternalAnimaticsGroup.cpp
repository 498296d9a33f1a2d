#include "Engine/Animation/oCExternalAnimaticsGroup.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Engine/Animation/oCAnimaticsSet.h"

oMETA_CLASS_DEFINE_CONCRETE(oCExternalAnimaticsGroup, oCExternalAnimaticsGroup::ClassId, oCAnimaticsGroup,
                            oEMetaRoute::Virtual)

void oCExternalAnimaticsGroup::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("External Animatic group"));
    a_pClass->SetVersion(1, 0);
}

oCExternalAnimaticsGroup::~oCExternalAnimaticsGroup()
{
    // The set would keep a pointer to a freed group.
    if (m_pSet)
        m_pSet->RemoveExternalGroup(this);
    m_iExternalId = -1;
}

bool oCExternalAnimaticsGroup::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCAnimaticsGroup::FixupClassName(a_rContext))
        return true;
    if (!a_rContext.m_sStoredName.EqualsCStr("oCAnimaticsGroup") ||
        !a_rContext.m_sCurrentName.EqualsCStr("oCExternalAnimaticsGroup"))
        return false;
    if (a_rContext.m_oStoredVersion.m_uMajor != 1 || a_rContext.m_oStoredVersion.m_uMinor > 1)
        return false;
    // The group part keeps the version the file stores for it; the class
    // after this one (the group) has no stored counterpart and is skipped.
    return oSClassAlias{"oCAnimaticsGroup", "oCExternalAnimaticsGroup"}.MatchAndResetVersion(a_rContext);
}
