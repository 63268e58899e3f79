// SPDX-License-Identifier: MIT
#include "board/vendor_library.h"

#include "board/platform.h"

#include <utility>
#include <vector>

namespace arb {

namespace {

// Puts ", " between names and nothing before the first, so {"A", "B"} gives "A, B" and an empty
// list gives empty text.
std::string joinNames(const std::vector<const char*>& names) {
    std::string text;
    for (const char* name : names)
        text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// Records a missing export instead of stopping, so the constructor can gather every missing name
// and report them all in one message rather than only the first.
template <typename Fn>
void resolve(void* handle, const char* name, Fn& slot, std::vector<const char*>& missing) {
    // The platform hands back an untyped address; its type is the one the export is known by.
    slot = reinterpret_cast<Fn>(platform::ResolveExport(handle, name));
    if (slot == nullptr)
        missing.push_back(name);
}

} // namespace

std::string VendorLibrary::DefaultName() {
#if defined(_WIN32)
    return "VELDRA.dll";
#else
    return "libveldra.so";
#endif
}

VendorLibrary::VendorLibrary(const std::string& nameOrPath) {
    const std::string library = "The board library " + nameOrPath;
    bool absent = false;
    std::string reason;
    handle_ = platform::OpenLibrary(nameOrPath, absent, reason);
    if (handle_ == nullptr) {
        // NotFound leaves the message empty; only a library that exists but cannot be used is
        // explained.
        status_ = absent ? Status::NotFound : Status::LoadFailed;
        if (!absent)
            message_ = library + " could not be loaded (" + reason + ").";
        return;
    }

    std::vector<const char*> missing;
    resolve(handle_, "VELDRA_ReloadDeviceLinks", functions_.reloadDeviceLinks, missing);
    resolve(handle_, "DACSetBoardRange", functions_.setBoardRange, missing);
    resolve(handle_, "GenericVendorWrite", functions_.vendorWrite, missing);
    resolve(handle_, "DACOutputSetCount", functions_.outputSetCount, missing);
    resolve(handle_, "DACOutputProcess", functions_.outputProcess, missing);
    if (missing.empty()) {
        status_ = Status::Bound;
        return;
    }
    // With two exports missing the message reads "... lacks the exports A, B."; with one, "the
    // export A.".
    status_ = Status::SymbolMissing;
    message_ = library + " lacks the export" + (missing.size() > 1 ? "s " : " ") +
               joinNames(missing) + ".";
    // The pointers are cleared and the library closed, so functions() never keeps addresses into
    // an unloaded library, and std::exchange nulls handle_ so the destructor does not close it a
    // second time.
    functions_ = {};
    platform::CloseLibrary(std::exchange(handle_, nullptr));
}

// Closes only a library that is still bound; a failed or incomplete load has already left handle_
// null.
VendorLibrary::~VendorLibrary() {
    if (handle_ != nullptr)
        platform::CloseLibrary(handle_);
}

} // namespace arb
