// Reads one field of /proc/self/status (VmRSS, VmHWM, ...) in MiB; -1 when the field is absent.
#pragma once

#include <fstream>
#include <string>

inline double StatusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;  // kB
    return -1;
}
