#pragma once

#include "Engine/Render/Gl/oIGlRenderModule.h"

// The render module the OpenGL engine creates: the OpenGL module with the
// GLSL program handling on top. Main thread only.
class oCGlslRenderModule : public oIGlRenderModule
{
    oMETA_CLASS_DECLARE(oCGlslRenderModule);

public:
    oCGlslRenderModule();
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassHash() const override;
    const oCString& GetShaderSourceExtension(oCString& a_rsOut) override;
};
