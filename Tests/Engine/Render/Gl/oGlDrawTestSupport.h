#pragma once

// What the draw tests on the offscreen context share: the sample root's
// shader sources, shaders made from a test folder's sources, and reading a
// target's texture back bottom row first.
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The source of "Data/@shaders/<name>".
inline std::string oReadDataShader(const std::string& a_sName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_sName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// Dynamic shaders of the library whose entries name sources of the test
// folder ("<name>.gl.px" and "<name>.gl.vx"): no "shaders" archive is needed
// to compile them. Release gives their variants' programs back to the module
// (call it while the module exists).
class oCFolderShaders
{
public:
    explicit oCFolderShaders(oCFilesTestFolder& a_rFolder) : m_rFolder(a_rFolder) {}

    oCShader* Get(const std::string& a_sName)
    {
        auto pEntry = std::make_unique<oSArchiveEntry>();
        pEntry->m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
        pEntry->m_sSourcePath = oCString(oSStringRef(m_rFolder.Native(a_sName + ".px.ot")));
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCShader> pShader;
        pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        pShader->m_pEntry = pEntry.get();
        m_vpEntries.push_back(std::move(pEntry));
        m_vpShaders.push_back(pShader);
        return pShader.Get();
    }
    void Release()
    {
        for (oCTResourcePtr<oCShader>& rpShader : m_vpShaders)
            rpShader->ReleaseVariants();
        m_vpShaders.clear();
        oCShaderVariant::GetLibrary().ReleaseAll();
    }

private:
    oCFilesTestFolder& m_rFolder;
    std::vector<std::unique_ptr<oSArchiveEntry>> m_vpEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
};

// The texture's a_iWidth x a_iHeight RGBA pixels, bottom row first.
inline std::vector<uint8_t> oReadPixelsBottomFirst(oCGlslRenderModule& a_rModule, oCTexture* a_pTexture, int a_iWidth,
                                                   int a_iHeight)
{
    const size_t uRow = size_t(a_iWidth) * 4;
    std::vector<uint8_t> vTopFirst(uRow * size_t(a_iHeight)), vPixels(vTopFirst.size());
    EXPECT_TRUE(a_rModule.ReadTexturePixels(a_pTexture, vTopFirst.data(), uint32_t(vTopFirst.size())));
    for (int y = 0; y < a_iHeight; ++y)
        std::copy_n(&vTopFirst[size_t(a_iHeight - 1 - y) * uRow], uRow, &vPixels[size_t(y) * uRow]);
    return vPixels;
}
