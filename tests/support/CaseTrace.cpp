#include "CaseTrace.h"

#include <cstdio>
#include <string>
#include <vector>

namespace rovodivur_test {

namespace {

std::vector<std::string>& Traces() {
    static std::vector<std::string> traces;
    return traces;
}

// Prints the traces in scope under each failure, after GoogleTest's own report of it.
class CaseTracePrinter : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        const std::vector<std::string>& traces = Traces();
        for (auto it = traces.rbegin(); it != traces.rend(); ++it)
            std::printf("  case: %s\n", it->c_str());
        std::fflush(stdout);
    }
};

void InstallPrinterOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // GoogleTest owns and deletes the listeners in its list.
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseTracePrinter);
}

}  // namespace

CaseTrace::CaseTrace(const ::testing::Message& message) {
    InstallPrinterOnce();
    Traces().push_back(message.GetString());
}

CaseTrace::~CaseTrace() { Traces().pop_back(); }

}  // namespace rovodivur_test
