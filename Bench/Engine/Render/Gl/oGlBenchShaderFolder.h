#pragma once

#include "../oRenderBenchStart.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

// The engine of a benchmark whose shaders are sources in a folder of its
// own: SDL's offscreen driver (llvmpipe), a window of the given size made
// current, the GLSL module started with cooked variants and the program
// cache off, rendering started, and a fresh temporary folder
// "korvel-<name>-bench-<pid>" for the sources. Null when no window can be
// made.
inline oCGlslRenderModule* oGlBenchStartWithShaderFolder(oGlEngine& a_rEngine, int a_iWidth, int a_iHeight,
                                                        const char* a_pName, oCGlRenderWindow*& a_rpWindow,
                                                        std::filesystem::path& a_rFolder)
{
    oRenderBenchStart();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!oPlatformStartVideo())
        return nullptr;
    a_rEngine.CreateRenderModule();
    a_rpWindow = a_rEngine.CreateRenderWindow(a_iWidth, a_iHeight, false, nullptr, false, false);
    if (!a_rpWindow->HasNativeWindow())
        return nullptr;
    a_rpWindow->MakeCurrent();
    oSetCookedVariantsEnabled(false);
    auto* pModule = static_cast<oCGlslRenderModule*>(a_rEngine.GetRenderModule());
    pModule->Start();
    pModule->GetProgramCache().SetOn(false);
    pModule->OnRenderingStarted();
    // The sources are the folder's, found through the shader's entry.
    oGetRenderBuiltins().m_bShadersArchiveMissing = false;
    a_rFolder = std::filesystem::temp_directory_path() /
                ("korvel-" + std::string(a_pName) + "-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(a_rFolder);
    return pModule;
}

// A white faceted box of one mesh with that material, on a node of its own
// in the graph; the geometry returned is the caller's to keep alive.
inline oCTResourcePtr<oCGeometry> oGlBenchAddBox(oCSceneGraph& a_rGraph, oCMaterial* a_pMaterial,
                                                 const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    pBuffer->Lock();
    pBuffer->MarkDirty();
    pBuffer->GetMesh()->AddFacetedBox(a_v3Min, a_v3Max, oCColor(1, 1, 1, 1), nullptr);
    pBuffer->Unlock();
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pMesh->m_pMaterial.Assign(a_pMaterial);
    pGeometry->AddMesh(pMesh.Get());
    pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
    auto* pNode = new oCBasic3dGraphNode();
    if (!a_rGraph.AddNode(pNode))
        std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
    auto* pObject = new oCGraphic3dObject();
    if (!pNode->AttachObject(pObject))
        std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
    pObject->SetGeometry(pGeometry.Get());
    return pGeometry;
}

// A dynamic shader whose entry names "<name>.px.ot" of the folder, so that it
// compiles the folder's "<name>.gl.px" and "<name>.gl.vx" (written by the
// caller); the entry joins the list and the shader the vector, which keep
// them alive.
inline oCShader* oGlBenchFolderShader(const std::filesystem::path& a_rFolder, const std::string& a_sName,
                                      std::list<oSArchiveEntry>& a_rlEntries,
                                      std::vector<oCTResourcePtr<oCShader>>& a_rvpShaders)
{
    a_rlEntries.emplace_back();
    a_rlEntries.back().m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
    a_rlEntries.back().m_sSourcePath = oCString(oSStringRef((a_rFolder / (a_sName + ".px.ot")).string()));
    oCTResourcePtr<oIResource> pHolder;
    oCShader::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCShader> pShader;
    pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
    pShader->m_pEntry = &a_rlEntries.back();
    a_rvpShaders.push_back(pShader);
    return pShader.Get();
}

#ifdef KORVEL_DATA_DIR
// The text of "Data/@shaders/<name>" (empty when there is no such file).
inline std::string oGlBenchDataShaderSource(const std::string& a_sName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_sName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}
#endif
