// A DLL of the deploy test's own, standing in for a library the utility links: it uses the C++
// runtime's streams (never inlined), so the walk must go on from it to libstdc++ and from there
// to what libstdc++ imports in turn.
#include <sstream>

extern "C" __declspec(dllexport) int zz_probe_length(const char* text) {
    std::ostringstream out;
    out << text;
    return static_cast<int>(out.str().size());
}
