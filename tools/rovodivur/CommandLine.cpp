#include "CommandLine.h"

#include <vector>

namespace tool {

namespace {

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The value of a text of digits, saturated at max + 1 (the limits here are far below the
// type's own).
unsigned long long DigitsValue(const std::string& digits, unsigned long max) {
    unsigned long long v = 0;
    for (char c : digits) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > max) return static_cast<unsigned long long>(max) + 1;
    }
    return v;
}

std::string NotANumber(const std::string& text) {
    return text + " is not a number";
}

std::string Names(const std::vector<const CLI::App*>& subs) {
    std::string list;
    for (const CLI::App* s : subs) list += (list.empty() ? "" : ", ") + s->get_name();
    return list;
}

std::vector<const CLI::App*> Subcommands(const CLI::App& app) {
    std::vector<const CLI::App*> subs;
    for (const CLI::App* s : app.get_subcommands([](const CLI::App*) { return true; }))
        subs.push_back(s);
    return subs;
}

}  // namespace

CLI::Validator NumberIn(unsigned long min, unsigned long max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            if (!IsDigits(text)) return NotANumber(text);
            const unsigned long long v = DigitsValue(text, max);
            return v < min || v > max ? text + " is not in the range " + range : std::string();
        },
        "NUMBER " + range);
}

CLI::Validator NumberOf(std::initializer_list<unsigned long> allowed) {
    std::string list;
    unsigned long max = 0;
    for (unsigned long a : allowed) {
        list += (list.empty() ? "" : ", ") + std::to_string(a);
        max = a > max ? a : max;
    }
    std::vector<unsigned long> values(allowed);
    return CLI::Validator(
        [values, list, max](std::string& text) -> std::string {
            if (!IsDigits(text)) return NotANumber(text);
            const unsigned long long v = DigitsValue(text, max);
            for (unsigned long a : values)
                if (a == v) return std::string();
            return text + " is not one of " + list;
        },
        "{" + list + "}");
}

std::string CommandWordProblem(const CLI::App& app, int argc, const char* const* argv) {
    const CLI::App* at = &app;
    std::string path;  // the command words so far
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        std::vector<const CLI::App*> subs = Subcommands(*at);
        if (subs.empty()) return std::string();  // a command's own arguments follow
        if (word == "--help" || word == "-h" || word == "--version") return std::string();
        if (!word.empty() && word[0] == '-') {
            // An option of this level that takes a value takes the next word too.
            const CLI::Option* opt = at->get_option_no_throw(word);
            if (opt && word.find('=') == std::string::npos && opt->get_items_expected_min() > 0)
                ++i;
            continue;
        }
        const CLI::App* next = nullptr;
        for (const CLI::App* s : subs)
            if (s->check_name(word)) next = s;
        if (!next)
            return (path.empty() ? "" : path + ": ") + "unknown command '" + word +
                   "'; the commands are: " + Names(subs);
        at = next;
        path += (path.empty() ? "" : " ") + word;
    }
    std::vector<const CLI::App*> subs = Subcommands(*at);
    if (subs.empty()) return std::string();
    return (path.empty() ? "" : path + ": ") +
           "a command is missing; the commands are: " + Names(subs);
}

}  // namespace tool
