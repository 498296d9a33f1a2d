#pragma once

#include "Engine/Render/Gl/oCGlslProgramCache.h"
#include "Engine/Render/Gl/oCTankQuadBuilder.h"
#include "Engine/Render/Gl/oIGlRenderModule.h"
#include "Engine/Render/Gl/oSGlBuffer.h"

#include <cstdint>

struct oSGlslProgram;
struct oSGlMeshBuffers;
struct oSGlMeshStore;
struct oSRenderViewContext;
class oITank;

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
// Drawing: mesh buffers from GL buffers through vertex arrays cached per
// program (optionally instanced and skinned), particle and trail tanks as
// camera-facing quads in double-buffered buffers, with the program made
// current; without a program, meshes are drawn in immediate mode.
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
    // Frees the device objects of mesh buffers that outlive the module: their
    // GL names are only forgotten (they belong to a context that need not be
    // current now), the buffers are detached and marked device-lost, so a
    // later module restores them. Variants that still hold programs made here
    // (a module destroyed without rendering's stop, as when an engine is
    // destroyed without Shutdown) lose them the same way: the records are
    // freed, their GL names forgotten, the variants marked device-lost.
    ~oCGlslRenderModule() override;
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassHash() const override;
    const oCString& GetShaderSourceExtension(oCString& a_rsOut) override;

    // The OpenGL module's start, then the program state and the binary
    // cache ("Render" "UseLocalBinaryCache", default on).
    void Start() override;

    // Instances drawn by one instanced draw, and bone matrices of one skinned one.
    static constexpr uint32_t kuMaxInstances = 4096;
    static constexpr uint32_t kuMaxBones = 64;

    // --- engine module: the three per-instance streams ("world", "instColor",
    // "instAnimUv") get their GL buffers when rendering starts, lose their
    // processor copies when it stops and their GL buffers at shutdown.
    void OnRenderingStarted() override;
    void OnRenderingStopping() override;
    void Shutdown() override;

    // --- device objects
    // Uploads the first part's triangle mesh: the vertex stream, the
    // "blind0" layer, the skin stream (upload-stream bit 0x100, for meshes
    // with bones; false when the "skinning" layer is missing) and the
    // indices (bit 0x20; 32-bit above 65534 vertices, else 16-bit; a mesh
    // without triangles gets 0 .. n - 1). A mesh buffer without vertices is
    // released instead; with upload disabled nothing is sent (true). The
    // device object made is this module's: the buffer remembers it, and a
    // device object another module made is released through that module
    // first.
    bool CreateMeshBuffer(oCMeshBuffer* a_pBuffer) override;
    // Only this module's device objects are freed here; one made by another
    // module is released through that module.
    bool ReleaseMeshBuffer(oCMeshBuffer* a_pBuffer) override;
    // Mesh buffers holding a device object of this module.
    uint32_t GetMeshRecordCount() const { return m_vpMeshRecords.Count(); }
    // Tanks holding a device object of this module.
    uint32_t GetTankRecordCount() const { return m_vpTanks.Count(); }
    // Tanks follow the mesh buffers' rule: the tank remembers the module
    // that made its device object, a device object of another module is
    // given back through that module first, and the module gives back what
    // its tanks still hold when rendering stops and when it ends (marked
    // lost: the next module's draw makes them again).
    bool CreateParticleTank(oCParticleTank* a_pTank) override;
    bool ReleaseParticleTank(oCParticleTank* a_pTank) override;
    bool CreateTrailTank(oCTrailTank* a_pTank) override;
    bool ReleaseTrailTank(oCTrailTank* a_pTank) override;

    // --- drawing with the current program
    // The item's mesh buffer (DrawMeshBuffer), else its tank (DrawTank).
    void DrawRenderItem(oSDrawItem* a_pItem, oCRenderPass* a_pPass, const oSRenderViewContext* a_pView) override;
    // Without a current program, or without GL data, the mesh's triangle
    // mesh is drawn in immediate mode instead. Instanced items draw at most
    // kuMaxInstances instances; skinned ones upload at most kuMaxBones bone
    // matrices into "boneMatrix" (a mesh of more bones has its influences on
    // the later ones dropped at upload, and says so once), and at least as
    // many as the mesh's skin stream names (identity past the item's).
    virtual void DrawMeshBuffer(oSDrawItem* a_pItem, oCRenderPass* a_pPass, const oSRenderViewContext* a_pView);
    // Builds the tank's quads for the context's camera (seen from the item's
    // space) into the other half and draws it, or draws the previous half
    // again when the tank's rebuild test allows. A singular item matrix
    // draws nothing.
    virtual void DrawTank(oSDrawItem* a_pItem, oCRenderPass* a_pPass, const oSRenderViewContext* a_pView);

    // The tank quad builder the drawing uses (its sort array is kept).
    uint32_t BuildTankQuads(const oSDrawItem& a_rItem, oSTankVertex* a_pVertices, void* a_pIndices,
                            uint32_t a_uIndexSize, const oSTankView& a_rView, bool a_bTriangles)
    {
        return m_oTankQuads.BuildTankQuads(a_rItem, a_pVertices, a_pIndices, a_uIndexSize, a_rView, a_bTriangles);
    }
    static bool NeedsTankRebuild(oITank& a_rTank, const oSTankView& a_rView)
    {
        return oCTankQuadBuilder::NeedsTankRebuild(a_rTank, a_rView);
    }

    // What the last GL draw of a mesh buffer or tank asked for.
    struct oSDrawRecord
    {
        uint32_t m_uMode = 0;      // GL_TRIANGLES or GL_POINTS
        uint32_t m_uCount = 0;     // indices
        uint32_t m_uIndexType = 0; // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
        uint32_t m_uInstances = 0; // 0: not instanced
        uint32_t m_uBoneMatrices = 0;
        bool m_bRebuilt = false;   // tanks: the quads were built for this draw
    };
    const oSDrawRecord& GetLastDraw() const { return m_oLastDraw; }
    const oSGlBuffer& GetInstanceBuffer(uint32_t a_uIndex) const { return m_aInstanceBuffers[a_uIndex]; }
    // The store of small static meshes (null until a draw first needs it).
    const oSGlMeshStore* GetMeshStore() const { return m_pMeshStore; }

    // --- programs
    // Builds the variant's program (cache, cooked files or sources); true
    // when the variant has a usable program afterwards. A key with a light
    // kind above 6 or a shadow quality above 3 has no defines and fails.
    bool CreateShaderVariant(oCShaderVariant* a_pVariant) override;
    // Frees the variant's program (its GL objects unless the variant's device
    // objects were lost); true. A program another module made is released by
    // that module.
    bool ReleaseShaderVariant(oCShaderVariant* a_pVariant) override;
    // How many programs of variants this module holds.
    uint32_t GetProgramRecordCount() const { return m_vpProgramRecords.Count(); }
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
    // is deleted and it is marked failed, and the failure is said with the
    // program and, when given, the source files it was built from.
    void LinkProgram(oCShaderVariant* a_pVariant, const oCString* a_psSources = nullptr);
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

