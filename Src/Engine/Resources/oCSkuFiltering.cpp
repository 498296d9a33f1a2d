/*
 * Stores which platforms, products and distributors a mastering item is meant for, and describes
 * that choice as text. Three switches turn the filters on, and an allowed array counts only while
 * its switch is set. GetDisplayText joins the platform and product texts, taking product names
 * from the mastering settings section when the caller gives none. The relevance queries tell
 * whether a distributor list matters under the current platform choice.
 */
#include "Engine/Resources/oCSkuFiltering.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oLanguage.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oCMasteringApplicationSettingsSection.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCSkuFiltering, oCSkuFiltering::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// Puts the separator only between items: "Win32" followed by "Mac" gives "Win32 & Mac".
void oSkuJoin(std::string& a_rsText, std::string_view a_sItem)
{
    if (!a_rsText.empty())
        a_rsText += " & ";
    a_rsText += a_sItem;
}

// Returns an owned copy, so the result does not depend on the source text staying alive.
std::string oSkuView(oSStringRef a_Text)
{
    return std::string(a_Text.GetText(), a_Text.Length());
}

// "(A & B)" of the allowed distributors of one list; empty when distributor
// filtering is off or all three are allowed.
std::string oSkuDistribText(bool a_bFiltering, const bool (&a_abAllowed)[oCSkuFiltering::DistribCount],
                            oSStringRef (*a_pfnName)(std::uint32_t))
{
    if (!a_bFiltering)
        return std::string();
    std::string sText;
    bool bAll = true;
    for (std::uint32_t i = 0; i < oCSkuFiltering::DistribCount; ++i)
    {
        bAll = bAll && a_abAllowed[i];
        if (a_abAllowed[i])
            oSkuJoin(sText, oSkuView(a_pfnName(i)));
    }
    // With no distributor allowed the result is empty too, so a platform name is never followed by
    // empty brackets.
    if (bAll || sText.empty())
        return std::string();
    return "(" + sText + ")";
}

// Copies the arrays read in the older plain form.
template<std::uint32_t N>
bool oSkuReadPlainArray(oISerializer& a_rSerializer, bool (&a_abArray)[N], const char* a_pKey)
{
    // Starts from the current values and is copied back only after the whole array was read, so a
    // failed read leaves the member array unchanged.
    bool abRead[N];
    for (std::uint32_t i = 0; i < N; ++i)
        abRead[i] = a_abArray[i];
    if (!oTSerializePlainArray(a_rSerializer, abRead, a_pKey))
        return false;
    for (std::uint32_t i = 0; i < N; ++i)
        a_abArray[i] = abRead[i];
    return true;
}
} // namespace

void oCSkuFiltering::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSkuFiltering;
    a_pClass->SetLabel(oSStringRef("Sku filtering for Mastering"));
    // Stored 1.0: the arrays in the older plain form.
    a_pClass->SetVersion(1, 1);
    // Fields are exposed through getter and setter pairs, not offsets, so edits made through
    // reflection run the Set methods. The indexed properties also state their element count.
    oCreateMetaProperty<C>(321782456, "GetPlatformFiltering/SetPlatformFiltering", &C::GetPlatformFiltering,
                           &C::SetPlatformFiltering);
    oCreateMetaProperty<C>(321782488, "GetProductFiltering/SetProductFiltering", &C::GetProductFiltering,
                           &C::SetProductFiltering);
    oCreateMetaProperty<C>(321782515, "GetDistribFiltering/SetDistribFiltering", &C::GetDistribFiltering,
                           &C::SetDistribFiltering);
    oCreateIndexedMetaProperty<C>(321782701, "GetPlatformsAllowed/SetPlatformsAllowed", oSPlatform::Count,
                                  &C::GetPlatformsAllowed, &C::SetPlatformsAllowed);
    oCreateIndexedMetaProperty<C>(321782727, "GetProductsAllowed/SetProductsAllowed", MaxProducts,
                                  &C::GetProductsAllowed, &C::SetProductsAllowed);
    oCreateIndexedMetaProperty<C>(321782780, "GetWinDistribAllowed/SetWinDistribAllowed", DistribCount,
                                  &C::GetWinDistribAllowed, &C::SetWinDistribAllowed);
    oCreateIndexedMetaProperty<C>(321782795, "GetMacDistribAllowed/SetMacDistribAllowed", DistribCount,
                                  &C::GetMacDistribAllowed, &C::SetMacDistribAllowed);
    oCreateIndexedMetaProperty<C>(321782810, "GetPs4DistribAllowed/SetPs4DistribAllowed", DistribCount,
                                  &C::GetPs4DistribAllowed, &C::SetPs4DistribAllowed);
}

