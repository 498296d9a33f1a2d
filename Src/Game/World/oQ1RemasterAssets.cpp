#include "Game/World/oQ1RemasterAssets.h"

#include "Kernel/Text/oSUnicode.h"

#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstring>

namespace
{
constexpr std::string_view kDataFolder = "data\\torvik";
constexpr std::string_view kRemasterOnlyPrefix = "_remaster\\item_ambiance_only_remaster";

// The hero costume paths by costume (0 default, 1 Roman, 2 pirate, 3 bather),
// normalised already.
constexpr const char* kFirstHeroCostumes[4] = {
    "personnages\\trio\\torvik\\torvik.kif",
    "personnages\\trio romains\\torvik\\torvik_romain.kif",
    "personnages\\trio pirates\\torvik\\torvik_pirate.kif",
    "personnages\\trio baigneurs\\torvik\\torvik_maillot.kif",
};
constexpr const char* kSecondHeroCostumes[4] = {
    "personnages\\trio\\grumbo\\grumbo.kif",
    "personnages\\trio romains\\grumbo\\grumbo_romain.kif",
    "personnages\\trio pirates\\grumbo\\grumbo_pirate.kif",
    "personnages\\trio baigneurs\\grumbo\\grumbo_maillot.kif",
};
constexpr int kMapLevel = 7;

void ReplaceAll(std::string& a_rText, std::string_view a_From, std::string_view a_To)
{
    std::string sOut;
    sOut.reserve(a_rText.size());
    std::size_t uStart = 0;
    for (std::size_t uAt = a_rText.find(a_From); uAt != std::string::npos; uAt = a_rText.find(a_From, uStart))
    {
        sOut.append(a_rText, uStart, uAt - uStart);
        sOut.append(a_To);
        uStart = uAt + a_From.size();
    }
    sOut.append(a_rText, uStart, std::string::npos);
    a_rText.swap(sOut);
}

bool ArchiveHolds(oCArchive* a_pMeshes, const std::string& a_rPath)
{
    return a_pMeshes && a_pMeshes->FindEntry(oSStringRef(a_rPath)) != nullptr;
}
} // namespace

std::string oNormaliseLegacyPath(std::string_view a_Path, bool a_bLower)
{
    std::string sOut(a_Path);
    for (char& c : sOut)
    {
        unsigned char u = static_cast<unsigned char>(c);
        if (a_bLower && u >= 'A' && u <= 'Z')
            u = static_cast<unsigned char>(u + ('a' - 'A'));
        else if (a_bLower && u >= 0xC0 && u <= 0xDE && u != 0xD7) // Latin-1 capitals
            u = static_cast<unsigned char>(u + 0x20);
        if (u == '/')
            u = '\\';
        else if (u == 0xE9 || u == 0xE8)
            u = 'e';
        else if (u == '\'')
            u = ' ';
        c = static_cast<char>(u);
    }
    return sOut;
}

std::string oTransliterateLegacyName(std::string_view a_Name)
{
    std::string sOut;
    sOut.reserve(a_Name.size());
    for (const char c : a_Name)
    {
        const auto uByte = static_cast<unsigned char>(c);
        if (uByte >= 32 && uByte <= 126)
            sOut.push_back(c);
        else
            sOut.push_back(char(oSUnicode::ToPrintableChar(uByte, u'_')));
    }
    return sOut;
}

void oFillRemasterPathTable(oQ1RemasterPathTable& a_rTable)
{
    // The rows of the models the sample data holds; the shipped table
    // supplies the others in the same two families.
    static constexpr const char* kRows[][2] = {
        {"_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx", "items\\items ambiance\\crabe\\ia_crabe01.fbx"},
        {"personnages\\amis\\villageois banquet\\torvik.fbx", "personnages\\trio\\torvik\\torvik.fbx"},
    };
    for (const auto& rRow : kRows)
        a_rTable.emplace(rRow[0], rRow[1]);
}

std::string oRemasterMeshSourcePath(std::string_view a_LegacyPath, int a_iLook)
{
    if (a_LegacyPath.empty() || (a_iLook != oQ1OriginalLook && a_iLook != oQ1RemasterLook))
        return {};
    const std::string_view Root = a_iLook == oQ1RemasterLook ? "Remaster" : "Origin";
    const std::string sNormalised = oNormaliseLegacyPath(a_LegacyPath);
    const std::size_t uAt = sNormalised.find(kDataFolder);
    if (uAt == std::string::npos)
        return {};
    std::size_t uStart = uAt + kDataFolder.size();
    if (uStart < sNormalised.size() && sNormalised[uStart] == '\\')
        ++uStart;
    // Normalised text is lower case already, so ".KIF" reads as ".kif" here.
    std::string sRelative = sNormalised.substr(uStart);
    ReplaceAll(sRelative, ".kif", ".fbx");
    std::string sPath;
    sPath.reserve(Root.size() + 1 + sRelative.size());
    sPath.append(Root).append(1, '\\').append(sRelative);
    return sPath;
}

