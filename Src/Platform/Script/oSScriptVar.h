#pragma once

#include <cstdint>
#include <cstring>

class oCScriptObject;
class oCScriptString;
class oCScriptTable;
class oCScriptFunction;
class oCScriptUserObject;

// Type identifiers of script values. The built-in types come first; every
// user type a machine creates takes the next identifier, in creation order.
enum : std::uint32_t
{
    oSCRIPT_NULL = 0,
    oSCRIPT_INT = 1,
    oSCRIPT_FLOAT = 2,
    oSCRIPT_STRING = 3,
    oSCRIPT_TABLE = 4,
    oSCRIPT_FUNCTION = 5,
    oSCRIPT_FIRST_USER_TYPE = 6,
    // Internal: the walk state of a foreach loop, kept in a hidden local and
    // never seen by a script or a native.
    oSCRIPT_ITERATOR = 0xFFFFFFFFu,
};

// A script value: a type and a payload. Strings, tables, functions and user
// objects are held by pointer and belong to the machine that made them; a
// value keeps nothing alive by itself (see oCScriptVm's roots).
// The payload is always written whole, so two values are the same key
// exactly when their type and their 64 payload bits are equal.
//
// The type is kept in a whole 64-bit word and a value is always copied as
// two 64-bit words: the interpreter writes a value and reads it back at
// once, and a read that spans two smaller writes cannot be forwarded from
// them by the processor (it waits for the stores to land).
struct oSScriptVar
{
    union
    {
        std::uint32_t m_uType;
        std::uint64_t m_uTypeWord;
    };
    union
    {
        std::int32_t m_iInt;
        float m_fFloat;
        oCScriptObject* m_pObject;
        std::uint64_t m_uRaw;
    };

    oSScriptVar() : m_uTypeWord(oSCRIPT_NULL), m_uRaw(0) {}
    oSScriptVar(const oSScriptVar& a_rOther) : m_uTypeWord(a_rOther.m_uTypeWord), m_uRaw(a_rOther.m_uRaw) {}
    oSScriptVar& operator=(const oSScriptVar& a_rOther)
    {
        m_uTypeWord = a_rOther.m_uTypeWord;
        m_uRaw = a_rOther.m_uRaw;
        return *this;
    }

    static oSScriptVar Null() { return oSScriptVar(); }
    static oSScriptVar Int(std::int32_t a_iValue)
    {
        oSScriptVar v;
        v.m_uTypeWord = oSCRIPT_INT;
        v.m_uRaw = static_cast<std::uint32_t>(a_iValue);
        return v;
    }
    static oSScriptVar Float(float a_fValue)
    {
        oSScriptVar v;
        v.m_uTypeWord = oSCRIPT_FLOAT;
        std::uint32_t uBits;
        std::memcpy(&uBits, &a_fValue, sizeof(uBits));
        v.m_uRaw = uBits;
        return v;
    }
    // a_uType must be the type of a_pObject (string, table, function, or the
    // user type of a user object).
    static oSScriptVar Object(std::uint32_t a_uType, oCScriptObject* a_pObject)
    {
        oSScriptVar v;
        v.m_uTypeWord = a_pObject ? a_uType : oSCRIPT_NULL;
        v.m_pObject = a_pObject;
        return v;
    }
    static oSScriptVar String(oCScriptString* a_pString);
    static oSScriptVar Table(oCScriptTable* a_pTable);
    static oSScriptVar Function(oCScriptFunction* a_pFunction);
    static oSScriptVar User(oCScriptUserObject* a_pObject);

    bool IsNull() const { return m_uType == oSCRIPT_NULL; }
    bool IsInt() const { return m_uType == oSCRIPT_INT; }
    bool IsFloat() const { return m_uType == oSCRIPT_FLOAT; }
    bool IsNumber() const { return m_uType == oSCRIPT_INT || m_uType == oSCRIPT_FLOAT; }
    bool IsString() const { return m_uType == oSCRIPT_STRING; }
    bool IsTable() const { return m_uType == oSCRIPT_TABLE; }
    bool IsFunction() const { return m_uType == oSCRIPT_FUNCTION; }
    bool IsUser() const { return m_uType >= oSCRIPT_FIRST_USER_TYPE && m_uType != oSCRIPT_ITERATOR; }
    // Whether the payload is an object of the machine.
    bool IsObject() const { return m_uType >= oSCRIPT_STRING && m_uType != oSCRIPT_ITERATOR; }

    // The payload when the type matches, else null.
    oCScriptString* GetString() const;
    oCScriptTable* GetTable() const;
    oCScriptFunction* GetFunction() const;
    oCScriptUserObject* GetUser() const;
    // Ints as they are, floats truncated toward zero (saturated, NaN gives 0).
    std::int32_t ToInt(std::int32_t a_iDefault = 0) const;
    // Floats as they are, ints converted.
    float ToFloat(float a_fDefault = 0.0f) const;
    // The text of a string value, else null.
    const char* ToText() const;

    // Same type and same payload bits.
    bool SameAs(const oSScriptVar& a_rOther) const
    {
        return m_uType == a_rOther.m_uType && m_uRaw == a_rOther.m_uRaw;
    }
};
