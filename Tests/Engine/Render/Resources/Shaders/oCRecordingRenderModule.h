/*
 * Stands in for a real render module so that shader code can be tested without compiling or
 * drawing. Calls are logged in the order they arrive, and a test reads the public lists
 * afterwards. A test steers the outcome through one predicate, which decides by variant key
 * whether a compilation fails.
 */
#pragma once

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include <cstdint>
#include <functional>
#include <vector>

// A render module that compiles nothing: it records the shader and variant
// calls it gets, fills a compiled variant's set as a program with one
// uniform of each value kind would, and fails the compilations its
// predicate names.
class oCRecordingRenderModule : public oIRenderModule
{
public:
    const char* GetModuleName() const override { return "Recording render module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<std::uint8_t>&) override {}
    // Hands the caller's own array back with its content unchanged.
    oCTVector<std::uint8_t>& ReadBackBuffer(oCTVector<std::uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }

    bool CreateShader(oCShader* a_pShader) override
    {
        m_vCreatedShaders.push_back(a_pShader);
        return true;
    }
    bool ReleaseShader(oCShader* a_pShader) override
    {
        m_vReleasedShaders.push_back(a_pShader);
        return true;
    }
    bool CreateShaderVariant(oCShaderVariant* a_pVariant) override
    {
        // Logged before the predicate runs, so failed compilations are counted as well.
        m_vCompiledKeys.push_back(a_pVariant->m_oKey.GetValue());
        // The predicate is optional; calling an empty std::function would throw. A failure returns
        // before the variant's set is touched.
        if (m_fnFails && m_fnFails(a_pVariant->m_oKey))
            return false;
        oCShaderParamSet& rSet = a_pVariant->m_oParams;
        // Compiling the same variant again must not add the ten parameters a second time.
        rSet.Clear();
        rSet.AddFloatParam("u_Float");
        rSet.AddIntParam("u_Int");
        rSet.AddBoolParam("u_Bool");
        rSet.AddVec2Param("u_Vec2");
        rSet.AddVec3Param("u_Vec3");
        rSet.AddVec4Param("u_Vec4");
        rSet.AddMatrix4Param("u_Matrix");
        rSet.AddTextureParam("u_Texture");
        rSet.AddCubeMapTextureParam("u_CubeMap");
        rSet.AddFloatArrayParam("u_Weights", 4);
        return true;
    }
    bool ReleaseShaderVariant(oCShaderVariant* a_pVariant) override
    {
        m_vReleasedVariants.push_back(a_pVariant);
        return true;
    }
    void ApplyShaderParams(oCShaderVariant* a_pVariant, oCShaderParamSet* a_pSet,
                           const oSShaderParamsContext& a_rContext) override
    {
        // Keeps the set's address, not its values: what a test reads through it later is the set's
        // state at that moment.
        m_vApplied.push_back({a_pVariant, a_pSet, a_rContext.m_uCode});
    }

    struct oSApplied
    {
        oCShaderVariant* m_pVariant;
        oCShaderParamSet* m_pSet;
        std::uint32_t m_uMode;
    };

    // Returns true for the keys whose compilation should fail; left empty, each one succeeds.
    std::function<bool(const oSShaderVariantKey&)> m_fnFails;
    std::vector<std::uint64_t> m_vCompiledKeys;
    std::vector<oCShader*> m_vCreatedShaders;
    // Released objects are logged by address only, so compare these pointers but do not follow
    // them once the object may be gone.
    std::vector<oCShader*> m_vReleasedShaders;
    std::vector<oCShaderVariant*> m_vReleasedVariants;
    std::vector<oSApplied> m_vApplied;
};