std::string oResolveRemasterMeshPath(std::string_view a_LegacyPath, int a_iLook, oCArchive* a_pMeshes,
                                     const oQ1RemasterPathTable& a_rTable)
{
    if (!a_pMeshes)
        return {};
    std::string sPath = oRemasterMeshSourcePath(a_LegacyPath, a_iLook);
    if (sPath.empty())
        return {};
    const std::string_view Root = a_iLook == oQ1RemasterLook ? "Remaster" : "Origin";
    const std::string sRelative = sPath.substr(Root.size() + 1);
    if (ArchiveHolds(a_pMeshes, sPath))
        return sPath;
    if (a_iLook == oQ1OriginalLook && sRelative.starts_with(kRemasterOnlyPrefix))
        return {};
    const auto itRow = a_rTable.find(sRelative);
    if (itRow == a_rTable.end())
        return {};
    sPath.assign(Root).append(1, '\\').append(itRow->second);
    if (ArchiveHolds(a_pMeshes, sPath))
        return sPath;
    return {};
}

bool oApplyHeroCostumePath(char* a_pBuffer, std::size_t a_uCapacity, int a_iCostume, int a_iLegacyLevel)
{
    if (!a_pBuffer || a_uCapacity == 0 || a_iLegacyLevel == kMapLevel || a_iCostume < 1 || a_iCostume > 3)
        return false;
    const std::size_t uLength = ::strnlen(a_pBuffer, a_uCapacity);
    if (uLength == a_uCapacity) // no NUL inside the buffer: not a name we may rewrite
        return false;
    std::string sText = oNormaliseLegacyPath(std::string_view(a_pBuffer, uLength));
    const char* const* ppTable = nullptr;
    if (sText.find(kFirstHeroCostumes[0]) != std::string::npos)
        ppTable = kFirstHeroCostumes;
    else if (sText.find(kSecondHeroCostumes[0]) != std::string::npos)
        ppTable = kSecondHeroCostumes;
    if (!ppTable)
        return false;
    ReplaceAll(sText, ppTable[0], ppTable[a_iCostume]);
    // A result that does not fit leaves the name as it was.
    if (sText.size() >= a_uCapacity || sText.size() > oQ1LegacyNameCapacity)
        return false;
    std::memcpy(a_pBuffer, sText.data(), sText.size());
    a_pBuffer[sText.size()] = '\0';
    return true;
}

std::vector<std::string> oReadIgnoreRemasterLines(const std::uint8_t* a_pBytes, std::size_t a_uSize)
{
    std::vector<std::string> vLines;
    if (!a_pBytes)
        return vLines;
    const char* const pBegin = reinterpret_cast<const char*>(a_pBytes);
    const char* const pEnd = pBegin + a_uSize;
    for (const char* p = pBegin; p < pEnd;)
    {
        const char* pLineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(pEnd - p)));
        if (!pLineEnd)
            pLineEnd = pEnd;
        std::string_view Line(p, std::size_t(pLineEnd - p));
        if (const std::size_t uNul = Line.find('\0'); uNul != std::string_view::npos)
            Line = Line.substr(0, uNul);
        if (!Line.empty() && Line.back() == '\r')
            Line.remove_suffix(1);
        if (!Line.empty())
            vLines.emplace_back(Line);
        p = pLineEnd + (pLineEnd < pEnd ? 1 : 0);
    }
    return vLines;
}

void oCQ1RemasterAssetBridge::Init(oCArchive* a_pMeshes)
{
    m_pMeshes = a_pMeshes;
    m_oTable.clear();
    oFillRemasterPathTable(m_oTable);
}

void oCQ1RemasterAssetBridge::Shutdown()
{
    m_pMeshes = nullptr;
    m_oTable.clear();
    m_vIgnored.clear();
}

void oCQ1RemasterAssetBridge::SetIgnoreList(const std::uint8_t* a_pBytes, std::size_t a_uSize)
{
    m_vIgnored = oReadIgnoreRemasterLines(a_pBytes, a_uSize);
}

bool oCQ1RemasterAssetBridge::ResolveRemasterMeshRef(std::string_view a_LegacyPath, int a_iLook,
                                                     oCResourceRef& a_rRef) const
{
    const std::string sPath = ResolvePath(a_LegacyPath, a_iLook);
    if (sPath.empty())
    {
        a_rRef.Clear();
        return false;
    }
    a_rRef.Set(oSStringRef(oQ1MeshesArchiveName), oSStringRef(sPath));
    return true;
}

bool oCQ1RemasterAssetBridge::IsIgnored(std::string_view a_Path) const
{
    for (const std::string& rText : m_vIgnored)
        if (a_Path.find(rText) != std::string_view::npos)
            return true;
    return false;
}
