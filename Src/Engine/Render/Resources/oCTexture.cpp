#include "Engine/Render/Resources/oCTexture.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTexture, oCTexture::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCTexture> s_oTextureLibrary;
} // namespace

void oCTexture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Texture"));
    oSetMetaUserData(a_pClass, oMetaUserDataKinds::ResourceText,
                     oCTString<char>("*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"));
}

oCTLibrary<oCTexture>& oCTexture::GetLibrary()
{
    return s_oTextureLibrary;
}
