#pragma once

#include "Platform/Script/oSScriptVar.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class oCScriptVm;
class oCScriptVmThread;

// The objects of a script machine. Every object is made by its machine
// (oCScriptVm::Alloc...), lives in the machine's object list and is freed
// only by a collection that finds it unreachable, or by the machine's reset
// and destruction. Objects are never shared between machines.

enum class oEScriptObjectKind : std::uint8_t
{
    String,
    Table,
    Function,
    User,
};

class oCScriptObject
{
public:
    oCScriptObject(const oCScriptObject&) = delete;
    oCScriptObject& operator=(const oCScriptObject&) = delete;

    oEScriptObjectKind GetKind() const { return m_eKind; }
    // Permanent objects (strings made for keys) are never collected.
    bool IsPermanent() const { return m_bPermanent; }

protected:
    explicit oCScriptObject(oEScriptObjectKind a_eKind) : m_eKind(a_eKind) {}
    ~oCScriptObject() = default;

private:
    friend class oCScriptVm;
    friend class oCScriptTable;
    friend class oCScriptVmThread;
    oCScriptObject* m_pNextObject = nullptr; // the machine's list of all objects
    std::size_t m_uBytes = 0;                // what the machine counts for it
    std::uint32_t m_uRootCount = 0;          // engine references (oCScriptVm::AddRoot)
    oEScriptObjectKind m_eKind;
    bool m_bMarked = false;
    bool m_bPermanent = false;
};

// Texts up to this many bytes, made by the engine or the compiler, are kept
// once per machine; see oCScriptString.
constexpr std::uint32_t oSCRIPT_SHORT_STRING = 40;

// An immutable string. The machine keeps one object per distinct short text
// that the engine or the compiler asks for (AllocString, literals and names
// in source), and one per permanent text: these "interned" strings are equal
// exactly when they are one object. Strings made by joins are not looked up
// when made (that would hash every join's result at once): they compare, and
// hash as keys, by their text.
class oCScriptString : public oCScriptObject
{
public:
    const char* GetText() const { return m_sText.c_str(); }
    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(m_sText.size()); }
    const std::string& GetStdString() const { return m_sText; }
    bool IsInterned() const { return m_bInterned; }
    // A hash of the text, computed once.
    std::uint64_t GetTextHash() const;

private:
    friend class oCScriptVm;
    explicit oCScriptString(std::string&& a_rsText)
        : oCScriptObject(oEScriptObjectKind::String), m_sText(std::move(a_rsText))
    {
    }
    std::string m_sText;
    bool m_bInterned = false; // in the machine's table of texts
    mutable bool m_bHashed = false;
    mutable std::uint64_t m_uHash = 0;
};

// Whether two values are one key, and equal for ==: the same type and
// payload, or two strings of one text (two interned strings are one object
// when their texts are equal, so only others are compared by text).
inline bool oScriptSameKey(const oSScriptVar& a_rA, const oSScriptVar& a_rB)
{
    if (a_rA.SameAs(a_rB))
        return true;
    if (a_rA.m_uType != oSCRIPT_STRING || a_rB.m_uType != oSCRIPT_STRING)
        return false;
    const oCScriptString* pA = static_cast<const oCScriptString*>(a_rA.m_pObject);
    const oCScriptString* pB = static_cast<const oCScriptString*>(a_rB.m_pObject);
    if (pA->IsInterned() && pB->IsInterned())
        return false;
    return pA->GetStdString() == pB->GetStdString();
}

// Where a walk of a table stands: start with a default cursor.
struct oSScriptTableCursor
{
    std::uint32_t m_uIndex = 0;
    std::uint64_t m_uLastSequence = 0; // the entry last answered, 0 before the first
};

