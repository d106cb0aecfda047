// rovodivur version: the version texts of the library and of the tool.
#include <string>

#include "Commands.h"
#include "Json.h"
#include "ROVodiVur.h"
#include "Table.h"

namespace tool {

namespace {

// The product and build texts exist only inside the library's version box; the box is
// caught on its way to the screen and its "Product:...\r\nVersion:..." text taken apart.
std::string g_boxText;

// Returning IDOK answers the box in place of a user, so the command goes on without one being
// shown; a null text is stored as an empty string.
int CaptureBox(void*, const char* pszText, const char*, unsigned int) {
    g_boxText = pszText ? pszText : "";
    return IDOK;
}

// Cuts out what stands between "name:" and the next "\r\n": from "Product:X\r\nVersion:1" the name
// "Product" gives "X". For the last entry find returns npos, and the huge count this leaves makes
// substr take the rest of the text, here "1". A name that does not occur gives an empty string.
std::string BoxValue(const std::string& text, const std::string& name) {
    std::size_t at = text.find(name + ":");
    if (at == std::string::npos) return std::string();
    at += name.size() + 1;
    return text.substr(at, text.find("\r\n", at) - at);
}

struct VersionTexts {
    std::string interface, product, build;
};

VersionTexts ReadVersionTexts() {
    VersionTexts v;
    char ver[16] = {};
    ROVodiVurGetVer(ver, sizeof(ver));
    v.interface = ver;
    // The hook has to be in place before Version runs, and the previous one is put back right
    // after it, so that later boxes are not captured here.
    ROVodiVurMessageBoxHook previous = ROVodiVurSetMessageBoxHook(&CaptureBox);
    Version(nullptr);
    ROVodiVurSetMessageBoxHook(previous);
    v.product = BoxValue(g_boxText, "Product");
    v.build = BoxValue(g_boxText, "Version");
    return v;
}

}  // namespace

void AddVersionCommand(CLI::App& app, const GlobalOptions&, Run& run) {
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand("version", "Show the version texts of the library");
    cmd->add_flag("--json", *json, "write one JSON document instead of the table");
    cmd->callback([json, &run] {
        run = [json] {
            VersionTexts v = ReadVersionTexts();
            if (*json) {
                JsonWriter w;
                w.BeginObject()
                    .Member("interface", v.interface)
                    .Member("product", v.product)
                    .Member("build", v.build)
                    .Member("tool", ROVODIVUR_PACKAGE_VERSION)
                    .EndObject();
                std::fputs(w.Text().c_str(), stdout);
            } else {
                KeyValueList list;
                list.Add("interface version", v.interface);
                list.Add("product", v.product);
                list.Add("build version", v.build);
                list.Add("tool version", ROVODIVUR_PACKAGE_VERSION);
                std::fputs(list.Render().c_str(), stdout);
            }
            return 0;
        };
    });
}

}  // namespace tool
