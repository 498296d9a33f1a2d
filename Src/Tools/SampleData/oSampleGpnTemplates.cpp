// The sample perceived entity template, saved as a text object file under "Entities".
#include "oSampleGpnTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySettings.h"

void oSampleBuildGpnTemplate(oCEntitySettings& a_rTemplate)
{
    for (const auto& [pName, bValue] : {std::pair{"Hostile", true}, std::pair{"Hidden", false}})
    {
        auto* p = static_cast<oCEntityCpntConstantValueSettings*>(
            a_rTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass()));
        if (p == nullptr)
            return;
        p->SetUniqueName(oCString(pName));
        p->m_oValue.SetBool(bValue);
        p->m_bActivatedOnStart = true;
    }
    auto* pGpn = static_cast<oCEntityCpntGpnSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntGpnSettings::GetStaticMetaClass()));
    if (pGpn == nullptr)
        return;
    pGpn->SetUniqueName(oCString("Node"));
    pGpn->m_bActivatedOnStart = true;
    pGpn->m_oRadius.m_oDefaultValue.SetFloat(0.5f);
    for (const char* pName : {"Hostile", "Hidden"})
    {
        auto* pFlag = oMetaNew<oCEntityGpnCustomFlagSettings>();
        pFlag->m_oFlag = oCHashId(oSStringRef(pName));
        pFlag->m_oValue.SetSource(oCHashId(oSStringRef(pName)),
                                  std::int32_t(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Bool)));
        pFlag->m_oValue.m_oDefaultValue.SetBool(false);
        pGpn->AddNamedCustomFlag(pFlag);
    }
}

bool oSampleWriteGpnTemplate(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTemplate;
    oSampleBuildGpnTemplate(oTemplate);
    return SaveObjectFile(&oTemplate, oCString(oSStringRef(a_sRoot + "Entities\\Perceived.ot")), false);
}
