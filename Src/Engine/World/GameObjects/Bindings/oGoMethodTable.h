#pragma once

#include <cstdint>

class oIMetaType;

// The published methods of the game-object classes, as object files, saved
// delegates and scripts know them: registering class, name, member
// identifier, signature, argument names and labels, in registration order.
// The table holds every class that publishes methods, including classes
// that are not built yet: their rows wait for the class's registration
// (oCGoMethodRegistrar), which takes the rows in order and supplies only the
// member-function pointers. Identifiers and names are file data: never
// renumber, rename or reorder a row.

// The value types a published method passes or returns.
enum class oEGoMethodType : std::uint8_t
{
    Void,          // result only: no value ("oCNullClass")
    Bool,          // bool ("oBool")
    Int,           // int ("oInt")
    UInt,          // unsigned int ("oUInt")
    Float,         // float ("oFloat")
    Text,          // char const * ("oSz")
    TypedPtr,      // oCTypedPtr
    GameObjectPtr, // oCGameObject *
};

struct oSGoMethodArgument
{
    oEGoMethodType m_eType;
    const char* m_szName;
    const char* m_szLabel; // null: no label
};

struct oSGoMethodRecord
{
    const char* m_szClass; // the class whose meta class lists the method
    const char* m_szName;  // the name the method is registered under
    std::uint32_t m_uId;
    oEGoMethodType m_eResult;
    bool m_bConst; // bound to a constant member function
    std::uint8_t m_u8ArgumentCount;
    oSGoMethodArgument m_aArguments[3];
    // The class of the bound member function when it is a base of the
    // registering class (informative: the pointer's own type says it); null
    // for the registering class itself.
    const char* m_szBoundOn;
    const char* m_szLabel;       // method label; null: none
    const char* m_szReturnLabel; // label of the "return" argument; null: none
    // A second name given once the method is in its meta class; from then on
    // the method is found under it only. Null: none.
    const char* m_szRenamedTo;
    // Called by the editor only: the registration adds the UiVisible flag.
    bool m_bEditor;
};

// Rows of every class, grouped by class, each class's rows in registration
// order.
const oSGoMethodRecord* oGetGoMethodTable();
std::uint32_t oGetGoMethodTableCount();

// The rows of one class: the first one and their count through a_ruCount;
// null and 0 for a class that publishes no methods.
const oSGoMethodRecord* oFindGoMethodRows(const char* a_szClass, std::uint32_t& a_ruCount);

// The meta type a value type stands for. Needs the meta classes (creation
// hook) and, for GameObjectPtr, the game-object class.
oIMetaType* oGetGoMethodMetaType(oEGoMethodType a_eType);
