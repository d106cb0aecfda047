/*
 * Runs a program with its standard streams on three files, waits without a time limit and returns
 * its exit code. The arguments are first joined into one quoted command line; -1 is returned if a
 * file can't be opened or the process can't be started or waited for.
 */
#include "RunProgram.h"

#include <windows.h>

namespace {

// One argument as the C runtime of the started program splits its command line: quoted,
// with backslashes doubled where they precede a quote.
void AppendArgument(std::string& line, const std::string& arg) {
    if (!line.empty()) line += ' ';
    line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows their role: before a quote, n
        // of them become 2n+1, the last escaping the quote. So a\"b becomes a\\\"b, while c\d
        // stays as it is.
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    // The closing quote comes next, so trailing backslashes are doubled to keep it from being
    // escaped.
    line.append(2 * backslashes, '\\');
    line += '"';
}

HANDLE OpenInherited(const std::string& path, bool write) {
    // The handles must be inheritable, and CreateProcessA must be told to inherit, for the child
    // to use them.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                       &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, const std::string& dir,
               const std::string& inPath, const std::string& outPath, const std::string& errPath) {
    std::string line;
    for (const std::string& a : argv) AppendArgument(line, a);
    HANDLE in = OpenInherited(inPath, false);
    HANDLE out = OpenInherited(outPath, true);
    HANDLE err = OpenInherited(errPath, true);
    int status = -1;
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOA start = {};
        start.cb = sizeof(start);
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = in;
        start.hStdOutput = out;
        start.hStdError = err;
        PROCESS_INFORMATION process = {};
        if (CreateProcessA(argv[0].c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                           dir.c_str(), &start, &process)) {
            DWORD code = 0;
            if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                GetExitCodeProcess(process.hProcess, &code))
                status = static_cast<int>(code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return status;
}
