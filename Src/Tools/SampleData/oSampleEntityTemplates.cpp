// The sample entity templates, saved as text object files under "Entities".
#include "oSampleEntityTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
oCEntityCpntConstantValueSettings* SampleAddConstant(oCEntitySettings& a_rTemplate, const char* a_pName, bool a_bValue,
                                                     bool a_bOnStart)
{
    auto* p = static_cast<oCEntityCpntConstantValueSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass()));
    if (p == nullptr)
        return nullptr;
    p->SetUniqueName(oCString(a_pName));
    p->m_oValue.SetBool(a_bValue);
    p->m_bActivatedOnStart = a_bOnStart;
    return p;
}
} // namespace

void oSampleBuildTesterTemplate(oCEntitySettings& a_rTemplate)
{
    SampleAddConstant(a_rTemplate, "Switch", true, true);
    SampleAddConstant(a_rTemplate, "On", true, false);
    SampleAddConstant(a_rTemplate, "Off", false, false);
    auto* pTester = static_cast<oCEntityCpntTesterSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntTesterSettings::GetStaticMetaClass()));
    if (pTester == nullptr)
        return;
    pTester->SetUniqueName(oCString("Tester"));
    pTester->m_bActivatedOnStart = true;
    pTester->m_bAutoDeactivate = false;
    pTester->m_oActivateOnTrue.SetSelectionText(oCString("On"));
    pTester->m_oDeactivateOnTrue.SetSelectionText(oCString("Off"));
    pTester->m_oActivateOnFalse.SetSelectionText(oCString("Off"));
    pTester->m_oDeactivateOnFalse.SetSelectionText(oCString("On"));
    auto* pTest = oTCreateSerializable<oCEntityCpntSimpleBoolTestSettings>();
    if (pTest == nullptr)
        return;
    pTest->ResetDefaults(pTester);
    pTest->m_oValue.SetSource(oCHashId("Switch"),
                              std::int32_t(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Bool)));
    pTester->m_oTest.AddTest(pTest);
}

bool oSampleWriteEntityTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTemplate;
    oSampleBuildTesterTemplate(oTemplate);
    return SaveObjectFile(&oTemplate, oCString(oSStringRef(a_sRoot + "Entities\\Tester.ot")), false);
}
