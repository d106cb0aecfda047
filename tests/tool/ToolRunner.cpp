#include "ToolRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScratchPath(const std::string& name) {
    return std::string(ROVODIVUR_TEST_BINARY_DIR) + "/" + name;
}

ToolResult RunTool(const std::vector<std::string>& args, const std::string& input) {
    static int counter = 0;
    std::string base =
        ScratchPath("run" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    WriteFileBytes(inPath, input);

    std::vector<std::string> argv = {ROVODIVUR_TOOL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(ROVODIVUR_SOURCE_DIR) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    ToolResult r;
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    r.out = ReadFileBytes(outPath);
    r.err = ReadFileBytes(errPath);
    std::remove(inPath.c_str());
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return r;
}

std::string Expected(const std::string& name, const std::string& actual) {
    std::string path = std::string(ROVODIVUR_TOOL_EXPECTED_DIR) + "/" + name;
    const char* update = std::getenv("ROVODIVUR_UPDATE_EXPECTED");
    if (update && std::string(update) == "1") WriteFileBytes(path, actual);
    return ReadFileBytes(path);
}