bool oCSkuFiltering::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeBool(&m_bPlatformFiltering, "m_bPlatformFiltering")
        || !a_rSerializer.SerializeBool(&m_bProductFiltering, "m_bProductFiltering")
        || !a_rSerializer.SerializeBool(&m_bDistribFiltering, "m_bDistribFiltering"))
        return false;
    // Only reading can take the old form; writing uses the current one. Both branches hold the
    // same five arrays in the same order and differ only in how an array is encoded.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return oSkuReadPlainArray(a_rSerializer, m_abPlatforms, "m_abPlatforms")
            && oSkuReadPlainArray(a_rSerializer, m_abProducts, "m_abProducts")
            && oSkuReadPlainArray(a_rSerializer, m_abWinDistribs, "m_abWinDistribs")
            && oSkuReadPlainArray(a_rSerializer, m_abMacDistribs, "m_abMacDistribs")
            && oSkuReadPlainArray(a_rSerializer, m_abPs4Distribs, "m_abPs4Distribs");
    return oTSerializeArray(a_rSerializer, m_abPlatforms, "m_abPlatforms")
        && oTSerializeArray(a_rSerializer, m_abProducts, "m_abProducts")
        && oTSerializeArray(a_rSerializer, m_abWinDistribs, "m_abWinDistribs")
        && oTSerializeArray(a_rSerializer, m_abMacDistribs, "m_abMacDistribs")
        && oTSerializeArray(a_rSerializer, m_abPs4Distribs, "m_abPs4Distribs");
}

// Names the allowed platforms, folding complete groups into one word. With Win32, Win64, Mac and
// PS4 allowed and distributor filtering off, the result is "Win & Mac & PS4": Linux is absent, so
// "PC" does not apply, and one console alone is not "Consoles".
void oCSkuFiltering::GetPlatformsText(oCString& a_rsOut) const
{
    if (!m_bPlatformFiltering)
    {
        a_rsOut = oCString("All platforms");
        return;
    }
    const std::string sWin = oSkuDistribText(m_bDistribFiltering, m_abWinDistribs, &oGetWinDistribName);
    const std::string sMac = oSkuDistribText(m_bDistribFiltering, m_abMacDistribs, &oGetStoreName);
    const std::string sPs4 = oSkuDistribText(m_bDistribFiltering, m_abPs4Distribs, &oGetConsoleRegionName);
    const bool* ab = m_abPlatforms;
    std::string sText;
    bool bPc = false;
    if (ab[oSPlatform::Win32] && ab[oSPlatform::Win64])
    {
        // "PC" stands for all four desktop platforms, and only when neither distributor text has
        // anything to show, since the single word would hide it.
        bPc = ab[oSPlatform::Mac] && ab[oSPlatform::Linux] && sWin.empty() && sMac.empty();
        oSkuJoin(sText, bPc ? std::string("PC") : "Win" + sWin);
    }
    else if (ab[oSPlatform::Win32])
        oSkuJoin(sText, "Win32" + sWin);
    else if (ab[oSPlatform::Win64])
        oSkuJoin(sText, "Win64" + sWin);
    // Mac and Linux are skipped when "PC" already covers them. Linux carries the Windows
    // distributor text because it shares that list.
    if (!bPc && ab[oSPlatform::Mac])
        oSkuJoin(sText, "Mac" + sMac);
    if (!bPc && ab[oSPlatform::Linux])
        oSkuJoin(sText, "Linux" + sWin);
    // A PS4 region text prevents the folding, so that it stays visible: "PS4(A) & XOne & Switch"
    // for one allowed region named A.
    if (ab[oSPlatform::PS4] && ab[oSPlatform::XOne] && ab[oSPlatform::Switch] && sPs4.empty())
        oSkuJoin(sText, "Consoles");
    else
    {
        if (ab[oSPlatform::PS4])
            oSkuJoin(sText, "PS4" + sPs4);
        if (ab[oSPlatform::XOne])
            oSkuJoin(sText, "XOne");
        if (ab[oSPlatform::Switch])
            oSkuJoin(sText, "Switch");
    }
    // Phones have no distributor list, so the two fold whenever both are allowed.
    if (ab[oSPlatform::Android] && ab[oSPlatform::Ios])
        oSkuJoin(sText, "Phones");
    else
    {
        if (ab[oSPlatform::Android])
            oSkuJoin(sText, "Android");
        if (ab[oSPlatform::Ios])
            oSkuJoin(sText, "Ios");
    }
    a_rsOut = oSStringRef(sText.empty() ? std::string("No platform") : sText);
}

