/*
 * Tests LoadFEM and FreeFEM against small modules built for the purpose. The modules record their
 * loading and unloading in environment variables, so a case can see from outside whether a failed
 * load released its module. Other cases check how LoadFEM adds the module's directory to the
 * search path, and what happens when an allocation fails. Environment variables are process-wide,
 * so the fixture clears the load marks before a case and writes the path back after it.
 */
#include "FEM.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Module.h"
#include "util/Alloc.h"

namespace {

namespace platform = rovodivur::platform;

typedef int (*EntryFn)(void);

// Cuts at the last '/'; a path without one comes back whole.
std::string DirectoryOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// A variable as the loader and the modules see it; "" when unset.
std::string Variable(const char* name) {
    // The first call, without a buffer, gives the size to reserve; the second fills the string and
    // gives the length to keep.
    std::string value(platform::ReadEnvironmentVariable(name, nullptr, 0), '\0');
    value.resize(platform::ReadEnvironmentVariable(name, &value[0], value.size()));
    return value;
}

std::string State(const char* variable) {
    const std::string value = Variable(variable);
    return value.empty() ? "<never loaded>" : value;
}

// A search path written with ';' between its entries, in the platform's separator.
std::string Entries(std::string path) {
    for (char& c : path)
        if (c == ';') c = platform::kSearchPathSeparator;
    return path;
}

// Saves PATH and puts it back, so the cases do not leak into each other or the process.
class FemTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPath = Variable(platform::kSearchPathVariable);
        // A mark left by an earlier case would otherwise pass for a load in this one.
        for (const char* v : {FEM_STATE_FULL, FEM_STATE_NO_STATE_NOTIFY, FEM_STATE_NO_GET_DICTS})
            platform::WriteEnvironmentVariable(v, nullptr);
    }
    void TearDown() override { SetPath(m_savedPath); }
    static void SetPath(const std::string& entries) {
        platform::WriteEnvironmentVariable(platform::kSearchPathVariable, Entries(entries).c_str());
    }
    static void UnsetPath() { platform::WriteEnvironmentVariable(platform::kSearchPathVariable, nullptr); }
    static std::string Path() { return Variable(platform::kSearchPathVariable); }

    std::string m_savedPath;
};

// The module's functions return 1 to 11 in the order of this array, so an address stored in the
// wrong member shows up as a wrong number.
TEST_F(FemTest, AllElevenEntryPointsLandInTheirMembers) {
    tagFEMFUNCS* funcs = LoadFEM(FEM_MODULE_FULL);
    ASSERT_NE(nullptr, funcs);
    EXPECT_EQ("loaded", State(FEM_STATE_FULL));
    EXPECT_NE(nullptr, funcs->m_hModule);
    const FEMPROC procs[] = {
        funcs->m_pfnGetInformation,   funcs->m_pfnGetSummaryCols, funcs->m_pfnGetOptionSummary,
        funcs->m_pfnShowOptionDialog, funcs->m_pfnInitInst,       funcs->m_pfnExitInst,
        funcs->m_pfnGetDicts,         funcs->m_pfnBusinessProc,   funcs->m_pfnIsBranchAvailable,
        funcs->m_pfnGetStatusSummary, funcs->m_pfnStateNotify};
    for (int i = 0; i < 11; ++i) {
        ASSERT_NE(nullptr, procs[i]) << i;
        EXPECT_EQ(i + 1, reinterpret_cast<EntryFn>(procs[i])()) << i;
    }
    FreeFEM(funcs);
    EXPECT_EQ("unloaded", State(FEM_STATE_FULL));
}

// Without this entry point the load succeeds and its member is null; the neighbouring member must
// still hold function 10.
TEST_F(FemTest, StateNotifyIsOptional) {
    tagFEMFUNCS* funcs = LoadFEM(FEM_MODULE_NO_STATE_NOTIFY);
    ASSERT_NE(nullptr, funcs);
    EXPECT_EQ(nullptr, funcs->m_pfnStateNotify);
    ASSERT_NE(nullptr, funcs->m_pfnGetStatusSummary);
    EXPECT_EQ(10, reinterpret_cast<EntryFn>(funcs->m_pfnGetStatusSummary)());
    FreeFEM(funcs);
    EXPECT_EQ("unloaded", State(FEM_STATE_NO_STATE_NOTIFY));
}

TEST_F(FemTest, AMissingRequiredEntryPointUnloadsTheModule) {
    EXPECT_EQ(nullptr, LoadFEM(FEM_MODULE_NO_GET_DICTS));
    EXPECT_EQ("unloaded", State(FEM_STATE_NO_GET_DICTS));
}

