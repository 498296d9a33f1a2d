#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/World/Levels/oCResourceUniqueId.h"

// The identity of a level as its file states it: its own reference, the
// short id by which game-object pointers of other levels name it, and what
// the editor shows of it.
class oCGameLevelIdentifier : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameLevelIdentifier);

public:
    static constexpr std::uint32_t ClassId = 105465426;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGameLevelIdentifier();

    // The reference; the editor folder unless the stored class version is
    // 0; the short id from version 1.2 on; the editor colour from 1.3 on.
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCString& UiGetShortId() const { return m_sShortId; }
    // Refuses (false, the old id kept) a text that contains "level",
    // "scene", "sibling" or ":" (case counts), telling the user which one
    // through the game's message box; otherwise stores it.
    bool UiSetShortId(const oCString& a_rsShortId);
    const oCString& UiGetEditorFolder() const { return m_sEditorFolder; }
    void UiSetEditorFolder(const oCString& a_rsFolder) { m_sEditorFolder = a_rsFolder; }
    const oCColor& UiGetEditorColor() const { return m_oEditorColor; }
    // Stores red, green and blue; alpha is always 1.
    void UiSetEditorColor(const oCColor& a_rColor);

    // The first forbidden text a_rsShortId contains, or null when none.
    static const char* FindForbiddenShortIdText(const oCString& a_rsShortId);
    // "Used for pointing objects in this level. Must not contain 'level',
    // 'scene', 'sibling', ':'".
    static oCString BuildShortIdHelp();

    oCResourceUniqueId m_oIdentifier;

private:
    oCString m_sShortId;
    oCString m_sEditorFolder;
    oCColor m_oEditorColor;
};
