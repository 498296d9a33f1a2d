// The sample shown entity template, saved as a text object file under "Entities".
#include "oSampleVisualTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Engine/Entities/Visual/oCEntityCpntPointLight.h"
#include "Engine/Entities/oCEntitySettings.h"

// Adds the components one after another: node, point light, omni light, body, tint. If one cannot
// be created, the function returns there, so those before it stay in the template and those after
// it are left out. The casts are unchecked, so each target type has to match the meta class it is
// created from.
void oSampleBuildVisualTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pNode = static_cast<oCEntityCpnt3dNodeSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpnt3dNodeSettings::GetStaticMetaClass()));
    if (pNode == nullptr)
        return;
    pNode->SetUniqueName(oCString("Node"));
    pNode->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    pNode->m_bActivatedOnStart = true;
    auto* pLight = static_cast<oCEntityCpntPointLightSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntPointLightSettings::GetStaticMetaClass()));
    if (pLight == nullptr)
        return;
    pLight->SetUniqueName(oCString("Light"));
    pLight->m_bActivatedOnStart = true;
    // No source is set on the light's pickers here, only their default values. The setter has to
    // fit what the picker stands for: SetFloat for range and intensity, SetColor for the colour.
    pLight->m_oRangePicker.m_oDefaultValue.SetFloat(4.0f);
    pLight->m_oColorPicker.m_oDefaultValue.SetColor(oCColor(1.0f, 0.8f, 0.6f, 1.0f));
    pLight->m_oIntensityPicker.m_oDefaultValue.SetFloat(2.0f);
    // A cool omni light hung below the entity's node, half a metre up, its
    // last metre fading out.
    auto* pOmni = static_cast<oCEntityCpntOmniLightSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntOmniLightSettings::GetStaticMetaClass()));
    if (pOmni == nullptr)
        return;
    pOmni->SetUniqueName(oCString("Omni"));
    pOmni->m_bActivatedOnStart = true;
    // Part 1 of the transform is the height, here half a metre above the node.
    pOmni->m_oTransformPicker.Part(1).m_oDefaultValue.SetFloat(0.5f);
    pOmni->m_oRangePicker.m_oDefaultValue.SetFloat(3.0f);
    // Measured back from the range: with a range of 3 the light fades between 2 and 3 metres. Keep
    // it no larger than the range when changing either.
    pOmni->m_fFalloffDistance = 1.0f;
    pOmni->m_oColorPicker.m_oDefaultValue.SetColor(oCColor(0.6f, 0.7f, 1.0f, 1.0f));
    // The skinned two-bone post below the entity's node, and a tint its
    // materials receive as "u_tint".
    auto* pBody = static_cast<oCEntityCpnt3dGraphicObjectSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass()));
    if (pBody == nullptr)
        return;
    pBody->SetUniqueName(oCString("Body"));
    pBody->m_bActivatedOnStart = true;
    // Only a reference to the mesh, by resource folder and path below it. Nothing here writes that
    // mesh, so it has to be there when the template is used.
    pBody->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\TwoBones.ogeo"));
    auto* pTint = static_cast<oCEntityCpntShaderParamSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntShaderParamSettings::GetStaticMetaClass()));
    if (pTint == nullptr)
        return;
    pTint->SetUniqueName(oCString("Tint"));
    pTint->m_bActivatedOnStart = true;
    // Selects the graphic object by the hash of its unique name, so this text has to change
    // together with the name given to the body above.
    pTint->m_oGraphicObjectPicker.m_sSelection = oCHashId(oSStringRef("Body"));
    // The type has to agree with the value below, which is set as a colour, and with the parameter
    // "u_tint" that the materials declare.
    pTint->m_eParamType = oSEntityCpntShaderParam::Color;
    pTint->m_sParamName = oCString("u_tint");
    pTint->m_oValuePicker.m_oDefaultValue.SetColor(oCColor(1.0f, 0.5f, 0.5f, 1.0f));
}

bool oSampleWriteVisualTemplate(const std::string& a_sRoot)
{
    // The folder comes first, as the save writes into it; if it cannot be made, no template is
    // built and the result is false. Otherwise the result is that of the save.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTemplate;
    oSampleBuildVisualTemplate(oTemplate);
    return SaveObjectFile(&oTemplate, oCString(oSStringRef(a_sRoot + "Entities\\Shown.ot")), false);
}