// A table: keys of any type but null, values of any type but null (writing
// null removes the key). Entries are walked in the order their keys were
// first written; a key removed and written again moves to the end.
// A walk (Next) stays exact while the table changes under it: entries
// removed are not answered, entries added are answered in their turn, and
// the compaction that drops removed entries does not move the walk, because
// each entry carries its insertion sequence number and a cursor that finds
// its entry moved looks the sequence up again.
class oCScriptTable : public oCScriptObject
{
public:
    // The value under the key, null when missing.
    oSScriptVar Get(const oSScriptVar& a_rKey) const;
    oSScriptVar Get(const char* a_pKey) const;
    // Writes (or with a null value removes) the key. False, the table
    // unchanged, when the key is null, or when the key is new and the table
    // already holds the machine's entry limit.
    bool Set(const oSScriptVar& a_rKey, const oSScriptVar& a_rValue);
    // The next entry of a walk; false at the end.
    bool Next(oSScriptTableCursor& a_rCursor, oSScriptVar& a_rKey, oSScriptVar& a_rValue) const;
    std::uint32_t GetCount() const { return m_uLiveCount; }

    // Get and Set for a key that needs no normalising (a string), with a
    // hint of where its entry was last found: a key's entry, live or
    // removed, is the only one holding the key, so when the hinted entry
    // still holds it no lookup is needed. Any hint is safe; a wrong one
    // costs the lookup, which renews it.
    oSScriptVar GetHinted(const oSScriptVar& a_rKey, std::uint32_t& a_rHint) const
    {
        if (a_rHint < m_vEntries.Count() && m_vEntries[a_rHint].HoldsKey(a_rKey))
            return m_vEntries[a_rHint].Value();
        return GetAndHint(a_rKey, a_rHint);
    }
    bool SetHinted(const oSScriptVar& a_rKey, const oSScriptVar& a_rValue, std::uint32_t a_uHint)
    {
        if (a_uHint < m_vEntries.Count() && m_vEntries[a_uHint].HoldsKey(a_rKey) && !m_vEntries[a_uHint].IsRemoved() &&
            !a_rValue.IsNull() && a_rValue.m_uType != oSCRIPT_ITERATOR)
        {
            m_vEntries[a_uHint].SetValue(a_rValue);
            return true;
        }
        return Set(a_rKey, a_rValue);
    }

private:
    friend class oCScriptVm;
    oSScriptVar GetAndHint(const oSScriptVar& a_rKey, std::uint32_t& a_rHint) const;
    // An entry packed in 32 bytes (a table's memory is mostly its entries).
    struct oSEntry
    {
        std::uint64_t m_uKeyRaw;
        std::uint64_t m_uValueRaw;
        std::uint32_t m_uKeyType;   // null once the entry's key has moved on
        std::uint32_t m_uValueType; // null when removed
        std::uint64_t m_uSequence;

        oSEntry(const oSScriptVar& a_rKey, const oSScriptVar& a_rValue, std::uint64_t a_uSequence)
            : m_uKeyRaw(a_rKey.m_uRaw), m_uValueRaw(a_rValue.m_uRaw), m_uKeyType(a_rKey.m_uType),
              m_uValueType(a_rValue.m_uType), m_uSequence(a_uSequence)
        {
        }
        oSScriptVar Key() const { return ScriptVarOf(m_uKeyType, m_uKeyRaw); }
        oSScriptVar Value() const { return ScriptVarOf(m_uValueType, m_uValueRaw); }
        void SetValue(const oSScriptVar& a_rValue)
        {
            m_uValueType = a_rValue.m_uType;
            m_uValueRaw = a_rValue.m_uRaw;
        }
        void ClearKey()
        {
            m_uKeyType = oSCRIPT_NULL;
            m_uKeyRaw = 0;
        }
        bool IsRemoved() const { return m_uValueType == oSCRIPT_NULL; }
        bool HoldsKey(const oSScriptVar& a_rKey) const
        {
            return m_uKeyType == a_rKey.m_uType && m_uKeyRaw == a_rKey.m_uRaw;
        }
        static oSScriptVar ScriptVarOf(std::uint32_t a_uType, std::uint64_t a_uRaw)
        {
            oSScriptVar v;
            v.m_uTypeWord = a_uType;
            v.m_uRaw = a_uRaw;
            return v;
        }
    };
    explicit oCScriptTable(oCScriptVm& a_rVm) : oCScriptObject(oEScriptObjectKind::Table), m_pVm(&a_rVm) {}
    // The entry index slot of a key: the array part's slot for ints in it,
    // else the hash part's slot; null when the key has no slot.
    std::int32_t* FindSlot(const oSScriptVar& a_rKey);
    const std::int32_t* FindSlot(const oSScriptVar& a_rKey) const;
    const std::int32_t* FindText(std::string_view a_sText) const;
    void Rebuild();
    void Account();

