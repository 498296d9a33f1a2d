/*
 * Gathers the variant keys a shader is to be cooked with. oCollectCookVariantKeys starts from the
 * resource root and asks the cooking ini for a profile; a profile's value lists are multiplied out
 * field by field, filtered by validity and exclusion rules. Only when no profile applies are keys
 * taken from the names of marker files. Both ways add through oSVariantKeyList, which drops
 * duplicates and caps the count. oLoadShaderVariantList is a separate source that reads ready-made
 * keys from a binary file beside the shader.
 */
#include "Engine/Render/Resources/Shaders/oShaderVariantLists.h"

#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Text/oPath.h"
#include "Kernel/Text/oStringArray.h"
#include "Kernel/Text/oStringQuery.h"

#include <cstring>
#include <string_view>

namespace
{
constexpr int kVariantListIniBuffer = 1024;

bool oVariantListIsDigit(char a_c)
{
    return a_c >= '0' && a_c <= '9';
}

// A profile names one section or several separated by '|': each key is
// read from the first of them that has it.
bool oVariantListProfileValue(const oSIniFile& a_rIni, const oCTVector<oCString>& a_rvSections, const char* a_pKey,
                              oCString& a_sOut)
{
    char aBuffer[kVariantListIniBuffer];
    for (const oCString& sSection : a_rvSections)
        if (a_rIni.GetValue(sSection.GetText(), a_pKey, aBuffer, sizeof aBuffer))
        {
            a_sOut.AssignCStr(aBuffer);
            return true;
        }
    return false;
}

// The case-sensitive match RemoveAll is given.
bool oVariantListSameChars(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount)
{
    return std::memcmp(a_pAt, a_pPattern, a_uCount) == 0;
}

// Leading decimal digits as a signed 32-bit value (saturating); 0 without digits.
std::int32_t oVariantListParseInt(const oSStringRef& a_rText)
{
    return a_rText.ParseInt();
}
} // namespace

// Keys already in the vector count as seen, so AddUnique will not repeat them; duplicates among
// them stay. Only the vector's address is kept, so it must outlive this list, and keys added to it
// directly afterwards are not known here.
oSVariantKeyList::oSVariantKeyList(oCTVector<std::uint64_t>& a_rvKeys) : m_pvKeys(&a_rvKeys)
{
    for (std::uint64_t uKey : a_rvKeys)
        m_oSeen.insert(uKey);
}

bool oSVariantKeyList::AddUnique(std::uint64_t a_uKey)
{
    // The limit is tested before the insert, so a key refused for lack of room is not marked as
    // seen. False means either full or duplicate.
    if (m_pvKeys->Count() >= oVARIANT_LIST_MAX_KEYS || !m_oSeen.insert(a_uKey).second)
        return false;
    m_pvKeys->Add(a_uKey);
    return true;
}

// Keys are 8 bytes each, lowest byte first, put together by shifts so the result does not depend
// on the machine's byte order. The bytes 80 02 followed by six zeros (hex) give 0x280. A tail
// shorter than 8 bytes is ignored: 20 bytes yield 2 keys. Nothing is checked for duplicates or
// validity.
void oAppendVariantListBytes(const std::uint8_t* a_pBytes, std::uint32_t a_uSize, oCTVector<std::uint64_t>& a_rvKeys)
{
    const std::uint32_t uCount = a_uSize / 8;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        std::uint64_t uKey = 0;
        for (std::uint32_t b = 0; b < 8; ++b)
            uKey |= std::uint64_t(a_pBytes[i * 8 + b]) << (8 * b);
        a_rvKeys.Add(uKey);
    }
}

void oLoadShaderVariantList(const oCString& a_sShaderPath, oCTVector<std::uint64_t>& a_rvKeys)
{
    oCString sPath = oPathGetFolder(a_sShaderPath);
    sPath.Append(oGetFileName(a_sShaderPath));
    sPath.Append(oSStringRef(".VariantList"));
    oCTVector<std::uint8_t> vBytes;
    // An unreadable file, or one too short for a single key, leaves the caller's list as it was.
    if (!oReadFileBytes(sPath.GetText(), vBytes) || vBytes.Count() < 8)
        return;
    oAppendVariantListBytes(vBytes.Data(), vBytes.Count(), a_rvKeys);
}

