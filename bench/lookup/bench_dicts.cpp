/*
 * Builds one layout of fields and structures in three forms: registered in a legacy dictionary,
 * registered in an IX dictionary, or printed as XML text. StructFields decides which fields a
 * structure holds, and all three builders call it, so structure membership agrees between them.
 * Both fill functions register the fields before the structures that refer to them. The XML varies
 * type, alignment and width from field to field, where Fields gives every field the same ones.
 */
#include "bench_dicts.h"

#include <cstdio>
#include <cstring>

#include "FieldRecord.h"

namespace bench_dicts {

std::vector<tagFIELDINFO> Fields(int nFields) {
    std::vector<tagFIELDINFO> v;
    // The index starts at 0 and the ID at 1, so i % 10 == 0 marks IDs 1, 11, 21 and so on, the
    // first of each run of ten.
    for (int i = 0; i < nFields; ++i)
        v.push_back(FieldRecord::Numbered(static_cast<unsigned short>(i + 1))
                        .Type(1)
                        .Align(1)
                        .Width(12)
                        .Cache(i % 10 == 0));
    return v;
}

std::vector<unsigned short> StructFields(int s, int nFields) {
    // Ten consecutive IDs from a run of ten chosen by s: the first is the one cache field.
    const int first = 1 + (s * 7919) % (nFields / kStructFields) * kStructFields;
    std::vector<unsigned short> ids;
    for (int k = 0; k < kStructFields; ++k) ids.push_back(static_cast<unsigned short>(first + k));
    return ids;
}

void FillLegacy(CKzDict2& dict, int nFields, int nStructs) {
    std::vector<tagFIELDINFO> fields = Fields(nFields);
    dict.RegisterFieldInfo(fields.data(), static_cast<unsigned short>(nFields));
    std::vector<unsigned short> structs;
    for (int s = 0; s < nStructs; ++s)
        structs.push_back(static_cast<unsigned short>(kFirstStruct + s));
    // The structure IDs are registered in one call, and the loop after it attaches ten fields to
    // each.
    dict.RegisterStruct(structs.data(), static_cast<unsigned short>(nStructs));
    for (int s = 0; s < nStructs; ++s) {
        std::vector<unsigned short> ids = StructFields(s, nFields);
        dict.RegisterStructField(structs[s], ids.data(), kStructFields);
    }
}

void FillIX(CIXDict& dict, int nFields, int nStructs) {
    std::vector<tagFIELDINFO> fields = Fields(nFields);
    dict.RegisterFieldInfos(fields.data(), nFields, 0);
    for (int s = 0; s < nStructs; ++s) {
        std::vector<tagFIELDREF> refs;
        for (unsigned short id : StructFields(s, nFields)) refs.push_back({0, id, 0});
        // Takes the ID and its field references together, so there is no separate pass for the IDs
        // as in FillLegacy.
        dict.RegisterStructAndFields(static_cast<unsigned short>(kFirstStruct + s), refs.data(),
                                     kStructFields, 0);
    }
}

std::string DictXml(int nFields, int nStructs) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<root>\n  <version>2.1</version>\n"
        "  <buildno>156</buildno>\n  <types>\n    <type name=\"text\" id=\"1\"/>\n"
        "    <type name=\"price\" id=\"3\"/>\n  </types>\n  <aligns>\n"
        "    <align name=\"left\" id=\"1\"/>\n    <align name=\"right\" id=\"2\"/>\n"
        "  </aligns>\n  <fields>\n";
    char line[256];
    // Here i is the ID itself, so the cache test is i % 10 == 1. Field 21, for example, is a
    // right-aligned price of width 5 with cache 1.
    for (int i = 1; i <= nFields; ++i) {
        // "\xD7\xD6\xB6\xCE": GBK for "field".
        std::snprintf(line, sizeof line,
                      "    <field id=\"%d\" name=\"F%d\" desc=\"\xD7\xD6\xB6\xCE%d\" "
                      "type=\"%s\" align=\"%s\" width=\"%d\" hidden=\"0\" cache=\"%d\"/>\n",
                      i, i, i, i % 3 ? "text" : "price", i % 3 ? "left" : "right", 4 + i % 20,
                      i % 10 == 1);
        xml += line;
    }
    xml += "  </fields>\n  <sessions>\n";
    // Each session takes two structures, s as request and s + 1 as response. With an odd nStructs
    // the last structure has no partner and is left out.
    for (int s = 0; s + 1 < nStructs; s += 2) {
        std::snprintf(line, sizeof line, "    <session name=\"s%d\">\n      <request id=\"%d\">", s,
                      kFirstStruct + s);
        xml += line;
        for (unsigned short id : StructFields(s, nFields)) xml += "<F" + std::to_string(id) + "/>";
        std::snprintf(line, sizeof line, "</request>\n      <response id=\"%d\">",
                      kFirstStruct + s + 1);
        xml += line;
        for (unsigned short id : StructFields(s + 1, nFields))
            xml += "<F" + std::to_string(id) + "/>";
        xml += "</response>\n    </session>\n";
    }
    return xml + "  </sessions>\n</root>\n";
}

}  // namespace bench_dicts
