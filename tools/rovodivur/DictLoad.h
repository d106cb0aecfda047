// Loading a dictionary file of either generation: an XML dictionary file, a legacy image
// (CKzDict2) or an IX image (CIXDict). Without a given format the file's content decides: XML
// starts with '<'; an image is the kind whose import consumes exactly the whole file.
#ifndef ROVODIVUR_TOOL_DICTLOAD_H
#define ROVODIVUR_TOOL_DICTLOAD_H

#include <memory>
#include <string>

#include "ROVodiVur.h"

namespace tool {

// The tool's dictionaries: the library classes with a count of their own field records, which
// the public lookups do not offer.
class ToolKzDict : public CKzDict2 {
public:
    unsigned short OwnFieldNum() const { return m_wFieldInfoNum; }
    const tagFIELDINFO& OwnField(unsigned short i) const { return m_pFieldInfos[i]; }
};

class ToolIXDict : public CIXDict {
public:
    long BuildinFieldNum() const { return m_aBuildinFields.GetCount(); }
};

enum class DictFormat { Auto, Xml, LegacyImage, IxImage, IxImageNoFormatWord };

// "xml", "legacy-image", "ix-image", "ix-image:0", "ix-image:1" (the IX image has no format
// word), or empty for Auto; UsageError for anything else.
DictFormat ParseDictFormat(const std::string& text);

struct LoadedDict {
    std::unique_ptr<ToolKzDict> legacy;  // exactly one of the two is set
    std::unique_ptr<ToolIXDict> ix;
    std::string kind;  // "XML file", "legacy image" or "IX image"
    std::string path;
};

// ToolError naming the file when it cannot be read or is not a dictionary of that format.
// `ixXml` reads an XML file as an IX dictionary.
LoadedDict LoadDict(const std::string& path, DictFormat format, bool ixXml);

// Loads and enables a mapper file for the dictionary; ToolError when the file is refused.
void LoadMapperFile(LoadedDict& dict, const std::string& path);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_DICTLOAD_H