// Recurses one level per field, carrying the bits chosen so far in a_uPartialKey; only the last
// field completes a key. Call it with field 0 and key 0, and with at least one value in every
// field's list, because an empty list ends its branch without a key.
void oEnumerateVariantKeys(const oCTVector<std::int32_t>* a_pvFieldValues, std::uint32_t a_uField,
                           std::uint64_t a_uPartialKey, const oCTVector<oSVariantExcludeRule>& a_rvRules,
                           oSVariantKeyList& a_rList)
{
    const oSShaderVariantField& rField = oSShaderVariantKey::GetFields()[a_uField];
    for (const std::int32_t iValue : a_pvFieldValues[a_uField])
    {
        // Visits are counted at every level, not just for finished keys, so the limit bounds the
        // total work. With only two fields of 2 and 3 values, 6 keys would cost 2 + 6 = 8 visits.
        if (a_rList.m_uVisits >= oVARIANT_LIST_MAX_VISITS || a_rList.m_pvKeys->Count() >= oVARIANT_LIST_MAX_KEYS)
            return;
        ++a_rList.m_uVisits;
        // Not cut to the field's width: wider values spill into later fields.
        const std::uint64_t uKey =
            a_uPartialKey | (std::uint64_t(static_cast<std::uint32_t>(iValue)) << rField.m_uFirstBit);
        if (a_uField + 1 < oSShaderVariantKey::GetFieldCount())
        {
            oEnumerateVariantKeys(a_pvFieldValues, a_uField + 1, uKey, a_rvRules, a_rList);
            continue;
        }
        // Validity relates fields to one another, such as speculars to the light count, so it is
        // judged on the complete key.
        if (!oSShaderVariantKey(uKey).IsValid())
            continue;
        bool bExcluded = false;
        // A rule hits when all the fields it names have its values, and one hit is enough.
        // "Skinning=1/NormalMap=1" gives mask and value 0x280 (bits 7 and 9); a key with only
        // Skinning masks to 0x80 and stays.
        for (const oSVariantExcludeRule& rRule : a_rvRules)
            if ((uKey & rRule.m_uMask) == rRule.m_uValue)
            {
                bExcluded = true;
                break;
            }
        if (!bExcluded)
            a_rList.AddUnique(uKey);
    }
}

// True means a profile was found, even if it added no key. The caller relies on this to leave the
// marker files alone.
bool oCollectProfileKeys(const oCString& a_sIniPath, const oCString& a_sBaseName, oCTVector<std::uint64_t>& a_rvKeys,
                         const oSStringRef& a_rPlatform)
{
    oSIniFile oIni;
    oIni.Path = a_sIniPath;
    char aBuffer[kVariantListIniBuffer];
    oCString sProfile;
    if (!a_sBaseName.IsEmpty() && oIni.GetValue("CookVariantProfiles", a_sBaseName.GetText(), aBuffer, sizeof aBuffer))
        sProfile.AssignCStr(aBuffer);
    // An entry for the shader that is present but empty also falls back to "Default".
    if (sProfile.IsEmpty() && oIni.GetValue("CookVariantProfiles", "Default", aBuffer, sizeof aBuffer))
        sProfile.AssignCStr(aBuffer);
    if (sProfile.IsEmpty())
        return false;
    oCTVector<oCString> vSections;
    oSplitString(oSStringRef(sProfile), '|', vSections, false);

    // Exclusion rules: Exclude0, Exclude1, ... up to the first missing one.
    oCTVector<oSVariantExcludeRule> vRules;
    oCString sValue;
    for (std::uint32_t n = 0; n < oVARIANT_LIST_MAX_RULES; ++n)
    {
        const oCString sKey = oCString::Format("Exclude%u", n);
        if (!oVariantListProfileValue(oIni, vSections, sKey.GetText(), sValue))
            break;
        oCTVector<oCString> vItems;
        oSplitString(oSStringRef(sValue), '/', vItems, true);
        oSVariantExcludeRule oRule{n, 0, 0};
        bool bApplies = true;
        for (const oCString& sItem : vItems)
        {
            oCTVector<oCString> vParts;
            oSplitString(oSStringRef(sItem), '=', vParts, true);
            // Items that do not split into two parts, name an unknown field or hold no number are
            // passed over; the rule is made of the items that remain.
            if (vParts.Count() != 2)
                continue;
            if (vParts[0].Equals(oSStringRef("PLATFORM")))
            {
                const oCString& sWanted = vParts[1];
                const bool bNot = !sWanted.IsEmpty() && sWanted.GetText()[0] == '!';
                const oSStringRef sName = bNot ? oSStringRef(std::string_view(sWanted.GetText() + 1, sWanted.Length() - 1)) : oSStringRef(sWanted);
                // The rule is dropped when a plain name differs from the platform (false == false)
                // or a name after '!' equals it (true == true).
                if (sName.Equals(a_rPlatform) == bNot)
                {
                    bApplies = false;
                    break;
                }
                continue;
            }
            const oSShaderVariantField* pField = oSShaderVariantKey::FindField(vParts[0]);
            if (!pField)
                continue;
            std::uint32_t uValue = 0;
            if (!oParseUInt(vParts[1].GetText(), &uValue))
                continue;
            oRule.m_uMask |= pField->GetMask();
            oRule.m_uValue |= std::uint64_t(uValue) << pField->m_uFirstBit;
        }
        // An empty mask would match every key, since uKey & 0 equals 0, and exclude them all; a
        // rule naming only a platform is therefore not kept.
        if (bApplies && oRule.m_uMask != 0)
            vRules.Add(oRule);
    }

    // One value list per field; an absent field enumerates {0}.
    oCTVector<std::int32_t> avValues[static_cast<std::uint32_t>(oEShaderVariantField::Count)];
    for (std::uint32_t f = 0; f < oSShaderVariantKey::GetFieldCount(); ++f)
    {
        if (!oVariantListProfileValue(oIni, vSections, oSShaderVariantKey::GetFields()[f].m_pName, sValue))
        {
            avValues[f].Add(0);
            continue;
        }
        oCTVector<oCString> vParts;
        oSplitString(oSStringRef(sValue), '/', vParts, false);
        for (const oCString& sPart : vParts)
            avValues[f].Add(oVariantListParseInt(sPart));
        // Keeps the list from being empty, which would stop the enumeration at this field and
        // yield no keys at all.
        if (avValues[f].IsEmpty())
            avValues[f].Add(oVariantListParseInt(sValue));
    }
    oSVariantKeyList oList(a_rvKeys);
    oEnumerateVariantKeys(avValues, 0, 0, vRules, oList);
    return true;
}