// The directory stays on the path after FreeFEM, and a second module from the same directory does
// not add it again.
TEST_F(FemTest, TheModuleDirectoryGoesOnThePathOnce) {
    const std::string dir = DirectoryOf(FEM_MODULE_FULL);
    SetPath("/usr/bin;/bin");
    FreeFEM(LoadFEM(FEM_MODULE_FULL));
    EXPECT_EQ(Entries("/usr/bin;/bin;") + dir, Path());
    FreeFEM(LoadFEM(FEM_MODULE_NO_STATE_NOTIFY));  // the same directory
    EXPECT_EQ(Entries("/usr/bin;/bin;") + dir, Path());
}

// One row of the table below: the path before the load, the module name given, and the path
// expected afterwards.
struct PathCase {
    const char* before;  // null: PATH unset
    const char* module;
    const char* after;
};

// None of these modules is expected to load, so LoadFEM returns null in each row. The path is
// extended all the same, which shows that this happens before the load and is not undone by its
// failure.
TEST_F(FemTest, PathCases) {
    const PathCase cases[] = {
        // A bare file name leaves PATH alone.
        {"/usr/bin", "no_such_fem.so", "/usr/bin"},
        // Paths written with backslashes; expected texts separate entries with ';'.
        {"/usr/bin", "C:\\fem\\a.dll", "/usr/bin;C:\\fem"},
        {"/usr/bin;C:\\fem", "C:\\fem\\a.dll", "/usr/bin;C:\\fem"},
        {"C:\\fem;/usr/bin", "C:\\fem\\a.dll", "C:\\fem;/usr/bin"},
        // An occurrence inside a longer entry does not count.
        {"/usr/bin;C:\\fem\\old", "C:\\fem\\a.dll", "/usr/bin;C:\\fem\\old;C:\\fem"},
        {"/x/opt/fem", "/opt/fem/a.so", "/x/opt/fem;/opt/fem"},
        {"/opt/fem/x", "/opt/fem/a.so", "/opt/fem/x;/opt/fem"},
        {"/a;/opt/fem;/b", "/opt/fem/a.so", "/a;/opt/fem;/b"},
        // The separator is '/' only when no '\' follows the last '/'.
        {"/usr/bin", "dir/sub\\a.dll", "/usr/bin;dir/sub"},
        {"/usr/bin", "a\\b/c.so", "/usr/bin;a\\b"},
        // Never an empty entry, which would stand for the working directory.
        {nullptr, "/opt/fem/a.so", "/opt/fem"},
        {"", "/opt/fem/a.so", "/opt/fem"},
        {"/usr/bin", "/a.so", "/usr/bin;/"},
    };
    for (const PathCase& c : cases) {
        // An unset path and an empty one are different starting points, so null has its own
        // branch.
        if (c.before)
            SetPath(c.before);
        else
            UnsetPath();
        EXPECT_EQ(nullptr, LoadFEM(c.module)) << c.module;
        EXPECT_EQ(Entries(c.after), Path()) << c.module << " with PATH " << (c.before ? c.before : "unset");
    }
}

// A null name fails without touching the path, and FreeFEM accepts null, which lets the cases
// above pass it the result of LoadFEM directly.
TEST_F(FemTest, NullArguments) {
    SetPath("/usr/bin");
    EXPECT_EQ(nullptr, LoadFEM(nullptr));
    EXPECT_EQ("/usr/bin", Path());
    FreeFEM(nullptr);
}

TEST_F(FemTest, FailedRecordAllocationUnloadsTheModule) {
    SetPath(DirectoryOf(FEM_MODULE_FULL));  // nothing to append: the path is read, then the record
    // One allocation succeeds and the second fails. By then the module is loaded, so LoadFEM has
    // to unload it before it returns null.
    rovodivur::alloc_fault::FailAfter(1);
    tagFEMFUNCS* funcs = LoadFEM(FEM_MODULE_FULL);
    // Disarmed before the checks, so that LoadFEM alone runs with the fault in place.
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(nullptr, funcs);
    EXPECT_EQ("unloaded", State(FEM_STATE_FULL));
}

TEST_F(FemTest, FailedPathAllocationLoadsNothing) {
    SetPath("/usr/bin");
    // The very first allocation fails, before the path is changed or the module is loaded.
    rovodivur::alloc_fault::FailAfter(0);
    tagFEMFUNCS* funcs = LoadFEM(FEM_MODULE_FULL);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(nullptr, funcs);
    EXPECT_EQ("/usr/bin", Path());
    EXPECT_EQ("<never loaded>", State(FEM_STATE_FULL));
}

}  // namespace
