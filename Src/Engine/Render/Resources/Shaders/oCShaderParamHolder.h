#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

// A typed handle on one parameter of an owner's set, bound once in the
// owner's setup; afterwards SetValue writes straight into the parameter, with
// no lookup. The set owns the parameter: the holder's pointer is valid only
// while that set lives and is neither cleared, copied into nor reloaded, so
// owners bind holders after their set exists and drop both together.
// Holders are never saved.
//
// TParam is the parameter kind (oCFloatShaderParam, ...); TAdd the set's add
// operation for it.
template<class TParam, TParam* (oCShaderParamSet::*TAdd)(const oCHashId&)>
class oCTShaderParamHolder
{
public:
    using ValueType = typename TParam::ValueType;

    oCTShaderParamHolder() = default;
    virtual ~oCTShaderParamHolder() = default;

    // Adds a new parameter of the key to the set (it never looks for one of
    // that name: binding twice adds two) and gives it the initial value,
    // flagged for upload.
    void Bind(oCShaderParamSet& a_rSet, const oCHashId& a_rKey, const ValueType& a_rInitial)
    {
        m_pParam = (a_rSet.*TAdd)(a_rKey);
        if (m_pParam)
            m_pParam->SetValue(a_rInitial);
    }
    // Flags the parameter and writes the value; nothing happens before Bind.
    void SetValue(const ValueType& a_rValue)
    {
        if (m_pParam)
            m_pParam->SetValue(a_rValue);
    }

    TParam* m_pParam = nullptr;
};

using oCFloatShaderParamHolderBase = oCTShaderParamHolder<oCFloatShaderParam, &oCShaderParamSet::AddFloatParam>;
using oCIntShaderParamHolderBase = oCTShaderParamHolder<oCIntShaderParam, &oCShaderParamSet::AddIntParam>;
using oCBoolShaderParamHolderBase = oCTShaderParamHolder<oCBoolShaderParam, &oCShaderParamSet::AddBoolParam>;
using oCVec2ShaderParamHolderBase = oCTShaderParamHolder<oCVec2ShaderParam, &oCShaderParamSet::AddVec2Param>;
// The three-float holder has no named class.
using oCVec3ShaderParamHolder = oCTShaderParamHolder<oCVec3ShaderParam, &oCShaderParamSet::AddVec3Param>;
using oCVec4ShaderParamHolderBase = oCTShaderParamHolder<oCVec4ShaderParam, &oCShaderParamSet::AddVec4Param>;
using oCMatrix4ShaderParamHolderBase = oCTShaderParamHolder<oCMatrix4ShaderParam, &oCShaderParamSet::AddMatrix4Param>;

class oCFloatShaderParamHolder : public oCFloatShaderParamHolderBase
{
};
class oCIntShaderParamHolder : public oCIntShaderParamHolderBase
{
};
class oCBoolShaderParamHolder : public oCBoolShaderParamHolderBase
{
};
class oCVec2ShaderParamHolder : public oCVec2ShaderParamHolderBase
{
};
class oCVec4ShaderParamHolder : public oCVec4ShaderParamHolderBase
{
};
// Owners bind it with the identity matrix.
class oCMatrix4ShaderParamHolder : public oCMatrix4ShaderParamHolderBase
{
};
