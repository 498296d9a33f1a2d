#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class oCArchive;
class oCResourceRef;

// The remaster's asset resolution: a legacy model path (inside the legacy
// data folder, ending in ".kif") becomes the path of an ".fbx" geometry of
// the "Meshes" archive, under "Origin" for the original look (0) or
// "Remaster" for the remaster look (1). Pure functions of their inputs; the
// bridge that holds the archive, the path table and the ignore list is
// oCQ1RemasterAssetBridge below. Main thread only (the archive is).

inline constexpr const char* oQ1MeshesArchiveName = "Meshes";
inline constexpr int oQ1OriginalLook = 0;
inline constexpr int oQ1RemasterLook = 1;
// The legacy name buffers: at most this many characters.
inline constexpr std::size_t oQ1LegacyNameCapacity = 10000;

// Lowers every letter (ASCII and Latin-1), turns '/' into '\\', the
// Latin-1 letters e-acute and e-grave (233, 232) into 'e' and every
// apostrophe into a space. The one normalisation of legacy paths: the
// resolution, the costume rewrite and the effect data use it (the effect
// keys without lowering: a_bLower false leaves every letter's case).
std::string oNormaliseLegacyPath(std::string_view a_Path, bool a_bLower = true);

// A legacy name with every byte outside printable ASCII (read as a Latin-1
// character) replaced by its printable transliteration, or "_" when it has
// none. The load hooks resolve names in this form.
std::string oTransliterateLegacyName(std::string_view a_Name);

// The stand-in paths of models that a look may lack: the key a relative
// path (normalised, with ".fbx"), the value the model shown in its place.
using oQ1RemasterPathTable = std::unordered_map<std::string, std::string>;
// The rows the game ships with (remaster-only ambient items, banquet
// variants of the villagers).
void oFillRemasterPathTable(oQ1RemasterPathTable& a_rTable);

// The archive path a legacy path reads first in a look, before any stand-in
// ("Remaster\\items\\caisse\\crate.fbx" for ...\\data\\torvik\\items\\caisse\\
// crate.kif), whether or not the archive holds it; empty for an empty path,
// one without "data\\torvik" or a look other than 0 or 1.
std::string oRemasterMeshSourcePath(std::string_view a_LegacyPath, int a_iLook);

// The archive path ("Origin\\..." or "Remaster\\...") of a legacy path in a
// look, or empty when it does not resolve: an empty path, one without
// "data\\torvik", a look other than 0 or 1, a null archive, a path the
// archive lacks whose stand-in (if any) it lacks too, and every
// remaster-only item in the original look.
std::string oResolveRemasterMeshPath(std::string_view a_LegacyPath, int a_iLook, oCArchive* a_pMeshes,
                                     const oQ1RemasterPathTable& a_rTable);

// The hero costume rewrite of a legacy name buffer (a_uCapacity bytes, the
// text NUL-terminated inside it): when the level is not 7 (the map) and the
// costume is 1 to 3, a name holding the first hero's (else the second
// hero's) default model path is normalised and every occurrence becomes the
// costume's path. Nothing changes otherwise, and nothing when the result
// and its NUL would not fit the buffer (or pass oQ1LegacyNameCapacity).
// Returns whether the buffer was rewritten.
bool oApplyHeroCostumePath(char* a_pBuffer, std::size_t a_uCapacity, int a_iCostume, int a_iLegacyLevel);

// The lines of "IgnoreRemasterFile.ot": every non-empty line, whole
// (whatever its length), without its "\n" or "\r\n". A NUL byte ends its
// line's text. Memory grows only with the bytes given.
std::vector<std::string> oReadIgnoreRemasterLines(const std::uint8_t* a_pBytes, std::size_t a_uSize);

// What the bridge holds while the root game state is active: the "Meshes"
// archive (null: nothing resolves), the path table and the ignore list.
class oCQ1RemasterAssetBridge
{
public:
    // The archive (the last of its override chain), the table filled.
    void Init(oCArchive* a_pMeshes);
    void Shutdown();
    // The ignore list from the bytes of "IgnoreRemasterFile.ot".
    void SetIgnoreList(const std::uint8_t* a_pBytes, std::size_t a_uSize);

    // Fills the reference with category "Meshes" and the resolved path, or
    // clears it and answers false.
    bool ResolveRemasterMeshRef(std::string_view a_LegacyPath, int a_iLook, oCResourceRef& a_rRef) const;
    std::string ResolvePath(std::string_view a_LegacyPath, int a_iLook) const
    {
        return oResolveRemasterMeshPath(a_LegacyPath, a_iLook, m_pMeshes, m_oTable);
    }
    // Some listed text occurs in the path (as given, case counts).
    bool IsIgnored(std::string_view a_Path) const;

    oCArchive* GetArchive() const { return m_pMeshes; }
    const oQ1RemasterPathTable& GetPathTable() const { return m_oTable; }
    const std::vector<std::string>& GetIgnoreList() const { return m_vIgnored; }

private:
    oCArchive* m_pMeshes = nullptr;
    oQ1RemasterPathTable m_oTable;
    std::vector<std::string> m_vIgnored;
};
