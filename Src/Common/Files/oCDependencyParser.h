#pragma once

#include "Kernel/Serialize/oISerializer.h"

#include <unordered_set>

// The pass that runs before every save: walks Serialize of every object
// reachable from the root and fills the saver's class table (each class chain
// once) and object table (every object reached by a reference other than the
// root, in order of discovery). Inline objects are walked depth first, objects
// reached by reference from a stack of pending objects.
class oCDependencyParser : public oISerializer
{
public:
    // Works on a_rSaver's class and object tables; a_pRoot is the root.
    oCDependencyParser(oISerializer& a_rSaver, oISerializable* a_pRoot);

    // Walks the graph from the root given to the constructor.
    bool Run();

    bool IsWriting() const override { return true; }
    bool Process(oISerializable*, const char*) override { return Run(); }
    void Comment(const char*) override {}
    bool SerializeBytes(void*, uint32_t, const char*) override { return true; }
    bool SerializeWideChars(char16_t*, uint32_t, const char*) override { return true; }
    bool SerializeChars(char*, uint32_t, const char*) override { return true; }
    bool SerializeWString(oCTString<char16_t>*, const char*) override { return true; }
    bool SerializeString(oCTString<char>*, const char*) override { return true; }
    bool SerializeUInt8(uint8_t*, const char*) override { return true; }
    bool SerializeBool(bool*, const char*) override { return true; }
    bool SerializeFloat(float*, const char*) override { return true; }
    bool SerializeUInt64(uint64_t*, const char*) override { return true; }
    bool SerializeInt64(int64_t*, const char*) override { return true; }
    bool SerializeUInt32(uint32_t*, const char*) override { return true; }
    bool SerializeInt32(int32_t*, const char*) override { return true; }
    // Adds the object's class chain and walks its Serialize at once.
    bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) override;
    // Adds the target's class chain; a target other than the root that is
    // not in the object table yet is appended to it and pushed for a walk.
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override;
    // Never asked: Serialize bodies ask only while reading.
    oSFormatVersion GetFormatVersion() const override { return {1, 0}; }

private:
    oISerializer& m_rSaver;
    oCTVector<oISerializable*> m_vpPending;
    std::unordered_set<const oISerializable*> m_oKnown;
};
