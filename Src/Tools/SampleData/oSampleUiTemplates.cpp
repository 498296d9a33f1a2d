// The sample name-plate entity template, saved as a text object file under "Entities".
#include "oSampleUiTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Ui/oCEntityCpntGameUi.h"
#include "Engine/Entities/Ui/oCEntityCpntGaugeUi.h"
#include "Engine/Entities/Ui/oCEntityCpntLabelUi.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"

namespace
{
// Creates a component's settings from T's own meta class, which is what makes the unchecked
// static_cast hold. Gives null if the template creates none, so callers test the result before
// use.
template <class T> T* oSampleUiAdd(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    auto* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p == nullptr)
        return nullptr;
    p->SetUniqueName(oCString(a_pName));
    p->m_bActivatedOnStart = true;
    return p;
}

// Binds a value to the output of another component, found by the hash of its unique name. Which
// output is read follows from the type of the default value: a default of 1.0f selects the Float
// output. The default must therefore have the same type as the constant it stands in for.
oCEntityCpntValuePicker oSampleUiPicker(const char* a_pConstant, const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    o.SetSource(oCHashId(oSStringRef(a_pConstant)), std::int32_t(oEntityValueOutputIdOf(a_rDefault.GetTag())));
    o.m_oDefaultValue = a_rDefault;
    return o;
}
} // namespace

// Without the plate nothing else is added; the components after it are each skipped on their own
// if they cannot be created. The parts are tied together by name only. A window name such as
// "NAME" points into the plate's description, while a picker name such as "Name" points to a
// component, and the two differ in case.
void oSampleBuildUiTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pPlate = oSampleUiAdd<oCEntityCpntGameUiSettings>(a_rTemplate, "Plate");
    if (pPlate == nullptr)
        return;
    pPlate->m_fScreenOffsetY = 0.1f;
    oC2dElementDesc& rRoot = pPlate->m_oDesc;
    rRoot.m_sName = oCString("PLATE");
    rRoot.m_fWidth = 0.2f;
    rRoot.m_fHeight = 0.1f;
    auto* pName = static_cast<oC2dLabelDesc*>(rRoot.AddNewChild(oC2dLabelDesc::GetStaticMetaClass()));
    pName->m_sName = oCString("NAME");
    pName->m_fHeight = 0.5f;
    // Anchor and pivot 0 put the label's top edge on the plate's top edge. The gauge below uses 1
    // for both, so its bottom edge lies on the plate's bottom edge, and at half the height each
    // the two meet in the middle.
    pName->m_fAnchorY = 0.0f;
    pName->m_fPivotY = 0.0f;
    auto* pHealth = static_cast<oCUIGaugeDesc*>(rRoot.AddNewChild(oCUIGaugeDesc::GetStaticMetaClass()));
    pHealth->m_sName = oCString("HEALTH");
    pHealth->m_fHeight = 0.5f;
    pHealth->m_fAnchorY = 1.0f;
    pHealth->m_fPivotY = 1.0f;
    // A grey track and a green fill, both of the menus' panel picture.
    pHealth->m_arTextures[0] = oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\MenuPanel.png"), nullptr);
    pHealth->m_arTextures[1] = oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\MenuPanel.png"), nullptr);
    // The index pairs a colour with the texture above: 0 is the track and 1 the fill. Both use the
    // same picture, so only the colours tell them apart.
    pHealth->m_aoColors[0] = oCColor(0.3f, 0.3f, 0.3f, 1.0f);
    pHealth->m_aoColors[1] = oCColor(0.2f, 0.9f, 0.2f, 1.0f);

    if (auto* pConstant = oSampleUiAdd<oCEntityCpntConstantValueSettings>(a_rTemplate, "Name"))
        pConstant->m_oValue = oCEntityValueUnion(oSStringRef("Korvel"));
    if (auto* pConstant = oSampleUiAdd<oCEntityCpntConstantValueSettings>(a_rTemplate, "Health"))
        pConstant->m_oValue = oCEntityValueUnion(0.75f);
    if (auto* pLabel = oSampleUiAdd<oCEntityCpntLabelUiSettings>(a_rTemplate, "Label"))
    {
        pLabel->m_sWindowName = oCString("NAME");
        // The default is a string, so the picker reads the String output, which is the type the
        // constant "Name" holds.
        pLabel->m_oText = oSampleUiPicker("Name", oCEntityValueUnion(oSStringRef("")));
    }
    if (auto* pGauge = oSampleUiAdd<oCEntityCpntGaugeUiSettings>(a_rTemplate, "Gauge"))
    {
        pGauge->m_sWindowName = oCString("HEALTH");
        // A Float default for the Float constant "Health"; an integer here would select another
        // output.
        pGauge->m_oValue = oSampleUiPicker("Health", oCEntityValueUnion(1.0f));
    }
}

bool oSampleWriteUiTemplate(const std::string& a_sRoot)
{
    // The folder is made first, since the object file goes into it. On failure the template is not
    // built at all.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTemplate;
    oSampleBuildUiTemplate(oTemplate);
    return SaveObjectFile(&oTemplate, oCString(oSStringRef(a_sRoot + "Entities\\Plate.ot")), false);
}
