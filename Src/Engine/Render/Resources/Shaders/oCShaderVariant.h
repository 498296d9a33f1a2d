#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oCShader;
struct oSGlslProgram;
class oIRenderModule;

// One compiled program of a shader for one variant key, with the parameter
// set that describes the program's uniforms (filled by the render module on
// each compilation). Variants are dynamic resources: their shader creates
// them on the main thread and its cache holds the only counted reference.
//
// A variant whose program fails to compile retries with a lower shadow
// quality while the key has a shadow flag; when nothing compiles it is
// invalidated (m_bDefaultContent) and stays locked.
class oCShaderVariant : public oIResource
{
    oMETA_CLASS_DECLARE(oCShaderVariant);

public:
    static constexpr std::uint32_t ClassId = 40078239;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Empty set, a key of zeros but for ShadowQuality (the render options'
    // quality, 3 bits), no owner.
    oCShaderVariant();
    // Leaves its shader's cache (a library may free it while cached) and
    // has its device program freed by the module that made it.
    ~oCShaderVariant() override;

    // A new dynamic variant for the owner, compiled with the key (or
    // invalid). Main thread only.
    static oCTResourcePtr<oCShaderVariant> Create(const oSShaderVariantKey& a_rKey, oCShader* a_pOwner);
    static oCTLibrary<oCShaderVariant>& GetLibrary();

    // Compiles with the shadow-quality fallback when active; otherwise only
    // clears the lock.
    void Unlock() override;
    // Compiles again after a device loss.
    bool RestoreApiObject() override;
    // Compiles through the render module (true without owner).
    bool CreateApiObject() override;
    // Releases the program through the render module (true without owner
    // and program).
    bool ReleaseApiObject() override;
    bool UsesCooking() const override;
    bool LoadCooked(const oCString& a_sPath) override;

    bool IsValid() const { return !m_bDefaultContent; }
    const oCShaderParamSet& UiGetParams() const { return m_oParams; }

    oCShaderParamSet m_oParams;
    oSShaderVariantKey m_oKey;
    // Not counted: the shader while the variant is in its cache (null once
    // the cache lets it go).
    oCShader* m_pShader = nullptr;
    // The device program: made and freed by the render module alone (its
    // create and release slots for variants); null while there is none.
    oSGlslProgram* m_pDeviceProgram = nullptr;
    // The module that made the device program (null while there is none).
    oIRenderModule* m_pDeviceModule = nullptr;
};
