#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// A localisation group as far as fonts need one: a name, the index of its
// current language (0-28, codes "EN" ... "C1") and the callbacks told when
// that language changes. Groups are named in file names after a '~' up to
// the next '.' ("Ui\\Menu~Main.fnt" belongs to the group "Main"). The game's
// localisation owns the groups; fonts only find them and listen.
// Main thread only.
class oCLocGroup
{
public:
    using oFnChanged = void (*)(void* a_pObject);

    explicit oCLocGroup(oSStringRef a_Name) : m_sName(a_Name) {}

    const oCString& GetName() const { return m_sName; }
    std::uint32_t GetLanguage() const { return m_uLanguage; }
    // A new language (0-28) tells every listener, in order; the same one
    // tells nobody. A listener may remove or free listeners, add some (told
    // from the next change) or destroy the group: a listener removed before
    // its turn is not told.
    void SetLanguage(std::uint32_t a_uLanguage);
    void AddListener(void* a_pObject, oFnChanged a_pfnChanged);
    void RemoveListener(void* a_pObject, oFnChanged a_pfnChanged);
    std::uint32_t GetListenerCount() const { return m_vListeners.Size(); }

private:
    struct oSListener
    {
        void* m_pObject;
        oFnChanged m_pfnChanged;
        bool operator==(const oSListener&) const = default;
    };
    oCString m_sName;
    std::uint32_t m_uLanguage = 0;
    oCTReentrantList<oSListener> m_vListeners;
};

// The loaded group of that name (exact), or null.
oCLocGroup* oFindLocGroup(oSStringRef a_Name);
// Makes a group known (the caller keeps it alive until oRemoveLocGroup).
void oAddLocGroup(oCLocGroup* a_pGroup);
void oRemoveLocGroup(oCLocGroup* a_pGroup);
// The group name of a file path: after the file name's '~' up to the next
// '.'; empty when there is none.
oCString oGetLocGroupNameOfPath(oSStringRef a_Path);
