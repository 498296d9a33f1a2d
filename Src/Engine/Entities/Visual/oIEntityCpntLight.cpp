/*
 * Feeds a scene light from a component's settings and keeps it under the component's node while
 * spawned. Colour and intensity come from pickers through two listeners, bound when links are
 * resolved; the other values are copied straight from the settings. Activation pushes everything
 * once and then lets the listeners' handlers forward changes, so links have to be resolved before
 * activation for the bound values to be there. The settings also read several older stored
 * layouts, chosen by class version.
 */
#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntLightSettings, oIEntityCpntLightSettings::ClassId, oCEntityCpnt3dNodeSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntLight, oIEntityCpntLight::ClassId, oCEntityCpnt3dNode, oEMetaRoute::Virtual)

void oIEntityCpntLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Light"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIEntityCpntLightSettings::oIEntityCpntLightSettings()
{
    // White at intensity 1 is what the pickers hold until a file or an edit replaces it.
    m_oColorPicker.m_oDefaultValue.SetColor(oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oIntensityPicker.m_oDefaultValue.SetFloat(1.0f);
    BindLightPickerOwners();
}

void oIEntityCpntLightSettings::BindLightPickerOwners()
{
    m_oColorPicker.m_pOwner = this;
    m_oIntensityPicker.m_pOwner = this;
}

bool oIEntityCpntLightSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current layout; reading follows the version stored in the file, so each
    // test below has to hold for both directions.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 7)
    {
        // From version 7 the node part comes first. Older files hold just the plain component part
        // there, and reading the node part from them would shift everything that follows.
        if (!oCEntityCpnt3dNodeSettings::Serialize(s))
            return false;
    }
    else if (!oIEntityCpntSettings::Serialize(s))
        return false;
    if (uVersion >= 6)
    {
        // The one layout that stored a locator of its own, before the node
        // part held one.
        if (uVersion == 6)
        {
            if (!s.SerializeObject(&m_oLocator, nullptr))
                return false;
            // Version 6 files carry no attach mode, so it is set here and not left at whatever the
            // member held.
            m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
        }
        if (!s.SerializeObject(&m_oColorPicker, nullptr) || !s.SerializeObject(&m_oIntensityPicker, nullptr))
            return false;
    }
    else
    {
        // Fixed values of older files.
        float afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Before version 6 there were no pickers, only four colour floats and one intensity float.
        // They become the pickers' default values, so the rest of the code deals with pickers
        // alone.
        float fIntensity = 1.0f;
        for (float& f : afColor)
            if (!s.SerializeFloat(&f, nullptr))
                return false;
        if (!s.SerializeFloat(&fIntensity, nullptr))
            return false;
        m_oColorPicker.m_oDefaultValue.SetColor(oCColor(afColor[0], afColor[1], afColor[2], afColor[3]));
        m_oIntensityPicker.m_oDefaultValue.SetFloat(fIntensity);
    }
    if (!s.SerializeBool(&m_bCastShadows, nullptr) || !s.SerializeUInt32(&m_uShadowMapGroup, nullptr) ||
        !s.SerializeUInt32(&m_uSceneLightWord, nullptr) || !s.SerializeFloat(&m_fSceneLightFloat, nullptr))
        return false;
    // Later fields were appended one version at a time, and a field the file lacks keeps its
    // present value. A version 3 file, for example, gives the material and the int32 after it, but
    // leaves the render mask and the keep-shadow flag untouched.
    if (uVersion >= 2 && !m_rLightMaterial.Serialize(s))
        return false;
    if (uVersion >= 3 && !s.SerializeInt32(&m_iSceneLightByte, nullptr))
        return false;
    if (uVersion >= 4)
    {
        if (!s.SerializeInt32(&m_eRenderMask, nullptr))
            return false;
        // A negative mask names no layers either.
        if (m_eRenderMask < 0 || m_eRenderMask >= RenderMaskCount)
            return false;
    }
    return uVersion < 5 || s.SerializeBool(&m_bKeepLastShadow, nullptr);
}

bool oIEntityCpntLightSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base gets the first try; the alias, which pairs the plain component base with the node
    // base, is tried only when the base did not match. It goes with the change of base part at
    // version 7 in Serialize.
    return oCEntityCpnt3dNodeSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oIEntityCpntSettings", "oCEntityCpnt3dNodeSettings"}.MatchAndResetVersion(a_rContext);
}

void oIEntityCpntLightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpnt3dNodeSettings::SetOwner(a_pOwner);
    // The pickers point back at these settings, and the pointers are set again before the
    // references are resolved.
    BindLightPickerOwners();
    m_oColorPicker.ResolveRefs();
    m_oIntensityPicker.ResolveRefs();
    if (!m_rLightMaterial.IsEmpty())
        m_rLightMaterial.Resolve();
}

void oIEntityCpntLightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Undoes SetOwner in reverse: the material and the pickers' references go first, the base part
    // last.
    m_rLightMaterial.ReleaseResource();
    m_oColorPicker.ReleaseRefs();
    m_oIntensityPicker.ReleaseRefs();
    oCEntityCpnt3dNodeSettings::ClearOwner(a_pOwner);
}

