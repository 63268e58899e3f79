// SPDX-License-Identifier: MIT
#include "board/board.h"
#include "board/vendor_library.h"

#include "tests/board/recorded_calls.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <dlfcn.h>
#endif

namespace arb {
namespace {

// What the copy of the recording library that is loaded already has recorded.
const RecordedCalls* CallsRecordedByTheLoadedCopy() {
#ifdef _WIN32
    // The module of that name in this process, without loading anything.
    const HMODULE loaded = GetModuleHandleA(RECORDING_BOARD_NAME);
    if (loaded == nullptr)
        return nullptr;
    const auto recordingCalls = reinterpret_cast<RecordingCallsFn>(
        reinterpret_cast<void*>(GetProcAddress(loaded, "RecordingCalls")));
#else
    // RTLD_NOLOAD: only the copy already loaded; the reference is given back at once.
    void* loaded = dlopen(RECORDING_BOARD_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (loaded == nullptr)
        return nullptr;
    const auto recordingCalls = reinterpret_cast<RecordingCallsFn>(dlsym(loaded, "RecordingCalls"));
    dlclose(loaded);
#endif
    return recordingCalls != nullptr ? recordingCalls() : nullptr;
}

// Binds the recording library by path, and reads back through the same loaded copy what it
// recorded.
class BoundRecordingLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(library.status(), VendorLibrary::Status::Bound) << library.message();
        calls = CallsRecordedByTheLoadedCopy();
        ASSERT_NE(calls, nullptr);
    }

    VendorLibrary library{RECORDING_BOARD_PATH};
    const DacFunctions& board = library.functions();
    const RecordedCalls* calls = nullptr;
};

TEST_F(BoundRecordingLibrary, ReloadAndRangeAndCountArriveIntact) {
    const auto reloadsBefore = calls->reloadCalls;
    EXPECT_EQ(board.reloadDeviceLinks(), RECORDING_RELOAD_RESULT);
    EXPECT_EQ(calls->reloadCalls, reloadsBefore + 1);

    EXPECT_EQ(board.setBoardRange(0xA1B2C3D4u, 0xFFFFFFFEu), RECORDING_RANGE_RESULT);
    EXPECT_EQ(calls->rangeDevice, 0xA1B2C3D4u);
    EXPECT_EQ(calls->rangeCode, 0xFFFFFFFEu);

    EXPECT_EQ(board.outputSetCount(0x01020304u, 16u), RECORDING_COUNT_RESULT);
    EXPECT_EQ(calls->countDevice, 0x01020304u);
    EXPECT_EQ(calls->countChannels, 16u);
}

TEST_F(BoundRecordingLibrary, VendorWriteArgumentsArriveIntact) {
    struct Case {
        std::uint32_t device;
        std::uint8_t request;
        std::uint16_t value;
        std::uint16_t index;
        std::uint32_t length;
    };
    const Case cases[] = {
        {0, kConfigRequest, 16 * 256 + 1, kChannelCountIndex, 0}, // sixteen channels
        {0, kConfigRequest, 255, kBufferDepthIndex, 0},           // 256 deep
        {0xFFFFFFFFu, 0xFF, 0xFFFF, 0xFFFF, 0xFFFFFFFFu},         // every bit of every width
        {0x80000001u, 0x01, 0x8001, 0x7FFE, 0x00010000u},
    };
    int data = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " index " << c.index);
        EXPECT_EQ(board.vendorWrite(c.device, c.request, c.value, c.index, c.length, &data),
                  RECORDING_WRITE_RESULT);
        EXPECT_EQ(calls->writeDevice, c.device);
        EXPECT_EQ(calls->writeRequest, c.request);
        EXPECT_EQ(calls->writeValue, c.value);
        EXPECT_EQ(calls->writeIndex, c.index);
        EXPECT_EQ(calls->writeLength, c.length);
        EXPECT_EQ(calls->writeData, &data);
    }
}

TEST_F(BoundRecordingLibrary, OutputProcessGetsTheRateAddressAndBlockAndWritesTheRateBack) {
    std::vector<std::uint16_t> buffer(std::size_t{3} * 40);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint16_t>(0xF000 + i);
    double rateHz = 8191.5;
    const std::uint16_t* block = buffer.data() + 40; // the second block of 20 scans, 2 channels

    EXPECT_EQ(board.outputProcess(0x7Fu, &rateHz, 40, block), RECORDING_PROCESS_RESULT);
    EXPECT_EQ(calls->processDevice, 0x7Fu);
    EXPECT_EQ(calls->processRateAddress, &rateHz);
    EXPECT_EQ(calls->processRateReceived, 8191.5);
    EXPECT_EQ(calls->processCount, 40u);
    EXPECT_EQ(calls->processSamples, block);
    EXPECT_EQ(calls->processLastSample, buffer[79]);
    EXPECT_EQ(rateHz, RECORDING_RATE_WRITTEN_BACK);
}

struct BindingCase {
    const char* what;
    std::string nameOrPath;
    VendorLibrary::Status status;
    std::vector<std::string> messageMentions; // empty: no message at all
};

