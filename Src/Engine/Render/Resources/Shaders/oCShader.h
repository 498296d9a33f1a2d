#pragma once

#include "Engine/Render/Resources/Shaders/oCVariantKeyTable.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>
#include <shared_mutex>

class oCShaderVariant;

// A named family of GPU programs in the "shaders" category ("DirectCopy.px.ot"):
// the render module derives the program sources from the path; the shader
// never reads its file. It owns the cache of its compiled variants, a variant
// key table (sorted by key, unsigned 64-bit; keys unique, since a key is
// looked up before it is inserted), emptied all at once.
//
// Threads: variants are created on the main thread only. Any thread may look
// a variant up: the cache is guarded by a reader-writer lock, readers copy the
// variant pointer while they hold it, and the main thread holds it exclusively
// only while it inserts or empties the cache. The pointer a caller gets stays
// valid until the cache is emptied (reload, reset, deactivation, destruction),
// which happens on the main thread between frames.
class oCShader : public oIResource
{
    oMETA_CLASS_DECLARE(oCShader);

public:
    static constexpr std::uint32_t ClassId = 40075118;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCShader() = default;
    ~oCShader() override;

    static oCTLibrary<oCShader>& GetLibrary();

    // The variant of the key. Cached: that variant, valid or not. Missing,
    // on a thread other than the main thread: null, and *a_pbDeferred set
    // when given (nothing is created; the caller must not draw). Missing on
    // the main thread: compiled now with the compile key (geometry-shader bit
    // from the path's "_GS"; the default key for a shader without a file)
    // and cached under the requested key.
    oCShaderVariant* GetVariant(const oSShaderVariantKey& a_rKey, bool* a_pbDeferred = nullptr);
    // Drops every cached variant and frees the cache.
    void ReleaseVariants();
    // A cached variant being destroyed (its library may free it while the
    // shader still holds it, as when the libraries are emptied at the end
    // of a run) leaves the cache, so that the key compiles again instead
    // of answering with a freed object.
    void ForgetVariant(const oCShaderVariant* a_pVariant);
    // ResetValue of every parameter of every cached variant.
    void ResetVariantParameters();
    std::uint32_t GetVariantCount() const;
    // The cached keys in cache order (a copy, taken under the lock).
    oCTVector<oSShaderVariantKey> GetCachedKeys() const;

    // Runs the activation again when active, whatever it answers; clears the lock.
    void Unlock() override;
    // Looks for the binary-shadow companion, then the render module prepares
    // the shader.
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    // Empties the cache; reads nothing.
    bool LoadContent() override;
    void ResetContent() override;
    bool UsesCooking() const override;
    bool LoadCooked(const oCString& a_sPath) override;

    // The shader's path inside its category (empty without a file).
    oCString GetPath() const;

    // File name without folder and extension of the "_binary_shadow.px.ot"
    // companion when the shader's archive holds it; empty otherwise.
    oCString m_sBinaryShadowName;

private:
    mutable std::shared_mutex m_oVariantLock;
    // Read under the lock, or by the main thread (its only writer).
    oCVariantKeyTable m_oVariants;
};
