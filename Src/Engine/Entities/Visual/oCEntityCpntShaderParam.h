#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCEntityCpnt3dGraphicObject;
class oCFloatShaderParam;
class oCIntShaderParam;
class oCVec2ShaderParam;
class oCVec3ShaderParam;
class oCVec4ShaderParam;

// The kind of parameter a shader parameter component drives ("EntityCpnt
// ShaderParam", stored as a 32-bit integer), with the entity value member
// it takes. Reflected under class 0x107342B0, value v with the identifier
// 0x107342B1 + v and its label as name.
enum class oSEntityCpntShaderParam : std::int32_t
{
    Color = 0, // four floats, from the Color value
    Float = 1,
    Vec3 = 2,
    Int = 3,
    Vec2 = 4,
};
oMETA_ENUM_DECLARE(oSEntityCpntShaderParam);
inline constexpr std::int32_t oEntityCpntShaderParamCount = 5;

// The settings of a shader parameter component (class 0x107342BF, version
// 1.0, "Shader Param", filed under Graphic, sort priority 1101), by
// position: the component base part, the graphic object picker, the
// parameter kind (outside 0..4 fails the read), the parameter's name (the
// empty name stands for "Empty") and the value picker (Color by default).
class oCEntityCpntShaderParamSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntShaderParamSettings);

public:
    static constexpr std::uint32_t ClassId = 0x107342BF;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntShaderParamSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 1101; }

    oCEntityCpntPicker m_oGraphicObjectPicker;
    oSEntityCpntShaderParam m_eParamType = oSEntityCpntShaderParam::Color;
    oCString m_sParamName;
    oCEntityCpntValuePicker m_oValuePicker;
};

// The shader parameter component (class 0x107342C3): one parameter of its
// kind and name, made when its links resolve on a graphic object of the
// entity and lent to every first material override of that mesh that has
// no parameter of the name (so the first component to name a parameter
// supplies it); the picked value is copied into it while active and stays
// when inactive. Unresolving takes it out of the overrides and destroys it.
class oCEntityCpntShaderParam : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntShaderParam);

public:
    static constexpr std::uint32_t ClassId = 0x107342C3;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntShaderParam(const oCEntityCpntShaderParamSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntShaderParam() override;

    // The value's member of the parameter's kind into the parameter (when
    // there is one), marked changed.
    void ApplyValue(const oCEntityValueUnion& a_rValue);
    // The four floats into the colour parameter, when there is one.
    void SetColor(float a_fR, float a_fG, float a_fB, float a_fA);

    oCEntityCpnt3dGraphicObject* GetGraphicObject() const { return m_pGraphicObject; }
    oCVec4ShaderParam* GetColorParam() const { return m_pColorParam; }
    oCFloatShaderParam* GetFloatParam() const { return m_pFloatParam; }
    oCVec3ShaderParam* GetVec3Param() const { return m_pVec3Param; }
    oCVec2ShaderParam* GetVec2Param() const { return m_pVec2Param; }
    oCIntShaderParam* GetIntParam() const { return m_pIntParam; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntShaderParamSettings& ParamSettings() const
    {
        return *static_cast<const oCEntityCpntShaderParamSettings*>(m_pSettings);
    }
    static void OnValueChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void DestroyParams(bool a_bFromOverrides);

    oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr;
    oCVec4ShaderParam* m_pColorParam = nullptr;
    oCFloatShaderParam* m_pFloatParam = nullptr;
    oCVec3ShaderParam* m_pVec3Param = nullptr;
    oCVec2ShaderParam* m_pVec2Param = nullptr;
    oCIntShaderParam* m_pIntParam = nullptr;
    oCEntityCpntValueListener m_oValueListener;
};
