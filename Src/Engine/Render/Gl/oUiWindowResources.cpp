// The toolkit's resource look-ups for script methods (oSUIWindowResourceCalls):
// a texture or a font from a path "category/file" through the resource
// libraries. The toolkit's windows keep plain handles, so every resource
// handed out is held here until the calls are removed.

#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUIPixelTextureCalls.h"

#include <cstring>
#include <map>
#include <vector>
#include <string>

namespace
{
// Distinct paths held at most: scripts give the paths, so the set is bounded.
constexpr size_t s_uUiWindowResourcesHeld = 1024;
// Longest path taken (a resource path, never longer in the archives).
constexpr size_t s_uUiWindowResourcePathLimit = 1024;

std::map<std::string, oCTResourcePtr<oIResource>>& UiWindowResources()
{
    static std::map<std::string, oCTResourcePtr<oIResource>> s_mHeld;
    return s_mHeld;
}

oSUIWindowResourceCalls s_oUiWindowResourcesBefore{};
oSUIPixelTextureCalls s_oUiPixelTexturesBefore{};

// The resource of the class at the path, held; null when the path is empty,
// too long, has no category or gives nothing.
oIResource* UiWindowFindResource(const char* a_pPath, oIMetaClass* a_pClass)
{
    if (!a_pPath || !*a_pPath || !a_pClass)
        return nullptr;
    std::string sPath;
    for (const char* p = a_pPath; *p; ++p)
    {
        if (sPath.size() >= s_uUiWindowResourcePathLimit)
            return nullptr;
        sPath.push_back(*p == '/' ? '\\' : *p);
    }
    const size_t uSlash = sPath.find('\\');
    if (uSlash == std::string::npos || uSlash == 0 || uSlash + 1 == sPath.size())
        return nullptr;
    const std::string sKey = std::string(a_pClass->GetNameText()) + ":" + sPath;
    std::map<std::string, oCTResourcePtr<oIResource>>& rHeld = UiWindowResources();
    if (auto it = rHeld.find(sKey); it != rHeld.end())
        return it->second.Get();
    if (rHeld.size() >= s_uUiWindowResourcesHeld)
        return nullptr;
    const std::string sCategory = sPath.substr(0, uSlash);
    const std::string sFile = sPath.substr(uSlash + 1);
    const oCResourceRef oRef(oSStringRef(sCategory.c_str()), oSStringRef(sFile.c_str()), a_pClass);
    oCTResourcePtr<oIResource> pHolder;
    oCResourceRef::Resolve(oRef, a_pClass, pHolder, nullptr);
    if (!pHolder.Get())
        return nullptr;
    return rHeld.emplace(sKey, pHolder).first->second.Get();
}

void* UiWindowFindTexture(const char* a_pPath)
{
    return static_cast<oCTexture*>(UiWindowFindResource(a_pPath, oCTexture::GetStaticMetaClass()));
}

bool UiWindowTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    const oCTexture* pTexture = static_cast<const oCTexture*>(a_pTexture);
    if (!pTexture || pTexture->m_uWidth == oCTexture::NoSize || pTexture->m_uHeight == oCTexture::NoSize ||
        pTexture->m_uWidth > uint32_t(INT32_MAX) || pTexture->m_uHeight > uint32_t(INT32_MAX))
        return false;
    a_riWidth = pTexture->GetWidth();
    a_riHeight = pTexture->GetHeight();
    return true;
}

void* UiWindowFindFont(const char* a_pPath)
{
    return static_cast<oCFont*>(UiWindowFindResource(a_pPath, oCFont::GetStaticMetaClass()));
}
// The UI manager's skin texture, when it loaded one.
void* UiWindowSkinTexture()
{
    const oSUIManager* pManager = oGetUIManager();
    oIResource* pSkin = pManager && pManager->m_pSkin ? pManager->m_pSkin->m_pTexture.Get() : nullptr;
    return pSkin && pSkin->GetMetaClass() == oCTexture::GetStaticMetaClass() ? static_cast<oCTexture*>(pSkin) : nullptr;
}

void* UiWindowPlainTexture() { return oGetRenderBuiltins().m_pWhiteTexture.Get(); }

