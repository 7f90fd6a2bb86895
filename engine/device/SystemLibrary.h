#pragma once

#include <string>

namespace engine::device {

// A shared library of the system opened at run time with dlopen, for code that should cost
// nothing in runs that never use it (sound, network). Opened libraries stay loaded until exit:
// they start threads and register exit handlers.
class SystemLibrary {
public:
    // Opens `file` (a soname such as "libopenal.so.1"); false with the loader's reason.
    bool open(const char* file, std::string& failure);
    // The function `name` of the open library as type F; null with the reason when missing.
    template <class F>
    F find(const char* name, std::string& failure) const {
        return reinterpret_cast<F>(findSymbol(name, failure));
    }

private:
    void* findSymbol(const char* name, std::string& failure) const;

    void* handle_ = nullptr;
    std::string file_;
};

} // namespace engine::device
