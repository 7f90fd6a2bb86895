#include "engine/device/SystemLibrary.h"

#include <dlfcn.h>

namespace engine::device {

bool SystemLibrary::open(const char* file, std::string& failure) {
    file_ = file;
    handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        failure = reason != nullptr ? reason : file_ + " could not be opened";
        return false;
    }
    return true;
}

void* SystemLibrary::findSymbol(const char* name, std::string& failure) const {
    void* symbol = handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
    if (symbol == nullptr) {
        failure = file_ + " has no " + name;
    }
    return symbol;
}

} // namespace engine::device