void expectBinding(const BindingCase& c) {
    SCOPED_TRACE(c.what);
    VendorLibrary library(c.nameOrPath);
    EXPECT_EQ(library.status(), c.status) << library.message();
    if (c.messageMentions.empty()) {
        EXPECT_EQ(library.message(), "");
    }
    for (const std::string& part : c.messageMentions)
        EXPECT_NE(library.message().find(part), std::string::npos)
            << '"' << library.message() << "\" lacks \"" << part << '"';
    const DacFunctions& f = library.functions();
    const bool allBound = f.reloadDeviceLinks && f.setBoardRange && f.vendorWrite &&
                          f.outputSetCount && f.outputProcess;
    const bool noneBound = !f.reloadDeviceLinks && !f.setBoardRange && !f.vendorWrite &&
                           !f.outputSetCount && !f.outputProcess;
    EXPECT_TRUE(c.status == VendorLibrary::Status::Bound ? allBound : noneBound);
}

// Where the loader says why it refused a library: on Linux its own words, naming a missing
// dependency; on Windows the system's error number and sentence, which name no dependency.
#ifdef _WIN32
const std::vector<std::string> kNotALibraryReason = {"(Windows error 193: "};
const std::vector<std::string> kDependencyReason = {"(Windows error 126: "};
#else
const std::vector<std::string> kNotALibraryReason = {};
const std::vector<std::string> kDependencyReason = {DEPENDENCY_NAME};
#endif

std::vector<std::string> Mentions(std::string first, const std::vector<std::string>& more) {
    std::vector<std::string> all = {std::move(first)};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST(VendorLibraryBinding, EachFailureByPathIsNamedPrecisely) {
    const std::string absentPath =
        std::string(BOARD_LIBS_DIR) + "/libarb_absent_board" LIBRARY_SUFFIX;
    const BindingCase cases[] = {
        {"absent path", absentPath, VendorLibrary::Status::NotFound, {}},
        {"absent folder", "/no/such/folder/libveldra.so", VendorLibrary::Status::NotFound, {}},
        {"not a library, by path", NOT_A_LIBRARY_PATH, VendorLibrary::Status::LoadFailed,
         Mentions("The board library " NOT_A_LIBRARY_PATH " could not be loaded",
                  kNotALibraryReason)},
        {"a dependency is absent", DEPENDENT_BOARD_PATH, VendorLibrary::Status::LoadFailed,
         Mentions("The board library " DEPENDENT_BOARD_PATH " could not be loaded",
                  kDependencyReason)},
        {"an export is missing",
         INCOMPLETE_BOARD_PATH,
         VendorLibrary::Status::SymbolMissing,
         {"The board library " INCOMPLETE_BOARD_PATH " lacks the export DACOutputProcess."}},
    };
    for (const BindingCase& c : cases)
        expectBinding(c);
}

// The program names its library bare, as here. On Linux the loader searches LD_LIBRARY_PATH, the
// ld.so cache and the system folders for it; on Windows the program's own folder (where the test
// libraries are built beside this test) and the system folders.
TEST(VendorLibraryBinding, BareNamesAreSearchedForAndEachOutcomeIsTold) {
#ifndef _WIN32
    const char* searchPath = std::getenv("LD_LIBRARY_PATH");
    ASSERT_TRUE(searchPath != nullptr && std::string(searchPath).find(BOARD_LIBS_DIR) == 0)
        << "run through ctest, or with LD_LIBRARY_PATH=" BOARD_LIBS_DIR;
#endif
    const BindingCase cases[] = {
        {"present", RECORDING_BOARD_NAME, VendorLibrary::Status::Bound, {}},
        {"absent", "libarb_absent_board" LIBRARY_SUFFIX, VendorLibrary::Status::NotFound, {}},
        {"found but not a library", NOT_A_LIBRARY_NAME, VendorLibrary::Status::LoadFailed,
#ifdef _WIN32
         Mentions("The board library " NOT_A_LIBRARY_NAME " could not be loaded",
                  kNotALibraryReason)},
#else
         {"The board library " NOT_A_LIBRARY_NAME " could not be loaded", NOT_A_LIBRARY_PATH}},
#endif
    };
    for (const BindingCase& c : cases)
        expectBinding(c);
}

// The file pane changes the current folder, so a library planted in a data folder must never be
// bound in place of the vendor's.
TEST(VendorLibraryBinding, ACopyInTheCurrentFolderIsNeverLoaded) {
    const test::TempDir dir;
    const std::string name = std::string("planted_") + RECORDING_BOARD_NAME;
    std::filesystem::copy_file(RECORDING_BOARD_PATH, dir.path(name));
    EXPECT_EQ(VendorLibrary(dir.path(name)).status(), VendorLibrary::Status::Bound)
        << "the planted copy is a library that binds by its path";

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path(""));
    const VendorLibrary library(name);
    std::filesystem::current_path(previous);
    EXPECT_EQ(library.status(), VendorLibrary::Status::NotFound) << library.message();
}

} // namespace
} // namespace arb
