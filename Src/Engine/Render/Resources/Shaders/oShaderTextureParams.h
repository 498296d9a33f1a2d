#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamHolder.h"
#include "Engine/Render/Resources/Shaders/oCTShaderParamArray.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"

#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCTResourcePtr.h"

// The resource-valued kinds: a texture or cube map held through a counted
// pointer (one reference per parameter; a copy takes its own). Setting a
// value references the new resource before releasing the old one, so
// setting the held resource again keeps it alive.
//
// Stored value: the resource's reference (category and path); a null value
// writes the empty reference. Reading a non-empty reference finds or loads
// the resource through its class's library; an empty one leaves the value.

// Writes the reference of a_pCurrent, or reads one and resolves it through
// a_rLibrary into a_rRead (left null for an empty reference).
bool oSerializeShaderResource(oISerializer& a_rSerializer, oIResource* a_pCurrent, oILibrary& a_rLibrary,
                              oCTResourcePtr<oIResource>& a_rRead);
// The resource's display name (its path, or "[dynamic <class>]"), or "<NULL>".
void oAppendShaderResourceText(oCString& a_rsOut, const oIResource* a_pResource);

template<class R>
bool oSerializeShaderValue(oISerializer& a_rSerializer, oCTResourcePtr<R>& a_rValue)
{
    oCTResourcePtr<oIResource> pRead;
    if (!oSerializeShaderResource(a_rSerializer, a_rValue.Get(), R::GetLibrary(), pRead))
        return false;
    if (pRead)
        a_rValue.Assign(static_cast<R*>(pRead.Get()));
    return true;
}

template<class R>
void oAppendShaderValueText(oCString& a_rsOut, const oCTResourcePtr<R>& a_rValue)
{
    oAppendShaderResourceText(a_rsOut, a_rValue.Get());
}

oSHADER_PARAM_KIND(oCTextureShaderParam, oCTShaderParam<oCTResourcePtr<oCTexture>>, 0x26349D7);
oSHADER_PARAM_KIND(oCCubeMapTextureShaderParam, oCTShaderParam<oCTResourcePtr<oCCubeMapTexture>>, 0xCB8FDF0);
oSHADER_PARAM_ARRAY_KIND(oCTextureArrayShaderParam, oCTResourcePtr<oCTexture>, 41876267);

// The texture holder: binding and setting keep the reference rules above.
using oCTextureShaderParamHolderBase =
    oCTShaderParamHolder<oCTextureShaderParam, &oCShaderParamSet::AddTextureParam>;
class oCTextureShaderParamHolder : public oCTextureShaderParamHolderBase
{
};
