// Fuzzes the stored display settings through both object-file loaders: the
// first byte picks the binary loader (bit 0x80) or the text one and, in its
// low two bits, the root read: the 3D node component's settings, a
// transform picker, the point light's settings or a locator's settings;
// with bit 0x04 set, the low two bits pick a light kind instead
// (directional, spot, omni, ambient); with bit 0x08 set (before 0x04) they
// pick an effect or placer class (the Fx settings, an Fx set-up, the
// instance placer's settings, the fuzz placer's settings).
// With bit 0x10 set (before 0x08 and 0x04), bit 0x01 picks the graphic
// object's settings (clear) or the shader parameter's (set).
// The rest is the file. What loads is used as its readers use it (settings
// get an owner and lose it, the transform picker's defaults build its
// matrix, a locator bound to an entity places it); then the object is
// written again in both forms.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"
#include "Engine/Entities/Visual/oCEntityCpntAmbientLight.h"
#include "Engine/Entities/Visual/oCEntityCpntDirectionalLight.h"
#include "Engine/Entities/Visual/oCEntityCpntFuzzPlacer.h"
#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Engine/Entities/Visual/oCEntityCpntInstancePlacer.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Engine/Entities/Visual/oCEntityCpntPointLight.h"
#include "Engine/Entities/Visual/oCEntityCpntSpotLight.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"
#include "../../../Common/Files/oObjectBytesFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

void VisualFuzzMatrix(const oCEntity3dTransformPicker& a_rPicker)
{
    float afValues[oCEntity3dTransformPicker::PartCount];
    for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::PartCount; ++i)
        afValues[i] = a_rPicker.Part(i).m_oDefaultValue.AsFloat();
    oCMatrix4 m4;
    oCEntity3dTransformPicker::BuildMatrix(afValues, a_rPicker.m_bUniformScale, m4);
    // Without rotation a finite scale is never below the floor.
    bool bPlain = afValues[3] == 0.0f && afValues[4] == 0.0f && afValues[5] == 0.0f;
    for (float f : afValues)
        bPlain = bPlain && std::isfinite(f);
    if (bPlain && m4.At(0, 0) < oCEntity3dTransformPicker::MinScale)
        __builtin_trap();
}
// A light kind: its ranges hold, it is written again, and a component of
// it maps the settings into its scene light (the material stays unloaded:
// the fuzzer has no resource libraries).
template <class TSettings, class TLight>
void VisualFuzzLight(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    TSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    if (oSettings.m_eRenderMask < 0 || oSettings.m_eRenderMask >= oIEntityCpntLightSettings::RenderMaskCount)
        __builtin_trap();
    const std::int32_t iMode = std::int32_t(oSettings.m_eAttachMode);
    if (iMode < 0 || iMode >= oEntityCpnt3dNodeAttachModeCount)
        __builtin_trap();
    oFuzzSaveBothForms(oSettings);
    oSettings.m_rLightMaterial.Clear();
    oSettings.SetOwner(nullptr);
    {
        TLight oLight(&oSettings);
        oLight.ApplyLightSettings();
    }
    oSettings.ClearOwner(nullptr);
}
// A set-up as the Fx component uses it: pointers attached to settings and
// released, its label, its locators bound to an entity and the source
// transform split into a finite placement.
void VisualFuzzSetup(oCEntityCpntFxSetup& a_rSetup, oIEntityCpntSettings* a_pSettings)
{
    a_rSetup.Attach(a_pSettings);
    a_rSetup.ResolvePointers();
    oCString sLabel;
    a_rSetup.AppendLabel(sLabel);
    for (const oCEntity3dLocatorSettings* p : {&a_rSetup.m_oLocator, &a_rSetup.m_oTargetLocator})
        if (std::uint32_t(p->m_ePositionMode) > 2 || std::uint32_t(p->m_eOrientationMode) > 2 ||
            std::uint32_t(p->m_eScaleMode) > 1)
            __builtin_trap();
    oCEntity oEntity;
    oCEntityCpntFxSetupRt oRt;
    oRt.Bind(&a_rSetup, nullptr);
    oCMatrix4 m4Source, m4Target;
    oRt.ComputeTransforms(m4Source, m4Target);
    oCVec3 v3Position, v3Scale;
    oCQuaternion q;
    oCEntityCpntFxSetupRt::Decompose(m4Source, v3Position, q, v3Scale);
    if (!std::isfinite(q.m_fX) || !std::isfinite(q.m_fY) || !std::isfinite(q.m_fZ) || !std::isfinite(q.m_fW))
        __builtin_trap();
    oRt.Unbind();
    a_rSetup.Release();
}

