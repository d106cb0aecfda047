#include "DictXml.h"

#include <cstdio>
#include <set>

#include "ModelError.h"

namespace model {

namespace {

// The import reads the version with atof and truncates (v - major) * 100, so "1.2" would come
// back as minor 19; a trailing 5 in the third decimal keeps the product above the whole
// number for every minor from 0 to 99.
std::string VersionElementText(unsigned version) {
    unsigned minor = version & 0xFF;
    if (minor > 99)
        throw Error("version 0x" + std::to_string(version) +
                    ": a minor part above 99 cannot be written in an XML file");
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%02u5", version >> 8, minor);
    return text;
}

// Field names exist only in XML files (structures list their fields by name); these are
// made from the ID, and local IX fields also carry their structure.
std::string FieldName(const Field& f) {
    std::string name = "F" + std::to_string(f.id);
    if (f.structId != 0) name += "_S" + std::to_string(f.structId);
    return name;
}

// The reader takes attribute values verbatim up to their own quote character.
std::string Quoted(const std::string& value, const std::string& what) {
    if (value.find('"') == std::string::npos) return "\"" + value + "\"";
    if (value.find('\'') == std::string::npos) return "'" + value + "'";
    throw Error(what + ": holds both quote characters, which an XML file cannot hold");
}

}  // namespace

std::string WriteDictXml(const DictModel& m) {
    std::set<unsigned> types, aligns;
    for (const auto& f : m.fields) {
        if (f.type) types.insert(f.type);
        if (f.align) aligns.insert(f.align);
        if (m.ix && f.structId > 255)
            throw Error("field " + std::to_string(f.id) + " of structure " +
                        std::to_string(f.structId) +
                        ": an XML file holds local fields of structures below 256 only");
    }
    std::string x = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<root>\n";
    x += "  <version>" + VersionElementText(m.version) + "</version>\n";
    x += "  <buildno>" + std::to_string(m.build) + "</buildno>\n";
    x += "  <types>\n";
    for (unsigned t : types)
        x += "    <type name=\"t" + std::to_string(t) + "\" id=\"" + std::to_string(t) + "\"/>\n";
    x += "  </types>\n  <aligns>\n";
    for (unsigned a : aligns)
        x += "    <align name=\"a" + std::to_string(a) + "\" id=\"" + std::to_string(a) + "\"/>\n";
    x += "  </aligns>\n  <fields>\n";
    for (const auto& f : m.fields) {
        std::string id = std::to_string(f.id);
        x += "    <field id=\"" + id + "\" name=\"" + FieldName(f) +
             "\" desc=" + Quoted(f.description, "the description of field " + id);
        if (f.type) x += " type=\"t" + std::to_string(f.type) + "\"";
        if (f.align) x += " align=\"a" + std::to_string(f.align) + "\"";
        x += " width=\"" + std::to_string(f.width) + "\" hidden=\"" + std::to_string(f.hidden) +
             "\" cache=\"" + std::to_string(f.cache) + "\"";
        if (f.structId) x += " structid=\"" + std::to_string(f.structId) + "\"";
        x += "/>\n";
    }
    x += "  </fields>\n  <sessions>\n";
    std::set<unsigned> seen;
    for (const auto& s : m.structs) {
        std::string id = std::to_string(s.id);
        if (s.id < 3 || s.refs.empty())
            throw Error("structure " + id +
                        ": an XML file holds structures from ID 3 with at least one field");
        if (!seen.insert(s.id).second)
            throw Error("structure " + id + ": registered twice, an XML file holds it once");
        // Each structure is the request of a session of its own, so that the import
        // registers them in the dictionary's order.
        x += "    <session>\n      <request id=\"" + id + "\">";
        for (const auto& r : s.refs) {
            if (r.fieldId == 0)
                throw Error("structure " + id + ": an XML file cannot list field ID 0");
            if (r.structId != 0 || r.aliasId != 0)
                throw Error("structure " + id + ", field " + std::to_string(r.fieldId) +
                            ": an XML file lists global fields without alias only");
            const Field* f = FindField(m, r.fieldId);
            if (!f)
                throw Error("structure " + id + ": field " + std::to_string(r.fieldId) +
                            " has no record, so an XML file cannot name it");
            x += "<" + FieldName(*f) + "/>";
        }
        x += "</request>\n    </session>\n";
    }
    x += "  </sessions>\n</root>\n";
    return x;
}

}  // namespace model
