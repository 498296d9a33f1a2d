#pragma once

#include "Engine/Render/Module/oIRenderModule.h"

#include <cstdint>

// The least concrete render module for tests: the pure slots and a name, with
// every other slot's generic body.
class oCLeastRenderModule : public oIRenderModule
{
public:
    const char* GetModuleName() const override { return "Test render module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<uint8_t>&) override {}
    oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
};