// Placer settings read, owned without loading anything (the fuzzer has no
// resource libraries), sampled (nothing without geometry) and written again.
void VisualFuzzPlacer(oIEntityCpntPlacerSettings& a_rSettings)
{
    a_rSettings.m_rPlacementGeometry.Clear();
    a_rSettings.SetOwner(nullptr);
    oCTVector<oSPlacementRecord> vRecords;
    if (oIEntityCpntGraphicObjectPlacer::GeneratePlacements(a_rSettings, vRecords) != 0)
        __builtin_trap();
    a_rSettings.ClearOwner(nullptr);
    oFuzzSaveBothForms(a_rSettings);
}

void VisualFuzzEffectOrPlacer(std::uint32_t a_uKind, bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    switch (a_uKind)
    {
    case 0:
    {
        oCEntityCpntFxSettings oSettings;
        if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
            return;
        for (oCEntityCpntFxSetup* p : oSettings.m_vpSetups)
            if (p == nullptr)
                __builtin_trap();
        oSettings.SetOwner(nullptr);
        oSettings.LateResolveLinks();
        for (oCEntityCpntFxSetup* p : oSettings.m_vpSetups)
            VisualFuzzSetup(*p, &oSettings);
        oSettings.ClearOwner(nullptr);
        oFuzzSaveBothForms(oSettings);
        break;
    }
    case 1:
    {
        oCEntityCpntFxSetup oSetup;
        if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSetup))
            return;
        VisualFuzzSetup(oSetup, nullptr);
        oFuzzSaveBothForms(oSetup);
        break;
    }
    case 2:
    {
        oCEntityCpntInstancePlacerSettings oSettings;
        if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
            return;
        oSettings.m_rInstanceGeometry.Clear();
        for (oCMaterialRef& r : oSettings.m_vrPartMaterials)
            r.Clear();
        VisualFuzzPlacer(oSettings);
        break;
    }
    default:
    {
        oCEntityCpntFuzzPlacerSettings oSettings;
        if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
            return;
        VisualFuzzPlacer(oSettings);
        // Positions made of the file's own floats find their cells as the
        // field finds them (any float, NaN and infinities included).
        for (float f : {oSettings.m_fGrassHeight, oSettings.m_fGrassWidthRatio, oSettings.m_fGrassHeightNoiseRatio,
                        oSettings.m_fDensity})
        {
            std::int32_t iX = 0, iZ = 0;
            if (oCFuzzField::CellOf(oCVec3(f, f, -f), iX, iZ) && !std::isfinite(f))
                __builtin_trap();
        }
        break;
    }
    }
}

// The graphic object's settings: their ranges hold, they are written
// again, and an owner set and cleared applies share-first (the references
// are emptied first: the fuzzer has no resource libraries).
void VisualFuzzGraphicObject(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    oCEntityCpnt3dGraphicObjectSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    const std::int32_t iMode = std::int32_t(oSettings.m_eAttachMode);
    if (iMode < 0 || iMode >= oEntityCpnt3dNodeAttachModeCount)
        __builtin_trap();
    oFuzzSaveBothForms(oSettings);
    oSettings.m_rGeometry.Clear();
    for (oCMaterialRef& r : oSettings.m_vrMaterials)
        r.Clear();
    for (oCMaterialRef& r : oSettings.m_vrSecondMaterials)
        r.Clear();
    oSettings.SetOwner(nullptr);
    if (oSettings.m_bShareFirstMaterial || oSettings.m_vrMaterials.Count() != 0)
        __builtin_trap();
    VisualFuzzMatrix(oSettings.m_oTransformPicker);
    {
        oCEntityCpnt3dGraphicObject oCpnt(&oSettings);
        if (oCpnt.GetUniformScale() != oSettings.m_fUniformScale && oSettings.m_fUniformScale == oSettings.m_fUniformScale)
            __builtin_trap();
    }
    oSettings.ClearOwner(nullptr);
}

