#include "Engine/Render/Gl/oFontUtilities.h"

#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"

#include <string>

void oGetFontRef(const char* a_pName, oCTResourcePtr<oCFont>& a_rOut)
{
    a_rOut.Release();
    if (a_pName == nullptr || a_pName[0] == 0)
        return;
    const std::string sName(a_pName);
    const size_t uSlash = sName.find('\\');
    const std::string sCategory = uSlash == std::string::npos ? std::string() : sName.substr(0, uSlash);
    const std::string sPath = uSlash == std::string::npos ? sName : sName.substr(uSlash + 1);
    const oCResourceRef oKey(oSStringRef(sCategory), oSStringRef(sPath), oCFont::GetStaticMetaClass());
    oCTResourcePtr<oIResource> pHolder;
    oCResourceRef::Resolve(oKey, oCFont::GetStaticMetaClass(), pHolder, nullptr);
    a_rOut.Assign(static_cast<oCFont*>(pHolder.Get()));
}

namespace oFontUtilitiesDetail
{
uint32_t ToPixels(float a_f)
{
    if (!(a_f > 0.0f))
        return 0;
    return a_f >= 4294967296.0f ? UINT32_MAX : uint32_t(a_f);
}
} // namespace oFontUtilitiesDetail

void oMeasureTextPixels(const oCFont& a_rFont, const char* a_pText, float a_fScale, uint32_t& a_ruWidth,
                        uint32_t& a_ruHeight)
{
    const oCVec2 v2Size = oMeasureText(a_rFont, a_fScale, a_pText, -1, nullptr, nullptr);
    a_ruWidth = oFontUtilitiesDetail::ToPixels(v2Size.m_fX);
    a_ruHeight = oFontUtilitiesDetail::ToPixels(v2Size.m_fY);
}
