#pragma once

// Runs a command line of the tests and collects what it printed.

#include <array>
#include <cstdio>
#include <string>

namespace testprint {

struct Ergebnis {
    int status = -1;
    std::string ausgabe;
};

// The command line is built from fixed parts and paths of the test itself.
inline Ergebnis starte(const std::string& befehl)
{
    Ergebnis e;
    FILE* pipe = popen((befehl + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return e;
    }
    std::array<char, 4096> puffer{};
    std::size_t n = 0;
    while ((n = fread(puffer.data(), 1, puffer.size(), pipe)) > 0) {
        e.ausgabe.append(puffer.data(), n);
    }
    e.status = pclose(pipe);
    return e;
}

}  // namespace testprint