oIEntityCpntLight::~oIEntityCpntLight()
{
    // Covers a component destroyed without _UnresolveLinks having run, since the listeners'
    // handlers hold a raw pointer to it.
    m_oColorListener.Unbind();
    m_oIntensityListener.Unbind();
}

void oIEntityCpntLight::ApplyLightSettings()
{
    oC3dLightBase* pLight = m_pSceneLight;
    if (!pLight)
        return;
    const oIEntityCpntLightSettings& rSettings = LightSettings();
    // Colour and intensity are read from the listeners and not from the settings, so a picker that
    // follows an entity value gives its current one.
    pLight->m_cColor = m_oColorListener.GetValue().AsColor();
    pLight->m_fDiffuseIntensity = m_oIntensityListener.GetFloat();
    pLight->m_bCastsShadows = rSettings.m_bCastShadows;
    pLight->m_uFurtherSetting = rSettings.m_uShadowMapGroup;
    pLight->m_uShadowDepthSetting = rSettings.m_uSceneLightWord;
    pLight->m_afShadowParams[0] = SceneLightThreshold;
    pLight->m_afShadowParams[1] = rSettings.m_fSceneLightFloat;
    pLight->SetAttachedResource(rSettings.m_rLightMaterial.GetResource());
    // Only the low byte of the stored int32 reaches the light: 300 arrives as 44, and -1 as 255.
    pLight->m_au8FurtherSettings[0] = std::uint8_t(std::uint32_t(rSettings.m_iSceneLightByte) & 0xFFu);
    pLight->m_uPipelineMask = std::uint32_t(rSettings.m_eRenderMask);
    pLight->m_bKeepShadowInputs = rSettings.m_bKeepLastShadow;
}

// Changes the live light only. The settings and the listener keep their values, so the next
// ApplyLightSettings replaces this colour.
void oIEntityCpntLight::SetLightColor(const oCColor& a_rColor)
{
    if (m_pSceneLight)
        m_pSceneLight->m_cColor = a_rColor;
}

void oIEntityCpntLight::SetLightIntensity(float a_fIntensity)
{
    if (m_pSceneLight)
        m_pSceneLight->m_fDiffuseIntensity = a_fIntensity;
}

void oIEntityCpntLight::_OnSpawn(oCEntity& a_rEntity)
{
    oCEntityCpnt3dNode::_OnSpawn(a_rEntity);
    // A light already under this node is left alone. Otherwise it has to leave its old parent
    // before it can be added here, and if that fails it is not added.
    if (m_pSceneLight && m_pSceneLight->GetParent() != &m_oNode)
    {
        if (!m_pSceneLight->RemoveFromParent())
            return;
        if (!m_oNode.AddChild(m_pSceneLight))
            return;
    }
}

void oIEntityCpntLight::_OnDespawn()
{
    // Detached before the base despawns the node, so the light does not stay hanging under it.
    if (m_pSceneLight)
        (void)m_pSceneLight->RemoveFromParent(); // a teardown goes on
    oCEntityCpnt3dNode::_OnDespawn();
}

void oIEntityCpntLight::_ResolveLinks()
{
    oCEntityCpnt3dNode::_ResolveLinks();
    const oIEntityCpntLightSettings& rSettings = LightSettings();
    // Only binds; no handler is set yet, so changes do not reach the light before activation.
    m_oColorListener.Bind(m_pEntity, rSettings.m_oColorPicker);
    m_oIntensityListener.Bind(m_pEntity, rSettings.m_oIntensityPicker);
}

void oIEntityCpntLight::_UnresolveLinks()
{
    m_oColorListener.Unbind();
    m_oIntensityListener.Unbind();
    oCEntityCpnt3dNode::_UnresolveLinks();
}

void oIEntityCpntLight::_OnActivate()
{
    oCEntityCpnt3dNode::_OnActivate();
    // Applied before the handlers are set, because they report changes only: without this push the
    // light would keep its old values until the next change.
    ApplyLightSettings();
    m_oColorListener.SetHandler(this, &OnColorChanged);
    m_oIntensityListener.SetHandler(this, &OnIntensityChanged);
}

void oIEntityCpntLight::_OnDeactivate()
{
    // The listeners stay bound but stop reporting, so the light ignores changes while inactive.
    // The next activation catches up through ApplyLightSettings.
    m_oColorListener.ClearHandler();
    m_oIntensityListener.ClearHandler();
    oCEntityCpnt3dNode::_OnDeactivate();
}

void oIEntityCpntLight::OnColorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // The pointer comes from SetHandler as a void pointer to this very class; the cast must name
    // the same type, or the address would be wrong for a class with several bases.
    static_cast<oIEntityCpntLight*>(a_pThis)->SetLightColor(a_rValue.AsColor());
}

void oIEntityCpntLight::OnIntensityChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oIEntityCpntLight*>(a_pThis)->SetLightIntensity(a_rValue.AsFloat());
}
