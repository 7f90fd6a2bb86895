#include <CLI/CLI.hpp>
#include <fmt/core.h>

int main(int argc, char** argv) {
    CLI::App app{"climb: a one-finger ladder-climbing game"};
    CLI11_PARSE(app, argc, argv);
    fmt::print("climb\n");
    return 0;
}
