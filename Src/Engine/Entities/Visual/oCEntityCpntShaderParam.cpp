/*
 * Drives one shader parameter of a 3D graphic object from a picked entity value. The settings
 * choose the object, the parameter's kind and name, and the value source. Resolving links creates
 * a parameter of that kind, shares it with the object's overrides and binds the listener;
 * activation applies the current value and follows its changes. Unresolving takes the parameter
 * out again, so at most one of the five typed pointers is set at a time.
 */
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntShaderParamSettings, oCEntityCpntShaderParamSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntShaderParam, oCEntityCpntShaderParam::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
const char* const s_apszShaderParamKinds[] = {"Color", "Float", "Vec3", "Int", "Vec2"};

void RegisterShaderParamKinds(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityCpntShaderParam", "EntityCpnt ShaderParam", 0x107342B1,
                           s_apszShaderParamKinds);
}
} // namespace

oMETA_ENUM_DEFINE(oSEntityCpntShaderParam, 0x107342B0, &RegisterShaderParamKinds)

void oCEntityCpntShaderParamSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Shader Param"));
}

oCEntityCpntShaderParamSettings::oCEntityCpntShaderParamSettings()
{
    m_oGraphicObjectPicker.m_pOwner = this;
    m_oGraphicObjectPicker.m_pCpntType = oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass();
    m_oValuePicker.m_pOwner = this;
    m_oValuePicker.m_oDefaultValue.SetColor(oCColor());
}

bool oCEntityCpntShaderParamSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oIEntityCpntSettings::Serialize(s) || !s.SerializeObject(&m_oGraphicObjectPicker, nullptr))
        return false;
    // The kind passes through a plain integer so that its range can be checked before it becomes
    // an enum value. A bad kind fails the load and leaves m_eParamType unchanged.
    std::int32_t iType = std::int32_t(m_eParamType);
    if (!s.SerializeInt32(&iType, nullptr))
        return false;
    // A negative kind names no parameter either.
    if (iType < 0 || iType >= oEntityCpntShaderParamCount)
        return false;
    m_eParamType = oSEntityCpntShaderParam(iType);
    return s.SerializeString(&m_sParamName, nullptr) && s.SerializeObject(&m_oValuePicker, nullptr);
}

oIMetaClass* oCEntityCpntShaderParamSettings::GetCpntMetaClass() const
{
    return oCEntityCpntShaderParam::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntShaderParamSettings::CreateCpnt() const
{
    return new oCEntityCpntShaderParam(this);
}

void oCEntityCpntShaderParamSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oGraphicObjectPicker.m_pOwner = this;
    m_oValuePicker.m_pOwner = this;
    // Only the value picker is resolved here; the graphic object picker is resolved for each
    // entity in _ResolveLinks.
    m_oValuePicker.ResolveRefs();
}

void oCEntityCpntShaderParamSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oValuePicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntShaderParam::~oCEntityCpntShaderParam()
{
    // The listener goes first so that no change arrives while the parameters are destroyed. After
    // a normal _UnresolveLinks the pointers are already null and DestroyParams finds nothing to
    // do.
    m_oValueListener.Unbind();
    // Links never unresolved (the entity went first): the overrides holding
    // the parameter forget it without reading it.
    DestroyParams(false);
}

void oCEntityCpntShaderParam::ApplyValue(const oCEntityValueUnion& a_rValue)
{
    // The kind decides how the value is read. The typed pointer stays null when no graphic object
    // was resolved, and the value is then ignored.
    switch (ParamSettings().m_eParamType)
    {
    case oSEntityCpntShaderParam::Color:
        if (m_pColorParam)
        {
            const oCColor& c = a_rValue.AsColor();
            m_pColorParam->SetValue(oCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA));
        }
        break;
    case oSEntityCpntShaderParam::Float:
        if (m_pFloatParam)
            m_pFloatParam->SetValue(a_rValue.AsFloat());
        break;
    case oSEntityCpntShaderParam::Vec3:
        if (m_pVec3Param)
            m_pVec3Param->SetValue(a_rValue.AsVec3());
        break;
    case oSEntityCpntShaderParam::Int:
        if (m_pIntParam)
            m_pIntParam->SetValue(a_rValue.AsInt());
        break;
    case oSEntityCpntShaderParam::Vec2:
        if (m_pVec2Param)
            m_pVec2Param->SetValue(a_rValue.AsVec2());
        break;
    }
}

void oCEntityCpntShaderParam::SetColor(float a_fR, float a_fG, float a_fB, float a_fA)
{
    // Has an effect only for the Color kind. It bypasses the listener, so the next change of the
    // picked value replaces this colour.
    if (m_pColorParam)
        m_pColorParam->SetValue(oCVec4(a_fR, a_fG, a_fB, a_fA));
}