void oCSkuFiltering::GetProductsText(const oCTVector<oCString>& a_rvProducts, oCString& a_rsOut) const
{
    if (!m_bProductFiltering)
    {
        a_rsOut = oCString("All products");
        return;
    }
    // Names beyond MaxProducts have no allowed flag and are ignored; a shorter list limits the
    // loop instead.
    const std::uint32_t uCount = a_rvProducts.Count() < MaxProducts ? a_rvProducts.Count() : MaxProducts;
    std::string sText;
    bool bAll = true;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        bAll = bAll && m_abProducts[i];
        if (m_abProducts[i])
            oSkuJoin(sText, oSkuView(a_rvProducts[i]));
    }
    // For names A, B and C with only A and C allowed the text is "A & C". An empty list leaves
    // bAll true and reads "All products", even with filtering on.
    if (bAll)
        sText = "All products";
    else if (sText.empty())
        sText = "No products";
    a_rsOut = oSStringRef(sText);
}

void oCSkuFiltering::GetDisplayText(const oCTVector<oCString>& a_rvProducts, oCString& a_rsOut) const
{
    oCString sPlatforms, sProducts;
    GetPlatformsText(sPlatforms);
    GetProductsText(a_rvProducts, sProducts);
    a_rsOut = sPlatforms;
    a_rsOut.Append(oSStringRef(" - "));
    a_rsOut.Append(sProducts);
}

void oCSkuFiltering::GetDisplayText(oCString& a_rsOut) const
{
    // Stands in when no settings section is registered; the product part then reads "All products"
    // whatever the flags. Being static and const, it lets the choice below bind by reference
    // without copying a list.
    static const oCTVector<oCString> s_vNoProducts;
    const oCMasteringApplicationSettingsSection* pSection = oCMasteringApplicationSettingsSection::GetInstance();
    GetDisplayText(pSection ? pSection->m_vsProductNames : s_vNoProducts, a_rsOut);
}

// Linux counts here because GetPlatformsText shows the Windows distributors for it as well. With
// platform filtering off no platform is excluded, so the distributor switch alone decides.
bool oCSkuFiltering::IsWinDistribRelevant() const
{
    return m_bDistribFiltering
        && (!m_bPlatformFiltering || m_abPlatforms[oSPlatform::Win32] || m_abPlatforms[oSPlatform::Win64]
            || m_abPlatforms[oSPlatform::Linux]);
}

bool oCSkuFiltering::IsMacDistribRelevant() const
{
    return m_bDistribFiltering && (!m_bPlatformFiltering || m_abPlatforms[oSPlatform::Mac]);
}

bool oCSkuFiltering::IsPs4DistribRelevant() const
{
    // XOne and Switch do not count: this list is shown for PS4 only.
    return m_bDistribFiltering && (!m_bPlatformFiltering || m_abPlatforms[oSPlatform::PS4]);
}