    oCScriptVm* m_pVm;
    // Entries in insertion order (removed ones stay until the next rebuild).
    // The kernel's vectors grow by reallocating, which moves large blocks
    // without copying them: big tables grow without touching fresh memory
    // for every doubling.
    oCTVector<oSEntry> m_vEntries;
    // The array part: the entry of each int key 0 .. size-1 (-1: none). It
    // grows when the next int key is written, so arrays filled from 0 up
    // find their entries without hashing and in memory order.
    oCTVector<std::int32_t> m_vArray;
    // The hash part, for every other key: open addressing, power-of-two
    // size, -1 empty, else an entry index. A removed entry keeps its slot
    // (with its key) until the next rebuild.
    oCTVector<std::int32_t> m_vIndex;
    std::uint32_t m_uIndexUsed = 0; // hash slots holding an entry index
    std::uint32_t m_uLiveCount = 0;
    std::uint64_t m_uNextSequence = 1;
};

// A native function: gets the calling thread, answers 0, or -1 for a script
// exception (the thread ends; oCScriptVmThread::SetError says why).
using oScriptNativeFn = int (*)(oCScriptVmThread* a_pThread);

// One entry of a list of native functions to register.
struct oSScriptNativeEntry
{
    const char* m_pName;
    oScriptNativeFn m_pFunction;
    void* m_pUserData;
};

// A function: either compiled script code or a native callback.
class oCScriptFunction : public oCScriptObject
{
public:
    bool IsNative() const { return m_pNative != nullptr; }
    const char* GetName() const { return m_sName.c_str(); }
    void* GetUserData() const { return m_pUserData; }
    std::uint32_t GetParamCount() const { return m_uParams; }

private:
    friend class oCScriptVm;
    friend class oCScriptVmThread;
    friend class oCScriptCompiler;
    oCScriptFunction() : oCScriptObject(oEScriptObjectKind::Function) {}

    std::string m_sName;
    // Native.
    oScriptNativeFn m_pNative = nullptr;
    void* m_pUserData = nullptr;
    // Script: instructions, the source line of each, constants (strings and
    // the functions written inside this one), the source file.
    std::vector<std::uint32_t> m_vCode;
    std::vector<std::int32_t> m_vLines;
    std::vector<oSScriptVar> m_vConstants;
    // Per constant, where the table last read or written under it found its
    // entry (oCScriptTable::GetHinted).
    std::vector<std::uint32_t> m_vHints;
    oCScriptString* m_pFile = nullptr;
    std::uint32_t m_uParams = 0;
    std::uint32_t m_uLocals = 0;   // parameters included
    std::uint32_t m_uMaxStack = 0; // locals plus the deepest temporary use
};

// Bytes of the value a user object may carry inside itself.
constexpr std::uint32_t oSCRIPT_USER_VALUE_BYTES = 16;

// An engine object as a script sees it: a pointer and its user type. The
// machine never reads or frees the pointer.
//
// Two other forms serve types whose values live in the machine: a user
// value (AllocUserValue) carries up to oSCRIPT_USER_VALUE_BYTES bytes of its
// own, and its pointer points at them, so the value goes with the object;
// a user object may also hold a table of the machine (AllocUserTable), which
// lives as long as the object is reached (the collector marks it through
// the object).
class oCScriptUserObject : public oCScriptObject
{
public:
    void* GetPointer() const { return m_pPointer; }
    std::uint32_t GetType() const { return m_uType; }
    // The object's own bytes (a user value's value; zeros otherwise).
    void* GetValueBytes() { return m_aValue; }
    const void* GetValueBytes() const { return m_aValue; }
    // The table the object holds, or null.
    oCScriptTable* GetTable() const { return m_pTable; }

private:
    friend class oCScriptVm;
    oCScriptUserObject(void* a_pPointer, std::uint32_t a_uType)
        : oCScriptObject(oEScriptObjectKind::User), m_pPointer(a_pPointer), m_uType(a_uType)
    {
    }
    void* m_pPointer;
    std::uint32_t m_uType;
    oCScriptTable* m_pTable = nullptr;
    alignas(8) unsigned char m_aValue[oSCRIPT_USER_VALUE_BYTES] = {};
};
