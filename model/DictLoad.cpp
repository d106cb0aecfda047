/*
 * Turns a path or a block of bytes into a LoadedDict that holds one library dictionary, or throws.
 * LoadDict reads the input and sends XML to LoadXml, which has the library import the same file by
 * path; other input goes on to LoadDictImage. There the library's import runs on the bytes, and
 * FillsFile compares the count it consumed with the input size, because an accepted import may
 * still have stopped early. With no format given, both image kinds are tried and the one that fits
 * is kept.
 */
#include "DictLoad.h"

#include "Files.h"
#include "ModelError.h"
#include "XmlCheck.h"

namespace model {

bool LooksLikeXml(const std::string& bytes) {
    // Input shorter than three bytes, even empty, just compares unequal here, so no length check
    // is needed.
    std::size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

namespace {

// The import's result: 0 refused, else the bytes it consumed.
struct ImageFit {
    bool accepted = false;
    // Looked at only after acceptance: FillsFile and Refusal both return before reading it when
    // the import refused.
    unsigned long used = 0;
};

ImageFit TryLegacyImage(ToolKzDict& dict, std::string& bytes) {
    unsigned long used = 0;
    ImageFit fit;
    fit.accepted = dict.ImportCommonAndGetUsed(bytes.data(), bytes.size(), used) == 1;
    fit.used = used;
    return fit;
}

ImageFit TryIxImage(ToolIXDict& dict, std::string& bytes, bool noFormatWord) {
    unsigned long used = 0;
    ImageFit fit;
    fit.accepted =
        dict.ImportFromBuf(bytes.data(), bytes.size(), noFormatWord ? 1 : 0, 0, used) == 1;
    fit.used = used;
    return fit;
}

// An IX image below version 3 carries a reserved block that its reader skips.
bool FillsFile(const ImageFit& fit, std::size_t size, const ToolIXDict* ix) {
    if (!fit.accepted) return false;
    if (fit.used == size) return true;
    // The version comes from the dictionary the import has just filled, so the import must have
    // run on this same object. For example, a version 2 image with 100 bytes consumed fits a file
    // of 132 bytes, while at version 3 that file is refused.
    unsigned v = ix ? ix->GetIXDictVer() : 0;
    return ix && v < 3 && fit.used + 32 == size;
}

std::string Refusal(const std::string& path, const char* kind, const ImageFit& fit,
                    std::size_t size) {
    if (!fit.accepted) return path + ": not " + kind + " (the import refused it)";
    return path + ": not " + kind + " (the image ends at byte " + std::to_string(fit.used) +
           ", the file has " + std::to_string(size) + ")";
}

// The library's import decides; the front ends' checks (XmlCheck.h) only explain a refusal
// and refuse a file that is no dictionary file, which the import reads as an empty one.
void LoadXml(LoadedDict& d, bool ix, const std::string& bytes) {
    int ok;
    if (ix) {
        d.ix = std::make_unique<ToolIXDict>();
        ok = d.ix->ImportFromXML(d.path.c_str());
    } else {
        d.legacy = std::make_unique<ToolKzDict>();
        ok = d.legacy->ImportFromXML(d.path.c_str());
    }
    const std::string generation = ix ? "IX" : "legacy";
    if (ok != 1) {
        // An empty place means the check found nothing to point at; the error then lists the
        // possible causes instead.
        const std::string place = XmlRefusalPlace(bytes);
        if (!place.empty()) throw Error(d.path + ": " + place);
        throw Error(d.path + ": not an XML dictionary file the " + generation +
                    " import accepts (malformed XML, a comment, a structure ID below 3 "
                    "or twice, a structure without fields, an unknown field name, or a "
                    "table over its limit)");
    }
    const std::string foreign = NotADictionaryFile(bytes);
    if (!foreign.empty()) throw Error(d.path + ": not a dictionary file: " + foreign);
    d.kind = "XML file";
}

}  // namespace

DictFormat ParseDictFormat(const std::string& text, const std::string& what) {
    if (text.empty()) return DictFormat::Auto;
    if (text == "xml") return DictFormat::Xml;
    if (text == "legacy-image") return DictFormat::LegacyImage;
    if (text == "ix-image" || text == "ix-image:0") return DictFormat::IxImage;
    // The digit after the colon is the flag handed to ImportFromBuf: 1 for an image without a
    // format word, 0 for one with it.
    if (text == "ix-image:1") return DictFormat::IxImageNoFormatWord;
    throw UsageError(what + ": " + text +
                     " is not one of xml, legacy-image, ix-image, ix-image:0, ix-image:1");
}

LoadedDict LoadDict(const std::string& path, DictFormat format, bool ixXml) {
    std::string bytes = ReadInput(path);
    // This branch must come before the image path, since LoadDictImage refuses XML. A format of
    // Xml skips the content test, so the import gets to judge a file that does not start with '<'.
    if (format == DictFormat::Xml || (format == DictFormat::Auto && LooksLikeXml(bytes))) {
        LoadedDict d;
        d.path = path;
        LoadXml(d, ixXml, bytes);
        return d;
    }
    return LoadDictImage(std::move(bytes), format, ixXml, path);
}

LoadedDict LoadDictImage(std::string bytes, DictFormat format, bool preferIx,
                         const std::string& what) {
    if (format == DictFormat::Xml || (format == DictFormat::Auto && LooksLikeXml(bytes)))
        throw Error(what + ": an XML dictionary is loaded from its file");
    LoadedDict d;
    d.path = what;
    const std::size_t size = bytes.size();
    if (format == DictFormat::LegacyImage) {
        d.legacy = std::make_unique<ToolKzDict>();
        ImageFit fit = TryLegacyImage(*d.legacy, bytes);
        // The null argument rules out the reserved-block allowance, so a legacy image has to end
        // exactly at the last byte.
        if (!FillsFile(fit, size, nullptr))
            throw Error(Refusal(what, "a legacy dictionary image", fit, size));
        d.kind = "legacy image";
        return d;
    }
    if (format == DictFormat::IxImage || format == DictFormat::IxImageNoFormatWord) {
        d.ix = std::make_unique<ToolIXDict>();
        ImageFit fit = TryIxImage(*d.ix, bytes, format == DictFormat::IxImageNoFormatWord);
        if (!FillsFile(fit, size, d.ix.get()))
            throw Error(Refusal(what, "an IX dictionary image", fit, size));
        d.kind = "IX image";
        return d;
    }
    // Images carry no signature: the kind whose import reads exactly the input wins; when
    // both do, preferIx decides.
    auto legacy = std::make_unique<ToolKzDict>();
    auto ix = std::make_unique<ToolIXDict>();
    // Both kinds are imported into dictionaries of their own, so whatever a failed or partial
    // import leaves behind goes away with the object that is not kept.
    bool legacyFits = FillsFile(TryLegacyImage(*legacy, bytes), size, nullptr);
    // Auto tries the IX image with a format word; one without it has to be named as ix-image:1.
    bool ixFits = FillsFile(TryIxImage(*ix, bytes, false), size, ix.get());
    // If only one kind fits, it wins. If both fit, preferIx true gives IX and false falls through
    // to legacy.
    if (ixFits && (!legacyFits || preferIx)) {
        d.ix = std::move(ix);
        d.kind = "IX image";
    } else if (legacyFits) {
        d.legacy = std::move(legacy);
        d.kind = "legacy image";
    } else {
        throw Error(what +
                    ": not a dictionary (neither an XML file nor a legacy or IX "
                    "image that fills the file; name its format to read it as one kind)");
    }
    return d;
}

unsigned UserCodePage(const LoadedDict& d) {
    // Relies on one of the two pointers being set; a default LoadedDict would dereference null
    // here.
    return d.ix ? d.ix->GetUserCodePage() : d.legacy->GetUserCodePage();
}

void LoadMapperFile(LoadedDict& dict, const std::string& path) {
    ReadInput(path);  // a missing or unreadable file is reported as such
    int ok = dict.ix ? dict.ix->LoadMapper(path.c_str(), 1)
                     : dict.legacy->LoadFieldsMapper(path.c_str(), 1);
    if (ok != 1)
        throw Error(path + ": not a mapper file the " + std::string(dict.ix ? "IX" : "legacy") +
                    " dictionary accepts");
}

}  // namespace model