void VisualFuzzShaderParam(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    oCEntityCpntShaderParamSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    const std::int32_t iType = std::int32_t(oSettings.m_eParamType);
    if (iType < 0 || iType >= oEntityCpntShaderParamCount)
        __builtin_trap();
    oFuzzSaveBothForms(oSettings);
    oSettings.SetOwner(nullptr);
    {
        oCEntityCpntShaderParam oCpnt(&oSettings);
        oCpnt.ApplyValue(oSettings.m_oValuePicker.m_oDefaultValue);
    }
    oSettings.ClearOwner(nullptr);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    if ((a_pData[0] & 0x10) != 0)
    {
        if ((a_pData[0] & 1) == 0)
            VisualFuzzGraphicObject(bBinary, pFile, uFile);
        else
            VisualFuzzShaderParam(bBinary, pFile, uFile);
        return 0;
    }
    if ((a_pData[0] & 8) != 0)
    {
        VisualFuzzEffectOrPlacer(a_pData[0] & 3u, bBinary, pFile, uFile);
        return 0;
    }
    if ((a_pData[0] & 4) != 0)
    {
        switch (a_pData[0] & 3)
        {
        case 0:
            VisualFuzzLight<oCEntityCpntDirectionalLightSettings, oCEntityCpntDirectionalLight>(bBinary, pFile, uFile);
            break;
        case 1:
            VisualFuzzLight<oCEntityCpntSpotLightSettings, oCEntityCpntSpotLight>(bBinary, pFile, uFile);
            break;
        case 2:
            VisualFuzzLight<oCEntityCpntOmniLightSettings, oCEntityCpntOmniLight>(bBinary, pFile, uFile);
            break;
        default:
            VisualFuzzLight<oCEntityCpntAmbientLightSettings, oCEntityCpntAmbientLight>(bBinary, pFile, uFile);
            break;
        }
        return 0;
    }
    if ((a_pData[0] & 3) == 2)
    {
        oCEntityCpntPointLightSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        oSettings.SetOwner(nullptr);
        oSettings.ClearOwner(nullptr);
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    if ((a_pData[0] & 3) == 3)
    {
        oCEntity3dLocatorSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        if (std::uint32_t(oSettings.m_ePositionMode) > 2 || std::uint32_t(oSettings.m_eOrientationMode) > 2 ||
            std::uint32_t(oSettings.m_eScaleMode) > 1)
            __builtin_trap();
        oSettings.SetOwner(nullptr);
        oSettings.ResolveRefs();
        VisualFuzzMatrix(oSettings.m_oLocalTransform);
        oCEntity oEntity;
        oCEntity3dLocator oLocator;
        oLocator.Bind(&oEntity, &oSettings);
        oCMatrix4 m4;
        oLocator.ApplyTransform(m4, true);
        oLocator.ApplyTransform(m4, false);
        oLocator.Reset();
        oSettings.ReleaseRefs();
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    if ((a_pData[0] & 1) == 0)
    {
        oCEntityCpnt3dNodeSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        const std::int32_t iMode = std::int32_t(oSettings.m_eAttachMode);
        if (iMode < 0 || iMode >= oEntityCpnt3dNodeAttachModeCount)
            __builtin_trap();
        oSettings.SetOwner(nullptr);
        VisualFuzzMatrix(oSettings.m_oTransformPicker);
        oSettings.ClearOwner(nullptr);
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    oCEntity3dTransformPicker oPicker;
    if (!oFuzzLoadObject(bBinary, pFile, uFile, oPicker))
        return 0;
    VisualFuzzMatrix(oPicker);
    oFuzzSaveBothForms(oPicker);
    return 0;
}
