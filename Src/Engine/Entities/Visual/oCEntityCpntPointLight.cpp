/*
 * Stores, loads and runs a point light that hangs under the scene's root node and follows a
 * locator. Resolving links binds the locator and three value listeners; activation attaches,
 * places and enables the light, then registers for the last update, which moves it and reads the
 * values again. No listener has a handler here, so a changed value shows at the next last update.
 * Deactivation leaves the update and detaches the light, and activating again attaches it anew.
 */
#include "Engine/Entities/Visual/oCEntityCpntPointLight.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPointLightSettings, oCEntityCpntPointLightSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPointLight, oCEntityCpntPointLight::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntPointLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Point Light"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntPointLightSettings::oCEntityCpntPointLightSettings()
    : m_oRangePicker(this), m_oColorPicker(this), m_oIntensityPicker(this)
{
    m_oRangePicker.m_oDefaultValue.SetFloat(1.0f);
    m_oColorPicker.m_oDefaultValue.SetColor(oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oIntensityPicker.m_oDefaultValue.SetFloat(1.0f);
    m_oLocator.SetOwner(this);
}

bool oCEntityCpntPointLightSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the newest layout; reading follows the minor version stored for this class.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oRangePicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oColorPicker, nullptr))
        return false;
    if (uVersion >= 3)
    {
        if (!a_rSerializer.SerializeObject(&m_oLocator, nullptr))
            return false;
    }
    else
    {
        // The older locator type has its own stored form, so it is read into a temporary and then
        // converted.
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    if (uVersion >= 1 && !a_rSerializer.SerializeUInt32(&m_uLightTypeIndex, nullptr))
        return false;
    // The intensity comes last. Files of version 0 or 1 end before it and keep the picker's
    // default, 1.0 from the constructor.
    return uVersion < 2 || a_rSerializer.SerializeObject(&m_oIntensityPicker, nullptr);
}

oIMetaClass* oCEntityCpntPointLightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntPointLight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntPointLightSettings::CreateCpnt() const
{
    return new oCEntityCpntPointLight(this);
}

void oCEntityCpntPointLightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The three pickers share the same steps: each needs its owner set before its references are
    // resolved.
    for (oCEntityCpntValuePicker* p : {&m_oRangePicker, &m_oColorPicker, &m_oIntensityPicker})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
}

void oCEntityCpntPointLightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oRangePicker, &m_oColorPicker, &m_oIntensityPicker})
        p->ReleaseRefs();
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntPointLight::~oCEntityCpntPointLight()
{
    // The light is a member of this component, so it must leave the graph before its memory goes;
    // otherwise the parent would keep a pointer to a dead child.
    m_oRangeListener.Unbind();
    m_oColorListener.Unbind();
    m_oIntensityListener.Unbind();
    (void)m_oLight.RemoveFromParent(); // a teardown goes on
}

oI3dGraphNode* oCEntityCpntPointLight::EntityRoot() const
{
    // Null without an entity or a scene context; AddToRoot then leaves the light unattached.
    return m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetRootNode() : nullptr;
}

void oCEntityCpntPointLight::AddToRoot()
{
    // Both spawn and activation call this, so a light that already has a parent is left where it
    // is.
    if (m_oLight.GetParent())
        return;
    if (oI3dGraphNode* pRoot = EntityRoot())
        if (!pRoot->AddChild(&m_oLight))
            return;
}

void oCEntityCpntPointLight::ApplyValues()
{
    const float fRange = m_oRangeListener.GetFloat();
    const oCColor& rColor = m_oColorListener.GetValue().AsColor();
    const float fIntensity = m_oIntensityListener.GetFloat();
    m_oLight.m_fRadius = fRange;
    m_oLight.SetDistances(m_oLight.m_fDistMin, fRange);
    // Intensity scales alpha as well: colour (1, 0.5, 0, 1) at intensity 2 gives (2, 1, 0, 2).
    m_oLight.m_cColor = oCColor(rColor.m_fR * fIntensity, rColor.m_fG * fIntensity, rColor.m_fB * fIntensity,
                                rColor.m_fA * fIntensity);
}

void oCEntityCpntPointLight::Place()
{
    oCMatrix4 m4World;
    m_oLocator.ApplyTransform(m4World, true);
    // Only the translation is taken from the locator's matrix; its rotation and scale do not reach
    // the light.
    const oCVec3 v3Position = m4World.GetTranslation();
    const oCVec3& rv3Current = m_oLight.oCBasic3dGraphNode::GetTranslation();
    // An exact compare, so a light that has not moved is not marked dirty on every update.
    if (v3Position.m_fX != rv3Current.m_fX || v3Position.m_fY != rv3Current.m_fY || v3Position.m_fZ != rv3Current.m_fZ)
    {
        m_oLight.SetTranslation(v3Position);
        m_oLight.MarkDirty();
    }
}

void oCEntityCpntPointLight::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // Attached at spawn but kept dark until _OnActivate has placed it.
    m_oLight.SetEnabled(false);
    m_oLight.m_uLightTypeIndex = Settings().m_uLightTypeIndex;
    m_oLight.m_uPipelineMask = RenderMask;
    AddToRoot();
}

void oCEntityCpntPointLight::_OnDespawn()
{
    (void)m_oLight.RemoveFromParent(); // a teardown goes on
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpntPointLight::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntPointLightSettings& rSettings = Settings();
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    m_oRangeListener.Bind(m_pEntity, rSettings.m_oRangePicker);
    m_oColorListener.Bind(m_pEntity, rSettings.m_oColorPicker);
    m_oIntensityListener.Bind(m_pEntity, rSettings.m_oIntensityPicker);
    // Must come before ApplyValues, which passes the current minimum distance on to SetDistances.
    m_oLight.m_fDistMin = 0.0f;
    ApplyValues();
}

void oCEntityCpntPointLight::_UnresolveLinks()
{
    // Listeners and locator let go of the entity before the base part drops its links.
    m_oRangeListener.Unbind();
    m_oColorListener.Unbind();
    m_oIntensityListener.Unbind();
    m_oLocator.Reset();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntPointLight::OnLastUpdate(const oSTime&)
{
    Place();
    ApplyValues();
}

void oCEntityCpntPointLight::_OnActivate()
{
    // A deactivation took the light out of the graph, so it is attached again here. It is placed
    // before it is enabled, so it does not light up at its former position.
    AddToRoot();
    Place();
    m_oLight.SetEnabled(true);
    ApplyValues();
    m_bLastUpdate = true;
    _RegisterLastUpdate(LastUpdateOrder);
}

void oCEntityCpntPointLight::_OnDeactivate()
{
    // The flag pairs each unregistration with a registration: a deactivation without an activation
    // before it leaves the update list alone.
    if (m_bLastUpdate)
    {
        m_bLastUpdate = false;
        _UnregisterLastUpdate();
    }
    m_oLight.SetEnabled(false);
    (void)m_oLight.RemoveFromParent(); // a teardown goes on
}