// One dynamic texture of the library, made on first need and held with the
// other resources, for every graph.
void* UiWindowDynamicTexture()
{
    oIMetaClass* pClass = oCTexture::GetStaticMetaClass();
    const std::string sKey = std::string(pClass->GetNameText()) + ":" + oCResourceRef::DynamicCategory;
    std::map<std::string, oCTResourcePtr<oIResource>>& rHeld = UiWindowResources();
    if (auto it = rHeld.find(sKey); it != rHeld.end())
        return static_cast<oCTexture*>(it->second.Get());
    oCTResourcePtr<oIResource> pHolder;
    oCResourceRef::Resolve(oCResourceRef::GetDynamic(), pClass, pHolder, nullptr);
    if (!pHolder.Get())
        return nullptr;
    return static_cast<oCTexture*>(rHeld.emplace(sKey, pHolder).first->second.Get());
}
// The texture's pixels from RGBA bytes (width x height x 4 of them); the
// texture's checked write refuses a buffer it cannot hold them in.
void UiWindowWritePixels(oCTexture& a_rTexture, const uint8_t* a_pRgba)
{
    const oSImageSize oSize{a_rTexture.m_uWidth, a_rTexture.m_uHeight};
    std::vector<uint32_t> vuPixels(size_t(oSize.m_uWidth) * oSize.m_uHeight);
    std::memcpy(vuPixels.data(), a_pRgba, vuPixels.size() * 4);
    a_rTexture.BlitPixels(vuPixels.data(), oSize, oSImagePos{});
}

// A texture of the library's own (dynamic), of the RGBA bytes, held by the
// caller's reference only: its release frees it.
void* UiWindowCreatePixelTexture(int32_t a_iWidth, int32_t a_iHeight, const uint8_t* a_pRgba)
{
    if (a_iWidth <= 0 || a_iHeight <= 0 || a_iWidth > 4096 || a_iHeight > 4096 || !a_pRgba)
        return nullptr;
    const uint32_t uFlags = oSRenderBuiltins::kuTextureFlags;
    oCTResourcePtr<oCTexture> pHolder;
    oLoadTexture(pHolder, oCResourceRef::GetDynamic(), &uFlags);
    oCTexture* pTexture = pHolder.Get();
    if (!pTexture)
        return nullptr;
    pTexture->Lock();
    pTexture->SetSize(uint32_t(a_iWidth), uint32_t(a_iHeight));
    pTexture->SetFormat(oETextureFormat::RGBA8);
    pTexture->DisableMipmaps();
    UiWindowWritePixels(*pTexture, a_pRgba);
    pTexture->Unlock();
    if (!pTexture->HasGpuObject())
        oILibrary::CreateOnGpu(pTexture);
    pTexture->AddReference();
    return pTexture;
}

void UiWindowUpdatePixelTexture(void* a_pTexture, const uint8_t* a_pRgba)
{
    oCTexture* pTexture = static_cast<oCTexture*>(a_pTexture);
    if (!pTexture || !a_pRgba || pTexture->m_uWidth == oCTexture::NoSize || pTexture->m_uHeight == oCTexture::NoSize)
        return;
    pTexture->Lock();
    UiWindowWritePixels(*pTexture, a_pRgba);
    pTexture->Unlock();
}

// Counted references the pictures take on what they show.
void UiWindowRetainTexture(void* a_pTexture) { static_cast<oCTexture*>(a_pTexture)->AddReference(); }
void UiWindowReleaseTexture(void* a_pTexture)
{
    oCTexture* pTexture = static_cast<oCTexture*>(a_pTexture);
    oCRefCountObject::Release(&pTexture);
}
void UiWindowRetainMaterial(void* a_pMaterial) { static_cast<oCMaterial*>(a_pMaterial)->AddReference(); }
void UiWindowReleaseMaterial(void* a_pMaterial)
{
    oCMaterial* pMaterial = static_cast<oCMaterial*>(a_pMaterial);
    oCRefCountObject::Release(&pMaterial);
}
} // namespace

void oUiWindowResourcesHook(bool a_bStart)
{
    if (a_bStart)
    {
        s_oUiWindowResourcesBefore = oGetUIWindowResourceCalls();
        oSUIWindowResourceCalls oCalls{&UiWindowFindTexture,  &UiWindowTextureSize,  &UiWindowFindFont,
                                      &UiWindowSkinTexture,  &UiWindowPlainTexture, &UiWindowDynamicTexture};
        oCalls.m_pfnRetainTexture = &UiWindowRetainTexture;
        oCalls.m_pfnReleaseTexture = &UiWindowReleaseTexture;
        oCalls.m_pfnRetainMaterial = &UiWindowRetainMaterial;
        oCalls.m_pfnReleaseMaterial = &UiWindowReleaseMaterial;
        oSetUIWindowResourceCalls(&oCalls);
        s_oUiPixelTexturesBefore = oGetUIPixelTextureCalls();
        const oSUIPixelTextureCalls oPixels{&UiWindowCreatePixelTexture, &UiWindowUpdatePixelTexture};
        oSetUIPixelTextureCalls(&oPixels);
        return;
    }
    // Both sets of calls go back to what they were (a hook started at
    // start-up may stand under this one), not to nothing.
    oSetUIPixelTextureCalls(&s_oUiPixelTexturesBefore);
    oSetUIWindowResourceCalls(&s_oUiWindowResourcesBefore);
    UiWindowResources().clear();
}
