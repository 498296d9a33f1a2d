#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSPlatform.h"

// Which product variants a mastering action applies to: per family a
// switch (platform, product, distributor filtering) and the allowed entries.
// Products are the product names of the mastering section, by position (at
// most the first MaxProducts). Every switch and entry is false when new.
class oCSkuFiltering : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSkuFiltering);

public:
    static constexpr std::uint32_t ClassId = 321782219;
    static constexpr std::uint32_t MaxProducts = 32;
    static constexpr std::uint32_t DistribCount = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The three switches, then the five arrays (platforms, products, Win,
    // Mac, PS4) as engine fixed arrays. The class is at version 1.1; a file
    // storing it at 1.0 holds the arrays in the older plain form, read as such.
    bool Serialize(oISerializer& a_rSerializer) override;

    // "<platforms> - <products>" with the products of the registered
    // mastering section.
    void GetDisplayText(oCString& a_rsOut) const;
    // The same with an explicit product list (at most MaxProducts used).
    void GetDisplayText(const oCTVector<oCString>& a_rvProducts, oCString& a_rsOut) const;
    void GetPlatformsText(oCString& a_rsOut) const;
    void GetProductsText(const oCTVector<oCString>& a_rvProducts, oCString& a_rsOut) const;

    // Whether a distributor list matters (for editors): distributor
    // filtering on, and platform filtering off or a platform of that list
    // allowed (Win32, Win64 or Linux; Mac; PS4).
    bool IsWinDistribRelevant() const;
    bool IsMacDistribRelevant() const;
    bool IsPs4DistribRelevant() const;

    bool GetPlatformFiltering() const { return m_bPlatformFiltering; }
    void SetPlatformFiltering(bool a_b) { m_bPlatformFiltering = a_b; }
    bool GetProductFiltering() const { return m_bProductFiltering; }
    void SetProductFiltering(bool a_b) { m_bProductFiltering = a_b; }
    bool GetDistribFiltering() const { return m_bDistribFiltering; }
    void SetDistribFiltering(bool a_b) { m_bDistribFiltering = a_b; }
    // Indexed accessors: the index must be below the array's size.
    bool GetPlatformsAllowed(unsigned int a_uIndex) const { return m_abPlatforms[a_uIndex]; }
    void SetPlatformsAllowed(bool a_b, unsigned int a_uIndex) { m_abPlatforms[a_uIndex] = a_b; }
    bool GetProductsAllowed(unsigned int a_uIndex) const { return m_abProducts[a_uIndex]; }
    void SetProductsAllowed(bool a_b, unsigned int a_uIndex) { m_abProducts[a_uIndex] = a_b; }
    bool GetWinDistribAllowed(unsigned int a_uIndex) const { return m_abWinDistribs[a_uIndex]; }
    void SetWinDistribAllowed(bool a_b, unsigned int a_uIndex) { m_abWinDistribs[a_uIndex] = a_b; }
    bool GetMacDistribAllowed(unsigned int a_uIndex) const { return m_abMacDistribs[a_uIndex]; }
    void SetMacDistribAllowed(bool a_b, unsigned int a_uIndex) { m_abMacDistribs[a_uIndex] = a_b; }
    bool GetPs4DistribAllowed(unsigned int a_uIndex) const { return m_abPs4Distribs[a_uIndex]; }
    void SetPs4DistribAllowed(bool a_b, unsigned int a_uIndex) { m_abPs4Distribs[a_uIndex] = a_b; }

    bool m_bPlatformFiltering = false;
    bool m_bProductFiltering = false;
    bool m_bDistribFiltering = false;
    bool m_abPlatforms[oSPlatform::Count] = {};
    bool m_abProducts[MaxProducts] = {};
    bool m_abWinDistribs[DistribCount] = {};
    bool m_abMacDistribs[DistribCount] = {};
    bool m_abPs4Distribs[DistribCount] = {};
};

oCONTAINER_EMBEDDED_OBJECT(oCSkuFiltering);
