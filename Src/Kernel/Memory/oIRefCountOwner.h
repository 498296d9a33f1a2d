#pragma once

class oCRefCountObject;

// Owner side of reference counting. An object that carries an oCRefCountObject
// does not delete itself when its last reference goes; it tells its owner
// through OnNoReference and the owner decides what happens next (a resource
// library, for example, moves the resource into its own release handling).
//
// Owners are never destroyed through this interface, so its destructor is
// protected and not virtual: the interface adds exactly one virtual operation.
class oIRefCountOwner
{
public:
    // Called each time an object owned by this owner drops from one reference
    // to none. a_pCounted is the counted part of that object. The caller
    // relies on no result; the owner may unlink, keep or destroy the object.
    virtual void OnNoReference(oCRefCountObject* a_pCounted) = 0;

protected:
    oIRefCountOwner() = default;
    oIRefCountOwner(const oIRefCountOwner&) = default;
    oIRefCountOwner& operator=(const oIRefCountOwner&) = default;
    ~oIRefCountOwner() = default;
};