// Takes the key from a name such as "Foo~128.ShaderUse", here 128, which is the Skinning bit
// alone. The last '~' counts, so the part before it may contain others. Other names add nothing,
// and the key is not checked with IsValid.
void oAddShaderUseMarkerKey(const oSStringRef& a_rFileName, oSVariantKeyList& a_rList)
{
    static constexpr oSStringRef s_sMarker(".ShaderUse");
    if (a_rFileName.Length() < s_sMarker.Length() ||
        std::memcmp(a_rFileName.m_pText + a_rFileName.Length() - s_sMarker.Length(), s_sMarker.m_pText,
                    s_sMarker.Length()) != 0)
        return;
    const int iTilde = a_rFileName.LastIndexOfChar('~');
    if (iTilde < 0)
        return;
    oCString sKey(oSStringRef(std::string_view(a_rFileName.m_pText + iTilde + 1, a_rFileName.Length() - std::uint32_t(iTilde) - 1)));
    sKey.RemoveAll(s_sMarker, &oVariantListSameChars);
    std::uint64_t uKey = 0;
    std::uint32_t i = 0;
    for (; i < sKey.Length() && oVariantListIsDigit(sKey.GetText()[i]); ++i)
    {
        const std::uint64_t uDigit = std::uint64_t(sKey.GetText()[i] - '0');
        // Tested before multiplying, as the product could wrap. After 1844674407370955161 a digit
        // 5 still fits, giving the largest 64-bit value, while 6 lowers the bound to
        // 1844674407370955160 and the name is rejected.
        if (uKey > (UINT64_MAX - uDigit) / 10)
            return; // does not fit in 64 bits: not a key
        uKey = uKey * 10 + uDigit;
    }
    // Without a leading digit uKey is still 0, which must not be mistaken for a real key 0.
    if (i != 0)
        a_rList.AddUnique(uKey);
}

// The ini file is the gate for both sources: without it the marker folder is not looked at either.
void oCollectCookVariantKeysUnder(const oCString& a_sRoot, const oCString& a_sShaderPath,
                                  oCTVector<std::uint64_t>& a_rvKeys, const oSStringRef& a_rPlatform)
{
    const oCString sBaseName = oGetFileName(a_sShaderPath);
    const oCString sIni(a_sRoot, oSStringRef("oCookingPlatforms.ini"));
    if (!oFileExists(sIni))
        return;
    // A profile takes precedence, so markers and profile keys are not mixed in one call.
    if (oCollectProfileKeys(sIni, sBaseName, a_rvKeys, a_rPlatform))
        return;
    const oCString sFolder(a_sRoot, oSStringRef("_ShaderUse\\"));
    if (!oFolderExists(sFolder))
        return;
    oCTVector<oSFileEntry> vFiles;
    // The '~' in the pattern keeps out shaders whose names merely start the same: "Foo~*" does not
    // match "FooBar~1.ShaderUse".
    const oCString sPattern(sBaseName, oSStringRef("~*"));
    oListFolderFiles(sFolder, vFiles, sPattern.GetText(), false, false);
    oSVariantKeyList oList(a_rvKeys);
    for (const oSFileEntry& rFile : vFiles)
        oAddShaderUseMarkerKey(rFile.Name, oList);
}

void oCollectCookVariantKeys(const oCString& a_sShaderPath, oCTVector<std::uint64_t>& a_rvKeys,
                             const oSStringRef& a_rPlatform)
{
    oCollectCookVariantKeysUnder(oGetResourceRootPath(), a_sShaderPath, a_rvKeys, a_rPlatform);
}
