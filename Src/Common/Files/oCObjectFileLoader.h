#pragma once

#include "Kernel/Serialize/oISerializer.h"

// What the binary and the text object-file loaders share: the load sequence
// (tables, then the root, then the post-load hooks; on any failure the
// objects no reference handed out are destroyed) and the format version read
// from the header. A loader supplies how its format reads the tables and one
// object.
class oCObjectFileLoader : public oISerializer
{
public:
    bool IsWriting() const override { return false; }
    // Reads the tables and then the root into a_pRoot, a constructed object
    // of the stored class; false (and the load undone) when no stream is
    // attached or any content is malformed.
    bool Process(oISerializable* a_pRoot, const char* a_pName) override;
    void Comment(const char*) override {}
    // Reads an object into the existing object (ReadObject).
    bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) override;
    oSFormatVersion GetFormatVersion() const override { return m_oVersion; }
    bool IsInPostLoadList(const oISerializable* a_pObject) const override { return IsListedForPostLoad(a_pObject); }

    // Reads one stored object into a_pObject: class check, then Serialize.
    virtual bool ReadObject(oISerializable* a_pObject, const char* a_pKey) = 0;

protected:
    // Loaders keep the stored class versions unless a class table supplies
    // them.
    oCObjectFileLoader() { m_bTrackVersions = true; }

    // Whether a stream to read from is attached.
    virtual bool HasStream() const = 0;
    // Reads the class and object tables (as far as the version has them),
    // creating the stored objects and reading them (ReadTableObjects).
    virtual bool ReadTables() = 0;
    // Reads every created object of the object table, in table order.
    bool ReadTableObjects();

    oSFormatVersion m_oVersion;
};
