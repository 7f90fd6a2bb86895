#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine::core {

// Names of the 32 scene-object layers, so that code can say "UI" where a layer index or a mask
// bit is wanted. Each engine owns one table (layer 0 is "Default", the others unnamed until
// the project's Layers.json names them) and installs it while it runs; the static calls read
// the installed table. Main thread only.
class LayerNames {
public:
    static constexpr int kCount = 32;

    LayerNames();

    // The layer with exactly this name, or -1.
    int indexOf(std::string_view name) const;
    // The layer's name; empty for an unnamed layer or an index outside 0 .. 31.
    const std::string& nameOf(int layer) const;
    // Names a layer (empty unnames it). Throws std::invalid_argument for an index outside
    // 0 .. 31 or a name another layer already has.
    void setName(int layer, std::string name);

    // The running engine's table; the defaults when none is installed.
    static const LayerNames& current();
    // Not owned; must outlive its installation. Returns the table installed before.
    static const LayerNames* install(const LayerNames* table);

    static int nameToLayer(std::string_view name) { return current().indexOf(name); }
    static const std::string& layerToName(int layer) { return current().nameOf(layer); }

private:
    std::array<std::string, kCount> names_;
};

} // namespace engine::core
