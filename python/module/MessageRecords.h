// Decoding into records: what a decoded message keeps (its fields, the values' bytes and the
// code page of its dictionary) and the Record objects made from it in one pass, with the
// interpreter's own dict calls where they save a step per value.
#ifndef ROVODIVUR_PYTHON_MESSAGERECORDS_H
#define ROVODIVUR_PYTHON_MESSAGERECORDS_H

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Message.h"
#include "RecordTable.h"

namespace pymodule {

// A secret value that was not decrypted: it shows as <secret>; its wire text stays here.
struct Secret {
    std::string wire;
};

// What the records of a decoded message refer to: its fields (lookups by field ID, and by
// key or description in the message's code page) and the values' bytes.
struct MessageData {
    std::vector<model::MsgColumn> list;
    unsigned codePage;  // the user code page of the dictionary the message was read with
    model::RecordTable rows;
    std::unordered_map<unsigned, std::size_t> byId;
    std::unordered_map<std::string, std::size_t> byKey, byDescription;

    MessageData(std::vector<model::MsgColumn> columns, unsigned cp, model::RecordTable values);

    // The index of the field named by ID (int) or by key or description (str); -1 for none.
    long Find(pybind11::handle field) const;

    // The value of a field in a row; KeyError for a field or row the message does not have.
    model::MsgValue Value(Py_ssize_t row, pybind11::handle field) const;
};

// A decoded message as Python holds it.
struct Message {
    model::DecodedMessage decoded;  // its records are in `data`
    std::shared_ptr<MessageData> data;
    pybind11::list records;
};

// The records as Record objects (dicts of field ID -> shown value); the ID objects are
// shared by all records.
pybind11::list MakeRecords(const std::shared_ptr<MessageData>& data);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_MESSAGERECORDS_H
