#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Resources/oCResourceRef.h"

class oIMetaClass;

// One used resource: its reference and the meta class of its type (null
// when unknown).
struct oSUsedResource
{
    oCResourceRef m_oRef;
    oIMetaClass* m_pType = nullptr;

    // Same empty flag, category and path character for character, and the
    // same type; the meta class inside the reference is not compared.
    bool operator==(const oSUsedResource& a_rOther) const;
};

// Which resources a run or a level uses, written to and read from a text
// file with one "category|path|type" line per record ("NONE" for an unknown
// type). A tool's list: nothing in the game reads or writes one.
struct oSUsedResourceList
{
    oCTVector<oSUsedResource> m_vRecords;

    // Appends a copy unless an equal record is present.
    void AddUnique(const oSUsedResource& a_rRecord);
    // AddUnique of each record of the other list, in its order.
    void AddAllUnique(const oSUsedResourceList& a_rOther);

    // Writes every record whose reference is not empty. The lines go to a
    // temporary file beside a_Path that then replaces the old list in one
    // step, so a failed write leaves the old list whole; a read-only old list
    // is made writable first. False, the old list kept, when the file cannot
    // be written or a record would not read back as it is: a '|', a line
    // break or a zero byte in a text, a line longer than 1023 characters, or
    // a record that Read skips as outside the resource root.
    bool Write(oSStringRef a_Path) const;
    // Empties the list and reads a_Path. Each line holds at most 1023
    // characters; a longer line, a read error or a missing file gives false
    // (the list is then left empty). A line with fewer than two '|' ends the
    // list (true). Field 3 names the type: "NONE", or a registered meta class
    // by its exact name (null when there is none). A record whose category is
    // not one folder name or whose path leaves the category's folder under
    // the resource root is skipped with a warning.
    bool Read(oSStringRef a_Path);
};
