#pragma once

#include "Engine/Render/Gl/oCGlslProgramCache.h"
#include "Engine/Render/Gl/oIGlRenderModule.h"

#include <cstdint>

struct oSGlslProgram;

// The render module the OpenGL engine creates: the OpenGL module with the
// GLSL program handling on top.
//
// Programs: a shader variant becomes a linked program from the shader's GLSL
// sources (fragment ".gl.px", vertex ".gl.vx" or the shared
// "_default_vx.gl.vx", geometry ".gl.gs" for "_GS" shaders), or from cooked
// variant files under "_Cooking" when cooked variants are on. Each source
// is compiled with "#version 400" and one "#define" per "-D" entry of the
// variant key injected ahead of it (a source with its own "#version" line is
// compiled as it stands). Linked programs are kept in the program-binary
// cache (oCGlslProgramCache) and loaded from it on later runs. The active
// uniforms of a program become the variant's parameter set, each parameter
// carrying its uniform location.
//
// Upload: between UseShaderVariant and UnuseShaderVariant, each parameter
// set applied is matched against the current program by name hash and
// class; a match is cached in the parameter (location and program) so later
// uploads do not search. Texture samplers get texture units in the order
// they are met, kept per uniform location until UnuseShaderVariant; a
// sampler whose texture is missing, loading or without its GPU object
// samples the built-in white texture instead.
//
// Main thread only, with the GL context current.
class oCGlslRenderModule : public oIGlRenderModule
{
    oMETA_CLASS_DECLARE(oCGlslRenderModule);

public:
    // Sampler locations index the unit table; a location at or past its
    // size gets no unit and its sampler is not uploaded.
    static constexpr uint32_t kuTextureUnitTableSize = 2048;

    oCGlslRenderModule();
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassHash() const override;
    const oCString& GetShaderSourceExtension(oCString& a_rsOut) override;

    // The OpenGL module's start, then the program state and the binary
    // cache ("Render" "UseLocalBinaryCache", default on).
    void Start() override;

    // --- programs
    // Builds the variant's program (cache, cooked files or sources); true
    // when the variant has a usable program afterwards. A key with a light
    // kind above 6 or a shadow quality above 3 has no defines and fails.
    bool CreateShaderVariant(oCShaderVariant* a_pVariant) override;
    // Frees the variant's program (its GL objects unless the variant's device
    // objects were lost); true.
    bool ReleaseShaderVariant(oCShaderVariant* a_pVariant) override;
    // Compiles one file as a vertex or fragment shader, with preprocessing,
    // and deletes the shader again.
    bool ValidateShaderSource(const oCString& a_rsPath, const oCTVector<oCString>& a_rvIncludeFolders,
                              const oCTVector<oCString>& a_rvDefines, bool a_bVertex) override;

    // --- binding and upload
    void UseShaderVariant(oCShaderVariant* a_pVariant) override;
    void UnuseShaderVariant(oCShaderVariant* a_pVariant) override;
    void ApplyShaderParams(oCShaderVariant* a_pVariant, oCShaderParamSet* a_pSet,
                           const oSShaderParamsContext& a_rContext) override;

    // --- the steps of CreateShaderVariant, for the tools and tests
    // a_ppDefines: "-D" entries, null-terminated.
    bool BuildProgram(oCShaderVariant* a_pVariant, const oCString& a_rsFragmentFile, const oCString& a_rsVertexFile,
                      const oCTVector<oCString>& a_rvIncludeFolders, char** a_ppDefines, bool a_bPreprocess);
    // Compiles the file's text (preprocessed or as read) into the shader;
    // false, the shader deleted, when the text cannot be had or does not
    // compile.
    bool CompileShaderFile(uint32_t a_uShader, const oCString& a_rsFile, const oCTVector<oCString>& a_rvIncludeFolders,
                           char** a_ppDefines, bool a_bPreprocess);
    // Links the variant's record; on failure every GL object of the record
    // is deleted and it is marked failed.
    void LinkProgram(oCShaderVariant* a_pVariant);
    // The program's active uniforms as the variant's parameter set.
    void ReflectUniforms(oSGlslProgram* a_pRecord, oCShaderVariant* a_pVariant);
    // The cache file of a variant ("<shader base name>~UID<key>.bin").
    void GetBinaryCachePath(const oCShaderVariant* a_pVariant, oCString& a_rsOut) const;
    bool LoadProgramBinary(oCShaderVariant* a_pVariant);
    void SaveProgramBinary(oCShaderVariant* a_pVariant);
    void DeleteProgramBinary(oCShaderVariant* a_pVariant);

    oCGlslProgramCache& GetProgramCache() { return m_oProgramCache; }
    uint32_t GetCurrentProgram() const { return m_uCurrentProgram; }
    uint32_t GetTextureUnitCount() const { return m_uTextureUnitCount; }
    // The unit of a sampler location, handing out the next one on first use;
    // -1 for a location outside the unit table.
    int32_t GetTextureUnit(int32_t a_iLocation);

private:
    void ResetTextureUnits();

    uint32_t m_uCurrentProgram = 0;
    oSGlslProgram* m_pCurrentRecord = nullptr;
    uint32_t m_uTextureUnitCount = 0;
    int32_t m_iHighestUnitLocation = 0;
    int32_t m_aiTextureUnits[kuTextureUnitTableSize];
    oCGlslProgramCache m_oProgramCache;
};
