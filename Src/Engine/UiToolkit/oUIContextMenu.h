#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCRecSubject;
class oCSubject;
class oCUIDesktop;
class oCUIMenu;
class oCUIWindow;
struct oSUIPopupDescription;

// Runs the command a popup description offers, for the object the
// description came from.
typedef void (*oFnUIPopupCommand)(void* a_pObject, const oSUIPopupDescription& a_rDescription);

// One command an object offers to a context menu.
struct oSUIPopupDescription
{
    // Row text: may hold a path ("a/b") and a section ("section|text").
    oCString m_sLabel;
    oCString m_sHelp;
    oCString m_sDisabledReason;
    oCString m_sIcon;
    // With the key, the command's identity across objects.
    int32_t m_iCommandId = 0;
    int32_t m_iCommandKey = 0;
    int32_t m_iExtra = 0;
    bool m_bEnabled = true;
    bool m_bMultiSelection = false;
    void* m_pHandlerObject = nullptr;
    oFnUIPopupCommand m_pfnHandler = nullptr;
    int32_t m_aiHandlerWords[2] = {};
    // The object the description came from (the builder's tag).
    const void* m_pTag = nullptr;
};

// A category of commands: its name, then two more texts (the second names
// its icon).
struct oSUIPopupCategory
{
    oCString m_asTexts[3];
};

// What the access objects fill.
class oIPopupMenu
{
public:
    virtual ~oIPopupMenu() = default;
    virtual void AddItem(const oSUIPopupDescription& a_rDescription) = 0;
    virtual void AddCategory(const oSUIPopupCategory& a_rCategory) = 0;
};

// The element of a collection a standard command ("Duplicate", "Delete")
// acts on: the element's subject and the collection's. Neither is owned:
// both outlive the menu (a tree view's items own theirs).
struct oSUIElementCommandTarget
{
    oCRecSubject* m_pElement = nullptr;
    oCRecSubject* m_pCollection = nullptr;
};

// Collects into the caller's lists; every description added takes the tag.
// The targets of standard commands go into the caller's target list (owned
// there until a context menu's Fill takes them over).
class _oCPopupMenu : public oIPopupMenu
{
public:
    _oCPopupMenu(oCTVector<oSUIPopupCategory>* a_pCategories, oCTVector<oSUIPopupDescription>* a_pDescriptions,
                 const void* a_pTag)
        : m_pCategories(a_pCategories), m_pDescriptions(a_pDescriptions), m_pTag(a_pTag)
    {
    }
    void AddItem(const oSUIPopupDescription& a_rDescription) override;
    void AddCategory(const oSUIPopupCategory& a_rCategory) override;
    void SetTag(const void* a_pTag) { m_pTag = a_pTag; }

    oCTVector<oSUIPopupCategory>* m_pCategories;
    oCTVector<oSUIPopupDescription>* m_pDescriptions;
    const void* m_pTag;
    // Null: no standard commands are offered.
    oCTVector<oSUIElementCommandTarget*>* m_pTargets = nullptr;
};

// The standard commands' identifiers.
constexpr int32_t kiUIDuplicateCommandId = 321717592;
constexpr int32_t kiUIDeleteCommandId = 321717591;

// Whether two subjects name the same element: the same owner (the value of
// their parent subjects), container (access member) and index.
bool oUISubjectsAgree(const oCRecSubject& a_rFirst, const oCRecSubject& a_rSecond);

// The element's own commands: the popup access of its subject's class
// (searching the bases) adds them.
void oUICollectElementCommands(oCSubject& a_rElement, std::uintptr_t a_uContext, _oCPopupMenu& a_rMenu);
// The same, then the standard commands of a collection element when the
// two subjects agree and the menu has a target list: "Duplicate" when the
// collection's subject offers a duplicate access, "Delete" when it offers a
// delete access (both looked up through the bases); each runs that access
// on the element's subject, the deletion only when the access allows it.
void oUICollectElementCommands(oCRecSubject& a_rElement, oCRecSubject* a_pCollection, std::uintptr_t a_uContext,
                               _oCPopupMenu& a_rMenu);
// Frees the targets still in a list (a list no context menu took over).
void oUIFreeElementCommandTargets(oCTVector<oSUIElementCommandTarget*>& a_rTargets);

// One row of a context menu: descriptions of the same command from
// different objects, each with its object's index (order of first
// appearance).
struct oSUIPopupCommandGroup
{
    oCTVector<oSUIPopupDescription> m_vDescriptions;
    oCTVector<uint32_t> m_vuObjects;
    // A command that closes the menu frees its groups and targets while the
    // row's group is being run: the run stops there.
    oCLifeAnchor m_oLife;
};

// A context menu being built: the menu, whose user data is the list of
// command groups (freed when the menu closes).
struct oSUIContextMenu
{
    void Begin();
    // Headers for the categories and a row per command group; the menu
    // takes over the collected targets (freed when it closes).
    void Fill(const _oCPopupMenu& a_rCollected);
    // Pops the menu up when it has rows, else deletes it; either way the
    // menu is forgotten.
    void Show(oCUIDesktop* a_pDesktop, oCUIWindow* a_pOwner);

    oCUIMenu* m_pMenu = nullptr;
    oCTVector<oSUIPopupCommandGroup*>* m_pGroups = nullptr;
};