protected:
    bool CreateTankBuffers(oITank* a_pTank);
    bool ReleaseTankBuffers(oITank* a_pTank);
    // The program the draws feed (the variant's, else whatever GL has
    // current) and its record when it is the variant's (null otherwise).
    uint32_t GetDrawProgram(const oSGlslProgram*& a_rpRecord) const;

    oCTankQuadBuilder m_oTankQuads;
    // "world" (a matrix over four locations), "instColor", "instAnimUv".
    oSGlBuffer m_aInstanceBuffers[3];
    oSDrawRecord m_oLastDraw;

private:
    void ResetTextureUnits();
    // A device object for the buffer, registered as this module's.
    oSGlMeshBuffers* AcquireMeshRecord(oCMeshBuffer* a_pBuffer);
    // Deletes (or with a_bForgetOnly forgets) its GL names and vertex arrays,
    // unregisters it and detaches it from its buffer; it may become the spare.
    void FreeMeshRecord(oSGlMeshBuffers* a_pRecord, bool a_bForgetOnly);
    // Deletes the spare record and its GL buffers (or forgets their names).
    void DropSpareMeshRecord(bool a_bForgetOnly);
    // A plain draw from the store leaves the store's vertex array bound (the
    // next stored draw binds the same one again, which drivers skip). Every
    // path of a GLSL module that binds buffers or vertex arrays, and the use
    // and end of a shader variant, first binds vertex array 0 when one is
    // left so (one flag for the context, whichever module left it).
    static void UnbindStoreArray();
    // Gives the variant the record as its program, listed as this module's.
    void AttachProgramRecord(oCShaderVariant* a_pVariant, oSGlslProgram* a_pRecord);
    // Unlists the variant's record and detaches it (the caller deletes it).
    void DetachProgramRecord(oCShaderVariant* a_pVariant);
    // Frees every listed record without GL calls; their variants are marked
    // device-lost (the module's destruction).
    void ForgetProgramRecords();

    // Takes back the device objects of every listed tank (GL names deleted
    // unless a_bForgetOnly), marking them lost.
    void GiveBackTanks(bool a_bForgetOnly);

    // The device objects of mesh buffers made here (each knows its slot).
    oCTVector<oSGlMeshBuffers*> m_vpMeshRecords;
    // The tanks whose device object this module made.
    oCTVector<oITank*> m_vpTanks;
    // One freed device object kept for the next upload, with its vertex and
    // index buffers while they hold at most kuSpareMeshRecordBytes: a mesh
    // rebuilt every frame is released and created again on each Unlock.
    // Dropped when rendering stops, at shutdown and with the module.
    static constexpr uint64_t kuSpareMeshRecordBytes = 1u << 20;
    oSGlMeshBuffers* m_pSpareMeshRecord = nullptr;
    // Small static meshes drawn once are moved here (made on first use,
    // freed with the module): see oSGlMeshStore.
    oSGlMeshStore* m_pMeshStore = nullptr;
    // Where the vertex, skin and index streams are built before their upload,
    // shared by every mesh buffer and grown only.
    oCTVector<uint8_t> m_vMeshUploadBytes;

    // The programs made here that variants hold (each knows its slot).
    oCTVector<oSGlslProgram*> m_vpProgramRecords;
    uint32_t m_uCurrentProgram = 0;
    oSGlslProgram* m_pCurrentRecord = nullptr;
    uint32_t m_uTextureUnitCount = 0;
    int32_t m_iHighestUnitLocation = 0;
    int32_t m_aiTextureUnits[kuTextureUnitTableSize];
    oCGlslProgramCache m_oProgramCache;
    // The source key (oCGlslProgramCache::HashSources) of the variant being
    // created: the cached program is looked up and saved under it.
    uint64_t m_uProgramSourceKey = 0;
};

// Index bytes of a mesh of that many vertices: 2 up to 65534 vertices, else 4.
uint32_t oGlMeshIndexSize(uint32_t a_uVertexCount);
// Index bytes of a tank of that many quads: 2 while quads x 4 < 65535, else 4.
uint32_t oGlTankIndexSize(uint32_t a_uQuads);
