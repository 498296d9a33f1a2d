/*
 * Finds the icon record of a reflected type and turns it into a texture, loaded once and then
 * cached in the record. Game objects reach this through the lookup installed at static
 * initialisation, which runs oFindEditorIcon and then GetIconTexture and passes the texture on as
 * a plain resource. The stop hook empties the records' caches.
 */
#include "Engine/Render/Resources/Textures/oEditorIcons.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Common/Reflection/oIMetaType.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"

oCIconMetaItemUserData* oFindEditorIcon(oIMetaType* a_pType)
{
    if (a_pType == nullptr)
        return nullptr;
    // A type with records of its own is asked only through FindUserData: if that finds no icon,
    // GetIconUserData is not tried.
    oIMetaItemUserData* pData = a_pType->GetUserDataCount() != 0 ? a_pType->FindUserData(oMetaUserDataKinds::Icon)
                                                                  : a_pType->GetIconUserData();
    return dynamic_cast<oCIconMetaItemUserData*>(pData);
}

void GetIconTexture(oCIconMetaItemUserData& a_rIcon, oCTResourcePtr<oCTexture>& a_rOut)
{
    // Emptied first, so the early return for a missing name leaves no earlier texture in the
    // holder.
    a_rOut.Release();
    // What the record keeps was loaded here: a texture resource.
    if (oCRefCountObject* pLoaded = a_rIcon.GetLoadedIcon())
    {
        a_rOut.Assign(dynamic_cast<oCTexture*>(static_cast<oIResource*>(pLoaded)));
        return;
    }
    const oCTString<char>& rsName = a_rIcon.GetIconName();
    if (rsName.IsEmpty())
        return;
    // The flags are combined in a local copy; the library's default stays unchanged for other
    // loads.
    const std::uint32_t uFlags = *oCTexture::GetLibrary().GetDefaultFlags() | oRESOURCE_KEEP_SOURCE;
    oLoadTextureByName(a_rOut, oSStringRef(rsName), &uFlags);
    if (oCTexture* pTexture = a_rOut.Get())
    {
        pTexture->AddReference(); // the record's own
        a_rIcon.SetLoadedIcon(pTexture);
    }
}

void oReleaseIconTextures()
{
    if (oCTNodeList<oCIconMetaItemUserData, 0>* pRecords = oCIconMetaItemUserData::GetGlobalList())
        for (oCIconMetaItemUserData* pRecord : *pRecords)
            pRecord->SetLoadedIcon(nullptr);
}

namespace
{
// Stops after every user of icons has (hooks stop in reverse order), while
// the texture library still lives.
void oEditorIconsHook(bool a_bStart)
{
    if (!a_bStart)
        oReleaseIconTextures();
}
oSInitHook s_oEditorIconsHook(&oEditorIconsHook, 1500);

bool oEditorIconOfGameObjectClass(oIMetaType* a_pType, oCTResourcePtr<oIResource>& a_rOut)
{
    a_rOut.Release();
    oCIconMetaItemUserData* pIcon = oFindEditorIcon(a_pType);
    if (pIcon == nullptr)
        return false;
    oCTResourcePtr<oCTexture> pTexture;
    GetIconTexture(*pIcon, pTexture);
    a_rOut.Assign(pTexture.Get());
    // True means that the type has an icon record, not that a texture was loaded: a record without
    // a name gives true with an empty holder.
    return true;
}

// Installed during static initialisation: the setter only stores a pointer
// that is constant-initialised.
const oFnEditorIconLookup s_pfnEditorIconLookupBefore = oSetEditorIconLookup(&oEditorIconOfGameObjectClass);
} // namespace