void oCEntityCpntShaderParam::OnValueChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntShaderParam*>(a_pThis)->ApplyValue(a_rValue);
}

void oCEntityCpntShaderParam::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntShaderParamSettings& rSettings = ParamSettings();
    m_pGraphicObject =
        oResolveEntityCpntPicker<oCEntityCpnt3dGraphicObject>(rSettings.m_oGraphicObjectPicker, m_pEntity);
    if (m_pGraphicObject)
    {
        // An unnamed parameter is keyed by the word "Empty" instead of a hash of an empty string.
        const oCHashId oName = rSettings.m_sParamName.Length() == 0
                                   ? oCHashId("Empty")
                                   : oCHashId(oSStringRef(rSettings.m_sParamName));
        oIShaderParam* pParam = nullptr;
        switch (rSettings.m_eParamType)
        {
        case oSEntityCpntShaderParam::Color:
            // Both pointers refer to the same parameter: the typed one is kept for ApplyValue, the
            // base one serves the shared steps below. The value stays zero until activation
            // applies the picked one.
            pParam = m_pColorParam = oNewShaderParam<oCVec4ShaderParam>();
            m_pColorParam->m_tValue = oCVec4(0.0f, 0.0f, 0.0f, 0.0f);
            break;
        case oSEntityCpntShaderParam::Float:
            pParam = m_pFloatParam = oNewShaderParam<oCFloatShaderParam>();
            m_pFloatParam->m_tValue = 0.0f;
            break;
        case oSEntityCpntShaderParam::Vec3:
            pParam = m_pVec3Param = oNewShaderParam<oCVec3ShaderParam>();
            m_pVec3Param->m_tValue = oCVec3(0.0f, 0.0f, 0.0f);
            break;
        case oSEntityCpntShaderParam::Int:
            pParam = m_pIntParam = oNewShaderParam<oCIntShaderParam>();
            m_pIntParam->m_tValue = 0;
            break;
        case oSEntityCpntShaderParam::Vec2:
            pParam = m_pVec2Param = oNewShaderParam<oCVec2ShaderParam>();
            m_pVec2Param->m_tValue = oCVec2(0.0f, 0.0f);
            break;
        }
        // The key is set before the overrides receive the parameter, so they never hold it without
        // its name.
        pParam->SetKey(oName);
        oCEntityCpnt3dGraphicObject::AddSharedParam(m_pGraphicObject->GetFirstOverrides(), pParam);
    }
    // Bound even without a graphic object, because _OnActivate reads the listener in either case.
    m_oValueListener.Bind(m_pEntity, rSettings.m_oValuePicker);
}

void oCEntityCpntShaderParam::DestroyParams(bool a_bFromOverrides)
{
    // Goes through all five pointers instead of trusting the current kind, so a parameter is found
    // even if the kind in the settings has changed since it was made.
    oIShaderParam* apParams[] = {m_pColorParam, m_pFloatParam, m_pVec3Param, m_pIntParam, m_pVec2Param};
    for (oIShaderParam* pParam : apParams)
    {
        if (!pParam)
            continue;
        // With a graphic object at hand the parameter is given to RemoveSharedParam and not also
        // destroyed here; otherwise it is destroyed directly.
        if (a_bFromOverrides && m_pGraphicObject)
            oCEntityCpnt3dGraphicObject::RemoveSharedParam(m_pGraphicObject->GetFirstOverrides(), pParam);
        else
            oDestroyShaderParam(pParam);
    }
    // Clearing the pointers makes a second call harmless, as when the destructor follows
    // _UnresolveLinks.
    m_pColorParam = nullptr;
    m_pFloatParam = nullptr;
    m_pVec3Param = nullptr;
    m_pIntParam = nullptr;
    m_pVec2Param = nullptr;
}

void oCEntityCpntShaderParam::_UnresolveLinks()
{
    m_oValueListener.Unbind();
    // Must run while m_pGraphicObject is still set, since a null object would send DestroyParams
    // down its other path.
    DestroyParams(true);
    m_pGraphicObject = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntShaderParam::_OnActivate()
{
    m_oValueListener.SetHandler(this, &OnValueChanged);
    // The handler reports later changes, so the value held now is applied by hand.
    ApplyValue(m_oValueListener.GetValue());
}

void oCEntityCpntShaderParam::_OnDeactivate()
{
    // Only the updates stop: the parameter stays in the overrides with its last value until the
    // links are unresolved.
    m_oValueListener.ClearHandler();
}
