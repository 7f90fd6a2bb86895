/*
 * Turns the calling thread's stack into text that can be resolved to symbols later. The capture
 * collects raw return addresses, has dl_iterate_phdr fill a local list with one Module per loaded
 * ELF object, then looks up each address in that list. A hit is printed as an offset into its file
 * and marks the module used, so the closing pass prints build ids only for modules the trace
 * touches. The list is rebuilt on every call, so no state outlives a capture.
 */
#include "engine/log/StackTrace.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <link.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace engine::log {

namespace {

constexpr int kMaxFrames = 64;

// One loaded ELF file: where it sits in memory and which build made it.
struct Module {
    std::string path;
    std::uintptr_t bias = 0; // load address; the file's virtual addresses start from it
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> segments; // loaded [begin, end)
    std::string buildId;
    bool used = false;
};

std::string executablePath() {
    std::array<char, 4096> buffer{};
    // readlink adds no terminator, so the string is built from the returned length; a failure
    // gives "?".
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : "?";
}

// The NT_GNU_BUILD_ID note of a loaded module, in hex; empty when it has none.
std::string buildIdOf(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) {
            continue;
        }
        const auto* at = reinterpret_cast<const unsigned char*>(info.dlpi_addr + ph.p_vaddr);
        const unsigned char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            // Name and descriptor are each padded to 4 bytes: a size of 5 advances 8, a size of 4
            // advances 4.
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            // Note types are scoped by owner, so the name must match too; its length of 4 includes
            // the terminating NUL.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0 && desc + note.n_descsz <= end) {
                std::string hex;
                for (unsigned j = 0; j < note.n_descsz; ++j) {
                    hex += fmt::format("{:02x}", desc[j]);
                }
                return hex;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return {};
}

int addModule(dl_phdr_info* info, std::size_t, void* out) {
    Module module;
    // The main program is reported with an empty name, so its path comes from /proc/self/exe.
    module.path = info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' ? info->dlpi_name
                                                                           : executablePath();
    module.bias = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD) {
            const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
            module.segments.emplace_back(begin, begin + ph.p_memsz);
        }
    }
    module.buildId = buildIdOf(*info);
    static_cast<std::vector<Module>*>(out)->push_back(std::move(module));
    // A nonzero result would stop the walk before the remaining modules.
    return 0;
}

// The result points into the vector, so it is valid only while the vector doesn't grow.
Module* moduleAt(std::vector<Module>& modules, std::uintptr_t address) {
    for (Module& module : modules) {
        for (const auto& [begin, end] : module.segments) {
            if (address >= begin && address < end) {
                return &module;
            }
        }
    }
    return nullptr;
}

} // namespace

// Inlining would make the return address below belong to a different frame.
__attribute__((noinline)) std::string StackTrace::capture(int skipFrames) {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // The trace starts at our caller: frames before it are this function and, under a
    // sanitizer, its interceptor of backtrace().
    const void* caller = __builtin_return_address(0);
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    // With the caller at index 1, skipFrames 2 and 10 frames, first is 3 and the lines run from #0
    // to #6. A negative skip counts as 0.
    first += skipFrames > 0 ? skipFrames : 0;
    if (count <= first) {
        return {};
    }
    std::vector<Module> modules;
    ::dl_iterate_phdr(addModule, &modules);

    std::string out;
    out.reserve(static_cast<std::size_t>(count - first) * 80);
    for (int i = first; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (i > first) {
            out += '\n';
        }
        if (Module* module = moduleAt(modules, address)) {
            module->used = true;
            out += fmt::format("#{} {}+{:#x}", i - first, module->path, address - module->bias);
        } else {
            out += fmt::format("#{} {:#x}", i - first, address);
        }
    }
    for (const Module& module : modules) {
        if (module.used) {
            out += fmt::format("\nmodule {} build-id {}", module.path,
                               module.buildId.empty() ? "none" : module.buildId);
        }
    }
    return out;
}

} // namespace engine::log
